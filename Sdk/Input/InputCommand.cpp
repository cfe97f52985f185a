#include "Sdk/Input/InputCommand.h"

#include <strings.h>

#include "Sdk/Input/InputManager.h"

namespace Sdk {

const std::string& InputCommandEvent::GetCommand() const {
    static const std::string s_empty;
    return m_pCommand ? *m_pCommand : s_empty;
}

bool SInputNameLess::operator()(const std::string& a, const std::string& b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

// ------------------------------------------------------------------ command map

InputCommandSignal* CInputCommandMap::Define(const std::string& name) {
    auto it = m_commands.find(name);
    if (it == m_commands.end()) it = m_commands.emplace(name, std::make_unique<InputCommandSignal>()).first;
    return it->second.get();
}

InputCommandSignal* CInputCommandMap::Find(const std::string& name) const {
    auto it = m_commands.find(name);
    return it == m_commands.end() ? nullptr : it->second.get();
}

bool CInputCommandMap::Connect(const std::string& name, InputCommandSlot* slot) {
    if (slot == nullptr) return false;
    return Define(name)->Connect(slot);
}

bool CInputCommandMap::Disconnect(const std::string& name, InputCommandSlot* slot) {
    InputCommandSignal* signal = Find(name);
    if (signal == nullptr) return false;
    if (slot == nullptr) {
        signal->DisconnectAll();
        return true;
    }
    return signal->Disconnect(slot);
}

void CInputCommandMap::Fire(const std::string& name, const InputCommandEvent& event) const {
    if (InputCommandSignal* signal = Find(name)) signal->Emit(event);
}

// ------------------------------------------------------------------ command context

CInputCommandContext::~CInputCommandContext() {
    Release();
}

bool CInputCommandContext::Init(CInputCommandMap* commands) {
    UnbindAll();
    m_pCommands = commands;
    return commands != nullptr;
}

bool CInputCommandContext::Init(CInputManager* manager) {
    return Init(manager ? manager->GetCommandSet() : nullptr);
}

void CInputCommandContext::Release() {
    UnbindAll();
    m_pCommands = nullptr;
}

bool CInputCommandContext::Bind(const std::string& name, Handler handler) {
    if (m_pCommands == nullptr || !handler || IsBound(name)) return false;
    InputCommandSignal* signal = m_pCommands->Find(name);
    if (signal == nullptr) return false;
    auto slot = std::make_unique<InputCommandSlot>();
    slot->SetFunction(std::move(handler));
    if (!signal->Connect(slot.get())) return false;
    m_bindings.emplace(name, std::move(slot));
    return true;
}

bool CInputCommandContext::Bind(const std::string& name, void* object, Callback callback) {
    if (callback == nullptr) return false;
    return Bind(name, [object, callback](const InputCommandEvent& e) { callback(object, e); });
}

bool CInputCommandContext::Unbind(const std::string& name) {
    auto it = m_bindings.find(name);
    if (it == m_bindings.end()) return false;
    m_bindings.erase(it); // the slot disconnects itself
    return true;
}

void CInputCommandContext::UnbindAll() {
    m_bindings.clear();
}

// ------------------------------------------------------------------ thin forms

bool CInputActionSet::Bind(const std::string& action, void* object, Callback callback) {
    if (callback == nullptr) return false;
    return m_context.Bind(action, [object, callback](const InputCommandEvent& e) {
        if (e.IsReleased())
            callback(object, false);
        else
            callback(object, true);
    });
}

bool CInputBindings::BindAction(const std::string& action, const SCallback& callback) {
    if (callback.m_pfnCallback == nullptr) return false;
    const SCallback cb = callback;
    return m_context.Bind(action, [cb](const InputCommandEvent& e) {
        if (e.IsPressed()) cb.m_pfnCallback(cb.m_pObject, e.GetDevice());
    });
}

} // namespace Sdk
