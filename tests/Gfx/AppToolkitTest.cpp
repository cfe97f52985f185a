// Application toolkit: step list from the settings, frames, main lights and
// device resets.
#include <gtest/gtest.h>

#include "GfxTestUtil.h"
#include "Gfx/AppToolkit.h"
#include "Gfx/PostProcess.h"
#include "Gfx/SceneRenderSteps.h"
#include "engine3d/dx9renderer/PrD3DShaderConstants.h"
#include "engine3d/dx9renderer/PrDX9SHController.h"
#include "engine3d/dx9renderer/PrDX9TextureData.h"
#include "engine3d/main/PrExtraData.h"

using namespace GfxTest;

namespace {

std::vector<uint32_t> ToolkitStepBits(const KRAppToolkit& toolkit) {
    std::vector<uint32_t> bits;
    for (IRenderStep* step : toolkit.GetFrameRenderer()->GetSteps()) bits.push_back(step->GetStepBit());
    return bits;
}

CAppToolkitSettings ToolkitSettings(PrDX9Renderer* renderer, bool post, bool grass, int shadows, bool advanced) {
    CAppToolkitSettings settings;
    settings.m_pkRenderer = renderer;
    settings.m_bPostProcess = post;
    settings.m_bGrass = grass;
    settings.m_iShadowLevel = shadows;
    settings.m_bAdvanced = advanced;
    return settings;
}

// The reset notification the graphics renderer forwards to the toolkit.
bool ForwardReset(bool beforeReset, void* data) {
    static_cast<KRAppToolkit*>(data)->OnDeviceReset(beforeReset);
    return true;
}

} // namespace

TEST(AppToolkit, SettingsBuildTheStepListAndActiveMask) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    {
        KRAppToolkit toolkit;
        ASSERT_TRUE(toolkit.Init(ToolkitSettings(renderer, false, false, 0, false)));
        EXPECT_EQ(ToolkitStepBits(toolkit), (std::vector<uint32_t>{0x4, 0x8, 0x10, 0x100, 0x1000}));
        EXPECT_EQ(toolkit.GetFrameRenderer()->GetActiveSteps(), 0xFFFFF580u);
        EXPECT_EQ(toolkit.GetPostStep(), nullptr);
        EXPECT_EQ(toolkit.GetSkyStep(), nullptr);
        EXPECT_EQ(toolkit.GetVendorMode(), 1);  // "Null Device"
        ASSERT_NE(toolkit.GetDebugLines(), nullptr);
        EXPECT_EQ(toolkit.GetDebugLines()->GetCapacity(0), 16);
        toolkit.Release();
        EXPECT_EQ(toolkit.GetDebugLines(), nullptr);
        EXPECT_TRUE(toolkit.GetFrameRenderer()->GetSteps().empty());
    }
    {
        // Glow and the advanced steps; shadows and grass asked for but not
        // part of the pipeline yet: their bits stay set, no step runs them.
        KRAppToolkit toolkit;
        ASSERT_TRUE(toolkit.Init(ToolkitSettings(renderer, true, true, 2, true)));
        EXPECT_EQ(ToolkitStepBits(toolkit), (std::vector<uint32_t>{0x2, 0x4, 0x8, 0x10, 0x100, 0x800, 0x1000}));
        EXPECT_EQ(toolkit.GetFrameRenderer()->GetActiveSteps(), 0xFFFFFDE3u);
        EXPECT_NE(toolkit.GetPostStep(), nullptr);
        EXPECT_NE(toolkit.GetSkyStep(), nullptr);
        toolkit.Release();
    }
    KRAppToolkit orphan;
    EXPECT_FALSE(orphan.Init(ToolkitSettings(nullptr, false, false, 0, false)));
    // Deleted without Release: released on the way out.
    auto forgotten = std::make_unique<KRAppToolkit>();
    ASSERT_TRUE(forgotten->Init(ToolkitSettings(renderer, true, false, 0, false)));
    forgotten.reset();
}

TEST(AppToolkit, MinimalFrameDrawsTheSceneThroughTheMainStep) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    KRAppToolkit toolkit;
    ASSERT_TRUE(toolkit.Init(ToolkitSettings(renderer, false, false, 0, false)));

    PrPointer<PrNode> root = new PrNode;
    auto* solid = new RecordingShape("solid", PrPoint3());
    auto* glass = new RecordingShape("glass", PrPoint3(0, 0, 1));
    SetBlended(glass, true);
    auto* unregistered = new RecordingShape("unregistered", PrPoint3());
    root->AttachChild(solid);
    root->AttachChild(glass);
    toolkit.AddObject(root);
    root->AttachChild(unregistered);
    root->Update(0.0f);
    PrPointer<PrCamera> camera = MakeCamera(PrPoint3(0, 0, 10));

    Dev::NullDevice* device = NullDeviceOf(renderer);
    device->EnableCallLog(true);
    RecordingShape::Draws().clear();
    ASSERT_TRUE(renderer->UseRenderTexture(nullptr));
    toolkit.SetShaderConstants(camera);
    toolkit.RenderFrame(camera, root);
    toolkit.DisplayFrame();
    EXPECT_EQ(RecordingShape::Draws(), (std::vector<std::string>{"solid", "glass"}));
    EXPECT_EQ(toolkit.GetFrameRenderer()->GetFrame(), 1u);
    const auto& log = device->GetCallLog();
    EXPECT_EQ(CountCalls(log, "Clear("), 1u);
    EXPECT_EQ(CountCalls(log, "Present("), 1u);
    EXPECT_GE(CountCalls(log, "SetRenderState(168, 0x8)"), 1u);  // the outline pass: alpha only
    EXPECT_EQ(renderer->GetRenderState()->GetRenderState(Dev::D3DRS_COLORWRITEENABLE), 7u);
    device->EnableCallLog(false);
    toolkit.RemoveObject(root);
    EXPECT_EQ(solid->GetRenderMask() | solid->GetRenderMask2(), 0u);
    toolkit.Release();
}

TEST(AppToolkit, MainLightFollowsRegisteredObjects) {
    KRAppToolkit toolkit;
    auto makeModel = [](const char* lightName, const char* parentName) {
        PrPointer<PrNode> model = new PrNode;
        auto* holder = new PrNode;
        holder->SetName(parentName);
        auto* light = new PrDirectionalLight;
        light->SetName(lightName);
        holder->AttachChild(light);
        model->AttachChild(holder);
        auto* shape = new RecordingShape("shape", PrPoint3());
        auto* sh = new PrDX9SHController;
        sh->SetTarget(shape);
        model->AttachChild(shape);
        return model;
    };
    PrPointer<PrNode> first = makeModel("mainlight", "");  // any letter case
    PrPointer<PrNode> second = makeModel("", "MainLight");  // an unnamed light goes by its parent's name
    PrPointer<PrNode> plain = new PrNode;
    plain->AttachChild(new PrDirectionalLight);
    EXPECT_EQ(KRAppToolkit::FindMainLight(plain), nullptr);
    PrDirectionalLight* light1 = KRAppToolkit::FindMainLight(first);
    PrDirectionalLight* light2 = KRAppToolkit::FindMainLight(second);
    ASSERT_TRUE(light1 && light2);

    toolkit.AddObject(first);
    toolkit.AddObject(second);
    EXPECT_EQ(toolkit.GetMainLight(), light1);
    auto shOf = [](PrNode* model) {
        return PrObject::CastTo<PrDX9SHController>(static_cast<PrAVObject*>(model->GetAt(1))->GetControllers());
    };
    EXPECT_EQ(shOf(first)->GetExcludedLight(), light1);
    EXPECT_EQ(shOf(second)->GetExcludedLight(), light2);
    toolkit.RemoveObject(first);
    EXPECT_EQ(toolkit.GetMainLight(), light2);
    EXPECT_EQ(shOf(first)->GetExcludedLight(), nullptr);
    toolkit.RemoveObject(second);
    EXPECT_EQ(toolkit.GetMainLight(), nullptr);

    // With none current, an object without a main light gets none.
    PrPointer<PrNode> lone = makeModel("Sun", "");
    toolkit.AddObject(lone);
    EXPECT_EQ(shOf(lone)->GetExcludedLight(), nullptr);
    EXPECT_EQ(toolkit.GetMainLight(), nullptr);
    // The built-in light shines along (0, 0.7071, -0.7071).
    const PrPoint3 dir = toolkit.GetDefaultLight()->GetWorldDirection();
    EXPECT_NEAR(dir.x, 0.0f, 1e-6f);
    EXPECT_NEAR(dir.y, 0.70710678f, 1e-6f);
    EXPECT_NEAR(dir.z, -0.70710678f, 1e-6f);
}

TEST(AppToolkit, RenderTargetsKeepTheirEngineTexturesThroughADeviceLoss) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    KRAppToolkit toolkit;
    ASSERT_TRUE(toolkit.Init(ToolkitSettings(renderer, true, false, 0, false)));
    ASSERT_NE(toolkit.GetPostStep(), nullptr);
    renderer->AddResetNotificationFunc(ForwardReset, &toolkit);

    auto& targets = toolkit.GetTargets()->GetTargets();
    ASSERT_EQ(targets.size(), 6u);  // two per blur level
    std::vector<PrTexture*> textures;
    for (auto* target : targets) {
        ASSERT_NE(target->GetColorTexture(), nullptr);
        textures.push_back(target->GetColorTexture());
    }
    Dev::NullDevice* device = NullDeviceOf(renderer);
    device->EnableCallLog(true);
    device->ScriptCooperativeLevel({Dev::D3DERR_DEVICENOTRESET});
    ASSERT_TRUE(renderer->LostDeviceRestore());
    device->EnableCallLog(false);
    EXPECT_EQ(renderer->GetResetCounter(), 1u);
    EXPECT_GE(CountCalls(device->GetCallLog(), "CreateTexture("), targets.size());
    size_t i = 0;
    for (auto* target : targets) {
        // The same engine texture, pointing at the record's new device texture.
        EXPECT_EQ(target->GetColorTexture(), textures[i]);
        ASSERT_NE(target->m_spD3DColor.Get(), nullptr);
        auto* data = dynamic_cast<PrDX9TextureData*>(textures[i]->GetRendererData());
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->GetD3DTexture(), target->m_spD3DColor.Get());
        EXPECT_NE(target->GetTarget(), nullptr);
        ++i;
    }
    // A shader reload leaves the targets alone.
    toolkit.ReleaseShaders();
    toolkit.RestoreShaders();
    i = 0;
    for (auto* target : targets) EXPECT_EQ(target->GetColorTexture(), textures[i++]);
    renderer->RemoveResetNotificationFunc(ForwardReset, &toolkit);
    toolkit.Release();
    EXPECT_TRUE(toolkit.GetTargets()->GetTargets().empty());
}

TEST(AppToolkit, DebugLinesShowForOneFrame) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    KRAppToolkit toolkit;
    ASSERT_TRUE(toolkit.Init(ToolkitSettings(renderer, false, false, 0, false)));
    Gfx::CDebugLines* lines = toolkit.GetDebugLines();
    for (int i = 0; i < 8; ++i) toolkit.AddDebugLine(PrPoint3(0, 0, 0), PrPoint3(1, 0, 0), PrColorA{1, 0, 0, 1});
    EXPECT_EQ(lines->GetCapacity(0), 16);
    toolkit.AddDebugLine(PrPoint3(0, 0, 0), PrPoint3(0, 1, 0), PrColorA{0, 1, 0, 1});
    EXPECT_EQ(lines->GetCapacity(0), 32);
    EXPECT_EQ(lines->GetUsed(0), 18);
    PrLinesData* data = lines->GetBatch(0)->GetLinesData();
    EXPECT_EQ(data->GetActiveVertexCount(), 18);
    EXPECT_EQ(data->GetVertices()[17], PrPoint3(0, 1, 0));
    EXPECT_EQ(data->GetFlags()[16], 1);
    EXPECT_EQ(data->GetFlags()[15], 0);

    PrPointer<PrCamera> camera = MakeCamera(PrPoint3(0, 0, 10));
    PrPointer<PrNode> root = new PrNode;
    Dev::NullDevice* device = NullDeviceOf(renderer);
    device->EnableCallLog(true);
    toolkit.RenderFrame(camera, root);
    device->EnableCallLog(false);
    EXPECT_EQ(CountCalls(device->GetCallLog(), "DrawIndexedPrimitive(2, 0, 0, 18, 0, 9)"), 1u);  // nine lines
    EXPECT_EQ(lines->GetUsed(0), 0);
    EXPECT_EQ(data->GetActiveVertexCount(), 0);
    toolkit.AddDebugLine(PrPoint3(), PrPoint3(), PrColorA{});
    EXPECT_EQ(lines->GetBatch(0)->GetLinesData(), data);  // reused without growing
    EXPECT_EQ(lines->GetUsed(0), 2);

    toolkit.DrawDebugSphere(PrPoint3(), 2.0f, PrColorA{1, 1, 1, 1}, 8, 1, 2, 3);
    EXPECT_EQ(lines->GetUsed(0), 2 + 2 * 8 * 6);
    toolkit.Release();
}

TEST(AppToolkit, ShaderConstantsOfAView) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    KRAppToolkit toolkit;
    ASSERT_TRUE(toolkit.Init(ToolkitSettings(renderer, false, false, 0, false)));
    const float zero[4] = {};
    for (const char* name : {"LightDir", "LightColor", "AmbientColor", "EyePos", "EyeDir"})
        ASSERT_TRUE(PrD3DGlobalConstants::AddGlobalConstant(name, 0, 12, zero));
    auto read = [](const char* name) {
        uint32_t size = 0;
        const void* data = nullptr;
        EXPECT_TRUE(PrD3DGlobalConstants::GetGlobalConstant(name, size, data));
        const float* f = static_cast<const float*>(data);
        return PrPoint3(f[0], f[1], f[2]);
    };
    const uint32_t stamp = PrDX9SHController::GetFrameStamp();
    toolkit.SetShaderConstants(nullptr);
    EXPECT_EQ(PrDX9SHController::GetFrameStamp(), stamp + 1);
    const PrPoint3 dir = read("LightDir");  // the built-in light
    EXPECT_NEAR(dir.y, 0.70710678f, 1e-6f);
    EXPECT_NEAR(dir.z, -0.70710678f, 1e-6f);
    EXPECT_EQ(read("LightColor"), PrPoint3(1, 1, 1));
    EXPECT_EQ(read("EyePos"), PrPoint3(0, 0, 0));

    // A registered main light with a dimmer; the camera's place and direction.
    PrPointer<PrNode> model = new PrNode;
    auto* light = new PrDirectionalLight;
    light->SetName("MainLight");
    light->SetDiffuseColor(PrColor{1.0f, 0.5f, 0.25f});
    light->SetAmbientColor(PrColor{0.5f, 0.5f, 0.5f});
    light->SetDimmer(0.5f);
    model->AttachChild(light);
    model->Update(0.0f);
    toolkit.AddObject(model);
    PrPointer<PrCamera> camera = MakeCamera(PrPoint3(1, 2, 3));
    toolkit.SetShaderConstants(camera);
    EXPECT_EQ(read("LightDir"), light->GetWorldDirection());
    EXPECT_EQ(read("LightColor"), PrPoint3(0.5f, 0.25f, 0.125f));
    EXPECT_EQ(read("AmbientColor"), PrPoint3(0, 0, 0));  // only with the light-indexing step
    EXPECT_EQ(read("EyePos"), PrPoint3(1, 2, 3));
    EXPECT_EQ(read("EyeDir"), PrPoint3(0, 0, -1));
    for (const char* name : {"LightDir", "LightColor", "AmbientColor", "EyePos", "EyeDir"})
        PrD3DGlobalConstants::ReleaseGlobalConstant(name);
    toolkit.Release();
}
