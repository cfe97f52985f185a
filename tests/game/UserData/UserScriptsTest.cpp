// User scripts, the cache cleaner and the hints of the user data.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileSystem.h"
#include "game/UserData/UserData.h"
#include "tests/support/TempDir.h"
#include "tests/support/UserDataSandbox.h"

namespace {

namespace fs = std::filesystem;

class UserScriptsTest : public ::testing::Test, protected ::Test::CUserDataSandbox {
protected:
    void SetUp() override {
        m_services = Services();
    }

    // One start and stop of the user data; returns the scripts folder.
    void Start(KR::CUserData& userData) {
        userData.SetServices(m_services);
        ASSERT_TRUE(userData.Init(nullptr));
    }

    KR::CUserData::SServices m_services;
};

TEST_F(UserScriptsTest, ScriptsAreWrittenAndKeptWhileTheyHoldEveryMarker) {
    KR::CUserData userData;
    Start(userData);
    const std::string init = userData.GetScriptsPath() + "/Init.lua";
    const std::string shutdown = userData.GetScriptsPath() + "/Shutdown.lua";
    const std::string initText = "\nfunction PreInit()\n\n    BasePreInit()\n    \n"
                                 "    Log(\"User pre-initialization script\")\n\nend\n\n"
                                 "function PostInit()\n\n    Log(\"User post-initialization script\")\n    \n"
                                 "    BasePostInit()\n\nend\n\n";
    EXPECT_EQ(::Test::CTempDir::Read(init), initText);
    EXPECT_EQ(::Test::CTempDir::Read(shutdown), "\nfunction Release()\n\n    Log(\"User shutdown script\")\n    \n    BaseRelease()\n\nend\n\n");

    const struct {
        std::string content;
        bool kept;
    } cases[] = {
        {"-- mine\nfunction PreInit() BasePreInit() end\nfunction PostInit()\n-- BasePostInit\nend\n", true},
        {"function PreInit() BasePreInit() end\nfunction PostInit() end\n", false},
        {"function PreInit() BasePreInit() BasePost\nInit() function PostInit()\n", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        { std::ofstream(init, std::ios::trunc) << c.content; }
        EXPECT_TRUE(userData.CreateUserScripts());
        EXPECT_EQ(::Test::CTempDir::Read(init), c.kept ? c.content : initText);
    }
    userData.Release();
}

TEST_F(UserScriptsTest, TheCacheCleanerIsWrittenOnceAndRemovesTheCachedFolders) {
    KR::CUserData userData;
    Start(userData);
    const std::string cache = userData.GetCachePath();
    const std::string cleaner = cache + "/" + KR::CUserData::kCacheCleanerName;
    ASSERT_TRUE(fs::exists(cleaner));
    const std::string text = ::Test::CTempDir::Read(cleaner);
    EXPECT_EQ(text.rfind("#!/bin/sh\n", 0), 0u);
    size_t count = 0;
    for (size_t at = text.find("rm -rf \"3d\""); at != std::string::npos; at = text.find("rm -rf \"3d\"", at + 1)) ++count;
    EXPECT_EQ(count, 4u);
    EXPECT_NE(text.find("rm -rf \"DB\"\n"), std::string::npos);

    // Kept as the user left it.
    { std::ofstream(cleaner, std::ios::trunc) << "#!/bin/sh\n"; }
    EXPECT_TRUE(userData.CreateUserBatchFiles());
    EXPECT_EQ(::Test::CTempDir::Read(cleaner), "#!/bin/sh\n");
    fs::remove(cleaner);
    EXPECT_TRUE(userData.CreateUserBatchFiles());
    EXPECT_EQ(::Test::CTempDir::Read(cleaner), text);

    // Run from another folder, it cleans only the cache's own folders.
    fs::create_directories(fs::path(cache) / "3d/Skin/Team/x");
    fs::create_directories(fs::path(cache) / "DB/y");
    ::Test::CTempDir elsewhere;
    fs::create_directories(elsewhere.Path() / "3d");
    fs::create_directories(elsewhere.Path() / "DB");
    const std::string command = "cd '" + elsewhere.Str() + "' && '" + cleaner + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_FALSE(fs::exists(fs::path(cache) / "3d"));
    EXPECT_FALSE(fs::exists(fs::path(cache) / "DB"));
    EXPECT_TRUE(fs::exists(cleaner));
    EXPECT_TRUE(fs::exists(elsewhere.Path() / "3d"));
    EXPECT_TRUE(fs::exists(elsewhere.Path() / "DB"));
    userData.Release();
}

TEST_F(UserScriptsTest, HintsAreOnUntilSetAndSurviveARestart) {
    {
        KR::CUserData userData;
        userData.SetHint("ActivePause", false);  // no hints yet: lost
        Start(userData);
        EXPECT_TRUE(userData.IsHintEnabled("ActivePause"));
        userData.SetHint("ActivePause", false);
        EXPECT_FALSE(userData.IsHintEnabled("activepause"));
        userData.Release();
    }
    {
        KR::CUserData userData;
        Start(userData);
        EXPECT_FALSE(userData.IsHintEnabled("ActivePause"));
        EXPECT_TRUE(userData.IsHintEnabled("Other"));
        const std::string hints = userData.GetCachePath() + "/Hints.xml";
        userData.Release();
        // Text values read through their integer value; a broken file gives an empty set.
        { std::ofstream(hints, std::ios::trunc) << "<Hints.xml><ActivePause>true</ActivePause></Hints.xml>"; }
        KR::CUserData second;
        Start(second);
        EXPECT_FALSE(second.IsHintEnabled("ActivePause"));
        second.Release();
        { std::ofstream(hints, std::ios::trunc) << "<Hints.xml><Active"; }
        KR::CUserData third;
        Start(third);
        EXPECT_TRUE(third.IsHintEnabled("ActivePause"));
        third.Release();
    }
}

} // namespace
