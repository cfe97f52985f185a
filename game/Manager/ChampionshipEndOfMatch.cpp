// The championship manager's end of a competition match: the result booked
// into the competition's database, played on the pitch or simulated.

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "game/DB/Schema.h"
#include "game/Manager/Manager.h"
#include "game/Manager/ManagerChampionship.h"
#include "game/Manager/ManagerMatch.h"
#include "game/Manager/ManagerRanking.h"
#include "game/Manager/ManagerRows.h"
#include "game/Manager/ManagerShared.h"
#include "game/Manager/ManagerStatistics.h"
#include "game/Manager/ManagerTeam.h"
#include "game/Manager/MatchSimulator.h"
#include "Sdk/Common/Log.h"

namespace KR {

bool CManagerChampionship::ProcessEndOfMatch() {
    Sdk::CLog* log = GetServices().m_pLog;
    Sdk::CLogBlock block(log, "Process end of match");
    CManagerMatch* match = m_pManagers ? m_pManagers->GetManagerMatch() : nullptr;
    CManagerTeam* teams = m_pManagers ? m_pManagers->GetManagerTeam() : nullptr;
    const CManagerRanking* ranking = m_pManagers ? m_pManagers->GetManagerRanking() : nullptr;
    const CManagerStatistics* statistics = m_pManagers ? m_pManagers->GetManagerStatistics() : nullptr;
    if (!ManagerCheck(match && teams && ranking && statistics, "No match, team, ranking or statistics manager",
                      __FILE__, __LINE__))
        return false;
    if (!KR_CHECK_LOADED_WITH(m_pDatabase, "No championship loaded")) return false;
    CMatchTeamResult* results[2] = {match->GetTeamData(0), match->GetTeamData(1)};
    if (!ManagerCheck(results[0] && results[1], "No match result", __FILE__, __LINE__)) return false;

    const int32_t ruleType = GetCurrentRuleType();
    const int32_t season = static_cast<int32_t>(GetCurrentSeason());
    CDBRow calendar = match->GetMatchCalendar();
    const CDBRow& rules = match->GetMatchRules();
    const uint8_t group = static_cast<uint8_t>(calendar.GetInt(DBColumn_Championship_iGroup_5()));
    const int32_t matchId = calendar.GetInt(DBColumn_ID_0());

    // A match already booked (a retry after success) counts once.
    int32_t played = 0;
    if (matchId != 0 && CQuery::SelectIntById(DBTable_Calendar(), m_pDatabase, DBColumn_bPlayed_74(), matchId, &played) &&
        played != 0) {
        SDK_WARNINGF("Match %d is booked already", matchId);
        match->ResetTeams();
        return true;
    }

    for (CMatchTeamResult* result : results) {
        result->m_statistics.SetInt(DBColumn_iSpectators_34(), static_cast<int32_t>(result->m_uiSpectators));
        result->m_statistics.SetInt(DBColumn_iBestMatchRating_30(), calendar.GetInt(DBColumn_iRating_73()));
        result->m_statistics.SetInt(DBColumn_Average_iMatchRating_31(), calendar.GetInt(DBColumn_iRating_73()));
    }
    const CMatchDebriefingTuning* debriefing = match->GetDebriefingSettings();
    const uint8_t winPoints = match->GetPointsForWin();
    const uint8_t drawPoints = debriefing ? debriefing->m_uPointsDraw : 0;
    const uint8_t lossPoints = debriefing ? debriefing->m_uPointsLoss : 0;
    const uint8_t homeScore = results[0]->m_uiScore, awayScore = results[1]->m_uiScore;
    const int homeOutcome = homeScore > awayScore ? 1 : homeScore == awayScore ? 0 : -1;
    const bool hasTeams = match->GetTeam(0) && match->GetTeam(1);

    const bool booked = RunManagerTransaction(m_pDatabase, [&]() {
        for (size_t side = 0; side < 2; ++side) {
            CMatchTeamResult& result = *results[side];
            const int32_t teamId = static_cast<int32_t>(result.m_uiTeamId);
            const int outcome = side == 0 ? homeOutcome : -homeOutcome;
            // The standings are not checked: a team without a row keeps none.
            if (outcome > 0) {
                ranking->AddWin(teamId, m_pDatabase, ruleType, season, winPoints);
                result.m_statistics.SetInt(DBColumn_iWins_27(), 1);
            } else if (outcome == 0) {
                ranking->AddDraw(teamId, m_pDatabase, ruleType, season, drawPoints);
                result.m_statistics.SetInt(DBColumn_iDraws_28(), 1);
            } else {
                ranking->AddLoss(teamId, m_pDatabase, ruleType, season, lossPoints);
                result.m_statistics.SetInt(DBColumn_iLoss_29(), 1);
            }
        }
        for (size_t side = 0; side < 2; ++side) {
            CMatchTeamResult& result = *results[side];
            const int32_t teamId = static_cast<int32_t>(result.m_uiTeamId);
            std::string name = result.m_team.GetValueAsString(DBColumn_strName_1());
            name.erase(std::remove(name.begin(), name.end(), '%'), name.end());
            char title[160];
            std::snprintf(title, sizeof(title), "Team %s (ID = %d)", name.c_str(), teamId);
            Sdk::CLogBlock teamBlock(log, title);

            CDBRow team(DBColumnCount_Team_Listing);
            if (!teams->LoadTeamById(teamId, m_pDatabase, &team)) return false;
            if (!statistics->AddTeamMatchStatistics(teamId, m_pDatabase, result.m_statistics)) return false;
            int64_t cash = static_cast<int64_t>(team.GetInt(DBColumn_iCash_9())) + result.m_iMoneyEarned -
                           result.m_iMoneySpent;
            if (hasTeams) {
                const uint32_t bonus = match->GetTeamPettyCashBonus(static_cast<int>(side));
                const uint32_t used = match->GetTeamPettyCashUsed(static_cast<int>(side));
                if (used > bonus) cash -= static_cast<int64_t>(used - bonus);
            }
            cash = std::clamp<int64_t>(cash, 0, INT32_MAX);
            const int32_t maxPopularity = rules.GetInt(DBColumn_Max_iPopularity_31());
            const int32_t popularity = std::clamp(team.GetInt(DBColumn_iPopularity_8()) + result.m_iPopularityChange, 0,
                                                  std::max(maxPopularity, 0));
            team.SetInt(DBColumn_iCash_9(), static_cast<int32_t>(cash));
            team.SetInt(DBColumn_iPopularity_8(), popularity);
            for (CMatchPlayerResult& player : result.m_players) {
                if (player.m_player.GetBool(DBColumn_bGenerated_39())) continue;  // hired for this match only
                if (!UpdatePlayerCareer(m_pDatabase, rules, player)) return false;
            }
            if (!teams->SaveTeam(team, m_pDatabase) || !teams->UpdateTeamValue(teamId, m_pDatabase)) return false;
        }
        SDK_LOG(log).WriteLine("Update match result");
        calendar.SetInt(DBColumn_bPlayed_74(), 1);
        if (!UpdateCalendarRow(calendar)) return false;
        SDK_LOG(log).WriteLine("Update team rankings");
        if (!ranking->UpdateGroupRanking(ruleType == 4 ? 0 : group)) return false;
        if (hasTeams) {
            if (CMatchTeam* human = match->GetLocalTeam())
                if (!teams->StoreAITactics(*human, m_pDatabase)) return false;
        }
        return true;
    });
    if (!booked) return false;

    // The first leg of a two-legged play-off tie played on the pitch leaves
    // the day open; a simulated match always closes its part of the day.
    const CMatchSimulator* simulator = m_pManagers->GetMatchSimulator();
    const bool simulated = simulator && simulator->IsRunning();
    m_bEndOfDay = true;
    if (!simulated && calendar.GetInt(DBColumn_Championship_idRule_Types_6()) == 4 &&
        !calendar.GetBool(DBColumn_Playoff_bAwayGame_9()) && rules.GetInt(DBColumn_Playoff_iDoubleElimination_13()) == 1)
        m_bEndOfDay = false;

    const std::string ticker = results[0]->m_team.GetValueAsString(DBColumn_strName_1()) + " vs " +
                               results[1]->m_team.GetValueAsString(DBColumn_strName_1()) + " : " +
                               std::to_string(homeScore) + "-" + std::to_string(awayScore);
    if (CManagerGameLink* game = GetServices().m_pGame) game->AddTickerLine(ticker);
    match->ResetTeams();
    return true;
}

} // namespace KR
