// Booking a season: a 16-team double round robin (240 results) through the
// ranking and statistics managers (a result for each side, the group
// re-ranked, each side's match statistics added to its career and season
// rows), as a ratio to the same row changes made by raw prepared statements
// in one transaction, in the same run (counter "ratio"). Resetting the
// standings between the two is not timed.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <string>
#include <vector>

#include "benchmarks/ManagerBenchSetup.h"
#include "benchmarks/RawStatements.h"
#include "game/DB/DatabaseUser.h"
#include "game/DB/DatabaseUserFilter.h"
#include "game/DB/Schema.h"
#include "game/Manager/ManagerChampionship.h"
#include "game/Manager/ManagerRanking.h"
#include "game/Manager/ManagerStatistics.h"
#include "Sdk/Utility/Random.h"

namespace {

constexpr int kBookingTeams = 16;

struct SBookedResult {
    int32_t m_iHome = 0, m_iAway = 0;
    int m_iHomeScore = 0, m_iAwayScore = 0;
};

bool RunBookingSql(sqlite3* database, const std::string& sql) {
    return sqlite3_exec(database, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Standings and statistics rows of the 16 teams, all at 0.
bool ResetBookingTables(sqlite3* database) {
    std::string sql = "DELETE FROM Team_Rankings; DELETE FROM Statistics_Teams; DELETE FROM Statistics_Season_Teams;";
    for (int team = 1; team <= kBookingTeams; ++team) {
        const std::string id = std::to_string(team);
        sql += "INSERT INTO Team_Rankings (idTeam_Listing, idRule_Types, iSeason, iGroup, iPoints, iRanking, iWins, "
               "iDraws, iLosses, iTeamValue) VALUES (" + id + ", 1, 1, 1, 0, " + id + ", 0, 0, 0, " +
               std::to_string(1000 + team) +
               "); INSERT INTO Statistics_Teams (idTeam_Listing, iMatchPlayed) VALUES (" + id +
               ", 0); INSERT INTO Statistics_Season_Teams (idTeam_Listing, iSeason, iMatchPlayed) VALUES (" + id +
               ", 1, 0);";
    }
    return RunBookingSql(database, "BEGIN;" + sql + "COMMIT;");
}

// The raw booking: per side a result and its statistics on both rows, then
// the group's positions from one ordered read.
class CRawBooking : public Bench::CRawStatements {
public:
    explicit CRawBooking(sqlite3* database) : CRawStatements(database) {
        m_result = Prepare("UPDATE Team_Rankings SET iPoints = iPoints + ?1, iWins = iWins + ?2, iDraws = iDraws + "
                           "?3, iLosses = iLosses + ?4 WHERE idTeam_Listing = ?5 AND idRule_Types = 1 AND iSeason = 1");
        const char* statistics = " SET iMatchPlayed = iMatchPlayed + 1, Inflicted_iTouchdowns = Inflicted_iTouchdowns "
                                 "+ ?1, Sustained_iTouchdowns = Sustained_iTouchdowns + ?2, iPoints = iPoints + ?3 "
                                 "WHERE idTeam_Listing = ?4";
        m_career = Prepare(std::string("UPDATE Statistics_Teams") + statistics);
        m_season = Prepare(std::string("UPDATE Statistics_Season_Teams") + statistics + " AND iSeason = 1");
        m_order = Prepare("SELECT ID FROM Team_Rankings WHERE idRule_Types = 1 AND iSeason = 1 AND iGroup = 1 ORDER BY "
                          "iPoints DESC, iWins DESC, iDraws DESC, iLosses ASC, iTeamValue DESC");
        m_position = Prepare("UPDATE Team_Rankings SET iRanking = ?1 WHERE ID = ?2");
    }
    bool Book(const std::vector<SBookedResult>& results) {
        bool ok = m_bPrepared && Execute("BEGIN");
        for (const SBookedResult& result : results) {
            if (!ok) break;
            ok = Side(result.m_iHome, result.m_iHomeScore, result.m_iAwayScore) &&
                 Side(result.m_iAway, result.m_iAwayScore, result.m_iHomeScore) && Rerank(m_order, m_position);
        }
        return Execute(ok ? "COMMIT" : "ROLLBACK") && ok;
    }

private:
    bool Side(int32_t team, int own, int other) {
        const int points = own > other ? 3 : own == other ? 1 : 0;
        sqlite3_bind_int(m_result, 1, points);
        sqlite3_bind_int(m_result, 2, own > other);
        sqlite3_bind_int(m_result, 3, own == other);
        sqlite3_bind_int(m_result, 4, own < other);
        sqlite3_bind_int(m_result, 5, team);
        if (!Run(m_result)) return false;
        for (sqlite3_stmt* statement : {m_career, m_season}) {
            sqlite3_bind_int(statement, 1, own);
            sqlite3_bind_int(statement, 2, other);
            sqlite3_bind_int(statement, 3, points);
            sqlite3_bind_int(statement, 4, team);
            if (!Run(statement)) return false;
        }
        return true;
    }

    sqlite3_stmt* m_result = nullptr;
    sqlite3_stmt* m_career = nullptr;
    sqlite3_stmt* m_season = nullptr;
    sqlite3_stmt* m_order = nullptr;
    sqlite3_stmt* m_position = nullptr;
};

// The managers' booking of the same results.
bool BookThroughManagers(const KR::CManagerRanking& ranking, const KR::CManagerStatistics& statistics,
                         KR::CDatabase* database, const std::vector<SBookedResult>& results) {
    const auto side = [&](int32_t team, int own, int other) {
        const int points = own > other ? 3 : own == other ? 1 : 0;
        const bool booked = points == 3   ? ranking.AddWin(team, database, 1, 1, 3)
                            : points == 1 ? ranking.AddDraw(team, database, 1, 1, 1)
                                          : ranking.AddLoss(team, database, 1, 1, 0);
        KR::CDBRow row(KR::DBColumnCount_Statistics_Teams);
        row.SetInt(KR::DBColumnAt_Statistics_Teams(2), 1);
        row.SetInt(KR::DBColumnAt_Statistics_Teams(7), own);
        row.SetInt(KR::DBColumnAt_Statistics_Teams(18), other);
        row.SetInt(KR::DBColumnAt_Statistics_Teams(26), points);
        return booked && statistics.AddTeamMatchStatistics(team, database, row);
    };
    for (const SBookedResult& result : results)
        if (!side(result.m_iHome, result.m_iHomeScore, result.m_iAwayScore) ||
            !side(result.m_iAway, result.m_iAwayScore, result.m_iHomeScore) || !ranking.UpdateGroupRanking(1))
            return false;
    return true;
}

std::string ReadStandings(sqlite3* database) {
    std::string text;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, "SELECT idTeam_Listing, iPoints, iRanking FROM Team_Rankings ORDER BY "
                                     "idTeam_Listing", -1, &statement, nullptr) == SQLITE_OK)
        while (sqlite3_step(statement) == SQLITE_ROW)
            for (int c = 0; c < 3; ++c) text += std::to_string(sqlite3_column_int(statement, c)) + ",";
    sqlite3_finalize(statement);
    return text;
}

void BM_ChampionshipBookingAgainstRawStatements(benchmark::State& state) {
    Bench::SManagerBenchSetup setup;
    if (!setup.Start("championshipbooking")) {
        state.SkipWithError("managers not started on the built content");
        return;
    }
    KR::CDatabaseUser* championship = setup.m_set.GetUser(KR::CDatabaseSet::USER_CHAMPIONSHIP);
    const KR::CDatabaseUserTablesFilterChampionship filter;
    if (!championship->InitRebuild(setup.m_set.GetMain(), (setup.m_folder / "Championship.db").string(), &filter,
                                   nullptr) ||
        !RunBookingSql(championship->GetHandle(),
                       "DELETE FROM SavedGameInfo; INSERT INTO SavedGameInfo (ID, Championship_idTeam_Listing, "
                       "Championship_idRule_Types_Current, Championship_iCurrentSeason, Championship_iCurrentDay) "
                       "VALUES (1, 1, 1, 1, 1);")) {
        state.SkipWithError("no championship database");
        return;
    }
    setup.m_manager->GetManagerChampionship()->SetDatabase(championship);

    // 240 seeded results of a double round robin of 16 teams.
    std::vector<int32_t> teams;
    for (int32_t team = 1; team <= kBookingTeams; ++team) teams.push_back(team);
    std::vector<KR::CDBRow> fixtures;
    KR::MakeRoundRobinDays(teams, &fixtures, true);
    Sdk::CRandomGenerator random(42);
    std::vector<SBookedResult> results;
    for (const KR::CDBRow& fixture : fixtures)
        results.push_back({fixture.GetInt(KR::DBColumn_idTeam_Listing_Home_2()),
                           fixture.GetInt(KR::DBColumn_idTeam_Listing_Away_1()), random.RangeInt(0, 3),
                           random.RangeInt(0, 3)});
    if (results.size() != 240) {
        state.SkipWithError("the round robin is not 240 matches");
        return;
    }
    const KR::CManagerRanking& ranking = *setup.m_manager->GetManagerRanking();
    const KR::CManagerStatistics& statistics = *setup.m_manager->GetManagerStatistics();
    sqlite3* handle = championship->GetHandle();
    double managers = 0.0, reference = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool reset = ResetBookingTables(handle);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const bool booked = reset && BookThroughManagers(ranking, statistics, championship, results);
        const auto middle = std::chrono::steady_clock::now();
        state.PauseTiming();
        const std::string byManagers = ReadStandings(handle);
        const bool resetAgain = ResetBookingTables(handle);
        CRawBooking raw(handle);
        state.ResumeTiming();
        const auto rawStart = std::chrono::steady_clock::now();
        const bool copied = resetAgain && raw.Book(results);
        const auto end = std::chrono::steady_clock::now();
        if (!booked || !copied) {
            state.SkipWithError(booked ? "the raw booking failed" : "the managers' booking failed");
            break;
        }
        managers += std::chrono::duration<double>(middle - start).count();
        reference += std::chrono::duration<double>(end - rawStart).count();
        state.PauseTiming();
        if (ReadStandings(handle) != byManagers) {
            state.SkipWithError("the managers and the raw statements disagree on the standings");
            break;
        }
        state.ResumeTiming();
    }
    if (reference > 0.0) state.counters["ratio"] = managers / reference;
}
BENCHMARK(BM_ChampionshipBookingAgainstRawStatements)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
