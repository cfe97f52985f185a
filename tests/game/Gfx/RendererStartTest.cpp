// The game renderer starts headless from the content: the shipped "Renderer"
// node, the shipped effects, the null device; it draws the main scene
// through the render steps the options give, keeps its render targets
// through a shader reload and a device loss, and answers the developer
// toggles.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "Gfx/AppToolkit.h"
#include "Gfx/FrameRenderer.h"
#include "Gfx/Win32/DX9RenderTargetMgr.h"
#include "Gfx/Win32/HardwareMouse.h"
#include "Sdk/Common/Any.h"
#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileSystem.h"
#include "engine3d/dx9renderer/PrDX9Renderer.h"
#include "engine3d/main/PrDevImageConverter.h"
#include "engine3d/main/PrPixelData.h"
#include "engine3d/main/PrTexture.h"
#include "game/Gfx/3DRenderer.h"
#include "game/Gfx/FXManager.h"
#include "game/Gfx/GlowManager.h"
#include "game/Gfx/InstantReplayManager.h"
#include "game/Gfx/PitchGrid.h"
#include "game/Gfx/Renderer.h"
#include "game/Gfx/WeatherManager.h"
#include "platform/Device/NullDevice.h"
#include "tests/game/Gfx/ShippedRendererTest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/NullEngine.h"

namespace {

void SetChild(Sdk::CDataTree& node, const char* name, bool value) {
    node.GetOrCreateChild(name)->SetValue(Sdk::CAny(value));
}

std::vector<uint32_t> StepBits(KR::CRenderer& renderer) {
    std::vector<uint32_t> bits;
    KRAppToolkit* toolkit = renderer.GetToolkit();
    if (toolkit && toolkit->GetFrameRenderer())
        for (IRenderStep* step : toolkit->GetFrameRenderer()->GetSteps()) bits.push_back(step->GetStepBit());
    return bits;
}

class GameRendererStart : public ::Test::ShippedRendererTest {};

} // namespace

TEST_F(GameRendererStart, TheMinimalConfigurationDrawsTheMinimalStepList) {
    // The shipped node keeps shadows and grass off for now.
    EXPECT_FALSE(m_spNode->GetChildBool("Shadows", true));
    EXPECT_FALSE(m_spNode->GetChildBool("Grass", true));
    EXPECT_FALSE(m_spNode->GetChildBool("LightIndexing", true));
    SetChild(*m_spNode, "Glow", false);

    ASSERT_TRUE(Start()) << m_kLog.All();
    EXPECT_TRUE(m_kLog.Has("Found .FX File")) << m_kLog.All();
    EXPECT_TRUE(m_kLog.Has("Loaded ")) << m_kLog.All();
    PrDX9Renderer* engine = m_spRenderer->GetEngineRenderer();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->GetTargetWidth(), 320u);
    EXPECT_EQ(m_spRenderer->GetShaderLevel(), 1);  // "Shaders" 1 on a 3.0 device

    // Opaque, no-sorter, alpha, main and outline, with the mask of the minimal settings.
    EXPECT_EQ(StepBits(*m_spRenderer), (std::vector<uint32_t>{0x4, 0x8, 0x10, 0x100, 0x1000}));
    EXPECT_EQ(m_spRenderer->GetActiveSteps(), 0xFFFFF580u);

    // A frame is drawn and presented on the null device.
    auto* device = dynamic_cast<Dev::NullDevice*>(engine->GetD3DDevice());
    ASSERT_NE(device, nullptr);
    device->ClearCallLog();
    device->EnableCallLog(true);
    EXPECT_TRUE(m_spRenderer->Update(16.0f));
    device->EnableCallLog(false);
    const auto& calls = device->GetCallLog();
    auto has = [&](const char* prefix) {
        return std::any_of(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    };
    EXPECT_TRUE(has("BeginScene"));
    EXPECT_TRUE(has("Present"));
    // The anisotropy level of "Anisotropy" 2 and the flag bit above it.
    EXPECT_EQ(engine->GetPublicEffectFlags() & 0x1Cu, 0x14u);
    // The mip-level reader takes the "MipMap" count.
    EXPECT_EQ(m_spRenderer->GetTextureSkipLevels(), 1);

    // A shader reload keeps the step list and draws on.
    m_spRenderer->ReloadShaders();
    EXPECT_EQ(m_spRenderer->GetActiveSteps(), 0xFFFFF580u);
    EXPECT_EQ(StepBits(*m_spRenderer).size(), 5u);
    EXPECT_TRUE(m_spRenderer->Update(16.0f));
}

TEST_F(GameRendererStart, TheShippedNodeAddsTheGlowStep) {
    ASSERT_TRUE(Start()) << m_kLog.All();
    EXPECT_EQ(StepBits(*m_spRenderer), (std::vector<uint32_t>{0x4, 0x8, 0x10, 0x100, 0x800, 0x1000}));
    EXPECT_TRUE(m_spRenderer->IsGlowEnabled());
    EXPECT_TRUE(m_spRenderer->Update(16.0f));
    // The glow parameters reach the glow step and come back.
    const float threshold[4] = {0.5f, 0.5f, 0.5f, 0.0f};
    ASSERT_TRUE(m_spRenderer->SetGlowParameters(threshold, 1.0f, 2.0f));
    float width = 0.0f, strength = 0.0f, back[4] = {};
    ASSERT_TRUE(m_spRenderer->GetPostGlowParameters(back, &width, &strength));
    EXPECT_EQ(back[0], 0.5f);
    EXPECT_EQ(strength, 2.0f);
}

TEST_F(GameRendererStart, TheSceneManagersComeFromTheShippedNode) {
    ASSERT_TRUE(Start()) << m_kLog.All();
    KR::CFXManager* fx = m_spRenderer->GetFXManager();
    ASSERT_NE(fx, nullptr);
    ASSERT_NE(m_spRenderer->GetGlowManager(), nullptr);
    ASSERT_NE(m_spRenderer->GetInstantReplayManager(), nullptr) << "AllowInstantReplay";
    EXPECT_TRUE(m_kLog.Has("Loading FXs"));
    // The shipped effects of the match: every one has a variant.
    for (int index : {0, 5, 9, 28, 31, 35, 36, 42, 44})
        EXPECT_FALSE(fx->GetEffect(index)->m_kVariants.empty()) << KR::CFXManager::kEffectNames[index];
    EXPECT_EQ(fx->GetEffect(35)->m_kVariants.size(), 2u);

    // The spawners' roots hang below the scene root and update on their clocks.
    PrNode* scene = m_spRenderer->GetSceneRoot();
    auto modes = [&]() {
        std::vector<std::pair<PrNode*, int32_t>> out;
        for (const KR::UpdateRoot& root : m_spRenderer->GetUpdateRoots()) out.emplace_back(root.m_spNode, root.m_iMode);
        return out;
    };
    // The weather's root on the renderer clock; the effects' roots come
    // after it since start-up resets the effects once.
    PrNode* weather = m_spRenderer->GetMeteoManager()->GetRoot();
    const std::vector<std::pair<PrNode*, int32_t>> expected = {
        {weather, 0}, {fx->GetFirstRoot(), 0}, {fx->GetSecondRoot(), 2}};
    EXPECT_EQ(modes(), expected);
    EXPECT_EQ(fx->GetFirstRoot()->GetParent(), scene);

    // An effect plays through frames, a replay pauses the effects, and a
    // reset keeps the roots' places.
    KR::CFXHandle hit = fx->SpawnEffect2D("Hit", 1.0f, 1.0f, 0.0f);
    EXPECT_TRUE(hit.HasInstance());
    for (int index : {0, 5, 9, 28, 31, 36, 42, 44}) fx->SpawnDetached(index, PrPoint3(0, 0, 0), 0.0f, 0.0f);
    EXPECT_FALSE(m_kLog.Has("FX Loading: FAILED")) << m_kLog.All();
    EXPECT_TRUE(m_spRenderer->Update(16.0f));
    fx->StopEffect(hit);
    m_spRenderer->ResetFXManager(0);
    fx = m_spRenderer->GetFXManager();
    EXPECT_TRUE(m_kLog.Has("Reset FX Manager"));
    EXPECT_EQ(fx->GetFirstRoot()->GetParent(), scene);
    const std::vector<std::pair<PrNode*, int32_t>> after = {
        {weather, 0}, {fx->GetFirstRoot(), 0}, {fx->GetSecondRoot(), 2}};
    EXPECT_EQ(modes(), after);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(m_spRenderer->Update(16.0f));

    // Recording, a short replay through the spawners and the animation
    // recorder, and the way back to the live clock.
    ASSERT_NE(m_spRenderer->GetAnimManager(), nullptr);
    m_spRenderer->EnableInstantReplayRecording(true);
    fx->SpawnDetached(35, PrPoint3(0, 0, 0), 0.0f, 0.0f);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(m_spRenderer->Update(100.0f));
    const float now = m_spRenderer->GetClock();
    m_spRenderer->StartInstantReplay(0.5f);
    EXPECT_TRUE(m_spRenderer->IsReplayPlaying());
    for (int i = 0; i < 8 && m_spRenderer->IsReplayPlaying(); ++i) EXPECT_TRUE(m_spRenderer->Update(100.0f));
    EXPECT_FALSE(m_spRenderer->IsReplayPlaying()) << "the clock passed the return time";
    EXPECT_GE(m_spRenderer->GetClock(), now);
    m_spRenderer->ClearInstantReplay();
}

TEST_F(GameRendererStart, TheCellOverlayComesFromTheCellsNodeAndHidesDuringReplays) {
    ASSERT_TRUE(Start()) << m_kLog.All();
    KR::CCellDisplay* cells = m_spRenderer->GetCellDisplay();
    ASSERT_NE(cells, nullptr);
    PrNode* window = cells->GetRootNode();
    ASSERT_NE(window, nullptr) << "the tile window of \"3d/Gui/Cells/Cell.pmf\"";
    EXPECT_EQ(cells->GetViewWidth(), 25);
    // "Cursor" uses the template at tile (2, 0) of the 4 x 4 atlas.
    const float* cursor = cells->GetTileRecord(11);
    ASSERT_NE(cursor, nullptr);
    EXPECT_FLOAT_EQ(cursor[0], 0.5f);
    EXPECT_FLOAT_EQ(cursor[1], 0.0f);

    // A wanted state shows at the next frame.
    cells->SetState(11, 5, 5);
    EXPECT_TRUE(m_spRenderer->Update(16.0f));
    EXPECT_EQ(cells->GetShownState(5, 5), 11);
    EXPECT_FALSE(window->GetAppCulled());

    // Wanted states last one frame. During a replay the overlay hides and
    // keeps what it showed; afterwards it follows the wanted states again.
    m_spRenderer->EnableInstantReplayRecording(true);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(m_spRenderer->Update(100.0f));
    EXPECT_EQ(cells->GetShownState(5, 5), KR::CCellDisplay::kStateEmpty);
    cells->SetState(11, 5, 5);
    EXPECT_TRUE(m_spRenderer->Update(100.0f));
    m_spRenderer->StartInstantReplay(0.3f);
    cells->SetState(14, 5, 5);
    EXPECT_TRUE(m_spRenderer->Update(100.0f));
    EXPECT_TRUE(window->GetAppCulled());
    EXPECT_EQ(cells->GetShownState(5, 5), 11);
    for (int i = 0; i < 8 && m_spRenderer->IsReplayPlaying(); ++i) EXPECT_TRUE(m_spRenderer->Update(100.0f));
    ASSERT_FALSE(m_spRenderer->IsReplayPlaying());
    cells->SetState(14, 5, 5);
    EXPECT_TRUE(m_spRenderer->Update(16.0f));
    EXPECT_FALSE(window->GetAppCulled());
    EXPECT_EQ(cells->GetShownState(5, 5), 14);

    m_spRenderer->Release();
    EXPECT_EQ(m_spRenderer->GetCellDisplay(), nullptr);
}

TEST_F(GameRendererStart, AMissingCellModelMakesInitFail) {
    // The shipped data without "3d/Gui/Cells": every other entry linked.
    namespace fs = std::filesystem;
    const fs::path data(KRUNBALL_DATA_DIR);
    const fs::path copy = fs::temp_directory_path() / ("krunball-nocells-" + std::to_string(::getpid()));
    fs::remove_all(copy);
    const auto linkAllBut = [](const fs::path& from, const fs::path& to, const std::string& skip) {
        fs::create_directories(to);
        for (const fs::directory_entry& entry : fs::directory_iterator(from))
            if (entry.path().filename() != skip) fs::create_symlink(entry.path(), to / entry.path().filename());
    };
    linkAllBut(data, copy, "3d");
    linkAllBut(data / "3d", copy / "3d", "Gui");
    linkAllBut(data / "3d" / "Gui", copy / "3d" / "Gui", "Cells");
    Sdk::CFileSystem files;
    files.SetBasePath(copy.string());
    files.SetSubFolder("");
    m_spRenderer = std::make_unique<KR::CRenderer>();
    EXPECT_FALSE(m_spRenderer->Init(m_spNode.get(), &files, nullptr, nullptr, nullptr, m_kLog.Log(), nullptr, 320, 240));
    EXPECT_TRUE(m_kLog.Has("Renderer : could not create the cell display")) << m_kLog.All();
    m_spRenderer->Release();
    m_spRenderer.reset();
    fs::remove_all(copy);
}

TEST_F(GameRendererStart, RenderTargetsKeepTheirTexturesThroughReloadAndLoss) {
    ASSERT_TRUE(Start()) << m_kLog.All();
    Gfx::Win32::CDX9RenderTargetMgr* targets = m_spRenderer->GetRenderTargetManager();
    ASSERT_NE(targets, nullptr);
    Gfx::Win32::CDX9RenderTarget* target =
        targets->CreateTarget(64, 64, Dev::D3DFMT_A8R8G8B8, Dev::D3DFMT_UNKNOWN, true, false, false, 1);
    ASSERT_NE(target, nullptr);
    PrTexture* texture = target->GetColorTexture();
    ASSERT_NE(texture, nullptr);

    m_spRenderer->ReloadShaders();
    EXPECT_EQ(target->GetColorTexture(), texture);
    EXPECT_TRUE(m_spRenderer->Update(16.0f));

    // A scripted loss: the device is reset, the engine texture stays and
    // points at a new device texture; the frame goes on.
    PrDX9Renderer* engine = m_spRenderer->GetEngineRenderer();
    auto* device = dynamic_cast<Dev::NullDevice*>(engine->GetD3DDevice());
    ASSERT_NE(device, nullptr);
    device->ScriptCooperativeLevel({Dev::D3DERR_DEVICELOST, Dev::D3DERR_DEVICENOTRESET});
    const uint32_t resets = engine->GetResetCounter();
    for (int i = 0; i < 4; ++i) m_spRenderer->Update(16.0f);
    EXPECT_GT(engine->GetResetCounter(), resets);
    EXPECT_EQ(target->GetColorTexture(), texture);
    EXPECT_TRUE(target->m_spD3DColor);
    EXPECT_TRUE(m_spRenderer->Update(16.0f));
}

TEST_F(GameRendererStart, NoEffectFilesMakeInitFail) {
    Sdk::CFileSystem empty;
    empty.SetBasePath("/nonexistent-krunball-data");
    empty.SetSubFolder("");
    m_spRenderer = std::make_unique<KR::CRenderer>();
    EXPECT_FALSE(m_spRenderer->Init(m_spNode.get(), &empty, nullptr, nullptr, nullptr, m_kLog.Log(), nullptr));
    EXPECT_TRUE(m_kLog.Has("Renderer : could not initialize the graphics renderer")) << m_kLog.All();
    EXPECT_FALSE(m_spRenderer->Init(nullptr, &m_kData, nullptr, nullptr, nullptr, m_kLog.Log(), nullptr));
}

TEST_F(GameRendererStart, TheShippedCursorsGoToTheHardwareMouse) {
    ASSERT_TRUE(Start()) << m_kLog.All();
    Gfx::Win32::CHardwareMouse* mouse = m_spRenderer->GetHardwareMouse();
    ASSERT_NE(mouse, nullptr);
    auto endsWith = [](const std::string& text, const std::string& tail) {
        return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    };
    EXPECT_TRUE(endsWith(mouse->GetLayerName(0), "Cursors/Normal.tga")) << mouse->GetLayerName(0);
    EXPECT_TRUE(endsWith(mouse->GetLayerName(1), "Cursors/Empty.tga")) << mouse->GetLayerName(1);
    EXPECT_FALSE(m_kLog.Has("could not load")) << m_kLog.All();
    const std::string normal = m_kData.MakePath("Cursors/Normal.tga");
    EXPECT_FALSE(mouse->GetFrames(Gfx::Win32::CHardwareMouse::AnimationKey(normal, false)).empty())
        << "LoadCursors registers every cursor of the folder";

    // A cursor name with no file falls back to the system cursor.
    EXPECT_FALSE(m_spRenderer->SetCursor("NoSuchCursor", 0));
    EXPECT_TRUE(m_kLog.Has("NoSuchCursor.tga")) << m_kLog.All();
    EXPECT_TRUE(m_spRenderer->Update(16.0f));
}

TEST(GameRendererHooks, TextureFailuresAndDrawLines) {
    ::Test::CLogCapture log;
    PrPointer<PrSourceTexture> named = new PrSourceTexture;
    named->SetFileName("Textures/Missing.dds");
    PrPointer<PrPixelData> image = KR::CRenderer::OnTextureLoadFailure(named, 0x80000005u);
    EXPECT_TRUE(image);
    EXPECT_TRUE(log.Has("Texture loading failure : Textures/Missing.dds")) << log.All();
    KR::CRenderer::OnTextureLoadFailure(nullptr, 0x80000005u);
    EXPECT_TRUE(log.Has("Texture loading failure !")) << log.All();
}

TEST(GameRendererHooks, CursorFilesLeaveOutAnimationFrames) {
    const std::string folder = ::testing::TempDir() + "/krunball-cursors";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder + "/sub");
    for (const char* name : {"Normal.tga", "Normal_0000.tga", "Normal_0100.tga", "_abcd.tga"})
        std::ofstream(folder + "/" + name) << "x";
    EXPECT_EQ(KR::CRenderer::ListCursorFiles(folder), (std::vector<std::string>{"Normal.tga", "_abcd.tga"}));
    std::filesystem::remove_all(folder);
}
