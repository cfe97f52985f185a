#pragma once
// Sdk::Win32::CBaseApp: the application window and its message pump. The name
// is kept for the classes built on it; the window system behind it is SDL2.
//
// Window: one borderless window of the application title (hidden when the
// program runs headless, see platform/Headless.h: SDL then uses its "dummy"
// video driver, and every code path runs the same). Pump: each frame update
// takes every event waiting in SDL's queue (events that arrive while the pump
// runs wait for the next one), turns each into a call of the matching handler
// of Sdk::CBaseApp, then runs the post-pump hook and ticks the frame clock.
//
// Event -> handler:
//   window close, quit event, app terminating -> RequestQuit (once per pump)
//   focus gained / lost                      -> OnActivate(true / false)
//   window resized                           -> ResizeAppWindow is not called (the
//                                               window size belongs to the game)
//   text input (each code point)             -> OnChar(code)
//   key down / key up                        -> OnKeyDown / OnKeyUp(scan code),
//                                               the DirectInput scan code of the key
//                                               (Sdk/Input/InputKey.h); repeats give
//                                               further key downs; Return, keypad
//                                               Enter, Backspace, Tab and Escape also
//                                               type their control character (13, 8,
//                                               9, 27) through OnChar after the key down
//   mouse button left / right / middle       -> OnMouseButtonDown / Up(1 / 2 / 4)
//   mouse motion                             -> OnMouseMove(x, y) in window pixels
//   mouse wheel                              -> OnMouseWheel(120 per notch, positive
//                                               away from the user)
//   SendCopyData                             -> OnCopyData(copy, size)
//   window destroyed (DestroyAppWindow)      -> OnDestroy
// A request to suspend the system is never granted (SDL offers no such query;
// the program never agrees to one).

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "Sdk/Main/BaseApp.h"

struct SDL_Window;
union SDL_Event;

namespace Sdk {
namespace Win32 {

class CBaseApp : public ::Sdk::CBaseApp {
    SDK_DECLARE_CLASS(CBaseApp)
public:
    CBaseApp();
    ~CBaseApp() override;

    // Stores the command-line text (when not null), the flag byte, the
    // instance handle and the show command; the previous instance handle and
    // the spare value are not used.
    virtual void Setup(int flag, void* instance, void* previousInstance, const char* commandLine,
                       int showCommand, intptr_t spare);

    // Creates the window (width x height, the current title). False, with
    // the error "Cannot create window", when SDL cannot make it. A window that
    // exists already is resized instead.
    virtual bool CreateAppWindow(int width, int height);
    // Sets the title, then creates the window.
    bool CreateAppWindow(const std::string& title, int width, int height) {
        SetTitle(title);
        return CreateAppWindow(width, height);
    }
    // Destroys the window (true when there is none). The window is then
    // closed: the frame update returns false. "Cannot destroy window" when
    // the window system went away under the window.
    virtual bool DestroyAppWindow();
    // Moves the window to (x, y) with the size; false without a window.
    bool MoveWindow(int x, int y, int width, int height);
    // Stores the title and shows it on the window.
    void SetTitle(const std::string& title) override;

    void* GetWindowHandle() const override { return m_pWindow; }
    SDL_Window* GetWindow() const { return m_pWindow; }
    void* GetInstanceHandle() const override { return m_pInstance; }
    const std::string& GetCommandLineText() const { return m_strCommandLine; }
    int GetShowCommand() const { return m_iShowCommand; }
    uint8_t GetAppFlag() const { return m_uAppFlag; }
    void SetAppFlag(uint8_t flag) { m_uAppFlag = flag; }

    // Extra SDL window flags for the next window (e.g. what the renderer needs).
    void SetWindowFlags(uint32_t flags) { m_uExtraWindowFlags = flags; }
    uint32_t GetWindowFlags() const { return m_uExtraWindowFlags; }
    int GetWindowWidth() const { return m_iWidth; }
    int GetWindowHeight() const { return m_iHeight; }

    // The frame update: PumpMessages, OnPostPump, TickFrameClock; false when
    // the window was closed, the end was requested or the clock's tick failed.
    bool FrameUpdate();
    // Handles every event waiting now. Returns the number handled.
    int PumpMessages();
    // Handles one SDL event (the pump's dispatch).
    void DispatchEvent(const SDL_Event& event);
    // True while the window is not closed and no end was requested.
    bool IsAppRunning() const { return !m_bWindowClosed && !m_bQuitRequested; }
    bool IsWindowClosed() const { return m_bWindowClosed; }

    // Posts a message of the program's own to the window (handed to
    // OnWindowMessage by a later pump). False when SDL cannot queue it.
    bool PostAppMessage(uint32_t message, uint64_t wParam = 0, int64_t lParam = 0);
    // Sends a copy of the data to this application's window: a later pump
    // calls OnCopyData with it. Another process cannot be reached on this
    // platform. False for a null block or when the event cannot be queued.
    bool SendCopyData(const void* data, size_t size);

protected:
    // Ticks the frame clock of the application; true without a clock.
    virtual bool TickFrameClock() { return true; }
    // Clears the closed and quit marks (a new Init starts running again).
    void ResetRunState();
    // Starts SDL's video (with the dummy driver when headless); false when
    // even SDL's event queue cannot start.
    bool InitPlatform();

private:
    SDL_Window* m_pWindow = nullptr;
    void* m_pInstance = nullptr;
    std::string m_strCommandLine;
    int m_iShowCommand = 0;
    uint8_t m_uAppFlag = 0;
    uint32_t m_uExtraWindowFlags = 0;
    int m_iWidth = 0;
    int m_iHeight = 0;
    bool m_bWindowClosed = false;
    bool m_bQuitThisPump = false;
    uint32_t m_uInitFlags = 0; // SDL subsystems this object started
    std::deque<std::vector<uint8_t>> m_copyData;
};

// The process-wide system object: made by the application's CreateSystemObject.
class CSystem {
public:
    CSystem();
    ~CSystem();
    CSystem(const CSystem&) = delete;
    CSystem& operator=(const CSystem&) = delete;

    static CSystem* GetInstance() { return s_pInstance; }
    // Ends the process with the code through the run-time library's exit.
    [[noreturn]] void Exit(int code);

private:
    static CSystem* s_pInstance;
};

} // namespace Win32

// Reports program faults: while it exists, an escaping exception or an
// abnormal end is written as an error through the message output before the
// process ends.
class CErrorReporter {
public:
    CErrorReporter();
    ~CErrorReporter();
    CErrorReporter(const CErrorReporter&) = delete;
    CErrorReporter& operator=(const CErrorReporter&) = delete;

    static CErrorReporter* GetInstance() { return s_pInstance; }
    // Writes an error through the message output.
    void Report(const std::string& text);

private:
    static CErrorReporter* s_pInstance;
    void (*m_pPreviousTerminate)() = nullptr;
};

} // namespace Sdk
