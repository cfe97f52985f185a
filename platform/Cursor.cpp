#include "platform/Cursor.h"

#include <SDL.h>

#include <cstring>

namespace Platform {

bool GetCursorPosition(int& x, int& y) {
    x = 0;
    y = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    SDL_GetGlobalMouseState(&x, &y);
    return true;
}

namespace {

SColorCursorState& CursorState() {
    static SColorCursorState state;
    return state;
}

// The SDL cursor made from the current image (null headless or without one).
SDL_Cursor*& SdlColorCursor() {
    static SDL_Cursor* cursor = nullptr;
    return cursor;
}

// SDL video runs on a driver that draws a mouse cursor.
bool WindowSystemDrawsCursor() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return false;
    return std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
}

void FreeSdlColorCursor() {
    SDL_Cursor*& cursor = SdlColorCursor();
    if (cursor == nullptr) return;
    // The current cursor goes back to the default before it is freed.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        if (SDL_GetCursor() == cursor) SDL_SetCursor(SDL_GetDefaultCursor());
        SDL_FreeCursor(cursor);
    }
    cursor = nullptr;
}

} // namespace

bool SetColorCursor(const uint8_t* pixels, int32_t width, int32_t height, int32_t hotX, int32_t hotY) {
    if (pixels == nullptr || width <= 0 || height <= 0) return false;
    if (hotX < 0 || hotY < 0 || hotX >= width || hotY >= height) return false;
    SColorCursorState& state = CursorState();
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    bool drawn = false;
    if (WindowSystemDrawsCursor()) {
        // ARGB8888 is blue, green, red, alpha in memory on this byte order.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels), width, height, 32,
                                                                  width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (surface == nullptr) return false;
        SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hotX, hotY);
        SDL_FreeSurface(surface);
        if (cursor == nullptr) return false;
        SDL_SetCursor(cursor);
        SDL_Cursor* previous = SdlColorCursor();
        SdlColorCursor() = cursor;
        if (previous != nullptr) SDL_FreeCursor(previous);
        drawn = true;
    } else {
        FreeSdlColorCursor();
    }
    state.m_bHasImage = true;
    state.m_bDrawn = drawn;
    state.m_iWidth = width;
    state.m_iHeight = height;
    state.m_iHotX = hotX;
    state.m_iHotY = hotY;
    state.m_kPixels.assign(pixels, pixels + bytes);
    ++state.m_uiSerial;
    return true;
}

bool ShowColorCursor(bool show) {
    CursorState().m_bShown = show;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    return true;
}

void UseSystemCursor() {
    FreeSdlColorCursor();
    SColorCursorState& state = CursorState();
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_SetCursor(SDL_GetDefaultCursor());
    state.m_bHasImage = false;
    state.m_bDrawn = false;
    state.m_iWidth = state.m_iHeight = 0;
    state.m_iHotX = state.m_iHotY = 0;
    state.m_kPixels.clear();
}

const SColorCursorState& GetColorCursorState() { return CursorState(); }

} // namespace Platform
