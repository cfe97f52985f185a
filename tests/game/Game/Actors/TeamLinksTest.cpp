// A team's link to its player team: an unload may destroy the player team
// before the team's characters leave their states, and those states still ask
// the team for its controller on their way out.

#include <gtest/gtest.h>

#include "Sdk/App/ActorStore.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "tests/game/Game/Actors/MatchWorldFixture.h"

namespace {

class TeamLinksTest : public MatchWorld::CMatchWorldFixture {};

TEST_F(TeamLinksTest, ADestroyedPlayerTeamReadsAsNone) {
    BuildWorld();
    KR::CActorTeam& team = Team(0);
    KR::CActorPlayerTeam* playerTeam = team.GetPlayerTeam();
    ASSERT_NE(playerTeam, nullptr);
    ASSERT_NE(Team(1).GetPlayerTeam(), nullptr);

    ASSERT_TRUE(Game().GetStore()->DestroyActor(playerTeam));
    EXPECT_EQ(team.GetPlayerTeam(), nullptr);
    EXPECT_NE(Team(1).GetPlayerTeam(), nullptr) << "the other side keeps its own";

    // A character of the team now takes a throw and is torn down with it.
    KR::CActorCharacter* thrower = team.GetCharacter(0);
    ASSERT_NE(thrower, nullptr);
    EXPECT_TRUE(thrower->PushStateThrowDiceDodge());
    DestroyWorld();
}

TEST_F(TeamLinksTest, APlayerTeamOutsideTheTeamsStoreKeepsThePlainLink) {
    BuildWorld();
    KR::CActorPlayerTeam loose;
    Team(0).SetPlayerTeam(&loose);
    EXPECT_EQ(Team(0).GetPlayerTeam(), &loose);
    Team(0).SetPlayerTeam(nullptr);
    EXPECT_EQ(Team(0).GetPlayerTeam(), nullptr);
}

} // namespace
