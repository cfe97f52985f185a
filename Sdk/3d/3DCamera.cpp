// The kit's 3D camera (see 3DCamera.h).
#include "Sdk/3d/3DCamera.h"

#include "Sdk/Data/DataTree.h"
#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrNode.h"

SDK_IMPLEMENT_CLASS(Sdk::C3DCamera, "C3DCamera")
SDK_IMPLEMENT_CLASS(Sdk::Gb::C3DCamera, "C3DCamera", &Sdk::C3DCamera::GetClassDesc())

namespace Sdk {

// ---------------------------------------------------------------------------
// Base layer: the frustum set-up

bool C3DCamera::Init(const C3DInit* record) {
    if (record == nullptr || !record->IsKindOf(C3DCameraInit::GetClassDesc())) return false;
    float nearDistance = kDefaultNear;
    float farDistance = kDefaultFar;
    float ratio = kDefaultAspectRatio;
    if (const CDataTree* node = record->m_pNode) {
        if (const CDataTree* frustum = node->FindChild("Frustum")) {
            if (const CDataTree* value = frustum->FindChild("Near")) nearDistance = value->GetValueFloat();
            if (const CDataTree* value = frustum->FindChild("Far")) farDistance = value->GetValueFloat();
        }
        if (node->HasChild("AspectRatio")) {
            const CFloatPair pair = node->GetChildFloatPair("AspectRatio");
            if (pair.second > 0.0f) ratio = pair.first / pair.second;
        }
    }
    if (nearDistance > 0.0f) SetNear(nearDistance);
    if (farDistance > 0.0f) SetFar(farDistance);
    if (ratio > 0.0f) SetAspectRatio(ratio);
    return true;
}

bool C3DCamera::Reinit(const C3DInit* record) {
    Release();
    return Init(record);
}

bool C3DCamera::Hook1(void* /*argument*/) { return true; }
bool C3DCamera::Hook2(void* /*argument*/) { return true; }

namespace Gb {

// ---------------------------------------------------------------------------
// Engine layer: the pivot node and the frustum

C3DCamera::C3DCamera() = default;
C3DCamera::~C3DCamera() = default;

bool C3DCamera::Init(const Sdk::C3DInit* record) {
    if (record == nullptr || !record->IsKindOf(Sdk::Gb::C3DCameraInit::GetClassDesc())) return false;
    PrCamera* camera = static_cast<const Sdk::Gb::C3DCameraInit*>(record)->m_pCamera;
    if (camera == nullptr || camera->GetParent() == nullptr) return false;
    // A camera held from an earlier Init goes back first, so pivots never
    // stack; the new camera's parent is read after that.
    if (m_pCamera != nullptr) Restore(-1.0f);
    PrNode* parent = camera->GetParent();
    if (parent == nullptr) return false;

    m_pCamera = camera;
    PrCamera::SetMinNearPlaneDistance(kMinNearPlaneDistance);
    PrCamera::SetMaxFarNearRatio(kMaxFarNearRatio);

    // The pivot updates its transforms and its subtree's controllers
    // selectively, and is not rigid.
    PrPointer<PrNode> pivot = new PrNode(0);
    pivot->SetFlags(static_cast<uint16_t>((pivot->GetFlags() | PrAVObject::SELECTIVE_UPDATE_MASK |
                                           PrAVObject::SELECTIVE_XFORMS_MASK |
                                           PrAVObject::SELECTIVE_PROP_CONTROLLER_MASK) &
                                          ~PrAVObject::SELECTIVE_RIGID_MASK));
    parent->AttachChild(pivot, false);
    pivot->AttachChild(camera, false);  // takes the camera from its former parent
    m_pPivot = pivot;

    // The pivot's frame: right, view direction, up of the camera's world
    // rotation, at the camera's world position, scale 1.
    const PrMatrix3& world = camera->GetWorldRotate();
    PrTransform wanted;
    wanted.m_Rotate.FromColumns(world.GetColumn(2), world.GetColumn(0), world.GetColumn(1));
    wanted.m_Translate = camera->GetWorldTranslate();
    wanted.m_fScale = 1.0f;
    PrTransform parentInverse;
    parent->GetWorldTransform().Invert(parentInverse);
    const PrTransform local = parentInverse * wanted;
    pivot->SetRotate(local.m_Rotate);
    pivot->SetTranslate(local.m_Translate);
    pivot->SetScale(local.m_fScale);

    // The camera keeps its world orientation below the pivot.
    m_pSaved = std::make_unique<SSavedTransform>();
    m_pSaved->m_kRotate = camera->GetRotate();
    m_pSaved->m_kTranslate = camera->GetTranslate();
    camera->SetRotate(PrMatrix3(0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f));
    camera->SetTranslate(PrPoint3::ZERO);

    if (record->m_fTime >= 0.0f) parent->UpdateAndNotifyParent(record->m_fTime, true);
    return Sdk::C3DCamera::Init(record);
}

void C3DCamera::Release() { Restore(0.0f); }

bool C3DCamera::Reinit(const Sdk::C3DInit* record) {
    Restore(record != nullptr ? record->m_fTime : 0.0f);
    return Init(record);
}

void C3DCamera::Restore(float time) {
    if (m_pCamera != nullptr && m_pPivot != nullptr && m_pCamera->GetParent() == m_pPivot) {
        if (PrNode* parent = m_pPivot->GetParent()) {
            PrPointer<PrNode> pivot = m_pPivot;  // alive until the camera is out
            parent->AttachChild(m_pCamera, false);
            parent->DetachChild(pivot);
            if (m_pSaved) {
                m_pCamera->SetRotate(m_pSaved->m_kRotate);
                m_pCamera->SetTranslate(m_pSaved->m_kTranslate);
            }
            if (time >= 0.0f) parent->UpdateAndNotifyParent(time, true);
        }
    }
    m_pSaved.reset();
    m_pCamera = nullptr;
    m_pPivot = nullptr;
}

PrNode* C3DCamera::GetPivotNode() const { return m_pCamera != nullptr ? m_pCamera->GetParent() : nullptr; }

void C3DCamera::SetAspectRatio(float ratio) {
    if (m_pCamera == nullptr) return;
    PrFrustum frustum = m_pCamera->GetViewFrustum();
    frustum.m_fLeft = -ratio * kHalfViewHeight;
    frustum.m_fRight = ratio * kHalfViewHeight;
    frustum.m_fTop = kHalfViewHeight;
    frustum.m_fBottom = -kHalfViewHeight;
    m_pCamera->SetFrustumClamped(frustum);
}

void C3DCamera::SetFar(float distance) {
    if (m_pCamera == nullptr) return;
    PrFrustum frustum = m_pCamera->GetViewFrustum();
    frustum.m_fFar = distance;
    m_pCamera->SetFrustumClamped(frustum);
}

void C3DCamera::SetNear(float distance) {
    if (m_pCamera == nullptr) return;
    PrFrustum frustum = m_pCamera->GetViewFrustum();
    frustum.m_fNear = distance;
    m_pCamera->SetFrustumClamped(frustum);
}

float C3DCamera::GetAspectRatio() const {
    if (m_pCamera == nullptr) return 0.0f;
    const PrFrustum& frustum = m_pCamera->GetViewFrustum();
    if (frustum.m_fTop == frustum.m_fBottom) return 0.0f;
    return (frustum.m_fRight - frustum.m_fLeft) / (frustum.m_fTop - frustum.m_fBottom);
}

float C3DCamera::GetFar() const { return m_pCamera != nullptr ? m_pCamera->GetViewFrustum().m_fFar : 0.0f; }
float C3DCamera::GetNear() const { return m_pCamera != nullptr ? m_pCamera->GetViewFrustum().m_fNear : 0.0f; }

} // namespace Gb
} // namespace Sdk
