#pragma once
// Input states and input devices.
//
// Input states (Sdk::CInputStateKeyboard, Sdk::CInputStateMouse) belong to the
// input manager and are fed by the application's window events (key down/up
// as scan codes, typed characters, mouse buttons, motion and wheel). They
// keep which keys are held, fire their signals at once, and collect the
// presses and releases until the manager's per-frame Update latches them as
// the frame's edges.
//
// Input devices (Sdk::CInputDevice: keyboard, mouse, pad) are what bindings
// and handlers look at: which keys are held, which went down or up this
// frame. The manager's device factory makes the mouse and pad devices from
// their init records; the caller owns them. Pads are SDL game controllers,
// sampled by the manager's Update.

#include <array>
#include <cstdint>
#include <vector>

#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Common/NonCopyable.h"
#include "Sdk/Common/Signal.h"
#include "Sdk/Input/InputKey.h"

struct _SDL_GameController;

namespace Sdk {

class CDataTree;
class CInputManager;

// Held keys and the presses/releases of a range of key codes.
class CInputKeyStates {
public:
    CInputKeyStates(int firstKey, int lastKey);

    // An event: the key goes down / up. False when nothing changed (a repeat,
    // or a key outside the range).
    bool Press(int key);
    bool ReleaseKey(int key);
    // The pending presses and releases become the frame's edges.
    void Latch();
    // Every key up, no edges, nothing pending.
    void Clear();
    // Every held key goes up (as events: released at the next latch); the keys released.
    std::vector<int> ReleaseAll();

    bool IsDown(int key) const;
    bool WasPressed(int key) const;
    bool WasReleased(int key) const;
    bool Contains(int key) const { return key >= m_iFirst && key <= m_iLast; }
    int GetFirstKey() const { return m_iFirst; }
    int GetLastKey() const { return m_iLast; }

private:
    struct SKey {
        bool down = false;
        bool pendingPress = false;
        bool pendingRelease = false;
        bool pressed = false;
        bool released = false;
    };
    SKey* Find(int key);
    const SKey* Find(int key) const;

    int m_iFirst;
    int m_iLast;
    std::vector<SKey> m_keys;
};

// ------------------------------------------------------------------ states

class CInputStateDevice {
    SDK_DECLARE_ROOT_CLASS(CInputStateDevice)
public:
    CInputStateDevice(int firstKey, int lastKey) : m_keys(firstKey, lastKey) {}
    virtual ~CInputStateDevice() = default;
    CInputStateDevice(const CInputStateDevice&) = delete;
    CInputStateDevice& operator=(const CInputStateDevice&) = delete;

    // Latches the edges of the frame (the manager's Update).
    virtual void Latch() { m_keys.Latch(); }
    // Every key up without any event.
    virtual void ClearState() { m_keys.Clear(); }
    // Every held key released as if its up event came (window deactivation).
    virtual void ReleaseAllKeys() { m_keys.ReleaseAll(); }

    bool IsKeyDown(int key) const { return m_keys.IsDown(key); }
    bool WasKeyPressed(int key) const { return m_keys.WasPressed(key); }
    bool WasKeyReleased(int key) const { return m_keys.WasReleased(key); }
    const CInputKeyStates& GetKeys() const { return m_keys; }

protected:
    CInputKeyStates m_keys;
};

// The keyboard: typed characters and key presses.
class CInputStateKeyboard : public CInputStateDevice {
    SDK_DECLARE_CLASS(CInputStateKeyboard)
public:
    using CharSignal = CSignal1<void, unsigned int>;
    using CharSlot = CSlot1<void, unsigned int>;
    using KeySignal = CSignal1<void, const CInputKey&>;
    using KeySlot = CSlot1<void, const CInputKey&>;

    // Layout option: how scan codes become keys.
    enum ELayout : int {
        // Letter and digit keys follow the system keyboard layout (the key
        // that types "a" is KEY_A wherever it sits); other keys by position.
        LAYOUT_SYSTEM = 0,
        // Every key by its position (the US key caps), the default.
        LAYOUT_POSITION = 1,
    };

    CInputStateKeyboard() : CInputStateDevice(kFirstKeyboardKey, kLastKeyboardKey) {}

    void OnChar(unsigned int code);
    // Scan codes (DirectInput numbering). A key down fires the key-down
    // signal every time (repeats too); the held state changes only once.
    void OnKeyDown(unsigned int scanCode);
    void OnKeyUp(unsigned int scanCode);
    void ReleaseAllKeys() override;

    // The kit key of a scan code under the current layout (KEY_INVALID when none).
    EInputKey MapScanCode(unsigned int scanCode) const;

    void SetLayout(int layout) { m_iLayout = layout; }
    int GetLayout() const { return m_iLayout; }

    CharSignal& GetCharSignal() { return m_charSignal; }
    KeySignal& GetKeyDownSignal() { return m_keyDownSignal; }
    KeySignal& GetKeyUpSignal() { return m_keyUpSignal; }

private:
    int m_iLayout = LAYOUT_POSITION;
    // The key each held scan code went down as (so the up event matches it).
    std::array<int16_t, 256> m_downAs{};
    CharSignal m_charSignal;
    KeySignal m_keyDownSignal;
    KeySignal m_keyUpSignal;
};

// The mouse: buttons, pointer position and wheel, from the window events.
class CInputStateMouse : public CInputStateDevice {
    SDK_DECLARE_CLASS(CInputStateMouse)
public:
    using ButtonSignal = CSignal1<void, const CInputKey&>;
    using ButtonSlot = CSlot1<void, const CInputKey&>;

    CInputStateMouse() : CInputStateDevice(kFirstMouseKey, kLastMouseKey) {}

    // Buttons 1 left, 2 right, 4 middle (as the window reports them).
    void OnMouseButtonDown(int button);
    void OnMouseButtonUp(int button);
    // 120 per notch, positive away from the user.
    void OnMouseWheel(int delta);
    // Position in window pixels.
    void OnMouseMove(int x, int y);
    void ReleaseAllKeys() override;
    void Latch() override;
    void ClearState() override;

    // The kit key of a window button (KEY_INVALID for another value).
    static EInputKey ButtonToKey(int button);

    float GetX() const { return m_fX; }
    float GetY() const { return m_fY; }
    bool HasPosition() const { return m_bHasPosition; }
    // Wheel of the last latched frame, in notches (positive away from the user).
    float GetWheel() const { return m_fWheel; }
    // Wheel collected since the last latch, in notches.
    float GetPendingWheel() const { return static_cast<float>(m_iPendingWheel) / 120.0f; }

    ButtonSignal& GetButtonDownSignal() { return m_buttonDownSignal; }
    ButtonSignal& GetButtonUpSignal() { return m_buttonUpSignal; }

private:
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    bool m_bHasPosition = false;
    int m_iPendingWheel = 0;
    float m_fWheel = 0.0f;
    ButtonSignal m_buttonDownSignal;
    ButtonSignal m_buttonUpSignal;
};

// ------------------------------------------------------------------ init records

class CInputDeviceInit : public CNonCopyable {
    SDK_DECLARE_ROOT_CLASS(CInputDeviceInit)
public:
    explicit CInputDeviceInit(const CDataTree* node = nullptr) : m_pNode(node) {}
    virtual ~CInputDeviceInit() = default;

    // The device's configuration node (may be null).
    const CDataTree* m_pNode;
};

class CInputDeviceInitMouse : public CInputDeviceInit {
    SDK_DECLARE_CLASS(CInputDeviceInitMouse)
public:
    explicit CInputDeviceInitMouse(const CDataTree* node = nullptr, int width = 800, int height = 600)
        : CInputDeviceInit(node), m_iWidth(width), m_iHeight(height) {}

    // The initial pointer area.
    int m_iWidth;
    int m_iHeight;
};

class CInputDeviceInitPad : public CInputDeviceInit {
    SDK_DECLARE_CLASS(CInputDeviceInitPad)
public:
    explicit CInputDeviceInitPad(const CDataTree* node = nullptr, int padIndex = 0)
        : CInputDeviceInit(node), m_iPadIndex(padIndex) {}

    int m_iPadIndex;
};

// ------------------------------------------------------------------ devices

class CInputDevice {
    SDK_DECLARE_ROOT_CLASS(CInputDevice)
public:
    explicit CInputDevice(CInputManager* manager) : m_pManager(manager) {}
    // A device made by a manager's factory leaves the manager here.
    virtual ~CInputDevice();
    CInputDevice(const CInputDevice&) = delete;
    CInputDevice& operator=(const CInputDevice&) = delete;

    virtual bool Init(const CInputDeviceInit& /*init*/) { return true; }
    // Per frame (frame time in ms) and per step.
    virtual bool Update(uint32_t /*dtMs*/) { return true; }
    virtual bool Poll() { return true; }
    // Forgets the held keys and the frame's values.
    virtual void ClearState() {}
    virtual void Release() {}

    // Is the key held on this device (a key of another device: false).
    virtual bool IsKeyDown(int key) const = 0;
    virtual bool WasKeyPressed(int key) const = 0;
    virtual bool WasKeyReleased(int key) const = 0;
    // The pad port of a pad device; -1 for other devices.
    virtual int GetPadIndex() const { return -1; }

    CInputManager* GetManager() const { return m_pManager; }

private:
    friend class CInputManager;
    CInputManager* m_pManager;
};

// The keyboard as a device (owned by the input manager).
class CInputDeviceKeyboard : public CInputDevice {
    SDK_DECLARE_CLASS(CInputDeviceKeyboard)
public:
    CInputDeviceKeyboard(CInputManager* manager, CInputStateKeyboard* state)
        : CInputDevice(manager), m_pState(state) {}

    void ClearState() override;
    bool IsKeyDown(int key) const override { return m_pState && m_pState->IsKeyDown(key); }
    bool WasKeyPressed(int key) const override { return m_pState && m_pState->WasKeyPressed(key); }
    bool WasKeyReleased(int key) const override { return m_pState && m_pState->WasKeyReleased(key); }

private:
    CInputStateKeyboard* m_pState;
};

// The mouse device: per frame, the movement, the absolute position, the four
// "left the window on a side" flags and the wheel change; it keeps the
// window's width and height.
class CInputDeviceMouse : public CInputDevice {
    SDK_DECLARE_CLASS(CInputDeviceMouse)
public:
    enum ESide : int { SIDE_LEFT = 0, SIDE_RIGHT = 1, SIDE_TOP = 2, SIDE_BOTTOM = 3 };

    explicit CInputDeviceMouse(CInputManager* manager);

    bool Init(const CInputDeviceInit& init) override;
    bool Update(uint32_t dtMs) override;
    void ClearState() override;
    bool IsKeyDown(int key) const override;
    bool WasKeyPressed(int key) const override;
    bool WasKeyReleased(int key) const override;

    void SetWindowSize(int width, int height);
    int GetWindowWidth() const { return m_iWidth; }
    int GetWindowHeight() const { return m_iHeight; }

    // Position in window pixels; movement since the previous frame.
    float GetX() const { return m_fX; }
    float GetY() const { return m_fY; }
    float GetMoveX() const { return m_fMoveX; }
    float GetMoveY() const { return m_fMoveY; }
    // The position divided by the window size (0..1 inside the window).
    float GetNormalizedX() const { return m_iWidth > 0 ? m_fX / static_cast<float>(m_iWidth) : 0.0f; }
    float GetNormalizedY() const { return m_iHeight > 0 ? m_fY / static_cast<float>(m_iHeight) : 0.0f; }
    // Wheel change of the frame in notches (positive away from the user).
    float GetWheel() const { return m_fWheel; }
    // The pointer is outside the window on that side.
    bool HasLeftWindow(int side) const { return side >= 0 && side < 4 && m_left[static_cast<size_t>(side)]; }
    bool HasLeftWindow() const { return m_left[0] || m_left[1] || m_left[2] || m_left[3]; }
    // True when no window is attached, else whether the pointer is inside it.
    bool IsInsideWindow() const;

private:
    int m_iWidth = 800;
    int m_iHeight = 600;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fMoveX = 0.0f;
    float m_fMoveY = 0.0f;
    float m_fWheel = 0.0f;
    bool m_bHasLast = false;
    std::array<bool, 4> m_left{};
};

// A pad (SDL game controller) at a port 0-3. Its keys are PAD_*; the stick
// directions and triggers count as held past the dead zone.
class CInputDevicePad : public CInputDevice {
    SDK_DECLARE_CLASS(CInputDevicePad)
public:
    using ButtonSignal = CSignal1<void, const CInputKey&>;
    using ButtonSlot = CSlot1<void, const CInputKey&>;
    static constexpr int kMaxPads = 4;

    explicit CInputDevicePad(CInputManager* manager);
    ~CInputDevicePad() override;

    // Reads "DeadZone" (0..1, default 0.25) of the node.
    bool Init(const CInputDeviceInit& init) override;
    void ClearState() override;
    void Release() override;
    bool IsKeyDown(int key) const override;
    bool WasKeyPressed(int key) const override;
    bool WasKeyReleased(int key) const override;
    int GetPadIndex() const override { return m_iPadIndex; }

    // Reads the controller (opening it when it appears, closing it when it
    // goes) and latches the edges; fires the button signals. The manager's
    // Update calls it once per frame.
    void Sample();
    // Feeds a key as if the controller reported it (also used by Sample).
    void SetKey(int key, bool down);

    void Enable(bool enable);
    bool IsEnabled() const { return m_bEnabled; }
    bool IsConnected() const { return m_pController != nullptr; }

    // Stick values -1..1 (x right, y down) and triggers 0..1 of the last sample.
    float GetAxis(int axis) const { return axis >= 0 && axis < 6 ? m_axes[static_cast<size_t>(axis)] : 0.0f; }
    float GetDeadZone() const { return m_fDeadZone; }

    ButtonSignal& GetButtonDownSignal() { return m_buttonDownSignal; }
    ButtonSignal& GetButtonUpSignal() { return m_buttonUpSignal; }

private:
    void Close();

    int m_iPadIndex = 0;
    bool m_bEnabled = true;
    float m_fDeadZone = 0.25f;
    _SDL_GameController* m_pController = nullptr;
    CInputKeyStates m_keys;
    std::array<float, 6> m_axes{};
    ButtonSignal m_buttonDownSignal;
    ButtonSignal m_buttonUpSignal;
};

// Whether the device is a pad with a controller connected.
bool IsPadConnected(const CInputDevice* device);

} // namespace Sdk
