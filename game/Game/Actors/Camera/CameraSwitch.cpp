#include "game/Game/Actors/Camera/CameraSwitch.h"

#include "game/App/Game.h"
#include "game/Game/Actors/Camera/ActorCamera.h"
#include "game/Game/Actors/Camera/CameraView.h"
#include "game/Game/Actors/Camera/StateCamera.h"
#include "game/Game/Actors/Game/ActorGame.h"

namespace KR {

namespace {

CActorCamera* SwitchedCamera() {
    CActorGame* game = CActorGame::GetCurrent();
    if (game == nullptr && CGame::GetInstance() != nullptr) game = CGame::GetInstance()->GetActorGame();
    return game != nullptr ? game->GetCameraActor() : nullptr;
}

bool IsCameraPlatform(int32_t flag) {
    const CGame* game = CGame::GetInstance();
    if (game == nullptr) return flag == CGame::PLATFORM_WIN32;
    return game->IsPlatform(flag);
}

// Steps shared by both switches before the new mode: false when a scene
// shot blocks the switch (checked when `sceneBlocks`).
bool PrepareCameraSwitch(CActorCamera& camera, bool sceneBlocks, bool keepView, CCameraView& saved) {
    if (sceneBlocks && Sdk::IsKindOf<CStateCameraMatchScene>(camera.GetCurrentState())) return false;
    if (keepView) SaveCameraView(&saved);
    if (Sdk::IsKindOf<CStateCameraFree>(camera.GetCurrentState())) camera.PopState();
    return true;
}

} // namespace

bool SwitchCameraToAutomatic(bool keepView) {
    CActorCamera* camera = SwitchedCamera();
    if (camera == nullptr) return false;
    CCameraView saved;
    if (!PrepareCameraSwitch(*camera, true, keepView, saved)) return false;
    Sdk::CState* current = camera->GetCurrentState();
    if (current == nullptr) {
        camera->PushState(new CStateCameraMatchAuto());
    } else if (IsCameraPlatform(CGame::PLATFORM_XBOX)) {
        camera->ChangeState(new CStateCameraMatchAuto());
    } else {
        const bool psp = IsCameraPlatform(CGame::PLATFORM_PSP);
        const bool standard = psp ? Sdk::IsKindOf<CStateCameraMatchCursor>(current)
                                  : Sdk::IsKindOf<CStateCameraMatchDefault>(current);
        if (!standard) camera->PopState();
        camera->PushState(new CStateCameraMatchAuto());
    }
    if (keepView) RestoreCameraView(&saved);
    return true;
}

bool SwitchCameraToDefault(bool force, bool keepView) {
    CActorCamera* camera = SwitchedCamera();
    if (camera == nullptr) return false;
    CCameraView saved;
    if (!PrepareCameraSwitch(*camera, !force, keepView, saved)) return false;
    Sdk::CState* current = camera->GetCurrentState();
    const bool win32 = !IsCameraPlatform(CGame::PLATFORM_XBOX) && !IsCameraPlatform(CGame::PLATFORM_PSP);
    if (current == nullptr) {
        if (win32) camera->PushState(new CStateCameraMatchDefault());
        else camera->PushState(new CStateCameraMatchCursor());
    } else if (IsCameraPlatform(CGame::PLATFORM_XBOX)) {
        camera->ChangeState(new CStateCameraMatchCursor());
    } else if (!win32) {
        if (!Sdk::IsKindOf<CStateCameraMatchCursor>(current)) camera->PopState();
    } else if (!Sdk::IsKindOf<CStateCameraMatchDefault>(current)) {
        camera->PopState();
    }
    if (keepView) RestoreCameraView(&saved);
    return true;
}

bool SaveCameraView(CCameraView* view) {
    const CActorCamera* camera = SwitchedCamera();
    if (view == nullptr || camera == nullptr) return false;
    camera->SaveView(*view);
    const auto* state = Sdk::DynamicCast<CStateCamera>(camera->GetCurrentState());
    if (state == nullptr) return false;
    state->SaveView(*view);
    const CCameraController* controller = state->GetController();
    return controller != nullptr && controller->SaveView(*view);
}

void RestoreCameraView(const CCameraView* view) {
    CActorCamera* camera = SwitchedCamera();
    if (view == nullptr || camera == nullptr) return;
    camera->RestoreView(*view);
    auto* state = Sdk::DynamicCast<CStateCamera>(camera->GetCurrentState());
    if (state == nullptr) return;
    state->RestoreView(*view);
    if (CCameraController* controller = state->GetController()) controller->RestoreView(*view);
}

} // namespace KR
