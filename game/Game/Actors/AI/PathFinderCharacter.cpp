#include "game/Game/Actors/AI/PathFinderCharacter.h"

#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Match/Cell.h"

namespace KR {

namespace {

// A diagonal step costs a hair more than a straight one, so that of two
// paths of the same number of steps the straighter one is found.
constexpr float kPathStraightCost = 1.0f;
constexpr float kPathDiagonalCost = 1.001f;

} // namespace

CPathFinderCharacter::CPathFinderCharacter() {
    m_engine.SetGraph(this);
}

CPathFinderCharacter::~CPathFinderCharacter() {
    m_engine.Release();
}

bool CPathFinderCharacter::Init(CActorCharacter* character) {
    m_pCharacter = character;
    Reset();
    return true;
}

void CPathFinderCharacter::Start(CCell* from, CCell* to) {
    m_path.clear();
    m_pFrom = from;
    m_pTo = to;
    m_bSearching = from != nullptr && to != nullptr;
    m_iLastResult = m_bSearching ? RESULT_RUNNING : RESULT_FAILED;
    m_engine.SetGraph(this);
    if (m_bSearching) m_engine.Start(from, to);
}

int32_t CPathFinderCharacter::Step() {
    if (!m_bSearching) return m_iLastResult;
    const int step = m_engine.Step();
    if (step == Sdk::AI::AStar::CEngine::STEP_SEARCHING) return RESULT_RUNNING;
    m_bSearching = false;
    m_iLastResult = step == Sdk::AI::AStar::CEngine::STEP_FOUND ? RESULT_FOUND : RESULT_FAILED;
    return m_iLastResult;
}

void CPathFinderCharacter::Finalise() {
    m_path.clear();
    if (m_iLastResult != RESULT_FOUND) return;
    std::vector<Sdk::AI::AStar::TState> states;
    m_engine.GetResultPath(states);
    // Goal first back to the start: reversed, without the start cell.
    for (auto it = states.rbegin(); it != states.rend(); ++it) {
        if (it == states.rbegin()) continue;
        m_path.push_back(static_cast<CCell*>(*it));
    }
}

void CPathFinderCharacter::Reset() {
    m_path.clear();
    m_pFrom = nullptr;
    m_pTo = nullptr;
    m_bSearching = false;
    m_iLastResult = RESULT_FAILED;
}

void CPathFinderCharacter::PopFirstCell() {
    if (!m_path.empty()) m_path.erase(m_path.begin());
}

void CPathFinderCharacter::GetNeighbours(Sdk::AI::AStar::TState state, std::vector<Sdk::AI::AStar::TState>& out) {
    const CCell* cell = static_cast<const CCell*>(state);
    if (cell == nullptr) return;
    for (CCell* next : cell->GetNeighbours()) {
        // Cells held by another character are not walked through (the goal
        // excepted: the follower stops next to it).
        const IMatchCharacter* occupant = next->GetOccupant();
        if (occupant != nullptr && occupant != m_pCharacter && next != m_pTo) continue;
        out.push_back(next);
    }
}

float CPathFinderCharacter::GetCost(Sdk::AI::AStar::TState from, Sdk::AI::AStar::TState to) {
    const CCell* a = static_cast<const CCell*>(from);
    const CCell* b = static_cast<const CCell*>(to);
    if (a == nullptr || b == nullptr) return kPathStraightCost;
    return a->GetX() != b->GetX() && a->GetY() != b->GetY() ? kPathDiagonalCost : kPathStraightCost;
}

float CPathFinderCharacter::GetHeuristic(Sdk::AI::AStar::TState state, Sdk::AI::AStar::TState goal) {
    const CCell* a = static_cast<const CCell*>(state);
    const CCell* b = static_cast<const CCell*>(goal);
    if (a == nullptr || b == nullptr) return 0.0f;
    return static_cast<float>(CCell::GetStepDistance(*a, *b)) * kPathStraightCost;
}

} // namespace KR
