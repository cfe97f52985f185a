// Loading a model file of 50,000 triangles spread over 100 nodes (one
// textured grid shape under each node) from memory.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine3d/main/PrMainLibrary.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrStream.h"
#include "engine3d/main/PrTexture.h"
#include "engine3d/main/PrTexturingProperty.h"
#include "engine3d/main/PrTriShape.h"

namespace {

constexpr uint32_t kNodes = 100;
constexpr uint32_t kCells = 25, kRows = 10;  // 2 x 25 x 10 = 500 triangles a node

PrTriShape* MakeGrid(uint32_t index) {
    const uint32_t vertices = (kCells + 1) * (kRows + 1);
    auto* positions = new PrPoint3[vertices];
    auto* normals = new PrPoint3[vertices];
    auto* uvs = new PrPoint2[vertices];
    for (uint32_t j = 0, v = 0; j <= kRows; ++j)
        for (uint32_t i = 0; i <= kCells; ++i, ++v) {
            positions[v] = PrPoint3(static_cast<float>(i), static_cast<float>(j), 0.0f);
            normals[v] = PrPoint3(0.0f, 0.0f, 1.0f);
            uvs[v] = {static_cast<float>(i), static_cast<float>(j)};
        }
    auto* triangles = new uint16_t[kCells * kRows * 6];
    uint16_t* t = triangles;
    for (uint32_t j = 0; j < kRows; ++j)
        for (uint32_t i = 0; i < kCells; ++i) {
            const auto a = static_cast<uint16_t>(j * (kCells + 1) + i);
            const auto b = static_cast<uint16_t>(a + kCells + 1);
            for (uint16_t k : {a, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(b + 1), a,
                               static_cast<uint16_t>(b + 1), b})
                *t++ = k;
        }
    auto* shape = new PrTriShape(static_cast<uint16_t>(vertices), positions, normals, nullptr, uvs, 1, 0,
                                 static_cast<uint16_t>(kCells * kRows * 2), triangles);
    shape->SetName("Mesh_" + std::to_string(index));
    return shape;
}

std::vector<char> MakeModelFile() {
    PrPointer<PrNode> root = new PrNode;
    root->SetName("Large");
    PrPointer<PrPixelData> pixels = new PrPixelData(64, 64, PrImageFormat::PD_RGB24, 1);
    PrPointer<PrSourceTexture> texture = PrSourceTexture::CreateFromPixelData(pixels, PrTexture::FormatPrefs{});
    for (uint32_t n = 0; n < kNodes; ++n) {
        auto* node = new PrNode;
        node->SetName("Part_" + std::to_string(n));
        node->SetTranslate(PrPoint3(static_cast<float>(n % 10) * 30, static_cast<float>(n / 10) * 30, 0.0f));
        PrTriShape* shape = MakeGrid(n);
        auto* texturing = new PrTexturingProperty;
        texturing->SetBaseTexture(texture);
        shape->AttachProperty(texturing);
        node->AttachChild(shape);
        root->AttachChild(node);
    }
    root->Update(0.0f);
    PrStream stream;
    stream.AddTopObject(root);
    std::vector<char> bytes;
    stream.SaveBuffer(bytes);
    return bytes;
}

void BM_LoadLargeModel(benchmark::State& state) {
    static const bool started = [] { PrMainLibraryStartUp(); return true; }();
    (void)started;
    const std::vector<char> file = MakeModelFile();
    for (auto _ : state) {
        PrStream stream;
        const bool ok = stream.LoadBuffer(file.data(), static_cast<uint32_t>(file.size()));
        benchmark::DoNotOptimize(ok);
        if (!ok) state.SkipWithError("the model did not load");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
    state.counters["triangles"] = kNodes * kCells * kRows * 2;
}
BENCHMARK(BM_LoadLargeModel)->Unit(benchmark::kMillisecond);

} // namespace
