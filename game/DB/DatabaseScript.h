#pragma once
// Database dumps started from scripts: "DBDump" writes a whole database,
// "DBDumpTable" one table (or the whole database when the argument names no
// table), as HTML pages or an Excel XML workbook, below the user's database
// folder ("Dumps", and "Coach", "Championship" or "Campaign" for those user
// databases). The writers are the kit's (Sdk::CDatabase::ExportDatabase and
// ExportTable); failures only reach the game log, and the script always
// receives the number 1.

#include <string>

struct lua_State;

namespace KR {

// What an argument asks for.
struct SDatabaseDumpRequest {
    int m_iFormat = 0;             // Sdk::CDatabase::EXPORT_HTML or EXPORT_EXCEL
    int m_iEntry = 0;              // entry of the database set
    std::string m_strSubFolder;    // "Dumps", "Dumps/Coach" ...
    std::string m_strTable;        // the argument without the format and place words
};

// Format: HTML unless "EXCEL" or "XLS" occurs (any case). Database: the main
// one, unless "Coach" (user 0), else "Championship" (user 1), else
// "Campaign" (user 7) occurs (any case). Table: the argument without every
// "USER", "MAIN", "HTML", "HTM", "EXCEL", "XLS", space and tab (exact case).
SDatabaseDumpRequest ParseDatabaseDumpArgument(const std::string& argument);

// The common body of both script functions; does nothing without a current
// database environment or database set. A table name must be a table or view
// of the chosen database, or the dump logs "Table %s could not be exported".
void DumpDatabaseFromScript(const std::string& argument, bool tableMode);

int ScriptDBDump(lua_State* state);
int ScriptDBDumpTable(lua_State* state);

// Registers "DBDump" and "DBDumpTable" with the current script binding;
// false when there is none.
bool RegisterDatabaseScriptFunctions();

} // namespace KR
