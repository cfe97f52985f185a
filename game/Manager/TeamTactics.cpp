// The team manager's store of a match team's named AI tactics.

#include <utility>
#include <vector>

#include "Sdk/Common/Output.h"
#include "game/DB/Database.h"
#include "game/DB/Query.h"
#include "game/DB/Schema.h"
#include "game/Manager/ManagerMatch.h"
#include "game/Manager/ManagerRows.h"
#include "game/Manager/ManagerShared.h"
#include "game/Manager/ManagerTeam.h"

namespace KR {

bool CManagerTeam::SaveTeamTactics(CMatchTeam& team, CDatabase* database) {
    if (!KR_CHECK_LOADED(database)) return false;
    // The new tactic ID of each position row, written into the match team
    // once everything is stored.
    std::vector<std::pair<CDBRow*, int32_t>> moved;
    const bool stored = RunManagerTransaction(database, [&]() -> bool {
        if (!database->ExecuteDML(" DELETE  FROM  AI_Positions  WHERE  idAI_Tactics  IN  ( SELECT  ID  FROM  AI_Tactics  "
                                  "WHERE  strName  !=  '' ) ")) {
            KR_WARN_QUERY_FAILED(DBTable_AI_Positions());
            return false;
        }
        if (!database->ExecuteDML(" DELETE  FROM  AI_Tactics  WHERE  strName  !=  '' ")) {
            KR_WARN_QUERY_FAILED(DBTable_AI_Tactics());
            return false;
        }
        CQueryContext context;
        for (const CDBRow& held : team.m_aiTactics) {
            TDBRow<DBColumnCount_AI_Tactics> tactic(held);
            if (tactic.GetValueAsString(DBColumn_strName_5()).empty()) continue;
            int32_t newId = 0;
            if (!CQuery::Insert(DBTable_AI_Tactics(), database, tactic, context, true, &newId)) {
                KR_WARN_QUERY_FAILED(DBTable_AI_Tactics());
                return false;
            }
            const auto positions = team.m_mapAIPositions.find(held.GetInt(DBColumn_ID_0()));
            if (positions == team.m_mapAIPositions.end()) continue;
            for (CDBRow& heldPosition : positions->second) {
                TDBRow<DBColumnCount_AI_Positions> position(heldPosition);
                position.SetInt(DBColumn_idAI_Tactics_1(), newId);
                if (!CQuery::Insert(DBTable_AI_Positions(), database, position, context, true, nullptr)) {
                    KR_WARN_QUERY_FAILED(DBTable_AI_Positions());
                    return false;
                }
                moved.emplace_back(&heldPosition, newId);
            }
        }
        return true;
    });
    if (!stored) return false;
    for (const auto& [position, tacticId] : moved) position->SetInt(DBColumn_idAI_Tactics_1(), tacticId);
    return true;
}

} // namespace KR
