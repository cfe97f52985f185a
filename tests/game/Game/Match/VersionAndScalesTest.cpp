#include <gtest/gtest.h>

#include "RulesFakes.h"
#include "game/Game/Match/CharacteristicScales.h"
#include "game/Game/Match/RulesVersion.h"

namespace {

using KRTest::CScopedRulesVersion;
using Sdk::CVersion;

TEST(RulesVersion, StartValuesAndComparisons) {
    EXPECT_EQ(KR::GetInitialVersion(), CVersion(1, 0, 0, 0));
    EXPECT_EQ(KR::GetLatestVersion(), CVersion(2, 0, 1, 8));
    EXPECT_EQ(KR::GetDataVersion(), CVersion(2, 0, 1, 8));
    EXPECT_EQ(KR::GetRulesVersion(), CVersion(2, 0, 1, 8));
    EXPECT_TRUE(KR::IsRulesAbove_1_0_1_7());

    // Setting the rules version changes neither the latest nor the data version.
    {
        CScopedRulesVersion old(CVersion(1, 0, 1, 7));
        EXPECT_FALSE(KR::IsRulesAbove_1_0_1_7()) << "1.0.1.7 is not greater than itself";
        EXPECT_EQ(KR::GetLatestVersion(), CVersion(2, 0, 1, 8));
        EXPECT_EQ(KR::GetDataVersion(), CVersion(2, 0, 1, 8));
    }
    {
        CScopedRulesVersion newer(CVersion(1, 0, 1, 10));
        EXPECT_TRUE(KR::IsRulesVersionAbove(1, 0, 1, 9));
        EXPECT_FALSE(KR::IsRulesVersionAbove(1, 1, 0, 0));
    }
    EXPECT_EQ(KR::GetRulesVersion(), CVersion(2, 0, 1, 8));

    // The data version is replaced on its own.
    KR::SetDataVersion(CVersion(1, 0, 1, 5));
    EXPECT_EQ(KR::GetDataVersion(), CVersion(1, 0, 1, 5));
    EXPECT_EQ(KR::GetRulesVersion(), CVersion(2, 0, 1, 8));
    KR::SetDataVersion(KR::GetLatestVersion());
}

// Conversions of the characteristic scales under the newer rules.
TEST(CharacteristicScales, NewerRules) {
    struct SCase {
        float x;
        int stars, tenScale, faces, awayFromZero, threshold;
    };
    const SCase cases[] = {
        {0.0f, 0, 0, 0, 0, 0},         {8.333f, 1, 0, 0, 1, 3},     {50.0f, 6, 3, 3, 3, 6},
        {58.0f, 7, 4, 3, 4, 6},        {100.0f, 12, 8, 6, 6, 12},   {120.0f, 12, 10, 7, 8, 12},
        {-20.0f, 0, 0, -1, -2, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(KR::RatingToStars(c.x), c.stars);
        EXPECT_EQ(KR::ValueToTenScale(c.x), c.tenScale);
        EXPECT_EQ(KR::ConvertValueRulesVersion(c.x), c.faces);
        EXPECT_EQ(KR::PercentToFacesAwayFromZero(c.x), c.awayFromZero);
        EXPECT_EQ(KR::GetThresholdStep(c.x), c.threshold);
    }
    EXPECT_FLOAT_EQ(KR::StarsToRating(6), 50.0f);
    EXPECT_FLOAT_EQ(KR::StarsToRating(0), 1.0f);
    EXPECT_FLOAT_EQ(KR::TenScaleToValue(3), 50.0f);
    EXPECT_FLOAT_EQ(KR::TenScaleToValue(20), 120.0f);
    EXPECT_EQ(KR::FacesToPercent(3), 3 * 16.667f);
    EXPECT_EQ(KR::FacesToPercent(7), 7 * 16.667f) << "no clamping";
    EXPECT_EQ(KR::GetFaceStep(), 16.667f);
    EXPECT_FLOAT_EQ(KR::ThresholdStepToPercent(6), 41.666668f);
    EXPECT_FLOAT_EQ(KR::ThresholdStepToPercent(0), 2.7777777f) << "clamped to step 2";
    EXPECT_FLOAT_EQ(KR::ThresholdStepToPercent(20), 100.0f);
}

TEST(CharacteristicScales, OlderRules) {
    CScopedRulesVersion old(CVersion(1, 0, 1, 5));
    EXPECT_EQ(KR::ConvertValueRulesVersion(50.0f), 3);
    EXPECT_EQ(KR::ConvertValueRulesVersion(1.0f), 1) << "ceiling";
    EXPECT_EQ(KR::ConvertValueRulesVersion(500.0f), 6) << "clamped";
    EXPECT_EQ(KR::AgilityToPoints(-50.0f), 3) << "absolute value";
    EXPECT_EQ(KR::FacesToPercent(0), 1.0f) << "clamped to [1, 100]";
    EXPECT_EQ(KR::FacesToPercent(7), 100.0f);
    EXPECT_EQ(KR::GetFaceStep(), 16.666666f);
}

TEST(CharacteristicScales, ArmourSteps) {
    // Buffs and debuffs move the armour value one entry of the table, within 2..12.
    EXPECT_FLOAT_EQ(KR::StepArmourValue(72.222221f, 1), 83.333336f);
    EXPECT_FLOAT_EQ(KR::StepArmourValue(72.222221f, -1), 58.333332f);
    EXPECT_FLOAT_EQ(KR::StepArmourValue(2.777778f, -1), 2.777778f);
    EXPECT_FLOAT_EQ(KR::StepArmourValue(97.222221f, 5), 100.0f);
    EXPECT_FLOAT_EQ(KR::StepArmourValue(1.0f, 3), 2.777778f) << "below the table";
    EXPECT_FLOAT_EQ(KR::StepArmourValue(150.0f, -3), 100.0f) << "above 100";
    EXPECT_FLOAT_EQ(KR::StepArmourValue(72.222221f, 0), 72.222221f);
}

} // namespace
