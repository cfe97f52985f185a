#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RulesFakes.h"
#include "Sdk/Data/DataTree.h"
#include "game/Game/Match/MatchTuning.h"

namespace {

using KRTest::CFakeHost;

std::unique_ptr<Sdk::CDataTree> Parse(const std::string& xml) {
    std::unique_ptr<Sdk::CDataTree> tree = Sdk::CDataTree::ParseText(xml);
    EXPECT_TRUE(tree) << xml;
    return tree;
}

const char* kMatch =
    "<Match>"
    "<ActionProbabilities><BallKickoffModifier>1.5</BallKickoffModifier>"
    "<ChanceToFight>300</ChanceToFight><StandUpProbability>abc</StandUpProbability></ActionProbabilities>"
    "<Deep><ActionProbabilities><BallKickoffModifier>9</BallKickoffModifier></ActionProbabilities></Deep>"
    "<PublicPointsPool>"
    "<TT><PublicPointsInit>10</PublicPointsInit><PublicPointsTotal>100</PublicPointsTotal>"
    "<DeadValue>1</DeadValue><CellValue>9</CellValue></TT>"
    "<RT><PublicPointsTotal>50</PublicPointsTotal></RT>"
    "</PublicPointsPool>"
    "<PublicThrowInsPositions><P></P><P>(1,2,3)</P><P>(5,5,0)</P></PublicThrowInsPositions>"
    "<RT><Characters><ActionPointsPool><ActionPointsTotal>20</ActionPointsTotal>"
    "<RegenOffset>1.5</RegenOffset><RegenPerSec>0.25</RegenPerSec></ActionPointsPool></Characters></RT>"
    "</Match>";

TEST(MatchTuning, LoadsTheRecords) {
    CFakeHost host;
    auto match = Parse(kMatch);
    KR::SMatchTuningRecords turnBased;
    ASSERT_TRUE(turnBased.Load(*match, false));
    const KR::CActionProbabilities& ap = turnBased.m_actionProbabilities;
    EXPECT_FLOAT_EQ(ap.m_fBallKickoffModifier, 1.5f) << "a direct child wins over a deeper one";
    EXPECT_EQ(ap.m_uChanceToFight, 300 & 0xFF) << "low 8 bits";
    EXPECT_EQ(ap.m_fStandUpProbability, 0.0f) << "no number";
    EXPECT_EQ(ap.m_fDodgingModifier, 0.0f) << "missing key";

    const KR::CPublicPointsParameters& pp = turnBased.m_publicPoints;
    EXPECT_FLOAT_EQ(pp.m_fPublicPointsTotal, 100.0f) << "the turn-based section";
    EXPECT_FLOAT_EQ(pp.GetEventValue(KR::PUBLIC_EVENT_DEAD), 1.0f);
    EXPECT_FLOAT_EQ(pp.GetEventValue(KR::PUBLIC_EVENT_CELL), 9.0f);
    EXPECT_FLOAT_EQ(pp.GetEventValue(9), 0.0f);

    ASSERT_EQ(turnBased.m_throwIns.GetPositions().size(), 2u) << "empty values are skipped, no defaults";
    EXPECT_EQ(turnBased.m_throwIns.GetPositions()[0], (KR::SThrowInPosition{1, 2, 3}));

    KR::SMatchTuningRecords realTime;
    ASSERT_TRUE(realTime.Load(*match, true));
    EXPECT_FLOAT_EQ(realTime.m_publicPoints.m_fPublicPointsTotal, 50.0f);
    EXPECT_EQ(realTime.m_actionPoints.m_uActionPointsTotal, 20);
    EXPECT_EQ(realTime.m_actionPoints.m_iRegenOffsetMs, 1500);
    EXPECT_FLOAT_EQ(realTime.m_actionPoints.m_fRegenPerSec, 0.25f);

    // Action probabilities found below other sections.
    auto deepOnly = Parse("<Match><A><B><ActionProbabilities><BallPickModifier>4</BallPickModifier>"
                          "</ActionProbabilities></B></A><PublicPointsPool><TT/></PublicPointsPool></Match>");
    KR::SMatchTuningRecords deep;
    ASSERT_TRUE(deep.Load(*deepOnly, false));
    EXPECT_FLOAT_EQ(deep.m_actionProbabilities.m_fBallPickModifier, 4.0f);
    EXPECT_EQ(deep.m_throwIns.GetPositions().size(), 6u) << "no node: the defaults";
}

TEST(MatchTuning, MissingSectionsFail) {
    CFakeHost host;
    const char* broken[] = {
        "<Match><PublicPointsPool><TT/></PublicPointsPool></Match>",
        "<Match><ActionProbabilities/></Match>",
        "<Match><ActionProbabilities/><PublicPointsPool><RT/></PublicPointsPool></Match>",
    };
    for (const char* xml : broken) {
        auto match = Parse(xml);
        KR::SMatchTuningRecords records;
        EXPECT_FALSE(records.Load(*match, false)) << xml;
    }
    auto noActionPoints = Parse("<Match><ActionProbabilities/><PublicPointsPool><RT/></PublicPointsPool></Match>");
    KR::SMatchTuningRecords records;
    EXPECT_FALSE(records.Load(*noActionPoints, true));
}

TEST(MatchTuning, RegenOffsetTruncatesTowardZero) {
    struct SCase {
        const char* seconds;
        int32_t ms;
    };
    const SCase cases[] = {{"1.5", 1500}, {"0.0004", 0}, {"-0.0015", -1}, {"", 0}};
    for (const SCase& c : cases) {
        auto node = Parse(std::string("<Pool><RegenOffset>") + c.seconds + "</RegenOffset></Pool>");
        KR::CActionPointsParameters parameters;
        ASSERT_TRUE(parameters.Load(*node));
        EXPECT_EQ(parameters.m_iRegenOffsetMs, c.ms) << c.seconds;
    }
}

TEST(MatchTuning, NearestThrowIn) {
    KR::CPublicThrowInsPositions positions;
    auto node = Parse("<T><P>(10,0,1)</P><P>(-10,0,2)</P><P>(0,30,3)</P></T>");
    positions.Load(node.get());
    const float middle[2] = {0.0f, 0.0f};
    EXPECT_EQ(positions.GetNearest(middle).z, 1.0f) << "equal distances: the first";
    const float left[2] = {-8.0f, 5.0f};
    EXPECT_EQ(positions.GetNearest(left).z, 2.0f);
    const float up[2] = {0.0f, 100.0f};
    EXPECT_EQ(positions.GetNearest(up).z, 3.0f);

    positions.Load(nullptr);
    ASSERT_EQ(positions.GetPositions().size(), 6u);
    EXPECT_EQ(positions.GetPositions()[2], (KR::SThrowInPosition{0, 40, 10}));
    const float corner[2] = {50.0f, 30.0f};
    EXPECT_EQ(positions.GetNearest(corner), (KR::SThrowInPosition{40, 20, 10}));
}

} // namespace
