// The team-mate throw: the pick-up (and the AlwaysHungry meal), the throw,
// the flight and the landing.
#include "game/Game/Actors/Character/StateCharacterThrowTeamMate.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Sdk/App/StateMachine/StateMachine.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/StrFormat.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/AnimationKeyTimes.h"
#include "game/Game/Actors/Character/DiceLinks.h"
#include "game/Game/Actors/Character/StateCharacterLeap.h"
#include "game/Game/Actors/Character/StateCharacterOrders.h"
#include "game/Game/Actors/Character/StateMsgCharacter.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/RandomMersenneTwister.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Match/Skills.h"
#include "game/Gfx/AnimManager.h"
#include "game/Gfx/InterpolatedObject.h"
#include "game/Gfx/ThrownObject.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateCharacterPickCharacter, "CStateCharacterPickCharacter", &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterLaunchCharacter, "CStateCharacterLaunchCharacter",
                    &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterThrowed, "CStateCharacterThrowed", &KR::CStateCharacter::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateCharacterLand, "CStateCharacterLand", &KR::CStateCharacter::GetClassDesc())

bool CActorCharacter::PushStateLaunchCharacter() { return PushStateTo<CStateCharacterLaunchCharacter>(); }
bool CActorCharacter::ChangeStateLaunchCharacter() { return ChangeStateTo<CStateCharacterLaunchCharacter>(); }
bool CActorCharacter::ChangeStateThrowed() { return ChangeStateTo<CStateCharacterThrowed>(); }
bool CActorCharacter::ChangeStateLand() { return ChangeStateTo<CStateCharacterLand>(); }

// ---------------------------------------------------------------- helpers

namespace {

constexpr int32_t kThrowLogKind = 2;
constexpr int32_t kTextLandingBounce = 1339;
constexpr int32_t kTextThrowScatter = 1338;

int32_t ThrowAnimationKey(const char* name) {
    int32_t first = 0;
    GetAnimationKeyTimes(FindCharacterAnimation(name), &first, nullptr);
    return first;
}

int32_t ThrowAnimationLength(const char* name) { return GetAnimationLength(FindCharacterAnimation(name)); }

void ThrowPopCurrentOf(CActorCharacter* character, const Sdk::CState* state, bool posted) {
    if (character == nullptr) return;
    if (posted) character->PostPopState(state);
    else character->PopStateIfCurrent(state);
}

// The idle state on the character's stack (its resting state), or null.
CStateCharacterIdle* ThrowRestingIdle(CActorCharacter* character) {
    for (int depth = 0; depth < static_cast<int>(character->GetStateCount()); ++depth) {
        if (auto* idle = Sdk::DynamicCast<CStateCharacterIdle>(character->GetState(depth))) return idle;
    }
    return nullptr;
}

void ThrowRemoveRestingZone(CActorCharacter* character) {
    if (CStateCharacterIdle* idle = ThrowRestingIdle(character)) {
        if (idle->HasTackleZone()) idle->SetTackleZone(false);
    }
}

void ThrowLeaveCell(CActorCharacter* character) {
    character->SetOccupiedCell(nullptr);
    character->SetCell(nullptr);
}

PrPoint3 ThrowCellPoint(const CCell* cell, float height) {
    const SPitchPoint centre = cell->GetCentre();
    return PrPoint3(centre.x, centre.y, height);
}

} // namespace

float CStateCharacterLaunchCharacter::FlightApex(float distance) {
    return std::log10(10.0f * std::max(distance, 0.01f)) + 1.5f;
}

int SThrowScatter::Draw(float point[2], int32_t textId) {
    CActorMatch* match = CActorMatch::GetCurrent();
    CRandomMersenneTwister* random = match != nullptr ? match->GetRandom() : nullptr;
    if (random == nullptr) return -1;
    const int index = static_cast<int>(static_cast<uint32_t>(random->NextInt()) % 8u);
    int32_t dx = 0, dy = 0;
    CActorBall::GetDirection(index, dx, dy);
    point[0] += 2.0f * static_cast<float>(dx);
    point[1] += 2.0f * static_cast<float>(dy);
    CDiceLinks::AddMatchLogEntry(kThrowLogKind, textId, CTextArgs{{"RESULT", Sdk::StrFormat("%d", index + 1)}}, 0);
    CDiceLinks::PostToGame(CStateMsgMatchDice());
    return index;
}

// ---------------------------------------------------------------- the character's side

CThrowableObject* CActorCharacter::GetFlightObject() {
    if (m_pThrowable == nullptr && m_pInterpolated != nullptr) {
        auto flight = std::make_unique<CThrowableObject>();
        if (!flight->Init(m_pInterpolated.get(), nullptr, 0.0f)) return nullptr;
        m_pThrowable = std::move(flight);
    }
    return m_pThrowable.get();
}

bool CActorCharacter::GetFlightTargetPoint(float& x, float& y) const {
    x = m_afFlightTarget[0];
    y = m_afFlightTarget[1];
    return m_bHasFlightTarget;
}

void CActorCharacter::SetFlightTargetPoint(float x, float y) {
    m_afFlightTarget[0] = x;
    m_afFlightTarget[1] = y;
    m_bHasFlightTarget = true;
}

void CActorCharacter::OrderThrowTeamMate(CCell* target) {
    CActorCharacter* mate = GetHeldCharacter();
    if (mate == nullptr) return;
    if (target == nullptr) target = GetHeldFromCell();
    if (target == nullptr || m_status.m_bBusy) return;
    m_status.m_bBusy = true;
    SetDestinationCell(target);
    LookAtCell(target);
    ComputeWantedFacing();
    SetOrientation(GetTargetOrientation());
    SetCurrentActionKind(ACTION_TEAM_MATE_IN_FLIGHT);
    const SPitchPoint centre = target->GetCentre();
    mate->SetFlightTargetPoint(centre.x, centre.y);
    PushStateLaunchCharacter();
}

void CActorCharacter::DropHeldObject() {
    CActorCharacter* mate = GetHeldCharacter();
    CCell* from = GetHeldFromCell();
    if (mate == nullptr) return;
    mate->SetHeld(false);
    CThrowableObject* flight = mate->GetFlightObject();
    if (flight != nullptr && GetCell() != nullptr && from != nullptr) {
        flight->SetTargetCharacter(0, nullptr);
        const PrPoint3 start = ThrowCellPoint(GetCell(), 1.0f);
        const PrPoint3 end = ThrowCellPoint(from, 0.0f);
        const float distance = std::hypot(end.x - start.x, end.y - start.y);
        flight->LaunchDelayed(3, start, end, 0, CStateCharacterLaunchCharacter::FlightApex(distance), 0);
        mate->SetFlightTargetPoint(end.x, end.y);
    }
    mate->ChangeStateThrowed();
    SetHeldCharacter(nullptr, nullptr);
}

// ---------------------------------------------------------------- pick-up

bool CStateCharacterPickCharacter::OnInit() {
    if (!CStateCharacter::OnInit()) return false;
    m_iRemainingMs = m_iHideInMs = -1;
    m_iHungryResult = m_iEatResult = -1;
    m_bResolved = m_bFinished = false;
    const CActorCharacter* thrower = GetCharacter();
    if (thrower != nullptr && thrower->CanUseSkill(SKILL_ALWAYS_HUNGRY, true)) m_HungryRoll.Want();
    else m_HungryRoll.Reset();
    m_EatRoll.Reset();
    return true;
}

bool CStateCharacterPickCharacter::Release() {
    m_HungryRoll.Reset();
    m_EatRoll.Reset();
    return CStateCharacter::Release();
}

void CStateCharacterPickCharacter::PopThrower(CActorCharacter* thrower) { ThrowPopCurrentOf(thrower, this, false); }

void CStateCharacterPickCharacter::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    CActorCharacter* thrower = GetCharacter();
    if (thrower == nullptr) return;
    CActorCharacter* mate = thrower->GetActionTarget();
    if (mate == nullptr) {
        PopThrower(thrower);
        return;
    }
    // 1. The team-mate is no longer next to the thrower.
    if (IsRulesVersionAbove(2, 0, 1, 4) && !m_bResolved && thrower->GetCell() != nullptr && mate->GetCell() != nullptr &&
        !thrower->GetCell()->IsNeighbour(mate->GetCell())) {
        if (Sdk::IsKindOf<CStateCharacterWaitAction>(mate->GetCurrentState())) mate->PopState();
        PopThrower(thrower);
        return;
    }
    // 2. The turn's pass is used.
    const CActorMatch* match = CActorMatch::GetCurrent();
    if (!IsRealTimeFlow() && !m_bResolved && match != nullptr && match->IsPassUsed()) {
        if (Sdk::IsKindOf<CStateCharacterWaitAction>(mate->GetCurrentState())) mate->PostPopState(mate->GetCurrentState());
        PopThrower(thrower);
        return;
    }
    // 3. A roll came back.
    if (m_HungryRoll.TakeResult(previous)) {
        m_iHungryResult = thrower->GetRulesSubject()->TestAlwaysHungry(m_HungryRoll.m_fValue);
        if (m_iHungryResult == 0) m_EatRoll.Want();
    } else if (m_EatRoll.TakeResult(previous)) {
        m_iEatResult = thrower->GetRulesSubject()->TestAlwaysHungry(m_EatRoll.m_fValue);
    }
    // 4. The next roll, else the outcome.
    if (m_HungryRoll.IsToRoll()) {
        m_HungryRoll.MarkAsked();
        thrower->SetRulesSubject(thrower);
        thrower->PushStateThrowDiceIsHungry();
        return;
    }
    if (m_EatRoll.IsToRoll()) {
        m_EatRoll.MarkAsked();
        thrower->SetRulesSubject(thrower);
        thrower->PushStateThrowDiceTryToEat();
        return;
    }
    if (m_HungryRoll.IsAsked() || m_EatRoll.IsAsked() || m_bResolved) return;
    Resolve(thrower, mate);
}

void CStateCharacterPickCharacter::Resolve(CActorCharacter* thrower, CActorCharacter* mate) {
    m_bResolved = true;
    CThrowableObject* flight = mate->GetFlightObject();
    if (m_iHungryResult != 0) {
        thrower->PlayOneShotAnimation("TakingGob", -1, 0);
        mate->PlayOneShotAnimation("GobTaken", -1, 0);
        if (flight != nullptr) flight->SetTargetCharacter(static_cast<uint32_t>(ThrowAnimationKey("TakingGob")), thrower);
        thrower->SetHeldCharacter(mate, mate->GetCell());
        ThrowRemoveRestingZone(mate);
        mate->SetHeld(true);
        ThrowLeaveCell(mate);
        m_iRemainingMs = ThrowAnimationLength("TakingGob");
        return;
    }
    thrower->PlayOneShotAnimation("BigGuyEat", -1, 0);
    mate->PlayOneShotAnimation(SThrowTeamMateAnimations::kEaten, -1, 0);
    m_iHideInMs = ThrowAnimationKey("BigGuyEat");
    if (flight != nullptr) flight->SetTargetCharacter(0, thrower);
    if (m_iEatResult != 0) {
        m_iRemainingMs = kEscapeMs;
        m_iHideInMs = -1;
        return;
    }
    if (CActorBall::IsCarrier(mate)) CDiceLinks::LooseBallOf(mate);
    if (CActorTeam* opponents = CDiceLinks::GetOpposingTeam(mate)) opponents->GetPublicBar().AddEvent(0);
    mate->AddStatistic(CActorCharacter::STAT_SUSTAINED_DEAD);
    m_iRemainingMs = m_iHideInMs;
}

bool CStateCharacterPickCharacter::Update(int32_t dt) {
    CActorCharacter* thrower = GetCharacter();
    if (m_iHideInMs >= 0) {
        m_iHideInMs -= dt;
        CActorCharacter* mate = thrower != nullptr ? thrower->GetActionTarget() : nullptr;
        if (m_iHideInMs < 0 && mate != nullptr) mate->HideModel();
    }
    if (thrower != nullptr && IsAnimationEnded(thrower)) thrower->PlayAnimationByName("Breathing");
    return CStateCharacter::Update(dt);
}

bool CStateCharacterPickCharacter::Step(int32_t dt) {
    if (!CStateCharacter::Step(dt)) return false;
    if (!m_bResolved || m_bFinished) return true;
    if (m_iRemainingMs > dt) {
        m_iRemainingMs -= dt;
        return true;
    }
    m_iRemainingMs = 0;
    CActorCharacter* thrower = GetCharacter();
    CActorCharacter* mate = thrower != nullptr ? thrower->GetActionTarget() : nullptr;
    if (thrower == nullptr || mate == nullptr) return true;
    Finish(thrower, mate);
    return true;
}

void CStateCharacterPickCharacter::Finish(CActorCharacter* thrower, CActorCharacter* mate) {
    m_bFinished = true;
    if (m_iHungryResult != 0) {
        if (IsRealTimeFlow()) {
            ThrowPopCurrentOf(thrower, this, true);
            return;
        }
        CCell* target = thrower->GetDestinationCell();
        if (target == nullptr || target == mate->GetCell()) target = thrower->GetHeldFromCell();
        thrower->LookAtCell(target);
        thrower->ComputeWantedFacing();
        thrower->SetOrientation(thrower->GetTargetOrientation());
        thrower->SetCurrentActionKind(ACTION_TEAM_MATE_IN_FLIGHT);
        if (target != nullptr) {
            thrower->SetDestinationCell(target);
            const SPitchPoint centre = target->GetCentre();
            mate->SetFlightTargetPoint(centre.x, centre.y);
        }
        thrower->ChangeStateLaunchCharacter();
        return;
    }
    if (CThrowableObject* flight = mate->GetFlightObject()) flight->SetTargetCharacter(0, nullptr);
    if (m_iEatResult != 0) {
        mate->ChangeStateLand();
    } else {
        mate->PopState();
        if (IsRulesVersionAbove(1, 1, 2, 2)) ThrowRemoveRestingZone(mate);
        ThrowLeaveCell(mate);
        CActorMatch* match = CActorMatch::GetCurrent();
        // The casualty record names the table's last entry (death).
        uint8_t deadEntry = CCharacterStatus::kNoCasualty;
        if (match != nullptr && !match->GetCasualtyTypes().empty())
            deadEntry = static_cast<uint8_t>(match->GetCasualtyTypes().size() - 1);
        mate->GetStatus()->SetStatus(STATUS_DEAD);
        mate->GetStatus()->m_uCasualtyEntry = deadEntry;
        mate->GetStatus()->m_uCasualtySubEntry = CCharacterStatus::kNoCasualty;
        mate->SetZone(CActorCharacter::ZONE_CASUALTY);
        mate->ChangeStateTeleportEatenByBigGuy();
    }
    ThrowPopCurrentOf(thrower, this, true);
}

void CStateCharacterPickCharacter::Exit(Sdk::CState* next) {
    if (!Sdk::IsKindOf<CStateCharacterThrowDice>(next)) {
        m_iRemainingMs = 0;
        CActorCharacter* thrower = GetCharacter();
        CActorMatch* match = CActorMatch::GetCurrent();
        if (!IsRealTimeFlow() && thrower != nullptr && match != nullptr && match->GetActiveTeam() == thrower->GetTeam())
            match->SetPassUsed(true);
    }
    CStateCharacter::Exit(next);
}

// ---------------------------------------------------------------- throw

bool CStateCharacterLaunchCharacter::OnInit() {
    if (!CStateCharacter::OnInit()) return false;
    m_bCheckRange = true;
    m_iElapsedMs = 0;
    m_iThrowResult = -1;
    m_bLaunched = m_bPopPosted = false;
    m_ThrowRoll.Want();
    return true;
}

bool CStateCharacterLaunchCharacter::Release() {
    m_ThrowRoll.Reset();
    return CStateCharacter::Release();
}

void CStateCharacterLaunchCharacter::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    CActorCharacter* thrower = GetCharacter();
    if (thrower == nullptr) return;
    // 1. The target within the throw's range (once).
    if (m_bCheckRange) {
        m_bCheckRange = false;
        CCell* target = thrower->GetDestinationCell();
        if (thrower->GetCell() != nullptr && target != nullptr)
            thrower->SetDestinationCell(GetCellTowardsWithinRange(thrower->GetCell(), target, kThrowRange));
        if (CCell* cell = thrower->GetDestinationCell()) {
            // The throw's roll measures its range to the cell looked at.
            thrower->LookAtCell(cell);
            if (CActorCharacter* mate = thrower->GetHeldCharacter()) {
                const SPitchPoint centre = cell->GetCentre();
                mate->SetFlightTargetPoint(centre.x, centre.y);
            }
        }
    }
    if (thrower->GetDestinationCell() == nullptr || thrower->GetHeldCharacter() == nullptr) {
        // Nothing to throw, or nowhere to throw it: the throw ends (the
        // team-mate, if any, is dropped back).
        if (!m_bLaunched) {
            SDK_LOG(thrower->GetLog()).WriteLine(std::string("Throw team-mate: no target, throw refused"));
            if (thrower->GetHeldCharacter() != nullptr) thrower->DropHeldObject();
            m_bLaunched = true;
            ThrowPopCurrentOf(thrower, this, true);
            m_bPopPosted = true;
        }
        return;
    }
    // 2. The throw roll came back.
    if (m_ThrowRoll.TakeResult(previous)) {
        const CActorCharacter* subject = thrower->GetRulesSubject() != nullptr ? thrower->GetRulesSubject() : thrower;
        m_iThrowResult = subject->EvaluateThrowTeamMate(m_ThrowRoll.m_fValue);
    }
    // 3.
    if (m_ThrowRoll.IsToRoll()) {
        m_ThrowRoll.MarkAsked();
        thrower->SetRulesSubject(thrower);
        thrower->PushStateThrowDiceLaunchCharacter();
        return;
    }
    if (m_ThrowRoll.IsAsked() || m_bLaunched) return;
    // 4.
    thrower->PlayOneShotAnimation("Pass", -1, 0);
    Launch(thrower);
    m_iElapsedMs = 0;
}

void CStateCharacterLaunchCharacter::Launch(CActorCharacter* thrower) {
    m_bLaunched = true;
    CActorCharacter* mate = thrower->GetHeldCharacter();
    if (mate == nullptr) return;
    if (thrower->GetCell() == nullptr) return;
    const bool perfect = CDiceLinks::IsDebugVariableSet("PerfectThrowTeamMate");
    if (perfect) m_iThrowResult = 0;
    thrower->PlayOneShotAnimation("ThrowingGob", -1, 0);
    mate->PlayOneShotAnimation(SThrowTeamMateAnimations::kInHand, -1, 0);
    if (m_iThrowResult != 0) {
        thrower->DropHeldObject();
    } else {
        const PrPoint3 start = ThrowCellPoint(thrower->GetCell(), 0.0f);
        PrPoint3 end = ThrowCellPoint(thrower->GetDestinationCell(), 0.0f);
        if (!perfect) {
            float point[2] = {end.x, end.y};
            for (int draw = 0; draw < 3; ++draw) SThrowScatter::Draw(point, kTextThrowScatter);
            end = PrPoint3(point[0], point[1], 0.0f);
        }
        mate->SetFlightTargetPoint(end.x, end.y);
        if (CThrowableObject* flight = mate->GetFlightObject()) {
            const uint32_t release = static_cast<uint32_t>(ThrowAnimationKey("ThrowingGob"));
            flight->SetTargetCharacter(release, nullptr);
            flight->LaunchDelayed(3, start, end, 0, FlightApex(std::hypot(end.x - start.x, end.y - start.y)), release);
        }
        mate->SetHeld(false);
        mate->ChangeStateThrowed();
    }
    mate->SetThrownBy(thrower);
    thrower->SetHeldCharacter(nullptr, nullptr);
}

bool CStateCharacterLaunchCharacter::Step(int32_t dt) {
    if (!CStateCharacter::Step(dt)) return false;
    if (!m_bLaunched || m_bPopPosted) return true;
    m_iElapsedMs += static_cast<uint32_t>(std::max(dt, 0));
    if (m_iElapsedMs >= static_cast<uint32_t>(ThrowAnimationLength("Pass"))) {
        m_bPopPosted = true;
        ThrowPopCurrentOf(GetCharacter(), this, true);
    }
    return true;
}

// ---------------------------------------------------------------- flight

bool CStateCharacterThrowed::IsFlightOver(const CActorCharacter* character) {
    const CThrowableObject* flight = character->GetThrowable();
    if (flight == nullptr || flight->IsLanded()) return true;
    float tx = 0.0f, ty = 0.0f, x = 0.0f, y = 0.0f;
    if (!character->GetFlightTargetPoint(tx, ty)) return false;
    character->GetPosition2D(x, y);
    return (tx - x) * (tx - x) + (ty - y) * (ty - y) < 9.0f;
}

void CStateCharacterThrowed::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    CActorCharacter* character = GetCharacter();
    if (character == nullptr) return;
    CStateMsgCharacterThrown thrown;
    thrown.SetCharacter(character);
    CDiceLinks::PostToGame(thrown);
    if (!m_bLanding && IsFlightOver(character)) {
        m_bLanding = true;
        character->ChangeStateLand();
    }
}

bool CStateCharacterThrowed::Update(int32_t dt) {
    CActorCharacter* character = GetCharacter();
    if (character != nullptr && IsAnimationEnded(character) && character->GetAnimEndTime() > 0)
        character->PlayAnimationByName(SThrowTeamMateAnimations::kFlight);
    return CStateCharacter::Update(dt);
}

bool CStateCharacterThrowed::Step(int32_t dt) {
    if (!CStateCharacter::Step(dt)) return false;
    CActorCharacter* character = GetCharacter();
    if (character != nullptr && !m_bLanding && IsFlightOver(character)) {
        m_bLanding = true;
        character->ChangeStateLand();
    }
    return true;
}

// ---------------------------------------------------------------- landing

CStateCharacterLand::CStateCharacterLand() = default;

bool CStateCharacterLand::OnInit() {
    if (!CStateCharacter::OnInit()) return false;
    m_LandRoll.Reset();
    m_ArmourRoll.Reset();
    m_InjuryRoll.Reset();
    m_CrowdRoll.Reset();
    m_iLandResult = m_iArmourResult = m_iInjuryResult = -1;
    m_pLandedOn = nullptr;
    m_vLandPoint[0] = m_vLandPoint[1] = 0.0f;
    m_bInCrowd = false;
    m_pLandCell = nullptr;
    m_iBounces = 0;
    m_bPlaced = m_bSettled = m_bPopPosted = false;
    m_iHoldBeforeCrowdRoll = -1;
    m_bCrowdRaisedHold = false;
    // The escaped team-mate lands where it stands.
    CActorCharacter* character = GetCharacter();
    if (character != nullptr && character->GetCell() != nullptr) {
        m_LandRoll.Want();
        m_pLandCell = character->GetCell();
        const SPitchPoint centre = m_pLandCell->GetCentre();
        m_vLandPoint[0] = centre.x;
        m_vLandPoint[1] = centre.y;
        m_bPlaced = true;
    }
    return true;
}

bool CStateCharacterLand::Release() {
    m_LandRoll.Reset();
    m_ArmourRoll.Reset();
    m_InjuryRoll.Reset();
    m_CrowdRoll.Reset();
    return CStateCharacter::Release();
}

void CStateCharacterLand::PlaceLanding(CActorCharacter* character) {
    m_bPlaced = true;
    CActorMatch* match = CActorMatch::GetCurrent();
    float point[2] = {0.0f, 0.0f};
    if (!character->GetFlightTargetPoint(point[0], point[1])) {
        if (const CThrowableObject* flight = character->GetThrowable()) {
            point[0] = flight->GetEnd().x;
            point[1] = flight->GetEnd().y;
        } else {
            character->GetPosition2D(point[0], point[1]);
        }
    }
    m_vLandPoint[0] = point[0];
    m_vLandPoint[1] = point[1];
    if (IsPositionOutsideField(point) || match == nullptr) {
        m_bInCrowd = true;
        m_CrowdRoll.Want();
    } else {
        CCell* cell = match->GetCellGrid().GetCellAtPosition(point);
        auto* occupant = cell != nullptr ? dynamic_cast<CActorCharacter*>(cell->GetOccupant()) : nullptr;
        if (occupant == character) occupant = nullptr;
        m_pLandedOn = occupant;
        m_pLandCell = cell;
        if (occupant != nullptr) m_ArmourRoll.Want();
        else m_LandRoll.Want();
        // Bounces off occupied cells until a free cell or the crowd.
        while (m_pLandCell != nullptr && m_pLandCell->GetOccupant() != nullptr &&
               m_pLandCell->GetOccupant() != character) {
            if (SThrowScatter::Draw(point, kTextLandingBounce) < 0) break;
            ++m_iBounces;
            if (IsPositionOutsideField(point)) {
                m_bInCrowd = true;
                m_CrowdRoll.Want();
                m_pLandCell = nullptr;
                break;
            }
            m_pLandCell = match->GetCellGrid().GetCellAtPosition(point);
        }
        m_vLandPoint[0] = point[0];
        m_vLandPoint[1] = point[1];
        if (!m_bInCrowd && m_pLandCell != nullptr) {
            const SPitchPoint centre = m_pLandCell->GetCentre();
            m_vLandPoint[0] = centre.x;
            m_vLandPoint[1] = centre.y;
            character->SetOccupiedCell(m_pLandCell);
            character->SetNextPathCell(m_pLandCell);
            character->SetDestinationCell(m_pLandCell);
            character->SetWaypointCell(m_pLandCell);
        }
    }
    character->SetBaseSpeed(character->m_fRunSpeed);
}

void CStateCharacterLand::Enter(Sdk::CState* previous) {
    CStateCharacter::Enter(previous);
    CActorCharacter* character = GetCharacter();
    if (character == nullptr) return;
    // 2. The first landing.
    if (!m_bPlaced) PlaceLanding(character);
    // 3. A roll came back.
    CActorCharacter* subject = character->GetRulesSubject();
    if (m_LandRoll.TakeResult(previous)) {
        m_iLandResult = subject->TestLand(m_LandRoll.m_fValue);
        if (m_iLandResult == 1) m_ArmourRoll.Want();
    } else if (m_CrowdRoll.TakeResult(previous)) {
        m_bCrowdRaisedHold = SBallGameLinks::GetInjuryHold() > m_iHoldBeforeCrowdRoll;
    } else if (m_ArmourRoll.TakeResult(previous)) {
        m_iArmourResult = subject->EvaluateArmour(m_ArmourRoll.m_fValue);
        if (m_iArmourResult == 1) m_InjuryRoll.Want();
    } else if (m_InjuryRoll.TakeResult(previous)) {
        m_iInjuryResult = subject->EvaluateInjury(m_InjuryRoll.m_fValue, true);
    }
    // 4. The next roll.
    CRollRequest* const rolls[4] = {&m_LandRoll, &m_CrowdRoll, &m_ArmourRoll, &m_InjuryRoll};
    for (int i = 0; i < 4; ++i) {
        if (!rolls[i]->IsToRoll()) continue;
        rolls[i]->MarkAsked();
        character->SetRulesSubject(character);
        switch (i) {
        case 0: character->PushStateThrowDiceLand(); break;
        case 1:
            m_iHoldBeforeCrowdRoll = SBallGameLinks::GetInjuryHold();
            character->PushStateThrowDiceInjury();
            break;
        case 2: character->PushStateThrowDiceArmor(); break;
        default: character->PushStateThrowDiceInjury(); break;
        }
        return;
    }
    for (const CRollRequest* roll : rolls) {
        if (roll->IsAsked()) return;
    }
    // 5.
    if (!m_bSettled) Settle(character);
}

void CStateCharacterLand::Settle(CActorCharacter* character) {
    m_bSettled = true;
    const bool fall = m_pLandedOn != nullptr || m_iLandResult == 1;
    if (fall) {
        if (m_iArmourResult != 1) character->GetStatus()->m_bLanded = true;
        character->KnockDown(nullptr, m_iArmourResult, m_iInjuryResult, false);
    }
    if (CActorBall::IsCarrier(character)) {
        SBallGameLinks::LayBallWith(character, m_pLandCell);
        // A fall lets it bounce; in the crowd it goes to the crowd, which
        // throws it back in.
        if (character->GetStatus()->GetStatus() != STATUS_OK || m_bInCrowd) CDiceLinks::LooseBallOf(character, m_bInCrowd);
    }
    const char* animation = SThrowTeamMateAnimations::kLandStanding;
    if (m_bInCrowd) animation = SThrowTeamMateAnimations::kLandCrowd;
    else if (fall && character->GetStatus()->GetStatus() == STATUS_KNOCKED_DOWN)
        animation = SThrowTeamMateAnimations::kLandFallBack;
    else if (fall) animation = SThrowTeamMateAnimations::kLandFall;
    character->PlayOneShotAnimation(animation, -1, 0);
}

bool CStateCharacterLand::Step(int32_t dt) {
    if (!CStateCharacter::Step(dt)) return false;
    CActorCharacter* character = GetCharacter();
    if (character == nullptr) return true;
    // 1.
    const CThrowableObject* flight = character->GetFlightObject();
    if (flight == nullptr) return false;
    if (!flight->IsLanded() || !m_bSettled || m_bPopPosted) return true;
    if (character->GetBaseSpeed() <= 0.0f) character->SetBaseSpeed(character->m_fRunSpeed);
    // 2. The character landed on.
    if (m_pLandedOn != nullptr) {
        CCharacterStatus* status = m_pLandedOn->GetStatus();
        if (!status->m_bBusy || status->m_bInFight) {
            status->m_bBusy = true;
            m_pLandedOn->PushStateStopByArmorThrowing();
        }
        m_pLandedOn = nullptr;
    }
    // 3. The glide to the landing point (the position object: a model
    // follows it).
    if (!character->MoveTowardsPoint(dt, m_vLandPoint)) return false;
    float x = 0.0f, y = 0.0f;
    character->GetPosition2D(x, y);
    const float dx = m_vLandPoint[0] - x;
    const float dy = m_vLandPoint[1] - y;
    if (dx * dx + dy * dy >= 0.000001f) return true;
    // 4.
    if (m_bInCrowd) {
        character->ApplyCrowdInjury(m_CrowdRoll.m_fValue);
        character->GetStatus()->m_bCrowd = true;
    }
    m_bPopPosted = true;
    ThrowPopCurrentOf(character, this, true);
    return true;
}

void CStateCharacterLand::Exit(Sdk::CState* next) {
    CStateCharacter::Exit(next);
    CActorCharacter* character = GetCharacter();
    if (character == nullptr || !Sdk::IsKindOf<CStateCharacterIdle>(next)) return;
    character->SetBaseSpeed(0.0f);
    character->ClearFlightTargetPoint();
    // The crowd's injury roll raised the ball's injury hold only for a
    // knock-out or a casualty: only that raise is taken back.
    if (m_bInCrowd && m_bCrowdRaisedHold) {
        m_bCrowdRaisedHold = false;
        SBallGameLinks::LowerInjuryHold();
    }
}

} // namespace KR
