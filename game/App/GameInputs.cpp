// The "Inputs", "Process properties" and "Window properties" game systems.
#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Input/InputDevice.h"
#include "game/App/CmdLine.h"
#include "game/App/Game.h"
#include "game/App/InputSetup.h"
#include "game/App/ProcessSetup.h"
#include "game/App/WindowSetup.h"

namespace KR {

// ------------------------------------------------------------ Inputs

Sdk::CInputManager* CGame::GetInputManager() const {
    return m_pGameInputs ? m_pGameInputs->GetInputManager() : nullptr;
}

Sdk::CInputDevice* CGame::GetPointerDevice() const {
    return m_pGameInputs ? m_pGameInputs->GetPointerDevice() : nullptr;
}

bool CGame::InitInputs(Sdk::CDataTree* node) {
    m_pGameInputs = std::make_unique<CGameInputs>();
    CGameInputs::SSettings settings;
    settings.pWindow = GetWindowHandle();
    settings.strLanguage = GetCurrentLanguageName();
    settings.bDebug = IsDebug();
    settings.pLog = GetLog();
    // The contexts are enabled through the game's reference counts.
    settings.enableContext = [this](const std::string& name) {
        SyncInputContexts();
        EnableNamedContext(name);
    };
    ClearInputContexts();
    const bool ok = m_pGameInputs->Init(node, settings);
    SyncInputContexts(); // the contexts built after the last enabled one
    return ok;
}

bool CGame::UpdateInputs(uint32_t frameMs) {
    if (m_iActive == 0 || !m_pGameInputs) return true;
    m_pGameInputs->Update(frameMs);
    return true;
}

bool CGame::StepInputs(uint32_t stepMs) {
    if (m_iActive == 0 || !m_pGameInputs) return true;
    m_pGameInputs->Step(stepMs);
    return true;
}

void CGame::ReleaseInputs() {
    ClearInputContexts();
    if (m_pGameInputs) {
        m_pGameInputs->Release();
        m_pGameInputs.reset();
    }
}

void CGame::SetPointerArea(int width, int height) {
    if (Sdk::CInputDeviceMouse* mouse = m_pGameInputs ? m_pGameInputs->GetMouse() : nullptr)
        mouse->SetWindowSize(width, height);
}

// ------------------------------------------------------------ Process properties

bool CGame::InitProcess(Sdk::CDataTree* node) {
    return InitProcessProperties(node, m_pCmdLine ? m_pCmdLine->GetProcessPriority() : std::string(), GetLog());
}

// ------------------------------------------------------------ Window properties

bool CGame::InitWindow(Sdk::CDataTree* node) {
    std::string title = GetTitle();
    const float cmdLineGamma = m_pCmdLine ? m_pCmdLine->GetGamma() : 0.0f;
    m_fGamma = SelectWindowGamma(node, cmdLineGamma);
    const bool ok = InitWindowProperties(node, cmdLineGamma, GetWindowHandle(), title);
    SetTitle(title);
    return ok;
}

void CGame::ReleaseWindow() {
    ReleaseWindowProperties(GetWindowHandle());
    m_fGamma = 0.0f;
}

} // namespace KR
