// The collection of a played match's outcome into the match manager's two
// result records, read from the team actors through the game link, and the
// premature end of a match.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Utility/Random.h"
#include "game/App/GameVariables.h"
#include "game/DB/DatabaseSet.h"
#include "game/DB/Schema.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/MatchCharacter.h"
#include "game/Localize/Localize.h"
#include "game/Manager/CharacterMatchStatistics.h"
#include "game/Manager/ManagerCharacter.h"
#include "game/Manager/ManagerMatch.h"
#include "game/Manager/ManagerRace.h"
#include "game/Manager/MatchStatistics.h"

namespace KR {

namespace {

// A name as it may stand in a log line: every "%" removed.
std::string CollectLogName(std::string name) {
    name.erase(std::remove(name.begin(), name.end(), '%'), name.end());
    return name;
}

// The test settings of a forced score hold for one collection only.
struct SForcedScoreCleanup {
    ~SForcedScoreCleanup() {
        for (const char* name : {"ForceScore", "HomeScore", "AwayScore"}) CGameVariables::Remove(name);
    }
};

} // namespace

bool CManagerMatch::CollectMatchStatistics() {
    Sdk::CLog* log = GetServices().m_pLog;
    if (log) Sdk::CLog::SetCurrent(log);
    Sdk::CLogBlock block(log, "Collect match statistics");
    // "ForceScore", "HomeScore" and "AwayScore" are removed on every path: a
    // failed collection must not force the score of the next match.
    const SForcedScoreCleanup cleanup;
    m_pTeamStatistics = std::make_unique<std::array<CMatchTeamResult, 2>>();

    CManagerGameLink* game = GetServices().m_pGame;
    if (!game || !game->HasMatchActor()) {
        SDK_WARNING("Actor match is null!");
        return false;
    }
    if (!m_pTeams) {
        SDK_WARNING("Match not running");
        return false;
    }

    // The journeyman type of each side's race: a killed player raised for
    // the other side comes back as one.
    int32_t journeymen[2] = {0, 0};
    CDatabase* main = GetServices().m_pDatabaseSet ? GetServices().m_pDatabaseSet->GetMain() : nullptr;
    for (int side = 0; side < 2; ++side) {
        const CMatchTeam& team = (*m_pTeams)[static_cast<size_t>(side)];
        const int32_t race = team.m_iRaceId != 0 ? team.m_iRaceId : team.m_team.GetInt(DBColumn_idRaces_2());
        CDBRow type(DBColumnCount_Player_Types);
        if (!m_pRaces || !m_pRaces->LoadJourneymanType(race, main, &type)) return false;
        journeymen[side] = type.GetIntAt(0);
    }

    for (int side = 0; side < 2; ++side)
        if (!CollectSide(side, journeymen)) return false;

    CMatchTeamResult& home = (*m_pTeamStatistics)[0];
    CMatchTeamResult& away = (*m_pTeamStatistics)[1];
    home.m_uiFanAdvantage = ComputeFame(home.m_uiSpectators, away.m_uiSpectators);
    away.m_uiFanAdvantage = ComputeFame(away.m_uiSpectators, home.m_uiSpectators);
    return true;
}

bool CManagerMatch::CollectSide(int side, const int32_t journeymanTypes[2]) {
    CManagerGameLink& game = *GetServices().m_pGame;
    Sdk::CLog* log = GetServices().m_pLog;
    CMatchTeamResult& result = (*m_pTeamStatistics)[static_cast<size_t>(side)];
    CMatchTeam& team = (*m_pTeams)[static_cast<size_t>(side)];

    char title[160];
    std::snprintf(title, sizeof(title), "Collecting characters stats of team %s",
                  CollectLogName(game.GetTeamActorRawName(side)).c_str());
    Sdk::CLogBlock block(log, title);

    result.m_uiTeamId = static_cast<uint32_t>(team.m_team.GetIntAt(0));
    result.m_ePlayerType = team.m_ePlayerType;
    result.m_eTeam = team.m_eTeam;
    result.m_uiScore = game.GetTeamActorScore(side);
    if (CGameVariables::GetBool("ForceScore", false))
        result.m_uiScore = static_cast<uint8_t>(CGameVariables::GetInt(side == 0 ? "HomeScore" : "AwayScore", 0));

    result.m_pDatabase = GetTeamDatabase(side);
    result.m_team = team.m_team;
    result.m_race.CopyFirstValues(team.m_race, 6);
    result.m_playerTypes = team.m_playerTypes;
    const CMatchTeamActorFigures figures = game.GetTeamActorFigures(side);
    result.m_uiSpectators = figures.m_uSpectators;

    CDBRow& statistics = result.m_statistics;
    statistics[MatchStatistics::kPlayerMatchPlayed].SetInt32(1);
    statistics[MatchStatistics::kTeamPossession].SetInt32(figures.m_iBallPossession);
    statistics[MatchStatistics::kTeamOccupationOwn].SetInt32(figures.m_iOccupationOwn);
    statistics[MatchStatistics::kTeamOccupationTheir].SetInt32(figures.m_iOccupationTheir);
    statistics.SetInt(DBColumn_iSpectators_34(), static_cast<int32_t>(figures.m_uSpectators));

    // The characters the team actor holds now: players added to the roster
    // below (raised for this side) wear numbers no character carries.
    const size_t characters = game.GetTeamActorCharacterCount(side);
    for (size_t p = 0; p < team.m_vecPlayersInit.size(); ++p) {
        const CMatchPlayer& player = team.m_vecPlayersInit[p];
        const int32_t number = player.m_player.GetInt(DBColumn_iNumber_12());
        SDK_LOG(log).WriteLine(CollectLogName(player.m_player.GetValueAsString(2)));

        CMatchPlayerResult entry;
        entry.m_player.CopyFirstValues(player.m_player, entry.m_player.size());
        entry.m_pType = player.m_pType;
        entry.m_pTeamResult = &result;
        bool raise = false;
        for (size_t c = 0; c < characters; ++c) {
            CMatchCharacterState state;
            if (!game.GetTeamActorCharacter(side, c, state) || state.m_uNumber != number) continue;
            if (state.m_pStatistics) {
                state.m_pStatistics->MarkPlayed();
                entry.m_statistics.CopyFirstValues(state.m_pStatistics->GetStatistics(), entry.m_statistics.size());
                entry.m_iExperience = state.m_pStatistics->GetExperienceGained();
            }
            entry.m_aiCasualties[0] = state.m_aiCasualties[0];
            entry.m_aiCasualties[1] = state.m_aiCasualties[1];
            entry.m_bDead = state.m_iStatus == STATUS_DEAD;
            if (state.m_iStatus == STATUS_OUT_BY_REFEREE) ++result.m_uiNbSentOff;
            raise = state.m_bRaised && game.GetReplayMode() != 0;
            break;
        }
        result.m_players.push_back(entry);
        if (raise && !RaisePlayerForOpponent(side, entry, journeymanTypes[1 - side])) return false;
    }
    return true;
}

bool CManagerMatch::RaisePlayerForOpponent(int side, const CMatchPlayerResult& killed, int32_t typeId) {
    const int other = 1 - side;
    CMatchTeam& team = (*m_pTeams)[static_cast<size_t>(other)];
    CMatchTeamResult& result = (*m_pTeamStatistics)[static_cast<size_t>(other)];
    CDatabase* database = GetTeamDatabase(other);

    CMatchPlayerResult raised;
    raised.m_pTeamResult = &result;
    if (!m_pCharacters || !m_pCharacters->GenerateRookiePlayer(typeId, database, &raised.m_player))
        return false;
    raised.m_player[2] = killed.m_player[2];
    raised.m_player.SetInt(DBColumn_iNumber_12(), GetFreeShirtNumber(team));
    raised.m_player.SetInt(DBColumn_iSalary_27(), 0);
    // The other side's record is complete when it comes first.
    if (other < side) result.m_players.push_back(raised);

    CMatchPlayer player;
    player.m_player.CopyFirstValues(raised.m_player, player.m_player.size());
    player.m_pType = FindPlayerTypeRow(team, typeId);
    player.m_pTeam = &team;
    team.m_vecPlayersInit.push_back(player);
    return true;
}

bool CManagerMatch::ApplyPrematureEndOfMatch(Sdk::CRandom& random, int side, bool flag) {
    if (side == -1) return true;
    m_iCurrentTeam = side;
    if (!IsSide(side)) return false;
    const int winner = 1 - side;
    CManagerGameLink* game = GetServices().m_pGame;
    if (!game || !game->HasTeamActor(0) || !game->HasTeamActor(1) || !m_pTeams) return false;

    // The winner's available players: neither suspended nor dead.
    std::vector<CMatchPlayer*> available;
    if (!GetAvailablePlayerRefs(winner, &available)) return false;
    std::vector<int32_t> numbers;
    for (const CMatchPlayer* player : available) numbers.push_back(player->m_player.GetInt(DBColumn_iNumber_12()));

    const uint8_t winnerScore = game->GetTeamActorScore(winner);
    const int8_t lead = static_cast<int8_t>(winnerScore - game->GetTeamActorScore(side));
    const int margin = m_pDebriefingSettings ? m_pDebriefingSettings->m_uPrematureEndTouchdowns : 0;
    int touchdowns = lead < margin ? margin - lead : 0;
    if (flag) touchdowns = 1;
    game->SetTeamActorScore(winner, static_cast<uint8_t>(winnerScore + touchdowns));

    // Each added touchdown is credited to a drawn player; without an
    // available player it stays in the score without a scorer.
    if (numbers.empty()) return true;
    const size_t characters = game->GetTeamActorCharacterCount(winner);
    for (int t = 0; t < touchdowns; ++t) {
        const size_t index = static_cast<size_t>(random.NextInt()) % numbers.size();
        for (size_t c = 0; c < characters; ++c) {
            CMatchCharacterState state;
            if (!game->GetTeamActorCharacter(winner, c, state) ||
                state.m_uNumber != static_cast<uint8_t>(numbers[index]))
                continue;
            if (state.m_pStatistics) {
                state.m_pStatistics->Add(MatchStatistics::kPlayerInflictedTouchdowns, 1);
                game->CountAchievementTouchdown(state.m_pCharacter);
                if (!flag) {
                    const uint8_t points = state.m_pStatistics->GetGain(CCharacterMatchStatistics::GAIN_TOUCHDOWN);
                    state.m_pStatistics->AddExperience(points);
                    state.m_pStatistics->ReportExperience(points, CCharacterMatchStatistics::kTextTouchdown);
                    game->CheckTeamAchievements(winner);
                }
            }
            break;
        }
    }
    return true;
}

} // namespace KR
