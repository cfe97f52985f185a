#pragma once
// KR::CActorMatchTTFastForward: the turn-based match's fast-forward of the
// computer's turn, the only child of the turn-based match actor.
//
// A human player may skip watching the computer play: the screen fades to
// black, sound is muted, the game runs at speed factor 4 = 1024 while nothing
// is drawn, and the picture comes back when the computer's turn is over or a
// message box needs the player. Four states with empty bodies mark the
// phases; all behaviour sits in the actor's notify hook:
//
//   (idle) -> CStateMatchTTFastForward -> FadeIn (<= 1000 ms of update time,
//   ends when the GUI's screen transition is over) -> Advance (<= 5000 ms,
//   ended earlier by the step test) -> FadeOut (one frame) -> (idle)
//
// Advance saves the volumes of the sound categories 0, 1 and 2 and the
// renderer's render switch when it is entered and restores them when it is
// left, whatever ends it (its timer, the step test or the actor's Release).
// A missing service (no sound manager, renderer or GUI manager: headless
// runs) is skipped; without a GUI manager no transition is running.

#include <cstdint>

#include "game/Game/Actors/Game/Actor.h"
#include "game/Game/Actors/Game/State.h"

namespace KR {

class CActorMatchTTFastForward : public CActor {
    SDK_DECLARE_CLASS(CActorMatchTTFastForward)
public:
    static constexpr int32_t kFadeInLimitMs = 1000;
    static constexpr int32_t kAdvanceLimitMs = 5000;
    static constexpr float kAdvanceSpeed = 1024.0f;
    static constexpr int32_t kSpeedFactor = 4;
    static constexpr int kVolumeCount = 3;

    CActorMatchTTFastForward();
    ~CActorMatchTTFastForward() override;

    // Builds the actor and adds it under the parent (the game's actor store
    // when the parent lives there, else the parent's own store). The actor,
    // or null when it could not be added.
    static CActorMatchTTFastForward* Create(const CActorInit* init, Sdk::CActor* parent);

    bool OnInit(const Sdk::CActorInit* init) override;
    // Pops every state (a running advance gives the picture and the sound
    // back), resets the saved values and releases the children.
    bool Release() override;
    bool Notify(int kind, const Sdk::CStateMsg* msg) override;

    // The saved values (render switch true and volumes 1.0 while idle).
    bool GetSavedRenderSwitch() const { return m_bSavedRender; }
    float GetSavedVolume(int category) const;

private:
    void ResetSaved();
    void OnFadeIn(int kind, const Sdk::CStateMsg* msg);
    void OnAdvance(int kind, const Sdk::CStateMsg* msg);
    void EnterAdvance();
    void LeaveAdvance();
    // True while the computer still plays and no message box waits.
    static bool MayGoOnAdvancing();

    bool m_bSavedRender = true;
    float m_afSavedVolumes[kVolumeCount] = {1.0f, 1.0f, 1.0f};
};

// The entry state: changes to FadeIn as soon as it is current.
class CStateMatchTTFastForward : public CState {
    SDK_DECLARE_CLASS(CStateMatchTTFastForward)
public:
    static Sdk::CState* Create();
};

// FadeIn and Advance keep a timer: ms of update time, -1 when finished.
class CStateMatchTTFastForwardTimed : public CState {
public:
    int32_t GetTimer() const { return m_iTimer; }
    void SetTimer(int32_t ms) { m_iTimer = ms; }

private:
    int32_t m_iTimer = 0;
};

class CStateMatchTTFastForwardFadeIn : public CStateMatchTTFastForwardTimed {
    SDK_DECLARE_CLASS(CStateMatchTTFastForwardFadeIn)
public:
    static Sdk::CState* Create();
};

class CStateMatchTTFastForwardAdvance : public CStateMatchTTFastForwardTimed {
    SDK_DECLARE_CLASS(CStateMatchTTFastForwardAdvance)
public:
    static Sdk::CState* Create();
};

class CStateMatchTTFastForwardFadeOut : public CState {
    SDK_DECLARE_CLASS(CStateMatchTTFastForwardFadeOut)
public:
    static Sdk::CState* Create();
};

} // namespace KR
