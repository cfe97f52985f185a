#include "game/Game/Actors/Match/ActorMatchTTFastForward.h"

#include <new>

#include "Sdk/App/ActorStore.h"
#include "Sdk/App/StateMachine/StateMsg.h"
#include "Sdk/Common/Log.h"
#include "game/App/Game.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Gui/ActorGui.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Gfx/Renderer.h"
#include "game/Gui/GuiManager.h"
#include "game/Sound/SoundManager.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CActorMatchTTFastForward, "CActorMatchTTFastForward", &KR::CActor::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchTTFastForward, "CStateMatchTTFastForward", &KR::CState::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchTTFastForwardFadeIn, "CStateMatchTTFastForwardFadeIn", &KR::CState::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchTTFastForwardAdvance, "CStateMatchTTFastForwardAdvance",
                    &KR::CState::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchTTFastForwardFadeOut, "CStateMatchTTFastForwardFadeOut",
                    &KR::CState::GetClassDesc())

Sdk::CState* CStateMatchTTFastForward::Create() { return new (std::nothrow) CStateMatchTTFastForward(); }
Sdk::CState* CStateMatchTTFastForwardFadeIn::Create() { return new (std::nothrow) CStateMatchTTFastForwardFadeIn(); }
Sdk::CState* CStateMatchTTFastForwardAdvance::Create() {
    return new (std::nothrow) CStateMatchTTFastForwardAdvance();
}
Sdk::CState* CStateMatchTTFastForwardFadeOut::Create() { return new (std::nothrow) CStateMatchTTFastForwardFadeOut(); }

namespace {

CSoundManager* FastForwardSound() {
    CGame* game = CGame::GetInstance();
    return game != nullptr ? game->GetSoundManager() : nullptr;
}

CRenderer* FastForwardRenderer() {
    CGame* game = CGame::GetInstance();
    return game != nullptr ? game->GetRenderer() : nullptr;
}

CGuiManager* FastForwardGui() {
    CGame* game = CGame::GetInstance();
    return game != nullptr ? game->GetGuiManager() : nullptr;
}

int32_t FastForwardFrameMs(const Sdk::CStateMsg* msg) {
    const auto* dt = Sdk::DynamicCast<Sdk::CStateMsgDt>(msg);
    return dt != nullptr ? dt->GetDt() : 0;
}

} // namespace

CActorMatchTTFastForward::CActorMatchTTFastForward() = default;
CActorMatchTTFastForward::~CActorMatchTTFastForward() = default;

CActorMatchTTFastForward* CActorMatchTTFastForward::Create(const CActorInit* init, Sdk::CActor* parent) {
    auto* actor = new (std::nothrow) CActorMatchTTFastForward();
    if (actor == nullptr) return nullptr;
    Sdk::CActor* added = nullptr;
    CGame* game = CGame::GetInstance();
    if (game != nullptr && game->GetActorStore() != nullptr &&
        (parent == nullptr || parent->GetStore() == game->GetActorStore())) {
        added = game->AddActor(actor, init, parent);
    } else if (parent != nullptr && parent->GetStore() != nullptr) {
        added = parent->GetStore()->AddActor(actor, init, parent);
    } else {
        delete actor; // nowhere to live
        return nullptr;
    }
    return Sdk::DynamicCast<CActorMatchTTFastForward>(added);
}

float CActorMatchTTFastForward::GetSavedVolume(int category) const {
    return category >= 0 && category < kVolumeCount ? m_afSavedVolumes[category] : 0.0f;
}

void CActorMatchTTFastForward::ResetSaved() {
    m_bSavedRender = true;
    for (float& volume : m_afSavedVolumes) volume = 1.0f;
}

bool CActorMatchTTFastForward::OnInit(const Sdk::CActorInit* init) {
    if (!CActor::OnInit(init)) return false;
    ResetSaved();
    return true;
}

bool CActorMatchTTFastForward::Release() {
    // Leaving a running advance restores the picture and the sound; the
    // change to FadeOut it queues is dropped with the other commands.
    PopAllStates();
    ClearCommands();
    if (CGuiManager* gui = FastForwardGui()) gui->UnloadBlackLayout();
    ResetSaved();
    return CActor::Release();
}

bool CActorMatchTTFastForward::Notify(int kind, const Sdk::CStateMsg* msg) {
    Sdk::CState* state = GetCurrentState();
    if (state == nullptr) return true;
    if (Sdk::IsKindOf<CStateMatchTTFastForward>(state)) {
        if (kind == NOTIFY_STATE_ENTERED) PostChangeState(&CStateMatchTTFastForwardFadeIn::Create);
    } else if (Sdk::IsKindOf<CStateMatchTTFastForwardFadeIn>(state)) {
        OnFadeIn(kind, msg);
    } else if (Sdk::IsKindOf<CStateMatchTTFastForwardAdvance>(state)) {
        OnAdvance(kind, msg);
    } else if (Sdk::IsKindOf<CStateMatchTTFastForwardFadeOut>(state)) {
        if (kind == NOTIFY_STATE_ENTERED) {
            if (CGuiManager* gui = FastForwardGui()) gui->UnloadBlackLayout();
            PostPopState();
        }
    }
    return true;
}

void CActorMatchTTFastForward::OnFadeIn(int kind, const Sdk::CStateMsg* msg) {
    auto* fadeIn = static_cast<CStateMatchTTFastForwardFadeIn*>(GetCurrentState());
    switch (kind) {
    case NOTIFY_STATE_ENTERED:
        fadeIn->SetTimer(0);
        if (CGuiManager* gui = FastForwardGui()) gui->LoadBlackLayout();
        break;
    case NOTIFY_UPDATE: {
        if (fadeIn->GetTimer() == -1) break;
        fadeIn->SetTimer(fadeIn->GetTimer() + FastForwardFrameMs(msg));
        CGuiManager* gui = FastForwardGui();
        const bool fading = gui != nullptr && gui->IsTransitionRunning();
        if (!fading || fadeIn->GetTimer() > kFadeInLimitMs) {
            fadeIn->SetTimer(-1);
            PostPopState();
        }
        break;
    }
    case NOTIFY_STATE_LEAVING:
        PostChangeState(&CStateMatchTTFastForwardAdvance::Create);
        break;
    default:
        break;
    }
}

void CActorMatchTTFastForward::OnAdvance(int kind, const Sdk::CStateMsg* msg) {
    auto* advance = static_cast<CStateMatchTTFastForwardAdvance*>(GetCurrentState());
    switch (kind) {
    case NOTIFY_STATE_ENTERED:
        advance->SetTimer(0);
        EnterAdvance();
        break;
    case NOTIFY_UPDATE:
        if (advance->GetTimer() == -1) break;
        advance->SetTimer(advance->GetTimer() + FastForwardFrameMs(msg));
        if (advance->GetTimer() > kAdvanceLimitMs) {
            advance->SetTimer(-1);
            PopState();
        }
        break;
    case NOTIFY_STEP:
        if (!MayGoOnAdvancing()) PopState();
        break;
    case NOTIFY_STATE_LEAVING:
        LeaveAdvance();
        PostChangeState(&CStateMatchTTFastForwardFadeOut::Create);
        break;
    default:
        break;
    }
}

void CActorMatchTTFastForward::EnterAdvance() {
    if (CSoundManager* sound = FastForwardSound()) {
        for (int i = 0; i < kVolumeCount; ++i) {
            m_afSavedVolumes[i] = sound->GetGroupVolume(i);
            sound->SetGroupVolume(i, 0.0f);
        }
    }
    if (CRenderer* renderer = FastForwardRenderer()) {
        m_bSavedRender = renderer->IsRenderEnabled();
        renderer->SetRenderEnabled(false);
    }
    if (CGame* game = CGame::GetInstance()) game->SetFloatParam(kAdvanceSpeed, kSpeedFactor);
    SDK_LOG(GetLog()).WriteLine("Fast forward : advancing the computer's turn");
}

void CActorMatchTTFastForward::LeaveAdvance() {
    if (CGame* game = CGame::GetInstance()) {
        // The frames run unseen are not counted as one long frame.
        game->ResetTimer(game->IsPlatform(CGame::PLATFORM_PSP));
        game->SetFloatParam(1.0f, kSpeedFactor);
    }
    if (CRenderer* renderer = FastForwardRenderer()) renderer->SetRenderEnabled(m_bSavedRender);
    if (CSoundManager* sound = FastForwardSound()) {
        for (int i = 0; i < kVolumeCount; ++i) sound->SetGroupVolume(i, m_afSavedVolumes[i]);
    }
    SDK_LOG(GetLog()).WriteLine("Fast forward : back to the picture");
}

bool CActorMatchTTFastForward::MayGoOnAdvancing() {
    CActorMatch* match = CActorMatch::GetCurrent();
    if (match == nullptr || !match->IsTurnBased()) return false;
    const CActorTeam* team = match->GetActiveTeam();
    if (team == nullptr || team->GetControllerKind() != 1) return false;
    CActorGame* gameActor = CActorGame::GetCurrent();
    const CActorGui* gui = gameActor != nullptr ? gameActor->GetGuiActor() : nullptr;
    if (gui == nullptr) return false;
    // A shown dice, match yes/no or Ok box needs the player: the picture
    // comes back.
    return !gui->IsMessageBoxShown(CActorGui::MSGBOX_DICE) && !gui->IsMessageBoxShown(CActorGui::MSGBOX_MATCH_YES_NO) &&
           !gui->IsMessageBoxShown(CActorGui::MSGBOX_OK);
}

} // namespace KR
