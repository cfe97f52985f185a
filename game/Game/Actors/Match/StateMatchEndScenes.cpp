#include "game/Game/Actors/Match/StateMatchEndScenes.h"

#include "Sdk/Common/Log.h"
#include "game/App/Game.h"
#include "game/Game/Actors/Camera/ActorCamera.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMatchEnd.h"
#include "game/Game/Actors/Match/StateMatchScenes.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/Sound/ActorSoundManager.h"
#include "game/Game/Actors/Sound/StateMsgSound.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Gfx/Renderer.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateMatchTouchdownReplay, "CStateMatchTouchdownReplay", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchEndingScene, "CStateMatchEndingScene", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchResumeScene, "CStateMatchResumeScene", &KR::CStateMatch::GetClassDesc())

void CActorMatch::PostPushEndingScene() { PostPushState<CStateMatchEndingScene>(); }
void CActorMatch::PostChangeToTouchdownReplay() { PostChangeState<CStateMatchTouchdownReplay>(); }

namespace {

CRenderer* EndSceneRenderer() {
    const CGame* game = CGame::GetInstance();
    return game != nullptr && game->GetRenderer() != nullptr ? game->GetRenderer() : CRenderer::GetCurrent();
}

CActorSoundManager* EndSceneSound() {
    const CActorGame* game = CActorGame::GetCurrent();
    return game != nullptr ? game->GetSoundActor() : nullptr;
}

// Instant-replay recording off; the setting it had (-1 without a renderer).
int32_t StopEndSceneRecording() {
    CRenderer* renderer = EndSceneRenderer();
    if (renderer == nullptr) return -1;
    return renderer->EnableInstantReplayRecording(false) ? 1 : 0;
}

void RestoreEndSceneRecording(int32_t& saved) {
    if (saved < 0) return;
    if (CRenderer* renderer = EndSceneRenderer()) renderer->EnableInstantReplayRecording(saved == 1);
    saved = -1;
}

float EndSceneSeconds(const CStateMatch& state, int32_t dt) {
    const CActorMatch* match = state.GetMatchActor();
    const uint32_t ms = match != nullptr ? match->GetSceneTimeMs(dt) : (dt > 0 ? static_cast<uint32_t>(dt) : 0u);
    return static_cast<float>(ms) / 1000.0f;
}

void PlayEndSceneCue(int32_t cue) {
    if (CActorSoundManager* sound = EndSceneSound()) sound->PlayIndex(cue);
}

} // namespace

// ------------------------------------------------------------------ touchdown replay

bool CStateMatchTouchdownReplay::OnInit() {
    m_fElapsed = 0.0f;
    m_fDuration = 0.0f;
    m_bFadePending = true;
    return CStateMatch::OnInit();
}

void CStateMatchTouchdownReplay::Enter(Sdk::CState* previous) {
    CStateMatch::Enter(previous);
    CActorMatch* match = GetMatchActor();
    m_fElapsed = 0.0f;
    m_fDuration = kDurationS;
    if (!IsReplayShown()) {
        // Nothing to show here: the scene is over at once (the other side
        // may still watch its own replay).
        m_fDuration = 0.0f;
        m_bFadePending = false;
        if (match != nullptr) match->LoadBlackLayout();
        return;
    }
    if (CRenderer* renderer = EndSceneRenderer()) {
        renderer->StartInstantReplay(0.0f);
        m_bReplayRunning = true;
    }
    if (match != nullptr) match->SetSceneMode(true, true);
}

bool CStateMatchTouchdownReplay::IsReplayShown() const {
    const CRenderer* renderer = EndSceneRenderer();
    const CActorMatch* match = GetMatchActor();
    return renderer != nullptr && renderer->IsInstantReplayAllowed() && match != nullptr &&
           match->IsInstantReplayKindOn(0);
}

bool CStateMatchTouchdownReplay::Update(int32_t dt) {
    CStateMatch::Update(dt);
    CActorMatch* match = GetMatchActor();
    if (match == nullptr || IsOver()) return true;
    m_fElapsed += EndSceneSeconds(*this, dt);
    if (m_fElapsed >= m_fDuration - kFadeS && m_bFadePending) {
        match->LoadBlackLayout();
        m_bFadePending = false;
    }
    if (m_fElapsed >= m_fDuration) {
        if (m_bReplayRunning) {
            if (CRenderer* renderer = EndSceneRenderer()) renderer->StopInstantReplay();
            m_bReplayRunning = false;
        }
        // The game runs again: the change queued by the next Step executes.
        match->SetSceneMode(false, false);
    }
    if (match->IsSceneSkipSpeed()) OnMessage(CStateMsgSkipCutScene());
    return true;
}

bool CStateMatchTouchdownReplay::Step(int32_t dt) {
    CStateMatch::Step(dt);
    CActorMatch* match = GetMatchActor();
    if (match == nullptr || m_bLeaving || !IsOver()) return true;
    m_bLeaving = true;
    match->PostChangeToPomPomScene();
    return true;
}

bool CStateMatchTouchdownReplay::OnMessage(const Sdk::CStateMsg& msg) {
    if (!Sdk::IsKindOf<CStateMsgSkipCutScene>(&msg)) return CStateMatch::OnMessage(msg);
    if (m_bFadePending && m_fElapsed < m_fDuration - kFadeS) m_fElapsed = m_fDuration - kFadeS;
    return true;
}

void CStateMatchTouchdownReplay::Exit(Sdk::CState* next) {
    if (m_bReplayRunning) {
        if (CRenderer* renderer = EndSceneRenderer()) renderer->StopInstantReplay();
        m_bReplayRunning = false;
    }
    if (CActorMatch* match = GetMatchActor()) match->SetSceneMode(false, true);
    CStateMatch::Exit(next);
}

// ------------------------------------------------------------------ touchdown scene

void CStateMatchTouchdownScene::Enter(Sdk::CState* previous) {
    CStateMatch::Enter(previous);
    LeaveScene();
}

void CStateMatchTouchdownScene::LeaveScene() {
    CActorMatch* match = GetMatchActor();
    if (match == nullptr) return;
    match->AddProlongationIfDue();
    if (!match->IsHalfOver()) {
        match->ChangeToPrePlacementReferee();
    } else if (match->GetHalf() >= 1) {
        match->ChangeToEnd();
    } else {
        match->ChangeToHalfend();
    }
}

void CStateMatchTouchdownScene::Exit(Sdk::CState* next) {
    if (CActorMatch* match = GetMatchActor()) match->SetSceneMode(false, true);
    CStateMatch::Exit(next);
}

// ------------------------------------------------------------------ ending scene

void CStateMatchEndingScene::Enter(Sdk::CState* previous) {
    CStateMatch::Enter(previous);
    CActorMatch* match = GetMatchActor();
    if (match == nullptr || previous == nullptr || !Sdk::IsKindOf<CStateMatchEnd>(previous)) return;
    m_iSavedRecording = StopEndSceneRecording();
    m_bSceneActive = true;
    match->SetSceneMode(true, false);
    // The end state goes on under the scene's clock.
    match->PostPopState(this);
}

bool CStateMatchEndingScene::Update(int32_t dt) {
    CStateMatch::Update(dt);
    CActorMatch* match = GetMatchActor();
    if (match == nullptr) return true;
    const float step = EndSceneSeconds(*this, dt);
    m_fSceneClock += step;
    m_fCommentaryClock += step;
    if (m_fSceneClock >= kDurationS - kFadeS) {
        if (m_bSceneActive) {
            match->LoadBlackLayout();
            match->SetSceneMode(false, false);
            m_bSceneActive = false;
        }
        return true;
    }
    if (m_fCommentaryClock >= kCommentaryPeriodS) {
        m_fCommentaryClock = 0.0f;
        PlayEndSceneCue(kSceneCue);
        ++m_iSceneCues;
    }
    return true;
}

bool CStateMatchEndingScene::OnMessage(const Sdk::CStateMsg& msg) {
    if (!Sdk::IsKindOf<CStateMsgSkipCutScene>(&msg)) return CStateMatch::OnMessage(msg);
    if (m_bSceneActive) m_fSceneClock = kDurationS - kFadeS;
    return true;
}

void CStateMatchEndingScene::Exit(Sdk::CState* next) {
    RestoreEndSceneRecording(m_iSavedRecording);
    if (CActorMatch* match = GetMatchActor()) match->SetSceneMode(false, false);
    CStateMatch::Exit(next);
}

// ------------------------------------------------------------------ resume scene

void CStateMatchResumeScene::Enter(Sdk::CState* previous) {
    CStateMatch::Enter(previous);
    CActorMatch* match = GetMatchActor();
    if (match == nullptr) return;
    m_bSceneActive = true;
    if (CActorSoundManager* sound = EndSceneSound()) sound->HandleMessage(CStateMsgSoundChangeMusic("MusicChampionsLane"), false);
    m_iSavedRecording = StopEndSceneRecording();
    match->SetSceneMode(true, true);
    match->PostChangeToPrePlacementReferee();
}

bool CStateMatchResumeScene::Update(int32_t dt) {
    CStateMatch::Update(dt);
    CActorMatch* match = GetMatchActor();
    if (match == nullptr) return true;
    const float step = EndSceneSeconds(*this, dt);
    m_fSceneClock += step;
    m_fCommentaryClock += step;
    if (m_fSceneClock >= kDurationS - kFadeS && m_bSceneActive) {
        match->LoadBlackLayout();
        match->SetSceneMode(false, false);
        m_bSceneActive = false;
    }
    if (m_fCommentaryClock >= kCommentaryPeriodS) {
        m_fCommentaryClock = 0.0f;
        PlayEndSceneCue(CStateMatchEndingScene::kSceneCue);
    }
    return true;
}

bool CStateMatchResumeScene::OnMessage(const Sdk::CStateMsg& msg) {
    if (!Sdk::IsKindOf<CStateMsgSkipCutScene>(&msg)) return CStateMatch::OnMessage(msg);
    if (m_bSceneActive) m_fSceneClock = kDurationS - kFadeS;
    return true;
}

void CStateMatchResumeScene::Exit(Sdk::CState* next) {
    RestoreEndSceneRecording(m_iSavedRecording);
    if (CActorSoundManager* sound = EndSceneSound()) sound->HandleMessage(CStateMsgSoundStopMusic(), false);
    if (CActorMatch* match = GetMatchActor()) match->SetSceneMode(false, true);
    if (CActorGame* game = CActorGame::GetCurrent()) game->HandleMessage(CStateMsgStoryPopupShowable(), true);
    CStateMatch::Exit(next);
}

} // namespace KR
