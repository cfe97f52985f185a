// The championship manager's match day: challenge opponents, the end-of-day
// step and the replacement of a team in the calendar.

#include <map>

#include "game/DB/DatabaseSet.h"
#include "game/DB/DatabaseUser.h"
#include "game/DB/Schema.h"
#include "game/Manager/Manager.h"
#include "game/Manager/ManagerChampionship.h"
#include "game/Manager/ManagerRanking.h"
#include "game/Manager/ManagerRows.h"
#include "game/Manager/ManagerShared.h"
#include "game/Manager/MatchSimulator.h"
#include "Sdk/Common/Log.h"

namespace KR {

bool CManagerChampionship::GetChallengeOpponents(int32_t teamId, std::vector<CDBRow>* list) {
    if (!KR_CHECK_OUTPUT(list) || !KR_CHECK_LOADED_WITH(m_pDatabase, "No championship loaded")) return false;
    const CManagerRanking* ranking = m_pManagers ? m_pManagers->GetManagerRanking() : nullptr;
    if (!ManagerCheck(ranking != nullptr, "No ranking manager", __FILE__, __LINE__)) return false;
    const uint8_t day = GetCurrentDay();
    const int32_t ruleType = GetCurrentRuleType();
    const int32_t season = static_cast<int32_t>(GetCurrentSeason());
    const uint8_t group = ranking->GetTeamGroup(teamId, m_pDatabase, ruleType, season);

    // Team ID -> (times met, team row), walked in ascending ID.
    std::map<int32_t, std::pair<uint32_t, CDBRow>> candidates;
    std::vector<CDBRow> teams;
    if (!GetTeamsOfGroup(group, &teams)) return false;
    for (const CDBRow& team : teams) {
        const int32_t id = team.GetInt(DBColumn_ID_0());
        if (id != teamId) candidates[id] = {0u, team};
    }
    {
        Sdk::CDatabaseQuery query(m_pDatabase, " SELECT  *  FROM  Calendar  WHERE  Championship_iDay  <  " +
                                                   ToText(static_cast<int32_t>(day)) +
                                                   "  AND  ( idTeam_Listing_Home  =  " + ToText(teamId) +
                                                   "  OR  idTeam_Listing_Away  =  " + ToText(teamId) + " ) ");
        if (!query.IsOpen()) {
            KR_WARN_QUERY_FAILED(DBTable_Calendar());
            return false;
        }
        CDBRow match(DBColumnCount_Calendar);
        while (CQuery::FetchRow(query, &match)) {
            const int32_t home = match.GetInt(DBColumn_idTeam_Listing_Home_2());
            const int32_t opponent = home != teamId ? home : match.GetInt(DBColumn_idTeam_Listing_Away_1());
            auto it = candidates.find(opponent);
            if (it == candidates.end())
                candidates[opponent] = {1u, CDBRow(DBColumnCount_Team_Listing)};
            else
                ++it->second.first;
        }
    }
    CDBRow rules(DBColumnCount_Rule_Listing);
    LoadCurrentRules(&rules);
    if (ruleType != 1 && ruleType != 2) return false;
    const int32_t groups =
        static_cast<uint8_t>(rules.GetInt(ruleType == 1 ? DBColumn_Championship_iNbGroups_8() : DBColumn_Cup_iNbGroups_10()));
    if (groups == 0) {
        SDK_WARNING("The rules have no group (0 groups): no challenge opponent");
        return false;
    }
    const uint32_t perGroup = static_cast<uint8_t>(rules.GetInt(DBColumn_iNbTeams_6())) / static_cast<uint32_t>(groups);
    const CManagerGameLink* game = GetServices().m_pGame;
    const bool story = game && game->IsStoryPlaying();
    uint32_t wanted = perGroup == 4 ? 2u : 3u;
    if (story) wanted = perGroup > 0 ? perGroup - 1 : 0;

    // The least met first, lower IDs first within a level; stops when the
    // group has no team left to offer.
    uint32_t taken = 0, level = 0;
    while (taken < wanted && !candidates.empty()) {
        auto it = candidates.begin();
        while (it != candidates.end() && it->second.first != level) ++it;
        if (it == candidates.end()) {
            ++level;
            continue;
        }
        if (!story || !game->IsStoryTeam(it->first)) list->push_back(it->second.second);
        ++taken;
        candidates.erase(it);
    }
    return true;
}

bool CManagerChampionship::StepEndOfDay(int32_t* /*elapsed*/) {
    if (!m_bEndOfDay) return true;
    CMatchSimulator* simulator = m_pManagers ? m_pManagers->GetMatchSimulator() : nullptr;
    if (!ManagerCheck(simulator != nullptr, "No match simulator", __FILE__, __LINE__)) return false;
    if (!simulator->Update(0.0f)) return false;
    if (simulator->GetNbQueued() > 0) return true;
    return ProcessEndOfPlayoffDay() && ProceedToNextDay();
}

bool CManagerChampionship::ReplacePlayingTeam(int32_t oldTeam, int32_t newTeam) {
    if (oldTeam < 0 || newTeam < 0) {
        SDK_WARNING("Invalid team IDs");
        return false;
    }
    const CDatabaseSet* set = GetServices().m_pDatabaseSet;
    CDatabase* database = set ? set->GetUser(CDatabaseSet::USER_CHAMPIONSHIP) : nullptr;
    if (!KR_CHECK_LOADED(database)) return false;
    // Both sides or neither.
    const bool done = RunManagerTransaction(database, [&]() {
        return database->ExecuteDML(" UPDATE  Calendar  SET  idTeam_Listing_Home  =  " + ToText(newTeam) +
                                    "  WHERE  idTeam_Listing_Home  =  " + ToText(oldTeam)) &&
               database->ExecuteDML(" UPDATE  Calendar  SET  idTeam_Listing_Away  =  " + ToText(newTeam) +
                                    "  WHERE  idTeam_Listing_Away  =  " + ToText(oldTeam));
    });
    if (!done) SDK_WARNING("Can't update calendar");
    return done;
}

} // namespace KR
