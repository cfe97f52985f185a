// The check and repair of a match saved inside a championship: the match
// state must name a calendar row and hold sound team blocks, and the
// "Home_"/"Away_" copies of the two teams are brought back in line with the
// championship's own tables.

#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "game/DB/Query.h"
#include "game/DB/Schema.h"
#include "game/Manager/ManagerMatch.h"
#include "game/Manager/ManagerShared.h"
#include "game/Manager/ManagerTeam.h"
#include "game/Manager/MatchTeamTables.h"

namespace KR {

namespace {

// The value of a child as an unsigned integer; 0 when the child is absent.
uint32_t IntegrityChildValue(const Sdk::CDataTree* node, const char* path) {
    const Sdk::CDataTree* child = node ? node->FindChild(path) : nullptr;
    return child ? child->GetValue().GetUInt32() : 0u;
}

struct SIntegrityTeam {
    const char* m_szName;
    const char* m_szPrefix;
    int32_t m_iTeamId = 0;
};

} // namespace

bool CManagerMatch::CheckAndFixIntegrity(CDatabase* database) {
    Sdk::CLog* log = GetServices().m_pLog;
    if (log) Sdk::CLog::SetCurrent(log);
    Sdk::CLogBlock block(log, "Match: Check and fix integrity");
    const auto fail = [log](const std::string& message) {
        SDK_LOG(log).WriteLine(message);
        return false;
    };
    if (!database || !database->IsLoaded()) return fail("DB not loaded");
    const CManagerTeam* teams = m_pTeamManager;
    if (!teams) return fail("DB not loaded");

    // Everything the repair writes is one transaction: a saved match the
    // caller drops after a false answer leaves the tables as they were.
    return RunManagerTransaction(database, [&]() -> bool {
        CDBRow info(DBColumnCount_SavedGameInfo);
        if (!CQuery::SelectById(DBTable_SavedGameInfo(), database, 1, &info)) return fail("Can't get XML data");
        const std::string text = info.GetValueAsString(DBColumn_Match_strSave_17());
        const std::unique_ptr<Sdk::CDataTree> tree = Sdk::CDataParser::ParseText(text, log);
        if (!tree) return fail("Can't parse XML data");

        CDBRow match(DBColumnCount_Calendar);
        const uint32_t matchId = IntegrityChildValue(tree.get(), "uiMatchId");
        if (!CQuery::SelectById(DBTable_Calendar(), database, static_cast<int32_t>(matchId), &match))
            return fail("Can't get match row");

        SIntegrityTeam sides[2] = {{"Home", "Home_"}, {"Away", "Away_"}};
        sides[0].m_iTeamId = match.GetInt(DBColumn_idTeam_Listing_Home_2());
        sides[1].m_iTeamId = match.GetInt(DBColumn_idTeam_Listing_Away_1());

        CManagerTeam::TRowList allPlayers;
        if (!teams->LoadTeamPlayers(sides[0].m_iTeamId, database, &allPlayers)) return fail("Can't get Home players");
        if (!teams->LoadTeamPlayers(sides[1].m_iTeamId, database, &allPlayers)) return fail("Can't get Away players");
        std::set<uint32_t> usedIds;
        for (const CDBRow& player : allPlayers) usedIds.insert(static_cast<uint32_t>(player.GetIntAt(0)));
        uint32_t nextId = 1;

        for (const SIntegrityTeam& side : sides) {
            if (log) Sdk::CLog::SetCurrent(log);
            char title[64];
            std::snprintf(title, sizeof(title), "Checking and fixing Team %s", side.m_szName);
            Sdk::CLogBlock teamBlock(log, title);

            const Sdk::CDataTree* state = tree->FindChild(std::string("MatchState/Team") + side.m_szName);
            if (!state) return fail("Missing team data");
            for (int n = 0; n <= 15; ++n) {
                char name[8];
                std::snprintf(name, sizeof(name), "C%02d", n);
                const Sdk::CDataTree* character = state->FindChild(name);
                if (character && IntegrityChildValue(character, "rowStatistics/row/size") == 0)
                    return fail("Corrupted statistics row, can't recover");
            }

            CDBRow team(DBColumnCount_Team_Listing);
            if (!teams->LoadTeamById(side.m_iTeamId, database, &team)) return fail("Can't get team");
            const int32_t raceId = team.GetInt(DBColumn_idRaces_2());

            CManagerTeam::TRowList players;
            if (!teams->LoadTeamPlayers(side.m_iTeamId, database, &players))
                return fail(std::string("Can't get ") + side.m_szName + " players");
            CManagerTeam::TRowList exported;
            if (!teams->LoadTeamPlayers(side.m_iTeamId, database, &exported,
                                        side.m_szPrefix + DBTable_Player_Listing()))
                return fail(std::string("Can't get ") + side.m_szName + " exported players");

            const std::string exportedTable = side.m_szPrefix + DBTable_Player_Listing();
            for (const CDBRow& player : players) {
                const int32_t id = player.GetIntAt(0);
                const std::string name = player.GetValueAsString(2);
                bool found = false;
                for (const CDBRow& copy : exported) {
                    if (copy.GetIntAt(0) != id) continue;
                    if (copy.GetValueAsString(2) == name) {
                        found = true;
                        break;
                    }
                    if (!copy.GetBool(DBColumn_bGenerated_39()))
                        return fail("Conflict ID with 2 players, can't recover");
                    // A generated player of the match holds an ID that now
                    // belongs to a championship player: give it a free one.
                    uint32_t newId = nextId;
                    while (usedIds.count(newId) != 0) ++newId;
                    if (!database->ExecuteDML(" UPDATE " + exportedTable + " SET ID =  " + std::to_string(newId) +
                                              "  WHERE ID =  " + std::to_string(id) + " "))
                        return fail("Can't replace exported player ID");
                    usedIds.insert(newId);
                    nextId = newId + 1;
                    char line[64];
                    std::snprintf(line, sizeof(line), "Resolved an ID conflict (%d)", id);
                    SDK_LOG(log).WriteLine(line);
                }
                if (found) continue;
                if (!CQuery::InsertRow(exportedTable, database, player, false, nullptr))
                    return fail("Can't export player");
                SDK_LOG(log).WriteLine("Exported a missing player");
            }

            SDK_LOG(log).WriteLine("Re-populating tables");
            for (const MatchTeamTables::CRepopulation& step :
                 MatchTeamTables::BuildRepopulation(side.m_szPrefix, side.m_iTeamId, raceId)) {
                if (!database->ExecuteDML(step.m_strDelete)) return fail("Delete table " + step.m_strTable + " failed");
                if (!database->ExecuteDML(step.m_strInsert)) return fail("Can't export " + step.m_strTable);
            }
        }
        return true;
    });
}

} // namespace KR
