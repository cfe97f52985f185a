#include "game/Game/Actors/Game/ActorGame.h"

#include "Sdk/Common/Log.h"
#include "Sdk/Main/BaseApp.h"
#include "game/App/Game.h"
#include "game/Game/Actors/Game/ActorGameInit.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Replay/ReplayManager.h"
#include "game/Game/Scenario/Scenario.h"
#include "game/Game/Actors/Sound/ActorSoundManager.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CActorGame, "CActorGame", &KR::CActor::GetClassDesc())

CActorGame* CActorGame::ms_pCurrent = nullptr;

CActorGame::CActorGame() : m_teams(2, nullptr), m_pReplay(std::make_unique<CReplayManager>(this)) {}

CActorGame::~CActorGame() {
    if (ms_pCurrent == this) ms_pCurrent = nullptr;
}

// ------------------------------------------------------------ scenarios

uint32_t CActorGame::GetScenarioStepMs(int32_t dt) {
    if (const CGame* game = CGame::GetInstance()) return game->GetFrameDurationMs();
    return dt > 0 ? static_cast<uint32_t>(dt) : 0u;
}

bool CActorGame::Update(int32_t dt) {
    if (!CActor::Update(dt)) return false;
    const uint32_t ms = GetScenarioStepMs(dt);
    ++m_iScenarioWalks;
    if (m_pScenario && !m_pScenario->IsDone()) m_pScenario->Step(ms);
    for (size_t i = 0; i < m_scenarios.size(); ++i) {
        Scenario::CScenario* scenario = m_scenarios[i].get();
        if (scenario != nullptr && !scenario->IsDone()) scenario->Step(ms);
    }
    --m_iScenarioWalks;
    DeleteRetiredScenarios();
    return true;
}

bool CActorGame::Process(int32_t dt) {
    if (!CActor::Process(dt)) return false;
    ++m_iScenarioWalks;
    if (m_pScenario) {
        if (!m_pScenario->IsDone()) m_pScenario->Update(dt);
        if (m_pScenario && m_pScenario->IsDone()) m_retiredScenarios.push_back(std::move(m_pScenario));
    }
    for (size_t i = 0; i < m_scenarios.size();) {
        Scenario::CScenario* scenario = m_scenarios[i].get();
        if (scenario != nullptr && !scenario->IsDone()) scenario->Update(dt);
        if (m_scenarios[i] == nullptr || m_scenarios[i]->IsDone()) {
            m_retiredScenarios.push_back(std::move(m_scenarios[i]));
            m_scenarios.erase(m_scenarios.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
    --m_iScenarioWalks;
    DeleteRetiredScenarios();
    return true;
}

bool CActorGame::OnPreMessage(const Sdk::CStateMsg& msg) {
    const bool handled = CActor::OnPreMessage(msg);
    ++m_iScenarioWalks;
    if (m_pScenario && !m_pScenario->IsDone()) m_pScenario->OnMessage(msg);
    for (size_t i = 0; i < m_scenarios.size(); ++i) {
        Scenario::CScenario* scenario = m_scenarios[i].get();
        if (scenario != nullptr && !scenario->IsDone()) scenario->OnMessage(msg);
    }
    --m_iScenarioWalks;
    DeleteRetiredScenarios();
    return handled;
}

void CActorGame::DeleteRetiredScenarios() {
    if (m_iScenarioWalks == 0) m_retiredScenarios.clear();
}

bool CActorGame::SetScenario(Scenario::CScenario* scenario) {
    if (m_pScenario) {
        if (scenario != nullptr) return false;
        m_retiredScenarios.push_back(std::move(m_pScenario));
        DeleteRetiredScenarios();
        return true;
    }
    m_pScenario.reset(scenario);
    return true;
}

void CActorGame::AddScenario(std::unique_ptr<Scenario::CScenario> scenario) {
    if (scenario) m_scenarios.push_back(std::move(scenario));
}

Scenario::CScenario* CActorGame::GetScenarioAt(size_t index) const {
    return index < m_scenarios.size() ? m_scenarios[index].get() : nullptr;
}

Scenario::CScenario* CActorGame::FindScenarioHookOwner(int hook) const {
    if (m_pScenario && m_pScenario->IsHookOn(hook)) return m_pScenario.get();
    for (const auto& scenario : m_scenarios)
        if (scenario && scenario->IsHookOn(hook)) return scenario.get();
    return nullptr;
}

bool CActorGame::IsScenarioHookActive(int hook) const {
    return FindScenarioHookOwner(hook) != nullptr;
}

int32_t CActorGame::GetScenarioHookValue(int hook) const {
    return m_pScenario ? m_pScenario->GetHook(hook) : 0;
}

void CActorGame::ClearScenarioHook(int hook) {
    if (Scenario::CScenario* owner = FindScenarioHookOwner(hook)) owner->SetHook(hook, 0);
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
    CreateSoundActor(init->GetConfig());
    return true;
}

void CActorGame::CreateSoundActor(Sdk::CDataTree* config) {
    CGame* game = CGame::GetInstance();
    Sdk::CDataTree* node = config->FindChild("SoundManager");
    if (node == nullptr) node = config->FindDescendant("SoundManager");
    if (game == nullptr || node == nullptr) return;
    CActorSoundManagerInit init(node);
    Sdk::CActor* actor = game->CreateActor(new CActorSoundManager(), &init, this);
    CActorSoundManager* sound = Sdk::DynamicCast<CActorSoundManager>(actor);
    if (sound == nullptr) {
        SDK_LOG(GetLog()).WriteLine("Could not create sound actor");
        return;
    }
    m_soundActorId = sound->GetID();
}

CActorSoundManager* CActorGame::GetSoundActor() const {
    const CGame* game = CGame::GetInstance();
    if (game == nullptr || !m_soundActorId.IsValid()) return nullptr;
    return Sdk::DynamicCast<CActorSoundManager>(game->FindActor(m_soundActorId));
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
