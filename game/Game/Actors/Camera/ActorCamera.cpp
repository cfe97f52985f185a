#include "game/Game/Actors/Camera/ActorCamera.h"

#include "Sdk/3d/3DCamera.h"
#include "Sdk/3d/3DNodeController.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrNode.h"
#include "game/App/Game.h"
#include "game/App/GameRandom.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMatchEndScenes.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/MatchRulesHost.h"
#include "game/UserData/AppUtils.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateMsgSkipCutScene, "CStateMsgSkipCutScene", &Sdk::CStateMsg::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CActorCamera, "CActorCamera", &KR::CActor::GetClassDesc())

CStateMsgSkipCutScene::~CStateMsgSkipCutScene() = default;
CActorCamera::CActorCamera() = default;
CActorCamera::~CActorCamera() { ReleaseCamera(); }

bool CActorCamera::SaveView(CCameraView& /*view*/) const { return true; }
void CActorCamera::RestoreView(const CCameraView& /*view*/) {}

void CActorCamera::SkipCutSceneVote(uint8_t team) {
    if (team >= 2 || m_abSkipRequests[team]) return;
    m_abSkipRequests[team] = true;
    if (!m_abSkipRequests[0] || !m_abSkipRequests[1]) return;
    m_abSkipRequests[0] = m_abSkipRequests[1] = false;
    if (CActorGame* game = CActorGame::GetCurrent()) game->HandleMessage(CStateMsgSkipCutScene(), true);
}

namespace {

// The skip text: the gamepad set's, else the desktop's.
int32_t CameraSkipTextId() {
    const CGame* game = CGame::GetInstance();
    return game != nullptr && game->IsPlatform(CGame::PLATFORM_XBOX) ? 102421 : 101616;
}

} // namespace

void CActorCamera::RequestSkipCutScene(int32_t player) {
    const CGame* game = CGame::GetInstance();
    // Only while a cut scene holds the game.
    if (game != nullptr && !game->IsFloatParamOff(1)) return;
    if (player != 0 && player != 1) return;
    if (m_abSkipVotes[player]) return;
    const int32_t other = 1 - player;
    m_abSkipVotes[player] = true;
    const CActorMatch* match = CActorMatch::GetCurrent();
    if (match != nullptr && match->IsInState(CStateMatchEndingScene::GetClassDesc())) m_abSkipVotes[other] = true;
    CActorGame* actor = CActorGame::GetCurrent();
    if (m_abSkipVotes[other]) {
        m_bSkipWaitingShown = false;
        GetMatchRulesHost().PostToGameActor(CStateMsgSkipCutScene(), true);
        return;
    }
    const CActorTeam* team = actor != nullptr ? actor->GetTeam(static_cast<size_t>(player)) : nullptr;
    if (team != nullptr && team->GetControllerKind() == CActorTeam::CONTROLLER_NET) {
        (void)CameraSkipTextId();
        m_bSkipWaitingShown = true;
    }
}

void CActorCamera::ResetSkipVotes() {
    m_bSkipWaitingShown = false;
    m_abSkipVotes[0] = m_abSkipVotes[1] = false;
}

void CActorCamera::SetShake(float amplitude, int32_t durationMs) {
    m_fShakeAmplitude = amplitude;
    m_iShakeDuration = durationMs;
    m_iShakeRemaining = durationMs;
}

void CActorCamera::UpdateShake(int32_t frameMs) {
    if (m_iShakeRemaining <= 0) return;
    m_iShakeRemaining -= frameMs;
    if (m_iShakeRemaining <= 0) {
        m_afShakeOffset[0] = m_afShakeOffset[1] = m_afShakeOffset[2] = 0.0f;
        return;
    }
    const float a = m_iShakeDuration != 0 ? m_fShakeAmplitude * static_cast<float>(m_iShakeRemaining) /
                                                static_cast<float>(m_iShakeDuration)
                                          : 0.0f;
    // Presentation only: the general generator, never the match's.
    const CGame* game = CGame::GetInstance();
    Sdk::CRandomGenerator* random = game != nullptr ? game->GetAsyncRandom() : nullptr;
    for (float& component : m_afShakeOffset) {
        const float unit = random != nullptr ? static_cast<float>(random->Next() >> 8) / 16777216.0f : 0.5f;
        component = a * unit;
    }
}

bool CActorCamera::Update(int32_t dt) {
    if (!CActor::Update(dt)) return false;
    const CGame* game = CGame::GetInstance();
    UpdateShake(game != nullptr ? static_cast<int32_t>(game->GetFrameDurationMs()) : dt);
    return true;
}

namespace {

// Where a camera the actor created starts (scene units: 10 m each way).
constexpr float kCreatedCameraStart = 1000.0f;

} // namespace

bool CActorCamera::SetCamera(PrNode* parent, PrCamera* camera, const Sdk::CDataTree* node, float time) {
    // The camera created here goes when another one takes its place.
    if (m_spCreatedCamera && m_spCreatedCamera->GetParent() != nullptr && camera != m_spCreatedCamera.Get()) {
        if (m_p3DCamera) m_p3DCamera->Release();
        if (m_pNodeController) m_pNodeController->Release();
        if (PrNode* owner = m_spCreatedCamera->GetParent()) owner->DetachChild(m_spCreatedCamera);
        if (m_pCameraNode == m_spCreatedCamera.Get()) m_pCameraNode = nullptr;
        m_spCreatedCamera = nullptr;
        m_spCamera = nullptr;
    }
    if (parent == nullptr && camera == nullptr) return true;

    bool created = false;
    if (camera == nullptr) {
        PrPointer<PrCamera> newCamera = new PrCamera;
        newCamera->SetName("CreatedCamera");
        parent->AttachChild(newCamera, false);
        m_spCreatedCamera = newCamera;
        camera = newCamera;
        created = true;
    }

    Sdk::Gb::C3DCameraInit cameraInit;
    cameraInit.m_pNode = node != nullptr ? node->FindChild("Camera3D") : nullptr;
    cameraInit.m_fTime = time;
    cameraInit.m_pCamera = camera;
    if (!m_p3DCamera) m_p3DCamera = std::make_unique<Sdk::Gb::C3DCamera>();
    if (!m_p3DCamera->Reinit(&cameraInit)) {
        // The pivot the controller drove is gone with the camera it held.
        if (m_pNodeController) m_pNodeController->Release();
        SDK_ERROR("Could not create 3D camera");
        return false;
    }
    m_spCamera = camera;
    m_pCameraNode = camera;

    Sdk::Gb::C3DNodeControllerInit controllerInit;
    controllerInit.m_pObject = m_p3DCamera->GetPivotNode();
    if (!m_pNodeController) m_pNodeController = std::make_unique<Sdk::Gb::C3DNodeController>();
    m_pNodeController->Release();
    if (!m_pNodeController->Init(&controllerInit)) {
        m_pNodeController->Release();
        SDK_ERROR("Could not create node-controller");
        return false;
    }

    ApplyCurrentAspect();
    if (created) {
        m_pNodeController->MoveTo(PrPoint3(kCreatedCameraStart, kCreatedCameraStart, kCreatedCameraStart));
        m_pNodeController->Update(time);
    }
    return true;
}

void CActorCamera::ReleaseCamera() {
    if (m_p3DCamera) m_p3DCamera->Release();
    if (m_pNodeController) m_pNodeController->Release();
    m_p3DCamera.reset();
    m_pNodeController.reset();
    if (m_spCreatedCamera) {
        if (PrNode* owner = m_spCreatedCamera->GetParent()) owner->DetachChild(m_spCreatedCamera);
        if (m_pCameraNode == m_spCreatedCamera.Get()) m_pCameraNode = nullptr;
        m_spCreatedCamera = nullptr;
    }
    m_spCamera = nullptr;
}

void CActorCamera::ApplyCurrentAspect() {
    if (m_pCameraNode != nullptr) FitCameraToScreen(m_pCameraNode, nullptr, 0);
}

} // namespace KR
