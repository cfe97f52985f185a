#pragma once
// KR::CStateCharacterTouchDown: the scorer of a touchdown, put there by the
// match flow's touchdown state, which also ends it. Enter credits the
// touchdown (match event 1, statistics, the award, the team's public bar),
// shows the type-60 props and plays the celebration in the GUI's scene mode;
// Update takes the camera on the scorer's model over after the second update
// once the model is ready and loops "Breathing" after the celebration; Exit
// gives the camera back and hides the props.

#include <cstdint>

#include "game/Game/Actors/Character/StateCharacter.h"

class PrCamera;

namespace KR {

class CStateCharacterTouchDown : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterTouchDown)
public:
    static constexpr int kPublicEventTouchdown = 2;
    static constexpr int32_t kMatchEventTouchdown = 1;

    bool OnInit() override;
    bool Release() override;
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Update(int32_t dt) override;

    void TakeOverCamera();
    void RestoreCamera();

    PrCamera* GetSavedCamera() const { return m_pSavedCamera; }
    bool IsSceneReady() const { return m_bSceneReady; }
    int32_t GetUpdateCount() const { return m_iUpdateCount; }

private:
    PrCamera* m_pSavedCamera = nullptr;
    bool m_bSceneReady = false;
    int32_t m_iUpdateCount = 0;
};

} // namespace KR
