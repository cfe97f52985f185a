#include "game/App/CmdLineActions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

const char* const kUserFile =
    "<Game>\n"
    "    <Options>\n"
    "        <Video>\n"
    "            <Resolution>(1920,1080)</Resolution>\n"
    "            <Shaders>2</Shaders>\n"
    "        </Video>\n"
    "        <renderer>\n"
    "            <MultiSampling>8</MultiSampling>\n"
    "            <Anisotropy>16</Anisotropy>\n"
    "        </renderer>\n"
    "        <Shadows>\n"
    "            <Quality>2</Quality>\n"
    "        </Shadows>\n"
    "        <Textures>\n"
    "            <Quality>2</Quality>\n"
    "        </Textures>\n"
    "        <Sound>\n"
    "            <Volume>7</Volume>\n"
    "        </Sound>\n"
    "    </Options>\n"
    "</Game>\n";

// The text of the element named by a slash-separated path in a small XML text
// (enough for these files: each element name appears once per level).
std::string ValueAt(const std::string& xml, const std::vector<std::string>& path) {
    size_t from = 0;
    for (const std::string& name : path) {
        from = xml.find("<" + name + ">", from);
        if (from == std::string::npos) return "<missing>";
        from += name.size() + 2;
    }
    const size_t end = xml.find('<', from);
    return xml.substr(from, end - from);
}

TEST(CmdLineActions, ResetDeletesBothUserConfigurationFiles) {
    CTestTempDir dir;
    const std::string options = dir.Write("Config.xml", "<Options/>");
    const std::string config = dir.Write("KrunballEvergild.xml", kUserFile);
    const std::string other = dir.Write("Net.xml", "<Net/>");
    KR::ResetUserConfiguration(dir.Str());
    EXPECT_FALSE(std::filesystem::exists(options));
    EXPECT_FALSE(std::filesystem::exists(config));
    EXPECT_TRUE(std::filesystem::exists(other));
    KR::ResetUserConfiguration(""); // no user folder: nothing happens
}

TEST(CmdLineActions, LowConfigurationChangesOnlyExistingNodes) {
    CTestTempDir dir;
    const std::string path = dir.Write("KrunballEvergild.xml", kUserFile);
    ASSERT_TRUE(KR::WriteLowConfiguration(dir.Str(), nullptr));
    const std::string xml = CTestTempDir::Read(path);
    EXPECT_EQ(ValueAt(xml, {"Options", "Video", "Resolution"}), "(1024,768)");
    EXPECT_EQ(ValueAt(xml, {"Options", "Video", "Shaders"}), "1");
    EXPECT_EQ(ValueAt(xml, {"Options", "renderer", "MultiSampling"}), "1");
    EXPECT_EQ(ValueAt(xml, {"Options", "renderer", "Anisotropy"}), "1");
    EXPECT_EQ(ValueAt(xml, {"Options", "Shadows", "Quality"}), "1");
    EXPECT_EQ(ValueAt(xml, {"Options", "Textures", "Quality"}), "1");
    EXPECT_EQ(ValueAt(xml, {"Options", "Sound", "Volume"}), "7");
    EXPECT_EQ(xml.find("Frequency"), std::string::npos); // no node added
}

TEST(CmdLineActions, LowConfigurationTakesTheStartupPresetWhereBothHaveTheKey) {
    CTestTempDir dir;
    const std::string path = dir.Write("KrunballEvergild.xml", kUserFile);
    const std::map<std::string, std::string> startup = {
        {"Video/Shaders", "0"}, {"Video/Frequency", "75"}, {"Textures/Quality", "0"}};
    std::vector<std::string> asked;
    ASSERT_TRUE(KR::WriteLowConfiguration(dir.Str(), [&](const std::string& key, std::string& value) {
        asked.push_back(key);
        const auto it = startup.find(key);
        if (it == startup.end()) return false;
        value = it->second;
        return true;
    }));
    const std::string xml = CTestTempDir::Read(path);
    EXPECT_EQ(ValueAt(xml, {"Options", "Video", "Shaders"}), "0");
    EXPECT_EQ(ValueAt(xml, {"Options", "Textures", "Quality"}), "0");
    EXPECT_EQ(ValueAt(xml, {"Options", "Shadows", "Quality"}), "1");
    EXPECT_EQ(xml.find("Frequency"), std::string::npos);
    // Only keys the user file holds are asked for.
    EXPECT_EQ(asked, (std::vector<std::string>{"Video/Resolution", "Video/Shaders", "Renderer/MultiSampling",
                                                "Renderer/Anisotropy", "Shadows/Quality", "Textures/Quality"}));
}

TEST(CmdLineActions, LowMultisampling) {
    CTestTempDir dir;
    const std::string path = dir.Write("KrunballEvergild.xml", kUserFile);
    ASSERT_TRUE(KR::WriteLowMultisampling(dir.Str()));
    const std::string xml = CTestTempDir::Read(path);
    EXPECT_EQ(ValueAt(xml, {"Options", "renderer", "MultiSampling"}), "1");
    EXPECT_EQ(ValueAt(xml, {"Options", "renderer", "Anisotropy"}), "16");
}

TEST(CmdLineActions, MissingOrBrokenUserFileIsLeftAlone) {
    CTestTempDir dir;
    // No file: nothing written, but the action counts as done (the process quits).
    EXPECT_TRUE(KR::WriteLowConfiguration(dir.Str(), nullptr));
    EXPECT_TRUE(KR::WriteLowMultisampling(dir.Str()));
    EXPECT_FALSE(std::filesystem::exists(dir.File("KrunballEvergild.xml")));

    const std::string path = dir.Write("KrunballEvergild.xml", "<Game><Options><Video>");
    EXPECT_TRUE(KR::WriteLowConfiguration(dir.Str(), nullptr));
    EXPECT_EQ(CTestTempDir::Read(path), "<Game><Options><Video>");

    // Without a user folder the start-up just ends.
    EXPECT_FALSE(KR::WriteLowConfiguration("", nullptr));
    EXPECT_FALSE(KR::WriteLowMultisampling(""));
}

TEST(CmdLineActions, BenchmarkPresets) {
    std::map<std::string, int> options = {{"Video/Shaders", 1}};
    KR::SetBenchmarkOptionAccess({[&](const std::string& key) { return options[key]; },
                                  [&](const std::string& key, int level) { options[key] = level; }});

    KR::BenchmarkOptionList list;
    KR::ListBenchmarkPresets(list);
    EXPECT_EQ(list, (KR::BenchmarkOptionList{{"Preset", "Low"}, {"Preset", "Medium"}, {"Preset", "High"}}));

    struct SCase {
        int shaders;
        const char* preset;
    };
    for (const SCase& c : {SCase{0, "Low"}, SCase{1, "Medium"}, SCase{2, "High"}, SCase{7, "High"}}) {
        options["Video/Shaders"] = c.shaders;
        KR::BenchmarkOptionList current;
        KR::GetBenchmarkPreset(current);
        EXPECT_EQ(current, (KR::BenchmarkOptionList{{"Preset", c.preset}})) << c.shaders;
    }

    struct SApply {
        const char* value;
        std::map<std::string, int> expected;
    };
    const SApply applies[] = {
        {"Low",
         {{"Video/Shaders", 0}, {"Renderer/Multisampling", 1}, {"Renderer/Anisotropy", 1}, {"Field/DetailsLevel", 0},
          {"Field/Animated", 1}, {"Fur/Enable", 0}, {"Grass/Enable", 0}, {"Shadows/Quality", 0},
          {"Textures/Quality", 0}}},
        {"Medium",
         {{"Video/Shaders", 1}, {"Renderer/Multisampling", 2}, {"Renderer/Anisotropy", 2}, {"Field/DetailsLevel", 1},
          {"Field/Animated", 1}, {"Fur/Enable", 1}, {"Grass/Enable", 1}, {"Shadows/Quality", 1},
          {"Textures/Quality", 1}}},
        {"Ultra", // anything else is "High"
         {{"Video/Shaders", 2}, {"Renderer/Multisampling", 4}, {"Renderer/Anisotropy", 4}, {"Field/DetailsLevel", 1},
          {"Field/Animated", 1}, {"Fur/Enable", 1}, {"Grass/Enable", 1}, {"Shadows/Quality", 2},
          {"Textures/Quality", 2}}},
    };
    for (const SApply& a : applies) {
        options.clear();
        EXPECT_EQ(KR::ApplyBenchmarkPresets({{"Resolution", "800x600"}, {"Preset", a.value}}), 2);
        EXPECT_EQ(options, a.expected) << a.value;
    }

    // Names compare exactly: "preset" is not a preset.
    options.clear();
    EXPECT_EQ(KR::ApplyBenchmarkPresets({{"preset", "Low"}}), 1);
    EXPECT_TRUE(options.empty());
    KR::SetBenchmarkOptionAccess({});
}

} // namespace
