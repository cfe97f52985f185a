#pragma once
// The player-team states of the kick-off events: after a HighKick the
// receiving side chooses the character to put under the ball.
//
// The computer chooses at once (its nearest standing field character that no
// opponent marks) and answers with the lockstep command 15; the human side
// waits for its choice or for the match state's time-out; network and replay
// sides wait for the command that comes from elsewhere. The match state pops
// the side's state when it leaves.
//
// The acknowledgements of the kick-off explanations need no state of their
// own: the explanation state makes command 14 for the computer and for the
// local human sides as it shows its text.

#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"

namespace KR {

class CActorCharacter;
class CCell;

class CStatePlayerTeamReplaceUnderBall : public CStatePlayerTeam {
    SDK_DECLARE_CLASS(CStatePlayerTeamReplaceUnderBall)
public:
    // The cell the ball comes down on (the match's replacement state's), or null.
    static CCell* GetLandingCell();
    // The computer's choice for a team and a landing cell: the standing
    // field character nearest to the cell (fewest steps, then the lower
    // number) that no opponent marks; null when there is none.
    static CActorCharacter* ChooseCharacter(const CActorTeam* team, const CCell* landing);
};

class CStatePlayerTeamReplaceUnderBallHuman : public CStatePlayerTeamReplaceUnderBall {
    SDK_DECLARE_CLASS(CStatePlayerTeamReplaceUnderBallHuman)
};

class CStatePlayerTeamReplaceUnderBallAI : public CStatePlayerTeamReplaceUnderBall {
    SDK_DECLARE_CLASS(CStatePlayerTeamReplaceUnderBallAI)
public:
    // Makes the replace-under-ball command with the computer's choice.
    void Enter(Sdk::CState* previous) override;
};

} // namespace KR
