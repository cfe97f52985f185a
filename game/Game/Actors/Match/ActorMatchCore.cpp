// The match actor's core: the kind of flow (halves, turns, prolongation),
// the per-frame Process, the messages it handles itself, its owned objects
// and its scene services.
#include <limits>

#include "Sdk/Common/Log.h"
#include "game/Game/Actors/AI/AIParameters.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/ObjectThrower.h"
#include "game/Game/Actors/Match/StateMatch.h"
#include "game/Game/Actors/Sound/ActorSoundManager.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Zone.h"

namespace KR {

namespace {

constexpr int32_t kTeleportFirstCue = 220;
constexpr uint8_t kTeleportListedCues = 8;
constexpr int32_t kTeleportLastCue = 228;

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

bool CActorMatch::IsProlongationDue() const { return false; }

void CActorMatch::AddProlongationIfDue() {
    if (IsProlongationDue()) m_iProlongationTurns += m_uProlongationNbTurn;
}

bool CActorMatch::IsInProlongation() const { return m_iProlongationTurns != 0; }

// ---------------------------------------------------------------- frame and messages

bool CActorMatch::Process(int32_t dt) { return CActor::Process(dt); }

bool CActorMatch::OnMessage(const Sdk::CStateMsg& /*msg*/) { return false; }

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

bool CActorMatch::LoadZoneSpots() { return true; }

void CActorMatch::AddSceneCamera(const std::string& name, PrNode* camera) {
    if (camera != nullptr) m_sceneCameras.emplace_back(name, camera);
}

void CActorMatch::CollectSceneCameras() {}

PrNode* CActorMatch::FindSceneCamera(const std::string& name) const {
    for (const auto& [cameraName, camera] : m_sceneCameras)
        if (cameraName == name) return camera;
    return nullptr;
}

} // namespace KR
