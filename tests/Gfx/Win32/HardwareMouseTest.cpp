// The hardware cursor on the null device: the platform cursor keeps the
// composed image, hot spot and visibility and draws nothing.

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Gfx/GfxLog.h"
#include "Gfx/Win32/HardwareMouse.h"
#include "Gfx/Win32/Renderer.h"
#include "Gfx/Win32/TextureCompositor.h"
#include "Sdk/Data/DataTree.h"
#include "engine3d/main/PrDevImageConverter.h"
#include "platform/Cursor.h"
#include "tests/Gfx/Win32/CursorImages.h"
#include "tests/support/NullEngine.h"
#include "tests/support/TempDir.h"

using CursorTest::SColour;
using CursorTest::WriteCursorImage;
using Gfx::Win32::CHardwareMouse;

namespace {

std::vector<std::string>& CursorLogLines() {
    static std::vector<std::string> lines;
    return lines;
}

void CollectCursorLog(const char* format, va_list args) {
    char text[1024];
    std::vsnprintf(text, sizeof text, format, args);
    CursorLogLines().push_back(text);
}

bool CursorLogHas(const std::string& text) {
    for (const std::string& line : CursorLogLines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// The first pixel the platform cursor was handed (B, G, R, A).
std::vector<uint8_t> CursorShownPixel() {
    const auto& pixels = Platform::GetColorCursorState().m_kPixels;
    return pixels.size() >= 4 ? std::vector<uint8_t>(pixels.begin(), pixels.begin() + 4) : std::vector<uint8_t>{};
}

class HardwareMouse : public ::testing::Test {
protected:
    void SetUp() override {
        m_spEngine = ::Test::MakeNullRenderer();
        ASSERT_TRUE(m_spEngine);
        Platform::UseSystemCursor();
        Platform::ShowColorCursor(true);
        CursorLogLines().clear();
        Gfx::SetLogHooks(&CollectCursorLog, nullptr);
        m_strArrow = WriteCursorImage(m_kDir.Path() / "Cursors/arrow.tga", {0, 0, 200, 255});
    }
    void TearDown() override {
        Gfx::SetLogHooks(nullptr, nullptr);
        Platform::UseSystemCursor();
    }
    std::string Image(const std::string& name, SColour colour, uint16_t size = 4) {
        return WriteCursorImage(m_kDir.Path() / "Cursors" / name, colour, size);
    }

    ::Test::CTempDir m_kDir;
    PrPointer<PrDX9Renderer> m_spEngine;
    std::string m_strArrow;
};

} // namespace

TEST_F(HardwareMouse, TheSameImageOnTheSameLayerIsHandedOverOnce) {
    CHardwareMouse mouse;
    ASSERT_TRUE(mouse.Init());
    ASSERT_TRUE(mouse.SetCursor(m_spEngine, m_strArrow, 1, 2, 0));
    const Platform::SColorCursorState& state = Platform::GetColorCursorState();
    EXPECT_TRUE(state.m_bHasImage);
    EXPECT_FALSE(state.m_bDrawn) << "headless: kept, not drawn";
    EXPECT_EQ(state.m_iWidth, 4);
    EXPECT_EQ(state.m_iHotX, 1);
    EXPECT_EQ(state.m_iHotY, 2);
    EXPECT_EQ(CursorShownPixel(), (std::vector<uint8_t>{0, 0, 200, 255}));
    EXPECT_EQ(mouse.GetLayerName(0), m_strArrow);
    EXPECT_EQ(mouse.GetAnimationKey(), (m_kDir.Path() / "Cursors/arrow").string());

    const uint32_t serial = state.m_uiSerial;
    EXPECT_TRUE(mouse.SetCursor(m_spEngine, m_strArrow, 1, 2, 0));
    EXPECT_EQ(state.m_uiSerial, serial);
    // SetCursorImage itself always hands the image over.
    EXPECT_TRUE(mouse.SetCursorImage(m_spEngine, m_strArrow, 1, 2, 0));
    EXPECT_NE(state.m_uiSerial, serial);
}

TEST_F(HardwareMouse, RefusedCallsLeaveTheCursorAlone) {
    CHardwareMouse mouse;
    mouse.Init();
    EXPECT_FALSE(mouse.Show(true)) << "no renderer yet";
    ASSERT_TRUE(mouse.SetCursor(m_spEngine, m_strArrow, 0, 0, 0));
    const uint32_t serial = Platform::GetColorCursorState().m_uiSerial;
    const std::string marker = Image("marker.tga", {255, 255, 255, 255});

    struct Case {
        const char* what;
        PrDX9Renderer* renderer;
        std::string path;
        int32_t layer;
    };
    const Case cases[] = {
        {"layer 2", m_spEngine, marker, 2},
        {"negative layer", m_spEngine, marker, -1},
        {"no renderer", nullptr, marker, 1},
        {"empty path", m_spEngine, "", 0},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(mouse.SetCursor(c.renderer, c.path, 0, 0, c.layer)) << c.what;
        EXPECT_EQ(Platform::GetColorCursorState().m_uiSerial, serial) << c.what;
        EXPECT_EQ(mouse.GetLayerName(0), m_strArrow) << c.what;
        EXPECT_EQ(mouse.GetLayerName(1), "") << c.what;
        EXPECT_TRUE(Platform::GetColorCursorState().m_bHasImage) << c.what;
    }
    // A hot spot outside the image is refused by the cursor layer.
    EXPECT_FALSE(mouse.SetCursorImage(m_spEngine, marker, 4, 0, 1));
    EXPECT_EQ(mouse.GetLayerName(1), "");
}

TEST_F(HardwareMouse, AnimatedFramesFollowTheirStartTimes) {
    Image("arrow_0100.tga", {0, 100, 0, 255});
    Image("arrow_0200.tga", {0, 200, 0, 255});
    Image("arrow_0300.tga", {0, 250, 0, 255});
    // Not frames: three digits, not a number, a sign, another name, a folder.
    Image("arrow_100.tga", {1, 1, 1, 255});
    Image("arrow_0x10.tga", {1, 1, 1, 255});
    Image("arrow_-001.tga", {1, 1, 1, 255});
    Image("pointer_0100.tga", {1, 1, 1, 255});
    std::filesystem::create_directories(m_kDir.Path() / "Cursors/arrow_0050.tga");

    CHardwareMouse mouse;
    mouse.Init();
    ASSERT_TRUE(mouse.RegisterAnimatedCursor(m_strArrow));
    const auto& frames = mouse.GetFrames(CHardwareMouse::AnimationKey(m_strArrow, false));
    ASSERT_EQ(frames.size(), 4u);
    const int32_t starts[] = {0, 100, 200, 300};
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i].m_iStart, starts[i]);
    EXPECT_EQ(frames[0].m_strPath, m_strArrow);

    ASSERT_TRUE(mouse.SetCursor(m_spEngine, m_strArrow, 0, 0, 0));
    const std::string folder = (m_kDir.Path() / "Cursors").string() + "/";
    // Steps of the animation clock and the image shown after each.
    const std::pair<uint32_t, const char*> steps[] = {
        {50, "arrow.tga"},       {49, "arrow.tga"},       {1, "arrow_0100.tga"}, {99, "arrow_0100.tga"},
        {1, "arrow_0200.tga"},   {99, "arrow_0200.tga"},  {1, "arrow.tga"},      {150, "arrow_0100.tga"},
        {600, "arrow_0100.tga"}, {100, "arrow_0200.tga"},
    };
    uint32_t clock = 0;
    for (const auto& [step, name] : steps) {
        clock += step;
        ASSERT_TRUE(mouse.Update(step));
        EXPECT_EQ(mouse.GetAnimationTime(), clock);
        EXPECT_EQ(mouse.GetLayerName(0), folder + name) << "at " << clock << " ms";
        // Every frame keeps the animation of the base image.
        EXPECT_EQ(mouse.GetAnimationKey(), folder + "arrow");
    }
}

TEST_F(HardwareMouse, FramesKeepTheHotSpotOfTheBaseImage) {
    Image("arrow_0100.tga", {0, 100, 0, 255});
    Image("arrow_0200.tga", {0, 200, 0, 255});
    CHardwareMouse mouse;
    mouse.Init();
    mouse.RegisterAnimatedCursor(m_strArrow);
    ASSERT_TRUE(mouse.SetCursor(m_spEngine, m_strArrow, 3, 2, 0));
    mouse.Update(150);
    EXPECT_EQ(CursorShownPixel(), (std::vector<uint8_t>{0, 100, 0, 255})) << "the frame is shown";
    EXPECT_EQ(mouse.GetHotX(), 3);
    EXPECT_EQ(mouse.GetHotY(), 2);
    EXPECT_EQ(Platform::GetColorCursorState().m_iHotX, 3);
    EXPECT_EQ(Platform::GetColorCursorState().m_iHotY, 2);
}

TEST_F(HardwareMouse, TheOverlayBlendsOverTheBaseImageAndAMissingOneIsLeftOut) {
    const std::string marker = Image("marker.tga", {100, 50, 0, 128});
    CHardwareMouse mouse;
    mouse.Init();
    ASSERT_TRUE(mouse.SetCursor(m_spEngine, m_strArrow, 0, 0, 0));
    ASSERT_TRUE(mouse.SetCursor(m_spEngine, marker, 0, 0, 1));
    // (source - destination) x 128 / 255 + destination, truncated; alpha the larger.
    EXPECT_EQ(CursorShownPixel(), (std::vector<uint8_t>{50, 25, 99, 255}));
    EXPECT_EQ(mouse.GetLayerName(1), marker);

    // Another base image keeps the overlay.
    const std::string hand = Image("hand.tga", {0, 0, 0, 0});
    ASSERT_TRUE(mouse.SetCursor(m_spEngine, hand, 0, 0, 0));
    EXPECT_EQ(CursorShownPixel(), (std::vector<uint8_t>{50, 25, 0, 128}));

    // A missing overlay: the base image alone, with a log line.
    const std::string missing = (m_kDir.Path() / "Cursors/none.tga").string();
    ASSERT_TRUE(mouse.SetCursor(m_spEngine, missing, 0, 0, 1));
    EXPECT_EQ(CursorShownPixel(), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_TRUE(CursorLogHas("could not load the overlay")) << "no log line";
}

TEST_F(HardwareMouse, ABaseImageThatDoesNotLoadFallsBackToTheSystemCursor) {
    CHardwareMouse mouse;
    mouse.Init();
    const std::string missing = (m_kDir.Path() / "Cursors/none.tga").string();
    // The first image: nothing to compose at all.
    EXPECT_FALSE(mouse.SetCursor(m_spEngine, missing, 0, 0, 0));
    EXPECT_FALSE(Platform::GetColorCursorState().m_bHasImage);
    EXPECT_TRUE(CursorLogHas("could not load \"" + missing + "\", the system cursor is shown"));

    // After a good image: the stale picture is not kept either.
    ASSERT_TRUE(mouse.SetCursor(m_spEngine, m_strArrow, 0, 0, 0));
    EXPECT_TRUE(Platform::GetColorCursorState().m_bHasImage);
    const size_t logged = CursorLogLines().size();
    EXPECT_FALSE(mouse.SetCursor(m_spEngine, missing, 0, 0, 0));
    EXPECT_FALSE(Platform::GetColorCursorState().m_bHasImage);
    EXPECT_EQ(mouse.GetLayerName(0), "") << "nothing of ours is shown";
    EXPECT_EQ(mouse.GetAnimationKey(), "");
    EXPECT_EQ(CursorLogLines().size(), logged) << "each missing file is reported once";
    // The previous image can be asked for again.
    ASSERT_TRUE(mouse.SetCursor(m_spEngine, m_strArrow, 0, 0, 0));
    EXPECT_TRUE(Platform::GetColorCursorState().m_bHasImage);

    // An image of another size is shown at its own size.
    const std::string big = Image("big.tga", {9, 9, 9, 255}, 8);
    ASSERT_TRUE(mouse.SetCursor(m_spEngine, big, 0, 0, 0));
    EXPECT_EQ(Platform::GetColorCursorState().m_iWidth, 8);
    EXPECT_EQ(CursorShownPixel(), (std::vector<uint8_t>{9, 9, 9, 255}));
}

TEST_F(HardwareMouse, ShowAndHideReachThePlatformCursor) {
    CHardwareMouse mouse;
    mouse.Init();
    ASSERT_TRUE(mouse.SetCursor(m_spEngine, m_strArrow, 0, 0, 0));
    EXPECT_TRUE(mouse.Show(false));
    EXPECT_FALSE(Platform::GetColorCursorState().m_bShown);
    EXPECT_TRUE(mouse.Show(true));
    EXPECT_TRUE(Platform::GetColorCursorState().m_bShown);
    mouse.Hide();
    EXPECT_FALSE(Platform::GetColorCursorState().m_bShown);
    mouse.Show(true);
}

TEST_F(HardwareMouse, ADeviceResetShowsTheSameLayersAndHotSpotAgain) {
    const std::string marker = Image("marker.tga", {100, 50, 0, 128});
    CHardwareMouse mouse;
    mouse.Init();
    ASSERT_TRUE(mouse.SetCursor(m_spEngine, m_strArrow, 2, 1, 0));
    ASSERT_TRUE(mouse.SetCursor(m_spEngine, marker, 2, 1, 1));
    const std::vector<uint8_t> before = Platform::GetColorCursorState().m_kPixels;

    mouse.OnDeviceReset(true);
    EXPECT_EQ(mouse.GetComposite(), nullptr);
    EXPECT_EQ(mouse.GetCachedImageCount(), 0u);
    EXPECT_EQ(mouse.GetLayerName(0), m_strArrow);
    EXPECT_EQ(mouse.GetLayerName(1), marker);

    Platform::UseSystemCursor();  // what a lost device shows meanwhile does not matter
    mouse.OnDeviceReset(false);
    ASSERT_NE(mouse.GetComposite(), nullptr);
    const Platform::SColorCursorState& state = Platform::GetColorCursorState();
    EXPECT_TRUE(state.m_bHasImage);
    EXPECT_EQ(state.m_kPixels, before);
    EXPECT_EQ(state.m_iHotX, 2);
    EXPECT_EQ(state.m_iHotY, 1);

    // Release forgets the names but keeps the registered animations.
    mouse.RegisterAnimatedCursor(m_strArrow);
    mouse.Release();
    EXPECT_EQ(mouse.GetLayerName(0), "");
    EXPECT_EQ(mouse.GetRenderer(), nullptr);
    EXPECT_EQ(mouse.GetFrames(CHardwareMouse::AnimationKey(m_strArrow, false)).size(), 1u);
}

TEST_F(HardwareMouse, GoingAwayGivesTheSystemCursorBack) {
    {
        CHardwareMouse mouse;
        mouse.Init();
        ASSERT_TRUE(mouse.SetCursor(m_spEngine, m_strArrow, 0, 0, 0));
        EXPECT_TRUE(Platform::GetColorCursorState().m_bHasImage);
    }
    EXPECT_FALSE(Platform::GetColorCursorState().m_bHasImage);
}

TEST(GfxTextureD3D, CopyAndBlendNeedTheSameSize) {
    using Gfx::Win32::CTextureD3D;
    CTextureD3D target, same, other, clear;
    target.SetPixels(2, 2, std::vector<uint8_t>(16, 200));
    same.SetPixels(2, 2, std::vector<uint8_t>(16, 10));
    other.SetPixels(4, 2, std::vector<uint8_t>(32, 10));
    // Fully transparent (alpha 0) pixels of another colour.
    std::vector<uint8_t> transparent(16, 0);
    for (size_t i = 0; i < 16; i += 4) transparent[i] = transparent[i + 1] = transparent[i + 2] = 90;
    clear.SetPixels(2, 2, transparent);

    EXPECT_FALSE(target.CopyFrom(other));
    EXPECT_FALSE(target.BlendFrom(other));
    EXPECT_FALSE(target.CopyFrom(CTextureD3D()));
    EXPECT_EQ(target.GetPixels(), std::vector<uint8_t>(16, 200));

    ASSERT_TRUE(target.BlendFrom(clear));
    EXPECT_EQ(target.GetPixels(), std::vector<uint8_t>(16, 200)) << "colour and alpha kept";
    ASSERT_TRUE(target.CopyFrom(same));
    EXPECT_EQ(target.GetPixels(), std::vector<uint8_t>(16, 10));
    EXPECT_EQ((*target.GetLevelPixels(1))[0], 10) << "the lower levels follow";
}

TEST(GfxRendererHardwareMouse, InitMakesItAndReleaseDeletesIt) {
    PrPointer<PrDX9Renderer> engine = ::Test::MakeNullRenderer();
    ASSERT_TRUE(engine);
    if (!dynamic_cast<PrDevImageConverter*>(PrImageConverter::GetCurrent()))
        PrImageConverter::SetCurrent(new PrDevImageConverter);
    ::Test::CTempDir dir;
    const std::string arrow = WriteCursorImage(dir.Path() / "arrow.tga", {1, 2, 3, 255});
    Platform::UseSystemCursor();

    Gfx::Win32::CRenderer renderer;
    EXPECT_EQ(renderer.GetHardwareMouse(), nullptr);
    EXPECT_FALSE(renderer.OnWindowMessage(nullptr, 0x20)) << "no hardware mouse: the window's cursor";
    renderer.SetDataFolder(KRUNBALL_DATA_DIR);
    Sdk::CDataTree node("Renderer");
    ASSERT_TRUE(renderer.Init(&node, engine));
    CHardwareMouse* mouse = renderer.GetHardwareMouse();
    ASSERT_NE(mouse, nullptr);
    ASSERT_TRUE(mouse->SetCursor(engine, arrow, 0, 0, 0));

    renderer.ShowHardwareCursor(false);
    EXPECT_FALSE(Platform::GetColorCursorState().m_bShown);
    EXPECT_TRUE(renderer.OnWindowMessage(nullptr, 0x20));
    EXPECT_TRUE(Platform::GetColorCursorState().m_bShown);
    EXPECT_FALSE(renderer.OnWindowMessage(nullptr, 0x21));

    // A device reset reaches it: the images go and come back.
    renderer.OnDeviceReset(true);
    EXPECT_EQ(mouse->GetComposite(), nullptr);
    renderer.OnDeviceReset(false);
    EXPECT_NE(mouse->GetComposite(), nullptr);
    EXPECT_EQ(mouse->GetLayerName(0), arrow);

    renderer.Shutdown();
    renderer.Release();
    EXPECT_EQ(renderer.GetHardwareMouse(), nullptr);
    EXPECT_FALSE(Platform::GetColorCursorState().m_bHasImage);
    EXPECT_FALSE(renderer.OnWindowMessage(nullptr, 0x20));
}
