// The actor manager on the generated character: loading from the built data
// folder, direct starts, the KFM's transitions (blend, morph, chains), and
// events in time order.

#include <gtest/gtest.h>

#include <cfloat>
#include <fstream>

#include "AnimationTestUtil.h"
#include "engine3d/main/PrSkin.h"
#include "engine3d/main/PrTriShape.h"

using namespace AnimTest;

namespace {

constexpr uint32_t BREATHING = 0, RUN = 6, RUN_WITH_BALL = 7, FALL = 49;

class Recorder : public PrActorManager::EventHandler {
public:
    struct Event {
        char kind;
        uint32_t id;
        std::string key;
        float current, time;
    };
    void OnActivated(PrActorManager*, uint32_t id, float current, float time) override {
        events.push_back({'A', id, "", current, time});
    }
    void OnDeactivated(PrActorManager*, uint32_t id, float current, float time) override {
        events.push_back({'D', id, "", current, time});
    }
    void OnTextKey(PrActorManager*, uint32_t id, const std::string& key, float current, float time) override {
        events.push_back({'K', id, key, current, time});
    }
    void OnEndOfSequence(PrActorManager*, uint32_t id, float current, float time) override {
        events.push_back({'E', id, "", current, time});
    }
    std::vector<Event> events;
};

PrPointer<PrActorManager> LoadLineman() {
    PrPointer<PrActorManager> actor = PrActorManager::CreateFromKFMFile(LinemanKFMPath().c_str(), false);
    EXPECT_NE(actor.Get(), nullptr) << LinemanKFMPath();
    return actor;
}

// Updates the actor and its scene from t0 to t1 in frames of dt.
void Play(PrActorManager* actor, float t0, float t1, float dt = 1.0f / 30.0f) {
    const int frames = static_cast<int>((t1 - t0) / dt + 0.5f);
    for (int i = 0; i <= frames; ++i) {
        const float t = t0 + static_cast<float>(i) * dt;
        actor->Update(t);
        actor->GetModelRoot()->Update(t);
    }
}

} // namespace

TEST(ActorManager, LoadsTheGeneratedCharacterFromTheDataFolder) {
    PrPointer<PrActorManager> actor = LoadLineman();
    ASSERT_TRUE(actor);
    ASSERT_NE(actor->GetModelRoot(), nullptr);
    EXPECT_EQ(actor->GetControllerManager()->GetTarget()->GetName(), "Bip01");
    for (uint32_t id : {BREATHING, RUN, RUN_WITH_BALL, FALL}) EXPECT_NE(actor->GetSequence(id), nullptr) << id;
    EXPECT_FALSE(actor->SetTargetSequence(12345));
    EXPECT_EQ(PrActorManager::CreateFromKFMFile("/nonexistent/Lineman.kfm", false), nullptr);
}

TEST(ActorManager, FollowsTheKFMTransitions) {
    PrPointer<PrActorManager> actor = LoadLineman();
    ASSERT_TRUE(actor);
    PrAVObject* thigh = actor->GetModelRoot()->GetObjectByName("Bip01 L Thigh");
    ASSERT_NE(thigh, nullptr);

    // The first target starts at once, at full weight, without a transition.
    ASSERT_TRUE(actor->SetTargetSequence(BREATHING));
    actor->Update(0.0f);
    EXPECT_EQ(actor->GetCurrentID(), BREATHING);
    EXPECT_EQ(actor->GetTransitionState(), PrActorManager::TRANSITION_STATE_NONE);
    Play(actor, 0.0f, 1.0f);

    // Breathing -> run: a blend with no start key starts at once.
    ASSERT_TRUE(actor->SetTargetSequence(RUN));
    actor->Update(1.05f);
    EXPECT_EQ(actor->GetTransitionState(), PrActorManager::TRANSITION_STATE_BLENDING);
    EXPECT_FLOAT_EQ(actor->GetTransitionStartTime(), 1.05f);
    EXPECT_FLOAT_EQ(actor->GetTransitionEndTime(), 1.30f);
    // A new request waits for the end of the running transition.
    ASSERT_TRUE(actor->SetTargetSequence(RUN_WITH_BALL));
    Play(actor, 1.1f, 1.35f);
    EXPECT_EQ(actor->GetCurrentID(), RUN);
    // Run -> run with ball: a morph.
    actor->Update(1.4f);
    EXPECT_EQ(actor->GetTransitionState(), PrActorManager::TRANSITION_STATE_MORPHING);
    Play(actor, 1.4f, 1.7f);
    EXPECT_EQ(actor->GetCurrentID(), RUN_WITH_BALL);
    EXPECT_EQ(actor->GetSequence(RUN)->GetState(), PrControllerSequence::STATE_INACTIVE);
    // The thigh swings while running.
    float lo = 1, hi = -1;
    for (float t = 1.7f; t < 2.7f; t += 0.05f) {
        Play(actor, t, t);
        lo = std::min(lo, thigh->GetRotate()(1, 2));
        hi = std::max(hi, thigh->GetRotate()(1, 2));
    }
    EXPECT_GT(hi - lo, 0.5f);

    // NO_SEQUENCE stops at once.
    actor->SetTargetSequence(PrActorManager::NO_SEQUENCE);
    actor->Update(3.0f);
    EXPECT_EQ(actor->GetCurrentID(), PrActorManager::NO_SEQUENCE);
    EXPECT_EQ(actor->GetSequence(RUN_WITH_BALL)->GetState(), PrControllerSequence::STATE_INACTIVE);
}

TEST(ActorManager, ChainStepOfMinusOneLeavesJustBeforeItsEndKey) {
    PrPointer<PrActorManager> actor = LoadLineman();
    ASSERT_TRUE(actor);
    actor->SetTargetSequence(FALL);
    Play(actor, 0.0f, 0.5f);
    ASSERT_EQ(actor->GetCurrentID(), FALL);
    // Fall -> run with ball goes through breathing; the first blend waits for
    // the fall's "end" key (2 s after its start).
    actor->SetTargetSequence(RUN_WITH_BALL);
    actor->Update(0.6f);
    EXPECT_TRUE(actor->IsChainActive());
    EXPECT_EQ(actor->GetNextID(), BREATHING);
    EXPECT_NEAR(actor->GetTransitionStartTime(), 2.0f, 1e-3f);
    Play(actor, 0.6f, 2.4f);
    ASSERT_EQ(actor->GetCurrentID(), BREATHING);
    // Breathing became current after the 0.25 s blend; the step ends 0.0333 s
    // before its "end" key, then the blend to the final target starts.
    float left = -1;
    for (int i = 0; i < 600 && left < 0; ++i) {
        const float t = 2.4f + static_cast<float>(i) / 120.0f;
        actor->Update(t);
        actor->GetModelRoot()->Update(t);
        if (actor->GetNextID() == RUN_WITH_BALL) left = t;
    }
    ASSERT_GT(left, 0.0f);
    PrControllerSequence* breathing = actor->GetSequence(BREATHING);
    // The breathing clip was 0.0333 s (within a frame) short of its end.
    EXPECT_NEAR(breathing->GetLastScaledTime(), breathing->GetEndKeyTime() - 0.0333f, 2.0f / 120.0f);
    Play(actor, left, left + 0.5f);
    EXPECT_EQ(actor->GetCurrentID(), RUN_WITH_BALL);
    EXPECT_FALSE(actor->IsChainActive());
}

TEST(ActorManager, PredictsEveryStepOfAChain) {
    PrPointer<PrActorManager> actor = LoadLineman();
    ASSERT_TRUE(actor);
    actor->SetTargetSequence(FALL);
    Play(actor, 0.0f, 0.5f);
    actor->SetTargetSequence(RUN_WITH_BALL);
    actor->Update(0.6f);
    ASSERT_EQ(actor->GetNextID(), BREATHING);
    using A = PrActorManager;
    // Breathing arrives at 2.25 and is left just before its "end" key; the
    // blend to the final target then starts at once and lasts 0.25 s.
    const float breathingOn = actor->GetNextEventTime(A::EVENT_ACTIVATED, BREATHING);
    const float breathingOff = actor->GetNextEventTime(A::EVENT_DEACTIVATED, BREATHING);
    const float runOn = actor->GetNextEventTime(A::EVENT_ACTIVATED, RUN_WITH_BALL);
    const float runEnd = actor->GetNextEventTime(A::EVENT_END_OF_SEQUENCE, RUN_WITH_BALL);
    EXPECT_NEAR(breathingOn, 2.25f, 1e-3f);
    EXPECT_NEAR(breathingOff, 2.25f + 2.0f - 0.0333f, 0.02f);
    EXPECT_NEAR(runOn, breathingOff + 0.25f, 1e-3f);
    EXPECT_NEAR(runEnd, runOn + 1.0f, 0.02f);
    // Breathing's own end lies after the chain leaves it: not predicted.
    EXPECT_EQ(actor->GetNextEventTime(A::EVENT_END_OF_SEQUENCE, BREATHING), -FLT_MAX);
    EXPECT_EQ(actor->GetNextEventTime(A::EVENT_DEACTIVATED, RUN_WITH_BALL), -FLT_MAX);

    // What happens agrees with the predictions to within a frame or two, and
    // the registered events arrive in order at their predicted times.
    Recorder recorder;
    actor->SetEventHandler(&recorder);
    actor->RegisterCallback(A::EVENT_ACTIVATED, RUN_WITH_BALL);
    actor->RegisterCallback(A::EVENT_DEACTIVATED, BREATHING);
    float left = -1, arrived = -1;
    for (int i = 0; i < 720 && arrived < 0; ++i) {
        const float t = 0.6f + static_cast<float>(i) / 120.0f;
        actor->Update(t);
        actor->GetModelRoot()->Update(t);
        if (left < 0 && actor->GetNextID() == RUN_WITH_BALL) left = t;
        if (actor->GetCurrentID() == RUN_WITH_BALL) arrived = t;
    }
    ASSERT_GT(arrived, 0.0f);
    const float frame = 1.0f / 120.0f;
    EXPECT_NEAR(left, breathingOff, 3 * frame);
    EXPECT_NEAR(arrived, runOn, 3 * frame);
    std::vector<char> kinds;
    for (const auto& e : recorder.events) {
        kinds.push_back(e.kind);
        EXPECT_NEAR(e.time, e.kind == 'D' ? left : arrived, 3 * frame) << e.kind;
    }
    EXPECT_EQ(kinds, (std::vector<char>{'D', 'A'}));
}

TEST(ActorManager, PredictsAChainThroughACrossFadeAndATimedStep) {
    PrPointer<PrActorManager> actor = LoadLineman();
    ASSERT_TRUE(actor);
    // Breathing -> fall goes through running for 0.5 s, entered by a cross-fade.
    PrKFMTool* tool = actor->GetKFMTool();
    ASSERT_EQ(tool->SetTransition(BREATHING, RUN, PrKFMTool::TYPE_CROSSFADE, 0.25f), PrKFMTool::KFM_OK);
    ASSERT_EQ(tool->SetTransition(BREATHING, FALL, PrKFMTool::TYPE_CHAIN, 0.0f), PrKFMTool::KFM_OK);
    ASSERT_EQ(tool->AddChainStep(BREATHING, FALL, RUN, 0.5f), PrKFMTool::KFM_OK);
    actor->SetTargetSequence(BREATHING);
    actor->Update(0.0f);
    actor->SetTargetSequence(FALL);
    actor->Update(0.1f);
    ASSERT_EQ(actor->GetTransitionState(), PrActorManager::TRANSITION_STATE_CROSSFADING);
    using A = PrActorManager;
    // Running arrives at 0.35 a quarter into its clip, so its key at 0.5 s of
    // the clip comes at 0.6 and its "end" (1 s) only after the chain leaves it.
    EXPECT_NEAR(actor->GetNextEventTime(A::EVENT_ACTIVATED, RUN), 0.35f, 1e-4f);
    EXPECT_NEAR(actor->GetNextEventTime(A::EVENT_TEXT_KEY, RUN, "morph:right"), 0.6f, 1e-4f);
    EXPECT_EQ(actor->GetNextEventTime(A::EVENT_END_OF_SEQUENCE, RUN), -FLT_MAX);
    const float runOff = actor->GetNextEventTime(A::EVENT_DEACTIVATED, RUN);
    const float fallOn = actor->GetNextEventTime(A::EVENT_ACTIVATED, FALL);
    EXPECT_NEAR(runOff, 0.85f, 1e-4f);
    EXPECT_NEAR(fallOn, 1.1f, 1e-4f);
    // The fall's "end" key: 2 s after its "start", where the blend lands.
    EXPECT_NEAR(actor->GetNextEventTime(A::EVENT_END_OF_SEQUENCE, FALL), 3.1f, 1e-3f);

    float keyAt = -1, left = -1, arrived = -1;
    for (int i = 1; i < 240 && arrived < 0; ++i) {
        const float t = 0.1f + static_cast<float>(i) / 120.0f;
        actor->Update(t);
        actor->GetModelRoot()->Update(t);
        PrControllerSequence* run = actor->GetSequence(RUN);
        if (keyAt < 0 && actor->GetCurrentID() == RUN && run->GetLastScaledTime() >= 0.5f) keyAt = t;
        if (left < 0 && actor->GetNextID() == FALL) left = t;
        if (actor->GetCurrentID() == FALL) arrived = t;
    }
    // The update acts on the first frame after each due moment (the arrival,
    // the step's end, the blend's end), so it trails by a frame per step.
    const float frame = 1.0f / 120.0f;
    EXPECT_NEAR(keyAt, 0.6f, 3 * frame);
    EXPECT_NEAR(left, runOff, 3 * frame);
    EXPECT_NEAR(arrived, fallOn, 5 * frame);
}

TEST(ActorManager, EventsArriveInTimeOrder) {
    PrPointer<PrActorManager> actor = LoadLineman();
    ASSERT_TRUE(actor);
    Recorder recorder;
    actor->SetEventHandler(&recorder);
    actor->RegisterCallback(PrActorManager::EVENT_ACTIVATED, PrActorManager::ANY_SEQUENCE);
    actor->RegisterCallback(PrActorManager::EVENT_DEACTIVATED, PrActorManager::ANY_SEQUENCE);
    actor->RegisterCallback(PrActorManager::EVENT_END_OF_SEQUENCE, RUN);
    actor->RegisterCallback(PrActorManager::EVENT_TEXT_KEY, RUN, "morph:right");
    actor->SetTargetSequence(RUN);
    Play(actor, 0.0f, 3.2f);
    actor->SetTargetSequence(BREATHING);
    Play(actor, 3.2f, 4.0f);
    ASSERT_FALSE(recorder.events.empty());
    EXPECT_EQ(recorder.events.front().kind, 'A');
    int ends = 0, keys = 0, deactivated = 0;
    float last = -1;
    for (const auto& e : recorder.events) {
        EXPECT_GE(e.time, last) << e.kind;
        EXPECT_LE(e.time, e.current);
        last = e.time;
        ends += e.kind == 'E';
        keys += e.kind == 'K';
        deactivated += e.kind == 'D';
    }
    EXPECT_EQ(ends, 3);   // at 1, 2 and 3 s
    EXPECT_EQ(keys, 3);   // at 0.5, 1.5 and 2.5 s
    EXPECT_GE(deactivated, 1);
}

TEST(GeneratedCharacter, FilesLoadAndSaveBackByteIdentical) {
    const std::string folder = std::string(KRUNBALL_DATA_DIR) + "/3d/Skin/Team/Orc/Lineman/";
    for (const char* name : {"Lineman.pmf", "Lineman_Breathing.kf", "Lineman_RunWithoutBall.kf",
                             "Lineman_RunWithBall.kf", "Lineman_WaitFallF.kf"}) {
        SCOPED_TRACE(name);
        std::ifstream in(folder + name, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty());
        PrStream stream;
        ASSERT_TRUE(LoadBytes(stream, bytes)) << stream.GetErrorMessage();
        PrStream again;
        for (uint32_t i = 0; i < stream.GetTopObjectCount(); ++i) again.AddTopObject(stream.GetTopObjectAt(i));
        std::vector<char> saved;
        ASSERT_TRUE(again.SaveBuffer(saved));
        EXPECT_TRUE(saved == bytes);
    }
}

TEST(GeneratedCharacter, ModelHasTheNodesPartitionsAndSequenceTable) {
    PrPointer<PrActorManager> actor = LoadLineman();
    ASSERT_TRUE(actor);
    PrAVObject* root = actor->GetModelRoot();
    for (const char* name : {"Bip01", "Bip01 Pelvis", "Bip01 Spine", "Bip01 Neck", "Bip01 Head", "Bip01 L Clavicle",
                             "Bip01 R Clavicle", "Bip01 L Forearm", "Bip01 R Forearm", "Bip01 L Hand", "Bip01 R Hand",
                             "Bip01 L Foot", "Bip01 R Foot", "Ball", "FX", "Camera_Player"})
        EXPECT_NE(root->GetObjectByName(name), nullptr) << name;
    EXPECT_EQ(root->GetObjectByName("Ball")->GetParent()->GetName(), "Bip01 R Hand");
    auto* skin = PrObject::CastTo<PrTriShape>(root->GetObjectByName("Lineman_Skin"));
    ASSERT_NE(skin, nullptr);
    ASSERT_NE(skin->GetSkinInstance(), nullptr);
    PrSkinPartition* partition = skin->GetSkinInstance()->GetSkinPartition();
    ASSERT_NE(partition, nullptr);
    EXPECT_GT(partition->GetPartitionCount(), 1u);
    for (const auto& p : partition->GetPartitions()) {
        EXPECT_LE(p.m_usBones, 4u);
        EXPECT_LE(p.m_usBonesPerVertex, 4u);
    }
    ASSERT_NE(skin->GetPropertyOfType(PrProperty::TEXTURING), nullptr);

    struct Row {
        uint32_t id;
        const char* name;
        float duration;
        PrControllerSequence::CycleType cycle;
    };
    for (const Row& r : {Row{BREATHING, "Breathing", 2.0f, PrControllerSequence::CYCLE_LOOP},
                         Row{RUN, "RunWithoutBall", 1.0f, PrControllerSequence::CYCLE_LOOP},
                         Row{RUN_WITH_BALL, "RunWithBall", 1.0f, PrControllerSequence::CYCLE_LOOP},
                         Row{FALL, "WaitFallF", 2.0f, PrControllerSequence::CYCLE_CLAMP}}) {
        SCOPED_TRACE(r.name);
        PrControllerSequence* s = actor->GetSequence(r.id);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetName(), r.name);
        EXPECT_FLOAT_EQ(s->GetLength(), r.duration);
        EXPECT_EQ(s->GetCycleType(), r.cycle);
        EXPECT_EQ(s->GetTextKeyTime("start"), 0.0f);
        EXPECT_EQ(s->GetTextKeyTime("end"), r.duration);
        // Played for its duration from a fresh start, it reaches its end.
        actor->SetTargetSequence(PrActorManager::NO_SEQUENCE);
        actor->Update(100.0f);
        actor->Reset();
        actor->SetTargetSequence(r.id);
        Play(actor, 100.0f, 100.0f + r.duration - 0.01f, 0.01f);
        EXPECT_NEAR(s->GetLastScaledTime(), r.duration - 0.01f, 2e-3f);
    }
}

TEST(ActorManager, ClonesPlayApartFromTheirSource) {
    PrPointer<PrActorManager> actor = LoadLineman();
    ASSERT_TRUE(actor);
    PrPointer<PrActorManager> copy = actor->Clone();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->GetModelRoot(), actor->GetModelRoot());
    for (uint32_t id : {BREATHING, RUN, RUN_WITH_BALL, FALL}) {
        ASSERT_NE(copy->GetSequence(id), nullptr) << id;
        EXPECT_NE(copy->GetSequence(id), actor->GetSequence(id));
    }
    actor->SetTargetSequence(BREATHING);
    copy->SetTargetSequence(RUN);
    Play(actor, 0.0f, 0.3f);
    Play(copy, 0.0f, 0.3f);
    EXPECT_EQ(actor->GetCurrentID(), BREATHING);
    EXPECT_EQ(copy->GetCurrentID(), RUN);
    // The copy's thigh swings; the source's stays at rest.
    PrAVObject* thigh = actor->GetModelRoot()->GetObjectByName("Bip01 L Thigh");
    PrAVObject* copyThigh = copy->GetModelRoot()->GetObjectByName("Bip01 L Thigh");
    EXPECT_NEAR(thigh->GetRotate()(1, 1), 1.0f, 1e-5f);
    EXPECT_LT(copyThigh->GetRotate()(1, 1), 0.99f);
}

TEST(ActorManager, BlendWithoutAUsableStartKeyStartsAtOnce) {
    PrPointer<PrKFMTool> tool = new PrKFMTool;
    ASSERT_EQ(tool->ReadFile(LinemanKFMPath().c_str()), PrKFMTool::KFM_OK);
    // Breathing -> run waits for a key breathing does not have.
    ASSERT_EQ(tool->SetTransition(BREATHING, RUN, PrKFMTool::TYPE_BLEND, 0.25f), PrKFMTool::KFM_OK);
    ASSERT_EQ(tool->AddBlendPair(BREATHING, RUN, "no such key", "start"), PrKFMTool::KFM_OK);
    PrPointer<PrActorManager> actor = PrActorManager::CreateFromTool(tool, LinemanKFMPath().c_str(), false);
    ASSERT_TRUE(actor);
    actor->SetTargetSequence(BREATHING);
    Play(actor, 0.0f, 0.5f);
    actor->SetTargetSequence(RUN);
    actor->Update(0.6f);
    EXPECT_EQ(actor->GetTransitionState(), PrActorManager::TRANSITION_STATE_BLENDING);
    EXPECT_FLOAT_EQ(actor->GetTransitionStartTime(), 0.6f);
    Play(actor, 0.6f, 1.0f);
    EXPECT_EQ(actor->GetCurrentID(), RUN);
}

TEST(ActorManager, ReleasingTheActorReleasesItsModel) {
    const uint32_t before = PrRefObject::GetTotalObjectCount();
    {
        PrPointer<PrActorManager> actor = LoadLineman();
        ASSERT_TRUE(actor);
        PrPointer<PrActorManager> copy = actor->Clone();
        actor->SetTargetSequence(RUN);
        copy->SetTargetSequence(BREATHING);
        Play(actor, 0.0f, 0.5f);
        Play(copy, 0.0f, 0.5f);
        actor->SetTargetSequence(RUN_WITH_BALL);
        Play(actor, 0.5f, 1.0f);
        EXPECT_GT(PrRefObject::GetTotalObjectCount(), before);
    }
    EXPECT_EQ(PrRefObject::GetTotalObjectCount(), before);
}

TEST(ActorManager, AnimatesAModelGivenInMemory) {
    PrPointer<PrActorManager> actor = LoadLineman();
    ASSERT_TRUE(actor);
    PrStream stream;
    ASSERT_TRUE(stream.LoadFile(actor->GetKFMTool()->GetFullModelPath().c_str()));
    PrPointer<PrAVObject> root = PrObject::CastTo<PrAVObject>(stream.GetTopObjectAt(0));
    ASSERT_TRUE(root);

    // A loaded model without a controller manager gets copies of the sequences.
    PrPointer<PrActorManager> other = actor->CloneForRoot(root, nullptr, false);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->GetModelRoot(), root.Get());
    EXPECT_EQ(other->GetKFMTool(), actor->GetKFMTool());
    for (uint32_t id : {BREATHING, RUN, RUN_WITH_BALL, FALL}) {
        ASSERT_NE(other->GetSequence(id), nullptr) << id;
        EXPECT_NE(other->GetSequence(id), actor->GetSequence(id));
        EXPECT_EQ(other->GetSequence(id)->GetOwner(), other->GetControllerManager());
    }
    other->SetTargetSequence(RUN);
    Play(other, 0.0f, 0.3f);
    EXPECT_LT(root->GetObjectByName("Bip01 L Thigh")->GetRotate()(1, 1), 0.99f);
    // The source is untouched.
    EXPECT_NEAR(actor->GetModelRoot()->GetObjectByName("Bip01 L Thigh")->GetRotate()(1, 1), 1.0f, 1e-5f);

    // A model made elsewhere, with the sequences loaded from the KFM's files.
    PrStream again;
    ASSERT_TRUE(again.LoadFile(actor->GetKFMTool()->GetFullModelPath().c_str()));
    PrPointer<PrAVObject> second = PrObject::CastTo<PrAVObject>(again.GetTopObjectAt(0));
    PrPointer<PrKFMTool> tool = new PrKFMTool;
    ASSERT_EQ(tool->ReadFile(LinemanKFMPath().c_str()), PrKFMTool::KFM_OK);
    PrPointer<PrActorManager> made = PrActorManager::CreateForModel(tool, LinemanKFMPath().c_str(), second, false);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetModelRoot(), second.Get());
    for (uint32_t id : {BREATHING, RUN, RUN_WITH_BALL, FALL}) EXPECT_NE(made->GetSequence(id), nullptr) << id;
    PrPointer<PrActorManager> empty = PrActorManager::CreateForModel(tool, LinemanKFMPath().c_str(), second, false, false);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->GetSequence(RUN), nullptr);
    // A root without the KFM's model root is refused.
    PrPointer<PrNode> stranger = MakeChainScene();
    EXPECT_EQ(PrActorManager::CreateForModel(tool, LinemanKFMPath().c_str(), stranger, false), nullptr);
    EXPECT_EQ(actor->CloneForRoot(stranger, nullptr, true), nullptr);
}

TEST(ActorManager, IndependentSequencesRaiseTextKeysOnTheirOwnClock) {
    PrPointer<PrActorManager> actor = LoadLineman();
    ASSERT_TRUE(actor);
    Recorder recorder;
    actor->SetEventHandler(&recorder);
    actor->RegisterCallback(PrActorManager::EVENT_ACTIVATED, RUN_WITH_BALL);
    actor->RegisterCallback(PrActorManager::EVENT_END_OF_SEQUENCE, RUN_WITH_BALL);
    EXPECT_FALSE(actor->AddIndependentSequence(12345));
    ASSERT_TRUE(actor->AddIndependentSequence(RUN_WITH_BALL));
    EXPECT_TRUE(actor->IsIndependentSequence(RUN_WITH_BALL));
    actor->SetTargetSequence(BREATHING);
    actor->Update(0.0f);
    // Played by hand beside the target sequence.
    ASSERT_TRUE(actor->GetSequence(RUN_WITH_BALL)->Activate(1, true, 0.5f, 0.0f, nullptr, false));
    Play(actor, 0.0f, 1.2f);
    bool ended = false;
    for (const auto& e : recorder.events) {
        EXPECT_NE(e.kind, 'A') << "no activation events for an independent sequence";
        if (e.kind == 'E' && e.id == RUN_WITH_BALL) {
            ended = true;
            EXPECT_NEAR(e.time, 1.0f, 0.04f);
        }
    }
    EXPECT_TRUE(ended);
    actor->RemoveIndependentSequence(RUN_WITH_BALL);
    EXPECT_FALSE(actor->IsIndependentSequence(RUN_WITH_BALL));
}
