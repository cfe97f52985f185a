// The optional-skill choices.

#include "game/Game/Actors/Character/StateCharacterChoices.h"

#include "Sdk/App/StateMachine/StateMachine.h"
#include "game/Game/Actors/Character/ActorCharacter.h"

SDK_IMPLEMENT_CLASS(KR::CStateCharacterChooseUseShadowing, "CStateCharacterChooseUseShadowing",
                    &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterChooseUseTentacles, "CStateCharacterChooseUseTentacles",
                    &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterChooseUseDivingTackle, "CStateCharacterChooseUseDivingTackle",
                    &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterChooseUseStab, "CStateCharacterChooseUseStab", &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterChooseUseJuggernaut, "CStateCharacterChooseUseJuggernaut",
                    &KR::CStateCharacterChooseAndPop::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterChooseUseWrestle, "CStateCharacterChooseUseWrestle",
                    &KR::CStateCharacter::GetClassDesc())

namespace KR {

bool CActorCharacter::PushStateChooseUseShadowing() { return PushStateTo<CStateCharacterChooseUseShadowing>(); }
bool CActorCharacter::PushStateChooseUseTentacles() { return PushStateTo<CStateCharacterChooseUseTentacles>(); }
bool CActorCharacter::PushStateChooseUseStab() { return PushStateTo<CStateCharacterChooseUseStab>(); }
bool CActorCharacter::PushStateChooseUseJuggernaut() { return PushStateTo<CStateCharacterChooseUseJuggernaut>(); }
bool CActorCharacter::PushStateChooseUseWrestle() { return PushStateTo<CStateCharacterChooseUseWrestle>(); }

} // namespace KR
