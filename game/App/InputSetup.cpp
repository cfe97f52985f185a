#include "game/App/InputSetup.h"

#include <algorithm>
#include <cctype>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Input/InputContext.h"
#include "Sdk/Input/InputDevice.h"
#include "Sdk/Input/InputManager.h"
#include "Sdk/Utility/String.h"
#include "game/App/GameVariables.h"

namespace KR {

namespace {

// Contexts are kept under their names in upper case, so lookups ignore case.
std::string ContextKey(const std::string& name) {
    std::string key = name;
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

// The device the factory made when it is of kind T; otherwise it is deleted.
template <class T>
std::unique_ptr<T> TakeDevice(Sdk::CInputDevice* device) {
    if (device == nullptr) return nullptr;
    if (T* typed = Sdk::DynamicCast<T>(device)) return std::unique_ptr<T>(typed);
    delete device;
    return nullptr;
}

} // namespace

CGameInputs::CGameInputs() = default;

CGameInputs::~CGameInputs() { Release(); }

bool CGameInputs::Init(const Sdk::CDataTree* node, const SSettings& settings) {
    Release();
    if (node == nullptr) {
        SDK_WARNING("No inputs configuration found !");
        return false;
    }
    const bool directInput =
        CGameVariables::GetInstance() != nullptr ? CGameVariables::GetBool("DirectInput", true) : true;

    m_pManager = std::make_unique<Sdk::CInputManager>();
    m_pManager->SetLog(settings.pLog);
    if (!m_pManager->Init(settings.pWindow, directInput)) return false;

    Sdk::CInputStateKeyboard* keyboard = m_pManager->GetKeyboard();
    if (keyboard != nullptr && Sdk::IsKindOf<Sdk::CInputStateKeyboard>(keyboard) &&
        Sdk::StrEqualNoCase(settings.strLanguage, "French")) {
        keyboard->SetLayout(Sdk::CInputStateKeyboard::LAYOUT_SYSTEM);
    }

    const Sdk::CDataTree* devices = node->FindChild("Devices");
    const Sdk::CDataTree* mouseNode = devices ? devices->FindChild("Mouse") : nullptr;
    const Sdk::CDataTree* padNode = devices ? devices->FindChild("Pad") : nullptr;

    Sdk::CInputDeviceInitMouse mouseInit(mouseNode, kPointerWidth, kPointerHeight);
    m_pMouse = TakeDevice<Sdk::CInputDeviceMouse>(m_pManager->CreateDevice(mouseInit));

    bool anyPad = false;
    for (int i = 0; i < kMaxPads; ++i) {
        Sdk::CInputDeviceInitPad padInit(padNode, i);
        m_pads[static_cast<size_t>(i)] = TakeDevice<Sdk::CInputDevicePad>(m_pManager->CreateDevice(padInit));
        anyPad = anyPad || m_pads[static_cast<size_t>(i)] != nullptr;
    }
    if (m_pMouse == nullptr && !anyPad) {
        SDK_WARNING("Could not create mouse nor pad device !");
        return false;
    }

    const Sdk::CDataTree* contexts = node->FindChild("Contexts");
    Sdk::CLogBlock block = SDK_LOG(settings.pLog).OpenBlock(std::string("Input contexts"));
    if (contexts == nullptr || !contexts->HasChildren()) return false;

    m_contextList.clear();
    m_contexts.clear();
    for (const std::unique_ptr<Sdk::CDataTree>& child : contexts->GetChildren()) {
        auto context = std::make_unique<Sdk::CInputContext>();
        context->SetLog(settings.pLog);
        if (!context->Init(child.get(), m_pManager.get())) return false;
        context->SetEnabled(false);
        const std::string& name = child->GetName();
        Sdk::CInputContext* raw = context.get();
        const std::string key = ContextKey(name);
        auto existing = m_contexts.find(key);
        if (existing != m_contexts.end()) {
            // A second context of the same name replaces the first.
            SDK_LOG(settings.pLog).WriteLine("Input context defined twice : " + name);
            Sdk::CInputContext* old = existing->second.get();
            m_contextList.erase(std::remove(m_contextList.begin(), m_contextList.end(), old), m_contextList.end());
            old->Release();
            m_contexts.erase(existing);
        }
        m_contexts.emplace(key, std::move(context));
        m_contextList.push_back(raw);
        const bool enable =
            Sdk::StrEqualNoCase(name, "Global") || (Sdk::StrEqualNoCase(name, "Debug") && settings.bDebug);
        if (enable) {
            if (settings.enableContext) {
                settings.enableContext(name);
            } else {
                raw->Enable();
            }
        }
        SDK_LOG(settings.pLog).WriteLine(name);
    }
    return !m_contexts.empty();
}

void CGameInputs::Release() {
    if (m_pMouse) m_pMouse->ClearState();
    for (auto& pad : m_pads) {
        if (pad) pad->Release();
    }
    for (Sdk::CInputContext* context : m_contextList) context->Release();
    m_contextList.clear();
    m_contexts.clear();
    if (m_pManager) m_pManager->Release();
    m_pMouse.reset();
    for (auto& pad : m_pads) pad.reset();
    m_pManager.reset();
}

bool CGameInputs::Update(uint32_t dtMs) {
    if (!m_pManager) return true;
    m_pManager->Update(dtMs);
    for (Sdk::CInputContext* context : m_contextList) context->Update(dtMs);
    if (m_pMouse) m_pMouse->Update(dtMs);
    for (auto& pad : m_pads) {
        if (pad) pad->Update(dtMs);
    }
    return true;
}

bool CGameInputs::Step(uint32_t dtMs) {
    if (!m_pManager) return true;
    m_pManager->Poll();
    for (Sdk::CInputContext* context : m_contextList) context->Process(dtMs);
    if (m_pMouse) m_pMouse->Poll();
    for (auto& pad : m_pads) {
        if (pad) pad->Poll();
    }
    return true;
}

Sdk::CInputDevicePad* CGameInputs::GetPad(int index) const {
    if (index < 0 || index >= kMaxPads) return nullptr;
    return m_pads[static_cast<size_t>(index)].get();
}

Sdk::CInputDevice* CGameInputs::GetPointerDevice() const {
    if (m_pMouse) return m_pMouse.get();
    for (const auto& pad : m_pads) {
        if (pad) return pad.get();
    }
    return nullptr;
}

Sdk::CInputContext* CGameInputs::FindContext(const std::string& name) const {
    auto it = m_contexts.find(ContextKey(name));
    return it != m_contexts.end() ? it->second.get() : nullptr;
}

} // namespace KR
