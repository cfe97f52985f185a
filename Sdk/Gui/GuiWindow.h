#pragma once
// Sdk::CGuiWindow: the engine kit's named GUI window (least form), and
// Sdk::CGuiEvents, which subscribes slots to a window's named events.
//
// There is no GUI system yet: a window is an object of its own that keeps
// its name, its visible and enabled flags and one signal per event name
// ("Clicked" for push buttons). Windows are registered by name while they
// live, which stands in for the GUI system's window registry, so callers
// find them with Sdk::CGuiWindow::Find. Firing an event calls its
// subscribers as a click of the player would.

#include <map>
#include <memory>
#include <string>

#include "Sdk/Common/Signal.h"

namespace Sdk {

class CGuiWindow;

// What an event's subscribers receive.
struct CGuiEventArgs {
    CGuiWindow* pWindow = nullptr;
    bool bHandled = false;
};

using GuiEventSignal = CSignal1<bool, const CGuiEventArgs&>;
using GuiEventSlot = CSlot1<bool, const CGuiEventArgs&>;

class CGuiWindow {
public:
    static constexpr const char* kEventClicked = "Clicked";

    // Registers the window under its name (a later window of the same name
    // takes the name over until it goes).
    explicit CGuiWindow(std::string name);
    ~CGuiWindow();
    CGuiWindow(const CGuiWindow&) = delete;
    CGuiWindow& operator=(const CGuiWindow&) = delete;

    // The living window of that name, or null.
    static CGuiWindow* Find(const std::string& name);

    const std::string& GetName() const { return m_strName; }
    bool IsVisible() const { return m_bVisible; }
    void SetVisible(bool visible) { m_bVisible = visible; }
    bool IsEnabled() const { return m_bEnabled; }
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }

    // The signal of a named event (created on first use).
    GuiEventSignal& GetEvent(const std::string& name);
    // Calls the event's subscribers; true when one handled it.
    bool FireEvent(const std::string& name);

private:
    std::string m_strName;
    bool m_bVisible = true;
    bool m_bEnabled = true;
    std::map<std::string, std::unique_ptr<GuiEventSignal>> m_events;
};

class CGuiEvents {
public:
    // Subscribes the slot to the window's named event; false without a
    // window or a slot, or when it is subscribed already.
    static bool Connect(CGuiWindow* window, const std::string& event, GuiEventSlot* slot);
    // Removes the slot from the event; nothing without a window or a slot.
    static void Disconnect(CGuiWindow* window, const std::string& event, GuiEventSlot* slot);
};

} // namespace Sdk
