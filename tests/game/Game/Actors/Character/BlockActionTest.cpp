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
        ASSERT_TRUE(Net().StartLockstep());
    }

    static bool HoldsBlock(const CActorCharacter* character) {
        for (size_t depth = 0; depth < character->GetStateCount(); ++depth)
            if (Sdk::IsKindOf<KR::CStateCharacterBlockAction>(character->GetState(static_cast<int>(depth)))) return true;
        return false;
    }

    // Launches the block of a on d and runs until no block is left on a's
    // stack (false when it did not end within the bound).
    bool RunBlock(CActorCharacter* a, CActorCharacter* d, int frames = 400) {
        a->m_fTurnSpeed = 1000.0f;
        if (!a->LaunchActionOnTarget(d, KR::ACTION_BLOCK, nullptr)) return false;
        if (!RunUntil([&] { return HoldsBlock(a); }, 40)) return false;
        return RunUntil([&] { return !HoldsBlock(a); }, frames);
    }

    // Roll entries of the match log by text (49 armour, 53 injury, 55 block).
    size_t Rolls(int32_t text) { return Gui().CountMatchLogEntries(2, text); }

    static bool Down(const CActorCharacter* character) { return character->GetStatus()->GetStatus() != KR::STATUS_OK; }
};

constexpr int32_t kArmourRoll = 49;
constexpr int32_t kInjuryRoll = 53;
constexpr int32_t kBlockRoll = 55;
using Skills = std::vector<std::pair<int32_t, float>>;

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

// One face forced (hook 0 "ForcingBlockDice1Value"), skills on either side:
// who goes down, who moves, how many armour rolls.
TEST_F(BlockActionTest, ForcedFacesGiveTheirOutcomes) {
    struct SCase {
        const char* name;
        int face;
        Skills attacker;
        Skills defender;
        bool blitzer;
        bool attackerDown;
        bool defenderDown;
        bool defenderMoved;
        size_t armourRolls;
    };
    const SCase cases[] = {
        {"attacker down", 1, {}, {}, false, true, false, false, 1},
        {"both down", 2, {}, {}, false, true, true, false, 2},
        {"both down, both Block", 2, {{KR::SKILL_BLOCK, 0.0f}}, {{KR::SKILL_BLOCK, 0.0f}}, false, false, false, false, 0},
        {"both down, attacker Block", 2, {{KR::SKILL_BLOCK, 0.0f}}, {}, false, false, true, false, 1},
        {"both down, Juggernaut blitzer", 2, {{KR::SKILL_JUGGERNAUT, 0.0f}}, {}, true, false, false, true, 0},
        {"pushed", 3, {}, {}, false, false, false, true, 0},
        {"pushed, Stand Firm", 4, {}, {{KR::SKILL_STAND_FIRM, 0.0f}}, false, false, false, false, 0},
        {"pushed, Stand Firm against a Juggernaut blitzer", 3, {{KR::SKILL_JUGGERNAUT, 0.0f}},
         {{KR::SKILL_STAND_FIRM, 0.0f}}, true, false, false, true, 0},
        {"defender stumbles", 5, {}, {}, false, false, true, true, 1},
        {"defender stumbles, skill 87", 5, {}, {{KR::SKILL_DODGE_IN_BLOCK, 0.0f}}, false, false, false, true, 0},
        {"defender stumbles, skill 87 against Tackle", 5, {{KR::SKILL_TACKLE, 0.0f}},
         {{KR::SKILL_DODGE_IN_BLOCK, 0.0f}}, false, false, true, true, 1},
        {"defender down", 6, {}, {}, false, false, true, true, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Build({c.attacker}, {c.defender});
        CActorCharacter* a = Standing(0, 0, 7, 10);
        CActorCharacter* d = Standing(1, 0, 7, 11);
        if (c.blitzer) Team(0).SetActiveCharacter(a, true);
        ForceHooks({{0, c.face}});
        const KR::CCell* from = d->GetCell();
        ASSERT_TRUE(RunBlock(a, d));
        EXPECT_EQ(Rolls(kBlockRoll), 1u);
        EXPECT_EQ(Down(a), c.attackerDown);
        EXPECT_EQ(Down(d), c.defenderDown);
        EXPECT_EQ(d->GetCell() != from, c.defenderMoved);
        EXPECT_EQ(Rolls(kArmourRoll), c.armourRolls);
        DestroyWorld();
    }
}

// A defender with its back to the touch line goes into the crowd: an injury
// roll and no armour roll, even on defender down; the ball holds are back
// to 0 afterwards.
TEST_F(BlockActionTest, ACrowdPushRollsInjuryWithoutArmour) {
    Build({{}}, {{}});
    CActorCharacter* a = Standing(0, 0, 1, 10);
    CActorCharacter* d = Standing(1, 0, 0, 10);
    ForceHooks({{0, 6}});
    ASSERT_TRUE(RunBlock(a, d));
    EXPECT_EQ(Rolls(kArmourRoll), 0u);
    EXPECT_EQ(Rolls(kInjuryRoll), 1u);
    EXPECT_EQ(d->GetCell(), nullptr);
    EXPECT_NE(d->GetZone(), 0) << "off the pitch, in the zone of its crowd injury";
    EXPECT_NE(Match().GetCell(0, 10)->GetOccupant(), d);
    for (int hold = 0; hold < KR::CActorBall::kHoldCounters; ++hold) EXPECT_EQ(Ball().GetHoldCount(hold), 0) << hold;
}

// Frenzy: a push is followed by one second block, never a third.
TEST_F(BlockActionTest, FrenzyBlocksTwiceAfterAPush) {
    Build({{{KR::SKILL_FRENZY, 0.0f}}}, {{}});
    CActorCharacter* a = Standing(0, 0, 7, 10);
    CActorCharacter* d = Standing(1, 0, 7, 11);
    ForceHooks({{0, 3}});
    ASSERT_TRUE(RunBlock(a, d, 800));
    EXPECT_EQ(Rolls(kBlockRoll), 2u);
    EXPECT_FALSE(Down(a));
    EXPECT_FALSE(Down(d));
    EXPECT_EQ(d->GetCell(), Cell(7, 13)) << "pushed twice";
    EXPECT_FALSE(a->IsSkillActivated(KR::SKILL_FRENZY)) << "switched off with the second block";
}

} // namespace
