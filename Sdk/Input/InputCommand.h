#pragma once
// Named input commands.
//
// A command is a signal with a name ("ToggleFullscreen", "TranslateLeft"):
// input contexts fire it when one of its key bindings triggers, handlers
// connect to it. The command set (Sdk::CInputCommandMap, also known as
// CInputCommandManager) creates a command's signal on first use; names
// compare without case.
//
// A command context (Sdk::CInputCommandContext) is one owner's group of
// handler connections on a command set: it refuses names the set does not
// know (commands are defined by the input configuration) and names it has
// bound already, and drops all its connections at once. CInputActionSet and
// CInputBindings are thin forms of it for callers with plain callbacks.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Sdk/Common/Signal.h"
#include "Sdk/Input/InputKey.h"

namespace Sdk {

class CInputDevice;
class CInputManager;

// What a command handler receives.
struct InputCommandEvent {
    bool m_bPressed = false;  // the input has just gone down
    bool m_bReleased = false; // the input has just gone up
    bool m_bHeld = false;     // the input is held (continuous bindings, each step)
    EInputKey m_eKey = KEY_INVALID; // the key that triggered
    int m_iPad = -1;                // the pad port 0-3 of a pad key, else -1
    CInputDevice* m_pDevice = nullptr;
    const std::string* m_pCommand = nullptr;

    bool IsPressed() const { return m_bPressed; }
    bool IsReleased() const { return m_bReleased; }
    bool IsHeld() const { return m_bHeld; }
    // Raw-key test: the event comes from input key `key`.
    bool IsKey(int key) const { return static_cast<int>(m_eKey) == key; }
    bool IsInputKey(int key) const { return IsKey(key); }
    // Pad test: the event comes from pad `pad`.
    bool IsPad(int pad) const { return m_iPad >= 0 && m_iPad == pad; }
    int GetPadIndex() const { return m_iPad; }
    EInputKey GetKey() const { return m_eKey; }
    CInputDevice* GetDevice() const { return m_pDevice; }
    const std::string& GetCommand() const;
};

using InputCommandSignal = CSignal1<void, const InputCommandEvent&>;
using InputCommandSlot = CSlot1<void, const InputCommandEvent&>;

// Case-insensitive ordering of command names.
struct SInputNameLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

class CInputCommandMap {
public:
    CInputCommandMap() = default;
    CInputCommandMap(const CInputCommandMap&) = delete;
    CInputCommandMap& operator=(const CInputCommandMap&) = delete;

    // The command's signal, created when missing.
    InputCommandSignal* Define(const std::string& name);
    // The command's signal, or null.
    InputCommandSignal* Find(const std::string& name) const;
    bool HasCommand(const std::string& name) const { return Find(name) != nullptr; }
    size_t GetCommandCount() const { return m_commands.size(); }

    // Connects the slot (owned by the caller) to the command, creating the
    // command on first use. True, unless the slot is null or connected already.
    bool Connect(const std::string& name, InputCommandSlot* slot);
    // Connects object->Method through a slot the connection owns; that slot, or null.
    template <auto Method, class T>
    InputCommandSlot* Connect(const std::string& name, T* object) {
        return Define(name)->template Connect<Method>(object);
    }
    // Disconnects the slot, or every slot of the command for null. False
    // when the command does not exist (or the slot was not connected).
    bool Disconnect(const std::string& name, InputCommandSlot* slot = nullptr);

    // Fires the command (nothing when it does not exist).
    void Fire(const std::string& name, const InputCommandEvent& event) const;

    // Drops every command and every connection.
    void Clear() { m_commands.clear(); }

private:
    std::map<std::string, std::unique_ptr<InputCommandSignal>, SInputNameLess> m_commands;
};

using CInputCommandManager = CInputCommandMap;

class CInputCommandContext {
public:
    using Handler = std::function<void(const InputCommandEvent&)>;
    using Callback = void (*)(void* object, const InputCommandEvent& event);

    CInputCommandContext() = default;
    virtual ~CInputCommandContext();
    CInputCommandContext(const CInputCommandContext&) = delete;
    CInputCommandContext& operator=(const CInputCommandContext&) = delete;

    // Attaches the context to a command set (the manager's); false for none.
    bool Init(CInputCommandMap* commands);
    bool Init(CInputManager* manager);
    // Drops every binding and detaches from the set.
    void Release();
    bool IsInitialized() const { return m_pCommands != nullptr; }

    // Binds a handler to a named command. False without a set, for a name the
    // set does not know, for a name bound here already, or without a handler.
    bool Bind(const std::string& name, Handler handler);
    bool Bind(const std::string& name, void* object, Callback callback);
    template <auto Method, class T>
    bool Bind(const std::string& name, T* object) {
        return Bind(name, [object](const InputCommandEvent& e) { (object->*Method)(e); });
    }
    // Removes one binding; false when the name is not bound here.
    bool Unbind(const std::string& name);
    void UnbindAll();
    bool IsBound(const std::string& name) const { return m_bindings.count(name) != 0; }
    size_t GetBindingCount() const { return m_bindings.size(); }

    // The same operations under their other names.
    bool Connect(const std::string& name, Handler handler) { return Bind(name, std::move(handler)); }
    bool Connect(const std::string& name, void* object, Callback callback) { return Bind(name, object, callback); }
    template <auto Method, class T>
    bool Connect(const std::string& name, T* object) {
        return Bind<Method>(name, object);
    }
    bool Disconnect(const std::string& name) { return Unbind(name); }
    void DisconnectAll() { UnbindAll(); }

private:
    CInputCommandMap* m_pCommands = nullptr;
    std::map<std::string, std::unique_ptr<InputCommandSlot>, SInputNameLess> m_bindings;
};

// Action bindings with plain callbacks that receive the pressed (true) or
// released (false) state; a held continuous input reports true each step.
class CInputActionSet {
public:
    using Callback = void (*)(void* object, bool pressed);

    bool Init(CInputManager* manager) { return m_context.Init(manager); }
    bool Init(CInputCommandMap* commands) { return m_context.Init(commands); }
    void Release() { m_context.Release(); }
    bool Bind(const std::string& action, void* object, Callback callback);
    bool Unbind(const std::string& action) { return m_context.Unbind(action); }
    void UnbindAll() { m_context.UnbindAll(); }
    CInputCommandContext& GetContext() { return m_context; }

private:
    CInputCommandContext m_context;
};

// Action bindings whose callback receives the bound object and the device
// that fired the action; called when the action's input goes down.
class CInputBindings {
public:
    struct SCallback {
        void (*m_pfnCallback)(void* object, CInputDevice* device) = nullptr;
        void* m_pObject = nullptr;
    };

    bool Init(CInputManager* manager) { return m_context.Init(manager); }
    bool Init(CInputCommandMap* commands) { return m_context.Init(commands); }
    void Release() { m_context.Release(); }
    bool BindAction(const std::string& action, const SCallback& callback);
    bool UnbindAction(const std::string& action) { return m_context.Unbind(action); }
    void UnbindAll() { m_context.UnbindAll(); }
    CInputCommandContext& GetContext() { return m_context; }

private:
    CInputCommandContext m_context;
};

} // namespace Sdk
