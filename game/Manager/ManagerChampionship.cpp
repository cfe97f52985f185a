#include "game/Manager/ManagerChampionship.h"

#include "game/DB/DBRow.h"
#include "game/DB/Database.h"
#include "game/DB/DatabaseSet.h"
#include "game/DB/DatabaseUser.h"
#include "game/DB/Schema.h"
#include "game/Manager/ManagerRows.h"

namespace KR {

CManagerChampionship::CManagerChampionship() = default;
CManagerChampionship::~CManagerChampionship() = default;

bool CManagerChampionship::Init(const Sdk::CDataTree* /*node*/) {
    const CDatabaseSet* set = GetServices().m_pDatabaseSet;
    m_pDatabase = set ? set->GetUser(CDatabaseSet::USER_CHAMPIONSHIP) : nullptr;
    return true;
}

void CManagerChampionship::Release() { m_pDatabase = nullptr; }

bool CManagerChampionship::Step(float /*frameTime*/) { return true; }

bool CManagerChampionship::IsLoaded() const { return m_pDatabase && m_pDatabase->GetHandle() != nullptr; }

bool CManagerChampionship::LoadCurrentRules(CDBRow* row) const {
    if (!KR_CHECK_OUTPUT(row) || !KR_CHECK_LOADED_WITH(m_pDatabase, "No championship loaded")) return false;
    Sdk::CDatabaseQuery query(m_pDatabase, " SELECT  *  FROM  Rule_Listing  LIMIT  1 ");
    if (!query.IsOpen() || !CQuery::FetchRow(query, row)) {
        KR_WARN_QUERY_FAILED(DBTable_Rule_Listing());
        return false;
    }
    return true;
}

void AddToPlayerStatistic(CDBRow& record, const CDBColumn& column, int32_t amount) {
    if (record.HasPosition(column.GetIndex())) record.SetInt(column, record.GetInt(column) + amount);
    const CDBColumn played = DBColumn_iMatchPlayed_2();
    if (record.HasPosition(played.GetIndex())) record.SetInt(played, 1);
}

} // namespace KR
