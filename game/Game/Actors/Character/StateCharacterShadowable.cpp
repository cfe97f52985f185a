// The shadowable base of the states that take a character off its cell: the
// shadowing offer, the shadower's walk to the start cell, and the per-frame
// movement of the characters a push moved.

#include <algorithm>
#include <cmath>

#include "Sdk/App/StateMachine/StateMachine.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/DiceLinks.h"
#include "game/Game/Actors/Character/StateCharacterBlock.h"
#include "game/Game/Actors/Character/StateCharacterChoices.h"
#include "game/Game/Actors/Character/StateCharacterMove.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Match/Skills.h"

SDK_IMPLEMENT_CLASS(KR::CStateCharacterShadowable, "CStateCharacterShadowable",
                    &KR::CStateCharacterPendingAction::GetClassDesc())

namespace KR {

bool CStateCharacterShadowable::OnInit() {
    if (!CStateCharacterPendingAction::OnInit()) return false;
    ResetShadowable();
    return true;
}

bool CStateCharacterShadowable::Release() {
    ResetShadowable();
    return CStateCharacterPendingAction::Release();
}

void CStateCharacterShadowable::ResetShadowable() {
    m_pShadower = nullptr;
    m_vShadowCandidates.clear();
    m_pStartCell = nullptr;
    m_bShadowingOffered = false;
    m_vPushChain.clear();
    m_vPushedCharacters.clear();
    m_pCrowdVictim = nullptr;
    m_vCrowdTarget[0] = m_vCrowdTarget[1] = 0.0f;
    m_iAnimationTime = -1;
    m_bFollowUp = false;
}

// ---------------------------------------------------------------- shadowing

void CStateCharacterShadowable::CollectShadowers(const CActorCharacter* character, const CCell* from,
                                                 std::vector<CActorCharacter*>& out) {
    if (character == nullptr || from == nullptr) return;
    for (const CCell* next : from->GetNeighbours()) {
        auto* opponent = CActorCharacter::OnCell(next);
        if (!CStateCharacterMove::IsSkillCandidate(character, opponent, SKILL_SHADOWING, false)) continue;
        if (opponent->IsSkillActivated(SKILL_TAKE_ROOT)) continue;
        if (IsRulesVersionAbove(1, 0, 1, 8) && opponent->CanUseSkill(SKILL_BALL_CHAIN, true)) continue;
        if (IsRulesVersionAbove(2, 0, 0, 3) && opponent->GetStatus()->m_bTackleZoneSuspended) continue;
        out.push_back(opponent);
    }
}

bool CStateCharacterShadowable::OfferShadowing() {
    if (m_bShadowingOffered) return false;
    m_bShadowingOffered = true;
    CActorCharacter* character = GetCharacter();
    if (character == nullptr) return false;
    m_vShadowCandidates.clear();
    CollectShadowers(character, m_pStartCell != nullptr ? m_pStartCell : character->GetCell(), m_vShadowCandidates);
    // A shadower chosen before still following is offered again.
    if (m_pShadower != nullptr && m_pShadower->IsFollowingForMoves()) {
        if (std::find(m_vShadowCandidates.begin(), m_vShadowCandidates.end(), m_pShadower) == m_vShadowCandidates.end())
            m_vShadowCandidates.push_back(m_pShadower);
        m_pShadower->SetFollowingForMoves(false);
    }
    if (m_vShadowCandidates.empty()) return false;
    return character->PushStateChooseUseShadowing();
}

bool CStateCharacterShadowable::TakeShadowingChoice(Sdk::CState* previous) {
    const auto* choice = Sdk::DynamicCast<CStateCharacterChooseUseShadowing>(previous);
    if (choice == nullptr) return false;
    CActorCharacter* character = GetCharacter();
    CActorCharacter* shadower = choice->GetAsked();
    if (shadower == nullptr && character != nullptr) shadower = character->GetShadowingOpponent();
    m_pShadower = shadower != nullptr && shadower->IsFollowingForMoves() ? shadower : nullptr;
    SendShadowerToStartCell();
    m_vShadowCandidates.clear();
    return true;
}

void CStateCharacterShadowable::SendShadowerToStartCell() {
    if (m_pShadower == nullptr) return;
    if (!m_pShadower->IsFollowingForMoves()) {
        m_pShadower = nullptr;
        return;
    }
    if (CDiceLinks::IsMoveState(m_pShadower->GetCurrentState())) return;
    const CActorCharacter* character = GetCharacter();
    CCell* cell = m_pStartCell != nullptr ? m_pStartCell : (character != nullptr ? character->GetCell() : nullptr);
    if (cell == nullptr) return;
    m_pShadower->SetNextPathCell(cell);
    m_pShadower->SetDestinationCell(cell);
    if (IsRealTimeFlow()) m_pShadower->PushStateMoveRT();
    else m_pShadower->PushStateMoveTT();
}

// ---------------------------------------------------------------- pushed characters

bool CStateCharacterShadowable::StepPushedCharacters(int32_t dt) {
    CActorCharacter* character = GetCharacter();
    const CActorMatch* match = CActorMatch::GetCurrent();
    CActorBall* ball = match != nullptr ? match->GetBall(false) : nullptr;
    for (CActorCharacter* pushed : m_vPushedCharacters) {
        if (pushed == nullptr || pushed == m_pCrowdVictim) continue;
        if (ball != nullptr && ball->IsIdle() && ball->GetCarrier() != pushed && pushed->GetCell() != nullptr &&
            ball->GetCell() == pushed->GetCell() && pushed->IsAtCell(pushed->GetCell()))
            CDiceLinks::LooseBallOf(pushed);
        if (!pushed->MoveTowardsCell(dt)) break;
    }
    // The crowd victim's body goes to its spot beyond the touch line.
    if (m_pCrowdVictim != nullptr && m_pCrowdVictim->GetInterpolatedObject() != nullptr) {
        float x = 0.0f, y = 0.0f;
        m_pCrowdVictim->GetPosition2D(x, y);
        const float dx = m_vCrowdTarget[0] - x;
        const float dy = m_vCrowdTarget[1] - y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        if (distance > 0.0f) {
            const float step = std::min(distance, m_pCrowdVictim->GetCurrentSpeed() * static_cast<float>(dt) * 0.001f);
            m_pCrowdVictim->SetPosition2D(x + dx / distance * step, y + dy / distance * step);
        }
    }
    if (m_iAnimationTime > 0) m_iAnimationTime = std::max<int32_t>(0, m_iAnimationTime - dt);
    if (m_iAnimationTime != 0) return false;
    if (character == nullptr || character == m_pCrowdVictim) return true;
    if (m_bFollowUp && OfferShadowing()) return false;
    character->MoveTowardsCell(dt);
    return true;
}

} // namespace KR
