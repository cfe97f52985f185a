#include "game/Game/Actors/Match/StateMatchToss.h"

#include <string>

#include "Sdk/Common/Log.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/StateMsgCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Gui/ActorGui.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMatchEnd.h"
#include "game/Game/Actors/Match/StateMatchPreMatch.h"
#include "game/Game/Actors/Match/StateMatchScenes.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/PlayerTeam/StatePlayerTeamToss.h"
#include "game/Game/Actors/Sound/ActorSoundManager.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/MatchRulesHost.h"
#include "game/Game/Match/RandomMersenneTwister.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Net/NetCommandManager.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateMatchTossCreateResults, "CStateMatchTossCreateResults", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchTossScene, "CStateMatchTossScene", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchTossChooseGob, "CStateMatchTossChooseGob", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchTossChooseRole, "CStateMatchTossChooseRole", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchWeather, "CStateMatchWeather", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchPrePlacementReferee, "CStateMatchPrePlacementReferee", &KR::CStateMatch::GetClassDesc())
KR_IMPLEMENT_ARGS_MSG(CStateMsgMatchBegin, CStateMsgArgs)

namespace {

// In-game log kind of the toss lines and their texts.
constexpr int32_t kTossLogKind = 6;
constexpr int32_t kTossTextCallAsked = 1065;
constexpr int32_t kTossTextCallMade = 30;
constexpr int32_t kTossTextRoleChosen = 36;
constexpr int32_t kTossLabelHeads = 240;
constexpr int32_t kTossLabelTails = 241;
constexpr int32_t kTossLabelKick = 242;
constexpr int32_t kTossLabelReceive = 243;
// Scenario hooks of the role choice.
constexpr int kTossHookForcingHomeTeamKicker = 7;
constexpr int kTossHookForcingHomeTeamReceiver = 48;
// The secret-weapon skill the referee looks for.
constexpr int32_t kTossSkillSecretWeapon = 54;
// The character cue of a bribe that works.
constexpr int kTossCueBribeWorked = 63;

CActorGame* TossGame() { return CActorGame::GetCurrent(); }

CActorGui* TossGui() {
    CActorGame* game = TossGame();
    return game != nullptr ? game->GetGuiActor() : nullptr;
}

CActorTeam* TossTeam(int index) {
    CActorGame* game = TossGame();
    return game != nullptr && (index == 0 || index == 1) ? game->GetTeam(static_cast<size_t>(index)) : nullptr;
}

CActorPlayerTeam* TossPlayerTeam(int index) {
    CActorTeam* team = TossTeam(index);
    return team != nullptr ? team->GetPlayerTeam() : nullptr;
}

std::string TossText(int32_t id) {
    std::string text;
    GetMatchRulesHost().GetText(id, text);
    return text;
}

bool TossHookActive(int hook) {
    const CActorGame* game = TossGame();
    return game != nullptr && game->IsScenarioHookActive(hook);
}

// The transition operations act in a turn-based or a real-time match only.
bool TossFlowActive(const CActorMatch& match) { return (match.GetModeFlags() & 3u) != 0; }

} // namespace

// ---------------------------------------------------------------- transitions

void CActorMatch::ChangeToPrePlacementReferee() {
    if (TossFlowActive(*this)) ChangeState(new CStateMatchPrePlacementReferee());
}
void CActorMatch::PostChangeToPrePlacementReferee() {
    if (TossFlowActive(*this)) PostChangeState<CStateMatchPrePlacementReferee>();
}
void CActorMatch::PostChangeToTossScene() {
    if (TossFlowActive(*this)) PostChangeState<CStateMatchTossScene>();
}
void CActorMatch::PostChangeToTossChooseRole() {
    if (TossFlowActive(*this)) PostChangeState<CStateMatchTossChooseRole>();
}
void CActorMatch::PostChangeToWeather() {
    if (TossFlowActive(*this)) PostChangeState<CStateMatchWeather>();
}

// ---------------------------------------------------------------- toss results

uint32_t CStateMatchTossCreateResults::ComputeSeed(uint32_t teamIdSum, uint32_t value) {
    const uint32_t s = teamIdSum;
    if (IsRulesVersionAbove(2, 0, 0, 6)) return ((s << 16) ^ (value << 16)) + (s ^ (value >> 16));
    if (IsRulesVersionAbove(2, 0, 0, 3)) return value ^ 0x29Au;
    return value;
}

void CStateMatchTossCreateResults::Enter(Sdk::CState* previous) {
    CStateMatch::Enter(previous);
    if (CActorPlayerTeam* playerTeam = TossPlayerTeam(0)) playerTeam->PostChangeToTossCreateResults();
}

void CStateMatchTossCreateResults::Exit(Sdk::CState* next) { CStateMatch::Exit(next); }

void CStateMatchTossCreateResults::OnRandomize(uint32_t value) {
    SDK_LOG(GetLog()).WriteLine("CStateMatchTossCreateResults receives Randomize");
    if (m_bHasSeed) {
        SDK_LOG(GetLog()).WriteLine("CStateMatchTossCreateResults: the toss is already drawn, value ignored");
        return;
    }
    m_uSeed = value;
    m_bHasSeed = true;
    CActorMatch* match = GetMatchActor();
    const CActorTeam* home = TossTeam(0);
    const CActorTeam* away = TossTeam(1);
    if (match == nullptr || match->GetRandom() == nullptr || home == nullptr || away == nullptr) {
        SDK_LOG(GetLog()).WriteLine("CStateMatchTossCreateResults: no match generator or teams, no toss");
        return;
    }
    const uint32_t sum = static_cast<uint32_t>(home->GetTeamId()) + static_cast<uint32_t>(away->GetTeamId());
    CRandomMersenneTwister& random = *match->GetRandom();
    random.Seed(ComputeSeed(sum, value), 0);
    const int32_t tossTeam = random.NextInt() % 2;
    const int32_t tossResult = random.NextInt() % 2;
    match->SetTossResult(0, tossTeam);
    match->SetTossResult(1, tossResult);
    SDK_LOG(GetLog()).WriteLine("TOSS");
    SDK_LOG(GetLog()).Printf("Team   : %d", static_cast<int>(tossTeam));
    SDK_LOG(GetLog()).Printf("Result : %d", static_cast<int>(tossResult));
    if (CActorPlayerTeam* playerTeam = TossPlayerTeam(0)) {
        Sdk::CState* current = playerTeam->GetCurrentState();
        if (Sdk::IsKindOf<CStatePlayerTeamTossCreateResults>(current)) playerTeam->PostPopState(current);
    }
    match->PostChangeState<CStateMatchTossChooseGob>();
}

// ---------------------------------------------------------------- heads or tails

void CStateMatchTossChooseGob::Enter(Sdk::CState* previous) {
    CStateMatch::Enter(previous);
    SendToGameActor(CStateMsgMatchBegin());
    const CActorMatch* match = GetMatchActor();
    const int32_t caller = match != nullptr ? match->GetTossResult(0) : -1;
    if (CActorPlayerTeam* playerTeam = TossPlayerTeam(caller)) {
        playerTeam->PostChangeToTossChooseGob();
        playerTeam->SetDecisionPending(true);
    }
    const CActorTeam* home = TossTeam(0);
    const CActorTeam* away = TossTeam(1);
    if (home != nullptr && away != nullptr) {
        const CTextArgs args = {{"TEAM1", home->GetRawName()},
                                {"SHORTTEAM1", home->GetDisplayName()},
                                {"TEAM2", away->GetRawName()},
                                {"SHORTTEAM2", away->GetDisplayName()}};
        GetMatchRulesHost().AddLogEntry(kTossLogKind, kTossTextCallAsked, args);
    }
}

void CStateMatchTossChooseGob::Exit(Sdk::CState* next) { CStateMatch::Exit(next); }

bool CStateMatchTossChooseGob::OnMessage(const Sdk::CStateMsg& msg) {
    const auto* choice = Sdk::DynamicCast<CStateMsgTossChoiceResult>(&msg);
    if (choice == nullptr) return CStateMatch::OnMessage(msg);
    CActorMatch* match = GetMatchActor();
    if (match == nullptr || m_bAnswered) return true;
    m_bAnswered = true;
    const int32_t caller = match->GetTossResult(0);
    // Any non-zero call is the second face, as its log line says.
    const int32_t call = choice->GetValue(0) != 0 ? 1 : 0;
    if (CActorPlayerTeam* playerTeam = TossPlayerTeam(caller)) {
        TossPostChangeToWaiting(*playerTeam);
        playerTeam->SetDecisionPending(false);
    }
    if (const CActorTeam* team = TossTeam(caller)) {
        const CTextArgs args = {{"TEAM", team->GetDisplayName()},
                                {"TOSSRESULT", TossText(call != 0 ? kTossLabelTails : kTossLabelHeads)}};
        GetMatchRulesHost().AddLogEntry(kTossLogKind, kTossTextCallMade, args);
    }
    if (call != match->GetTossResult(1)) match->SetTossResult(0, caller == 0 ? 1 : 0);
    match->PostChangeToTossScene();
    return true;
}

// ---------------------------------------------------------------- toss scene

void CStateMatchTossScene::Enter(Sdk::CState* previous) {
    m_iCountdown = 1;
    CStateMatch::Enter(previous);
}

bool CStateMatchTossScene::Step(int32_t dt) {
    CStateMatch::Step(dt);
    if (m_iCountdown == 0) return true;
    m_iCountdown -= dt;
    if (m_iCountdown >= 1) return true;
    m_iCountdown = 0;
    if (CActorMatch* match = GetMatchActor()) match->PostChangeToTossChooseRole();
    return true;
}

// ---------------------------------------------------------------- kick or receive

void CStateMatchTossChooseRole::Enter(Sdk::CState* previous) {
    CStateMatch::Enter(previous);
    const CActorMatch* match = GetMatchActor();
    const int32_t winner = match != nullptr ? match->GetTossResult(0) : -1;
    if (CActorPlayerTeam* playerTeam = TossPlayerTeam(winner)) {
        playerTeam->PostChangeToTossChooseRole();
        playerTeam->SetDecisionPending(true);
    }
}

void CStateMatchTossChooseRole::Exit(Sdk::CState* next) { CStateMatch::Exit(next); }

bool CStateMatchTossChooseRole::OnMessage(const Sdk::CStateMsg& msg) {
    const auto* choice = Sdk::DynamicCast<CStateMsgTossChoiceRole>(&msg);
    if (choice == nullptr) return CStateMatch::OnMessage(msg);
    CActorMatch* match = GetMatchActor();
    if (match == nullptr || m_bAnswered) return true;
    int32_t chooser = match->GetTossResult(0);
    if (chooser != 0 && chooser != 1) {
        SDK_LOG(GetLog()).Printf("CStateMatchTossChooseRole: no toss winner (%d), role dropped", static_cast<int>(chooser));
        return true;
    }
    m_bAnswered = true;
    if (CActorPlayerTeam* playerTeam = TossPlayerTeam(chooser)) {
        TossPostChangeToWaiting(*playerTeam);
        playerTeam->SetDecisionPending(false);
    }
    // 1 receives; anything else kicks.
    int32_t role = choice->GetValue(0) == 1 ? 1 : 0;
    if (TossHookActive(kTossHookForcingHomeTeamReceiver)) {
        chooser = 0;
        role = 1;
    } else if (TossHookActive(kTossHookForcingHomeTeamKicker)) {
        chooser = 0;
        role = 0;
    }
    CActorTeam* chosen = TossTeam(chooser);
    CActorTeam* other = TossTeam(chooser == 0 ? 1 : 0);
    if (chosen == nullptr || other == nullptr) return true;
    const CTextArgs args = {{"TEAM", chosen->GetDisplayName()},
                            {"ENGAGEMENTROLE", TossText(role != 0 ? kTossLabelReceive : kTossLabelKick)}};
    GetMatchRulesHost().AddLogEntry(kTossLogKind, kTossTextRoleChosen, args);
    chosen->SetKickoffRole(role);
    chosen->SetSecondHalfRole(role != 1 ? 1 : 0);
    other->SetKickoffRole(role != 1 ? 1 : 0);
    other->SetSecondHalfRole(role);
    if (!match->IsRealTime()) match->SetReceivingTeam(role == 1 ? chosen->GetIndex() : other->GetIndex());
    // Scripted matches (a scenario's own placement) go straight to the
    // placement scene; this build has none, so the weather is rolled.
    match->PostChangeToWeather();
    return true;
}

// ---------------------------------------------------------------- weather

void CStateMatchWeather::Enter(Sdk::CState* previous) {
    CStateMatch::Enter(previous);
    CActorPlayerTeam* playerTeam = TossPlayerTeam(0);
    if (playerTeam == nullptr) {
        if (Sdk::CStateMachine* owner = GetOwner()) owner->PostPopState();
        return;
    }
    playerTeam->PostPushWeather();
}

bool CStateMatchWeather::OnMessage(const Sdk::CStateMsg& msg) {
    if (!Sdk::IsKindOf<CStateMsgMatchWeather>(&msg)) return CStateMatch::OnMessage(msg);
    if (m_bAnswered) return true;
    m_bAnswered = true;
    // The match actor rolls the weather when it sees the message; should it
    // not have (no weather yet), the pre-match roll is made here, once.
    if (CActorMatch* match = GetMatchActor(); match != nullptr && match->GetWeatherKind() == -1)
        match->OnWeatherMessage(msg);
    if (CActorPlayerTeam* playerTeam = TossPlayerTeam(0)) {
        Sdk::CState* current = playerTeam->GetCurrentState();
        if (Sdk::IsKindOf<CStatePlayerTeamWeather>(current)) playerTeam->PostPopState(current);
    }
    if (CActorMatch* match = GetMatchActor(); match != nullptr && TossFlowActive(*match))
        match->PostChangeState<CStateMatchPlacementScene>();
    return true;
}

// ---------------------------------------------------------------- referee

bool CStateMatchPrePlacementReferee::OnInit() {
    m_iTeam = 0;
    m_uCharacter = 0;
    m_bWaiting = false;
    m_bFromBreak = false;
    m_bLeft = false;
    return CStateMatch::OnInit();
}

void CStateMatchPrePlacementReferee::Enter(Sdk::CState* previous) {
    CStateMatch::Enter(previous);
    CActorMatch* match = GetMatchActor();
    if (match != nullptr) {
        match->SetKickOffEvent(-1);
        match->SetKickOffEventTeam(-1);
    }
    m_bFromBreak = Sdk::IsKindOf<CStateMatchHalfend>(previous) || Sdk::IsKindOf<CStateMatchTouchdownScene>(previous);
    m_iTeam = 0;
    m_uCharacter = 0;
    m_bWaiting = false;
    if (match != nullptr && match->IsRefereeAway()) Leave();
}

bool CStateMatchPrePlacementReferee::QualifiesForBribery(const CActorCharacter& character) {
    if (!character.HasTakenPart()) return false;
    const int32_t status = character.GetStatus()->GetStatus();
    const bool statusAsked = status == STATUS_OK || (status == STATUS_KNOCKED_OUT && IsRulesVersionAbove(2, 0, 0, 6));
    return statusAsked && character.CanUseSkill(kTossSkillSecretWeapon, true);
}

bool CStateMatchPrePlacementReferee::Step(int32_t dt) {
    CStateMatch::Step(dt);
    if (m_bWaiting && m_bBoxOpen) {
        m_iBoxElapsed += dt > 0 ? dt : 0;
        if (m_iBoxElapsed >= kBriberyBoxTimeoutMs) OnBriberyRefused(0);
        return true;
    }
    if (m_bWaiting || m_bLeft) return true;
    for (; m_iTeam <= 1; ++m_iTeam) {
        const CActorTeam* team = TossTeam(m_iTeam);
        if (team != nullptr && team->GetBriberies() > 0) {
            const auto& characters = team->GetCharacters();
            for (; m_uCharacter < characters.size(); ++m_uCharacter) {
                const CActorCharacter* character = characters[m_uCharacter];
                if (character != nullptr && QualifiesForBribery(*character)) {
                    AskBribery();
                    return true;
                }
            }
        }
        m_uCharacter = 0;
    }
    m_iTeam = 1;
    const CActorMatch* match = GetMatchActor();
    if (match == nullptr || !match->IsPrematureEndDone()) Leave();
    return true;
}

CActorCharacter* CStateMatchPrePlacementReferee::GetAskedCharacter() const {
    const CActorTeam* team = TossTeam(m_iTeam);
    return team != nullptr ? team->GetCharacter(m_uCharacter) : nullptr;
}

void CStateMatchPrePlacementReferee::SendBribery(bool yes) {
    CActorCharacter* character = GetAskedCharacter();
    auto* commands = Sdk::DynamicCast<CNetCommandManager>(CNetManager::GetInstance());
    if (character == nullptr || commands == nullptr) {
        SDK_LOG(GetLog()).WriteLine("CStateMatchPrePlacementReferee: no character or command manager for the bribe");
        return;
    }
    commands->MakeBribery(character, yes ? 1 : 0);
}

void CStateMatchPrePlacementReferee::AskBribery() {
    CActorCharacter* character = GetAskedCharacter();
    CActorTeam* team = TossTeam(m_iTeam);
    if (character == nullptr || team == nullptr) return;
    if (CActorPlayerTeam* playerTeam = team->GetPlayerTeam()) playerTeam->SetDecisionPending(true);
    m_bWaiting = true;
    switch (team->GetControllerKind()) {
    case 1: SendBribery(true); break;
    case 0:
        // A local human answers through the match's yes/no box, which
        // refuses by itself when the time runs out.
        m_bBoxOpen = true;
        m_iBoxElapsed = 0;
        if (CActorGui* gui = TossGui()) gui->SetMessageBoxShown(CActorGui::MSGBOX_MATCH_YES_NO, true);
        if (CActorPlayerTeam* playerTeam = team->GetPlayerTeam()) {
            playerTeam->ClearSelection();
            playerTeam->SelectCharacter(character);
        }
        break;
    default: break; // the peer's or the recording's command answers
    }
}

void CStateMatchPrePlacementReferee::CloseBox() {
    if (!m_bBoxOpen) return;
    m_bBoxOpen = false;
    if (CActorGui* gui = TossGui()) gui->SetMessageBoxShown(CActorGui::MSGBOX_MATCH_YES_NO, false);
}

bool CStateMatchPrePlacementReferee::OnBriberyAccepted(int32_t) {
    CloseBox();
    SendBribery(true);
    return true;
}

bool CStateMatchPrePlacementReferee::OnBriberyRefused(int32_t) {
    CloseBox();
    SendBribery(false);
    return true;
}

bool CStateMatchPrePlacementReferee::BriberyAcceptedCallback(void* context, int32_t argument) {
    return context != nullptr && static_cast<CStateMatchPrePlacementReferee*>(context)->OnBriberyAccepted(argument);
}

bool CStateMatchPrePlacementReferee::BriberyRefusedCallback(void* context, int32_t argument) {
    return context != nullptr && static_cast<CStateMatchPrePlacementReferee*>(context)->OnBriberyRefused(argument);
}

bool CStateMatchPrePlacementReferee::OnMessage(const Sdk::CStateMsg& msg) {
    const auto* answer = Sdk::DynamicCast<CStateMsgCharacterUseBribery>(&msg);
    if (answer == nullptr) return CStateMatch::OnMessage(msg);
    CActorCharacter* character = GetAskedCharacter();
    if (!m_bWaiting || character == nullptr || answer->GetCharacter() != character) {
        SDK_LOG(GetLog()).WriteLine("CStateMatchPrePlacementReferee: a bribe answer about another character ignored");
        return true;
    }
    CActorTeam* team = TossTeam(m_iTeam);
    const bool used = answer->GetValue(0) != 0;
    bool worked = false;
    if (used) {
        if (!character->HasTakenPart()) return true;
        if (team == nullptr || !character->CanUseSkill(kTossSkillSecretWeapon, true) || team->GetBriberies() == 0)
            return true;
        worked = team->UseBribe(character);
        if (worked) {
            if (CActorGame* game = TossGame(); game != nullptr && game->GetSoundActor() != nullptr)
                game->GetSoundActor()->PlayCharacterCue(character, kTossCueBribeWorked);
            // The kicking placement no longer sends him off.
            character->SetTakenPart(false);
        }
    }
    CloseBox();
    if (team != nullptr)
        if (CActorPlayerTeam* playerTeam = team->GetPlayerTeam()) playerTeam->SetDecisionPending(false);
    const bool askAgain = used && !worked && team != nullptr && team->GetBriberies() > 0 && IsRulesVersionAbove(2, 0, 0, 6);
    if (!askAgain) ++m_uCharacter;
    m_bWaiting = false;
    return true;
}

void CStateMatchPrePlacementReferee::Leave() {
    if (m_bLeft) return;
    m_bLeft = true;
    CActorMatch* match = GetMatchActor();
    if (match == nullptr || !TossFlowActive(*match)) return;
    if (m_bFromBreak) match->PostChangeState<CStateMatchPrePlacement>();
    else match->PostChangeState<CStateMatchPlacementKicker>();
}

} // namespace KR
