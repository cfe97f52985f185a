#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RulesFakes.h"
#include "Sdk/Data/DataTree.h"
#include "game/Game/Match/Weather.h"
#include "game/Game/Match/Zone.h"

namespace {

using KRTest::CFakeHost;

KR::SZonePlaceholder Placeholder(const std::string& name, float x) {
    static int s_node = 0;
    KR::SZonePlaceholder p;
    p.name = name;
    p.node = &s_node;
    p.x = x;
    p.y = -x;
    p.scale = 2.0f;
    p.rotation[3] = 1.0f;
    return p;
}

const int kSceneRoot = 0;

TEST(Zones, EmptyWithoutScene) {
    CFakeHost host;
    host.m_placeholders = {Placeholder("PH_Sub_T1_01", 1)};
    KR::CZoneReserve reserve;
    ASSERT_TRUE(reserve.Init(0, nullptr, nullptr));
    EXPECT_TRUE(reserve.GetPlaces().empty());
    EXPECT_EQ(reserve.NextPlace().x, -666.666f);
    EXPECT_EQ(reserve.CurrentPlace().y, -666.666f);
    EXPECT_EQ(reserve.GetIndex(), -1);

    KR::CZoneField field;
    ASSERT_TRUE(field.Init(0, &kSceneRoot, &kSceneRoot));
    EXPECT_TRUE(field.GetPlaces().empty()) << "the pitch has no places";
    field.Clear();
    EXPECT_EQ(field.GetDefaultPlace().x, 0.0f);
    EXPECT_EQ(field.GetDefaultPlace().scale, 1.0f);
}

TEST(Zones, PlacesInNameOrder) {
    CFakeHost host;
    host.m_placeholders = {Placeholder("PH_Sub_T1_02", 2), Placeholder("PH_Sub_T1_01", 1),
                           Placeholder("ph_sub_t1_03", 3), Placeholder("PH_Sub_T2_01", 9),
                           Placeholder("PH_KO_T1_01", 8)};
    KR::CZoneReserve reserve;
    ASSERT_TRUE(reserve.Init(0, &kSceneRoot, nullptr));
    ASSERT_EQ(reserve.GetPlaces().size(), 3u);
    EXPECT_EQ(reserve.CurrentPlace().x, -666.666f) << "nothing handed out yet";
    EXPECT_EQ(reserve.NextPlace().x, 1.0f);
    EXPECT_EQ(reserve.NextPlace().x, 2.0f);
    EXPECT_EQ(reserve.NextPlace().x, 3.0f) << "lower case sorts after upper case";
    EXPECT_EQ(reserve.NextPlace().x, -666.666f) << "out of places";
    EXPECT_EQ(reserve.CurrentPlace().x, 3.0f);
    EXPECT_EQ(reserve.CurrentPlace().scale, 2.0f);
    reserve.Rewind();
    EXPECT_EQ(reserve.NextPlace().x, 2.0f);

    KR::CZoneReserve away;
    away.Init(1, &kSceneRoot, nullptr);
    EXPECT_EQ(away.GetPlaces().size(), 1u);
    EXPECT_EQ(KR::GetZonePlaceholderPattern("Pom", 1), "PH_Pom_T2");
    EXPECT_TRUE(KR::IsZonePlaceholderName("Stadium_ph_dead_t1_04", "Dead", 0));
    EXPECT_FALSE(KR::IsZonePlaceholderName("PH_Dead_T2_04", "Dead", 0));

    // Records without a node go last.
    KR::SZonePlaceholder nodeless = Placeholder("PH_A", 0);
    nodeless.node = nullptr;
    EXPECT_TRUE(KR::ComparePlaceholdersByName(Placeholder("PH_Z", 0), nodeless));
    EXPECT_FALSE(KR::ComparePlaceholdersByName(nodeless, Placeholder("PH_Z", 0)));
}

// ---------------------------------------------------------------- weather

class CFakeWeather : public KR::IWeatherRenderer {
public:
    void GetFogSettings(KR::SFogSettings& out) const override { out = m_fog; }
    void GetGlowSettings(KR::SGlowSettings& out) const override { out = m_glow; }
    bool HasWeatherManager() const override { return m_bManager; }
    void ChangeWeather(const KR::CWeatherPreset& preset, float, float) override {
        m_applied.push_back(preset.m_strPresetName);
    }
    void ChangeFog(const KR::SFogSettings& fog, float) override { m_fogApplied = fog; }
    void ChangeGlow(const KR::SGlowSettings&, float) override {}
    void ClearOcclusionBoxes() override { ++m_iCleared; }
    void SetOcclusionBox(const KR::SOcclusionBox& box) override { m_boxes.push_back(box); }
    void ReregisterEmitters() override { ++m_iReregistered; }

    KR::SFogSettings m_fog, m_fogApplied;
    KR::SGlowSettings m_glow;
    bool m_bManager = true;
    std::vector<std::string> m_applied;
    int m_iCleared = 0, m_iReregistered = 0;
    std::vector<KR::SOcclusionBox> m_boxes;
};

TEST(Weather, Names) {
    EXPECT_EQ(KR::GetWeatherFromName("nICE"), KR::WEATHER_NICE);
    EXPECT_EQ(KR::GetWeatherFromName("Blizzard"), KR::WEATHER_BLIZZARD);
    EXPECT_EQ(KR::GetWeatherFromName("RezavRain"), -1);
    EXPECT_EQ(KR::GetWeatherFromName(""), -1);
    EXPECT_EQ(KR::GetWeatherName(0), "SwelteringHeat");
    EXPECT_EQ(KR::GetWeatherName(-1), "");
    EXPECT_EQ(KR::GetWeatherName(5), "");
}

TEST(Weather, PresetsFromTheStadium) {
    CFakeHost host;
    CFakeWeather renderer;
    renderer.m_fog.m_fFar = 777.0f;
    host.m_pWeather = &renderer;
    KR::ResetWeatherPresets();
    EXPECT_EQ(KR::GetWeatherPresets().at("Nice").m_fog.m_fFar, 777.0f);
    EXPECT_EQ(KR::GetWeatherPresets().size(), 6u);

    std::unique_ptr<Sdk::CDataTree> stadium = Sdk::CDataTree::ParseText(
        "<Stadium><Weathers>"
        "<Occlusion><Center>(1,2,3)</Center><Dim>(10,20,30)</Dim></Occlusion>"
        "<PouringRain><Occlusion><Active>0</Active></Occlusion>"
        "<Preset>Rainy</Preset><Fog><Activated>1</Activated><Depth>0.5</Depth></Fog>"
        "<Glow><Threshold>(0.1,0.2,0.3,0.4)</Threshold></Glow></PouringRain>"
        "</Weathers></Stadium>");
    ASSERT_TRUE(stadium);
    KR::LoadWeatherPresets(stadium.get());
    KR::LoadWeatherPresets(nullptr);

    const KR::CWeatherPreset& nice = KR::GetWeatherPresets().at("Nice");
    EXPECT_TRUE(nice.m_occlusion.m_bActive) << "Active defaults to true";
    EXPECT_FLOAT_EQ(nice.m_occlusion.m_afCentre[2], 300.0f);
    EXPECT_FLOAT_EQ(nice.m_occlusion.m_afDimensions[1], 2000.0f);
    EXPECT_EQ(nice.m_strPresetName, "Nice");

    const KR::CWeatherPreset& rain = KR::GetWeatherPresets().at("PouringRain");
    EXPECT_FALSE(rain.m_occlusion.m_bActive);
    EXPECT_EQ(rain.m_strPresetName, "Rainy");
    EXPECT_TRUE(rain.m_fog.m_bActivated);
    EXPECT_FLOAT_EQ(rain.m_fog.m_fDepth, 0.5f);
    EXPECT_FLOAT_EQ(rain.m_fog.m_fFar, 777.0f) << "a missing key keeps its value";
    EXPECT_FLOAT_EQ(rain.m_glow.m_afThreshold[3], 0.4f);
    EXPECT_FLOAT_EQ(rain.m_glow.m_fWidth, 1.0f);

    KR::ApplyWeather(KR::WEATHER_POURING_RAIN, 2.0f);
    EXPECT_EQ(renderer.m_iCleared, 1) << "inactive occlusion clears the boxes";
    EXPECT_TRUE(renderer.m_fogApplied.m_bActivated);
    KR::ApplyWeather(KR::WEATHER_NICE, 2.0f);
    ASSERT_EQ(renderer.m_boxes.size(), 1u);
    EXPECT_FLOAT_EQ(renderer.m_boxes[0].m_afCentre[0], 100.0f);
    EXPECT_EQ(renderer.m_iReregistered, 1);
    EXPECT_EQ(renderer.m_applied, (std::vector<std::string>{"Rainy", "Nice"}));

    renderer.m_bManager = false;
    KR::ApplyWeatherPreset("RezavRain", 1.0f);
    EXPECT_EQ(renderer.m_applied.size(), 2u) << "nothing without a weather manager";
    host.m_pWeather = nullptr;
    KR::ApplyWeather(KR::WEATHER_BLIZZARD, 1.0f);
    KR::ResetWeatherPresets();
}

} // namespace
