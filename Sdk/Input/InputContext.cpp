#include "Sdk/Input/InputContext.h"

#include <strings.h>

#include <cctype>
#include <cstdlib>

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Input/InputManager.h"

namespace Sdk {
namespace {

std::string Trim(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        parts.push_back(Trim(text.substr(start, at == std::string::npos ? std::string::npos : at - start)));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}

bool ParseMode(const std::string& text, CInputContext::EMode& mode) {
    struct SMode {
        const char* name;
        CInputContext::EMode mode;
    };
    static const SMode kModes[] = {{"Changed", CInputContext::MODE_CHANGED},
                                   {"Pressed", CInputContext::MODE_PRESSED},
                                   {"Released", CInputContext::MODE_RELEASED},
                                   {"Continuous", CInputContext::MODE_CONTINUOUS}};
    for (const SMode& m : kModes) {
        if (strcasecmp(text.c_str(), m.name) == 0) {
            mode = m.mode;
            return true;
        }
    }
    return false;
}

bool ParseKey(const std::string& text, CInputContext::SKey& key) {
    std::string name = text;
    int pad = -1;
    const size_t at = text.find('@');
    if (at != std::string::npos) {
        name = Trim(text.substr(0, at));
        const std::string padText = Trim(text.substr(at + 1));
        if (padText.size() != 1 || padText[0] < '0' || padText[0] > '3') return false;
        pad = padText[0] - '0';
    }
    const EInputKey code = FindInputKey(name);
    if (code == KEY_INVALID) return false;
    if (pad >= 0 && !IsPadKey(code)) return false;
    key.m_eKey = code;
    key.m_iPad = pad;
    return true;
}

} // namespace

CInputContext::CInputContext() = default;

CInputContext::~CInputContext() {
    Release();
}

bool CInputContext::ParseBinding(const std::string& text, std::vector<SBinding>& out) {
    std::vector<SBinding> parsed;
    for (const std::string& alternative : Split(text, '|')) {
        SBinding binding;
        std::string keys = alternative;
        const size_t colon = alternative.find(':');
        if (colon != std::string::npos) {
            if (!ParseMode(Trim(alternative.substr(0, colon)), binding.m_eMode)) return false;
            keys = Trim(alternative.substr(colon + 1));
        }
        if (keys.empty()) return false;
        for (const std::string& keyText : Split(keys, '+')) {
            SKey key;
            if (!ParseKey(keyText, key)) return false;
            binding.m_keys.push_back(key);
        }
        if (binding.m_keys.size() > kMaxKeys) return false;
        parsed.push_back(std::move(binding));
    }
    for (SBinding& binding : parsed) out.push_back(std::move(binding));
    return true;
}

bool CInputContext::Init(const CDataTree* node, CInputManager* manager) {
    Release();
    CLog* log = m_pLog ? m_pLog : (manager && manager->GetLog() ? manager->GetLog() : CLog::GetCurrent());
    if (node == nullptr || manager == nullptr) {
        SDK_LOG(log).WriteLine("Cannot build an input context without its configuration or input manager");
        return false;
    }
    std::vector<SBinding> bindings;
    for (const auto& child : node->GetChildren()) {
        const std::string text = child->GetValueString();
        const size_t first = bindings.size();
        if (!ParseBinding(text, bindings)) {
            SDK_LOG(log).Printf("Bad input binding in context '%s' : %s = '%s'", node->GetName().c_str(),
                                child->GetName().c_str(), text.c_str());
            return false;
        }
        for (size_t i = first; i < bindings.size(); ++i) bindings[i].m_strCommand = child->GetName();
    }
    m_strName = node->GetName();
    m_pManager = manager;
    m_pLog = log;
    m_bindings = std::move(bindings);
    for (SBinding& binding : m_bindings) binding.m_pSignal = manager->GetCommands().Define(binding.m_strCommand);
    return true;
}

void CInputContext::Release() {
    m_bindings.clear();
    m_pManager = nullptr;
    m_iEnableCount = 0;
}

void CInputContext::Enable() {
    ++m_iEnableCount;
}

void CInputContext::Disable() {
    if (m_iEnableCount <= 0) return;
    if (--m_iEnableCount == 0) ResetBindings();
}

void CInputContext::SetEnabled(bool enabled) {
    if (enabled) {
        if (m_iEnableCount <= 0) m_iEnableCount = 1;
    } else if (m_iEnableCount > 0) {
        m_iEnableCount = 0;
        ResetBindings();
    }
}

void CInputContext::ResetBindings() {
    for (SBinding& binding : m_bindings) binding.m_bActive = false;
}

void CInputContext::Fire(SBinding& binding, bool pressed, bool released, bool held, const SKey& key) {
    if (!binding.m_pSignal) return;
    InputCommandEvent event;
    event.m_bPressed = pressed;
    event.m_bReleased = released;
    event.m_bHeld = held;
    event.m_eKey = key.m_eKey;
    event.m_iPad = IsPadKey(key.m_eKey) ? key.m_iPad : -1;
    event.m_pDevice = m_pManager ? m_pManager->GetDeviceOfKey(key.m_eKey, key.m_iPad) : nullptr;
    const std::string command = binding.m_strCommand; // the binding may go while the handlers run
    event.m_pCommand = &command;
    binding.m_pSignal->Emit(event);
}

bool CInputContext::Update(uint32_t /*dtMs*/) {
    if (!IsEnabled() || !m_pManager) return true;
    // Index loop: a handler may rebuild or release this context.
    for (size_t i = 0; i < m_bindings.size(); ++i) {
        bool allHeld = true;
        bool allAvailable = true;
        bool anyPressed = false;
        bool anyReleased = false;
        SKey pressedKey;
        SKey releasedKey;
        for (const SKey& key : m_bindings[i].m_keys) {
            const bool down = m_pManager->IsKeyDown(key.m_eKey, key.m_iPad);
            int pad = key.m_iPad;
            const bool pressed = m_pManager->WasKeyPressed(key.m_eKey, key.m_iPad, &pad);
            if (pressed) {
                anyPressed = true;
                pressedKey = {key.m_eKey, pad};
            }
            pad = key.m_iPad;
            if (m_pManager->WasKeyReleased(key.m_eKey, key.m_iPad, &pad)) {
                anyReleased = true;
                releasedKey = {key.m_eKey, pad};
            }
            allHeld = allHeld && down;
            allAvailable = allAvailable && (down || pressed);
        }
        SBinding& binding = m_bindings[i];
        const EMode mode = binding.m_eMode;
        if (binding.m_bActive && (anyReleased || !allHeld)) {
            binding.m_bActive = false;
            if (mode != MODE_PRESSED) Fire(binding, false, true, false, anyReleased ? releasedKey : binding.m_trigger);
            if (i >= m_bindings.size() || !IsEnabled()) return true;
        }
        SBinding& again = m_bindings[i];
        if (!again.m_bActive && allAvailable && anyPressed) {
            again.m_bActive = true;
            again.m_trigger = pressedKey;
            if (mode != MODE_RELEASED) Fire(again, true, false, false, pressedKey);
            if (i >= m_bindings.size() || !IsEnabled()) return true;
            SBinding& after = m_bindings[i];
            if (!allHeld && after.m_bActive) {
                // Pressed and let go within the frame.
                after.m_bActive = false;
                if (mode != MODE_PRESSED) Fire(after, false, true, false, anyReleased ? releasedKey : pressedKey);
                if (i >= m_bindings.size() || !IsEnabled()) return true;
            }
        }
    }
    return true;
}

bool CInputContext::Process(uint32_t /*dtMs*/) {
    if (!IsEnabled() || !m_pManager) return true;
    for (size_t i = 0; i < m_bindings.size(); ++i) {
        SBinding& binding = m_bindings[i];
        if (binding.m_eMode != MODE_CONTINUOUS || !binding.m_bActive) continue;
        const SKey trigger = binding.m_trigger;
        Fire(binding, false, false, true, trigger);
        if (!IsEnabled()) return true;
    }
    return true;
}

} // namespace Sdk
