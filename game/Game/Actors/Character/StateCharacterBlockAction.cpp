// The block action: the sequence of the block (Enter, the roll requests, the
// result) and its entry operations. The frame-by-frame half (pushed
// characters, follow-up, Piling On, Frenzy, animations) is in
// StateCharacterBlockAftermath.cpp.
//
// The block resumes in Enter(previous) after every roll and every question:
// ContinueBlock reads what the finished state left behind, then serves the
// next pending roll request in the fixed order (Foul Appearance of a second
// block, Dauntless, Chainsaw, block dice, crowd injury, attacker armour and
// injury, defender armour and injury), and once none is left applies the
// outcome and starts the animations.

#include "game/Game/Actors/Character/StateCharacterBlock.h"

#include <algorithm>
#include <cmath>

#include "Sdk/App/StateMachine/StateMachine.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/DiceLinks.h"
#include "game/Game/Actors/Character/StateCharacterBallChain.h"
#include "game/Game/Actors/Character/StateCharacterChoices.h"
#include "game/Game/Actors/Character/StateCharacterFoul.h"
#include "game/Game/Actors/Character/StateCharacterPush.h"
#include "game/Game/Actors/Character/StateCharacterThrowDiceSkills.h"
#include "game/Game/Actors/Character/StateCharacterTraits.h"
#include "game/Game/Actors/Character/StateMsgCharacter.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/CharacteristicScales.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/GoingForIt.h"
#include "game/Game/Match/MatchRulesMessages.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Match/Skills.h"

SDK_IMPLEMENT_CLASS(KR::CStateCharacterBlockAction, "CStateCharacterBlockAction",
                    &KR::CStateCharacterShadowable::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterBlockActionTT, "CStateCharacterBlockActionTT",
                    &KR::CStateCharacterBlockAction::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterBlockActionRT, "CStateCharacterBlockActionRT",
                    &KR::CStateCharacterBlockAction::GetClassDesc())

namespace KR {

// ---------------------------------------------------------------- entry operations

bool CActorCharacter::PostChangeStateBlockAction(bool deferred) {
    return EnterFlowState<CStateCharacterBlockActionTT, CStateCharacterBlockActionRT>(EStateEntry::PostChange, deferred);
}

void CActorCharacter::PopPathFront() {
    if (!m_vPath.empty()) m_vPath.erase(m_vPath.begin());
}

// ---------------------------------------------------------------- helpers


bool CStateCharacterBlockAction::IsBlitzer(const CActorCharacter* character) {
    const CActorTeam* team = character != nullptr ? character->GetTeam() : nullptr;
    return team != nullptr && team->GetLeaderCharacter() == character;
}

bool CStateCharacterBlockAction::IsJuggernautBlitzer(const CActorCharacter* attacker) {
    return attacker != nullptr && attacker->CanUseSkill(SKILL_JUGGERNAUT, true) && IsBlitzer(attacker);
}

bool CStateCharacterBlockAction::IsBallSettledForBlock() {
    const CActorMatch* match = CActorMatch::GetCurrent();
    if (match == nullptr) return false;
    if (match->GetPhase() == 10) return true;
    const CActorBall* ball = match->GetBall(false);
    if (ball == nullptr) return false;
    if (ball->GetCarrier() != nullptr) return true;
    // A ball whose machine holds no state is nowhere in play (before the
    // kick-off): nothing to wait for.
    if (ball->GetCurrentState() == nullptr) return true;
    if (!ball->IsIdle()) {
        // Older rules: a held ball counts as settled too.
        return IsRulesVersionAbove(1, 1, 3, 3) && !IsRulesVersionAbove(2, 0, 0, 6) && ball->IsOnHold();
    }
    const CCell* cell = ball->GetCell();
    return cell == nullptr || cell->GetOccupant() == nullptr;
}

CActorCharacter* CStateCharacterBlockAction::GetDefender() const {
    const CActorCharacter* attacker = GetCharacter();
    return attacker != nullptr ? attacker->GetActionTarget() : nullptr;
}

void CStateCharacterBlockAction::PopBlock() {
    if (Sdk::CStateMachine* machine = GetOwner()) machine->PostPopState(this);
}

void CStateCharacterBlockAction::PopCurrentStateOf(CActorCharacter* character) {
    if (character == nullptr || character->GetCurrentState() == nullptr) return;
    if (Sdk::CStateMachine* machine = character->GetCurrentState()->GetOwner())
        machine->PostPopState(character->GetCurrentState());
}

void CStateCharacterBlockAction::PostAttributesChanged(CActorCharacter* character) {
    CStateMsgCharacterAttributesChanges msg(character);
    CDiceLinks::PostToGui(msg);
}

void CStateCharacterBlockAction::SetStrength(CActorCharacter* character, float strength) {
    CCharacteristics& data = character->GetCharacteristics();
    data.m_fBuffST = strength - data.m_fBaseST - data.m_fDebuffST;
}

void CStateCharacterBlockAction::SetArmourStep(CActorCharacter* character, int step) {
    CCharacteristics& data = character->GetCharacteristics();
    const int current = GetThresholdStep(data.GetTotalAV());
    data.m_fBuffAV += static_cast<float>(step - current);
}

CActorCharacter* CStateCharacterBlockAction::FindCrowdVictim() const {
    if (m_vPushChain.size() >= 2) {
        const CCell* cell = m_vPushChain[m_vPushChain.size() - 2];
        if (cell != nullptr) return CActorCharacter::OnCell(cell);
    }
    return GetDefender();
}

void CStateCharacterBlockAction::ResetBlockFields() {
    m_bFightMode = false;
    m_iEngagementId = -1;
    m_bFirstContinue = true;
    m_bWaitBall = false;
    m_bWaitBallForPilingOn = false;
    m_bBallHeld = false;
    m_iFightResult = -1;
    m_iChainsawResult = -1;
    m_iBlockResult = FACE_NONE;
    m_iAttackerArmourResult = -1;
    m_iAttackerInjuryResult = -1;
    m_iDefenderArmourResult = -1;
    m_iDefenderInjuryResult = -1;
    m_iDefenderAnimationTime = -1;
    m_bHornsUsed = false;
    m_bFrenzySecondBlock = false;
    m_bPilingOnDone = false;
    m_bWrestleUsed = false;
    m_bStabUsed = false;
    m_bChainsawUsed = false;
    m_bStabOffered = false;
    m_fAttackerStrength = 0.0f;
    m_fAttackerArmour = 0.0f;
    m_fDefenderStrength = -1.0f;
    m_fDefenderArmour = -1.0f;
    m_bDefenderSaved = false;
    m_pSavedDefender = nullptr;
    m_vAssistants.clear();
    m_pFighter = nullptr;
    m_bAttackerPushed = false;
    m_bFollowUpMoving = false;
    m_bStripBallDone = false;
}

// ---------------------------------------------------------------- life

CStateCharacterBlockAction::CStateCharacterBlockAction() = default;
CStateCharacterBlockAction::~CStateCharacterBlockAction() = default;

bool CStateCharacterBlockAction::OnInit() {
    if (!CStateCharacterShadowable::OnInit()) return false;
    ResetBlockFields();
    for (auto* request : {&m_pChainsawRoll, &m_pBlockRoll, &m_pAttackerArmourRoll, &m_pAttackerInjuryRoll,
                          &m_pDefenderArmourRoll, &m_pDefenderInjuryRoll, &m_pCrowdInjuryRoll, &m_pDauntlessRoll,
                          &m_pFoulAppearanceRoll, &m_pFightRoll})
        *request = std::make_unique<CRollRequest>();
    m_pFightRoll->Want();
    if (CActorCharacter* attacker = GetCharacter()) {
        m_pStartCell = attacker->GetCell();
        m_fAttackerStrength = attacker->GetCharacteristics().m_fBuffST;
        m_fAttackerArmour = attacker->GetCharacteristics().m_fBuffAV;
        if (attacker->CanUseSkill(SKILL_CHAINSAW, true)) m_pChainsawRoll->Want();
        else m_pBlockRoll->Want();
    }
    return true;
}

bool CStateCharacterBlockAction::Release() {
    ResetBlockFields();
    for (auto* request : {&m_pChainsawRoll, &m_pBlockRoll, &m_pAttackerArmourRoll, &m_pAttackerInjuryRoll,
                          &m_pDefenderArmourRoll, &m_pDefenderInjuryRoll, &m_pCrowdInjuryRoll, &m_pDauntlessRoll,
                          &m_pFoulAppearanceRoll, &m_pFightRoll})
        request->reset();
    return CStateCharacterShadowable::Release();
}

void CStateCharacterBlockAction::Enter(Sdk::CState* previous) {
    // The pending action's own Enter ends an action: the block keeps the
    // character state's.
    CStateCharacter::Enter(previous);
    CActorCharacter* attacker = GetCharacter();
    if (attacker == nullptr || m_pBlockRoll == nullptr) return;

    if (const auto* juggernaut = Sdk::DynamicCast<CStateCharacterChooseUseJuggernaut>(previous)) {
        if (juggernaut->GetJuggernautAnswer() == 1) {
            attacker->UseSkill(SKILL_JUGGERNAUT);
            m_iBlockResult = FACE_PUSHED;
        }
        if (ApplyBlockResult() || PushNextRoll()) return;
        if (!FinishBlockResult()) PlayBlockAnimations();
        return;
    }
    if (Sdk::IsKindOf<CStateCharacterRezavLust>(previous)) {
        PopBlock();
        return;
    }
    if (IsRulesVersionAbove(2, 0, 0, 6) && !Sdk::IsKindOf<CStateCharacterThrowDice>(previous))
        CDiceLinks::RestoreQueuedRandomState();
    if (!IsRulesVersionAbove(1, 1, 3, 3) || IsBallSettledForBlock()) ContinueBlock(previous);
    else m_bWaitBall = true;
}

void CStateCharacterBlockAction::Exit(Sdk::CState* next) {
    CActorCharacter* attacker = GetCharacter();
    if (attacker != nullptr && m_bFrenzySecondBlock && attacker->IsSkillActivated(SKILL_FRENZY))
        attacker->SetSkillActivated(SKILL_FRENZY, false);
    m_bWaitBall = false;
    const CActorMatch* match = CActorMatch::GetCurrent();
    const bool stopped = match != nullptr && IsKindOfName(match->GetCurrentState(), "CStateMatchStopAllCharacters");
    if (!stopped && next != nullptr) {
        if (Sdk::IsKindOf<CStateCharacterActionOnTarget>(next)) {
            for (CActorCharacter* assistant : m_vAssistants)
                if (assistant != nullptr && assistant->GetStatus()->m_iEngagementId == m_iEngagementId)
                    assistant->GetStatus()->m_iEngagementId = -1;
            m_vAssistants.clear();
        }
        if (Sdk::IsKindOf<CStateCharacterIdle>(next)) {
            if (m_pShadower != nullptr) m_pShadower->SetFollowingForMoves(false);
            m_pShadower = nullptr;
        }
    }
    CStateCharacterShadowable::Exit(next);
}

void CStateCharacterBlockActionTT::Enter(Sdk::CState* previous) {
    CActorCharacter* attacker = GetCharacter();
    if (attacker != nullptr &&
        (Sdk::IsKindOf<CStateCharacterBlockAction>(previous) || Sdk::IsKindOf<CStateCharacterActionOnTarget>(previous)))
        attacker->SetSquaresMoved(static_cast<uint8_t>(attacker->GetSquaresMoved() + 1));
    CStateCharacterBlockAction::Enter(previous);
    if (attacker != nullptr && IsBlitzer(attacker))
        if (CActorTeam* team = attacker->GetTeam()) team->UseBlitz(attacker);
}

void CStateCharacterBlockActionRT::Enter(Sdk::CState* previous) {
    CStateCharacterBlockAction::Enter(previous);
    CActorCharacter* attacker = GetCharacter();
    const CActorMatch* match = CActorMatch::GetCurrent();
    const bool stopped = match != nullptr && IsKindOfName(match->GetCurrentState(), "CStateMatchStopAllCharacters");
    if (attacker != nullptr && !stopped && Sdk::IsKindOf<CStateCharacterActionOnTarget>(previous) &&
        attacker->GetActionTarget() != nullptr) {
        CStateMsgFightBegin msg;
        msg.SetCharacter(attacker);
        msg.SetOtherCharacter(attacker->GetActionTarget());
        CDiceLinks::PostToGame(msg);
    }
}

void CStateCharacterBlockActionRT::Exit(Sdk::CState* next) {
    CActorCharacter* attacker = GetCharacter();
    const CActorMatch* match = CActorMatch::GetCurrent();
    const bool stopped = match != nullptr && IsKindOfName(match->GetCurrentState(), "CStateMatchStopAllCharacters");
    if (attacker != nullptr && !stopped && Sdk::IsKindOf<CStateCharacterActionOnTarget>(next)) {
        CStateMsgFightEnd msg;
        msg.SetCharacter(attacker);
        msg.SetOtherCharacter(attacker->GetActionTarget());
        CDiceLinks::PostToGame(msg);
    }
    CStateCharacterBlockAction::Exit(next);
}

// ---------------------------------------------------------------- the sequence

void CStateCharacterBlockAction::CancelBlock() {
    CActorCharacter* attacker = GetCharacter();
    CActorCharacter* defender = GetDefender();
    if (IsRealTimeFlow()) {
        for (CActorCharacter* c : {attacker, defender}) {
            if (c == nullptr) continue;
            c->GetStatus()->m_bDisengageTried = false;
            c->GetStatus()->m_bDisengageFailed = false;
        }
    }
    if (defender != nullptr && Sdk::IsKindOf<CStateCharacterWaitAction>(defender->GetCurrentState())) {
        defender->SetActionTarget(nullptr);
        PopCurrentStateOf(defender);
    }
    if (m_pCrowdVictim != nullptr && m_pCrowdVictim != attacker && m_pCrowdVictim != defender) {
        if (IsRulesVersionAbove(2, 0, 1, 2)) m_pCrowdVictim->GetStatus()->m_bBusy = true;
        PopCurrentStateOf(m_pCrowdVictim);
    }
    PopBlock();
}

void CStateCharacterBlockAction::ContinueBlock(Sdk::CState* previous) {
    // 1. The shadowing choice came back.
    if (TakeShadowingChoice(previous)) return;
    CActorCharacter* attacker = GetCharacter();
    if (attacker == nullptr) return;
    // 2. Nobody to block, or one of the two no longer stands.
    CActorCharacter* defender = GetDefender();
    if (defender == nullptr || defender->GetStatus()->GetStatus() != STATUS_OK ||
        attacker->GetStatus()->GetStatus() != STATUS_OK) {
        CancelBlock();
        return;
    }
    const bool fromBlock = Sdk::IsKindOf<CStateCharacterBlockAction>(previous);
    // 3. The planned path's first cell is used.
    attacker->PopPathFront();
    // 4. A Frenzy second block keeps the first block's Horns.
    // (Frenzy's activation, and the first block as previous: a skills
    // manager that keeps no activation for the skill still counts it.)
    m_bFrenzySecondBlock = m_bFrenzySecondBlock || fromBlock ||
                           (IsRulesVersionAbove(1, 1, 3, 3) && attacker->IsSkillActivated(SKILL_FRENZY));
    if (fromBlock) m_bHornsUsed = static_cast<const CStateCharacterBlockAction*>(previous)->IsHornsUsed();
    // 5. A second block beyond the movement allowance goes for it.
    if (!IsRealTimeFlow() && fromBlock) {
        const bool beyond = IsRulesVersionAbove(1, 0, 1, 7)
                                ? attacker->GetSquaresMoved() > RatingToStars(attacker->GetMovementAllowance())
                                : attacker->GetRemainingMoves() == 0;
        CGoingForIt* goingForIt = attacker->GetGoingForItObject();
        if (beyond && goingForIt != nullptr) {
            goingForIt->AddSquares(1);
            if (goingForIt->IsGoingForIt() && attacker->PushStateTripUp()) return;
        }
    }
    // 6. The defender's values are saved once; Multiple Block makes it stronger.
    if (!m_bDefenderSaved || m_pSavedDefender != defender) {
        m_bDefenderSaved = true;
        m_pSavedDefender = defender;
        m_fDefenderStrength = defender->GetCharacteristics().m_fBuffST;
        m_fDefenderArmour = defender->GetCharacteristics().m_fBuffAV;
        if (attacker->IsSkillActivated(SKILL_MULTIPLE_BLOCK)) {
            const float factor = IsRealTimeFlow() ? 0.5f : 1.0f;
            SetStrength(defender, defender->GetCharacteristics().GetTotalST() +
                                      attacker->GetSkillValue(SKILL_MULTIPLE_BLOCK) * factor);
            PostAttributesChanged(defender);
        }
    }
    // 7. Nothing advances while the match stops every character.
    const CActorMatch* match = CActorMatch::GetCurrent();
    if (match != nullptr && IsKindOfName(match->GetCurrentState(), "CStateMatchStopAllCharacters")) return;
    if (m_iEngagementId < 0) m_iEngagementId = 0;
    // 8. Piling On or the pick-up came back: the end.
    if (Sdk::IsKindOf<CStateCharacterPilingOn>(previous) || IsKindOfName(previous, "CStateCharacterPickBall")) {
        EndBlock();
        return;
    }
    // 9. to 12. The skills that act before the dice, on a fresh block.
    const bool fresh = Sdk::IsKindOf<CStateCharacterActionOnTarget>(previous) || fromBlock ||
                       IsKindOfName(previous, "CStateCharacterTripUp");
    const auto* stab = Sdk::DynamicCast<CStateCharacterChooseUseStab>(previous);
    if (stab != nullptr) {
        m_bStabUsed = stab->IsUsed();
        if (m_bStabUsed) {
            m_pBlockRoll->Reset();
            m_pDefenderArmourRoll->Want();
        }
    }
    if (fresh || (stab != nullptr && !m_bStabUsed)) {
        if (defender->CanUseSkill(SKILL_FOUL_APPEARANCE, true)) m_pFoulAppearanceRoll->Want();
        if (stab == nullptr && attacker->GetSkills() != nullptr && attacker->GetSkills()->HasSkill(SKILL_STAB)) {
            if (!IsRealTimeFlow()) attacker->SetSkillUsed(SKILL_STAB, false);
            if (attacker->CanUseSkill(SKILL_STAB, true)) {
                m_bStabOffered = true;
                attacker->PushStateChooseUseStab();
                return;
            }
        }
        bool horns = false;
        if (m_bFrenzySecondBlock) {
            horns = m_bHornsUsed;
        } else if (IsBlitzer(attacker) && attacker->CanUseSkill(SKILL_HORNS, true)) {
            horns = true;
            m_bHornsUsed = true;
        }
        if (horns) {
            attacker->UseSkill(SKILL_HORNS);
            SetStrength(attacker, attacker->GetCharacteristics().GetTotalST() + attacker->GetSkillValue(SKILL_HORNS));
            PostAttributesChanged(attacker);
        }
        const float strengthBeforeHorns = attacker->GetCharacteristics().m_fBaseST +
                                          attacker->GetCharacteristics().m_fDebuffST + m_fAttackerStrength;
        if (attacker->CanUseSkill(SKILL_DAUNTLESS, true) && !m_bStabUsed &&
            defender->GetCharacteristics().GetTotalST() > strengthBeforeHorns)
            m_pDauntlessRoll->Want();
    }
    // 13. The real-time fight (never for the blitzer).
    if (IsBlitzer(attacker)) m_bFightMode = false;
    if (m_bFightMode && !m_bStabUsed && !attacker->CanUseSkill(SKILL_BALL_CHAIN, true)) {
        CollectAssistants();
        attacker->GetStatus()->m_bInFight = true;
        defender->GetStatus()->m_bInFight = true;
        m_bFightMode = false;
        attacker->PostPushStateFightAction();
        return;
    }
    // 14. The assistants, once.
    if (m_bFirstContinue) {
        m_bFirstContinue = false;
        CollectAssistants();
    }
    m_bFightMode = false;
    // 15. Real-time disengagement.
    if (IsRealTimeFlow() && !attacker->m_bFightResolved) {
        m_pFighter = nullptr;
        if (attacker->GetStatus()->m_bDisengageTried) m_pFighter = attacker;
        else if (defender->GetStatus()->m_bDisengageTried) m_pFighter = defender;
        if (m_pFighter != nullptr) {
            CActorCharacter* opponent = m_pFighter == attacker ? defender : attacker;
            if (m_pFightRoll->TakeResult(previous)) {
                const float value = std::max(0.0f, m_pFightRoll->m_fValue);
                const bool success = CDiceLinks::IsDebugVariableSet("PerfectDodge") ||
                                     m_pFighter->DodgeTest(value, opponent) == 0;
                m_iFightResult = success ? 0 : 1;
                if (!success) m_pFighter->GetStatus()->m_bDisengageFailed = false;
            }
            if (Sdk::IsKindOf<CStateCharacterFightAction>(previous) && m_pFighter->GetStatus()->m_bDisengageTried &&
                m_pFighter->GetStatus()->m_bDisengageFailed) {
                m_iFightResult = 1;
                m_pFightRoll->Reset();
            }
            if (m_pFightRoll->IsToRoll()) {
                attacker->SetRulesSubject(m_pFighter);
                m_pFightRoll->MarkAsked();
                attacker->PushStateThrowDiceDodge();
                return;
            }
            if (m_iFightResult >= 0) {
                m_bFightMode = false;
                attacker->m_bFightResolved = true;
                if (m_iFightResult == 1) {
                    attacker->PushStateFightAction();
                    return;
                }
                for (CActorCharacter* c : {attacker, opponent}) {
                    c->GetStatus()->m_bDisengageTried = false;
                    c->GetStatus()->m_bDisengageFailed = false;
                    c->GetStatus()->m_bInFight = false;
                }
                PopCurrentStateOf(defender);
                defender->SetActionTarget(nullptr);
                PopBlock();
                return;
            }
        }
    }
    // 16. The result.
    if (ReadSubStateResult(previous)) return;
    if (PushNextRoll()) return;
    if (FinishBlockResult()) return;
    PlayBlockAnimations();
    if (IsRealTimeFlow()) {
        for (CActorCharacter* c : {attacker, defender}) {
            c->GetStatus()->m_bDisengageTried = false;
            c->GetStatus()->m_bDisengageFailed = false;
        }
        if (defender->GetActionTarget() == attacker) defender->SetActionTarget(nullptr);
    }
}

// The team-mates of both sides that help: attacker-side ones next to the
// defender, then defender-side ones next to the attacker.
void CStateCharacterBlockAction::CollectAssistants() {
    CActorCharacter* attacker = GetCharacter();
    CActorCharacter* defender = GetDefender();
    m_vAssistants.clear();
    if (attacker == nullptr || defender == nullptr) return;
    const bool turnBased = !IsRealTimeFlow();
    const bool standing = attacker->GetStatus()->GetStatus() == STATUS_OK;
    auto collect = [&](const CActorCharacter* around, const CActorCharacter* side, const CActorCharacter* against,
                       bool attackerSide) {
        const CCell* cell = around->GetCell();
        if (cell == nullptr) return;
        for (const CCell* next : cell->GetNeighbours()) {
            auto* mate = CActorCharacter::OnCell(next);
            if (mate == nullptr || mate == attacker || mate == defender || mate->GetTeamIndex() != side->GetTeamIndex())
                continue;
            const CCharacterStatus* status = mate->GetStatus();
            if (status->GetStatus() != STATUS_OK || status->m_bBusy || status->m_iEngagementId != -1) continue;
            if (mate->IsSkillActivated(SKILL_BONE_HEAD) || mate->IsSkillActivated(SKILL_REALLY_STUPID)) continue;
            if (status->m_bTackleZoneSuspended && (attackerSide || IsRulesVersionAbove(2, 0, 1, 1))) continue;
            if (!standing) continue;
            const Sdk::CState* state = mate->GetCurrentState();
            const bool oldRules = attackerSide ? !IsRulesVersionAbove(1, 0, 1, 2) : !IsRulesVersionAbove(1, 0, 1, 3);
            const bool idle = Sdk::IsKindOf<CStateCharacterIdle>(state);
            if (!idle && (oldRules || !turnBased || !Sdk::IsKindOf<CStateCharacterWaitAction>(state))) continue;
            if (mate->IsMarkedByOpponent(against)) {
                if (attacker->GetCurrentActionKind() == ACTION_FOUL || !mate->CanUseSkill(SKILL_GUARD, true)) continue;
                mate->UseSkill(SKILL_GUARD);
            }
            m_vAssistants.push_back(mate);
            mate->SetDestinationCell(against->GetCell());
            mate->LookAtCell(against->GetCell());
            mate->SetOrientation(mate->GetTargetOrientation());
        }
    };
    collect(defender, attacker, defender, true);
    collect(attacker, defender, attacker, false);
}

void CStateCharacterBlockAction::WantArmourOrInjury(bool ofAttacker) {
    CActorCharacter* victim = ofAttacker ? GetCharacter() : GetDefender();
    if (victim == nullptr) return;
    if (victim->CanUseSkill(SKILL_BALL_CHAIN, true)) {
        (ofAttacker ? m_iAttackerArmourResult : m_iDefenderArmourResult) = 1;
        (ofAttacker ? m_pAttackerInjuryRoll : m_pDefenderInjuryRoll)->Want();
    } else {
        (ofAttacker ? m_pAttackerArmourRoll : m_pDefenderArmourRoll)->Want();
    }
}

void CStateCharacterBlockAction::WantBothDownRolls() {
    CActorCharacter* attacker = GetCharacter();
    CActorCharacter* defender = GetDefender();
    if (attacker != nullptr && attacker->CanUseSkill(SKILL_BLOCK, true)) attacker->UseSkill(SKILL_BLOCK);
    else WantArmourOrInjury(true);
    if (defender != nullptr && defender->CanUseSkill(SKILL_BLOCK, true)) defender->UseSkill(SKILL_BLOCK);
    else WantArmourOrInjury(false);
}

bool CStateCharacterBlockAction::ApplyBlockResult() {
    CActorCharacter* attacker = GetCharacter();
    CActorCharacter* defender = GetDefender();
    if (attacker == nullptr || defender == nullptr) return false;
    const bool juggernaut = IsJuggernautBlitzer(attacker);
    switch (m_iBlockResult) {
    case FACE_ATTACKER_DOWN: WantArmourOrInjury(true); return false;
    case FACE_BOTH_DOWN:
        if (attacker->CanUseSkill(SKILL_WRESTLE, true) || (defender->CanUseSkill(SKILL_WRESTLE, true) && !juggernaut))
            return attacker->PushStateChooseUseWrestle();
        WantBothDownRolls();
        return false;
    case FACE_PUSHED:
    case FACE_DEFENDER_STUMBLES:
    case FACE_DEFENDER_DOWN:
        if (m_iBlockResult != FACE_PUSHED) WantArmourOrInjury(false);
        if ((juggernaut || !defender->CanUseSkill(SKILL_STAND_FIRM, true)) && !defender->IsSkillActivated(SKILL_TAKE_ROOT))
            return attacker->PushStateChoosePushDestination();
        if (!juggernaut && defender->CanUseSkill(SKILL_STAND_FIRM, true)) defender->UseSkill(SKILL_STAND_FIRM);
        return false;
    default: return false;
    }
}

bool CStateCharacterBlockAction::ReadSubStateResult(Sdk::CState* previous) {
    CActorCharacter* attacker = GetCharacter();
    CActorCharacter* defender = GetDefender();
    if (attacker == nullptr || defender == nullptr || previous == nullptr) return false;

    if (const auto* push = Sdk::DynamicCast<CStateCharacterChoosePushDestination>(previous)) {
        // The attacker's own push after a lost real-time fight is applied by
        // FinishBlockResult.
        if (m_bAttackerPushed) {
            m_vPushChain = push->GetPushChain();
            return false;
        }
        m_vPushChain = push->GetPushChain();
        const bool offPitch = push->IsCrowdPush() || (!m_vPushChain.empty() && m_vPushChain.back() == nullptr);
        if (offPitch) {
            if (attacker->CanUseSkill(SKILL_MIGHTY_BLOW, true)) attacker->SetSkillActivated(SKILL_MIGHTY_BLOW, true);
            if (m_vPushChain.size() >= 2) {
                m_pCrowdVictim = FindCrowdVictim();
                if (m_pCrowdVictim != nullptr && m_pCrowdVictim != defender) m_pCrowdVictim->PushStateWaitAction();
            } else {
                const CCharacterStatus* status = attacker->GetStatus();
                m_pCrowdVictim = IsRealTimeFlow() && status->m_bDisengageTried && status->m_bDisengageFailed ? attacker
                                                                                                            : defender;
            }
            if (m_pCrowdVictim != nullptr && m_pCrowdVictim->GetCell() != nullptr) {
                const CCell* from = m_vPushChain.size() == 2   ? defender->GetCell()
                                    : m_vPushChain.size() > 2 ? m_vPushChain[m_vPushChain.size() - 3]
                                                              : attacker->GetCell();
                const SPitchPoint at = m_pCrowdVictim->GetCell()->GetCentre();
                const SPitchPoint origin = from != nullptr ? from->GetCentre() : at;
                const float step[2] = {at.x - origin.x, at.y - origin.y};
                m_vCrowdTarget[0] = at.x + step[0];
                m_vCrowdTarget[1] = at.y + step[1];
                if (!IsPositionOutsideField(m_vCrowdTarget)) {
                    if (step[1] != 0.0f) m_vCrowdTarget[1] += m_vCrowdTarget[1] < 0.0f ? -2.0f : 2.0f;
                    else m_vCrowdTarget[0] += m_vCrowdTarget[0] < 0.0f ? -2.0f : 2.0f;
                }
            }
            m_pCrowdInjuryRoll->Want();
        }
        if (m_iBlockResult != FACE_BOTH_DOWN && !m_vPushChain.empty() && (offPitch || m_vPushChain.front() != nullptr) &&
            !attacker->IsSkillActivated(SKILL_TAKE_ROOT) && !attacker->IsSkillActivated(SKILL_MULTIPLE_BLOCK) &&
            (!IsRealTimeFlow() || !attacker->m_bFightResolved))
            return attacker->PushStateChooseIfFollow();
        return false;
    }
    if (const auto* wrestle = Sdk::DynamicCast<CStateCharacterChooseUseWrestle>(previous)) {
        m_bWrestleUsed = wrestle->IsUsed();
        if (!m_bWrestleUsed) WantBothDownRolls();
        return false;
    }
    if (const auto* follow = Sdk::DynamicCast<CStateCharacterChooseIfFollow>(previous)) {
        m_bFollowUp = follow->GetFollow();
        return false;
    }
    if (!Sdk::IsKindOf<CStateCharacterThrowDice>(previous)) return false;
    CActorCharacter* subject = attacker->GetRulesSubject();
    const auto value = [](const CRollRequest& r) { return std::max(0.0f, r.m_fValue); };

    if (m_pFoulAppearanceRoll->TakeResult(previous)) {
        if (value(*m_pFoulAppearanceRoll) < 2.0f * CStateCharacterThrowDice::GetFaceUnit()) {
            if (IsRulesVersionAbove(2, 0, 1, 5)) RestoreCharacteristics();
            defender->UseSkill(SKILL_FOUL_APPEARANCE);
            PopCurrentStateOf(defender);
            PopBlock();
            return true;
        }
    } else if (m_pDauntlessRoll->TakeResult(previous)) {
        if (value(*m_pDauntlessRoll) >= attacker->GetDauntlessTarget()) {
            attacker->UseSkill(SKILL_DAUNTLESS);
            SetStrength(attacker, defender->GetCharacteristics().GetTotalST());
            PostAttributesChanged(attacker);
        }
    } else if (m_pBlockRoll->TakeResult(previous)) {
        const auto* dice = static_cast<CStateCharacterThrowDice*>(previous);
        if (dice->GetDiceCount() >= 2 &&
            std::all_of(dice->GetDice().begin(), dice->GetDice().end(),
                        [](float v) { return GetBlockFaceOfValue(v) == FACE_ATTACKER_DOWN; })) {
            CStateMsgCharacterBlockUnlucky unlucky;
            unlucky.SetCharacter(attacker);
            CDiceLinks::PostToGame(unlucky);
        }
        m_iBlockResult = GetBlockFaceOfValue(m_pBlockRoll->m_fValue);
        if (m_iBlockResult == FACE_DEFENDER_STUMBLES) {
            if (attacker->CanUseSkill(SKILL_TACKLE, true) && defender->CanUseSkill(SKILL_DODGE_IN_BLOCK, true)) {
                attacker->UseSkill(SKILL_TACKLE);
            } else if (defender->CanUseSkill(SKILL_DODGE_IN_BLOCK, true)) {
                defender->UseSkill(SKILL_DODGE_IN_BLOCK);
                m_iBlockResult = FACE_PUSHED;
            }
        } else if (m_iBlockResult == FACE_BOTH_DOWN && IsJuggernautBlitzer(attacker) &&
                   !(IsRulesVersionAbove(1, 0, 1, 10) && attacker->CanUseSkill(SKILL_BALL_CHAIN, true))) {
            if (!IsRealTimeFlow() && IsRulesVersionAbove(2, 0, 1, 5)) return attacker->PushStateChooseUseJuggernaut();
            attacker->UseSkill(SKILL_JUGGERNAUT);
            m_iBlockResult = FACE_PUSHED;
        }
        return ApplyBlockResult();
    } else if (m_pChainsawRoll->TakeResult(previous)) {
        m_iChainsawResult = subject->TestChainsaw(value(*m_pChainsawRoll));
        if (m_iChainsawResult == 1) {
            m_pDefenderArmourRoll->Want();
        } else if (m_iChainsawResult == 0) {
            m_pAttackerArmourRoll->Want();
            CDiceLinks::SetChainsawArmourMark(attacker, true);
        }
    } else if (m_pCrowdInjuryRoll->TakeResult(previous)) {
        // Only stored: the crowd takes it with the push.
    } else if (m_pAttackerArmourRoll->TakeResult(previous)) {
        m_iAttackerArmourResult = subject->EvaluateArmour(value(*m_pAttackerArmourRoll));
        if (m_iAttackerArmourResult == 1) m_pAttackerInjuryRoll->Want();
    } else if (m_pAttackerInjuryRoll->TakeResult(previous)) {
        m_iAttackerInjuryResult = subject->EvaluateInjury(value(*m_pAttackerInjuryRoll), true);
    } else if (m_pDefenderArmourRoll->TakeResult(previous)) {
        m_iDefenderArmourResult = subject->EvaluateArmour(value(*m_pDefenderArmourRoll));
        if (m_iDefenderArmourResult == 1) {
            if (m_bStabUsed && IsRulesVersionAbove(1, 1, 3, 3)) defender->GetStatus()->m_bStabbed = true;
            m_pDefenderInjuryRoll->Want();
        }
    } else if (m_pDefenderInjuryRoll->TakeResult(previous)) {
        m_iDefenderInjuryResult = subject->EvaluateInjury(value(*m_pDefenderInjuryRoll), true);
    }
    return false;
}

void CStateCharacterBlockAction::ApplyClaw(CActorCharacter* victim, CActorCharacter* clawer) {
    if (victim == nullptr || clawer == nullptr || !clawer->CanUseSkill(SKILL_CLAW, true)) return;
    const int clawStep = static_cast<int>(clawer->GetSkillValue(SKILL_CLAW));
    if (GetThresholdStep(victim->GetCharacteristics().GetTotalAV()) < clawStep) return;
    clawer->UseSkill(SKILL_CLAW);
    SetArmourStep(victim, clawStep - 1);
}

bool CStateCharacterBlockAction::PushNextRoll() {
    CActorCharacter* attacker = GetCharacter();
    CActorCharacter* defender = GetDefender();
    if (attacker == nullptr) return false;
    auto ask = [&](CRollRequest& request, CActorCharacter* subject) {
        request.MarkAsked();
        attacker->SetRulesSubject(subject);
    };
    if (m_pFoulAppearanceRoll->IsToRoll() && m_bFrenzySecondBlock && IsRulesVersionAbove(2, 0, 0, 6)) {
        ask(*m_pFoulAppearanceRoll, attacker);
        return attacker->PushStateThrowDiceFoulAppearance();
    }
    if (m_pDauntlessRoll->IsToRoll()) {
        ask(*m_pDauntlessRoll, attacker);
        return attacker->PushStateThrowDiceDauntless();
    }
    if (m_pChainsawRoll->IsToRoll()) {
        attacker->UseSkill(SKILL_CHAINSAW);
        m_bChainsawUsed = true;
        if (IsBlitzer(attacker))
            attacker->SetSquaresMoved(
                static_cast<uint8_t>(attacker->GetSquaresMoved() + attacker->GetRemainingMovesWithGoingForIt()));
        ask(*m_pChainsawRoll, attacker);
        return attacker->PushStateThrowDiceChainsaw();
    }
    if (m_pBlockRoll->IsToRoll()) {
        ask(*m_pBlockRoll, attacker);
        return attacker->PushStateThrowDiceBlock();
    }
    if (m_pCrowdInjuryRoll->IsToRoll()) {
        CActorCharacter* victim = m_pCrowdVictim != nullptr ? m_pCrowdVictim : FindCrowdVictim();
        if (victim == defender) m_pDefenderArmourRoll->Reset();
        ask(*m_pCrowdInjuryRoll, victim);
        return attacker->PushStateThrowDiceInjury();
    }
    if (m_pAttackerArmourRoll->IsToRoll()) {
        ApplyClaw(attacker, defender);
        ask(*m_pAttackerArmourRoll, attacker);
        return attacker->PushStateThrowDiceArmor();
    }
    if (m_pAttackerInjuryRoll->IsToRoll()) {
        ask(*m_pAttackerInjuryRoll, attacker);
        return attacker->PushStateThrowDiceInjury();
    }
    if (m_pDefenderArmourRoll->IsToRoll() && defender != nullptr) {
        ApplyClaw(defender, attacker);
        if (attacker->CanUseSkill(SKILL_CHAINSAW, true)) CDiceLinks::SetChainsawArmourMark(defender, true);
        ask(*m_pDefenderArmourRoll, defender);
        return attacker->PushStateThrowDiceArmor();
    }
    if (m_pDefenderInjuryRoll->IsToRoll() && defender != nullptr) {
        ask(*m_pDefenderInjuryRoll, defender);
        return attacker->PushStateThrowDiceInjury();
    }
    return false;
}

bool CStateCharacterBlockAction::FinishBlockResult() {
    CActorCharacter* attacker = GetCharacter();
    CActorCharacter* defender = GetDefender();
    if (attacker == nullptr || defender == nullptr) return false;
    attacker->SetRulesSubject(nullptr);
    // 1. The crowd loves a knock-down.
    if (m_iBlockResult == FACE_ATTACKER_DOWN) CDiceLinks::AddPublicEvent(defender->GetTeam(), 7);
    else if (m_iBlockResult == FACE_DEFENDER_DOWN) CDiceLinks::AddPublicEvent(attacker->GetTeam(), 7);

    switch (m_iBlockResult) {
    case FACE_NONE:
        // 2. A stab or a chainsaw: no face.
        if (m_iChainsawResult == 1 && m_iDefenderArmourResult == 1) {
            defender->ApplyInjury(attacker, m_iDefenderInjuryResult, false, true);
        } else if (m_iChainsawResult == 0 && m_iAttackerArmourResult == 1) {
            attacker->ApplyInjury(attacker, m_iAttackerInjuryResult, false, true);
        } else if (m_bStabUsed && m_iDefenderArmourResult == 1) {
            if (IsRulesVersionAbove(1, 1, 3, 3)) defender->GetStatus()->m_bStabbed = true;
            defender->KnockDown(attacker, m_iDefenderArmourResult, m_iDefenderInjuryResult, true);
        }
        break;
    case FACE_ATTACKER_DOWN:
        // 3. After a lost real-time fight the attacker is pushed away first.
        if (m_iFightResult == 1 && !m_bAttackerPushed) {
            m_bAttackerPushed = true;
            attacker->PushStateChoosePushDestination();
            return true;
        }
        if (m_bAttackerPushed) ApplyPushChainCells();
        attacker->KnockDown(defender, m_iAttackerArmourResult < 0 ? 0 : m_iAttackerArmourResult,
                            m_iAttackerInjuryResult, true);
        break;
    case FACE_BOTH_DOWN:
        // 4. Each that rolled armour goes down; Wrestle lays both prone.
        if (m_bWrestleUsed) {
            attacker->GetStatus()->SetStatus(STATUS_KNOCKED_DOWN);
            defender->GetStatus()->SetStatus(STATUS_KNOCKED_DOWN);
            if (CActorBall::IsCarrier(attacker)) CDiceLinks::CauseTurnOver(attacker, 0);
        } else {
            if (m_pAttackerArmourRoll->HasResult() || m_iAttackerArmourResult == 1)
                attacker->KnockDown(defender, std::max(0, m_iAttackerArmourResult), m_iAttackerInjuryResult, true);
            if (m_pDefenderArmourRoll->HasResult() || m_iDefenderArmourResult == 1)
                defender->KnockDown(attacker, std::max(0, m_iDefenderArmourResult), m_iDefenderInjuryResult, true);
        }
        break;
    case FACE_PUSHED:
    case FACE_DEFENDER_STUMBLES:
    case FACE_DEFENDER_DOWN:
        // 5. and 6. The defender goes down where it stands, then the push.
        if (m_iBlockResult != FACE_PUSHED && defender != m_pCrowdVictim)
            defender->KnockDown(attacker, std::max(0, m_iDefenderArmourResult), m_iDefenderInjuryResult, true);
        if (IsJuggernautBlitzer(attacker) || !defender->CanUseSkill(SKILL_STAND_FIRM, true)) ApplyPushChainCells();
        break;
    default: break;
    }

    // 7. A carrier that went down or into the crowd loses the ball.
    const CActorMatch* match = CActorMatch::GetCurrent();
    if (const CActorBall* ball = match != nullptr ? match->GetBall(false) : nullptr) {
        CActorCharacter* carrier = ball->GetCarrier();
        if (carrier != nullptr && (carrier == attacker || carrier == defender || carrier == m_pCrowdVictim) &&
            (carrier->GetStatus()->GetStatus() != STATUS_OK || carrier == m_pCrowdVictim))
            CDiceLinks::LooseBallOf(carrier, carrier == m_pCrowdVictim);
    }
    // 8. Back to the characters' own values.
    RestoreCharacteristics();
    CDiceLinks::SetChainsawArmourMark(attacker, false);
    CDiceLinks::SetChainsawArmourMark(defender, false);
    attacker->SetSkillActivated(SKILL_MIGHTY_BLOW, false);
    defender->SetSkillActivated(SKILL_MIGHTY_BLOW, false);
    return false;
}

void CStateCharacterBlockAction::ApplyPushChainCells() {
    CActorCharacter* attacker = GetCharacter();
    CActorCharacter* defender = GetDefender();
    if (attacker == nullptr || defender == nullptr) return;
    CCell* defenderCell = defender->GetCell();
    // The first pushed character is the defender (the attacker after a lost
    // real-time fight); then the occupant of each chain entry in turn.
    std::vector<CActorCharacter*> pushed;
    pushed.push_back(m_bAttackerPushed ? attacker : defender);
    for (size_t i = 0; i + 1 < m_vPushChain.size(); ++i) {
        CCell* cell = m_vPushChain[i];
        auto* occupant = CActorCharacter::OnCell(cell);
        if (occupant == nullptr) break;
        pushed.push_back(occupant);
    }
    m_vPushedCharacters.clear();
    for (size_t i = std::min(pushed.size(), m_vPushChain.size()); i-- > 0;) {
        CActorCharacter* character = pushed[i];
        CCell* to = m_vPushChain[i];
        if (to == nullptr) {
            // Into the crowd with the block's crowd injury roll; its body
            // is carried to the crowd target by the step, and its idle state
            // takes it to its zone once the block lets it go.
            CDiceLinks::CauseTurnOver(character, 0);
            character->SetOccupiedCell(nullptr);
            character->SetCell(nullptr);
            character->m_afMoveOutPoint[0] = m_vCrowdTarget[0];
            character->m_afMoveOutPoint[1] = m_vCrowdTarget[1];
            character->SetBaseSpeed(character->m_fRunSpeed);
            character->GetStatus()->m_bCrowd = true;
            character->ApplyCrowdInjury(std::max(0.0f, m_pCrowdInjuryRoll->m_fValue));
            m_pCrowdVictim = character;
            continue;
        }
        character->SetOccupiedCell(to);
        character->SetNextPathCell(to);
        character->SetDestinationCell(to);
        character->SetBaseSpeed(character->m_fRunSpeed);
        m_vPushedCharacters.push_back(character);
    }
    if (!m_bAttackerPushed && (m_bFollowUp || attacker->CanUseSkill(SKILL_BALL_CHAIN, true)) && defenderCell != nullptr &&
        defenderCell->GetOccupant() == nullptr) {
        m_bFollowUp = true;
        attacker->SetOccupiedCell(defenderCell);
        attacker->SetNextPathCell(defenderCell);
        attacker->SetDestinationCell(defenderCell);
        attacker->SetBaseSpeed(attacker->m_fRunSpeed);
        m_bFollowUpMoving = true;
    }
}

void CStateCharacterBlockAction::RestoreCharacteristics() {
    CActorCharacter* attacker = GetCharacter();
    if (attacker != nullptr) {
        CCharacteristics& data = attacker->GetCharacteristics();
        if (data.m_fBuffST != m_fAttackerStrength || data.m_fBuffAV != m_fAttackerArmour) {
            data.m_fBuffST = m_fAttackerStrength;
            data.m_fBuffAV = m_fAttackerArmour;
            PostAttributesChanged(attacker);
        }
    }
    if (m_bDefenderSaved && m_pSavedDefender != nullptr) {
        CCharacteristics& data = m_pSavedDefender->GetCharacteristics();
        if (data.m_fBuffST != m_fDefenderStrength || data.m_fBuffAV != m_fDefenderArmour) {
            data.m_fBuffST = m_fDefenderStrength;
            data.m_fBuffAV = m_fDefenderArmour;
            PostAttributesChanged(m_pSavedDefender);
        }
    }
}

} // namespace KR
