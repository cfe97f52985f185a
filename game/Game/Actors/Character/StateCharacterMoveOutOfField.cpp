// The walk of a character pushed over the touch line to its crowd spot, the
// crowd's injury throw there, and the way back to the idle state below.
#include "game/Game/Actors/Character/StateCharacterOutOfField.h"

#include "Sdk/App/StateMachine/StateMachine.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/AftermathLinks.h"
#include "game/Game/Actors/Character/DiceLinks.h"
#include "game/Game/Actors/Character/StateMsgCharacter.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Actors/Character/StateCharacterBlock.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateCharacterMoveOutOfField, "CStateCharacterMoveOutOfField",
                    &KR::CStateCharacterShadowable::GetClassDesc())

bool CActorCharacter::PostChangeStateMoveOutOfField(bool deferred) {
    return PostChangeStateTo<CStateCharacterMoveOutOfField>(deferred);
}

CStateCharacterMoveOutOfField::CStateCharacterMoveOutOfField() = default;
CStateCharacterMoveOutOfField::~CStateCharacterMoveOutOfField() = default;

bool CStateCharacterMoveOutOfField::OnInit() {
    if (!CStateCharacterShadowable::OnInit()) return false;
    const CActorCharacter* character = GetCharacter();
    m_pLeftCell = character != nullptr ? character->GetCell() : nullptr;
    m_pCrowdRoll = std::make_unique<CRollRequest>();
    return true;
}

bool CStateCharacterMoveOutOfField::Release() {
    m_pCrowdRoll.reset();
    m_pLeftCell = nullptr;
    return CStateCharacterShadowable::Release();
}

void CStateCharacterMoveOutOfField::Enter(Sdk::CState* previous) {
    // The shadowable base's own Enter ends an action: the walk keeps only
    // the character state's.
    CStateCharacter::Enter(previous);
    CActorCharacter* character = GetCharacter();
    if (character == nullptr || m_pCrowdRoll == nullptr) return;
    const CActorMatch* match = CActorMatch::GetCurrent();
    if (match != nullptr && IsKindOfName(match->GetCurrentState(), "CStateMatchStopAllCharacters")) return;
    // A shadowing decision came back: no shadower follows the walk-out yet.
    if (IsKindOfName(previous, "CStateCharacterChooseUseShadowing")) return;

    if (Sdk::IsKindOf<CStateCharacterThrowDice>(previous)) {
        if (!m_pCrowdRoll->TakeResult(previous)) return;
        character->SetRulesSubject(nullptr);
        character->GetStatus()->m_bCrowd = true;
        character->ApplyCrowdInjury(m_pCrowdRoll->m_fValue);
        CDiceLinks::CauseTurnOver(character, 0);
        if (Sdk::CStateMachine* machine = GetOwner()) machine->PostPopState(this);
        return;
    }
    // Entered once only: a roll already wanted, asked or taken means the
    // walk is under way.
    if (m_pCrowdRoll->m_bWanted || m_pCrowdRoll->IsAsked() || m_pCrowdRoll->m_fValue >= 0.0f) return;

    m_pLeftCell = character->GetCell();
    character->SetOccupiedCell(nullptr);
    character->SetCell(nullptr);
    character->SetBaseSpeed(character->m_fRunSpeed);
    CAftermathLinks::SetLying(*character, true);
    CStateMsgMovedCharacter moved;
    moved.SetCharacter(character);
    CDiceLinks::PostToGame(moved);
    m_pCrowdRoll->Want();
    character->PlayAnimationByName("RunWithoutBall");
}

void CStateCharacterMoveOutOfField::Exit(Sdk::CState* next) {
    if (CActorCharacter* character = GetCharacter()) {
        character->SetAnimSpeedMode(0);
        if (Sdk::IsKindOf<CStateCharacterIdle>(next)) {
            character->ClearPath();
            character->SetDestinationCell(nullptr);
            character->SetActionTarget(nullptr);
            const bool knockedOut = character->GetStatus()->GetStatus() == STATUS_KNOCKED_OUT;
            character->PlayOneShotAnimation(knockedOut ? "RunFallF_B" : "RunFallF_F", -1, 0);
        }
    }
    CStateCharacterShadowable::Exit(next);
}

bool CStateCharacterMoveOutOfField::Update(int32_t dt) {
    CActorCharacter* character = GetCharacter();
    if (character != nullptr && IsAnimationEnded(character)) character->PlayAnimationByName("Breathing");
    return CStateCharacterShadowable::Update(dt);
}

bool CStateCharacterMoveOutOfField::Step(int32_t dt) {
    CActorCharacter* character = GetCharacter();
    if (character == nullptr || m_pCrowdRoll == nullptr) return true;
    if (!character->IsAtMoveOutPoint()) {
        if (character->GetInterpolatedObject() == nullptr) return false;
        character->MoveTowardsPoint(dt, character->m_afMoveOutPoint);
        return true;
    }
    character->SetBaseSpeed(0.0f);
    if (m_pCrowdRoll->IsToRoll()) {
        m_pCrowdRoll->MarkAsked();
        character->SetRulesSubject(character);
        character->PushStateThrowDiceInjury();
    }
    return true;
}

} // namespace KR
