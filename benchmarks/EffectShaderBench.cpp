// Effect shaders on the null device: a frame of 1,000 quads drawn through an
// effect material (variant lookup, parameter binding, state manager), as a
// ratio to the same frame of 1,000 quads drawn through the renderer's default
// shader, both measured in the same run.

#include <benchmark/benchmark.h>

#include "benchmarks/NullBenchRenderer.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

#include "Gfx/D3DXEffectFile.h"
#include "engine3d/dx9renderer/PrD3DShaderFactory.h"
#include "engine3d/dx9renderer/PrDX9Descriptions.h"
#include "engine3d/dx9renderer/PrDX9Renderer.h"
#include "engine3d/main/PrTriShape.h"

namespace {

const char* const kEffectBenchFx = R"FX(
float4x4 WorldViewProj : WorldViewProjection;
float4 Tint : ATTRIBUTE = float4(1, 1, 1, 1);
texture BaseMap < string NTM = "base"; >;
sampler2D BaseSampler = sampler_state { Texture = <BaseMap>; MinFilter = Linear; };

#glsl BenchVS
in vec4 POSITION;
in vec2 TEXCOORD0;
out vec2 vUV;
void main() { vUV = TEXCOORD0; gl_Position = POSITION * WorldViewProj; }
#endglsl

#glsl BenchPS
in vec2 vUV;
out vec4 oColor;
void main() { oColor = texture(BaseSampler, vUV) * Tint; }
#endglsl

technique Bench < string shadername = "BenchMaterial"; string classname = "KRMaterial"; >
{
    pass P0 { VertexShader = compile vs_2_0 BenchVS; PixelShader = compile ps_2_0 BenchPS; }
}
)FX";

std::vector<PrPointer<PrTriShape>> MakeEffectBenchQuads(int count) {
    std::vector<PrPointer<PrTriShape>> quads;
    for (int i = 0; i < count; ++i) {
        auto* v = new PrPoint3[4]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
        auto* t = new PrPoint2[4]{{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        PrPointer<PrTriShape> quad = new PrTriShape(4, v, nullptr, nullptr, t, 1, 0, 2, new uint16_t[6]{0, 1, 2, 2, 1, 3});
        quad->SetTranslate(PrPoint3(static_cast<float>(i % 40), static_cast<float>(i / 40), 0.0f));
        quad->Update(0.0f);
        quad->UpdatePropertiesDownward();
        quads.push_back(quad);
    }
    return quads;
}

void BM_EffectFrameAgainstDefaultShader(benchmark::State& state) {
    PrDX9Renderer* renderer = NullBenchRenderer();
    if (!renderer) return state.SkipWithError("no renderer");
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("krunball-effect-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Bench.fx") << kEffectBenchFx;
    const std::string folderText = folder.string();
    const char* folders[1] = {folderText.c_str()};
    PrPointer<PrD3DXEffectShaderLibrary> library = CreateD3DXEffectShaderLibrary(renderer, 1, folders, false);
    if (!library) {
        std::filesystem::remove_all(folder);
        return state.SkipWithError("no effect library");
    }
    PrD3DShaderFactory* factory = PrD3DShaderFactory::GetShaderFactory();
    factory->InsertLibrary(library);
    std::vector<PrPointer<PrTriShape>> effectQuads = MakeEffectBenchQuads(1000);
    std::vector<PrPointer<PrTriShape>> plainQuads = MakeEffectBenchQuads(1000);
    for (auto& quad : effectQuads)
        if (!PrShaderFactory::AttachShader(quad, "BenchMaterial", 0xFFFFFFFFu)) return state.SkipWithError("attach");
    auto frame = [&](std::vector<PrPointer<PrTriShape>>& quads) {
        renderer->StartScene();
        for (auto& quad : quads) renderer->DrawShape(quad);
        renderer->FinishScene();
    };
    frame(effectQuads);  // variants compiled, buffers packed
    frame(plainQuads);
    double effect = 0, plain = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        frame(effectQuads);
        const auto t1 = std::chrono::steady_clock::now();
        frame(plainQuads);
        const auto t2 = std::chrono::steady_clock::now();
        effect += std::chrono::duration<double>(t1 - t0).count();
        plain += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["effect_over_default"] = plain > 0 ? effect / plain : 0.0;
    effectQuads.clear();
    factory->RemoveAllShaders();
    factory->RemoveLibrary(library->GetName());
    library = nullptr;
    ShutdownEffectLibraryModule();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_EffectFrameAgainstDefaultShader)->Unit(benchmark::kMillisecond);

} // namespace
