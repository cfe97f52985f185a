#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/PlatformTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

const std::string kLanguage = "Software\\Zelwright\\KrunballEvergild\\Language";
const std::string kGameDir = "Software\\Zelwright\\KrunballEvergild\\GameDir";

std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
}

TEST(Registry, RoundTripInTheUserConfigFolder) {
    CTestTempDir temp;
    CScopedEnv config("XDG_CONFIG_HOME", temp.Str());

    Platform::CRegistry registry;
    EXPECT_EQ(registry.GetSettingsFile(kLanguage), temp.Str() + "/Zelwright/KrunballEvergild/registry.ini");

    std::string value = "stale";
    EXPECT_FALSE(registry.Read(kLanguage, value));
    EXPECT_EQ(value, "");

    ASSERT_TRUE(registry.Write(kLanguage, "english"));
    ASSERT_TRUE(registry.Write(kGameDir, "/opt/krunball"));
    ASSERT_TRUE(registry.Write(kLanguage, "german")); // replaces, keeps GameDir

    Platform::CRegistry again;
    ASSERT_TRUE(again.Read(kLanguage, value));
    EXPECT_EQ(value, "german");
    // Value names compare without case, as registry names do.
    ASSERT_TRUE(again.Read("Software\\Zelwright\\KrunballEvergild\\LANGUAGE", value));
    EXPECT_EQ(value, "german");
    ASSERT_TRUE(again.Read(kGameDir, value));
    EXPECT_EQ(value, "/opt/krunball");

    // Another code name is another key, in its own file.
    EXPECT_FALSE(again.Read("Software\\Zelwright\\OtherGame\\Language", value));

    // The write went through a temporary file that is gone afterwards.
    EXPECT_EQ(FolderEntries(temp.Path() / "Zelwright" / "KrunballEvergild"), std::vector<std::string>{"registry.ini"});
}

TEST(Registry, ValuesAndNamesWithSpecialCharactersSurvive) {
    CTestTempDir temp;
    Platform::CRegistry registry(temp.Str());
    const std::string key = "Software\\Zelwright\\KrunballEvergild\\";
    const std::vector<std::pair<std::string, std::string>> values = {
        {"Equals", "a=b==c"},
        {"Lines", "first\nsecond\r\nthird\n"},
        {"Backslashes", "C:\\Games\\Krunball\\"},
        {"Escapes", "\\n is not a line break, \\= is not an equals"},
        {"Hash", "#not a comment"},
        {"Blanks", "  spaced  "},
        {"Empty", ""},
        {"Zero", std::string("a\0b", 3)},
        {"Utf8", "\xC3\x9C" "ber \xE2\x82\xAC"},
        {"name=with#odd\\chars", "value"},
        {"#Comment", "looks like one"},
        {"", "default value"},
    };
    for (const auto& [name, value] : values) ASSERT_TRUE(registry.Write(key + name, value)) << name;

    Platform::CRegistry reader(temp.Str());
    for (const auto& [name, value] : values) {
        std::string read;
        std::string error;
        ASSERT_TRUE(reader.Read(key + name, read, &error)) << name;
        EXPECT_EQ(read, value) << name;
        EXPECT_EQ(error, "") << name;
    }
}

TEST(Registry, CorruptFileReadsAsEmptyAndIsRepairedByWrite) {
    CTestTempDir temp;
    Platform::CRegistry registry(temp.Str());
    temp.Write("Zelwright/KrunballEvergild/registry.ini",
               std::string("\x7F" "ELF\0\0\x01\xFF garbage\n", 15) + "no equals sign\n" + "Language\\q=bad escape\n" +
                   "Language=dangling\\\n" + std::string("Lang\0uage=raw zero\n", 19) + "[section]\n");

    std::string value;
    std::string error;
    EXPECT_FALSE(registry.Read(kLanguage, value, &error));
    EXPECT_EQ(value, "");
    EXPECT_NE(error.find("malformed"), std::string::npos) << error;

    // Sound lines among the junk are still read.
    temp.Write("Zelwright/KrunballEvergild/registry.ini", "junk\n\\\nGameDir=/games\n");
    EXPECT_TRUE(registry.Read(kGameDir, value));
    EXPECT_EQ(value, "/games");

    // A write keeps the sound lines and drops the junk.
    ASSERT_TRUE(registry.Write(kLanguage, "french"));
    error.clear();
    EXPECT_TRUE(registry.Read(kLanguage, value, &error));
    EXPECT_EQ(value, "french");
    EXPECT_EQ(error, "");
    EXPECT_TRUE(registry.Read(kGameDir, value));
    EXPECT_EQ(value, "/games");

    // A file far too large to be a settings file is ignored whole.
    temp.Write("Zelwright/KrunballEvergild/registry.ini", "Language=x\n" + std::string(2 * 1024 * 1024, '#'));
    EXPECT_FALSE(registry.Read(kLanguage, value, &error));
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
}

TEST(Registry, InvalidPathsAreRefusedWithoutTouchingTheDisk) {
    CTestTempDir temp;
    Platform::CRegistry registry((temp.Path() / "root").string());
    const std::vector<std::string> paths = {
        "Language",                            // no key
        "Software\\Language",                  // no key below "Software"
        "\\Language",                          // empty key component
        "Software\\\\KrunballEvergild\\Name",  // empty key component
        "Software\\..\\Escape\\Name",          // parent folder
        "Software\\.\\Name",                   // current folder
        "Software\\a/../../b\\Name",           // slash inside a component
        "",
    };
    for (const std::string& path : paths) {
        std::string error;
        std::string value;
        EXPECT_EQ(registry.GetSettingsFile(path), "") << path;
        EXPECT_FALSE(registry.Write(path, "x", &error)) << path;
        EXPECT_NE(error, "") << path;
        EXPECT_FALSE(registry.Read(path, value)) << path;
    }
    EXPECT_TRUE(std::filesystem::is_empty(temp.Path()));
}

TEST(Registry, UnreadableSettingsFileIsNotOverwritten) {
    CTestTempDir temp;
    Platform::CRegistry registry(temp.Str());
    // A folder where the file should be.
    std::filesystem::create_directories(registry.GetSettingsFile(kLanguage));
    std::string error;
    std::string value;
    EXPECT_FALSE(registry.Write(kLanguage, "english", &error));
    EXPECT_NE(error, "");
    EXPECT_FALSE(registry.Read(kLanguage, value));
    EXPECT_TRUE(std::filesystem::is_directory(registry.GetSettingsFile(kLanguage)));
}

} // namespace
