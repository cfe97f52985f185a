// The championship manager's copy of the default computer tactics for a new team.

#include <map>

#include "game/DB/DatabaseSet.h"
#include "game/DB/Schema.h"
#include "game/Manager/ManagerChampionship.h"
#include "game/Manager/ManagerRows.h"
#include "game/Manager/ManagerShared.h"
#include "Sdk/Common/Log.h"

namespace KR {

bool CManagerChampionship::PopulateNewTactics(CDatabase* target, const int& teamId) {
    Sdk::CLog* log = GetServices().m_pLog;
    Sdk::CLogBlock block(log, "Populate new tactics");
    if (!IsManagerDatabaseLoaded(target)) return false;
    const CDatabaseSet* set = GetServices().m_pDatabaseSet;
    CDatabase* main = set ? set->GetMain() : nullptr;
    if (!KR_CHECK_LOADED(main)) return false;
    SDK_LOG(log).WriteLine("Get default tactics and positions");

    std::vector<CDBRow> tactics;
    if (!KR_QUERY_ALL_ROWS(main, " SELECT  *  FROM  AI_Tactics", DBTable_AI_Tactics(), &tactics,
                           DBColumnCount_AI_Tactics))
        return false;
    for (CDBRow& tactic : tactics) tactic.SetInt(DBColumn_idTeam_Listing_2(), teamId);
    std::vector<CDBRow> positionRows;
    if (!KR_QUERY_ALL_ROWS(main, " SELECT  *  FROM  AI_Positions", DBTable_AI_Positions(), &positionRows,
                           DBColumnCount_AI_Positions))
        return false;
    std::map<int32_t, std::vector<CDBRow>> positions;
    for (CDBRow& row : positionRows) positions[row.GetInt(DBColumn_idAI_Tactics_1())].push_back(std::move(row));

    // The whole set or nothing: a failed insert leaves the target as it was.
    return RunManagerTransaction(target, [&]() {
        CQueryContext context;
        for (const CDBRow& tactic : tactics) {
            int32_t newId = 0;
            if (!CQuery::Insert(DBTable_AI_Tactics(), target, tactic, context, true, &newId)) {
                KR_WARN_QUERY_FAILED(DBTable_AI_Tactics());
                return false;
            }
            const auto it = positions.find(tactic.GetInt(DBColumn_ID_0()));
            if (it == positions.end()) continue;
            for (CDBRow position : it->second) {
                position.SetInt(DBColumn_idAI_Tactics_1(), newId);
                if (!CQuery::Insert(DBTable_AI_Positions(), target, position, context, true, nullptr)) {
                    KR_WARN_QUERY_FAILED(DBTable_AI_Positions());
                    return false;
                }
            }
        }
        return true;
    });
}

} // namespace KR
