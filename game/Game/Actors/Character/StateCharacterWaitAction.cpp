// KR::CStateCharacterWaitAction and KR::CStateCharacterChangeBlockToMove.

#include "Sdk/App/StateMachine/StateMachine.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/StateCharacter.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateCharacterWaitAction, "CStateCharacterWaitAction", &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterChangeBlockToMove, "CStateCharacterChangeBlockToMove",
                    &KR::CStateCharacter::GetClassDesc())

bool CStateCharacterWaitAction::Update(int32_t) { return true; }

void CStateCharacterChangeBlockToMove::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
}

void CStateCharacterChangeBlockToMove::Answer(uint8_t value) {
    SetAnswer(value);
    if (Sdk::CStateMachine* owner = GetOwner()) owner->PopStateIfCurrent(this);
}

} // namespace KR
