// Effect-layer speed on the null device, as a ratio to a reference measured
// in the same run: 1,000 draws through the shipped KRMaterial effect (two
// matrices set, Begin, BeginPass, CommitChanges, the draw, EndPass, End)
// against the same draws with the programs, states, texture and constants set
// straight on the device.

#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/Device/Effect.h"

namespace {

struct EffectBenchSetup {
    Dev::Ref<Dev::Factory> Factory;
    Dev::Ref<Dev::Device> Device;
    Dev::Ref<Dev::Effect> Effect;
    Dev::Ref<Dev::Texture> Texture;
    Dev::Ref<Dev::Shader> VS, PS;
};

EffectBenchSetup* EffectBench() {
    static EffectBenchSetup* setup = [] {
        auto* s = new EffectBenchSetup;
        s->Factory = Dev::Ref<Dev::Factory>::Adopt(Dev::CreateFactory("null"));
        Dev::PresentParameters params;
        params.BackBufferFormat = Dev::D3DFMT_X8R8G8B8;
        params.Windowed = true;
        if (!s->Factory || Dev::Failed(s->Factory->CreateDevice(0, Dev::D3DDEVTYPE_HAL, nullptr,
                                                                Dev::D3DCREATE_HARDWARE_VERTEXPROCESSING, &params,
                                                                s->Device.Put())))
            return s;
        const Dev::EffectDefine defines[] = {{"NbBones", "4"}, {"NbBonesPerVertex", "0"}, {"NbUVSets", "1"},
                                             {"HasBaseMap", "1"}, {"CFXLIBRARY_COMPILE", "1"}};
        Dev::CreateEffectFromFile(s->Device.Get(), std::string(KRUNBALL_DATA_DIR) + "/3d/Shaders/KRMaterial.fx",
                                  defines, 5, 0, s->Effect.Put(), nullptr);
        s->Device->CreateTexture(64, 64, 1, 0, Dev::D3DFMT_A8R8G8B8, Dev::D3DPOOL_MANAGED, s->Texture.Put());
        s->Device->CreateVertexShader("vs", s->VS.Put());
        s->Device->CreatePixelShader("ps", s->PS.Put());
        return s;
    }();
    return setup;
}

constexpr int kEffectBenchDraws = 1000;

void BM_EffectDrawsAgainstDirectStates(benchmark::State& state) {
    EffectBenchSetup* s = EffectBench();
    if (!s->Effect) return state.SkipWithError("no effect");
    Dev::Effect* fx = s->Effect.Get();
    Dev::EffectHandle wvp = fx->GetParameterByName(nullptr, "WorldViewProj");
    Dev::EffectHandle world = fx->GetParameterByName(nullptr, "World");
    fx->SetTexture(fx->GetParameterByName(nullptr, "BaseMap"), s->Texture.Get());
    fx->SetTechnique(fx->GetTechnique(1));
    Dev::Device* device = s->Device.Get();
    Dev::Matrix m = Dev::Matrix::Identity();
    float registers[16] = {};
    double effectTime = 0, directTime = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kEffectBenchDraws; ++i) {
            m.m[3][0] = static_cast<float>(i);
            fx->SetMatrix(wvp, m);
            fx->SetMatrix(world, m);
            uint32_t passes = 0;
            fx->Begin(&passes, Dev::D3DXFX_DONOTSAVESTATE | Dev::D3DXFX_DONOTSAVESHADERSTATE);
            fx->BeginPass(0);
            fx->CommitChanges();
            device->DrawPrimitive(Dev::D3DPT_TRIANGLELIST, 0, 2);
            fx->EndPass();
            fx->End();
        }
        auto t1 = std::chrono::steady_clock::now();
        for (int i = 0; i < kEffectBenchDraws; ++i) {
            registers[3] = static_cast<float>(i);
            device->SetVertexShader(s->VS.Get());
            device->SetPixelShader(s->PS.Get());
            device->SetRenderState(Dev::D3DRS_ZENABLE, 1);
            device->SetRenderState(Dev::D3DRS_ZWRITEENABLE, 1);
            device->SetRenderState(Dev::D3DRS_CULLMODE, 3);
            device->SetTexture(0, s->Texture.Get());
            for (uint32_t k = 1; k <= 6; ++k) device->SetSamplerState(0, k, 2);
            device->SetVertexShaderConstantF(0, registers, 4);
            device->SetVertexShaderConstantF(4, registers, 4);
            device->DrawPrimitive(Dev::D3DPT_TRIANGLELIST, 0, 2);
        }
        auto t2 = std::chrono::steady_clock::now();
        effectTime += std::chrono::duration<double>(t1 - t0).count();
        directTime += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ratio"] = directTime > 0 ? effectTime / directTime : 0.0;
    state.counters["effect_frame_us"] = effectTime * 1e6 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EffectDrawsAgainstDirectStates)->Unit(benchmark::kMillisecond);

} // namespace
