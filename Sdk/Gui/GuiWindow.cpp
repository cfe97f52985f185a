#include "Sdk/Gui/GuiWindow.h"

#include <vector>

namespace Sdk {

namespace {

// Living windows by name; the newest of a name answers.
std::map<std::string, std::vector<CGuiWindow*>>& GuiWindowRegistry() {
    static std::map<std::string, std::vector<CGuiWindow*>> s_windows;
    return s_windows;
}

} // namespace

CGuiWindow::CGuiWindow(std::string name) : m_strName(std::move(name)) {
    GuiWindowRegistry()[m_strName].push_back(this);
}

CGuiWindow::~CGuiWindow() {
    auto& registry = GuiWindowRegistry();
    auto it = registry.find(m_strName);
    if (it == registry.end()) return;
    std::erase(it->second, this);
    if (it->second.empty()) registry.erase(it);
}

CGuiWindow* CGuiWindow::Find(const std::string& name) {
    const auto& registry = GuiWindowRegistry();
    auto it = registry.find(name);
    return it == registry.end() || it->second.empty() ? nullptr : it->second.back();
}

GuiEventSignal& CGuiWindow::GetEvent(const std::string& name) {
    std::unique_ptr<GuiEventSignal>& signal = m_events[name];
    if (!signal) signal = std::make_unique<GuiEventSignal>();
    return *signal;
}

bool CGuiWindow::FireEvent(const std::string& name) {
    auto it = m_events.find(name);
    if (it == m_events.end()) return false;
    CGuiEventArgs args;
    args.pWindow = this;
    return it->second->Emit(args);
}

bool CGuiEvents::Connect(CGuiWindow* window, const std::string& event, GuiEventSlot* slot) {
    if (window == nullptr || slot == nullptr) return false;
    return window->GetEvent(event).Connect(slot);
}

void CGuiEvents::Disconnect(CGuiWindow* window, const std::string& event, GuiEventSlot* slot) {
    if (window == nullptr || slot == nullptr) return;
    window->GetEvent(event).Disconnect(slot);
}

} // namespace Sdk
