// Replay recording and playback on real replay databases (save slot 8) in a
// temporary user folder, through the local-mode lockstep pipeline.
#include "game/Game/Replay/ReplayManager.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DatabaseQuery.h"
#include "Sdk/File/FileSystem.h"
#include "game/DB/DatabaseEnvironment.h"
#include "game/DB/DatabaseSet.h"
#include "game/DB/DatabaseUser.h"
#include "game/App/GameVariables.h"
#include "game/Game/Actors/Game/StateGame.h"
#include "game/Game/Actors/Gui/ActorGui.h"
#include "game/Manager/ManagerMatch.h"
#include "game/Net/NetCommandManager.h"
#include "game/UserData/Saves.h"
#include "game/UserData/UserData.h"
#include "tests/game/Net/NetTestMatch.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestFiles.h"
#include "tests/support/UserDataSandbox.h"

namespace {

namespace fs = std::filesystem;

class ReplayTest : public ::testing::Test, protected ::Test::CUserSavesSandbox {
protected:
    explicit ReplayTest(bool realTime = true) : m_match(realTime) {}

    void SetUp() override {
        ASSERT_TRUE(MakeMainDatabase("INSERT INTO Calendar (ID) VALUES (0);INSERT INTO Rule_Listing (ID) VALUES (0);"));
        KR::CUserData::SServices services = Services();
        ASSERT_TRUE(StartSaves(services));

        m_net.SetGameLog(m_log.Get());
        ASSERT_TRUE(m_net.InitLocal(nullptr));
        m_replay = m_match.m_pGame->GetReplayManager();
        m_replay->SetServices({m_saves, &m_matchManager, &m_net, m_log.Get()});
    }
    void TearDown() override {
        if (m_replay != nullptr) m_replay->Close();
        m_net.Release();
        StopSaves();
    }

    void EnterMenus() {
        if (!Sdk::IsKindOf<KR::CStateGameMenus>(m_match.m_pGame->GetState(0))) {
            ASSERT_TRUE(m_match.m_pGame->PushState(KR::CreateStateGameMenus()));
        }
    }
    void RunToTurn(uint32_t turn) {
        for (int steps = 0; m_net.GetCurrentTurn() < turn; ++steps) {
            ASSERT_LT(steps, 20000) << "the turn clock must advance";
            bool mayStep = false;
            m_net.UpdateTurnClock(100, mayStep);
        }
    }
    // Opens a playback of an empty replay and adds rows (turn, type, byte +4).
    void PlayRows(const std::vector<std::tuple<uint32_t, int32_t, uint8_t>>& rows) {
        ASSERT_TRUE(m_replay->Open(KR::CReplayManager::MODE_RECORDING, "Rows"));
        m_replay->Close();
        EnterMenus();
        ASSERT_TRUE(m_replay->Open(KR::CReplayManager::MODE_PLAYBACK, "Rows"));
        Sdk::CDatabase* database = m_saves->GetDatabase(8);
        for (const auto& [turn, type, value] : rows)
            ASSERT_TRUE(database->ExecuteDML("INSERT INTO Replay_NetCommands VALUES (NULL," + std::to_string(turn) +
                                             ",7," + std::to_string(type) + "," + std::to_string(value) +
                                             ",0,0,0,0,0,0,0,0,0,0,0)"));
    }
    // The received batches as (turn, first type, first float).
    std::vector<std::tuple<uint32_t, int32_t, float>> Received() const {
        std::vector<std::tuple<uint32_t, int32_t, float>> out;
        for (const KR::CTurnBatch* batch : m_net.GetReceivedBatches())
            out.emplace_back(batch->uTurn, batch->commands.empty() ? -1 : batch->commands[0]->GetType(),
                             batch->commands.empty() || batch->commands[0]->GetType() != 27
                                 ? 0.0f
                                 : batch->commands[0]->GetFloat(4));
        std::sort(out.begin(), out.end());
        return out;
    }

    NetTest::CMemoryLog m_log;
    NetTest::CTestMatch m_match;
    KR::CManagerMatch m_matchManager;
    KR::CNetCommandManager m_net;
    KR::CReplayManager* m_replay = nullptr;
};

class ReplayTestTurnBased : public ReplayTest {
protected:
    ReplayTestTurnBased() : ReplayTest(false) {}
};

TEST_F(ReplayTest, AScriptedStreamIsRecordedAndPlaysBackAtTheSameTurns) {
    m_net.ChangeSync(true, 2);
    ASSERT_TRUE(m_replay->Open(KR::CReplayManager::MODE_RECORDING, "Replay_Script"));
    EXPECT_EQ(m_replay->GetFileName(), "Replay_Script");
    const struct {
        uint32_t uTurn;
        uint8_t uValue;
    } script[] = {{3, 1}, {3, 2}, {5, 3}, {9, 4}, {30, 5}};
    for (const auto& step : script) {
        RunToTurn(step.uTurn);
        ASSERT_TRUE(m_net.MakeUseJumpUp(step.uValue));
        ASSERT_TRUE(m_net.MakeWeather(step.uValue, 0, 1));
    }
    RunToTurn(35);
    const auto recorded = m_match.m_pWatcher->m_timeline;
    m_replay->Close();
    m_net.ChangeSync(false, -1);

    // The file is an ordinary SQLite database.
    std::string path;
    ASSERT_TRUE(m_saves->GetSaveFileName(8, "Replay_Script", path));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*), min(iTurn), max(iTurn), min(iPlayerIndex) FROM Replay_NetCommands",
                                 -1, &stmt, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 10);
    EXPECT_EQ(sqlite3_column_int(stmt, 1), 5);
    EXPECT_EQ(sqlite3_column_int(stmt, 2), 32);
    EXPECT_EQ(sqlite3_column_int64(stmt, 3), 0xFFFFFFFFll) << "the sender's low word";
    sqlite3_finalize(stmt);
    sqlite3_close(db);

    // Playback from the menus.
    m_match.m_pWatcher->m_timeline.clear();
    EnterMenus();
    ASSERT_TRUE(m_replay->Open(KR::CReplayManager::MODE_PLAYBACK, "Replay_Script"));
    EXPECT_TRUE(m_replay->IsPlayback());
    m_net.ChangeSync(true, 2);
    m_replay->ReadAll();
    EXPECT_EQ(m_replay->GetLastTurnRead(), 32u);
    EXPECT_TRUE(m_net.MakeUseJumpUp(9)) << "refused quietly";
    EXPECT_TRUE(m_net.GetCurrentCommandList()->empty());
    EXPECT_FALSE(m_net.MakeEndWizardTurn());
    RunToTurn(55);
    std::vector<std::pair<uint32_t, std::string>> played;
    for (const auto& entry : m_match.m_pWatcher->m_timeline)
        if (entry.second != "CStateMsgMatchPrematureEndOfMatch") played.push_back(entry);
    EXPECT_EQ(played, recorded);
    EXPECT_EQ(m_match.m_pWatcher->Count("CStateMsgMatchPrematureEndOfMatch"), 1u) << "the end after turn 32 + 20";
    EXPECT_FALSE(m_replay->IsEndRequested());
    EXPECT_TRUE(m_net.MakePrematureEndOfMatch(1, 0));
    EXPECT_TRUE(m_replay->IsEndRequested());
}

TEST_F(ReplayTest, AnEmptyTableEndsAfterTwentyTurnsInRealTime) {
    PlayRows({});
    m_replay->ReadAll();
    EXPECT_EQ(Received(), (std::vector<std::tuple<uint32_t, int32_t, float>>{{20, 59, 0.0f}}));
}

TEST_F(ReplayTestTurnBased, AnEmptyTableEndsAfter2400TurnsTurnBased) {
    PlayRows({});
    m_replay->ReadAll();
    ASSERT_EQ(Received().size(), 1u);
    EXPECT_EQ(std::get<0>(Received()[0]), 2400u);
}

TEST_F(ReplayTest, LongGapsGetFactorRecords) {
    PlayRows({{100, 9, 0}, {300, 9, 0}});
    m_replay->ReadAll();
    const auto batches = Received();
    std::vector<uint32_t> turns;
    for (const auto& [turn, type, value] : batches) {
        if (type != 27) continue;
        turns.push_back(turn);
        // Up by 0.2 every 10 turns after a recorded turn, down again before the next.
        uint32_t steps = 0;
        if (turn < 50) steps = turn / 10;
        else if (turn < 100) steps = (100 - turn) / 10;
        else if (turn < 200) steps = (turn - 100) / 10;
        else steps = (300 - turn) / 10;
        EXPECT_NEAR(value, 1.0f + 0.2f * static_cast<float>(steps), 1e-5f) << turn;
    }
    // The first recorded turn is preceded too (the gap from turn 0 gives n = 5).
    std::vector<uint32_t> expected{10, 20, 30, 40, 60, 70, 80, 90};
    for (uint32_t t = 110; t <= 190; t += 10) expected.push_back(t);
    for (uint32_t t = 210; t <= 290; t += 10) expected.push_back(t);
    EXPECT_EQ(turns, expected);
}

TEST_F(ReplayTest, PausesAreDroppedAndAnEndRecordStopsTheRead) {
    PlayRows({{5, 18, 0}, {5, 44, 0}, {5, 9, 0}, {7, 59, 1}, {9, 9, 0}});
    m_replay->ReadAll();
    EXPECT_EQ(Received(), (std::vector<std::tuple<uint32_t, int32_t, float>>{{5, 9, 0.0f}, {7, 59, 0.0f}}));
    EXPECT_EQ(m_net.GetReceivedBatches().size(), 2u);
}

TEST_F(ReplayTest, ALiveStreamHandsOverOnlyItsNewTurns) {
    ASSERT_TRUE(m_replay->Open(KR::CReplayManager::MODE_RECORDING, "[LIVE]NetStream"));
    m_replay->Close();
    EnterMenus();
    ASSERT_TRUE(m_replay->Open(KR::CReplayManager::MODE_PLAYBACK, "[LIVE]NetStream"));
    EXPECT_TRUE(m_replay->IsLive());
    Sdk::CDatabase* database = m_saves->GetDatabase(8);
    ASSERT_TRUE(database->ExecuteDML("INSERT INTO Replay_NetCommands VALUES (NULL,5,7,9,0,0,0,0,0,0,0,0,0,0,0,0)"));
    ASSERT_TRUE(database->ExecuteDML("INSERT INTO Replay_NetCommands VALUES (NULL,8,7,9,0,0,0,0,0,0,0,0,0,0,0,0)"));
    m_replay->ReadLive();
    EXPECT_EQ(m_net.GetReceivedBatches().size(), 2u);
    ASSERT_TRUE(database->ExecuteDML("INSERT INTO Replay_NetCommands VALUES (NULL,12,7,9,0,0,0,0,0,0,0,0,0,0,0,0)"));
    m_replay->ReadLive();
    EXPECT_EQ(Received(), (std::vector<std::tuple<uint32_t, int32_t, float>>{{5, 9, 0.0f}, {8, 9, 0.0f}, {12, 9, 0.0f}}));
    EXPECT_EQ(m_replay->GetLastTurnRead(), 12u);
    // A live replay holds the turns it has not read yet.
    m_net.ChangeSync(true, 0);
    m_replay->ReadLive();
    RunToTurn(12);
    for (int i = 0; i < 10; ++i) {
        bool mayStep = true;
        m_net.UpdateTurnClock(100, mayStep);
    }
    EXPECT_EQ(m_net.GetCurrentTurn(), 12u) << "turn 13 is not in the stream yet";
    // No turn of the stream will carry this machine's end: it runs at once.
    EXPECT_TRUE(m_net.MakePrematureEndOfMatch(1, 0));
    EXPECT_EQ(m_match.m_pWatcher->Count("CStateMsgMatchPrematureEndOfMatch"), 1u);
    EXPECT_TRUE(m_replay->IsEndRequested());
}

TEST_F(ReplayTest, CorruptForeignAndMisplacedReplaysAreRefused) {
    // Outside the menus.
    ASSERT_TRUE(m_replay->Open(KR::CReplayManager::MODE_RECORDING, "Good"));
    m_replay->Close();
    EXPECT_FALSE(m_replay->Open(KR::CReplayManager::MODE_PLAYBACK, "Good"));
    EnterMenus();
    // Not a database.
    std::string path;
    ASSERT_TRUE(m_saves->GetSaveFileName(8, "Broken", path));
    std::ofstream(path) << "this is not a replay";
    m_log.Clear();
    EXPECT_FALSE(m_replay->Open(KR::CReplayManager::MODE_PLAYBACK, "Broken"));
    EXPECT_GE(m_log.Count("Replay : "), 1u);
    EXPECT_FALSE(m_replay->IsOpen());
    EXPECT_TRUE(m_replay->IsRecording()) << "a refused replay changes nothing";
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStateGameMenus>(m_match.m_pGame->GetState(0)));
    // Made with another turn offset.
    KR::CNetCommandManager other;
    std::unique_ptr<Sdk::CDataTree> node =
        Sdk::CDataTree::ParseText("<Net><TurnExecutionOffset>3</TurnExecutionOffset></Net>");
    ASSERT_TRUE(other.InitLocal(node.get()));
    m_replay->SetServices({m_saves, &m_matchManager, &other, m_log.Get()});
    EXPECT_FALSE(m_replay->Open(KR::CReplayManager::MODE_PLAYBACK, "Good"));
    EXPECT_FALSE(m_replay->IsOpen());
    // A failed recording writes nothing anywhere.
    m_replay->SetServices({m_saves, &m_matchManager, &m_net, m_log.Get()});
    EXPECT_FALSE(m_replay->Open(KR::CReplayManager::MODE_RECORDING, "__KR__refused"));
    EXPECT_FALSE(m_replay->IsOpen());
    other.Release();
}

TEST_F(ReplayTest, PlaybackRebuildsTheMatchSetUpAndMovesToTheMatchLoading) {
    KR::CGameVariables variables;
    variables.Set("iStadium", Sdk::CAny(int32_t{4}));
    variables.Set("LevelVariant", Sdk::CAny(int32_t{2}));
    m_matchManager.SetDifficultyLevel(3);
    m_matchManager.SetDeathZoneEnabled(true);
    *m_matchManager.GetTeamListingIdRef(0) = 11;
    *m_matchManager.GetTeamListingIdRef(1) = 12;
    ASSERT_TRUE(m_replay->Open(KR::CReplayManager::MODE_RECORDING, "SetUp"));
    m_replay->Close();

    // Another match was set up since.
    m_matchManager.Release();
    m_matchManager.SetDifficultyLevel(0);
    m_matchManager.SetDeathZoneEnabled(false);
    *m_matchManager.GetTeamListingIdRef(0) = 0;
    variables.Set("LevelVariant", Sdk::CAny(int32_t{1}));

    KR::CActorInit plain;
    auto* gui = static_cast<KR::CActorGui*>(m_match.m_store.AddActor(new KR::CActorGui(), &plain));
    m_match.m_pGame->AddChild(gui);
    m_match.m_pGame->SetGuiActor(gui);
    ASSERT_TRUE(gui->PushState(new Sdk::CState()));
    EnterMenus();
    ASSERT_TRUE(m_replay->Open(KR::CReplayManager::MODE_PLAYBACK, "SetUp"));
    EXPECT_EQ(m_matchManager.GetDifficultyLevel(), 3);
    EXPECT_TRUE(m_matchManager.IsDeathZoneEnabled());
    EXPECT_EQ(*m_matchManager.GetTeamListingIdRef(0), 11);
    EXPECT_EQ(*m_matchManager.GetTeamListingIdRef(1), 12);
    EXPECT_EQ(KR::CGameVariables::GetString("Level", ""), "04");
    EXPECT_EQ(KR::CGameVariables::GetInt("LevelVariant", 0), 2);
    EXPECT_EQ(m_matchManager.GetControllerKind(0), 3) << "replay teams";
    EXPECT_EQ(m_matchManager.GetControllerKind(1), 3);
    // The game flow moves on once the queued commands run.
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStateGameMenus>(m_match.m_pGame->GetState(0)));
    m_match.m_pGame->ExecuteCommands();
    gui->ExecuteCommands();
    EXPECT_TRUE(Sdk::IsKindOf<KR::Win32::CStateGameMatchLoad>(m_match.m_pGame->GetState(0)));
    EXPECT_EQ(gui->GetState(0), nullptr) << "the menu state left";
}

TEST_F(ReplayTest, AReplayWithoutItsSetUpIsRefused) {
    ASSERT_TRUE(m_replay->Open(KR::CReplayManager::MODE_RECORDING, "NoSetUp"));
    m_replay->Close();
    std::string path;
    ASSERT_TRUE(m_saves->GetSaveFileName(8, "NoSetUp", path));
    ASSERT_TRUE(::Test::ExecSqlFile(path, "UPDATE SavedGameInfo SET Match_strSave = '<Root><uiTurnDuration>100</uiTurnDuration></Root>'"));
    EnterMenus();
    KR::CManagerServices services;
    services.m_pLog = m_log.Get();
    m_matchManager.SetServices(&services);
    m_log.Clear();
    EXPECT_FALSE(m_replay->Open(KR::CReplayManager::MODE_PLAYBACK, "NoSetUp"));
    EXPECT_EQ(m_log.Count("Match Initialisation failed"), 1u);
    EXPECT_FALSE(m_replay->IsOpen());
    m_match.m_pGame->ExecuteCommands();
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStateGameMenus>(m_match.m_pGame->GetState(0))) << "the game stays in the menus";
    m_matchManager.SetServices(nullptr);
}

} // namespace
