// The game starts headless in local mode even while another program holds
// the network port.
#include <gtest/gtest.h>

#include "game/App/GameMain.h"
#include "tests/game/App/GameSandbox.h"
#include "tests/game/Net/NetTestMatch.h"

namespace {

TEST(NetLocalStart, TheGameStartsInLocalModeWhileThePortIsHeld) {
    const NetTest::CHeldPort port(16962);
    GameTest::CSandbox sandbox;
    const GameTest::SRunResult run =
        sandbox.Run([]() { return KR::GameMain(""); }, 60, SIGINT, "Enter CStateGameMenus");
    ASSERT_TRUE(run.bExited) << run.strOutput;
    EXPECT_EQ(run.iExitCode, 0) << run.strOutput;
    EXPECT_TRUE(run.Has("End Init Net : Ok")) << run.strOutput;
    EXPECT_FALSE(run.Has("Could not initialize network")) << run.strOutput;
    if (!port.IsHeldHere()) GTEST_LOG_(INFO) << "port 16962 was already held elsewhere";
}

} // namespace
