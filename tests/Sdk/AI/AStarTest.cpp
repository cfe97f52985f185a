#include "Sdk/Utility/AI/AStar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <queue>
#include <string>
#include <vector>

using Sdk::AI::AStar::CEngine;
using Sdk::AI::AStar::CGraph;
using Sdk::AI::AStar::TState;

namespace {

// A grid of cells; '#' blocks. Eight neighbours, octile step costs and the
// octile heuristic, as the pitch graphs use.
struct SCell {
    int x = 0, y = 0;
    bool blocked = false;
};

class CGridGraph : public CGraph {
public:
    explicit CGridGraph(const std::vector<std::string>& rows)
        : m_iHeight(static_cast<int>(rows.size())), m_iWidth(static_cast<int>(rows[0].size())) {
        m_cells.resize(static_cast<size_t>(m_iWidth * m_iHeight));
        for (int y = 0; y < m_iHeight; ++y)
            for (int x = 0; x < m_iWidth; ++x) {
                SCell& c = At(x, y);
                c.x = x;
                c.y = y;
                c.blocked = rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#';
            }
    }
    SCell& At(int x, int y) { return m_cells[static_cast<size_t>(y * m_iWidth + x)]; }
    TState State(int x, int y) { return &At(x, y); }
    static const SCell& Cell(TState s) { return *static_cast<const SCell*>(s); }

    void GetNeighbours(TState state, std::vector<TState>& out) override {
        const SCell& c = Cell(state);
        static const int d[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};
        for (const auto& o : d) {
            int x = c.x + o[0], y = c.y + o[1];
            if (x >= 0 && x < m_iWidth && y >= 0 && y < m_iHeight) out.push_back(State(x, y));
        }
    }
    bool CanMove(TState, TState to) override { return !Cell(to).blocked; }
    float GetCost(TState from, TState to) override { return Octile(Cell(from), Cell(to)); }
    float GetHeuristic(TState state, TState goal) override { return Octile(Cell(state), Cell(goal)) * 1.000001f; }

    static float Octile(const SCell& a, const SCell& b) {
        int dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y);
        int lo = std::min(dx, dy), hi = std::max(dx, dy);
        return static_cast<float>(hi - lo) + static_cast<float>(lo) * 1.4142135f;
    }

    // Reference: Dijkstra over the same moves.
    float ShortestCost(int sx, int sy, int gx, int gy) {
        std::map<const SCell*, float> dist;
        using Item = std::pair<float, TState>;
        std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
        dist[&At(sx, sy)] = 0.0f;
        queue.push({0.0f, State(sx, sy)});
        std::vector<TState> next;
        while (!queue.empty()) {
            auto [d, s] = queue.top();
            queue.pop();
            if (d > dist[&Cell(s)]) continue;
            next.clear();
            GetNeighbours(s, next);
            for (TState n : next) {
                if (!CanMove(s, n)) continue;
                float nd = d + GetCost(s, n);
                auto it = dist.find(&Cell(n));
                if (it == dist.end() || nd < it->second) {
                    dist[&Cell(n)] = nd;
                    queue.push({nd, n});
                }
            }
        }
        auto it = dist.find(&At(gx, gy));
        return it == dist.end() ? -1.0f : it->second;
    }

private:
    int m_iHeight, m_iWidth;
    std::vector<SCell> m_cells;
};

int RunToEnd(CEngine& engine, int limit = 100000) {
    int result = CEngine::STEP_SEARCHING;
    while (result == CEngine::STEP_SEARCHING && limit-- > 0) result = engine.Step();
    return result;
}

const std::vector<std::string> kWalled = {
    "..........",
    "..######..",
    ".......#..",
    "######.#..",
    ".......#..",
    ".#######..",
    "..........",
};

TEST(AStarGrid, FindsOptimalPathsAroundWalls) {
    struct SCase {
        int sx, sy, gx, gy;
    };
    const SCase cases[] = {{0, 4, 9, 0}, {0, 2, 0, 4}, {3, 2, 3, 4}, {9, 6, 0, 0}, {5, 0, 5, 6}};
    for (const SCase& c : cases) {
        CGridGraph graph(kWalled);
        CEngine engine;
        ASSERT_TRUE(engine.SetGraph(&graph));
        engine.Start(graph.State(c.sx, c.sy), graph.State(c.gx, c.gy));
        ASSERT_EQ(RunToEnd(engine), CEngine::STEP_FOUND) << c.sx << "," << c.sy << " -> " << c.gx << "," << c.gy;

        std::vector<TState> path;
        float cost = engine.GetResultPath(path);
        EXPECT_NEAR(cost, graph.ShortestCost(c.sx, c.sy, c.gx, c.gy), 1e-3f);
        // The path runs goal first, back to the start, over free neighbouring cells.
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(path.front(), graph.State(c.gx, c.gy));
        EXPECT_EQ(path.back(), graph.State(c.sx, c.sy));
        float sum = 0.0f;
        for (size_t i = 1; i < path.size(); ++i) {
            const SCell& a = CGridGraph::Cell(path[i - 1]);
            const SCell& b = CGridGraph::Cell(path[i]);
            EXPECT_FALSE(a.blocked);
            EXPECT_LE(std::abs(a.x - b.x), 1);
            EXPECT_LE(std::abs(a.y - b.y), 1);
            sum += CGridGraph::Octile(a, b);
        }
        EXPECT_NEAR(sum, cost, 1e-3f);
        EXPECT_FLOAT_EQ(engine.GetResultCost(), cost);
    }
}

TEST(AStarGrid, UnreachableGoalEndsWithNoPath) {
    CGridGraph graph({
        "....#...",
        "....#...",
        "....#...",
        "....#...",
    });
    CEngine engine;
    engine.SetGraph(&graph);
    engine.Start(graph.State(0, 0), graph.State(7, 3));
    EXPECT_EQ(RunToEnd(engine), CEngine::STEP_NO_PATH);
    EXPECT_EQ(engine.GetPathLength(10), 0u);
    // Every reachable cell was closed once.
    EXPECT_EQ(engine.GetClosedList().size(), 16u);
    // Stepping again stays at "no path".
    EXPECT_EQ(engine.Step(), CEngine::STEP_NO_PATH);
}

TEST(AStarGrid, StartOnGoalAndMissingGraph) {
    CGridGraph graph({"...", "..."});
    CEngine engine;
    engine.SetGraph(&graph);
    engine.Start(graph.State(1, 1), graph.State(1, 1));
    EXPECT_EQ(engine.Step(), CEngine::STEP_FOUND);
    std::vector<TState> path;
    EXPECT_FLOAT_EQ(engine.GetResultPath(path), 0.0f);
    EXPECT_EQ(path, std::vector<TState>{graph.State(1, 1)});

    CEngine bare;
    bare.Start(graph.State(0, 0), graph.State(2, 1));
    EXPECT_EQ(bare.Step(), CEngine::STEP_NO_PATH);
    EXPECT_EQ(bare.GetResultNode(), nullptr);
}

TEST(AStarGrid, SearchesAreRepeatableOnOneEngine) {
    CGridGraph graph(kWalled);
    CEngine engine;
    engine.SetGraph(&graph);
    engine.Start(graph.State(0, 4), graph.State(9, 0));
    ASSERT_EQ(RunToEnd(engine), CEngine::STEP_FOUND);
    float first = engine.GetResultCost();
    size_t pool = engine.GetPoolSize();
    engine.Start(graph.State(0, 4), graph.State(9, 0));
    ASSERT_EQ(RunToEnd(engine), CEngine::STEP_FOUND);
    EXPECT_FLOAT_EQ(engine.GetResultCost(), first);
    EXPECT_EQ(engine.GetPoolSize(), pool); // nodes were returned and re-used
    engine.Release();
    EXPECT_EQ(engine.GetGraph(), nullptr);
    EXPECT_TRUE(engine.GetOpenList().empty());
}

// A hand-made graph: named nodes, directed weighted edges and fixed heuristics.
class CTableGraph : public CGraph {
public:
    struct SNodeDef {
        std::string name;
        float h = 0.0f;
        std::vector<std::pair<int, float>> edges; // target, cost
    };
    std::vector<SNodeDef> nodes;

    int Add(const std::string& name, float h) {
        nodes.push_back({name, h, {}});
        return static_cast<int>(nodes.size()) - 1;
    }
    void Edge(int from, int to, float cost) { nodes[static_cast<size_t>(from)].edges.push_back({to, cost}); }
    TState State(int i) { return &nodes[static_cast<size_t>(i)]; }
    int Index(TState s) const { return static_cast<int>(static_cast<const SNodeDef*>(s) - nodes.data()); }
    std::string Name(TState s) const { return nodes[static_cast<size_t>(Index(s))].name; }

    void GetNeighbours(TState s, std::vector<TState>& out) override {
        for (auto& e : nodes[static_cast<size_t>(Index(s))].edges) out.push_back(State(e.first));
    }
    float GetCost(TState from, TState to) override {
        for (auto& e : nodes[static_cast<size_t>(Index(from))].edges)
            if (e.first == Index(to)) return e.second;
        return 1000.0f;
    }
    float GetHeuristic(TState s, TState) override { return nodes[static_cast<size_t>(Index(s))].h; }
};

std::vector<float> OpenF(const CEngine& engine) {
    std::vector<float> f;
    for (auto* n : engine.GetOpenList()) f.push_back(n->f);
    return f;
}

TEST(AStarOrdering, OpenListHighestFirstAndNewestOfEqualCostExpandedFirst) {
    CTableGraph g;
    int s = g.Add("S", 0), a = g.Add("A", 3), b = g.Add("B", 1), c = g.Add("C", 3), d = g.Add("D", 2),
        e = g.Add("E", 3), goal = g.Add("G", 0);
    for (int n : {a, b, c, d, e}) g.Edge(s, n, 1.0f);
    g.Edge(e, goal, 100.0f);
    CEngine engine;
    engine.SetGraph(&g);
    engine.Start(g.State(s), g.State(goal));
    ASSERT_EQ(engine.Step(), CEngine::STEP_SEARCHING);

    // f: A 4, B 2, C 4, D 3, E 4. Sorted highest first, equal f in arrival order.
    EXPECT_EQ(OpenF(engine), (std::vector<float>{4, 4, 4, 3, 2}));
    std::vector<std::string> names;
    for (auto* n : engine.GetOpenList()) names.push_back(g.Name(n->state));
    EXPECT_EQ(names, (std::vector<std::string>{"A", "C", "E", "D", "B"}));

    // The best is taken from the end: B, then D, then the newest of the f-4 nodes.
    std::vector<std::string> closed;
    for (int i = 0; i < 3; ++i) {
        engine.Step();
        closed.push_back(g.Name(engine.GetClosedList().back()->state));
    }
    EXPECT_EQ(closed, (std::vector<std::string>{"B", "D", "E"}));
}

TEST(AStarOrdering, PathLengthCountsFromBestOpenNodeUpToCapPlusOne) {
    CTableGraph g;
    int prev = g.Add("0", 0);
    int first = prev;
    for (int i = 1; i <= 6; ++i) {
        int n = g.Add(std::to_string(i), 0);
        g.Edge(prev, n, 1.0f);
        prev = n;
    }
    int goal = g.Add("goal", 0);
    CEngine engine;
    engine.SetGraph(&g);
    engine.Start(g.State(first), g.State(goal));
    EXPECT_EQ(engine.GetPathLength(10), 1u); // the start alone
    for (int i = 0; i < 4; ++i) engine.Step();
    // The best open node is "4": 0-1-2-3-4 are five nodes.
    EXPECT_EQ(engine.GetPathLength(10), 5u);
    EXPECT_EQ(engine.GetPathLength(4), 5u);
    EXPECT_EQ(engine.GetPathLength(2), 3u);
    EXPECT_EQ(engine.GetPathLength(0), 1u);
}

TEST(AStarImprovement, CheaperRouteToClosedNodeIsPushedDownToItsChildren) {
    // An overestimated B delays the cheap route S-B-C; C, D and G are first
    // reached through A. When B finally finds C cheaper, the lower cost must
    // flow down to D and G.
    CTableGraph g;
    int s = g.Add("S", 0), a = g.Add("A", 0), b = g.Add("B", 10), c = g.Add("C", 0), d = g.Add("D", 0),
        goal = g.Add("G", 0);
    g.Edge(s, a, 1.0f);
    g.Edge(s, b, 3.0f);
    g.Edge(a, c, 3.0f);
    g.Edge(b, c, 0.5f);
    g.Edge(c, d, 1.0f);
    g.Edge(d, goal, 20.0f);
    CEngine engine;
    engine.SetGraph(&g);
    engine.Start(g.State(s), g.State(goal));
    ASSERT_EQ(RunToEnd(engine), CEngine::STEP_FOUND);

    std::vector<TState> path;
    EXPECT_FLOAT_EQ(engine.GetResultPath(path), 24.5f);
    std::vector<std::string> names;
    for (TState st : path) names.push_back(g.Name(st));
    EXPECT_EQ(names, (std::vector<std::string>{"G", "D", "C", "B", "S"}));
}

TEST(AStarImprovement, StepDearerThanTheBoundNeverRaisesACost) {
    // C is reached first through A (g 4); D is reached from A at g 5 and, as
    // C's child, would cost 9 through C. When B offers C at g 3.5, D passes the
    // bound test (4.5 < 5) but the real step (3.5 + 5) is dearer: D keeps g 5.
    CTableGraph g;
    int s = g.Add("S", 0), a = g.Add("A", 0), b = g.Add("B", 10), c = g.Add("C", 0), d = g.Add("D", 50),
        goal = g.Add("G", 0);
    g.Edge(s, a, 1.0f);
    g.Edge(s, b, 3.0f);
    g.Edge(a, c, 3.0f);
    g.Edge(a, d, 4.0f);
    g.Edge(b, c, 0.5f);
    g.Edge(c, d, 5.0f);
    g.Edge(d, goal, 1.0f);
    CEngine engine;
    engine.SetGraph(&g);
    engine.Start(g.State(s), g.State(goal));
    ASSERT_EQ(RunToEnd(engine), CEngine::STEP_FOUND);
    std::vector<TState> path;
    EXPECT_FLOAT_EQ(engine.GetResultPath(path), 6.0f); // S-A-D-G
    ASSERT_EQ(path.size(), 4u);
    EXPECT_EQ(g.Name(path[1]), "D");
    EXPECT_EQ(g.Name(path[2]), "A");
}

} // namespace
