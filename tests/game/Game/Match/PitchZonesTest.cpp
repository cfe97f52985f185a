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

// The match's zones: six per side at their index; without the stadium every
// zone hands out its default place; with it each side reads its own
// placeholders (T1 side 0, T2 side 1) and the field keeps none.
TEST(MatchZoneSet, SidesReadTheirOwnPlaceholders) {
    CFakeHost host;
    host.m_placeholders = {ZonePlaceholder("PH_Sub_T1_01", 1), ZonePlaceholder("PH_Sub_T1_02", 2),
                           ZonePlaceholder("PH_Sub_T2_01", 5), ZonePlaceholder("PH_Wizard_T1_01", 9)};
    KR::CMatchZoneSet zones;
    EXPECT_EQ(zones.GetZone(0, KR::ZONE_RESERVE), nullptr) << "nothing before Create";
    EXPECT_FALSE(zones.LoadSpots(&kZoneSceneRoot, nullptr));
    ASSERT_TRUE(zones.Create());
    for (int side = 0; side < 2; ++side)
        for (int index = 0; index < KR::ZONE_COUNT; ++index) {
            KR::CZone* zone = zones.GetZone(side, index);
            ASSERT_NE(zone, nullptr);
            EXPECT_TRUE(zone->GetPlaces().empty());
            EXPECT_EQ(zone->NextPlace().x, -666.666f);
        }
    for (const auto& [side, index] : {std::pair{-1, 0}, std::pair{2, 0}, std::pair{0, -1}, std::pair{0, 6}})
        EXPECT_EQ(zones.GetZone(side, index), nullptr) << side << "/" << index;
    EXPECT_NE(dynamic_cast<KR::CZoneKnockedOut*>(zones.GetZone(1, KR::ZONE_KNOCKED_OUT)), nullptr);
    EXPECT_NE(dynamic_cast<KR::CZoneDead*>(zones.GetZone(1, KR::ZONE_DEAD)), nullptr);

    ASSERT_TRUE(zones.LoadSpots(&kZoneSceneRoot, &kZoneSceneRoot));
    KR::CZone* reserve0 = zones.GetZone(0, KR::ZONE_RESERVE);
    ASSERT_EQ(reserve0->GetPlaces().size(), 2u);
    EXPECT_EQ(zones.GetZone(1, KR::ZONE_RESERVE)->GetPlaces().size(), 1u);
    EXPECT_TRUE(zones.GetZone(0, KR::ZONE_FIELD)->GetPlaces().empty());
    // Side 1 has no wizard placeholder: always the default place.
    EXPECT_EQ(zones.GetZone(1, KR::ZONE_WIZARD)->NextPlace().x, -666.666f);
    EXPECT_EQ(zones.GetZone(0, KR::ZONE_WIZARD)->NextPlace().x, 9.0f);

    // Two places: first, second, then the default; after a rewind the next
    // is the second and the current the first.
    EXPECT_EQ(reserve0->NextPlace().x, 1.0f);
    EXPECT_EQ(reserve0->NextPlace().x, 2.0f);
    EXPECT_EQ(reserve0->NextPlace().x, -666.666f);
    reserve0->Rewind();
    EXPECT_EQ(reserve0->CurrentPlace().x, 1.0f);
    EXPECT_EQ(reserve0->NextPlace().x, 2.0f);

    KR::CZone* const* row = zones.GetRow(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row[KR::ZONE_RESERVE], zones.GetZone(1, KR::ZONE_RESERVE));
    EXPECT_EQ(zones.GetRow(2), nullptr);

    zones.Release();
    EXPECT_FALSE(zones.IsCreated());
    EXPECT_EQ(zones.GetRow(0)[KR::ZONE_FIELD], nullptr);
    EXPECT_EQ(zones.GetZone(0, KR::ZONE_FIELD), nullptr);
}

} // namespace
