// The block action and its aftermath: the shadowable base, the faces and
// the skills that change them, the pushes, the follow-up, Frenzy, and the
// computer sides blocking headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/Game/Actors/Character/StateCharacterBallChain.h"
#include "game/Game/Actors/Character/StateCharacterBlock.h"
#include "game/Game/Actors/Character/StateCharacterLying.h"
#include "game/Game/Actors/Character/StateCharacterOrders.h"
#include "game/Game/Match/MatchTuning.h"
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

    // The last roll entry with that text (null: none).
    const KR::SMatchLogEntry* LastRoll(int32_t text) {
        const KR::SMatchLogEntry* last = nullptr;
        for (const KR::SMatchLogEntry& entry : Gui().GetMatchLog())
            if (entry.iKind == 2 && entry.iTextId == text) last = &entry;
        return last;
    }
    // The skill uses logged for the character (kind 11).
    size_t SkillUses(const CActorCharacter* character) {
        size_t count = 0;
        for (const KR::SMatchLogEntry& entry : Gui().GetMatchLog())
            if (entry.iKind == 11 && entry.GetArg("CHARA") == character->GetCharacteristics().m_strName) ++count;
        return count;
    }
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

// The strength the block dice see: Horns adds its point for a blitzer only,
// Multiple Block adds its value to the defender; both are taken back when
// Dauntless against a stronger defender: its roll comes first; on a success
// the attacker blocks at the defender's strength (one die), else with the
// The armour of a block's victim: Mighty Blow breaks an armour that would
// have held (its value is spent on the armour, not again on the injury);
// Claw lowers an armour at or above its step to one below it for the roll,
// A chainsaw instead of the block dice: a hit rolls the defender's armour,
// a kick-back the attacker's own; with the armour broken the one it hits is
// Stab instead of the dice (the computer stabs an even opponent): the
// armour decides; a held armour leaves the defender standing, unpushed.
TEST_F(BlockActionTest, AStabRollsOnlyTheArmour) {
    struct SCase {
        const char* name;
        int hook;
        bool defenderDown;
    };
    for (const SCase& c : {SCase{"armour holds", 41, false}, SCase{"armour breaks", 42, true}}) {
        SCOPED_TRACE(c.name);
        Build({{{KR::SKILL_STAB, 0.0f}}}, {{}});
        CActorCharacter* a = Standing(0, 0, 7, 10);
        CActorCharacter* d = Standing(1, 0, 7, 11);
        ForceHooks({{c.hook, 1}, {43, 1}});
        ASSERT_TRUE(RunBlock(a, d));
        EXPECT_EQ(Rolls(kBlockRoll), 0u);
        EXPECT_EQ(Rolls(kArmourRoll), 1u);
        EXPECT_EQ(Rolls(kInjuryRoll), c.defenderDown ? 1u : 0u);
        EXPECT_EQ(Down(d), c.defenderDown);
        EXPECT_EQ(d->GetCell(), Cell(7, 11));
        EXPECT_FALSE(Down(a));
        DestroyWorld();
    }
}

// The crowd loves a knock-down: defender down gives the attacker's side the
// block event (7) of its public bar, attacker down the defender's side; a
// push gives nothing.
TEST_F(BlockActionTest, AKnockDownFillsThePublicBar) {
    KR::CPublicPointsParameters points;
    points.m_fPublicPointsTotal = 100.0f;
    points.m_afEventValues[KR::PUBLIC_EVENT_BLOCK] = 3.0f;
    struct SCase {
        int face;
        float home;
        float away;
    };
    for (const SCase& c : {SCase{6, 3.0f, 0.0f}, SCase{1, 0.0f, 3.0f}, SCase{3, 0.0f, 0.0f}}) {
        SCOPED_TRACE(c.face);
        Build({{}}, {{}});
        for (int t = 0; t < 2; ++t) {
            Team(t).GetPublicBar().SetParameters(&points);
            Team(t).GetPublicBar().SetPoints(0.0f);
        }
        CActorCharacter* a = Standing(0, 0, 7, 10);
        CActorCharacter* d = Standing(1, 0, 7, 11);
        ForceHooks({{0, c.face}, {41, 1}});
        ASSERT_TRUE(RunBlock(a, d));
        EXPECT_FLOAT_EQ(Team(0).GetPublicBar().GetPoints(), c.home);
        EXPECT_FLOAT_EQ(Team(1).GetPublicBar().GetPoints(), c.away);
        DestroyWorld();
    }
}

// Piling On from inside the block: the defender knocked down beside the
// attacker that followed up; the attacker's computer side piles on (the
// ball lies far away and its side has as many on the pitch): the armour is
// rolled again, the piler ends knocked down, the ball's holds are 0 again.
TEST_F(BlockActionTest, PilingOnFollowsAKnockDownInsideTheBlock) {
    Build({{{KR::SKILL_PILING_ON, 0.0f}}}, {{}});
    CActorCharacter* a = Standing(0, 0, 7, 10);
    CActorCharacter* d = Standing(1, 0, 7, 11);
    Ball().PlaceIdle(Cell(2, 2));
    ForceHooks({{0, 6}, {41, 1}});
    bool piled = false;
    ASSERT_TRUE(RunBlock(a, d, 800));
    ASSERT_TRUE(RunUntil(
        [&] {
            piled = piled || Sdk::IsKindOf<KR::CStateCharacterPilingOn>(a->GetCurrentState());
            return Sdk::IsKindOf<KR::CStateCharacterKnockedDown>(a->GetCurrentState());
        },
        200));
    EXPECT_EQ(Rolls(kBlockRoll), 1u);
    EXPECT_EQ(Rolls(kArmourRoll), 2u) << "the block's armour roll and Piling On's";
    EXPECT_EQ(SkillUses(a), 1u) << "Piling On";
    EXPECT_EQ(a->GetStatus()->GetStatus(), KR::STATUS_KNOCKED_DOWN);
    EXPECT_EQ(d->GetStatus()->GetStatus(), KR::STATUS_KNOCKED_DOWN);
    EXPECT_EQ(a->GetCell(), Cell(7, 11)) << "it followed up before";
    for (int hold = 0; hold < KR::CActorBall::kHoldNumbers; ++hold) EXPECT_EQ(Ball().GetHoldCount(hold), 0) << hold;
}

// Mighty Blow worth more than any roll: every armour of the block's victim
// breaks, and the skill adds its value once, to the armour when the armour
// would have held, else to the injury; it is switched off at the end.
TEST_F(BlockActionTest, MightyBlowBreaksTheArmourAndCountsOnce) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        MatchWorld::SWorldOptions options;
        options.iReRolls = 0;
        options.uSeed = seed;
        options.rows[0].resize(3);
        options.rows[1].resize(3);
        options.rows[0][0].skills = {{KR::SKILL_MIGHTY_BLOW, 10.0f}};
        BuildWorld(options);
        ASSERT_TRUE(Net().StartLockstep());
        CActorCharacter* a = Standing(0, 0, 7, 10);
        CActorCharacter* d = Standing(1, 0, 7, 11);
        ForceHooks({{0, 6}});
        ASSERT_TRUE(RunBlock(a, d));
        EXPECT_EQ(Rolls(kArmourRoll), 1u);
        EXPECT_EQ(Rolls(kInjuryRoll), 1u) << "the armour broke";
        const KR::SMatchLogEntry* armour = LastRoll(kArmourRoll);
        const KR::SMatchLogEntry* injury = LastRoll(kInjuryRoll);
        ASSERT_NE(armour, nullptr);
        ASSERT_NE(injury, nullptr);
        const bool onArmour = armour->GetArg("DETAIL").find("+ 10") != std::string::npos;
        const bool onInjury = injury->GetArg("DETAIL").find("+ 10") != std::string::npos;
        EXPECT_NE(onArmour, onInjury) << armour->GetArg("DETAIL") << " | " << injury->GetArg("DETAIL");
        EXPECT_FALSE(a->IsSkillActivated(KR::SKILL_MIGHTY_BLOW)) << "switched off at the block's end";
        DestroyWorld();
    }
}

// A chainsaw instead of the block dice: a hit rolls the defender's armour,
// a kick-back the attacker's own; with the armour broken the one it hits is
// injured and the other stays as it was.
TEST_F(BlockActionTest, AChainsawHitsTheDefenderOrKicksBack) {
    bool hit = false, kickBack = false;
    for (uint32_t seed = 1; seed <= 80 && !(hit && kickBack); ++seed) {
        MatchWorld::SWorldOptions options;
        options.iReRolls = 0;
        options.uSeed = seed;
        options.rows[0].resize(3);
        options.rows[1].resize(3);
        options.rows[0][0].skills = {{KR::SKILL_CHAINSAW, 0.0f}};
        BuildWorld(options);
        ASSERT_TRUE(Net().StartLockstep());
        CActorCharacter* a = Standing(0, 0, 7, 10);
        CActorCharacter* d = Standing(1, 0, 7, 11);
        ForceHooks({{42, 1}, {43, 1}});
        const auto* block = [&]() -> const KR::CStateCharacterBlockAction* {
            a->m_fTurnSpeed = 1000.0f;
            if (!a->LaunchActionOnTarget(d, KR::ACTION_BLOCK, nullptr)) return nullptr;
            if (!RunUntil([&] { return HoldsBlock(a); }, 40)) return nullptr;
            for (size_t depth = 0; depth < a->GetStateCount(); ++depth)
                if (auto* b = Sdk::DynamicCast<KR::CStateCharacterBlockAction>(a->GetState(static_cast<int>(depth))))
                    return b;
            return nullptr;
        }();
        ASSERT_NE(block, nullptr);
        int32_t result = -1;
        ASSERT_TRUE(RunUntil(
            [&] {
                if (!HoldsBlock(a)) return true;
                result = block->GetChainsawResult();
                return false;
            },
            400));
        SCOPED_TRACE(seed);
        EXPECT_EQ(Rolls(kBlockRoll), 0u) << "no block dice";
        EXPECT_EQ(Rolls(kInjuryRoll), 1u);
        if (result == 1) {
            hit = true;
            EXPECT_EQ(d->GetStatus()->GetStatus(), KR::STATUS_STUNNED);
            EXPECT_FALSE(Down(a));
        } else {
            ASSERT_EQ(result, 0);
            kickBack = true;
            EXPECT_EQ(a->GetStatus()->GetStatus(), KR::STATUS_STUNNED);
            EXPECT_FALSE(Down(d));
        }
        EXPECT_EQ(d->GetCell(), Cell(7, 11)) << "nobody is pushed";
        EXPECT_FALSE(a->GetStatus()->m_bChainsawArmour);
        EXPECT_FALSE(d->GetStatus()->m_bChainsawArmour);
        DestroyWorld();
    }
    EXPECT_TRUE(hit);
    EXPECT_TRUE(kickBack);
}

} // namespace
