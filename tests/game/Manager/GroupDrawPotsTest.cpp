// The group draw: teams drawn from pots through the pot bag, and the cup's
// end-of-phase step.

#include <vector>

#include "Sdk/Utility/Random.h"
#include "game/DB/Schema.h"
#include "game/Game/Match/RandomMersenneTwister.h"
#include "game/Manager/GroupDrawPots.h"
#include "game/Manager/ManagerChampionship.h"
#include "tests/game/Manager/ManagerTestSupport.h"

namespace Test {
namespace {

using namespace KR;

CGroupDrawPots::TPot MakeDrawPot(std::vector<int32_t> ids) {
    CGroupDrawPots::TPot pot;
    for (const int32_t id : ids) {
        CDBRow row(DBColumnCount_Team_Listing);
        row[0] = Sdk::CAny(id);
        row[1] = Sdk::CAny("Team " + std::to_string(id));
        pot.push_back(row);
    }
    return pot;
}

// A source that counts its draws.
class CountingDrawSource : public Sdk::CRandomGenerator {
public:
    uint32_t Next() override {
        ++m_uDraws;
        return 0;
    }
    uint32_t m_uDraws = 0;
};

TEST(GroupDrawPotsTest, NoPotDrawsNothingAndTouchesNoBag) {
    CountingDrawSource source;
    CGroupDrawPots pots;
    pots.InitPotBag(&source);
    CDBRow row(2);
    row[0] = Sdk::CAny(int32_t(42));
    EXPECT_EQ(pots.DrawTeam(&row), 0u);
    EXPECT_EQ(source.m_uDraws, 0u);
    EXPECT_EQ(row.GetIntAt(0), 42);
}

TEST(GroupDrawPotsTest, APotEmptiesFromItsEnd) {
    CGroupDrawPots pots;
    pots.AddPot(MakeDrawPot({5, 6, 7}));
    CRandomMersenneTwister random(3);
    pots.InitPotBag(&random);
    CDBRow row;
    EXPECT_EQ(pots.DrawTeam(&row), 7u);
    EXPECT_EQ(row.GetValueAsString(1), "Team 7");
    EXPECT_EQ(row.size(), static_cast<size_t>(DBColumnCount_Team_Listing));
    EXPECT_EQ(pots.DrawTeam(), 6u);
    EXPECT_EQ(pots.DrawTeam(&row), 5u);
    EXPECT_EQ(pots.DrawTeam(&row), 0u);
    EXPECT_EQ(row.GetValueAsString(1), "Team 5");
}

TEST(GroupDrawPotsTest, TheOnlyFilledPotIsAlwaysFound) {
    // Without a source the bag hands out 0, 2, 1, then (a new round) 1, 0, 2:
    // the second draw tries pots 1, 1 and 0 while pot 2 still holds a team.
    {
        CGroupDrawPots pots;
        pots.AddPot({});
        pots.AddPot({});
        pots.AddPot(MakeDrawPot({8, 9}));
        pots.InitPotBag(static_cast<Sdk::CRandom*>(nullptr));
        EXPECT_EQ(pots.DrawTeam(), 9u);
        EXPECT_EQ(pots.DrawTeam(), 8u);
        EXPECT_EQ(pots.GetCurrentPot(), 2u);
        EXPECT_EQ(pots.DrawTeam(), 0u);
    }
    // With the match source, for many seeds: every team is drawn, in pot order from the end.
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        CGroupDrawPots pots;
        for (int pot = 0; pot < 3; ++pot) pots.AddPot(pot == 1 ? MakeDrawPot({1, 2, 3, 4, 5}) : CGroupDrawPots::TPot());
        CRandomMersenneTwister random(seed);
        pots.InitPotBag(&random);
        for (uint32_t id = 5; id >= 1; --id) ASSERT_EQ(pots.DrawTeam(), id);
        EXPECT_EQ(pots.GetRemaining(), 0u);
        EXPECT_EQ(pots.DrawTeam(), 0u);
    }
}

TEST(GroupDrawPotsTest, EveryPotIsDrawnOncePerRound) {
    CGroupDrawPots pots;
    for (int pot = 0; pot < 4; ++pot) pots.AddPot(MakeDrawPot({10 * pot + 1, 10 * pot + 2}));
    CRandomMersenneTwister random(77);
    pots.InitPotBag(&random);
    for (int round = 0; round < 2; ++round) {
        std::vector<bool> seen(4, false);
        for (int draw = 0; draw < 4; ++draw) {
            const uint32_t id = pots.DrawTeam();
            ASSERT_GT(id, 0u);
            EXPECT_EQ(id / 10, pots.GetCurrentPot());
            EXPECT_FALSE(seen[pots.GetCurrentPot()]);
            seen[pots.GetCurrentPot()] = true;
        }
    }
    EXPECT_EQ(pots.DrawTeam(), 0u);
}

TEST_F(ContentManagerTest, TheCupsEndOfPhaseStepInitialisesTheEndOfTheCup) {
    ASSERT_TRUE(Start()) << Dump();
    EXPECT_FALSE(EndOfPhaseCupStep(nullptr));
    // No championship is loaded: the end of the cup is refused, its log block written.
    EXPECT_FALSE(EndOfPhaseCupStep(m_manager->GetManagerChampionship()));
    EXPECT_EQ(Count("Begin Init end of cup"), 1) << Dump();
    EXPECT_EQ(Count("No championship loaded"), 1) << Dump();
}

} // namespace
} // namespace Test
