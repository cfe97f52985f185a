// The render pipeline's frame on the null device against the engine's own
// draw of the same scene, in the same run: 1,000 registered geometries drawn
// by the minimal step list (one culling pass, filtered by the steps) against a
// camera's Click over the scene.

#include <benchmark/benchmark.h>

#include "benchmarks/NullBenchRenderer.h"

#include <chrono>

#include "Gfx/AppToolkit.h"
#include "engine3d/dx9renderer/PrDX9Renderer.h"
#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrMainLibrary.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrTriShape.h"

namespace {

void BM_PipelineFrameAgainstClick(benchmark::State& state) {
    PrDX9Renderer* renderer = NullBenchRenderer();
    if (!renderer) return state.SkipWithError("no renderer");
    auto* positions = new PrPoint3[3]{PrPoint3(-0.1f, -0.1f, 0), PrPoint3(0.1f, -0.1f, 0), PrPoint3(0, 0.1f, 0)};
    PrPointer<PrTriShapeData> data =
        new PrTriShapeData(3, positions, nullptr, nullptr, nullptr, 0, 0, 1, new uint16_t[3]{0, 1, 2});
    PrPointer<PrNode> root = new PrNode;
    for (int i = 0; i < 1000; ++i) {
        auto* shape = new PrTriShape(data);
        shape->SetTranslate(PrPoint3(static_cast<float>(i % 20) * 0.2f - 2.0f, static_cast<float>(i / 20 % 10) * 0.2f - 1.0f,
                                     -static_cast<float>(i / 200)));
        root->AttachChild(shape);
    }
    root->Update(0.0f);
    root->UpdatePropertiesDownward();
    PrPointer<PrCamera> camera = new PrCamera;
    camera->SetRotate(PrMatrix3(0, 0, 1, 0, 1, 0, -1, 0, 0));
    camera->SetTranslate(PrPoint3(0, 0, 10));
    PrFrustum frustum;
    frustum.m_fNear = 1.0f;
    frustum.m_fFar = 100.0f;
    camera->SetViewFrustum(frustum);
    camera->Update(0.0f);
    camera->SetRenderer(renderer);
    camera->SetScene(root);

    KRAppToolkit toolkit;
    CAppToolkitSettings settings;
    settings.m_pkRenderer = renderer;
    if (!toolkit.Init(settings)) return state.SkipWithError("no toolkit");
    toolkit.AddObject(root);
    renderer->UseRenderTexture(nullptr);

    double pipeline = 0, click = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        toolkit.SetShaderConstants(camera);
        toolkit.RenderFrame(camera, root);
        const auto t1 = std::chrono::steady_clock::now();
        renderer->StartScene();
        camera->Click();
        const auto t2 = std::chrono::steady_clock::now();
        pipeline += std::chrono::duration<double>(t1 - t0).count();
        click += std::chrono::duration<double>(t2 - t1).count();
    }
    toolkit.RemoveObject(root);
    toolkit.Release();
    state.counters["pipeline_over_click"] = click > 0 ? pipeline / click : 0.0;
}
BENCHMARK(BM_PipelineFrameAgainstClick)->Unit(benchmark::kMillisecond);

} // namespace
