// A game-renderer frame with 32 generated characters playing keyframed
// sequences through the animation manager, against the same frame with the
// game variable "AnimUpdate" off (effects, weather and drawing go on), in
// one run: the "ratio" counter is the animated frame's time over the other.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Gfx/Object.h"
#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileSystem.h"
#include "engine3d/animation/PrAnimationLibrary.h"
#include "engine3d/dx9renderer/PrDX9Renderer.h"
#include "engine3d/main/PrDevImageConverter.h"
#include "engine3d/main/PrMainLibrary.h"
#include "engine3d/main/PrNode.h"
#include "game/Gfx/AnimManager.h"
#include "game/Gfx/Renderer.h"

namespace {

constexpr int kActors = 32;
constexpr int kFramesPerSide = 10;

struct SRendererAnimationScene {
    Sdk::CFileSystem m_kData;
    std::unique_ptr<KR::CRenderer> m_spRenderer;
    std::vector<std::unique_ptr<Gfx::CObject>> m_kModels;

    bool Start() {
        static bool engine = [] {
            PrDX9SetDeviceBackend("null");
            PrAnimationLibraryRegister();
            PrLibrariesStartUp();
            if (!dynamic_cast<PrDevImageConverter*>(PrImageConverter::GetCurrent()))
                PrImageConverter::SetCurrent(new PrDevImageConverter);
            return true;
        }();
        (void)engine;
        m_kData.SetBasePath(KRUNBALL_DATA_DIR);
        m_kData.SetSubFolder("");
        std::unique_ptr<Sdk::CDataTree> root = Sdk::CDataParser::Load(&m_kData, "KrunballEvergild.xml");
        const Sdk::CDataTree* node = root ? root->FindChild("Renderer") : nullptr;
        if (node == nullptr) return false;
        m_spRenderer = std::make_unique<KR::CRenderer>();
        if (!m_spRenderer->Init(node, &m_kData, nullptr, nullptr, nullptr, nullptr, nullptr, 320, 240)) return false;
        KR::CAnimManager* anim = m_spRenderer->GetAnimManager();
        const std::string file = std::string(KRUNBALL_DATA_DIR) + "/3d/Skin/Team/Orc/Lineman/Lineman.kfm";
        for (int i = 0; i < kActors; ++i) {
            auto model = std::make_unique<Gfx::CObject>();
            if (!model->Load(Gfx::CObjectInit(file.c_str(), PrPoint3(200.0f * i, 0.0f, 0.0f), m_spRenderer.get())))
                return false;
            m_spRenderer->GetSceneRoot()->AttachChild(model->GetRoot());
            m_spRenderer->AddUpdatedNode(model->GetRoot(), 0);
            Anim::CActorDescriptor descriptor = KR::CAnimManager::MakeDescriptor(model.get(), "Lineman.kfm");
            if (!anim->RegisterObject(descriptor)) return false;
            // Half of them cross-fade between two sequences at every request.
            anim->PlayVariant(model.get(), &KR::AnimSets::Walk, 0, 0.0f);
            if (i % 2) anim->PlayVariant(model.get(), &KR::AnimSets::RunWithoutBall, 0, 0.0f);
            m_kModels.push_back(std::move(model));
        }
        return true;
    }

    double Frames(bool animate) {
        m_spRenderer->SetAnimUpdate(animate);
        const uint32_t frameMs = 16;
        const auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < kFramesPerSide; ++f) m_spRenderer->Update(&frameMs);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    void Stop() {
        if (!m_spRenderer) return;
        KR::CAnimManager* anim = m_spRenderer->GetAnimManager();
        for (std::unique_ptr<Gfx::CObject>& model : m_kModels) {
            if (anim) anim->UnregisterObject(model->GetSlot());
            if (PrNode* root = model->GetRoot()) {
                m_spRenderer->RemoveUpdatedNode(root);
                if (PrNode* parent = root->GetParent()) parent->DetachChild(root);
            }
            model->Unload();
        }
        m_kModels.clear();
        m_spRenderer->Release();
        m_spRenderer.reset();
    }
};

void BM_RendererUpdateAnimatedVsAnimUpdateOff(benchmark::State& state) {
    SRendererAnimationScene scene;
    if (!scene.Start()) {
        state.SkipWithError("the renderer or the characters could not start");
        scene.Stop();
        return;
    }
    double animated = 0.0, still = 0.0;
    for (auto _ : state) {
        animated += scene.Frames(true);
        still += scene.Frames(false);
    }
    state.counters["ratio"] = still > 0.0 ? animated / still : 0.0;
    state.counters["frame_us"] = benchmark::Counter(animated * 1e6 / (double(kFramesPerSide) * state.iterations()));
    scene.Stop();
}

} // namespace

BENCHMARK(BM_RendererUpdateAnimatedVsAnimUpdateOff)->Unit(benchmark::kMillisecond);
