#include "game/Game/Scenario/ConditionGui.h"

#include "game/Game/Actors/Gui/ActorGui.h"
#include "game/Gui/GuiButtonHints.h"

namespace KR::Scenario {

CConditionButtonClicked::CConditionButtonClicked() = default;

CConditionButtonClicked::~CConditionButtonClicked() {
    Stop();
}

bool CConditionButtonClicked::ReadParamsFrom(const SParamSource& source) {
    source.Read({"ButtonName"}, {&m_strButton});
    return true;
}

bool CConditionButtonClicked::OnClicked(const Sdk::CGuiEventArgs& /*args*/) {
    m_bClicked = true;
    return true;
}

void CConditionButtonClicked::Start() {
    Stop();
    m_bClicked = false;
    m_pSlot = std::make_unique<Sdk::GuiEventSlot>();
    m_pSlot->Bind<&CConditionButtonClicked::OnClicked>(this);
    Sdk::CGuiWindow* window = GetGuiWindow(m_strButton);
    if (window == nullptr) {
        m_bClicked = true;
        return;
    }
    Sdk::CGuiEvents::Connect(window, Sdk::CGuiWindow::kEventClicked, m_pSlot.get());
}

void CConditionButtonClicked::Stop() {
    if (!m_pSlot) return;
    if (Sdk::CGuiWindow* window = GetGuiWindow(m_strButton))
        Sdk::CGuiEvents::Disconnect(window, Sdk::CGuiWindow::kEventClicked, m_pSlot.get());
    m_pSlot.reset();
}

bool CConditionButtonPressed::ReadParamsFrom(const SParamSource& source) {
    source.Read({"ButtonName"}, {&m_strButton});
    return true;
}

void CConditionButtonPressed::Start() {
    m_bPressed = false;
    m_bActive = true;
}

void CConditionButtonPressed::OnMessage(const Sdk::CStateMsg& msg) {
    if (!m_bActive) return;
    const auto* navigation = Sdk::DynamicCast<CGuiNavigationMsg>(&msg);
    if (navigation != nullptr && navigation->GetAction() == CGuiButtonHints::GetHintIndex(m_strButton))
        m_bPressed = true;
}

} // namespace KR::Scenario
