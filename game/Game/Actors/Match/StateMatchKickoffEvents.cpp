#include "game/Game/Actors/Match/StateMatchKickoffEvents.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "Sdk/App/StateMachine/StateMachine.h"
#include "Sdk/Common/Log.h"
#include "game/App/Game.h"
#include "game/App/GameVariables.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Actors/Character/StateCharacterTeleport.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Gui/ActorGui.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMatchKickoff.h"
#include "game/Game/Actors/Match/StateMatchTurns.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/PlayerTeam/StatePlayerTeamExplain.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/Dice.h"
#include "game/Game/Match/MatchRulesHost.h"
#include "game/Game/Match/RandomMersenneTwister.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Localize/Localize.h"
#include "game/Localize/LocalizeArgs.h"
#include "game/Manager/Manager.h"
#include "game/Manager/ManagerMatch.h"
#include "game/DB/Schema.h"
#include "game/Net/NetCommandManager.h"
#include "game/Net/NetManager.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CStateMatchEngagementEvent, "CStateMatchEngagementEvent", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchEngagementExplain, "CStateMatchEngagementExplain", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchEngagementMasterChefExplain, "CStateMatchEngagementMasterChefExplain", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchEngagementFreeturn, "CStateMatchEngagementFreeturn", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchEngagementScene, "CStateMatchEngagementScene", &KR::CStateMatch::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchEngagementReplace, "CStateMatchEngagementReplace", &KR::CStateMatchPlacement::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStateMatchEngagementReplaceUnderBall, "CStateMatchEngagementReplaceUnderBall", &KR::CStateMatch::GetClassDesc())

namespace {

// Scenario hooks read by the kick-off events.
constexpr int kEvHookHomeCheeringFans = 8;
constexpr int kEvHookAwayCheeringFans = 9;
constexpr int kEvHookForcingKickoffEvent = 17;
constexpr int kEvHookDisableTimeKickExplain = 20;
constexpr int kEvHookDisableEngagementEvent = 68;

// The ball's hold counter of the events and the master chef.
constexpr int kEvEventHold = 3;

constexpr const SKickoffEventRow kKickoffEventRows[] = {
    {2, "GetTheRef", 249, 8},      {3, "Riot", 250, 1340},          {4, "PerfectDefence", 254, 12},
    {5, "HighKick", 253, 11},      {6, "CheeringFans", 255, 1341},  {7, "WeatherChange", 916, 507},
    {8, "Coaching", 917, 1342},    {9, "QuickSnap", 918, 509},      {10, "Blitz", 919, 510},
    {11, "ThrowARock", 256, 1343}, {12, "PitchInvasion", 257, 1344},
};

CActorGame* EvGame() { return CActorGame::GetCurrent(); }

bool EvHook(int hook) {
    const CActorGame* game = EvGame();
    return game != nullptr && game->IsScenarioHookActive(hook);
}

CActorTeam* EvTeam(size_t index) {
    const CActorGame* game = EvGame();
    return game != nullptr ? game->GetTeam(index) : nullptr;
}

// The team of a kick-off role (0 kicking, 1 receiving).
CActorTeam* EvTeamByRole(int role) {
    const CActorGame* game = EvGame();
    if (game == nullptr) return nullptr;
    return game->GetTeamByKickoffRole(role);
}

// The team's characters on the field: its field list, or, while the list
// is not kept, its roster's characters in the field zone.
std::vector<CActorCharacter*> EvFieldList(const CActorTeam* team) {
    if (team == nullptr) return {};
    std::vector<CActorCharacter*> field = team->GetZoneList(0);
    if (!field.empty()) return field;
    for (CActorCharacter* character : team->GetCharacters())
        if (character != nullptr && character->GetZone() == 0) field.push_back(character);
    return field;
}

int32_t EvCheering(CActorTeam* team) { return team != nullptr ? team->GetCheeringValue() : 0; }

std::string EvRawName(const CActorTeam* team) { return team != nullptr ? team->GetTeamName() : std::string(); }
std::string EvDisplayName(const CActorTeam* team) { return team != nullptr ? team->GetDisplayName() : std::string(); }

// The match generator's next value (0 .. 2147483646); 0 without one.
uint32_t EvDraw(const CActorMatch* match) {
    CRandomMersenneTwister* random = match != nullptr ? match->GetRandom() : nullptr;
    return random != nullptr ? static_cast<uint32_t>(random->NextInt()) : 0u;
}

const CLocalize* EvLocalize() {
    const CGame* game = CGame::GetInstance();
    return game != nullptr ? game->GetLocalize() : nullptr;
}

// A localised text; empty when missing.
std::string EvText(int32_t id) {
    std::string text;
    const CLocalize* localize = EvLocalize();
    const uint32_t key = static_cast<uint32_t>(id);
    if (localize != nullptr ? !localize->GetText(key, text) : !GetMatchRulesHost().GetText(id, text)) text.clear();
    return text;
}

// A formatted text with its named arguments; empty when missing.
std::string EvFormat(int32_t id, const CTextArgs& args) {
    std::string text;
    const CLocalize* localize = EvLocalize();
    if (localize == nullptr) {
        if (!GetMatchRulesHost().GetFormattedText(id, args, text)) text.clear();
        return text;
    }
    CLocalizeArgs named;
    for (const auto& [name, value] : args) named.AddString(name, value);
    const uint32_t key = static_cast<uint32_t>(id);
    if (!localize->GetFormattedText(key, text, &named)) text.clear();
    return text;
}

void EvGameLog(int32_t category, const std::string& text) {
    const CActorGame* game = EvGame();
    if (CActorGui* gui = game != nullptr ? game->GetGuiActor() : nullptr) gui->GameLog(category, text, 0);
}

void EvPostToGame(const Sdk::CStateMsg& msg) {
    if (CActorGame* game = EvGame()) game->HandleMessage(msg, true);
}

CNetCommandManager* EvCommands() { return Sdk::DynamicCast<CNetCommandManager>(CNetManager::GetInstance()); }

CActorBall* EvBall(const CActorMatch* match) { return match != nullptr ? match->GetBall(false) : nullptr; }

// The kicker: the occupant of the kick-off cell.
CActorCharacter* EvKicker(const CActorMatch* match) {
    const CCell* cell = match != nullptr ? match->GetKickerCell() : nullptr;
    return cell != nullptr ? dynamic_cast<CActorCharacter*>(cell->GetOccupant()) : nullptr;
}

bool EvInOpponentTackleZone(const CActorCharacter* character) {
    const CCell* cell = character != nullptr ? character->GetCell() : nullptr;
    return cell != nullptr && cell->IsInOpposingTackleZone(character->GetTeamIndex());
}

// A sampler without repetition over [0, n - 1]: index = raw draw mod the
// values left, swapped out of the range.
class CEvSampler {
public:
    CEvSampler(CActorMatch* match, size_t count) : m_pMatch(match), m_values(count) {
        std::iota(m_values.begin(), m_values.end(), size_t{0});
    }
    // False once every value has been drawn.
    bool Next(size_t& out) {
        if (m_left == 0) return false;
        CRandomMersenneTwister* random = m_pMatch != nullptr ? m_pMatch->GetRandom() : nullptr;
        const uint32_t raw = random != nullptr ? random->NextRaw() : 0u;
        const size_t index = raw % m_left;
        out = m_values[index];
        std::swap(m_values[index], m_values[m_left - 1]);
        --m_left;
        return true;
    }

private:
    CActorMatch* m_pMatch;
    std::vector<size_t> m_values;
    size_t m_left = m_values.size();
};

// The match's characters have all come to rest: no queued command and no
// teleport or move under way.
bool EvAllSettled() {
    for (size_t t = 0; t < 2; ++t) {
        const CActorTeam* team = EvTeam(t);
        if (team == nullptr) continue;
        for (CActorCharacter* character : team->GetCharacters()) {
            if (character == nullptr) continue;
            if (character->HasCommands() || character->m_bMarkedAsMoving) return false;
            if (Sdk::IsKindOf<CStateCharacterTeleport>(character->GetCurrentState())) return false;
        }
    }
    return true;
}

// Records a side's acknowledgement of an explanation (team 0 or 1); a team
// outside the match is logged and ignored. True once both sides have
// acknowledged.
bool EvRecordAcknowledgement(int32_t team, uint8_t& first, uint8_t& second, const char* what, Sdk::CLog* log) {
    if (team == 0) {
        first = 1;
    } else if (team == 1) {
        second = 1;
    } else {
        SDK_LOG(log).Printf("%s acknowledged by unknown team %d: ignored", what, team);
        return false;
    }
    return first != 0 && second != 0;
}

} // namespace

// ============================================================================
// The event roll
// ============================================================================

const SKickoffEventRow* CStateMatchEngagementEvent::GetEventRow(int32_t event) {
    for (const SKickoffEventRow& row : kKickoffEventRows)
        if (row.iEvent == event) return &row;
    return nullptr;
}

bool CStateMatchEngagementEvent::IsEventEnabled() {
    bool byDefault = true;
    const CGame* game = CGame::GetInstance();
    const CManager* managers = game != nullptr ? game->GetManager() : nullptr;
    if (const CManagerMatch* matchManager = managers != nullptr ? managers->GetManagerMatch() : nullptr) {
        const CDBRow& rules = matchManager->GetMatchRules();
        if (rules.HasPosition(27)) byDefault = rules.GetBool(DBColumn_bPreMatchEvent_27());
    }
    const bool enabled = CGameVariables::GetBool("UsePreMatchEvents", byDefault);
    return enabled && !EvHook(kEvHookDisableEngagementEvent);
}

void CStateMatchEngagementEvent::Enter(Sdk::CState* previous) {
    CStateMatch::Enter(previous);
    CActorMatch* match = GetMatchActor();
    if (match == nullptr || EvTeamByRole(0) == nullptr) return;

    match->SetKickOffEvent(-1);
    match->SetKickOffEventTeam(-1);
    match->GetEventCharacters().clear();
    match->GetExplanationArgs().clear();

    if (IsEventEnabled()) {
        const uint32_t v = EvDraw(match);
        const int32_t probability = match->GetEngagementEventProbability();
        if (static_cast<int32_t>(v % 101) < probability + 1) {
            const int32_t d1 = static_cast<int32_t>(EvDraw(match) % 6 + 1);
            const int32_t d2 = static_cast<int32_t>(EvDraw(match) % 6 + 1);
            int32_t event = CGameVariables::GetInt("PreMatchEvent", d1 + d2);
            if (EvHook(kEvHookHomeCheeringFans) || EvHook(kEvHookAwayCheeringFans)) {
                event = 6;
            } else if (EvHook(kEvHookForcingKickoffEvent)) {
                const CActorGame* game = EvGame();
                event = game != nullptr ? game->GetScenarioHookValue(kEvHookForcingKickoffEvent) : event;
            }
            const SKickoffEventRow* row = GetEventRow(event);
            match->SetKickOffEvent(row != nullptr ? event : -1);
            if (row != nullptr) ApplyEvent(event);

            std::string name = row != nullptr ? EvText(row->iLogNameText) : std::string();
            const CGame* game = CGame::GetInstance();
            if (game == nullptr || game->IsPlatform(CGame::PLATFORM_WIN32)) {
                char buffer[32];
                std::snprintf(buffer, sizeof(buffer), "%d. ", match->GetKickOffEvent());
                name = buffer + name;
            }
            EvGameLog(3, EvFormat(41, {{"ENGAGEMENTEVENTNAME", name}}));
        }
    }

    if (match->GetKickOffEvent() != -1) {
        if (CActorBall* ball = EvBall(match)) ball->AddHold(true, kEvEventHold);
    }
    match->ChangeToKickoffExplain();
}

void CStateMatchEngagementEvent::ApplyEvent(int32_t event) {
    switch (event) {
    case 2: ApplyGetTheRef(); break;
    case 3: ApplyRiot(); break;
    case 4:
    case 5: SetReceivingEventTeam(); break;
    case 6: ApplyCheeringFans(); break;
    case 7: ApplyWeatherChange(); break;
    case 8: ApplyCoaching(); break;
    case 9: ApplyQuickSnap(); break;
    case 10: ApplyBlitz(); break;
    case 11: ApplyThrowARock(); break;
    case 12: ApplyPitchInvasion(); break;
    default: break;
    }
}

void CStateMatchEngagementEvent::ApplyGetTheRef() {
    CActorMatch* match = GetMatchActor();
    if (IsRulesVersionAbove(1, 1, 3, 3)) {
        for (size_t t = 0; t < 2; ++t)
            if (CActorTeam* team = EvTeam(t)) team->SetBriberies(static_cast<uint8_t>(team->GetBriberies() + 1));
    } else if (match != nullptr && !match->IsRefereeAway()) {
        match->SetRefereeAway(true);
    }
}

void CStateMatchEngagementEvent::ApplyRiot() {
    CActorMatch* match = GetMatchActor();
    if (match == nullptr) return;
    CTextArgs nested;
    auto add = [match, &nested](const std::string& name, const std::string& value) {
        match->AddExplanationArg(name, value);
        nested.emplace_back(name, value);
    };
    if (match->IsTurnBased() && IsRulesVersionAbove(1, 1, 3, 3)) {
        // The riot moves the counter back from the last turn of the half and
        // forward from before the first one, whatever the half's length.
        const int32_t counter = match->GetTurnCounter();
        const int32_t lastTurn = match->GetTurnsPerHalf() - 1;
        int32_t f = 0;
        int32_t r = -1;
        if (counter == lastTurn) {
            f = -1;
        } else if (counter == -1) {
            f = 2;
        } else {
            CRandomMersenneTwister* random = match->GetRandom();
            r = random != nullptr ? random->RangeInt(1, 6) : 1;
            f = r <= 3 ? 1 : -1;
        }
        match->AdvanceTurnCounter(f);
        add("NB_TURN", "1");
        add("RIOT_DURATION", EvFormat(16, nested));
        add("REFEREE_ACTION", EvFormat(f < 0 ? 786 : 784, nested));
        add("RESULT", r > 0 ? std::to_string(r) : std::string());
        return;
    }
    const int32_t r = static_cast<int32_t>(EvDraw(match) % 6 + 1);
    const int32_t k = r <= 3 ? r : -1;
    if (match->IsRealTime()) {
        // The real-time match keeps no half clock yet: the riot is told,
        // with an eighth of no time.
        const int32_t t = 0 * k;
        add("TIME", std::to_string(std::abs(t / 1000)));
        add("RIOT_DURATION", EvFormat(774, nested));
        add("REFEREE_ACTION", EvFormat(t / 1000 < 0 ? 786 : 784, nested));
        add("RESULT", std::to_string(r));
        return;
    }
    const int32_t perHalf = match->GetTurnsPerHalf();
    const int32_t base = perHalf < 16 ? 1 : perHalf / 8;
    const int8_t t = static_cast<int8_t>(base * k);
    match->AdvanceTurnCounter(t);
    add("NB_TURN", std::to_string(std::abs(static_cast<int>(t))));
    add("RIOT_DURATION", EvFormat(16, nested));
    add("REFEREE_ACTION", EvFormat(t < 0 ? 786 : 784, nested));
    add("RESULT", std::to_string(r));
}

void CStateMatchEngagementEvent::SetReceivingEventTeam() {
    CActorMatch* match = GetMatchActor();
    const CActorTeam* receiving = EvTeamByRole(1);
    if (match != nullptr && receiving != nullptr) match->SetKickOffEventTeam(receiving->GetIndex());
}

void CStateMatchEngagementEvent::ApplyCheeringFans() { ApplyCrowdContest(false); }
void CStateMatchEngagementEvent::ApplyCoaching() { ApplyCrowdContest(true); }

void CStateMatchEngagementEvent::ApplyCrowdContest(bool coaching) {
    CActorMatch* match = GetMatchActor();
    CActorTeam* teams[2] = {EvTeam(0), EvTeam(1)};
    if (match == nullptr || teams[0] == nullptr || teams[1] == nullptr) return;
    int32_t dice[2] = {static_cast<int32_t>(EvDraw(match) % 3 + 1), static_cast<int32_t>(EvDraw(match) % 3 + 1)};
    if (!coaching) {
        const bool home = EvHook(kEvHookHomeCheeringFans);
        const bool away = EvHook(kEvHookAwayCheeringFans);
        if (home || away) {
            dice[0] = home ? 3 : 1;
            dice[1] = home ? 1 : 3;
            if (CActorGame* game = EvGame()) {
                game->ClearScenarioHook(kEvHookHomeCheeringFans);
                game->ClearScenarioHook(kEvHookAwayCheeringFans);
            }
        }
    }
    uint8_t totals[2] = {};
    for (size_t t = 0; t < 2; ++t) {
        const int32_t extra = coaching ? teams[t]->GetAssistantCoaches() : teams[t]->GetCheerleaders();
        totals[t] = static_cast<uint8_t>(dice[t] + EvCheering(teams[t]) + extra);
        const std::string n = std::to_string(t + 1);
        match->AddExplanationArg("TEAM" + n, EvRawName(teams[t]));
        match->AddExplanationArg("DICE" + n, std::to_string(dice[t]));
        match->AddExplanationArg("FAME" + n, std::to_string(EvCheering(teams[t])));
        match->AddExplanationArg((coaching ? "ASSISTANT" : "CHEERLEADERS") + n, std::to_string(extra));
        match->AddExplanationArg("RESULT" + n, std::to_string(totals[t]));
    }
    if (totals[0] == totals[1]) {
        teams[0]->AddRerolls(1);
        teams[1]->AddRerolls(1);
        return;
    }
    const size_t winner = totals[0] > totals[1] ? 0 : 1;
    match->SetKickOffEventTeam(static_cast<int32_t>(winner));
    teams[winner]->AddRerolls(1);
}

void CStateMatchEngagementEvent::ApplyWeatherChange() {
    CActorMatch* match = GetMatchActor();
    if (match == nullptr) return;
    const int32_t d1 = static_cast<int32_t>(EvDraw(match) % 6 + 1);
    const int32_t d2 = static_cast<int32_t>(EvDraw(match) % 6 + 1);
    const int32_t s = d1 + d2;
    const int32_t kind = s == 2 ? 0 : s == 3 ? 1 : s == 11 ? 3 : s == 12 ? 4 : 2;
    match->AddExplanationArg("DICE1", std::to_string(d1));
    match->AddExplanationArg("DICE2", std::to_string(d2));
    match->AddExplanationArg("RESULT", std::to_string(s));
    match->AddExplanationArg("WEATHER", EvFormat(1552 + kind, {}));
    // Every peer rolls the event, but only the machine that owns the first
    // team's decisions (its local human or computer) makes the weather
    // command; the other peer and a replay get it from the command stream.
    const CActorTeam* first = EvTeam(0);
    const int32_t controller = first != nullptr ? first->GetControllerKind() : -1;
    if (controller == 0 || controller == 1) {
        if (CNetCommandManager* commands = EvCommands())
            commands->MakeWeather(static_cast<uint8_t>(kind), static_cast<uint8_t>(d1), static_cast<uint8_t>(d2));
    }
    if (!IsRulesVersionAbove(2, 0, 0, 6)) {
        if (CActorBall* ball = EvBall(match)) ball->SetExtraBounces(1);
    }
}

void CStateMatchEngagementEvent::ApplyQuickSnap() {
    CActorMatch* match = GetMatchActor();
    CActorTeam* receiving = EvTeamByRole(1);
    if (match == nullptr || receiving == nullptr) return;
    match->SetKickOffEventTeam(receiving->GetIndex());
    // The real-time match has no event duration yet: only the turn-based
    // free turn is given.
    if (match->IsRealTime()) return;
    match->SetPassUsed(true);
    match->SetHandOffUsed(true);
    match->SetTurnFlag(0, true);
    match->SetTurnFlag(1, true);
    receiving->SetBlitzDeclared(true);
    receiving->SetBlitzerBlocked(true);
    for (CActorCharacter* character : EvFieldList(receiving)) {
        character->SetFirstTurnToAct(0);
        character->SetTargetCell(nullptr);
        const int32_t left = character->GetRemainingMovesWithGoingForIt();
        if (left > 1)
            character->SetSquaresMoved(static_cast<uint8_t>(character->GetSquaresMoved() + left - 1));
    }
}

void CStateMatchEngagementEvent::ApplyBlitz() {
    CActorMatch* match = GetMatchActor();
    CActorTeam* kicking = EvTeamByRole(0);
    if (match == nullptr || kicking == nullptr) return;
    match->SetKickOffEventTeam(kicking->GetIndex());
    if (match->IsRealTime()) return;
    for (CActorCharacter* character : EvFieldList(kicking))
        if (EvInOpponentTackleZone(character)) character->SetFirstTurnToAct(1);
}

void CStateMatchEngagementEvent::ApplyThrowARock() {
    CActorMatch* match = GetMatchActor();
    CActorTeam* teams[2] = {EvTeam(0), EvTeam(1)};
    if (match == nullptr || teams[0] == nullptr || teams[1] == nullptr) return;
    const int32_t dice[2] = {static_cast<int32_t>(EvDraw(match) % 6 + 1),
                             static_cast<int32_t>(EvDraw(match) % 6 + 1)};
    uint8_t totals[2] = {};
    for (size_t t = 0; t < 2; ++t) totals[t] = static_cast<uint8_t>(dice[t] + EvCheering(teams[t]));
    auto target = [match](CActorTeam* team) {
        if (CActorCharacter* character = PickRockTarget(team)) match->GetEventCharacters().push_back(character);
    };
    if (totals[1] < totals[0]) {
        match->SetKickOffEventTeam(1);
        target(teams[1]);
    } else if (totals[0] < totals[1]) {
        match->SetKickOffEventTeam(0);
        target(teams[0]);
    } else {
        target(teams[1]);
        target(teams[0]);
    }
    for (size_t t = 0; t < 2; ++t) {
        const std::string n = std::to_string(t + 1);
        match->AddExplanationArg("TEAM" + n, EvRawName(teams[t]));
        match->AddExplanationArg("DICE" + n, std::to_string(dice[t]));
        match->AddExplanationArg("FAME" + n, std::to_string(EvCheering(teams[t])));
        match->AddExplanationArg("RESULT" + n, std::to_string(totals[t]));
    }
}

CActorCharacter* CStateMatchEngagementEvent::PickRockTarget(CActorTeam* team) {
    CActorMatch* match = CActorMatch::GetCurrent();
    const std::vector<CActorCharacter*> field = EvFieldList(team);
    const CActorCharacter* kicker = EvKicker(match);
    CEvSampler sampler(match, field.size());
    CActorCharacter* last = nullptr;
    size_t index = 0;
    while (sampler.Next(index)) {
        last = field[index];
        if (last != nullptr && last != kicker) return last;
    }
    return last;
}

void CStateMatchEngagementEvent::ApplyPitchInvasion() {
    CActorMatch* match = GetMatchActor();
    if (match == nullptr) return;
    const CActorCharacter* kicker = EvKicker(match);
    for (size_t t = 0; t < 2; ++t) {
        CActorTeam* team = EvTeam(t);
        if (team == nullptr) continue;
        match->SetKickOffEventTeam(static_cast<int32_t>(t));
        for (CActorCharacter* character : EvFieldList(team))
            if (character != kicker) match->GetEventCharacters().push_back(character);
    }
    match->AddExplanationArg("TEAM1", EvRawName(EvTeam(0)));
    match->AddExplanationArg("FAME1", std::to_string(EvCheering(EvTeam(0))));
    match->AddExplanationArg("TEAM2", EvRawName(EvTeam(1)));
    match->AddExplanationArg("FAME2", std::to_string(EvCheering(EvTeam(1))));
}

// ============================================================================
// The explanations
// ============================================================================

void CStateMatchEngagementExplain::ShowExplanationBox(const std::string& text, bool timed) {
    (void)timed;
    CNetCommandManager* commands = EvCommands();
    bool shown = false;
    for (size_t t = 0; t < 2; ++t) {
        const CActorTeam* team = EvTeam(t);
        if (team == nullptr) continue;
        const int32_t controller = team->GetControllerKind();
        if (controller == 1) {
            if (commands != nullptr) commands->MakeValidateExplain(static_cast<int32_t>(t));
        } else if (controller == 0) {
            if (!shown) {
                shown = true;
                // The GUI has no box to show the explanation in and wait on:
                // the text goes to the in-game log and the side has read it.
                EvGameLog(3, text);
            }
            if (commands != nullptr) commands->MakeValidateExplain(static_cast<int32_t>(t));
        }
    }
}

void CStateMatchEngagementExplain::OnBoxValidated(bool validated, CStateMatchEngagementExplain* state) {
    if (validated && state != nullptr) state->AcknowledgeLocalSides();
}

bool CStateMatchEngagementExplain::AcknowledgeLocalSides() {
    CNetCommandManager* commands = EvCommands();
    for (size_t t = 0; t < 2; ++t) {
        const CActorTeam* team = EvTeam(t);
        if (team != nullptr && team->GetControllerKind() == 0 && commands != nullptr)
            commands->MakeValidateExplain(static_cast<int32_t>(t));
    }
    return true;
}

void CStateMatchEngagementExplain::Enter(Sdk::CState* previous) {
    CActorMatch* match = GetMatchActor();
    if (match == nullptr || match->GetKickOffEvent() == -1) {
        if (match != nullptr) match->PostChangeState<CStateMatchEngagementKickoffEnd>();
        CStateMatch::Enter(previous);
        return;
    }
    m_uFirstAck = m_uSecondAck = 0;
    m_uDone = 0;

    const CActorTeam* eventTeam = match->GetKickoffEventTeam();
    match->AddExplanationArg("TEAM", eventTeam != nullptr ? EvRawName(eventTeam)
                                                          : EvRawName(EvTeam(0)) + " / " + EvRawName(EvTeam(1)));
    std::string names;
    for (const CActorCharacter* character : match->GetEventCharacters()) {
        if (character == nullptr) continue;
        if (!names.empty()) names += " / ";
        names += character->GetName();
    }
    match->AddExplanationArg("CHARACTER", names);
    const SKickoffEventRow* row = CStateMatchEngagementEvent::GetEventRow(match->GetKickOffEvent());
    match->AddExplanationArg("EXPLAIN", row != nullptr ? EvFormat(row->iExplainText, match->GetExplanationArgs())
                                                       : std::string());

    ShowExplanationBox(EvFormat(133, match->GetExplanationArgs()), !EvHook(kEvHookDisableTimeKickExplain));
    EvPostToGame(CStateMsgMatchEngagementEvent(match->GetKickOffEvent()));
    CStateMatch::Enter(previous);
}

void CStateMatchEngagementExplain::Exit(Sdk::CState* next) {
    m_uFirstAck = m_uSecondAck = 0;
    CStateMatch::Exit(next);
}

bool CStateMatchEngagementExplain::OnMessage(const Sdk::CStateMsg& msg) {
    const auto* ack = Sdk::DynamicCast<CStateMsgValidateExplainMsg>(&msg);
    if (ack == nullptr) return CStateMatch::OnMessage(msg);
    if (EvRecordAcknowledgement(ack->GetValue(0), m_uFirstAck, m_uSecondAck, "Explanation", GetLog())) Continue();
    return true;
}

void CStateMatchEngagementExplain::Continue() {
    if (m_uDone != 0) return;
    if (CActorMatch* match = GetMatchActor()) match->ChangeToKickoffScene();
    m_uDone = 1;
}

// ============================================================================
// The master chef
// ============================================================================

void CStateMatchEngagementMasterChefExplain::RollChef(CActorTeam* chef, CActorTeam* opponent, std::string& boxText) {
    CActorMatch* match = GetMatchActor();
    int32_t dice[3] = {};
    int32_t gained = 0;
    int32_t taken = 0;
    for (int32_t& die : dice) {
        die = static_cast<int32_t>(EvDraw(match) % 6 + 1);
        if (die < 4) continue;
        chef->AddRerolls(1);
        ++gained;
        if (opponent != nullptr && opponent->GetReRolls() > 0) {
            opponent->SetRerolls(opponent->GetReRolls() - 1);
            ++taken;
        }
    }
    CTextArgs args = {{"DICERESULT", std::to_string(dice[0])}, {"DICE2RESULT", std::to_string(dice[1])},
                      {"DICE3RESULT", std::to_string(dice[2])}, {"RESULT1", std::to_string(gained)},
                      {"RESULT2", std::to_string(taken)}};
    CTextArgs logArgs = args;
    logArgs.emplace_back("TEAM", EvDisplayName(chef));
    logArgs.emplace_back("TEAM2", EvDisplayName(opponent));
    EvGameLog(2, EvFormat(1558, logArgs));
    args.emplace_back("TEAM", EvRawName(chef));
    args.emplace_back("TEAM2", EvRawName(opponent));
    boxText += EvFormat(1737, args);
}

void CStateMatchEngagementMasterChefExplain::Enter(Sdk::CState* previous) {
    CActorMatch* match = GetMatchActor();
    std::string boxText = EvFormat(1736, {});
    for (size_t t = 0; t < 2; ++t) {
        CActorTeam* chef = EvTeam(t);
        if (chef != nullptr && chef->HasMasterChef()) RollChef(chef, EvTeam(1 - t), boxText);
    }
    CStateMatchEngagementExplain::ShowExplanationBox(boxText, true);
    EvPostToGame(CStateMsgMatchHalflingMasterChef());
    if (CActorBall* ball = EvBall(match)) ball->AddHold(true, kEvEventHold);
    CStateMatch::Enter(previous);
}

void CStateMatchEngagementMasterChefExplain::Exit(Sdk::CState* next) {
    m_uFirstAck = m_uSecondAck = 0;
    if (CActorBall* ball = EvBall(GetMatchActor())) ball->AddHold(false, kEvEventHold);
    CStateMatch::Exit(next);
}

bool CStateMatchEngagementMasterChefExplain::OnMessage(const Sdk::CStateMsg& msg) {
    const auto* ack = Sdk::DynamicCast<CStateMsgValidateExplainMsg>(&msg);
    if (ack == nullptr) return CStateMatch::OnMessage(msg);
    if (EvRecordAcknowledgement(ack->GetValue(0), m_uFirstAck, m_uSecondAck, "Master chef", GetLog())) Continue();
    return true;
}

void CStateMatchEngagementMasterChefExplain::Continue() {
    if (CActorMatch* match = GetMatchActor()) match->PostChangeState<CStateMatchEngagementEvent>();
}

// ============================================================================
// The scene: the rock and the pitch invasion
// ============================================================================

void CStateMatchEngagementScene::Enter(Sdk::CState* previous) {
    CStateMatch::Enter(previous);
    m_iCountdown = -1;
    CActorMatch* match = GetMatchActor();
    if (match == nullptr) return;
    switch (match->GetKickOffEvent()) {
    case 11: ThrowRock(); break;
    case 12: InvadePitch(); break;
    default: match->ChangeToKickoffReplace(); break;
    }
    m_iCountdown = -1;
}

void CStateMatchEngagementScene::ThrowRock() {
    CActorMatch* match = GetMatchActor();
    const bool realTime = match->IsRealTime();
    for (CActorCharacter* character : match->GetEventCharacters()) {
        CActorTeam* team = character != nullptr ? character->GetTeam() : nullptr;
        if (team == nullptr) continue;
        float value = 0.0f;
        if (!IsRulesVersionAbove(1, 0, 1, 1)) {
            value = RollDie(team->GetDieRange(100));
        } else {
            const SDie six = team->GetDieRange(6);
            value = static_cast<float>(RollDie(six)) + static_cast<float>(RollDie(six));
        }
        character->ApplyInjury(nullptr, character->EvaluateInjury(value, true), false, false);
        CCharacterStatus* status = character->GetStatus();
        const bool healable = status->CanReceiveApothecary();
        const bool stunned = status->GetStatus() == STATUS_STUNNED;
        if (healable || !stunned) character->PlayAnimationByName("HitCrushFallB");
        if (healable) {
            if (realTime) character->PushStateWaitHealRT();
            else character->PushStateWaitHealTT();
        } else if (stunned) {
            character->PostPushStateStunned();
        } else {
            character->ChangeStateIdle();
        }
    }
}

void CStateMatchEngagementScene::InvadePitch() {
    CActorMatch* match = GetMatchActor();
    const CActorTeam* eventTeam = match->GetKickoffEventTeam();
    const CActorGame* game = EvGame();
    const bool newer = IsRulesVersionAbove(1, 0, 1, 7);
    auto opposingOf = [game, eventTeam]() -> CActorTeam* {
        if (game == nullptr || eventTeam == nullptr) return nullptr;
        return game->GetTeamById(eventTeam->GetSide() == 1 ? 0 : 1);
    };
    std::vector<CActorCharacter*> victims;
    for (CActorCharacter* character : match->GetEventCharacters()) {
        if (character == nullptr) continue;
        CActorTeam* opposing = nullptr;
        uint8_t u = 0;
        do {
            opposing = opposingOf();
            if (newer && character->GetTeam() != nullptr && character->GetTeam()->GetPlayerTeam() != nullptr)
                opposing = character->GetOpposingTeam();
            const SDie die = opposing != nullptr ? opposing->GetDieRange(6) : SDie{};
            u = RollDie(die);
            if (u > std::min(die.m_uLow, die.m_uHigh)) break;
        } while (true);
        const SDie die = opposing != nullptr ? opposing->GetDieRange(6) : SDie{};
        const int32_t g = EvCheering(opposing);
        if (g + u < std::max(die.m_uLow, die.m_uHigh)) continue;
        if (character->CanUseSkill(76, true)) {
            character->GetStatus()->SetStatus(STATUS_KNOCKED_OUT);
            victims.push_back(character);
        } else {
            character->GetStatus()->SetStatus(STATUS_STUNNED);
            character->PostPushStateStunned();
        }
    }
    if (!newer && victims.size() > 1) victims.erase(victims.begin(), victims.end() - 1);
    for (CActorCharacter* victim : victims) {
        victim->PlayAnimationByName("HitCrushFallF");
        victim->PostChangeStateTeleportLyingOnField();
        if (CActorTeam* team = victim->GetTeam()) team->RemoveCharacterFromZone(victim, 3, true);
    }
}

void CStateMatchEngagementScene::HoldTimers() {
    if (m_bTimersHeld) return;
    m_bTimersHeld = true;
    SDK_LOG(GetLog()).WriteLine("Kick-off scene: playing timers held");
}

void CStateMatchEngagementScene::ReleaseTimers() {
    if (!m_bTimersHeld) return;
    m_bTimersHeld = false;
    SDK_LOG(GetLog()).WriteLine("Kick-off scene: playing timers released");
}

bool CStateMatchEngagementScene::Step(int32_t dt) {
    CActorMatch* match = GetMatchActor();
    if (match == nullptr) return true;
    if (match->IsRealTime()) {
        match->ChangeToKickoffReplace();
        return true;
    }
    if (!EvAllSettled()) {
        m_iCountdown = -1;
        return true;
    }
    if (m_iCountdown == -1) {
        HoldTimers();
        const CNetManager* net = CNetManager::GetInstance();
        m_iCountdown = dt + (net != nullptr ? net->GetCommandLatency() : 0);
    }
    if (m_iCountdown > dt) {
        m_iCountdown -= dt;
    } else if (m_iCountdown >= 0) {
        m_iCountdown = -2;
        match->ChangeToKickoffReplace();
    }
    return true;
}

void CStateMatchEngagementScene::Exit(Sdk::CState* next) {
    m_iCountdown = -1;
    ReleaseTimers();
    CStateMatch::Exit(next);
}

// ============================================================================
// The replacement after a PerfectDefence
// ============================================================================

void CStateMatchEngagementReplace::Enter(Sdk::CState* previous) {
    CStateMatch::Enter(previous);
    CActorMatch* match = GetMatchActor();
    if (match == nullptr) return;
    if (match->GetKickOffEvent() == 4) {
        // The kicking side keeps the placement it made: the placement flow
        // is not run a second time.
        SDK_LOG(GetLog()).WriteLine("PerfectDefence: the kicking side keeps its placement");
    }
    Continue();
}

void CStateMatchEngagementReplace::Exit(Sdk::CState* next) { CStateMatch::Exit(next); }

void CStateMatchEngagementReplace::Continue() {
    if (CActorMatch* match = GetMatchActor()) match->PostChangeState<CStateMatchEngagementReplaceUnderBall>();
}

// ============================================================================
// The replacement under the ball after a HighKick
// ============================================================================

bool CStateMatchEngagementReplaceUnderBall::IsReplacementSkipped(const CCell* landing, const CActorTeam* kicking) {
    if (landing == nullptr || kicking == nullptr) return true;
    const bool ownHalf = kicking->GetSide() == 1 ? landing->IsInFirstHalf() : landing->IsInSecondHalf();
    const CActorMatch* match = CActorMatch::GetCurrent();
    if (IsRulesVersionAbove(1, 1, 3, 3) && match != nullptr && match->GetKickOffEvent() == 5) return ownHalf;
    if (ownHalf) return true;
    if (kicking->GetSide() == 1 && landing->GetY() == 25) return true;
    return kicking->GetSide() == 0 && landing->GetY() == 0;
}

void CStateMatchEngagementReplaceUnderBall::Enter(Sdk::CState* previous) {
    CStateMatch::Enter(previous);
    CActorMatch* match = GetMatchActor();
    if (match == nullptr) return;
    float point[2] = {};
    match->GetKickoffLandingPoint(point[0], point[1]);
    m_pLandingCell = IsPositionOutsideField(point) ? nullptr : match->GetCellGrid().GetCellAtPosition(point);
    const bool skipped = m_pLandingCell == nullptr || IsReplacementSkipped(m_pLandingCell, EvTeamByRole(0));
    if (match->GetKickOffEvent() != 5 || Sdk::IsKindOf<CStateMatchPlacementWait>(previous) || skipped ||
        m_pLandingCell->GetOccupant() != nullptr) {
        if (!match->IsPrematureEndDone()) Continue();
        return;
    }
    CActorTeam* eventTeam = match->GetKickoffEventTeam();
    CActorPlayerTeam* playerTeam = eventTeam != nullptr ? eventTeam->GetPlayerTeam() : nullptr;
    if (playerTeam == nullptr) {
        Continue();
        return;
    }
    m_bAsked = true;
    m_iElapsed = 0;
    if (match->IsTurnBased()) match->SetActiveTeam(eventTeam);
    playerTeam->StartReplaceUnderBall();
}

bool CStateMatchEngagementReplaceUnderBall::Step(int32_t dt) {
    CActorMatch* match = GetMatchActor();
    if (!m_bAsked || m_bContinued || match == nullptr) return true;
    // Without a time limit (none configured) the side has all the time it
    // needs: the choice is never cut short at its first step.
    if (match->GetDefaultTimeout() <= 0) return true;
    m_iElapsed += dt;
    if (m_iElapsed >= match->GetDefaultTimeout()) {
        m_iElapsed = 0;
        EvPostToGame(CStateMsgMatchReplaceCharacterUnderBall());
    }
    return true;
}

bool CStateMatchEngagementReplaceUnderBall::OnMessage(const Sdk::CStateMsg& msg) {
    const auto* choice = Sdk::DynamicCast<CStateMsgMatchReplaceCharacterUnderBall>(&msg);
    if (choice == nullptr) return CStateMatch::OnMessage(msg);
    if (!m_bAsked || m_bContinued) return true;
    m_pChosen = choice->GetCharacter();
    const CActorMatch* match = GetMatchActor();
    const CActorTeam* eventTeam = match != nullptr ? match->GetKickoffEventTeam() : nullptr;
    if (m_pChosen != nullptr && (m_pChosen->GetTeam() != eventTeam || m_pChosen->GetZone() != 0)) {
        SDK_LOG(GetLog()).Printf("Replace under ball: %s is not on the receiving field: refused",
                                 m_pChosen->GetName().c_str());
        m_pChosen = nullptr;
    }
    Place();
    return true;
}

void CStateMatchEngagementReplaceUnderBall::Place() {
    CActorMatch* match = GetMatchActor();
    if (EvInOpponentTackleZone(m_pChosen)) m_pChosen = nullptr;
    if (m_pChosen == nullptr && !IsRulesVersionAbove(2, 0, 1, 0) && match != nullptr) {
        const std::vector<CActorCharacter*> field = EvFieldList(match->GetKickoffEventTeam());
        CEvSampler sampler(match, field.size());
        size_t index = 0;
        while (m_pChosen == nullptr && sampler.Next(index))
            if (!EvInOpponentTackleZone(field[index])) m_pChosen = field[index];
    }
    // Put on the landing cell at once: nothing to wait for afterwards.
    if (m_pChosen != nullptr && m_pLandingCell != nullptr) m_pChosen->TeleportToCell(m_pLandingCell);
    Continue();
}

void CStateMatchEngagementReplaceUnderBall::Continue() {
    if (m_bContinued) return;
    m_bContinued = true;
    if (CActorMatch* match = GetMatchActor()) match->PostChangeState<CStateMatchEngagementFreeturn>();
}

int32_t CStateMatchEngagementReplaceUnderBall::GetTimeLeft() const {
    const CActorMatch* match = GetMatchActor();
    return (match != nullptr ? match->GetDefaultTimeout() : 0) - m_iElapsed;
}

void CStateMatchEngagementReplaceUnderBall::Exit(Sdk::CState* next) {
    const CActorMatch* match = GetMatchActor();
    const CActorTeam* eventTeam = match != nullptr ? match->GetKickoffEventTeam() : nullptr;
    if (m_bAsked && eventTeam != nullptr) {
        if (CActorPlayerTeam* playerTeam = eventTeam->GetPlayerTeam())
            if (Sdk::IsKindOf<CStatePlayerTeamReplaceUnderBall>(playerTeam->GetCurrentState()))
                playerTeam->PostPopState(playerTeam->GetCurrentState());
    }
    CStateMatch::Exit(next);
}

// ============================================================================
// The free turn
// ============================================================================

void CStateMatchEngagementFreeturn::Enter(Sdk::CState* previous) {
    CStateMatch::Enter(previous);
    CActorMatch* match = GetMatchActor();
    if (match == nullptr || match->IsPrematureEndDone()) return;
    const int32_t event = match->GetKickOffEvent();
    if (match->IsTurnBased() && (event == 9 || event == 10) && !Sdk::IsKindOf<CStateMatchActionTT>(previous)) {
        SDK_LOG(GetLog()).WriteLine("Kick-off free turn");
        if (CActorTeam* team = match->GetKickoffEventTeam()) match->SetActiveTeam(team);
        match->PostPushState<CStateMatchActionTT>();
        return;
    }
    Continue();
}

void CStateMatchEngagementFreeturn::Continue() {
    if (CActorMatch* match = GetMatchActor()) match->PostChangeState<CStateMatchEngagementKickoffEnd>();
}

} // namespace KR
