#include "Sdk/Input/InputManager.h"

#include <SDL2/SDL.h>

#include "Sdk/Common/Log.h"

namespace Sdk {

CInputManager::CInputManager() = default;

CInputManager::~CInputManager() {
    Release();
}

bool CInputManager::Init(void* window, bool directInput) {
    Release();
    m_pWindow = window;
    m_bDirectInput = directInput;
    if (!SDL_WasInit(SDL_INIT_EVENTS)) {
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
            SDK_LOG(m_pLog ? m_pLog : CLog::GetCurrent()).Printf("Cannot open the input devices : %s", SDL_GetError());
            return false;
        }
        m_uInitFlags |= SDL_INIT_EVENTS;
    }
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
            m_uInitFlags |= SDL_INIT_GAMECONTROLLER;
        else
            SDK_LOG(m_pLog ? m_pLog : CLog::GetCurrent()).Printf("No pads : %s", SDL_GetError());
    }
    m_pKeyboard = std::make_unique<CInputStateKeyboard>();
    m_pMouse = std::make_unique<CInputStateMouse>();
    m_pKeyboardDevice = std::make_unique<CInputDeviceKeyboard>(this, m_pKeyboard.get());
    m_bActive = true;
    m_bInitialized = true;
    return true;
}

void CInputManager::Release() {
    if (m_pMouseDevice) m_pMouseDevice->m_pManager = nullptr;
    m_pMouseDevice = nullptr;
    for (CInputDevicePad*& pad : m_pads) {
        if (pad) {
            pad->Release(); // closes its controller while SDL's controllers still run
            pad->m_pManager = nullptr;
        }
        pad = nullptr;
    }
    if (m_pKeyboardDevice) m_pKeyboardDevice->m_pManager = nullptr;
    m_pKeyboardDevice.reset();
    m_pKeyboard.reset();
    m_pMouse.reset();
    m_commands.Clear();
    if (m_uInitFlags) SDL_QuitSubSystem(m_uInitFlags);
    m_uInitFlags = 0;
    m_pWindow = nullptr;
    m_bInitialized = false;
}

void CInputManager::Activate(bool active) {
    m_bActive = active;
    if (active) return;
    if (m_pKeyboard) m_pKeyboard->ReleaseAllKeys();
    if (m_pMouse) m_pMouse->ReleaseAllKeys();
}

bool CInputManager::Update(uint32_t /*dtMs*/) {
    if (!m_bInitialized) return true;
    m_pKeyboard->Latch();
    m_pMouse->Latch();
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_GameControllerUpdate();
    for (CInputDevicePad* pad : m_pads)
        if (pad) pad->Sample();
    return true;
}

bool CInputManager::Poll() {
    return true;
}

void CInputManager::OnChar(unsigned int code) {
    if (m_pKeyboard) m_pKeyboard->OnChar(code);
}

void CInputManager::OnKeyDown(unsigned int scanCode) {
    if (m_pKeyboard) m_pKeyboard->OnKeyDown(scanCode);
}

void CInputManager::OnKeyUp(unsigned int scanCode) {
    if (m_pKeyboard) m_pKeyboard->OnKeyUp(scanCode);
}

void CInputManager::OnMouseButtonDown(int button) {
    if (m_pMouse) m_pMouse->OnMouseButtonDown(button);
}

void CInputManager::OnMouseButtonUp(int button) {
    if (m_pMouse) m_pMouse->OnMouseButtonUp(button);
}

void CInputManager::OnMouseWheel(int delta) {
    if (m_pMouse) m_pMouse->OnMouseWheel(delta);
}

void CInputManager::OnMouseMove(int x, int y) {
    if (m_pMouse) m_pMouse->OnMouseMove(x, y);
}

CInputDevice* CInputManager::CreateDevice(const CInputDeviceInit& init) {
    if (!m_bInitialized) return nullptr;
    if (IsKindOf<CInputDeviceInitMouse>(&init)) {
        if (m_pMouseDevice) return nullptr;
        auto device = std::make_unique<CInputDeviceMouse>(this);
        if (!device->Init(init)) return nullptr;
        m_pMouseDevice = device.get();
        return device.release();
    }
    if (const auto* padInit = DynamicCast<CInputDeviceInitPad>(&init)) {
        const int index = padInit->m_iPadIndex;
        if (index < 0 || index >= CInputDevicePad::kMaxPads || m_pads[static_cast<size_t>(index)]) return nullptr;
        auto device = std::make_unique<CInputDevicePad>(this);
        if (!device->Init(init)) return nullptr;
        m_pads[static_cast<size_t>(index)] = device.get();
        return device.release();
    }
    return nullptr;
}

void CInputManager::ForgetDevice(CInputDevice* device) {
    if (device == m_pMouseDevice) m_pMouseDevice = nullptr;
    for (CInputDevicePad*& pad : m_pads)
        if (pad == device) pad = nullptr;
}

CInputDevicePad* CInputManager::GetPad(int index) const {
    if (index < 0 || index >= CInputDevicePad::kMaxPads) return nullptr;
    return m_pads[static_cast<size_t>(index)];
}

void CInputManager::EnablePad(int index, bool enable) {
    if (CInputDevicePad* pad = GetPad(index)) pad->Enable(enable);
}

void CInputManager::EnablePads(bool enable) {
    for (CInputDevicePad* pad : m_pads)
        if (pad) pad->Enable(enable);
}

bool CInputManager::IsPadConnected(int index) const {
    const CInputDevicePad* pad = GetPad(index);
    return pad && pad->IsConnected();
}

bool CInputManager::IsKeyDown(int key, int pad) const {
    if (IsKeyboardKey(key)) return m_pKeyboard && m_pKeyboard->IsKeyDown(key);
    if (IsMouseKey(key)) return m_pMouse && m_pMouse->IsKeyDown(key);
    if (!IsPadKey(key)) return false;
    if (pad >= 0) {
        const CInputDevicePad* device = GetPad(pad);
        return device && device->IsKeyDown(key);
    }
    for (const CInputDevicePad* device : m_pads)
        if (device && device->IsKeyDown(key)) return true;
    return false;
}

bool CInputManager::WasKeyPressed(int key, int pad, int* matchedPad) const {
    if (matchedPad) *matchedPad = -1;
    if (IsKeyboardKey(key)) return m_pKeyboard && m_pKeyboard->WasKeyPressed(key);
    if (IsMouseKey(key)) return m_pMouse && m_pMouse->WasKeyPressed(key);
    if (!IsPadKey(key)) return false;
    for (int i = 0; i < CInputDevicePad::kMaxPads; ++i) {
        if (pad >= 0 && i != pad) continue;
        const CInputDevicePad* device = m_pads[static_cast<size_t>(i)];
        if (device && device->WasKeyPressed(key)) {
            if (matchedPad) *matchedPad = i;
            return true;
        }
    }
    return false;
}

bool CInputManager::WasKeyReleased(int key, int pad, int* matchedPad) const {
    if (matchedPad) *matchedPad = -1;
    if (IsKeyboardKey(key)) return m_pKeyboard && m_pKeyboard->WasKeyReleased(key);
    if (IsMouseKey(key)) return m_pMouse && m_pMouse->WasKeyReleased(key);
    if (!IsPadKey(key)) return false;
    for (int i = 0; i < CInputDevicePad::kMaxPads; ++i) {
        if (pad >= 0 && i != pad) continue;
        const CInputDevicePad* device = m_pads[static_cast<size_t>(i)];
        if (device && device->WasKeyReleased(key)) {
            if (matchedPad) *matchedPad = i;
            return true;
        }
    }
    return false;
}

CInputDevice* CInputManager::GetDeviceOfKey(int key, int pad) const {
    if (IsKeyboardKey(key)) return m_pKeyboardDevice.get();
    if (IsMouseKey(key)) return m_pMouseDevice;
    if (IsPadKey(key)) return GetPad(pad);
    return nullptr;
}

} // namespace Sdk
