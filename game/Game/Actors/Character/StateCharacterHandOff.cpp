// The hand-off: KR::CStateCharacterHandOff (least body: it ends at once).
#include "game/Game/Actors/Character/StateCharacterPass.h"

#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/StateCharacterOrders.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateCharacterHandOff, "CStateCharacterHandOff", &KR::CStateCharacter::GetClassDesc())

CStateCharacterHandOff::CStateCharacterHandOff() = default;
CStateCharacterHandOff::~CStateCharacterHandOff() = default;

bool CStateCharacterHandOff::OnInit() { return CStateCharacter::OnInit(); }
bool CStateCharacterHandOff::Release() { return CStateCharacter::Release(); }
void CStateCharacterHandOff::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    Sdk::CStateMachine* owner = GetOwner();
    if (owner == nullptr) return;
    if (CActorCharacter* character = GetCharacter()) {
        CActorCharacter* target = character->GetActionTarget();
        if (target != nullptr && target != character) {
            target->SetActionLocked(false);
            if (Sdk::IsKindOf<CStateCharacterWaitAction>(target->GetCurrentState()))
                target->PostPopState(target->GetCurrentState());
        }
    }
    owner->PostPopState(this);
    if (Sdk::IsKindOf<CStateCharacterActionOnTarget>(owner->GetState(1))) owner->PostPopState(owner->GetState(1));
}
void CStateCharacterHandOff::Exit(Sdk::CState* next) { CStateCharacter::Exit(next); }
bool CStateCharacterHandOff::Update(int32_t dt) { return CStateCharacter::Update(dt); }
bool CStateCharacterHandOff::Step(int32_t dt) { return CStateCharacter::Step(dt); }

} // namespace KR
