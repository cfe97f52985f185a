#include "Sdk/Main/BaseAppWin32.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Input/InputKey.h"
#include "platform/Headless.h"

namespace Sdk {
namespace Win32 {

SDK_IMPLEMENT_CLASS(CBaseApp, "CBaseApp", &::Sdk::CBaseApp::GetClassDesc())

namespace {

// The two event types of the program's own messages (registered once).
struct SUserEvents {
    uint32_t appMessage = 0;
    uint32_t copyData = 0;
};

const SUserEvents& UserEvents() {
    static const SUserEvents s_events = [] {
        SUserEvents events;
        const uint32_t first = SDL_RegisterEvents(2);
        if (first != static_cast<uint32_t>(-1)) {
            events.appMessage = first;
            events.copyData = first + 1;
        }
        return events;
    }();
    return s_events;
}

// Decodes UTF-8 text into code points (a broken sequence gives U+FFFD).
template <class F>
void ForEachCodePoint(const char* text, F&& f) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        unsigned int c = *p++;
        int extra = 0;
        if (c >= 0xF8) { f(0xFFFDu); continue; }
        if (c >= 0xF0) { c &= 0x07; extra = 3; }
        else if (c >= 0xE0) { c &= 0x0F; extra = 2; }
        else if (c >= 0xC0) { c &= 0x1F; extra = 1; }
        else if (c >= 0x80) { f(0xFFFDu); continue; }
        bool broken = false;
        for (int i = 0; i < extra; ++i) {
            if ((*p & 0xC0) != 0x80) { broken = true; break; }
            c = (c << 6) | (*p++ & 0x3F);
        }
        f(broken ? 0xFFFDu : c);
    }
}

bool IsValidUtf8(const std::string& text) {
    bool valid = true;
    ForEachCodePoint(text.c_str(), [&valid](unsigned int c) {
        if (c == 0xFFFDu) valid = false;
    });
    return valid;
}

// The title as SDL wants it (UTF-8): text that is not UTF-8 is taken as
// Latin-1, the code page the original titles were written in.
std::string TitleForWindow(const std::string& title) {
    if (IsValidUtf8(title)) return title;
    std::string out;
    for (unsigned char c : title) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

int MouseButtonOf(uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return ::Sdk::CBaseApp::MOUSE_BUTTON_LEFT;
    case SDL_BUTTON_RIGHT: return ::Sdk::CBaseApp::MOUSE_BUTTON_RIGHT;
    case SDL_BUTTON_MIDDLE: return ::Sdk::CBaseApp::MOUSE_BUTTON_MIDDLE;
    default: return 0;
    }
}

// The control character a key types (as the original window system's
// translation gave it), or 0.
unsigned int ControlCharOf(SDL_Scancode scancode) {
    switch (scancode) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return 13;
    case SDL_SCANCODE_BACKSPACE: return 8;
    case SDL_SCANCODE_TAB: return 9;
    case SDL_SCANCODE_ESCAPE: return 27;
    default: return 0;
    }
}

} // namespace

CBaseApp::CBaseApp() = default;

CBaseApp::~CBaseApp() {
    if (m_pWindow) SDL_DestroyWindow(m_pWindow);
    m_pWindow = nullptr;
    if (m_uInitFlags) SDL_QuitSubSystem(m_uInitFlags);
}

void CBaseApp::Setup(int flag, void* instance, void* /*previousInstance*/, const char* commandLine,
                     int showCommand, intptr_t /*spare*/) {
    if (commandLine) m_strCommandLine = commandLine;
    m_uAppFlag = static_cast<uint8_t>(flag);
    m_pInstance = instance;
    m_iShowCommand = showCommand;
}

bool CBaseApp::InitPlatform() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (Platform::IsHeadless()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        m_uInitFlags |= SDL_INIT_VIDEO;
        return true;
    }
    // No display at all: keep the event queue so the pump still runs.
    SDK_LOG_CURRENT().Printf("SDL video unavailable : %s", SDL_GetError());
    if (SDL_WasInit(SDL_INIT_EVENTS)) return true;
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) {
        m_uInitFlags |= SDL_INIT_EVENTS;
        return true;
    }
    return false;
}

bool CBaseApp::CreateAppWindow(int width, int height) {
    if (m_pWindow) return MoveWindow(0, 0, width, height);
    if (!InitPlatform() || !SDL_WasInit(SDL_INIT_VIDEO)) {
        SetLastSystemError(SDL_GetError());
        SDK_ERROR("Cannot create window");
        return false;
    }
    uint32_t flags = SDL_WINDOW_BORDERLESS | m_uExtraWindowFlags;
    flags |= Platform::IsHeadless() ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    m_pWindow = SDL_CreateWindow(TitleForWindow(m_strTitle).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 width, height, flags);
    if (!m_pWindow) {
        SetLastSystemError(SDL_GetError());
        SDK_ERROR("Cannot create window");
        return false;
    }
    m_iWidth = width;
    m_iHeight = height;
    m_bWindowClosed = false;
    return true;
}

bool CBaseApp::DestroyAppWindow() {
    if (!m_pWindow) return true;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // The video system is gone: the window died with it.
        m_pWindow = nullptr;
        SDK_ERROR("Cannot destroy window");
        return false;
    }
    SDL_DestroyWindow(m_pWindow);
    m_pWindow = nullptr;
    m_bWindowClosed = true;
    OnDestroy();
    return true;
}

bool CBaseApp::MoveWindow(int x, int y, int width, int height) {
    if (!m_pWindow) return false;
    SDL_SetWindowSize(m_pWindow, width, height);
    SDL_SetWindowPosition(m_pWindow, x, y);
    m_iWidth = width;
    m_iHeight = height;
    return true;
}

void CBaseApp::SetTitle(const std::string& title) {
    ::Sdk::CBaseApp::SetTitle(title);
    if (m_pWindow) SDL_SetWindowTitle(m_pWindow, TitleForWindow(m_strTitle).c_str());
}

void CBaseApp::ResetRunState() {
    m_bWindowClosed = false;
    m_bQuitRequested = false;
}

bool CBaseApp::FrameUpdate() {
    PumpMessages();
    OnPostPump();
    const bool ticked = TickFrameClock();
    return ticked && IsAppRunning();
}

int CBaseApp::PumpMessages() {
    if (!InitPlatform()) return 0;
    OnPrePump();
    m_bQuitThisPump = false;
    SDL_PumpEvents();
    // Only the events waiting now: what the handlers post waits for the next pump.
    const int pending = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    int handled = 0;
    SDL_Event event;
    for (int i = 0; i < pending; ++i) {
        if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1) break;
        DispatchEvent(event);
        ++handled;
    }
    return handled;
}

void CBaseApp::DispatchEvent(const SDL_Event& event) {
    const SUserEvents& user = UserEvents();
    CWindowMessage message;
    message.message = event.type;
    message.sdlEvent = &event;
    if (user.appMessage != 0 && event.type == user.appMessage) {
        message.message = static_cast<uint32_t>(event.user.code);
        message.wParam = reinterpret_cast<uintptr_t>(event.user.data1);
        message.lParam = static_cast<int64_t>(reinterpret_cast<intptr_t>(event.user.data2));
        message.sdlEvent = nullptr;
        OnWindowMessage(message);
        return;
    }
    if (OnWindowMessage(message)) return;

    auto requestQuit = [this] {
        if (m_bQuitThisPump) return;
        m_bQuitThisPump = true;
        RequestQuit();
    };

    switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        requestQuit();
        break;
    case SDL_WINDOWEVENT:
        if (m_pWindow && event.window.windowID != SDL_GetWindowID(m_pWindow)) break;
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: requestQuit(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: OnActivate(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: OnActivate(false); break;
        default: break;
        }
        break;
    case SDL_TEXTINPUT:
        ForEachCodePoint(event.text.text, [this](unsigned int code) { OnChar(code); });
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const int scanCode = SdlScancodeToScanCode(event.key.keysym.scancode);
        if (event.type == SDL_KEYDOWN) {
            if (scanCode != 0) OnKeyDown(static_cast<unsigned int>(scanCode));
            if (const unsigned int c = ControlCharOf(event.key.keysym.scancode)) OnChar(c);
        } else if (scanCode != 0) {
            OnKeyUp(static_cast<unsigned int>(scanCode));
        }
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int button = MouseButtonOf(event.button.button);
        if (button == 0) break;
        if (event.type == SDL_MOUSEBUTTONDOWN) OnMouseButtonDown(button);
        else OnMouseButtonUp(button);
        break;
    }
    case SDL_MOUSEMOTION:
        OnMouseMove(event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEWHEEL: {
        int delta = event.wheel.y * kWheelDelta;
        if (delta == 0 && event.wheel.preciseY != 0.0f)
            delta = static_cast<int>(std::lround(event.wheel.preciseY * kWheelDelta));
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
        if (delta != 0) OnMouseWheel(delta);
        break;
    }
    default:
        if (user.copyData != 0 && event.type == user.copyData && !m_copyData.empty()) {
            std::vector<uint8_t> data = std::move(m_copyData.front());
            m_copyData.pop_front();
            OnCopyData(data.data(), data.size());
        }
        break;
    }
}

bool CBaseApp::PostAppMessage(uint32_t message, uint64_t wParam, int64_t lParam) {
    if (!InitPlatform()) return false;
    const SUserEvents& user = UserEvents();
    if (user.appMessage == 0) return false;
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = user.appMessage;
    event.user.code = static_cast<int32_t>(message);
    event.user.data1 = reinterpret_cast<void*>(static_cast<uintptr_t>(wParam));
    event.user.data2 = reinterpret_cast<void*>(static_cast<intptr_t>(lParam));
    return SDL_PushEvent(&event) == 1;
}

bool CBaseApp::SendCopyData(const void* data, size_t size) {
    if (data == nullptr && size != 0) return false;
    if (!InitPlatform()) return false;
    const SUserEvents& user = UserEvents();
    if (user.copyData == 0) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    m_copyData.emplace_back(bytes, bytes + size);
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = user.copyData;
    if (SDL_PushEvent(&event) != 1) {
        m_copyData.pop_back();
        return false;
    }
    return true;
}

// ------------------------------------------------------------ CSystem

CSystem* CSystem::s_pInstance = nullptr;

CSystem::CSystem() {
    if (s_pInstance == nullptr) s_pInstance = this;
}

CSystem::~CSystem() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

void CSystem::Exit(int code) {
    std::exit(code);
}

} // namespace Win32

// ------------------------------------------------------------ CErrorReporter

CErrorReporter* CErrorReporter::s_pInstance = nullptr;

namespace {

void ReportTermination() {
    std::string text = "Abnormal program termination";
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            text = std::string("Unhandled exception : ") + e.what();
        } catch (...) {
            text = "Unhandled exception";
        }
    }
    if (CErrorReporter* reporter = CErrorReporter::GetInstance()) reporter->Report(text);
    std::abort();
}

} // namespace

CErrorReporter::CErrorReporter() {
    if (s_pInstance == nullptr) {
        s_pInstance = this;
        m_pPreviousTerminate = std::set_terminate(&ReportTermination);
    }
}

CErrorReporter::~CErrorReporter() {
    if (s_pInstance == this) {
        std::set_terminate(m_pPreviousTerminate);
        s_pInstance = nullptr;
    }
}

void CErrorReporter::Report(const std::string& text) {
    SDK_ERROR(text);
}

} // namespace Sdk
