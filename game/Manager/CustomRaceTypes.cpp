// Custom races: the player types of the race file written by the race editor
// (types with their skills and categories, their equipment).

#include <string>
#include <vector>

#include "Sdk/Common/Log.h"
#include "game/DB/Schema.h"
#include "game/Manager/ManagerRace.h"
#include "game/Manager/ManagerRows.h"
#include "game/Manager/ManagerShared.h"

namespace KR {

bool CManagerRace::InsertPlayerTypeValues(CDatabase* database, const std::string& table,
                                          const std::string& valueColumn, const int& typeId,
                                          const std::vector<int32_t>& values) const {
    if (!KR_CHECK_LOADED(database)) return false;
    const std::string prefix =
        " INSERT INTO  " + table + "  ( idPlayer_Types ,  " + valueColumn + " )  VALUES  ( " +
        ToText(static_cast<int32_t>(typeId)) + " ,  ";
    for (int32_t value : values) {
        if (!database->ExecuteDML(prefix + ToText(value) + " ) ")) {
            KR_WARN_QUERY_FAILED(table);
            return false;
        }
    }
    return true;
}

bool CManagerRace::InsertPlayerTypeSkills(const int& typeId, const std::vector<int32_t>& skills) {
    return InsertPlayerTypeValues(GetCustomRaceDatabase(), DBTable_Player_Type_Skills(), "idSkill_Listing", typeId,
                                  skills);
}

bool CManagerRace::InsertPlayerTypeNormalCategories(const int& typeId, const std::vector<int32_t>& categories) {
    return InsertPlayerTypeValues(GetCustomRaceDatabase(), DBTable_Player_Type_Skill_Categories_Normal(),
                                  "idSkill_Categories", typeId, categories);
}

bool CManagerRace::InsertPlayerTypeDoubleCategories(const int& typeId, const std::vector<int32_t>& categories) {
    return InsertPlayerTypeValues(GetCustomRaceDatabase(), DBTable_Player_Type_Skill_Categories_Double(),
                                  "idSkill_Categories", typeId, categories);
}

bool CManagerRace::InsertPlayerType(const CDBRow& raceRow, CDBRow& typeRow, const std::vector<int32_t>& skills,
                                    const std::vector<int32_t>& normalCategories,
                                    const std::vector<int32_t>& doubleCategories) {
    CDatabase* database = GetCustomRaceDatabase();
    if (!KR_CHECK_LOADED_WITH(database, "No race loaded")) return false;
    Sdk::CLog* log = GetServices().m_pLog;
    CDBRow type(typeRow);
    const bool done = RunManagerTransaction(database, [&] {
        SDK_LOG(log).WriteLine("Inserting player type");
        type.SetInt(DBColumn_idRaces_2(), raceRow.GetInt(DBColumn_ID_0()));
        type.SetInt(DBColumn_idStrings_Localized_5(), 0);
        int32_t newId = 0;
        if (!CQuery::InsertRow(DBTable_Player_Types(), database, type, true, &newId)) {
            KR_WARN_QUERY_FAILED(DBTable_Player_Types());
            return false;
        }
        type.SetInt(DBColumn_ID_0(), newId);
        SDK_LOG(log).WriteLine("Inserting skills");
        if (!InsertPlayerTypeSkills(newId, skills)) return false;
        SDK_LOG(log).WriteLine("Inserting normal skill categories");
        if (!InsertPlayerTypeNormalCategories(newId, normalCategories)) return false;
        SDK_LOG(log).WriteLine("Inserting double skill categories");
        return InsertPlayerTypeDoubleCategories(newId, doubleCategories);
    });
    if (done) typeRow = type;
    return done;
}

bool CManagerRace::SetPlayerType(const CDBRow& typeRow, CDatabase* database, const std::vector<int32_t>& skills,
                                 const std::vector<int32_t>& normalCategories,
                                 const std::vector<int32_t>& doubleCategories) {
    Sdk::CLog* log = GetServices().m_pLog;
    Sdk::CLogBlock block(log, "Set player type");
    if (!KR_CHECK_LOADED_WITH(database, "No race loaded")) return false;
    const int32_t typeId = typeRow.GetInt(DBColumn_ID_0());
    // Old lists and new lists in one transaction: a failure keeps the old ones.
    return RunManagerTransaction(database, [&] {
        CQueryContext context;
        if (!CQuery::UpdateRow<DBTABLE_Player_Types>(database, typeRow, DBColumn_ID_0(), context)) {
            KR_WARN_QUERY_FAILED(DBTable_Player_Types(), typeId);
            return false;
        }
        const std::pair<const char*, std::string> lists[] = {
            {"Deleting old skills", DBTable_Player_Type_Skills()},
            {"Deleting old normal categories", DBTable_Player_Type_Skill_Categories_Normal()},
            {"Deleting old double categories", DBTable_Player_Type_Skill_Categories_Double()},
        };
        for (const auto& [line, table] : lists) {
            SDK_LOG(log).WriteLine(line);
            if (!database->ExecuteDML(" DELETE  FROM  " + table + "  WHERE  idPlayer_Types  =  " + ToText(typeId))) {
                KR_WARN_QUERY_FAILED(table);
                return false;
            }
        }
        SDK_LOG(log).WriteLine("Inserting skills");
        if (!InsertPlayerTypeValues(database, DBTable_Player_Type_Skills(), "idSkill_Listing", typeId, skills))
            return false;
        SDK_LOG(log).WriteLine("Inserting normal skill categories");
        if (!InsertPlayerTypeValues(database, DBTable_Player_Type_Skill_Categories_Normal(), "idSkill_Categories",
                                    typeId, normalCategories))
            return false;
        SDK_LOG(log).WriteLine("Inserting double skill categories");
        return InsertPlayerTypeValues(database, DBTable_Player_Type_Skill_Categories_Double(), "idSkill_Categories",
                                      typeId, doubleCategories);
    });
}

bool CManagerRace::DeletePlayerType(const int& typeId, CDatabase* database) {
    if (!KR_CHECK_LOADED(database)) return false;
    const std::string type = ToText(static_cast<int32_t>(typeId));
    const std::pair<std::string, const char*> rows[] = {
        {DBTable_Player_Types(), "ID"},
        {DBTable_Player_Type_Skills(), "idPlayer_Types"},
        {DBTable_Player_Type_Skill_Categories_Normal(), "idPlayer_Types"},
        {DBTable_Player_Type_Skill_Categories_Double(), "idPlayer_Types"},
        {DBTable_Equipment_Listing(), "idPlayer_Types"},
    };
    return RunManagerTransaction(database, [&] {
        for (const auto& [table, column] : rows) {
            if (!database->ExecuteDML(" DELETE  FROM  " + table + "  WHERE  " + column + "  =  " + type)) {
                SDK_WARNING("Query failed");
                return false;
            }
        }
        return true;
    });
}

bool CManagerRace::InsertPlayerTypeEquipment(const CDBRow& typeRow, CDBRow& equipmentRow, CDatabase* database) {
    if (!KR_CHECK_LOADED(database)) return false;
    CDBRow item(equipmentRow);
    item.SetInt(DBColumn_idStrings_Localized_1(), 0);
    item.SetInt(DBColumn_idRaces_3(), typeRow.GetInt(DBColumn_idRaces_2()));
    if (!CQuery::InsertRow(DBTable_Equipment_Listing(), database, item, true, nullptr)) {
        KR_WARN_QUERY_FAILED(DBTable_Equipment_Listing());
        return false;
    }
    equipmentRow = item;
    return true;
}

bool CManagerRace::UpdatePlayerTypeEquipment(const CDBRow& equipmentRow, CDatabase* database) {
    if (!KR_CHECK_LOADED(database)) return false;
    CQueryContext context;
    if (CQuery::UpdateRow<DBTABLE_Equipment_Listing>(database, equipmentRow, DBColumn_ID_0(), context)) return true;
    KR_WARN_QUERY_FAILED(DBTable_Equipment_Listing(), equipmentRow.GetInt(DBColumn_ID_0()));
    return false;
}

} // namespace KR
