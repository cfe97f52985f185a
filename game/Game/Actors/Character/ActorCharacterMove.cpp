// Movement and path following of KR::CActorCharacter: occupied cells, the
// planned path (the lockstep move command), the path search spread over
// frames, walking towards points, turning and the squares left to move.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/Game/Actors/AI/PathFinderCharacter.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Gui/ActorGui.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/CharacteristicScales.h"
#include "game/Game/Match/Skills.h"
#include "game/Game/Scenario/Hooks.h"
#include "game/Gfx/InterpolatedObject.h"

namespace KR {

namespace {

constexpr float kMovePi = 3.1415927f;
constexpr float kMoveTwoPi = 2.0f * kMovePi;
constexpr int32_t kMoveOrderNone = 25;
constexpr int32_t kMoveOrderActionOnTarget = 26;
constexpr int32_t kMoveOrderActionOnCell = 30;
constexpr int32_t kMoveLogEntryBlitz = 52;
constexpr int kMoveSearchStepsPerFrame = 16;
constexpr int32_t kSkillJumpUpForMoves = 41;

// An angle difference brought into [-pi, pi].
float WrapMoveAngle(float delta) {
    while (delta > kMovePi) delta -= kMoveTwoPi;
    while (delta < -kMovePi) delta += kMoveTwoPi;
    return delta;
}

} // namespace

// ---------------------------------------------------------------- position

void CActorCharacter::GetPosition2D(float& x, float& y) const {
    const PrPoint3 goal = m_pInterpolated->GetGoal().kPosition;
    x = goal.x;
    y = goal.y;
}

void CActorCharacter::SetPosition2D(float x, float y) {
    m_pInterpolated->SetPositionNow(PrPoint3(x, y, 0.0f));
}

// ---------------------------------------------------------------- cells and path

void CActorCharacter::SetOccupiedCell(CCell* cell) {
    if (cell == nullptr) {
        if (m_pCell != nullptr && m_pCell->GetOccupant() == this) m_pCell->ClearOccupant();
        m_pCell = nullptr;
        return;
    }
    if (cell->GetOccupant() != nullptr) return;
    if (m_pCell != nullptr && m_pCell->GetOccupant() == this) m_pCell->ClearOccupant();
    cell->SetOccupant(this);
    m_pCell = cell;
}

int CActorCharacter::GetPathLength() const {
    if (!m_vPath.empty()) return static_cast<int>(m_vPath.size());
    return m_pPathFinder ? m_pPathFinder->GetPathLength() : 0;
}

void CActorCharacter::SetPathCell(uint8_t index, CCell* cell) {
    if (m_vPath.size() < static_cast<size_t>(index) + 1) m_vPath.resize(static_cast<size_t>(index) + 1, nullptr);
    m_vPath[index] = cell;
}

void CActorCharacter::AddPathCell(CCell* cell, uint8_t index, int32_t orderType) {
    RecordOrder(kMoveOrderNone, cell, nullptr, index, static_cast<uint8_t>(orderType));
    CActorMatch* match = CActorMatch::GetCurrent();
    const bool waiting = IsWaitingForAction();
    if (match != nullptr && !match->AcceptsAction() && !waiting) return;

    SetPathCell(index, cell);
    if (orderType != kMoveOrderNone) m_iPathOrderType = orderType;
    if (m_iPathOrderType == kMoveOrderNone) return;

    const size_t n = static_cast<size_t>(GetPathLength());
    for (size_t i = 0; i < n && i < m_vPath.size(); ++i) {
        if (m_vPath[i] == nullptr) return;
    }

    if (waiting) {
        ExecutePathOrder();
    } else {
        CActorGame* game = CActorGame::GetCurrent();
        if (game != nullptr) {
            CStateMsgMatchTTGameplayValidSelect valid;
            valid.SetCharacter(this);
            game->HandleMessage(valid, true);
        }
        if (m_pTeam != nullptr && m_pTeam->GetLeaderCharacter() == this && m_uiSquaresMoved == 0) {
            m_pTeam->UseBlitz(this);
            CActorGui* gui = game != nullptr ? game->GetGuiActor() : nullptr;
            if (gui != nullptr) {
                gui->AddMatchLogEntry(kMoveLogEntryBlitz, kMoveLogEntryBlitz,
                                      {{"TEAM", m_pTeam->GetDisplayName()}, {"CHARA", static_cast<const IMatchCharacter&>(*this).GetName()}, {"IDCHARA", CCharacteristics::FormatNumberText(m_uNumber)}},
                                      0);
            }
        }
    }

    if (match != nullptr && match->IsTurnBased()) {
        match->SetActiveCharacter(this);
        const bool blitzer = m_pTeam != nullptr && m_pTeam->GetLeaderCharacter() == this;
        bool keepsBlitz = false;
        if (IsBlitzPossible()) {
            if (m_iPathOrderType != kMoveOrderActionOnTarget && m_iPathOrderType != kMoveOrderActionOnCell) {
                keepsBlitz = true;
            } else if (m_iPathOrderType == kMoveOrderActionOnTarget && blitzer) {
                const CActorCharacter* target = m_pTargetCharacter;
                keepsBlitz = (target != nullptr && target->GetTeam() != m_pTeam) || IsBewitchedForMoves();
            }
        }
        if (!keepsBlitz) SetFirstTurnToAct(1);
    }
}

void CActorCharacter::ClearPath() {
    m_vPath.clear();
    if (m_pPathFinder) m_pPathFinder->Reset();
    m_iPathOrderType = kMoveOrderNone;
    m_iPendingActionKind = 0;
}

void CActorCharacter::AdvancePathStart() {
    for (;;) {
        std::vector<CCell*>& path = !m_vPath.empty() ? m_vPath : m_pPathFinder->GetPath();
        if (path.empty()) return;
        m_pNextPathCell = path.front();
        if (m_pNextPathCell != m_pCell) return;
        path.erase(path.begin());
    }
}

bool CActorCharacter::IsAtCell(const CCell* cell) const {
    if (cell == nullptr) return false;
    float x = 0.0f, y = 0.0f;
    GetPosition2D(x, y);
    const SPitchPoint centre = cell->GetCentre();
    const float dx = centre.x - x;
    const float dy = centre.y - y;
    return dx * dx + dy * dy < 0.000001f;
}

bool CActorCharacter::NeedsTurn() const {
    return std::fabs(WrapMoveAngle(m_fTargetOrientation - m_fOrientation)) > 0.001f;
}

void CActorCharacter::StopWhereItStands() {
    m_pDestinationCell = m_pCell;
    m_pNextPathCell = m_pCell;
    m_pWaypointCell = m_pCell;
    m_pTargetCharacter = nullptr;
    m_bStopped = true;
    SetFollowingForMoves(false);
    ClearPath();
    if (m_pCell != nullptr) {
        m_pPathFinder->Start(m_pCell, m_pCell);
        m_bPathSearchRunning = true;
        m_iPathSearchResult = 0;
    }
}

void CActorCharacter::RunPathSearch(int maxSteps) {
    if (m_bPathSearchRequested && m_pCell != nullptr && m_pDestinationCell != nullptr) {
        m_bPathSearchRequested = false;
        m_bPathSearchRunning = true;
        m_iPathSearchResult = 0;
        m_pPathFinder->Start(m_pNextPathCell != nullptr ? m_pNextPathCell : m_pCell, m_pDestinationCell);
    }
    for (int i = 0; i < maxSteps && m_iPathSearchResult == 0; ++i) m_iPathSearchResult = m_pPathFinder->Step();
}

// ---------------------------------------------------------------- squares

float CActorCharacter::GetMovementAllowance() const {
    return m_characteristics.GetTotalMA();
}

namespace {

// The squares of an allowance on the percentage scale, less the stand-up
// cost for a prone character, less the squares moved; 0 when negative.
uint16_t RemainingMovesFor(const CActorCharacter& character, int extraSquares) {
    const CActorMatch* match = CActorMatch::GetCurrent();
    if (match == nullptr || match->IsRealTime()) return 0;
    const int32_t status = character.GetStatus()->GetStatus();
    if (status != STATUS_OK && status != STATUS_KNOCKED_DOWN) return 0;
    if (character.IsWaitingForAction()) return static_cast<uint16_t>(std::max(0, 3 - static_cast<int>(character.m_uiSquaresMoved)));
    int allowance = RatingToStars(character.GetMovementAllowance()) + extraSquares;
    if (status == STATUS_KNOCKED_DOWN && !character.CanUseSkill(kSkillJumpUpForMoves, true)) {
        allowance = std::max(0, allowance - static_cast<int>(match->GetStandUpCost()));
    }
    return static_cast<uint16_t>(std::max(0, allowance - static_cast<int>(character.m_uiSquaresMoved)));
}

} // namespace

uint16_t CActorCharacter::GetRemainingMoves() const {
    return RemainingMovesFor(*this, 0);
}

uint8_t CActorCharacter::GetRemainingMovesWithGoingForIt() const {
    return static_cast<uint8_t>(RemainingMovesFor(*this, GetMaxGoingForIt()));
}

int CActorCharacter::GetMaxGoingForIt() const {
    const CActorMatch* match = CActorMatch::GetCurrent();
    return match != nullptr && match->IsRealTime() ? 1 : 2;
}

// ---------------------------------------------------------------- speed and facing

float CActorCharacter::GetCurrentSpeed() const {
    float speed = m_fBaseSpeed;
    for (float factor : m_afSpeedFactor) speed *= factor;
    return speed;
}

float CActorCharacter::GetTurnDelta() const {
    float delta = m_fTargetOrientation - m_fOrientation;
    if (delta > kMovePi) {
        delta -= kMoveTwoPi;
    } else if (delta <= -kMovePi) {
        delta += kMoveTwoPi;
    }
    return delta;
}

void CActorCharacter::SetOrientation(float angle) {
    m_fOrientation = std::fmod(angle + kMoveTwoPi, kMoveTwoPi);
    m_pInterpolated->SetGoalHeading(angle);
}

float CActorCharacter::ComputeRunSpeed(float allowance, float minSpeed, float maxSpeed) {
    const float t = (std::clamp(allowance, 8.33f, 100.0f) - 8.33f) / (100.0f - 8.33f);
    return (1.0f - t) * minSpeed + t * maxSpeed;
}

// ---------------------------------------------------------------- following

bool CActorCharacter::IsStopCell(const CCell* cell) const {
    if (cell == nullptr) return false;
    for (const CCell* next : cell->GetNeighbours()) {
        const IMatchCharacter* occupant = next->GetOccupant();
        if (occupant != nullptr && occupant != this) return true;
    }
    const CActorMatch* match = CActorMatch::GetCurrent();
    const CActorBall* ball = match != nullptr ? match->GetBall(false) : nullptr;
    if (ball != nullptr && ball->GetCarrier() != this && ball->GetCell() != nullptr && cell->IsNeighbour(ball->GetCell())) {
        return true;
    }
    return false;
}

void CActorCharacter::TakeOverNearerCell() {
    m_pPreviousCell = nullptr;
    if (m_pNextPathCell == nullptr || m_pNextPathCell == m_pCell || m_pCell == nullptr) return;
    float x = 0.0f, y = 0.0f;
    GetPosition2D(x, y);
    const SPitchPoint next = m_pNextPathCell->GetCentre();
    const SPitchPoint own = m_pCell->GetCentre();
    const float dNext = (next.x - x) * (next.x - x) + (next.y - y) * (next.y - y);
    const float dOwn = (own.x - x) * (own.x - x) + (own.y - y) * (own.y - y);
    if (dNext < dOwn) {
        CCell* left = m_pCell;
        SetOccupiedCell(m_pNextPathCell);
        if (m_pCell != left) m_pPreviousCell = left;
    }
}

bool CActorCharacter::PassesLineTest(const CCell* occupied, const CCell* next, const CCell* candidate) {
    if (occupied == nullptr || next == nullptr || candidate == nullptr) return false;
    if (next == occupied) return true;
    const int dx0 = std::abs(next->GetX() - occupied->GetX());
    const int dy0 = std::abs(next->GetY() - occupied->GetY());
    int dx = std::abs(candidate->GetX() - occupied->GetX());
    int dy = std::abs(candidate->GetY() - occupied->GetY());
    if (dx0 != 0 && dy0 != 0) {
        while (dx > 0 && dy > 0) {
            dx -= dx0;
            dy -= dy0;
        }
    }
    return dx <= 1 && dy <= 1;
}

bool CActorCharacter::MoveTowardsPoint(int32_t dt, const float* point) {
    if (!m_pInterpolated || point == nullptr) return false;
    float x = 0.0f, y = 0.0f;
    GetPosition2D(x, y);
    float dx = point[0] - x;
    float dy = point[1] - y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (distance > 0.0f) {
        dx /= distance;
        dy /= distance;
    }
    float step = GetCurrentSpeed() * static_cast<float>(dt) * 0.001f;
    if (step > distance) step = distance;
    const PrPoint3 current = m_pInterpolated->GetGoal().kPosition;
    m_pInterpolated->SetPosition(PrPoint3(x + dx * step, y + dy * step, current.z), true);
    return true;
}

bool CActorCharacter::MoveTowardsWaypoint(int32_t dt) {
    if (m_pWaypointCell == nullptr) return false;
    const SPitchPoint centre = m_pWaypointCell->GetCentre();
    const float point[2] = {centre.x, centre.y};
    return MoveTowardsPoint(dt, point);
}

bool CActorCharacter::MoveTowardsCell(int32_t dt) {
    if (m_pCell == nullptr) return false;
    const SPitchPoint centre = m_pCell->GetCentre();
    const float point[2] = {centre.x, centre.y};
    return MoveTowardsPoint(dt, point);
}

bool CActorCharacter::UpdateOrientation(int32_t dt) {
    if (m_status.GetStatus() != STATUS_OK || IsHeldObjectInFlightForMoves()) return true;
    ComputeWantedFacing();
    const float delta = GetTurnDelta();
    const float limit = static_cast<float>(dt) * 0.001f * m_fTurnSpeed;
    const float turn = std::copysign(std::min(std::fabs(delta), limit), delta);
    const float once = std::fmod(m_fOrientation + turn + kMoveTwoPi, kMoveTwoPi);
    m_pInterpolated->SetGoalHeading(once);
    m_fOrientation = std::fmod(once + kMoveTwoPi, kMoveTwoPi);
    return true;
}

bool CActorCharacter::FollowPath(int32_t /*dt*/) {
    RunPathSearch(kMoveSearchStepsPerFrame);
    TakeOverNearerCell();
    if (m_iPathSearchResult == 1 && m_bPathSearchRunning) {
        m_bPathSearchRunning = false;
        m_pPathFinder->Finalise();
    }
    AdvancePathStart();

    if (m_iPathSearchResult != 0) {
        CCell* waypoint = m_pNextPathCell;
        bool stopped = false;
        bool blocked = false;
        bool metCandidate = false;
        const bool following = IsFollowingForMoves();
        for (CCell* cell : m_pPathFinder->GetPath()) {
            const IMatchCharacter* occupant = cell->GetOccupant();
            if (occupant != nullptr && occupant != this && occupant != m_pTargetCharacter && !following) {
                m_bPathSearchRequested = true;
                blocked = true;
                continue;
            }
            metCandidate = true;
            if (!blocked) {
                if (!stopped && !IsStopCell(cell) && PassesLineTest(m_pCell, m_pNextPathCell, cell)) {
                    waypoint = cell;
                } else {
                    stopped = true;
                    if (cell == m_pNextPathCell) waypoint = cell;
                }
            }
            if (m_bPathSearchRequested && blocked) break;
        }
        if (!metCandidate) m_bPathSearchRequested = false;
        m_pWaypointCell = waypoint;
    }
    m_pLookAtCell = m_pWaypointCell;
    ComputeWantedFacing();
    return true;
}

// ---------------------------------------------------------------- going for it

bool CActorCharacter::CanGoForIt() const {
    return m_bGoingForIt;
}

void CActorCharacter::ActivateGoingForIt() {
    const CActorGame* game = CActorGame::GetCurrent();
    const bool off = game != nullptr && game->IsScenarioHookActive(Scenario::HOOK_DISABLE_GO_FOR_IT);
    m_bGoingForIt = !off;
}

} // namespace KR
