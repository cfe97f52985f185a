#include "Sdk/Input/InputDevice.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "Sdk/Data/DataTree.h"
#include "Sdk/Input/InputManager.h"

namespace Sdk {

SDK_IMPLEMENT_CLASS(CInputStateDevice, "CInputStateDevice")
SDK_IMPLEMENT_CLASS(CInputStateKeyboard, "CInputStateKeyboard", &CInputStateDevice::GetClassDesc())
SDK_IMPLEMENT_CLASS(CInputStateMouse, "CInputStateMouse", &CInputStateDevice::GetClassDesc())
SDK_IMPLEMENT_CLASS(CInputDeviceInit, "CInputDeviceInit")
SDK_IMPLEMENT_CLASS(CInputDeviceInitMouse, "CInputDeviceInitMouse", &CInputDeviceInit::GetClassDesc())
SDK_IMPLEMENT_CLASS(CInputDeviceInitPad, "CInputDeviceInitPad", &CInputDeviceInit::GetClassDesc())
SDK_IMPLEMENT_CLASS(CInputDevice, "CInputDevice")
SDK_IMPLEMENT_CLASS(CInputDeviceKeyboard, "CInputDeviceKeyboard", &CInputDevice::GetClassDesc())
SDK_IMPLEMENT_CLASS(CInputDeviceMouse, "CInputDeviceMouse", &CInputDevice::GetClassDesc())
SDK_IMPLEMENT_CLASS(CInputDevicePad, "CInputDevicePad", &CInputDevice::GetClassDesc())

// ------------------------------------------------------------------ key states

CInputKeyStates::CInputKeyStates(int firstKey, int lastKey)
    : m_iFirst(firstKey), m_iLast(lastKey), m_keys(static_cast<size_t>(lastKey - firstKey + 1)) {}

CInputKeyStates::SKey* CInputKeyStates::Find(int key) {
    return Contains(key) ? &m_keys[static_cast<size_t>(key - m_iFirst)] : nullptr;
}

const CInputKeyStates::SKey* CInputKeyStates::Find(int key) const {
    return Contains(key) ? &m_keys[static_cast<size_t>(key - m_iFirst)] : nullptr;
}

bool CInputKeyStates::Press(int key) {
    SKey* k = Find(key);
    if (!k || k->down) return false;
    k->down = true;
    k->pendingPress = true;
    return true;
}

bool CInputKeyStates::ReleaseKey(int key) {
    SKey* k = Find(key);
    if (!k || !k->down) return false;
    k->down = false;
    k->pendingRelease = true;
    return true;
}

void CInputKeyStates::Latch() {
    for (SKey& k : m_keys) {
        k.pressed = k.pendingPress;
        k.released = k.pendingRelease;
        k.pendingPress = k.pendingRelease = false;
    }
}

void CInputKeyStates::Clear() {
    for (SKey& k : m_keys) k = SKey();
}

std::vector<int> CInputKeyStates::ReleaseAll() {
    std::vector<int> released;
    for (int key = m_iFirst; key <= m_iLast; ++key)
        if (ReleaseKey(key)) released.push_back(key);
    return released;
}

bool CInputKeyStates::IsDown(int key) const {
    const SKey* k = Find(key);
    return k && k->down;
}

bool CInputKeyStates::WasPressed(int key) const {
    const SKey* k = Find(key);
    return k && k->pressed;
}

bool CInputKeyStates::WasReleased(int key) const {
    const SKey* k = Find(key);
    return k && k->released;
}

// ------------------------------------------------------------------ keyboard

void CInputStateKeyboard::OnChar(unsigned int code) {
    m_charSignal.Emit(code);
}

EInputKey CInputStateKeyboard::MapScanCode(unsigned int scanCode) const {
    const EInputKey key = ScanCodeToInputKey(static_cast<int>(scanCode));
    if (m_iLayout != LAYOUT_SYSTEM || key == KEY_INVALID) return key;
    const bool letterOrDigit = (key >= KEY_A && key <= KEY_Z) || (key >= KEY_0 && key <= KEY_9);
    if (!letterOrDigit) return key;
    const int sdlScancode = ScanCodeToSdlScancode(static_cast<int>(scanCode));
    const SDL_Keycode typed = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(sdlScancode));
    if (typed >= 'a' && typed <= 'z') return static_cast<EInputKey>(KEY_A + (typed - 'a'));
    if (typed >= '0' && typed <= '9') return static_cast<EInputKey>(KEY_0 + (typed - '0'));
    return key;
}

void CInputStateKeyboard::OnKeyDown(unsigned int scanCode) {
    if (scanCode == 0 || scanCode > 255) return;
    int key = m_downAs[scanCode] - 1;
    if (key < 0) {
        key = MapScanCode(scanCode);
        if (key == KEY_INVALID) return;
        m_downAs[scanCode] = static_cast<int16_t>(key + 1);
    }
    m_keys.Press(key);
    m_keyDownSignal.Emit(CInputKey(static_cast<EInputKey>(key)));
}

void CInputStateKeyboard::OnKeyUp(unsigned int scanCode) {
    if (scanCode == 0 || scanCode > 255) return;
    int key = m_downAs[scanCode] - 1;
    m_downAs[scanCode] = 0;
    if (key < 0) key = MapScanCode(scanCode);
    if (key == KEY_INVALID) return;
    if (m_keys.ReleaseKey(key)) m_keyUpSignal.Emit(CInputKey(static_cast<EInputKey>(key)));
}

void CInputStateKeyboard::ReleaseAllKeys() {
    m_downAs.fill(0);
    for (int key : m_keys.ReleaseAll()) m_keyUpSignal.Emit(CInputKey(static_cast<EInputKey>(key)));
}

// ------------------------------------------------------------------ mouse

EInputKey CInputStateMouse::ButtonToKey(int button) {
    switch (button) {
    case 1: return MOUSE_LEFT;
    case 2: return MOUSE_RIGHT;
    case 4: return MOUSE_MIDDLE;
    default: return KEY_INVALID;
    }
}

void CInputStateMouse::OnMouseButtonDown(int button) {
    const EInputKey key = ButtonToKey(button);
    if (key == KEY_INVALID) return;
    if (m_keys.Press(key)) m_buttonDownSignal.Emit(CInputKey(key));
}

void CInputStateMouse::OnMouseButtonUp(int button) {
    const EInputKey key = ButtonToKey(button);
    if (key == KEY_INVALID) return;
    if (m_keys.ReleaseKey(key)) m_buttonUpSignal.Emit(CInputKey(key));
}

void CInputStateMouse::OnMouseWheel(int delta) {
    m_iPendingWheel += delta;
}

void CInputStateMouse::OnMouseMove(int x, int y) {
    m_fX = static_cast<float>(x);
    m_fY = static_cast<float>(y);
    m_bHasPosition = true;
}

void CInputStateMouse::ReleaseAllKeys() {
    for (int key : m_keys.ReleaseAll()) m_buttonUpSignal.Emit(CInputKey(static_cast<EInputKey>(key)));
}

void CInputStateMouse::Latch() {
    CInputStateDevice::Latch();
    m_fWheel = static_cast<float>(m_iPendingWheel) / 120.0f;
    m_iPendingWheel = 0;
}

void CInputStateMouse::ClearState() {
    CInputStateDevice::ClearState();
    m_iPendingWheel = 0;
    m_fWheel = 0.0f;
}

// ------------------------------------------------------------------ devices

CInputDevice::~CInputDevice() {
    if (m_pManager) m_pManager->ForgetDevice(this);
}

void CInputDeviceKeyboard::ClearState() {
    if (m_pState) m_pState->ClearState();
}

CInputDeviceMouse::CInputDeviceMouse(CInputManager* manager) : CInputDevice(manager) {}

bool CInputDeviceMouse::Init(const CInputDeviceInit& init) {
    if (const auto* mouse = DynamicCast<CInputDeviceInitMouse>(&init)) SetWindowSize(mouse->m_iWidth, mouse->m_iHeight);
    return true;
}

void CInputDeviceMouse::SetWindowSize(int width, int height) {
    m_iWidth = std::max(0, width);
    m_iHeight = std::max(0, height);
}

bool CInputDeviceMouse::Update(uint32_t /*dtMs*/) {
    const CInputStateMouse* state = GetManager() ? GetManager()->GetMouse() : nullptr;
    if (!state) return true;
    const float x = state->GetX();
    const float y = state->GetY();
    if (m_bHasLast) {
        m_fMoveX = x - m_fX;
        m_fMoveY = y - m_fY;
    } else {
        m_fMoveX = m_fMoveY = 0.0f;
        m_bHasLast = state->HasPosition();
    }
    m_fX = x;
    m_fY = y;
    m_fWheel = state->GetWheel();
    const bool known = state->HasPosition();
    m_left[SIDE_LEFT] = known && x < 0.0f;
    m_left[SIDE_RIGHT] = known && m_iWidth > 0 && x >= static_cast<float>(m_iWidth);
    m_left[SIDE_TOP] = known && y < 0.0f;
    m_left[SIDE_BOTTOM] = known && m_iHeight > 0 && y >= static_cast<float>(m_iHeight);
    return true;
}

void CInputDeviceMouse::ClearState() {
    m_fMoveX = m_fMoveY = 0.0f;
    m_fWheel = 0.0f;
    m_left.fill(false);
    m_bHasLast = false;
    if (GetManager() && GetManager()->GetMouse()) GetManager()->GetMouse()->ClearState();
}

bool CInputDeviceMouse::IsKeyDown(int key) const {
    const CInputStateMouse* state = GetManager() ? GetManager()->GetMouse() : nullptr;
    return state && state->IsKeyDown(key);
}

bool CInputDeviceMouse::WasKeyPressed(int key) const {
    const CInputStateMouse* state = GetManager() ? GetManager()->GetMouse() : nullptr;
    return state && state->WasKeyPressed(key);
}

bool CInputDeviceMouse::WasKeyReleased(int key) const {
    const CInputStateMouse* state = GetManager() ? GetManager()->GetMouse() : nullptr;
    return state && state->WasKeyReleased(key);
}

bool CInputDeviceMouse::IsInsideWindow() const {
    if (!GetManager() || GetManager()->GetWindow() == nullptr) return true;
    return !HasLeftWindow();
}

// ------------------------------------------------------------------ pad

CInputDevicePad::CInputDevicePad(CInputManager* manager)
    : CInputDevice(manager), m_keys(kFirstPadKey, kLastPadKey) {}

CInputDevicePad::~CInputDevicePad() {
    Close();
}

bool CInputDevicePad::Init(const CInputDeviceInit& init) {
    if (const auto* pad = DynamicCast<CInputDeviceInitPad>(&init)) m_iPadIndex = pad->m_iPadIndex;
    if (init.m_pNode) {
        const float deadZone = init.m_pNode->GetChildFloat("DeadZone", m_fDeadZone);
        m_fDeadZone = std::clamp(deadZone, 0.0f, 0.95f);
    }
    return m_iPadIndex >= 0 && m_iPadIndex < kMaxPads;
}

void CInputDevicePad::Close() {
    if (m_pController) SDL_GameControllerClose(m_pController);
    m_pController = nullptr;
    m_axes.fill(0.0f);
}

void CInputDevicePad::Release() {
    Close();
    m_keys.Clear();
}

void CInputDevicePad::ClearState() {
    m_keys.Clear();
    m_axes.fill(0.0f);
}

void CInputDevicePad::Enable(bool enable) {
    if (m_bEnabled == enable) return;
    m_bEnabled = enable;
    if (!enable)
        for (int key : m_keys.ReleaseAll()) m_buttonUpSignal.Emit(CInputKey(static_cast<EInputKey>(key)));
}

void CInputDevicePad::SetKey(int key, bool down) {
    if (!m_bEnabled && down) return;
    if (down) {
        if (m_keys.Press(key)) m_buttonDownSignal.Emit(CInputKey(static_cast<EInputKey>(key)));
    } else if (m_keys.ReleaseKey(key)) {
        m_buttonUpSignal.Emit(CInputKey(static_cast<EInputKey>(key)));
    }
}

void CInputDevicePad::Sample() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        if (m_pController && !SDL_GameControllerGetAttached(m_pController)) {
            Close();
            for (int key : m_keys.ReleaseAll()) m_buttonUpSignal.Emit(CInputKey(static_cast<EInputKey>(key)));
        }
        if (!m_pController && m_iPadIndex < SDL_NumJoysticks() && SDL_IsGameController(m_iPadIndex))
            m_pController = SDL_GameControllerOpen(m_iPadIndex);
    }
    if (m_pController && m_bEnabled) {
        struct SButton {
            SDL_GameControllerButton button;
            int key;
        };
        static const SButton kButtons[] = {
            {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PAD_LEFT}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PAD_RIGHT},
            {SDL_CONTROLLER_BUTTON_DPAD_UP, PAD_UP}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PAD_DOWN},
            {SDL_CONTROLLER_BUTTON_A, PAD_A}, {SDL_CONTROLLER_BUTTON_B, PAD_B},
            {SDL_CONTROLLER_BUTTON_X, PAD_X}, {SDL_CONTROLLER_BUTTON_Y, PAD_Y},
            {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PAD_LB}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PAD_RB},
            {SDL_CONTROLLER_BUTTON_BACK, PAD_BACK}, {SDL_CONTROLLER_BUTTON_START, PAD_START},
            {SDL_CONTROLLER_BUTTON_LEFTSTICK, PAD_LTHUMB}, {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PAD_RTHUMB},
            {SDL_CONTROLLER_BUTTON_GUIDE, PAD_GUIDE},
        };
        for (const SButton& b : kButtons) SetKey(b.key, SDL_GameControllerGetButton(m_pController, b.button) != 0);
        for (int axis = 0; axis < 6; ++axis) {
            const Sint16 raw = SDL_GameControllerGetAxis(m_pController, static_cast<SDL_GameControllerAxis>(axis));
            m_axes[static_cast<size_t>(axis)] = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
        }
        const float dz = m_fDeadZone;
        SetKey(PAD_LSTICK_LEFT, m_axes[SDL_CONTROLLER_AXIS_LEFTX] < -dz);
        SetKey(PAD_LSTICK_RIGHT, m_axes[SDL_CONTROLLER_AXIS_LEFTX] > dz);
        SetKey(PAD_LSTICK_UP, m_axes[SDL_CONTROLLER_AXIS_LEFTY] < -dz);
        SetKey(PAD_LSTICK_DOWN, m_axes[SDL_CONTROLLER_AXIS_LEFTY] > dz);
        SetKey(PAD_RSTICK_LEFT, m_axes[SDL_CONTROLLER_AXIS_RIGHTX] < -dz);
        SetKey(PAD_RSTICK_RIGHT, m_axes[SDL_CONTROLLER_AXIS_RIGHTX] > dz);
        SetKey(PAD_RSTICK_UP, m_axes[SDL_CONTROLLER_AXIS_RIGHTY] < -dz);
        SetKey(PAD_RSTICK_DOWN, m_axes[SDL_CONTROLLER_AXIS_RIGHTY] > dz);
        SetKey(PAD_LT, m_axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT] > dz);
        SetKey(PAD_RT, m_axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT] > dz);
    }
    m_keys.Latch();
}

bool CInputDevicePad::IsKeyDown(int key) const {
    return m_bEnabled && m_keys.IsDown(key);
}

bool CInputDevicePad::WasKeyPressed(int key) const {
    return m_bEnabled && m_keys.WasPressed(key);
}

bool CInputDevicePad::WasKeyReleased(int key) const {
    return m_keys.WasReleased(key);
}

bool IsPadConnected(const CInputDevice* device) {
    const auto* pad = DynamicCast<CInputDevicePad>(device);
    return pad != nullptr && pad->IsConnected();
}

} // namespace Sdk
