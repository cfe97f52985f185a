#include <gtest/gtest.h>

#include "Sdk/File/FileDisk.h"
#include "Sdk/File/FileSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

class FileSystem : public ::testing::Test {
protected:
    FileSystem() {
        m_fs.SetBasePath(m_dir.File("base"));
        m_fs.SetSubFolder("Data");
        m_fs.AddBasePath(m_dir.File("extra"));
        m_fs.SetLog(m_log.Log());
    }
    ::Test::CTempDir m_dir;
    ::Test::CLogCapture m_log;
    Sdk::CFileSystem m_fs;
};

TEST(FileSystemPaths, MakePathAndItsNames) {
    Sdk::CFileSystem fs;
    EXPECT_EQ(fs.GetBasePath(), ".");
    EXPECT_EQ(fs.GetSubFolder(), "data");
    EXPECT_EQ(fs.MakePath("Config/Game.xml"), "./data/Config/Game.xml");
    fs.SetSubFolder("Data");
    fs.SetBasePath("/opt/game/");
    fs.AddBasePath("/home/u/Docs");
    EXPECT_EQ(fs.MakePath("a\\b.xml"), "/opt/game/Data/a/b.xml");
    EXPECT_EQ(fs.MakePath("a.xml", 0), "/home/u/Docs/Data/a.xml");
    EXPECT_EQ(fs.MakePath("a.xml", 5), "/opt/game/Data/a.xml");  // beyond the list: default
    EXPECT_EQ(fs.MakePath("http://host//x"), "http://host//x");
    EXPECT_EQ(fs.MakePath("/abs/file.txt"), "/abs/file.txt");
    EXPECT_EQ(fs.GetRootPath(), "/opt/game/Data");
    EXPECT_EQ(fs.ResolvePath("x"), fs.MakePath("x"));
    EXPECT_EQ(fs.ResolveDataPath("x", 0), fs.MakePath("x", 0));
    EXPECT_EQ(fs.GetFullPath("x"), fs.MakePath("x"));
    std::string out;
    fs.GetFullPath(out, "y", 0);
    EXPECT_EQ(out, "/home/u/Docs/Data/y");
    Sdk::CFileSet& set = fs;
    EXPECT_EQ(set.Resolve("z"), "/opt/game/Data/z");
}

TEST_F(FileSystem, DiskLookupsSearchEveryRoot) {
    m_dir.Write("base/Data/a.txt", "from base");
    m_dir.Write("extra/Data/a.txt", "from extra");
    m_dir.Write("extra/Data/only/b.txt", "b");
    const std::string loose = m_dir.Write("loose.txt", "loose");

    std::string out;
    ASSERT_TRUE(m_fs.ReadFile("a.txt", out));
    EXPECT_EQ(out, "from base");
    ASSERT_TRUE(m_fs.ReadFile("only/b.txt", out));
    EXPECT_EQ(out, "b");
    ASSERT_TRUE(m_fs.ReadFile(loose, out));  // a full path as it is
    EXPECT_EQ(out, "loose");
    ASSERT_TRUE(m_fs.ReadFile(m_fs.MakePath("a.txt"), out));
    EXPECT_EQ(out, "from base");

    EXPECT_TRUE(m_fs.Exists("only/b.txt"));
    EXPECT_TRUE(m_fs.FileExists("a.txt"));
    EXPECT_FALSE(m_fs.FileExists("only"));
    EXPECT_TRUE(m_fs.DirectoryExists("only"));
    EXPECT_FALSE(m_fs.DirectoryExists("a.txt"));
    EXPECT_FALSE(m_fs.Exists("nothing.txt"));
    EXPECT_TRUE(Sdk::FileSystemExists(m_fs, "a.txt"));
    Sdk::CFileSystem::SLookupOptions diskOff;
    diskOff.bDisk = false;
    EXPECT_FALSE(m_fs.Exists("a.txt", &diskOff));
    EXPECT_TRUE(m_log.Lines().empty()) << m_log.All();  // tests never report

    EXPECT_EQ(m_fs.ResolveFolder("only"), m_dir.File("extra") + "/Data/only");
    EXPECT_EQ(m_fs.ResolveFolder("absent"), m_dir.File("base") + "/Data/absent");
}

TEST_F(FileSystem, MissingFileIsReported) {
    std::string out = "stale";
    EXPECT_FALSE(m_fs.ReadFile("missing.xml", out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(m_log.Has("FS COULD NOT LOAD FILE : missing.xml"));
    EXPECT_EQ(m_fs.OpenFile("missing.xml"), nullptr);

    m_log.Clear();
    m_fs.SetLogEnabled(false);
    EXPECT_FALSE(m_fs.ReadFile("missing.xml", out));
    EXPECT_TRUE(m_log.Lines().empty());
}

TEST_F(FileSystem, OpenReadsTheWholeFileAndWritesUnderTheDefaultRoot) {
    m_dir.Write("base/Data/cfg.txt", "k=v\r\nx=y\r\n");
    auto file = m_fs.OpenFile("cfg.txt");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetSize(), 10u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file->GetData())), "k=v\r\nx=y\r\n");

    auto text = m_fs.Open("cfg.txt", Sdk::CFileBase::MODE_READ_TEXT);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text->GetData())), "k=v\nx=y\n");

    {
        auto out = m_fs.Open("News.txt", Sdk::CFileBase::MODE_WRITE_TEXT);
        ASSERT_NE(out, nullptr);
        out->WriteLine("hello");
    }
    EXPECT_EQ(::Test::CTempDir::Read(m_dir.File("base/Data/News.txt")), "hello\n");
}

TEST_F(FileSystem, VariantsFallBackToTheCommonFile) {
    m_dir.Write("base/Data/Psp/menu.xml", "psp");
    m_dir.Write("base/Data/menu.xml", "common");
    m_dir.Write("base/Data/other.xml", "common");
    EXPECT_EQ(m_fs.ResolveVariant("menu.xml", "Psp"), m_dir.File("base") + "/Data/Psp/menu.xml");
    EXPECT_EQ(m_fs.ResolveVariant("other.xml", "Psp"), m_dir.File("base") + "/Data/other.xml");
    EXPECT_EQ(m_fs.ResolveVariant("menu.xml", ""), m_dir.File("base") + "/Data/menu.xml");
}

TEST_F(FileSystem, MountRefusesWithoutMessage) {
    m_dir.Write("base/Data/notes.txt", "x");
    EXPECT_FALSE(m_fs.MountArchive("notes.txt", ""));       // not an archive ending
    EXPECT_FALSE(m_fs.MountArchive("missing.zip", ""));     // no such file
    EXPECT_FALSE(m_fs.CloseArchive("missing.zip"));         // not mounted
    EXPECT_FALSE(m_fs.CloseArchive("notes.txt"));
    EXPECT_FALSE(m_fs.LoadArchive("missing.cat"));
    EXPECT_TRUE(m_log.Lines().empty()) << m_log.All();
}

} // namespace
