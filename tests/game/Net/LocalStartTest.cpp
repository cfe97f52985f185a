// The game starts headless in local mode even while another program holds
// the network port.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "game/App/GameMain.h"
#include "tests/game/App/GameSandbox.h"

namespace {

TEST(NetLocalStart, TheGameStartsInLocalModeWhileThePortIsHeld) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(16962);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    const bool held = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;

    GameTest::CSandbox sandbox;
    const GameTest::SRunResult run =
        sandbox.Run([]() { return KR::GameMain(""); }, 60, SIGINT, "Enter CStateGameMenus");
    if (fd >= 0) ::close(fd);
    ASSERT_TRUE(run.bExited) << run.strOutput;
    EXPECT_EQ(run.iExitCode, 0) << run.strOutput;
    EXPECT_TRUE(run.Has("End Init Net : Ok")) << run.strOutput;
    EXPECT_FALSE(run.Has("Could not initialize network")) << run.strOutput;
    if (!held) GTEST_LOG_(INFO) << "port 16962 was already held elsewhere";
}

} // namespace
