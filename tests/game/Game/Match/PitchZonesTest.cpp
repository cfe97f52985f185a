#include <gtest/gtest.h>

#include <string>

#include "RulesFakes.h"
#include "game/Game/Match/Zone.h"

namespace {

using KRTest::CFakeHost;

KR::SZonePlaceholder ZonePlaceholder(const std::string& name, float x) {
    static int s_zoneNode = 0;
    KR::SZonePlaceholder p;
    p.name = name;
    p.node = &s_zoneNode;
    p.x = x;
    p.rotation[3] = 1.0f;
    return p;
}

const int kZoneSceneRoot = 0;

// Zones read the placeholders of their side (T1 side 0, T2 side 1): a side
// without any (no wizard for side 1) always hands out the default place; two
// places give the first, the second, then the default; after a rewind the
// next is the second and the current the first.
TEST(PitchZones, SidesReadTheirOwnPlaceholders) {
    CFakeHost host;
    host.m_placeholders = {ZonePlaceholder("PH_Sub_T1_01", 1), ZonePlaceholder("PH_Sub_T1_02", 2),
                           ZonePlaceholder("PH_Sub_T2_01", 5), ZonePlaceholder("PH_Wizard_T1_01", 9)};
    KR::CZoneReserve side0;
    KR::CZoneReserve side1;
    KR::CZoneWizard wizard1;
    ASSERT_TRUE(side0.Init(0, &kZoneSceneRoot, &kZoneSceneRoot));
    ASSERT_TRUE(side1.Init(1, &kZoneSceneRoot, &kZoneSceneRoot));
    ASSERT_TRUE(wizard1.Init(1, &kZoneSceneRoot, &kZoneSceneRoot));
    EXPECT_EQ(side1.GetPlaces().size(), 1u);
    EXPECT_EQ(wizard1.NextPlace().x, -666.666f);
    EXPECT_EQ(wizard1.NextPlace().x, -666.666f);

    ASSERT_EQ(side0.GetPlaces().size(), 2u);
    EXPECT_EQ(side0.NextPlace().x, 1.0f);
    EXPECT_EQ(side0.NextPlace().x, 2.0f);
    EXPECT_EQ(side0.NextPlace().x, -666.666f);
    side0.Rewind();
    EXPECT_EQ(side0.CurrentPlace().x, 1.0f);
    EXPECT_EQ(side0.NextPlace().x, 2.0f);
}

} // namespace
