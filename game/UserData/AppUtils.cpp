#include "game/UserData/AppUtils.h"

#include <cstdint>

#include <SDL.h>

#include "Gfx/PipelineMath.h"
#include "Sdk/Common/Output.h"
#include "engine3d/dx9renderer/PrDX9RenderTarget.h"
#include "engine3d/main/PrCamera.h"
#include "game/App/Game.h"
#include "game/UserData/Options.h"
#include "game/UserData/UserData.h"
#include "game/UserData/VideoMode.h"
#include "platform/Process.h"
#include "platform/Shell.h"

namespace KR {

namespace {

constexpr size_t kMaxCommandLine = 1023;

} // namespace

std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (const char c : commandLine) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

bool RunProcess(const std::string& commandLine, bool /*minimise*/, bool wait) {
    if (commandLine.size() > kMaxCommandLine) {
        SDK_WARNING("Command line too long");
        return false;
    }
    const std::vector<std::string> words = SplitCommandLine(commandLine);
    if (words.empty()) return !wait;
    const std::vector<std::string> args(words.begin() + 1, words.end());
    const bool started = Platform::SpawnProcess(words.front(), args, wait);
    return wait ? started : true;
}

bool OpenUrl(const std::string& url, const std::string& /*browser*/, bool /*kiosk*/) {
    std::string error;
    if (!Platform::IsOpenableUrl(url)) {
        SDK_WARNING("Refused to open address : " + url);
        return false;
    }
    // The shell's open always counted as done, whatever the handler answered.
    Platform::OpenUrl(url, error);
    return true;
}

std::string ToUtf8(const std::wstring& text) {
    std::string out;
    for (const wchar_t wc : text) {
        const auto c = static_cast<uint32_t>(wc);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::string();
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::wstring FromUtf8(const std::string& text) {
    std::wstring out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        uint32_t c = 0;
        if (lead < 0x80) {
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            c = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            c = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            c = lead & 0x07;
        } else {
            return std::wstring();
        }
        if (extra > 0 && i + static_cast<size_t>(extra) >= text.size()) return std::wstring();
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) return std::wstring();
            c = (c << 6) | (next & 0x3F);
        }
        static constexpr uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        if (c < kMinimum[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::wstring();
        out += static_cast<wchar_t>(c);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

bool SetCameraAspect(PrCamera* camera, float aspect, int32_t keepHorizontal) {
    if (camera == nullptr) return false;
    PrFrustum frustum = camera->GetViewFrustum();
    if (keepHorizontal == 1) {
        const float right = frustum.m_fRight;
        frustum.m_fLeft = -right;
        frustum.m_fTop = right / aspect;
        frustum.m_fBottom = -right / aspect;
    } else {
        const float top = frustum.m_fTop;
        frustum.m_fBottom = -top;
        frustum.m_fLeft = -top * aspect;
        frustum.m_fRight = top * aspect;
    }
    Gfx::SetFrustumClamped(camera, frustum);
    return true;
}

float ComputeScreenAspect(const C3DVideoMode* mode, const PrDX9RenderTarget* target, bool desktopRatio,
                          int32_t desktopWidth, int32_t desktopHeight) {
    constexpr float kFallback = 1.3333334f;
    const float modeAspect = mode != nullptr && mode->iHeight > 0
                                 ? static_cast<float>(mode->iWidth) / static_cast<float>(mode->iHeight)
                                 : kFallback;
    float targetAspect = modeAspect;
    if (target != nullptr)
        targetAspect = target->GetHeight() == 0 ? kFallback
                                                : static_cast<float>(target->GetWidth()) / static_cast<float>(target->GetHeight());
    const float share = targetAspect / modeAspect;
    if (desktopRatio && mode != nullptr && mode->bFullscreen) {
        const float desktop = desktopWidth > 0 && desktopHeight > 0
                                  ? static_cast<float>(desktopWidth) / static_cast<float>(desktopHeight)
                                  : kFallback;
        return share * desktop;
    }
    return modeAspect * share;
}

void FitCameraToScreen(PrCamera* camera, const PrDX9RenderTarget* target, int32_t keepHorizontal) {
    CGame* game = CGame::GetInstance();
    const CUserData* user = game ? game->GetUserData() : nullptr;
    const COptions* options = user ? user->GetOptions() : nullptr;
    const C3DVideoMode* mode = options ? options->GetCurrentVideoMode() : nullptr;
    const bool desktopRatio = game != nullptr && game->GetRenderer() != nullptr;
    int32_t desktopWidth = 0, desktopHeight = 0;
    SDL_DisplayMode desktop;
    if (desktopRatio && SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        desktopWidth = desktop.w;
        desktopHeight = desktop.h;
    }
    SetCameraAspect(camera, ComputeScreenAspect(mode, target, desktopRatio, desktopWidth, desktopHeight), keepHorizontal);
}

} // namespace KR
