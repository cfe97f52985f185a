#include "game/Gfx/InstantReplayManager.h"

#include "Gfx/PrRecorder.h"
#include "Sdk/Common/Log.h"
#include "game/App/Game.h"
#include "game/Game/Actors/Game/ActorGame.h"

namespace KR {

CInstantReplayManager::CInstantReplayManager() = default;

CInstantReplayManager::~CInstantReplayManager() = default;

CActorMatch* CInstantReplayManager::GetMatch() const {
    if (m_bMatchSet) return m_pMatch;
    CActorGame* game = CActorGame::GetCurrent();
    return game ? game->GetMatchActor() : nullptr;
}

Sdk::CLog* CInstantReplayManager::GetLog() const {
    if (m_pLog) return m_pLog;
    CGame* game = CGame::GetInstance();
    return game ? game->GetLog() : nullptr;
}

template <class TOp>
void CInstantReplayManager::ForEachParticipant(TOp&& op) const {
    if (!m_fnSource) return;
    ParticipantList participants;
    for (int group = 0; group < GROUP_COUNT; ++group) {
        participants.clear();
        m_fnSource(static_cast<EGroup>(group), participants);
        for (IReplayParticipant* participant : participants)
            if (participant) op(*participant);
    }
}

void CInstantReplayManager::BeginReplay(float time) {
    if (CGame* game = CGame::GetInstance()) game->SetFloatParamFlag(true, 1);
    m_bPlaying = true;
    ForEachParticipant([time](IReplayParticipant& p) { p.BeginReplay(time); });
}

void CInstantReplayManager::Update(float clock) {
    if (!m_bPlaying && !m_bRecording) return;
    if (GetMatch() == nullptr) return;
    const bool recording = !m_bPlaying;
    ForEachParticipant([clock, recording](IReplayParticipant& p) { p.Record(clock, recording); });
}

void CInstantReplayManager::EndReplay() {
    if (!m_bPlaying) return;
    if (GetMatch() != nullptr) ForEachParticipant([](IReplayParticipant& p) { p.EndReplay(); });
    // The pause switch reopens whether or not a match is there: game time
    // must never stay frozen after a replay.
    if (CGame* game = CGame::GetInstance()) game->SetFloatParamFlag(false, 1);
    m_bPlaying = false;
}

void CInstantReplayManager::Clear() {
    Sdk::CLog* log = GetLog();
    Sdk::CLogBlock block = Sdk::OpenLogEntry(log, __FILE__, __LINE__).OpenBlock("Clear Replay");
    if (GetMatch() == nullptr || !m_fnSource) return;
    CGame* game = CGame::GetInstance();
    Sdk::CLog* spawnerLog = game && game->IsDebug() ? log : nullptr;
    static const char* const kGroupTitles[GROUP_COUNT] = {"Team 0", "Team 1", "Ball", "Referee", "FX", "Anim-Manager"};
    ParticipantList participants;
    for (int group = 0; group < GROUP_COUNT; ++group) {
        participants.clear();
        m_fnSource(static_cast<EGroup>(group), participants);
        if (participants.empty()) continue;
        Sdk::OpenLogEntry(log, __FILE__, __LINE__).WriteLine(kGroupTitles[group]);
        Sdk::CLog* participantLog = group == GROUP_FX ? spawnerLog : nullptr;
        for (IReplayParticipant* participant : participants)
            if (participant) participant->ClearRecordings(participantLog);
    }
}

void CRecorderReplayParticipant::BeginReplay(float time) {
    if (m_pRecorder) m_pRecorder->BeginPlayback(time);
}

void CRecorderReplayParticipant::Record(float time, bool recording) {
    if (m_pRecorder) m_pRecorder->Update(time, recording);
}

void CRecorderReplayParticipant::EndReplay() {
    if (m_pRecorder) m_pRecorder->EndPlayback();
}

void CRecorderReplayParticipant::ClearRecordings(Sdk::CLog* /*log*/) {
    if (m_pRecorder) m_pRecorder->Clear();
}

} // namespace KR
