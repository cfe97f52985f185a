// Team export speed: a 16-player team with statistics, season statistics,
// rankings, skills and AI tactics exported by the team manager from a
// championship-like database into a fresh team save, as a ratio to a raw
// SQLite copy of the same rows (ATTACH, then one INSERT ... SELECT per table
// in one transaction) into another fresh team save, made in the same run
// (counter "ratio"). Making the empty team saves is not timed.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "benchmarks/ManagerBenchSetup.h"
#include "game/DB/Database.h"
#include "game/DB/DatabaseUser.h"
#include "game/DB/DatabaseUserFilter.h"
#include "game/DB/Query.h"
#include "game/DB/Schema.h"
#include "game/Manager/ManagerTeam.h"

namespace {

// Team 1 grown to 16 players, and its statistics, rankings, skills and tactics.
const char* const kExportBenchSeed = R"(
BEGIN;
CREATE TEMP TABLE BenchPlayers AS SELECT * FROM Player_Listing WHERE idTeam_Listing = 1 ORDER BY ID LIMIT 4;
UPDATE BenchPlayers SET ID = ID + 1000, iNumber = iNumber + 20;
INSERT INTO Player_Listing SELECT * FROM BenchPlayers;
DROP TABLE BenchPlayers;
INSERT INTO Statistics_Players (idPlayer_Listing, iMatchPlayed) SELECT ID, 5 FROM Player_Listing;
INSERT INTO Statistics_Season_Players (idPlayer_Listing, iSeason, iMatchPlayed) SELECT ID, 1, 5 FROM Player_Listing;
INSERT INTO Statistics_Season_Players (idPlayer_Listing, iSeason, iMatchPlayed) SELECT ID, 2, 5 FROM Player_Listing;
INSERT INTO Statistics_Teams (idTeam_Listing, iMatchPlayed) SELECT ID, 5 FROM Team_Listing;
INSERT INTO Statistics_Season_Teams (idTeam_Listing, iSeason) SELECT ID, 1 FROM Team_Listing;
INSERT INTO Statistics_Season_Teams (idTeam_Listing, iSeason) SELECT ID, 2 FROM Team_Listing;
INSERT INTO Team_Rankings (idTeam_Listing, iSeason, iPoints) SELECT ID, 1, 9 FROM Team_Listing;
INSERT INTO Team_Rankings (idTeam_Listing, iSeason, iPoints) SELECT ID, 2, 4 FROM Team_Listing;
INSERT INTO Player_Skills (idPlayer_Listing, idSkill_Listing) SELECT ID, 30 FROM Player_Listing;
INSERT INTO Player_Skills (idPlayer_Listing, idSkill_Listing) SELECT ID, 7 FROM Player_Listing;
INSERT INTO AI_Tactics (ID, DATA_CONSTANT, idTeam_Listing) VALUES (901, 'Wall', 1), (902, 'Rush', 1), (903, 'Cage', 1);
INSERT INTO AI_Positions (idAI_Tactics, iList_Cell, iRosterNumber)
    SELECT AI_Tactics.ID, '(1,2)', Player_Listing.iNumber FROM AI_Tactics, Player_Listing WHERE AI_Tactics.ID > 900 AND
    Player_Listing.idTeam_Listing = 1;
COMMIT;
)";

// The raw copy of the same rows as the export.
const char* const kExportBenchRawCopy = R"(
INSERT INTO Team_Listing SELECT * FROM src.Team_Listing WHERE ID = 1;
UPDATE Team_Listing SET idTeam_Listing_Filters = 2 WHERE ID = 1;
INSERT INTO Races SELECT * FROM src.Races WHERE ID = 1;
INSERT INTO SavedGameInfo (strName, strVersion) SELECT strName, '2.0.1.8' FROM src.Team_Listing WHERE ID = 1;
INSERT INTO Player_Types SELECT * FROM src.Player_Types WHERE idRaces = 1
    OR ID IN (SELECT idPlayer_Types FROM src.Races_StarPlayers WHERE idRaces = 1);
INSERT INTO Player_Listing SELECT * FROM src.Player_Listing WHERE idTeam_Listing = 1;
INSERT INTO Player_Skills SELECT * FROM src.Player_Skills WHERE idPlayer_Listing IN (SELECT ID FROM Player_Listing);
INSERT INTO Player_Type_Skills SELECT * FROM src.Player_Type_Skills WHERE idPlayer_Types IN (SELECT ID FROM Player_Types);
INSERT INTO Player_Type_Skill_Categories_Normal SELECT * FROM src.Player_Type_Skill_Categories_Normal
    WHERE idPlayer_Types IN (SELECT ID FROM Player_Types);
INSERT INTO Player_Type_Skill_Categories_Double SELECT * FROM src.Player_Type_Skill_Categories_Double
    WHERE idPlayer_Types IN (SELECT ID FROM Player_Types);
INSERT INTO Player_Casualties SELECT * FROM src.Player_Casualties WHERE idPlayer_Listing IN (SELECT ID FROM Player_Listing);
INSERT INTO Equipment_Listing SELECT * FROM src.Equipment_Listing WHERE idRaces = 1;
INSERT INTO Statistics_Teams SELECT * FROM src.Statistics_Teams WHERE idTeam_Listing = 1;
INSERT INTO Statistics_Season_Teams SELECT * FROM src.Statistics_Season_Teams WHERE idTeam_Listing = 1;
INSERT INTO Statistics_Players SELECT * FROM src.Statistics_Players WHERE idPlayer_Listing IN (SELECT ID FROM Player_Listing);
INSERT INTO Statistics_Season_Players SELECT * FROM src.Statistics_Season_Players
    WHERE idPlayer_Listing IN (SELECT ID FROM Player_Listing);
INSERT INTO Team_Rankings SELECT * FROM src.Team_Rankings WHERE idTeam_Listing = 1;
INSERT INTO AI_Tactics SELECT * FROM src.AI_Tactics WHERE idTeam_Listing = 1;
INSERT INTO AI_Positions SELECT * FROM src.AI_Positions WHERE idAI_Tactics IN (SELECT ID FROM AI_Tactics);
)";

// The settings the game opens its databases with, so that both sides write alike.
const char* const kExportBenchRawSettings = "PRAGMA synchronous = 0; PRAGMA temp_store = 2; PRAGMA cache_size = 2000;";

bool RunExportBenchSql(sqlite3* database, const std::string& sql) {
    return sqlite3_exec(database, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The raw copy into an open team save.
bool RunRawExportCopy(sqlite3* database, const std::string& source) {
    return RunExportBenchSql(database, "ATTACH DATABASE '" + source + "' AS src") &&
           RunExportBenchSql(database, "BEGIN") && RunExportBenchSql(database, kExportBenchRawCopy) &&
           RunExportBenchSql(database, "COMMIT") && RunExportBenchSql(database, "DETACH DATABASE src");
}

int CountExportRows(const std::string& file) {
    sqlite3* database = nullptr;
    int total = 0;
    if (sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        for (const char* table : {"Player_Listing", "Player_Skills", "Statistics_Players", "Statistics_Season_Players",
                                  "Team_Rankings", "AI_Tactics", "AI_Positions", "Player_Types", "Equipment_Listing"}) {
            sqlite3_stmt* statement = nullptr;
            const std::string sql = std::string("SELECT count(*) FROM ") + table;
            if (sqlite3_prepare_v2(database, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW)
                total += sqlite3_column_int(statement, 0);
            sqlite3_finalize(statement);
        }
    }
    sqlite3_close(database);
    return total;
}

void BM_TeamExportAgainstRawCopy(benchmark::State& state) {
    Bench::SManagerBenchSetup setup;
    if (!setup.Start("teamexport", {"Source.db"})) {
        state.SkipWithError("managers not started on the built content");
        return;
    }
    const std::string sourceFile = (setup.m_folder / "Source.db").string();
    const std::filesystem::path blank = setup.m_folder / "Blank.db";
    const std::filesystem::path exported = setup.m_folder / "Exported.db";
    const std::filesystem::path raw = setup.m_folder / "Raw.db";
    KR::CDatabase source;
    {
        KR::CDatabaseUser team;
        const KR::CDatabaseUserTablesFilterTeam filter;
        if (!source.Init(sourceFile, nullptr) || !RunExportBenchSql(source.GetHandle(), kExportBenchSeed) ||
            !team.InitRebuild(setup.m_set.GetMain(), blank.string(), &filter, nullptr)) {
            state.SkipWithError("the source or the blank team save could not be made");
            return;
        }
        team.Release();
    }
    KR::CDBRow teamRow(KR::DBColumnCount_Team_Listing);
    if (!KR::CQuery::SelectById(KR::DBTable_Team_Listing(), &source, 1, &teamRow)) {
        state.SkipWithError("no team 1");
        return;
    }
    const KR::CManagerTeam& teams = *setup.m_manager->GetManagerTeam();
    const auto overwrite = std::filesystem::copy_options::overwrite_existing;
    double exporting = 0.0, reference = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::copy_file(blank, exported, overwrite);
        std::filesystem::copy_file(blank, raw, overwrite);
        KR::CDatabase target;
        sqlite3* copy = nullptr;
        const bool opened = target.Init(exported.string(), nullptr) &&
                            sqlite3_open(raw.string().c_str(), &copy) == SQLITE_OK &&
                            RunExportBenchSql(copy, kExportBenchRawSettings);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const bool done = opened && teams.ExportTeam(teamRow, &source, &target);
        const auto middle = std::chrono::steady_clock::now();
        const bool copied = opened && RunRawExportCopy(copy, sourceFile);
        const auto end = std::chrono::steady_clock::now();
        sqlite3_close(copy);
        if (!done || !copied) {
            state.SkipWithError(done ? "the raw copy failed" : "the export failed");
            break;
        }
        exporting += std::chrono::duration<double>(middle - start).count();
        reference += std::chrono::duration<double>(end - middle).count();
        state.PauseTiming();
        target.Release();
        if (CountExportRows(exported.string()) != CountExportRows(raw.string())) {
            state.SkipWithError("the export and the raw copy hold different rows");
            break;
        }
        state.ResumeTiming();
    }
    if (reference > 0.0) state.counters["ratio"] = exporting / reference;
}
BENCHMARK(BM_TeamExportAgainstRawCopy)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
