#pragma once
// The player-team states of the turns: selecting, acting, real-time
// gameplay, and the states of a lost connection. The match flow never names
// these classes: it asks the player team (CActorPlayerTeam::PostEnterSelect
// and its kin) and the player team picks the class from its kind flags.
//
// The computer's turn-based selection ends its turn at once: it makes the
// end-of-turn command for its team when it becomes current during its own
// turn, so that a recorded command stream plays the same turns back. The
// other classes here are the least forms of their sides: they wait.
// CStatePlayerTeamSelect and CStatePlayerTeamSelectHumanTT are declared in
// ActorPlayerTeam.h, the waiting states with the choice states.

#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/PlayerTeam/StatePlayerTeamEnd.h"

namespace KR {

// The computer's turn-based selection.
class CStatePlayerTeamSelectAITT : public CStatePlayerTeamSelect {
    SDK_DECLARE_CLASS(CStatePlayerTeamSelectAITT)
public:
    // During its team's turn (its team is the active team and the match
    // selects): the end-of-turn command for the team, once per entry.
    void Enter(Sdk::CState* previous) override;
    // True once this entry has made its end-of-turn command.
    bool HasEndedTurn() const { return m_bEndSent; }

private:
    bool m_bEndSent = false;
};

// A chosen action of the side runs.
class CStatePlayerTeamAction : public CStatePlayerTeam {
    SDK_DECLARE_CLASS(CStatePlayerTeamAction)
};
class CStatePlayerTeamActionHumanTT : public CStatePlayerTeamAction {
    SDK_DECLARE_CLASS(CStatePlayerTeamActionHumanTT)
};
class CStatePlayerTeamActionAITT : public CStatePlayerTeamAction {
    SDK_DECLARE_CLASS(CStatePlayerTeamActionAITT)
};

// Real-time play of the side.
class CStatePlayerTeamGameplay : public CStatePlayerTeam {
    SDK_DECLARE_CLASS(CStatePlayerTeamGameplay)
};
class CStatePlayerTeamGameplayHumanRT : public CStatePlayerTeamGameplay {
    SDK_DECLARE_CLASS(CStatePlayerTeamGameplayHumanRT)
};
class CStatePlayerTeamGameplayAIRT : public CStatePlayerTeamGameplay {
    SDK_DECLARE_CLASS(CStatePlayerTeamGameplayAIRT)
};

} // namespace KR
