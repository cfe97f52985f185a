// The character's orders and the order states (action on move, action on
// target), with the least forms of the action states they post.

#include "Sdk/App/StateMachine/StateMachine.h"
#include "Sdk/Common/Log.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/StateCharacterOrders.h"
#include <algorithm>
#include <initializer_list>

#include "game/Game/Actors/Character/DiceLinks.h"
#include "game/Game/Actors/Character/StateCharacterBallChain.h"
#include "game/Game/Actors/Character/StateCharacterBlock.h"
#include "game/Game/Actors/Character/StateCharacterPass.h"
#include "game/Game/Actors/Character/StateCharacterFoul.h"
#include "game/Game/Actors/Character/StateCharacterLying.h"
#include "game/Game/Actors/Character/StateCharacterThrowDiceSkills.h"
#include "game/Game/Actors/Character/StateCharacterTraits.h"
#include "game/Game/Actors/Character/StateCharacterThrowDice.h"
#include "game/Game/Actors/Character/StateCharacterThrowTeamMate.h"
#include "game/Game/Actors/Character/StateCharacterWait.h"
#include "game/Game/Actors/Character/StateMsgCharacter.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/CharacteristicScales.h"
#include "game/Game/Match/GoingForIt.h"
#include "game/Game/Match/MatchRulesHost.h"
#include "game/Game/Match/RandomMersenneTwister.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Match/Skills.h"
#include "game/Game/Scenario/Hooks.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateCharacterActionOnMove, "CStateCharacterActionOnMove", &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterActionOnMoveTT, "CStateCharacterActionOnMoveTT",
                    &KR::CStateCharacterActionOnMove::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterActionOnMoveRT, "CStateCharacterActionOnMoveRT",
                    &KR::CStateCharacterActionOnMove::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterActionOnTarget, "CStateCharacterActionOnTarget",
                    &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterActionOnTargetTT, "CStateCharacterActionOnTargetTT",
                    &KR::CStateCharacterActionOnTarget::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterActionOnTargetRT, "CStateCharacterActionOnTargetRT",
                    &KR::CStateCharacterActionOnTarget::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterPendingAction, "CStateCharacterPendingAction",
                    &KR::CStateCharacter::GetClassDesc())
#define KR_IMPLEMENT_PENDING_ACTION_STATE(Class, Base) SDK_IMPLEMENT_CLASS(KR::Class, #Class, &KR::Base::GetClassDesc())
#undef KR_IMPLEMENT_PENDING_ACTION_STATE

// ---------------------------------------------------------------- orders

namespace {

bool IsOnPitchCell(const CActorCharacter* character) {
    return character != nullptr && character->GetCell() != nullptr && character->GetZone() == CActorCharacter::ZONE_PITCH;
}

bool IsStatusOkOrDown(const CCharacterStatus* status) {
    return status->GetStatus() == STATUS_OK || status->GetStatus() == STATUS_KNOCKED_DOWN;
}

bool IsCurrentlyIdle(const CActorCharacter* character) {
    return Sdk::IsKindOf<CStateCharacterIdle>(character->GetCurrentState());
}

bool IsCurrentlyKnockedDown(const CActorCharacter* character) {
    return Sdk::IsKindOf<CStateCharacterKnockedDown>(character->GetCurrentState());
}

bool IsCurrentlyMoving(const CActorCharacter* character) {
    return CStateCharacter::IsKindOfName(character->GetCurrentState(), "CStateCharacterMove");
}

bool IsSameTeam(const CActorCharacter* a, const CActorCharacter* b) {
    return a->GetTeam() != nullptr && a->GetTeam() == b->GetTeam();
}

bool CanUse(const CActorCharacter* character, int32_t skill) {
    const CSkillsManager* skills = character->GetSkills();
    return skills != nullptr && skills->CanUseSkill(skill, true);
}

bool IsSwitchedOn(const CActorCharacter* character, int32_t skill) {
    const CSkillsManager* skills = character->GetSkills();
    return skills != nullptr && skills->IsSkillActivated(skill);
}

// A pending command {type, team, number, then the bytes} for a busy
// character of the real-time flow.
CNetCommand MakeOrderRecord(int32_t type, const CActorCharacter* character, std::initializer_list<uint8_t> bytes) {
    CNetCommand record(type);
    record.SetByte(4, static_cast<uint8_t>(character->GetTeamIndex()));
    record.SetByte(5, character->GetNumber());
    size_t offset = 6;
    for (uint8_t value : bytes) record.SetByte(offset++, value);
    return record;
}

// A busy real-time character given a new order: a moving one is stopped
// where it stands when the match lets orders break moves; its move stays
// while it walks back to its cell's centre (or, keepOnStopCell, stands on a
// stop cell), else it pops.
void BreakMoveForNewOrder(CActorCharacter* character, bool keepOnStopCell) {
    const CActorMatch* match = CActorMatch::GetCurrent();
    if (match == nullptr || !match->GetWorldTuning().bCanBreakMove || !IsCurrentlyMoving(character)) return;
    CCell* cell = character->GetCell();
    const bool recentring = cell != nullptr && !character->IsAtCell(cell);
    character->StopWhereItStands();
    if (recentring || (keepOnStopCell && cell != nullptr && character->IsStopCell(cell))) return;
    character->PostPopState(character->GetCurrentState());
}

} // namespace

void CActorCharacter::MoveToCell(CCell* cell) {
    const CActorGame* game = CActorGame::GetCurrent();
    if (game != nullptr && game->IsScenarioHookActive(Scenario::HOOK_DISABLE_ACTION_GOTO)) return;
    RecordOrder(ORDER_MOVE, cell, nullptr, 0, 0);
    const bool realTime = IsRealTimeMatch();
    CCharacterStatus* status = GetStatus();
    if (realTime) TryDisengage();

    if (CanUse(this, SKILL_BALL_CHAIN)) {
        if (status->m_bBusy || !IsCurrentlyIdle(this)) return;
        status->m_bBusy = true;
        SetDestinationCell(cell);
        SetActionTarget(nullptr);
        if (!realTime && GetRulesVersion() > Sdk::CVersion(1, 0, 0, 11)) ClearPath();
        PushStateTo<CStateCharacterMoveBallnChainRT>();
        return;
    }

    SetOrderCell(cell);
    if (cell == nullptr || GetLinkedCharacter() != nullptr || IsActionLocked() || GetHeldCharacter() != nullptr ||
        status->m_bBewitched || status->m_bThrowMode || !IsStatusOkOrDown(status)) {
        ClearPath();
        return;
    }
    if (realTime) {
        SetBallChaseMark(0);
        if (status->m_bBusy || !(IsCurrentlyIdle(this) || IsCurrentlyKnockedDown(this))) {
            const bool queues = m_pTeam != nullptr && m_pTeam->QueuesOrders();
            QueueDeferred(MakeOrderRecord(ORDER_MOVE, this, {cell->GetX(), cell->GetY()}), queues);
            if (!queues) BreakMoveForNewOrder(this, false);
            return;
        }
    }

    const bool knockedDown = status->GetStatus() == STATUS_KNOCKED_DOWN;
    status->m_bBusy = true;
    SetDestinationCell(cell);
    SetActionTarget(nullptr);
    if (CGoingForIt* goingForIt = GetGoingForItObject()) goingForIt->SetGoingForIt(false);
    if (!realTime) {
        if (knockedDown) PostChangeStateTo<CStateCharacterActionOnMoveTT>();
        else PostPushStateTo<CStateCharacterActionOnMoveTT>();
        return;
    }
    if (knockedDown) ChangeStateTo<CStateCharacterActionOnMoveRT>();
    else PushStateTo<CStateCharacterActionOnMoveRT>();
}

void CActorCharacter::RequestActionOnTarget(CActorCharacter* target, uint8_t kind, CCell* cell, uint8_t value) {
    RecordOrder(ORDER_ACTION_ON_TARGET, cell, target, kind, value);
    const CActorMatch* match = CActorMatch::GetCurrent();
    if (match != nullptr && !match->AcceptsAction()) return;
    if (IsRealTimeMatch() || GetActionTarget() != nullptr) {
        LaunchActionOnTarget(target, kind, cell);
        return;
    }
    SetPendingTarget(target);
    SetPendingActionKind(kind);
    SetPendingCell(cell);
}

// Whether the character may act at once: always in the turn-based flow,
// in the real-time flow when it is not busy and idle or knocked down.
static bool CanCharacterActNow(const CActorCharacter* character) {
    if (!CActorCharacter::IsRealTimeMatch()) return true;
    return !character->GetStatus()->m_bBusy && (IsCurrentlyIdle(character) || IsCurrentlyKnockedDown(character));
}

bool CActorCharacter::LaunchActionOnTarget(CActorCharacter* target, int32_t kind, CCell* cell) {
    const bool realTime = IsRealTimeMatch();
    CCharacterStatus* status = GetStatus();
    if (realTime) {
        TryDisengage();
        if (kind == ACTION_BLOCK && target != nullptr &&
            !(GetEngagementClock() > GetMinTackleEngageTime() &&
              target->GetEngagementClock() > target->GetMinTackleEngageTime()))
            return false;
    }
    if (target == nullptr || (target == this && kind != ACTION_PASS) || IsActionLocked() ||
        GetHeldCharacter() != nullptr || status->m_bBewitched || (status->m_bThrowMode && kind != ACTION_PASS) ||
        !IsStatusOkOrDown(status))
        return false;
    if (realTime && CanUse(this, SKILL_BALL_CHAIN)) {
        MoveToCell(cell != nullptr ? cell : target->GetCell());
        return false;
    }
    if (kind == ACTION_NONE) kind = ChooseActionKind(target);
    if (kind == ACTION_NONE) return false;
    if (kind == ACTION_BLOCK && (GetActionFlags() & ACTION_BLOCKED) != 0) return false;
    if (const CActorGame* game = CActorGame::GetCurrent()) {
        if ((kind == ACTION_FOUL && game->IsScenarioHookActive(Scenario::HOOK_DISABLE_ACTION_FOUL)) ||
            (kind == ACTION_BLOCK && game->IsScenarioHookActive(Scenario::HOOK_DISABLE_ACTION_BLOCK)) ||
            (kind == ACTION_PASS && game->IsScenarioHookActive(Scenario::HOOK_DISABLE_ACTION_LAUNCH_BALL)))
            return false;
        if (game->IsScenarioHookActive(Scenario::HOOK_DISABLE_ACTION_GOTO) &&
            (GetCell() == nullptr || !GetCell()->IsNeighbour(target->GetCell())))
            return false;
    }

    if (CanCharacterActNow(this)) {
        if (realTime) SetEngagementClock(0);
        status->m_bBusy = true;
        SetDestinationCell(cell != nullptr ? cell : target->GetCell());
        SetActionTarget(target);
        SetCurrentActionKind(kind);
        if (CGoingForIt* goingForIt = GetGoingForItObject()) goingForIt->SetGoingForIt(false);
        if (realTime) return PushStateTo<CStateCharacterActionOnTargetRT>();
        if (Sdk::IsKindOf<CStateCharacterKnockedDownTT>(GetCurrentState()))
            return PostChangeStateTo<CStateCharacterActionOnTargetTT>();
        return PushStateTo<CStateCharacterActionOnTargetTT>();
    }

    // An identical order while busy is queued once.
    const bool queues = m_pTeam != nullptr && m_pTeam->QueuesOrders();
    if (!queues && target == GetActionTarget() && kind == GetCurrentActionKind()) return false;
    QueueDeferred(MakeOrderRecord(ORDER_ACTION_ON_TARGET, this,
                                  {static_cast<uint8_t>(target->GetTeamIndex()), target->GetNumber(),
                                   CNetCommand::kNone, CNetCommand::kNone, static_cast<uint8_t>(kind)}),
                  queues);
    if (!queues) BreakMoveForNewOrder(this, true);
    return false;
}

void CActorCharacter::OrderOnTeamMate(CActorCharacter* mate) {
    RecordOrder(ORDER_ON_TEAM_MATE, nullptr, mate, ACTION_BLOCK, 0);
    const CActorMatch* match = CActorMatch::GetCurrent();
    if (match != nullptr && !match->AcceptsAction() &&
        !CStateCharacter::IsKindOfName(match->GetCurrentState(), "CStateMatchWizardUseSpellTT"))
        return;
    CCharacterStatus* status = GetStatus();
    if (mate == nullptr || mate == this || !IsSameTeam(this, mate) || IsActionLocked() ||
        GetHeldCharacter() != nullptr || !status->m_bBewitched || status->m_bThrowMode || !IsStatusOkOrDown(status))
        return;
    SetCurrentActionKind(ACTION_PASS);
    if (CanCharacterActNow(this)) {
        const bool realTime = IsRealTimeMatch();
        if (realTime) SetEngagementClock(0);
        SetDestinationCell(mate->GetCell());
        SetActionTarget(mate);
        status->m_bBusy = true;
        SetCurrentActionKind(ACTION_BLOCK);
        if (CGoingForIt* goingForIt = GetGoingForItObject()) goingForIt->SetGoingForIt(false);
        if (realTime) PushStateTo<CStateCharacterActionOnTargetRT>();
        else if (Sdk::IsKindOf<CStateCharacterKnockedDownTT>(GetCurrentState()))
            PostChangeStateTo<CStateCharacterActionOnTargetTT>();
        else PushStateTo<CStateCharacterActionOnTargetTT>();
        return;
    }
    ClearPendingList();
    QueueDeferred(MakeOrderRecord(ORDER_ON_TEAM_MATE, this,
                                  {static_cast<uint8_t>(mate->GetTeamIndex()), mate->GetNumber(), CNetCommand::kNone,
                                   CNetCommand::kNone, static_cast<uint8_t>(ACTION_BLOCK)}),
                  true);
    BreakMoveForNewOrder(this, true);
}

// The placement command (type 30) on a character: the ball given, the
// side's launch-ball question closed, then the pass of the ball carrier or
// the throw of a held team-mate towards the cell (none with noTarget).
void CActorCharacter::ActOnCell(CCell* cell, uint8_t noTarget, uint8_t giveBall) {
    RecordOrder(ORDER_LAUNCH_BALL, cell, nullptr, noTarget, giveBall);
    CActorMatch* match = CActorMatch::GetCurrent();
    CActorBall* ball = match != nullptr ? match->GetBall(false) : nullptr;
    if (giveBall != 0 && ball != nullptr && ball->GetCarrier() == nullptr) {
        ball->GiveTo(this);
        ball->SetVisible(true);
    }
    if (CActorPlayerTeam* side = m_pTeam != nullptr ? m_pTeam->GetPlayerTeam() : nullptr) {
        if (Sdk::IsKindOf<CStatePlayerTeamLaunchBall>(side->GetCurrentState())) side->PopStateIfCurrent(side->GetCurrentState());
    }
    if (noTarget != 0) {
        cell = nullptr;
    } else if (cell == nullptr) {
        SDK_LOG(GetLog()).WriteLine(std::string("Order at cell: the cell is not on the pitch, order refused"));
        return;
    }
    if (GetHeldCharacter() != nullptr) {
        OrderThrowTeamMate(cell);
    } else if (ball == nullptr) {
        SDK_LOG(GetLog()).WriteLine(std::string("Order at cell: no ball in play, order refused"));
    } else {
        OrderPass(cell);
    }
}

bool CActorCharacter::ExecutePathOrder() {
    const int32_t type = GetPathOrderType();
    switch (type) {
    case ORDER_MOVE: MoveToCell(m_vPath.empty() ? nullptr : m_vPath.back()); break;
    case ORDER_ACTION_ON_TARGET: LaunchActionOnTarget(GetPendingTarget(), GetPendingActionKind(), GetPendingCell()); break;
    case ORDER_ON_TEAM_MATE: OrderOnTeamMate(GetPendingTarget()); break;
    case ORDER_LAUNCH_BALL: LaunchActionOnTarget(GetPendingTarget(), ACTION_PASS, GetPendingCell()); break;
    case ORDER_BITE:
        if (GetRulesVersion() > Sdk::CVersion(2, 0, 0, 2)) SetPathOrderType(ORDER_NONE);
        return true;
    default: return false;
    }
    SetPathOrderType(ORDER_NONE);
    SetPendingTarget(nullptr);
    SetPendingActionKind(ACTION_NONE);
    SetPendingCell(nullptr);
    return true;
}

int32_t CActorCharacter::ChooseActionKind(const CActorCharacter* target) const {
    if (!IsOnPitchCell(target)) return ACTION_NONE;
    const int32_t targetStatus = target->GetStatus()->GetStatus();
    const bool mate = IsSameTeam(this, target);
    if (targetStatus == STATUS_OK && !mate) return ACTION_BLOCK;
    if (target->GetHeldCharacter() != nullptr || target->GetStatus()->m_bThrowMode) return ACTION_NONE;
    if ((targetStatus == STATUS_KNOCKED_DOWN || targetStatus == STATUS_STUNNED) && !mate) return ACTION_FOUL;
    const bool carriesBall = CActorBall::IsCarrier(this);
    if (targetStatus == STATUS_OK && mate && carriesBall) return ACTION_PASS;
    if (!mate || !CanUse(this, SKILL_THROW_TEAM_MATE) || !CanUse(target, SKILL_RIGHT_STUFF) || carriesBall)
        return mate ? ACTION_GO_NEXT_TO_MATE : ACTION_NONE;
    if (GetRulesVersion() > Sdk::CVersion(1, 0, 1, 8) && !IsRealTimeMatch() && m_pTeam != nullptr &&
        m_pTeam->GetLeaderCharacter() == this)
        return ACTION_NONE;
    return ACTION_THROW_TEAM_MATE;
}

bool CActorCharacter::TryDisengage() {
    if (!IsRealTimeMatch()) return false;
    const auto* match = Sdk::DynamicCast<CActorMatchRT>(CActorMatch::GetCurrent());
    if (match == nullptr) return false;
    if (m_pTeam != nullptr && m_pTeam->GetPlayerKind() == 1) {
        // The computer's gate changes the match: it draws from the match
        // generator like every draw that does.
        if (GetRealTimeClock() < GetDisengageMaxFailTime()) {
            CRandomMersenneTwister* random = GetMatchRandom();
            const int32_t draw = random != nullptr ? random->RangeInt(0, 100) : 0;
            if (draw > GetAIDisengageChances()) return false;
        }
    }
    CActorCharacter* target = GetActionTarget();
    if (target == nullptr) return false;
    const bool selfFights = Sdk::IsKindOf<CStateCharacterFightAction>(GetCurrentState());
    const bool targetFights = Sdk::IsKindOf<CStateCharacterFightAction>(target->GetCurrentState());
    if (!selfFights && !targetFights) return false;
    if (GetRealTimeClock() < GetDisengageMinTime()) return false;

    const int32_t agility = ConvertValueRulesVersion(GetCharacteristics().GetTotalAG());
    const int32_t agilityPart = static_cast<int32_t>(GetFightCoeffAgility() * static_cast<float>(agility));
    const int32_t span = GetDisengageMaxFailTime() != 0 ? GetDisengageMaxFailTime() : 1;
    const int32_t timePart = static_cast<int32_t>(GetFightCoeffTime() * 100.0f *
                                                  static_cast<float>(GetRealTimeClock() - GetDisengageMinTime()) /
                                                  static_cast<float>(span));
    // A negative chance is no chance (not a certain success).
    const int32_t chance = std::clamp(agilityPart + timePart, 0, 100);
    CRandomMersenneTwister* random = GetMatchRandom();
    const int32_t draw = random != nullptr ? random->RangeInt(0, 100) : 0;
    SetRealTimeClock(0);
    CCharacterStatus* status = GetStatus();
    status->m_bDisengageTried = true;
    status->m_bDisengageFailed = chance < draw;
    if (targetFights) target->PopStateIfCurrent(target->GetCurrentState());
    else PopStateIfCurrent(GetCurrentState());
    return !status->m_bDisengageFailed;
}

// ---- rule tests
// "Carries the ball" asks the ball for its carrier: the character's carry
// mark only picks its standing animation.

bool CActorCharacter::CanPassWhileBusy() const {
    return GetStatus()->m_bBusy && CActorBall::IsCarrier(this) && (GetActionFlags() & ACTION_PASSED) == 0;
}

static bool CanGiveBallTo(const CActorCharacter* self, const CActorCharacter* target, uint32_t flag) {
    if ((self->GetActionFlags() & flag) != 0 || target == nullptr || target->GetCell() == nullptr ||
        target->GetStatus()->GetStatus() != STATUS_OK || !IsSameTeam(self, target) ||
        self->GetStatus()->m_bBewitched || !CActorBall::IsCarrier(self))
        return false;
    if (CActorCharacter::IsRealTimeMatch()) return true;
    const std::vector<CCell*>& path = self->GetPlannedPath();
    if (path.empty()) return true;
    const IMatchCharacter* last = path.back()->GetOccupant();
    return last != nullptr && IsSameTeam(self, static_cast<const CActorCharacter*>(last));
}

bool CActorCharacter::CanPassTo(const CActorCharacter* target) const { return CanGiveBallTo(this, target, ACTION_PASSED); }
bool CActorCharacter::CanHandOffTo(const CActorCharacter* target) const {
    return CanGiveBallTo(this, target, ACTION_HANDED_OFF);
}

bool CActorCharacter::CanThrowTeamMate(const CActorCharacter* target) const {
    if ((GetActionFlags() & ACTION_PASSED) != 0 || !IsOnPitchCell(target) || target->GetStatus()->m_bBusy ||
        !IsSameTeam(this, target) || !CanUse(target, SKILL_RIGHT_STUFF) || !IsCurrentlyIdle(target) ||
        !CanUse(this, SKILL_THROW_TEAM_MATE) || CActorBall::IsCarrier(this))
        return false;
    if (GetRulesVersion() > Sdk::CVersion(1, 0, 1, 8) && !IsRealTimeMatch() && m_pTeam != nullptr &&
        m_pTeam->GetLeaderCharacter() == this)
        return false;
    if (GetRulesVersion() > Sdk::CVersion(1, 1, 3, 3) && target->GetStatus()->GetStatus() != STATUS_OK) return false;
    return true;
}

bool CActorCharacter::CanBlock(const CActorCharacter* target) const {
    if ((GetActionFlags() & ACTION_BLOCKED) != 0 || !IsOnPitchCell(target) || target->GetStatus()->m_bBusy ||
        target->GetStatus()->GetStatus() != STATUS_OK || !(IsCurrentlyIdle(target) || IsCurrentlyMoving(target)))
        return false;
    return !IsSameTeam(this, target) || GetStatus()->m_bBewitched || CanUse(this, SKILL_BALL_CHAIN);
}

bool CActorCharacter::CanFoul(const CActorCharacter* target) const {
    if ((GetActionFlags() & ACTION_FOULED) != 0 || CanUse(this, SKILL_BALL_CHAIN)) return false;
    if (GetRulesVersion() > Sdk::CVersion(1, 1, 3, 3) && m_pTeam != nullptr && m_pTeam->GetLeaderCharacter() == this)
        return false;
    if (target == nullptr) return true;
    const int32_t value = target->GetStatus()->GetStatus();
    return IsOnPitchCell(target) && !IsSameTeam(this, target) && !target->GetStatus()->m_bBusy &&
           (value == STATUS_KNOCKED_DOWN || value == STATUS_STUNNED);
}

bool CActorCharacter::CanPushWithBallAndChain(const CActorCharacter* target) const {
    if (!CanUse(this, SKILL_BALL_CHAIN)) return false;
    if (target == nullptr) return true;
    const int32_t value = target->GetStatus()->GetStatus();
    return IsOnPitchCell(target) && !target->GetStatus()->m_bBusy &&
           (value == STATUS_KNOCKED_DOWN || value == STATUS_STUNNED);
}

// ---- the idle state's operations

void CActorCharacter::UpdateIdleTackleZone(bool add) {
    auto* idle = Sdk::DynamicCast<CStateCharacterIdle>(GetCurrentState());
    if (idle == nullptr || !idle->HasTackleZone() || m_pCell == nullptr) return;
    m_pCell->ExertTackleZone(GetTeamIndex(), add);
}

bool CActorCharacter::PlaceOnCell(CCell* cell) {
    if (cell == nullptr || cell->GetOccupant() != nullptr) return false;
    UpdateIdleTackleZone(false);
    if (!TeleportToCell(cell)) {
        UpdateIdleTackleZone(true);
        return false;
    }
    SetDestinationCell(cell);
    SetWaypointCell(cell);
    SetNextPathCell(cell);
    ComputeWantedFacing();
    SetOrientation(GetTargetOrientation());
    UpdateIdleTackleZone(true);
    return true;
}

// ---------------------------------------------------------------- action on move

namespace {

bool CanLoseControl(const CActorCharacter* character) {
    return CanUse(character, SKILL_BONE_HEAD) || CanUse(character, SKILL_REALLY_STUPID) ||
           CanUse(character, SKILL_WILD_ANIMAL) ||
           (CanUse(character, SKILL_TAKE_ROOT) && !IsSwitchedOn(character, SKILL_TAKE_ROOT));
}

bool HasLostControl(const CActorCharacter* character) {
    return IsSwitchedOn(character, SKILL_BONE_HEAD) || IsSwitchedOn(character, SKILL_REALLY_STUPID) ||
           IsSwitchedOn(character, SKILL_WILD_ANIMAL);
}

bool CanStillRootRoll(const CActorCharacter* character) {
    return CanUse(character, SKILL_TAKE_ROOT) && !IsSwitchedOn(character, SKILL_TAKE_ROOT);
}

// The first-action blood lust of the turn-based flow; true when it pushed.
bool PushTurnBasedRezavLust(CActorCharacter* character) {
    const CCharacterStatus* status = character->GetStatus();
    if (CActorCharacter::IsRealTimeMatch() || character->GetSquaresMoved() != 0 || status->m_bFed ||
        status->m_bPendingFeed || !CanUse(character, SKILL_REZAV_LUST) || IsSwitchedOn(character, SKILL_REZAV_LUST))
        return false;
    character->PushStateTo<CStateCharacterRezavLust>();
    return true;
}

void PostPopOf(Sdk::CState* state) {
    if (Sdk::CStateMachine* owner = state->GetOwner()) owner->PostPopState(state);
}

} // namespace

void CStateCharacterActionOnMoveTT::Enter(Sdk::CState* previous) {
    CStateCharacterActionOnMove::Enter(previous);
    CActorCharacter* character = GetCharacter();
    if (character == nullptr) return;
    const Sdk::CVersion rules = GetRulesVersion();
    if (PushTurnBasedRezavLust(character)) return;
    if (rules > Sdk::CVersion(2, 0, 0, 6) && character->GetRezavLustMark()) {
        PostPopOf(this);
        return;
    }
    if (CanLoseControl(character) && !(rules > Sdk::CVersion(1, 0, 1, 7) && character->IsWaitingForAction())) {
        if (rules > Sdk::CVersion(1, 0, 1, 10)) {
            if (!CanStillRootRoll(character)) {
                character->PushStateTo<CStateCharacterSkillsLostControl>();
                return;
            }
        } else if (character->GetStatus()->GetStatus() == STATUS_KNOCKED_DOWN && CanStillRootRoll(character) &&
                   rules > Sdk::CVersion(1, 0, 1, 8)) {
            character->PushStateStandingUp();
            return;
        } else {
            character->PushStateTo<CStateCharacterSkillsLostControl>();
            return;
        }
    }
    const bool rooted = IsSwitchedOn(character, SKILL_TAKE_ROOT) && character->GetStatus()->GetStatus() == STATUS_OK;
    if (HasLostControl(character) || rooted) {
        PostPopOf(this);
        return;
    }
    if (character->GetStatus()->GetStatus() == STATUS_KNOCKED_DOWN) {
        if (IsKindOfName(previous, "CStateCharacterStandingUp")) PostPopOf(this);
        else character->PostPushStateStandingUp();
        return;
    }
    if (rules > Sdk::CVersion(1, 0, 1, 10) && !Sdk::IsKindOf<CStateCharacterSkillsLostControl>(previous) &&
        CanStillRootRoll(character)) {
        character->PushStateTo<CStateCharacterSkillsLostControl>();
        return;
    }
    character->PostChangeStateMoveTT();
}

void CStateCharacterActionOnMoveRT::Enter(Sdk::CState* previous) {
    CStateCharacterActionOnMove::Enter(previous);
    CActorCharacter* character = GetCharacter();
    if (character == nullptr) return;
    if (CanLoseControl(character)) {
        character->PushStateTo<CStateCharacterSkillsLostControl>();
        return;
    }
    if (!HasLostControl(character) && !IsSwitchedOn(character, SKILL_TAKE_ROOT)) {
        if (character->GetStatus()->GetStatus() != STATUS_KNOCKED_DOWN) {
            character->ChangeStateMoveRT();
            return;
        }
        if (!IsKindOfName(previous, "CStateCharacterStandingUp") && CanUse(character, SKILL_JUMP_UP)) {
            character->PostPushStateStandingUp();
            return;
        }
    }
    PostPopOf(this);
}

// ---------------------------------------------------------------- action on target

CStateCharacterActionOnTarget::CStateCharacterActionOnTarget() = default;
CStateCharacterActionOnTarget::~CStateCharacterActionOnTarget() = default;

void CStateCharacterActionOnTarget::ClearFields() {
    m_bNextToTarget = m_bLaunched = m_bTurning = m_bTargetTurning = m_bWaitTargetMove = false;
    m_bMultiBlock = m_bFirstPrepared = m_bSecondAsked = m_bWaitSecond = false;
    m_pDumpOffCharacter = m_pSecondTarget = nullptr;
    m_bStandUpFirst = m_bBallPauseSent = m_bFoulAppearanceDone = false;
}

bool CStateCharacterActionOnTarget::OnInit() {
    if (!CStateCharacter::OnInit()) return false;
    ClearFields();
    m_pFoulAppearance = std::make_unique<CRollRequest>();
    return true;
}

bool CStateCharacterActionOnTarget::Release() {
    ClearFields();
    m_pFoulAppearance.reset();
    return CStateCharacter::Release();
}

namespace {

bool TargetOrderMatchStopsAll() {
    const CActorMatch* match = CActorMatch::GetCurrent();
    return match != nullptr && CStateCharacter::IsKindOfName(match->GetCurrentState(), "CStateMatchStopAllCharacters");
}

bool TargetOrderIsBlitzer(const CActorCharacter* character) {
    return character->GetTeam() != nullptr && character->GetTeam()->GetLeaderCharacter() == character;
}

bool TargetOrderAdjacent(const CActorCharacter* a, const CActorCharacter* b) {
    return a->GetCell() != nullptr && b->GetCell() != nullptr && a->GetCell()->IsNeighbour(b->GetCell());
}

// The cell a turn-based pass or hand-off leaves from: the character's own
// cell for a path of fewer than two cells, else the path cell before the last.
CCell* TargetOrderThrowingCell(const CActorCharacter* character) {
    const std::vector<CCell*>& path = character->GetPlannedPath();
    return path.size() < 2 ? character->GetCell() : path[path.size() - 2];
}

// Turns a character towards a cell: the turn animation by the side of the
// turn, when it has to turn at all.
void TargetOrderTurnTowards(CActorCharacter* character, CCell* cell) {
    character->LookAtCell(cell);
    if (character->NeedsTurn()) character->PlayAnimationByName(character->GetTurnDelta() > 0.0f ? "TurnR90" : "TurnL90");
}

void TargetOrderPauseBall(bool on) {
    const CActorMatch* match = CActorMatch::GetCurrent();
    CActorBall* ball = match != nullptr ? match->GetBall(false) : nullptr;
    if (ball == nullptr) return;
    CStateMsgBallPauseDuringLaunch pause;
    pause.SetValue(0, on ? 1 : 0);
    ball->HandleMessage(pause, true);
}

// Pops (posted) the current state of a character the order holds.
void TargetOrderPopCurrentOf(CActorCharacter* character) {
    if (character == nullptr || character->GetCurrentState() == nullptr) return;
    character->PostPopState(character->GetCurrentState());
}

} // namespace

CActorCharacter* CStateCharacterActionOnTarget::GetCurrentStepTarget(CActorCharacter* character) const {
    return m_bFirstPrepared && m_pSecondTarget != nullptr ? m_pSecondTarget : character->GetActionTarget();
}

void CStateCharacterActionOnTargetTT::Enter(Sdk::CState* previous) {
    CActorCharacter* character = GetCharacter();
    if (character != nullptr) {
        CActorCharacter* target = character->GetActionTarget();
        const CActorMatch* match = CActorMatch::GetCurrent();
        if (target != nullptr && m_bNextToTarget && match != nullptr && match->GetTurnoverTeam() >= 0 &&
            character->GetCell() != target->GetCell())
            m_bLaunched = true;
    }
    CStateCharacterActionOnTarget::Enter(previous);
}

void CStateCharacterActionOnTarget::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    CActorCharacter* character = GetCharacter();
    if (character == nullptr || TargetOrderMatchStopsAll()) return;
    const Sdk::CVersion rules = GetRulesVersion();
    const bool realTime = CActorCharacter::IsRealTimeMatch();
    CCharacterStatus* status = character->GetStatus();

    // 2. A follow-up left by the action the character waited in.
    if (character->ResumeFollowUp(previous)) return;

    // 3. Knocked down: it stands up before acting.
    if (Sdk::IsKindOf<CStateCharacterKnockedDown>(previous)) {
        m_bStandUpFirst = true;
        if (rules > Sdk::CVersion(1, 0, 1, 8) && CanStillRootRoll(character)) {
            m_bStandUpFirst = false;
            character->PushStateStandingUp();
            return;
        }
    }

    // 4. The FoulAppearance roll of a turn-based block.
    const int32_t kind = character->GetCurrentActionKind();
    CActorCharacter* stepTarget = GetCurrentStepTarget(character);
    if (rules > Sdk::CVersion(1, 1, 3, 3) && !realTime && kind == ACTION_BLOCK && stepTarget != nullptr &&
        CanUse(stepTarget, SKILL_FOUL_APPEARANCE) && !m_bFoulAppearanceDone && !m_pFoulAppearance->IsAsked())
        m_pFoulAppearance->Want();
    if (m_pFoulAppearance->IsAsked() && Sdk::IsKindOf<CStateCharacterThrowDiceFoulAppearance>(previous)) {
        m_pFoulAppearance->TakeResult(previous);
        m_bFoulAppearanceDone = true;
        const float value = std::max(m_pFoulAppearance->m_fValue, 0.0f);
        if (value < 2.0f * CStateCharacterThrowDice::GetFaceUnit()) {
            // The block against that character does not take place.
            if (stepTarget != nullptr) stepTarget->UseSkill(SKILL_FOUL_APPEARANCE);
            if (!(m_pSecondTarget != nullptr && rules > Sdk::CVersion(1, 1, 3, 3))) {
                if (rules > Sdk::CVersion(2, 0, 1, 6) && TargetOrderIsBlitzer(character))
                    character->GetTeam()->SetBlitzerLostAction(true);
                else
                    character->SetFirstTurnToAct(1);
                character->ClearPath();
                m_bLaunched = true;
                if (rules > Sdk::CVersion(2, 0, 1, 0) && status->m_bPendingFeed && !status->m_bFed)
                    character->ChangeStateTo<CStateCharacterRezavLust>();
                else PostOwnPop();
                return;
            }
        }
    }

    // 5. The first-action blood lust of the turn-based flow.
    if (PushTurnBasedRezavLust(character)) return;

    // 6. A feeding blocker that is not the blitzer may turn its block into a move.
    const bool feedingBlock = kind == ACTION_BLOCK && status->m_bPendingFeed && !TargetOrderIsBlitzer(character);
    if (feedingBlock) {
        if (Sdk::IsKindOf<CStateCharacterRezavLust>(previous)) {
            character->PushStateChangeBlockToMove();
            return;
        }
        if (Sdk::IsKindOf<CStateCharacterChangeBlockToMove>(previous) &&
            (character->GetActionFlags() & CActorCharacter::ACTION_BLOCKED) != 0) {
            PostOwnPop();
            return;
        }
    } else if (rules > Sdk::CVersion(2, 0, 0, 6) && character->GetRezavLustMark()) {
        // Otherwise the blood-lust mark ends the order.
        PostOwnPop();
        return;
    }

    // 8. The skills that may cost the action.
    if (CanLoseControl(character)) {
        const bool standingUp = IsKindOfName(previous, "CStateCharacterStandingUp");
        const bool rootAfterStanding = standingUp && CanStillRootRoll(character) &&
                                       ((rules > Sdk::CVersion(1, 0, 1, 10) && status->GetStatus() == STATUS_OK) ||
                                        (rules >= Sdk::CVersion(1, 0, 1, 9) && rules <= Sdk::CVersion(1, 0, 1, 10)));
        if (Sdk::IsKindOf<CStateCharacterIdle>(previous) || Sdk::IsKindOf<CStateCharacterKnockedDown>(previous) ||
            rootAfterStanding) {
            character->PushStateTo<CStateCharacterSkillsLostControl>();
            return;
        }
    }
    if (Sdk::IsKindOf<CStateCharacterSkillsLostControl>(previous)) {
        if (HasLostControl(character) || IsSwitchedOn(character, SKILL_REZAV_LUST)) {
            const CActorMatch* match = CActorMatch::GetCurrent();
            if ((kind == ACTION_THROW_TEAM_MATE || kind == ACTION_TEAM_MATE_IN_FLIGHT) && !realTime && match != nullptr &&
                match->GetActiveTeam() == character->GetTeam())
                CActorMatch::GetCurrent()->SetPassUsed(true);
            PostOwnPop();
            return;
        }
        if (TargetOrderIsBlitzer(character) && IsSwitchedOn(character, SKILL_TAKE_ROOT)) {
            character->GetTeam()->SetBlitzerLostAction(true);
            PostOwnPop();
            return;
        }
    }

    // 9. Target and approach.
    if (!IsOnPitchCell(character)) {
        PostOwnPop();
        return;
    }
    CActorCharacter* target = character->GetActionTarget();
    if (!IsOnPitchCell(target)) {
        target = m_pSecondTarget;
        if (!IsOnPitchCell(target)) {
            PostOwnPop();
            return;
        }
    }
    if (!realTime && target != nullptr && Sdk::IsKindOf<CStateCharacterWaitHeal>(target->GetCurrentState())) {
        target = m_pSecondTarget;
        m_bWaitSecond = true;
    }
    if (!m_bNextToTarget && target != nullptr) {
        if (character->GetLinkedCharacter() != nullptr) {
            m_bNextToTarget = true;
        } else if (realTime || status->m_bBewitched) {
            m_bNextToTarget = TargetOrderAdjacent(character, target);
        } else {
            const std::vector<CCell*>& path = character->GetPlannedPath();
            m_bNextToTarget = path.empty() || (path.size() == 1 && path[0] != nullptr && path[0]->GetOccupant() == target);
        }
    }
    if (IsSwitchedOn(character, SKILL_TAKE_ROOT) && !m_bNextToTarget) {
        character->StopWhereItStands();
        PostOwnPop();
        return;
    }

    // 10. A knocked-down character stands up first.
    if (m_bStandUpFirst && (!realTime || CanUse(character, SKILL_JUMP_UP))) {
        m_bStandUpFirst = false;
        character->PostPushStateStandingUp();
        return;
    }

    // 11. Only a standing character acts; the multiple-block answers.
    if (status->GetStatus() != STATUS_OK) {
        PostOwnPop();
        return;
    }
    if (const auto* choice = Sdk::DynamicCast<CStateCharacterChooseUseMultiBlock>(previous)) {
        if (choice->GetChosen() != nullptr) {
            m_pSecondTarget = choice->GetChosen();
            character->UseSkill(SKILL_MULTIPLE_BLOCK);
            character->SetSkillActivated(SKILL_MULTIPLE_BLOCK, true);
        }
    } else if (const auto* second = Sdk::DynamicCast<CStateCharacterChooseUseSecondMultiBlock>(previous)) {
        m_bSecondAsked = true;
        if (second->GetAnswer() != 1) {
            character->SetSkillActivated(SKILL_MULTIPLE_BLOCK, false);
            TargetOrderPopCurrentOf(m_pSecondTarget);
            m_pSecondTarget = nullptr;
        }
    }

    // 12.
    if (!m_bWaitSecond) Launch(target);
}

void CStateCharacterActionOnTarget::Launch(CActorCharacter* target) {
    CActorCharacter* character = GetCharacter();
    if (character == nullptr) return;
    const Sdk::CVersion rules = GetRulesVersion();
    const bool realTime = CActorCharacter::IsRealTimeMatch();

    // 1. MultipleBlock.
    if (m_bNextToTarget && !m_bMultiBlock && target != nullptr && CanUse(character, SKILL_MULTIPLE_BLOCK) &&
        !IsSameTeam(character, target) && character->GetSquaresMoved() == 0 &&
        !(rules > Sdk::CVersion(1, 0, 1, 10) && TargetOrderIsBlitzer(character)) &&
        !(rules > Sdk::CVersion(2, 0, 0, 6) && character->GetCurrentActionKind() == ACTION_HYPNOTIC_GAZE) &&
        !(rules > Sdk::CVersion(1, 0, 1, 3) && CanUse(character, SKILL_FRENZY)) &&
        !(rules > Sdk::CVersion(1, 0, 1, 10) && CanUse(character, SKILL_BALL_CHAIN)) &&
        !(rules > Sdk::CVersion(1, 1, 3, 3) && target->GetStatus()->GetStatus() != STATUS_OK)) {
        m_bMultiBlock = true;
        character->PushStateChooseUseMultiBlock();
        return;
    }
    if (m_bMultiBlock && m_bFirstPrepared && m_pSecondTarget != nullptr && !m_bSecondAsked) {
        m_bFoulAppearanceDone = false;
        character->PushStateChooseUseSecondMultiBlock();
        return;
    }

    // 2. The FoulAppearance roll.
    if (rules > Sdk::CVersion(1, 1, 3, 3) && m_bNextToTarget && !CanUse(character, SKILL_BALL_CHAIN) &&
        m_pFoulAppearance->IsToRoll()) {
        m_pFoulAppearance->MarkAsked();
        character->SetRulesSubject(character);
        character->PushStateTo<CStateCharacterThrowDiceFoulAppearance>();
        return;
    }

    // 3. A dumper or a pending second target replaces the target.
    CActorCharacter* replacing = nullptr;
    if (m_pDumpOffCharacter != nullptr) {
        replacing = m_pDumpOffCharacter;
    } else if (m_bFirstPrepared && m_pSecondTarget != nullptr) {
        replacing = m_pSecondTarget;
        m_pSecondTarget = nullptr;
    }
    if (replacing == nullptr) {
        if (m_bNextToTarget && m_bLaunched) {
            character->PopStateIfCurrent(this);
            return;
        }
    } else if (Sdk::IsKindOf<CStateCharacterWaitAction>(replacing->GetCurrentState()) && TargetOrderAdjacent(character, replacing)) {
        character->SetPassReceiver(replacing);
        PrepareTarget(replacing, false);
        replacing->GetStatus()->m_bBusy = true;
        replacing->SetActionTarget(nullptr);
        m_bFirstPrepared = m_bLaunched = m_bNextToTarget = m_bTurning = m_bTargetTurning = true;
        target = replacing;
    } else {
        PostOwnPop();
        return;
    }

    // 4. Off the pitch the order ends; a pass is decided here.
    if (!IsOnPitchCell(character) || !IsOnPitchCell(target)) {
        character->PopStateIfCurrent(this);
        return;
    }
    if (!m_bLaunched && CanPassNow(target)) {
        if (IsCurrentlyMoving(target)) target->StopWhereItStands();
        const CActorMatch* match = CActorMatch::GetCurrent();
        if (CActorBall* ball = match != nullptr ? match->GetBall(false) : nullptr) {
            const SPitchPoint centre = target->GetCell()->GetCentre();
            ball->SetTargetPoint(centre.x, centre.y);
        }
        character->SetCurrentActionKind(ACTION_PASS);
        m_bTurning = m_bNextToTarget = m_bLaunched = true;
    }

    // 5. Next to the target: the action is chosen.
    if (m_bNextToTarget && !m_bLaunched) {
        CCharacterStatus* targetStatus = target->GetStatus();
        if (realTime && (!TargetOrderAdjacent(character, target) || targetStatus->m_bBusy || target->IsActionLocked())) {
            PostOwnPop();
            return;
        }
        int32_t kind = character->GetCurrentActionKind();
        bool targetTurns = true;
        if (kind == ACTION_HYPNOTIC_GAZE) {
            PrepareTarget(target, true);
        } else if (CanThrowTeamMateNow(target)) {
            targetStatus->m_bBusy = true;
            target->PostPushStateWaitAction();
            kind = ACTION_THROW_TEAM_MATE;
        } else if (CanBlockNow(target)) {
            PrepareTarget(target, true);
            kind = ACTION_BLOCK;
        } else if (CanFoulNow(target)) {
            targetStatus->m_bBusy = true;
            target->PostChangeStateWaitAction();
            kind = ACTION_FOUL;
            targetTurns = false;
        } else if (CanPushWithBallAndChainNow(target)) {
            targetStatus->m_bBusy = true;
            target->PostChangeStateWaitAction();
            kind = ACTION_BALL_AND_CHAIN_PUSH;
            targetTurns = false;
        } else if (character->CanHandOffTo(target)) {
            if (IsCurrentlyMoving(target)) {
                target->StopWhereItStands();
                target->SetActionLocked(true);
            } else if (IsCurrentlyIdle(target)) {
                target->PushStateWaitAction();
            }
            targetStatus->m_bBusy = true;
            kind = ACTION_HAND_OFF;
        } else {
            PostOwnPop();
            return;
        }
        character->SetCurrentActionKind(kind);
        m_bLaunched = true;
        m_bTurning = true;
        if (targetTurns) m_bTargetTurning = true;
    }

    // 6. Facing.
    if (m_bLaunched && m_bTurning) {
        TargetOrderTurnTowards(character, target->GetCell());
        if (m_bTargetTurning && !m_bWaitTargetMove) TargetOrderTurnTowards(target, character->GetCell());
    }

    // 7. The approach.
    if (!m_bNextToTarget) {
        if (realTime || character->GetStatus()->m_bBewitched) character->PushStateMoveRT();
        else character->PushStateMoveTT();
        m_bNextToTarget = true;
    }
}

void CStateCharacterActionOnTarget::PrepareTarget(CActorCharacter* target, bool waitAction) {
    CActorCharacter* character = GetCharacter();
    if (character == nullptr || target == nullptr) return;
    const Sdk::CVersion rules = GetRulesVersion();
    CCharacterStatus* targetStatus = target->GetStatus();
    if (target->GetHeldCharacter() != nullptr) target->DropHeldObject();
    targetStatus->m_bThrowMode = false;

    // A blocked ball carrier with DumpOff passes before the block.
    const bool dumpOff =
        !CActorCharacter::IsRealTimeMatch() && character->GetCurrentActionKind() != ACTION_HYPNOTIC_GAZE &&
        m_pDumpOffCharacter == nullptr && CActorBall::IsCarrier(target) && CanUse(target, SKILL_DUMP_OFF) &&
        (rules <= Sdk::CVersion(1, 0, 1, 7) ||
         !(IsSwitchedOn(target, SKILL_BONE_HEAD) || IsSwitchedOn(target, SKILL_REALLY_STUPID))) &&
        (rules <= Sdk::CVersion(2, 0, 1, 2) || !targetStatus->m_bTackleZoneSuspended);
    if (dumpOff) {
        m_pDumpOffCharacter = target;
        target->UseSkill(SKILL_DUMP_OFF);
        target->SetSkillActivated(SKILL_DUMP_OFF, true);
        targetStatus->m_bBusy = true;
        targetStatus->m_bThrowMode = true;
        if (rules <= Sdk::CVersion(1, 1, 3, 3)) {
            TargetOrderPauseBall(true);
            m_bBallPauseSent = true;
        }
        if (CActorPlayerTeam* side = target->GetTeam() != nullptr ? target->GetTeam()->GetPlayerTeam() : nullptr)
            side->AskLaunchBall(false, target);
        CStateMsgCharacterDumpOff message;
        message.SetCharacter(target);
        SendToGameActor(message);
        if (waitAction) target->PushStateWaitAction();
        character->PushStateWaitDumpOff();
        return;
    }

    if (IsCurrentlyMoving(target)) {
        target->m_pFollowUpCell = target->GetDestinationCell();
        target->m_pFollowUpCharacter = target->GetActionTarget();
        target->SetActionLocked(true);
        target->StopWhereItStands();
        m_bWaitTargetMove = true;
    } else {
        target->SetDestinationCell(nullptr);
        if (waitAction) target->PushStateWaitAction();
    }
    if (m_pDumpOffCharacter != nullptr) {
        m_pDumpOffCharacter->SetSkillActivated(SKILL_DUMP_OFF, false);
        m_pDumpOffCharacter = nullptr;
    }
    targetStatus->m_bBusy = true;
    target->SetActionTarget(nullptr);
    m_bFirstPrepared = true;
}

bool CStateCharacterActionOnTarget::Step(int32_t) {
    CActorCharacter* character = GetCharacter();
    if (character == nullptr) return true;
    CActorCharacter* target = character->GetActionTarget();

    // 1. Waiting while the target is tended.
    if (m_bWaitSecond) {
        if (target == nullptr) {
            m_bWaitSecond = false;
        } else if (!Sdk::IsKindOf<CStateCharacterWaitHeal>(target->GetCurrentState())) {
            m_bWaitSecond = false;
            Launch(m_pSecondTarget);
        }
        return true;
    }
    // 2.
    if (target == nullptr) {
        PostOwnPop();
        return true;
    }
    // 3. The target finishes its move, then turns to the character.
    if (m_bWaitTargetMove) {
        if (IsCurrentlyMoving(target)) return true;
        m_bWaitTargetMove = false;
        if (m_bTargetTurning) TargetOrderTurnTowards(target, character->GetCell());
    }
    // 4. Both face each other.
    if (m_bTurning && !character->NeedsTurn()) {
        character->PlayAnimationByName("Breathing");
        m_bTurning = false;
    }
    if (m_bTargetTurning && !target->NeedsTurn()) {
        target->PlayAnimationByName("Breathing");
        m_bTargetTurning = false;
    }
    if (m_bTurning || m_bTargetTurning) return true;
    // 5. The action state.
    PostActionState(character, target);
    return true;
}

bool CStateCharacterActionOnTarget::PostActionState(CActorCharacter* character, CActorCharacter* target) {
    switch (character->GetCurrentActionKind()) {
    case ACTION_BLOCK: return character->PostPushStateBlockAction();
    case ACTION_THROW_TEAM_MATE: return character->PostPushStatePickCharacter();
    case ACTION_PASS: return character->PostPushStateLaunchBall();
    case ACTION_HAND_OFF: return character->PostPushStateHandOff();
    case ACTION_FOUL:
        if (CActorCharacter::IsRealTimeMatch() && target != nullptr && CanUse(character, SKILL_PILING_ON))
            return character->PostPushStatePilingOn();
        return character->PostPushStateFoulsAction();
    case ACTION_BALL_AND_CHAIN_PUSH: return character->PostPushStatePushWithBallAndChains();
    case ACTION_HYPNOTIC_GAZE: return character->PostPushStateHypnoticGaze();
    default: return false;
    }
}

void CStateCharacterActionOnTarget::Exit(Sdk::CState* next) {
    CActorCharacter* character = GetCharacter();
    const Sdk::CVersion rules = GetRulesVersion();
    const bool ends = next == nullptr || Sdk::IsKindOf<CStateCharacterIdle>(next) ||
                      Sdk::IsKindOf<CStateCharacterKnockedDown>(next) || Sdk::IsKindOf<CStateCharacterStunned>(next) ||
                      (rules > Sdk::CVersion(1, 0, 0, 9) && Sdk::IsKindOf<CStateCharacterMoveBallnChainRT>(next)) ||
                      (rules > Sdk::CVersion(2, 0, 1, 0) && m_bLaunched && Sdk::IsKindOf<CStateCharacterRezavLust>(next));
    if (character != nullptr && ends) {
        character->SetSkillActivated(SKILL_MULTIPLE_BLOCK, false);
        if (!TargetOrderMatchStopsAll()) {
            TargetOrderPopCurrentOf(m_pSecondTarget);
            TargetOrderPopCurrentOf(m_pDumpOffCharacter);
            m_pSecondTarget = nullptr;
            m_pDumpOffCharacter = nullptr;
        }
        character->SetDestinationCell(nullptr);
        character->SetActionTarget(nullptr);
        character->m_pFollowUpCell = nullptr;
        character->m_pFollowUpCharacter = nullptr;
        character->SetCurrentActionKind(ACTION_NONE);
        character->SetPassAtCellKept(false);
        character->ClearPath();
        if (rules <= Sdk::CVersion(1, 1, 3, 3) && m_bBallPauseSent) {
            TargetOrderPauseBall(false);
            m_bBallPauseSent = false;
        }
    }
    CStateCharacter::Exit(next);
}

void CStateCharacterActionOnTarget::PostOwnPop() {
    if (Sdk::CStateMachine* owner = GetOwner()) owner->PostPopState(this);
}

// ---- the rule tests of the two flows

bool CStateCharacterActionOnTarget::CanPassAtLaunch(CActorCharacter* target) {
    CActorCharacter* character = GetCharacter();
    if (character == nullptr) return false;
    // A possible hand-off is never turned into a pass (the order's own busy
    // mark, set by the launch, does not count).
    if (!CActorCharacter::IsRealTimeMatch() && CanHandOffNow(target)) return false;
    return character->CanPassTo(target) || character->CanPassWhileBusy();
}

bool CStateCharacterActionOnTargetTT::CanPassNow(CActorCharacter* target) {
    CActorCharacter* character = GetCharacter();
    const CActorMatch* match = CActorMatch::GetCurrent();
    return character != nullptr && CanPassAtLaunch(target) && character->GetCell() == TargetOrderThrowingCell(character) &&
           !(match != nullptr && match->IsPassUsed());
}

bool CStateCharacterActionOnTargetTT::CanHandOffNow(CActorCharacter* target) {
    CActorCharacter* character = GetCharacter();
    const CActorMatch* match = CActorMatch::GetCurrent();
    if (character == nullptr || target == nullptr || !character->CanHandOffTo(target)) return false;
    const CCell* from = TargetOrderThrowingCell(character);
    return from != nullptr && target->GetCell() != nullptr && from->IsNeighbour(target->GetCell()) &&
           !(match != nullptr && match->IsHandOffUsed());
}

bool CStateCharacterActionOnTargetTT::CanThrowTeamMateNow(CActorCharacter* target) {
    CActorCharacter* character = GetCharacter();
    const CActorMatch* match = CActorMatch::GetCurrent();
    return character != nullptr && character->CanThrowTeamMate(target) && !(match != nullptr && match->IsPassUsed());
}

bool CStateCharacterActionOnTargetTT::CanBlockNow(CActorCharacter* target) {
    CActorCharacter* character = GetCharacter();
    return character != nullptr && character->CanBlock(target);
}

bool CStateCharacterActionOnTargetTT::CanFoulNow(CActorCharacter* target) {
    CActorCharacter* character = GetCharacter();
    return character != nullptr && target != nullptr && character->CanFoul(target);
}

bool CStateCharacterActionOnTargetTT::CanPushWithBallAndChainNow(CActorCharacter* target) {
    CActorCharacter* character = GetCharacter();
    return character != nullptr && target != nullptr && character->CanPushWithBallAndChain(target);
}

bool CStateCharacterActionOnTargetRT::CanPassNow(CActorCharacter* target) {
    CActorCharacter* character = GetCharacter();
    if (character == nullptr || target == nullptr) return false;
    const CActorTeam* team = character->GetTeam();
    return !(team != nullptr && team->IsPassUsed()) && !TargetOrderAdjacent(character, target) && CanPassAtLaunch(target);
}

bool CStateCharacterActionOnTargetRT::CanHandOffNow(CActorCharacter* target) {
    CActorCharacter* character = GetCharacter();
    return character != nullptr && character->CanHandOffTo(target);
}

bool CStateCharacterActionOnTargetRT::CanThrowTeamMateNow(CActorCharacter* target) {
    CActorCharacter* character = GetCharacter();
    return character != nullptr && character->CanThrowTeamMate(target);
}

bool CStateCharacterActionOnTargetRT::CanBlockNow(CActorCharacter* target) {
    CActorCharacter* character = GetCharacter();
    return character != nullptr &&
           (character->GetCurrentActionKind() == ACTION_BLOCK || character->GetStatus()->m_bBusy) &&
           character->CanBlock(target);
}

bool CStateCharacterActionOnTargetRT::CanFoulNow(CActorCharacter* target) {
    CActorCharacter* character = GetCharacter();
    if (character == nullptr || target == nullptr) return false;
    const CActorTeam* team = character->GetTeam();
    return character->GetCurrentActionKind() == ACTION_FOUL && !(team != nullptr && team->IsFoulUsed()) &&
           character->CanFoul(target);
}

bool CStateCharacterActionOnTargetRT::CanPushWithBallAndChainNow(CActorCharacter* target) {
    CActorCharacter* character = GetCharacter();
    return character != nullptr && target != nullptr && character->CanPushWithBallAndChain(target);
}

// ---- entry operations of the action states and choices

bool CActorCharacter::PostPushStateBlockAction(bool deferred) {
    return EnterFlowState<CStateCharacterBlockActionTT, CStateCharacterBlockActionRT>(EStateEntry::PostPush, deferred);
}
bool CActorCharacter::PostPushStateFoulsAction(bool deferred) {
    return EnterFlowState<CStateCharacterFoulsActionTT, CStateCharacterFoulsActionRT>(EStateEntry::PostPush, deferred);
}
bool CActorCharacter::PostPushStatePilingOn(bool deferred) {
    return EnterFlowState<CStateCharacterPilingOnTT, CStateCharacterPilingOnRT>(EStateEntry::PostPush, deferred);
}
bool CActorCharacter::PostPushStatePickCharacter(bool deferred) {
    return PostPushStateTo<CStateCharacterPickCharacter>(deferred);
}
bool CActorCharacter::PostPushStateLaunchBall(bool deferred) { return PostPushStateTo<CStateCharacterLaunchBall>(deferred); }
bool CActorCharacter::PostPushStateHandOff(bool deferred) { return PostPushStateTo<CStateCharacterHandOff>(deferred); }
bool CActorCharacter::PostPushStatePushWithBallAndChains(bool deferred) {
    return PostPushStateTo<CStateCharacterPushWithBallAndChains>(deferred);
}
bool CActorCharacter::PostPushStateHypnoticGaze(bool deferred) {
    return PostPushStateTo<CStateCharacterHypnoticGaze>(deferred);
}
bool CActorCharacter::ResumeFollowUp(const Sdk::CState* previous) {
    if (m_pFollowUpCell == nullptr && m_pFollowUpCharacter == nullptr) return false;
    CCell* cell = m_pFollowUpCell;
    CActorCharacter* target = m_pFollowUpCharacter;
    m_pFollowUpCell = nullptr;
    m_pFollowUpCharacter = nullptr;
    if (GetStatus()->GetStatus() != STATUS_OK || !IsOnPitchCell(this) ||
        !Sdk::IsKindOf<CStateCharacterWaitAction>(previous))
        return false;
    SetDestinationCell(cell);
    SetActionTarget(target);
    PushStateMoveRT();
    return true;
}

// ---------------------------------------------------------------- least action states

void CStateCharacterPendingAction::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    Sdk::CStateMachine* owner = GetOwner();
    if (owner == nullptr) return;
    // The target the order made wait (or locked, stopped in its move) is
    // let go.
    if (CActorCharacter* character = GetCharacter()) {
        CActorCharacter* target = character->GetActionTarget();
        if (target != nullptr && target != character) {
            target->SetActionLocked(false);
            if (Sdk::IsKindOf<CStateCharacterWaitAction>(target->GetCurrentState()))
                target->PostPopState(target->GetCurrentState());
        }
    }
    // The order below this state ends with it.
    owner->PostPopState(this);
    if (Sdk::IsKindOf<CStateCharacterActionOnTarget>(owner->GetState(1)) ||
        Sdk::IsKindOf<CStateCharacterActionOnMove>(owner->GetState(1)))
        owner->PostPopState(owner->GetState(1));
}

} // namespace KR
