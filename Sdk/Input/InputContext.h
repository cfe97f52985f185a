#pragma once
// Sdk::CInputContext: a named group of key bindings, built from a
// configuration node, that fires named commands of the input manager's
// command set while it is enabled.
//
// Configuration. The context is a node (its name is the context's name);
// each child is one binding: the child's name is the command, its value the
// keys. Several children of one name add alternatives. In XML:
//
//   <Contexts>
//     <Global>
//       <ToggleFullscreen>KEY_LMENU+KEY_RETURN</ToggleFullscreen>
//       <TakeScreenshot>Pressed:KEY_SYSRQ</TakeScreenshot>
//       <TranslateLeft>Continuous:KEY_LEFT | Continuous:PAD_LSTICK_LEFT</TranslateLeft>
//       <Select>MOUSE_LEFT | PAD_A@0</Select>
//     </Global>
//   </Contexts>
//
// Binding text (names without case, blanks ignored):
//   binding     = alternative { "|" alternative }
//   alternative = [ mode ":" ] key { "+" key }        (at most 4 keys)
//   key         = key name [ "@" pad ]                (pad 0-3, pad keys only)
//   mode        = "Changed"    fires when the keys go down (pressed) and up
//                              (released); the default
//               | "Pressed"    fires when they go down
//               | "Released"   fires when they go up
//               | "Continuous" as Changed, and each step while held (held)
// A combination goes down when its last key goes down while the others are
// held, and up when any of its keys goes up. A pad key without "@" answers to
// any pad; the event tells which.
//
// Enabling: an enable count; the context works while it is above 0.
// Enable/Disable count up and down (never below 0); SetEnabled(bool) sets it
// to 1 or 0 (for owners that keep their own count). Disabling forgets the
// bindings' held state without firing.
//
// Update (per frame, after the manager's Update) fires the presses and
// releases of the frame; Process (per step) fires the held continuous
// bindings.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Sdk/Input/InputCommand.h"
#include "Sdk/Input/InputKey.h"

namespace Sdk {

class CDataTree;
class CInputManager;
class CLog;

class CInputContext {
public:
    enum EMode : int { MODE_CHANGED = 0, MODE_PRESSED, MODE_RELEASED, MODE_CONTINUOUS };
    static constexpr size_t kMaxKeys = 4;

    struct SKey {
        EInputKey m_eKey = KEY_INVALID;
        int m_iPad = -1;
    };
    struct SBinding {
        std::string m_strCommand;
        InputCommandSignal* m_pSignal = nullptr;
        EMode m_eMode = MODE_CHANGED;
        std::vector<SKey> m_keys;
        bool m_bActive = false;
        SKey m_trigger; // the key that made the binding go down
    };

    CInputContext();
    virtual ~CInputContext();
    CInputContext(const CInputContext&) = delete;
    CInputContext& operator=(const CInputContext&) = delete;

    // Builds the bindings of the node's children and defines their commands
    // in the manager's command set. False, with a log line naming the
    // binding, for a null node or manager or a bad binding (nothing is kept).
    bool Init(const CDataTree* node, CInputManager* manager);
    bool Build(const CDataTree* node, CInputManager* manager) { return Init(node, manager); }
    void Release();

    // Parses one binding text into alternatives; false (out untouched) when
    // it is bad.
    static bool ParseBinding(const std::string& text, std::vector<SBinding>& out);

    void Enable();
    void Disable();
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_iEnableCount > 0; }
    int GetEnableCount() const { return m_iEnableCount; }

    bool Update(uint32_t dtMs);
    bool Process(uint32_t dtMs);

    const std::string& GetName() const { return m_strName; }
    size_t GetBindingCount() const { return m_bindings.size(); }
    const std::vector<SBinding>& GetBindings() const { return m_bindings; }

    void SetLog(CLog* log) { m_pLog = log; }

private:
    void Fire(SBinding& binding, bool pressed, bool released, bool held, const SKey& key);
    void ResetBindings();

    std::string m_strName;
    CInputManager* m_pManager = nullptr;
    CLog* m_pLog = nullptr;
    std::vector<SBinding> m_bindings;
    int m_iEnableCount = 0;
};

} // namespace Sdk
