// The championship manager's calendars (phase generators, play-off rounds),
// the rankings of the groups (division cash, regenerated rankings) and the
// calendar and team queries.

#include <set>

#include "game/DB/DatabaseSet.h"
#include "game/DB/DatabaseUser.h"
#include "game/DB/Schema.h"
#include "game/Manager/Manager.h"
#include "game/Manager/ManagerCampaign.h"
#include "game/Manager/ManagerChampionship.h"
#include "game/Manager/ManagerRows.h"
#include "game/Manager/ManagerShared.h"
#include "game/Manager/ManagerTeam.h"
#include "Sdk/Common/Log.h"

namespace KR {

// ---------------------------------------------------------------- generators

bool CManagerChampionship::GenerateGroups() {
    if (m_iNextPhaseKind != 1 && m_iNextPhaseKind != 2 && m_iNextPhaseKind != 4) return false;
    return GenerateGroups(m_iNextPhaseKind);
}

bool CManagerChampionship::GenerateCalendar() {
    switch (m_iNextPhaseKind) {
    case 1: return GenerateCalendarChampionship();
    case 2: return GenerateCalendarCup();
    case 4: return GenerateCalendarPlayoff();
    default: return false;
    }
}

bool CManagerChampionship::GenerateCalendarChampionship() {
    Sdk::CLogBlock block(GetServices().m_pLog, "Process generate calendar championship");
    return GenerateRoundRobinCalendar();
}

bool CManagerChampionship::GenerateCalendarCup() {
    Sdk::CLogBlock block(GetServices().m_pLog, "Process generate calendar cup");
    return GenerateRoundRobinCalendar();
}

bool CManagerChampionship::GenerateCalendarPlayoff() {
    Sdk::CLogBlock block(GetServices().m_pLog, "Process generate calendar playoff");
    CDBRow rules(DBColumnCount_Rule_Listing);
    if (!LoadCurrentRules(&rules)) return false;
    const uint8_t rounds = GetNbDaysOfPhase(rules, 4);
    uint8_t ties = static_cast<uint8_t>(rules.GetInt(DBColumn_Playoff_iStartingLevel_12()));
    const bool twoLegs = rules.GetBool(DBColumn_Playoff_iDoubleElimination_13());
    const uint32_t season = GetCurrentSeason();

    // The first round needs both teams of every tie.
    for (uint8_t g = 1; g <= ties && g != 0; ++g) {
        const auto it = m_mapGroupTeams.find(g);
        if (it == m_mapGroupTeams.end() || it->second.size() < 2) {
            SDK_WARNINGF("Play-off tie %d has fewer than two teams", g);
            return false;
        }
    }

    std::vector<CDBRow> rows;
    bool secondLeg = false;
    for (uint8_t day = 1; day <= rounds && day != 0;) {
        for (uint8_t g = 1; g <= ties && g != 0; ++g) {
            CDBRow row(DBColumnCount_Calendar);
            if (day == 1) {
                const std::vector<int32_t>& tie = m_mapGroupTeams[g];
                row.SetInt(DBColumn_idTeam_Listing_Home_2(), secondLeg ? tie[1] : tie[0]);
                row.SetInt(DBColumn_idTeam_Listing_Away_1(), secondLeg ? tie[0] : tie[1]);
            }
            row.SetInt(DBColumn_Championship_iGroup_5(), g);
            row.SetInt(DBColumn_Championship_iDay_4(), day);
            row.SetInt(DBColumn_Playoff_iEliminationLevel_8(), ties);
            row.SetInt(DBColumn_Playoff_bAwayGame_9(), secondLeg ? 1 : 0);
            row.SetInt(DBColumn_Championship_idRule_Types_6(), 4);
            row.SetInt(DBColumn_Championship_iSeason_3(), static_cast<int32_t>(season));
            rows.push_back(std::move(row));
        }
        if (twoLegs && !secondLeg) {
            secondLeg = true;
        } else {
            ties = static_cast<uint8_t>(ties / 2);
            secondLeg = false;
            ++day;
        }
    }
    // All of the play-off's rows or none.
    return RunManagerTransaction(m_pDatabase, [&]() {
        CQueryContext context;
        for (const CDBRow& row : rows) {
            if (!CQuery::Insert(DBTable_Calendar(), m_pDatabase, row, context, true, nullptr)) {
                KR_WARN_QUERY_FAILED(DBTable_Calendar());
                return false;
            }
        }
        return true;
    });
}

bool CManagerChampionship::GetCurrentCampaignId(int32_t* id) const {
    if (!KR_CHECK_OUTPUT(id)) return false;
    const CManagerCampaign* campaign = m_pManagers ? m_pManagers->GetManagerCampaign() : nullptr;
    if (!ManagerCheck(campaign != nullptr, "No campaign manager", __FILE__, __LINE__)) return false;
    CDBRow row(DBColumnCount_Campaign_Listing);
    if (!campaign->LoadCurrentCampaign(&row)) return false;
    *id = row.GetInt(DBColumn_ID_0());
    return true;
}

bool CManagerChampionship::MarkCampaignEndOfPeriod() {
    CManagerCampaign* campaign = m_pManagers ? m_pManagers->GetManagerCampaign() : nullptr;
    if (!ManagerCheck(campaign != nullptr, "No campaign manager", __FILE__, __LINE__)) return false;
    campaign->SetEndOfPeriod(true);
    int32_t period = 0;
    if (!CQuery::SelectIntById(DBTable_SavedGameInfo(), m_pDatabase, DBColumn_Campaign_iCurrentPeriod_16(), 1,
                               &period)) {
        KR_WARN_QUERY_FAILED(DBTable_SavedGameInfo());
        return false;
    }
    campaign->SetLastPeriod(period == static_cast<int32_t>(campaign->GetNbPeriods()));
    return true;
}

// ---------------------------------------------------------------- rankings of the groups

bool CManagerChampionship::AddDivisionCash() {
    if (GetCurrentRuleType() != 1 || GetCurrentSeason() == 1) return true;
    CManagerTeam* teams = m_pManagers ? m_pManagers->GetManagerTeam() : nullptr;
    if (!ManagerCheck(teams != nullptr, "No team manager", __FILE__, __LINE__)) return false;
    CDBRow rules(DBColumnCount_Rule_Listing);
    if (!LoadCurrentRules(&rules)) return false;
    const int32_t groups = rules.GetInt(DBColumn_Championship_iNbGroups_8());
    std::vector<CDBRow> rankings;
    if (!KR_QUERY_ALL_ROWS(m_pDatabase,
                           " SELECT  *  FROM  Team_Rankings  WHERE  idRule_Types  =  1  AND  iSeason  =  " +
                               ToText(static_cast<int32_t>(GetCurrentSeason())) + "  ORDER  BY  iRanking  ASC ",
                           DBTable_Team_Rankings(), &rankings, DBColumnCount_Team_Rankings))
        return false;
    // Every division's cash or none.
    return RunManagerTransaction(m_pDatabase, [&]() {
        for (const CDBRow& row : rankings) {
            const int32_t team = row.GetInt(DBColumn_idTeam_Listing_1());
            const int64_t cash = static_cast<int64_t>(teams->GetTeamCash(team, m_pDatabase)) +
                                 static_cast<int64_t>(groups - row.GetInt(DBColumn_iGroup_4())) * 200000;
            if (!teams->SetTeamCash(team, m_pDatabase, static_cast<int>(cash))) return false;
        }
        return true;
    });
}

bool CManagerChampionship::RegenerateRankings() {
    const CDatabaseSet* set = GetServices().m_pDatabaseSet;
    CDatabase* database = set ? set->GetUser(CDatabaseSet::USER_CHAMPIONSHIP) : nullptr;
    const CManagerTeam* teams = m_pManagers ? m_pManagers->GetManagerTeam() : nullptr;
    if (!KR_CHECK_LOADED(database)) return false;
    if (!ManagerCheck(teams != nullptr, "No team manager", __FILE__, __LINE__)) return false;
    std::vector<CDBRow> matches;
    if (!GetMatches(1, 0, 0, -1, &matches)) return false;
    std::map<int32_t, std::set<int32_t>> groups;
    for (const CDBRow& match : matches) {
        std::set<int32_t>& group = groups[match.GetInt(DBColumn_Championship_iGroup_5())];
        group.insert(match.GetInt(DBColumn_idTeam_Listing_Home_2()));
        group.insert(match.GetInt(DBColumn_idTeam_Listing_Away_1()));
    }
    const int32_t ruleType = GetCurrentRuleType();
    // Rows that exist already are kept, never doubled.
    std::set<std::pair<int32_t, int32_t>> existing;
    {
        Sdk::CDatabaseQuery query(database, " SELECT  idTeam_Listing ,  iGroup  FROM  Team_Rankings  WHERE  "
                                            "iSeason  =  1  AND  idRule_Types  =  " + ToText(ruleType));
        if (!query.IsOpen()) {
            KR_WARN_QUERY_FAILED(DBTable_Team_Rankings());
            return false;
        }
        while (query.Step()) {
            int32_t team = 0, group = 0;
            query.GetColumnInt(0, team);
            query.GetColumnInt(1, group);
            existing.insert({team, group});
        }
    }
    return RunManagerTransaction(database, [&]() {
        CDBRow row(DBColumnCount_Team_Rankings);
        row.SetInt(DBColumn_iSeason_3(), 1);
        row.SetInt(DBColumn_idRule_Types_2(), ruleType);
        for (const auto& [group, ids] : groups) {
            for (const int32_t team : ids) {
                if (team == 0 || existing.count({team, group})) continue;
                row.SetInt(DBColumn_iGroup_4(), group);
                row.SetInt(DBColumn_idTeam_Listing_1(), team);
                row.SetInt(DBColumn_iTeamValue_10(), static_cast<int32_t>(teams->GetTeamValue(team, database)));
                if (!CQuery::InsertRow(DBTable_Team_Rankings(), database, row, true, nullptr)) return false;
            }
        }
        database->ExecuteDML(" DELETE  FROM  Team_Rankings  WHERE  idTeam_Listing  =  0 ");
        return true;
    });
}

// ---------------------------------------------------------------- queries

bool CManagerChampionship::GetMatchesOfDay(std::vector<CDBRow>* list) const {
    if (!KR_CHECK_OUTPUT(list) || !KR_CHECK_LOADED_WITH(m_pDatabase, "No championship loaded")) return false;
    return KR_QUERY_ALL_ROWS(m_pDatabase,
                             " SELECT  *  FROM  Calendar  WHERE  Championship_iDay  =  " +
                                 ToText(static_cast<int32_t>(GetCurrentDay())) + "  AND  Championship_iSeason  =  " +
                                 ToText(static_cast<int32_t>(GetCurrentSeason())) +
                                 "  AND  Championship_idRule_Types  =  " + ToText(GetCurrentRuleType()) +
                                 "  AND  bPlayed  =  0 ",
                             DBTable_Calendar(), list, DBColumnCount_Calendar);
}

bool CManagerChampionship::GetMatches(uint32_t season, uint8_t day, uint8_t group, int32_t ruleType,
                                      std::vector<CDBRow>* list) const {
    if (!KR_CHECK_OUTPUT(list) || !KR_CHECK_LOADED_WITH(m_pDatabase, "No championship loaded")) return false;
    std::string statement =
        " SELECT  *  FROM  Calendar  WHERE  Championship_iSeason  =  " + ToText(static_cast<int32_t>(season));
    if (day != 0) statement += "  AND  Championship_iDay  =  " + ToText(static_cast<int32_t>(day));
    if (group != 0) statement += "  AND  Championship_iGroup  =  " + ToText(static_cast<int32_t>(group));
    if (ruleType != -1) statement += "  AND  Championship_idRule_Types  =  " + ToText(ruleType);
    return KR_QUERY_ALL_ROWS(m_pDatabase, statement, DBTable_Calendar(), list, DBColumnCount_Calendar);
}

bool CManagerChampionship::GetTeamsOfGroup(uint8_t group, std::vector<CDBRow>* list) const {
    if (!KR_CHECK_OUTPUT(list) || !KR_CHECK_LOADED_WITH(m_pDatabase, "No championship loaded")) return false;
    return KR_QUERY_ALL_ROWS(m_pDatabase,
                             " SELECT  *  FROM  Team_Listing  WHERE  ID  IN  ( SELECT  Team_Rankings.idTeam_Listing  "
                             "FROM  Team_Rankings  WHERE  Team_Rankings.idRule_Types  =  " +
                                 ToText(GetCurrentRuleType()) + "  AND  Team_Rankings.iSeason  =  " +
                                 ToText(static_cast<int32_t>(GetCurrentSeason())) + "  AND  iGroup  =  " +
                                 ToText(static_cast<int32_t>(group)) + " ) ",
                             DBTable_Team_Listing(), list, DBColumnCount_Team_Listing);
}

bool CManagerChampionship::GetRacesOfRankedTeams(std::vector<CDBRow>* list) const {
    if (!KR_CHECK_OUTPUT(list)) return false;
    if (!IsManagerDatabaseLoaded(m_pDatabase)) {
        KR_WARN_QUERY_FAILED(DBTable_Races());
        return false;
    }
    return KR_QUERY_ALL_ROWS(m_pDatabase,
                             " SELECT  *  FROM  Races  WHERE  ID  IN  ( SELECT  DISTINCT  Team_Listing.idRaces  FROM  "
                             "Team_Listing  WHERE  Team_Listing.ID  IN  ( SELECT  DISTINCT  "
                             "Team_Rankings.idTeam_Listing  FROM  Team_Rankings ) ) ",
                             DBTable_Races(), list, DBColumnCount_Races);
}

bool CManagerChampionship::GetTrophies(std::vector<CDBRow>* list, int32_t teamId) const {
    if (!KR_CHECK_OUTPUT(list) || !KR_CHECK_LOADED_WITH(m_pDatabase, "No championship loaded")) return false;
    std::string statement = " SELECT  *  FROM  Trophy_Listing ";
    if (teamId != 0) statement += " WHERE  Trophy_Listing.idTeam_Listing  =  " + ToText(teamId);
    statement += "  ORDER  BY  iSeason  ASC ,  ID  ASC ";
    return KR_QUERY_ALL_ROWS(m_pDatabase, statement, DBTable_Trophy_Listing(), list, DBColumnCount_Trophy_Listing);
}

bool CManagerChampionship::GetTrophyMatchTeams(std::vector<CDBRow>* list) const {
    if (!KR_CHECK_OUTPUT(list) || !KR_CHECK_LOADED_WITH(m_pDatabase, "Championship not loaded")) return false;
    return KR_QUERY_ALL_ROWS(m_pDatabase,
                             " SELECT  DISTINCT  Team_Listing.*  FROM  Team_Listing ,  ( SELECT  "
                             "Calendar.idTeam_Listing_Home  AS  HOMETEAMS ,  Calendar.idTeam_Listing_Away  AS  "
                             "AWAYTEAMS  FROM  Calendar  WHERE  Calendar.ID  IN  ( SELECT  Trophy_Listing.idCalendar  "
                             "FROM  Trophy_Listing ) )  WHERE  Team_Listing.ID  =  HOMETEAMS  OR  Team_Listing.ID  =  "
                             "AWAYTEAMS ",
                             DBTable_Team_Listing(), list, DBColumnCount_Team_Listing);
}

} // namespace KR
