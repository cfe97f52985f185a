#include "Sdk/Main/App.h"

#include <new>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/File/FileSystem.h"
#include "Sdk/File/PathName.h"

namespace Sdk {

SDK_IMPLEMENT_CLASS(CApp, "CApp", &Win32::CBaseApp::GetClassDesc())

CApp::CApp() {
    // The first slot that handles a message stops its delivery.
    m_windowMessageSignal.SetCombiner([](const bool& handled) { return !handled; });
}

CApp::~CApp() {
    m_pTickSlot.reset();
    m_pFrameClock.reset();
}

int CApp::Run(int flag, void* instance, void* previousInstance, const char* commandLine, int showCommand,
              intptr_t spare) {
    Setup(flag, instance, previousInstance, commandLine, showCommand, spare);
    Loop();
    Shutdown();
    return 0;
}

void CApp::Loop() {
    do {
        if (Init()) {
            while (Update()) {
            }
        }
        Release();
    } while (IsRestartRequested());
}

bool CApp::Init() {
    ResetRunState();
    CPathName::InstallDefaultNameCheck();
    m_pDataFileSystem.reset(new (std::nothrow) CFileSystem());
    if (!m_pDataFileSystem) return false;
    if (m_pFileSystem == nullptr) m_pFileSystem = m_pDataFileSystem.get();

    if (!CreateSystemObject()) return false;
    if (!PrepareInit()) {
        ReportF(__FILE__, __LINE__, OUTPUT_ERROR, "PrepareInit failed");
        return false;
    }
    return SetUpHeap() && CreateErrorReporter() && InitFileSystems() && InitLog() && CreateOutput() &&
           CreateFrameClock() && FinishInit();
}

void CApp::Release() {
    ReleaseCommandLine();
    ReleaseFileSystems();
    ReleaseFrameClock();
    ReleaseOutput();
    ReleaseErrorReporter();
    ReleaseLog();
    ReleaseHeap();
    ReleaseSystemObject();
    DestroyAppWindow();
    m_pLog = nullptr;
    m_pFileSystem = nullptr;
    m_pOutput = nullptr;
}

bool CApp::CreateSystemObject() {
    if (!m_pSystem) m_pSystem = std::make_unique<Win32::CSystem>();
    return true;
}

void CApp::ReleaseSystemObject() {
    m_pSystem.reset();
}

bool CApp::CreateErrorReporter() {
    if (!m_pErrorReporter) m_pErrorReporter = std::make_unique<CErrorReporter>();
    return true;
}

void CApp::ReleaseErrorReporter() {
    m_pErrorReporter.reset();
}

bool CApp::CreateOutput() {
    if (m_pOutput == nullptr) {
        m_pOwnedOutput = std::make_unique<COutput>();
        m_pOutput = m_pOwnedOutput.get();
    }
    m_pOutput->SetLog(GetLog());
    return true;
}

void CApp::ReleaseOutput() {
    if (m_pOutput == m_pOwnedOutput.get()) m_pOutput = nullptr;
    m_pOwnedOutput.reset();
}

bool CApp::CreateFrameClock() {
    m_pTickSlot.reset();
    m_pFrameClock = std::make_unique<CFrameClock>();
    m_pTickSlot = std::make_unique<CFrameClock::TickSlot>();
    m_pTickSlot->Bind<&CApp::OnFrameTick>(this);
    return m_pFrameClock->GetTickSignal().Connect(m_pTickSlot.get());
}

void CApp::ReleaseFrameClock() {
    m_pTickSlot.reset();
    m_pFrameClock.reset();
}

void CApp::ReleaseFileSystems() {
    if (m_pFileSystem == m_pDataFileSystem.get()) m_pFileSystem = nullptr;
    m_pDataFileSystem.reset();
}

void CApp::ResetFrameClock() {
    if (m_pFrameClock) m_pFrameClock->Reset();
}

double CApp::GetFrameClockValue() const {
    return m_pFrameClock ? m_pFrameClock->GetTime() : 0.0;
}

bool CApp::TickFrameClock() {
    return m_pFrameClock ? m_pFrameClock->Tick() : true;
}

bool CApp::ConnectWindowMessage(WindowMessageSlot* slot) {
    return m_windowMessageSignal.Connect(slot);
}

bool CApp::DisconnectWindowMessage(WindowMessageSlot* slot) {
    return m_windowMessageSignal.Disconnect(slot);
}

bool CApp::OnWindowMessage(const CWindowMessage& message) {
    if (m_windowMessageSignal.IsEmpty()) return false;
    return m_windowMessageSignal.Emit(message);
}

} // namespace Sdk
