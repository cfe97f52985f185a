// The match actor's services of the end of a match: the turn counter's
// correction, the presentation calls of the touchdown, half-time and end
// states, and the match report.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Sdk/Common/Log.h"
#include "game/App/Game.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Character/StateMsgCharacter.h"
#include "game/Game/Actors/Gui/ActorGui.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Sound/ActorSoundManager.h"
#include "game/Game/Match/MatchRulesHost.h"
#include "game/Game/Match/RandomMersenneTwister.h"
#include "game/Manager/Manager.h"
#include "game/Manager/ManagerMatch.h"

namespace KR {

namespace {

// The scenario hook that stops the match clock.
constexpr int kEndHookDisableMatchTimer = 73;

} // namespace

void CActorMatch::AdvanceTurnCounter(int32_t n) {
    if (IsRealTime()) return;
    const CActorGame* game = CActorGame::GetCurrent();
    if (game != nullptr && game->IsScenarioHookActive(kEndHookDisableMatchTimer)) return;
    const int32_t limit = static_cast<int32_t>(GetTurnsPerHalf()) + GetProlongationTurns();
    SetTurnCounter(std::clamp(GetTurnCounter() + n, -1, std::max(limit, -1)));
}

void CActorMatch::AddEndLogLine(int32_t kind, int32_t textId,
                                const std::vector<std::pair<std::string, std::string>>& args) {
    CActorGame* game = CActorGame::GetCurrent();
    CActorGui* gui = game != nullptr ? game->GetGuiActor() : nullptr;
    if (gui == nullptr) return;
    gui->AddMatchLogEntry(kind, textId, args, 0);
    const std::string& text = gui->GetMatchLog().back().strText;
    gui->GameLog(kind, text.empty() ? "text " + std::to_string(textId) : text, 0);
}

void CActorMatch::PlayEndCommentaryCue(int32_t team, int32_t cue) {
    if (team < 0 || cue < 0) return;
    const CActorGame* game = CActorGame::GetCurrent();
    CActorSoundManager* sound = game != nullptr ? game->GetSoundActor() : nullptr;
    if (sound != nullptr) sound->PlayTeamComment(team, cue);
}

CActorMatch::EEndPlatform CActorMatch::GetEndPlatform() const {
    const CGame* game = CGame::GetInstance();
    if (game == nullptr) return END_PLATFORM_DESKTOP;
    if (game->IsPlatform(CGame::PLATFORM_XBOX)) return END_PLATFORM_GAMEPAD;
    if (game->IsPlatform(CGame::PLATFORM_PSP)) return END_PLATFORM_HANDHELD;
    return END_PLATFORM_DESKTOP;
}

uint32_t CActorMatch::GetSceneTimeMs(int32_t dt) const {
    const CGame* game = CGame::GetInstance();
    if (game == nullptr) return dt > 0 ? static_cast<uint32_t>(dt) : 0u;
    float speed = 1.0f;
    for (int32_t i = 0; i < 5; ++i) speed *= game->GetFloatParam(i);
    const float ms = static_cast<float>(game->GetFrameDurationMs()) * speed;
    return ms > 0.0f ? static_cast<uint32_t>(ms) : 0u;
}

bool CActorMatch::IsSceneSkipSpeed() const {
    const CGame* game = CGame::GetInstance();
    return game != nullptr && game->GetFloatParam(0) > 2.0f;
}

void CActorMatch::SetSceneMode(bool on, bool notifyGui) {
    m_bSceneMode = on;
    if (CGame* game = CGame::GetInstance()) game->SetFloatParamFlag(on, 1);
    if (!notifyGui) return;
    CActorGame* actor = CActorGame::GetCurrent();
    CActorGui* gui = actor != nullptr ? actor->GetGuiActor() : nullptr;
    if (gui != nullptr) gui->HandleMessage(CStateMsgGuiSwitchSceneMode(on ? 1 : 0), true);
}

bool CActorMatch::WriteMatchReport() {
    CManagerMatch* manager = m_pReportManager;
    Sdk::CRandom* random = GetRandom();
    if (const CGame* game = CGame::GetInstance()) {
        if (manager == nullptr && game->GetManager() != nullptr) manager = game->GetManager()->GetManagerMatch();
        if (random == nullptr) random = game->GetSyncRandom();
    }
    Sdk::CLog* log = GetLog();
    const auto fail = [log](const char* what) {
        if (log != nullptr) SDK_LOG(log).WriteLine(std::string("Match report not written: ") + what);
        return false;
    };
    if (manager == nullptr) return fail("no match manager");
    if (random == nullptr) return fail("no synchronised generator");
    if (!manager->CollectMatchStatistics()) return fail("the statistics could not be collected");
    if (!manager->ComputeMatchStatistics(*random)) return fail("the statistics could not be computed");
    const bool written =
        m_strReportPath.empty() ? manager->ExportMatchReport() : manager->ExportMatchReport(m_strReportPath);
    if (!written) return fail("the file could not be written");
    ++m_iReportsWritten;
    return true;
}

} // namespace KR
