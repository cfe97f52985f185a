#include "game/Game/Actors/Character/StateCharacter.h"

#include "Sdk/App/StateMachine/StateMachine.h"
#include "game/Game/Actors/Character/ActorCharacter.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateCharacter, "CStateCharacter", &KR::CState::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterLaunchBall, "CStateCharacterLaunchBall", &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterPilingOn, "CStateCharacterPilingOn", &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterPilingOnTT, "CStateCharacterPilingOnTT", &KR::CStateCharacterPilingOn::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterChooseUseDivingTackle, "CStateCharacterChooseUseDivingTackle",
                    &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterChooseAndPop, "CStateCharacterChooseAndPop", &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterChooseUseSecondMultiBlock, "CStateCharacterChooseUseSecondMultiBlock",
                    &KR::CStateCharacterChooseAndPop::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterChooseUseJuggernaut, "CStateCharacterChooseUseJuggernaut",
                    &KR::CStateCharacterChooseAndPop::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterChoosePushDestination, "CStateCharacterChoosePushDestination",
                    &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterRezavLust, "CStateCharacterRezavLust", &KR::CStateCharacter::GetClassDesc())

CStateCharacter::CStateCharacter() = default;
CStateCharacter::~CStateCharacter() = default;

CActorCharacter* CStateCharacter::GetCharacter() const {
    return dynamic_cast<CActorCharacter*>(GetOwner());
}

void CStateCharacterChooseAndPop::Answer(uint8_t value) {
    SetAnswer(value);
    if (Sdk::CStateMachine* owner = GetOwner()) owner->PopStateIfCurrent(this);
}

} // namespace KR
