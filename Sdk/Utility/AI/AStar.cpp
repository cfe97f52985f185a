#include "Sdk/Utility/AI/AStar.h"

namespace Sdk::AI::AStar {

bool CEngine::Reset() {
    m_pGraph = nullptr;
    return true;
}

void CEngine::Release() {
    FreeAllNodes();
    m_pGraph = nullptr;
    m_goal = nullptr;
}

bool CEngine::SetGraph(CGraph* graph) {
    Reset();
    m_pGraph = graph;
    return graph != nullptr;
}

CEngine::SNode* CEngine::NewNode() {
    if (m_uUsed == m_pool.size()) {
        // Grow by doubling, as a pool would.
        size_t grow = m_pool.empty() ? 64 : m_pool.size();
        m_pool.resize(m_pool.size() + grow);
    }
    SNode* node = &m_pool[m_uUsed++];
    node->f = node->g = node->h = 0.0f;
    node->state = nullptr;
    node->parent = nullptr;
    node->children.clear();
    return node;
}

void CEngine::FreeAllNodes() {
    m_open.clear();
    m_closed.clear();
    m_stack.clear();
    m_uUsed = 0;
}

void CEngine::Start(TState start, TState goal) {
    FreeAllNodes();
    m_goal = goal;
    if (!m_pGraph) return;
    SNode* node = NewNode();
    CopyState(node->state, start);
    node->g = 0.0f;
    node->h = m_pGraph->GetHeuristic(node->state, m_goal);
    node->f = node->g + node->h;
    AddToOpen(node);
}

void CEngine::AddToOpen(SNode* node) {
    // After the last node whose f is not smaller: among equal f the newest
    // ends up nearest the end and is expanded first.
    size_t pos = m_open.size();
    while (pos > 0 && m_open[pos - 1]->f < node->f) --pos;
    m_open.insert(m_open.begin() + static_cast<std::ptrdiff_t>(pos), node);
}

CEngine::SNode* CEngine::FindIn(const std::vector<SNode*>& list, TState state) const {
    for (SNode* node : list) {
        if (m_pGraph->IsSameState(node->state, state)) return node;
    }
    return nullptr;
}

int CEngine::Step() {
    if (m_open.empty() || !m_pGraph) return STEP_NO_PATH;
    SNode* best = m_open.back();
    m_open.pop_back();
    m_closed.push_back(best);
    if (m_pGraph->IsGoal(best->state, m_goal)) return STEP_FOUND;

    m_neighbours.clear();
    m_pGraph->GetNeighbours(best->state, m_neighbours);
    for (TState neighbour : m_neighbours) {
        if (m_pGraph->CanMove(best->state, neighbour)) LinkNeighbour(best, neighbour);
    }
    return STEP_SEARCHING;
}

void CEngine::LinkNeighbour(SNode* node, TState neighbour) {
    float g = node->g + m_pGraph->GetCost(node->state, neighbour);

    if (SNode* open = FindIn(m_open, neighbour)) {
        node->children.push_back(open);
        if (g < open->g) {
            // The open list keeps its order; the node is found cheaper in place.
            open->parent = node;
            open->g = g;
            open->f = g + open->h;
        }
        return;
    }
    if (SNode* closed = FindIn(m_closed, neighbour)) {
        node->children.push_back(closed);
        if (g < closed->g) {
            closed->parent = node;
            closed->g = g;
            closed->f = g + closed->h;
            PropagateDown(closed);
        }
        return;
    }

    SNode* created = NewNode();
    CopyState(created->state, neighbour);
    created->parent = node;
    created->g = g;
    created->h = m_pGraph->GetHeuristic(created->state, m_goal);
    created->f = g + created->h;
    AddToOpen(created);
    node->children.push_back(created);
}

void CEngine::PropagateDown(SNode* node) {
    // Walks the subtree below a node whose cost fell, re-parenting every
    // child that becomes cheaper through it. The bound is a quick test; the
    // child is only changed when its cost really falls, so a step dearer than
    // the bound never raises a cost.
    m_stack.clear();
    m_stack.push_back(node);
    while (!m_stack.empty()) {
        SNode* parent = m_stack.back();
        m_stack.pop_back();
        for (SNode* child : parent->children) {
            if (!(m_pGraph->GetCostBound(parent->g) < child->g)) continue;
            float g = parent->g + m_pGraph->GetCost(parent->state, child->state);
            if (!(g < child->g)) continue;
            child->g = g;
            child->f = g + child->h;
            child->parent = parent;
            m_stack.push_back(child);
        }
    }
}

uint32_t CEngine::GetPathLength(uint32_t cap) const {
    if (m_open.empty()) return 0;
    uint32_t count = 0;
    for (const SNode* node = m_open.back(); node && count <= cap; node = node->parent) ++count;
    return count;
}

float CEngine::GetResultPath(std::vector<TState>& out) const {
    out.clear();
    const SNode* last = GetResultNode();
    if (!last) return 0.0f;
    // Parents form a tree rooted at the start; the guard only protects against
    // a graph whose costs let a loop form (negative steps).
    size_t guard = m_uUsed + 1;
    for (const SNode* node = last; node && guard > 0; node = node->parent, --guard) out.push_back(node->state);
    return last->f;
}

float CEngine::GetResultCost() const {
    const SNode* last = GetResultNode();
    return last ? last->f : 0.0f;
}

} // namespace Sdk::AI::AStar
