#pragma once
// The statements that copy one side's team tables between databases: the
// export of a match team into the "Home_"/"Away_" tables of a save, and the
// re-population of those tables from a championship's own tables. The match
// manager runs them (ManagerMatch.h); they are built here as texts so that
// the sequences stay in one place. Numbers are written in decimal; the
// prefix and alias are the game's fixed names.

#include <cstdint>
#include <string>
#include <vector>

namespace KR {

namespace MatchTeamTables {

// The team tables of a match side, in export order ("Player_Listing" first).
const std::vector<std::string>& GetSideTables();

// The export from a match database (tables already prefixed): every side
// table copied whole from alias.prefix+table, generated players excepted.
std::vector<std::string> BuildMatchDatabaseExport(const std::string& prefix, const std::string& alias);

// The export from a team database (plain tables): the sixteen statements
// selecting the team's players, its race's types, skills, equipment, rows
// and statistics, then the star-player types of the race not yet exported.
std::vector<std::string> BuildTeamDatabaseExport(const std::string& prefix, const std::string& alias, int32_t teamId,
                                                 int32_t raceId);

// One table of the re-population of a side's tables from the championship's
// own: the table, its emptying and its refill.
struct CRepopulation {
    std::string m_strTable;   // prefix + table
    std::string m_strDelete;
    std::string m_strInsert;
};
std::vector<CRepopulation> BuildRepopulation(const std::string& prefix, int32_t teamId, int32_t raceId);

// The copy of the equipment worn by the players already written to a match
// report's side S, from the team database attached as "TeamDB" (its tables
// prefixed with P when it is a match database, plain otherwise).
std::string BuildReportEquipmentCopy(const std::string& side, const std::string& teamPrefix);

} // namespace MatchTeamTables

} // namespace KR
