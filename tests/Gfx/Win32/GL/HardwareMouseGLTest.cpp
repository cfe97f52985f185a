// The hardware cursor with a window system: the OpenGL backend on a private
// Xvfb display, where the cursor becomes SDL's current colour cursor.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Gfx/Win32/HardwareMouse.h"
#include "engine3d/dx9renderer/PrDX9Descriptions.h"
#include "engine3d/dx9renderer/PrDX9Renderer.h"
#include "engine3d/main/PrMainLibrary.h"
#include "platform/Cursor.h"
#include "tests/Gfx/Win32/CursorImages.h"
#include "tests/platform/Device/GL/XvfbDisplay.h"
#include "tests/support/TempDir.h"

using CursorTest::WriteCursorImage;
using Gfx::Win32::CHardwareMouse;

namespace {

XvfbDisplay& CursorDisplay() {
    static XvfbDisplay display;
    return display;
}

class HardwareMouseGL : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!CursorDisplay().Start(&why)) GTEST_SKIP() << "No display can be made for OpenGL: " << why;
        static bool started = false;
        if (!started) {
            started = true;
            PrDX9SetDeviceBackend("opengl");
            PrLibrariesStartUp();
        }
        m_spEngine = PrDX9Renderer::Create(64, 64, 0, nullptr, nullptr);
        if (!m_spEngine)
            GTEST_SKIP() << "No OpenGL renderer on display " << std::getenv("DISPLAY") << ": "
                         << PrDX9Renderer::GetCreationError();
        ASSERT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
        Platform::UseSystemCursor();
        m_strArrow = WriteCursorImage(m_kDir.Path() / "arrow.tga", {0, 0, 255, 255}, 16);
    }
    void TearDown() override {
        Platform::UseSystemCursor();
        m_spEngine = nullptr;
    }

    ::Test::CTempDir m_kDir;
    PrPointer<PrDX9Renderer> m_spEngine;
    std::string m_strArrow;
};

} // namespace

TEST_F(HardwareMouseGL, TheCursorIsSdlsColourCursorAndShowsAndHides) {
    CHardwareMouse mouse;
    mouse.Init();
    ASSERT_TRUE(mouse.SetCursor(m_spEngine, m_strArrow, 1, 1, 0));
    EXPECT_TRUE(Platform::GetColorCursorState().m_bDrawn);
    ASSERT_NE(SDL_GetCursor(), nullptr);
    EXPECT_NE(SDL_GetCursor(), SDL_GetDefaultCursor());

    EXPECT_TRUE(mouse.Show(false));
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_TRUE(mouse.Show(true));
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);

    // A new image replaces the cursor.
    SDL_Cursor* first = SDL_GetCursor();
    const std::string hand = WriteCursorImage(m_kDir.Path() / "hand.tga", {0, 255, 0, 255}, 16);
    ASSERT_TRUE(mouse.SetCursor(m_spEngine, hand, 0, 0, 0));
    EXPECT_NE(SDL_GetCursor(), SDL_GetDefaultCursor());
    EXPECT_NE(SDL_GetCursor(), first);
}

TEST_F(HardwareMouseGL, AnImageThatDoesNotLoadShowsTheSystemCursor) {
    auto mouse = std::make_unique<CHardwareMouse>();
    mouse->Init();
    ASSERT_TRUE(mouse->SetCursor(m_spEngine, m_strArrow, 0, 0, 0));
    EXPECT_FALSE(mouse->SetCursor(m_spEngine, (m_kDir.Path() / "none.tga").string(), 0, 0, 0));
    EXPECT_EQ(SDL_GetCursor(), SDL_GetDefaultCursor());

    // The cursor comes back with a good image and goes with the mouse.
    ASSERT_TRUE(mouse->SetCursor(m_spEngine, m_strArrow, 0, 0, 0));
    EXPECT_NE(SDL_GetCursor(), SDL_GetDefaultCursor());
    mouse.reset();
    EXPECT_EQ(SDL_GetCursor(), SDL_GetDefaultCursor());
}
