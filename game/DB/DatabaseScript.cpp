#include "game/DB/DatabaseScript.h"

#include <lua.hpp>

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DatabaseQuery.h"
#include "Sdk/Script/ScriptLua.h"
#include "Sdk/Utility/String.h"
#include "game/DB/DatabaseEnvironment.h"
#include "game/DB/DatabaseFiles.h"
#include "game/DB/DatabaseSet.h"

namespace KR {

namespace {

bool Contains(const std::string& text, const char* word) { return Sdk::StrFindNoCase(text, word) != std::string::npos; }

// A table or view of that exact name in the database's own file.
bool HasTableOrView(Sdk::CDatabase* database, const std::string& name) {
    Sdk::CDatabaseQuery query(database, "SELECT name FROM sqlite_master WHERE type IN ('table','view') AND name = ?",
                              Sdk::TDatabaseParamList{Sdk::CDatabaseParam(name)});
    return query.Step();
}

// The argument of a script call as text ("" when it is neither text nor a number).
std::string ReadArgument(lua_State* state) {
    size_t length = 0;
    const char* text = lua_tolstring(state, 1, &length);
    return text ? std::string(text, length) : std::string();
}

int RunFromScript(lua_State* state, bool tableMode) {
    {
        const std::string argument = ReadArgument(state);
        DumpDatabaseFromScript(argument, tableMode);
    }
    lua_pushnumber(state, 1);
    return 1;
}

} // namespace

SDatabaseDumpRequest ParseDatabaseDumpArgument(const std::string& argument) {
    SDatabaseDumpRequest request;

    request.m_iFormat = Sdk::CDatabase::EXPORT_HTML;
    if (Contains(argument, "EXCEL") || Contains(argument, "XLS")) request.m_iFormat = Sdk::CDatabase::EXPORT_EXCEL;

    request.m_iEntry = CDatabaseSet::kMainEntry;
    request.m_strSubFolder = "Dumps";
    if (Contains(argument, "Coach")) {
        request.m_iEntry = CDatabaseSet::kFirstUserEntry + CDatabaseSet::USER_COACH;
        request.m_strSubFolder += "/Coach";
    } else if (Contains(argument, "Championship")) {
        request.m_iEntry = CDatabaseSet::kFirstUserEntry + CDatabaseSet::USER_CHAMPIONSHIP;
        request.m_strSubFolder += "/Championship";
    } else if (Contains(argument, "Campaign")) {
        request.m_iEntry = CDatabaseSet::kFirstUserEntry + CDatabaseSet::USER_CAMPAIGN;
        request.m_strSubFolder += "/Campaign";
    }

    request.m_strTable = argument;
    for (const char* word : {"USER", "MAIN", "HTML", "HTM", "EXCEL", "XLS", " ", "\t"})
        Sdk::StrReplace(request.m_strTable, word, "");
    return request;
}

void DumpDatabaseFromScript(const std::string& argument, bool tableMode) {
    CDatabaseEnvironment* environment = CDatabaseEnvironment::GetCurrent();
    if (!environment || !environment->m_pDatabaseSet) return;

    const SDatabaseDumpRequest request = ParseDatabaseDumpArgument(argument);
    CDatabase* database = environment->m_pDatabaseSet->GetEntry(request.m_iEntry);
    if (!database) return;
    const std::string folder =
        NormalizeDatabasePath(environment->m_strUserDatabaseFolder + "/" + request.m_strSubFolder);

    if (tableMode && !request.m_strTable.empty()) {
        // The name comes from a script: it must name a table of that database.
        if (!HasTableOrView(database, request.m_strTable) ||
            !database->ExportTable(request.m_iFormat, folder, request.m_strTable))
            SDK_LOG(environment->m_pLog).Printf("Table %s could not be exported", request.m_strTable.c_str());
        return;
    }
    if (!database->ExportDatabase(request.m_iFormat, folder))
        SDK_LOG(environment->m_pLog).WriteLine("DB could not be exported");
}

int ScriptDBDump(lua_State* state) { return RunFromScript(state, false); }

int ScriptDBDumpTable(lua_State* state) { return RunFromScript(state, true); }

bool RegisterDatabaseScriptFunctions() {
    Sdk::CScriptLua* script = Sdk::CScriptLua::GetCurrent();
    if (!script) return false;
    script->RegisterFunction("DBDump", &ScriptDBDump);
    script->RegisterFunction("DBDumpTable", &ScriptDBDumpTable);
    return true;
}

} // namespace KR
