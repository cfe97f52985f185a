// A* on the pitch: 15 cells across, 26 along, eight neighbours, octile costs.
#include "Sdk/Utility/AI/AStar.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

using Sdk::AI::AStar::CEngine;
using Sdk::AI::AStar::CGraph;
using Sdk::AI::AStar::TState;

namespace {

constexpr int kWidth = 15;
constexpr int kHeight = 26;

struct SCell {
    int x = 0, y = 0;
    bool occupied = false;
};

class CPitchGraph : public CGraph {
public:
    CPitchGraph() {
        m_cells.resize(kWidth * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                At(x, y).x = x;
                At(x, y).y = y;
            }
    }
    SCell& At(int x, int y) { return m_cells[static_cast<size_t>(y * kWidth + x)]; }

    // Scatters `count` occupied cells (a fixed pattern), keeping the two ends free.
    void Crowd(int count) {
        uint32_t seed = 12345;
        int placed = 0;
        while (placed < count) {
            seed = seed * 1103515245u + 12345u;
            int x = static_cast<int>((seed >> 8) % kWidth);
            int y = 1 + static_cast<int>((seed >> 16) % (kHeight - 2));
            if (!At(x, y).occupied) {
                At(x, y).occupied = true;
                ++placed;
            }
        }
    }

    static const SCell& Cell(TState s) { return *static_cast<const SCell*>(s); }
    void GetNeighbours(TState state, std::vector<TState>& out) override {
        static const int d[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};
        const SCell& c = Cell(state);
        for (const auto& o : d) {
            int x = c.x + o[0], y = c.y + o[1];
            if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) out.push_back(&At(x, y));
        }
    }
    bool CanMove(TState, TState to) override { return !Cell(to).occupied; }
    float GetCost(TState from, TState to) override { return Octile(Cell(from), Cell(to)); }
    float GetHeuristic(TState state, TState goal) override { return Octile(Cell(state), Cell(goal)) * 1.000001f; }
    static float Octile(const SCell& a, const SCell& b) {
        int dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y);
        int lo = std::min(dx, dy), hi = std::max(dx, dy);
        return static_cast<float>(hi - lo) + static_cast<float>(lo) * 1.4142135f;
    }

private:
    std::vector<SCell> m_cells;
};

void RunSearch(benchmark::State& state, int crowd) {
    CPitchGraph graph;
    graph.Crowd(crowd);
    CEngine engine;
    engine.SetGraph(&graph);
    for (auto _ : state) {
        engine.Start(&graph.At(0, 0), &graph.At(kWidth - 1, kHeight - 1));
        int result = CEngine::STEP_SEARCHING;
        while (result == CEngine::STEP_SEARCHING) result = engine.Step();
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(engine.GetResultCost());
    }
}

void BM_AStarEmptyPitch(benchmark::State& state) { RunSearch(state, 0); }
void BM_AStarCrowdedPitch(benchmark::State& state) { RunSearch(state, 22); }
void BM_AStarPackedPitch(benchmark::State& state) { RunSearch(state, 120); }

} // namespace

BENCHMARK(BM_AStarEmptyPitch);
BENCHMARK(BM_AStarCrowdedPitch);
BENCHMARK(BM_AStarPackedPitch);
