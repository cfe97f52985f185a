#pragma once
// A* search over opaque node states. The graph object tells the engine what a
// state's neighbours are, what a step costs and how far a state is from the
// goal; the engine keeps the search tree (open list, closed list, parents and
// children) in nodes taken from its own pool.
//
// Typical use:
//     engine.SetGraph(&graph);
//     engine.Start(from, to);
//     int result;
//     while ((result = engine.Step()) == CEngine::STEP_SEARCHING) {}
//     if (result == CEngine::STEP_FOUND) engine.GetResultPath(path);

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace Sdk::AI::AStar {

// A node state: whatever the graph uses to name a place (the game's graphs use
// a pointer to a pitch cell).
using TState = void*;

// The graph interface the engine calls.
class CGraph {
public:
    virtual ~CGraph() = default;
    // Appends the neighbours of a state to `out` (the engine empties it first).
    virtual void GetNeighbours(TState state, std::vector<TState>& out) = 0;
    // The state is the goal.
    virtual bool IsGoal(TState state, TState goal) { return IsSameState(state, goal); }
    // The search may step from `from` to its neighbour `to`.
    virtual bool CanMove(TState /*from*/, TState /*to*/) { return true; }
    // Two states name the same place.
    virtual bool IsSameState(TState a, TState b) { return a == b; }
    // The cost of the step from `from` to its neighbour `to`.
    virtual float GetCost(TState /*from*/, TState /*to*/) { return 1.0f; }
    // The estimated cost from a state to the goal.
    virtual float GetHeuristic(TState /*state*/, TState /*goal*/) { return 0.0f; }
    // The cost below which a child must lie before a cheaper parent's cost is
    // pushed down to it.
    virtual float GetCostBound(float g) { return g + 1.0f; }
};

class CEngine {
public:
    enum EStep : int {
        STEP_SEARCHING = 0, // a node was expanded; call Step again
        STEP_FOUND = 1,     // the node just closed is the goal
        STEP_NO_PATH = 2,   // the open list is empty
    };

    struct SNode {
        float f = 0.0f; // g + h
        float g = 0.0f; // cost from the start
        float h = 0.0f; // estimate to the goal
        TState state = nullptr;
        SNode* parent = nullptr;
        std::vector<SNode*> children;
    };

    CEngine() = default;
    virtual ~CEngine() = default;
    CEngine(const CEngine&) = delete;
    CEngine& operator=(const CEngine&) = delete;

    // Forgets the graph; true.
    virtual bool Reset();
    // Returns every node to the pool and forgets the graph.
    virtual void Release();
    // Reset, then attach the graph; false for a null graph.
    virtual bool SetGraph(CGraph* graph);
    CGraph* GetGraph() const { return m_pGraph; }
    // Copies a state (the game's states are single pointers).
    virtual void CopyState(TState& destination, TState source) { destination = source; }

    // Returns every node to the pool, stores the goal and opens the start node
    // (g 0, no parent, h from the graph). Without a graph nothing is opened, so
    // the first Step reports STEP_NO_PATH.
    void Start(TState start, TState goal);
    // One step of the search (see EStep).
    int Step();

    // Nodes from the best open node back to the start, counted up to cap + 1;
    // 0 when the open list is empty.
    uint32_t GetPathLength(uint32_t cap) const;

    // The last node taken onto the closed list (the goal after STEP_FOUND), or null.
    const SNode* GetResultNode() const { return m_closed.empty() ? nullptr : m_closed.back(); }
    // The states from the last closed node back to the start (goal first).
    // Returns the node's f (the path's total cost), 0 without a result.
    float GetResultPath(std::vector<TState>& out) const;
    // The last closed node's f, 0 without a result.
    float GetResultCost() const;

    TState GetGoal() const { return m_goal; }
    // The open list, best node last.
    const std::vector<SNode*>& GetOpenList() const { return m_open; }
    const std::vector<SNode*>& GetClosedList() const { return m_closed; }
    // Nodes held by the pool in all (used or free).
    size_t GetPoolSize() const { return m_pool.size(); }

private:
    SNode* NewNode();
    void FreeAllNodes();
    void AddToOpen(SNode* node);
    SNode* FindIn(const std::vector<SNode*>& list, TState state) const;
    void LinkNeighbour(SNode* node, TState neighbour);
    void PropagateDown(SNode* node);

    CGraph* m_pGraph = nullptr;
    TState m_goal = nullptr;
    // Node pool: nodes [0, m_uUsed) are in use; the deque keeps addresses stable.
    std::deque<SNode> m_pool;
    size_t m_uUsed = 0;
    std::vector<SNode*> m_open;   // sorted by f, highest first; best at the end
    std::vector<SNode*> m_closed; // in closing order
    std::vector<SNode*> m_stack;  // propagation stack
    std::vector<TState> m_neighbours;
};

} // namespace Sdk::AI::AStar
