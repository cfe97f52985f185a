// The "Inputs", "Process properties" and "Window properties" game systems.
#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Input/InputContext.h"
#include "Sdk/Input/InputDevice.h"
#include "Sdk/Input/InputManager.h"
#include "Sdk/Main/ProcessPriority.h"
#include "Sdk/Utility/String.h"
#include "game/App/CmdLine.h"
#include "game/App/Game.h"
#include "game/App/Product.h"

namespace KR {

// ------------------------------------------------------------ Inputs

Sdk::CInputDevice* CGame::GetPadDevice(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(m_inputDevices.size())) return nullptr;
    return m_inputDevices[static_cast<size_t>(slot)].get();
}

bool CGame::InitInputs(Sdk::CDataTree* node) {
    if (node == nullptr) {
        Sdk::Report(__FILE__, __LINE__, Sdk::OUTPUT_WARNING, "No inputs configuration found !");
        return false;
    }
    const bool directInput = m_pGameVariables ? CGameVariables::GetBool("DirectInput", true) : true;

    m_pInputManager = std::make_unique<Sdk::CInputManager>();
    m_pInputManager->SetLog(GetLog());
    if (!m_pInputManager->Init(GetWindowHandle(), directInput)) return false;

    // The French keyboard types its letters where its own caps are.
    if (Sdk::CInputStateKeyboard* keyboard = m_pInputManager->GetKeyboard()) {
        if (Sdk::StrEqualNoCase(GetCurrentLanguageName(), "French"))
            keyboard->SetLayout(Sdk::CInputStateKeyboard::LAYOUT_SYSTEM);
    }

    const Sdk::CDataTree* devices = node->FindChild("Devices");
    {
        Sdk::CInputDeviceInitMouse init(devices != nullptr ? devices->FindChild("Mouse") : nullptr, 800, 600);
        std::unique_ptr<Sdk::CInputDevice> mouse(m_pInputManager->CreateDevice(init));
        if (Sdk::IsKindOf<Sdk::CInputDeviceMouse>(mouse.get())) m_pPointerDevice = std::move(mouse);
    }
    m_inputDevices.clear();
    m_inputDevices.resize(Sdk::CInputDevicePad::kMaxPads);
    for (int slot = 0; slot < Sdk::CInputDevicePad::kMaxPads; ++slot) {
        Sdk::CInputDeviceInitPad init(devices != nullptr ? devices->FindChild("Pad") : nullptr, slot);
        std::unique_ptr<Sdk::CInputDevice> pad(m_pInputManager->CreateDevice(init));
        if (Sdk::IsKindOf<Sdk::CInputDevicePad>(pad.get())) m_inputDevices[static_cast<size_t>(slot)] = std::move(pad);
    }
    bool anyPad = false;
    for (const auto& pad : m_inputDevices) anyPad = anyPad || pad != nullptr;
    if (!m_pPointerDevice && !anyPad) {
        Sdk::Report(__FILE__, __LINE__, Sdk::OUTPUT_WARNING, "Could not create mouse nor pad device !");
        return false;
    }

    const Sdk::CDataTree* contexts = node->FindChild("Contexts");
    Sdk::CLogBlock block(GetLog(), "Input contexts");
    if (contexts == nullptr || !contexts->HasChildren()) {
        SDK_LOG(GetLog()).WriteLine("No input context configured");
        return false;
    }
    ClearInputContexts();
    for (const auto& child : contexts->GetChildren()) {
        auto context = std::make_unique<Sdk::CInputContext>();
        context->SetLog(GetLog());
        if (!context->Init(child.get(), m_pInputManager.get())) return false;
        Sdk::CInputContext* raw = context.get();
        AddInputContext(child->GetName(), std::move(context));
        if (child->HasName("Global") || (child->HasName("Debug") && IsDebug())) AddContextRef(raw);
        SDK_LOG(GetLog()).WriteLine(child->GetName());
    }
    return !m_contextMap.empty();
}

bool CGame::UpdateInputs(uint32_t frameMs) {
    if (m_iActive == 0 || !m_pInputManager) return true;
    m_pInputManager->Update(frameMs);
    for (const SContextEntry& entry : m_contextList)
        if (entry.pContext != nullptr) entry.pContext->Update(frameMs);
    if (m_pPointerDevice) m_pPointerDevice->Update(frameMs);
    for (const auto& pad : m_inputDevices)
        if (pad) pad->Update(frameMs);
    return true;
}

bool CGame::StepInputs(uint32_t stepMs) {
    if (m_iActive == 0 || !m_pInputManager) return true;
    m_pInputManager->Poll();
    for (const SContextEntry& entry : m_contextList)
        if (entry.pContext != nullptr) entry.pContext->Process(stepMs);
    if (m_pPointerDevice) m_pPointerDevice->Poll();
    for (const auto& pad : m_inputDevices)
        if (pad) pad->Poll();
    return true;
}

void CGame::ReleaseInputs() {
    if (m_pPointerDevice) m_pPointerDevice->ClearState();
    for (const auto& pad : m_inputDevices)
        if (pad) pad->Release();
    ClearInputContexts();
    if (m_pInputManager) m_pInputManager->Release();
    m_pPointerDevice.reset();
    m_inputDevices.clear();
    m_pInputManager.reset();
}

void CGame::SetPointerArea(int width, int height) {
    if (auto* mouse = Sdk::DynamicCast<Sdk::CInputDeviceMouse>(m_pPointerDevice.get()))
        mouse->SetWindowSize(width, height);
}

// ------------------------------------------------------------ Process properties

bool CGame::InitProcess(Sdk::CDataTree* node) {
    Sdk::CLog::SetCurrent(GetLog());
    Sdk::CLogBlock block(GetLog(), "Process");
    // The configuration wins over the command line.
    std::string priority = m_pCmdLine ? m_pCmdLine->GetProcessPriority() : std::string();
    if (node != nullptr) {
        if (const Sdk::CDataTree* configured = node->FindChild("PRIORITY")) priority = configured->GetValueString();
    }
    int level = -1;
    if (!GetProcessPriorityLevel(priority, level) || level < 0) return true;
    Sdk::CProcessPriority::Set(level);
    for (const std::string& line : Sdk::CProcessPriority::Describe(Sdk::CProcessPriority::Get()))
        SDK_LOG(GetLog()).WriteLine(line);
    return true;
}

// ------------------------------------------------------------ Window properties

bool CGame::InitWindow(Sdk::CDataTree* node) {
    float gamma = 0.0f;
    if (node != nullptr) {
        gamma = node->GetChildFloat("Gamma", 0.0f);
        SetTitle(kLogBaseName);
    }
    if (m_pCmdLine && m_pCmdLine->GetGamma() > 0.0f) gamma = m_pCmdLine->GetGamma();
    if (gamma > 0.0f) ApplyDisplayGamma(gamma);
    return true;
}

void CGame::ReleaseWindow() {
    ApplyDisplayGamma(0.0f);
}

} // namespace KR
