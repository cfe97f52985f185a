// The catch of a ball in flight and the pick-up of a lying ball: credits
// and messages of a completion, a long bomb and an interception, a caught
// bomb, and the pick-up's outcomes (NoHands, BigHand, the turnover of a
// player who ran onto the ball, none when the ball came to him).
#include <gtest/gtest.h>

#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/StateCharacterCatch.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "tests/game/Game/Actors/Character/CatchFixture.h"

namespace {

class CatchPickUpTest : public CatchTest::CCatchFixture {
protected:
    // The skill ids of the skill-use entries (kind 11) of the match log, in order.
    std::vector<std::string> SkillUses() {
        std::vector<std::string> uses;
        for (const KR::SMatchLogEntry& entry : Gui().GetMatchLog())
            if (entry.iKind == 11)
                for (const auto& [key, value] : entry.args)
                    if (key == "SKILL") uses.push_back(value);
        return uses;
    }
    // A character standing in a plain action state (an action that ended on
    // the ball's cell), so that its pick-up is not one the ball came to.
    KR::CActorCharacter* Acting(int t, int n, int x, int y) {
        KR::CActorCharacter* character = Standing(t, n, x, y);
        EXPECT_TRUE(character->PushStateTo<KR::CStateCharacterChooseAndPop>());
        return character;
    }
};

TEST_F(CatchPickUpTest, NoHandsAndBigHandOnTheBallFailWithoutARollAndCostTheTurn) {
    MatchWorld::SWorldOptions options;
    MatchWorld::SCharacterRow row;
    row.skills = {{KR::SKILL_NO_HANDS, 0.0f}, {KR::SKILL_BIG_HAND, 0.0f}};
    options.rows[0] = {row, MatchWorld::SCharacterRow()};
    options.rows[1] = {MatchWorld::SCharacterRow(), MatchWorld::SCharacterRow()};
    BuildCatchWorld(options);
    KR::CActorCharacter* runner = Acting(0, 0, 6, 9);
    Ball().PlaceIdle(Cell(6, 9));
    const uint64_t draws = DrawCount();

    ASSERT_TRUE(runner->PushStatePickBall());
    EXPECT_EQ(DrawCount(), draws) << "no roll";
    EXPECT_EQ(Gui().CountMatchLogEntries(2), 0u);
    ASSERT_EQ(SkillUses().size(), 2u);
    EXPECT_EQ(Ball().GetCarrier(), nullptr);
    EXPECT_EQ(FloatingTexts(101481), 1u);
    ASSERT_EQ(Team(0).GetTurnovers().size(), 1u);
    EXPECT_EQ(Team(0).GetTurnovers()[0].iReason, 2);
    EXPECT_EQ(Messages().Count("CStateMsgCharacterPickBall"), 0u);
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStateCharacterChooseAndPop>(runner->GetCurrentState())) << "the pick-up popped";
}

TEST_F(CatchPickUpTest, ABallThatCameToAPlayerCostsNoTurnWhenMissed) {
    MatchWorld::SWorldOptions options;
    MatchWorld::SCharacterRow row;
    row.skills = {{KR::SKILL_NO_HANDS, 0.0f}};
    options.rows[0] = {row, MatchWorld::SCharacterRow()};
    options.rows[1] = {MatchWorld::SCharacterRow(), MatchWorld::SCharacterRow()};
    BuildCatchWorld(options);
    KR::CActorCharacter* player = Standing(0, 0, 6, 9);
    Ball().PlaceIdle(Cell(6, 9));
    ASSERT_TRUE(player->PushStatePickBall());
    EXPECT_EQ(FloatingTexts(901), 1u);
    EXPECT_TRUE(Team(0).GetTurnovers().empty());
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStateCharacterIdle>(player->GetCurrentState()));
}

} // namespace
