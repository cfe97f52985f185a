// The championship manager's small queries for the menus and the story
// (a match, a team's last match, the saved match, the points of a win, the
// user's opponent of the day, the contract and negotiation switches) and the
// lookups of the current match day.

#include "game/DB/Schema.h"
#include "game/Manager/Manager.h"
#include "game/Manager/ManagerChampionship.h"
#include "game/Manager/ManagerMatch.h"
#include "game/Manager/ManagerRanking.h"
#include "game/Manager/ManagerRows.h"
#include "game/Manager/ManagerShared.h"
#include "game/Manager/MatchManagerTuning.h"

namespace KR {

// ---------------------------------------------------------------- match day

bool CManagerChampionship::GetTeamMatchOfDay(int32_t team, CDBRow* row) const {
    if (!KR_CHECK_OUTPUT(row) || !KR_CHECK_LOADED_WITH(m_pDatabase, "No championship loaded")) return false;
    const std::string statement =
        " SELECT  *  FROM  Calendar  WHERE  ( idTeam_Listing_Away  =  " + ToText(team) +
        "  OR  idTeam_Listing_Home  =  " + ToText(team) + " )  AND  Championship_iDay  =  " + ToText(GetCurrentDay()) +
        "  AND  Championship_iSeason  =  " + ToText(static_cast<int32_t>(GetCurrentSeason())) +
        "  AND  Championship_idRule_Types  =  " + ToText(GetCurrentRuleType()) +
        "  AND  bPlayed  =  0  ORDER  BY  Playoff_bAwayGame  ASC  LIMIT  1 ";
    Sdk::CDatabaseQuery query(m_pDatabase, statement);
    if (!query.IsOpen()) {
        KR_WARN_QUERY_FAILED(DBTable_Calendar());
        return false;
    }
    return CQuery::FetchRow(query, row);
}

bool CManagerChampionship::FindIdleTeamOfGroup(uint8_t group, int32_t* team) const {
    if (!KR_CHECK_OUTPUT(team) || !KR_CHECK_LOADED_WITH(m_pDatabase, "No championship loaded")) return false;
    const std::string season = ToText(static_cast<int32_t>(GetCurrentSeason()));
    const std::string ruleType = ToText(GetCurrentRuleType());
    const std::string day = ToText(GetCurrentDay());
    const std::string today = " FROM  Calendar  WHERE  Championship_iSeason  =  " + season +
                              "  AND  Championship_iDay  =  " + day + "  AND  Championship_iGroup  =  " +
                              ToText(group) + "  AND  Championship_idRule_Types  =  " + ruleType + " ) ";
    const std::string statement =
        " SELECT  Team_Listing.ID  FROM  Team_Listing  WHERE  Team_Listing.ID  IN  ( SELECT  "
        "Team_Rankings.idTeam_Listing  FROM  Team_Rankings  WHERE  Team_Rankings.iSeason  =  " +
        season + "  AND  Team_Rankings.iGroup  =  " + ToText(group) + "  AND  Team_Rankings.idRule_Types  =  " +
        ruleType + " )  AND  Team_Listing.ID  NOT  IN  ( SELECT  DISTINCT  idTeam_Listing_Away " + today +
        " AND  Team_Listing.ID  NOT  IN  ( SELECT  DISTINCT  idTeam_Listing_Home " + today;
    Sdk::CDatabaseQuery query(m_pDatabase, statement);
    if (query.IsOpen() && query.Step()) {
        query.GetColumnInt(0, *team);
        return true;
    }
    KR_WARN_QUERY_FAILED(DBTable_Team_Listing());
    return false;
}

bool CManagerChampionship::UpdateCalendarRow(const CDBRow& row) const {
    if (!KR_CHECK_LOADED_WITH(m_pDatabase, "No championship loaded")) return false;
    CQueryContext context;
    if (CQuery::UpdateRow(DBTABLE_Calendar, m_pDatabase, row, DBColumn_ID_0(), context)) return true;
    KR_WARN_QUERY_FAILED(DBTable_Calendar(), row.GetInt(DBColumn_ID_0()));
    return false;
}

// ---------------------------------------------------------------- menus and story

bool CManagerChampionship::GetMatch(int32_t id, CDBRow* row) const {
    if (!KR_CHECK_OUTPUT(row) || !KR_CHECK_LOADED_WITH(m_pDatabase, "No championship loaded")) return false;
    if (CQuery::SelectById(DBTable_Calendar(), m_pDatabase, id, row)) return true;
    KR_WARN_QUERY_FAILED(DBTable_Calendar(), id);
    return false;
}

bool CManagerChampionship::GetLastMatchOfTeam(int32_t team, int32_t ruleType, CDBRow* row) const {
    if (!KR_CHECK_OUTPUT(row) || !KR_CHECK_LOADED(m_pDatabase)) return false;
    // The latest season first: a trophy names the match of its own season.
    Sdk::CDatabaseQuery query(m_pDatabase, " SELECT  *  FROM  Calendar  WHERE  Championship_idRule_Types  =  " +
                                               ToText(ruleType) + "  AND  ( idTeam_Listing_Home  =  " +
                                               ToText(team) + "  OR  idTeam_Listing_Away  =  " + ToText(team) +
                                               " )  ORDER  BY  Championship_iSeason  DESC ,  Championship_iDay  "
                                               "DESC ,  ID  DESC  LIMIT  1 ");
    if (query.IsOpen() && CQuery::FetchRow(query, row)) return true;
    KR_WARN_QUERY_FAILED(DBTable_Calendar());
    return false;
}

bool CManagerChampionship::HasSavedMatch() const {
    if (!KR_CHECK_LOADED_WITH(m_pDatabase, "Championship not loaded")) return false;
    Sdk::CDatabaseQuery query(m_pDatabase, " SELECT  1  FROM  SavedGameInfo  WHERE  Match_strSave  <>  ''  AND  "
                                           "Match_strSave  <>  0 ");
    if (!query.IsOpen()) {
        KR_WARN_QUERY_FAILED(DBTable_SavedGameInfo());
        return false;
    }
    int32_t value = 0;
    return query.Step() && query.GetColumnInt(0, value) && value == 1;
}

bool CManagerChampionship::ClearSavedMatch() const {
    if (!KR_CHECK_LOADED_WITH(m_pDatabase, "Championship not loaded")) return false;
    if (!m_pDatabase->ExecuteDML(" UPDATE  SavedGameInfo  SET  Match_strSave  =  '' ")) {
        KR_WARN_QUERY_FAILED(DBTable_SavedGameInfo());
        return false;
    }
    const CManagerMatch* match = m_pManagers ? m_pManagers->GetManagerMatch() : nullptr;
    return match && match->ClearMatchTeams(m_pDatabase);
}

namespace {

// The team's position in the rankings of that kind and season; 0 when it has
// none (nothing is created for an unranked team).
int32_t ReadChampionshipTeamPosition(CDatabase* database, int32_t team, int32_t ruleType, uint32_t season) {
    Sdk::CDatabaseQuery query(database, " SELECT  iRanking  FROM  Team_Rankings  WHERE  idTeam_Listing  =  " +
                                            ToText(team) + "  AND  idRule_Types  =  " + ToText(ruleType) +
                                            "  AND  iSeason  =  " + ToText(static_cast<int32_t>(season)) +
                                            "  LIMIT  1 ");
    int32_t position = 0;
    if (query.IsOpen() && query.Step()) query.GetColumnInt(0, position);
    return position;
}

} // namespace

uint8_t CManagerChampionship::GetWinPointsAgainst(const CDBRow& opponent) const {
    if (!KR_CHECK_LOADED_WITH(m_pDatabase, "Championship not loaded")) return 0;
    CDBRow team(DBColumnCount_Team_Listing);
    if (!LoadCurrentChampionship(&team)) return 0;
    const int32_t kind = GetCurrentRuleType();
    const uint32_t season = GetCurrentSeason();
    const int32_t mine = ReadChampionshipTeamPosition(m_pDatabase, team.GetInt(DBColumn_ID_0()), kind, season);
    const int32_t theirs = ReadChampionshipTeamPosition(m_pDatabase, opponent.GetInt(DBColumn_ID_0()), kind, season);
    if (GetCurrentDay() != 1 && (mine == 0 || theirs == 0)) return 0;
    const CManagerMatch* match = m_pManagers ? m_pManagers->GetManagerMatch() : nullptr;
    const CMatchDebriefingTuning* debriefing = match ? match->GetDebriefingSettings() : nullptr;
    uint8_t points = debriefing ? debriefing->m_uPointsWin : 0;
    if (theirs < mine) ++points;
    if (team.GetInt(DBColumn_iValue_7()) < opponent.GetInt(DBColumn_iValue_7())) ++points;
    return points;
}

bool CManagerChampionship::ChangeOpponentOfDay(int32_t teamId) const {
    if (!KR_CHECK_LOADED_WITH(m_pDatabase, "Championship not loaded")) return false;
    CDBRow user(DBColumnCount_Team_Listing);
    if (!LoadCurrentChampionship(&user)) return false;
    const int32_t userId = user.GetInt(DBColumn_ID_0());
    const CManagerRanking* ranking = m_pManagers ? m_pManagers->GetManagerRanking() : nullptr;
    if (!ranking) return false;
    const uint8_t group =
        ranking->GetTeamGroup(userId, m_pDatabase, GetCurrentRuleType(), static_cast<int32_t>(GetCurrentSeason()));
    CDBRow mine(DBColumnCount_Calendar);
    if (!GetTeamMatchOfDay(userId, &mine) || mine.GetInt(DBColumn_idTeam_Listing_Home_2()) != userId) return false;
    int32_t idle = 0;
    if (!FindIdleTeamOfGroup(group, &idle)) return false;
    if (teamId == idle) {
        mine.SetInt(DBColumn_idTeam_Listing_Away_1(), idle);
        return UpdateCalendarRow(mine);
    }
    mine.SetInt(DBColumn_idTeam_Listing_Away_1(), teamId);
    CDBRow theirs(DBColumnCount_Calendar);
    if (!GetTeamMatchOfDay(teamId, &theirs)) return false;
    if (theirs.GetInt(DBColumn_idTeam_Listing_Home_2()) == teamId)
        theirs.SetInt(DBColumn_idTeam_Listing_Home_2(), idle);
    else
        theirs.SetInt(DBColumn_idTeam_Listing_Away_1(), idle);
    // Both matches or neither: a team never plays twice on one day.
    return RunManagerTransaction(m_pDatabase, [&]() { return UpdateCalendarRow(theirs) && UpdateCalendarRow(mine); });
}

bool CManagerChampionship::AreContractsEnabled() const {
    if (!KR_CHECK_LOADED_WITH(m_pDatabase, "No championship loaded")) return false;
    CDBRow rules(DBColumnCount_Rule_Listing);
    return LoadCurrentRules(&rules) && rules.GetInt(DBColumn_bContracts_43()) != 0;
}

bool CManagerChampionship::IsNegotiationEnabled() const {
    if (!KR_CHECK_LOADED_WITH(m_pDatabase, "No championship loaded")) return false;
    CDBRow rules(DBColumnCount_Rule_Listing);
    return LoadCurrentRules(&rules) && rules.GetInt(DBColumn_bNegociation_21()) != 0;
}

} // namespace KR
