// Pre-match training sessions, training results sent by the menus and new
// tactics of a side.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "game/DB/DBRow.h"
#include "game/DB/Schema.h"
#include "game/Manager/ManagerCharacter.h"
#include "game/Manager/ManagerMatch.h"
#include "tests/game/Manager/ManagerTestSupport.h"

namespace Test {
namespace {

using namespace KR;

CDBRow MakeIdRow(size_t width, int32_t id) {
    CDBRow row(width);
    row.SetInt(DBColumn_ID_0(), id);
    return row;
}

CDBRow MakeTypeRow(int32_t id, float duration) {
    CDBRow row = MakeIdRow(DBColumnCount_Training_Load_Types, id);
    row.SetFloat(DBColumn_Modifier_fDuration_3(), duration);
    return row;
}

TEST(TrainingPercentageTest, ByIntensityLoadAndCharacteristic) {
    struct SCase {
        int32_t m_iIntensity, m_iLoad, m_iCharacteristic;
        int m_iExpected;
    };
    const SCase cases[] = {{3, 3, 1, 70}, {3, 3, 2, 35}, {2, 1, 2, 17}, {1, 2, 3, 35},
                           {0, 0, 1, 20}, {9, 4, 2, 10}, {3, 2, 4, 55}, {1, 3, 1, 50}};
    for (const SCase& test : cases) {
        EXPECT_EQ(CManagerMatch::GetTrainingPercentage(MakeIdRow(9, test.m_iCharacteristic),
                                                       MakeIdRow(4, test.m_iLoad), MakeIdRow(4, test.m_iIntensity)),
                  test.m_iExpected)
            << test.m_iIntensity << " " << test.m_iLoad << " " << test.m_iCharacteristic;
    }
}

// A match with two sides of three players (IDs 11, 12, 13 and 21, 22, 23).
class MatchTrainingTest : public ::testing::Test {
protected:
    MatchTrainingTest() {
        auto config = LoadShippedManagerConfig();
        Sdk::CDataTree* match = config->FindChild("Match");
        match->FindChild("Training/DefaultDuration")->SetValue(Sdk::CAny("10"));
        EXPECT_TRUE(m_match.InitTuning(match));
        m_match.CreateTeams();
        for (int side = 0; side < 2; ++side) {
            for (int i = 1; i <= 3; ++i) {
                CMatchPlayer player;
                player.m_player.SetInt(DBColumn_ID_0(), 10 * (side + 1) + i);
                m_match.GetTeam(side)->m_vecPlayersInit.push_back(player);
            }
        }
    }
    CMatchPlayer& Player(int side, size_t index) { return m_match.GetTeam(side)->m_vecPlayersInit[index]; }

    CManagerMatch m_match;
};

TEST_F(MatchTrainingTest, SessionGrowsTheBuffOrSuspendsThePlayer) {
    CDBRow strength = MakeIdRow(DBColumnCount_Characteristics, 3);
    ASSERT_TRUE(m_match.StartTrainingSession(22, 1, strength, MakeTypeRow(1, -1.0f), MakeTypeRow(2, 2.0f)));
    // 10 + 2 - 1 = 11 s; after 5.5 s the progress is 0.25.
    EXPECT_FLOAT_EQ(m_match.GetTrainingState()->m_fCurrentDuration, 11.0f);
    EXPECT_FLOAT_EQ(m_match.GetTrainingState()->m_pCharacteristic->GetFloat(DBColumn_Training_fMaxModifier_5()), 35.0f);
    for (int i = 0; i < 11; ++i) EXPECT_TRUE(m_match.UpdateTraining(500));
    EXPECT_FLOAT_EQ(m_match.GetTrainingProgress(), 0.25f);
    Player(1, 1).m_afBuffCharacteristics[2] = 95.0f;
    ASSERT_TRUE(m_match.StopTrainingSession());
    // 35 x 0.25^2 = 2.1875 on a buff of 95.
    EXPECT_FLOAT_EQ(Player(1, 1).m_afBuffCharacteristics[2], 97.1875f);
    EXPECT_TRUE(m_match.GetTrainingSucceeded(1));
    EXPECT_FLOAT_EQ(m_match.GetTrainingGain(1), 2.1875f);
    EXPECT_TRUE(m_match.HasTrained(1));
    EXPECT_FALSE(m_match.HasTrained(0));
    EXPECT_EQ(m_match.GetTeam(1)->m_iTrainingBonusId, 3);
    EXPECT_EQ(m_match.GetTeam(1)->GetTrainedPlayer(), &Player(1, 1));
    EXPECT_EQ(m_match.GetTrainingState()->m_pPlayer, nullptr);  // reset after the stop

    // Stopped at exactly 1 the full percentage is gained (capped at 100);
    // just past it the player is suspended and gains nothing.
    ASSERT_TRUE(m_match.StartTrainingSession(11, 0, strength, MakeTypeRow(3, 0.0f), MakeTypeRow(3, 0.0f)));
    m_match.GetTrainingState()->m_fProgress = 1.0f;
    Player(0, 0).m_afBuffCharacteristics[2] = 50.0f;
    ASSERT_TRUE(m_match.StopTrainingSession());
    EXPECT_FLOAT_EQ(Player(0, 0).m_afBuffCharacteristics[2], 100.0f);
    ASSERT_TRUE(m_match.StartTrainingSession(12, 0, strength, MakeTypeRow(3, 0.0f), MakeTypeRow(3, 0.0f)));
    m_match.GetTrainingState()->m_fProgress = 1.0001f;
    ASSERT_TRUE(m_match.StopTrainingSession());
    EXPECT_EQ(Player(0, 1).m_player.GetInt(DBColumn_iMatchSuspended_34()), 1);
    EXPECT_FALSE(m_match.GetTrainingSucceeded(0));
    EXPECT_FLOAT_EQ(m_match.GetTrainingGain(0), 0.0f);

    // An ID outside the side's list: the session runs without a player.
    ASSERT_TRUE(m_match.StartTrainingSession(99, 0, strength, MakeTypeRow(1, 0.0f), MakeTypeRow(1, 0.0f)));
    EXPECT_FALSE(m_match.UpdateTraining(100));
    EXPECT_FALSE(m_match.StopTrainingSession());

    // Without match teams there is nothing to train.
    m_match.ResetTeams();
    EXPECT_FALSE(m_match.StartTrainingSession(11, 0, strength, MakeTypeRow(1, 0.0f), MakeTypeRow(1, 0.0f)));
}

TEST_F(MatchTrainingTest, NewTacticTakesTheNextId) {
    std::vector<CDBRow>& tactics = m_match.GetTeam(0)->m_aiTactics;
    EXPECT_FALSE(m_match.AddTeamTactic(0, MakeIdRow(6, 0), {}));  // no tactic of ID 1 or more
    for (int32_t id : {3, 7, 5}) tactics.push_back(MakeIdRow(6, id));
    const std::vector<CDBRow> positions(11, CDBRow(8));
    ASSERT_TRUE(m_match.AddTeamTactic(0, MakeIdRow(6, 1), positions));
    ASSERT_EQ(tactics.size(), 4u);
    EXPECT_EQ(tactics.back().GetInt(DBColumn_ID_0()), 8);
    const std::vector<CDBRow>& stored = m_match.GetTeam(0)->m_mapAIPositions.at(8);
    ASSERT_EQ(stored.size(), 11u);
    for (const CDBRow& row : stored) EXPECT_EQ(row.GetInt(DBColumn_idAI_Tactics_1()), 8);
    m_match.ResetTeams();
    EXPECT_FALSE(m_match.AddTeamTactic(0, MakeIdRow(6, 1), positions));
}

// Results the menus send: refused for the side played here, for bad indices
// and gains; an injury suspends without a buff.
class PlayerTrainingTest : public FixtureDatabaseTest {
protected:
    PlayerTrainingTest()
        : FixtureDatabaseTest(
              "INSERT INTO Characteristics (ID) VALUES (1), (2), (3), (4);") {}
};

TEST_F(PlayerTrainingTest, ResultsReachOnlyTheOtherSide) {
    ASSERT_TRUE(m_set.Init(m_environment)) << Dump();
    CManagerCharacter characters;
    characters.SetServices(&m_services);
    CManagerMatch match;
    match.SetServices(&m_services);
    match.SetManagers(nullptr, nullptr, &characters);
    match.CreateTeams();
    for (int side = 0; side < 2; ++side) match.GetTeam(side)->m_vecPlayersInit.resize(2);
    match.GetTeam(0)->m_ePlayerType = 0;
    match.GetTeam(1)->m_ePlayerType = 1;
    CMatchPlayer& away = match.GetTeam(1)->m_vecPlayersInit[1];
    away.m_afBuffCharacteristics[1] = 80.0f;

    match.SetPlayerTraining(0, 1, 1, 5.0f, 0);  // the side played here
    EXPECT_FLOAT_EQ(match.GetTeam(0)->m_vecPlayersInit[1].m_afBuffCharacteristics[1], 0.0f);
    match.SetPlayerTraining(1, 1, 1, 5.0f, 0);
    EXPECT_FLOAT_EQ(away.m_afBuffCharacteristics[1], 85.0f);
    match.SetPlayerTraining(1, 1, 1, 30.0f, 0);
    EXPECT_FLOAT_EQ(away.m_afBuffCharacteristics[1], 100.0f);
    away.m_afBuffCharacteristics[1] = 80.0f;
    for (const float gain : {-1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        match.SetPlayerTraining(1, 1, 1, gain, 0);
        EXPECT_FLOAT_EQ(away.m_afBuffCharacteristics[1], 80.0f);
    }
    match.SetPlayerTraining(1, 1, 1, 0.0f, 0);
    match.SetPlayerTraining(1, -1, 1, 5.0f, 0);
    match.SetPlayerTraining(1, 2, 1, 5.0f, 0);  // no third player
    match.SetPlayerTraining(1, 1, 4, 5.0f, 0);  // no fifth characteristic
    EXPECT_FLOAT_EQ(away.m_afBuffCharacteristics[1], 80.0f);
    match.SetPlayerTraining(1, 1, 0, 7.0f, 1);  // injured: suspended, no buff
    EXPECT_EQ(away.m_player.GetInt(DBColumn_iMatchSuspended_34()), 1);
    EXPECT_FLOAT_EQ(away.m_afBuffCharacteristics[0], 0.0f);
}

} // namespace
} // namespace Test
