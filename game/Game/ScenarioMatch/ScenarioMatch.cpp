#include "game/Game/ScenarioMatch/ScenarioMatch.h"

#include "game/Game/Actors/Match/StateMsgMatch.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CScenarioMatch, "CScenarioMatch", &KR::Scenario::CScenario::GetClassDesc())

CScenarioMatch::CScenarioMatch() = default;

CScenarioMatch::~CScenarioMatch() = default;

void CScenarioMatch::OnMessage(const Sdk::CStateMsg& msg) {
    CScenario::OnMessage(msg);
    if (Sdk::IsKindOf<CStateMsgMatchEnd>(&msg) || Sdk::IsKindOf<CStateMsgMatchPrematureEndOfMatch>(&msg))
        m_bMatchEnded = true;
}

} // namespace KR
