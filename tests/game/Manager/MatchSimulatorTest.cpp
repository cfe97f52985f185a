// The simulator's run over a queue and the eight steps of a simulated match
// on hand-made sides: reruns from one seed alike, never draws from the match
// generator, and survives the degenerate sides and tuning.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "Sdk/Data/DataTree.h"
#include "Sdk/Utility/Random.h"
#include "game/DB/DBRow.h"
#include "game/DB/Schema.h"
#include "game/Manager/ManagerChampionship.h"
#include "game/Manager/ManagerMessages.h"
#include "game/Manager/MatchManagerTuning.h"
#include "game/Manager/MatchSimulator.h"
#include "tests/game/Manager/ManagerTestSupport.h"

namespace Test {
namespace {

using namespace KR;

// A side of the fixture: rows owned here, seen by the simulator through views.
struct SSide {
    CDBRow m_team = CDBRow(DBColumnCount_Team_Listing);
    CDBRow m_statistics = CDBRow(DBColumnCount_Statistics_Teams);
    uint8_t m_uScore = 0;
    std::vector<CDBRow> m_players;
    std::vector<CDBRow> m_playerStatistics;
    std::vector<int32_t> m_experience;
    std::vector<int32_t> m_casualty;

    // count players of the type; characteristics grow with the index.
    SSide(int32_t value, size_t count, int32_t type = 1) {
        m_team.SetInt(DBColumn_iValue_7(), value);
        for (size_t i = 0; i < count; ++i) {
            CDBRow row(DBColumnCount_Player_Listing);
            row.SetInt(DBColumn_ID_0(), static_cast<int32_t>(i + 1));
            row.SetString(DBColumn_strName_2(), "Player " + std::to_string(i + 1));
            row.SetInt(DBColumn_idPlayer_Types_3(), type);
            row.SetFloat(DBColumn_Characteristics_fMovementAllowance_13(), 50.0f + static_cast<float>(i));
            row.SetFloat(DBColumn_Characteristics_fStrength_14(), 30.0f + static_cast<float>(i % 4));
            row.SetFloat(DBColumn_Characteristics_fAgility_15(), 50.0f - static_cast<float>(i % 3));
            row.SetFloat(DBColumn_Characteristics_fArmourValue_16(), 58.0f + static_cast<float>(i % 5));
            m_players.push_back(row);
            m_playerStatistics.emplace_back(DBColumnCount_Statistics_Players);
        }
        m_experience.assign(count, 0);
        m_casualty.assign(count, 0);
    }
    CSimulatedSide View(int32_t id) {
        return {id, &m_team, &m_statistics, &m_uScore};
    }
    std::vector<CSimulatedPlayer> Players() {
        std::vector<CSimulatedPlayer> views;
        for (size_t i = 0; i < m_players.size(); ++i)
            views.push_back({&m_players[i], &m_playerStatistics[i], &m_experience[i], &m_casualty[i]});
        return views;
    }
    int32_t Sum(const CDBColumn& column) const {
        int32_t sum = 0;
        for (const CDBRow& row : m_playerStatistics) sum += row.GetInt(column);
        return sum;
    }
};

class MatchSimulatorTest : public ::testing::Test {
protected:
    MatchSimulatorTest() : m_match(new Sdk::CRandomGenerator(7), true), m_unsync(1234) {
        m_services.m_pRandom = &m_match;
        m_services.m_pUnsyncRandom = &m_unsync;
        m_simulator.SetServices(&m_services);
        const auto config = LoadShippedManagerConfig();
        const Sdk::CDataTree& match = *config->FindChild("Match");
        CMatchDebriefingTuning debriefing;
        CInducementsTuning inducements;
        CTrainingTuning training;
        EXPECT_TRUE(ReadMatchManagerTuning(match, debriefing, m_forces, inducements, training));
        // The shipped simulator tuning, read through a character manager of none.
        CMatchSimulator reader;
        reader.Init(&match);
        m_simulator.SetTuning(*reader.GetTuning());
        CDBRow casualty(8), death(8);
        casualty.SetInt(DBColumn_ID_0(), 1);
        death.SetInt(DBColumn_ID_0(), 9);
        m_simulator.SetCasualtyTypes({casualty, death});
    }

    // Sets both sides up and runs the eight steps.
    void Play(SSide& home, SSide& away) {
        const CSimulatedSide sides[2] = {home.View(1), away.View(2)};
        const std::vector<CSimulatedPlayer> players[2] = {home.Players(), away.Players()};
        ASSERT_TRUE(m_simulator.SetUpSimulatedTeams(sides, players, &m_forces));
        m_simulator.RunSteps();
    }

    Sdk::CRandom m_match;
    Sdk::CRandomGenerator m_unsync;
    CManagerServices m_services;
    CForcesAndWeaknessesTuning m_forces;
    CMatchSimulator m_simulator;
};

TEST(MatchSimulatorRulesTest, FanAdvantage) {
    struct SCase {
        uint32_t m_uOwn, m_uOther;
        uint8_t m_uExpected;
    };
    const SCase cases[] = {{20000, 10000, 2}, {10000, 20000, 0}, {15000, 10000, 1}, {12000, 6000, 2},
                           {12000, 11000, 1}, {11000, 11000, 0}, {1000, 0, 2},      {0, 0, 0}};
    for (const SCase& test : cases)
        EXPECT_EQ(CMatchSimulator::ComputeFanAdvantage(test.m_uOwn, test.m_uOther), test.m_uExpected)
            << test.m_uOwn << " " << test.m_uOther;
}

// The same seed plays the same match; the match generator is never drawn from.
TEST_F(MatchSimulatorTest, SeededMatchRerunsAlikeWithoutTheMatchGenerator) {
    const Sdk::CRandomState matchState = m_match.GetGenerator()->GetState();
    SSide home1(1200, 12), away1(1000, 11);
    Play(home1, away1);
    m_unsync.Seed(1234);
    SSide home2(1200, 12), away2(1000, 11);
    Play(home2, away2);
    EXPECT_EQ(m_match.GetGenerator()->GetState(), matchState);
    EXPECT_GT(m_unsync.GetState().m_uDrawCount, 0u);

    EXPECT_EQ(home1.m_uScore, home2.m_uScore);
    EXPECT_EQ(away1.m_uScore, away2.m_uScore);
    EXPECT_EQ(home1.m_statistics, home2.m_statistics);
    EXPECT_EQ(away1.m_playerStatistics, away2.m_playerStatistics);
    EXPECT_EQ(home1.m_experience, home2.m_experience);
    EXPECT_EQ(away1.m_players, away2.m_players);

    // What every match shows: one side wins by 1 to 3 touchdowns over 0 to 2;
    // possession and occupation add up to 100.
    const int high = std::max(home1.m_uScore, away1.m_uScore), low = std::min(home1.m_uScore, away1.m_uScore);
    EXPECT_LE(low, 2);
    EXPECT_GE(high - low, 1);
    EXPECT_LE(high - low, 3);
    EXPECT_EQ(home1.m_statistics.GetInt(DBColumn_iPossessionBall_36()) +
                  away1.m_statistics.GetInt(DBColumn_iPossessionBall_36()),
              100);
    EXPECT_EQ(home1.m_statistics.GetInt(DBColumn_Occupation_iOwn_37()),
              away1.m_statistics.GetInt(DBColumn_Occupation_iTheir_38()));
    EXPECT_EQ(home1.m_statistics.GetInt(DBColumn_iMatchPlayed_2()), 1);
    EXPECT_EQ(home1.Sum(DBColumn_iMatchPlayed_2()), 12);
    EXPECT_LE(home1.Sum(DBColumn_Inflicted_iTouchdowns_7()), home1.m_uScore);
    // Each interception of a side is suffered by a passer of the other.
    EXPECT_EQ(home1.Sum(DBColumn_Inflicted_iInterceptions_6()), away1.Sum(DBColumn_Sustained_iInterceptions_16()));
}

// The dead are no casualties: a player killed keeps the death's type.
TEST_F(MatchSimulatorTest, DeadPlayersAreNotCasualtiesToo) {
    CMatchSimulatorTuning tuning = *m_simulator.GetTuning();
    tuning.m_mapDeadSteps = {{0, {3, 1}}};       // always three deaths
    tuning.m_mapCasualtySteps = {{0, {20, 1}}};  // and twenty casualties
    m_simulator.SetTuning(tuning);
    SSide home(1000, 4), away(1000, 4);
    Play(home, away);
    int dead = 0;
    for (SSide* side : {&home, &away}) {
        for (size_t i = 0; i < side->m_players.size(); ++i) {
            const bool isDead = side->m_players[i].GetBool(DBColumn_bDead_42());
            dead += isDead;
            if (isDead) {
                EXPECT_EQ(side->m_casualty[i], 9);
                EXPECT_EQ(side->m_playerStatistics[i].GetInt(DBColumn_Sustained_iDead_22()), 1);
                EXPECT_EQ(side->m_playerStatistics[i].GetInt(DBColumn_Sustained_iCasualties_17()), 1);
            }
        }
    }
    EXPECT_EQ(dead, 3);
    // Every living player of 8 became a casualty once; the rest found nobody.
    EXPECT_EQ(home.Sum(DBColumn_Sustained_iCasualties_17()) + away.Sum(DBColumn_Sustained_iCasualties_17()), 8);
}

// Degenerate sides and tuning: no players, types that never handle the ball,
// zero divisors, an unbounded step, a negative pass-run ratio.
TEST_F(MatchSimulatorTest, DegenerateSidesAndTuningNeitherHangNorDivideByZero) {
    CMatchSimulatorTuning tuning = *m_simulator.GetTuning();
    tuning.m_uPassingAgilityDivisor = 0;
    tuning.m_uRunningAgilityDivisor = 0;
    tuning.m_mapDeadSteps = {{0xFFFFFFFFu, {1, 0}}};
    tuning.m_uPassesMinPassRunMultiplier = 200;
    tuning.m_uPassesMaxPassRunMultiplier = 200;
    m_simulator.SetTuning(tuning);
    m_forces.m_PassRunClamp = {-1.0f, -1.0f};  // every pass-run ratio is -1

    SSide empty(1000, 0), bashers(1000, 6, 31);
    Play(empty, bashers);
    const auto& teams = *m_simulator.GetSimulatedTeams();
    EXPECT_EQ(teams[0].m_fAverageAgility, 0.0f);
    EXPECT_EQ(teams[1].m_fHandlingAgilityTotal, 0.0f);
    EXPECT_EQ(teams[1].m_uPasses, 0u);  // bounds clamped at 0
    EXPECT_EQ(bashers.Sum(DBColumn_Inflicted_iPasses_4()), 0);
    EXPECT_EQ(bashers.Sum(DBColumn_Inflicted_iCatches_5()), 0);
    EXPECT_EQ(bashers.Sum(DBColumn_Inflicted_iInterceptions_6()), 0);

    // Agilities 50, 49, 48 repeating over 11 players.
    SSide home(1000, 11), away(0, 11);
    Play(home, away);
    EXPECT_FLOAT_EQ(m_simulator.GetSimulatedTeams()->at(0).m_fAverageAgility, (4 * 50.0f + 4 * 49.0f + 3 * 48.0f) / 11.0f);
}

// The queue: an empty run stops at the first update; a failing match ends
// the run once; without a championship nothing is simulated.
TEST_F(MatchSimulatorTest, RunStopsOnAnEmptyQueueAndAfterAFailure) {
    CDBRow rules(DBColumnCount_Rule_Listing);
    ASSERT_TRUE(m_simulator.Start({}, rules));
    EXPECT_TRUE(m_simulator.IsRunning());
    EXPECT_TRUE(m_simulator.Update(0.0f));
    EXPECT_FALSE(m_simulator.IsRunning());

    CManagerChampionship championship;
    m_simulator.SetManagers(nullptr, nullptr, &championship);
    const std::vector<CDBRow> day(3, CDBRow(DBColumnCount_Calendar));
    ASSERT_TRUE(m_simulator.Start(day, rules));
    EXPECT_EQ(m_simulator.GetNbMatches(), 3u);
    EXPECT_FALSE(m_simulator.Update(0.0f));  // "No championship loaded"
    EXPECT_FALSE(m_simulator.IsRunning());
    EXPECT_EQ(m_simulator.GetNbQueued(), 0u);
    EXPECT_TRUE(m_simulator.Update(0.0f));
}

} // namespace
} // namespace Test
