// Glow post-process and outline pass on the null device.
#include <gtest/gtest.h>

#include "GfxTestUtil.h"
#include "Gfx/AppToolkit.h"
#include "Gfx/PostProcess.h"
#include "engine3d/main/PrExtraData.h"

using namespace GfxTest;

TEST(PostProcess, ContextIdsAreTheReflectedCrcOfTheirNames) {
    EXPECT_EQ(PostContextId("abc"), 0x359A672Fu);
    EXPECT_EQ(PostContextId(nullptr), 0u);
    EXPECT_NE(PostContextId("BlurGaussianX"), PostContextId("BlurGaussianY"));
}

TEST(PostProcess, GlowRunsOnlyWithAVisibleCasterAndKeepsOneTargetPairPerSize) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    KRAppToolkit toolkit;
    CAppToolkitSettings settings;
    settings.m_pkRenderer = renderer;
    settings.m_bPostProcess = 1;
    ASSERT_TRUE(toolkit.Init(settings));
    CRenderStepPost* post = toolkit.GetPostStep();
    ASSERT_NE(post, nullptr);
    ASSERT_EQ(toolkit.GetTargets()->GetTargets().size(), 6u);
    const auto& chains = post->GetChains();
    ASSERT_EQ(chains.size(), 4u);
    auto* level1 = dynamic_cast<FSQChainBlur*>(chains.front().get());
    ASSERT_NE(level1, nullptr);
    EXPECT_EQ(level1->GetTarget(0)->m_uiWidth, 160u);
    EXPECT_EQ(level1->GetTarget(0)->m_uiHeight, 120u);
    auto* level3 = dynamic_cast<FSQChainBlur*>(std::next(chains.begin(), 2)->get());
    ASSERT_NE(level3, nullptr);
    EXPECT_EQ(level3->GetTarget(1)->m_uiWidth, 40u);

    PrPointer<PrNode> root = new PrNode;
    auto* solid = new RecordingShape("solid", PrPoint3());
    root->AttachChild(solid);
    toolkit.AddObject(root);
    root->Update(0.0f);
    PrPointer<PrCamera> camera = MakeCamera(PrPoint3(0, 0, 10));
    Dev::NullDevice* device = NullDeviceOf(renderer);
    device->EnableCallLog(true);
    ASSERT_TRUE(renderer->UseRenderTexture(nullptr));
    toolkit.RenderFrame(camera, root);
    EXPECT_EQ(CountCalls(device->GetCallLog(), "StretchRect("), 0u);  // no glow caster: frame untouched
    EXPECT_TRUE(post->GetSceneCopies().empty());

    auto* glow = new RecordingShape("glow", PrPoint3(0.5f, 0, 0));
    glow->AddExtraData("GlowCaster", new PrBooleanExtraData(true));
    root->AttachChild(glow);
    root->Update(0.0f);
    toolkit.AddObject(glow);
    device->ClearCallLog();
    RecordingShape::Draws().clear();
    RecordingShape::States().clear();
    toolkit.RenderFrame(camera, root);
    EXPECT_EQ(RecordingShape::Draws(), (std::vector<std::string>{"solid", "glow"}));
    // The glow caster alone writes alpha, with the "GlowingObject" flag.
    ASSERT_EQ(RecordingShape::States().size(), 2u);
    EXPECT_EQ(RecordingShape::States()[0].m_uiColorWrite, 7u);
    EXPECT_EQ(RecordingShape::States()[0].m_uiFlags & 0x40u, 0u);
    EXPECT_EQ(RecordingShape::States()[1].m_uiColorWrite, 15u);
    EXPECT_EQ(RecordingShape::States()[1].m_uiFlags & 0x40u, 0x40u);
    EXPECT_EQ(CountCalls(device->GetCallLog(), "StretchRect("), 1u);
    EXPECT_EQ(post->GetSceneCopies().size(), 1u);
    EXPECT_EQ(post->GetGlowTargets().size(), 1u);
    // The last blur level read width x 3; Y passes and the assembly strength 1.
    const PrFloatsExtraData* blur = post->GetQuad().m_pkBlurParams;
    EXPECT_FLOAT_EQ(blur->GetValue(0), 3.0f);
    EXPECT_FLOAT_EQ(blur->GetValue(1), 1.0f);
    EXPECT_FLOAT_EQ(post->GetQuad().m_pkTexOffset->GetValue(0), 0.5f / 640.0f);
    EXPECT_EQ(renderer->GetCurrentRenderTarget(), renderer->GetImplicitRenderTarget());
    EXPECT_EQ(renderer->GetRenderState()->GetRenderState(Dev::D3DRS_COLORWRITEENABLE), 7u);
    EXPECT_EQ(renderer->GetRenderContextId(), 0u);
    EXPECT_EQ(renderer->GetPublicEffectFlags() & 0x40u, 0u);

    // A smaller view gets its own scene copy and glow target.
    Gfx::Win32::CDX9RenderTarget* small =
        toolkit.GetTargets()->CreateTarget(256, 128, Dev::D3DFMT_X8R8G8B8, Dev::D3DFMT_D24S8, true, true, false, 1);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(small->GetTarget()->GetDepthSurface(), nullptr);
    EXPECT_EQ(small->GetDepthTexture(), nullptr);
    ASSERT_TRUE(renderer->SetRenderTarget(small->GetTarget()));
    toolkit.RenderFrame(camera, root);
    EXPECT_EQ(post->GetSceneCopies().size(), 2u);
    EXPECT_EQ(post->GetGlowTargets().size(), 2u);
    renderer->SetRenderTarget(nullptr);

    // The glow toggle skips the whole chain, the frame copy included.
    CFrameRenderer* frame = toolkit.GetFrameRenderer();
    frame->SetActiveSteps(frame->GetActiveSteps() & ~RENDER_STEP_POST);
    device->ClearCallLog();
    toolkit.RenderFrame(camera, root);
    EXPECT_EQ(CountCalls(device->GetCallLog(), "StretchRect("), 0u);
    device->EnableCallLog(false);
    toolkit.Release();
}

TEST(PostProcess, TinyTargetsLeaveLevelsWithoutTargetsAndStillDraw) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    KRAppToolkit toolkit;
    CAppToolkitSettings settings;
    settings.m_pkRenderer = renderer;
    settings.m_bPostProcess = 1;
    // A current target of 8 x 8: the smallest blur level has no size.
    Gfx::Win32::CDX9RenderTargetMgr targets;
    ASSERT_TRUE(targets.SetRenderer(renderer));
    Gfx::Win32::CDX9RenderTarget* small =
        targets.CreateTarget(8, 8, Dev::D3DFMT_X8R8G8B8, Dev::D3DFMT_UNKNOWN, true, false, false, 1);
    ASSERT_NE(small, nullptr);
    ASSERT_TRUE(renderer->SetRenderTarget(small->GetTarget()));
    ASSERT_TRUE(toolkit.Init(settings));
    auto* level3 = dynamic_cast<FSQChainBlur*>(std::next(toolkit.GetPostStep()->GetChains().begin(), 2)->get());
    ASSERT_NE(level3, nullptr);
    EXPECT_EQ(level3->GetTarget(0), nullptr);
    PrPointer<PrNode> root = new PrNode;
    auto* glow = new RecordingShape("glow", PrPoint3());
    glow->AddExtraData("GlowCaster", new PrBooleanExtraData(true));
    root->AttachChild(glow);
    root->Update(0.0f);
    toolkit.AddObject(root);
    RecordingShape::Draws().clear();
    toolkit.RenderFrame(MakeCamera(PrPoint3(0, 0, 10)), root);
    EXPECT_EQ(RecordingShape::Draws(), (std::vector<std::string>{"glow"}));
    renderer->SetRenderTarget(nullptr);
    toolkit.Release();
    targets.ReleaseAll();
}
