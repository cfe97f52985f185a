// The foul action, the real-time fight and the multiple-block choices.

#include "game/Game/Actors/Character/StateCharacterFoul.h"

#include "Sdk/App/StateMachine/StateMachine.h"
#include "game/Game/Actors/Character/ActorCharacter.h"

SDK_IMPLEMENT_CLASS(KR::CStateCharacterFoulsAction, "CStateCharacterFoulsAction",
                    &KR::CStateCharacterPendingAction::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterFoulsActionTT, "CStateCharacterFoulsActionTT",
                    &KR::CStateCharacterFoulsAction::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterFoulsActionRT, "CStateCharacterFoulsActionRT",
                    &KR::CStateCharacterFoulsAction::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterFightAction, "CStateCharacterFightAction",
                    &KR::CStateCharacterPendingAction::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterChooseUseMultiBlock, "CStateCharacterChooseUseMultiBlock",
                    &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterChooseUseSecondMultiBlock, "CStateCharacterChooseUseSecondMultiBlock",
                    &KR::CStateCharacterChooseAndPop::GetClassDesc())

namespace KR {

void CStateCharacterChooseUseMultiBlock::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    if (Sdk::CStateMachine* owner = GetOwner()) owner->PostPopState(this);
}

bool CActorCharacter::PushStateFightAction() { return PushStateTo<CStateCharacterFightAction>(); }
bool CActorCharacter::PostPushStateFightAction(bool deferred) {
    return PostPushStateTo<CStateCharacterFightAction>(deferred);
}
bool CActorCharacter::PushStateChooseUseMultiBlock() { return PushStateTo<CStateCharacterChooseUseMultiBlock>(); }
bool CActorCharacter::PushStateChooseUseSecondMultiBlock() {
    return PushStateTo<CStateCharacterChooseUseSecondMultiBlock>();
}

} // namespace KR
