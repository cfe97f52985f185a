#pragma once
// Character messages: what happened to or was decided for a character,
// delivered to the whole actor tree. KR::CStateMsgCharacter is the kind of
// all of them.

#include "game/Game/Actors/Game/StateMsgArgs.h"

namespace KR {

KR_DECLARE_ARGS_MSG(CStateMsgCharacter, CStateMsgArgs)
KR_DECLARE_ARGS_MSG(CStateMsgCharacterGoingForIt, CStateMsgCharacter)
KR_DECLARE_ARGS_MSG(CStateMsgCharacterBlitzLaunched, CStateMsgCharacter)
// Values: 0 the role value.
KR_DECLARE_ARGS_MSG(CStateMsgCharacterRoleChanged, CStateMsgCharacter)
// Values: 0 the role kind.
KR_DECLARE_ARGS_MSG(CStateMsgCharacterRoleTypeChanged, CStateMsgCharacter)
// Values: 0 and 1 the heal values.
KR_DECLARE_ARGS_MSG(CStateMsgCharacterHeal, CStateMsgCharacter)
KR_DECLARE_ARGS_MSG(CStateMsgApothecaryChoice, CStateMsgCharacter)
KR_DECLARE_ARGS_MSG(CStateMsgCharacterUseBribery, CStateMsgCharacter)
KR_DECLARE_ARGS_MSG(CStateMsgCharacterFollowPushed, CStateMsgCharacter)
KR_DECLARE_ARGS_MSG(CStateMsgCharacterUseJumpUp, CStateMsgCharacter)
KR_DECLARE_ARGS_MSG(CStateMsgCharacterUseDumpOff, CStateMsgCharacter)
KR_DECLARE_ARGS_MSG(CStateMsgCharacterUseShadowing, CStateMsgCharacter)
KR_DECLARE_ARGS_MSG(CStateMsgCharacterUseTentacles, CStateMsgCharacter)
KR_DECLARE_ARGS_MSG(CStateMsgCharacterUseMultiBlock, CStateMsgCharacter)
KR_DECLARE_ARGS_MSG(CStateMsgCharacterUseWrestle, CStateMsgCharacter)
KR_DECLARE_ARGS_MSG(CStateMsgCharacterUseStab, CStateMsgCharacter)
KR_DECLARE_ARGS_MSG(CStateMsgCharacterRequestSideStep, CStateMsgCharacter)
KR_DECLARE_ARGS_MSG(CStateMsgCharacterUseIgor, CStateMsgCharacter)
KR_DECLARE_ARGS_MSG(CStateMsgCharacterOutOfField, CStateMsgCharacter)
KR_DECLARE_ARGS_MSG(CStateMsgCharacterMarkCharacter, CStateMsgCharacter)
KR_DECLARE_ARGS_MSG(CStateMsgCharacterAggressivityChanged, CStateMsgCharacter)
KR_DECLARE_ARGS_MSG(CStateMsgFouledCharacter, CStateMsgCharacter)
KR_DECLARE_ARGS_MSG(CStateMsgMovedCharacter, CStateMsgCharacter)
KR_DECLARE_ARGS_MSG(CStateMsgCharacterDodge, CStateMsgCharacter)
KR_DECLARE_ARGS_MSG(CStateMsgCharacterPickBall, CStateMsgCharacter)
KR_DECLARE_ARGS_MSG(CStateMsgCharacterObjectPicked, CStateMsgCharacter)
// A pass was caught: the catcher is the message's character.
KR_DECLARE_ARGS_MSG(CStateMsgBallCaught, CStateMsgArgs)

} // namespace KR
