#include "game/Game/Actors/Game/ActorGame.h"

#include "Sdk/Common/Log.h"
#include "Sdk/Main/BaseApp.h"
#include "game/Game/Actors/Game/ActorGameInit.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Replay/ReplayManager.h"

#include <algorithm>

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CActorGame, "CActorGame", &KR::CActor::GetClassDesc())

CActorGame* CActorGame::ms_pCurrent = nullptr;

CActorGame::CActorGame() : m_teams(2, nullptr), m_pReplay(std::make_unique<CReplayManager>(this)) {}

CActorGame::~CActorGame() {
    if (ms_pCurrent == this) ms_pCurrent = nullptr;
}

bool CActorGame::Release() {
    m_pReplay->Close();
    return CActor::Release();
}

bool CActorGame::OnInit(const Sdk::CActorInit* init) {
    if (!CActor::OnInit(init)) return false;
    if (init == nullptr || init->GetConfig() == nullptr) {
        SDK_LOG(GetLog()).WriteLine("Game actor : no configuration node");
        return false;
    }
    ResetTeams();
    ms_pCurrent = this;
    return true;
}

void CActorGame::ResetTeams() {
    m_teams.assign(2, nullptr);
}

CActorTeam* CActorGame::GetTeam(size_t index) const {
    return index < m_teams.size() ? m_teams[index] : nullptr;
}

void CActorGame::SetTeam(size_t index, CActorTeam* team) {
    if (index < m_teams.size()) m_teams[index] = team;
}

CActorCharacter* CActorGame::GetTeamCharacter(uint32_t team, uint32_t number) const {
    const CActorTeam* entry = GetTeam(team);
    return entry != nullptr ? entry->GetCharacter(number) : nullptr;
}

bool CActorGame::IsScenarioHookActive(int hook) const {
    return std::find(m_scenarioHooks.begin(), m_scenarioHooks.end(), hook) != m_scenarioHooks.end();
}

void CActorGame::SetScenarioHook(int hook, bool active) {
    const auto at = std::find(m_scenarioHooks.begin(), m_scenarioHooks.end(), hook);
    if (active && at == m_scenarioHooks.end()) m_scenarioHooks.push_back(hook);
    if (!active && at != m_scenarioHooks.end()) m_scenarioHooks.erase(at);
}

bool CActorGame::CreateDebugActor(const CActorDebugInit* /*init*/) {
    SDK_LOG(GetLog()).WriteLine("Debug actor is not available in this build");
    return false;
}

void CActorGame::PrepareIntroVideos(int /*list*/) {}

void CActorGame::RequestApplicationQuit() {
    if (m_hooks.requestQuit) {
        m_hooks.requestQuit();
        return;
    }
    if (Sdk::CBaseApp* app = Sdk::CBaseApp::GetInstance()) app->Sdk::CBaseApp::RequestQuit();
}

bool CActorGame::IsRestartRequested() const {
    if (m_hooks.isRestartRequested) return m_hooks.isRestartRequested();
    Sdk::CBaseApp* app = Sdk::CBaseApp::GetInstance();
    return app != nullptr && app->IsRestartRequested();
}

CActorGame* CActorGame::GetFromState(const Sdk::CState* state) {
    if (state == nullptr) return nullptr;
    return Sdk::DynamicCast<CActorGame>(state->GetOwner());
}

bool IsKindOfActorGame(const Sdk::CActor* actor) {
    return Sdk::IsKindOf<CActorGame>(actor);
}

bool CreateAndPushState(const Sdk::CCommandArg& argument, Sdk::CStateMachine* machine) {
    Sdk::CState* state = argument.CreateState();
    if (state == nullptr) return false;
    if (machine == nullptr) {
        delete state;
        return false;
    }
    return machine->PushState(state);
}

} // namespace KR
