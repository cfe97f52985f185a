// The graphics renderer's frame layer: fog into the global constants and the
// camera's far plane, fog transitions, the frame switches.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Gfx/Renderer.h"
#include "Sdk/Common/Any.h"
#include "Sdk/Data/DataTree.h"
#include "engine3d/dx9renderer/PrD3DShaderConstants.h"
#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrProperty.h"
#include "platform/Device/NullDevice.h"
#include "tests/support/NullEngine.h"

namespace {

// Records what the frame looked like at the post-scene hook.
class CFogRenderer : public Gfx::CRenderer {
public:
    bool OnPostScene() override {
        if (m_pCamera) m_fFarDuringFrame = m_pCamera->GetViewFrustum().m_fFar;
        ++m_iPostScene;
        return true;
    }
    bool RenderOverlays(Gfx::Win32::SceneEntry*) override {
        ++m_iOverlays;
        return true;
    }
    PrCamera* m_pCamera = nullptr;
    float m_fFarDuringFrame = 0.0f;
    int m_iPostScene = 0;
    int m_iOverlays = 0;
};

std::unique_ptr<Sdk::CDataTree> FogNode(bool on, float depth, float far) {
    auto node = std::make_unique<Sdk::CDataTree>("Renderer");
    Sdk::CDataTree* fog = node->GetOrCreateChild("Fog");
    fog->GetOrCreateChild("Activated")->SetValue(Sdk::CAny(on));
    Sdk::CAny d; d.SetFloat(depth);
    Sdk::CAny f; f.SetFloat(far);
    fog->GetOrCreateChild("Depth")->SetValue(d);
    fog->GetOrCreateChild("Far")->SetValue(f);
    fog->GetOrCreateChild("Color")->SetValue(Sdk::CAny("(0.25,0.5,0.75)"));
    return node;
}

class GfxRendererFog : public ::testing::Test {
protected:
    void SetUp() override {
        m_spEngine = ::Test::MakeNullRenderer();
        ASSERT_TRUE(m_spEngine);
        const float zero[3] = {0, 0, 0};
        PrD3DGlobalConstants::AddGlobalConstant("FogDistance", 0, 12, zero);
        PrD3DGlobalConstants::AddGlobalConstant("FogColor", 0, 12, zero);
        m_spCamera = new PrCamera;
        PrFrustum frustum;
        frustum.m_fNear = 10.0f;
        frustum.m_fFar = 1000.0f;
        m_spCamera->SetViewFrustum(frustum);
        m_kEntry.m_pCamera = m_spCamera;
        m_kEntry.m_pRenderer = m_spEngine;
        m_kRenderer.m_pCamera = m_spCamera;
    }
    void TearDown() override {
        m_kRenderer.Shutdown();
        m_kRenderer.Release();
        PrD3DGlobalConstants::ReleaseGlobalConstant("FogDistance");
        PrD3DGlobalConstants::ReleaseGlobalConstant("FogColor");
    }
    std::vector<float> Constant(const char* name) {
        uint32_t size = 0;
        const void* data = nullptr;
        if (!PrD3DGlobalConstants::GetGlobalConstant(name, size, data)) return {};
        return std::vector<float>(static_cast<const float*>(data), static_cast<const float*>(data) + size / 4);
    }
    void Start(bool on, float depth, float far) {
        auto node = FogNode(on, depth, far);
        ASSERT_TRUE(m_kRenderer.InitOptions(node.get()));
        ASSERT_TRUE(m_kRenderer.InitFog(node.get()));
    }

    PrPointer<PrDX9Renderer> m_spEngine;
    PrPointer<PrCamera> m_spCamera;
    Gfx::Win32::SceneEntry m_kEntry;
    CFogRenderer m_kRenderer;
};

} // namespace

TEST_F(GfxRendererFog, FogDistanceAndFarPlane) {
    // Fog on, depth 0.5, near 10, far 1000: the fog starts at 505.
    Start(true, 0.5f, 1.0f);
    ASSERT_NE(m_kRenderer.GetFogProperty(), nullptr);
    EXPECT_EQ(m_kRenderer.GetFogProperty()->GetName(), "GlobalFog");
    EXPECT_TRUE(m_kRenderer.RenderViews(&m_kEntry));
    const std::vector<float> expected = {1.0f / 495.0f, -505.0f / 495.0f, 1.0f};
    const std::vector<float> distance = Constant("FogDistance");
    ASSERT_EQ(distance.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(distance[i], expected[i]);
    EXPECT_EQ(Constant("FogColor"), (std::vector<float>{0.25f, 0.5f, 0.75f}));
    // The clear colour follows the fog colour.
    EXPECT_EQ(m_kRenderer.GetClearColor()[2], 0.75f);

    // Fog far 0.5: drawn with far 505, then the camera gets 1000 back.
    Start(true, 0.5f, 0.5f);
    m_kRenderer.RenderViews(&m_kEntry);
    EXPECT_FLOAT_EQ(m_kRenderer.m_fFarDuringFrame, 505.0f);
    EXPECT_EQ(m_spCamera->GetViewFrustum().m_fFar, 1000.0f);

    // Fog off: {0, 0, 0} and the far plane untouched; depth 0 too.
    for (const auto& [on, depth] : {std::pair{false, 0.5f}, std::pair{true, 0.0f}}) {
        Start(on, depth, 0.5f);
        m_kRenderer.RenderViews(&m_kEntry);
        EXPECT_EQ(Constant("FogDistance"), (std::vector<float>{0, 0, 0})) << on << " " << depth;
        EXPECT_EQ(m_kRenderer.m_fFarDuringFrame, on ? 505.0f : 1000.0f);
    }
}

TEST_F(GfxRendererFog, Transitions) {
    Start(false, 0.0f, 1.0f);
    Gfx::FogSettings target;
    target.m_bActivated = true;
    target.m_fDepth = 1.0f;
    target.m_afColor[0] = 1.0f;
    m_kRenderer.SetFog(target, true, 2.0f);
    Gfx::FogSettings now;
    int frame = 0;
    while (!m_kRenderer.GetFogProperty()->GetFog() && frame < 1000) {
        m_kRenderer.UpdateFog(16);
        ++frame;
    }
    // The first frame whose elapsed time reaches 1.0 s: 63 x 16 ms = 1.008 s.
    EXPECT_EQ(frame, 63);
    m_kRenderer.GetFog(&now);
    EXPECT_NEAR(now.m_afColor[0], 0.504f * 1.0f + 0.496f * 0.25f, 1e-4);  // from the configured 0.25
    for (int i = 0; i < 100; ++i) m_kRenderer.UpdateFog(16);
    m_kRenderer.GetFog(&now);
    EXPECT_EQ(now.m_afColor[0], 1.0f);
    EXPECT_EQ(now.m_fDepth, 1.0f);
    m_kRenderer.UpdateFog(16);
    m_kRenderer.GetFog(&now);
    EXPECT_EQ(now.m_afColor[0], 1.0f);

    // A negative time applies at once.
    target.m_afColor[0] = 0.0f;
    target.m_bActivated = false;
    m_kRenderer.SetFog(target, false, -1.0f);
    m_kRenderer.GetFog(&now);
    EXPECT_FALSE(now.m_bActivated);
    EXPECT_EQ(now.m_afColor[0], 0.0f);
}

TEST_F(GfxRendererFog, FrameSwitches) {
    Start(false, 1.0f, 1.0f);
    Dev::NullDevice* device = dynamic_cast<Dev::NullDevice*>(m_spEngine->GetD3DDevice());
    ASSERT_NE(device, nullptr);
    device->EnableCallLog(true);

    // Not rendering: the target is cleared to opaque black; the overlays and
    // the post-scene hook still run.
    m_kRenderer.SetRendering(false);
    EXPECT_TRUE(m_kRenderer.RenderViews(&m_kEntry));
    EXPECT_EQ(m_kRenderer.m_iOverlays, 1);
    EXPECT_EQ(m_kRenderer.m_iPostScene, 1);
    bool cleared = false;
    for (const std::string& line : device->GetCallLog()) cleared |= line.rfind("Clear(", 0) == 0;
    EXPECT_TRUE(cleared);
    PrColorA background;
    m_spEngine->GetBackgroundColor(background);
    EXPECT_EQ(background.a, 1.0f);

    // Frames off: nothing at all; no entry: false.
    m_kRenderer.SetFrameEnabled(false);
    EXPECT_TRUE(m_kRenderer.RenderViews(&m_kEntry));
    EXPECT_EQ(m_kRenderer.m_iPostScene, 1);
    EXPECT_FALSE(m_kRenderer.RenderViews(nullptr));
    device->EnableCallLog(false);
}

TEST_F(GfxRendererFog, ScenesShareTheOneFog) {
    Start(true, 0.5f, 1.0f);
    PrPointer<PrNode> scene = new PrNode;
    PrPointer<PrFogProperty> other = new PrFogProperty;
    scene->AttachProperty(other);
    m_kRenderer.AttachScene(scene);
    EXPECT_EQ(scene->GetPropertyOfType(PrFogProperty::TYPE), m_kRenderer.GetFogProperty());
    m_kRenderer.AttachScene(scene);  // already holds it
    EXPECT_EQ(scene->GetProperties().size(), 1u);
    m_kRenderer.DetachScene(scene);
    EXPECT_EQ(scene->GetPropertyOfType(PrFogProperty::TYPE), nullptr);

    // A per-scene fog node over the present fog: far back to 1.0.
    auto node = std::make_unique<Sdk::CDataTree>("Fog");
    Sdk::CAny depth; depth.SetFloat(0.25f);
    node->GetOrCreateChild("Depth")->SetValue(depth);
    m_kRenderer.ApplyFogNode(node.get(), true);
    Gfx::FogSettings now;
    m_kRenderer.GetFog(&now);
    EXPECT_TRUE(now.m_bActivated);
    EXPECT_EQ(now.m_fDepth, 0.25f);
    EXPECT_EQ(now.m_afColor[1], 0.5f);
    EXPECT_EQ(now.m_fFar, 1.0f);
}
