// The export of a match team into another database's "Home_"/"Away_" tables
// (saving a match or a game that holds one).

#include "Sdk/Common/Output.h"
#include "game/DB/Schema.h"
#include "game/Manager/ManagerMatch.h"
#include "game/Manager/ManagerShared.h"
#include "game/Manager/MatchTeamTables.h"

namespace KR {

bool CManagerMatch::ExportMatchTeamTables(int side, CDatabase* destination) {
    if (!m_pTeams || !IsSide(side)) {
        SDK_WARNING("Match not running");
        return false;
    }
    if (!destination || !destination->IsLoaded()) {
        SDK_WARNING("Destination DB not loaded");
        return false;
    }
    CDatabase* source = GetTeamDatabase(side);
    if (!source || !source->IsLoaded()) {
        SDK_WARNING("Source database not loaded");
        return false;
    }
    const CMatchTeam& team = (*m_pTeams)[static_cast<size_t>(side)];
    const int32_t teamId = Sdk::CAny(team.m_team.GetValueAsString(0)).GetInt32();
    const int32_t raceId = Sdk::CAny(team.m_team.GetValueAsString(2)).GetInt32();
    const std::string prefix = side != 0 ? "Away_" : "Home_";
    // A match database holds its team tables under the side prefixes only.
    const bool matchDatabase = !source->TableExists(DBTable_Player_Listing());

    // The source is attached unless it is the destination's own file, whose
    // tables are then named through "main".
    CDatabaseAttachment attachment;
    std::string alias = "main";
    if (source->GetFileName() != destination->GetFileName()) {
        if (!attachment.Attach(destination, source, "TeamDB")) return false;
        alias = "TeamDB";
    }
    const std::vector<std::string> statements =
        matchDatabase ? MatchTeamTables::BuildMatchDatabaseExport(prefix, alias)
                      : MatchTeamTables::BuildTeamDatabaseExport(prefix, alias, teamId, raceId);
    // All statements or none: a failed one rolls the export back.
    bool last = false;
    const bool exported = RunManagerTransaction(destination, [&]() -> bool {
        for (size_t i = 0; i < statements.size(); ++i) {
            last = i + 1 == statements.size();
            if (!destination->ExecuteDML(statements[i])) return false;
        }
        return true;
    });
    if (!exported && last && !matchDatabase) SDK_WARNING("Query failed");
    return exported;
}

} // namespace KR
