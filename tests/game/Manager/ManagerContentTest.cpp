#include "game/Manager/ManagerContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

using KR::CContentEntry;
using KR::CManagerContent;

TEST(ManagerContent, InitBuildsTheRaceListOnceInItsFixedOrder) {
    CManagerContent content;
    ASSERT_TRUE(content.Init("/data", nullptr));
    ASSERT_TRUE(content.Init("/data", nullptr));
    std::vector<CContentEntry> entries;
    content.GetContentList(entries);
    ASSERT_EQ(entries.size(), 23u);
    EXPECT_EQ(entries.front().strKey, "Chaos");
    EXPECT_EQ(entries.front().strIdentifier, "8");
    EXPECT_EQ(entries[19].strKey, "Vampire");
    EXPECT_EQ(entries.back().strKey, "Underworld");
    EXPECT_EQ(std::atoi(entries.back().strIdentifier.c_str()), 22);
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(), [](const CContentEntry& e) { return e.bBase; }), 20);
    std::string extra;
    for (const CContentEntry& e : entries) {
        EXPECT_TRUE(e.bAvailable);
        EXPECT_EQ(e.iKind, 0);
        EXPECT_LE(e.strKey.size(), 32u);
        if (!e.bBase) extra += (extra.empty() ? "" : ",") + e.strIdentifier;
    }
    EXPECT_EQ(extra, "21,23,22");
    EXPECT_EQ(content.GetRootFolder(), "/data");
    EXPECT_TRUE(content.GetScanResults().empty());

    content.Release();
    content.GetContentList(entries);
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(content.GetRootFolder(), "");
}

TEST(ManagerContent, ListFolderListsFoldersAndFiles) {
    CTestTempDir dir;
    std::vector<std::string> folders{"kept"}, files{"kept"};
    EXPECT_TRUE(KR::ListFolder(dir.Str(), &folders, &files, true));
    EXPECT_EQ(folders, std::vector<std::string>{"kept"});
    EXPECT_EQ(files, std::vector<std::string>{"kept"});

    dir.Write("Level_01/Level_01.pmf", "x");
    dir.Write("Level_02/Textures/Grass.dds", "x");
    dir.Write("Level.xml", "x");
    folders.clear();
    files.clear();
    KR::ListFolder(dir.Str(), &folders, nullptr, false);
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(folders, (std::vector<std::string>{dir.Str() + "/Level_01", dir.Str() + "/Level_02"}));

    KR::ListFolder(dir.Str(), nullptr, &files, true);
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{dir.Str() + "/Level.xml", dir.Str() + "/Level_01/Level_01.pmf",
                                               dir.Str() + "/Level_02/Textures/Grass.dds"}));
}

} // namespace
