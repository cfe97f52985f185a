// Renderer speed on the null device, as ratios to references measured in the
// same run: packing 100,000 vertices against copying their bytes, and a
// camera's Click on a 10,000-node scene (half outside the frustum) against a
// flat loop testing each leaf's bound against six planes.

#include <benchmark/benchmark.h>

#include "benchmarks/NullBenchRenderer.h"

#include <chrono>
#include <cstring>
#include <vector>

#include "engine3d/dx9renderer/PrDX9Renderer.h"
#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrMainLibrary.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrTriShape.h"

namespace {

using BenchClock = std::chrono::steady_clock;

PrTriShapeData* MakeBenchData(uint16_t vertices) {
    auto* positions = new PrPoint3[vertices];
    auto* normals = new PrPoint3[vertices];
    auto* uvs = new PrPoint2[vertices];
    for (uint16_t v = 0; v < vertices; ++v) {
        positions[v] = PrPoint3(static_cast<float>(v % 100), static_cast<float>(v / 100), 0.0f);
        normals[v] = PrPoint3(0, 0, 1);
        uvs[v] = {0.5f, 0.5f};
    }
    const uint16_t triangles = static_cast<uint16_t>(vertices - 2);
    auto* indices = new uint16_t[triangles * 3];
    for (uint16_t t = 0; t < triangles; ++t) {
        indices[t * 3] = t;
        indices[t * 3 + 1] = static_cast<uint16_t>(t + 1);
        indices[t * 3 + 2] = static_cast<uint16_t>(t + 2);
    }
    return new PrTriShapeData(vertices, positions, normals, nullptr, uvs, 1, 0, triangles, indices);
}

void BM_PackVerticesAgainstMemcpy(benchmark::State& state) {
    PrDX9Renderer* renderer = NullBenchRenderer();
    if (!renderer) return state.SkipWithError("no renderer");
    PrPointer<PrTriShapeData> a = MakeBenchData(50000), b = MakeBenchData(50000);
    std::vector<uint8_t> source(100000 * 32, 1), target(source.size());
    double pack = 0, copy = 0;
    for (auto _ : state) {
        a->MarkAsChanged(PrGeometryData::VERTEX_MASK);
        b->MarkAsChanged(PrGeometryData::VERTEX_MASK);
        auto t0 = BenchClock::now();
        benchmark::DoNotOptimize(renderer->PackGeometry(a));
        benchmark::DoNotOptimize(renderer->PackGeometry(b));
        auto t1 = BenchClock::now();
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::ClobberMemory();
        auto t2 = BenchClock::now();
        pack += std::chrono::duration<double>(t1 - t0).count();
        copy += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["pack_over_memcpy"] = copy > 0 ? pack / copy : 0.0;
}
BENCHMARK(BM_PackVerticesAgainstMemcpy)->Unit(benchmark::kMillisecond);

void BM_ClickAgainstFlatCull(benchmark::State& state) {
    PrDX9Renderer* renderer = NullBenchRenderer();
    if (!renderer) return state.SkipWithError("no renderer");
    PrPointer<PrTriShapeData> quad = MakeBenchData(4);
    PrPointer<PrNode> root = new PrNode;
    std::vector<PrTriShape*> leaves;
    for (int g = 0; g < 100; ++g) {
        auto* group = new PrNode;
        // Groups in front of the camera (z < 0) and behind it (z > 10).
        group->SetTranslate(PrPoint3(static_cast<float>(g % 10) - 5.0f, 0.0f, g % 2 ? 20.0f : -20.0f));
        for (int l = 0; l < 100; ++l) {
            auto* leaf = new PrTriShape(quad);
            leaf->SetTranslate(PrPoint3(0.0f, static_cast<float>(l % 10) * 0.1f, -static_cast<float>(l) * 0.01f));
            group->AttachChild(leaf);
            leaves.push_back(leaf);
        }
        root->AttachChild(group);
    }
    root->Update(0.0f);
    root->UpdatePropertiesDownward();
    PrPointer<PrCamera> camera = new PrCamera;
    camera->SetRotate(PrMatrix3(0, 0, 1, 0, 1, 0, -1, 0, 0));
    PrFrustum frustum;
    frustum.m_fNear = 1.0f;
    frustum.m_fFar = 100.0f;
    camera->SetViewFrustum(frustum);
    camera->Update(0.0f);
    camera->SetRenderer(renderer);
    camera->SetScene(root);
    // The six planes of the reference loop: a box around the visible half.
    const PrPlane planes[6] = {PrPlane(PrPoint3(0, 0, -1), PrPoint3(0, 0, -1)),  PrPlane(PrPoint3(0, 0, 1), PrPoint3(0, 0, -100)),
                               PrPlane(PrPoint3(1, 0, 0), PrPoint3(-50, 0, 0)),  PrPlane(PrPoint3(-1, 0, 0), PrPoint3(50, 0, 0)),
                               PrPlane(PrPoint3(0, 1, 0), PrPoint3(0, -50, 0)),  PrPlane(PrPoint3(0, -1, 0), PrPoint3(0, 50, 0))};
    double click = 0, flat = 0;
    for (auto _ : state) {
        auto t0 = BenchClock::now();
        renderer->StartScene();
        camera->Click();
        auto t1 = BenchClock::now();
        uint32_t inside = 0;
        for (PrTriShape* leaf : leaves) {
            const PrBound& bound = leaf->GetWorldBound();
            bool in = true;
            for (const PrPlane& plane : planes)
                if (plane.Distance(bound.m_kCenter) < -bound.m_fRadius) {
                    in = false;
                    break;
                }
            inside += in ? 1u : 0u;
        }
        benchmark::DoNotOptimize(inside);
        auto t2 = BenchClock::now();
        click += std::chrono::duration<double>(t1 - t0).count();
        flat += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["click_over_flat_cull"] = flat > 0 ? click / flat : 0.0;
}
BENCHMARK(BM_ClickAgainstFlatCull)->Unit(benchmark::kMillisecond);

} // namespace
