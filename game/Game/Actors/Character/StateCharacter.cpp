#include "game/Game/Actors/Character/StateCharacter.h"

#include "Sdk/App/StateMachine/StateMachine.h"
#include "game/Game/Actors/Character/ActorCharacter.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateCharacter, "CStateCharacter", &KR::CState::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterChooseAndPop, "CStateCharacterChooseAndPop", &KR::CStateCharacter::GetClassDesc())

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
