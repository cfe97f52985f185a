// The lying states (knocked down, stunned) and standing up.
#include "game/Game/Actors/Character/StateCharacterLying.h"

#include <cmath>

#include "Sdk/App/StateMachine/StateMachine.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/AftermathLinks.h"
#include "game/Game/Actors/Character/StateMsgCharacter.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/RulesVersion.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateCharacterKnockedDown, "CStateCharacterKnockedDown", &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterKnockedDownTT, "CStateCharacterKnockedDownTT",
                    &KR::CStateCharacterKnockedDown::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterKnockedDownRT, "CStateCharacterKnockedDownRT",
                    &KR::CStateCharacterKnockedDown::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterStunned, "CStateCharacterStunned", &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterStunnedTT, "CStateCharacterStunnedTT", &KR::CStateCharacterStunned::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterStunnedRT, "CStateCharacterStunnedRT", &KR::CStateCharacterStunned::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterStandingUp, "CStateCharacterStandingUp", &KR::CStateCharacter::GetClassDesc())

namespace {

constexpr int32_t kSkillJumpUp = 41;
constexpr int32_t kActionBlock = 2;
constexpr int kHookDisableTimeKnockDown = 52;
constexpr int32_t kEndReasonSpell = 10;

int32_t LyingStatusOf(const CActorCharacter* character) {
    return character != nullptr ? character->GetStatus()->GetStatus() : -1;
}

// The character's team plays the current turn of a turn-based match.
bool LyingIsActiveTeam(const CActorCharacter* character) {
    const CActorMatch* match = CActorMatch::GetCurrent();
    return match != nullptr && match->IsTurnBased() && character != nullptr && character->GetTeam() != nullptr &&
           match->GetActiveTeam() == character->GetTeam();
}

} // namespace

// ------------------------------------------------------------ knocked down

bool CStateCharacterKnockedDown::Update(int32_t /*dt*/) {
    CActorCharacter* character = GetCharacter();
    if (character == nullptr || CAftermathLinks::IsAnimationRunning(*character)) return true;
    CAftermathLinks::PlayAnimation(*character, "WaitFallB");
    return true;
}

void CStateCharacterKnockedDown::Exit(Sdk::CState* next) {
    if (CActorCharacter* character = GetCharacter()) CAftermathLinks::SetLying(*character, true);
    CStateCharacter::Exit(next);
}

bool CStateCharacterKnockedDown::EnterLying(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    CActorCharacter* character = GetCharacter();
    if (character == nullptr) return false;
    if (LyingStatusOf(character) != STATUS_KNOCKED_DOWN) {
        // The character got up or left meanwhile.
        if (Sdk::CStateMachine* owner = GetOwner()) owner->PopStateIfCurrent(this);
        return false;
    }
    CAftermathLinks::SetLying(*character, false);
    Update(0);
    return true;
}

void CStateCharacterKnockedDownTT::Enter(Sdk::CState* previous) {
    if (!EnterLying(previous)) return;
    CActorCharacter* character = GetCharacter();
    if (!LyingIsActiveTeam(character)) return;
    if (IsRulesVersionAbove(1, 0, 1, 7) && CAftermathLinks::TakeLandingMark(*character)) return;
    if (IsRulesVersionAbove(2, 0, 0, 6) && CAftermathLinks::TakeBloodLustMark(*character)) return;
    if (IsRulesVersionAbove(2, 0, 1, 6) && !Sdk::IsKindOf<CStateCharacterStunnedTT>(previous) &&
        CAftermathLinks::IsSpellOrSelectionPending())
        return;
    // It may not start another action before the next turn.
    CAftermathLinks::MarkActed(*character, 1);
}

bool CStateCharacterKnockedDownRT::OnInit() {
    if (!CStateCharacterKnockedDown::OnInit()) return false;
    m_iElapsed = 0;
    return true;
}

void CStateCharacterKnockedDownRT::Enter(Sdk::CState* previous) { EnterLying(previous); }

bool CStateCharacterKnockedDownRT::Step(int32_t dt) {
    if (CAftermathLinks::IsHookActive(kHookDisableTimeKnockDown)) return true;
    const CActorMatch* match = CActorMatch::GetCurrent();
    CActorCharacter* character = GetCharacter();
    if (match == nullptr || character == nullptr) return true;
    m_iElapsed += dt;
    if (m_iElapsed <= match->GetWorldTuning().iKnockedDownTimeMs) return true;
    // Standing up costs action points; without enough the test repeats.
    if (CAftermathLinks::PayStandUpPoints(*character)) character->PostChangeStateTo<CStateCharacterStandingUp>();
    return true;
}

// ------------------------------------------------------------ stunned

void CStateCharacterStunned::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    m_bRollingOver = false;
    CActorCharacter* character = GetCharacter();
    if (character == nullptr) return;
    if (LyingStatusOf(character) != STATUS_STUNNED) {
        if (Sdk::CStateMachine* owner = GetOwner()) owner->PopStateIfCurrent(this);
        return;
    }
    CAftermathLinks::SetLying(*character, false);
    Update(0);
}

void CStateCharacterStunned::Exit(Sdk::CState* next) {
    if (CActorCharacter* character = GetCharacter()) CAftermathLinks::SetLying(*character, true);
    CStateCharacter::Exit(next);
}

bool CStateCharacterStunned::Update(int32_t /*dt*/) {
    CActorCharacter* character = GetCharacter();
    if (character == nullptr || CAftermathLinks::IsAnimationRunning(*character)) return true;
    CAftermathLinks::PlayAnimation(*character, m_bRollingOver ? "WaitFallB" : "WaitFallF");
    return true;
}

void CStateCharacterStunned::StartRollOver() {
    if (CActorCharacter* character = GetCharacter()) CAftermathLinks::PlayOneShotAnimation(*character, "FallFtoB", 0, -1);
    m_bRollingOver = true;
}

bool CStateCharacterStunned::Step(int32_t /*dt*/) {
    if (!m_bRollingOver) return true;
    CActorCharacter* character = GetCharacter();
    if (character == nullptr) return true;
    m_bRollingOver = false;
    character->GetStatus()->SetStatus(STATUS_KNOCKED_DOWN);
    CAftermathLinks::PostChangeStateKnockedDown(*character);
    return true;
}

void CStateCharacterStunnedTT::Enter(Sdk::CState* previous) {
    CStateCharacterStunned::Enter(previous);
    if (GetCharacter() == nullptr || LyingStatusOf(GetCharacter()) != STATUS_STUNNED) return;
    if (IsRulesVersionAbove(2, 0, 1, 6) && CAftermathLinks::IsSpellOrSelectionPending()) StartRollOver();
}

bool CStateCharacterStunnedTT::OnMessage(const Sdk::CStateMsg& msg) {
    CActorCharacter* character = GetCharacter();
    if (character == nullptr || m_bRollingOver) return false;
    bool rollOver = false;
    if (Sdk::IsKindOf<CStateMsgMatchStart>(&msg)) {
        rollOver = LyingIsActiveTeam(character);
    } else if (const auto* end = Sdk::DynamicCast<CStateMsgMatchTTGameplayEndTurn>(&msg)) {
        // The other team's turn ended (a spell's end of turn aside).
        rollOver = end->GetValue(0) != character->GetTeamIndex() &&
                   !(IsRulesVersionAbove(1, 0, 1, 7) && end->GetValue(1) == kEndReasonSpell);
    }
    if (!rollOver) return false;
    // A stunned character that turns over may not act in that turn.
    CAftermathLinks::MarkActed(*character, 1);
    StartRollOver();
    return false;
}

bool CStateCharacterStunnedRT::OnInit() {
    if (!CStateCharacterStunned::OnInit()) return false;
    m_iElapsed = 0;
    return true;
}

bool CStateCharacterStunnedRT::Release() {
    m_iElapsed = 0;
    return CStateCharacterStunned::Release();
}

bool CStateCharacterStunnedRT::Step(int32_t dt) {
    const bool wasRolling = m_bRollingOver;
    CStateCharacterStunned::Step(dt);
    if (wasRolling) return true;
    const CActorMatch* match = CActorMatch::GetCurrent();
    m_iElapsed += dt;
    if (match != nullptr && m_iElapsed > match->GetWorldTuning().iStunnedTimeMs) StartRollOver();
    return true;
}

// ------------------------------------------------------------ standing up

int32_t CStateCharacterStandingUp::GetStandUpLength() { return CAftermathLinks::GetAnimationLength("StandUp"); }

void CStateCharacterStandingUp::ResetFields() {
    m_iElapsed = 0;
    m_uiCost = 0;
    m_iJumpUpResult = -1;
    m_bFailed = -1;
    m_bUp = false;
    m_bSettled = false;
    m_pJumpUpRoll.Reset();
    m_pStandUpRoll.Reset();
}

bool CStateCharacterStandingUp::OnInit() {
    if (!CStateCharacter::OnInit()) return false;
    ResetFields();
    CActorCharacter* character = GetCharacter();
    const CActorMatch* match = CActorMatch::GetCurrent();
    if (character == nullptr || match == nullptr || !match->IsTurnBased()) {
        // Real time: the action points were paid before.
        m_bFailed = 0;
        return true;
    }
    if (character->CanUseSkill(kSkillJumpUp, true)) {
        character->UseSkill(kSkillJumpUp);
        const CActorTeam* team = character->GetTeam();
        const bool leader = team != nullptr && team->GetLeaderCharacter() == character;
        if (CAftermathLinks::GetActionKind(*character) == kActionBlock && !leader) m_pJumpUpRoll.Want();
        else m_bFailed = 0;
        return true;
    }
    m_uiCost = match->GetStandUpCost();
    const auto allowance = static_cast<int32_t>(std::floor(CAftermathLinks::GetMovementSquares(*character)));
    if (allowance < m_uiCost) {
        m_pStandUpRoll.Want();
        m_uiCost = static_cast<uint8_t>(allowance < 0 ? 0 : allowance);
    } else {
        m_bFailed = 0;
    }
    return true;
}

bool CStateCharacterStandingUp::Release() {
    ResetFields();
    return CStateCharacter::Release();
}

void CStateCharacterStandingUp::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    CActorCharacter* character = GetCharacter();
    if (character == nullptr) return;
    if (m_pJumpUpRoll.TakeResult(previous)) {
        const float value = m_pJumpUpRoll.m_fValue < 0.0f ? 0.0f : m_pJumpUpRoll.m_fValue;
        m_iJumpUpResult = character->TestJumpUp(value);
        m_bFailed = m_iJumpUpResult != 0 ? 1 : 0;
    } else if (m_pStandUpRoll.TakeResult(previous)) {
        const float value = m_pStandUpRoll.m_fValue < 0.0f ? 0.0f : m_pStandUpRoll.m_fValue;
        m_bFailed = GetStandUpTarget() > value ? 1 : 0;
    }
    if (m_pJumpUpRoll.IsToRoll()) {
        m_pJumpUpRoll.MarkAsked();
        character->SetRulesSubject(character);
        character->PushStateThrowDiceJumpUp();
        return;
    }
    if (m_pStandUpRoll.IsToRoll()) {
        m_pStandUpRoll.MarkAsked();
        character->SetRulesSubject(character);
        character->PushStateThrowDiceStandUp();
        return;
    }
    if (m_pJumpUpRoll.IsAsked() || m_pStandUpRoll.IsAsked()) return; // a question is still open
    if (m_bSettled) return;
    m_bSettled = true;
    // The cost is spent whatever the outcome.
    character->m_uiSquaresMoved = static_cast<uint8_t>(character->m_uiSquaresMoved + m_uiCost);
    if (m_bFailed != 0) {
        if (Sdk::CStateMachine* owner = GetOwner()) owner->PostPopState(this);
        return;
    }
    m_bUp = true;
    m_iElapsed = 0;
    character->GetStatus()->SetStatus(STATUS_OK);
    CAftermathLinks::PlayOneShotAnimation(*character, "StandUp", 0, -1);
}

bool CStateCharacterStandingUp::Update(int32_t /*dt*/) {
    CActorCharacter* character = GetCharacter();
    if (m_bUp && character != nullptr && m_iElapsed >= GetStandUpLength())
        CAftermathLinks::PlayAnimation(*character, "Breathing");
    return true;
}

bool CStateCharacterStandingUp::Step(int32_t dt) {
    if (!m_bUp) return true;
    const bool ended = m_iElapsed >= GetStandUpLength();
    m_iElapsed += dt;
    if (!ended && m_iElapsed >= GetStandUpLength()) {
        if (Sdk::CStateMachine* owner = GetOwner()) owner->PostPopState(this);
    }
    return true;
}

} // namespace KR
