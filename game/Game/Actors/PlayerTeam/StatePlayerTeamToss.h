#pragma once
// The player-team states of the coin toss and of the weather roll.
//
// Each decision a side makes here travels as a lockstep command (4 the toss
// value, 6 the heads-or-tails call, 7 the kick-or-receive role, 88 the
// weather roll), so that every machine and every replay runs the same toss.
// A side that decides for itself (a local human or the computer) makes the
// command; a network or replay side waits for the peer's or the recording's.
// The human forms have no box to show yet: they wait like the network forms.

#include <cstdint>

#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"

namespace KR {

// Team 0's side draws the toss value and sends it (command 4).
class CStatePlayerTeamTossCreateResults : public CStatePlayerTeam {
    SDK_DECLARE_CLASS(CStatePlayerTeamTossCreateResults)
public:
    // A local human or computer side reseeds the general generator from the
    // clock, draws one raw value and sends command 4 with MakeTossValue.
    void Enter(Sdk::CState* previous) override;

    // The value sent for the sum of the two teams' ids and the raw draw:
    // (S xor (u >> 16)) + ((S << 16) xor (u << 16)) on 32 bits.
    static uint32_t MakeTossValue(uint32_t teamIdSum, uint32_t raw);

    // Test hook: while the game variable of this name exists, its value
    // (read as an unsigned 32-bit number) replaces the clock as the seed of
    // the general generator here, so that a headless run draws the same toss
    // value, and its computer sides make the same calls, every time. Unset
    // in a normal run.
    static constexpr const char* kTestHookTossSeed = "TestSuiteTossSeed";

    bool HasSent() const { return m_bSent; }

private:
    bool m_bSent = false;
};

// The heads-or-tails call of the calling team (command 6). The base class is
// the replay's form: it waits for the recorded command.
class CStatePlayerTeamTossChooseGob : public CStatePlayerTeam {
    SDK_DECLARE_CLASS(CStatePlayerTeamTossChooseGob)
};
class CStatePlayerTeamTossChooseGobHuman : public CStatePlayerTeamTossChooseGob {
    SDK_DECLARE_CLASS(CStatePlayerTeamTossChooseGobHuman)
};
// The computer calls 500 ms after Enter, heads or tails drawn from the
// general generator.
class CStatePlayerTeamTossChooseGobAI : public CStatePlayerTeamTossChooseGob {
    SDK_DECLARE_CLASS(CStatePlayerTeamTossChooseGobAI)
public:
    static constexpr int32_t kCallDelayMs = 500;
    void Enter(Sdk::CState* previous) override;
    bool Step(int32_t dt) override;
    bool HasSent() const { return m_bSent; }

private:
    int32_t m_iElapsed = 0;
    bool m_bSent = false;
};
class CStatePlayerTeamTossChooseGobNet : public CStatePlayerTeamTossChooseGob {
    SDK_DECLARE_CLASS(CStatePlayerTeamTossChooseGobNet)
};

// The kick-or-receive choice of the toss winner (command 7; 0 kick,
// 1 receive). The base class is the replay's form.
class CStatePlayerTeamTossChooseRole : public CStatePlayerTeam {
    SDK_DECLARE_CLASS(CStatePlayerTeamTossChooseRole)
};
class CStatePlayerTeamTossChooseRoleHuman : public CStatePlayerTeamTossChooseRole {
    SDK_DECLARE_CLASS(CStatePlayerTeamTossChooseRoleHuman)
};
// The computer always receives, at once.
class CStatePlayerTeamTossChooseRoleAI : public CStatePlayerTeamTossChooseRole {
    SDK_DECLARE_CLASS(CStatePlayerTeamTossChooseRoleAI)
public:
    void Enter(Sdk::CState* previous) override;

private:
    bool m_bSent = false;
};
class CStatePlayerTeamTossChooseRoleNet : public CStatePlayerTeamTossChooseRole {
    SDK_DECLARE_CLASS(CStatePlayerTeamTossChooseRoleNet)
};

// Pushed on team 0's side before the first kick-off: a local human or
// computer side asks for the weather roll (command 88 with 255, 0, 0: the
// match rolls the dice). Sent once per state, whatever re-entries follow.
class CStatePlayerTeamWeather : public CStatePlayerTeam {
    SDK_DECLARE_CLASS(CStatePlayerTeamWeather)
public:
    void Enter(Sdk::CState* previous) override;
    bool HasSent() const { return m_bSent; }

private:
    bool m_bSent = false;
};

// Queues a change of the player team's state to the waiting state of its
// controller (human, computer, else the plain waiting state); false when the
// flags name no flow.
bool TossPostChangeToWaiting(CActorPlayerTeam& playerTeam);

} // namespace KR
