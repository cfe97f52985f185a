#pragma once
// Character messages: what happened to or was decided for a character,
// delivered to the whole actor tree. KR::CStateMsgCharacter (the match
// rules') is the kind of all of them.

#include "game/Game/Actors/Game/StateMsgArgs.h"
#include "game/Game/Match/MatchRulesMessages.h"

namespace KR {

// A character message with the values of the command it comes from.
class CStateMsgCharacterArgs : public CStateMsgCharacter, public CMsgArgs {
    SDK_DECLARE_CLASS(CStateMsgCharacterArgs)
public:
    CStateMsgCharacterArgs() = default;
    explicit CStateMsgCharacterArgs(int32_t a, int32_t b = 0, int32_t c = 0, int32_t d = 0) : CMsgArgs(a, b, c, d) {}
    ~CStateMsgCharacterArgs() override;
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
// The mover whose dodge failed (dice engine).
KR_DECLARE_ARGS_MSG(CStateMsgCharacterTurnoverDodge, CStateMsgCharacterArgs)
KR_DECLARE_ARGS_MSG(CStateMsgCharacterPickBall, CStateMsgCharacterArgs)
KR_DECLARE_ARGS_MSG(CStateMsgCharacterObjectPicked, CStateMsgCharacterArgs)
// A pass was caught: the catcher is the message's character.
KR_DECLARE_ARGS_MSG(CStateMsgBallCaught, CStateMsgArgs)

} // namespace KR
