// Match report speed: "MatchReport.sqlite" written by the match manager for
// a match of the two predefined teams (a new file beside the old one, the
// report tables made from the main database, the rows of the match, the worn
// equipment, the file replaced), as a ratio to a raw SQLite copy of the same
// 14 tables (CREATE TABLE, then INSERT ... SELECT from the written report in
// one transaction) made in the same run (counter "ratio").

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "benchmarks/ManagerBenchSetup.h"
#include "game/DB/DatabaseEnvironment.h"
#include "game/DB/DatabaseSet.h"
#include "game/DB/Query.h"
#include "game/DB/Schema.h"
#include "game/Game/Match/RandomMersenneTwister.h"
#include "game/Manager/Manager.h"
#include "game/Manager/ManagerMatch.h"

namespace {

// The managers on the built content, with the predefined teams 1 and 2 set
// up, their results built and debriefed.
struct SReportSetup : Bench::SManagerBenchSetup {
    bool Start() {
        if (!SManagerBenchSetup::Start("report")) return false;
        KR::CManagerMatch& match = *m_manager->GetManagerMatch();
        KR::CDatabase* database = m_set.GetMain();
        KR::CDBRow calendar(KR::DBColumnCount_Calendar);
        calendar.SetInt(KR::DBColumn_idTeam_Listing_Home_2(), 1);
        calendar.SetInt(KR::DBColumn_idTeam_Listing_Away_1(), 2);
        KR::CDBRow rules(KR::DBColumnCount_Rule_Listing);
        if (!KR::CQuery::SelectById(KR::DBTable_Rule_Listing(), database, 1, &rules)) return false;
        if (!match.InitMatch(nullptr, 1, database, 1, database, calendar, rules, 2, false, false)) return false;
        for (int side = 0; side < 2; ++side) {
            KR::CMatchTeam& team = *match.GetTeam(side);
            if (!KR::CQuery::SelectById(KR::DBTable_Team_Listing(), database, side + 1, &team.m_team)) return false;
            team.m_iRaceId = team.m_team.GetInt(KR::DBColumn_idRaces_2());
        }
        if (!match.CreateTeamResults()) return false;
        KR::CRandomMersenneTwister random(2024);
        return match.ComputeMatchStatistics(random);
    }
};

// The raw copy: the report's 14 tables created in a new file and filled with
// INSERT ... SELECT from the report, in one transaction.
bool CopyReportTables(const std::string& report, const std::string& copy) {
    std::filesystem::remove(copy);
    sqlite3* database = nullptr;
    if (sqlite3_open(copy.c_str(), &database) != SQLITE_OK) {
        sqlite3_close(database);
        return false;
    }
    std::vector<std::string> names;
    std::vector<std::string> creates;
    sqlite3* source = nullptr;
    bool ok = sqlite3_open_v2(report.c_str(), &source, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    sqlite3_stmt* statement = nullptr;
    if (ok && sqlite3_prepare_v2(source, "SELECT name, sql FROM sqlite_master WHERE type='table'", -1, &statement,
                                 nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
            creates.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)));
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(source);
    const auto run = [database](const std::string& sql) {
        return sqlite3_exec(database, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    ok = ok && names.size() == 14 && run("ATTACH DATABASE '" + report + "' AS report") && run("BEGIN");
    for (size_t i = 0; ok && i < names.size(); ++i)
        ok = run(creates[i]) && run("INSERT INTO main." + names[i] + " SELECT * FROM report." + names[i]);
    ok = ok && run("COMMIT") && run("DETACH DATABASE report");
    sqlite3_close(database);
    return ok;
}

void BM_MatchReportAgainstRawCopy(benchmark::State& state) {
    SReportSetup setup;
    if (!setup.Start()) {
        state.SkipWithError("match not set up on the built content");
        return;
    }
    KR::CManagerMatch& match = *setup.m_manager->GetManagerMatch();
    const std::string report = (setup.m_folder / KR::CManagerMatch::kMatchReportFile).string();
    const std::string copy = (setup.m_folder / "RawCopy.sqlite").string();
    double written = 0.0, reference = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!match.ExportMatchReport(report)) {
            state.SkipWithError("the report was not written");
            break;
        }
        const auto middle = std::chrono::steady_clock::now();
        if (!CopyReportTables(report, copy)) {
            state.SkipWithError("the raw copy failed");
            break;
        }
        const auto end = std::chrono::steady_clock::now();
        written += std::chrono::duration<double>(middle - start).count();
        reference += std::chrono::duration<double>(end - middle).count();
    }
    if (reference > 0.0) state.counters["ratio"] = written / reference;
}
BENCHMARK(BM_MatchReportAgainstRawCopy)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
