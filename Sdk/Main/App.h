#pragma once
// Sdk::CApp: the application's run loop and its services.
//
// Run = Setup, Loop, Shutdown. Loop = repeat { if Init() then while Update()
// repeat; Release() } while IsRestartRequested(), so a restart tears every
// service down and builds it again inside the same process.
//
// Init creates the data file system, then calls, stopping at the first false:
//   CreateSystemObject, PrepareInit, SetUpHeap, CreateErrorReporter,
//   InitFileSystems, InitLog, CreateOutput, CreateFrameClock, FinishInit.
// Release calls, in this order:
//   ReleaseCommandLine, ReleaseFileSystems, ReleaseFrameClock, ReleaseOutput,
//   ReleaseErrorReporter, ReleaseLog, ReleaseHeap, ReleaseSystemObject,
//   DestroyAppWindow, then clears the service pointers.
// Every step is virtual; a game overrides the ones it supplies. Update is
// the window layer's frame update (pump, post-pump hook, frame-clock tick).

#include <cstdint>
#include <memory>
#include <string>

#include "Sdk/Common/Signal.h"
#include "Sdk/Main/BaseAppWin32.h"
#include "Sdk/Main/FrameClock.h"

namespace Sdk {

class CLog;
class COutput;
class CFileSystem;

class CApp : public Win32::CBaseApp {
    SDK_DECLARE_CLASS(CApp)
public:
    // The window-message signal: each slot gets every window message before
    // its handler; a slot returns true when it handled the message, which
    // then goes no further.
    using WindowMessageSignal = CSignal1<bool, const CWindowMessage&>;
    using WindowMessageSlot = CSlot1<bool, const CWindowMessage&>;

    CApp();
    ~CApp() override;

    // Setup with the six values, Loop, Shutdown. Returns 0.
    int Run(int flag, void* instance, void* previousInstance, const char* commandLine, int showCommand,
            intptr_t spare);
    virtual void Loop();
    virtual void Shutdown() {}

    bool Init() override;
    bool Update() override { return FrameUpdate(); }
    void Release() override;

    // Initialisation steps (true to go on).
    virtual bool CreateSystemObject();
    virtual bool PrepareInit() { return true; }
    virtual bool SetUpHeap() { return true; }
    virtual bool CreateErrorReporter();
    virtual bool InitFileSystems() { return true; }
    virtual bool InitLog() { return true; }
    virtual bool CreateOutput();
    virtual bool CreateFrameClock();
    virtual bool FinishInit() { return true; }

    // Release steps.
    virtual void ReleaseCommandLine() {}
    virtual void ReleaseFileSystems();
    virtual void ReleaseFrameClock();
    virtual void ReleaseOutput();
    virtual void ReleaseErrorReporter();
    virtual void ReleaseLog() {}
    virtual void ReleaseHeap() {}
    virtual void ReleaseSystemObject();

    // Services. The log and a file system set from outside are not owned.
    virtual CLog* GetLog() const { return m_pLog; }
    virtual void SetLog(CLog* log) { m_pLog = log; }
    virtual CFileSystem* GetFileSystem() const { return m_pFileSystem; }
    virtual void SetFileSystem(CFileSystem* fileSystem) { m_pFileSystem = fileSystem; }
    // The data-folder file system Init created (null outside Init..Release).
    CFileSystem* GetDataFileSystem() const { return m_pDataFileSystem.get(); }
    virtual COutput* GetOutput() const { return m_pOutput; }
    void SetOutput(COutput* output) { m_pOutput = output; }
    virtual Win32::CSystem* GetSystem() const { return m_pSystem.get(); }
    CErrorReporter* GetErrorReporter() const { return m_pErrorReporter.get(); }
    CFrameClock* GetFrameClock() const { return m_pFrameClock.get(); }

    // Frame clock helpers.
    void ResetFrameClock();
    // The frame clock's current time in seconds (0 without a clock).
    double GetFrameClockValue() const;
    // Called by every frame-clock tick with the frame time in seconds; false
    // ends the frame update's loop.
    virtual bool OnFrameTick(float /*seconds*/) { return true; }

    WindowMessageSignal& GetWindowMessageSignal() { return m_windowMessageSignal; }
    bool ConnectWindowMessage(WindowMessageSlot* slot);
    bool DisconnectWindowMessage(WindowMessageSlot* slot);
    bool OnWindowMessage(const CWindowMessage& message) override;

protected:
    bool TickFrameClock() override;

private:
    CLog* m_pLog = nullptr;
    CFileSystem* m_pFileSystem = nullptr;
    std::unique_ptr<CFileSystem> m_pDataFileSystem;
    COutput* m_pOutput = nullptr;
    std::unique_ptr<COutput> m_pOwnedOutput;
    std::unique_ptr<Win32::CSystem> m_pSystem;
    std::unique_ptr<CErrorReporter> m_pErrorReporter;
    std::unique_ptr<CFrameClock> m_pFrameClock;
    std::unique_ptr<CFrameClock::TickSlot> m_pTickSlot;
    WindowMessageSignal m_windowMessageSignal;
};

} // namespace Sdk
