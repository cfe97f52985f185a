#pragma once
// The button conditions of the menus.
//
// "ConditionButtonClicked" ("ButtonName"): met when the named button's
// "Clicked" event fires between Start and Stop (a click of the player, or
// "ActionGuiClicButton"); a name no window has is met at once.
//
// "ConditionButtonPressed" ("ButtonName", a hint name in any case: "Ok" 0
// ... "Select" 7): met when a pad or keyboard navigation message of that
// action code arrives between Start and Stop; other names never meet it.

#include <memory>
#include <string>

#include "Sdk/Gui/GuiWindow.h"
#include "game/Game/Scenario/Task.h"

namespace KR::Scenario {

class CConditionButtonClicked : public CCondition {
public:
    CConditionButtonClicked();
    ~CConditionButtonClicked() override;

    bool ReadParamsFrom(const SParamSource& source) override;
    void Start() override;
    void Stop() override;
    bool IsDone() const override { return m_bClicked; }

private:
    bool OnClicked(const Sdk::CGuiEventArgs& args);

    std::string m_strButton;
    std::unique_ptr<Sdk::GuiEventSlot> m_pSlot;
    bool m_bClicked = false;
};

class CConditionButtonPressed : public CCondition {
public:
    bool ReadParamsFrom(const SParamSource& source) override;
    void Start() override;
    void Stop() override { m_bActive = false; }
    void OnMessage(const Sdk::CStateMsg& msg) override;
    bool IsDone() const override { return m_bPressed; }

private:
    bool m_bPressed = false;
    bool m_bActive = false;
    std::string m_strButton;
};

} // namespace KR::Scenario
