#include "game/Game/Actors/Match/StateMatchEnd.h"

#include <cstdio>
#include <string>

#include "Sdk/Common/Log.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/StateCharacterTouchDown.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Game/StateGame.h"
#include "game/Game/Actors/Gui/ActorGui.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMatchEndScenes.h"
#include "game/Game/Actors/Match/StateMatchScenes.h"
#include "game/Game/Actors/Match/StateMatchStopAll.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Match/Skills.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateMatchTouchdown, "CStateMatchTouchdown", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchTouchdownTT, "CStateMatchTouchdownTT", &KR::CStateMatchTouchdown::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchHalfend, "CStateMatchHalfend", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchEnd, "CStateMatchEnd", &KR::CStateMatch::GetClassDesc())

KR_IMPLEMENT_ARGS_MSG(CStateMsgGuiSwitchTouchDown, CStateMsgArgs)
KR_IMPLEMENT_ARGS_MSG(CStateMsgStoryPopupShowable, CStateMsgArgs)

namespace {

// Skill 14, Leader: its re-roll is given back at half time.
constexpr int32_t kEndSkillLeader = 14;

// A scenario or a tutorial runs: no ending scene, no report.
bool IsEndScenarioRunning() {
    const CActorGame* game = CActorGame::GetCurrent();
    return game != nullptr && (game->GetScenario() != nullptr || game->GetScenarioCount() > 0);
}

std::string FormatEndShirtNumber(int32_t number) {
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%02d", number);
    return buffer;
}

void SwitchGuiToTouchdown() {
    CActorGame* game = CActorGame::GetCurrent();
    CActorGui* gui = game != nullptr ? game->GetGuiActor() : nullptr;
    if (gui != nullptr) gui->HandleMessage(CStateMsgGuiSwitchTouchDown(1), true);
}

} // namespace

void CActorMatch::ChangeToTouchdown() {
    if (IsRealTime())
        ChangeState(new CStateMatchTouchdown());
    else
        ChangeState(new CStateMatchTouchdownTT());
}
void CActorMatch::ChangeToHalfend() { ChangeState(new CStateMatchHalfend()); }
void CActorMatch::ChangeToEnd() { ChangeState(new CStateMatchEnd()); }
void CActorMatch::PostChangeToHalfend() { PostChangeState<CStateMatchHalfend>(); }
void CActorMatch::PostPushHalfend() { PostPushState<CStateMatchHalfend>(); }
void CActorMatch::PostChangeToEnd() { PostChangeState<CStateMatchEnd>(); }

uint8_t GetTeamScore(int32_t teamIndex) {
    const CActorGame* game = CActorGame::GetCurrent();
    if (game == nullptr || teamIndex < 0) return 0;
    const CActorTeam* team = game->GetTeam(static_cast<size_t>(teamIndex));
    return team != nullptr ? team->GetScore() : 0;
}

// ------------------------------------------------------------------ touchdown

CStateMatchTouchdown::SCues CStateMatchTouchdown::SelectTouchdownCues(bool hasScorer, bool secondHalfOver,
                                                                      bool realTimeLastMinutes, uint8_t scorerScore,
                                                                      uint8_t otherScore) {
    SCues cues;
    if (secondHalfOver) {
        cues.iFirst = 77;
        return cues;
    }
    if (!hasScorer) return cues;
    cues.iFirst = 77;
    const auto lead = static_cast<int8_t>(static_cast<uint8_t>(scorerScore - otherScore));
    if (realTimeLastMinutes) {
        cues.iSecond = lead >= 2 ? 71 : 70;
    } else if (lead < 0) {
        cues.iSecond = 73;
    } else if (lead == 0) {
        cues.iSecond = 76;
    } else if (lead == 1) {
        cues.iSecond = otherScore == 0 ? 78 : 75;
    } else if (lead == 2) {
        cues.iSecond = 74;
    } else {
        cues.iSecond = 72;
    }
    return cues;
}

bool CStateMatchTouchdown::OnInit() {
    m_uElapsed = 0;
    m_bFadePending = true;
    return CStateMatch::OnInit();
}

bool CStateMatchTouchdown::IsSecondEntry(const Sdk::CState* previous) const {
    return previous != nullptr && Sdk::IsKindOf<CStateMatchStopAllCharacters>(previous);
}

void CStateMatchTouchdown::Enter(Sdk::CState* previous) {
    CStateMatch::Enter(previous);
    CActorMatch* match = GetMatchActor();
    if (match == nullptr) return;
    if (IsSecondEntry(previous)) {
        GoToNextScene();
        return;
    }
    SwitchGuiToTouchdown();
    ScoreTouchdown();
}

void CStateMatchTouchdown::ScoreTouchdown() {
    CActorMatch* match = GetMatchActor();
    CActorBall* ball = match->GetBall(false);
    CActorCharacter* scorer = ball != nullptr ? ball->GetLastCarrier() : nullptr;
    if (scorer == nullptr) return;
    CActorTeam* team = scorer->GetTeam();
    match->SetScoringCell(scorer->GetCell());
    match->AddEndLogLine(7, kTextTouchdownLog,
                         {{"CHARA", scorer->GetCharacteristics().m_strName},
                          {"IDCHARA", FormatEndShirtNumber(scorer->GetShirtNumber())},
                          {"TEAM", team != nullptr ? team->GetDisplayName() : std::string()}});
    scorer->SetFirstTurnToAct(1);
    scorer->PostPushState<CStateCharacterTouchDown>();
    if (team != nullptr) {
        team->AddScore();
        team->SetKickoffRole(CActorTeam::KICKOFF_ROLE_KICKING);
        if (CActorGame* game = CActorGame::GetCurrent()) {
            for (size_t i = 0; i < 2; ++i) {
                CActorTeam* other = game->GetTeam(i);
                if (other != nullptr && other->GetSide() != team->GetSide())
                    other->SetKickoffRole(CActorTeam::KICKOFF_ROLE_RECEIVING);
            }
        }
    }
    PlayTouchdownCommentary(scorer);
}

void CStateMatchTouchdown::PlayTouchdownCommentary(const CActorCharacter* scorer) {
    CActorMatch* match = GetMatchActor();
    if (match == nullptr) return;
    const int32_t team = scorer != nullptr ? scorer->GetTeamIndex() : 0;
    const bool secondHalfOver = match->GetHalf() == 1 && match->IsHalfOver();
    // The real-time match's clock does not run yet: its last two minutes
    // never come.
    const bool lastMinutes = false;
    const SCues cues = SelectTouchdownCues(scorer != nullptr, secondHalfOver, lastMinutes, GetTeamScore(team),
                                           GetTeamScore(1 - team));
    match->PlayEndCommentaryCue(team, cues.iFirst);
    match->PlayEndCommentaryCue(team, cues.iSecond);
}

bool CStateMatchTouchdown::Step(int32_t dt) {
    CStateMatch::Step(dt);
    CActorMatch* match = GetMatchActor();
    if (match == nullptr || m_bStopQueued) return true;
    m_uElapsed += static_cast<uint32_t>(dt > 0 ? dt : 0);
    if (m_uElapsed >= kDurationMs - kFadeMs && m_bFadePending) {
        match->LoadBlackLayout();
        ++m_iFades;
        m_bFadePending = false;
    }
    if (m_uElapsed >= kDurationMs) {
        if (CActorBall* ball = match->GetBall(false)) {
            ball->ClearFlag(CActorBall::kFlagLive);
            if (const CCell* cell = match->GetKickerCell()) {
                const SPitchPoint centre = cell->GetCentre();
                ball->PlaceAt(PrPoint3(centre.x, centre.y, 0.25f));
            }
        }
        m_bStopQueued = true;
        match->PostPushStopAllCharacters();
    }
    return true;
}

void CStateMatchTouchdown::GoToNextScene() {
    CActorMatch* match = GetMatchActor();
    if (match == nullptr) return;
    match->ClearCommands();
    match->PostPopAllStates();
    switch (match->GetEndPlatform()) {
    case CActorMatch::END_PLATFORM_GAMEPAD:
        match->PostChangeToPomPomScene();
        break;
    case CActorMatch::END_PLATFORM_HANDHELD:
        match->PostChangeToTouchdownScene();
        break;
    default:
        match->PostChangeToTouchdownReplay();
        break;
    }
}

void CStateMatchTouchdown::Exit(Sdk::CState* next) { CStateMatch::Exit(next); }

int32_t CStateMatchTouchdownTT::TurnCorrection(bool newRules, int32_t scorerTeam, int32_t activeTeam,
                                               int32_t receivingTeam) {
    if (newRules) {
        if (scorerTeam < 0) return 0;
        if (scorerTeam != activeTeam) return 1;
    }
    return receivingTeam != activeTeam ? 1 : 0;
}

void CStateMatchTouchdownTT::Enter(Sdk::CState* previous) {
    const bool second = IsSecondEntry(previous);
    CStateMatchTouchdown::Enter(previous);
    CActorMatch* match = GetMatchActor();
    if (!second || match == nullptr) return;
    const CActorBall* ball = match->GetBall(false);
    const CActorCharacter* scorer = ball != nullptr ? ball->GetLastCarrier() : nullptr;
    const bool newRules = IsRulesVersionAbove(1, 1, 3, 3);
    if (newRules && scorer == nullptr) return;
    const int32_t steps = TurnCorrection(newRules, scorer != nullptr ? scorer->GetTeamIndex() : -1,
                                         match->GetActiveTeamIndex(), match->GetReceivingTeam());
    if (steps != 0) match->AdvanceTurnCounter(steps);
}

// ------------------------------------------------------------------ half time

void CStateMatchHalfend::Enter(Sdk::CState* previous) {
    CStateMatch::Enter(previous);
    CActorMatch* match = GetMatchActor();
    if (match == nullptr) return;
    SwitchGuiToTouchdown();
    if (previous == nullptr || !Sdk::IsKindOf<CStateMatchStopAllCharacters>(previous)) {
        if (CActorBall* ball = match->GetBall(false)) {
            if (ball->GetCarrier() != nullptr) ball->SetCarrier(nullptr);
            ball->ClearFlag(CActorBall::kFlagLive);
            ball->ChangeState(new CStateBallIdle());
        }
        match->PostPushStopAllCharacters();
        return;
    }
    m_bStopped = true;
    m_uElapsed = 0;
    match->AddEndLogLine(4, kTextHalfTimeLog, {});
    match->PlayEndCommentaryCue(0, kCueHalfTime);
}

bool CStateMatchHalfend::Step(int32_t dt) {
    CStateMatch::Step(dt);
    CActorMatch* match = GetMatchActor();
    if (match == nullptr || !m_bStopped || m_uElapsed >= kDurationMs) return true;
    m_uElapsed += static_cast<uint32_t>(dt > 0 ? dt : 0);
    if (m_uElapsed >= kDurationMs) {
        match->ClearCommands();
        match->LoadBlackLayout();
        match->PostChangeToPomPomScene();
    }
    return true;
}

void CStateMatchHalfend::Exit(Sdk::CState* next) {
    CActorMatch* match = GetMatchActor();
    if (match != nullptr && (next == nullptr || !Sdk::IsKindOf<CStateMatchStopAllCharacters>(next))) {
        match->PlayEndCommentaryCue(0, kCueSecondHalf);
        PrepareSecondHalf();
    }
    CStateMatch::Exit(next);
}

void CStateMatchHalfend::PrepareSecondHalf() {
    CActorMatch* match = GetMatchActor();
    CActorGame* game = CActorGame::GetCurrent();
    if (match == nullptr || game == nullptr) return;
    match->StartHalf(1);
    const int countX = GetFieldCellCountX();
    const int countY = GetFieldCellCountY();
    for (size_t i = 0; i < 2; ++i) {
        CActorTeam* team = game->GetTeam(i);
        if (team == nullptr) continue;
        team->SetKickoffRole(team->GetSecondHalfRole());
        team->SetSide(1 - team->GetSide());
        team->ResetRerolls();
        for (CActorCharacter* character : team->GetCharacters()) {
            if (character == nullptr) continue;
            if (const CSkillsManager* skills = character->GetSkills();
                skills != nullptr && skills->IsSkillActivated(kEndSkillLeader))
                character->SetSkillActivated(kEndSkillLeader, false);
            const CCell* cell = character->GetCell();
            CCell* mirrored = nullptr;
            if (cell != nullptr) {
                mirrored = match->GetCell(static_cast<uint8_t>(countX - 1 - cell->GetX()),
                                          static_cast<uint8_t>(countY - 1 - cell->GetY()));
            }
            character->SetCell(mirrored);
        }
    }
    if (match->IsTurnBased()) {
        const CActorTeam* receiving = game->GetTeamByKickoffRole(CActorTeam::KICKOFF_ROLE_RECEIVING);
        match->SetReceivingTeam(receiving != nullptr ? receiving->GetIndex() : -1);
    }
    if (CActorBall* ball = match->GetBall(false)) {
        if (const CCell* cell = match->GetKickerCell()) {
            const SPitchPoint centre = cell->GetCentre();
            ball->PlaceAt2D(centre.x, centre.y);
        }
    }
}

// ------------------------------------------------------------------ end of match

CStateMatchEnd::SEndCue CStateMatchEnd::SelectEndCue(uint8_t homeScore, uint8_t awayScore, int32_t homeController,
                                                     int32_t awayController) {
    SEndCue cue;
    const int32_t a = awayScore;
    const int32_t b = homeScore;
    const int32_t margin = a > b ? a - b : b - a;
    if (margin == 0) {
        cue.iCue = 67;
        cue.iTeam = 0;
        return cue;
    }
    const int32_t winner = b < a ? 1 : 0;
    const int32_t loser = 1 - winner;
    int32_t human = -1;
    if (awayController == CActorTeam::CONTROLLER_HUMAN)
        human = 1;
    else if (homeController == CActorTeam::CONTROLLER_HUMAN)
        human = 0;
    const bool humanWon = human == winner;
    if (margin == 1) {
        cue.iCue = humanWon ? 69 : 66;
    } else {
        cue.iCue = humanWon ? 68 : 65;
    }
    cue.iTeam = humanWon ? winner : loser;
    return cue;
}

void CStateMatchEnd::PlayEndCommentary() {
    CActorMatch* match = GetMatchActor();
    const CActorGame* game = CActorGame::GetCurrent();
    if (match == nullptr || game == nullptr) return;
    const CActorTeam* home = game->GetTeam(0);
    if (home == nullptr) return;
    const CActorTeam* away = game->GetTeam(1);
    const SEndCue cue = SelectEndCue(home->GetScore(), away != nullptr ? away->GetScore() : 0,
                                     home->GetControllerKind(), away != nullptr ? away->GetControllerKind() : -1);
    match->PlayEndCommentaryCue(cue.iTeam, cue.iCue);
}

void CStateMatchEnd::Enter(Sdk::CState* previous) {
    CStateMatch::Enter(previous);
    m_uElapsed = 0;
    CActorMatch* match = GetMatchActor();
    if (match == nullptr) return;
    match->LoadBlackLayout();
    const bool afterStop = previous != nullptr && Sdk::IsKindOf<CStateMatchStopAllCharacters>(previous);
    const bool afterScene = previous != nullptr && Sdk::IsKindOf<CStateMatchEndingScene>(previous);
    if (m_bAnnounced) return;
    if (!afterStop && !afterScene) {
        PlayEndCommentary();
        match->PostPushStopAllCharacters();
        return;
    }
    if (afterStop && !match->IsPrematureEndDone() && !IsEndScenarioRunning()) {
        match->PostPushEndingScene();
        return;
    }
    Announce();
}

void CStateMatchEnd::Announce() {
    CActorMatch* match = GetMatchActor();
    if (!IsEndScenarioRunning()) match->WriteMatchReport();
    m_bAnnounced = true;
    if (CActorGame* game = CActorGame::GetCurrent()) game->HandleMessage(CStateMsgMatchEnd(), true);
    match->LoadBlackLayout();
    m_uElapsed = 0;
}

bool CStateMatchEnd::Step(int32_t dt) {
    CStateMatch::Step(dt);
    CActorMatch* match = GetMatchActor();
    if (match == nullptr || !m_bAnnounced || m_uElapsed >= kUnloadDelayMs) return true;
    m_uElapsed += static_cast<uint32_t>(dt > 0 ? dt : 0);
    if (m_uElapsed >= kUnloadDelayMs) {
        match->ClearCommands();
        match->PostPopAllStates();
        if (CActorGame* game = CActorGame::GetCurrent()) game->PostChangeState<CStateGameMatchUnload>();
    }
    return true;
}

void CStateMatchEnd::Exit(Sdk::CState* next) { CStateMatch::Exit(next); }

} // namespace KR
