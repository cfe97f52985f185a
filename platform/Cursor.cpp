#include "platform/Cursor.h"

#include <SDL.h>

namespace Platform {

bool GetCursorPosition(int& x, int& y) {
    x = 0;
    y = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    SDL_GetGlobalMouseState(&x, &y);
    return true;
}

} // namespace Platform
