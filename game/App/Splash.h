#pragma once
// KR::CSplash: the splash shown while the game systems initialise, one
// process-wide instance (GetInstance), empty until Open.
//
// Open (bitmap path, colour key red, green, blue): shows the Windows bitmap
// in a borderless window centred on the desktop; pixels of the colour key
// (red + 256 x green + 65536 x blue, 0: no key) are see-through where the
// window system allows it. An empty path does nothing; a bitmap that cannot
// be loaded shows nothing and the start goes on. Close hides it and empties
// the path. The start-up opens "Data/SplashEvergild.bmp" with the key
// (0, 255, 0) before the first game system and closes it after the last.

#include <cstdint>
#include <string>

#include "platform/SplashWindow.h"

namespace KR {

inline constexpr const char* kSplashEvergild = "Data/SplashEvergild.bmp";
inline constexpr const char* kSplashHoard = "Data/SplashHoard.bmp";

class CSplash {
public:
    static constexpr const char* kClassName = "KR_SPLASH";

    CSplash() = default;
    ~CSplash() = default;
    CSplash(const CSplash&) = delete;
    CSplash& operator=(const CSplash&) = delete;

    static CSplash& GetInstance();

    void Open(const std::string& path, uint8_t red, uint8_t green, uint8_t blue);
    void Close();
    // Draws the bitmap again (the window was exposed).
    void Redraw() { m_window.Redraw(); }

    // The path shown; empty when none.
    const std::string& GetPath() const { return m_strPath; }
    bool IsShown() const { return m_window.HasWindow(); }
    int GetWidth() const { return m_window.GetWidth(); }
    int GetHeight() const { return m_window.GetHeight(); }
    // SDL id of the splash window (0 without a window), so the event loop
    // can tell its events apart.
    uint32_t GetWindowId() const { return m_window.GetWindowId(); }

private:
    std::string m_strPath;
    Platform::CSplashWindow m_window;
};

} // namespace KR
