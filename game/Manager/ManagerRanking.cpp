#include "game/Manager/ManagerRanking.h"

#include "game/DB/Schema.h"
#include "game/Manager/ManagerChampionship.h"
#include "game/Manager/ManagerRows.h"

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
