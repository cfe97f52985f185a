// The weather manager: loading, altitude factors, blended changes, the
// particle cap, volumes, and the particle field's build and constants.

#include <gtest/gtest.h>

#include <cmath>

#include "Sdk/Common/Any.h"
#include "Sdk/Data/DataTree.h"
#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrTriShape.h"
#include "game/Gfx/WeatherManager.h"
#include "game/Gfx/WeatherPrecipitation.h"
#include "tests/support/LogCapture.h"

namespace {

using KR::CMeteoManager;
using KR::CWeatherLayer;

Sdk::CDataTree* AddMeteoChild(Sdk::CDataTree& parent, const char* name,
                              std::initializer_list<std::pair<const char*, const char*>> keys) {
    Sdk::CDataTree* node = parent.CreateChild(name, Sdk::CAny(""));
    for (const auto& [key, value] : keys) node->CreateChild(key, Sdk::CAny(value));
    return node;
}

// "Meteo": Rain and Snow; weathers Wet (rain 1000), Dry (none), Double
// (rain twice) and Heavy (rain 30000).
void BuildMeteo(Sdk::CDataTree& meteo) {
    meteo.CreateChild("TexturePath", Sdk::CAny("Data/3D/./Textures/Meteo/"));
    Sdk::CDataTree* precipitations = meteo.CreateChild("Precipitations", Sdk::CAny(""));
    AddMeteoChild(*precipitations, "A", {{"Name", "Rain"}, {"Speed", "12"}, {"Direction", "(0, 0, -1)"}});
    AddMeteoChild(*precipitations, "B", {{"Name", "Snow"}, {"Distance", "5"}, {"Size", "(0.5)"}});
    Sdk::CDataTree* weathers = meteo.CreateChild("Weathers", Sdk::CAny(""));
    const auto weather = [&](const char* name, std::initializer_list<uint32_t> counts) {
        Sdk::CDataTree* w = AddMeteoChild(*weathers, "W", {{"Name", name}});
        Sdk::CDataTree* layers = w->CreateChild("Layers", Sdk::CAny(""));
        for (uint32_t count : counts)
            AddMeteoChild(*layers, "L", {{"Precipitation", "Rain"},
                                         {"NumParticules", std::to_string(count).c_str()},
                                         {"StartAltitude", "0"},
                                         {"EndAltitude", "0.5"},
                                         {"SizeTransition", "0.1"}});
    };
    weather("Wet", {1000});
    weather("Dry", {});
    weather("Double", {200, 400});
    weather("Heavy", {30000});
}

class WeatherTest : public ::testing::Test {
protected:
    void SetUp() override {
        Sdk::CLog::SetCurrent(m_kLog.Log());
        BuildMeteo(m_kMeteo);
        ASSERT_TRUE(m_kManager.LoadSettings(&m_kMeteo));
    }

    ::Test::CLogCapture m_kLog;
    Sdk::CDataTree m_kMeteo;
    CMeteoManager m_kManager;
};

} // namespace

TEST_F(WeatherTest, SettingsReadInCentimetres) {
    EXPECT_EQ(m_kManager.GetTextureFolder(), "Data/3D/Textures/Meteo/");
    ASSERT_EQ(m_kManager.GetPrecipitations().size(), 2u);
    const KR::CPrecipitationSettings& rain = m_kManager.GetPrecipitation(0);
    EXPECT_EQ(rain.m_strName, "Rain");
    EXPECT_FLOAT_EQ(rain.m_fDistance, 2000.0f) << "a missing key keeps its default, scaled";
    EXPECT_FLOAT_EQ(rain.m_fSpeed, 1200.0f);
    EXPECT_FLOAT_EQ(rain.m_afSize[0], 10.0f);
    const KR::CPrecipitationSettings& snow = m_kManager.GetPrecipitation(1);
    EXPECT_FLOAT_EQ(snow.m_fDistance, 500.0f);
    EXPECT_FLOAT_EQ(snow.m_fSpeed, 100.0f);
    EXPECT_FLOAT_EQ(snow.m_afSize[0], 50.0f);
    EXPECT_FLOAT_EQ(snow.m_afSize[1], 0.0f) << "missing trailing components read as 0";

    // Out of range: the shared unscaled defaults.
    const KR::CPrecipitationSettings& unknown = m_kManager.GetPrecipitation(2);
    EXPECT_EQ(unknown.m_strName, "Unknown");
    EXPECT_FLOAT_EQ(unknown.m_fDistance, 20.0f);
    EXPECT_EQ(unknown.m_strTexture, "Default.dds");
    EXPECT_EQ(&m_kManager.GetPrecipitation(-1), &unknown);
    EXPECT_EQ(m_kManager.FindPrecipitationIndex("Snow"), 1);
    EXPECT_EQ(m_kManager.FindPrecipitationIndex("snow"), -1);
    EXPECT_NE(m_kManager.FindWeather("Wet"), nullptr);
    EXPECT_EQ(m_kManager.FindWeather("wet"), nullptr) << "weather names keep their case";

    // A null node reads nothing and keeps the folder.
    ASSERT_TRUE(m_kManager.LoadSettings(nullptr));
    EXPECT_TRUE(m_kManager.GetPrecipitations().empty());
    EXPECT_EQ(m_kManager.GetTextureFolder(), "Data/3D/Textures/Meteo/");
}

TEST(WeatherLayer, AltitudeFactor) {
    CWeatherLayer layer;
    layer.m_fStartAltitude = 0.0f;
    layer.m_fEndAltitude = 50.0f;
    layer.m_fSizeTransition = 10.0f;
    const struct {
        float altitude, factor;
    } cases[] = {{5.0f, 0.5f}, {20.0f, 1.0f}, {60.0f, 0.0f}, {0.0f, 0.0f}, {50.0f, 0.0f}, {45.0f, 0.5f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(layer.GetAltitudeFactor(c.altitude), c.factor) << c.altitude;
    layer.m_fSizeTransition = 0.0f;
    EXPECT_FLOAT_EQ(layer.GetAltitudeFactor(0.001f), 1.0f);
    EXPECT_FLOAT_EQ(layer.GetAltitudeFactor(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(layer.GetAltitudeFactor(-1.0f), 0.0f);
}

TEST_F(WeatherTest, ChangesBlendAndFadeOut) {
    // Unknown weathers change nothing and log nothing.
    m_kManager.ChangeWeather("Snowstorm", 1.0f, 1.0f);
    EXPECT_EQ(m_kManager.GetCurrentWeather(), "");
    EXPECT_FALSE(m_kLog.Has("Meteo: Change weather"));

    // A negative transition changes at once.
    m_kManager.ChangeWeather("Wet", -3.0f, 1.0f);
    EXPECT_TRUE(m_kLog.Has("Meteo: Change weather: Wet"));
    EXPECT_EQ(m_kManager.GetTransitionDuration(), 0.0f);
    ASSERT_EQ(m_kManager.GetCurrentLayers().size(), 1u);
    EXPECT_EQ(m_kManager.GetCurrentLayers()[0].m_uiParticleCount, 1000u);

    // Wet to Dry over 2 s: 500 at 1 s, 0 at 2 s (the layer stays).
    m_kManager.ChangeWeather("Dry", 2.0f, 1.0f);
    m_kManager.UpdateFields(nullptr, 20.0f, 1000);
    ASSERT_EQ(m_kManager.GetCurrentLayers().size(), 1u);
    EXPECT_EQ(m_kManager.GetCurrentLayers()[0].m_uiParticleCount, 500u);
    m_kManager.UpdateFields(nullptr, 20.0f, 1000);
    ASSERT_EQ(m_kManager.GetCurrentLayers().size(), 1u);
    EXPECT_EQ(m_kManager.GetCurrentLayers()[0].m_uiParticleCount, 0u);
    EXPECT_EQ(m_kManager.GetCurrentLayers()[0].m_strPrecipitation, "Rain");
    m_kManager.UpdateFields(nullptr, 20.0f, 1000);  // finished: left as it is
    EXPECT_EQ(m_kManager.GetCurrentLayers().size(), 1u);

    // BlendLayer takes b's name from t = 0.5.
    CWeatherLayer a, b;
    a.m_strPrecipitation = "A";
    b.m_strPrecipitation = "B";
    b.m_uiParticleCount = 3;
    EXPECT_EQ(CMeteoManager::BlendLayer(a, b, 0.49f).m_strPrecipitation, "A");
    EXPECT_EQ(CMeteoManager::BlendLayer(a, b, 0.5f).m_strPrecipitation, "B");
    EXPECT_EQ(CMeteoManager::BlendLayer(a, b, 0.5f).m_uiParticleCount, 1u);
}

TEST_F(WeatherTest, FieldsCountsCapAndDirection) {
    // A layer listed twice: both are current without a transition; the later sets the count.
    m_kManager.ChangeWeather("Double", 0.0f, 1.0f);
    m_kManager.UpdateFields(nullptr, 20.0f, 16);
    ASSERT_EQ(m_kManager.GetFieldCount(), 1u);
    KR::CPrecipitationEffect* rain = m_kManager.GetField("Rain");
    ASSERT_NE(rain, nullptr);
    EXPECT_EQ(rain->GetCount(), 400u);
    ASSERT_NE(rain->GetMesh(), nullptr);
    EXPECT_EQ(rain->GetMesh()->GetName(), "WeatherEffect");
    EXPECT_EQ(rain->GetNode()->GetParent(), m_kManager.GetRoot());
    EXPECT_FLOAT_EQ(rain->GetSpeed(), 1200.0f);
    EXPECT_FLOAT_EQ(rain->GetDirection().z, -1.0f);

    // 30000 x intensity 0.5 = 15000, capped to 10800.
    m_kManager.ChangeWeather("Heavy", 0.0f, 0.5f);
    m_kManager.UpdateFields(nullptr, 20.0f, 16);
    EXPECT_EQ(rain->GetCount(), KR::CMeteoManager::kMaxParticles);
    EXPECT_EQ(m_kManager.GetFieldCount(), 1u) << "one field per precipitation, reused";

    // Every layer at factor 0: count 0, direction (0, 0, -1) for a zero sum.
    m_kManager.UpdateFields(nullptr, 60.0f, 16);
    EXPECT_EQ(rain->GetCount(), 0u);

    // A precipitation that leaves the weather keeps its field, hidden.
    m_kManager.ChangeWeather("Dry", 0.0f, 1.0f);
    m_kManager.UpdateFields(nullptr, 20.0f, 16);
    EXPECT_EQ(m_kManager.GetFieldCount(), 1u);
    EXPECT_TRUE(rain->GetNode()->GetFlags() & 0x1);

    m_kManager.Clear();
    EXPECT_EQ(m_kManager.GetFieldCount(), 0u);
    EXPECT_EQ(m_kManager.GetRoot()->GetChildCount(), 0u);
    EXPECT_TRUE(m_kManager.GetPrecipitations().empty());
    EXPECT_EQ(m_kManager.FindWeather("Wet"), nullptr);
}

TEST_F(WeatherTest, SetPrecipitationRestartsTheBlendAndUpdatesItsField) {
    m_kManager.ChangeWeather("Wet", 0.0f, 1.0f);
    m_kManager.UpdateFields(nullptr, 20.0f, 16);
    KR::CPrecipitationSettings faster = m_kManager.GetPrecipitation(0);
    faster.m_fSpeed = 3000.0f;
    m_kManager.SetPrecipitation(faster, 1.0f);
    EXPECT_FLOAT_EQ(m_kManager.GetTransitionDuration(), 1.0f);
    EXPECT_FLOAT_EQ(m_kManager.GetField("Rain")->GetSpeed(), 3000.0f);
    EXPECT_TRUE(m_kManager.GetField("Rain")->IsSpeedChanged());
    EXPECT_NE(m_kManager.GetField("Rain")->GetTexturePath().find("Data/3D/Textures/Meteo/Default.dds"),
              std::string::npos);
    KR::CPrecipitationSettings unknown;
    unknown.m_strName = "Hail";
    m_kManager.SetPrecipitation(unknown, 5.0f);  // not configured: nothing
    EXPECT_FLOAT_EQ(m_kManager.GetTransitionDuration(), 1.0f);
}

TEST(WeatherVolume, CornersRadiusAndNearestSelection) {
    const KR::CWeatherVolume box(PrPoint3(0, 0, 0), PrPoint3(2, 4, 6), PrMatrix3());
    EXPECT_FLOAT_EQ(box.m_fRadius, std::sqrt(14.0f));
    EXPECT_EQ(box.m_akCorners[0], PrPoint3(-1, -2, -3));
    EXPECT_EQ(box.m_akCorners[1], PrPoint3(-1, 2, -3));
    EXPECT_EQ(box.m_akCorners[7], PrPoint3(1, 2, 3));

    CMeteoManager manager;
    manager.SelectNearestVolume(PrPoint3(0, 0, 0));
    EXPECT_EQ(manager.GetSelectedVolume(), nullptr);
    manager.AddVolume(KR::CWeatherVolume(PrPoint3(100, 0, 0), PrPoint3(1, 1, 1), PrMatrix3()));
    manager.AddVolume(KR::CWeatherVolume(PrPoint3(-100, 0, 0), PrPoint3(1, 1, 1), PrMatrix3()));
    manager.SelectNearestVolume(PrPoint3(-60, 0, 0));
    ASSERT_NE(manager.GetSelectedVolume(), nullptr);
    EXPECT_EQ(manager.GetSelectedVolume()->m_kCentre.x, -100.0f);
    manager.SelectNearestVolume(PrPoint3(0, 5, 0));  // equal: the first one
    EXPECT_EQ(manager.GetSelectedVolume()->m_kCentre.x, 100.0f);
    manager.ClearVolumes();
    EXPECT_EQ(manager.GetSelectedVolume(), nullptr);
}

TEST(WeatherPrecipitation, ConstructionDirectionAndConstants) {
    KR::CPrecipitationEffect field(20000);
    EXPECT_EQ(field.GetCount(), 10800u);
    EXPECT_TRUE(field.NeedsBuild());
    EXPECT_FLOAT_EQ(field.GetSpeed(), 4000.0f);
    EXPECT_EQ(field.GetTexturePath(), "Data/3D/Textures/Meteo");
    // Along x, the perturbation reference is z.
    field.SetDirection(PrPoint3(5, 0, 0));
    EXPECT_EQ(field.GetDirection(), PrPoint3(1, 0, 0));
    EXPECT_NEAR(std::fabs(field.GetPerturbationY().y), 1.0f, 1e-6f);
    field.SetDirection(PrPoint3(0, 0, 0));
    EXPECT_EQ(field.GetDirection(), PrPoint3(0, 0, -1));

    field.Build();
    ASSERT_NE(field.GetMesh(), nullptr);
    EXPECT_FALSE(field.NeedsBuild());
    EXPECT_EQ(field.GetMesh()->GetModelData()->GetVertexCount(), 43200u);
    field.SetPerturbationStrength(0.0f);
    field.AdvanceNoise(0.5f);
    PrPointer<PrCamera> camera = new PrCamera;
    camera->Update(0.0f);
    field.WriteConstants(camera);
    const std::vector<float> size = field.GetConstant("ParticuleSizeAndNoise");
    ASSERT_EQ(size.size(), 3u);
    EXPECT_FLOAT_EQ(size[0], 80.0f);
    EXPECT_FLOAT_EQ(size[2], 0.0f) << "no noise without an amplitude";
    // Without a volume: zero vectors and the identity.
    EXPECT_EQ(field.GetConstant("OBBCenter"), std::vector<float>(3, 0.0f));
    const std::vector<float> exclusion = field.GetConstant("OBBExclusion");
    ASSERT_EQ(exclusion.size(), 9u);
    EXPECT_EQ(exclusion[0], 1.0f);
    EXPECT_EQ(exclusion[1], 0.0f);
    EXPECT_EQ(exclusion[8], 1.0f);
    EXPECT_EQ(field.GetConstant("CubeSize"), std::vector<float>(3, 10000.0f));
}

TEST(WeatherPrecipitation, UpdateBuildsMovesAndDrawsTheCount) {
    KR::CPrecipitationEffect field(100);
    field.SetDirection(PrPoint3(0, 0, -1));
    field.SetSpeed(1000.0f);
    field.Update(16, nullptr);  // no camera: nothing
    EXPECT_EQ(field.GetMesh(), nullptr);

    PrPointer<PrCamera> camera = new PrCamera;
    camera->Update(0.0f);
    field.Update(500, camera);
    ASSERT_NE(field.GetMesh(), nullptr) << "built on the first update";
    auto* data = dynamic_cast<PrTriShapeDynamicData*>(field.GetMesh()->GetModelData());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetActiveVertexCount(), 400u);
    EXPECT_EQ(data->GetActiveTriangleCount(), 200u);
    EXPECT_FLOAT_EQ(field.GetRunningTime(), 0.5f);

    // A speed change moves the offset by the time since the last change at
    // the old speed and direction.
    const float z = field.GetOffset().z;
    field.SetSpeed(3000.0f);
    field.Update(500, camera);
    EXPECT_NEAR(field.GetOffset().z - z, -500.0f, 0.01f) << "0.5 s at 1000 along -z";
    field.SetCount(50);
    field.Update(16, camera);
    EXPECT_EQ(data->GetActiveVertexCount(), 200u);
    const std::vector<float> fall = field.GetConstant("PrecipitationDirection");
    ASSERT_EQ(fall.size(), 3u);
    EXPECT_FLOAT_EQ(fall[2], -3000.0f);
}
