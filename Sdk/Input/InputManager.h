#pragma once
// Sdk::CInputManager: the application's input manager.
//
// It holds the keyboard and mouse states (fed by the application's window
// events, which the game forwards: OnChar, OnKeyDown, OnKeyUp,
// OnMouseButtonDown, OnMouseButtonUp, OnMouseWheel, OnMouseMove), the keyboard
// device, the devices its factory made (the mouse and pads 0-3, owned by the
// caller), and the named-command set that input contexts fire and handlers
// connect to.
//
// Per frame, Update latches the presses and releases since the last Update
// as the frame's edges and samples the pads; input contexts updated after it
// see them. Poll (per step) has nothing to read on this platform.
//
// The DirectInput choice of Init is kept for the callers; both choices read
// the keyboard and mouse from the window's events (SDL delivers them from the
// same devices) and the pads from SDL's game controllers.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "Sdk/Input/InputCommand.h"
#include "Sdk/Input/InputDevice.h"
#include "Sdk/Input/InputKey.h"

namespace Sdk {

class CLog;

class CInputManager {
public:
    CInputManager();
    ~CInputManager();
    CInputManager(const CInputManager&) = delete;
    CInputManager& operator=(const CInputManager&) = delete;

    // Starts SDL's event queue and its game controllers for the window (may
    // be null) and makes the keyboard and mouse. False, with a log line, when
    // the event queue cannot start. Pads are optional: without SDL's game
    // controllers the pads stay disconnected.
    bool Init(void* window, bool directInput);
    // Forgets the devices, the states and the commands' connections.
    void Release();
    bool IsInitialized() const { return m_bInitialized; }

    // Window activation: deactivating releases every held key and button
    // (the key-up signals fire), as their up events will not come.
    void Activate(bool active);
    bool IsActive() const { return m_bActive; }

    bool Update(uint32_t dtMs);
    bool Poll();

    // Window events.
    void OnChar(unsigned int code);
    void OnKeyDown(unsigned int scanCode);
    void OnKeyUp(unsigned int scanCode);
    void OnMouseButtonDown(int button);
    void OnMouseButtonUp(int button);
    void OnMouseWheel(int delta);
    void OnMouseMove(int x, int y);

    CInputStateKeyboard* GetKeyboard() const { return m_pKeyboard.get(); }
    CInputStateMouse* GetMouse() const { return m_pMouse.get(); }
    CInputDeviceKeyboard* GetKeyboardDevice() const { return m_pKeyboardDevice.get(); }
    void* GetWindow() const { return m_pWindow; }
    bool GetDirectInput() const { return m_bDirectInput; }

    // The device factory: a mouse device from a CInputDeviceInitMouse, a pad
    // device from a CInputDeviceInitPad (port 0-3, one device per port); null
    // for another record, a taken port or a failed device Init. The caller
    // owns the device; deleting it takes it out of the manager.
    CInputDevice* CreateDevice(const CInputDeviceInit& init);
    CInputDeviceMouse* GetMouseDevice() const { return m_pMouseDevice; }
    CInputDevicePad* GetPad(int index) const;
    void EnablePad(int index, bool enable);
    void EnablePads(bool enable);
    bool IsPadConnected(int index) const;

    // Key state over every device: keyboard keys, mouse buttons, and pad keys
    // of one pad (pad 0-3) or of any pad (pad -1). The pad variants tell
    // which pad matched first.
    bool IsKeyDown(int key, int pad = -1) const;
    bool WasKeyPressed(int key, int pad = -1, int* matchedPad = nullptr) const;
    bool WasKeyReleased(int key, int pad = -1, int* matchedPad = nullptr) const;
    // The device a key belongs to (for pad keys, the pad given).
    CInputDevice* GetDeviceOfKey(int key, int pad) const;

    // A Windows virtual-key code (a typed character's key) as a kit key.
    static EInputKey MapVirtualKey(unsigned int virtualKey) { return VirtualKeyToInputKey(virtualKey); }

    CInputCommandMap& GetCommands() { return m_commands; }
    CInputCommandMap* GetCommandSet() { return &m_commands; }
    CInputCommandMap* GetCommandManager() { return &m_commands; }

    void SetLog(CLog* log) { m_pLog = log; }
    CLog* GetLog() const { return m_pLog; }

private:
    friend class CInputDevice;
    void ForgetDevice(CInputDevice* device);

    bool m_bInitialized = false;
    bool m_bActive = true;
    bool m_bDirectInput = true;
    void* m_pWindow = nullptr;
    uint32_t m_uInitFlags = 0;
    CLog* m_pLog = nullptr;
    std::unique_ptr<CInputStateKeyboard> m_pKeyboard;
    std::unique_ptr<CInputStateMouse> m_pMouse;
    std::unique_ptr<CInputDeviceKeyboard> m_pKeyboardDevice;
    CInputDeviceMouse* m_pMouseDevice = nullptr;
    std::array<CInputDevicePad*, CInputDevicePad::kMaxPads> m_pads{};
    CInputCommandMap m_commands;
};

} // namespace Sdk
