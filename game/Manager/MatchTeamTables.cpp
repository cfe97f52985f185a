#include "game/Manager/MatchTeamTables.h"

#include "game/DB/Schema.h"

namespace KR {

namespace MatchTeamTables {

namespace {

// "table.column"
std::string QualifiedColumn(const std::string& table, const char* column) { return table + "." + column; }

// "(  SELECT  T.ID  FROM  T  WHERE  T.column  =  value  )" and its two-value form.
std::string SubSelectIds(const std::string& table, const char* column, int32_t value) {
    return "(  SELECT  " + QualifiedColumn(table, "ID") + "  FROM  " + table + "  WHERE  " +
           QualifiedColumn(table, column) + "  =  " + std::to_string(value) + ")";
}

std::string SubSelectRaceTypes(int32_t raceId) {
    const std::string types = DBTable_Player_Types();
    return "(  SELECT  " + QualifiedColumn(types, "ID") + "  FROM  " + types + "  WHERE  " +
           QualifiedColumn(types, "idRaces") + "  =  " + std::to_string(raceId) + "  OR  " +
           QualifiedColumn(types, "idRaces") + "  =  0)";
}

} // namespace

const std::vector<std::string>& GetSideTables() {
    static const std::vector<std::string> tables = {
        DBTable_Player_Listing(),
        DBTable_Player_Types(),
        DBTable_Player_Skills(),
        DBTable_Player_Type_Skills(),
        DBTable_Player_Type_Skill_Categories_Normal(),
        DBTable_Player_Type_Skill_Categories_Double(),
        DBTable_Player_Casualties(),
        DBTable_Equipment_Listing(),
        DBTable_Team_Listing(),
        DBTable_Races(),
        DBTable_Team_Rankings(),
        DBTable_Statistics_Players(),
        DBTable_Statistics_Season_Players(),
        DBTable_Statistics_Teams(),
        DBTable_Statistics_Season_Teams(),
    };
    return tables;
}

std::vector<std::string> BuildMatchDatabaseExport(const std::string& prefix, const std::string& alias) {
    std::vector<std::string> statements;
    for (const std::string& table : GetSideTables()) {
        std::string statement = "INSERT INTO " + prefix + table + " SELECT * FROM " + alias + "." + prefix + table;
        if (statements.empty()) statement += " WHERE bGenerated = 0";
        statements.push_back(std::move(statement));
    }
    return statements;
}

std::vector<std::string> BuildTeamDatabaseExport(const std::string& prefix, const std::string& alias, int32_t teamId,
                                                 int32_t raceId) {
    const std::string team = std::to_string(teamId);
    const std::string race = std::to_string(raceId);
    const std::string players = SubSelectIds(DBTable_Player_Listing(), "idTeam_Listing", teamId);
    const std::string types = SubSelectRaceTypes(raceId);
    struct SStep {
        std::string m_strTable;
        const char* m_szColumn;
        std::string m_strCondition;  // " = value" or " IN (...)"
    };
    const SStep steps[] = {
        {DBTable_Player_Listing(), "idTeam_Listing", " = " + team},
        {DBTable_Player_Types(), "idRaces", " = " + race},
        {DBTable_Player_Type_Skills(), "idPlayer_Types", " IN " + types},
        {DBTable_Player_Type_Skill_Categories_Normal(), "idPlayer_Types", " IN " + types},
        {DBTable_Player_Type_Skill_Categories_Double(), "idPlayer_Types", " IN " + types},
        {DBTable_Player_Skills(), "idPlayer_Listing", " IN " + players},
        {DBTable_Player_Casualties(), "idPlayer_Listing", " IN " + players},
        {DBTable_Equipment_Listing(), "idRaces", " = " + race},
        {DBTable_Team_Listing(), "ID", " = " + team},
        {DBTable_Races(), "ID", " = " + race},
        {DBTable_Team_Rankings(), "idTeam_Listing", " = " + team},
        {DBTable_Statistics_Players(), "idPlayer_Listing", " IN " + players},
        {DBTable_Statistics_Season_Players(), "idPlayer_Listing", " IN " + players},
        {DBTable_Statistics_Teams(), "idTeam_Listing", " = " + team},
        {DBTable_Statistics_Season_Teams(), "idTeam_Listing", " = " + team},
    };
    std::vector<std::string> statements;
    for (const SStep& step : steps)
        statements.push_back("INSERT INTO " + prefix + step.m_strTable + " SELECT * FROM " + alias + "." +
                             step.m_strTable + " WHERE " + QualifiedColumn(step.m_strTable, step.m_szColumn) +
                             step.m_strCondition);
    // The race's star players that the prefixed types do not hold yet.
    const std::string stars = DBTable_Races_StarPlayers();
    statements.push_back(" INSERT  INTO " + prefix + DBTable_Player_Types() + " SELECT  *  FROM  " + alias + "  .  " +
                         DBTable_Player_Types() + "  WHERE  ID  IN  (  SELECT  " +
                         QualifiedColumn(stars, "idPlayer_Types") + "  FROM  " + alias + "  .  " + stars +
                         "  WHERE  " + QualifiedColumn(stars, "idRaces") + "  =  " + race +
                         ")  AND  ID  NOT  IN  (  SELECT  ID  FROM " + prefix + DBTable_Player_Types() + ")");
    return statements;
}

std::vector<CRepopulation> BuildRepopulation(const std::string& prefix, int32_t teamId, int32_t raceId) {
    const std::string team = std::to_string(teamId);
    const std::string race = std::to_string(raceId);
    const std::string inPlayers = "  IN  ( SELECT ID FROM Player_Listing WHERE idTeam_Listing = " + team + " ) ";
    const std::string inRaces =
        "  IN  ( SELECT idRaces FROM Player_Types WHERE idRaces = " + race + " OR idRaces = 0 ) ";
    const std::string inTypes = "  IN  ( SELECT ID FROM Player_Types WHERE idRaces = " + race + " OR idRaces = 0 ) ";
    struct SStep {
        std::string m_strTable;
        const char* m_szColumn;
        std::string m_strCondition;
    };
    const SStep steps[] = {
        {DBTable_Equipment_Listing(), "idRaces", "  =  " + race + " "},
        {DBTable_Races(), "ID", "  =  " + race + " "},
        {DBTable_Team_Listing(), "ID", "  =  " + team + " "},
        {DBTable_Team_Rankings(), "idTeam_Listing", "  =  " + team + " "},
        {DBTable_Statistics_Teams(), "idTeam_Listing", "  =  " + team + " "},
        {DBTable_Statistics_Season_Teams(), "idTeam_Listing", "  =  " + team + " "},
        {DBTable_Player_Skills(), "idPlayer_Listing", inPlayers},
        {DBTable_Player_Casualties(), "idPlayer_Listing", inPlayers},
        {DBTable_Statistics_Players(), "idPlayer_Listing", inPlayers},
        {DBTable_Statistics_Season_Players(), "idPlayer_Listing", inPlayers},
        {DBTable_Player_Types(), "idRaces", inRaces},
        {DBTable_Player_Type_Skills(), "idPlayer_Types", inTypes},
        {DBTable_Player_Type_Skill_Categories_Normal(), "idPlayer_Types", inTypes},
        {DBTable_Player_Type_Skill_Categories_Double(), "idPlayer_Types", inTypes},
    };
    std::vector<CRepopulation> result;
    for (const SStep& step : steps) {
        CRepopulation entry;
        entry.m_strTable = prefix + step.m_strTable;
        entry.m_strDelete = "DELETE FROM " + entry.m_strTable;
        entry.m_strInsert = " INSERT  INTO " + entry.m_strTable + " SELECT  *  FROM  " + step.m_strTable + "  WHERE  " +
                            QualifiedColumn(step.m_strTable, step.m_szColumn) + step.m_strCondition;
        result.push_back(std::move(entry));
    }
    return result;
}

std::string BuildReportEquipmentCopy(const std::string& side, const std::string& teamPrefix) {
    const std::string players = side + DBTable_Player_Listing();
    std::string statement = "INSERT INTO " + side + DBTable_Equipment_Listing() + " SELECT * FROM TeamDB." + teamPrefix +
                            DBTable_Equipment_Listing() + " WHERE";
    bool first = true;
    for (const char* column : {"idEquipment_Listing_Boot", "idEquipment_Listing_Gauntlet", "idEquipment_Listing_Helmet",
                               "idEquipment_Listing_Pauldron"}) {
        statement += std::string(first ? " " : " OR ") + "ID IN (SELECT " + column + " FROM " + players + ")";
        first = false;
    }
    return statement;
}

} // namespace MatchTeamTables

} // namespace KR
