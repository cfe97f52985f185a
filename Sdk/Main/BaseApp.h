#pragma once
// Sdk::CBaseApp: the platform-independent root of the application object.
// There is one application per process: the object registers itself in the
// process-wide instance slot while it lives. It declares the run-loop
// operations and the window event handlers (all empty here); the window layer
// (Sdk::Win32::CBaseApp) calls the handlers from its message pump and the
// application classes above it (Sdk::CApp, Sdk::CGame, the game) give them
// their bodies.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Sdk/Common/ClassDesc.h"

namespace Sdk {

// One message of the application window as the window-message signal sees it:
// either an SDL event (sdlEvent set; message is the SDL event type) or a
// message posted by the program itself (PostAppMessage; sdlEvent null).
struct CWindowMessage {
    uint32_t message = 0;
    uint64_t wParam = 0;
    int64_t lParam = 0;
    const void* sdlEvent = nullptr; // const SDL_Event*
};

class CBaseApp {
    SDK_DECLARE_ROOT_CLASS(CBaseApp)
public:
    // Mouse buttons as the button handlers receive them.
    enum EMouseButton : int { MOUSE_BUTTON_LEFT = 1, MOUSE_BUTTON_RIGHT = 2, MOUSE_BUTTON_MIDDLE = 4 };
    // Wheel delta of one notch.
    static constexpr int kWheelDelta = 120;

    CBaseApp();
    virtual ~CBaseApp();
    CBaseApp(const CBaseApp&) = delete;
    CBaseApp& operator=(const CBaseApp&) = delete;

    // The process-wide instance slot: the application object, or null. The
    // first application constructed takes the slot; its destructor clears it.
    static CBaseApp* GetInstance() { return s_pInstance; }
    static CBaseApp*& GetInstanceRef() { return s_pInstance; }

    // Run loop.
    virtual bool Init() { return true; }
    virtual bool Update() { return false; }
    virtual void Release() {}
    virtual bool IsRestartRequested() { return m_bRestartRequested; }
    void SetRestartRequested(bool restart) { m_bRestartRequested = restart; }

    // Window events (called on the main thread by the message pump).
    virtual void OnChar(unsigned int /*code*/) {}
    virtual void OnKeyUp(unsigned int /*key*/) {}
    virtual void OnKeyDown(unsigned int /*key*/) {}
    virtual void OnMouseWheel(int /*delta*/) {}
    virtual void OnMouseMove(int /*x*/, int /*y*/) {}
    virtual void OnMouseButtonUp(int /*button*/) {}
    virtual void OnMouseButtonDown(int /*button*/) {}
    virtual void OnCopyData(const void* /*data*/, size_t /*size*/) {}
    virtual void OnActivate(bool /*active*/) {}
    virtual void OnSuspend(bool /*suspend*/) {}
    virtual void OnIdle() {}
    virtual bool ResizeAppWindow(int /*width*/, int /*height*/) { return true; }
    // Run before and after every message pump.
    virtual void OnPrePump() {}
    virtual void OnPostPump() {}
    virtual void OnDestroy() {}
    // A message of the window before its handler runs; true stops its handling.
    virtual bool OnWindowMessage(const CWindowMessage& /*message*/) { return false; }

    // The end of the application was asked for (window closed, session end,
    // quit event). The base marks the application as quitting: the frame
    // update then returns false.
    virtual void RequestQuit() { m_bQuitRequested = true; }
    bool IsQuitRequested() const { return m_bQuitRequested; }
    void ClearQuitRequest() { m_bQuitRequested = false; }

    virtual void* GetWindowHandle() const { return nullptr; }
    virtual void* GetInstanceHandle() const { return nullptr; }

    const std::string& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const std::string& title) { m_strTitle = title; }

protected:
    std::string m_strTitle;
    bool m_bRestartRequested = false;
    bool m_bQuitRequested = false;

private:
    static CBaseApp* s_pInstance;
};

} // namespace Sdk
