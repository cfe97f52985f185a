// Data names that differ in case from the files on disk are still found.

#include <gtest/gtest.h>

#include "Sdk/File/FileSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

class CaseInsensitivePath : public ::testing::Test {
protected:
    CaseInsensitivePath() {
        m_fs.SetBasePath(m_dir.File("base"));
        m_fs.SetSubFolder("Data");
        m_fs.AddBasePath(m_dir.File("extra"));
        m_fs.SetLog(m_log.Log());
        m_dir.Write("base/Data/3d/Level/Level_01/Level_01.pmf", "level");
        m_dir.Write("base/Data/3d/Gui/cell.pmf", "cell");
        m_dir.Write("extra/Data/Config/Game.xml", "<game/>");
        m_dir.Write("base/Data/Mixed/Same.txt", "upper");
        m_dir.Write("base/Data/Mixed/same.txt", "lower");
    }
    ::Test::CTempDir m_dir;
    ::Test::CLogCapture m_log;
    Sdk::CFileSystem m_fs;
};

} // namespace

TEST_F(CaseInsensitivePath, NamesDifferingInCaseAreFound) {
    struct Case {
        const char* name;
        const char* content;  // null: not found
    };
    const Case cases[] = {
        {"3D/Level/Level_01/Level_01.pmf", "level"},
        {"3d/level/level_01/LEVEL_01.PMF", "level"},
        {"3D\\GUI\\Cell.pmf", "cell"},
        {"config/game.XML", "<game/>"},          // found under the extra root
        {"Mixed/Same.txt", "upper"},             // exact spelling wins
        {"Mixed/SAME.txt", "upper"},             // else the first in name order
        {"3D/Level/Level_02/Level_01.pmf", nullptr},
        {"3D/Gui/cell.pmf/more", nullptr},       // a file is not a folder
        {"", nullptr},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(m_fs.ReadFile(c.name, out), c.content != nullptr) << c.name;
        EXPECT_EQ(m_fs.FileExists(c.name), c.content != nullptr) << c.name;
        if (c.content) {
            EXPECT_EQ(out, c.content) << c.name;
        }
    }
    EXPECT_TRUE(m_fs.DirectoryExists("3D/LEVEL"));
    EXPECT_FALSE(m_fs.DirectoryExists("3D/Gui/Cell.pmf"));
    // A complete path is matched the same way.
    EXPECT_TRUE(m_fs.FileExists(m_dir.File("BASE/data/3D/gui/CELL.pmf")));
    EXPECT_NE(m_fs.Open("3D/GUI/CELL.PMF"), nullptr);
}
