#pragma once
// KR::CGameInputs: the game's input devices and named input contexts (the
// "Inputs" game system). The game object keeps one and forwards the
// system's callbacks to it.
//
// Init (node "Inputs" of the start-up configuration):
//  - no node: the warning "No inputs configuration found !", false;
//  - creates the kit's input manager for the window (DirectInput: the game
//    variable "DirectInput", default true); a French game language switches
//    the keyboard to the system layout;
//  - creates the mouse (node Devices/Mouse, pointer area 800 x 600) and the
//    pads 0-3 (node Devices/Pad); neither a mouse nor a pad: the warning
//    "Could not create mouse nor pad device !", false;
//  - builds one input context per child of "Contexts", in order, inside the
//    log block "Input contexts" (each name logged). Every context starts
//    disabled; "Global" is enabled, and "Debug" too in a debug run (through
//    the settings' enable hook: the game's context references). No
//    "Contexts" or no child: false. A context that cannot be built (a bad
//    binding, logged by the context) fails the whole Init; the contexts
//    built before it stay until Release.
// Update (per frame) updates the manager, then every context in creation
// order, then the mouse and the pads; Step (per fixed step) polls them and
// processes the contexts' held bindings. The caller skips both while its
// inputs are inactive.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Sdk {
class CDataTree;
class CInputContext;
class CInputDevice;
class CInputDeviceMouse;
class CInputDevicePad;
class CInputManager;
class CLog;
} // namespace Sdk

namespace KR {

class CGameInputs {
public:
    static constexpr int kMaxPads = 4;
    static constexpr int kPointerWidth = 800;
    static constexpr int kPointerHeight = 600;

    struct SSettings {
        // The game window (SDL window; may be null).
        void* pWindow = nullptr;
        // The game's current language name; "French" (any case) selects
        // the system keyboard layout.
        std::string strLanguage;
        // The command line's "debug" or the game's debug flag.
        bool bDebug = false;
        Sdk::CLog* pLog = nullptr;
        // Enables a context by name (the game's reference count). Empty:
        // the context's own Enable.
        std::function<void(const std::string&)> enableContext;
    };

    CGameInputs();
    ~CGameInputs();
    CGameInputs(const CGameInputs&) = delete;
    CGameInputs& operator=(const CGameInputs&) = delete;

    bool Init(const Sdk::CDataTree* node, const SSettings& settings);
    // Clears the mouse, releases the pads, releases and deletes the
    // contexts, releases the manager, deletes the devices and the manager.
    void Release();
    bool Update(uint32_t dtMs);
    bool Step(uint32_t dtMs);

    Sdk::CInputManager* GetInputManager() const { return m_pManager.get(); }
    Sdk::CInputDeviceMouse* GetMouse() const { return m_pMouse.get(); }
    Sdk::CInputDevicePad* GetPad(int index) const;
    // The mouse, else the first pad, else null: the GUI's pointing device.
    Sdk::CInputDevice* GetPointerDevice() const;

    // The contexts in creation order, and by name (letter case ignored; null when none).
    const std::vector<Sdk::CInputContext*>& GetContexts() const { return m_contextList; }
    Sdk::CInputContext* FindContext(const std::string& name) const;
    size_t GetContextCount() const { return m_contextList.size(); }

private:
    std::unique_ptr<Sdk::CInputManager> m_pManager;
    std::unique_ptr<Sdk::CInputDeviceMouse> m_pMouse;
    std::array<std::unique_ptr<Sdk::CInputDevicePad>, kMaxPads> m_pads;
    std::map<std::string, std::unique_ptr<Sdk::CInputContext>> m_contexts;
    std::vector<Sdk::CInputContext*> m_contextList;
};

} // namespace KR
