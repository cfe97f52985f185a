#pragma once
// The match flow: stopping all characters. Pushed before a touchdown scene,
// half time or the end: both player teams wait, every character's action is
// cancelled; once all is at rest (or after four seconds at most) the state
// pops itself, resetting the characters' transient state and the ball.

#include <cstdint>

#include "game/Game/Actors/Match/StateMatchBase.h"

namespace KR {

class CActorCharacter;
class CActorTeam;
class CCell;

class CStateMatchStopAllCharacters : public CStateMatch {
    SDK_DECLARE_CLASS(CStateMatchStopAllCharacters)
public:
    static constexpr uint32_t kMaxDurationMs = 4000;

    bool OnInit() override;
    void Enter(Sdk::CState* previous) override;
    void Exit(Sdk::CState* next) override;
    bool Step(int32_t dt) override;

    int32_t GetSettleTimer() const { return m_iSettleTimer; }
    bool AreCharactersStopped() const { return m_bCharactersStopped; }

private:
    // Both player teams are in a waiting state.
    static bool ArePlayerTeamsWaiting();
    // The team's player team waits and none of its characters has a state.
    static bool IsTeamSettled(const CActorTeam* team);
    static void StopCharacter(CActorCharacter& character);
    static void ResetCharacter(CActorCharacter& character);

    int32_t m_iSettleTimer = -1;
    uint32_t m_uElapsed = 0;
    bool m_bCharactersStopped = false;
};

} // namespace KR
