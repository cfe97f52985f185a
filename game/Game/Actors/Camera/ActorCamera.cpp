#include "game/Game/Actors/Camera/ActorCamera.h"

#include "Sdk/3d/3DCamera.h"
#include "Sdk/3d/3DNodeController.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrNode.h"
#include "game/Game/Actors/Game/ActorGame.h"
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
