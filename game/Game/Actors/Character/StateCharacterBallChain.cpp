// Ball and chain (the random walk and the push of a lying player) and Piling
// On, with their entry operations and the computer's piling-on judgement.

#include "game/Game/Actors/Character/StateCharacterBallChain.h"

#include <cstdlib>
#include <string>

#include "game/Gfx/AnimManager.h"
#include "Sdk/App/StateMachine/StateMachine.h"
#include "Sdk/Common/Log.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/AnimationKeyTimes.h"
#include "game/Game/Actors/Character/DiceLinks.h"
#include "game/Game/Actors/Character/StateCharacterOutOfField.h"
#include "game/Game/Actors/Character/StateCharacterPush.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/PlayerTeam/StatePlayerTeamChoice.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/CharacteristicScales.h"
#include "game/Game/Match/MatchRulesHost.h"
#include "game/Game/Match/RandomMersenneTwister.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Match/Skills.h"

SDK_IMPLEMENT_CLASS(KR::CStateCharacterMoveBallnChainRT, "CStateCharacterMoveBallnChainRT",
                    &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterPushWithBallAndChains, "CStateCharacterPushWithBallAndChains",
                    &KR::CStateCharacterShadowable::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterPilingOn, "CStateCharacterPilingOn", &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterPilingOnTT, "CStateCharacterPilingOnTT", &KR::CStateCharacterPilingOn::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterPilingOnRT, "CStateCharacterPilingOnRT", &KR::CStateCharacterPilingOn::GetClassDesc())

namespace KR {

bool CActorCharacter::PushStateMoveBallnChainRT() { return PushStateTo<CStateCharacterMoveBallnChainRT>(); }
bool CActorCharacter::PushStatePushWithBallAndChains() { return PushStateTo<CStateCharacterPushWithBallAndChains>(); }

namespace {

bool BallChainCanUse(const CActorCharacter* character, int32_t skill) {
    const CSkillsManager* skills = character != nullptr ? character->GetSkills() : nullptr;
    return skills != nullptr && skills->CanUseSkill(skill, true);
}

bool BallChainIsSwitchedOn(const CActorCharacter* character, int32_t skill) {
    const CSkillsManager* skills = character != nullptr ? character->GetSkills() : nullptr;
    return skills != nullptr && skills->IsSkillActivated(skill);
}

bool BallChainMatchStopsAll() {
    const CActorMatch* match = CActorMatch::GetCurrent();
    return match != nullptr && CStateCharacter::IsKindOfName(match->GetCurrentState(), "CStateMatchStopAllCharacters");
}

CActorBall* BallChainGetBall() {
    const CActorMatch* match = CActorMatch::GetCurrent();
    return match != nullptr ? match->GetBall(false) : nullptr;
}

// Lets a character's current state go: a state above the resting one is
// popped (queued); a character resting in Idle enters Idle again (queued),
// so that its Enter settles what changed (a crowd mark, a status).
void BallChainReleaseState(CActorCharacter* character) {
    if (character == nullptr) return;
    Sdk::CState* current = character->GetCurrentState();
    if (current == nullptr) return;
    if (Sdk::IsKindOf<CStateCharacterIdle>(current)) character->PostChangeStateIdle();
    else character->PostPopState(current);
}

} // namespace

// ============================================================================
// The computer's piling-on judgement
// ============================================================================

bool AIDecidePilingOn(const CActorCharacter* piler, const CActorCharacter* victim) {
    if (piler == nullptr || victim == nullptr) return false;
    if (CActorBall::IsCarrier(piler) || victim->GetStatus()->GetStatus() == STATUS_DEAD) return false;
    const CActorBall* ball = BallChainGetBall();
    if (piler->GetCell() == nullptr || ball == nullptr || ball->GetCell() == nullptr) return false;
    if (CCell::GetStepDistance(*piler->GetCell(), *ball->GetCell()) <= 3) return false;
    const CActorTeam* own = piler->GetTeam();
    const CActorTeam* other = victim->GetTeam();
    if (other == nullptr || other->CountCharactersInZone(CActorTeam::ZONE_PITCH) == 0) return true;
    return own != nullptr &&
           own->CountCharactersInZone(CActorTeam::ZONE_PITCH) >= other->CountCharactersInZone(CActorTeam::ZONE_PITCH);
}

// ============================================================================
// The random walk
// ============================================================================

CStateCharacterMoveBallnChainRT::CStateCharacterMoveBallnChainRT() = default;
CStateCharacterMoveBallnChainRT::~CStateCharacterMoveBallnChainRT() = default;

void CStateCharacterMoveBallnChainRT::ClearFields() {
    m_pNextCell = nullptr;
    m_iStepsLeft = 0;
    m_iDirection = DIRECTION_NONE;
    m_bMoved = false;
    m_bStarted = false;
    m_bBlocked = false;
}

bool CStateCharacterMoveBallnChainRT::OnInit() {
    ClearFields();
    return CStateCharacter::OnInit();
}

bool CStateCharacterMoveBallnChainRT::Release() {
    ClearFields();
    return CStateCharacter::Release();
}

void CStateCharacterMoveBallnChainRT::PostOwnPop() {
    if (Sdk::CStateMachine* owner = GetOwner()) owner->PostPopState(this);
}

int32_t CStateCharacterMoveBallnChainRT::ComputeDirection(int x, int y, int tx, int ty) {
    const int dx = tx - x;
    const int dy = ty - y;
    if (std::abs(dy) >= std::abs(dx)) return dy > 0 ? DIRECTION_UP_Y : DIRECTION_DOWN_Y;
    return dx > 0 ? DIRECTION_UP_X : DIRECTION_DOWN_X;
}

void CStateCharacterMoveBallnChainRT::CollectCandidates(const CCell* cell, int32_t direction,
                                                         std::vector<SLurchCandidate>& out) {
    out.clear();
    if (cell == nullptr || direction < DIRECTION_UP_Y || direction > DIRECTION_DOWN_X) return;
    // The three squares ahead, as offsets from the cell, in their fixed order.
    static const int kOffsets[4][3][2] = {
        {{-1, +1}, {0, +1}, {+1, +1}},
        {{+1, -1}, {+1, 0}, {+1, +1}},
        {{-1, -1}, {0, -1}, {+1, -1}},
        {{-1, -1}, {-1, 0}, {-1, +1}},
    };
    const CActorMatch* match = CActorMatch::GetCurrent();
    const SPitchPoint centre = cell->GetCentre();
    for (const auto& offset : kOffsets[direction]) {
        const int x = cell->GetX() + offset[0];
        const int y = cell->GetY() + offset[1];
        SLurchCandidate candidate;
        if (x >= 0 && x < GetFieldCellCountX() && y >= 0 && y < GetFieldCellCountY()) {
            CCell* square = match != nullptr ? match->GetCell(static_cast<uint8_t>(x), static_cast<uint8_t>(y)) : nullptr;
            if (square == nullptr) continue;
            const IMatchCharacter* occupant = square->GetOccupant();
            if (occupant != nullptr && occupant->GetStatus()->m_bBusy) continue;
            candidate.pCell = square;
        } else {
            candidate.afPoint[0] = centre.x + kOffPitchStep * static_cast<float>(offset[0]);
            candidate.afPoint[1] = centre.y + kOffPitchStep * static_cast<float>(offset[1]);
        }
        out.push_back(candidate);
    }
}

int32_t CStateCharacterMoveBallnChainRT::CountLurches(const CActorCharacter* character) {
    if (character == nullptr) return 0;
    if (CActorCharacter::IsRealTimeMatch())
        return RatingToStars(character->GetCharacteristics().GetTotalMA());
    if (IsRulesAbove_1_0_1_7()) return character->GetRemainingMovesWithGoingForIt() != 0 ? 1 : 0;
    int32_t moves = character->GetRemainingMoves();
    if (moves == 0 && character->GetRemainingMovesWithGoingForIt() != 0) moves = 1;
    return moves;
}

void CStateCharacterMoveBallnChainRT::StartWalk(CActorCharacter* character) {
    m_bStarted = true;
    const CCell* from = character->GetCell();
    const CCell* to = character->GetDestinationCell();
    m_iDirection = to != nullptr ? ComputeDirection(from->GetX(), from->GetY(), to->GetX(), to->GetY()) : DIRECTION_NONE;
    m_iStepsLeft = m_iDirection != DIRECTION_NONE ? CountLurches(character) : 0;
}

void CStateCharacterMoveBallnChainRT::ChooseLurch(CActorCharacter* character) {
    m_bMoved = false;
    m_bBlocked = false;
    m_pNextCell = nullptr;
    std::vector<SLurchCandidate> candidates;
    CollectCandidates(character->GetCell(), m_iDirection, candidates);
    if (candidates.empty()) {
        m_bBlocked = true;
        return;
    }
    m_bMoved = true;
    CRandomMersenneTwister* random = GetMatchRandom();
    const size_t index = random != nullptr ? static_cast<size_t>(random->NextRaw() % candidates.size()) : 0;
    const SLurchCandidate& chosen = candidates[index];
    if (chosen.pCell != nullptr) {
        m_pNextCell = chosen.pCell;
    } else {
        character->m_afMoveOutPoint[0] = chosen.afPoint[0];
        character->m_afMoveOutPoint[1] = chosen.afPoint[1];
    }
}

void CStateCharacterMoveBallnChainRT::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    CActorCharacter* character = GetCharacter();
    if (character == nullptr || BallChainMatchStopsAll()) return;
    const bool realTime = CActorCharacter::IsRealTimeMatch();

    if (IsRulesVersionAbove(1, 0, 0, 8)) {
        character->SetActionTarget(nullptr);
        // The turn is being ended: a turnover of the turn stops the walk.
        const CActorMatch* match = CActorMatch::GetCurrent();
        if (!realTime && match != nullptr && match->GetTurnoverTeam() >= 0) {
            PostOwnPop();
            return;
        }
    }
    CCharacterStatus* status = character->GetStatus();
    if (status->GetStatus() != STATUS_OK || character->GetCell() == nullptr) {
        PostOwnPop();
        return;
    }
    if (!m_bStarted) StartWalk(character);
    if (m_iStepsLeft <= 0) {
        character->SetDestinationCell(nullptr);
        character->SetActionTarget(nullptr);
        PostOwnPop();
        return;
    }
    ChooseLurch(character);
    if (!m_bMoved || m_bBlocked) {
        PostOwnPop();
        return;
    }

    status->m_bBusy = true;
    if (m_pNextCell == nullptr) {
        // Off the pitch: the walk ends in the crowd.
        character->PostChangeStateMoveOutOfField();
        return;
    }
    --m_iStepsLeft;
    auto* occupant = CActorCharacter::OnCell(m_pNextCell);
    if (occupant == nullptr) {
        character->SetDestinationCell(m_pNextCell);
        if (!realTime) {
            character->ClearPath();
            character->SetPathCell(0, m_pNextCell);
        }
        character->PostPushStateMove();
        return;
    }
    if (character->CanBlock(occupant)) {
        if (IsRulesVersionAbove(1, 0, 0, 9)) status->m_bBusy = true;
        character->SetPassReceiver(occupant);
        character->SetDestinationCell(nullptr);
        character->SetCurrentActionKind(ACTION_BLOCK);
        if (realTime) character->ChangeStateActionOnTarget();
        else character->PushStateActionOnTarget();
        return;
    }
    if (character->CanPushWithBallAndChain(occupant)) {
        if (IsRulesVersionAbove(1, 0, 0, 9)) status->m_bBusy = true;
        character->SetPassReceiver(occupant);
        character->SetDestinationCell(nullptr);
        character->SetCurrentActionKind(ACTION_BALL_AND_CHAIN_PUSH);
        if (realTime) character->PostChangeStateTo<CStateCharacterPushWithBallAndChains>();
        else character->PushStatePushWithBallAndChains();
        return;
    }
    character->SetDestinationCell(nullptr);
    character->SetActionTarget(nullptr);
    PostOwnPop();
}

void CStateCharacterMoveBallnChainRT::Exit(Sdk::CState* next) {
    if (CActorCharacter* character = GetCharacter())
        if (!IsRulesVersionAbove(1, 0, 0, 9)) character->GetStatus()->m_bBusy = false;
    CStateCharacter::Exit(next);
}

// ============================================================================
// The push of a lying player
// ============================================================================

CStateCharacterPushWithBallAndChains::CStateCharacterPushWithBallAndChains() = default;
CStateCharacterPushWithBallAndChains::~CStateCharacterPushWithBallAndChains() = default;

void CStateCharacterPushWithBallAndChains::ClearFields() {
    m_iArmorResult = -1;
    m_iInjuryResult = -1;
    m_bPushDone = false;
    m_bFirstEnter = true;
}

bool CStateCharacterPushWithBallAndChains::OnInit() {
    if (!CStateCharacterShadowable::OnInit()) return false;
    ClearFields();
    m_pArmorRoll = std::make_unique<CRollRequest>();
    m_pArmorRoll->Want();
    m_pInjuryRoll = std::make_unique<CRollRequest>();
    m_pCrowdInjuryRoll = std::make_unique<CRollRequest>();
    const CActorCharacter* pusher = GetCharacter();
    SetStartCell(pusher != nullptr ? pusher->GetCell() : nullptr);
    return true;
}

bool CStateCharacterPushWithBallAndChains::Release() {
    m_pArmorRoll.reset();
    m_pInjuryRoll.reset();
    m_pCrowdInjuryRoll.reset();
    ClearFields();
    return CStateCharacterShadowable::Release();
}

void CStateCharacterPushWithBallAndChains::PostOwnPop() {
    if (Sdk::CStateMachine* owner = GetOwner()) owner->PostPopState(this);
}

void CStateCharacterPushWithBallAndChains::ComputeCrowdPoint(const float origin[2], const float victimCentre[2],
                                                            float out[2]) {
    const float push[2] = {victimCentre[0] - origin[0], victimCentre[1] - origin[1]};
    out[0] = victimCentre[0] + push[0];
    out[1] = victimCentre[1] + push[1];
    if (IsPositionOutsideField(out)) return;
    // Still on the pitch: moved on along the axis the push has no part of
    // (the first axis for a push along the second), else along the second.
    float& coordinate = push[0] == 0.0f ? out[0] : out[1];
    coordinate += coordinate >= 0.0f ? 2.0f : -2.0f;
}

void CStateCharacterPushWithBallAndChains::TakePushChain(CActorCharacter* pusher, const Sdk::CState* previous) {
    const auto* choice = static_cast<const CStateCharacterChoosePushDestination*>(previous);
    m_vPushChain = choice->GetPushChain();
    const bool crowd = choice->IsCrowdPush() || (!m_vPushChain.empty() && m_vPushChain.back() == nullptr);
    if (!crowd) return;
    // A push into the crowd with no cell chosen: the target itself goes.
    if (m_vPushChain.empty()) m_vPushChain.push_back(nullptr);
    CActorCharacter* target = pusher->GetActionTarget();
    const CCell* origin = nullptr;
    if (m_vPushChain.size() > 1) {
        const size_t last = m_vPushChain.size() - 2;
        CCell* victimCell = m_vPushChain[last];
        m_pCrowdVictim = CActorCharacter::OnCell(victimCell);
        origin = last == 0 ? (target != nullptr ? target->GetCell() : nullptr) : m_vPushChain[last - 1];
        if (m_pCrowdVictim != nullptr && !Sdk::IsKindOf<CStateCharacterIdle>(m_pCrowdVictim->GetCurrentState()))
            BallChainReleaseState(m_pCrowdVictim);
        if (m_pCrowdVictim != nullptr) m_pCrowdVictim->StopWhereItStands();
    } else {
        m_pCrowdVictim = target;
        origin = pusher->GetCell();
    }
    if (m_pCrowdVictim == nullptr || m_pCrowdVictim->GetCell() == nullptr || origin == nullptr) {
        m_pCrowdVictim = nullptr;
        return;
    }
    m_pCrowdInjuryRoll->Want();
    const SPitchPoint from = origin->GetCentre();
    const SPitchPoint centre = m_pCrowdVictim->GetCell()->GetCentre();
    const float originPoint[2] = {from.x, from.y};
    const float victimPoint[2] = {centre.x, centre.y};
    ComputeCrowdPoint(originPoint, victimPoint, m_vCrowdTarget);
}

bool CStateCharacterPushWithBallAndChains::ReadRoll(CActorCharacter* pusher, const Sdk::CState* previous) {
    CActorCharacter* target = pusher->GetActionTarget();
    if (m_pArmorRoll->TakeResult(previous)) {
        if (target != nullptr) m_iArmorResult = target->EvaluateArmour(m_pArmorRoll->m_fValue);
        if (m_iArmorResult == 1) m_pInjuryRoll->Want();
        return true;
    }
    if (m_pInjuryRoll->TakeResult(previous)) {
        if (target != nullptr) {
            m_iInjuryResult = target->EvaluateInjury(m_pInjuryRoll->m_fValue, true);
            if (m_iArmorResult == 1) {
                const bool older = !IsRulesAbove_1_0_1_7();
                target->ApplyInjury(pusher, m_iInjuryResult, older, older);
            }
        }
        return true;
    }
    // The crowd's injury die is kept for the move of the chain.
    return m_pCrowdInjuryRoll->TakeResult(previous);
}

bool CStateCharacterPushWithBallAndChains::PushNextRoll(CActorCharacter* pusher) {
    CActorCharacter* target = pusher->GetActionTarget();
    if (target != nullptr && m_pCrowdVictim != target && m_pArmorRoll->IsToRoll()) {
        m_pArmorRoll->MarkAsked();
        pusher->SetRulesSubject(target);
        pusher->PushStateThrowDiceArmor();
        return true;
    }
    if (target != nullptr && m_pInjuryRoll->IsToRoll()) {
        m_pInjuryRoll->MarkAsked();
        pusher->SetRulesSubject(target);
        pusher->PushStateThrowDiceInjury();
        return true;
    }
    if (m_pCrowdVictim != nullptr && m_pCrowdInjuryRoll->IsToRoll()) {
        m_pCrowdInjuryRoll->MarkAsked();
        pusher->SetRulesSubject(m_pCrowdVictim);
        pusher->PushStateThrowDiceInjury();
        return true;
    }
    return false;
}

void CStateCharacterPushWithBallAndChains::MoveChain(CActorCharacter* pusher) {
    CActorCharacter* target = pusher->GetActionTarget();
    CCell* targetCell = target != nullptr ? target->GetCell() : nullptr;
    for (size_t i = m_vPushChain.size(); i-- > 0;) {
        CActorCharacter* mover = target;
        if (i > 0) {
            CCell* from = m_vPushChain[i - 1];
            mover = CActorCharacter::OnCell(from);
        }
        if (mover == nullptr) continue;
        if (mover == m_pCrowdVictim) {
            // The crowd takes it: its cell is freed and its zone set.
            m_pCrowdVictim->ApplyCrowdInjury(m_pCrowdInjuryRoll->m_fValue);
            m_pCrowdVictim->SetBaseSpeed(m_pCrowdVictim->m_fRunSpeed);
            continue;
        }
        CCell* cell = m_vPushChain[i];
        if (cell == nullptr || cell->GetOccupant() != nullptr) continue;
        mover->UpdateIdleTackleZone(false);
        mover->SetOccupiedCell(cell);
        mover->SetNextPathCell(cell);
        mover->UpdateIdleTackleZone(true);
        mover->SetBaseSpeed(mover->m_fRunSpeed);
        m_vPushedCharacters.push_back(mover);
    }
    if (targetCell != nullptr && targetCell->GetOccupant() == nullptr) {
        pusher->LookAtCell(targetCell);
        pusher->SetNextPathCell(targetCell);
        pusher->SetOccupiedCell(targetCell);
    }
    pusher->SetBaseSpeed(pusher->m_fRunSpeed);
    pusher->PlayAnimationByName("RunWithoutBall");
    // No block animation holds the step; the pusher follows into the
    // target's cell (the shadowing offer comes first).
    m_iAnimationTime = 0;
    m_bFollowUp = pusher->GetCell() == targetCell;
    m_bPushDone = true;
}

void CStateCharacterPushWithBallAndChains::Enter(Sdk::CState* previous) {
    // The shadowable base's own Enter ends an action: the push keeps only
    // the character state's.
    CStateCharacter::Enter(previous);
    CActorCharacter* pusher = GetCharacter();
    if (pusher == nullptr || m_pArmorRoll == nullptr) return;
    if (IsRulesVersionAbove(1, 0, 1, 2) && !CActorCharacter::IsRealTimeMatch() &&
        Sdk::IsKindOf<CStateCharacterMoveBallnChainRT>(previous))
        ++pusher->m_uiSquaresMoved;
    // A shadowing decision came back: the step goes on.
    if (TakeShadowingChoice(previous)) return;

    CActorCharacter* target = pusher->GetActionTarget();
    if (pusher->GetStatus()->GetStatus() != STATUS_OK) {
        if (target != nullptr && Sdk::IsKindOf<CStateCharacterWaitAction>(target->GetCurrentState()))
            target->PostPopState(target->GetCurrentState());
        PostOwnPop();
        return;
    }
    if (m_bFirstEnter) {
        m_bFirstEnter = false;
        if (target == nullptr || !pusher->PushStateChoosePushDestination()) PostOwnPop();
        return;
    }
    if (Sdk::IsKindOf<CStateCharacterChoosePushDestination>(previous)) {
        TakePushChain(pusher, previous);
    } else if (Sdk::IsKindOf<CStateCharacterThrowDice>(previous)) {
        ReadRoll(pusher, previous);
    }
    if (PushNextRoll(pusher)) return;
    pusher->SetRulesSubject(nullptr);
    if (!m_bPushDone) MoveChain(pusher);
}

bool CStateCharacterPushWithBallAndChains::Step(int32_t dt) {
    CActorCharacter* pusher = GetCharacter();
    if (pusher == nullptr || !m_bPushDone) return true;
    // The pushed characters, the crowd victim's body and the pusher move
    // (a loose ball where a pushed character arrives rebounds).
    if (!StepPushedCharacters(dt)) return true;
    if (pusher->GetCell() != nullptr && !pusher->IsAtCell(pusher->GetCell())) return true;

    // The pusher stands on its cell: the pushed ones are put on theirs.
    SendShadowerToStartCell();
    for (CActorCharacter* moved : m_vPushedCharacters) {
        if (CCell* cell = moved->GetCell()) {
            const SPitchPoint centre = cell->GetCentre();
            moved->SetPosition2D(centre.x, centre.y);
        }
        moved->SetBaseSpeed(0.0f);
    }
    CActorCharacter* target = pusher->GetActionTarget();
    if (m_pCrowdVictim != nullptr) {
        m_pCrowdVictim->SetPosition2D(m_vCrowdTarget[0], m_vCrowdTarget[1]);
        m_pCrowdVictim->GetStatus()->m_bCrowd = true;
        BallChainReleaseState(m_pCrowdVictim);
    }
    if (target != nullptr && target != m_pCrowdVictim) BallChainReleaseState(target);
    pusher->SetBaseSpeed(0.0f);
    PostOwnPop();
    return true;
}

void CStateCharacterPushWithBallAndChains::Exit(Sdk::CState* next) {
    CActorCharacter* pusher = GetCharacter();
    if (pusher != nullptr && Sdk::IsKindOf<CStateCharacterIdle>(next)) {
        pusher->SetActionTarget(nullptr);
        pusher->SetDestinationCell(nullptr);
        if (m_pShadower != nullptr) {
            m_pShadower->SetFollowingForMoves(false);
            m_pShadower = nullptr;
        }
    }
    CStateCharacterShadowable::Exit(next);
}

// ============================================================================
// Piling On
// ============================================================================

CStateCharacterPilingOn::CStateCharacterPilingOn() = default;
CStateCharacterPilingOn::~CStateCharacterPilingOn() = default;

void CStateCharacterPilingOn::ClearFields() {
    m_bDecided = false;
    m_bJudged = false;
    m_bApplied = false;
    m_iArmorResult = -1;
    m_iInjuryResult = -1;
    m_fVictimArmour = -1.0f;
    m_iAnimTimeLeft = -1;
    m_abBlockFlags[0] = m_abBlockFlags[1] = 0;
}

bool CStateCharacterPilingOn::OnInit() {
    ClearFields();
    m_pArmorRoll = std::make_unique<CRollRequest>();
    m_pInjuryRoll = std::make_unique<CRollRequest>();
    if (const CActorCharacter* victim = GetVictim()) m_fVictimArmour = victim->GetCharacteristics().m_fBaseAV;
    return CStateCharacter::OnInit();
}

bool CStateCharacterPilingOn::Release() {
    m_pArmorRoll.reset();
    m_pInjuryRoll.reset();
    ClearFields();
    return CStateCharacter::Release();
}

CActorCharacter* CStateCharacterPilingOn::GetVictim() const {
    const CActorCharacter* piler = GetCharacter();
    return piler != nullptr ? piler->GetActionTarget() : nullptr;
}

void CStateCharacterPilingOn::PostOwnPop() {
    if (Sdk::CStateMachine* owner = GetOwner()) owner->PostPopState(this);
}

void CStateCharacterPilingOn::WantRolls(const CActorCharacter* victim) {
    if (victim != nullptr && victim->GetStatus()->GetStatus() == STATUS_KNOCKED_DOWN) {
        m_pArmorRoll->Want();
    } else {
        m_iArmorResult = 1;
        m_pInjuryRoll->Want();
    }
}

bool CStateCharacterPilingOn::StartNextRoll(CActorCharacter* piler) {
    CActorCharacter* victim = GetVictim();
    if (victim == nullptr) return false;
    if (m_pArmorRoll->IsToRoll()) {
        if (BallChainCanUse(piler, SKILL_CLAW)) {
            const int claw = static_cast<int>(piler->GetSkillValue(SKILL_CLAW));
            if (ThresholdStepToPercent(claw) <= victim->GetCharacteristics().GetTotalAV()) {
                piler->UseSkill(SKILL_CLAW);
                victim->GetCharacteristics().m_fBaseAV = ThresholdStepToPercent(claw - 1);
            }
        }
        m_pArmorRoll->MarkAsked();
        piler->SetRulesSubject(victim);
        piler->PushStateThrowDiceArmor();
        return true;
    }
    if (m_pInjuryRoll->IsToRoll()) {
        m_pInjuryRoll->MarkAsked();
        piler->SetRulesSubject(victim);
        piler->PushStateThrowDiceInjury();
        return true;
    }
    return false;
}

void CStateCharacterPilingOn::EnterCommon(Sdk::CState* previous) {
    CActorCharacter* piler = GetCharacter();
    if (piler == nullptr || m_pArmorRoll == nullptr) return;
    if (piler->GetStatus()->GetStatus() != STATUS_OK && !m_bApplied) {
        PostOwnPop();
        return;
    }
    if (const auto* block = Sdk::DynamicCast<CStateCharacterBlockAction>(previous)) {
        m_abBlockFlags[0] = block->IsHornsUsed() ? 1 : 0;
        m_abBlockFlags[1] = block->IsFrenzySecondBlock() ? 1 : 0;
    }
    CActorCharacter* victim = GetVictim();
    if (victim != nullptr && m_pArmorRoll->TakeResult(previous)) {
        m_iArmorResult = victim->EvaluateArmour(m_pArmorRoll->m_fValue);
        if (m_iArmorResult == 1) m_pInjuryRoll->Want();
    } else if (victim != nullptr && m_pInjuryRoll->TakeResult(previous)) {
        m_iInjuryResult = victim->EvaluateInjury(m_pInjuryRoll->m_fValue, true);
    }
    if (StartNextRoll(piler)) return;
    piler->SetRulesSubject(nullptr);
    if (m_bDecided && !m_bApplied) Apply(piler);
}

void CStateCharacterPilingOn::Apply(CActorCharacter* piler) {
    m_bApplied = true;
    CActorCharacter* victim = GetVictim();
    piler->UseSkill(SKILL_PILING_ON);
    piler->GetStatus()->SetStatus(STATUS_KNOCKED_DOWN);
    if (victim != nullptr) victim->KnockDown(piler, m_iArmorResult, m_iInjuryResult, true);

    if (CActorBall* ball = BallChainGetBall()) {
        CActorCharacter* carrier = ball->GetCarrier();
        if (carrier != nullptr && carrier->GetStatus()->GetStatus() != STATUS_OK) CDiceLinks::LooseBallOf(carrier);
        if (carrier == piler) CDiceLinks::CauseTurnOver(piler, 0);
    }

    // The piler crushes the victim (both animations start together).
    piler->PlayOneShotAnimation("CrushGround", -1, 0);
    if (victim != nullptr) {
        const bool down = victim->GetStatus()->GetStatus() == STATUS_KNOCKED_DOWN;
        victim->PlayOneShotAnimation(down ? "HitCrushFallB" : "HitCrushFallF", -1, 0);
    }
    m_iAnimTimeLeft = GetAnimationLength(&AnimSets::CrushGround);

    // Claw lowered the victim's base armour for the roll only.
    if (victim != nullptr && m_fVictimArmour > 0.0f && victim->GetCharacteristics().m_fBaseAV != m_fVictimArmour)
        victim->GetCharacteristics().m_fBaseAV = m_fVictimArmour;
}

bool CStateCharacterPilingOn::Step(int32_t dt) {
    if (!m_bDecided || !m_bApplied || m_iAnimTimeLeft <= 0) return true;
    m_iAnimTimeLeft -= dt;
    if (m_iAnimTimeLeft <= 0) {
        m_iAnimTimeLeft = 0;
        PostOwnPop();
    }
    return true;
}

void CStateCharacterPilingOn::Exit(Sdk::CState* next) {
    CActorCharacter* piler = GetCharacter();
    if (piler != nullptr && IsRulesAbove_1_0_1_7() && BallChainIsSwitchedOn(piler, SKILL_MIGHTY_BLOW))
        piler->SetSkillActivated(SKILL_MIGHTY_BLOW, false);
    // A piling-on left before it was carried out keeps no Claw armour.
    CActorCharacter* victim = GetVictim();
    if (victim != nullptr && m_fVictimArmour > 0.0f && victim->GetCharacteristics().m_fBaseAV != m_fVictimArmour)
        victim->GetCharacteristics().m_fBaseAV = m_fVictimArmour;
    CStateCharacter::Exit(next);
}

// ---- turn-based: the side is asked

void CStateCharacterPilingOnTT::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    CActorCharacter* piler = GetCharacter();
    if (piler != nullptr && !m_bDecided && !m_bJudged && piler->GetStatus()->GetStatus() == STATUS_OK) {
        m_bJudged = true;
        if (CActorTeam* team = piler->GetTeam())
            if (CActorPlayerTeam* side = team->GetPlayerTeam()) side->AskUsePilingOn(false, piler);
    }
    EnterCommon(previous);
}

void CStateCharacterPilingOnTT::TakeAnswer(uint8_t answer) {
    CActorCharacter* piler = GetCharacter();
    if (piler == nullptr || m_pArmorRoll == nullptr) return;
    if (m_bDecided) return;
    if (answer > 1) {
        SDK_LOG(piler->GetLog()).WriteLine("Piling on: answer " + std::to_string(answer) + " refused");
        return;
    }
    SetAnswer(answer);
    m_bDecided = true;
    if (CActorTeam* team = piler->GetTeam()) {
        if (CActorPlayerTeam* side = team->GetPlayerTeam()) {
            Sdk::CState* current = side->GetCurrentState();
            if (Sdk::IsKindOf<CStatePlayerTeamUsePilingOn>(current)) side->PostPopState(current);
        }
    }
    if (answer == 0) {
        PostOwnPop();
        return;
    }
    CActorCharacter* victim = GetVictim();
    if (victim != nullptr && victim->GetStatus()->GetStatus() != STATUS_KNOCKED_DOWN && IsRulesVersionAbove(1, 1, 3, 3)) {
        // The victim's injury hold is given back here, once: the new injury
        // roll takes it again when the victim ends knocked out or injured.
        const int32_t value = victim->GetStatus()->GetStatus();
        if (value == STATUS_KNOCKED_OUT || value == STATUS_INJURED) CDiceLinks::ChangeBallHold(2, -1);
    }
    WantRolls(victim);
    if (!StartNextRoll(piler)) Apply(piler);
}

// ---- real-time: the computer's judgement decides

void CStateCharacterPilingOnRT::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    CActorCharacter* piler = GetCharacter();
    if (piler != nullptr && !m_bJudged) {
        m_bJudged = true;
        CActorCharacter* victim = GetVictim();
        if (AIDecidePilingOn(piler, victim)) {
            m_bDecided = true;
            WantRolls(victim);
        } else {
            // Refused: the piler stays up, no roll is made.
            PostOwnPop();
            return;
        }
    }
    EnterCommon(previous);
}

void CStateCharacterPilingOnRT::Exit(Sdk::CState* next) {
    BallChainReleaseState(GetVictim());
    CStateCharacterPilingOn::Exit(next);
}

} // namespace KR
