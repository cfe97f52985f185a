// The block action and its aftermath: the shadowable base, the faces and
// the skills that change them, the pushes, the follow-up, Frenzy, and the
// computer sides blocking headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/Game/Actors/Character/StateCharacterBlock.h"
#include "game/Game/Actors/Character/StateCharacterOrders.h"
#include "tests/game/Game/Actors/Character/StandingFixture.h"

namespace {

using KR::CActorCharacter;

class BlockActionTest : public MatchWorld::CStandingFixture {
protected:
    // A turn-based world (no team re-rolls); rows of both teams, skills per
    // character as given.
    void Build(std::vector<std::vector<std::pair<int32_t, float>>> home,
               std::vector<std::vector<std::pair<int32_t, float>>> away, bool realTime = false) {
        MatchWorld::SWorldOptions options;
        options.iReRolls = 0;
        options.bRealTime = realTime;
        for (int t = 0; t < 2; ++t) {
            auto& skills = t == 0 ? home : away;
            options.rows[static_cast<size_t>(t)].resize(3);
            for (size_t n = 0; n < skills.size() && n < 3; ++n) options.rows[static_cast<size_t>(t)][n].skills = skills[n];
        }
        BuildWorld(options);
    }
};

// The shadowers of a character leaving a cell: standing idle opponents with
// Shadowing around it; not a team-mate, a busy one, one with TakeRoot on or
// one with a usable Ball & Chain.
TEST_F(BlockActionTest, ShadowersAreTheIdleOpponentsWithShadowingAroundTheCell) {
    Build({{}, {{KR::SKILL_SHADOWING, 0.0f}}},
          {{{KR::SKILL_SHADOWING, 0.0f}, {KR::SKILL_TAKE_ROOT, 0.0f}}, {{KR::SKILL_SHADOWING, 0.0f}, {KR::SKILL_BALL_CHAIN, 0.0f}},
           {{KR::SKILL_SHADOWING, 0.0f}}});
    CActorCharacter* mover = Standing(0, 0, 7, 10);
    Standing(0, 1, 6, 10);                                   // a team-mate with Shadowing
    CActorCharacter* shadower = Standing(1, 0, 8, 10);       // eligible
    Standing(1, 1, 8, 11);                                   // Ball & Chain usable
    CActorCharacter* busy = Standing(1, 2, 7, 11);
    busy->GetStatus()->m_bBusy = true;

    std::vector<CActorCharacter*> out;
    KR::CStateCharacterShadowable::CollectShadowers(mover, mover->GetCell(), out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], shadower);

    shadower->SetSkillActivated(KR::SKILL_TAKE_ROOT, true);
    out.clear();
    KR::CStateCharacterShadowable::CollectShadowers(mover, mover->GetCell(), out);
    EXPECT_TRUE(out.empty()) << "a rooted shadower stays";
}

} // namespace
