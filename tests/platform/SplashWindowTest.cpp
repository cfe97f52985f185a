#include "platform/Cursor.h"
#include "platform/Headless.h"
#include "platform/SplashWindow.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <string>

#include "tests/platform/PlatformTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

// Writes a w x h bitmap: key green with a red square in the middle.
std::string WriteBitmap(const CTestTempDir& temp, const std::string& name, int w, int h) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    EXPECT_NE(surface, nullptr) << SDL_GetError();
    if (surface == nullptr) return std::string();
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 255, 0));
    SDL_Rect square {w / 4, h / 4, w / 2, h / 2};
    SDL_FillRect(surface, &square, SDL_MapRGB(surface->format, 200, 20, 20));
    const std::string path = temp.File(name);
    EXPECT_EQ(SDL_SaveBMP(surface, path.c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(surface);
    return path;
}

TEST(SplashWindow, HeadlessLoadsTheBitmapButOpensNoWindow) {
    CScopedEnv headless("KRUNBALL_HEADLESS", "1");
    CTestTempDir temp;
    const std::string path = WriteBitmap(temp, "SplashEvergild.bmp", 64, 48);

    Platform::CSplashWindow splash;
    std::string error;
    ASSERT_TRUE(splash.Show(path, 0, 255, 0, &error)) << error;
    EXPECT_FALSE(splash.HasWindow());
    EXPECT_EQ(splash.GetWindowId(), 0u);
    EXPECT_EQ(splash.GetPath(), path);
    EXPECT_EQ(splash.GetWidth(), 64);
    EXPECT_EQ(splash.GetHeight(), 48);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);

    splash.Hide();
    EXPECT_EQ(splash.GetPath(), "");
}

TEST(SplashWindow, BitmapThatDoesNotLoadShowsNothing) {
    CScopedEnv headless("KRUNBALL_HEADLESS", "1");
    CTestTempDir temp;
    const std::string good = WriteBitmap(temp, "good.bmp", 8, 8);
    const std::string notBitmap = temp.Write("fake.bmp", "BM this is not a bitmap");
    for (const std::string& path : {temp.File("missing.bmp"), notBitmap, std::string()}) {
        Platform::CSplashWindow splash;
        ASSERT_TRUE(splash.Show(good, 0, 255, 0));
        std::string error;
        EXPECT_FALSE(splash.Show(path, 0, 255, 0, &error)) << path;
        EXPECT_NE(error, "");
        // The previous splash is gone too.
        EXPECT_EQ(splash.GetPath(), "");
        EXPECT_FALSE(splash.HasWindow());
    }
}

// With a display (here SDL's dummy video driver), the window opens at the
// bitmap's size, centred in the work area, and video is shut down again when
// the splash started it.
TEST(SplashWindow, WindowMatchesTheBitmapAndIsCentred) {
    CScopedEnv headless("KRUNBALL_HEADLESS", std::nullopt);
    CScopedEnv display("DISPLAY", ":0");
    CScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    ASSERT_FALSE(Platform::IsHeadless());
    CTestTempDir temp;
    const std::string path = WriteBitmap(temp, "SplashHoard.bmp", 120, 90);

    int x = -1;
    int y = -1;
    EXPECT_FALSE(Platform::GetCursorPosition(x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);

    for (bool videoAlreadyUp : {false, true}) {
        if (videoAlreadyUp) {
            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        }
        Platform::CSplashWindow splash;
        std::string error;
        ASSERT_TRUE(splash.Show(path, 0, 255, 0, &error)) << error;
        ASSERT_TRUE(splash.HasWindow());
        SDL_Window* window = SDL_GetWindowFromID(splash.GetWindowId());
        ASSERT_NE(window, nullptr);
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window, &w, &h);
        EXPECT_EQ(w, 120);
        EXPECT_EQ(h, 90);
        SDL_Rect area {};
        ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &area), 0);
        SDL_GetWindowPosition(window, &x, &y);
        EXPECT_EQ(x, area.x + (area.w - 120) / 2);
        EXPECT_EQ(y, area.y + (area.h - 90) / 2);
        EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_BORDERLESS, 0u);
        EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN, 0u);
        EXPECT_STREQ(SDL_GetWindowTitle(window), "Banner");
        EXPECT_TRUE(Platform::GetCursorPosition(x, y));

        splash.Hide();
        EXPECT_FALSE(splash.HasWindow());
        EXPECT_EQ(splash.GetPath(), "");
        // Video stays up only when someone else started it.
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO) != 0, videoAlreadyUp);
        if (videoAlreadyUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

} // namespace
