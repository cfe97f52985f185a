// The character's orders and the order states (action on move, action on
// target), with the least forms of the action states they post.

#include "Sdk/App/StateMachine/StateMachine.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/StateCharacterOrders.h"
#include <algorithm>
#include <initializer_list>

#include "game/Game/Actors/Character/StateCharacterThrowDice.h"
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
SDK_IMPLEMENT_CLASS(KR::CStateCharacterShadowable, "CStateCharacterShadowable",
                    &KR::CStateCharacterPendingAction::GetClassDesc())

#define KR_IMPLEMENT_PENDING_ACTION_STATE(Class, Base) SDK_IMPLEMENT_CLASS(KR::Class, #Class, &KR::Base::GetClassDesc())
KR_IMPLEMENT_PENDING_ACTION_STATE(CStateCharacterBlockAction, CStateCharacterShadowable)
KR_IMPLEMENT_PENDING_ACTION_STATE(CStateCharacterBlockActionTT, CStateCharacterBlockAction)
KR_IMPLEMENT_PENDING_ACTION_STATE(CStateCharacterBlockActionRT, CStateCharacterBlockAction)
KR_IMPLEMENT_PENDING_ACTION_STATE(CStateCharacterFoulsAction, CStateCharacterPendingAction)
KR_IMPLEMENT_PENDING_ACTION_STATE(CStateCharacterFoulsActionTT, CStateCharacterFoulsAction)
KR_IMPLEMENT_PENDING_ACTION_STATE(CStateCharacterFoulsActionRT, CStateCharacterFoulsAction)
KR_IMPLEMENT_PENDING_ACTION_STATE(CStateCharacterFightAction, CStateCharacterPendingAction)
KR_IMPLEMENT_PENDING_ACTION_STATE(CStateCharacterPickCharacter, CStateCharacterPendingAction)
KR_IMPLEMENT_PENDING_ACTION_STATE(CStateCharacterHandOff, CStateCharacterPendingAction)
KR_IMPLEMENT_PENDING_ACTION_STATE(CStateCharacterPushWithBallAndChains, CStateCharacterShadowable)
KR_IMPLEMENT_PENDING_ACTION_STATE(CStateCharacterHypnoticGaze, CStateCharacterPendingAction)
KR_IMPLEMENT_PENDING_ACTION_STATE(CStateCharacterMoveBallnChainRT, CStateCharacterPendingAction)
KR_IMPLEMENT_PENDING_ACTION_STATE(CStateCharacterSkillsLostControl, CStateCharacterPendingAction)
KR_IMPLEMENT_PENDING_ACTION_STATE(CStateCharacterChooseUseMultiBlock, CStateCharacterPendingAction)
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
            QueueDeferred(MakeOrderRecord(ORDER_MOVE, this, {cell->GetX(), cell->GetY()}), false);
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
    if (target == GetActionTarget() && kind == GetCurrentActionKind()) return false;
    QueueDeferred(MakeOrderRecord(ORDER_ACTION_ON_TARGET, this,
                                  {static_cast<uint8_t>(target->GetTeamIndex()), target->GetNumber(),
                                   CNetCommand::kNone, CNetCommand::kNone, static_cast<uint8_t>(kind)}),
                  false);
    return false;
}

void CActorCharacter::OrderOnTeamMate(CActorCharacter* mate) {
    RecordOrder(ORDER_ON_TEAM_MATE, nullptr, mate, ACTION_BLOCK, 0);
    CCharacterStatus* status = GetStatus();
    if (mate == nullptr || mate == this || !IsSameTeam(this, mate) || IsActionLocked() ||
        GetHeldCharacter() != nullptr || !status->m_bBewitched || status->m_bThrowMode || !IsStatusOkOrDown(status))
        return;
    SetCurrentActionKind(ACTION_PASS);
    if (CanCharacterActNow(this)) {
        SetDestinationCell(mate->GetCell());
        SetActionTarget(mate);
        status->m_bBusy = true;
        SetCurrentActionKind(ACTION_BLOCK);
        if (IsRealTimeMatch()) PushStateTo<CStateCharacterActionOnTargetRT>();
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
    if (targetStatus == STATUS_OK && mate && m_bCarrying) return ACTION_PASS;
    if (!mate || !CanUse(this, SKILL_THROW_TEAM_MATE) || !CanUse(target, SKILL_RIGHT_STUFF) || m_bCarrying)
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

bool CActorCharacter::CanPassWhileBusy() const {
    return GetStatus()->m_bBusy && m_bCarrying && (GetActionFlags() & ACTION_PASSED) == 0;
}

static bool CanGiveBallTo(const CActorCharacter* self, const CActorCharacter* target, uint32_t flag) {
    if ((self->GetActionFlags() & flag) != 0 || target == nullptr || target->GetCell() == nullptr ||
        target->GetStatus()->GetStatus() != STATUS_OK || !IsSameTeam(self, target) ||
        self->GetStatus()->m_bBewitched || !self->m_bCarrying)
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
        !CanUse(this, SKILL_THROW_TEAM_MATE) || m_bCarrying)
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
    return true;
}

bool CStateCharacterActionOnTarget::Release() {
    ClearFields();
    return CStateCharacter::Release();
}

void CStateCharacterActionOnTarget::Enter(Sdk::CState* previous) { CStateCharacter::Enter(previous); }
void CStateCharacterActionOnTarget::Exit(Sdk::CState* next) { CStateCharacter::Exit(next); }
bool CStateCharacterActionOnTarget::Step(int32_t) { return true; }
void CStateCharacterActionOnTarget::Launch(CActorCharacter*) {}
void CStateCharacterActionOnTarget::PrepareTarget(CActorCharacter*, bool) {}

void CStateCharacterActionOnTarget::PostOwnPop() {
    if (Sdk::CStateMachine* owner = GetOwner()) owner->PostPopState(this);
}

void CStateCharacterActionOnTargetTT::Enter(Sdk::CState* previous) { CStateCharacterActionOnTarget::Enter(previous); }
bool CStateCharacterActionOnTargetTT::CanPassNow(CActorCharacter*) { return false; }
bool CStateCharacterActionOnTargetTT::CanHandOffNow(CActorCharacter*) { return false; }
bool CStateCharacterActionOnTargetTT::CanThrowTeamMateNow(CActorCharacter*) { return false; }
bool CStateCharacterActionOnTargetTT::CanBlockNow(CActorCharacter*) { return false; }
bool CStateCharacterActionOnTargetTT::CanFoulNow(CActorCharacter*) { return false; }
bool CStateCharacterActionOnTargetTT::CanPushWithBallAndChainNow(CActorCharacter*) { return false; }
bool CStateCharacterActionOnTargetRT::CanPassNow(CActorCharacter*) { return false; }
bool CStateCharacterActionOnTargetRT::CanHandOffNow(CActorCharacter*) { return false; }
bool CStateCharacterActionOnTargetRT::CanThrowTeamMateNow(CActorCharacter*) { return false; }
bool CStateCharacterActionOnTargetRT::CanBlockNow(CActorCharacter*) { return false; }
bool CStateCharacterActionOnTargetRT::CanFoulNow(CActorCharacter*) { return false; }
bool CStateCharacterActionOnTargetRT::CanPushWithBallAndChainNow(CActorCharacter*) { return false; }

// ---------------------------------------------------------------- least action states

void CStateCharacterPendingAction::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    Sdk::CStateMachine* owner = GetOwner();
    if (owner == nullptr) return;
    // The order below this state ends with it.
    owner->PostPopState(this);
    if (Sdk::IsKindOf<CStateCharacterActionOnTarget>(owner->GetState(1)) ||
        Sdk::IsKindOf<CStateCharacterActionOnMove>(owner->GetState(1)))
        owner->PostPopState(owner->GetState(1));
}

} // namespace KR
