// The pipeline over the shipped effects: the full-screen passes draw with the
// "PostProcess" material and its contexts, the step shaders survive a reload.
#include <gtest/gtest.h>

#include "GfxTestUtil.h"
#include "Gfx/AppToolkit.h"
#include "Gfx/D3DXEffectFile.h"
#include "Gfx/D3DXEffectShader.h"
#include "Gfx/FXEffectDescriptor.h"
#include "Gfx/PostProcess.h"
#include "engine3d/dx9renderer/PrD3DShaderFactory.h"
#include "engine3d/main/PrExtraData.h"

using namespace GfxTest;

namespace {

class PipelineEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = MakeRenderer();
        ASSERT_TRUE(renderer);
        const std::string folder = std::string(KRUNBALL_DATA_DIR) + "/3d/Shaders";
        const char* folders[1] = {folder.c_str()};
        library = CreateD3DXEffectShaderLibrary(renderer, 1, folders, true);
        ASSERT_TRUE(library);
        PrD3DShaderFactory::GetShaderFactory()->InsertLibrary(library);
    }
    void TearDown() override {
        if (PrD3DShaderFactory* factory = PrD3DShaderFactory::GetExisting()) {
            factory->RemoveAllShaders();
            factory->RemoveAllLibraries();
        }
        library = nullptr;
        ShutdownEffectLibraryModule();
        renderer = nullptr;
    }
    PrPointer<PrDX9Renderer> renderer;
    PrPointer<PrD3DXEffectShaderLibrary> library;
};

} // namespace

TEST_F(PipelineEffectsTest, FullScreenPassesDrawThroughThePostProcessMaterial) {
    KRAppToolkit toolkit;
    const CAppToolkitSettings settings = PipelineSettings(renderer, true);
    ASSERT_TRUE(toolkit.Init(settings));
    CRenderStepPost* post = toolkit.GetPostStep();
    ASSERT_NE(post, nullptr);
    auto* effect = dynamic_cast<PrD3DXEffectShader*>(post->GetQuad().m_spQuad->GetShader());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetName(), "PostProcess");

    PrPointer<PrNode> root = new PrNode;
    auto* glow = new RecordingShape("glow", PrPoint3());
    glow->AddExtraData("GlowCaster", new PrBooleanExtraData(true));
    root->AttachChild(glow);
    root->Update(0.0f);
    toolkit.AddObject(root);
    Dev::NullDevice* device = NullDeviceOf(renderer);
    device->EnableCallLog(true);
    ASSERT_TRUE(renderer->UseRenderTexture(nullptr));
    toolkit.RenderFrame(MakeCamera(PrPoint3(0, 0, 10)), root);
    device->EnableCallLog(false);
    // The frame copy, then the passes of the effect's programs.
    EXPECT_EQ(CountCalls(device->GetCallLog(), "StretchRect("), 1u);
    EXPECT_GE(CountCalls(device->GetCallLog(), "SetPixelShader(#"), 1u);
    EXPECT_EQ(renderer->GetRenderContextId(), 0u);

    // A shader reload: the quad keeps its shader name and finds it again.
    toolkit.ReleaseShaders();
    toolkit.RestoreShaders();
    effect = dynamic_cast<PrD3DXEffectShader*>(post->GetQuad().m_spQuad->GetShader());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetName(), "PostProcess");
    toolkit.RemoveObject(root);
    toolkit.Release();
}

TEST_F(PipelineEffectsTest, StepShadersAreFoundAgainAfterAReload) {
    KRAppToolkit toolkit;
    ASSERT_TRUE(toolkit.Init(PipelineSettings(renderer, false)));
    CShader* black = toolkit.GetShaders()->GetShader("BlackMaterial", -1);
    CShader* unknown = toolkit.GetShaders()->GetShader("DBShape", -1);  // not shipped
    ASSERT_TRUE(black && unknown);
    ASSERT_NE(black->GetShader(), nullptr);
    EXPECT_EQ(unknown->GetShader(), nullptr);
    toolkit.ReleaseShaders();
    EXPECT_EQ(black->GetShader(), nullptr);
    toolkit.RestoreShaders();
    ASSERT_NE(black->GetShader(), nullptr);
    EXPECT_EQ(black->GetShader()->GetName(), "BlackMaterial");
    delete black;
    delete unknown;
    toolkit.Release();
}
