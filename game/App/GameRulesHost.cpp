#include "game/App/GameRulesHost.h"

#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/App/Game.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Gui/ActorGui.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Gfx/Renderer.h"
#include "game/Gfx/WeatherLink.h"

namespace KR {

IWeatherRenderer* CGameRulesHost::GetWeatherRenderer() const {
    return CRenderer::GetCurrent() ? &CRendererWeatherLink::GetGameLink() : nullptr;
}

bool CGameRulesHost::IsScenarioHookActive(int hook) const {
    return m_pGame != nullptr && m_pGame->IsScenarioHookActive(hook);
}

int32_t CGameRulesHost::GetScenarioHookValue(int hook) const {
    return m_pGame != nullptr ? m_pGame->GetScenarioHookValue(hook) : 0;
}

void CGameRulesHost::ClearScenarioHook(int hook) {
    if (m_pGame != nullptr) m_pGame->ClearScenarioHook(hook);
}

void CGameRulesHost::GetTeamCharacters(int teamIndex, std::vector<IMatchCharacter*>& out) const {
    out.clear();
    const CActorTeam* team = m_pGame != nullptr && teamIndex >= 0 ? m_pGame->GetTeam(static_cast<size_t>(teamIndex)) : nullptr;
    if (team == nullptr) return;
    for (CActorCharacter* character : team->GetCharacters()) out.push_back(character);
}

void CGameRulesHost::PostToGameActor(const Sdk::CStateMsg& msg, bool forward) {
    if (m_pGame != nullptr) m_pGame->HandleMessage(msg, forward);
}

CRandomMersenneTwister* CGameRulesHost::GetSyncRandom() const {
    const CActorMatch* match = m_pGame != nullptr ? m_pGame->GetMatchActor() : nullptr;
    if (match != nullptr && match->GetRandom() != nullptr) return match->GetRandom();
    const CGame* game = CGame::GetInstance();
    return game != nullptr ? game->GetSyncRandom() : nullptr;
}

bool CGameRulesHost::IsRealTime() const {
    const CActorMatch* match = m_pGame != nullptr ? m_pGame->GetMatchActor() : nullptr;
    return match != nullptr && match->IsRealTime();
}

int32_t CGameRulesHost::GetTurnNumber() const {
    const CActorMatch* match = m_pGame != nullptr ? m_pGame->GetMatchActor() : nullptr;
    return match != nullptr ? match->GetTurnNumber() : 0;
}

const CMatchRulesTuning& CGameRulesHost::GetMatchTuning() const {
    const CActorMatch* match = m_pGame != nullptr ? m_pGame->GetMatchActor() : nullptr;
    return match != nullptr ? match->GetRulesTuning() : IMatchRulesHost::GetMatchTuning();
}

const CCell* CGameRulesHost::GetBallCell() const {
    const CActorMatch* match = m_pGame != nullptr ? m_pGame->GetMatchActor() : nullptr;
    const CActorBall* ball = match != nullptr ? match->GetBall(false) : nullptr;
    return ball != nullptr ? ball->GetCell() : nullptr;
}

void CGameRulesHost::AddLogEntry(int kind, int32_t formatId, const CTextArgs& args) {
    CActorGui* gui = m_pGame != nullptr ? m_pGame->GetGuiActor() : nullptr;
    if (gui != nullptr) gui->AddMatchLogEntry(kind, formatId, args, m_iLogResult);
}

void CGameRulesHost::AddLogEntryWithResult(int kind, int32_t formatId, const CTextArgs& args, int result) {
    m_iLogResult = result;
    AddLogEntry(kind, formatId, args);
    m_iLogResult = 0;
}

void CGameRulesHost::PlaySkillCue(IMatchCharacter& owner, int32_t skillId) {
    if (m_pGame == nullptr || m_pGame->GetMatchActor() == nullptr) return;
    if (auto* character = dynamic_cast<CActorCharacter*>(&owner)) character->PlaySkillCue(skillId);
}

void RegisterGameRulesHost(CActorGame* game) {
    static CGameRulesHost s_host;
    s_host.SetActorGame(game);
    SetMatchRulesHost(game != nullptr ? &s_host : nullptr);
}

} // namespace KR
