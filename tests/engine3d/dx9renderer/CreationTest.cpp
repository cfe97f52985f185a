// Renderer creation on the null device: formats, presentation parameters,
// device-kind fallback, caps and the creation error texts.

#include <gtest/gtest.h>

#include "RendererTestUtil.h"

using namespace RendererTest;

TEST(RendererCreation, NullDeviceReportsShaderModel3AndTheCapsFlags) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    EXPECT_EQ(PrRenderer::GetRenderer(), renderer.Get());
    EXPECT_EQ(PrDX9Renderer::GetCreationError(), "");
    EXPECT_EQ(renderer->GetDescription(), "Null Device (HAL- HWVP)");
    EXPECT_EQ(renderer->GetFlags(), 0x6Du | 0x200u);  // no stencil; four blend matrices
    EXPECT_EQ(renderer->GetPixelShaderVersion(), 0xFFFF0300u);
    EXPECT_EQ(renderer->GetVertexShaderVersion(), 0xFFFE0300u);
    const uint32_t* versions = renderer->GetShaderVersionRecord();
    EXPECT_EQ(versions[1], 0xFFFF0000u);
    EXPECT_EQ(versions[4], 0xFFFE0000u);
    EXPECT_EQ(versions[9], 2u);
    EXPECT_EQ(PrDX9Renderer::GetSamplerCount(), 16u);
    EXPECT_EQ(PrDX9Renderer::GetTextureBlendStages(), 8u);
    EXPECT_EQ(PrDX9Renderer::GetSimultaneousTextures(), 8u);
    EXPECT_EQ(renderer->GetVertexBlendMatrices(), 4u);
    EXPECT_EQ(renderer->GetMaxStreams(), 16u);
    EXPECT_EQ(renderer->GetSimultaneousRenderTargets(), 4u);
    EXPECT_TRUE(renderer->GetMipmapCubeMaps());
    EXPECT_EQ(renderer->GetProjectedTextureFlags(), 0x103u);
    EXPECT_EQ(renderer->GetTargetWidth(), 1024u);
    EXPECT_EQ(renderer->GetTargetHeight(), 768u);
    EXPECT_EQ(renderer->GetDeviceCaps().MaxVertexShaderConst, 256u);
    ASSERT_TRUE(renderer->GetDefaultTexture());
    EXPECT_EQ(renderer->GetDefaultTexture()->GetWidth(), 2u);
}

TEST(RendererCreation, StencilRequestPicksAStencilDepthFormat) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer(640, 480, PrDX9Renderer::CREATE_STENCIL);
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->GetFlags(), 0xEDu | 0x200u);
    EXPECT_EQ(NullDeviceOf(renderer)->GetPresentParameters().AutoDepthStencilFormat, Dev::D3DFMT_D24S8);
}

TEST(RendererCreation, PresentationParametersFollowTheRules) {
    struct Case {
        uint32_t flags, backBuffers, interval, refresh, multisample, swap;
        uint32_t wantBackBuffers, wantInterval, wantRefresh, wantSwap;
    };
    const Case cases[] = {
        // Windowed: refresh 0 and immediate presentation, whatever was asked.
        {0, 0, 1, 75, 0, 2, 1, Dev::D3DPRESENT_INTERVAL_IMMEDIATE, 0, Dev::D3DSWAPEFFECT_FLIP},
        {0, 5, 2, 60, 0, 3, 3, Dev::D3DPRESENT_INTERVAL_IMMEDIATE, 0, Dev::D3DSWAPEFFECT_COPY},
        // Full screen: the closest listed rate (60 and 75 listed), the asked interval.
        {PrDX9Renderer::CREATE_FULLSCREEN, 2, 1, 70, 0, 0, 2, Dev::D3DPRESENT_INTERVAL_ONE, 75,
         Dev::D3DSWAPEFFECT_DISCARD},
        {PrDX9Renderer::CREATE_FULLSCREEN, 1, 0, 0, 0, 0, 1, Dev::D3DPRESENT_INTERVAL_IMMEDIATE, 0,
         Dev::D3DSWAPEFFECT_DISCARD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.backBuffers);
        PrPointer<PrDX9Renderer> renderer =
            PrDX9Renderer::Create(1024, 768, c.flags, nullptr, nullptr, 0, PrDX9Renderer::DEVICE_HAL_HWVP, 0, 0,
                                  c.interval, c.swap, c.multisample, c.backBuffers, c.refresh);
        ASSERT_TRUE(renderer) << PrDX9Renderer::GetCreationError();
        const Dev::PresentParameters& p = NullDeviceOf(renderer)->GetPresentParameters();
        EXPECT_EQ(p.BackBufferCount, c.wantBackBuffers);
        EXPECT_EQ(p.PresentationInterval, c.wantInterval);
        EXPECT_EQ(p.FullScreen_RefreshRateInHz, c.wantRefresh);
        EXPECT_EQ(p.SwapEffect, c.wantSwap);
        EXPECT_EQ(p.BackBufferFormat, Dev::D3DFMT_X8R8G8B8);
        EXPECT_EQ(p.AutoDepthStencilFormat, Dev::D3DFMT_D32);
    }
}

TEST(RendererCreation, FullScreenSizeWithoutAModeFails) {
    EXPECT_FALSE(PrDX9Renderer::Create(1000, 700, PrDX9Renderer::CREATE_FULLSCREEN, nullptr, nullptr));
    EXPECT_EQ(PrDX9Renderer::GetCreationError(), "Creation failed: Could not match desired fullscreen mode");
}

TEST(RendererCreation, BadKindOrAdapterFailsWithTheTexts) {
    EXPECT_FALSE(PrDX9Renderer::Create(640, 480, 0, nullptr, nullptr, 0, 7));
    EXPECT_EQ(PrDX9Renderer::GetCreationError(), "Creation failed: Invalid 3D device type");
    EXPECT_FALSE(PrDX9Renderer::Create(640, 480, 0, nullptr, nullptr, 1));  // the null backend has one adapter
    EXPECT_EQ(PrDX9Renderer::GetCreationError(), "Creation failed: Invalid Adapter");
    EXPECT_EQ(PrRenderer::GetRenderer(), nullptr);
}

TEST(RendererCreation, RefusedHardwareKindsNeverFallBackToTheReferenceDevice) {
    Dev::NullProfile saved = Dev::NullDefaultProfile();
    Dev::NullDefaultProfile().RefusedKinds = {{Dev::D3DDEVTYPE_HAL, 0x20}, {Dev::D3DDEVTYPE_HAL, 0x50},
                                              {Dev::D3DDEVTYPE_HAL, 0x40}};
    RestartRuntime();
    auto attempts = [] { return dynamic_cast<Dev::NullFactory*>(GetDirect3D())->GetCreationAttempts(); };

    // Kind 3 (software vertex processing) is the last hardware kind: it fails alone.
    EXPECT_FALSE(PrDX9Renderer::Create(640, 480, 0, nullptr, nullptr, 0, PrDX9Renderer::DEVICE_HAL_SWVP));
    EXPECT_EQ(attempts(), (std::vector<std::string>{"1 0x20"}));

    // A pure request walks down the hardware kinds to mixed processing.
    PrPointer<PrDX9Renderer> renderer =
        PrDX9Renderer::Create(640, 480, PrDX9Renderer::CREATE_MULTITHREADED, nullptr, nullptr, 0,
                              PrDX9Renderer::DEVICE_HAL_PURE);
    ASSERT_TRUE(renderer);
    EXPECT_EQ(attempts(), (std::vector<std::string>{"1 0x20", "1 0x54", "1 0x44", "1 0x84"}));
    EXPECT_EQ(renderer->GetDescription(), "Null Device (HAL- MT MIXVP)");
    renderer = nullptr;

    // The reference device refused: its own text.
    Dev::NullDefaultProfile().RefusedKinds = {{Dev::D3DDEVTYPE_REF, 0x20}};
    RestartRuntime();
    EXPECT_FALSE(PrDX9Renderer::Create(640, 480, 0, nullptr, nullptr, 0, PrDX9Renderer::DEVICE_REF_SWVP));
    EXPECT_EQ(PrDX9Renderer::GetCreationError(), "Creation failed: Could not create reference device");

    Dev::NullDefaultProfile() = saved;
    RestartRuntime();
}

TEST(RendererCreation, DeviceWithOneTextureStageIsRefused) {
    Dev::NullProfile saved = Dev::NullDefaultProfile();
    Dev::NullDefaultProfile().DeviceCaps.MaxSimultaneousTextures = 1;
    RestartRuntime();
    EXPECT_FALSE(PrDX9Renderer::Create(640, 480, 0, nullptr, nullptr));
    EXPECT_EQ(PrDX9Renderer::GetCreationError(), "Creation failed: Device does not support single-pass multi-texture");
    Dev::NullDefaultProfile() = saved;
    RestartRuntime();
}

TEST(RendererCreation, BackendThatCannotStartGivesTheInitialiseText) {
    PrDX9SetDeviceBackend("opengl");  // SDL's dummy video driver offers no OpenGL
    RestartRuntime();
    EXPECT_FALSE(PrDX9Renderer::Create(640, 480, 0, nullptr, nullptr));
    EXPECT_EQ(PrDX9Renderer::GetCreationError(), "Creation failed: Could not initialize DirectX9");
    PrDX9SetDeviceBackend("null");
    RestartRuntime();
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    EXPECT_TRUE(renderer);
}

TEST(RendererCreation, BackendChoice) {
    EXPECT_EQ(Dev::ChooseBackend("OpenGL", "null", true), "null");
    EXPECT_EQ(Dev::ChooseBackend("OpenGL", "Null", false), "null");
    EXPECT_EQ(Dev::ChooseBackend("null", "", false), "null");
    EXPECT_EQ(Dev::ChooseBackend("", "", false), "opengl");
}

TEST(RendererCreation, DepthFormatChoiceAndRefreshRates) {
    const PrDX9AdapterList* adapters = GetAdapterList();
    ASSERT_TRUE(adapters);
    ASSERT_EQ(adapters->size(), 1u);
    const PrDX9DeviceDesc* hal = (*adapters)[0]->GetDeviceDesc(Dev::D3DDEVTYPE_HAL);
    ASSERT_TRUE(hal);
    const auto* info = hal->GetFormatInfo(Dev::D3DFMT_X8R8G8B8);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->FindDepthStencilFormat(Dev::D3DFMT_X8R8G8B8, 24, 8), Dev::D3DFMT_D24S8);
    // (16, 0): the last listed of the 16-bit formats the device offers.
    EXPECT_EQ(info->FindDepthStencilFormat(Dev::D3DFMT_X8R8G8B8, 16, 0), Dev::D3DFMT_D16);
    EXPECT_EQ(info->FindDepthStencilFormat(Dev::D3DFMT_X8R8G8B8, 32, 0), Dev::D3DFMT_D32);
    EXPECT_EQ(hal->GetDefaultFrameBufferFormat(true, 32), uint32_t{FB_X8R8G8B8});
    EXPECT_EQ(hal->GetDefaultFrameBufferFormat(true, 16), uint32_t{FB_R5G6B5});
    PrDX9AdapterDesc::ModeDesc mode;
    mode.m_kRefreshRates = {60, 70, 85};
    EXPECT_EQ(mode.FindClosestRefreshRate(75), 70u);
    EXPECT_EQ(mode.FindClosestRefreshRate(0), 0u);
    EXPECT_EQ(mode.FindClosestRefreshRate(60), 60u);
    EXPECT_TRUE(IsShallowDepthFormat(Dev::D3DFMT_D16));
    EXPECT_STREQ(GetFormatName(Dev::D3DFMT_A8R8G8B8), "D3DFMT_A8R8G8B8");
    EXPECT_STREQ(GetErrorName(Dev::D3DERR_DEVICELOST), "D3DERR_DEVICELOST");
    EXPECT_STREQ(GetErrorName(12345), "UNKNOWN!");
}
