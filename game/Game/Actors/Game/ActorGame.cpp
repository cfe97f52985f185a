#include "game/Game/Actors/Game/ActorGame.h"

#include "Sdk/Common/Log.h"
#include "Sdk/Main/BaseApp.h"
#include "game/App/Game.h"
#include "game/Game/Actors/Game/ActorGameInit.h"
#include "game/Game/Actors/Sound/ActorSoundManager.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CActorGame, "CActorGame", &KR::CActor::GetClassDesc())

CActorGame::CActorGame() : m_teams(2, nullptr) {}

CActorGame::~CActorGame() = default;

bool CActorGame::OnInit(const Sdk::CActorInit* init) {
    if (!CActor::OnInit(init)) return false;
    if (init == nullptr || init->GetConfig() == nullptr) {
        SDK_LOG(GetLog()).WriteLine("Game actor : no configuration node");
        return false;
    }
    ResetTeams();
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
    sound->LoadMenuSounds(true, true);
}

CActorSoundManager* CActorGame::GetSoundActor() const {
    const CGame* game = CGame::GetInstance();
    if (game == nullptr || !m_soundActorId.IsValid()) return nullptr;
    return Sdk::DynamicCast<CActorSoundManager>(game->FindActor(m_soundActorId));
}

void CActorGame::ResetTeams() {
    m_teams.assign(2, nullptr);
}

CActor* CActorGame::GetTeam(size_t index) const {
    return index < m_teams.size() ? m_teams[index] : nullptr;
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
