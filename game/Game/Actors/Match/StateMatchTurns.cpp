#include "game/Game/Actors/Match/StateMatchTurns.h"

#include "Sdk/App/StateMachine/StateMachine.h"
#include "Sdk/Common/Log.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Actors/Character/StateCharacterLying.h"
#include "game/Game/Actors/Character/StateCharacterTeleport.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMatchEnd.h"
#include "game/Game/Actors/Match/StateMatchKickoffEvents.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/PlayerTeam/StatePlayerTeamTurn.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Match/Skills.h"
#include "game/Game/Scenario/Hooks.h"
#include "game/Net/NetManager.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateMatchSelectTT, "CStateMatchSelectTT", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchActionTT, "CStateMatchActionTT", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchTurnoverTT, "CStateMatchTurnoverTT", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchOpponentTurnWizardTT, "CStateMatchOpponentTurnWizardTT", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchWizardUseSpellTT, "CStateMatchWizardUseSpellTT", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchGameplayRT, "CStateMatchGameplayRT", &KR::CStateMatch::GetClassDesc())

KR_IMPLEMENT_ARGS_MSG(CStateMsgMatchEnterSelect, CStateMsgMatch)
KR_IMPLEMENT_ARGS_MSG(CStateMsgMatchBeginHumanTurnHuman, CStateMsgMatch)
KR_IMPLEMENT_ARGS_MSG(CStateMsgMatchEnterAction, CStateMsgMatch)
KR_IMPLEMENT_ARGS_MSG(CStateMsgMatchWizardOpponentTurnStart, CStateMsgMatch)
KR_IMPLEMENT_ARGS_MSG(CStateMsgMatchWizardOpponentTurnEnd, CStateMsgMatch)

namespace {

// Skill ids the turns reset or switch off.
constexpr int32_t kTurnsSkillDodge = 7;
constexpr int32_t kTurnsSkillPassBlock = 9;
constexpr int32_t kTurnsSkillTakeRoot = 20;
constexpr int32_t kTurnsSkillBoneHead = 31;
constexpr int32_t kTurnsSkillPro = 50;
constexpr int32_t kTurnsSkillReallyStupid = 51;
constexpr int32_t kTurnsSkillWildAnimal = 67;
constexpr int32_t kTurnsSkillRezavLust = 84;
constexpr int32_t kTurnsSkillAnimosity = 86;

// The kick-off events that give a special turn.
constexpr int32_t kTurnsEventQuickSnap = 9;
constexpr int32_t kTurnsEventBlitz = 10;

// Quest-track lines of the special turns, warnings of the last turns, the
// turnover box.
constexpr int32_t kTurnsTextBlitzTurn = 101437;
constexpr int32_t kTurnsTextQuickSnapTurn = 101438;
constexpr int32_t kTurnsTextLastTurnsLevel = 102419;
constexpr int32_t kTurnsTextLastTurns = 102330;
constexpr int32_t kTurnsTextProlongation = 102331;
constexpr int32_t kTurnsTextTurnover = 829;
constexpr int32_t kTurnsWarningMs = 4000;
constexpr int32_t kTurnsTurnoverBoxMs = 2000;

// The action delay of the command layer when there is no command layer.
constexpr int32_t kTurnsDefaultActionDelayMs = 300;

bool TurnsIsSpecialTurn(int32_t event) { return event == kTurnsEventQuickSnap || event == kTurnsEventBlitz; }

bool TurnsPost(const Sdk::CStateMsg& msg) {
    CActorGame* game = CActorGame::GetCurrent();
    return game != nullptr && game->HandleMessage(msg, true);
}

CActorPlayerTeam* TurnsPlayerTeamOf(const CActorTeam* team) { return team != nullptr ? team->GetPlayerTeam() : nullptr; }

// Every character of both teams.
template <class F>
void TurnsForEachCharacter(F&& function) {
    const CActorGame* game = CActorGame::GetCurrent();
    if (game == nullptr) return;
    for (size_t index = 0; index < 2; ++index) {
        const CActorTeam* team = game->GetTeam(index);
        if (team == nullptr) continue;
        for (CActorCharacter* character : team->GetCharacters())
            if (character != nullptr) function(*character);
    }
}

template <class F>
void TurnsForEachCharacterOf(const CActorTeam* team, F&& function) {
    if (team == nullptr) return;
    for (CActorCharacter* character : team->GetCharacters())
        if (character != nullptr) function(*character);
}

void TurnsClearBlockMarks(CActorCharacter& character) {
    if (CSkillsManager* skills = character.GetSkills())
        skills->ClearSkillSwitchForAll(CSkillsManager::SWITCH_OFF_FOR_TURN);
}

// Makes the skill usable again from the current turn when the character has it.
void TurnsResetCoolDown(CActorCharacter& character, int32_t skill) {
    CSkillsManager* skills = character.GetSkills();
    if (skills != nullptr && skills->HasSkill(skill)) skills->SetSkillUsed(skill, false);
}

// The team of the other side.
CActorTeam* TurnsOtherTeam(const CActorTeam* team) {
    const CActorGame* game = CActorGame::GetCurrent();
    if (game == nullptr || team == nullptr) return nullptr;
    for (size_t index = 0; index < 2; ++index) {
        CActorTeam* other = game->GetTeam(index);
        if (other != nullptr && other != team) return other;
    }
    return nullptr;
}

bool TurnsIsHuman(const CActorTeam* team) { return team != nullptr && team->GetControllerKind() == 0; }

int32_t TurnsActionDelay() {
    const CNetManager* net = CNetManager::GetInstance();
    return net != nullptr ? net->GetCommandLatency() : kTurnsDefaultActionDelayMs;
}

// ---- what the turns read and write of the match, the teams, the GUI and
// the camera, in one place.
namespace TurnsAccess {

int32_t GetActiveTeamIndex(const CActorMatch& match) { return match.GetActiveTeamIndex(); }
void SetActiveTeamIndex(CActorMatch& match, int32_t index) { match.SetActiveTeamIndex(index); }
int32_t GetTurnCounter(const CActorMatch& match) { return match.GetTurnCounter(); }
void SetTurnCounter(CActorMatch& match, int32_t counter) { match.SetTurnCounter(counter); }
uint8_t GetTurnsPerHalf(const CActorMatch& match) { return match.GetTurnsPerHalf(); }
int32_t GetProlongationTurns(const CActorMatch& match) { return match.GetProlongationTurns(); }
int32_t GetHalf(const CActorMatch& match) { return match.GetHalf(); }
bool IsHalfOver(const CActorMatch& match) { return match.IsHalfOver(); }
void AddProlongationIfDue(CActorMatch& match) { match.AddProlongationIfDue(); }
bool IsProlongationDue(const CActorMatch& match) { return match.IsProlongationDue(); }
bool IsInProlongation(const CActorMatch& match) { return match.IsInProlongation(); }
int32_t GetReceivingTeamIndex(const CActorMatch& match) { return match.GetReceivingTeam(); }
bool IsProlongationAllowed(const CActorMatch& match) { return match.IsProlongationAllowed(); }
bool IsPrematureEnd(const CActorMatch& match) { return match.IsPrematureEndDone(); }
bool IsBothHuman(const CActorMatch& match) { return match.IsBothHuman(); }
int32_t GetTurnoverReason(const CActorMatch& match) { return match.GetTurnoverReason(); }
void SetTurnoverReason(CActorMatch& match, int32_t reason) { match.SetTurnoverReason(reason); }
void ResetTurnTime(CActorMatch& match) { match.SetTurnTimeLeft(match.GetTurnTimeLimit()); }
void SetTurnoverGateOpen(CActorMatch& match, bool open) { match.SetTurnoverGateOpen(open); }
void SetTurnoverSuppressed(CActorMatch& match, bool on) { match.SetTurnoverSuppressed(on); }
int32_t GetWizardWindowDuration(const CActorMatch& match) { return match.GetWizardOpponentTurnDuration(); }
int32_t GetLastTeamSeen(const CActorMatch& match) { return match.GetLastTeamSeen(); }
void SetLastTeamSeen(CActorMatch& match, int32_t team) { match.SetLastTeamSeen(team); }
int32_t GetLastTurnSeen(const CActorMatch& match) { return match.GetLastTurnSeen(); }
void SetLastTurnSeen(CActorMatch& match, int32_t turn) { match.SetLastTurnSeen(turn); }
CActorCharacter* GetActingCharacter(const CActorMatch& match) { return match.GetActiveCharacter(); }
void ClearActingCharacter(CActorMatch& match) { match.SetActiveCharacter(nullptr); }
void ClearTurnFlags(CActorMatch& match) {
    match.SetPassUsed(false);
    match.SetHandOffUsed(false);
    match.SetFoulUsed(false);
    match.SetReRollUsedThisTurn(false);
    match.SetTurnFlag(0, false);
    match.SetTurnFlag(1, false);
}
// The kick-off's landing marker is not shown headless.
bool IsLandingMarkerShown(const CActorMatch&) { return false; }
// The turn cameras and the pending input of the match screens belong to the
// camera modes and the HUD: nothing to turn or cancel headless.
void SetTurnCamera(CActorMatch&) {}
void CancelPlayerInput(CActorMatch&) {}

CActorTeam* GetTeamByKickoffRole(int32_t role) {
    const CActorGame* game = CActorGame::GetCurrent();
    return game != nullptr ? game->GetTeamByKickoffRole(role) : nullptr;
}
void SetReceivingTeamIndex(CActorMatch& match, int32_t index) { match.SetReceivingTeam(index); }
bool AreScoresLevel() {
    const CActorGame* game = CActorGame::GetCurrent();
    const CActorTeam* home = game != nullptr ? game->GetTeam(0) : nullptr;
    const CActorTeam* away = game != nullptr ? game->GetTeam(1) : nullptr;
    return home != nullptr && away != nullptr && home->GetScore() == away->GetScore();
}
bool IsMatchTimerDisabled() {
    static const int hook = Scenario::FindHookExact("DisableMatchTimer");
    const CActorGame* game = CActorGame::GetCurrent();
    return game != nullptr && hook >= 0 && game->IsScenarioHookActive(hook);
}

// ---- teams
void ClearActedThisTurn(CActorTeam* team) {
    if (team != nullptr) team->SetActedThisTurn(false);
}
void ClearBlitz(CActorTeam* team) {
    if (team == nullptr) return;
    team->SetBlitzDeclared(false);
    team->SetBlitzerTT(nullptr, true);
    team->SetBlitzerBlocked(false);
}
bool IsPublicBarFull(const CActorTeam* team) { return team != nullptr && team->IsPublicBarFull(); }
bool CanCallWizard(const CActorTeam* team) { return team != nullptr && team->CanCallWizard(); }

// ---- characters
// The status record keeps no per-turn marks of its own yet: nothing to clear.
void EndTurnOfStatus(CActorCharacter&) {}
// No character carries a quick-snap mode of its own yet.
void ClearQuickSnapMode(CActorCharacter&) {}
// The characteristic modifiers expire by time, not by turn stamps, here.
void RefreshTurnModifiers(CActorCharacter&) {}
// The blood-lust marks of the status record are kept on the character.
bool MayEnterBloodLust(const CActorCharacter& character) { return !character.GetRezavLustMark(); }

// ---- presentation: the headless GUI shows no box, the lines go to the log
void ShowAutoHide(int32_t textId, int32_t ms) { SDK_LOG_CURRENT().Printf("MessageBoxAutoHide(%d, %d ms)", textId, ms); }
void ShowEventBox(int32_t textId, int32_t ms) { SDK_LOG_CURRENT().Printf("MessageBoxEvent(%d, %d ms)", textId, ms); }
void AddQuestTrackLine(int32_t textId) { SDK_LOG_CURRENT().Printf("QuestTrack add %d", textId); }
void RemoveQuestTrackLine(int32_t textId) { SDK_LOG_CURRENT().Printf("QuestTrack remove %d", textId); }
void ClearActionDisplay() {}
// No camera rig turns headless.
void TurnCameraToSide(const CActorTeam*) {}
void AnnounceTurnover(CStateMatch&) {}
void HoldPlayingTimers() {}
void ReleasePlayingTimers() {}

} // namespace TurnsAccess

} // namespace

// ====================================================================== settled

bool AreTeamCharactersSettled(bool strict, const CActorTeam* team) {
    if (team == nullptr) return true;
    for (const CActorCharacter* character : team->GetCharacters()) {
        if (character == nullptr) continue;
        const Sdk::CState* state = character->GetCurrentState();
        if (state == nullptr) continue;
        if (strict) return false;
        if (Sdk::IsKindOf<CStateCharacterIdle>(state) || Sdk::IsKindOf<CStateCharacterIsOutOfField>(state) ||
            Sdk::IsKindOf<CStateCharacterStunned>(state) || Sdk::IsKindOf<CStateCharacterTeleport>(state) ||
            Sdk::IsKindOf<CStateCharacterKnockedDown>(state))
            continue;
        return false;
    }
    return true;
}

bool AreAllCharactersSettled() {
    const CActorGame* game = CActorGame::GetCurrent();
    if (game == nullptr) return true;
    return AreTeamCharactersSettled(false, game->GetTeam(0)) && AreTeamCharactersSettled(false, game->GetTeam(1));
}

// ====================================================================== selection

bool CStateMatchSelectTT::OnInit() {
    m_bSelectionValidated = false;
    m_bTurnEnding = false;
    m_bFromWizard = false;
    return CStateMatch::OnInit();
}

bool CStateMatchSelectTT::Release() {
    m_bSelectionValidated = false;
    m_bTurnEnding = false;
    m_bFromWizard = false;
    return CStateMatch::Release();
}

void CStateMatchSelectTT::Enter(Sdk::CState* previous) {
    CStateMatch::Enter(previous);
    CActorMatch* match = GetMatchActor();
    if (match == nullptr) return;
    m_bFromWizard = Sdk::IsKindOf<CStateMatchOpponentTurnWizardTT>(previous);
    const bool afterTurnover = Sdk::IsKindOf<CStateMatchTurnoverTT>(previous);
    if (afterTurnover || Sdk::IsKindOf<CStateMatchActionTT>(previous)) TurnsForEachCharacter(TurnsClearBlockMarks);

    TurnsAccess::AddProlongationIfDue(*match);
    if (!TurnsAccess::IsLandingMarkerShown(*match)) {
        if (CActorBall* ball = match->GetBall(false)) ball->ClearHolds();
    }
    if (TurnsAccess::IsHalfOver(*match)) TurnsPost(CStateMsgMatchGameplayHalftime());

    m_pTeam = match->GetActiveTeam();
    if (afterTurnover) {
        TurnsPost(CStateMsgMatchTTGameplayEndTurn(TurnsAccess::GetActiveTeamIndex(*match), match->GetKickOffEvent()));
        return;
    }
    if (CActorPlayerTeam* player = TurnsPlayerTeamOf(m_pTeam)) player->SetTurnTimerOn(true);
    m_bSelectionValidated = false;
    m_bTurnEnding = false;
    TurnsPost(CStateMsgMatchEnterSelect());

    if (m_pTeam != nullptr && m_pTeam->GetIndex() != TurnsAccess::GetLastTeamSeen(*match)) {
        TurnsAccess::SetLastTeamSeen(*match, m_pTeam->GetIndex());
        if (TurnsIsHuman(m_pTeam) && TurnsAccess::GetTurnCounter(*match) != TurnsAccess::GetTurnsPerHalf(*match))
            TurnsPost(CStateMsgMatchBeginHumanTurnHuman(m_pTeam->GetIndex()));
    }
    const int32_t counter = TurnsAccess::GetTurnCounter(*match);
    if (counter != TurnsAccess::GetLastTurnSeen(*match)) {
        TurnsAccess::SetLastTurnSeen(*match, counter);
        TurnsForEachCharacter([](CActorCharacter& character) { TurnsAccess::RefreshTurnModifiers(character); });
    }
    if (TurnsAccess::GetTurnoverReason(*match) >= 0) StartTurnover();
}

bool CStateMatchSelectTT::Step(int32_t dt) {
    CStateMatch::Step(dt);
    const CActorMatch* match = GetMatchActor();
    if (match != nullptr && TurnsAccess::IsHalfOver(*match)) TurnsPost(CStateMsgMatchGameplayHalftime());
    return true;
}

bool CStateMatchSelectTT::OnMessage(const Sdk::CStateMsg& msg) {
    CActorMatch* match = GetMatchActor();
    if (match == nullptr) return CStateMatch::OnMessage(msg);
    if (Sdk::IsKindOf<CStateMsgMatchTTGameplayValidSelect>(&msg)) {
        if (!m_bSelectionValidated) match->PostPopState(this);
        m_bSelectionValidated = true;
        return true;
    }
    if (const auto* end = Sdk::DynamicCast<CStateMsgMatchTTGameplayEndTurn>(&msg)) {
        const int32_t team = end->GetValue(0);
        if (team == TurnsAccess::GetActiveTeamIndex(*match)) {
            EndTurn();
        } else if (team != 0 && team != 1) {
            SDK_LOG(GetLog()).Printf("End of turn for team %d (not a team of the match) ignored", team);
        }
        return true;
    }
    if (Sdk::IsKindOf<CStateMsgMatchGameplayHalftime>(&msg)) {
        if (TurnsAccess::GetHalf(*match) != 0) {
            match->PostChangeToEnd();
        } else {
            if (CActorPlayerTeam* player = TurnsPlayerTeamOf(match->GetActiveTeam())) player->PostEnterWaiting();
            match->PostPushHalfend();
        }
        return true;
    }
    if (Sdk::IsKindOf<CStateMsgMatchTurnOver>(&msg)) {
        StartTurnover();
        return true;
    }
    return CStateMatch::OnMessage(msg);
}

void CStateMatchSelectTT::Exit(Sdk::CState* next) {
    CActorPlayerTeam* player = nullptr;
    if (m_pTeam != nullptr) {
        player = TurnsPlayerTeamOf(m_pTeam);
        m_pTeam = nullptr;
    } else if (const CActorMatch* match = GetMatchActor()) {
        player = TurnsPlayerTeamOf(match->GetActiveTeam());
    }
    if (player != nullptr) player->SetTurnTimerOn(false);
    m_bSelectionValidated = false;
    m_bTurnEnding = false;
    CStateMatch::Exit(next);
}

void CStateMatchSelectTT::StartTurnover() {
    CActorMatch* match = GetMatchActor();
    if (match == nullptr) return;
    if (CActorPlayerTeam* player = TurnsPlayerTeamOf(match->GetActiveTeam())) player->PostEnterWaiting();
    TurnsAccess::CancelPlayerInput(*match);
    if (IsRulesVersionAbove(1, 9, 1, 6)) match->PushTurnoverTT();
    else match->PostPushTurnoverTT();
}

void CStateMatchSelectTT::EndTurn() {
    CActorMatch* match = GetMatchActor();
    if (match == nullptr || m_bTurnEnding) return;
    m_bTurnEnding = true;
    CActorTeam* ending = match->GetActiveTeam();
    if (ending == nullptr) {
        SDK_LOG(GetLog()).Printf("End of turn without an active team ignored");
        return;
    }
    CActorTeam* next = TurnsOtherTeam(ending);
    const CActorTeam* played = ending;
    const int32_t event = match->GetKickOffEvent();
    const bool timerOff = TurnsAccess::IsMatchTimerDisabled();

    if (TurnsIsHuman(ending)) {
        if (event == kTurnsEventBlitz) TurnsAccess::RemoveQuestTrackLine(kTurnsTextBlitzTurn);
        if (event == kTurnsEventQuickSnap) TurnsAccess::RemoveQuestTrackLine(kTurnsTextQuickSnapTurn);
    }
    if (IsRulesVersionAbove(1, 0, 1, 7))
        TurnsForEachCharacterOf(next, [](CActorCharacter& character) { TurnsResetCoolDown(character, kTurnsSkillPro); });
    if (IsRulesVersionAbove(1, 1, 3, 3)) {
        TurnsForEachCharacterOf(next, [](CActorCharacter& character) {
            TurnsClearBlockMarks(character);
            const CSkillsManager* skills = character.GetSkills();
            if (skills != nullptr && skills->HasSkill(kTurnsSkillPassBlock) && skills->HasSkill(kTurnsSkillDodge))
                TurnsResetCoolDown(character, kTurnsSkillDodge);
        });
    }
    TurnsAccess::ClearActedThisTurn(ending);
    TurnsAccess::ClearActedThisTurn(next);

    TurnsForEachCharacterOf(ending, [event, timerOff](CActorCharacter& character) {
        character.SetRezavLustMark(false);
        character.SetSquaresMoved(0);
        TurnsAccess::EndTurnOfStatus(character);
        if (CSkillsManager* skills = character.GetSkills()) {
            skills->SetSkillActivated(kTurnsSkillRezavLust, false);
            skills->SetSkillActivated(kTurnsSkillAnimosity, false);
        }
        TurnsClearBlockMarks(character);
        character.SetActionFlags(0);
        if (IsRulesVersionAbove(1, 0, 1, 7)) TurnsResetCoolDown(character, kTurnsSkillPro);
        if (CSkillsManager* skills = character.GetSkills()) {
            if (skills->IsSkillActivated(kTurnsSkillWildAnimal)) skills->SetSkillActivated(kTurnsSkillWildAnimal, false);
        }
        if (TurnsIsSpecialTurn(event)) {
            TurnsAccess::ClearQuickSnapMode(character);
            const CCharacterStatus* status = character.GetStatus();
            if (!IsRulesVersionAbove(1, 0, 1, 7) || (status != nullptr && status->GetStatus() == STATUS_OK))
                character.SetFirstTurnToActValue(-1);
        }
        if (timerOff) character.SetFirstTurnToActValue(-1);
    });

    // The ending side waits.
    if (CActorPlayerTeam* player = TurnsPlayerTeamOf(ending)) {
        const Sdk::CState* current = player->GetCurrentState();
        if (Sdk::IsKindOf<CStatePlayerTeamSelect>(current)) {
            const Sdk::StateFactory factory =
                CActorPlayerTeam::SelectHandOverFactory(CActorPlayerTeam::HANDOVER_WAITING, player->GetKindFlags());
            if (Sdk::CState* waiting = factory != nullptr ? factory() : nullptr) player->PushState(waiting);
        } else if (!Sdk::IsKindOf<CStatePlayerTeamWaiting>(current)) {
            player->ChangeToWaiting();
        }
    }
    TurnsAccess::ClearBlitz(ending);
    if (CActorCharacter* acting = TurnsAccess::GetActingCharacter(*match)) {
        TurnsAccess::ClearActionDisplay();
        acting->SetSquaresMoved(0);
        TurnsAccess::ClearActingCharacter(*match);
    }

    // A quick snap: the team that played the special turn keeps the turn.
    if (event == kTurnsEventQuickSnap) {
        if (IsRulesVersionAbove(2, 0, 1, 0)) {
            TurnsForEachCharacterOf(ending, [](CActorCharacter& character) {
                for (int32_t skill : {kTurnsSkillBoneHead, kTurnsSkillTakeRoot, kTurnsSkillWildAnimal, kTurnsSkillReallyStupid})
                    TurnsResetCoolDown(character, skill);
            });
        }
        ending = next;
        next = match->GetActiveTeam();
    }

    const bool pairEnds = ending != nullptr && ending->GetIndex() != TurnsAccess::GetReceivingTeamIndex(*match) &&
                          !TurnsIsSpecialTurn(event);
    if (pairEnds && !timerOff) {
        const int32_t limit = static_cast<int32_t>(TurnsAccess::GetTurnsPerHalf(*match)) + TurnsAccess::GetProlongationTurns(*match);
        int32_t counter = TurnsAccess::GetTurnCounter(*match) + 1;
        if (counter < -1) counter = -1;
        if (counter > limit) counter = limit;
        TurnsAccess::SetTurnCounter(*match, counter);
    }

    TurnsAccess::SetActiveTeamIndex(*match, next != nullptr ? next->GetIndex() : -1);
    TurnsAccess::SetTurnCamera(*match);
    if (CActorPlayerTeam* player = TurnsPlayerTeamOf(next)) player->PopState();
    TurnsAccess::ClearTurnFlags(*match);

    if (!TurnsIsSpecialTurn(event)) {
        if (!TurnsAccess::IsPrematureEnd(*match)) {
            if (IsRulesVersionAbove(2, 0, 1, 2) && TurnsAccess::IsPublicBarFull(played) && played->GetControllerKind() != 1)
                match->PostChangeToOpponentTurnWizard();
            else
                match->PostChangeToSelectTT();
        }
    } else {
        if (!TurnsAccess::IsPrematureEnd(*match)) {
            match->PostPopState();
            match->PostPopState();
        }
        match->SetKickOffEvent(-1);
    }
    if (TurnsAccess::IsBothHuman(*match)) TurnsAccess::TurnCameraToSide(next);
    TurnsAccess::CancelPlayerInput(*match);
    TurnsAccess::ResetTurnTime(*match);
    if (pairEnds) ShowLastTurnsWarning();
}

void CStateMatchSelectTT::ShowLastTurnsWarning() {
    CActorMatch* match = GetMatchActor();
    if (match == nullptr) return;
    // Both values are read as signed bytes, so a tutorial's 255 turns never warn.
    const int32_t perHalf = static_cast<int8_t>(TurnsAccess::GetTurnsPerHalf(*match));
    const int32_t remaining = perHalf - static_cast<int8_t>(TurnsAccess::GetTurnCounter(*match)) - 1;
    const bool lastTurns = remaining == 2 && perHalf >= 2;
    const bool secondHalf = TurnsAccess::GetHalf(*match) == 1;
    const bool prolongation = TurnsAccess::IsProlongationAllowed(*match);
    if (prolongation && secondHalf && lastTurns && TurnsAccess::AreScoresLevel()) {
        TurnsAccess::ShowAutoHide(kTurnsTextLastTurnsLevel, kTurnsWarningMs);
        return;
    }
    if (!prolongation && secondHalf && lastTurns) {
        TurnsAccess::ShowAutoHide(kTurnsTextLastTurns, kTurnsWarningMs);
        return;
    }
    if (prolongation && TurnsAccess::IsProlongationDue(*match) && !TurnsAccess::IsInProlongation(*match))
        TurnsAccess::ShowAutoHide(kTurnsTextProlongation, kTurnsWarningMs);
}

// ====================================================================== action

bool CStateMatchActionTT::OnInit() {
    m_iSettleTimer = -1;
    m_bDriveStart = false;
    m_bFromFreeTurn = false;
    return CStateMatch::OnInit();
}

void CStateMatchActionTT::Enter(Sdk::CState* previous) {
    CStateMatch::Enter(previous);
    CActorMatch* match = GetMatchActor();
    if (match == nullptr) return;
    TurnsAccess::SetTurnoverSuppressed(*match, false);
    if (Sdk::IsKindOf<CStateMatchEngagementFreeturn>(previous)) {
        m_bDriveStart = true;
        m_bFromFreeTurn = true;
    } else if (Sdk::IsKindOf<CStateMatchSelectTT>(previous)) {
        if (CActorPlayerTeam* player = TurnsPlayerTeamOf(match->GetActiveTeam())) player->PostEnterAction();
    } else {
        m_bDriveStart = true;
        if (CActorBall* ball = match->GetBall(false)) ball->SetLive(true);
    }
    m_iSettleTimer = -1;
    TurnsPost(CStateMsgMatchEnterAction());
}

bool CStateMatchActionTT::CheckTouchdown() {
    CActorMatch* match = GetMatchActor();
    CActorBall* ball = match != nullptr ? match->GetBall(false) : nullptr;
    if (ball == nullptr || !ball->IsTouchdown()) return false;
    CActorCharacter* carrier = ball->GetCarrier();
    if (carrier != nullptr) {
        const bool acting = !IsRulesVersionAbove(2, 0, 1, 2) || carrier == TurnsAccess::GetActingCharacter(*match);
        if (acting && carrier->CanUseSkill(kTurnsSkillRezavLust, true) && TurnsAccess::MayEnterBloodLust(*carrier) &&
            Sdk::IsKindOf<CStateCharacterIdle>(carrier->GetCurrentState())) {
            carrier->ChangeStateRezavLust();
            return true;
        }
        const CActorPlayerTeam* player = TurnsPlayerTeamOf(carrier->GetTeam());
        if (player != nullptr && Sdk::IsKindOf<CStatePlayerTeamRezavLust>(player->GetCurrentState())) return true;
    }
    CStateMsgMatchGameplayTouchdown touchdown;
    touchdown.SetCharacter(carrier);
    TurnsPost(touchdown);
    match->ChangeToTouchdown();
    return true;
}

bool CStateMatchActionTT::IsBallMoving() const {
    if (m_bFromFreeTurn) return false;
    const CActorMatch* match = GetMatchActor();
    const CActorBall* ball = match != nullptr ? match->GetBall(false) : nullptr;
    if (ball == nullptr) return false;
    // The bomb counts as the ball does: settled once it lies or is carried,
    // so that a carried bomb does not hold the next selection back.
    // A ball without a state is not in play.
    const Sdk::CState* state = ball->GetCurrentState();
    return state != nullptr && !Sdk::IsKindOf<CStateBallIdle>(state) && !Sdk::IsKindOf<CStateBallCarried>(state);
}

bool CStateMatchActionTT::Step(int32_t dt) {
    CStateMatch::Step(dt);
    CActorMatch* match = GetMatchActor();
    if (match == nullptr) return true;
    const bool settled = AreAllCharactersSettled();
    if (settled && IsRulesVersionAbove(1, 0, 1, 1) && CheckTouchdown()) return true;
    if (!settled || IsBallMoving()) {
        m_iSettleTimer = -1;
    } else if (m_iSettleTimer < 0) {
        HoldTimers();
        m_iSettleTimer = dt + TurnsActionDelay();
    }
    if (m_iSettleTimer >= 0) {
        if (dt < m_iSettleTimer) m_iSettleTimer -= dt;
        else match->PostPushSelectTT();
    }
    return true;
}

void CStateMatchActionTT::HoldTimers() {
    if (m_bTimersHeld) return;
    m_bTimersHeld = true;
    TurnsAccess::HoldPlayingTimers();
}

void CStateMatchActionTT::ReleaseTimers() {
    if (!m_bTimersHeld) return;
    m_bTimersHeld = false;
    TurnsAccess::ReleasePlayingTimers();
}

void CStateMatchActionTT::Exit(Sdk::CState* next) {
    m_iSettleTimer = -1;
    ReleaseTimers();
    if (m_bDriveStart) StartDrive();
    else EndAction(next);
    if (next == nullptr || (!Sdk::IsKindOf<CStateMatchSelectTT>(next) && !Sdk::IsKindOf<CStateMatchTouchdown>(next))) {
        const CActorMatch* match = GetMatchActor();
        if (CActorBall* ball = match != nullptr ? match->GetBall(false) : nullptr) ball->SetLive(false);
    }
    CStateMatch::Exit(next);
}

void CStateMatchActionTT::StartDrive() {
    m_bDriveStart = false;
    CActorMatch* match = GetMatchActor();
    if (match == nullptr) return;
    TurnsAccess::SetTurnoverGateOpen(*match, true);
    // The teams by kick-off role: the receiving team plays first.
    CActorTeam* receiving = TurnsAccess::GetTeamByKickoffRole(1);
    CActorTeam* kicking = TurnsAccess::GetTeamByKickoffRole(0);
    if (!m_bFromFreeTurn || TurnsAccess::IsPrematureEnd(*match)) {
        if (TurnsAccess::GetTurnCounter(*match) == -1) {
            TurnsAccess::SetTurnCounter(*match, 0);
            // The team that plays first in the half: its turn ends do not
            // advance the counter, for every drive of the half.
            if (receiving != nullptr) TurnsAccess::SetReceivingTeamIndex(*match, receiving->GetIndex());
        }
    } else {
        const int32_t event = match->GetKickOffEvent();
        if (event == kTurnsEventBlitz) {
            std::swap(receiving, kicking);
            if (TurnsIsHuman(receiving)) {
                TurnsAccess::AddQuestTrackLine(kTurnsTextBlitzTurn);
                TurnsAccess::TurnCameraToSide(receiving);
            }
        } else if (event == kTurnsEventQuickSnap && TurnsIsHuman(receiving)) {
            TurnsAccess::AddQuestTrackLine(kTurnsTextQuickSnapTurn);
        }
    }
    if (receiving == nullptr) {
        SDK_LOG(GetLog()).Printf("Drive start without a receiving team");
        return;
    }
    TurnsAccess::SetActiveTeamIndex(*match, receiving->GetIndex());
    TurnsAccess::SetTurnCamera(*match);
    if (CActorPlayerTeam* player = TurnsPlayerTeamOf(receiving)) player->PostEnterSelect();
    if (CActorPlayerTeam* player = TurnsPlayerTeamOf(kicking)) {
        player->PostChangeToWaiting();
        if (!m_bFromFreeTurn) player->PostEnterSelect(true);
    }
    TurnsPost(CStateMsgMatchStart());
}

void CStateMatchActionTT::EndAction(Sdk::CState* next) {
    const CActorMatch* match = GetMatchActor();
    CActorPlayerTeam* player = match != nullptr ? TurnsPlayerTeamOf(match->GetActiveTeam()) : nullptr;
    if (player == nullptr) return;
    while (player->GetCurrentState() != nullptr && !Sdk::IsKindOf<CStatePlayerTeamAction>(player->GetCurrentState()) &&
           !Sdk::IsKindOf<CStatePlayerTeamWaiting>(player->GetCurrentState())) {
        if (!player->PopState()) break;
    }
    if (player->GetCurrentState() == nullptr) return;
    if (Sdk::IsKindOf<CStateMatchTouchdown>(next)) {
        player->PostChangeToWaiting();
    } else if (Sdk::IsKindOf<CStateMatchEngagementFreeturn>(next)) {
        if (CActorPlayerTeam* opponent = TurnsPlayerTeamOf(player->GetOpponentTeam())) {
            opponent->ClearCommands();
            opponent->PopAllStates();
        }
        player->ClearCommands();
        player->PopAllStates();
    } else {
        player->PopState();
    }
}

// ====================================================================== turnover

bool CStateMatchTurnoverTT::OnInit() {
    m_uElapsed = 0;
    m_iAnnounced = 0;
    return CStateMatch::OnInit();
}

void CStateMatchTurnoverTT::Enter(Sdk::CState* previous) {
    CStateMatch::Enter(previous);
    m_uElapsed = 0;
    m_iAnnounced = 0;
    TurnsAccess::ShowEventBox(kTurnsTextTurnover, kTurnsTurnoverBoxMs);
}

bool CStateMatchTurnoverTT::Step(int32_t dt) {
    CStateMatch::Step(dt);
    if (m_uElapsed >= kDurationMs) return true;
    m_uElapsed += static_cast<uint32_t>(dt > 0 ? dt : 0);
    if (m_iAnnounced == 0 && m_uElapsed >= kAnnounceMs) {
        m_iAnnounced = 1;
        TurnsAccess::AnnounceTurnover(*this);
    }
    if (m_uElapsed >= kDurationMs) {
        if (CActorMatch* match = GetMatchActor()) match->PostPopState(this);
    }
    return true;
}

void CStateMatchTurnoverTT::Exit(Sdk::CState* next) {
    if (CActorMatch* match = GetMatchActor()) {
        TurnsAccess::SetTurnoverReason(*match, -1);
        TurnsAccess::ResetTurnTime(*match);
    }
    CStateMatch::Exit(next);
}

// ====================================================================== wizard window

bool CStateMatchOpponentTurnWizardTT::OnInit() {
    m_iCasterKind = -1;
    m_iTimeLeft = 0;
    return CStateMatch::OnInit();
}

void CStateMatchOpponentTurnWizardTT::Enter(Sdk::CState* previous) {
    CStateMatch::Enter(previous);
    CActorMatch* match = GetMatchActor();
    if (match == nullptr) return;
    if (!Sdk::IsKindOf<CStateMatchWizardUseSpellTT>(previous)) {
        // The active team has been switched already: its opponent has just
        // ended its turn.
        const CActorPlayerTeam* player = TurnsPlayerTeamOf(match->GetActiveTeam());
        const CActorTeam* caster = player != nullptr ? player->GetOpponentTeam() : nullptr;
        if (caster != nullptr && TurnsAccess::CanCallWizard(caster)) {
            m_iCasterKind = caster->GetControllerKind();
            TurnsPost(CStateMsgMatchWizardOpponentTurnStart(m_iCasterKind == 0 ? 1 : 0));
            m_iTimeLeft = TurnsAccess::GetWizardWindowDuration(*match);
            return;
        }
    }
    CloseWindow();
}

bool CStateMatchOpponentTurnWizardTT::Step(int32_t dt) {
    CStateMatch::Step(dt);
    m_iTimeLeft -= dt;
    if (m_iTimeLeft < 1) CloseWindow();
    return true;
}

void CStateMatchOpponentTurnWizardTT::CloseWindow() {
    if (CActorMatch* match = GetMatchActor()) match->ChangeToSelectTT();
}

void CStateMatchOpponentTurnWizardTT::Exit(Sdk::CState* next) {
    TurnsPost(CStateMsgMatchWizardOpponentTurnEnd(m_iCasterKind == 0 ? 1 : 0));
    CStateMatch::Exit(next);
}

// ====================================================================== spell

void CStateMatchWizardUseSpellTT::Enter(Sdk::CState* previous) {
    CStateMatch::Enter(previous);
    CActorMatch* match = GetMatchActor();
    if (match == nullptr) return;
    if (match->IsRealTime()) match->PostPopState(this);
    const CActorGame* game = CActorGame::GetCurrent();
    for (size_t index = 0; game != nullptr && index < 2; ++index) {
        if (CActorPlayerTeam* player = TurnsPlayerTeamOf(game->GetTeam(index))) {
            if (Sdk::CState* waiting = Sdk::CStateMachine::CreateState<CStatePlayerTeamWaiting>()) player->PushState(waiting);
        }
    }
    TurnsAccess::SetTurnoverGateOpen(*match, false);
    m_bSpellDone = false;
    m_bLeft = false;
    m_bInOpponentWindow = Sdk::IsKindOf<CStateMatchOpponentTurnWizardTT>(previous);
    if (match->IsTurnBased()) TurnsAccess::SetTurnoverSuppressed(*match, m_bInOpponentWindow);
}

bool CStateMatchWizardUseSpellTT::Step(int32_t dt) {
    CStateMatch::Step(dt);
    if (m_bSpellDone) LeaveWhenSettled();
    return true;
}

void CStateMatchWizardUseSpellTT::SpellDone() {
    m_bSpellDone = true;
    if (CActorMatch* match = GetMatchActor()) TurnsAccess::SetTurnoverGateOpen(*match, true);
    LeaveWhenSettled();
}

void CStateMatchWizardUseSpellTT::LeaveWhenSettled() {
    CActorMatch* match = GetMatchActor();
    const CActorGame* game = CActorGame::GetCurrent();
    if (m_bLeft || match == nullptr || game == nullptr) return;
    for (size_t index = 0; index < 2; ++index) {
        const CActorPlayerTeam* player = TurnsPlayerTeamOf(game->GetTeam(index));
        if (player != nullptr && !Sdk::IsKindOf<CStatePlayerTeamWaiting>(player->GetCurrentState())) return;
    }
    if (!AreAllCharactersSettled()) return;
    m_bLeft = true;
    match->PopStateIfCurrent(this);
}

void CStateMatchWizardUseSpellTT::Exit(Sdk::CState* next) {
    const CActorGame* game = CActorGame::GetCurrent();
    for (size_t index = 0; game != nullptr && index < 2; ++index) {
        if (CActorPlayerTeam* player = TurnsPlayerTeamOf(game->GetTeam(index))) player->PopState();
    }
    CStateMatch::Exit(next);
}

} // namespace KR
