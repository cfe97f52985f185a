#include <gtest/gtest.h>

#include "tests/support/MatchFlowLoader.h"

namespace {

TEST(MatchFlowLoaderTest, SetsUpTheTwoPredefinedTeamsFromTheMainDatabase) {
    MatchFlow::CMatchFlowLoader loader;
    ASSERT_TRUE(loader.Load()) << loader.GetError();
    for (int side = 0; side < 2; ++side) {
        const KR::CMatchTeam* team = loader.MatchManager().GetTeam(side);
        ASSERT_NE(team, nullptr) << side;
        EXPECT_GE(team->m_vecPlayersInit.size(), 11u) << side;
    }
    loader.Unload();
    EXPECT_EQ(KR::CGame::GetInstance(), nullptr);
}

} // namespace
