#include "Sdk/Utility/Clipboard.h"

#include <SDL.h>

namespace Sdk {

namespace {

bool CanUseClipboard(const void* window) {
    return window != nullptr && SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

} // namespace

bool CClipboard::SetText(const std::string& text) {
    if (!CanUseClipboard(m_pWindow)) return false;
    return SDL_SetClipboardText(text.c_str()) == 0;
}

bool CClipboard::GetText(std::string& out) {
    out.clear();
    if (!CanUseClipboard(m_pWindow) || !SDL_HasClipboardText()) return false;
    char* text = SDL_GetClipboardText();
    if (!text) return false;
    out = text;
    SDL_free(text);
    return true;
}

} // namespace Sdk
