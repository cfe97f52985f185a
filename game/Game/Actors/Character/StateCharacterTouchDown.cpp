// The touchdown's scorer: credits, props, celebration and the scorer's camera.
#include "game/Game/Actors/Character/StateCharacterTouchDown.h"

#include "engine3d/main/PrNode.h"
#include "game/Game/Actors/Camera/ActorCamera.h"
#include "game/Game/Actors/Camera/StateCamera.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/CatchLinks.h"
#include "game/Game/Actors/Character/DiceLinks.h"
#include "game/Game/Actors/Character/StateCharacterKickoff.h"
#include "game/Game/Actors/Character/StateMsgCharacter.h"
#include "game/Gfx/Character3D.h"
#include "game/Gfx/SceneSearch.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateCharacterTouchDown, "CStateCharacterTouchDown", &KR::CStateCharacter::GetClassDesc())

namespace {

// The character type whose model carries the touchdown props.
constexpr int32_t kTouchDownPropsType = 60;

void TouchDownSwitchSceneMode(bool scene) {
    CStateMsgGuiSwitchSceneMode message;
    message.SetValue(0, scene ? 1 : 0);
    SendToGuiActor(message);
}

} // namespace

void CActorCharacter::ShowTouchdownProps(bool show) {
    if (m_iPlayerTypeId != kTouchDownPropsType) return;
    m_bTouchdownPropsShown = show;
    const CCharacter3D* model = Get3DObject();
    if (model == nullptr || model->GetRoot() == nullptr) return;
    for (const char* name : {"basket", "Sandwitch"})
        if (PrNode* node = GetNodeByName(model->GetRoot(), name)) node->SetAppCulled(!show);
}

bool CStateCharacterTouchDown::OnInit() {
    if (!CStateCharacter::OnInit()) return false;
    m_pSavedCamera = nullptr;
    m_bSceneReady = false;
    m_iUpdateCount = 0;
    return true;
}

bool CStateCharacterTouchDown::Release() {
    m_pSavedCamera = nullptr;
    m_bSceneReady = false;
    m_iUpdateCount = 0;
    return CStateCharacter::Release();
}

void CStateCharacterTouchDown::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    CActorCharacter* scorer = GetCharacter();
    if (scorer == nullptr) return;
    TouchDownSwitchSceneMode(true);
    CCatchLinks::LoadLayout(CStateCharacterKickoffThrow::kBlackBandLayout);
    scorer->SetCinematicDisplay(0);
    scorer->RecordMatchEvent(kMatchEventTouchdown, nullptr);
    if (!CCatchLinks::IsNoStatistics()) {
        scorer->AddStatistic(CActorCharacter::STAT_INFLICTED_TOUCHDOWNS);
        scorer->AwardExperience(CActorCharacter::AWARD_TOUCHDOWN);
    }
    scorer->ShowTouchdownProps(true);
    scorer->PlayOneShotAnimation("TouchDown", -1, 0);
    CDiceLinks::AddPublicEvent(scorer->GetTeam(), kPublicEventTouchdown);
    m_bSceneReady = false;
    m_iUpdateCount = 0;
}

bool CStateCharacterTouchDown::Update(int32_t dt) {
    CStateCharacter::Update(dt);
    CActorCharacter* scorer = GetCharacter();
    if (scorer == nullptr) return true;
    ++m_iUpdateCount;
    m_bSceneReady = scorer->Get3DObject() != nullptr;
    if (m_pSavedCamera == nullptr && m_iUpdateCount > 1 && m_bSceneReady) TakeOverCamera();
    if (IsAnimationEnded(scorer)) scorer->PlayAnimationByName("Breathing");
    return true;
}

void CStateCharacterTouchDown::TakeOverCamera() {
    CActorCharacter* scorer = GetCharacter();
    CActorCamera* camera = CCatchLinks::GetCamera();
    if (camera == nullptr || scorer == nullptr) return;
    // The camera is remembered only once the scene camera is pushed, so that
    // the give-back pops only what the take-over pushed.
    PrCamera* active = camera->GetCameraNode();
    const CCharacter3D* model = scorer->Get3DObject();
    if (active == nullptr || model == nullptr || model->GetRoot() == nullptr) return;
    m_pSavedCamera = active;
    camera->PushState(new CStateCameraMatchScene());
    PrCamera* player = nullptr;
    if (!FindCameraByName(model->GetRoot(), &player, "Camera_Player"))
        if (PrNode* node = GetNodeByName(model->GetRoot(), "Camera_Player")) player = GetFirstCamera(node);
    if (player != nullptr) camera->SetCameraNode(player);
}

void CStateCharacterTouchDown::RestoreCamera() {
    if (m_pSavedCamera == nullptr) return;
    if (CActorCamera* camera = CCatchLinks::GetCamera()) {
        camera->SetCameraNode(m_pSavedCamera);
        camera->PopStateIfCurrent();
    }
    m_pSavedCamera = nullptr;
}

void CStateCharacterTouchDown::Exit(Sdk::CState* next) {
    RestoreCamera();
    if (CActorCharacter* scorer = GetCharacter()) {
        scorer->SetCinematicDisplay(-1);
        scorer->ShowTouchdownProps(false);
    }
    CStateCharacter::Exit(next);
}

} // namespace KR
