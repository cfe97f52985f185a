// The move states of a character and their entry operations.

#include "game/Game/Actors/Character/StateCharacterMove.h"

#include <algorithm>
#include <string>
#include <utility>

#include "Sdk/App/StateMachine/StateMachine.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/AnimationKeyTimes.h"
#include "game/Game/Actors/Character/StateCharacterOrders.h"
#include "game/Game/Actors/Character/StateMsgCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Gui/ActorGui.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMatch.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/GoingForIt.h"
#include "game/Game/Match/MatchRulesHost.h"
#include "game/Game/Match/RandomMersenneTwister.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Match/Skills.h"
#include "game/Game/Scenario/Hooks.h"
#include "game/Gfx/InterpolatedObject.h"
#include "game/Game/Actors/Character/StateCharacterBallChain.h"
#include "game/Game/Actors/Character/StateCharacterBlock.h"
#include "game/Game/Actors/Character/StateCharacterChoices.h"
#include "game/Game/Actors/Character/StateCharacterFoul.h"
#include "game/Game/Actors/Character/StateCharacterTraits.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateCharacterMove, "CStateCharacterMove", &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterMoveTT, "CStateCharacterMoveTT", &KR::CStateCharacterMove::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterMoveRT, "CStateCharacterMoveRT", &KR::CStateCharacterMove::GetClassDesc())

// ---------------------------------------------------------------- entry operations

bool CActorCharacter::PushStateMoveTT() { return PushStateTo<CStateCharacterMoveTT>(); }
bool CActorCharacter::PushStateMoveRT() { return PushStateTo<CStateCharacterMoveRT>(); }
bool CActorCharacter::ChangeStateMoveRT() { return ChangeStateTo<CStateCharacterMoveRT>(); }
bool CActorCharacter::PostChangeStateMoveTT(bool deferred) { return PostChangeStateTo<CStateCharacterMoveTT>(deferred); }
bool CActorCharacter::PostPushStateMove(bool deferred) {
    return EnterFlowState<CStateCharacterMoveTT, CStateCharacterMoveRT>(EStateEntry::PostPush, deferred);
}

// ---------------------------------------------------------------- helpers of the moves

namespace {

// Search steps a stopped character's search may take in one frame.
constexpr int kMoveArrivalSearchSteps = 16;
// The floating text over a real-time character that starts to sprint.
constexpr int32_t kMoveSprintTextId = 486;
constexpr int32_t kMoveSprintTextStyle = 2;

bool MoveMatchStateIs(const char* className) {
    const CActorMatch* match = CActorMatch::GetCurrent();
    return match != nullptr && CStateCharacter::IsKindOfName(match->GetCurrentState(), className);
}

bool MoveStatusOk(const CActorCharacter* character) {
    return character->GetStatus()->GetStatus() == STATUS_OK;
}

bool MoveSkillOn(const CActorCharacter* character, int32_t skill) {
    const CSkillsManager* skills = character->GetSkills();
    return skills != nullptr && skills->IsSkillActivated(skill);
}

bool MoveIsOpponent(const CActorCharacter* a, const CActorCharacter* b) {
    return a->GetTeamIndex() != b->GetTeamIndex();
}

bool MoveIsCarrier(const CActorCharacter* character) {
    const CActorMatch* match = CActorMatch::GetCurrent();
    const CActorBall* ball = match != nullptr ? match->GetBall(false) : nullptr;
    return ball != nullptr && ball->GetCarrier() == character;
}

// The character turns at once to its wanted facing.
void MoveTurnNow(CActorCharacter* character) {
    character->ComputeWantedFacing();
    character->SetOrientation(character->GetTargetOrientation());
}

// The walking animations of the move.
void MovePlayLoop(CActorCharacter* character, const char* name) {
    character->PlayAnimation(FindCharacterAnimation(name));
}

bool MoveAnimationIs(const CActorCharacter* character, const char* name) {
    const CAnimSet* current = character->GetCurrentAnimation();
    return current != nullptr && current == FindCharacterAnimation(name);
}

// A run: the ball carrier's or the plain one, the animation speed following
// the character's speed.
void MovePlayRun(CActorCharacter* character, bool& speedChanged) {
    MovePlayLoop(character, MoveIsCarrier(character) ? "RunWithBall" : "RunWithoutBall");
    const float speed = character->GetCurrentSpeed() / 3.0f;
    if (speed != character->m_fAnimationSpeed) {
        character->m_fAnimationSpeed = speed;
        speedChanged = true;
    }
}

} // namespace

// ---------------------------------------------------------------- common move

CStateCharacterMove::CStateCharacterMove() = default;
CStateCharacterMove::~CStateCharacterMove() = default;

void CStateCharacterMove::ClearFields() {
    m_pFollower = nullptr;
    m_pTentaclesUser = nullptr;
    m_bBallTried = false;
    m_bRecentre = false;
    m_bCellCheckPending = false;
    m_pLeftCell = nullptr;
    m_vCandidates.clear();
    m_bAnimSpeedChanged = false;
}

bool CStateCharacterMove::OnInit() {
    if (!CStateCharacter::OnInit()) return false;
    ClearFields();
    if (CActorCharacter* character = GetCharacter()) {
        m_pLeftCell = character->GetCell();
        // A move checks the tackles of the cells it leaves.
        character->m_bTackleCheck = true;
    }
    return true;
}

bool CStateCharacterMove::Release() {
    if (CActorCharacter* character = GetCharacter()) character->m_bMarkedAsMoving = false;
    ClearFields();
    return CStateCharacter::Release();
}

void CStateCharacterMove::PostOwnPop() {
    if (Sdk::CStateMachine* owner = GetOwner()) owner->PostPopState(this);
}

bool CStateCharacterMove::LeftCellThisFrame() const {
    const CActorCharacter* character = GetCharacter();
    return character != nullptr && character->m_pPreviousCell != nullptr;
}

void CStateCharacterMove::Enter(Sdk::CState* previous) { EnterMove(previous); }

bool CStateCharacterMove::EnterMove(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    CActorCharacter* character = GetCharacter();
    if (character == nullptr) return false;
    if (MoveMatchStateIs("CStateMatchStopAllCharacters")) return false;
    CCharacterStatus* status = character->GetStatus();
    if (IsRealTimeFlow() && status->GetStatus() != STATUS_OK) {
        PostOwnPop();
        return false;
    }

    // Back from the tentacles' choice: the checks that follow it.
    if (IsKindOfName(previous, "CStateCharacterChooseUseTentacles")) {
        m_pTentaclesUser = nullptr;
        if (character->GetLinkedCharacter() == nullptr && RunChecksAfterTentacles(character)) return false;
    }
    // Back from the shadowing choice: the shadower follows, then the tackle.
    if (IsKindOfName(previous, "CStateCharacterChooseUseShadowing")) {
        // The shadower the choice started (its contest has cleared the
        // mover's link by now); the link itself under older choices.
        const auto* choice = Sdk::DynamicCast<CStateCharacterChooseUseShadowing>(previous);
        m_pFollower = choice != nullptr && choice->GetAsked() != nullptr ? choice->GetAsked()
                                                                         : character->GetShadowingOpponent();
        if (m_pFollower != nullptr && m_pFollower->IsFollowingForMoves()) {
            m_pFollower->SetDestinationCell(character->GetCell());
            m_pFollower->SetNextPathCell(character->GetCell());
            if (IsRealTimeFlow()) m_pFollower->PushStateMoveRT();
            else m_pFollower->PushStateMoveTT();
        } else {
            m_pFollower = nullptr;
        }
        m_vCandidates.clear();
        if (CheckTackle(character)) return false;
    }

    character->SetBaseSpeed(character->m_fRunSpeed);
    status->m_bBusy = status->GetStatus() != STATUS_OK;

    if (Sdk::IsKindOf<CStateCharacterActionOnTarget>(previous) || Sdk::IsKindOf<CStateCharacterActionOnMove>(previous) ||
        IsKindOfName(previous, "CStateCharacterSkillsLostControl") || IsKindOfName(previous, "CStateCharacterTripUp") ||
        IsKindOfName(previous, "CStateCharacterMoveBallnChainRT") || IsKindOfName(previous, "CStateCharacterLeap"))
        m_bCellCheckPending = true;

    character->SetBallReactionMode(CActorCharacter::BALL_REACTED);
    character->m_bMarkedAsMoving = true;
    // The pass's throw animation ends at once when the animation engine
    // does not drive it.
    if (const CActorMatch* match = CActorMatch::GetCurrent();
        match != nullptr && match->GetWorldTuning().bAnimEnginePass && IsKindOfName(previous, "CStateCharacterLaunchBall"))
        character->StartAnimationTimer(character->GetCurrentAnimation(), character->GetAnimEndTime());

    CStateMsgMovedCharacter moved;
    moved.SetCharacter(character);
    SendToGameActor(moved);
    ChooseAnimation(character);
    return true;
}

void CStateCharacterMove::Exit(Sdk::CState* next) {
    CActorCharacter* character = GetCharacter();
    if (character != nullptr) {
        character->SetBaseSpeed(0.0f);
        if (m_bAnimSpeedChanged) {
            character->m_fAnimationSpeed = 1.0f;
            m_bAnimSpeedChanged = false;
        }
        const bool toIdle = Sdk::IsKindOf<CStateCharacterIdle>(next);
        if (toIdle || Sdk::IsKindOf<CStateCharacterActionOnTarget>(next) ||
            IsKindOfName(next, "CStateCharacterMoveBallnChainRT")) {
            if (m_pFollower != nullptr) m_pFollower->SetFollowingForMoves(false);
            m_pFollower = nullptr;
            character->m_pLeapFromCell = nullptr;
            character->m_pLeapToCell = nullptr;
            character->SetActionLocked(false);
        }
        if (toIdle) {
            character->ClearPath();
            character->SetDestinationCell(nullptr);
            character->SetActionTarget(nullptr);
        }
        if (next == nullptr || toIdle) character->m_bMarkedAsMoving = false;
    }
    CStateCharacter::Exit(next);
}

void CStateCharacterMove::ChooseAnimation(CActorCharacter* character) {
    const int32_t status = character->GetStatus()->GetStatus();
    if (status == STATUS_KNOCKED_DOWN) {
        MovePlayLoop(character, "WaitFallB");
        return;
    }
    if (status != STATUS_OK) {
        MovePlayLoop(character, "WaitFallF");
        return;
    }
    if (character->GetNextPathCell() == character->GetCell() && character->IsAtCell(character->GetCell())) {
        MovePlayLoop(character, "Breathing");
        return;
    }
    MovePlayRun(character, m_bAnimSpeedChanged);
}

bool CStateCharacterMove::Update(int32_t) {
    CActorCharacter* character = GetCharacter();
    if (character == nullptr) return true;
    const bool cutShort = MoveAnimationIs(character, "Wait") || MoveAnimationIs(character, "Sub") ||
                          MoveAnimationIs(character, "Hit") || MoveAnimationIs(character, "KickGround");
    if (IsAnimationEnded(character) || cutShort) {
        ChooseAnimation(character);
    } else if (character->GetAnimEndTime() < 0 && MoveStatusOk(character)) {
        // A looping animation: the run follows the ball being won or lost.
        ChooseAnimation(character);
    }
    return true;
}

bool CStateCharacterMove::Step(int32_t dt) {
    CActorCharacter* character = GetCharacter();
    if (character == nullptr) return true;
    CCharacterStatus* status = character->GetStatus();
    const bool following = character->IsFollowingForMoves();

    if (!following) {
        // Cell bookkeeping.
        if (CCell* left = character->m_pPreviousCell) {
            m_pLeftCell = left;
            m_bCellCheckPending = true;
            m_bBallTried = false;
            if (character->IsStopCell(character->GetCell())) m_bRecentre = true;
            if (MoveIsCarrier(character)) CreditCarrierStep(character, left);
            if (m_pFollower != nullptr) {
                if (m_pFollower->IsFollowingForMoves() && !m_pFollower->GetStatus()->m_bBusy &&
                    Sdk::IsKindOf<CStateCharacterMove>(m_pFollower->GetCurrentState())) {
                    m_pFollower->SetOccupiedCell(left);
                    m_pFollower->SetDestinationCell(left);
                    m_pFollower->SetNextPathCell(left);
                    if (m_pFollower == character->GetActionTarget()) character->StopWhereItStands();
                } else {
                    m_pFollower->SetFollowingForMoves(false);
                    m_pFollower = nullptr;
                }
            }
        }
        if (CheckGoingForIt(dt)) return true;
    }

    // Walking.
    if (m_bRecentre && !character->IsAtCell(character->GetCell())) {
        if (!character->MoveTowardsCell(dt)) return false;
    } else {
        m_bRecentre = false;
        character->LookAtCell(character->GetWaypointCell());
        if (!character->MoveTowardsWaypoint(dt)) return false;
    }
    if (following) return true;

    if (CheckArrival(character)) return true;
    if (status->GetStatus() != STATUS_OK) return true;

    const CActorMatch* match = CActorMatch::GetCurrent();
    if (m_bCellCheckPending && !m_bRecentre && !status->m_bBusy && character->GetCell() != character->GetNextPathCell() &&
        (match == nullptr || match->AllowsRuleChecks())) {
        m_bCellCheckPending = false;
        if (RunLeaveCellChecks(character)) return true;
    }
    CheckLooseBall(character);
    return true;
}

// The ball carrier's step: the cue of the last rows before the end zone and
// the crowd's credit for every step towards it.
void CStateCharacterMove::CreditCarrierStep(CActorCharacter* character, const CCell* left) {
    const CCell* cell = character->GetCell();
    if (cell == nullptr || left == nullptr) return;
    CActorTeam* team = character->GetTeam();
    if (team == nullptr) return;
    const bool towardsHigh = character->GetTeamSide() == 1;
    if ((towardsHigh && cell->GetY() > left->GetY()) || (!towardsHigh && cell->GetY() < left->GetY()))
        team->GetPublicBar().AddEvent(8);
}

bool CStateCharacterMove::RunLeaveCellChecks(CActorCharacter* character) {
    if (IsRulesVersionAbove(1, 0, 1, 8)) {
        if (CheckLeap(character)) return true;
        if (CheckTentacles(character)) return true;
    } else {
        if (CheckTentacles(character)) return true;
        if (CheckLeap(character)) return true;
    }
    if (CheckShadowing(character)) return true;
    return CheckTackle(character);
}

bool CStateCharacterMove::RunChecksAfterTentacles(CActorCharacter* character) {
    if (!IsRulesVersionAbove(1, 0, 1, 8) && CheckLeap(character)) return true;
    if (CheckShadowing(character)) return true;
    return CheckTackle(character);
}

// The leap is its own state; until it exists the character only marks the
// skill and walks on (the check pushes nothing).
bool CStateCharacterMove::CheckLeap(CActorCharacter* character) {
    if (character->m_pLeapFromCell == nullptr || character->GetCell() != character->m_pLeapFromCell) return false;
    if (IsRulesVersionAbove(1, 1, 3, 3) && character->IsStopped()) return false;
    return false;
}

bool CStateCharacterMove::IsSkillCandidate(const CActorCharacter* mover, const CActorCharacter* opponent,
                                           int32_t skill, bool allowCarrier) {
    if (mover == nullptr || opponent == nullptr || opponent == mover || !MoveIsOpponent(mover, opponent)) return false;
    const CCharacterStatus* status = opponent->GetStatus();
    if (status->GetStatus() != STATUS_OK || status->m_bBusy || status->m_bFollowing) return false;
    if (!opponent->CanUseSkill(skill, true)) return false;
    if (!Sdk::IsKindOf<CStateCharacterIdle>(opponent->GetCurrentState())) return false;
    if (!allowCarrier && MoveIsCarrier(opponent)) return false;
    if (!IsRulesVersionAbove(1, 0, 1, 10) && mover->GetNextPathCell() != nullptr && opponent->GetCell() != nullptr &&
        opponent->GetCell()->IsNeighbour(mover->GetNextPathCell()))
        return false;
    return true;
}

// The strongest candidate is offered the tentacles: the mover stops
// (busy), turns at once and waits in the tentacles choice.
bool CStateCharacterMove::CheckTentacles(CActorCharacter* character) {
    if (IsRulesVersionAbove(1, 0, 1, 10) && character->CanUseSkill(SKILL_BALL_CHAIN, true)) return false;
    const CActorMatch* match = CActorMatch::GetCurrent();
    if (IsRulesVersionAbove(1, 1, 3, 3) && match != nullptr && match->GetPhase() == 9) return false;
    const CCell* cell = character->GetCell();
    if (cell == nullptr) return false;
    CActorCharacter* chosen = nullptr;
    float strongest = 0.0f;
    for (const CCell* next : cell->GetNeighbours()) {
        CActorCharacter* opponent = CActorCharacter::OnCell(next);
        if (!IsSkillCandidate(character, opponent, SKILL_TENTACLES, true)) continue;
        if (IsRulesVersionAbove(1, 1, 3, 3)) {
            const auto* idle = Sdk::DynamicCast<CStateCharacterIdle>(opponent->GetCurrentState());
            if (idle == nullptr || !idle->HasTackleZone()) continue;
        }
        const float strength = opponent->GetCharacteristics().GetTotalST();
        if (chosen == nullptr || strength > strongest) {
            chosen = opponent;
            strongest = strength;
        }
    }
    m_pTentaclesUser = chosen;
    if (chosen == nullptr) return false;
    character->GetStatus()->m_bBusy = true;
    character->SetOrientation(character->GetTargetOrientation());
    return character->PushStateChooseUseTentacles();
}

// The candidates are gathered, the follower released, and the shadowing
// choice asks them (also when the last removals emptied the list: the
// choice then ends at once).
bool CStateCharacterMove::CheckShadowing(CActorCharacter* character) {
    if (IsRulesVersionAbove(1, 1, 3, 3) && character->IsWaitingForAction()) return false;
    m_vCandidates.clear();
    if (const CCell* cell = character->GetCell()) {
        for (const CCell* next : cell->GetNeighbours()) {
            CActorCharacter* opponent = CActorCharacter::OnCell(next);
            if (IsSkillCandidate(character, opponent, SKILL_SHADOWING, false) && !MoveSkillOn(opponent, SKILL_TAKE_ROOT))
                m_vCandidates.push_back(opponent);
        }
    }
    if (m_pFollower != nullptr && m_pFollower->IsFollowingForMoves()) {
        m_vCandidates.push_back(m_pFollower);
        m_pFollower->SetFollowingForMoves(false);
    }
    m_pFollower = nullptr;
    if (m_vCandidates.empty()) return false;
    if (IsRulesVersionAbove(1, 0, 1, 8))
        m_vCandidates.erase(std::remove_if(m_vCandidates.begin(), m_vCandidates.end(),
                                           [](const CActorCharacter* c) {
                                               return c->CanUseSkill(SKILL_BALL_CHAIN, true) ||
                                                      (IsRulesVersionAbove(2, 0, 0, 3) &&
                                                       c->GetStatus()->m_bTackleZoneSuspended);
                                           }),
                            m_vCandidates.end());
    return character->PushStateChooseUseShadowing();
}

namespace {

// Whether the opponent may tackle the mover leaving its cell.
bool MayTackleMover(const CActorCharacter* mover, const CActorCharacter* opponent, const CActorCharacter* follower) {
    if (opponent == nullptr || opponent == mover || !MoveIsOpponent(mover, opponent)) return false;
    const CCharacterStatus* status = opponent->GetStatus();
    if (status->GetStatus() != STATUS_OK || MoveSkillOn(opponent, SKILL_BONE_HEAD) ||
        MoveSkillOn(opponent, SKILL_REALLY_STUPID) || status->m_bTackleZoneSuspended || status->m_bBusy ||
        status->m_iEngagementId != -1)
        return false;
    const Sdk::CState* state = opponent->GetCurrentState();
    if (opponent->IsWaitingForAction() && CStateCharacter::IsKindOfName(state, "CStateCharacterLaunchBall")) return true;
    if (opponent == follower) return true;
    if (CStateCharacter::IsRealTimeFlow() &&
        (CStateCharacter::IsKindOfName(state, "CStateCharacterBlockAction") ||
         CStateCharacter::IsKindOfName(state, "CStateCharacterFightAction")))
        return false;
    return Sdk::IsKindOf<CStateCharacterIdle>(state) || !status->m_bFollowing;
}

int TackleScore(const CActorCharacter* opponent) {
    return (opponent->CanUseSkill(SKILL_PREHENSIVE_TAIL, true) ? 2 : 0) +
           (opponent->CanUseSkill(SKILL_TACKLE, true) ? 1 : 0);
}

} // namespace

CActorCharacter* CStateCharacterMove::ChooseTackler(CActorCharacter* mover, CActorCharacter* follower) {
    std::vector<std::pair<int, CActorCharacter*>> candidates;
    if (const CCell* cell = mover != nullptr ? mover->GetCell() : nullptr) {
        for (const CCell* next : cell->GetNeighbours()) {
            CActorCharacter* opponent = CActorCharacter::OnCell(next);
            if (MayTackleMover(mover, opponent, follower)) candidates.emplace_back(TackleScore(opponent), opponent);
        }
    }
    if (candidates.empty()) return follower;
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    size_t best = 1;
    while (best < candidates.size() && candidates[best].first == candidates.front().first) ++best;
    if (best == 1) return candidates.front().second;
    CRandomMersenneTwister* random = GetMatchRandom();
    const size_t drawn = random != nullptr ? static_cast<size_t>(random->NextInt()) % best : 0;
    return candidates[drawn].second;
}

bool CStateCharacterMove::CheckTackle(CActorCharacter* character) {
    if (!character->m_bTackleCheck || character->CanUseSkill(SKILL_BALL_CHAIN, true)) return false;
    const CActorGame* game = CActorGame::GetCurrent();
    if (game != nullptr && game->IsScenarioHookActive(Scenario::HOOK_DISABLE_ACTIONS_TACKLE)) return false;
    const CActorMatch* match = CActorMatch::GetCurrent();
    if (match != nullptr && !match->IsTackleZoneOptionOn()) return false;
    CActorCharacter* tackler = ChooseTackler(character, m_pFollower);
    if (tackler == nullptr) return false;

    MoveTurnNow(character);
    tackler->LookAtCell(character->GetCell());
    tackler->SetOrientation(tackler->GetTargetOrientation());
    if (!tackler->IsFollowingForMoves()) {
        if (CInterpolatedObject* position = tackler->GetInterpolatedObject())
            position->SetPositionNow(position->GetGoal().kPosition);
    }

    if (!IsRealTimeFlow()) {
        tackler->GetStatus()->m_bBusy = true;
        tackler->SetActionTarget(character);
        character->GetStatus()->m_bBusy = true;
        character->PushStateWaitAction();
        CCell* left = m_pLeftCell;
        const bool fromLeft = left != nullptr && tackler->GetCell() != nullptr &&
                              left->IsNeighbour(tackler->GetCell()) &&
                              !(IsRulesVersionAbove(2, 0, 1, 0) && left == character->m_pLeapFromCell);
        character->m_pDodgeFromCell = fromLeft ? left : character->GetCell();
        tackler->PushStateTackle();
        return true;
    }
    if (character->GetEngagementClock() > character->GetMinTackleEngageTime() &&
        tackler->GetEngagementClock() > tackler->GetMinTackleEngageTime()) {
        tackler->SetCurrentActionKind(ACTION_BLOCK);
        tackler->SetActionTarget(character);
        tackler->PushStateActionOnTargetRT();
        character->SetEngagementClock(0);
        return true;
    }
    return false;
}

bool CStateCharacterMove::CheckArrival(CActorCharacter* character) {
    // A search started by a stop runs to its end here.
    if (character->m_bPathSearchRunning && character->m_iPathSearchResult == 0)
        character->RunPathSearch(kMoveArrivalSearchSteps);
    const bool searchDone = !character->m_bPathSearchRunning || character->m_iPathSearchResult != 0;
    CCell* waypoint = character->GetWaypointCell();
    if (!searchDone || waypoint == nullptr || !character->IsAtCell(waypoint)) return false;
    // A pass at a cell kept for later: the character stops one cell short.
    if (character->GetCurrentActionKind() == ACTION_PASS && character->IsPassAtCellKept() &&
        character->m_vPath.size() == 1) {
        character->SetWaypointCell(character->GetCell());
        character->SetNextPathCell(character->GetCell());
    }
    if (character->IsActionLocked()) {
        character->ClearPath();
        character->m_pLeapFromCell = nullptr;
        character->m_pLeapToCell = nullptr;
        character->SetDestinationCell(nullptr);
        character->SetActionLocked(false);
        character->SetFollowingForMoves(false);
        character->ChangeStateWaitAction();
        return true;
    }
    if (MoveStatusOk(character) && CheckLooseBall(character)) return true;
    character->GetStatus()->m_bBusy = true;
    PostOwnPop();
    return true;
}

// The pick-up and the catch are their own states; until they exist the ball
// lying on the cell is only marked as tried.
bool CStateCharacterMove::CheckLooseBall(CActorCharacter* character) {
    if (character->GetStatus()->m_bBusy) return false;
    const CActorMatch* match = CActorMatch::GetCurrent();
    const CActorBall* ball = match != nullptr ? match->GetBall(false) : nullptr;
    if (ball == nullptr || !ball->IsInPlay() || ball->GetCarrier() != nullptr) return false;
    if (character->GetBallReactionMode() != CActorCharacter::BALL_REACTED) return false;
    if (m_bBallTried || ball->GetCell() == nullptr || ball->GetCell() != character->GetCell()) return false;
    if (!Sdk::IsKindOf<CStateBallIdle>(ball->GetCurrentState())) return false;
    m_bBallTried = true;
    return false;
}

// ---------------------------------------------------------------- turn-based move

void CStateCharacterMoveTT::Enter(Sdk::CState* previous) {
    if (!EnterMove(previous)) return;
    CActorCharacter* character = GetCharacter();
    // The going-for-it squares of the planned path, counted once per move.
    if (!m_bSquaresCounted) {
        m_bSquaresCounted = true;
        character->AdvancePathStart();
        if (CGoingForIt* goingForIt = character->GetGoingForItObject()) goingForIt->ComputeSquares();
    }
    if (character->IsFollowingForMoves()) {
        character->SetWaypointCell(character->GetNextPathCell());
        character->LookAtCell(character->GetWaypointCell());
        return;
    }
    character->AdvancePathStart();
    CCell* next = character->GetNextPathCell();
    const IMatchCharacter* occupant = next != nullptr ? next->GetOccupant() : nullptr;
    if (occupant != nullptr && occupant != character) {
        character->SetWaypointCell(character->GetCell());
        return;
    }
    character->SetWaypointCell(next != nullptr ? next : character->GetCell());
    character->LookAtCell(character->GetWaypointCell());
}

void CStateCharacterMoveTT::Exit(Sdk::CState* next) {
    if (Sdk::IsKindOf<CStateCharacterIdle>(next)) {
        if (CActorCharacter* character = GetCharacter())
            if (CGoingForIt* goingForIt = character->GetGoingForItObject()) goingForIt->SetGoingForIt(false);
    }
    CStateCharacterMove::Exit(next);
}

bool CStateCharacterMoveTT::Update(int32_t dt) { return CStateCharacterMove::Update(dt); }

bool CStateCharacterMoveTT::Step(int32_t dt) {
    CActorCharacter* character = GetCharacter();
    if (character == nullptr) return true;
    if (character->IsFollowingForMoves()) {
        character->SetWaypointCell(character->GetNextPathCell());
    } else {
        character->TakeOverNearerCell();
        character->AdvancePathStart();
        CCell* next = character->GetNextPathCell();
        const IMatchCharacter* occupant = next != nullptr ? next->GetOccupant() : nullptr;
        if (occupant != nullptr && occupant != character) character->SetWaypointCell(character->GetCell());
        if (character->m_pPreviousCell != nullptr) {
            if (occupant == nullptr || occupant == character) character->SetWaypointCell(next);
            const CActorMatch* match = CActorMatch::GetCurrent();
            const bool counts = !IsRulesVersionAbove(1, 0, 1, 7) || character->IsWaitingForAction() ||
                                (match != nullptr && match->GetActiveTeam() == character->GetTeam());
            if (counts) ++character->m_uiSquaresMoved;
        }
    }
    character->LookAtCell(m_bRecentre ? character->GetCell() : character->GetWaypointCell());
    return CStateCharacterMove::Step(dt);
}

bool CStateCharacterMoveTT::CheckGoingForIt(int32_t) {
    CActorCharacter* character = GetCharacter();
    if (character == nullptr || !MoveMatchStateIs("CStateMatchActionTT") || !LeftCellThisFrame()) return false;
    CGoingForIt* goingForIt = character->GetGoingForItObject();
    if (goingForIt == nullptr || !MoveStatusOk(character) || !goingForIt->IsGoingForIt()) return false;
    goingForIt->SetGoingForIt(false);
    character->PushStateTripUp();
    return true;
}

// ---------------------------------------------------------------- real-time move

void CStateCharacterMoveRT::ClearRealTimeFields() {
    m_fSprintSpeedFactor = 1.0f;
    m_bGoingForItArmed = false;
    m_bGoingForIt = false;
    m_bTargetReached = false;
}

bool CStateCharacterMoveRT::OnInit() {
    if (!CStateCharacterMove::OnInit()) return false;
    ClearRealTimeFields();
    CActorCharacter* character = GetCharacter();
    if (character == nullptr) return true;
    if (CActorCharacter* target = character->GetActionTarget()) character->SetDestinationCell(target->GetCell());
    if (const CActorMatch* match = CActorMatch::GetCurrent(); match != nullptr && match->IsRealTime()) {
        m_fSprintSpeedFactor = match->GetWorldTuning().fSprintSpeedFactor;
        m_bGoingForItArmed = true;
    }
    return true;
}

bool CStateCharacterMoveRT::Release() {
    ClearRealTimeFields();
    return CStateCharacterMove::Release();
}

void CStateCharacterMoveRT::Enter(Sdk::CState* previous) {
    CActorCharacter* character = GetCharacter();
    if (character != nullptr && character->GetCell() != nullptr && character->GetDestinationCell() != nullptr) {
        character->m_bPathSearchRequested = true;
        ChaseStep(0);
    }
    m_bGoingForIt = false;
    EnterMove(previous);
}

void CStateCharacterMoveRT::Exit(Sdk::CState* next) {
    if (CActorCharacter* character = GetCharacter()) {
        character->m_bPathSearchRunning = false;
        character->m_bPathSearchRequested = false;
        if (Sdk::IsKindOf<CStateCharacterIdle>(next)) {
            character->m_afSpeedFactor[0] = 1.0f;
            character->m_uiSquaresMoved = 0;
        }
    }
    CStateCharacterMove::Exit(next);
}

bool CStateCharacterMoveRT::Update(int32_t dt) {
    if (!CStateCharacterMove::Update(dt)) return false;
    return true;
}

bool CStateCharacterMoveRT::Step(int32_t dt) {
    CActorCharacter* character = GetCharacter();
    if (character == nullptr) return true;
    if (!ChaseStep(dt)) return false;
    if (character->m_pPreviousCell != nullptr) ++character->m_uiSquaresMoved;
    if (m_bRecentre) character->LookAtCell(character->GetCell());
    return CStateCharacterMove::Step(dt);
}

bool CStateCharacterMoveRT::ChaseStep(int32_t dt) {
    CActorCharacter* character = GetCharacter();
    if (character == nullptr) return true;
    CCharacterStatus* status = character->GetStatus();
    if (status->m_bCrowd || character->GetCell() == nullptr) {
        PostOwnPop();
        return true;
    }
    CActorCharacter* target = character->GetActionTarget();
    if (character->GetDestinationCell() != nullptr && target != nullptr && status->GetStatus() == STATUS_OK) {
        bool reached = m_bTargetReached;
        if (!reached && target->GetCell() != nullptr && character->GetCell()->IsNeighbour(target->GetCell())) {
            float x = 0.0f, y = 0.0f, tx = 0.0f, ty = 0.0f;
            character->GetPosition2D(x, y);
            target->GetPosition2D(tx, ty);
            const CActorMatch* match = CActorMatch::GetCurrent();
            const float engage = match != nullptr ? match->GetWorldTuning().fEngageDistanceSq : 0.0f;
            reached = (tx - x) * (tx - x) + (ty - y) * (ty - y) < engage;
        }
        if (reached && target->GetCell() != nullptr && character->GetCell()->IsNeighbour(target->GetCell())) {
            character->StopWhereItStands();
            character->SetActionTarget(target);
            m_bTargetReached = true;
        } else if (target->GetNextPathCell() != character->GetDestinationCell()) {
            character->SetDestinationCell(target->GetNextPathCell());
            character->m_bPathSearchRequested = true;
        }
    }
    return character->FollowPath(dt);
}

bool CStateCharacterMoveRT::CheckGoingForIt(int32_t) {
    CActorCharacter* character = GetCharacter();
    CGoingForIt* goingForIt = character != nullptr ? character->GetGoingForItObject() : nullptr;
    if (goingForIt == nullptr) return false;
    if (goingForIt->IsGoingForIt()) {
        if (LeftCellThisFrame() && m_bGoingForItArmed) {
            m_bGoingForItArmed = false;
            character->PushStateTripUp();
            return true;
        }
        if (!m_bGoingForIt) {
            if (CActorGame* game = CActorGame::GetCurrent())
                if (CActorGui* gui = game->GetGuiActor()) gui->ShowFloatingText(kMoveSprintTextStyle, character, kMoveSprintTextId);
            character->m_afSpeedFactor[0] = m_fSprintSpeedFactor;
            character->m_fAnimationSpeed = character->GetCurrentSpeed() / 3.0f;
            m_bAnimSpeedChanged = true;
            m_bGoingForIt = true;
        }
        return false;
    }
    if (m_bGoingForIt) {
        character->m_afSpeedFactor[0] = 1.0f;
        character->m_fAnimationSpeed = character->GetCurrentSpeed() / 3.0f;
        m_bGoingForIt = false;
    }
    return false;
}

} // namespace KR
