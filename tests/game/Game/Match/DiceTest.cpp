#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>

#include "RulesFakes.h"
#include "game/Game/Match/CharacteristicScales.h"
#include "game/Game/Match/Dice.h"

namespace {

using KRTest::CFakeCharacter;
using KRTest::CFakeHost;
using KRTest::CScopedRulesVersion;
using Sdk::CVersion;

TEST(Dice, SixSidedDistributionOverAMillionRolls) {
    CFakeHost host;
    constexpr int kRolls = 1000000;
    std::array<int, 7> counts{};
    for (int i = 0; i < kRolls; ++i) {
        const uint8_t face = KR::RollDie(KR::SDie{1, 6});
        ASSERT_GE(face, 1);
        ASSERT_LE(face, 6);
        ++counts[face];
    }
    for (int face = 1; face <= 6; ++face) {
        EXPECT_NEAR(counts[face] / static_cast<double>(kRolls), 1.0 / 6.0, 0.003) << "face " << face;
    }
    EXPECT_EQ(host.m_pRandom->GetState().m_uDrawCount, static_cast<uint64_t>(kRolls)) << "one draw per roll";
}

TEST(Dice, RollsDrawFromTheMatchGenerator) {
    CFakeHost host;
    KR::CRandomMersenneTwister twin(666, 0);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(KR::RollDie(KR::SDie{1, 6}), 1 + twin.NextInt() % 6) << i;
    }
    // Reversed faces roll over the same range; a one-face die always gives it.
    std::set<int> reversed;
    for (int i = 0; i < 500; ++i) {
        reversed.insert(KR::RollDie(KR::SDie{6, 1}));
        ASSERT_EQ(KR::RollDie(KR::SDie{3, 3}), 3);
    }
    EXPECT_EQ(reversed, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

TEST(Dice, DebugStatisticsCountSixSidedRolls) {
    CFakeHost host;
    host.m_bDebug = true;
    KR::RollDie(KR::SDie{1, 6});
    KR::RollDie(KR::SDie{1, 8});
    KR::RollDie(KR::SDie{6, 1});
    EXPECT_EQ(host.m_dieCounts.size(), 1u) << "only dice whose highest face is 6";
    host.m_bDebug = false;
    KR::RollDie(KR::SDie{1, 6});
    EXPECT_EQ(host.m_dieCounts.size(), 1u);
}

TEST(Dice, WithoutGeneratorTheLowestFace) {
    CFakeHost host;
    host.m_pRandom.reset();
    EXPECT_EQ(KR::RollDie(KR::SDie{2, 6}), 2);
    EXPECT_EQ(KR::RollDie(KR::SDie{6, 2}), 2);
}

TEST(Dice, ScaledRollsNewerRules) {
    CFakeHost host;
    std::set<float> agility;
    for (int i = 0; i < 20000; ++i) agility.insert(KR::RollScaled(KR::SDie{1, 6}, KR::SCALE_AGILITY));
    for (float v : agility) {
        const float n = std::round(v / 16.667f);
        EXPECT_EQ(v, n * 16.667f) << v;
        EXPECT_GE(n, 0.0f);
        EXPECT_LE(n, 6.0f);
    }
    EXPECT_GE(agility.size(), 6u) << "faces 1 to 6 all appear";

    std::set<float> movement, strength, armour;
    for (int i = 0; i < 5000; ++i) {
        movement.insert(KR::RollScaled(KR::SDie{1, 6}, KR::SCALE_MOVEMENT));
        strength.insert(KR::RollScaled(KR::SDie{1, 6}, KR::SCALE_STRENGTH));
        armour.insert(KR::RollScaled(KR::SDie{1, 6}, KR::SCALE_ARMOUR));
    }
    for (float v : movement) EXPECT_EQ(v, KR::StarsToRating(KR::RatingToStars(v)));
    for (float v : strength) EXPECT_EQ(v, KR::TenScaleToValue(KR::ValueToTenScale(v)));
    for (float v : armour) EXPECT_EQ(v, KR::ThresholdStepToPercent(KR::GetThresholdStep(v)));
    EXPECT_EQ(KR::RollScaled(KR::SDie{1, 6}, 5), 0.0f);
}

TEST(Dice, ScaledRollsOlderRulesRollTheDie) {
    CFakeHost host;
    CScopedRulesVersion old(CVersion(1, 0, 1, 5));
    EXPECT_FLOAT_EQ(KR::RollScaled(KR::SDie{50, 50}, KR::SCALE_AGILITY), 50.0f);
    EXPECT_FLOAT_EQ(KR::RollScaled(KR::SDie{1, 1}, KR::SCALE_AGILITY_2), 16.666666f);
    EXPECT_FLOAT_EQ(KR::RollScaled(KR::SDie{58, 58}, KR::SCALE_ARMOUR), 41.666668f);
    EXPECT_EQ(host.m_pRandom->GetState().m_uDrawCount, 3u);
}

TEST(BlockDice, CountByStrength) {
    CFakeHost host;
    struct SCase {
        float weaker, stronger;
        uint8_t minDifference;
        int dice;
    };
    const SCase cases[] = {
        {50, 50, 0, 2},  // equal totals, no margin
        {50, 50, 1, 1},  // equal totals under any margin
        {50, 80, 10, 2}, // reduced 30 and 60: not more than twice
        {40, 80, 10, 3}, // reduced 20 and 60
        {50, 55, 10, 1}, // difference 5 below the margin
        {40, 60, 20, 2}, // difference exactly the margin
        {0, 30, 0, 3},   // reduced -20 and 10
        {-5, 60, 0, 3},  // below 0 counts as 0, then reduced
    };
    for (const SCase& c : cases) {
        host.m_tuning.m_uMinStrengthDifference = c.minDifference;
        EXPECT_EQ(KR::GetBlockDiceCount(c.weaker, c.stronger), c.dice)
            << c.weaker << " vs " << c.stronger << " margin " << int(c.minDifference);
    }
}

TEST(BlockDice, AssistsAndChooser) {
    CFakeHost host;
    host.m_tuning.m_uMinStrengthDifference = 15;
    host.m_tuning.m_uSupportInfluence = 10;
    CFakeCharacter attacker(0), defender(1);
    attacker.m_characteristics.m_fBaseST = 80.0f; // strength 6
    defender.m_characteristics.m_fBaseST = 50.0f; // strength 3
    EXPECT_EQ(KR::GetBlockDiceCountFor(attacker, nullptr, defender, 0), 2);
    EXPECT_EQ(KR::GetBlockDiceChooser(attacker, nullptr, defender, 0), &attacker);

    // Two assists for the defender: 80 against 70, the difference is under the margin.
    defender.m_iAssists = 2;
    EXPECT_EQ(KR::GetBlockDiceCountFor(attacker, nullptr, defender, 0), 1);
    EXPECT_EQ(KR::GetBlockDiceChooser(attacker, nullptr, defender, 0), &attacker);
    // Two extra assists for the defender: 80 against 90, the defender chooses.
    EXPECT_EQ(KR::GetBlockDiceChooser(attacker, nullptr, defender, -2), &defender);
    EXPECT_EQ(KR::GetBlockDiceCountFor(attacker, nullptr, defender, -2), 1);
    // Extra assists for the attacker: 120 against 70 gives two dice, 150 three.
    EXPECT_EQ(KR::GetBlockDiceCountFor(attacker, nullptr, defender, 4), 2);
    EXPECT_EQ(KR::GetBlockDiceCountFor(attacker, nullptr, defender, 7), 3);

    // Buffs count in the strength total; equal totals: the attacker chooses.
    defender.m_iAssists = 0;
    defender.m_characteristics.m_fBaseST = 70.0f;
    defender.m_characteristics.SetBuff(KR::CHARAC_ST, true);
    EXPECT_EQ(KR::GetBlockDiceChooser(attacker, nullptr, defender, 0), &attacker);
    EXPECT_EQ(KR::GetBlockDiceCountFor(attacker, nullptr, defender, 0), 1);
}

} // namespace
