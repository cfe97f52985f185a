// The platform's colour cursor without a window system: the dummy video
// driver draws no cursor, so the cursor keeps its state and draws nothing.

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/Cursor.h"
#include "tests/platform/PlatformTestSupport.h"

TEST(ColorCursor, HeadlessTheCursorKeepsItsStateAndRefusesBadImages) {
    CScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Platform::UseSystemCursor();
    const std::vector<uint8_t> pixels = {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255};

    ASSERT_TRUE(Platform::SetColorCursor(pixels.data(), 2, 2, 1, 0));
    const Platform::SColorCursorState& state = Platform::GetColorCursorState();
    EXPECT_TRUE(state.m_bHasImage);
    EXPECT_FALSE(state.m_bDrawn);
    EXPECT_EQ(state.m_iWidth, 2);
    EXPECT_EQ(state.m_iHotX, 1);
    EXPECT_EQ(state.m_kPixels, pixels);
    const uint32_t serial = state.m_uiSerial;

    struct Bad {
        const char* what;
        const uint8_t* pixels;
        int32_t w, h, hotX, hotY;
    };
    const Bad refused[] = {
        {"no pixels", nullptr, 2, 2, 0, 0},
        {"no width", pixels.data(), 0, 2, 0, 0},
        {"negative height", pixels.data(), 2, -1, 0, 0},
        {"hot spot right of the image", pixels.data(), 2, 2, 2, 0},
        {"hot spot above the image", pixels.data(), 2, 2, 0, -1},
    };
    for (const Bad& bad : refused) {
        EXPECT_FALSE(Platform::SetColorCursor(bad.pixels, bad.w, bad.h, bad.hotX, bad.hotY)) << bad.what;
        EXPECT_EQ(state.m_uiSerial, serial) << bad.what;
        EXPECT_EQ(state.m_kPixels, pixels) << bad.what;
    }

    EXPECT_TRUE(Platform::ShowColorCursor(false));
    EXPECT_FALSE(state.m_bShown);
    EXPECT_TRUE(Platform::ShowColorCursor(true));
    EXPECT_TRUE(state.m_bShown);

    Platform::UseSystemCursor();
    EXPECT_FALSE(state.m_bHasImage);
    EXPECT_TRUE(state.m_kPixels.empty());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
