// The team export: one team with everything that belongs to it copied from
// the database it lives in into another one (a team save).

#include <string>
#include <vector>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "game/DB/Database.h"
#include "game/DB/Query.h"
#include "game/DB/Schema.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Manager/ManagerRace.h"
#include "game/Manager/ManagerRows.h"
#include "game/Manager/ManagerShared.h"
#include "game/Manager/ManagerTeam.h"

namespace KR {

namespace {

// One copy step: every source row of the table whose link column holds an
// "ID" of the parent table's rows already in the target.
struct STeamExportEntry {
    EDBTable m_eTable;
    int m_iLinkPosition;
    EDBTable m_eParent;
};

const std::vector<STeamExportEntry>& GetTeamExportEntries() {
    static const std::vector<STeamExportEntry> entries = {
        {DBTABLE_Player_Listing, 4, DBTABLE_Team_Listing},
        {DBTABLE_Player_Types, 2, DBTABLE_Races},
        {DBTABLE_Player_Skills, 1, DBTABLE_Player_Listing},
        {DBTABLE_Player_Type_Skills, 1, DBTABLE_Player_Types},
        {DBTABLE_Player_Type_Skill_Categories_Normal, 1, DBTABLE_Player_Types},
        {DBTABLE_Player_Type_Skill_Categories_Double, 1, DBTABLE_Player_Types},
        {DBTABLE_Player_Casualties, 1, DBTABLE_Player_Listing},
        {DBTABLE_Equipment_Listing, 3, DBTABLE_Races},
        {DBTABLE_Statistics_Teams, 1, DBTABLE_Team_Listing},
        {DBTABLE_Statistics_Season_Teams, 1, DBTABLE_Team_Listing},
        {DBTABLE_Statistics_Players, 1, DBTABLE_Player_Listing},
        {DBTABLE_Statistics_Season_Players, 1, DBTABLE_Player_Listing},
        {DBTABLE_Team_Rankings, 1, DBTABLE_Team_Listing},
        {DBTABLE_AI_Tactics, 2, DBTABLE_Team_Listing},
        {DBTABLE_AI_Positions, 1, DBTABLE_AI_Tactics},
    };
    return entries;
}

} // namespace

std::vector<std::string> CManagerTeam::BuildExportCopyStatements(int32_t raceId) {
    std::vector<std::string> statements;
    // The race's star players that the target does not hold yet.
    const std::string types = DBTable_Player_Types();
    const std::string stars = DBTable_Races_StarPlayers();
    statements.push_back(" INSERT  INTO  main." + types + "  SELECT  *  FROM  " + kExportSourceAlias + "." + types +
                         "  WHERE  ID  IN  (  SELECT  idPlayer_Types  FROM  " + kExportSourceAlias + "." + stars +
                         "  WHERE  idRaces  =  " + ToText(raceId) + "  )  AND  ID  NOT  IN  (  SELECT  ID  FROM  main." +
                         types + "  ) ");
    for (const STeamExportEntry& entry : GetTeamExportEntries()) {
        const SDBTableSchema& table = GetDBTableSchema(entry.m_eTable);
        const SDBTableSchema& parent = GetDBTableSchema(entry.m_eParent);
        std::string statement = " INSERT  INTO  main." + std::string(table.m_szName) + "  SELECT  *  FROM  " +
                                kExportSourceAlias + "." + table.m_szName + "  WHERE  " +
                                table.ColumnAt(entry.m_iLinkPosition).GetName() + "  IN  (  SELECT  ID  FROM  main." +
                                parent.m_szName + "  ) ";
        // The star players of the race may already be there (they can belong
        // to the race itself): a type is copied once.
        if (entry.m_eTable == DBTABLE_Player_Types)
            statement += " AND  ID  NOT  IN  (  SELECT  ID  FROM  main." + types + "  ) ";
        statements.push_back(std::move(statement));
    }
    return statements;
}

CDBRow CManagerTeam::BuildExportInfoRow(const CDBRow& teamRow) {
    CDBRow info(DBColumnCount_SavedGameInfo);
    info[1] = teamRow[1];                                  // strName
    info[3] = Sdk::CAny(GetDataVersion().ToString());      // strVersion
    info[4] = teamRow[0];                                  // Championship_idTeam_Listing
    info[5] = teamRow[1];                                  // Championship_strTeamName
    info[6] = teamRow[3];                                  // Championship_idTeamLogo: strLogo as it is
    info[10] = teamRow[DBColumn_iCash_9().GetIndex()];     // Championship_iTeamCash
    info[11] = teamRow[DBColumn_iValue_7().GetIndex()];    // Championship_iTeamValue
    info[12] = teamRow[DBColumn_iPopularity_8().GetIndex()];  // Championship_iTeamPopularity
    return info;
}

bool CManagerTeam::ExportTeam(const CDBRow& teamRow, CDatabase* sourceDb, CDatabase* targetDb) const {
    Sdk::CLog* log = GetServices().m_pLog;
    Sdk::CLogBlock block(log, "Export team");
    if (!KR_CHECK_LOADED(sourceDb) || !KR_CHECK_LOADED(targetDb)) return false;
    if (teamRow.size() < static_cast<size_t>(DBColumnCount_Team_Listing)) {
        KR_WARN_QUERY_FAILED(DBTable_Team_Listing());
        return false;
    }

    const int32_t raceId = teamRow.GetInt(DBColumn_idRaces_2());
    CDBRow race(DBColumnCount_Races);
    if (!m_pRaces) {
        KR_WARN_QUERY_FAILED(DBTable_Races(), raceId);
        return false;
    }
    if (!m_pRaces->LoadRaceById(raceId, sourceDb, &race)) return false;
    const int32_t teamId = teamRow.GetIntAt(0);

    // SQLite attaches only outside a transaction: the source first, then
    // every write of the export in one transaction, so that a failure at any
    // step leaves the target as it was.
    CDatabaseAttachment source;
    source.Attach(targetDb, sourceDb, kExportSourceAlias);
    return RunManagerTransaction(targetDb, [&]() {
        if (!CQuery::InsertRow(DBTable_Team_Listing(), targetDb, teamRow, false, nullptr)) {
            KR_WARN_QUERY_FAILED(DBTable_Team_Listing());
            return false;
        }
        if (!CQuery::Update(DBTable_Team_Listing(), targetDb, DBColumn_idTeam_Listing_Filters_15(), teamId,
                            int32_t(2))) {
            KR_WARN_QUERY_FAILED(DBTable_Team_Listing(), teamId);
            return false;
        }
        if (!CQuery::InsertRow(DBTable_Races(), targetDb, race, false, nullptr)) {
            KR_WARN_QUERY_FAILED(DBTable_Races());
            return false;
        }
        if (!CQuery::InsertRow(DBTable_SavedGameInfo(), targetDb, BuildExportInfoRow(teamRow), true, nullptr)) {
            KR_WARN_QUERY_FAILED(DBTable_SavedGameInfo());
            return false;
        }
        const std::vector<std::string> statements = BuildExportCopyStatements(raceId);
        const std::vector<STeamExportEntry>& entries = GetTeamExportEntries();
        for (size_t i = 0; i < statements.size(); ++i) {
            if (i > 0) SDK_LOG(log).Printf("Insert %s rows", GetDBTableSchema(entries[i - 1].m_eTable).m_szName);
            if (!targetDb->ExecuteDML(statements[i])) {
                SDK_WARNING("Query failed");
                return false;
            }
        }
        return true;
    });
}

} // namespace KR
