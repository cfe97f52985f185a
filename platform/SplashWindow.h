#pragma once
// The splash: a borderless window showing one bitmap, centred on the desktop's
// work area, while the game starts. Pixels of the colour key are cut out of the
// window where the window system supports shaped windows; elsewhere the
// bitmap is shown whole. Nothing is shown when headless (Platform::IsHeadless),
// though the bitmap is still loaded and checked.
//
// Call from the thread that runs SDL video (the main thread).

#include <cstdint>
#include <string>

struct SDL_Surface;
struct SDL_Window;

namespace Platform {

class CSplashWindow {
public:
    CSplashWindow() = default;
    ~CSplashWindow();
    CSplashWindow(const CSplashWindow&) = delete;
    CSplashWindow& operator=(const CSplashWindow&) = delete;

    // Loads the Windows bitmap at path, applies the colour key (red, green,
    // blue; all 0 means no key), opens the window at the bitmap's size and
    // draws it. A splash already shown is hidden first. Initialises SDL video
    // when nobody has (and quits it again on Hide). True when the bitmap loaded
    // and, unless headless, the window opened; false with a text in errorOut
    // (when given) otherwise, with nothing shown. An empty path shows nothing
    // and returns false.
    bool Show(const std::string& path, uint8_t red, uint8_t green, uint8_t blue, std::string* errorOut = nullptr);

    // Closes the window, frees the bitmap and empties the path.
    void Hide();

    // Draws the bitmap into the window again (for an exposed window).
    void Redraw();

    // The image path shown (also when headless); empty when none.
    const std::string& GetPath() const { return m_path; }
    bool HasWindow() const { return m_window != nullptr; }
    // SDL window id, so that the event loop can tell the splash's events
    // apart; 0 without a window.
    uint32_t GetWindowId() const;
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

private:
    std::string m_path;
    SDL_Window* m_window = nullptr;
    SDL_Surface* m_image = nullptr;
    int m_width = 0;
    int m_height = 0;
    uint32_t m_keyColour = 0; // red + 256 * green + 65536 * blue
    bool m_ownsVideo = false;
};

} // namespace Platform
