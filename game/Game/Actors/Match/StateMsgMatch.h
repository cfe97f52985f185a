#pragma once
// Match messages: what the match flow is told or tells, delivered to the
// actor tree or to the match actor alone. KR::CStateMsgMatch is the kind of
// all of them except the loading, toss and spell messages, which are
// plain state messages.

#include "game/Game/Actors/Game/StateMsgArgs.h"

namespace KR {

KR_DECLARE_ARGS_MSG(CStateMsgMatch, CStateMsgArgs)
KR_DECLARE_ARGS_MSG(CStateMsgMatchLoadNextState, CStateMsgArgs)
KR_DECLARE_ARGS_MSG(CStateMsgMatchLoadAsyncSoundsOk, CStateMsgArgs)
KR_DECLARE_ARGS_MSG(CStateMsgMatchPlacementEnd, CStateMsgMatch)
KR_DECLARE_ARGS_MSG(CStateMsgMatchEngagementLaunchTheBall, CStateMsgMatch)
KR_DECLARE_ARGS_MSG(CStateMsgValidateExplainMsg, CStateMsgMatch)
KR_DECLARE_ARGS_MSG(CStateMsgMatchReplaceCharacterUnderBall, CStateMsgMatch)
KR_DECLARE_ARGS_MSG(CStateMsgMatchTTGameplayEndTurn, CStateMsgMatch)
// A character's planned path is complete (its character: the mover).
KR_DECLARE_ARGS_MSG(CStateMsgMatchTTGameplayValidSelect, CStateMsgMatch)
KR_DECLARE_ARGS_MSG(CStateMsgMatchPause, CStateMsgMatch)
KR_DECLARE_ARGS_MSG(CStateMsgMatchPrematureEndOfMatch, CStateMsgMatch)
// The match is over (final whistle); scenario matches end on it.
KR_DECLARE_ARGS_MSG(CStateMsgMatchEnd, CStateMsgMatch)
// A pass was missed: the message's character is the one that missed it.
KR_DECLARE_ARGS_MSG(CStateMsgMatchMissPass, CStateMsgMatch)
KR_DECLARE_ARGS_MSG(CStateMsgMatchAskApothecary, CStateMsgMatch)
KR_DECLARE_ARGS_MSG(CStateMsgMatchAskApothecaryResult, CStateMsgMatch)
KR_DECLARE_ARGS_MSG(CStateMsgMatchDiceBlock, CStateMsgMatch)
KR_DECLARE_ARGS_MSG(CStateMsgMatchTurnOver, CStateMsgMatch)
KR_DECLARE_ARGS_MSG(CStateMsgMatchForceHumanPlacementEnd, CStateMsgMatch)
KR_DECLARE_ARGS_MSG(CStateMsgValidateNoMorePlayerMsg, CStateMsgMatch)
KR_DECLARE_ARGS_MSG(CStateMsgMatchWeather, CStateMsgMatch)
KR_DECLARE_ARGS_MSG(CStateMsgMatchReroll, CStateMsgMatch)
KR_DECLARE_ARGS_MSG(CStateMsgMatchGameplayHalftime, CStateMsgMatch)
KR_DECLARE_ARGS_MSG(CStateMsgMatchGameplayTouchdown, CStateMsgMatch)
KR_DECLARE_ARGS_MSG(CStateMsgMatchGameplayKickOff, CStateMsgMatch)
// Dice thrown by a coach.
KR_DECLARE_ARGS_MSG(CStateMsgMatchDice, CStateMsgMatch)
KR_DECLARE_ARGS_MSG(CStateMsgMatchHalflingMasterChef, CStateMsgMatch)
// A kick-off event. Values: 0 the event code (2 to 12).
KR_DECLARE_ARGS_MSG(CStateMsgMatchEngagementEvent, CStateMsgMatch)
// A step of the match loading (delivered to the game actor).
KR_DECLARE_ARGS_MSG(CStateMsgMatchLoadUpdate, CStateMsgArgs)
KR_DECLARE_ARGS_MSG(CStateMsgTossChoiceResult, CStateMsgArgs)
KR_DECLARE_ARGS_MSG(CStateMsgTossChoiceRole, CStateMsgArgs)
// Values: 0 the casting team's index.
KR_DECLARE_ARGS_MSG(CStateMsgSpellCast, CStateMsgArgs)

} // namespace KR
