// Emptying a database's copies of the two match teams before new teams are
// copied in.

#include "game/DB/DatabaseUserFilter.h"
#include "game/Manager/ManagerMatch.h"
#include "game/Manager/ManagerRows.h"
#include "game/Manager/ManagerShared.h"

namespace KR {

bool CManagerMatch::ClearMatchTeams(CDatabase* database) const {
    if (!KR_CHECK_LOADED(database)) return false;
    TUserTableRuleList rules;
    CDatabaseUserTablesFilterMatchTeams().GetTables(rules, database);
    return RunManagerTransaction(database, [&] {
        for (const CUserTableRule& rule : rules) {
            const std::string& table = rule.m_strTargetTable;
            if (!database->TableExists(table)) continue;
            if (!database->ExecuteDML(" DELETE  FROM  " + table + " ")) {
                Sdk::Report(__FILE__, __LINE__, Sdk::OUTPUT_WARNING, "Delete from " + table + " failed");
                return false;
            }
        }
        return true;
    });
}

} // namespace KR
