#include "game/Gfx/Character3D.h"

#include <algorithm>
#include <cmath>

#include "Sdk/Data/DataTree.h"
#include "engine3d/animation/PrControllerSequence.h"
#include "game/DB/DBRow.h"
#include "engine3d/animation/PrActorManager.h"
#include "engine3d/animation/PrBoneLODController.h"
#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrNode.h"
#include "game/Game/Actors/Camera/ActorCamera.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Gfx/Renderer.h"
#include "game/Gfx/SceneLinks.h"
#include "game/Gfx/SceneMath.h"

SDK_IMPLEMENT_CLASS(KR::CCharacter3D, "CCharacter3D", &KR::CObject::GetClassDesc())

namespace KR {

CCharacter3D::CCharacter3D() = default;

CCharacter3D::~CCharacter3D() {
    UnregisterSceneActor();
    ReleaseBoundsMarker();
}

bool CCharacter3D::Load(const Gfx::CObjectInit& init) {
    if (!CObject::Load(init)) return false;
    m_strFileName = init.m_strFile;
    RegisterSceneActor();
    return true;
}

void CCharacter3D::Unload() {
    UnregisterSceneActor();
    ClearSavedMaterials();
    ReleaseBoundsMarker();
    CObject::Unload();
}

// The current game renderer (the one picking asks), not the one the model
// was loaded with: that one may be gone by the time the model unloads.
void CCharacter3D::SetSceneActor(const CActor* actor) {
    if (actor == m_pSceneActor) return;
    UnregisterSceneActor();
    m_pSceneActor = actor;
    RegisterSceneActor();
}

void CCharacter3D::RegisterSceneActor() {
    CRenderer* renderer = CRenderer::GetCurrent();
    if (renderer == nullptr || m_pSceneActor == nullptr || GetRoot() == nullptr) return;
    CRenderer::ActorScene scene;
    scene.m_pNode = GetRoot();
    renderer->SetActorScene(m_pSceneActor, scene);
}

void CCharacter3D::UnregisterSceneActor() {
    CRenderer* renderer = CRenderer::GetCurrent();
    if (renderer == nullptr || m_pSceneActor == nullptr) return;
    const CRenderer::ActorScene* scene = renderer->GetActorScene(m_pSceneActor);
    // Only this model's record: another model may show the actor now.
    if (scene != nullptr && scene->m_pNode == GetRoot()) renderer->RemoveActorScene(m_pSceneActor);
}

void CCharacter3D::ReadLodDistances(const Sdk::CDataTree* config, float& nearDistSq, float& farDistSq) {
    nearDistSq = 250000.0f;
    farDistSq = 1000000.0f;
    if (config == nullptr) return;
    const Sdk::CDataTree* dist = config->FindChild("Dist");
    if (dist == nullptr) return;
    const Sdk::CFloatPair metres = config->GetChildFloatPair("Dist", Sdk::CFloatPair{5.0f, 10.0f});
    nearDistSq = LodDistanceSq(metres.first);
    farDistSq = LodDistanceSq(metres.second);
}

bool CCharacter3D::CreateBoundsMarker(const Gfx::CObjectInit& init) {
    ReleaseBoundsMarker();
    m_fBoundsRadius = 1.0f;
    m_pBoundsTarget = GetRoot();
    m_pBoundsMarker = CreateSceneBoundsMarker(init, m_pBoundsTarget);
    return true;
}

void CCharacter3D::ReleaseBoundsMarker() {
    m_fBoundsRadius = 1.0f;
    m_pBoundsTarget = nullptr;
    ReleaseSceneBoundsMarker(m_pBoundsMarker);
}

void CCharacter3D::ShowBoundsMarker(bool show) {
    ShowSceneBoundsMarker(m_pBoundsMarker, show);
}

bool CCharacter3D::IsBoundsMarkerShown() const {
    return IsSceneBoundsMarkerShown(m_pBoundsMarker);
}

void CCharacter3D::SetBoundsTarget(PrNode* node) {
    if (node != nullptr) m_pBoundsTarget = node;
}

bool CCharacter3D::Update(uint32_t elapsedMs) {
    if (!CObject::Update(elapsedMs)) return false;
    const float dt = static_cast<float>(elapsedMs) * 0.001f;
    PrNode* root = GetRoot();
    if (dt > 0.0f && m_fTargetScale > 0.0f && std::fabs(m_fTargetScale - m_fScale) > 0.001f) {
        const float difference = std::fabs(m_fTargetScale - m_fScale);
        const float step = std::min(dt * m_fScaleRate, difference);
        m_fScale += m_fTargetScale > m_fScale ? step : -step;
        if (root != nullptr) root->SetScale(m_fScale);
    }
    if (IsBoundsMarkerShown() && m_pBoundsTarget != nullptr) {
        const PrBound& bound = m_pBoundsTarget->GetWorldBound();
        m_fBoundsRadius = bound.m_fRadius / 100.0f;
        PrNode* marker = m_pBoundsMarker->GetRoot();
        marker->SetTranslate(bound.m_kCenter);
        marker->SetScale(m_fBoundsRadius * 100.0f);
        const float clock = GetSceneClock(this);
        marker->Update(clock, true);
        if (root != nullptr) root->Update(clock, true);
    }
    return true;
}

void CCharacter3D::TakeReferencePose() {
    if (!PlaySceneBreathing(this)) return;
    const float clock = GetSceneClock(this);
    if (PrActorManager* actor = GetActorManager()) actor->Update(clock);
    PrNode* root = GetRoot();
    if (root == nullptr) return;
    root->Update(clock, true);
    m_pSpineNode = FindNodeNoCase(root, kSpineBone);
    if (m_pSpineNode != nullptr) {
        PrTransform inverse;
        root->GetWorldTransform().Invert(inverse);
        m_kSpineTransform = inverse * m_pSpineNode->GetWorldTransform();
    }
    if (PrNode* head = FindNodeNoCase(root, kHeadBone)) m_fHeadHeight = head->GetWorldTranslate().z;
}

void CCharacter3D::UpdateLOD() {
    PrActorManager* actor = GetActorManager();
    PrNode* root = GetRoot();
    if (actor == nullptr || root == nullptr) return;
    PrBoneLODController* lod = actor->GetBoneLODController();
    if (lod == nullptr || lod->GetNumberOfBoneLODs() == 0) return;
    int32_t level = 0;
    if (g_bLODEnabled) {
        if (m_iForcedLod >= 0) {
            level = m_iForcedLod;
        } else {
            level = 2;
            if (PrCamera* camera = GetMatchCameraNode()) {
                const PrPoint3 v = root->GetWorldBound().m_kCenter - camera->GetWorldTranslate();
                if (v.Dot(camera->GetWorldDirection()) > 0.0f) {
                    const float d = v.SqrLength();
                    level = d < m_fLodNearDistSq ? 0 : (d < m_fLodFarDistSq ? 1 : 2);
                }
                level = std::min<int32_t>(level, static_cast<int32_t>(lod->GetNumberOfBoneLODs()) - 1);
            }
        }
    }
    if (level != lod->GetLOD()) lod->SetLOD(level);
    if (AreTrailsStopped() && level <= 1) StartTrails(GetSceneClock(this));
    else if (!AreTrailsStopped() && level > 1) StopTrails();
}

void CCharacter3D::SetTargetScale(float scale) {
    PrNode* root = GetRoot();
    if (root == nullptr || !(scale > 0.0f)) return;
    if (m_fBaseScale < 0.0f) m_fBaseScale = root->GetScale();
    const float current = root->GetScale();
    if (m_fBaseScale > 0.0f && current > 0.0f) {
        m_fScale = current;
        m_fTargetScale = scale;
    }
}

void CCharacter3D::ChangeScaleBy(float delta) {
    PrNode* root = GetRoot();
    if (root != nullptr && root->GetScale() > 0.0f) SetTargetScale(root->GetScale() + delta);
}

} // namespace KR

namespace KR {

int32_t GetPlayerAppearanceSeed(const CDBRow* row) {
    if (row == nullptr) return 0;
    int32_t seed = 0;
    for (size_t column : {size_t{0}, size_t{3}, size_t{6}, size_t{40}}) {
        if (column < row->size()) seed += (*row)[column].GetInt32();
    }
    return seed;
}

void SetSequenceCycle(Gfx::CObject* object, const std::vector<uint32_t>& sequences, uint32_t cycleType) {
    if (object == nullptr || (cycleType != 0 && cycleType != 2)) return;
    PrActorManager* actor = object->GetActorManager();
    if (actor == nullptr) return;
    for (uint32_t id : sequences) {
        if (PrControllerSequence* sequence = actor->GetSequence(id)) {
            sequence->SetCycleType(static_cast<PrControllerSequence::CycleType>(cycleType));
        }
    }
}

} // namespace KR
