#pragma once
// KR::CScenarioMatch: a scenario that accompanies one match. It lives in the
// game actor's list of scenarios from the match load until a match-end or a
// premature-end message reaches it, whether or not its task tree has
// finished; its hooks count for the whole match.

#include "game/Game/Scenario/Scenario.h"

namespace KR {

class CScenarioMatch : public Scenario::CScenario {
    SDK_DECLARE_CLASS(CScenarioMatch)
public:
    CScenarioMatch();
    ~CScenarioMatch() override;

    // The base's, then the match-end messages (or kinds of them) end it.
    void OnMessage(const Sdk::CStateMsg& msg) override;
    // The match has ended (the root being finished does not count).
    bool IsDone() const override { return m_bMatchEnded; }

private:
    bool m_bMatchEnded = false;
};

} // namespace KR
