// The pitch model builder on the generated stadium: the placeholder models
// per side (crowd list), the markers they replace, the stadium helpers; and
// the cell overlay's window placement after a rebuild.

#include <gtest/gtest.h>

#include "Sdk/Data/DataTree.h"
#include "engine3d/main/PrGeometry.h"
#include "engine3d/main/PrNode.h"
#include "game/DB/DBRow.h"
#include "game/Game/Match/Cell.h"
#include "game/Gfx/Object.h"
#include "game/Gfx/PitchBuilder.h"
#include "game/Gfx/PitchGrid.h"
#include "game/Gfx/SceneSearch.h"
#include "tests/game/Gfx/SceneTestRenderer.h"

namespace {

namespace Pitch = KR::PitchModelBuilder;

class PitchBuilder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_kRenderer.Start()) << m_kRenderer.LogText();
        const std::string path = SceneTest::CSceneRenderer::DataPath("3d/Level/Level_01/Level_01.pmf");
        ASSERT_TRUE(m_kStadium.Load(Gfx::CObjectInit(path.c_str(), PrPoint3(0.0f, 0.0f, 0.0f), m_kRenderer.Get(), 0,
                                                     false, false, false, true)))
            << m_kRenderer.LogText();
    }
    void TearDown() override { m_kStadium.Unload(); }
    SceneTest::CSceneRenderer m_kRenderer;
    KR::CObject m_kStadium;
};

} // namespace

TEST_F(PitchBuilder, PlaceholdersAreFilledPerSide) {
    PrNode* root = m_kStadium.GetRoot();
    Pitch::PlaceholderList side1, side2;
    Pitch::CollectAllPlaceholders(root, nullptr, "Public", 0, side1);
    Pitch::CollectAllPlaceholders(root, nullptr, "Public", 1, side2);
    ASSERT_EQ(side1.size(), 2u);
    EXPECT_EQ(side2.size(), 1u);
    EXPECT_FLOAT_EQ(side1[0].m_afPosition[0], -0.2f);  // metres

    KR::CDBRow home(20), away(20);
    std::vector<Gfx::CObject*> crowd;
    Pitch::SBuildPitchRequest request;
    request.m_pStadium = &m_kStadium;
    request.m_strStadiumFolder = "3d/Level/Level_01";
    request.m_pHomeTeam = &home;
    request.m_pAwayTeam = &away;
    request.m_pCrowd = &crowd;
    // "Banner" and "Public": two banners and three crowd places.
    EXPECT_EQ(Pitch::BuildPitch(request), 5) << m_kRenderer.LogText();
    EXPECT_EQ(crowd.size(), 3u);
    PrNode* place = KR::GetNodeByName(root, "PH_Public_T1_02");
    ASSERT_NE(place, nullptr);
    EXPECT_FALSE(place->GetAppCulled());
    ASSERT_EQ(place->GetChildCount(), 1u);
    EXPECT_EQ(place->GetAt(0)->GetName(), "Public");
    EXPECT_NE(m_kRenderer.LogText().find("Loading placeholders"), std::string::npos);
}

TEST_F(PitchBuilder, TheConfigurationNamesTheModelsAndTheirScales) {
    // Only "Public", scaled per race: the home race (none here) is neither
    // of the listed races, so the factor is 1.
    struct Case {
        const char* scales;
        float expected;
    };
    const Case cases[] = {{"<Public><Orc>2</Orc><Human>3</Human></Public>", 1.0f}, {"<Public>2</Public>", 2.0f}};
    for (const Case& c : cases) {
        KR::CObject stadium;
        const std::string path = SceneTest::CSceneRenderer::DataPath("3d/Level/Level_01/Level_01.pmf");
        ASSERT_TRUE(stadium.Load(Gfx::CObjectInit(path.c_str(), PrPoint3(0.0f, 0.0f, 0.0f), m_kRenderer.Get(), 0,
                                                  false, false, false, true)));
        std::unique_ptr<Sdk::CDataTree> config = Sdk::CDataTree::ParseText(
            std::string("<Game><PlaceHolder><Filename>3D\\Objects\\PH\\Public\\Public.pmf</Filename><Scales>") +
            c.scales + "</Scales></PlaceHolder></Game>");
        ASSERT_TRUE(config);
        Pitch::SBuildPitchRequest request;
        request.m_pStadium = &stadium;
        request.m_strStadiumFolder = "3d/Level/Level_01";
        request.m_pConfig = config.get();
        EXPECT_EQ(Pitch::BuildPitch(request), 3) << c.scales;
        PrNode* place = KR::GetNodeByName(stadium.GetRoot(), "PH_Public_T2_01");
        ASSERT_NE(place, nullptr);
        ASSERT_EQ(place->GetChildCount(), 1u);
        EXPECT_FLOAT_EQ(place->GetAt(0)->GetScale(), c.expected) << c.scales;
        // The banners are not listed: their markers stay.
        EXPECT_EQ(KR::GetNodeByName(stadium.GetRoot(), "PH_Banner_T1_01")->GetAt(0)->GetName(),
                  "PH_Banner_T1_01_Marker");
        stadium.Unload();
    }
}

TEST_F(PitchBuilder, StadiumHelpers) {
    PrNode* root = m_kStadium.GetRoot();
    EXPECT_NE(Pitch::FindAnimatedObjectNode(root), nullptr);
    Pitch::SetPlaceholdersVisible(root, nullptr, true);
    PrGeometry* marker = nullptr;
    ASSERT_TRUE(KR::FindGeometryByName(root, &marker, "PH_Banner_T1_01_Marker"));
    EXPECT_FALSE(marker->GetAppCulled());
    Pitch::SetPlaceholdersVisible(root, nullptr, false);
    EXPECT_TRUE(marker->GetAppCulled());
    Pitch::RemoveStadiumDetails(root);
    EXPECT_EQ(KR::GetNodeByName(root, "Object_Details"), nullptr);
    EXPECT_FALSE(Pitch::RemoveNamedNode(root, "Object_Details"));
}

TEST(CellOverlay, RebuildCentresTheWindowOnTheSceneOrigin) {
    KR::CCellDisplay display;
    ASSERT_TRUE(display.Rebuild());
    const float w = static_cast<float>(KR::GetFieldCellCountX());
    const float h = static_cast<float>(KR::GetFieldCellCountY());
    EXPECT_FLOAT_EQ(display.GetOrigin()[0], 100.0f * (1.0f - w));
    EXPECT_FLOAT_EQ(display.GetOrigin()[1], 100.0f * (1.0f - h));
    EXPECT_FLOAT_EQ(display.GetCellStep()[0], 200.0f);
    EXPECT_FLOAT_EQ(display.GetCellStep()[2], 10.0f);
    EXPECT_EQ(display.GetShownState(3, 3), KR::CCellDisplay::kStateEmpty);
    // Without a match the refresh leaves the cells alone.
    display.Refresh(true);
    EXPECT_EQ(display.GetWantedState(3, 3), KR::CCellDisplay::kStateEmpty);
}
