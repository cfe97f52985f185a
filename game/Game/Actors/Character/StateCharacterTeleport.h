#pragma once
// The teleports: how a character leaves the pitch other than by being pushed
// into the crowd. The character is shown a moment on the pitch (lying and
// sinking, beaten by the crowd, getting up and walking off, or nothing at
// all), then changes to KR::CStateCharacterIsOutOfField, which places it on
// its spot of its team zone. The zone is set before the teleport starts (by
// the idle state's status handling or by the match flow).
//
//   CStateCharacterTeleport                 generic removal: one Step
//     LyingOnField        knocked out, injured, dead, sweltering heat:
//                         2000 ms lying, then sinks 4000 ms
//     BeatenUpByCrowd     the crowd mark: 5000 ms (instant replay asked at
//                         3500 ms), then sinks 4000 ms
//     EatenByBigGuy       out at once
//     OutByReferee        sent off                      } the walk-outs: get
//     VampireDidntFeed    a vampire that did not feed   } up, walk 3000 ms
//     HealedOnField       healed on the pitch           } towards a point 15
//       Regeneration      regenerated after a casualty  } units further out
//
// Every teleport plays the match's leave cue (KR::CActorMatch::
// PlayLeaveFieldCue) except the walk-outs. None comes back to the pitch.

#include <cstdint>

#include "game/Game/Actors/Character/StateCharacter.h"

namespace KR {

class CStateCharacterTeleport : public CStateCharacter {
    SDK_DECLARE_CLASS(CStateCharacterTeleport)
public:
    // The sinking speed (units per second, downwards) of the lying teleports.
    static constexpr float kSinkSpeed = 0.15f;

    CStateCharacterTeleport();
    ~CStateCharacterTeleport() override;

    // Arrived at once.
    void Enter(Sdk::CState* previous) override;
    // Off the pitch and going to another teleport: the character state's
    // Exit is skipped (the character stays out); otherwise it runs.
    void Exit(Sdk::CState* next) override;
    // Once arrived: the character changes to KR::CStateCharacterIsOutOfField.
    bool Step(int32_t dt) override;

    bool IsArrived() const { return m_bArrived; }
    // The state is one of the teleports.
    static bool IsKindOf(const Sdk::CState* state);

protected:
    // Moves the character's position object down by the sinking speed for
    // dt ms (nothing without one).
    void Sink(int32_t dt);
    // The lying teleports' start: not arrived, clocks 0, the leave cue.
    void StartLying(int32_t& lyingTime, int32_t& elapsed);
    // One step of lying still for lyingMs, then of sinking: arrived once
    // more than sinkingMs have been spent sinking.
    void StepLying(int32_t dt, int32_t lyingMs, int32_t sinkingMs, int32_t& lyingTime, int32_t& elapsed);

    bool m_bArrived = false;
};

// Knocked out, injured, dead or struck by the heat: lies 2000 ms, then sinks
// into the pitch; out after 4000 ms of sinking.
class CStateCharacterTeleportLyingOnField : public CStateCharacterTeleport {
    SDK_DECLARE_CLASS(CStateCharacterTeleportLyingOnField)
public:
    static constexpr int32_t kLyingMs = 2000;
    static constexpr int32_t kSinkingMs = 4000;

    void Enter(Sdk::CState* previous) override;
    bool Step(int32_t dt) override;
    int32_t GetElapsed() const { return m_iElapsed; }
    int32_t GetLyingTime() const { return m_iLyingTime; }

protected:
    int32_t m_iElapsed = 0;
    int32_t m_iLyingTime = 0;
};

// Beaten up by the crowd: the crowd's effect turned towards the pitch, the
// leave cue, an instant replay asked after 3500 ms; 5000 ms, then sinks
// 4000 ms.
class CStateCharacterTeleportBeatenUpByCrowd : public CStateCharacterTeleport {
    SDK_DECLARE_CLASS(CStateCharacterTeleportBeatenUpByCrowd)
public:
    static constexpr int32_t kBeatenMs = 5000;
    static constexpr int32_t kReplayMs = 3500;
    static constexpr int32_t kSinkingMs = 4000;
    static constexpr int32_t kCrowdEffect = 28;
    static constexpr int32_t kReplayKind = 5;

    void Enter(Sdk::CState* previous) override;
    bool Update(int32_t dt) override;
    bool Step(int32_t dt) override;
    int32_t GetElapsed() const { return m_iElapsed; }
    int32_t GetLyingTime() const { return m_iLyingTime; }
    bool IsReplayPending() const { return m_bReplayPending; }

    // The direction from the pitch towards a point (x, y) outside it, for
    // pitch half-extents (halfX, halfY): along y only when x lies within
    // the pitch, along x only when y does, else from the pitch centre.
    static void GetCrowdDirection(float x, float y, float halfX, float halfY, float& dx, float& dy);

private:
    int32_t m_iElapsed = 0;
    int32_t m_iLyingTime = 0;
    bool m_bReplayPending = false;
};

// Eaten by the team-mate that tried to throw it: out at once.
class CStateCharacterTeleportEatenByBigGuy : public CStateCharacterTeleport {
    SDK_DECLARE_CLASS(CStateCharacterTeleportEatenByBigGuy)
public:
    void Enter(Sdk::CState* previous) override;
};

// The walk-out: the character gets up (rolling over from face down, then
// standing up, by its previous status), faces a point 15 units further
// from the pitch's long axis and runs towards it; out after 3000 ms of
// walking. The shared body of the four walk-outs; it has no class
// descriptor of its own (each walk-out's descriptor has the teleport's as
// parent) and is never entered by itself.
class CStateCharacterTeleportWalkOut : public CStateCharacterTeleport {
public:
    static constexpr float kExitOffset = 15.0f;
    static constexpr int32_t kWalkingMs = 3000;

    void Enter(Sdk::CState* previous) override;
    // The base speed back to 0, then the teleport's Exit.
    void Exit(Sdk::CState* next) override;
    // "Breathing" once the current animation has ended.
    bool Update(int32_t dt) override;
    bool Step(int32_t dt) override;

    // The exit point of a character at (x, y): x moved 15 units away from 0
    // (a character at 0 goes to +15).
    static void GetExitPoint(float x, float y, float& exitX, float& exitY);

    float GetExitX() const { return m_ptExit[0]; }
    float GetExitY() const { return m_ptExit[1]; }
    int32_t GetRollOverClock() const { return m_iRollOverClock; }
    int32_t GetStandUpClock() const { return m_iStandUpClock; }
    int32_t GetElapsed() const { return m_iElapsed; }
    bool IsWalking() const { return m_bWalking; }
    // The get-up phases: rolling over (face down to back), standing up.
    bool IsRollingOver() const;
    bool IsStandingUp() const;

protected:
    // Clocks 0, not walking, not arrived, the exit point set.
    void StartWalkOut();

    float m_ptExit[2] = {0.0f, 0.0f};
    int32_t m_iRollOverClock = 0;
    int32_t m_iStandUpClock = 0;
    int32_t m_iElapsed = 0;
    bool m_bWalking = false;
};

// Sent off by the referee (status 4).
class CStateCharacterTeleportOutByReferee : public CStateCharacterTeleportWalkOut {
    SDK_DECLARE_CLASS(CStateCharacterTeleportOutByReferee)
};

// A vampire that did not feed (status 7).
class CStateCharacterTeleportVampireDidntFeed : public CStateCharacterTeleportWalkOut {
    SDK_DECLARE_CLASS(CStateCharacterTeleportVampireDidntFeed)
};

// Healed on the pitch: falls face down to its back, gets up, walks to the
// reserves.
class CStateCharacterTeleportHealedOnField : public CStateCharacterTeleportWalkOut {
    SDK_DECLARE_CLASS(CStateCharacterTeleportHealedOnField)
public:
    static constexpr int32_t kHealedCue = 8;
    void Enter(Sdk::CState* previous) override;
};

// Regenerated after a casualty: as healed on the pitch.
class CStateCharacterTeleportRegeneration : public CStateCharacterTeleportHealedOnField {
    SDK_DECLARE_CLASS(CStateCharacterTeleportRegeneration)
};

} // namespace KR
