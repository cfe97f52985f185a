#include "game/UserData/Options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using KR::COptions;

// Every option key, with the values that differ per preset.
std::string PresetOptions(const char* fullscreen, const char* frequency, const char* samples, const char* quality) {
    return std::string("<Options><Language>English</Language><Video><Resolution>(1280,1024)</Resolution>") +
           "<Fullscreen>" + fullscreen + "</Fullscreen><Frequency>" + frequency +
           "</Frequency><Adapter>0</Adapter><Shaders>1</Shaders></Video>"
           "<Renderer><Multisampling>" + samples + "</Multisampling><Anisotropy>1</Anisotropy></Renderer>"
           "<Textures><Quality>" + quality + "</Quality></Textures><Shadows><Quality>1</Quality></Shadows>"
           "<Field><DetailsLevel>0</DetailsLevel><Animated>1</Animated></Field><Fur><Enable>0</Enable></Fur>"
           "<Grass><Enable>0</Enable></Grass><PostProcess><Glow><Enable>1</Enable></Glow></PostProcess>"
           "<Cinematics><Enable>1</Enable></Cinematics><InstantReplays><Enable>1</Enable></InstantReplays>"
           "<Gui><Background3D>1</Background3D><IngameLogMinAlpha>0.5</IngameLogMinAlpha></Gui>"
           "<Sound><Hardware>0</Hardware><Volumes><Music>0.5</Music><Comments>1</Comments><FX>1</FX></Volumes>"
           "</Sound></Options>";
}

// Three presets (0 windowed low, 1 fullscreen, 2 windowed high) and the
// autoconfig entries granting 1, 3 and 2.
const std::string kGameConfig = "<Game><Config><Default>2</Default><Autoconfig>"
    "<Config><Preset>1</Preset><MinCoreCount>2</MinCoreCount></Config>"
    "<Config><Preset>3</Preset><MinGPUTotalRAM>2048</MinGPUTotalRAM></Config>"
    "<Config><Preset>2</Preset><MinProcessorSpeed>2000</MinProcessorSpeed><MinGPUTotalRAM>512</MinGPUTotalRAM>"
    "</Config></Autoconfig>" +
    PresetOptions("0", "60", "1", "0") + PresetOptions("1", "60", "2", "1") + PresetOptions("0", "75", "4", "2") +
    "</Config></Game>";

class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_user.SetBasePath(m_dir.Str());
        m_user.SetSubFolder("");
        m_game = Sdk::CDataParser::ParseText(kGameConfig);
        ASSERT_TRUE(m_game);
        m_services.pUserFileSystem = &m_user;
        m_services.pLanguages = &m_languages;
        m_services.videoModes = [] {
            KR::SAdapterModes adapter;
            adapter.modes = {{800, 600, 32, 60, 0}, {1024, 768, 32, 60, 0}, {1024, 768, 32, 75, 0},
                             {1280, 1024, 32, 60, 0}, {1366, 768, 32, 60, 0}};
            adapter.displaySettings = adapter.modes;
            return std::vector<KR::SAdapterModes>{adapter};
        };
        m_services.desktopSize = [] { return std::pair<int32_t, int32_t>(1600, 1200); };
    }

    std::unique_ptr<COptions> Start(Sdk::CLog* log = nullptr) {
        auto options = std::make_unique<COptions>();
        options->SetServices(m_services);
        EXPECT_TRUE(options->Init(m_game->FindChild("Game") ? m_game->FindChild("Game") : m_game.get(), log));
        return options;
    }
    std::string ConfigPath() const { return m_dir.File("Config.xml"); }
    bool Logged(const std::string& text) const { return m_capture.Has(text); }

    ::Test::CTempDir m_dir;
    Sdk::CFileSystem m_user;
    std::unique_ptr<Sdk::CDataTree> m_game;
    std::vector<std::string> m_languages{"English", "French"};
    COptions::SServices m_services;
    ::Test::CLogCapture m_capture{::Test::CLogCapture::kNotCurrent};
    Sdk::CLog& m_log = *m_capture.Log();
};

TEST_F(OptionsTest, FirstStartCreatesTheFileFromThePresetAndRoundTripsEveryKind) {
    {
        auto options = Start();
        EXPECT_TRUE(options->WasCreated());
        EXPECT_EQ(options->GetPresetIndex(), 2);
        int32_t size[2] = {0, 0};
        // Windowed preset on a first start: the desktop size.
        options->GetResolution(size);
        EXPECT_EQ(size[0], 1600);
        EXPECT_EQ(options->GetMultisampling(), 4);
        EXPECT_EQ(options->GetMipMapLevel(), 0);

        bool restart = false;
        const int32_t resolution[2] = {1280, 1024};
        options->SetResolution(resolution, &restart);
        EXPECT_TRUE(restart);
        EXPECT_EQ(options->GetCurrentVideoMode()->iWidth, 1280);
        options->SetAnisotropy(2, &restart);
        EXPECT_FALSE(restart);
        options->SetMultisampling(8, &restart);  // not allowed: the set's first value
        EXPECT_TRUE(restart);
        options->SetMusicVolume(2.0f);
        options->SetFXVolume(0.5f);
        options->SetFurEnabled(true);
        options->SetDesiredLanguage("French", &restart);
        EXPECT_TRUE(restart);
        EXPECT_EQ(m_game->FindChild("Gui/System/Fonts/Language")->GetValueString(), "French");
        EXPECT_EQ(m_game->FindChild("Renderer/Gb/Multisampling")->GetValueString(), "1");
        options->Release();
    }
    EXPECT_FALSE(fs::exists(ConfigPath() + ".tmp"));
    auto options = Start();
    EXPECT_FALSE(options->WasCreated());
    EXPECT_EQ(options->GetValue("Video/Resolution"), "(1280,1024)");
    EXPECT_EQ(options->GetAnisotropy(), 2);
    EXPECT_EQ(options->GetValue("Renderer/Multisampling"), "1");
    EXPECT_EQ(options->GetValue("Sound/Volumes/Music"), "1.");
    EXPECT_EQ(options->GetValue("Sound/Volumes/FX"), "0.5");
    EXPECT_TRUE(options->IsFurEnabled());
    EXPECT_EQ(options->GetDesiredLanguage(), "French");
    EXPECT_EQ(m_game->FindChild("Renderer/LightIndexing")->GetValueString(), "0");
}

TEST_F(OptionsTest, ValuesOutsideTheirFormsAndSets) {
    auto options = Start(&m_log);
    struct Case {
        const char* key;
        const char* stored;
    };
    for (const Case& c : {Case{"Renderer/Multisampling", "3"}, Case{"Field/DetailsLevel", "-1"},
                          Case{"Cinematics/Enable", "true"}, Case{"Sound/Volumes/Music", "1.5"},
                          Case{"Sound/Volumes/FX", "abc"}}) {
        options->SetValue(c.key, c.stored);
    }
    m_capture.Clear();
    EXPECT_EQ(options->GetMultisampling(), 1);
    EXPECT_TRUE(Logged("Invalid option !"));
    EXPECT_EQ(options->GetFieldDetailsLevel(), 0);
    EXPECT_FALSE(options->AreCinematicsEnabled());
    EXPECT_FLOAT_EQ(options->GetMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(options->GetFXVolume(), 0.0f);
    // A key the user tree lacks is not created.
    options->SetValue("No/Such/Key", "1");
    EXPECT_EQ(options->GetValue("No/Such/Key"), "");
}

TEST_F(OptionsTest, FullscreenCinematicsAndBackgroundRestartFlags) {
    auto options = Start();
    bool restart = false;
    options->SetCinematicsEnabled(true);
    options->SetFullscreen(true, &restart);
    EXPECT_TRUE(restart);
    EXPECT_FALSE(options->AreCinematicsEnabled());
    restart = false;
    options->SetCinematicsEnabled(true, &restart);
    EXPECT_TRUE(restart);
    EXPECT_FALSE(options->IsFullscreen());
    options->SetBackground3D(true, &restart);
    EXPECT_FALSE(restart);
    options->SetBackground3D(false, &restart);
    EXPECT_TRUE(restart);
    options->SetBackground3D(false, &restart);
    EXPECT_FALSE(restart);
    for (int quality : {2, 1, 0}) {
        options->SetTextureQuality(quality);
        EXPECT_EQ(options->GetMipMapLevel(), quality - 2);
    }
    EXPECT_EQ(options->GetLanguage(), "English");
}

TEST_F(OptionsTest, CorruptFileFallsBackToThePresetAndIsRewrittenValid) {
    m_dir.Write("Config.xml", "<Config.xml><Options><Video>broken");
    auto options = Start(&m_log);
    EXPECT_TRUE(options->WasCreated());
    EXPECT_EQ(options->GetValue("Video/Frequency"), "75");
    ASSERT_TRUE(Sdk::LoadDataFile(nullptr, ConfigPath()));
    // A hand-edited value and an unknown node survive.
    options->Release();
    auto edited = Sdk::LoadDataFile(nullptr, ConfigPath());
    ASSERT_TRUE(edited);
    edited->FindChild("Options/Video/Frequency")->SetValue(Sdk::CAny(std::string("60")));
    edited->FindChild("Options/Video")->AddChild(std::make_unique<Sdk::CDataTree>("Mine", Sdk::CAny(std::string("7"))));
    ASSERT_TRUE(Sdk::SaveDataFile(edited.get(), "Config.xml", nullptr, ConfigPath()));
    options = Start();
    EXPECT_EQ(options->GetFrequency(), 60);
    EXPECT_EQ(options->GetValue("Video/Mine"), "7");
    const auto before = fs::last_write_time(ConfigPath());
    const std::string bytes = ::Test::CTempDir::Read(ConfigPath());
    EXPECT_TRUE(options->Save());
    EXPECT_EQ(::Test::CTempDir::Read(ConfigPath()), bytes);
    EXPECT_EQ(fs::last_write_time(ConfigPath()), before);
    EXPECT_FALSE(fs::exists(ConfigPath() + ".tmp"));
}

TEST_F(OptionsTest, FailedSaveKeepsThePreviousFile) {
    auto options = Start();
    const std::string bytes = ::Test::CTempDir::Read(ConfigPath());
    options->SetFurEnabled(!options->IsFurEnabled());
    // The temporary file cannot be made: a folder stands in its place.
    fs::create_directories(ConfigPath() + ".tmp/x");
    EXPECT_FALSE(options->Save());
    EXPECT_EQ(::Test::CTempDir::Read(ConfigPath()), bytes);
    fs::remove_all(ConfigPath() + ".tmp");
}

TEST_F(OptionsTest, SupportedSectionListsTheMachinesModes) {
    auto options = Start();
    const Sdk::CDataTree* supported = options->GetUserTree()->FindChild("Supported");
    ASSERT_NE(supported, nullptr);
    // 800x600 is below the minimum size and 1366x768 has no allowed ratio.
    EXPECT_EQ(supported->FindChild("Video/Resolution")->CountChildren("Value"), 2u);
    EXPECT_EQ(supported->FindChild("Video/Resolution/Value", 0)->GetValueString(), "(1024,768)");
    EXPECT_EQ(supported->FindChild("Video/Frequency/Value", 0)->GetValueString(), "(60,75)");
    EXPECT_EQ(supported->FindChild("Video/Frequency/Value", 1)->GetValueString(), "(60)");
    EXPECT_EQ(supported->FindChild("Sound/Volumes/FX/Value")->GetValueString(), "(0.,1.)");
    EXPECT_EQ(supported->FindChild("Fur/Enable/Value", 0)->GetValueString(), "1");
    EXPECT_EQ(supported->FindChild("Language/Value", 1)->GetValueString(), "French");
    // Requested 1600x1200 windowed: the closest listed mode.
    EXPECT_EQ(options->GetCurrentVideoMode()->iWidth, 1280);
}

TEST(OptionsPresetTest, HardwareFiguresChooseTheHighestQualifyingPreset) {
    auto config = Sdk::CDataParser::ParseText(kGameConfig);
    const Sdk::CDataTree* presets = config->FindDescendant("Config");
    ASSERT_NE(presets, nullptr);
    struct Case {
        KR::SHardwareFigures hw;
        int preset;
    };
    const Case cases[] = {
        {{4, 1984, 4096, 50, 448}, 2},   // meets 1 and 2 (tolerances of 16 and 64)
        {{4, 1983, 4096, 50, 448}, 1},   // processor 1983 misses 2000
        {{4, 1984, 4096, 50, 447}, 1},   // video memory 447 misses 512
        {{1, 100, 100, 0, 100}, 0},      // meets nothing: 0 whatever Default says
        {{8, 3000, 8192, 90, 4096}, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(COptions::ChoosePreset(presets, &c.hw), c.preset);
    EXPECT_EQ(COptions::ChoosePreset(presets, nullptr), 2);
}

TEST(VideoModeTest, DistanceFilterAndHandheld) {
    KR::C3DVideoMode requested(true, 1024, 768, 32, 60, 0);
    std::vector<std::unique_ptr<KR::C3DVideoMode>> list;
    list.push_back(std::make_unique<KR::C3DVideoMode>(true, 1024, 768, 32, 75, 0));
    list.push_back(std::make_unique<KR::C3DVideoMode>(true, 1280, 1024, 32, 60, 0));
    EXPECT_NEAR(KR::GetVideoModeDistance(requested, *list[0]), 1111.075f, 1e-3f);
    EXPECT_EQ(KR::FindClosestVideoMode(list, requested), list[0].get());
    EXPECT_EQ(list[0]->ToString(), "F (1024x0768x32) 075Hz");
    KR::SAdapterModes low;
    low.modes = {{640, 480, 16, 60, 0}, {640, 480, 16, 75, 0}};
    EXPECT_EQ(KR::FilterVideoModes(low, KR::SVideoLimits{}).size(), 2u);
    // Headless, the display tells no refresh rate: every mode counts as 60 Hz
    // (a real display reports its own rates).
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const bool headless = driver != nullptr && std::string(driver) == "dummy";
    const std::vector<KR::SAdapterModes> system = KR::EnumerateSystemVideoModes();
    ASSERT_FALSE(system.empty());
    ASSERT_FALSE(system.front().modes.empty());
    for (const KR::SAdapterModes& adapter : system) {
        for (const auto* modes : {&adapter.modes, &adapter.displaySettings}) {
            for (const KR::SDisplayMode& mode : *modes) {
                EXPECT_GT(mode.iFrequency, 0) << mode.iWidth;
                if (headless) {
                    EXPECT_EQ(mode.iFrequency, 60) << mode.iWidth;
                }
            }
        }
    }
}

} // namespace
