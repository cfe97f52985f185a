// Animation records and pipelines, as ratios to references measured in the
// same run:
// - 1,000 key-frame activation records made and released through their class
//   pool (under its lock), against the same records made with new and delete;
// - one evaluation of a three-block pipeline (a key-frame block feeding two
//   blocks) for 32 actors of 40 bones, against copying each actor's pose
//   three times.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "anim/Activate.h"
#include "anim/Actor.h"
#include "anim/Controller.h"
#include "anim/ControllerInit.h"
#include "anim/Pipeline.h"

namespace {

constexpr int kAnimBenchRecords = 1000;

void BM_AnimRecordPoolAgainstHeap(benchmark::State& state) {
    std::vector<Anim::IParamRecord*> pooled(kAnimBenchRecords);
    std::vector<Anim::CKeyFrameBehaviorActivate*> heap(kAnimBenchRecords);
    double poolTime = 0, heapTime = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kAnimBenchRecords; ++i)
            pooled[i] = Anim::MakeKeyFrameActivate(i, 1.0f, true, 0.25f, nullptr, 0.0f);
        for (Anim::IParamRecord* record : pooled) record->Release();
        auto t1 = std::chrono::steady_clock::now();
        for (int i = 0; i < kAnimBenchRecords; ++i) {
            heap[i] = new Anim::CKeyFrameBehaviorActivate;
            heap[i]->m_iTargetID = i;
        }
        for (Anim::CKeyFrameBehaviorActivate* record : heap) delete record;
        auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(pooled.data());
        benchmark::DoNotOptimize(heap.data());
        poolTime += std::chrono::duration<double>(t1 - t0).count();
        heapTime += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ratio"] = heapTime > 0 ? poolTime / heapTime : 0.0;
}
BENCHMARK(BM_AnimRecordPoolAgainstHeap)->Unit(benchmark::kMicrosecond);

// A controller that turns bone 0 a little (the work of a light block).
class CAnimBenchInit : public Anim::TParamRecord<CAnimBenchInit, Anim::IControllerInit> {
    ANIM_DECLARE_TYPE()
public:
    void VisitFields(Anim::IFieldVisitor&) override {}
};
class CAnimBenchData : public Anim::IControllerData {
    ANIM_DECLARE_TYPE()
};
class CAnimBenchController : public Anim::TController<CAnimBenchInit, CAnimBenchData> {
    ANIM_DECLARE_TYPE()
protected:
    void TypedUpdate(Anim::CActor*, CAnimBenchData&, float) override {}
    void TypedCompute(Anim::CActor*, CAnimBenchData&, Anim::CBlock* block) override {
        Anim::CPose* pose = block->GetInput(0);
        PrPoint3 t = pose->GetLocal(0).m_kTranslate;
        t.x += 1.0f;
        pose->SetLocalTranslation(0, t);
    }
    bool TypedActivate(Anim::CActor*, CAnimBenchData&, CAnimBenchInit&) override { return true; }
};
ANIM_DEFINE_TYPE(CAnimBenchInit, "CAnimBenchInit")
ANIM_DEFINE_TYPE(CAnimBenchData, "CAnimBenchData")
ANIM_DEFINE_TYPE(CAnimBenchController, "CAnimBenchController")

void BM_AnimPipelineEvaluateAgainstPoseCopies(benchmark::State& state) {
    Anim::CControllerFactory factory;
    factory.Register("KeyFrame", std::make_unique<CAnimBenchController>());
    factory.Register("IK", std::make_unique<CAnimBenchController>());
    Anim::CPipelineLibrary library;
    library.LoadText(R"(<pipelines><pipeline id="P">
        <block type="KeyFrame" id="0" input_count="1"/><block type="IK" id="1" input_count="1"/>
        <block type="IK" id="2" input_count="1"/>
        <link parent="0" child="1" input_index="0"/><link parent="0" child="2" input_index="0"/>
        </pipeline></pipelines>)",
                     factory);
    Anim::CPipeline* pipeline = library.Find("P");
    if (pipeline == nullptr) return state.SkipWithError("no pipeline");
    std::vector<std::unique_ptr<Anim::CActor>> actors;
    for (int i = 0; i < 32; ++i) {
        auto actor = std::make_unique<Anim::CActor>();
        actor->m_kPose.Resize(40);
        library.SetActorPipeline("P", actor.get());
        for (int32_t id : {0, 1, 2}) pipeline->ActivateBlock(actor.get(), id, CAnimBenchInit::Create(), true);
        actors.push_back(std::move(actor));
    }
    Anim::CPose scratch;
    scratch.Resize(40);
    double evaluateTime = 0, copyTime = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        for (auto& actor : actors) pipeline->Evaluate(actor.get());
        auto t1 = std::chrono::steady_clock::now();
        for (auto& actor : actors)
            for (int k = 0; k < 3; ++k) {
                scratch = actor->m_kPose;
                actor->m_kPose.CopyFrom(scratch);
            }
        auto t2 = std::chrono::steady_clock::now();
        evaluateTime += std::chrono::duration<double>(t1 - t0).count();
        copyTime += std::chrono::duration<double>(t2 - t1).count();
    }
    for (auto& actor : actors) pipeline->Detach(actor.get());
    state.counters["ratio"] = copyTime > 0 ? evaluateTime / copyTime : 0.0;
}
BENCHMARK(BM_AnimPipelineEvaluateAgainstPoseCopies)->Unit(benchmark::kMicrosecond);

} // namespace
