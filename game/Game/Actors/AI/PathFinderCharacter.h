#pragma once
// KR::CPathFinderCharacter: a character's path search over the pitch cells,
// on the kit's A* engine.
//
// A search runs from a start cell to a goal cell over the cells' neighbour
// lists (eight directions, each step costing 1, so a diagonal counts as one
// step), with the step distance to the goal as the estimate. Cells held by
// another character are walkable for the search itself: the character's
// path following decides what to do with them. A search is stepped (Step),
// so that it can spread over frames; Finalise turns the found node chain
// into the cell list, start cell excluded, next cell first.

#include <cstdint>
#include <vector>

#include "Sdk/Utility/AI/AStar.h"

namespace KR {

class CActorCharacter;
class CCell;

class CPathFinderCharacter : private Sdk::AI::AStar::CGraph {
public:
    enum EResult : int32_t { RESULT_RUNNING = 0, RESULT_FOUND = 1, RESULT_FAILED = 2 };

    CPathFinderCharacter();
    ~CPathFinderCharacter() override;
    CPathFinderCharacter(const CPathFinderCharacter&) = delete;
    CPathFinderCharacter& operator=(const CPathFinderCharacter&) = delete;

    // Binds the character (may be null for a plain cell search); true.
    bool Init(CActorCharacter* character);
    CActorCharacter* GetCharacter() const { return m_pCharacter; }

    // Starts a search (the path is emptied). Null cells make the first Step
    // fail.
    void Start(CCell* from, CCell* to);
    // One search step: 0 running, 1 found, 2 failed (also without a search).
    int32_t Step();
    // Builds the path of the found search (nothing otherwise).
    void Finalise();
    // Forgets the search and the path.
    void Reset();

    // The found path, next cell first (the start cell is not in it).
    const std::vector<CCell*>& GetPath() const { return m_path; }
    std::vector<CCell*>& GetPath() { return m_path; }
    int GetPathLength() const { return static_cast<int>(m_path.size()); }
    CCell* GetFirstCell() const { return m_path.empty() ? nullptr : m_path.front(); }
    // Removes the first cell of the path (nothing when empty).
    void PopFirstCell();
    bool IsSearching() const { return m_bSearching; }
    CCell* GetStartCell() const { return m_pFrom; }
    CCell* GetGoalCell() const { return m_pTo; }

private:
    void GetNeighbours(Sdk::AI::AStar::TState state, std::vector<Sdk::AI::AStar::TState>& out) override;
    float GetCost(Sdk::AI::AStar::TState from, Sdk::AI::AStar::TState to) override;
    float GetHeuristic(Sdk::AI::AStar::TState state, Sdk::AI::AStar::TState goal) override;

    Sdk::AI::AStar::CEngine m_engine;
    CActorCharacter* m_pCharacter = nullptr;
    CCell* m_pFrom = nullptr;
    CCell* m_pTo = nullptr;
    bool m_bSearching = false;
    int32_t m_iLastResult = RESULT_FAILED;
    std::vector<CCell*> m_path;
};

} // namespace KR
