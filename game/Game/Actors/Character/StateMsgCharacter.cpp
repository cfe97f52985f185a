#include "game/Game/Actors/Character/StateMsgCharacter.h"

#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Gui/ActorGui.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateMsgCharacterArgs, "CStateMsgCharacterArgs", &KR::CStateMsgCharacter::GetClassDesc())
CStateMsgCharacterArgs::~CStateMsgCharacterArgs() = default;
KR_IMPLEMENT_ARGS_MSG(CStateMsgCharacterGoingForIt, CStateMsgCharacterArgs)
KR_IMPLEMENT_ARGS_MSG(CStateMsgCharacterBlitzLaunched, CStateMsgCharacterArgs)
KR_IMPLEMENT_ARGS_MSG(CStateMsgCharacterRoleChanged, CStateMsgCharacterArgs)
KR_IMPLEMENT_ARGS_MSG(CStateMsgCharacterRoleTypeChanged, CStateMsgCharacterArgs)
KR_IMPLEMENT_ARGS_MSG(CStateMsgCharacterHeal, CStateMsgCharacterArgs)
KR_IMPLEMENT_ARGS_MSG(CStateMsgApothecaryChoice, CStateMsgCharacterArgs)
KR_IMPLEMENT_ARGS_MSG(CStateMsgCharacterUseBribery, CStateMsgCharacterArgs)
KR_IMPLEMENT_ARGS_MSG(CStateMsgCharacterFollowPushed, CStateMsgCharacterArgs)
KR_IMPLEMENT_ARGS_MSG(CStateMsgCharacterUseJumpUp, CStateMsgCharacterArgs)
KR_IMPLEMENT_ARGS_MSG(CStateMsgCharacterUseDumpOff, CStateMsgCharacterArgs)
KR_IMPLEMENT_ARGS_MSG(CStateMsgCharacterUseShadowing, CStateMsgCharacterArgs)
KR_IMPLEMENT_ARGS_MSG(CStateMsgCharacterUseTentacles, CStateMsgCharacterArgs)
KR_IMPLEMENT_ARGS_MSG(CStateMsgCharacterUseMultiBlock, CStateMsgCharacterArgs)
KR_IMPLEMENT_ARGS_MSG(CStateMsgCharacterUseWrestle, CStateMsgCharacterArgs)
KR_IMPLEMENT_ARGS_MSG(CStateMsgCharacterUseStab, CStateMsgCharacterArgs)
KR_IMPLEMENT_ARGS_MSG(CStateMsgCharacterRequestSideStep, CStateMsgCharacterArgs)
KR_IMPLEMENT_ARGS_MSG(CStateMsgCharacterUseIgor, CStateMsgCharacterArgs)
KR_IMPLEMENT_ARGS_MSG(CStateMsgCharacterOutOfField, CStateMsgCharacterArgs)
KR_IMPLEMENT_ARGS_MSG(CStateMsgCharacterMarkCharacter, CStateMsgCharacterArgs)
KR_IMPLEMENT_ARGS_MSG(CStateMsgCharacterAggressivityChanged, CStateMsgCharacterArgs)
KR_IMPLEMENT_ARGS_MSG(CStateMsgFouledCharacter, CStateMsgCharacterArgs)
KR_IMPLEMENT_ARGS_MSG(CStateMsgMovedCharacter, CStateMsgCharacterArgs)
KR_IMPLEMENT_ARGS_MSG(CStateMsgCharacterDodge, CStateMsgCharacterArgs)
KR_IMPLEMENT_ARGS_MSG(CStateMsgCharacterPickBall, CStateMsgCharacterArgs)
KR_IMPLEMENT_ARGS_MSG(CStateMsgCharacterObjectPicked, CStateMsgCharacterArgs)
KR_IMPLEMENT_ARGS_MSG(CStateMsgBallCaught, CStateMsgArgs)

KR_IMPLEMENT_ARGS_MSG(CStateMsgCharacterDie, CStateMsgCharacterArgs)
KR_IMPLEMENT_ARGS_MSG(CStateMsgCharacterDumpOff, CStateMsgCharacterArgs)
KR_IMPLEMENT_ARGS_MSG(CStateMsgCharacterTurnoverDodge, CStateMsgCharacterArgs)
KR_IMPLEMENT_ARGS_MSG(CStateMsgCharacterCompletion, CStateMsgCharacterArgs)
KR_IMPLEMENT_ARGS_MSG(CStateMsgCharacterInterception, CStateMsgCharacterArgs)
KR_IMPLEMENT_ARGS_MSG(CStateMsgCharacterLongBomb, CStateMsgCharacterArgs)
KR_IMPLEMENT_ARGS_MSG(CStateMsgCharacterThrown, CStateMsgCharacterArgs)
KR_IMPLEMENT_ARGS_MSG(CStateMsgCharacterIsInRezavLust, CStateMsgCharacterArgs)
KR_IMPLEMENT_ARGS_MSG(CStateMsgCharacterBlockUnlucky, CStateMsgCharacterArgs)
KR_IMPLEMENT_ARGS_MSG(CStateMsgCharacterWaitHeal, CStateMsgCharacterArgs)
KR_IMPLEMENT_ARGS_MSG(CStateMsgBallPauseDuringLaunch, CStateMsgArgs)
KR_IMPLEMENT_ARGS_MSG(CStateMsgFightBegin, CStateMsgArgs)
KR_IMPLEMENT_ARGS_MSG(CStateMsgFightEnd, CStateMsgArgs)
KR_IMPLEMENT_ARGS_MSG(CStateMsgGuiSwitchSceneMode, CStateMsgArgs)
KR_IMPLEMENT_ARGS_MSG(CStateMsgMatchStart, CStateMsgMatch)

bool SendToGameActor(const Sdk::CStateMsg& message, bool forward) {
    CActorGame* game = CActorGame::GetCurrent();
    if (game == nullptr) return false;
    game->HandleMessage(message, forward);
    return true;
}

bool SendToGuiActor(const Sdk::CStateMsg& message) {
    CActorGame* game = CActorGame::GetCurrent();
    CActorGui* gui = game != nullptr ? game->GetGuiActor() : nullptr;
    if (gui == nullptr) return false;
    gui->HandleMessage(message, true);
    return true;
}

} // namespace KR
