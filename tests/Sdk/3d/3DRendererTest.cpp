// The kit's 3D renderer on the null device: settings of the "Gb" node, the
// records it takes, creation, re-creation, window and mode changes.

#include <gtest/gtest.h>

#include <memory>

#include "Sdk/3d/3DRenderer.h"
#include "Sdk/Common/Any.h"
#include "Sdk/Data/DataTree.h"
#include "tests/support/NullEngine.h"

using Sdk::Gb::C3DRenderer;

namespace {

std::unique_ptr<Sdk::CDataTree> GbNode(std::initializer_list<std::pair<const char*, const char*>> values) {
    auto node = std::make_unique<Sdk::CDataTree>("Gb");
    for (const auto& [name, value] : values) node->GetOrCreateChild(name)->SetValue(Sdk::CAny(value));
    return node;
}

} // namespace

TEST(Kit3DRenderer, SettingsOfTheGbNode) {
    struct Case { const char* value; uint32_t expected; };
    for (const Case& c : {Case{"nonmaskable", 0x80000000u}, Case{"1", 0}, Case{"0", 0}, Case{"40", 16}, Case{"3", 3}}) {
        auto node = GbNode({{"MultiSampling", c.value}});
        EXPECT_EQ(C3DRenderer::ReadMultiSample(node.get()), c.expected) << c.value;
    }
    for (const Case& c : {Case{"0", 1}, Case{"7", 3}, Case{"2", 2}}) {
        C3DRenderer::Settings s;
        C3DRenderer::ReadSettings(GbNode({{"NbBackBuffers", c.value}}).get(), s);
        EXPECT_EQ(s.m_uiBackBuffers, c.expected) << c.value;
    }
    C3DRenderer::Settings s;
    C3DRenderer::ReadSettings(
        GbNode({{"PresentationInterval", "5"}, {"FBFormat", "nothing"}, {"DSFormat", "d24s8"}}).get(), s);
    EXPECT_EQ(s.m_uiPresentationInterval, 0u);
    EXPECT_EQ(s.m_uiFrameBufferFormat, 2u);
    EXPECT_EQ(s.m_uiDepthStencilFormat, 75u);
    C3DRenderer::ReadSettings(GbNode({{"FBFormat", "R5G6B5"}, {"DSFormat", "DF16"}, {"PresentationInterval", "4"}}).get(), s);
    EXPECT_EQ(s.m_uiFrameBufferFormat, 4u);
    EXPECT_EQ(s.m_uiDepthStencilFormat, 0x36314644u);
    EXPECT_EQ(s.m_uiPresentationInterval, 4u);
}

TEST(Kit3DRenderer, RecordsAndDescriptors) {
    Sdk::Gb::C3DRendererInit init;
    EXPECT_TRUE(init.IsKindOf(Sdk::C3DInit::GetClassDesc()));
    EXPECT_EQ(init.GetType().GetName(), "C3DRendererInit");
    Sdk::C3DVideoModeInit videoMode;
    EXPECT_EQ(&videoMode.GetType(), &Sdk::C3DInit::GetClassDesc());
    Sdk::Gb::C3DNodeControllerInit controller;
    EXPECT_EQ(controller.m_afAxes[0][0], 1.0f);
    EXPECT_EQ(controller.m_afAxes[1][1], 1.0f);
    EXPECT_EQ(controller.m_afAxes[2][2], 1.0f);
    EXPECT_EQ(controller.m_afAxes[0][1], 0.0f);
    C3DRenderer renderer;
    EXPECT_TRUE(renderer.IsKindOf(Sdk::C3DRenderer::GetClassDesc()));

    // Another record, or no video mode: nothing is made.
    Sdk::C3DCameraInit camera;
    EXPECT_FALSE(renderer.Init(&camera));
    EXPECT_FALSE(renderer.Init(&init));
    EXPECT_EQ(renderer.GetRenderer(), nullptr);
}

TEST(Kit3DRenderer, CreateRecreateAndRelease) {
    ::Test::StartNullEngine();
    Sdk::C3DVideoMode mode(false, 800, 600, 32, 0, 0);
    auto node = GbNode({{"NbBackBuffers", "2"}});
    Sdk::Gb::C3DRendererInit init;
    init.m_pNode = node.get();
    init.m_pVideoMode = &mode;
    C3DRenderer renderer;
    ASSERT_TRUE(renderer.Create(&init));
    ASSERT_NE(renderer.GetRenderer(), nullptr);
    EXPECT_EQ(renderer.GetRenderer()->GetTargetWidth(), 800u);
    EXPECT_EQ(renderer.GetRenderer()->GetCreationArguments().m_uiBackBufferCount, 2u);

    // A null mode changes nothing; a mode without re-creation only stores it.
    EXPECT_FALSE(renderer.SetVideoMode(nullptr, true, nullptr));
    EXPECT_EQ(renderer.GetVideoMode(), &mode);
    Sdk::C3DVideoMode smaller(false, 640, 480, 32, 0, 0);
    EXPECT_TRUE(renderer.SetVideoMode(&smaller, false, nullptr));
    EXPECT_EQ(renderer.GetRenderer()->GetTargetWidth(), 800u);
    // Re-created with the new size and the node's back buffers.
    auto recreate = GbNode({{"NbBackBuffers", "7"}});
    EXPECT_TRUE(renderer.SetVideoMode(&smaller, true, recreate.get()));
    EXPECT_EQ(renderer.GetRenderer()->GetTargetWidth(), 640u);
    EXPECT_EQ(renderer.GetSettings().m_uiBackBuffers, 3u);
    EXPECT_EQ(renderer.GetRenderer()->GetImplicitRenderTarget()->GetPresentParams().BackBufferCount, 3u);

    int window = 0;
    EXPECT_FALSE(renderer.SetWindow(nullptr, true, nullptr));
    EXPECT_TRUE(renderer.SetWindow(&window, false, nullptr));
    EXPECT_EQ(renderer.GetWindow(), &window);
    EXPECT_TRUE(renderer.OnDeviceLost());

    renderer.Release();
    EXPECT_EQ(renderer.GetRenderer(), nullptr);
    EXPECT_EQ(renderer.GetVideoMode(), nullptr);
    EXPECT_FALSE(renderer.Recreate(nullptr));
}
