// Start-up reports and the thread-safety switch of the game object.
#include <gtest/gtest.h>

#include "Sdk/Memory/MemorySystem.h"
#include "game/App/Game.h"
#include "game/App/GameVariables.h"
#include "tests/game/App/GameSandbox.h"

namespace {

TEST(GameReports, ComputerInformationSectionsFromTheGameVariable) {
    struct SCase {
        const char* value; // null: the variable is not set
        std::vector<int> sections;
    };
    const SCase cases[] = {
        {nullptr, {0}},
        {"", {0}},
        {"(dxdiag_displaydevices, DXDIAG_LOGICALDISKS,Nothing)", {1, 9}},
        {"(DXDiag_DirectInput,DXDiag_SystemInfo)", {4, 0}},
    };
    for (const SCase& c : cases) {
        KR::CGameVariables host;
        if (c.value != nullptr) host.Set("ComputerInfoReport", Sdk::CAny(std::string(c.value)));
        EXPECT_EQ(KR::CGame::GetComputerInformationSections(), c.sections) << (c.value ? c.value : "(unset)");
        KR::CGameVariables::ClearAll();
    }
}

TEST(GameReports, BenchmarksNeedTheScriptHost) {
    KR::CGame game;
    EXPECT_FALSE(game.RunBenchmark("Match"));
}

TEST(GameThreadSafety, LocksExistExactlyWhileTheyHaveUsers) {
    KR::CGame game;
    Sdk::CMemorySystem& memory = Sdk::CMemorySystem::GetInstance();
    EXPECT_FALSE(game.HasLocks());
    game.SetThreadSafety(true);
    EXPECT_TRUE(game.HasLocks());
    EXPECT_NE(memory.GetLock(), nullptr);
    game.SetThreadSafety(true);
    game.SetThreadSafety(false);
    EXPECT_TRUE(game.HasLocks()) << "one user is left";
    game.SetThreadSafety(false);
    EXPECT_FALSE(game.HasLocks());
    EXPECT_EQ(memory.GetLock(), nullptr);
    EXPECT_EQ(game.GetLockUserCount(), 0);
}

TEST(GameStartupDebug, ADebugRunEnablesTheDebugContextAndFixesTheSeeds) {
    GameTest::CSandbox sandbox;
    const GameTest::SRunResult run = sandbox.RunGame("-debug");
    ASSERT_TRUE(run.bExited) << run.strOutput;
    EXPECT_EQ(run.iExitCode, 0) << run.strOutput;
    EXPECT_TRUE(run.Has("Contexts : GLOBAL(1)DEBUG(1)")) << run.strOutput;
    EXPECT_TRUE(run.Has("Async : 666"));
    // The command line is read after the log exists: the first lines carry
    // no source, the lines of the systems after it do.
    EXPECT_TRUE(run.Has("\nExecutable version : 2.0.1.8"));
    EXPECT_TRUE(run.Has("Game(2805) :       Contexts : GLOBAL(1)DEBUG(1)")) << run.strOutput;
}

} // namespace
