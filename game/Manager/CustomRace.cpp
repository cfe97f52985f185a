// Custom races: the race file (user database 3) made and filled, and a
// finished race copied into a competition database.

#include <string>
#include <vector>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/Version.h"
#include "game/DB/DatabaseSet.h"
#include "game/DB/DatabaseUser.h"
#include "game/DB/DatabaseUserFilter.h"
#include "game/DB/Schema.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Manager/ManagerRace.h"
#include "game/Manager/ManagerRows.h"
#include "game/Manager/ManagerShared.h"

namespace KR {

namespace {

// The tables that hang on a player type by "idPlayer_Types", in copy order.
const char* const kCustomRaceTypeTables[] = {
    "Player_Type_Skills",
    "Player_Type_Skill_Categories_Normal",
    "Player_Type_Skill_Categories_Double",
};

std::string CustomRaceVersionText() { return GetLatestVersion().ToString(); }

// Runs a statement; "Query FAILED on TABLE <table>" when it fails.
bool ExecuteCustomRaceStatement(CDatabase* database, const std::string& statement, const std::string& table) {
    if (database->ExecuteDML(statement)) return true;
    KR_WARN_QUERY_FAILED(table);
    return false;
}

// Gives the player types of a new race file distinct IDs 1, 2, ... (in ID
// order), no key and no localised name; their skill and category rows follow
// them, and every item of the file becomes an item of the type it pointed at
// (of type 1 when that type is not in the file), without a localised name.
bool RenumberNewRaceTypes(CDatabase* database) {
    std::vector<CDBRow> types;
    if (!KR_QUERY_ALL_ROWS(database, " SELECT  *  FROM  Player_Types  ORDER BY  ID ", DBTable_Player_Types(), &types,
                           DBColumnCount_Player_Types))
        return false;
    if (!ExecuteCustomRaceStatement(database, " DELETE  FROM  Player_Types ", DBTable_Player_Types())) return false;
    std::string mapping;
    CQueryContext context;
    for (size_t i = 0; i < types.size(); ++i) {
        CDBRow& type = types[i];
        const int32_t newId = static_cast<int32_t>(i + 1);
        mapping += " WHEN " + ToText(type.GetInt(DBColumn_ID_0())) + " THEN " + ToText(newId);
        type.SetInt(DBColumn_ID_0(), newId);
        type.SetString(DBColumn_DATA_CONSTANT_1(), std::string());
        type.SetInt(DBColumn_idStrings_Localized_5(), 0);
        if (!CQuery::Insert(DBTable_Player_Types(), database, type, context, false, nullptr)) {
            KR_WARN_QUERY_FAILED(DBTable_Player_Types());
            return false;
        }
    }
    const std::string equipmentType =
        types.empty() ? std::string("1") : " CASE idPlayer_Types " + mapping + " ELSE 1 END ";
    const std::string equipment =
        " UPDATE  Equipment_Listing  SET  idStrings_Localized  =  0 ,  idPlayer_Types  =  " + equipmentType;
    if (!ExecuteCustomRaceStatement(database, equipment, DBTable_Equipment_Listing())) return false;
    if (types.empty()) return true;
    for (const char* table : kCustomRaceTypeTables) {
        const std::string follow = " UPDATE  " + std::string(table) + "  SET  idPlayer_Types  =  CASE idPlayer_Types " +
                                   mapping + " ELSE idPlayer_Types END ";
        if (!ExecuteCustomRaceStatement(database, follow, table)) return false;
    }
    return true;
}

} // namespace

CDatabase* CManagerRace::GetCustomRaceDatabase() const {
    const CDatabaseSet* set = GetServices().m_pDatabaseSet;
    return set ? set->GetUser(CDatabaseSet::USER_RACE) : nullptr;
}

// ------------------------------------------------------------------ race file

bool CManagerRace::CreateCustomRaceDatabase(const std::string& path, const std::string& name) {
    const CDatabaseSet* set = GetServices().m_pDatabaseSet;
    CDatabaseUser* database = set ? set->GetUser(CDatabaseSet::USER_RACE) : nullptr;
    CDatabase* main = GetMainDatabase();
    if (!KR_CHECK_LOADED(main) || !ManagerCheck(database != nullptr, "Database not loaded", __FILE__, __LINE__))
        return false;
    const CDatabaseUserTablesFilterRace filter;
    auto addInformation = [&](CDatabaseUser& file) {
        CDBRow info(DBColumnCount_SavedGameInfo);
        if (CQuery::SelectById(DBTable_SavedGameInfo(), &file, 1, &info)) return true;
        info[0] = Sdk::CAny(int32_t(1));
        info[1] = Sdk::CAny(name);
        info[3] = Sdk::CAny(CustomRaceVersionText());
        if (CQuery::InsertRow(DBTable_SavedGameInfo(), &file, info, false, nullptr)) return true;
        KR_WARN_QUERY_FAILED(DBTable_SavedGameInfo());
        return false;
    };
    return database->InitRebuildFilled(main, path, &filter, GetServices().m_pLog, addInformation);
}

bool CManagerRace::PopulateNewRace(CDBRow& raceRow) {
    SDK_LOG(GetServices().m_pLog).WriteLine("Populate new race");
    CDatabase* database = GetCustomRaceDatabase();
    if (!KR_CHECK_LOADED(database)) return false;
    CDBRow race(raceRow);
    race.SetInt(DBColumn_idStrings_Localized_2(), 0);
    const std::string name = race.GetValueAsString(DBColumn_strName_4());
    const bool done = RunManagerTransaction(database, [&] {
        if (!CQuery::InsertRow(DBTable_Races(), database, race, true, nullptr)) {
            KR_WARN_QUERY_FAILED(DBTable_Races());
            return false;
        }
        if (!RenumberNewRaceTypes(database)) return false;
        CDBRow info(DBColumnCount_SavedGameInfo);
        if (!CQuery::SelectById(DBTable_SavedGameInfo(), database, 1, &info)) {
            KR_WARN_QUERY_FAILED(DBTable_SavedGameInfo());
            return false;
        }
        info[1] = Sdk::CAny(name);
        info[3] = Sdk::CAny(CustomRaceVersionText());
        CQueryContext context;
        if (!CQuery::UpdateRow<DBTABLE_SavedGameInfo>(database, info, DBColumn_ID_0(), context)) {
            KR_WARN_QUERY_FAILED(DBTable_SavedGameInfo());
            return false;
        }
        return true;
    });
    if (done) raceRow.SetInt(DBColumn_idStrings_Localized_2(), 0);
    return done;
}

bool CManagerRace::PopulateFromRace(const int& raceId, const std::string& raceName) {
    Sdk::CLog* log = GetServices().m_pLog;
    Sdk::CLogBlock block(log, "Populate from race");
    CDatabase* database = GetCustomRaceDatabase();
    if (!KR_CHECK_LOADED(database)) return false;
    CDatabase* main = GetMainDatabase();
    if (!KR_CHECK_LOADED(main)) return false;
    // The attachment outlives the transaction: SQLite neither attaches nor
    // detaches inside one. Every copy names its target in "main": a table the
    // race file lacks must not resolve to the attached main database.
    CDatabaseAttachment attachment(database, main, "MainDB");
    const std::string race = ToText(static_cast<int32_t>(raceId));
    auto copy = [&](const std::string& table, const std::string& column, const std::string& value) {
        if (database->ExecuteDML(" INSERT INTO  main." + table + "  SELECT  *  FROM  MainDB." + table + "  WHERE  " +
                                 column + "  =  " + value))
            return true;
        SDK_WARNING("Query failed");
        return false;
    };
    return RunManagerTransaction(database, [&] {
        CDBRow info(DBColumnCount_SavedGameInfo);
        info[3] = Sdk::CAny(CustomRaceVersionText());
        info[1] = Sdk::CAny(raceName);
        if (!CQuery::InsertRow(DBTable_SavedGameInfo(), database, info, true, nullptr)) {
            KR_WARN_QUERY_FAILED(DBTable_SavedGameInfo());
            return false;
        }
        const std::pair<std::string, std::string> rows[] = {
            {DBTable_Races(), "ID"}, {DBTable_Player_Types(), "idRaces"}, {DBTable_Equipment_Listing(), "idRaces"}};
        for (const auto& [table, column] : rows) {
            SDK_LOG(log).Printf("Insert %s rows", table.c_str());
            if (!copy(table, column, race)) return false;
        }
        TRowList types;
        if (!LoadPlayerTypesOfRace(raceId, main, &types, false)) return false;
        for (const CDBRow& type : types) {
            for (const char* table : kCustomRaceTypeTables)
                if (!copy(table, "idPlayer_Types", ToText(type.GetInt(DBColumn_ID_0())))) return false;
        }
        if (!CQuery::Update(DBTable_Races(), database, DBColumn_strName_4(), raceId, raceName)) {
            KR_WARN_QUERY_FAILED(DBTable_Races(), raceId);
            return false;
        }
        return true;
    });
}

// ------------------------------------------------------------------ copies

bool CManagerRace::CopyCustomRaceTypes(CDatabase* destination, CDatabase* source, int32_t raceId) const {
    Sdk::CDatabaseQuery types(source, " SELECT  *  FROM  Player_Types ");
    if (!types.IsOpen()) {
        KR_WARN_QUERY_FAILED(DBTable_Player_Types());
        return false;
    }
    CQueryContext context;
    CDBRow type(DBColumnCount_Player_Types);
    while (CQuery::FetchRow(types, &type)) {
        const int32_t oldType = type.GetInt(DBColumn_ID_0());
        type.SetInt(DBColumn_idRaces_2(), raceId);
        int32_t newType = 0;
        if (!CQuery::Insert(DBTable_Player_Types(), destination, type, context, true, &newType)) {
            KR_WARN_QUERY_FAILED(DBTable_Player_Types());
            return false;
        }
        for (const char* table : kCustomRaceTypeTables) {
            Sdk::CDatabaseQuery rows(
                source, " SELECT  *  FROM  " + std::string(table) + "  WHERE  idPlayer_Types  =  " + ToText(oldType));
            if (!rows.IsOpen()) {
                KR_WARN_QUERY_FAILED(table);
                return false;
            }
            CDBRow row(4);
            while (CQuery::FetchRow(rows, &row)) {
                row.SetInt(DBColumn_idPlayer_Types_1(), newType);
                if (!CQuery::Insert(table, destination, row, context, true, nullptr)) {
                    KR_WARN_QUERY_FAILED(table);
                    return false;
                }
            }
        }
        Sdk::CDatabaseQuery items(source, " SELECT  *  FROM  Equipment_Listing  WHERE  idPlayer_Types  =  " +
                                              ToText(oldType));
        if (!items.IsOpen()) {
            KR_WARN_QUERY_FAILED(DBTable_Equipment_Listing());
            return false;
        }
        CDBRow item(DBColumnCount_Equipment_Listing);
        while (CQuery::FetchRow(items, &item)) {
            item.SetInt(DBColumn_idRaces_3(), raceId);
            item.SetInt(DBColumn_idPlayer_Types_4(), newType);
            if (!CQuery::Insert(DBTable_Equipment_Listing(), destination, item, context, true, nullptr)) {
                KR_WARN_QUERY_FAILED(DBTable_Equipment_Listing());
                return false;
            }
        }
    }
    return true;
}

bool CManagerRace::InsertCustomRace(CDatabase* destination, CDatabase* source, CDBRow* teamRow) {
    SDK_LOG(GetServices().m_pLog).WriteLine("Insert custom race");
    if (!KR_CHECK_LOADED_WITH(destination, "Destination DB not loaded") ||
        !KR_CHECK_LOADED_WITH(source, "Source DB not loaded"))
        return false;
    CDBRow race(DBColumnCount_Races);
    if (!LoadFirstRace(source, &race, DBTable_Races())) return false;
    int32_t newRace = 0;
    const bool done = RunManagerTransaction(destination, [&] {
        if (!CQuery::InsertRow(DBTable_Races(), destination, race, true, &newRace)) {
            KR_WARN_QUERY_FAILED(DBTable_Races());
            return false;
        }
        return CopyCustomRaceTypes(destination, source, newRace);
    });
    if (done && teamRow) teamRow->SetInt(DBColumn_idRaces_2(), newRace);
    return done;
}

bool CManagerRace::CopyPlayerTypeFromMain(const int& typeId, CDatabase* mainDatabase, CDatabase* destination) {
    if (!KR_CHECK_LOADED(destination) || !KR_CHECK_LOADED(mainDatabase)) return false;
    // The targets are named in "main" (see PopulateFromRace).
    CDatabaseAttachment attachment(destination, mainDatabase, "MainDB");
    const std::string type = ToText(static_cast<int32_t>(typeId));
    return RunManagerTransaction(destination, [&] {
        const std::string types = "INSERT INTO main.Player_Types SELECT * FROM MainDB.Player_Types WHERE ID = ";
        const std::string skills =
            "INSERT INTO main.Player_Type_Skills SELECT * FROM MainDB.Player_Type_Skills WHERE idPlayer_Types = ";
        return destination->ExecuteDML(types + type) && destination->ExecuteDML(skills + type);
    });
}

} // namespace KR
