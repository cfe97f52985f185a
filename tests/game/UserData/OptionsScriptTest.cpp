// The "OptionsSetDesired..." script commands.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileSystem.h"
#include "Sdk/Script/ScriptLua.h"
#include "game/UserData/Options.h"
#include "game/UserData/UserData.h"
#include "tests/support/TempDir.h"
#include "tests/support/UserDataSandbox.h"

namespace {

class OptionsScriptTest : public ::testing::Test, protected ::Test::CUserDataSandbox {
protected:
    void SetUp() override {
        m_languages = {"English", "French"};
        KR::CUserData::SServices services =
            Services("<Game><Config><Options><Video><Fullscreen>0</Fullscreen><Shaders>1</Shaders></Video>"
                     "<Fur><Enable>1</Enable></Fur><Sound><Volumes><Music>1</Music></Volumes></Sound>"
                     "<Language>English</Language></Options></Config></Game>");
        services.options.videoModes = [] {
            return std::vector<KR::SAdapterModes>{{{{800, 600, 32, 60, 0}, {1024, 768, 32, 60, 0}}, {}}};
        };
        m_userData.SetServices(services);
        ASSERT_TRUE(m_userData.Init(nullptr));
        m_userData.RegisterScriptCommands(&m_script);
    }
    void TearDown() override {
        m_userData.Release();
    }
    KR::COptions& Options() { return *m_userData.GetOptions(); }
    void Run(const std::string& text) { ASSERT_TRUE(m_script.DoString(text)) << text; }

    Sdk::CScriptLua m_script;
    KR::CUserData m_userData;
};

TEST_F(OptionsScriptTest, CommandsConvertTheirArgumentAndCallTheSetters) {
    Run("OptionsSetDesiredShaderMode(2)");
    EXPECT_EQ(Options().GetShaders(), 2);
    Run("OptionsSetDesiredShaderMode('1')");
    EXPECT_EQ(Options().GetShaders(), 1);
    Run("OptionsSetDesiredShaderMode(7)");
    EXPECT_EQ(Options().GetShaders(), 0);

    Run("OptionsSetDesiredFurMode(1)");
    EXPECT_TRUE(Options().GetBool("Fur/Enable"));
    Run("OptionsSetDesiredFurMode(true)");  // a boolean is no text: off
    EXPECT_FALSE(Options().GetBool("Fur/Enable"));

    Run("OptionsSetDesiredSoundVolumeMusic(0.25)");
    EXPECT_FLOAT_EQ(Options().GetMusicVolume(), 0.25f);
    Run("OptionsSetDesiredSoundVolumeMusic()");
    EXPECT_FLOAT_EQ(Options().GetMusicVolume(), 0.0f);

    Run("OptionsSetDesiredResolution('(800,600)')");
    EXPECT_EQ(Options().GetValue("Video/Resolution"), "(800,600)");
    Run("OptionsSetDesiredResolution('800x600x')");
    EXPECT_EQ(Options().GetValue("Video/Resolution"), "(800,600)");

    Run("OptionsSetDesiredLanguageDBColName('French')");
    EXPECT_EQ(Options().GetDesiredLanguage(), "French");
}

TEST_F(OptionsScriptTest, CommandsDoNothingOnceTheOptionsAreReleased) {
    m_userData.Release();
    Run("OptionsSetDesiredShaderMode(2)");
    Run("OptionsSetDesiredResolution('(800,600)')");
}

} // namespace
