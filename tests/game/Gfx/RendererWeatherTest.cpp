// The game renderer's weather, compositing and GUI 3-D scene managers, from
// the shipped "Renderer" node on the null device.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileSystem.h"
#include "engine3d/main/PrDevImageConverter.h"
#include "engine3d/main/PrNode.h"
#include "game/Gfx/CompositingManager.h"
#include "game/Gfx/GuiScenes.h"
#include "game/Gfx/RenderTargetScenes.h"
#include "game/Gfx/Renderer.h"
#include "game/Gfx/WeatherLink.h"
#include "game/Gfx/WeatherManager.h"
#include "game/Gfx/GlowManager.h"
#include "tests/game/Gfx/ShippedRendererTest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/NullEngine.h"

namespace {

class RendererSceneServices : public ::Test::ShippedRendererTest {};

bool IsUpdateRoot(const KR::CRenderer& renderer, PrNode* node, int32_t mode) {
    const auto& roots = renderer.GetUpdateRoots();
    return std::any_of(roots.begin(), roots.end(),
                       [&](const KR::UpdateRoot& root) { return root.m_spNode == node && root.m_iMode == mode; });
}

} // namespace

TEST_F(RendererSceneServices, StartRunAndRelease) {
    ASSERT_TRUE(Start()) << m_kLog.All();

    // The weather from the shipped "Meteo": its root below the scene, updated on the renderer clock.
    KR::CMeteoManager* weather = m_spRenderer->GetMeteoManager();
    ASSERT_NE(weather, nullptr);
    EXPECT_EQ(weather->GetPrecipitations().size(), 2u);
    EXPECT_NE(weather->FindWeather("PouringRain"), nullptr);
    EXPECT_NE(weather->FindWeather("Blizzard"), nullptr);
    EXPECT_EQ(weather->GetRoot()->GetParent(), m_spRenderer->GetSceneRoot());
    EXPECT_TRUE(IsUpdateRoot(*m_spRenderer, weather->GetRoot(), 0));

    // Compositing on the desktop platform; the GUI scenes preloaded their models.
    ASSERT_NE(m_spRenderer->GetCompositingManager(), nullptr);
    EXPECT_EQ(m_spRenderer->GetCompositingManager()->GetRenderer(), m_spRenderer.get());
    KR::Win32::C3DSceneGUIManager* gui = m_spRenderer->GetGuiSceneManager();
    ASSERT_NE(gui, nullptr);
    EXPECT_TRUE(m_kLog.Has("GUI Scenes preloading"));
    EXPECT_TRUE(m_kLog.Has("3d/Objects/Gui/Gui_Team.pmf"));
    ASSERT_NE(gui->GetSceneManager(), nullptr);
    EXPECT_EQ(gui->GetSceneManager()->GetRenderer(), m_spRenderer.get());

    // Frames: without a match camera the weather hides; a request whose
    // window does not exist is dropped in the next frame.
    weather->ChangeWeather("PouringRain", 0.0f, 1.0f);
    KR::Win32::C3DSceneGUIRequest request;
    request.m_strWindow = "Roster/Portrait";
    gui->AddRequest(request);
    gui->AddRequest(request);
    EXPECT_TRUE(m_spRenderer->Update(16.0f));
    EXPECT_TRUE(weather->GetRoot()->GetFlags() & 0x1);
    EXPECT_EQ(gui->GetPendingCount(), 1u) << "one request per frame";
    EXPECT_TRUE(m_spRenderer->Update(16.0f));
    EXPECT_EQ(gui->GetPendingCount(), 0u);

    // The script functions' operations.
    gui->AddRequest(request);
    m_spRenderer->RemoveGuiScenes();
    EXPECT_EQ(gui->GetPendingCount(), 0u);
    m_kLog.Clear();
    m_spRenderer->ResetGuiSceneManager();
    EXPECT_TRUE(m_kLog.Has("GUI Scenes preloading"));
    m_spRenderer->ResetCompositingManager();
    EXPECT_TRUE(m_kLog.Has("Reset Compositing Manager"));
    EXPECT_NE(m_spRenderer->GetCompositingManager(), nullptr);

    PrPointer<PrNode> weatherRoot = weather->GetRoot();
    m_spRenderer->Release();
    EXPECT_EQ(m_spRenderer->GetMeteoManager(), nullptr);
    EXPECT_EQ(m_spRenderer->GetCompositingManager(), nullptr);
    EXPECT_EQ(m_spRenderer->GetGuiSceneManager(), nullptr);
    EXPECT_EQ(weatherRoot->GetParent(), nullptr);
    EXPECT_EQ(weatherRoot->GetRefCount(), 1u) << "only this test holds the weather root";
    m_spRenderer->Release();  // a second release finds nothing
}

TEST(RenderTargetScenes, ManagerListAndDestroyOrder) {
    static std::vector<int> destroyed;
    struct CountedScene : KR::Win32::C3DSceneRT {
        explicit CountedScene(int id) : m_iId(id) {}
        ~CountedScene() override { destroyed.push_back(m_iId); }
        int m_iId;
    };
    destroyed.clear();
    KR::Win32::C3DSceneRTManager manager;
    EXPECT_TRUE(manager.Init(nullptr));
    auto* second = new CountedScene(2);
    manager.Append(new CountedScene(1));
    manager.Append(second);
    manager.Append(new CountedScene(3));
    EXPECT_EQ(manager.GetCount(), 3u);
    EXPECT_TRUE(manager.Unlink(second));
    EXPECT_FALSE(manager.Unlink(second));
    EXPECT_EQ(manager.GetCount(), 2u);
    delete second;
    manager.DestroyAll();
    EXPECT_EQ(destroyed, (std::vector<int>{2, 3, 1})) << "the last created first";
    EXPECT_EQ(manager.GetFirst(), nullptr);
}

TEST_F(RendererSceneServices, TheMatchWeatherReachesTheRenderer) {
    ASSERT_TRUE(Start()) << m_kLog.All();
    KR::CRendererWeatherLink link(m_spRenderer.get());
    ASSERT_TRUE(link.HasWeatherManager());
    KR::CMeteoManager* weather = m_spRenderer->GetMeteoManager();

    KR::CWeatherPreset preset;
    preset.m_strPresetName = "Blizzard";
    link.ChangeWeather(preset, 3.0f, 1.0f);
    EXPECT_EQ(weather->GetCurrentWeather(), "Blizzard");
    EXPECT_FLOAT_EQ(weather->GetTransitionDuration(), 3.0f);
    KR::SOcclusionBox box;
    box.m_afCentre[2] = 500.0f;
    box.m_afDimensions[0] = 1000.0f;
    link.SetOcclusionBox(box);
    ASSERT_EQ(weather->GetVolumes().size(), 1u);
    EXPECT_FLOAT_EQ(weather->GetVolumes()[0].m_kCentre.z, 500.0f);
    link.ReregisterEmitters();
    EXPECT_FLOAT_EQ(weather->GetTransitionDuration(), 1.0f) << "each type restarts a 1 s blend";
    link.ClearOcclusionBoxes();
    EXPECT_TRUE(weather->GetVolumes().empty());

    // Fog and glow go to the renderer and its glow manager.
    KR::SFogSettings fog;
    fog.m_bActivated = true;
    fog.m_fDepth = 0.25f;
    link.ChangeFog(fog, 0.0f);
    KR::SFogSettings read;
    link.GetFogSettings(read);
    EXPECT_TRUE(read.m_bActivated);
    EXPECT_FLOAT_EQ(read.m_fDepth, 0.25f);
    KR::SGlowSettings glow;
    glow.m_fWidth = 3.0f;
    link.ChangeGlow(glow, 0.0f);
    KR::SGlowSettings glowRead;
    link.GetGlowSettings(glowRead);
    EXPECT_FLOAT_EQ(glowRead.m_fWidth, 3.0f);
}
