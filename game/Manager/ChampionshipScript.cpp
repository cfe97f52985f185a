// The championship manager's script commands: "MgrChampSetPlayerTeamId",
// "MgrChampLoadStoryFile", "MgrChampRegenerateRankings", "MgrChampSetMatch"
// and "MgrChampReplacePlayingTeam". They work on the championship database
// whatever database the manager points to, and report failures to the log
// (the story file to the console).

#include "Sdk/File/FileSystem.h"
#include "Sdk/File/FileUtil.h"
#include "Sdk/File/PathName.h"
#include "game/DB/DatabaseUserFilter.h"
#include "game/DB/Schema.h"
#include "game/Localize/Localize.h"
#include "game/Manager/ManagerChampionship.h"
#include "game/Manager/ManagerRows.h"
#include "game/Manager/ManagerScript.h"
#include "game/Manager/ManagerShared.h"
#include "game/UserData/Saves.h"

namespace KR {

namespace {

using TChampionshipScript = TManagerScriptInstance<CManagerChampionship>;

int ChampionshipScriptSetMatch(lua_State*) {
    const int32_t number = ManagerScriptIntArg();
    const int32_t home = ManagerScriptIntArg();
    const int32_t away = ManagerScriptIntArg();
    if (CManagerChampionship* championship = TChampionshipScript::Get())
        championship->OnScriptSetMatch(number, home, away);
    return ManagerScriptDone();
}

int ChampionshipScriptReplacePlayingTeam(lua_State*) {
    const int32_t oldTeam = ManagerScriptIntArg();
    const int32_t newTeam = ManagerScriptIntArg();
    if (CManagerChampionship* championship = TChampionshipScript::Get())
        championship->OnScriptReplacePlayingTeam(oldTeam, newTeam);
    return ManagerScriptDone();
}

void WarnChampionshipScript(const char* text, int line) { Sdk::Report(__FILE__, line, Sdk::OUTPUT_WARNING, text); }

} // namespace

void CManagerChampionship::RegisterScriptCommands() {
    TChampionshipScript::Set(this);
    using C = CManagerChampionship;
    RegisterManagerScriptFunction("MgrChampSetPlayerTeamId", ManagerScriptCallInt<C, &C::OnScriptSetPlayerTeamId>);
    RegisterManagerScriptFunction("MgrChampLoadStoryFile", ManagerScriptCallText<C, &C::OnScriptLoadStoryFile>);
    RegisterManagerScriptFunction("MgrChampRegenerateRankings", ManagerScriptCall<C, &C::OnScriptRegenerateRankings>);
    RegisterManagerScriptFunction("MgrChampSetMatch", ChampionshipScriptSetMatch);
    RegisterManagerScriptFunction("MgrChampReplacePlayingTeam", ChampionshipScriptReplacePlayingTeam);
}

void CManagerChampionship::UnregisterScriptCommands() { TChampionshipScript::Clear(this); }

int CManagerChampionship::OnScriptSetPlayerTeamId(int32_t team) {
    CDatabase* database = GetUserDatabase(kChampionshipDatabase);
    if (!IsManagerDatabaseLoaded(database)) {
        WarnChampionshipScript("Database not loaded", __LINE__);
        return 1;
    }
    // The team is read first: an unknown team leaves the save as it was.
    CDBRow row(DBColumnCount_Team_Listing);
    if (!CQuery::SelectById(DBTable_Team_Listing(), database, team, &row)) {
        WarnChampionshipScript("Can't get player team", __LINE__);
        return 1;
    }
    std::string background, leitmotiv;
    if (const CLocalize* texts = GetServices().m_pLocalize) {
        texts->GetFormatText(static_cast<uint32_t>(row.GetInt(DBColumn_idStrings_Formatted_Background_16())),
                             background);
        texts->GetText(static_cast<uint32_t>(row.GetInt(DBColumn_idStrings_Localized_Leitmotiv_17())), leitmotiv);
    }
    row.SetString(DBColumn_strBackground_6(), background);
    row.SetString(DBColumn_strLeitmotiv_5(), leitmotiv);
    // Both rows or neither.
    const char* failure = nullptr;
    RunManagerTransaction(database, [&]() {
        if (!CQuery::Update(DBTable_SavedGameInfo(), database, DBColumn_Championship_idTeam_Listing_4(), 1, team)) {
            failure = "Can't set player team id";
            return false;
        }
        CQueryContext context;
        if (!CQuery::UpdateRow(DBTABLE_Team_Listing, database, row, DBColumn_ID_0(), context)) {
            failure = "Can't update player team";
            return false;
        }
        return true;
    });
    if (failure) WarnChampionshipScript(failure, __LINE__);
    return 1;
}

int CManagerChampionship::OnScriptLoadStoryFile(const std::string& name) {
    CManagerGameLink* game = GetServices().m_pGame;
    auto console = [game](const std::string& text) {
        if (game) game->WriteConsole(text);
    };
    // Story files live in the data folder's "Storyline"; a name never leaves it.
    const std::string relative = Sdk::CPathName::Normalize("Storyline/" + name);
    const Sdk::CFileSystem* files = GetServices().m_pDataFiles;
    const std::string path = files ? files->ResolveDataPath(relative) : "Data/" + relative;
    const bool inside = !name.empty() && relative.rfind("Storyline/", 0) == 0 && relative.find("..") == std::string::npos;
    if (!inside || !Sdk::FileExists(path)) {
        console("No such file " + path);
        return 1;
    }
    CSaves* saves = GetServices().m_pSaves;
    if (!saves || !saves->LoadFile(kChampionshipDatabase, path, new CDatabaseUserTablesFilterChampionship, true)) {
        console("Couldn't load " + path);
        return 1;
    }
    CDatabase* database = GetUserDatabase(kChampionshipDatabase);
    if (!IsManagerDatabaseLoaded(database)) return 1;
    const char* const sides[][2] = {
        {"Home_Team_Listing", "UPDATE Home_Player_Listing SET strName = (SELECT strName FROM Player_Listing WHERE ID "
                              "= Home_Player_Listing.ID)"},
        {"Away_Team_Listing", "UPDATE Away_Player_Listing SET strName = (SELECT strName FROM Player_Listing WHERE ID "
                              "= Away_Player_Listing.ID)"},
    };
    for (const auto& side : sides) {
        if (!database->TableExists(side[0])) continue;
        CDBRow team(DBColumnCount_Team_Listing);
        Sdk::CDatabaseQuery query(database, std::string(" SELECT  *  FROM  ") + side[0] + "  LIMIT  1 ");
        if (!query.IsOpen() || !CQuery::FetchRow(query, &team)) continue;
        query.Close();
        if (team.GetInt(DBColumn_idRaces_2()) != 0) database->ExecuteDML(side[1]);
    }
    return 1;
}

int CManagerChampionship::OnScriptRegenerateRankings() {
    RegenerateRankings();
    return 1;
}

int CManagerChampionship::OnScriptSetMatch(int32_t number, int32_t home, int32_t away) {
    if (home < 0 || away < 0) {
        WarnChampionshipScript("Invalid team IDs", __LINE__);
        return 1;
    }
    CDatabase* database = GetUserDatabase(kChampionshipDatabase);
    if (!IsManagerDatabaseLoaded(database)) {
        WarnChampionshipScript("Database not loaded", __LINE__);
        return 1;
    }
    // Matches count from 1: 0 or less names no match (it would rewrite the first).
    CDBRow row(DBColumnCount_Calendar);
    bool found = false;
    if (number >= 1) {
        Sdk::CDatabaseQuery query(database, " SELECT  *  FROM  Calendar  LIMIT  1  OFFSET  " + ToText(number - 1));
        found = query.IsOpen() && CQuery::FetchRow(query, &row);
    }
    if (!found) {
        WarnChampionshipScript("Can't get match at index", __LINE__);
        return 1;
    }
    row.SetInt(DBColumn_idTeam_Listing_Home_2(), home);
    row.SetInt(DBColumn_idTeam_Listing_Away_1(), away);
    CQueryContext context;
    if (!CQuery::UpdateRow(DBTABLE_Calendar, database, row, DBColumn_ID_0(), context))
        WarnChampionshipScript("Update failed", __LINE__);
    return 1;
}

int CManagerChampionship::OnScriptReplacePlayingTeam(int32_t oldTeam, int32_t newTeam) {
    ReplacePlayingTeam(oldTeam, newTeam);
    return 1;
}

} // namespace KR
