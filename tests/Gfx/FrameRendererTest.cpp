// Frame renderer, scene cullers and the scene render steps.
#include <gtest/gtest.h>

#include "GfxTestUtil.h"
#include "Gfx/FrameRenderer.h"
#include "Gfx/SceneRenderSteps.h"
#include "engine3d/main/PrExtraData.h"

using namespace GfxTest;

namespace {

// A step that records its renders into a shared list.
class TraceStep : public IRenderStep {
public:
    using IRenderStep::IRenderStep;
    bool Init(const CRenderStepSettings* settings) override {
        IRenderStep::Init(settings);
        return !ms_bRefuse;
    }
    void Render(CSceneCuller* culler, uint32_t frame) override {
        (void)culler;
        Trace().push_back(GetStepBit() * 1000 + frame);
    }
    static std::vector<uint32_t>& Trace() {
        static std::vector<uint32_t> s_kTrace;
        return s_kTrace;
    }
    static inline bool ms_bRefuse = false;
};

struct CullScene {
    PrPointer<PrNode> root = new PrNode;
    RecordingShape* a = new RecordingShape("a", PrPoint3(0, 0, 0));
    RecordingShape* b = new RecordingShape("b", PrPoint3(1, 0, 0));
    RecordingShape* c = new RecordingShape("c", PrPoint3(-1, 0, 0));
    PrPointer<PrCamera> camera = MakeCamera(PrPoint3(0, 0, 10));
    CullScene() {
        root->AttachChild(a);
        root->AttachChild(b);
        root->AttachChild(c);
        root->Update(0.0f);
    }
};

// A frame renderer on a null-device renderer; its steps go with the test.
class StepTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(renderer); }
    void TearDown() override { frame.ReleaseSteps(); }
    template <class T>
    T* Add(uint32_t bit) {
        CRenderStepSettings settings{renderer, nullptr, 1};
        return frame.AddStep<T>(bit, &settings);
    }
    // A culler over the scene with the camera at z 10 looking along -z.
    CSceneCuller& CullerOf(PrAVObject* scene) {
        camera = MakeCamera(PrPoint3(0, 0, 10));
        culler.SetCamera(camera);
        culler.SetScene(scene);
        return culler;
    }
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    CFrameRenderer frame;
    PrPointer<PrCamera> camera;
    CSceneCuller culler{RENDER_STEP_MAIN};
};

} // namespace

TEST(SceneCuller, CullsOncePerFrameAndFiltersByStepBits) {
    CullScene scene;
    scene.a->SetRenderMask(0x100);
    scene.b->SetRenderMask2(0x4);  // either word counts
    // c carries no bit: drawn by nobody
    CSceneCuller master(0xFFFFFFFFu);
    master.SetCamera(scene.camera);
    master.SetScene(scene.root);
    const auto& all = master.GetVisible(3);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], scene.a);
    EXPECT_EQ(all[1], scene.b);
    master.GetVisible(3);
    EXPECT_EQ(master.GetCullCount(), 1u);
    master.GetVisible(-1);
    master.GetVisible(-1);
    EXPECT_EQ(master.GetCullCount(), 3u);

    CSceneCuller main(0x100), opaque(0x4), none(0x1000);
    main.FilterFrom(master, 7);
    opaque.FilterFrom(master, 7);
    none.FilterFrom(master, 7);
    EXPECT_EQ(master.GetCullCount(), 4u);  // frame 7 culled once for all three
    ASSERT_EQ(main.GetVisible(7).size(), 1u);
    EXPECT_EQ(main.GetVisible(7)[0], scene.a);
    ASSERT_EQ(opaque.GetVisible(7).size(), 1u);
    EXPECT_EQ(opaque.GetVisible(7)[0], scene.b);
    EXPECT_TRUE(none.GetVisible(7).empty());
    EXPECT_EQ(main.GetCamera(), scene.camera.Get());

    CSceneCuller blind(0xFFFFFFFFu);
    blind.SetScene(scene.root);
    EXPECT_TRUE(blind.GetVisible(1).empty());
}

TEST(FrameRenderer, RendersMaskedStepsInListOrderAndDropsFailedSteps) {
    CFrameRenderer frame;
    CFrameRendererInfo info;
    EXPECT_FALSE(frame.Init(info));
    CRenderStepSettings settings;
    TraceStep::Trace().clear();
    auto* first = frame.AddStep<TraceStep>(0x100, &settings);
    TraceStep::ms_bRefuse = true;
    EXPECT_EQ(frame.AddStep<TraceStep>(0x2, &settings), nullptr);
    TraceStep::ms_bRefuse = false;
    auto* second = frame.AddStep<TraceStep>(0x4, &settings);
    ASSERT_EQ(frame.GetSteps().size(), 2u);
    EXPECT_EQ(frame.GetSteps()[0], first);
    EXPECT_EQ(frame.GetSteps()[1], second);

    frame.Render(frame.GetCuller(), 5, 0x104);
    frame.Render(frame.GetCuller(), 6, 0x2);  // names no listed step
    frame.Render(frame.GetCuller(), 7, 0x4);
    EXPECT_EQ(TraceStep::Trace(), (std::vector<uint32_t>{0x100 * 1000 + 5, 0x4 * 1000 + 5, 0x4 * 1000 + 7}));

    // Registration reaches every step whatever the active mask.
    PrPointer<RecordingShape> shape = new RecordingShape("s", PrPoint3());
    frame.SetActiveSteps(0);
    frame.AddObject(shape);
    EXPECT_EQ(shape->GetRenderMask(), 0x104u);
    EXPECT_EQ(shape->GetRenderMask2(), 0x104u);
    frame.RemoveObject(shape);
    EXPECT_EQ(shape->GetRenderMask() | shape->GetRenderMask2(), 0u);
    frame.AddObject(nullptr);
    frame.ReleaseSteps();
    EXPECT_TRUE(frame.GetSteps().empty());
}

TEST(FrameRenderer, ClonedGeometryKeepsItsStepBits) {
    PrPointer<RecordingShape> shape = new RecordingShape("s", PrPoint3());
    shape->SetRenderMask(0x104);
    shape->SetRenderMask2(0x800);
    shape->SetPriority(3);
    shape->SetShadowReceiver(false);
    PrPointer<PrObject> copy = shape->CreateDeepCopy();
    auto* clone = PrObject::CastTo<PrGeometry>(copy.Get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetRenderMask(), 0x104u);
    EXPECT_EQ(clone->GetRenderMask2(), 0x800u);
    EXPECT_EQ(clone->GetPriority(), 3);
    EXPECT_FALSE(clone->GetShadowReceiver());
    PrPointer<RecordingShape> fresh = new RecordingShape("f", PrPoint3());
    EXPECT_EQ(fresh->GetPriority(), 255);
    EXPECT_TRUE(fresh->GetShadowReceiver());
}

TEST(SceneSteps, MainStepMarksGlowCastersAndSkipsGrassHidden) {
    CFrameRenderer frame;
    CRenderStepSettings settings;
    auto* main = frame.AddStep<CRenderStepMain>(RENDER_STEP_MAIN, &settings);
    ASSERT_NE(main, nullptr);

    PrPointer<PrNode> root = new PrNode;
    auto* plain = new RecordingShape("plain", PrPoint3());
    auto* glowText = new RecordingShape("glowText", PrPoint3());
    glowText->AddExtraData("UserPropBuffer", new PrStringExtraData("x GlowCaster y"));
    auto* glowFlag = new RecordingShape("glowFlag", PrPoint3());
    glowFlag->AddExtraData("GlowCaster", new PrBooleanExtraData(true));
    auto* noGlow = new RecordingShape("noGlow", PrPoint3());
    noGlow->AddExtraData("GlowCaster", new PrBooleanExtraData(false));
    auto* hiddenParent = new PrNode;
    hiddenParent->AddExtraData("UserPropBuffer", new PrStringExtraData("GrassHide"));
    auto* hidden = new RecordingShape("hidden", PrPoint3());
    hiddenParent->AttachChild(hidden);
    auto* lower = new RecordingShape("lower", PrPoint3());
    lower->AddExtraData("UserPropBuffer", new PrStringExtraData("glowcaster"));  // letter case as written
    for (PrAVObject* child : std::vector<PrAVObject*>{plain, glowText, glowFlag, noGlow, hiddenParent, lower})
        root->AttachChild(child);

    frame.AddObject(root);
    EXPECT_EQ(plain->GetRenderMask(), 0x100u);
    EXPECT_EQ(plain->GetRenderMask2(), 0x100u);
    for (RecordingShape* glow : {glowText, glowFlag}) {
        EXPECT_EQ(glow->GetRenderMask(), 0x400u) << glow->GetName();
        EXPECT_EQ(glow->GetRenderMask2(), 0x800u) << glow->GetName();
    }
    EXPECT_EQ(noGlow->GetRenderMask(), 0x100u);
    EXPECT_EQ(lower->GetRenderMask(), 0x100u);
    EXPECT_EQ(hidden->GetRenderMask() | hidden->GetRenderMask2(), 0u);

    glowText->SetRenderMask(glowText->GetRenderMask() | 0x100);
    frame.RemoveObject(root);
    EXPECT_EQ(glowText->GetRenderMask(), 0x400u);  // only the main bit goes
    EXPECT_EQ(glowText->GetRenderMask2(), 0x800u);
    EXPECT_EQ(plain->GetRenderMask() | plain->GetRenderMask2(), 0u);
    frame.ReleaseSteps();
}

TEST_F(StepTest, AlphaStepDrawsByPriorityThenBackToFront) {
    auto* opaque = Add<CRenderStepOpaque>(RENDER_STEP_OPAQUE);
    auto* alpha = Add<CRenderStepAlpha>(RENDER_STEP_ALPHA);
    ASSERT_TRUE(opaque && alpha);

    // The camera at z 10 looks along -z: depth = -z - radius.
    PrPointer<PrNode> root = new PrNode;
    struct Item {
        const char* name;
        float z;
        uint8_t priority;
        bool blended;
    };
    const Item items[] = {{"p3_near", 5, 3, true},   {"p1_far", -5, 1, true}, {"p1_near", 4, 1, true},
                          {"p3_far", -8, 3, true},   {"p1_mid", 0, 1, true},  {"solid", 0, 0, false},
                          {"p255", 6, 255, true},    {"p3_mid", 1, 3, true}};
    for (const Item& item : items) {
        auto* shape = new RecordingShape(item.name, PrPoint3(0, 0, item.z));
        shape->SetPriority(item.priority);
        SetBlended(shape, item.blended);
        shape->SetRenderMask(RENDER_STEP_MAIN);
        root->AttachChild(shape);
    }
    root->Update(0.0f);
    CullerOf(root);

    renderer->StartScene();
    RecordingShape::Draws().clear();
    frame.Render(&culler, 1, RENDER_STEP_ALPHA);
    EXPECT_EQ(RecordingShape::Draws(), (std::vector<std::string>{"p1_far", "p1_mid", "p1_near", "p3_far", "p3_mid",
                                                                 "p3_near", "p255"}));
    EXPECT_EQ(alpha->GetCapacity(), 7);
    RecordingShape::Draws().clear();
    frame.Render(&culler, 1, RENDER_STEP_OPAQUE);
    EXPECT_EQ(RecordingShape::Draws(), (std::vector<std::string>{"solid"}));
    // The buckets were emptied: a second frame draws the same list again.
    RecordingShape::Draws().clear();
    frame.Render(&culler, 2, RENDER_STEP_ALPHA);
    EXPECT_EQ(RecordingShape::Draws().size(), 7u);
    renderer->FinishScene();
}

TEST_F(StepTest, AlphaStepSortsLargeGroupsBackToFront) {
    ASSERT_NE(Add<CRenderStepAlpha>(RENDER_STEP_ALPHA), nullptr);
    PrPointer<PrNode> root = new PrNode;
    uint32_t seed = 7;
    for (int i = 0; i < 200; ++i) {
        seed = seed * 1103515245u + 12345u;
        // Repeated depths on purpose: 40 distinct values.
        const float z = -400.0f + 10.0f * static_cast<float>((seed >> 16) % 40);
        auto* shape = new RecordingShape(std::to_string(z), PrPoint3(0, 0, z));
        SetBlended(shape, true);
        shape->SetRenderMask(RENDER_STEP_MAIN);
        root->AttachChild(shape);
    }
    root->Update(0.0f);
    CullerOf(root);
    RecordingShape::Draws().clear();
    renderer->StartScene();
    frame.Render(&culler, 1, RENDER_STEP_ALPHA);
    renderer->FinishScene();
    ASSERT_EQ(RecordingShape::Draws().size(), 200u);
    for (size_t i = 1; i < 200; ++i)  // farthest (lowest z) first
        EXPECT_LE(std::stof(RecordingShape::Draws()[i - 1]), std::stof(RecordingShape::Draws()[i])) << i;
}

TEST_F(StepTest, SkyStepDrawsAroundTheCameraWithFogOff) {
    auto* sky = Add<CRenderStepSky>(RENDER_STEP_SKY);
    ASSERT_NE(sky, nullptr);
    CullerOf(nullptr);
    camera->SetTranslate(PrPoint3(3, 4, 5));
    camera->Update(0.0f);
    RecordingShape::Draws().clear();
    frame.Render(&culler, 1, RENDER_STEP_SKY);
    EXPECT_TRUE(RecordingShape::Draws().empty());  // no root: nothing

    PrPointer<PrNode> root = new PrNode;
    auto* dome = new RecordingShape("dome", PrPoint3());
    root->AttachChild(dome);
    sky->SetSky(root, {dome});
    renderer->GetRenderState()->SetRenderState(Dev::D3DRS_FOGENABLE, 1);
    renderer->StartScene();
    frame.Render(&culler, 2, RENDER_STEP_SKY);
    renderer->FinishScene();
    EXPECT_EQ(RecordingShape::Draws(), (std::vector<std::string>{"dome"}));
    EXPECT_EQ(root->GetWorldTranslate(), PrPoint3(3, 4, 5));
    EXPECT_EQ(renderer->GetRenderState()->GetRenderState(Dev::D3DRS_FOGENABLE), 1u);
}
