#include "platform/Folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/platform/PlatformTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

TEST(Folders, DocumentsFolderPrecedence) {
    CTestTempDir temp;
    const std::string user = temp.Str() + "/user";
    const std::string data = temp.Str() + "/data";
    const std::string home = temp.Str() + "/home";
    const std::string bareHome = temp.Str() + "/bare";
    std::filesystem::create_directories(user);
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(home + "/.local/share");
    std::filesystem::create_directories(bareHome);
    const std::string missing = temp.Str() + "/missing";
    using Opt = std::optional<std::string>;

    struct Row {
        const char* what;
        Opt userDir;
        Opt dataHome;
        std::string home;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"override folder wins", user, data, home, user},
        {"override trailing slashes removed", user + "//", data, home, user},
        {"missing override is passed over", missing, data, home, data},
        {"empty override is passed over", std::string(), data, home, data},
        {"data home", std::nullopt, data + "/", home, data},
        {"missing data home gives the default", std::nullopt, missing, home, "/fallback"},
        {"relative data home is ignored", std::nullopt, std::string("relative"), home, home + "/.local/share"},
        {"home's share folder", std::nullopt, std::nullopt, home, home + "/.local/share"},
        {"no share folder gives the default", std::nullopt, std::nullopt, bareHome, "/fallback"},
        {"root stays root", std::string("/"), data, home, "/"},
    };
    for (const Row& row : rows) {
        CScopedEnv a("KRUNBALL_USER_DIR", row.userDir);
        CScopedEnv b("XDG_DATA_HOME", row.dataHome);
        CScopedEnv c("HOME", row.home);
        EXPECT_EQ(Platform::GetDocumentsFolder("/fallback/"), row.expected) << row.what;
    }
}

TEST(Folders, ConfigFolder) {
    CScopedEnv home("HOME", "/home/player/");
    {
        CScopedEnv config("XDG_CONFIG_HOME", "/etc/player-config/");
        EXPECT_EQ(Platform::GetConfigFolder(), "/etc/player-config");
    }
    {
        CScopedEnv config("XDG_CONFIG_HOME", "relative");
        EXPECT_EQ(Platform::GetConfigFolder(), "/home/player/.config");
    }
    CScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(Platform::GetConfigFolder(), "/home/player/.config");
}

TEST(Folders, ModuleFileNameIsThisProgram) {
    const std::string file = Platform::GetModuleFileName();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file[0], '/');
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_EQ(std::filesystem::path(file).filename(), "test_platform");
    EXPECT_EQ(Platform::GetModuleFolder(), std::filesystem::path(file).parent_path().string());
}

} // namespace
