// The lockstep in local mode with replay recording: 10,000 turns of 8
// commands made, looped back, executed and recorded, against inserting the
// same rows with one prepared statement; and that stream played back from
// the replay against running it live. Both ratios come from one run.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "Sdk/App/ActorStore.h"
#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileSystem.h"
#include "game/DB/DatabaseEnvironment.h"
#include "game/DB/DatabaseSet.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Game/ActorGameInit.h"
#include "game/Game/Actors/Game/StateGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Replay/ReplayManager.h"
#include "game/Manager/ManagerMatch.h"
#include "game/Net/NetCommandManager.h"
#include "game/UserData/Saves.h"
#include "game/UserData/UserData.h"

namespace {

namespace fs = std::filesystem;
using TBenchClock = std::chrono::steady_clock;

constexpr uint32_t kBenchTurns = 10000;
constexpr int kBenchCommandsPerTurn = 8;

std::string BenchReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool BenchExec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    const bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

double Seconds(TBenchClock::time_point from) {
    return std::chrono::duration<double>(TBenchClock::now() - from).count();
}

// Runs the clock until the turn count reaches `turn`.
void BenchRunTo(KR::CNetCommandManager& net, uint32_t turn) {
    while (net.GetCurrentTurn() < turn) {
        bool mayStep = false;
        net.UpdateTurnClock(100, mayStep);
    }
}

void BM_LockstepRecordAndPlayback(benchmark::State& state) {
    const fs::path root = fs::temp_directory_path() / ("krunball_bench_" + std::to_string(::getpid()));
    fs::create_directories(root / "data" / "DB");
    fs::create_directories(root / "user");
    const fs::path schema = fs::path(__FILE__).parent_path().parent_path() / "content" / "db" / "schema.sql";
    if (!BenchExec((root / "data" / "DB" / "Main.db").string(),
                   "BEGIN;" + BenchReadFile(schema) +
                       "INSERT INTO Calendar (ID) VALUES (0);INSERT INTO Rule_Listing (ID) VALUES (0);COMMIT;")) {
        state.SkipWithError("no main database");
        return;
    }
    setenv("KRUNBALL_USER_DIR", (root / "user").c_str(), 1);
    Sdk::CFileSystem dataFs, userFs;
    dataFs.SetBasePath((root / "data").string());
    dataFs.SetSubFolder("");
    userFs.SetBasePath((root / "user").string());
    userFs.SetSubFolder("KrunballEvergild");
    std::unique_ptr<Sdk::CDataTree> config = Sdk::CDataParser::ParseText(
        "<Game><Config><Options><Video><Fullscreen>1</Fullscreen></Video></Options></Config></Game>");
    std::vector<std::string> languages{"English"};
    KR::CDatabaseSet databases;
    KR::CUserData userData;
    KR::CUserData::SServices services;
    services.pDataFileSystem = &dataFs;
    services.pUserFileSystem = &userFs;
    services.pGameConfig = config.get();
    services.options.pLanguages = &languages;
    services.options.videoModes = [] { return std::vector<KR::SAdapterModes>{{{{1024, 768, 32, 60, 0}}, {}}}; };
    services.pDatabases = &databases;
    userData.SetServices(services);
    KR::CDatabaseEnvironment environment;
    if (!userData.Init(nullptr) || ((environment.m_strMainDatabasePath = userData.GetMainDatabasePath()), false) ||
        !databases.Init(environment)) {
        state.SkipWithError("no user data");
        return;
    }

    std::unique_ptr<Sdk::CDataTree> actors = Sdk::CDataTree::ParseText("<Actors><Game/></Actors>");
    Sdk::CActorStore store;
    KR::CActorGameInit init(actors->FindChild("Game"));
    auto* game = static_cast<KR::CActorGame*>(store.AddActor(new KR::CActorGame(), &init));
    KR::CActorInit plain;
    auto* match = static_cast<KR::CActorMatch*>(store.AddActor(new KR::CActorMatchRT(), &plain));
    game->SetMatchActor(match);
    KR::CManagerMatch matchManager;
    KR::CNetCommandManager net;
    net.InitLocal(nullptr);
    KR::CReplayManager* replay = game->GetReplayManager();
    replay->SetServices({userData.GetSaves(), &matchManager, &net, nullptr});

    // The live stream and its recording, then playback; each timed alone.
    auto runLive = [&](bool record) {
        net.ChangeSync(true, 2);
        if (record) replay->Open(KR::CReplayManager::MODE_RECORDING, "Bench");
        const auto start = TBenchClock::now();
        for (uint32_t turn = 1; turn <= kBenchTurns; ++turn) {
            for (int i = 0; i < kBenchCommandsPerTurn; ++i) net.MakeWeather(static_cast<uint8_t>(i), 1, 2);
            BenchRunTo(net, turn);
        }
        BenchRunTo(net, kBenchTurns + 2);
        const double seconds = Seconds(start);
        replay->Close();
        net.ChangeSync(false, -1);
        return seconds;
    };
    double record = 0.0, live = 0.0, playback = 0.0, insert = 0.0;
    for (auto _ : state) {
        live = runLive(false);
        record = runLive(true);

        game->PushState(KR::CreateStateGameMenus());
        replay->Open(KR::CReplayManager::MODE_PLAYBACK, "Bench");
        net.ChangeSync(true, 2);
        const auto start = TBenchClock::now();
        replay->ReadAll();
        BenchRunTo(net, kBenchTurns + 2);
        playback = Seconds(start);
        replay->Close();
        net.ChangeSync(false, -1);
        game->PopAllStates();

        // The reference: the same rows through one prepared statement.
        const std::string path = (root / "reference.db").string();
        fs::remove(path);
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, "PRAGMA synchronous = 0; CREATE TABLE Replay_NetCommands (ID INTEGER PRIMARY KEY, iTurn, "
                         "iPlayerIndex, iType, iPart1, iPart2, iPart3, iPart4, iPart5, iPart6, iPart7, iPart8, iPart9, "
                         "iPart10, iPart11, iPart12)",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO Replay_NetCommands VALUES (NULL,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &stmt,
                           nullptr);
        const auto reference = TBenchClock::now();
        for (uint32_t turn = 1; turn <= kBenchTurns; ++turn) {
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
            for (int i = 0; i < kBenchCommandsPerTurn; ++i) {
                const int values[15] = {static_cast<int>(turn) + 2, -1, 88, i, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
                for (int c = 0; c < 15; ++c) sqlite3_bind_int(stmt, c + 1, values[c]);
                sqlite3_step(stmt);
                sqlite3_reset(stmt);
            }
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
        insert = Seconds(reference);
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
    state.counters["record_s"] = record;
    state.counters["insert_s"] = insert;
    state.counters["record_vs_insert"] = insert > 0.0 ? record / insert : 0.0;
    state.counters["live_s"] = live;
    state.counters["playback_s"] = playback;
    state.counters["playback_vs_live"] = live > 0.0 ? playback / live : 0.0;

    net.Release();
    store.DestroyAllActors();
    databases.Release();
    userData.Release();
    unsetenv("KRUNBALL_USER_DIR");
    std::error_code ignored;
    fs::remove_all(root, ignored);
}
BENCHMARK(BM_LockstepRecordAndPlayback)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
