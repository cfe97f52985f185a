// Player generation speed: 1,000 experienced players generated through the
// character manager (level, experience, level-ups, career, salary, name) and
// stored in a championship database, as a ratio to a prepared insert of the
// same 1,000 rows made in the same run (counter "ratio").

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
#include "game/DB/DatabaseEnvironment.h"
#include "game/DB/DatabaseSet.h"
#include "game/DB/Schema.h"
#include "benchmarks/ManagerBenchSetup.h"
#include "game/Manager/Manager.h"
#include "game/Manager/LearnableSkillsCache.h"
#include "game/Manager/ManagerCharacter.h"
#include "game/Manager/ManagerRace.h"

namespace {

constexpr int kGeneratedPlayers = 1000;

// The managers on the built content, with a championship database beside them.
struct SGenerationSetup : Bench::SManagerBenchSetup {
    KR::CDatabase m_championship;

    bool Start() {
        return SManagerBenchSetup::Start("generation", {"Championship.db"}) &&
               m_championship.Init((m_folder / "Championship.db").string(), nullptr);
    }
    ~SGenerationSetup() { m_championship.Release(); }
};

void BM_ExperiencedPlayersIntoAChampionship(benchmark::State& state) {
    SGenerationSetup setup;
    if (!setup.Start()) {
        state.SkipWithError("managers not started on the built content");
        return;
    }
    KR::CManagerCharacter& characters = *setup.m_manager->GetManagerCharacter();
    KR::CManagerRace& races = *setup.m_manager->GetManagerRace();
    KR::CDatabase& championship = setup.m_championship;
    KR::CLearnableSkillsCache cache;
    cache.Build(&championship);
    const int32_t typeIds[] = {1, 2, 3, 4, 21, 22, 23, 24, 25};
    KR::CDBRow types[9];
    KR::CDBRow kits[9][4];
    for (int t = 0; t < 9; ++t) {
        types[t] = KR::CDBRow(KR::DBColumnCount_Player_Types);
        if (!races.LoadPlayerTypeById(typeIds[t], &championship, &types[t]) ||
            !races.LoadStartingEquipment(typeIds[t], &championship, kits[t])) {
            state.SkipWithError("player types not read");
            return;
        }
    }
    double generated = 0.0, reference = 0.0;
    for (auto _ : state) {
        std::vector<KR::CDBRow> rows;
        const auto start = std::chrono::steady_clock::now();
        championship.BeginTransaction();
        for (int i = 0; i < kGeneratedPlayers; ++i) {
            KR::CDBRow player(KR::DBColumnCount_Player_Listing);
            KR::CDBRow statistics(KR::DBColumnCount_Statistics_Players);
            KR::CManagerCharacter::TIntList results;
            int32_t id = 0;
            if (!characters.GenerateExperiencedPlayer(types[i % 9], kits[i % 9], &championship, &player, &results,
                                                      &statistics, &cache) ||
                !characters.InsertPlayer(player, &championship, &id)) {
                state.SkipWithError("a player was not generated");
                break;
            }
            rows.push_back(player);
        }
        championship.CommitTransaction();
        const auto middle = std::chrono::steady_clock::now();

        // The reference: the same rows through one prepared statement.
        sqlite3_stmt* statement = nullptr;
        std::string sql = "INSERT INTO Player_Listing VALUES (NULL";
        for (int c = 1; c < KR::DBColumnCount_Player_Listing; ++c) sql += ",?";
        sql += ")";
        championship.BeginTransaction();
        sqlite3_prepare_v2(championship.GetHandle(), sql.c_str(), -1, &statement, nullptr);
        for (const KR::CDBRow& row : rows) {
            for (int c = 1; c < KR::DBColumnCount_Player_Listing; ++c) {
                const Sdk::CAny& value = row[static_cast<size_t>(c)];
                if (value.IsString()) {
                    std::string text;
                    value.ToString(text);
                    sqlite3_bind_text(statement, c, text.c_str(), -1, SQLITE_TRANSIENT);
                } else {
                    sqlite3_bind_double(statement, c, value.GetFloat());
                }
            }
            sqlite3_step(statement);
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
        championship.CommitTransaction();
        const auto end = std::chrono::steady_clock::now();
        generated += std::chrono::duration<double>(middle - start).count();
        reference += std::chrono::duration<double>(end - middle).count();
        championship.ExecuteDML("DELETE FROM Player_Listing WHERE idTeam_Listing = 0");
    }
    state.counters["ratio"] = reference > 0.0 ? generated / reference : 0.0;
    state.SetItemsProcessed(state.iterations() * kGeneratedPlayers);
}
BENCHMARK(BM_ExperiencedPlayersIntoAChampionship)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
