#include <gtest/gtest.h>

#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Team/ActorTeam.h"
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
    EXPECT_TRUE(loader.Match().IsTurnBased());
    EXPECT_EQ(loader.Match().GetBall(true), &loader.Ball());
    EXPECT_NE(loader.Bomb(), nullptr);
    EXPECT_EQ(loader.Game().GetTeam(0)->GetSide(), 1) << "the home team owns side 1";
    EXPECT_EQ(loader.Game().GetTeam(1)->GetSide(), 0);
    loader.Unload();
    EXPECT_EQ(KR::CGame::GetInstance(), nullptr);
}

} // namespace
