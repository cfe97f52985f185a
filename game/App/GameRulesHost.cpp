#include "game/App/GameRulesHost.h"

#include "game/Game/Actors/Game/ActorGame.h"

namespace KR {

bool CGameRulesHost::IsScenarioHookActive(int hook) const {
    return m_pGame != nullptr && m_pGame->IsScenarioHookActive(hook);
}

int32_t CGameRulesHost::GetScenarioHookValue(int hook) const {
    return m_pGame != nullptr ? m_pGame->GetScenarioHookValue(hook) : 0;
}

void CGameRulesHost::ClearScenarioHook(int hook) {
    if (m_pGame != nullptr) m_pGame->ClearScenarioHook(hook);
}

void RegisterGameRulesHost(CActorGame* game) {
    static CGameRulesHost s_host;
    s_host.SetActorGame(game);
    SetMatchRulesHost(game != nullptr ? &s_host : nullptr);
}

} // namespace KR
