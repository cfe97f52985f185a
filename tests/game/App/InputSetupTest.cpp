#include "game/App/InputSetup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Input/InputCommand.h"
#include "Sdk/Input/InputContext.h"
#include "Sdk/Input/InputDevice.h"
#include "Sdk/Input/InputManager.h"
#include "tests/support/LogCapture.h"

namespace {

using KR::CGameInputs;

std::unique_ptr<Sdk::CDataTree> LoadShippedConfiguration() {
    return Sdk::CDataParser::Load(nullptr, std::string(KRUNBALL_DATA_DIR) + "/KrunballEvergild.xml");
}

std::unique_ptr<Sdk::CDataTree> ParseInputs(const std::string& contexts) {
    return Sdk::CDataTree::ParseText("<Inputs><Devices><Mouse/></Devices><Contexts>" + contexts +
                                     "</Contexts></Inputs>");
}

struct SLogCapture : ::Test::CLogCapture {
    SLogCapture() : CLogCapture(kNotCurrent) {}
};

TEST(GameInputs, ShippedConfigurationBuildsEveryContextWithOnlyGlobalEnabled) {
    std::unique_ptr<Sdk::CDataTree> config = LoadShippedConfiguration();
    ASSERT_NE(config, nullptr);
    ASSERT_EQ(config->GetName(), "Game");
    const Sdk::CDataTree* node = config->FindChild("Inputs");
    ASSERT_NE(node, nullptr);
    const Sdk::CDataTree* contexts = node->FindChild("Contexts");
    ASSERT_NE(contexts, nullptr);

    SLogCapture capture;
    std::vector<std::string> enabled;
    CGameInputs inputs;
    CGameInputs::SSettings settings;
    settings.pLog = capture.Log();
    settings.enableContext = [&](const std::string& name) { enabled.push_back(name); };
    ASSERT_TRUE(inputs.Init(node, settings));

    EXPECT_EQ(inputs.GetContextCount(), contexts->GetChildCount());
    for (const char* name : {"Global", "Debug", "Gui", "Match", "Video", "Camera", "PlayerTeamHumanCursor"}) {
        Sdk::CInputContext* context = inputs.FindContext(name);
        ASSERT_NE(context, nullptr) << name;
        EXPECT_GT(context->GetBindingCount(), 0u) << name;
        EXPECT_FALSE(context->IsEnabled()) << name << ": the game's references enable contexts";
        EXPECT_TRUE(capture.Has(name)) << name;
    }
    EXPECT_EQ(enabled, std::vector<std::string>{"Global"});
    EXPECT_EQ(inputs.FindContext("gLoBaL"), inputs.FindContext("Global"));
    EXPECT_EQ(inputs.GetContexts().front()->GetName(), "Global");
    EXPECT_TRUE(capture.Has("Begin Input contexts"));

    ASSERT_NE(inputs.GetMouse(), nullptr);
    EXPECT_EQ(inputs.GetPointerDevice(), inputs.GetMouse());
    EXPECT_EQ(inputs.GetMouse()->GetWindowWidth(), 800);
    EXPECT_EQ(inputs.GetMouse()->GetWindowHeight(), 600);
    inputs.Release();
    EXPECT_EQ(inputs.GetContextCount(), 0u);
    EXPECT_EQ(inputs.GetInputManager(), nullptr);
}

TEST(GameInputs, DebugRunAlsoEnablesTheDebugContextAndNoHookEnablesDirectly) {
    std::unique_ptr<Sdk::CDataTree> config = LoadShippedConfiguration();
    ASSERT_NE(config, nullptr);
    CGameInputs inputs;
    CGameInputs::SSettings settings;
    settings.bDebug = true;
    ASSERT_TRUE(inputs.Init(config->FindChild("Inputs"), settings));
    EXPECT_TRUE(inputs.FindContext("Global")->IsEnabled());
    EXPECT_TRUE(inputs.FindContext("Debug")->IsEnabled());
    EXPECT_FALSE(inputs.FindContext("Gui")->IsEnabled());
    EXPECT_FALSE(inputs.FindContext("Match")->IsEnabled());
}

TEST(GameInputs, EnabledContextsFireTheirCommandsAfterTheManagerLatchesKeys) {
    std::unique_ptr<Sdk::CDataTree> config = LoadShippedConfiguration();
    ASSERT_NE(config, nullptr);
    CGameInputs inputs;
    ASSERT_TRUE(inputs.Init(config->FindChild("Inputs"), CGameInputs::SSettings()));

    Sdk::CInputCommandContext bindings;
    ASSERT_TRUE(bindings.Init(inputs.GetInputManager()));
    int screenshots = 0;
    int pauses = 0;
    ASSERT_TRUE(bindings.Bind("TakeScreenshot", [&](const Sdk::InputCommandEvent& e) { screenshots += e.IsPressed(); }));
    ASSERT_TRUE(bindings.Bind("ActivePause", [&](const Sdk::InputCommandEvent& e) { pauses += e.IsPressed(); }));

    inputs.GetInputManager()->OnKeyDown(0x58); // F12: "Global"
    inputs.GetInputManager()->OnKeyDown(0x39); // Space: "Match", still disabled
    inputs.Update(16);
    inputs.Step(50);
    EXPECT_EQ(screenshots, 1);
    EXPECT_EQ(pauses, 0);

    inputs.FindContext("Match")->Enable();
    inputs.GetInputManager()->OnKeyUp(0x39);
    inputs.GetInputManager()->OnKeyDown(0x39);
    inputs.Update(16);
    EXPECT_EQ(pauses, 1);
    bindings.Release();
}

TEST(GameInputs, BadBindingFailsInitWithALogLineAndKeepsEarlierContexts) {
    std::unique_ptr<Sdk::CDataTree> node =
        ParseInputs("<Global><Ok>Pressed:KEY_A</Ok></Global><Broken><Fire>Pressed:KEY_NOPE</Fire></Broken>"
                    "<Later><Jump>KEY_SPACE</Jump></Later>");
    ASSERT_NE(node, nullptr);
    SLogCapture capture;
    CGameInputs inputs;
    CGameInputs::SSettings settings;
    settings.pLog = capture.Log();
    EXPECT_FALSE(inputs.Init(node.get(), settings));
    EXPECT_TRUE(capture.Has("Bad input binding in context 'Broken' : Fire = 'Pressed:KEY_NOPE'"));
    EXPECT_EQ(inputs.GetContextCount(), 1u);
    EXPECT_NE(inputs.FindContext("Global"), nullptr);
    EXPECT_EQ(inputs.FindContext("Later"), nullptr);
}

TEST(GameInputs, MissingConfigurationOrContextsFail) {
    CGameInputs inputs;
    EXPECT_FALSE(inputs.Init(nullptr, CGameInputs::SSettings()));
    for (const char* text : {"<Inputs><Devices><Mouse/></Devices></Inputs>", "<Inputs><Contexts/></Inputs>"}) {
        std::unique_ptr<Sdk::CDataTree> node = Sdk::CDataTree::ParseText(text);
        ASSERT_NE(node, nullptr) << text;
        CGameInputs other;
        EXPECT_FALSE(other.Init(node.get(), CGameInputs::SSettings())) << text;
        EXPECT_EQ(other.GetContextCount(), 0u) << text;
    }
}

TEST(GameInputs, AContextDefinedTwiceReplacesTheFirst) {
    std::unique_ptr<Sdk::CDataTree> node =
        ParseInputs("<Menu><A>KEY_A</A></Menu><Menu><B>KEY_B</B><C>KEY_C</C></Menu>");
    CGameInputs inputs;
    ASSERT_TRUE(inputs.Init(node.get(), CGameInputs::SSettings()));
    ASSERT_EQ(inputs.GetContextCount(), 1u);
    EXPECT_EQ(inputs.FindContext("Menu")->GetBindingCount(), 2u);
}

TEST(GameInputs, FrenchSelectsTheSystemKeyboardLayout) {
    struct SCase {
        const char* language;
        int layout;
    };
    for (const SCase& c : {SCase{"French", Sdk::CInputStateKeyboard::LAYOUT_SYSTEM},
                           SCase{"fRENCH", Sdk::CInputStateKeyboard::LAYOUT_SYSTEM},
                           SCase{"English", Sdk::CInputStateKeyboard::LAYOUT_POSITION},
                           SCase{"", Sdk::CInputStateKeyboard::LAYOUT_POSITION}}) {
        std::unique_ptr<Sdk::CDataTree> node = ParseInputs("<Global><A>KEY_A</A></Global>");
        CGameInputs inputs;
        CGameInputs::SSettings settings;
        settings.strLanguage = c.language;
        ASSERT_TRUE(inputs.Init(node.get(), settings)) << c.language;
        ASSERT_NE(inputs.GetInputManager()->GetKeyboard(), nullptr);
        EXPECT_EQ(inputs.GetInputManager()->GetKeyboard()->GetLayout(), c.layout) << c.language;
    }
}

} // namespace
