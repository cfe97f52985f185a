#pragma once
// Character messages: what happened to or was decided for a character,
// delivered to the whole actor tree. KR::CStateMsgCharacter (the match
// rules') is the kind of all of them.

#include "game/Game/Actors/Game/StateMsgArgs.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Game/Match/MatchRulesMessages.h"

namespace KR {

// A character message with the values of the command it comes from.
class CStateMsgCharacterArgs : public CStateMsgCharacter, public CMsgArgs {
    SDK_DECLARE_CLASS(CStateMsgCharacterArgs)
public:
    CStateMsgCharacterArgs() = default;
    explicit CStateMsgCharacterArgs(int32_t a, int32_t b = 0, int32_t c = 0, int32_t d = 0) : CMsgArgs(a, b, c, d) {}
    ~CStateMsgCharacterArgs() override;

    // The 0/1 answer of an answer message (FollowPushed, UseShadowing,
    // UseTentacles ...) rides in value 0; the character field only ever
    // holds a character (or null), so a receiver that catches every
    // character message may read it safely.
    int32_t GetAnswer() const { return GetValue(0); }
    void SetAnswer(int32_t answer) { SetValue(0, answer); }
};

KR_DECLARE_ARGS_MSG(CStateMsgCharacterGoingForIt, CStateMsgCharacterArgs)
KR_DECLARE_ARGS_MSG(CStateMsgCharacterBlitzLaunched, CStateMsgCharacterArgs)
// Values: 0 the role value.
KR_DECLARE_ARGS_MSG(CStateMsgCharacterRoleChanged, CStateMsgCharacterArgs)
// Values: 0 the role kind.
KR_DECLARE_ARGS_MSG(CStateMsgCharacterRoleTypeChanged, CStateMsgCharacterArgs)
// Values: 0 and 1 the heal values.
KR_DECLARE_ARGS_MSG(CStateMsgCharacterHeal, CStateMsgCharacterArgs)
KR_DECLARE_ARGS_MSG(CStateMsgApothecaryChoice, CStateMsgCharacterArgs)
KR_DECLARE_ARGS_MSG(CStateMsgCharacterUseBribery, CStateMsgCharacterArgs)
KR_DECLARE_ARGS_MSG(CStateMsgCharacterFollowPushed, CStateMsgCharacterArgs)
KR_DECLARE_ARGS_MSG(CStateMsgCharacterUseJumpUp, CStateMsgCharacterArgs)
KR_DECLARE_ARGS_MSG(CStateMsgCharacterUseDumpOff, CStateMsgCharacterArgs)
KR_DECLARE_ARGS_MSG(CStateMsgCharacterUseShadowing, CStateMsgCharacterArgs)
KR_DECLARE_ARGS_MSG(CStateMsgCharacterUseTentacles, CStateMsgCharacterArgs)
KR_DECLARE_ARGS_MSG(CStateMsgCharacterUseMultiBlock, CStateMsgCharacterArgs)
KR_DECLARE_ARGS_MSG(CStateMsgCharacterUseWrestle, CStateMsgCharacterArgs)
KR_DECLARE_ARGS_MSG(CStateMsgCharacterUseStab, CStateMsgCharacterArgs)
KR_DECLARE_ARGS_MSG(CStateMsgCharacterRequestSideStep, CStateMsgCharacterArgs)
KR_DECLARE_ARGS_MSG(CStateMsgCharacterUseIgor, CStateMsgCharacterArgs)
KR_DECLARE_ARGS_MSG(CStateMsgCharacterOutOfField, CStateMsgCharacterArgs)
KR_DECLARE_ARGS_MSG(CStateMsgCharacterMarkCharacter, CStateMsgCharacterArgs)
KR_DECLARE_ARGS_MSG(CStateMsgCharacterAggressivityChanged, CStateMsgCharacterArgs)
KR_DECLARE_ARGS_MSG(CStateMsgFouledCharacter, CStateMsgCharacterArgs)
KR_DECLARE_ARGS_MSG(CStateMsgMovedCharacter, CStateMsgCharacterArgs)
KR_DECLARE_ARGS_MSG(CStateMsgCharacterDodge, CStateMsgCharacterArgs)
KR_DECLARE_ARGS_MSG(CStateMsgCharacterPickBall, CStateMsgCharacterArgs)
KR_DECLARE_ARGS_MSG(CStateMsgCharacterObjectPicked, CStateMsgCharacterArgs)
// A pass was caught: the catcher is the message's character.
KR_DECLARE_ARGS_MSG(CStateMsgBallCaught, CStateMsgArgs)

// ---------------------------------------------------------------------------
// The messages the character states announce (state machine side). Each is
// built on the sender's stack and handed to the game actor with forwarding
// (SendToGameActor below) unless its comment names another destination.

// The character is out for the match (status OutByReferee, Injured or Dead).
KR_DECLARE_ARGS_MSG(CStateMsgCharacterDie, CStateMsgCharacterArgs)
// The character (a blocked ball carrier) will dump off the ball.
KR_DECLARE_ARGS_MSG(CStateMsgCharacterDumpOff, CStateMsgCharacterArgs)
// A failed dodge of the character ends the turn.
KR_DECLARE_ARGS_MSG(CStateMsgCharacterTurnoverDodge, CStateMsgCharacterArgs)
// The character completed a pass / intercepted one / threw the completed
// long bomb.
KR_DECLARE_ARGS_MSG(CStateMsgCharacterCompletion, CStateMsgCharacterArgs)
KR_DECLARE_ARGS_MSG(CStateMsgCharacterInterception, CStateMsgCharacterArgs)
KR_DECLARE_ARGS_MSG(CStateMsgCharacterLongBomb, CStateMsgCharacterArgs)
// The character was thrown by a team-mate.
KR_DECLARE_ARGS_MSG(CStateMsgCharacterThrown, CStateMsgCharacterArgs)
// Value 0 (GetAnswer): false when the blood lust starts, later whether the
// character fed.
KR_DECLARE_ARGS_MSG(CStateMsgCharacterIsInRezavLust, CStateMsgCharacterArgs)
// The block of the character went wrong.
KR_DECLARE_ARGS_MSG(CStateMsgCharacterBlockUnlucky, CStateMsgCharacterArgs)
// Value 0 (GetAnswer): 1, the character waits for healing.
KR_DECLARE_ARGS_MSG(CStateMsgCharacterWaitHeal, CStateMsgCharacterArgs)
// Value 0: 1 pauses the ball in flight, 0 lets it go on. Sent to the ball
// actor (or the bomb) with forwarding.
KR_DECLARE_ARGS_MSG(CStateMsgBallPauseDuringLaunch, CStateMsgArgs)
// A real-time fight begins / ends: the character is the blocker, the other
// character its opponent.
KR_DECLARE_ARGS_MSG(CStateMsgFightBegin, CStateMsgArgs)
KR_DECLARE_ARGS_MSG(CStateMsgFightEnd, CStateMsgArgs)
// Value 0: 1 switches the GUI to the scene mode, 0 back. Sent to the GUI actor.
KR_DECLARE_ARGS_MSG(CStateMsgGuiSwitchSceneMode, CStateMsgArgs)
// The match flow starts play.
KR_DECLARE_ARGS_MSG(CStateMsgMatchStart, CStateMsgMatch)

// Delivers a message synchronously to the current game actor's tree
// (forward on) or to the game actor alone; false without a game actor.
bool SendToGameActor(const Sdk::CStateMsg& message, bool forward = true);
// Delivers a message to the GUI actor and its children; false without one.
bool SendToGuiActor(const Sdk::CStateMsg& message);

} // namespace KR
