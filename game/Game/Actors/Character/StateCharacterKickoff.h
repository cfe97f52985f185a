#pragma once
// The kick-off: the kicker's throw and the receiver's catch roll.
//
// KR::CStateCharacterKickoffThrow is a small cinematic run by an inner state
// machine whose three plain steps (Fade, Run, Kick) carry no behaviour: the
// kick state watches the inner machine's notifications and acts by the step
// that is current. Fade (0.5 s from OnInit: black screen, the kicker turns
// to the target) -> Run (kick-off message, commentary, the kick animation;
// the ball leaves the foot at the "KickOff" key time, 1533 ms; the camera on
// the kicker's model is taken over after two updates once the model is
// ready) -> Kick (until 2400 ms after Run began) -> the camera goes back and
// the kicker's state pops. With the scenario hook DisableKickoff nothing
// flies and the state ends 2400 ms after Enter.
//
// KR::CStateCharacterKickoffCatch settles the receiver's catch roll before
// the ball lands; the catch itself is the catch state's when the ball
// arrives (ball-reaction mode 1).
//
// The GUI layouts and the camera take-over are null-safe: a missing layout
// is logged and the kick goes on; without a camera actor or a
// "Camera_Player" node the view does not change.

#include <cstdint>
#include <memory>

#include "Sdk/App/StateMachine/StateMachine.h"
#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Actors/Character/StateCharacterCatch.h"
#include "game/Game/Actors/Character/StateCharacterThrowDice.h"

class PrCamera;

namespace KR {

class CActorCharacter;
class CCell;

// The kick's steps (plain states of the inner machine).
class CStateCharacterKickoffThrowFade : public Sdk::CState {
    SDK_DECLARE_CLASS(CStateCharacterKickoffThrowFade)
};

class CStateCharacterKickoffThrowRun : public Sdk::CState {
    SDK_DECLARE_CLASS(CStateCharacterKickoffThrowRun)
public:
    // The kicker's 3D character reported ready at the last Update.
    bool m_bSceneReady = false;
    // Inner Updates seen while Run is current.
    int32_t m_iUpdateCount = 0;
};

class CStateCharacterKickoffThrowKick : public Sdk::CState {
    SDK_DECLARE_CLASS(CStateCharacterKickoffThrowKick)
};

class CStateCharacterKickoffThrow : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterKickoffThrow)
public:
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr int32_t kKickEndMs = 2400;
    static constexpr const char* kBlackLayout = "Gui/Layouts/Black.layout";
    static constexpr const char* kBlackBandLayout = "Gui/Layouts/BlackBand.layout";

    CStateCharacterKickoffThrow();
    ~CStateCharacterKickoffThrow() override;

    bool OnInit() override;
    bool Release() override;
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Update(int32_t dt) override;
    bool Step(int32_t dt) override;

    // Change the inner machine to its step at once.
    void ChangeToRun();
    void ChangeToKick();
    // The kicker's kick (at Run's start): Kick's use, the ball's flight from
    // the kick-off cell to the kick target.
    void LaunchKick();
    // The camera on the kicker's model ("Camera_Player") takes over; the
    // camera the camera actor used is remembered (given back at the end).
    void TakeOverCamera(CActorCharacter* kicker);
    void RestoreCamera();

    // The inner machine's events (kinds of Sdk::CStateMachine::ENotify).
    bool OnInnerNotify(int kind, const Sdk::CStateMsg* msg);

    // The kick-off geometry (the match flow's): the cell kicked from, the
    // target point (pitch metres) and the high-kick query. Unset: the
    // kicker's cell, the ball's target point (the pitch's centre without
    // one), no high kick.
    void SetKickGeometry(CCell* kickOffCell, float targetX, float targetY, bool highKick);

    Sdk::CStateMachine& GetInnerMachine();
    // The inner machine's current step (null before Enter).
    const Sdk::CState* GetStep() const;
    PrCamera* GetSavedCamera() const { return m_pSavedCamera; }
    int32_t GetPhaseMs() const { return m_iPhaseMs; }
    int32_t GetKickKeyMs() const { return m_iKickKeyMs; }
    float GetElapsedSeconds() const { return m_fElapsedS; }
    bool IsKickLaunched() const { return m_bKickLaunched; }
    // The flight parameter of the last launch: log10(10 x distance) + 0.5,
    // + 4.0 for a high kick.
    float GetFlightParameter() const { return m_fFlightParameter; }

private:
    class CInnerMachine;
    void OnFadeNotify(CActorCharacter* kicker, int kind);
    void OnRunNotify(CActorCharacter* kicker, CStateCharacterKickoffThrowRun* run, int kind, const Sdk::CStateMsg* msg);
    void OnKickNotify(CActorCharacter* kicker, int kind, const Sdk::CStateMsg* msg);
    void GetKickPoints(CActorCharacter* kicker, float start[2], float end[2]) const;

    PrCamera* m_pSavedCamera = nullptr;
    int32_t m_iPhaseMs = 0;
    int32_t m_iKickKeyMs = 0;
    float m_fElapsedS = 0.0f;
    std::unique_ptr<CInnerMachine> m_pInner;
    bool m_bKickLaunched = false;
    float m_fFlightParameter = 0.0f;
    CCell* m_pKickOffCell = nullptr;
    bool m_bHasTarget = false;
    float m_afTarget[2] = {0.0f, 0.0f};
    bool m_bHighKick = false;
};

class CStateCharacterKickoffCatch : public CStateCharacter, public CCatchRollSlot {
    SDK_DECLARE_CLASS(CStateCharacterKickoffCatch)
public:
    bool OnInit() override;
    bool Release() override;
    void Enter(Sdk::CState* previous) override;
};

} // namespace KR
