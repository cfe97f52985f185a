#include "game/App/WindowSetup.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Sdk/Data/DataTree.h"

namespace KR {

namespace {

// The display's own ramp, saved before the first change, and the window it
// was read from (by id: the window may be gone at process exit).
struct SSavedRamp {
    bool bSaved = false;
    uint32_t uWindowId = 0;
    std::array<uint16_t, 256> red{};
    std::array<uint16_t, 256> green{};
    std::array<uint16_t, 256> blue{};
};

SSavedRamp& GetSavedRamp() {
    static SSavedRamp s_ramp;
    return s_ramp;
}

void RestoreSavedRamp() {
    SSavedRamp& saved = GetSavedRamp();
    if (!saved.bSaved || (SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) == 0) return;
    SDL_Window* window = SDL_GetWindowFromID(saved.uWindowId);
    if (window != nullptr) SDL_SetWindowGammaRamp(window, saved.red.data(), saved.green.data(), saved.blue.data());
}

void RestoreAtExit() { RestoreSavedRamp(); }

} // namespace

float SelectWindowGamma(const Sdk::CDataTree* node, float cmdLineGamma) {
    float gamma = 0.0f;
    if (node != nullptr && node->HasChild("Gamma")) {
        gamma = node->GetChildFloat("Gamma", 0.0f);
        if (!std::isfinite(gamma)) gamma = 0.0f;
    }
    if (cmdLineGamma > 0.0f) gamma = cmdLineGamma;
    return gamma;
}

bool InitWindowProperties(const Sdk::CDataTree* node, float cmdLineGamma, void* window, std::string& title) {
    const float gamma = SelectWindowGamma(node, cmdLineGamma);
    if (node != nullptr) title = kWindowTitle;
    if (gamma > 0.0f) {
        static bool s_exitHook = false;
        if (!s_exitHook) {
            s_exitHook = true;
            std::atexit(&RestoreAtExit);
        }
        SetDisplayGamma(gamma, window);
    }
    return true;
}

void ReleaseWindowProperties(void* window) {
    SetDisplayGamma(0.0f, window);
}

std::array<uint16_t, 256> BuildGammaRamp(float gamma) {
    if (!(gamma >= 0.0f)) gamma = 0.0f; // NaN as well
    gamma = std::min(gamma, 1.0f);
    const double exponent = 1.0 - gamma;
    std::array<uint16_t, 256> ramp{};
    for (size_t i = 0; i < ramp.size(); ++i) {
        const double value = std::pow(static_cast<double>(i + 1) / 256.0, exponent) * 65535.0 + 0.5;
        ramp[i] = static_cast<uint16_t>(std::clamp(value, 0.0, 65535.0));
    }
    return ramp;
}

bool SetDisplayGamma(float gamma, void* window) {
    SDL_Window* sdlWindow = static_cast<SDL_Window*>(window);
    if (sdlWindow == nullptr) return false;
    SSavedRamp& saved = GetSavedRamp();
    if (!(gamma > 0.0f)) {
        if (!saved.bSaved) return true;
        RestoreSavedRamp();
        return true;
    }
    if (!saved.bSaved) {
        if (SDL_GetWindowGammaRamp(sdlWindow, saved.red.data(), saved.green.data(), saved.blue.data()) != 0) {
            return false;
        }
        saved.bSaved = true;
        saved.uWindowId = SDL_GetWindowID(sdlWindow);
    }
    const std::array<uint16_t, 256> ramp = BuildGammaRamp(gamma);
    return SDL_SetWindowGammaRamp(sdlWindow, ramp.data(), ramp.data(), ramp.data()) == 0;
}

} // namespace KR
