// The match actor's core: the kind of flow (halves, turns, prolongation),
// the per-frame Process, the messages it handles itself, its owned objects
// and its scene services.
#include <algorithm>
#include <limits>

#include "Sdk/Common/Log.h"
#include "game/App/Game.h"
#include "game/App/GameVariables.h"
#include "game/Game/Actors/AI/AIParameters.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/ObjectThrower.h"
#include "game/Game/Actors/Match/StateMatch.h"
#include "game/Game/Actors/Sound/ActorSoundManager.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Match/MatchHotkeys.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/MatchRulesMessages.h"
#include "game/Game/Match/Zone.h"
#include "game/Net/NetCommandManager.h"
#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrNode.h"

namespace KR {

namespace {

constexpr int32_t kTeleportFirstCue = 220;
constexpr uint8_t kTeleportListedCues = 8;
constexpr int32_t kTeleportLastCue = 228;
constexpr int32_t kPublicBarUsedCue = 229;
constexpr int32_t kPublicBarFullCue = 230;
constexpr int kCoreHookDisableMatchTimer = 73;
constexpr int32_t kTurnTimerTurnoverReason = 4;
constexpr uint32_t kCoreReseedPeriodMs = 2000;

// The game actor with both match teams, or null (the flow waits for them).
CActorGame* MatchCoreGameWithTeams() {
    CActorGame* game = CActorGame::GetCurrent();
    if (game == nullptr || game->GetTeam(0) == nullptr || game->GetTeam(1) == nullptr) return nullptr;
    return game;
}

CActorSoundManager* MatchCoreSound() {
    CActorGame* game = CActorGame::GetCurrent();
    return game != nullptr ? game->GetSoundActor() : nullptr;
}

} // namespace

// ---------------------------------------------------------------- kind of flow

bool CActorMatch::IsHalfOver() const {
    return m_iTurnCounter >= static_cast<int32_t>(m_uTurnsPerHalf) + m_iProlongationTurns;
}

void CActorMatch::StartHalf(int32_t half) {
    m_iHalf = half;
    m_iTurnCounter = -1;
}

bool CActorMatch::IsInAction() const { return IsInState(CStateMatchActionTT::GetClassDesc()); }

bool CActorMatch::IsInSelect() const { return IsInState(CStateMatchSelectTT::GetClassDesc()); }

bool CActorMatch::IsProlongationDue() const {
    if (m_iHalf != 1 || !m_bProlongationAllowed) return false;
    if (m_iTurnCounter < static_cast<int32_t>(m_uTurnsPerHalf) + m_iProlongationTurns) return false;
    const CActorGame* game = CActorGame::GetCurrent();
    const CActorTeam* home = game != nullptr ? game->GetTeam(0) : nullptr;
    const CActorTeam* away = game != nullptr ? game->GetTeam(1) : nullptr;
    return home != nullptr && away != nullptr && home->GetScore() == away->GetScore();
}

void CActorMatch::AddProlongationIfDue() {
    if (IsProlongationDue()) m_iProlongationTurns += m_uProlongationNbTurn;
}

bool CActorMatch::IsInProlongation() const { return m_iProlongationTurns != 0; }

// ---------------------------------------------------------------- frame and messages

bool CActorMatch::Update(int32_t dt) {
    if (!m_bInitialised || MatchCoreGameWithTeams() == nullptr) return true;
    if (!CActor::Update(dt)) return false;
    // A give-up the players asked for ends the match before anything else.
    if (CheckGiveUp()) return true;
    if (m_bServicesInitialised) UpdateServices();
    return true;
}

bool CActorMatch::Process(int32_t dt) {
    if (MatchCoreGameWithTeams() == nullptr) return true;
    if (!CActor::Process(dt)) return false;
    if (m_pThrower) m_pThrower->Update(dt);
    UpdateReseedClock(dt);
    if (IsTurnBased()) UpdateTurnTimer(dt);
    return true;
}

void CActorMatch::UpdateReseedClock(int32_t dt) {
    CNetCommandManager* net = Sdk::DynamicCast<CNetCommandManager>(CNetManager::GetInstance());
    if (net == nullptr || net->IsLocalMode() || !net->GetSessionFlag() || dt <= 0) return;
    m_uReseedElapsedMs += static_cast<uint32_t>(dt);
    if (m_uReseedElapsedMs > m_uReseedPeriodMs) {
        m_uReseedElapsedMs -= m_uReseedPeriodMs;
        net->MakeRandomReseed();
    }
}

void CActorMatch::UpdateTurnTimer(int32_t dt) {
    CActorTeam* team = GetActiveTeam();
    if (team == nullptr || m_iTurnoverReason != -1 || m_iTurnTimeLeftMs == 0) return;
    const CActorPlayerTeam* player = team->GetPlayerTeam();
    if (player == nullptr || !player->IsTurnTimerOn()) return;
    const CActorGame* game = CActorGame::GetCurrent();
    if (game != nullptr && game->IsScenarioHookActive(kCoreHookDisableMatchTimer)) return;
    m_iTurnTimeLeftMs = dt >= m_iTurnTimeLeftMs ? 0 : m_iTurnTimeLeftMs - std::max(dt, 0);
    if (m_iTurnTimeLeftMs == 0) team->CauseTurnOver(static_cast<CCell*>(nullptr), kTurnTimerTurnoverReason);
}

bool CActorMatch::OnMessage(const Sdk::CStateMsg& msg) {
    // The early end (given up, a peer gone, peers out of step) and the
    // weather are the match actor's own; the states see them too.
    if (HandleEarlyEndMessage(msg)) return false;
    if (OnWeatherMessage(msg)) return false;
    if (const auto* carrier = Sdk::DynamicCast<CStateMsgBallCarrier>(&msg)) {
        if (const CActorCharacter* character = carrier->GetCharacter()) {
            // Both follow the carrier: the previous one is caught up at once.
            m_iBallCarrierTeam = character->GetTeamIndex();
            m_iPreviousBallCarrierTeam = m_iBallCarrierTeam;
        }
        return false;
    }
    if (const auto* used = Sdk::DynamicCast<CStateMsgPublicBarIsUsed>(&msg)) {
        const CActorGame* game = CActorGame::GetCurrent();
        const CActorTeam* team =
            game != nullptr && used->GetTeamId() >= 0 ? game->GetTeam(static_cast<size_t>(used->GetTeamId())) : nullptr;
        if (team != nullptr && team->GetControllerKind() == 0) {
            if (CActorSoundManager* sound = MatchCoreSound()) sound->PlayIndex(kPublicBarUsedCue);
        }
        return false;
    }
    if (Sdk::IsKindOf<CStateMsgPublicBarIsFull>(&msg)) {
        if (CActorSoundManager* sound = MatchCoreSound()) sound->PlayIndex(kPublicBarFullCue);
        return false;
    }
    if (Sdk::IsKindOf<CStateMsgMatchTurnOver>(&msg)) {
        ClearInstantReplay();
        return false;
    }
    return false;
}

bool CActorMatch::Release() {
    // The turn-based match's fast-forward child goes first.
    ReleaseServices();
    m_bInitialised = false;
    m_uReseedElapsedMs = 0;
    m_uReseedPeriodMs = kCoreReseedPeriodMs;
    m_reseeds.clear();
    if (CGame* game = CGame::GetInstance()) {
        for (int32_t i = 0; i <= 4; ++i) game->SetFloatParam(1.0f, i);
        for (int32_t i = 5; i <= 7; ++i) game->SetFloatParam(1.0f, i);
        if (CGameVariables::GetBool("TestSuite", false))
            game->SetFloatParam(CGameVariables::GetFloat("TestSuiteSpeed", 32.0f), 0);
    }
    if (m_pThrower) m_pThrower->Release();
    m_pThrower.reset();
    for (auto& side : m_zones) {
        for (auto& zone : side) {
            if (zone) zone->Clear();
            zone.reset();
        }
    }
    m_pAIParameters.reset();
    m_apSceneHandles.fill(nullptr);
    m_fPathFinderDeathZoneValue = 0.0f;
    SetKickOffEvent(-1);
    m_iKickOffEventTeam = -1;
    m_iBallCarrierTeam = -1;
    m_iPreviousBallCarrierTeam = -1;
    ClearCommands();
    // The ball, the bomb and the referee may be released before the match
    // (they are its siblings): the states popped below must not reach them.
    SetBall(nullptr);
    SetBomb(nullptr);
    SetReferee(nullptr);
    m_bReleasing = true;
    PopAllStates();
    m_bReleasing = false;
    return CActor::Release();
}

// ---------------------------------------------------------------- bookkeeping

void CActorMatch::SetActiveTeamIndex(int32_t team) {
    CActorGame* game = CActorGame::GetCurrent();
    m_pActiveTeam = team >= 0 && game != nullptr ? game->GetTeam(static_cast<size_t>(team)) : nullptr;
}

void CActorMatch::SetGiveUpAllowed(bool allowed) {
    m_bGiveUpAllowed = allowed;
    if (allowed) SDK_LOG(GetLog()).WriteLine("Now we can give up match");
}

// ---------------------------------------------------------------- owned objects

CZone* CActorMatch::GetZone(int side, int kind) const {
    if (side < 0 || side > 1 || kind < 0 || kind > 5) return nullptr;
    return m_zones[static_cast<size_t>(side)][static_cast<size_t>(kind)].get();
}

SThrowInPosition CActorMatch::GetNearestThrowInPosition(const float position[2]) const {
    return m_tuningRecords.m_throwIns.GetNearest(position);
}

// ---------------------------------------------------------------- presentation

int32_t CActorMatch::PlayTeleportCue() {
    const uint8_t count = m_uTeleportCues++;
    CActorGame* game = CActorGame::GetCurrent();
    CActorSoundManager* sound = game != nullptr ? game->GetSoundActor() : nullptr;
    const int32_t cue = count < kTeleportListedCues ? kTeleportFirstCue + count : kTeleportLastCue;
    if (sound != nullptr) sound->PlayIndex(cue);
    return cue;
}

bool CActorMatch::LoadZoneSpots() {
    CActorGame* game = CActorGame::GetCurrent();
    const auto reportProgress = [game]() {
        if (game != nullptr) game->HandleMessage(CStateMsgMatchLoadUpdate(), false);
    };
    static constexpr int kOffPitch[5] = {ZONE_RESERVE, ZONE_KNOCKED_OUT, ZONE_DEAD, ZONE_WIZARD, ZONE_CHEERLEADER};
    for (int side = 0; side < 2; ++side) {
        for (const int kind : kOffPitch) {
            if (CZone* zone = GetZone(side, kind)) zone->Clear();
            reportProgress();
        }
        for (const int kind : kOffPitch) {
            if (CZone* zone = GetZone(side, kind)) zone->Init(side, m_apSceneHandles[0], m_apSceneHandles[1]);
            reportProgress();
        }
    }
    return true;
}

void CActorMatch::AddSceneCamera(const std::string& name, PrNode* camera) {
    if (camera != nullptr) m_sceneCameras.emplace_back(name, camera);
}

namespace {

// Every node of the scene that holds a camera, with the node's name.
void MatchCoreCollectCameras(CActorMatch& match, PrNode* node) {
    if (node == nullptr) return;
    for (uint32_t i = 0; i < node->GetArrayCount(); ++i) {
        PrAVObject* child = node->GetAt(i);
        if (child == nullptr) continue;
        if (PrObject::CastTo<PrCamera>(child) != nullptr) match.AddSceneCamera(node->GetName(), node);
        MatchCoreCollectCameras(match, PrObject::CastTo<PrNode>(child));
    }
}

} // namespace

void CActorMatch::CollectSceneCameras() {
    m_sceneCameras.clear();
    MatchCoreCollectCameras(*this, m_apSceneHandles[0]);
    if (m_apSceneHandles[1] != m_apSceneHandles[0]) MatchCoreCollectCameras(*this, m_apSceneHandles[1]);
}

PrNode* CActorMatch::FindSceneCamera(const std::string& name) const {
    for (const auto& [cameraName, camera] : m_sceneCameras)
        if (cameraName == name) return camera;
    return nullptr;
}

} // namespace KR
