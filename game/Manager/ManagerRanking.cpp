#include "game/Manager/ManagerRanking.h"

#include <algorithm>

#include "game/DB/Schema.h"
#include "game/Manager/ManagerChampionship.h"
#include "game/Manager/ManagerRows.h"
#include "game/Manager/ManagerShared.h"

namespace KR {

CManagerRanking::CManagerRanking() = default;
CManagerRanking::~CManagerRanking() = default;

bool CManagerRanking::Init(const Sdk::CDataTree* /*node*/) { return true; }
void CManagerRanking::Release() {}

bool CManagerRanking::GetTeamRanking(const int& teamId, CDatabase* database, int32_t ruleType, int32_t season,
                                     CDBRow* row) const {
    if (!KR_CHECK_OUTPUT(row) || !KR_CHECK_LOADED(database)) return false;
    std::string statement = " SELECT  *  FROM  Team_Rankings  WHERE  idTeam_Listing  =  " + ToText(int32_t(teamId)) +
                            "  AND  idRule_Types  =  " + ToText(ruleType);
    statement += season != 0 ? "  AND  iSeason  =  " + ToText(season) + " " : "  ORDER  BY  iSeason  DESC  LIMIT  1 ";
    {
        Sdk::CDatabaseQuery query(database, statement);
        if (!query.IsOpen()) {
            KR_WARN_QUERY_FAILED(DBTable_Team_Rankings());
            return false;
        }
        if (CQuery::FetchRow(query, row)) return true;
    }
    // No standing yet: the championship's database gets one.
    const bool championship = m_pChampionship && m_pChampionship->IsLoaded() && m_pChampionship->GetDatabase() == database;
    if (!championship) return true;
    row->SetInt(DBColumn_idTeam_Listing_1(), teamId);
    row->SetInt(DBColumn_idRule_Types_2(), ruleType);
    row->SetInt(DBColumn_iSeason_3(), season);
    int32_t id = 0;
    if (!CQuery::InsertRow(DBTable_Team_Rankings(), database, *row, true, &id)) {
        KR_WARN_QUERY_FAILED(DBTable_Team_Rankings());
        return false;
    }
    row->SetInt(DBColumn_ID_0(), id);
    return true;
}

bool CManagerRanking::SaveTeamRanking(const CDBRow& row, CDatabase* database) const {
    if (!KR_CHECK_LOADED(database)) return false;
    CQueryContext context;
    if (CQuery::UpdateRow(DBTABLE_Team_Rankings, database, row, DBColumn_ID_0(), context)) return true;
    KR_WARN_QUERY_FAILED(DBTable_Team_Rankings(), row.GetInt(DBColumn_ID_0()));
    return false;
}

} // namespace KR

namespace KR {

// ---------------------------------------------------------------- results

bool CManagerRanking::AddMatchResult(const int& teamId, CDatabase* database, int32_t ruleType, int32_t season,
                                     uint8_t points, const CDBColumn& resultColumn) const {
    if (!KR_CHECK_LOADED(database)) return false;
    const std::string result = resultColumn.GetName();
    // Only the three result columns are counted.
    if (result != "iWins" && result != "iDraws" && result != "iLosses") {
        SDK_WARNING("Unknown column " + result);
        return false;
    }
    const std::string statement = " UPDATE  Team_Rankings  SET " + result + "  =  " + result + "  +  1 ,  iPoints  =  " +
                                  "iPoints  +  " + ToText(points) + "  WHERE  idTeam_Listing  =  " +
                                  ToText(int32_t(teamId)) + "  AND  iSeason  =  " + ToText(season) +
                                  "  AND  idRule_Types  =  " + ToText(ruleType) + " ";
    if (database->ExecuteDML(statement)) return true;
    KR_WARN_QUERY_FAILED(DBTable_Team_Rankings());
    return false;
}

bool CManagerRanking::AddWin(const int& teamId, CDatabase* database, int32_t ruleType, int32_t season,
                             uint8_t points) const {
    return AddMatchResult(teamId, database, ruleType, season, points, DBColumn_iWins_7());
}

bool CManagerRanking::AddDraw(const int& teamId, CDatabase* database, int32_t ruleType, int32_t season,
                              uint8_t points) const {
    return AddMatchResult(teamId, database, ruleType, season, points, DBColumn_iDraws_8());
}

bool CManagerRanking::AddLoss(const int& teamId, CDatabase* database, int32_t ruleType, int32_t season,
                              uint8_t points) const {
    return AddMatchResult(teamId, database, ruleType, season, points, DBColumn_iLosses_9());
}

uint8_t CManagerRanking::GetTeamGroup(const int& teamId, CDatabase* database, int32_t ruleType,
                                      int32_t season) const {
    CDBRowTeamRankings row;
    if (!GetTeamRanking(teamId, database, ruleType, season, &row)) return 0;
    return static_cast<uint8_t>(row.GetInt(DBColumn_iGroup_4()));
}

uint8_t CManagerRanking::GetTeamPosition(const int& teamId, CDatabase* database, int32_t ruleType,
                                         int32_t season) const {
    CDBRowTeamRankings row;
    if (!GetTeamRanking(teamId, database, ruleType, season, &row)) return 0;
    return static_cast<uint8_t>(row.GetInt(DBColumn_iRanking_6()));
}

// -------------------------------------------------------------- positions

bool CManagerRanking::UpdateGroupRanking(int32_t group) const {
    const int32_t ruleType = m_pChampionship ? m_pChampionship->GetCurrentRuleType() : -1;
    return UpdateGroupRankingOfRuleType(group, ruleType);
}

bool CManagerRanking::UpdateGroupRankingOfRuleType(int32_t group, int32_t ruleType) const {
    CDatabase* database = m_pChampionship ? m_pChampionship->GetDatabase() : nullptr;
    if (!KR_CHECK_LOADED_WITH(database, "No championship loaded")) return false;
    const int32_t season = static_cast<int32_t>(m_pChampionship->GetCurrentSeason());
    const std::string statement = " SELECT  *  FROM  Team_Rankings  WHERE  idRule_Types  =  " + ToText(ruleType) +
                                  "  AND  iSeason  =  " + ToText(season) + "  AND  iGroup  =  " + ToText(group) +
                                  "  ORDER  BY  iPoints  DESC ,  iWins  DESC ,  iDraws  DESC ,  iLosses  ASC ,  "
                                  "iTeamValue  DESC ";
    // The order is read in full before any position is written, and the
    // positions are written together: a failure leaves the group as it was.
    std::vector<int32_t> ids;
    {
        Sdk::CDatabaseQuery query(database, statement);
        if (!query.IsOpen()) {
            KR_WARN_QUERY_FAILED(DBTable_Team_Rankings());
            return false;
        }
        while (query.Step()) {
            int32_t id = 0;
            query.GetColumnInt(0, id);
            ids.push_back(id);
        }
    }
    return RunManagerTransaction(database, [&] {
        uint8_t position = 1;
        for (int32_t id : ids) {
            if (!CQuery::Update(DBTable_Team_Rankings(), database, DBColumn_iRanking_6(), id, position)) {
                KR_WARN_QUERY_FAILED(DBTable_Team_Rankings(), id);
                return false;
            }
            ++position;
        }
        return true;
    });
}

// ---------------------------------------------------------------- queries

namespace {

std::string RankingGroupCondition(int32_t ruleType, int32_t season, int32_t group) {
    std::string text = "  WHERE  idRule_Types  =  " + ToText(ruleType) + "  AND  iSeason  =  " + ToText(season);
    if (group != 0) text += "  AND  iGroup  =  " + ToText(group);
    return text + "  ORDER  BY  iRanking  ASC ";
}

} // namespace

bool CManagerRanking::GetGroupRankings(CDatabase* database, int32_t ruleType, int32_t season, int32_t group,
                                       std::vector<CDBRow>* rows) const {
    if (!KR_CHECK_OUTPUT(rows) || !KR_CHECK_LOADED(database)) return false;
    // A statement that cannot be prepared reads as an empty group.
    Sdk::CDatabaseQuery query(database, " SELECT  *  FROM  Team_Rankings " + RankingGroupCondition(ruleType, season, group));
    if (query.IsOpen()) FetchAllRows(query, rows, DBColumnCount_Team_Rankings);
    return true;
}

bool CManagerRanking::GetGroupTeamRows(CDatabase* database, int32_t ruleType, int32_t season, int32_t group,
                                       std::vector<CDBRow>* rows) const {
    if (!KR_CHECK_OUTPUT(rows) || !KR_CHECK_LOADED(database)) return false;
    Sdk::CDatabaseQuery query(database, " SELECT Team_Listing.* FROM  Team_Listing  INNER  JOIN  Team_Rankings  ON  "
                                        "idTeam_Listing  =  Team_Listing.ID " +
                                            RankingGroupCondition(ruleType, season, group));
    if (query.IsOpen()) FetchAllRows(query, rows, DBColumnCount_Team_Listing);
    return true;
}

bool CManagerRanking::GetGroupTeamIds(CDatabase* database, int32_t ruleType, int32_t season, int32_t group,
                                      std::vector<int32_t>* teamIds) const {
    if (!KR_CHECK_OUTPUT(teamIds)) return false;
    std::vector<CDBRow> rows;
    if (!GetGroupTeamRows(database, ruleType, season, group, &rows)) return false;
    for (const CDBRow& row : rows) teamIds->push_back(row.GetInt(DBColumn_ID_0()));
    return true;
}

bool CManagerRanking::GetSeasonRankings(CDatabase* database, int32_t season, std::vector<CDBRow>* rows) const {
    if (!KR_CHECK_OUTPUT(rows) || !KR_CHECK_LOADED(database)) return false;
    return KR_QUERY_ALL_ROWS(database,
                             " SELECT  *  FROM  Team_Rankings  WHERE  iSeason  =  " + ToText(season) +
                                 "  ORDER  BY  iRanking  ASC ",
                             DBTable_Team_Rankings(), rows, DBColumnCount_Team_Rankings);
}

bool CManagerRanking::GetRankedTeams(CDatabase* database, int32_t season, std::vector<int32_t>* teamIds) const {
    if (!KR_CHECK_OUTPUT(teamIds) || !KR_CHECK_LOADED(database)) return false;
    Sdk::CDatabaseQuery query(database, " SELECT  idTeam_Listing  FROM  Team_Rankings  WHERE  iSeason  =  " +
                                            ToText(season) +
                                            "  ORDER  BY  idRule_Types  DESC ,  iPoints  DESC ,  iWins  DESC ,  "
                                            "iDraws  DESC ,  iLosses  ASC ");
    if (!query.IsOpen()) {
        KR_WARN_QUERY_FAILED(DBTable_Team_Rankings());
        return false;
    }
    while (CQuery::Step(query)) {
        int32_t id = 0;
        query.GetColumnInt(0, id);
        if (std::find(teamIds->begin(), teamIds->end(), id) == teamIds->end()) teamIds->push_back(id);
    }
    return true;
}

bool CManagerRanking::GetTeamRankingsOfSeason(const int& teamId, CDatabase* database, int32_t season,
                                              std::vector<CDBRow>* rows) const {
    if (!KR_CHECK_OUTPUT(rows) || !KR_CHECK_LOADED(database)) return false;
    return KR_QUERY_ALL_ROWS(database,
                             " SELECT  *  FROM  Team_Rankings  WHERE  idTeam_Listing  =  " + ToText(int32_t(teamId)) +
                                 "  AND  iSeason  =  " + ToText(season) + " ",
                             DBTable_Team_Rankings(), rows, DBColumnCount_Team_Rankings);
}

bool CManagerRanking::FindTeamRankingOfRuleType(const int& teamId, CDatabase* database, int32_t ruleType,
                                                int32_t season, CDBRow* row) const {
    if (!IsManagerDatabaseLoaded(database) || season == 0) return false;
    std::vector<CDBRow> rows;
    if (!GetTeamRankingsOfSeason(teamId, database, season, &rows)) return false;
    // A grand slam's final standing is its play-off's.
    const int32_t wanted = ruleType == 3 ? 4 : ruleType;
    for (const CDBRow& candidate : rows) {
        if (candidate.GetInt(DBColumn_idRule_Types_2()) != wanted) continue;
        if (row) row->CopyFirstValues(candidate, candidate.size());
        break;
    }
    return true;
}

bool CManagerRanking::GetLastTeamRanking(const int& teamId, CDatabase* database, CDBRow* row) const {
    if (!KR_CHECK_OUTPUT(row) || !KR_CHECK_LOADED(database)) return false;
    Sdk::CDatabaseQuery query(database, " SELECT  *  FROM  Team_Rankings  WHERE  idTeam_Listing  =  " +
                                            ToText(int32_t(teamId)) + "  ORDER  BY  ID  DESC  LIMIT  1 ");
    if (!query.IsOpen()) {
        KR_WARN_QUERY_FAILED(DBTable_Team_Rankings());
        return false;
    }
    CQuery::FetchRow(query, row);
    return true;
}

} // namespace KR
