// The match report "MatchReport.sqlite": the finished match (calendar and
// rule rows) and, per side under "Home_"/"Away_", its bought inducements,
// team row, players with their statistics and casualties, and the equipment
// they wear. The report is built beside the old one (".tmp") and replaces it
// only when it is complete.

#include <algorithm>

#include "Sdk/Common/Output.h"
#include "Sdk/File/FileSystem.h"
#include "game/DB/DatabaseSet.h"
#include "game/DB/DatabaseUser.h"
#include "game/DB/DatabaseUserFilter.h"
#include "game/DB/Query.h"
#include "game/DB/Schema.h"
#include "game/Manager/ManagerMatch.h"
#include "game/Manager/ManagerShared.h"
#include "game/Manager/MatchTeamTables.h"

namespace KR {

namespace {

const char* const kReportSides[2] = {"Home_", "Away_"};

} // namespace

bool CManagerMatch::ExportMatchReport() {
    const Sdk::CFileSystem* user = GetServices().m_pUserFiles;
    if (!user) {
        SDK_WARNING("No user folder for the match report");
        return false;
    }
    return ExportMatchReport(user->ResolvePath(kMatchReportFile));
}

bool CManagerMatch::ExportMatchReport(const std::string& path) {
    CDatabase* main = GetServices().m_pDatabaseSet ? GetServices().m_pDatabaseSet->GetMain() : nullptr;
    if (!main || !main->IsLoaded()) {
        SDK_WARNING("Database not loaded");
        return false;
    }
    const CDatabaseUserTablesFilterMatchExport filter;
    CDatabaseUser report;
    const bool written = report.InitRebuildFilled(main, path, &filter, GetServices().m_pLog,
                                                  [this](CDatabaseUser& database) { return FillMatchReport(database); });
    report.Close();
    return written;
}

bool CManagerMatch::FillMatchReport(CDatabase& report) {
    CQueryContext context;
    const bool rows = RunManagerTransaction(&report, [&]() -> bool {
        if (!CQuery::Insert(DBTable_Calendar(), &report, m_calendar, context, true, nullptr) ||
            !CQuery::Insert(DBTable_Rule_Listing(), &report, m_rules, context, true, nullptr))
            return false;
        for (int side = 0; side < 2; ++side) {
            const std::string prefix = kReportSides[side];
            if (m_pInducementResults) {
                for (const CInducementResult& bought : *m_pInducementResults) {
                    if (bought.m_iTeam != side) continue;
                    const CMatchPlayer* player = bought.m_player.IsSet() ? FindPlayer(bought.m_player) : nullptr;
                    CDBRow row(5);
                    row[1].SetInt32(bought.m_iKind);
                    row[2].SetUInt8(bought.m_uiCount);
                    row[3].SetInt32(player ? player->GetId() : 0);
                    row[4].SetBool(bought.m_bApplied);
                    if (!CQuery::Insert(prefix + DBTable_Inducements_Listing(), &report, row, context, true, nullptr))
                        return false;
                }
            }
            const CMatchTeamResult* team = GetTeamData(side);
            if (!team) continue;
            if (!CQuery::Insert(prefix + DBTable_Team_Listing(), &report, team->m_team, context, true, nullptr))
                return false;
            // Players who exist only in this match get IDs above the side's highest.
            int32_t highest = 0;
            for (const CMatchPlayerResult& player : team->m_players) highest = std::max(highest, player.m_player.GetIntAt(0));
            for (const CMatchPlayerResult& player : team->m_players) {
                CDBRow row = player.m_player;
                CDBRow statistics = player.m_statistics;
                if (row.GetIntAt(0) == 0) {
                    ++highest;
                    row[0].SetInt32(highest);
                    statistics[1].SetInt32(highest);
                }
                if (!CQuery::Insert(prefix + DBTable_Player_Listing(), &report, row, context, false, nullptr) ||
                    !CQuery::Insert(prefix + DBTable_Statistics_Players(), &report, statistics, context, true, nullptr))
                    return false;
                for (const int32_t casualty : player.m_aiCasualties) {
                    if (casualty <= 0) continue;
                    CDBRow entry(3);
                    entry[1] = row[0];
                    entry[2].SetInt32(casualty);
                    if (!CQuery::Insert(prefix + DBTable_Player_Casualties(), &report, entry, context, true, nullptr))
                        return false;
                }
            }
        }
        return true;
    });
    if (!rows) return false;

    // The equipment the written players wear, from each side's team database
    // (its tables prefixed when it is a match database).
    CDatabase* homeDatabase = GetTeamDatabase(0);
    const bool prefixed = homeDatabase && homeDatabase->IsLoaded() && !homeDatabase->TableExists(DBTable_Player_Listing());
    for (int side = 0; side < 2; ++side) {
        CDatabase* source = GetTeamDatabase(side);
        if (!source || !source->IsLoaded() || !GetTeamData(side)) continue;
        const std::string prefix = kReportSides[side];
        CDatabaseAttachment attachment;
        if (!attachment.Attach(&report, source, "TeamDB")) return false;
        const std::string statement = MatchTeamTables::BuildReportEquipmentCopy(prefix, prefixed ? prefix : "");
        if (!RunManagerTransaction(&report, [&] { return report.ExecuteDML(statement); })) return false;
        if (!attachment.Detach()) return false;
    }
    return true;
}

} // namespace KR
