#include "Gfx/PlaceControllers.h"

#include <cmath>

#include "Gfx/Object.h"
#include "engine3d/main/PrGeometry.h"
#include "engine3d/main/PrNode.h"

PrImplementRTTI(Gfx::CPrScaleController, PrTimeController);
PrImplementRTTI(Gfx::CPrTranslateController, PrTimeController);

namespace Gfx {

namespace {

void PlaceMeasure(PrAVObject* object, float& longest) {
    if (!object) return;
    if (auto* geometry = PrObject::CastTo<PrGeometry>(object)) {
        if (PrGeometryData* data = geometry->GetModelData()) {
            const PrPoint3* vertices = data->GetVertices();
            for (uint16_t i = 0; vertices && i < data->GetVertexCount(); ++i) longest = std::max(longest, -vertices[i].y);
        }
    }
    if (auto* node = PrObject::CastTo<PrNode>(object))
        for (uint32_t i = 0; i < node->GetArrayCount(); ++i) PlaceMeasure(node->GetAt(i), longest);
}

PrAVObject* PlaceTargetOf(PrObjectNET* target) {
    return PrObject::CastTo<PrAVObject>(static_cast<PrObject*>(target));
}

} // namespace

PrMatrix3 PlaceOrientation(const PrPoint3& start, const PrPoint3& end, float& length) {
    PrPoint3 d(end.x - start.x, end.y - start.y, 0.0f);
    length = d.Length();
    if (length <= 1e-6f) {
        d = PrPoint3(0.0f, 0.0f, 0.0f);
        length = 0.0f;
    } else {
        d = d / length;
    }
    PrMatrix3 rotation;
    rotation.FromColumns(PrPoint3(-d.y, d.x, 0.0f), PrPoint3(-d.x, -d.y, 0.0f), PrPoint3(0.0f, 0.0f, 1.0f));
    return rotation;
}

void PlaceTarget(PrAVObject* target, const PrMatrix3& rotation, const PrPoint3& position) {
    if (!target) return;
    if (PrNode* parent = target->GetParent()) {
        PrTransform inverse;
        parent->GetWorldTransform().Invert(inverse);
        target->SetTranslate(inverse * position);
        target->SetRotate(inverse.m_Rotate * rotation);
    } else {
        target->SetTranslate(position);
        target->SetRotate(rotation);
    }
}

// ---------------------------------------------------------------------------

bool CPrScaleController::AcceptsTarget(const PrObjectNET* target) const {
    return PrObject::CastTo<PrAVObject>(target) != nullptr;
}

void CPrScaleController::Update(float) {
    PrAVObject* target = PlaceTargetOf(m_pkTarget);
    if (!target) return;
    float length = 0.0f;
    PrMatrix3 rotation = PlaceOrientation(m_kStart, m_kEnd, length);
    const float s = length / m_fReferenceLength;
    if (s != 0.0f) {
        if (m_iAxisMask != 0 && m_iAxisMask != 7) {
            for (int axis = 0; axis < 3; ++axis)
                if (!(m_iAxisMask & (1 << axis))) rotation.SetColumn(axis, rotation.GetColumn(axis) * (1.0f / s));
        }
        if (m_iAxisMask != 0) target->SetScale(std::fabs(s));
    }
    PlaceTarget(target, rotation, m_kStart);
}

bool CPrTranslateController::AcceptsTarget(const PrObjectNET* target) const {
    return PrObject::CastTo<PrAVObject>(target) != nullptr;
}

void CPrTranslateController::Update(float) {
    PrAVObject* target = PlaceTargetOf(m_pkTarget);
    if (!target) return;
    float length = 0.0f;
    const PrMatrix3 rotation = PlaceOrientation(m_kStart, m_kEnd, length);
    PlaceTarget(target, rotation, m_kStart);
}

// ---------------------------------------------------------------------------

CArrowController::CArrowController() = default;

CArrowController::~CArrowController() { Release(); }

bool CArrowController::Create() {
    m_spController = new CPrScaleController;
    return true;
}

float CArrowController::MeasureLength(PrAVObject* root) {
    float longest = -3.4028235e38f;
    PlaceMeasure(root, longest);
    return longest;
}

void CArrowController::DropModel() {
    if (!m_pModel) return;
    m_pModel->Unload();
    m_pModel.reset();
}

bool CArrowController::Load(const CObjectInit& init) {
    if (!m_spController) return false;
    DropModel();
    m_pModel = std::make_unique<CObject>();
    if (!m_pModel->Load(init)) {
        DropModel();
        return false;
    }
    m_pModel->PrepareSceneGraph(init, m_pModel->GetRoot());
    m_spController->SetTarget(m_pModel->GetRoot());
    m_spController->SetReferenceLength(MeasureLength(m_pModel->GetRoot()));
    return true;
}

void CArrowController::SetStart(float x, float y, float z) {
    if (m_spController) m_spController->SetStart(x, y, z);
}

void CArrowController::SetEnd(float x, float y, float z) {
    if (m_spController) m_spController->SetEnd(x, y, z);
}

void CArrowController::Release() {
    if (m_spController) m_spController->SetTarget(nullptr);
    DropModel();
    m_spController = nullptr;
}

// ---------------------------------------------------------------------------

const PrPoint3* PrTargetInterface::GetPosition() { return m_pkObject ? &m_pkObject->GetWorldTranslate() : nullptr; }

PrPoint3* PrTargetInterface::GetVelocity(PrPoint3* out) {
    if (out) *out = PrPoint3(0.0f, 0.0f, 0.0f);
    return out;
}

} // namespace Gfx
