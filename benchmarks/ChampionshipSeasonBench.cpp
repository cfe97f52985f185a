// A season of a 16-team league (one group, a single round robin: 15 days,
// 120 matches) simulated headless through the championship's progression:
// the start of the phase, then the forced processing of the whole season
// (every match simulated and booked, the computer teams between days, the
// end of the phase and of the season). Its ratio (counter "ratio") is to the
// raw SQLite work of the same season in the same run: for every match of the
// season the rows its booking writes (the calendar row, both standings rows
// and the group's positions, both sides' career and season statistics and
// team rows, every player's row and statistics rows) by prepared statements
// in one transaction. Rebuilding the database between runs is not timed.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <string>
#include <vector>

#include "benchmarks/ManagerBenchSetup.h"
#include "benchmarks/RawStatements.h"
#include "game/App/GameVariables.h"
#include "game/DB/DatabaseUser.h"
#include "game/DB/DatabaseUserFilter.h"
#include "game/DB/Schema.h"
#include "game/Manager/ManagerChampionship.h"
#include "game/Manager/NameGenerator.h"
#include "Sdk/Utility/Random.h"

namespace {

constexpr int kSeasonTeams = 16;

bool RunSeasonSql(sqlite3* database, const std::string& sql) {
    return sqlite3_exec(database, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The game in debug mode, so that the user's matches are simulated too.
class CSeasonBenchLink : public KR::CManagerGameLink {
public:
    bool IsDebug() const override { return true; }
};

// A fresh championship of 16 teams copied from the two predefined ones.
bool BuildSeasonDatabase(Bench::SManagerBenchSetup& setup, int run) {
    KR::CDatabaseUser* championship = setup.m_set.GetUser(KR::CDatabaseSet::USER_CHAMPIONSHIP);
    const KR::CDatabaseUserTablesFilterChampionship filter;
    const std::string file = (setup.m_folder / ("Season" + std::to_string(run) + ".db")).string();
    if (!championship->InitRebuild(setup.m_set.GetMain(), file, &filter, nullptr)) return false;
    std::string sql = "BEGIN; DELETE FROM SavedGameInfo; INSERT INTO SavedGameInfo (ID, Championship_idTeam_Listing, "
                      "Championship_idRule_Types_Current, Championship_iCurrentSeason, Championship_iCurrentDay) "
                      "VALUES (1, 1, 1, 1, 1); DELETE FROM Player_Listing WHERE idTeam_Listing > 2; DELETE FROM "
                      "Team_Listing WHERE ID > 2; UPDATE Rule_Listing SET idRule_Types = 1, iNbTeams = 16, "
                      "Championship_iNbGroups = 1, Championship_iNbMatchsPerGroup = 15, bChallenge = 0, bSponsor = 0, "
                      "bBuyExperiencedPlayers = 0 WHERE ID = 1;";
    for (int k = 3; k <= kSeasonTeams; ++k) {
        const std::string id = std::to_string(k), source = k % 2 ? "1" : "2";
        sql += "CREATE TEMP TABLE T AS SELECT * FROM Team_Listing WHERE ID = " + source + "; UPDATE T SET ID = " + id +
               ", strName = strName || ' " + id + "', iValue = " + std::to_string(900 + 10 * k) +
               "; INSERT INTO Team_Listing SELECT * FROM T; DROP TABLE T; CREATE TEMP TABLE P AS SELECT * FROM "
               "Player_Listing WHERE idTeam_Listing = " + source + "; UPDATE P SET ID = ID + " +
               std::to_string(1000 * k) + ", idTeam_Listing = " + id +
               "; INSERT INTO Player_Listing SELECT * FROM P; DROP TABLE P;";
    }
    return RunSeasonSql(championship->GetHandle(), sql + "COMMIT;");
}

// The managers' season: the phase started, then the forced processing to
// the end of the season. False on any failure or when it does not end.
bool PlaySeasonThroughManagers(KR::CManagerChampionship& champ) {
    KR::CDBRow rules(KR::DBColumnCount_Rule_Listing);
    if (!champ.LoadCurrentRules(&rules) || !champ.SetStartingPhase(rules) || !champ.InitStartOfPhase()) return false;
    for (int step = 0; champ.IsStartOfPhase(); ++step)
        if (step > 8 || !champ.StepStartOfPhase()) return false;
    if (!champ.InitForceEndOfSeason()) return false;
    for (int step = 0; champ.IsForceEndOfSeason(); ++step)
        if (step > 5000 || !champ.StepForceEndOfSeason()) return false;
    return champ.GetCurrentSeason() == 2;
}

// One played match as the raw work reads it: calendar ID, both teams and
// their players.
struct SSeasonMatch {
    int m_iId = 0;
    int m_aiTeams[2] = {0, 0};
    int m_aiScores[2] = {0, 0};
    std::vector<int> m_vecPlayers[2];
};

std::vector<SSeasonMatch> ReadSeasonMatches(sqlite3* database) {
    std::vector<SSeasonMatch> matches;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(database, "SELECT ID, idTeam_Listing_Home, idTeam_Listing_Away, Home_iScore, Away_iScore FROM "
                                 "Calendar WHERE bPlayed = 1 ORDER BY ID", -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        SSeasonMatch match;
        match.m_iId = sqlite3_column_int(statement, 0);
        for (int side = 0; side < 2; ++side) {
            match.m_aiTeams[side] = sqlite3_column_int(statement, 1 + side);
            match.m_aiScores[side] = sqlite3_column_int(statement, 3 + side);
        }
        matches.push_back(match);
    }
    sqlite3_finalize(statement);
    sqlite3_prepare_v2(database, "SELECT ID FROM Player_Listing WHERE idTeam_Listing = ?1", -1, &statement, nullptr);
    for (SSeasonMatch& match : matches)
        for (int side = 0; side < 2; ++side) {
            sqlite3_bind_int(statement, 1, match.m_aiTeams[side]);
            while (sqlite3_step(statement) == SQLITE_ROW) match.m_vecPlayers[side].push_back(sqlite3_column_int(statement, 0));
            sqlite3_reset(statement);
        }
    sqlite3_finalize(statement);
    return matches;
}

// The raw writes of the season's bookings, in one transaction.
class CRawSeason : public Bench::CRawStatements {
public:
    explicit CRawSeason(sqlite3* database) : CRawStatements(database) {
        m_calendar = Prepare("UPDATE Calendar SET bPlayed = 1, Home_iScore = ?1, Away_iScore = ?2 WHERE ID = ?3");
        m_result = Prepare("UPDATE Team_Rankings SET iPoints = iPoints + ?1, iWins = iWins + ?2, iDraws = iDraws + "
                           "?3, iLosses = iLosses + ?4 WHERE idTeam_Listing = ?5 AND idRule_Types = 1 AND iSeason = 1");
        m_order = Prepare("SELECT ID FROM Team_Rankings WHERE idRule_Types = 1 AND iSeason = 1 AND iGroup = 1 ORDER "
                          "BY iPoints DESC, iWins DESC, iDraws DESC, iLosses ASC, iTeamValue DESC");
        m_position = Prepare("UPDATE Team_Rankings SET iRanking = ?1 WHERE ID = ?2");
        const char* team = " SET iMatchPlayed = iMatchPlayed + 1, Inflicted_iTouchdowns = Inflicted_iTouchdowns + "
                           "?1, iPoints = iPoints + ?2 WHERE idTeam_Listing = ?3";
        m_teamCareer = Prepare(std::string("UPDATE Statistics_Teams") + team);
        m_teamSeason = Prepare(std::string("UPDATE Statistics_Season_Teams") + team + " AND iSeason = 1");
        m_team = Prepare("UPDATE Team_Listing SET iCash = iCash + 1000, iPopularity = iPopularity WHERE ID = ?1");
        m_player = Prepare("UPDATE Player_Listing SET iExperience = iExperience + 1 WHERE ID = ?1");
        const char* player = " SET iMatchPlayed = iMatchPlayed + 1 WHERE idPlayer_Listing = ?1";
        m_playerCareer = Prepare(std::string("UPDATE Statistics_Players") + player);
        m_playerSeason = Prepare(std::string("UPDATE Statistics_Season_Players") + player + " AND iSeason = 1");
    }
    bool Book(const std::vector<SSeasonMatch>& matches) {
        bool ok = m_bPrepared && Execute("BEGIN");
        for (const SSeasonMatch& match : matches) {
            if (!ok) break;
            sqlite3_bind_int(m_calendar, 1, match.m_aiScores[0]);
            sqlite3_bind_int(m_calendar, 2, match.m_aiScores[1]);
            sqlite3_bind_int(m_calendar, 3, match.m_iId);
            ok = Run(m_calendar);
            for (int side = 0; side < 2 && ok; ++side) ok = Side(match, side);
            ok = ok && Rerank(m_order, m_position);
        }
        return Execute(ok ? "COMMIT" : "ROLLBACK") && ok;
    }

private:
    bool Side(const SSeasonMatch& match, int side) {
        const int own = match.m_aiScores[side], other = match.m_aiScores[1 - side];
        const int points = own > other ? 3 : own == other ? 1 : 0;
        const int team = match.m_aiTeams[side];
        sqlite3_bind_int(m_result, 1, points);
        sqlite3_bind_int(m_result, 2, own > other);
        sqlite3_bind_int(m_result, 3, own == other);
        sqlite3_bind_int(m_result, 4, own < other);
        sqlite3_bind_int(m_result, 5, team);
        if (!Run(m_result)) return false;
        for (sqlite3_stmt* statement : {m_teamCareer, m_teamSeason}) {
            sqlite3_bind_int(statement, 1, own);
            sqlite3_bind_int(statement, 2, points);
            sqlite3_bind_int(statement, 3, team);
            if (!Run(statement)) return false;
        }
        sqlite3_bind_int(m_team, 1, team);
        if (!Run(m_team)) return false;
        for (const int player : match.m_vecPlayers[side])
            for (sqlite3_stmt* statement : {m_player, m_playerCareer, m_playerSeason}) {
                sqlite3_bind_int(statement, 1, player);
                if (!Run(statement)) return false;
            }
        return true;
    }

    sqlite3_stmt* m_calendar = nullptr;
    sqlite3_stmt* m_result = nullptr;
    sqlite3_stmt* m_order = nullptr;
    sqlite3_stmt* m_position = nullptr;
    sqlite3_stmt* m_teamCareer = nullptr;
    sqlite3_stmt* m_teamSeason = nullptr;
    sqlite3_stmt* m_team = nullptr;
    sqlite3_stmt* m_player = nullptr;
    sqlite3_stmt* m_playerCareer = nullptr;
    sqlite3_stmt* m_playerSeason = nullptr;
};

void BM_ChampionshipSeasonAgainstRawStatements(benchmark::State& state) {
    KR::CGameVariables variables;
    variables.Set("SimulateUserMatch", Sdk::CAny(int32_t(1)));
    CSeasonBenchLink link;
    Sdk::CRandomGenerator unsync(20261217u);
    KR::CManagerServices services;
    services.m_pGame = &link;
    services.m_pUnsyncRandom = &unsync;
    Bench::SManagerBenchSetup setup;
    if (!setup.Start("championshipseason", {}, services)) {
        state.SkipWithError("managers not started on the built content");
        KR::CGameVariables::Remove("SimulateUserMatch");
        return;
    }
    KR::CManagerChampionship& champ = *setup.m_manager->GetManagerChampionship();
    KR::CDatabaseUser* championship = setup.m_set.GetUser(KR::CDatabaseSet::USER_CHAMPIONSHIP);
    double managers = 0.0, reference = 0.0;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        unsync.Seed(20261217u);
        champ.ResetState(false);
        if (!BuildSeasonDatabase(setup, ++run)) {
            state.SkipWithError("no championship database");
            break;
        }
        champ.SetDatabase(championship);
        setup.m_manager->GetNameGenerator()->InitOnDatabase(championship);
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        const bool played = PlaySeasonThroughManagers(champ);
        managers += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        state.PauseTiming();
        if (!played) {
            state.SkipWithError("the season did not play through");
            break;
        }
        const std::vector<SSeasonMatch> matches = ReadSeasonMatches(championship->GetHandle());
        if (matches.size() != 120) {
            state.SkipWithError("the season is not 120 matches");
            break;
        }
        CRawSeason raw(championship->GetHandle());
        const auto rawStart = std::chrono::steady_clock::now();
        const bool booked = raw.Book(matches);
        reference += std::chrono::duration<double>(std::chrono::steady_clock::now() - rawStart).count();
        if (!booked) {
            state.SkipWithError("the raw statements failed");
            break;
        }
        state.ResumeTiming();
    }
    if (reference > 0.0) state.counters["ratio"] = managers / reference;
    KR::CGameVariables::Remove("SimulateUserMatch");
}
BENCHMARK(BM_ChampionshipSeasonAgainstRawStatements)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
