// The leap over a neighbouring cell and the dive for a loose ball.
#include "game/Game/Actors/Character/StateCharacterLeap.h"

#include "Sdk/App/StateMachine/StateMachine.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/AnimationKeyTimes.h"
#include "game/Game/Actors/Character/CatchLinks.h"
#include "game/Game/Actors/Character/DiceLinks.h"
#include "game/Game/Actors/Character/StateCharacterChoices.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/GoingForIt.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Match/Skills.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateCharacterLeap, "CStateCharacterLeap", &KR::CStateCharacterShadowable::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterDive, "CStateCharacterDive", &KR::CStateCharacter::GetClassDesc())

bool CActorCharacter::PushStateLeap() { return PushStateTo<CStateCharacterLeap>(); }
bool CActorCharacter::PushStateDive() { return PushStateTo<CStateCharacterDive>(); }

bool CActorCharacter::MarkLeapCells() {
    if (m_pLeapFromCell != nullptr && m_pLeapToCell != nullptr) return true;
    CCell* cell = GetCell();
    CCell* next = GetNextPathCell();
    if (cell == nullptr || next == nullptr || next == cell || !CanUseSkill(SKILL_LEAP, true)) return false;
    if (CCell::GetStepDistance(*cell, *next) != 2) return false;
    m_pLeapFromCell = cell;
    m_pLeapToCell = next;
    return true;
}

// ---------------------------------------------------------------- leap

void CStateCharacterLeap::ClearFields() {
    m_pFromCell = m_pToCell = nullptr;
    m_LeapRoll.Want();
    m_ArmourRoll.Reset();
    m_InjuryRoll.Reset();
    m_iLeapResult = m_iArmourResult = m_iInjuryResult = -1;
    m_bToAdjacent = false;
    m_bMovedToTarget = false;
    m_pTentaclesUser = nullptr;
    m_bJumping = false;
    m_pszJumpAnimation = "";
    m_fSavedAnimSpeed = 1.0f;
}

bool CStateCharacterLeap::OnInit() {
    if (!CStateCharacterShadowable::OnInit()) return false;
    ClearFields();
    return true;
}

bool CStateCharacterLeap::Release() {
    m_LeapRoll.Reset();
    m_ArmourRoll.Reset();
    m_InjuryRoll.Reset();
    m_bToAdjacent = false;
    m_bMovedToTarget = false;
    return CStateCharacterShadowable::Release();
}

void CStateCharacterLeap::PopCurrent(CActorCharacter* character) {
    (void)character;
    if (Sdk::CStateMachine* machine = GetOwner()) machine->PopStateIfCurrent(this);
}

CActorCharacter* CStateCharacterLeap::FindTentaclesUser(const CActorCharacter* leaper) {
    const CCell* cell = leaper != nullptr ? leaper->GetCell() : nullptr;
    if (cell == nullptr) return nullptr;
    CActorCharacter* chosen = nullptr;
    float strongest = 0.0f;
    for (const CCell* next : cell->GetNeighbours()) {
        auto* opponent = dynamic_cast<CActorCharacter*>(next->GetOccupant());
        if (opponent == nullptr || opponent == leaper || opponent->GetTeam() == leaper->GetTeam()) continue;
        const CCharacterStatus* status = opponent->GetStatus();
        if (status->m_bBusy || status->m_bFollowing || status->GetStatus() != STATUS_OK) continue;
        if (!opponent->CanUseSkill(SKILL_TENTACLES, true)) continue;
        const auto* idle = Sdk::DynamicCast<CStateCharacterIdle>(opponent->GetCurrentState());
        if (idle == nullptr) continue;
        // The idle state marks the character as available by its tackle zone.
        if (IsRulesVersionAbove(1, 1, 3, 3) && !idle->HasTackleZone()) continue;
        const float strength = opponent->GetCharacteristics().GetTotalST();
        if (chosen == nullptr || strength > strongest) {
            chosen = opponent;
            strongest = strength;
        }
    }
    return chosen;
}

const char* CStateCharacterLeap::ChooseJumpAnimation(bool success, bool adjacent, int32_t status) {
    if (success) return adjacent ? "RunDodge" : "Jump";
    if (status == STATUS_KNOCKED_DOWN) return adjacent ? "RunFallF_B" : "JumpBad_B";
    return adjacent ? "RunFallF_F" : "JumpBad_F";
}

void CStateCharacterLeap::Enter(Sdk::CState* previous) {
    // The shadowable base's own Enter ends an action: the leap keeps only
    // the character state's.
    CStateCharacter::Enter(previous);
    CActorCharacter* character = GetCharacter();
    if (character == nullptr) return;
    // 1-2. Without the marked cells, or stopped where it stands (held by
    // tentacles, a fall on the way): no leap. A leap that failed by itself
    // stopped the character and goes on with its fall.
    if (character->m_pLeapFromCell == nullptr || character->m_pLeapToCell == nullptr ||
        (IsRulesVersionAbove(1, 1, 3, 3) && character->IsStopped() && m_iLeapResult < 0)) {
        PopCurrent(character);
        return;
    }
    // 3.
    m_pFromCell = character->m_pLeapFromCell;
    m_pToCell = character->m_pLeapToCell;
    if (GetStartCell() == nullptr) SetStartCell(m_pFromCell);
    if (m_bJumping) return;

    // 4. Tentacles.
    const bool backFromTentacles = Sdk::IsKindOf<CStateCharacterChooseUseTentacles>(previous);
    if (IsRulesVersionAbove(1, 0, 1, 8) && !backFromTentacles && m_pTentaclesUser == nullptr) {
        if (CActorCharacter* user = FindTentaclesUser(character)) {
            m_pTentaclesUser = user;
            character->GetStatus()->m_bBusy = true;
            character->SetOrientation(character->GetTargetOrientation());
            character->PushStateChooseUseTentacles();
            return;
        }
    }
    // 5. The shadowing choice that came back.
    TakeShadowingChoice(previous);

    // 6. A leaper already down has failed: no leap roll, but the fall's
    // armour and injury rolls (asked once, before any leap roll).
    if (character->GetStatus()->GetStatus() != STATUS_OK) {
        if (m_iLeapResult < 0 && m_LeapRoll.IsToRoll()) {
            m_LeapRoll.Reset();
            m_ArmourRoll.Want();
        }
        if (m_iLeapResult < 0) character->StopWhereItStands();
        m_iLeapResult = 1;
    }

    // 7. A roll came back.
    CActorCharacter* subject = character->GetRulesSubject();
    if (m_LeapRoll.TakeResult(previous)) {
        m_iLeapResult = subject->TestLeap(m_LeapRoll.m_fValue);
        if (m_iLeapResult != 0) m_ArmourRoll.Want();
    } else if (m_ArmourRoll.TakeResult(previous)) {
        m_iArmourResult = subject->EvaluateArmour(m_ArmourRoll.m_fValue);
        if (m_iArmourResult == 1) m_InjuryRoll.Want();
    } else if (m_InjuryRoll.TakeResult(previous)) {
        m_iInjuryResult = subject->EvaluateInjury(m_InjuryRoll.m_fValue, true);
    }

    // 8. The shadowing offer (once).
    if (!IsShadowingOffered() && OfferShadowing()) return;
    // 9. The next roll.
    if (PushNextRoll(character)) return;
    if (m_LeapRoll.IsAsked() || m_ArmourRoll.IsAsked() || m_InjuryRoll.IsAsked()) return;
    // 10. The jump.
    StartJump(character);
}

bool CStateCharacterLeap::PushNextRoll(CActorCharacter* character) {
    CRollRequest* const rolls[3] = {&m_LeapRoll, &m_ArmourRoll, &m_InjuryRoll};
    for (int i = 0; i < 3; ++i) {
        if (!rolls[i]->IsToRoll()) continue;
        rolls[i]->MarkAsked();
        character->SetRulesSubject(character);
        if (i == 0) character->PushStateThrowDiceLeap();
        else if (i == 1) character->PushStateThrowDiceArmor();
        else character->PushStateThrowDiceInjury();
        return true;
    }
    return false;
}

bool CStateCharacterLeap::StartJump(CActorCharacter* character) {
    const bool failed = m_iLeapResult == 1;
    if (!failed && !IsRealTimeFlow()) {
        while (!m_bMovedToTarget && !character->GetPlannedPath().empty()) {
            if (character->GetPlannedPath().front() == m_pToCell) m_bMovedToTarget = true;
            character->PopPathFront();
            character->SetSquaresMoved(static_cast<uint8_t>(character->GetSquaresMoved() + 1));
            CGoingForIt* goingForIt = character->GetGoingForItObject();
            if (goingForIt != nullptr && goingForIt->IsGoingForIt()) {
                goingForIt->SetGoingForIt(false);
                character->PushStateTripUp();
                return false;
            }
        }
    }
    m_bToAdjacent = m_pFromCell != nullptr && m_pFromCell->IsNeighbour(m_pToCell);
    character->SetOccupiedCell(m_pToCell);
    character->SetNextPathCell(m_pToCell);
    const int32_t status = character->GetStatus()->GetStatus();
    if (failed && status == STATUS_OK) {
        character->KnockDown(nullptr, m_iArmourResult, m_iInjuryResult, true);
        character->StopWhereItStands();
    } else if (failed && m_iArmourResult == 1) {
        // A leaper already down: its broken armour still hurts.
        character->KnockDown(nullptr, 1, m_iInjuryResult, true);
    }
    character->SetBaseSpeed(kJumpSpeed);
    m_pszJumpAnimation = ChooseJumpAnimation(!failed, m_bToAdjacent, character->GetStatus()->GetStatus());
    character->PlayOneShotAnimation(m_pszJumpAnimation, -1, 0);
    m_fSavedAnimSpeed = character->m_fAnimationSpeed;
    character->m_fAnimationSpeed = character->GetCurrentSpeed() * 0.5f;
    m_bJumping = true;
    return true;
}

bool CStateCharacterLeap::Update(int32_t dt) {
    CActorCharacter* character = GetCharacter();
    if (character != nullptr && IsAnimationEnded(character)) character->PlayAnimationByName("Breathing");
    return CStateCharacterShadowable::Update(dt);
}

bool CStateCharacterLeap::Step(int32_t dt) {
    if (!CStateCharacterShadowable::Step(dt)) return false;
    CActorCharacter* character = GetCharacter();
    if (character == nullptr || !m_bJumping) return true;
    if (!character->MoveTowardsCell(dt)) return false;
    if (!character->IsAtCell(m_pToCell)) return true;
    SendShadowerToStartCell();
    if (m_iLeapResult == 1 && CActorBall::IsCarrier(character)) CDiceLinks::LooseBallOf(character);
    m_bJumping = false;
    PopCurrent(character);
    return true;
}

void CStateCharacterLeap::Exit(Sdk::CState* next) {
    CActorCharacter* character = GetCharacter();
    if (character != nullptr && Sdk::IsKindOf<CStateCharacterIdle>(next) && m_pShadower != nullptr) {
        m_pShadower->SetFollowingForMoves(false);
        m_pShadower = nullptr;
    }
    CStateCharacterShadowable::Exit(next);
    if (character != nullptr) {
        character->SetBaseSpeed(0.0f);
        character->m_fAnimationSpeed = 1.0f;
    }
}

// ---------------------------------------------------------------- dive

bool CStateCharacterDive::OnInit() {
    if (!CStateCharacter::OnInit()) return false;
    ResetCatchRoll(true);
    return true;
}

bool CStateCharacterDive::Release() {
    m_CatchRoll.Reset();
    return CStateCharacter::Release();
}

void CStateCharacterDive::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    CActorCharacter* character = GetCharacter();
    if (character == nullptr) return;
    TakeCatchResult(character, previous);
    // No catch roll to push: the dive fails at once.
    if (m_CatchRoll.IsToRoll() && AskCatchRoll(character)) return;
    if (m_CatchRoll.IsAsked()) return;
    if (m_iCatchResult == 0) SBallGameLinks::TakeDivedBall(character);
    if (Sdk::CStateMachine* machine = GetOwner()) machine->PopStateIfCurrent(this);
}

} // namespace KR

// ---------------------------------------------------------------- links

namespace KR {

void SBallGameLinks::TakeDivedBall(CActorCharacter* character) {
    CActorBall* ball = CCatchLinks::GetBall();
    if (character == nullptr || ball == nullptr) return;
    ball->SetCarrier(character);
    int32_t catchKey = 0;
    GetAnimationKeyTimes(FindCharacterAnimation("Catch"), &catchKey, nullptr);
    CCatchLinks::SetFlightArrival(*ball, catchKey, character);
    character->PlayOneShotAnimation("Catch", -1, 0);
    character->LookAtCell(ball->GetCell());
    character->ComputeWantedFacing();
    character->SetOrientation(character->GetTargetOrientation());
}

void SBallGameLinks::LayBallWith(CActorCharacter* character, CCell* cell) {
    CActorBall* ball = CCatchLinks::GetBall();
    if (ball == nullptr || ball->GetCarrier() != character) return;
    ball->SetThrower(character);
    // A landing in the crowd has no cell: the ball keeps its last one.
    if (cell != nullptr) ball->SetCell(cell);
}

int32_t SBallGameLinks::GetHold(int number) {
    CActorBall* ball = CCatchLinks::GetBall();
    return ball != nullptr ? ball->GetHoldCount(number) : 0;
}

void SBallGameLinks::LowerInjuryHold() {
    if (GetInjuryHold() > 0) CDiceLinks::ChangeBallHold(2, -1);
}

} // namespace KR
