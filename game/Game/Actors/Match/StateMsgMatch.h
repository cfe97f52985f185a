#pragma once
// Match messages: what the match flow is told or tells, delivered to the
// actor tree or to the match actor alone. KR::CStateMsgMatch is the kind of
// all of them.

#include "game/Game/Actors/Game/StateMsgArgs.h"

namespace KR {

KR_DECLARE_ARGS_MSG(CStateMsgMatch, CStateMsgArgs)
KR_DECLARE_ARGS_MSG(CStateMsgMatchLoadNextState, CStateMsgMatch)
KR_DECLARE_ARGS_MSG(CStateMsgMatchLoadAsyncSoundsOk, CStateMsgMatch)
KR_DECLARE_ARGS_MSG(CStateMsgMatchPlacementEnd, CStateMsgMatch)
KR_DECLARE_ARGS_MSG(CStateMsgMatchEngagementLaunchTheBall, CStateMsgMatch)
KR_DECLARE_ARGS_MSG(CStateMsgValidateExplainMsg, CStateMsgMatch)
KR_DECLARE_ARGS_MSG(CStateMsgMatchReplaceCharacterUnderBall, CStateMsgMatch)
KR_DECLARE_ARGS_MSG(CStateMsgMatchTTGameplayEndTurn, CStateMsgMatch)
KR_DECLARE_ARGS_MSG(CStateMsgMatchPause, CStateMsgMatch)
KR_DECLARE_ARGS_MSG(CStateMsgMatchPrematureEndOfMatch, CStateMsgMatch)
KR_DECLARE_ARGS_MSG(CStateMsgValidateNoMorePlayerMsg, CStateMsgMatch)
KR_DECLARE_ARGS_MSG(CStateMsgMatchWeather, CStateMsgMatch)
KR_DECLARE_ARGS_MSG(CStateMsgMatchReroll, CStateMsgMatch)
KR_DECLARE_ARGS_MSG(CStateMsgTossChoiceResult, CStateMsgMatch)
KR_DECLARE_ARGS_MSG(CStateMsgTossChoiceRole, CStateMsgMatch)
// Values: 0 the casting team's index.
KR_DECLARE_ARGS_MSG(CStateMsgSpellCast, CStateMsgMatch)

} // namespace KR
