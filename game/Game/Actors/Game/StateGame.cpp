#include "game/Game/Actors/Game/StateGame.h"

#include <new>

#include "Sdk/App/StateMachine/StateMachine.h"
#include "game/App/Game.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Game/StateMsgGame.h"
#include "game/Game/Actors/Sound/ActorSoundManager.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateGame, "CStateGame", &KR::CState::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateGameInit, "CStateGameInit", &KR::CStateGame::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateGameMenus, "CStateGameMenus", &KR::CStateGame::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateGameQuit, "CStateGameQuit", &KR::CStateGame::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateGameVideo, "CStateGameVideo", &KR::CStateGame::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateGameMatchPlay, "CStateGameMatchPlay", &KR::CStateGame::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateGameMatchUnload, "CStateGameMatchUnload", &KR::CStateGame::GetClassDesc(),
                    &Sdk::CStateMachine::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::Win32::CStateGameMatchLoad, "CStateGameMatchLoad", &KR::CStateGame::GetClassDesc(),
                    &Sdk::CStateMachine::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::XBox::CStateGameMatchLoad, "CStateGameMatchLoad", &KR::CStateGame::GetClassDesc(),
                    &Sdk::CStateMachine::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::Psp::CStateGameMatchLoad, "CStateGameMatchLoad", &KR::CStateGame::GetClassDesc(),
                    &Sdk::CStateMachine::GetClassDesc())

// ------------------------------------------------------------------ base

CStateGame::CStateGame() = default;
CStateGame::~CStateGame() = default;

bool CStateGame::OnMessage(const Sdk::CStateMsg& msg) {
    if (Sdk::IsKindOf<CStateMsgExit>(&msg)) {
        // Nothing is shown full screen by this build, so there is no mode to
        // leave before quitting.
        if (CActorGame* game = CActorGame::GetFromState(this)) game->RequestApplicationQuit();
    }
    // Network events are the only messages the top-level states consume;
    // none reach the game actor yet.
    return false;
}

// ------------------------------------------------------------------ start

void CStateGameInit::Enter(Sdk::CState* previous) {
    CStateGame::Enter(previous);
    if (CActorGame* game = CActorGame::GetFromState(this))
        if (CActorSoundManager* sound = game->GetSoundActor()) sound->LoadMenuSounds(true, true);
    if (Sdk::CStateMachine* owner = GetOwner()) owner->PostChangeState(&CreateStateGameMenus);
}

// ------------------------------------------------------------------ menus

void CStateGameMenus::Enter(Sdk::CState* previous) {
    CStateGame::Enter(previous);
    // The sound actor follows the menus.
    if (CActorGame* game = CActorGame::GetFromState(this))
        if (CActorSoundManager* sound = game->GetSoundActor()) sound->PostPushState(&CreateStateSoundManagerMenus);
}

bool CStateGameMenus::OnMessage(const Sdk::CStateMsg& msg) {
    if (Sdk::IsKindOf<CStateMsgExit>(&msg)) {
        if (Sdk::CStateMachine* owner = GetOwner()) owner->PostChangeState(&CreateStateGameQuit);
        return true;
    }
    return CStateGame::OnMessage(msg);
}

// ------------------------------------------------------------------ quit

bool CStateGameQuit::OnInit() {
    if (!CStateGame::OnInit()) return false;
    m_fElapsed = 0.0f;
    m_fMinimum = 0.0f;
    m_fMaximum = 0.0f;
    m_bPopQueued = false;
    return true;
}

void CStateGameQuit::Enter(Sdk::CState* previous) {
    CStateGame::Enter(previous);
    CActorGame* game = CActorGame::GetFromState(this);
    if (game != nullptr && !game->IsRestartRequested()) game->RequestApplicationQuit();
    if (game != nullptr)
        if (CActorSoundManager* sound = game->GetSoundActor()) sound->UnloadMenuSounds(false);
    m_fElapsed = 0.0f;
    m_fMinimum = 0.0f;
    m_fMaximum = kMaximumTime;
    m_bPopQueued = false;
}

bool CStateGameQuit::Step(int32_t dt) {
    m_fElapsed += static_cast<float>(dt) * 0.001f;
    Sdk::CStateMachine* owner = GetOwner();
    if (owner == nullptr || m_bPopQueued) return true;

    bool busy = false;
    CActorGame* game = CActorGame::GetFromState(this);
    if (game != nullptr) {
        // Children still working on queued commands keep the quit waiting.
        for (size_t i = 0; i < game->GetChildCount(); ++i) {
            Sdk::CActor* child = game->GetChild(i);
            if (child != nullptr && child->HasCommands()) busy = true;
        }
        if (!busy) {
            for (size_t i = 0; i < game->GetChildCount(); ++i) {
                Sdk::CActor* child = game->GetChild(i);
                if (child != nullptr && child->GetCurrentState() != nullptr) {
                    child->PostPopState();
                    busy = true;
                }
            }
        }
    }
    if (!busy && m_fElapsed >= m_fMinimum && (m_fElapsed > m_fMaximum || m_fElapsed >= kFadeTime)) {
        owner->PostPopState(this);
        m_bPopQueued = true;
    }
    return true;
}

// ------------------------------------------------------------------ video

void CStateGameVideo::Enter(Sdk::CState* previous) {
    CStateGame::Enter(previous);
    // No video can be played yet: leave at once.
    if (Sdk::CStateMachine* owner = GetOwner()) owner->PostPopState(this);
}

// ------------------------------------------------------------------ factories

Sdk::CState* CreateStateGameInit() { return new (std::nothrow) CStateGameInit(); }
Sdk::CState* CreateStateGameMenus() { return new (std::nothrow) CStateGameMenus(); }
Sdk::CState* CreateStateGameQuit() { return new (std::nothrow) CStateGameQuit(); }
Sdk::CState* CreateStateGameVideo() { return new (std::nothrow) CStateGameVideo(); }

Sdk::CState* CreateStateGameMatchLoad() {
    const CGame* app = CGame::GetInstance();
    if (app != nullptr && app->IsPlatform(CGame::PLATFORM_PSP)) return new Psp::CStateGameMatchLoad();
    if (app != nullptr && app->IsPlatform(CGame::PLATFORM_XBOX)) return new XBox::CStateGameMatchLoad();
    return new Win32::CStateGameMatchLoad();
}

} // namespace KR
