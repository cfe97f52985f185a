#include "platform/SplashWindow.h"

#include "platform/Error.h"

#include "platform/Headless.h"

#include <SDL.h>
#include <SDL_shape.h>

namespace Platform {

namespace {

// The window: shaped by the colour key when the key is set and the window
// system can shape windows, a plain borderless window otherwise.
SDL_Window* CreateSplashWindow(SDL_Surface* image, uint32_t keyColour, int x, int y) {
    const Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_HIDDEN;
    if (keyColour != 0) {
        SDL_Window* shaped = SDL_CreateShapedWindow("Banner", 0, 0, static_cast<unsigned>(image->w),
                                                    static_cast<unsigned>(image->h), flags);
        if (shaped != nullptr) {
            SDL_WindowShapeMode mode {};
            mode.mode = ShapeModeColorKey;
            mode.parameters.colorKey = SDL_Color {static_cast<Uint8>(keyColour & 0xFF),
                                                  static_cast<Uint8>((keyColour >> 8) & 0xFF),
                                                  static_cast<Uint8>((keyColour >> 16) & 0xFF), 0xFF};
            if (SDL_SetWindowShape(shaped, image, &mode) == 0) {
                SDL_SetWindowPosition(shaped, x, y);
                return shaped;
            }
            SDL_DestroyWindow(shaped);
        }
    }
    return SDL_CreateWindow("Banner", x, y, image->w, image->h, flags);
}

// The window's drawing surface in plain memory. SDL may otherwise back window
// surfaces with a texture, which rebuilds the window and loses its shape.
SDL_Surface* GetPlainWindowSurface(SDL_Window* window) {
    const char* old = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    const bool hadHint = old != nullptr;
    const std::string saved = hadHint ? old : "";
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (hadHint) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, saved.c_str());
    } else {
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    }
    return surface;
}

} // namespace

CSplashWindow::~CSplashWindow() {
    Hide();
}

bool CSplashWindow::Show(const std::string& path, uint8_t red, uint8_t green, uint8_t blue, std::string* errorOut) {
    Hide();
    if (path.empty()) {
        SetError(errorOut, "No splash image given");
        return false;
    }

    SDL_Surface* image = SDL_LoadBMP(path.c_str());
    if (image == nullptr) {
        SetError(errorOut, "Could not load splash image '" + path + "': " + SDL_GetError());
        return false;
    }
    if (image->w <= 0 || image->h <= 0) {
        SDL_FreeSurface(image);
        SetError(errorOut, "Splash image '" + path + "' has no size");
        return false;
    }
    uint32_t keyColour = red + 256u * green + 65536u * blue;
    if (keyColour != 0) SDL_SetColorKey(image, SDL_TRUE, SDL_MapRGB(image->format, red, green, blue));

    if (IsHeadless()) {
        m_path = path;
        m_width = image->w;
        m_height = image->h;
        SDL_FreeSurface(image);
        return true;
    }

    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            SetError(errorOut, std::string("Could not start video for the splash: ") + SDL_GetError());
            SDL_FreeSurface(image);
            return false;
        }
        m_ownsVideo = true;
    }

    // Centred in the work area of the first display (the desktop less panels).
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    SDL_Rect area {};
    if (SDL_GetDisplayUsableBounds(0, &area) == 0 && area.w > 0 && area.h > 0) {
        x = area.x + (area.w - image->w) / 2;
        y = area.y + (area.h - image->h) / 2;
    }

    m_window = CreateSplashWindow(image, keyColour, x, y);
    if (m_window == nullptr) {
        SetError(errorOut, std::string("Could not open the splash window: ") + SDL_GetError());
        SDL_FreeSurface(image);
        Hide();
        return false;
    }
    m_image = image;
    m_path = path;
    m_width = image->w;
    m_height = image->h;
    m_keyColour = keyColour;

    SDL_ShowWindow(m_window);
    SDL_PumpEvents();
    Redraw();
    return true;
}

void CSplashWindow::Redraw() {
    if (m_window == nullptr || m_image == nullptr) return;
    SDL_Surface* target = GetPlainWindowSurface(m_window);
    if (target == nullptr) return;
    // Cut-out pixels keep the key colour, so that a window that could not be
    // shaped shows the bitmap exactly as it is.
    SDL_FillRect(target, nullptr,
                 SDL_MapRGB(target->format, m_keyColour & 0xFF, (m_keyColour >> 8) & 0xFF, (m_keyColour >> 16) & 0xFF));
    SDL_BlitSurface(m_image, nullptr, target, nullptr);
    SDL_UpdateWindowSurface(m_window);
}

uint32_t CSplashWindow::GetWindowId() const {
    return m_window != nullptr ? SDL_GetWindowID(m_window) : 0;
}

void CSplashWindow::Hide() {
    if (m_window != nullptr) {
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
    }
    if (m_image != nullptr) {
        SDL_FreeSurface(m_image);
        m_image = nullptr;
    }
    if (m_ownsVideo) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_ownsVideo = false;
    }
    m_path.clear();
    m_width = 0;
    m_height = 0;
    m_keyColour = 0;
}

} // namespace Platform
