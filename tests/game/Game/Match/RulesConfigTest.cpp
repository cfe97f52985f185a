// The match tuning records read from the shipped start-up configuration.

#include <gtest/gtest.h>

#include <memory>

#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "game/Game/Match/MatchTuning.h"

namespace {

const char kConfig[] = KRUNBALL_DATA_DIR "/KrunballEvergild.xml";

TEST(RulesConfigTest, ShippedConfigurationHoldsTheMatchTuningRecords) {
    std::unique_ptr<Sdk::CDataTree> root = Sdk::CDataParser::Load(nullptr, kConfig);
    ASSERT_NE(root, nullptr);
    const Sdk::CDataTree* match = root->FindChild("Actors/Game/Match");
    ASSERT_NE(match, nullptr);

    KR::SMatchTuningRecords turnBased;
    ASSERT_TRUE(turnBased.Load(*match, false));
    EXPECT_FLOAT_EQ(turnBased.m_actionProbabilities.m_fBallInterceptionModifier, -2.0f);
    EXPECT_FLOAT_EQ(turnBased.m_actionProbabilities.m_fKOToReserveProbability, 0.5f);
    EXPECT_EQ(turnBased.m_actionProbabilities.m_uChanceToFight, 20);
    EXPECT_EQ(turnBased.m_actionProbabilities.m_uChanceToFightReduction, 5);
    EXPECT_FLOAT_EQ(turnBased.m_publicPoints.m_fPublicPointsTotal, 100.0f);
    EXPECT_FLOAT_EQ(turnBased.m_publicPoints.GetEventValue(KR::PUBLIC_EVENT_TOUCHDOWN), 15.0f);
    EXPECT_FLOAT_EQ(turnBased.m_publicPoints.GetEventValue(KR::PUBLIC_EVENT_CELL), 0.1f);
    ASSERT_EQ(turnBased.m_throwIns.GetPositions().size(), 6u);
    EXPECT_EQ(turnBased.m_throwIns.GetPositions()[2], (KR::SThrowInPosition{0.0f, 40.0f, 10.0f}));

    KR::SMatchTuningRecords realTime;
    ASSERT_TRUE(realTime.Load(*match, true));
    EXPECT_FLOAT_EQ(realTime.m_publicPoints.GetEventValue(KR::PUBLIC_EVENT_TOUCHDOWN), 12.0f);
    EXPECT_EQ(realTime.m_actionPoints.m_uActionPointsTotal, 100);
    EXPECT_EQ(realTime.m_actionPoints.m_uTurnoverValue, 30);
    EXPECT_EQ(realTime.m_actionPoints.m_iRegenOffsetMs, 1500);
    EXPECT_FLOAT_EQ(realTime.m_actionPoints.m_fRegenPerSec, 2.0f);
}

} // namespace
