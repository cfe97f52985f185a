#include <gtest/gtest.h>

#include "Sdk/File/PathName.h"

using Sdk::CPathName;

namespace {

struct SCase {
    const char* in;
    const char* out;
};

TEST(PathName, NormalizeTable) {
    const SCase cases[] = {
        {"", ""},
        {"a/b/c.txt", "a/b/c.txt"},
        {"a\\b\\c.txt", "a/b/c.txt"},
        {"a//b///c", "a/b/c"},
        {"a/b/", "a/b"},
        {"/", "/"},
        {"/usr//lib/", "/usr/lib"},
        {"//server/share\\x", "//server/share/x"},
        {"\\\\server\\share", "//server/share"},
        {"C:\\Games\\Data", "C:/Games/Data"},
        {"./data/x.xml", "./data/x.xml"},
        {"a/./b", "a/b"},
        {".", "."},
        {"./", "."},
        {"a/../b", "b"},
        {"a/b/../../c", "c"},
        {"a/..", "."},
        {"../a", "../a"},
        {"../../a/../b", "../../b"},
        {"/../a", "/a"},
        {"3D/Level/Level_07", "3D/Level/Level_07"},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(CPathName::Normalize(std::string(c.in)), c.out) << c.in;
        EXPECT_EQ(CPathName::NormalizeCStr(c.in), c.out) << c.in;
        std::string out = "junk";
        CPathName::Normalize(out, c.in);
        EXPECT_EQ(out, c.out) << c.in;
    }
    EXPECT_EQ(CPathName::NormalizeCStr(nullptr), "");
    EXPECT_TRUE(CPathName("").IsEmpty());
    EXPECT_EQ(CPathName("x\\y/").Get(), "x/y");
}

TEST(PathName, NameCheckRunsOnEveryComponent) {
    struct SUpper : Sdk::CPathNameCheck {
        bool Check(std::string& c) const override {
            if (c == "skip") return false;
            for (char& ch : c) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            return true;
        }
    } upper;
    CPathName::SetNameCheck(&upper);
    const std::string result = CPathName::Normalize("/a/skip/b.txt");
    CPathName::InstallDefaultNameCheck();
    EXPECT_EQ(result, "/A/B.TXT");
    EXPECT_EQ(CPathName::Normalize("/a/skip/b.txt"), "/a/skip/b.txt");
}

TEST(PathName, JoinForms) {
    EXPECT_EQ(CPathName::Join("3D/Level", "Level_07"), "3D/Level/Level_07");
    EXPECT_EQ(CPathName::Join("a/", "/b\\c"), "a/b/c");
    EXPECT_EQ(CPathName::Join("", "x.txt"), "x.txt");
    EXPECT_EQ(CPathName::Join("dir", ""), "dir");
    EXPECT_EQ(CPathName::Join("/root", "x"), "/root/x");
    EXPECT_EQ(CPathName::JoinNameFolder("x.txt", "dir"), "dir/x.txt");
    EXPECT_EQ(CPathName::ToPathString("a", "../b"), "b");
    CPathName p("Data");
    p.Append("Config").Append("Game.xml");
    EXPECT_EQ(p.Get(), "Data/Config/Game.xml");
}

struct SPartsCase {
    const char* path;
    const char* fileName;
    const char* baseName;
    const char* extension;
    const char* withoutExtension;
    const char* directory;
};

TEST(PathName, PartsTable) {
    const SPartsCase cases[] = {
        {"a/b/c.tar.gz", "c.tar.gz", "c.tar", ".gz", "a/b/c.tar", "a/b"},
        {"a\\b\\c.txt", "c.txt", "c", ".txt", "a\\b\\c", "a\\b"},
        {"file", "file", "file", "", "file", ""},
        {"dir.d/file", "file", "file", "", "dir.d/file", "dir.d"},
        {"/top.xml", "top.xml", "top", ".xml", "/top", "/"},
        {"a/.hidden", ".hidden", "", ".hidden", "a/", "a"},
        {"", "", "", "", "", ""},
    };
    for (const SPartsCase& c : cases) {
        EXPECT_EQ(CPathName::GetFileName(c.path), c.fileName) << c.path;
        EXPECT_EQ(CPathName::GetBaseName(c.path), c.baseName) << c.path;
        EXPECT_EQ(CPathName::GetBaseNameCopy(c.path), c.baseName) << c.path;
        EXPECT_EQ(CPathName::GetExtension(c.path), c.extension) << c.path;
        EXPECT_EQ(CPathName::GetExtensionCopy(c.path), c.extension) << c.path;
        EXPECT_EQ(CPathName::GetPathWithoutExtension(c.path), c.withoutExtension) << c.path;
        EXPECT_EQ(CPathName::GetDirectory(c.path), c.directory) << c.path;
        EXPECT_EQ(CPathName::GetParentPath(c.path), c.directory) << c.path;
        EXPECT_EQ(CPathName::HasParentPath(c.path), std::string(c.directory) != "") << c.path;
    }
    EXPECT_EQ(CPathName::ChangeExtension("a.b/model.x", ".dds"), "a.b/model.dds");
    EXPECT_EQ(CPathName::ChangeExtension("a/model", "dds"), "a/model.dds");
    EXPECT_EQ(CPathName::ChangeExtension("a/model.x", ""), "a/model");
}

TEST(PathName, Components) {
    EXPECT_EQ(CPathName::GetTopComponent("a/b/c"), "a");
    EXPECT_EQ(CPathName::GetTopComponent("/a/b"), "/");
    EXPECT_EQ(CPathName::GetTopComponent("//srv/a"), "//");
    EXPECT_EQ(CPathName::GetTopComponent("C:/a"), "C:");
    EXPECT_EQ(CPathName::GetFirstComponent("Gui/Layouts/x.layout"), "Gui");
    EXPECT_EQ(CPathName::GetPathAfterFirst("Gui/Layouts/x.layout"), "Layouts/x.layout");
    EXPECT_EQ(CPathName::GetPathAfterFirst("single"), "");
    EXPECT_EQ(CPathName::GetFirstElement("pak:textures/a.dds"), "pak");
    EXPECT_EQ(CPathName::GetFirstElement("a/b:c"), "a");
}

TEST(PathName, IsCompleteTable) {
    const std::pair<const char*, bool> cases[] = {
        {"C:/x", true},  {"c:\\x", true}, {"C:", true},  {"//srv/x", true}, {"/home/x", true},
        {"C:x", false},  {"a/b", false},  {"", false},   {"./a", false},    {"1:/x", false},
    };
    for (const auto& [path, complete] : cases) EXPECT_EQ(CPathName::IsComplete(path), complete) << path;
}

TEST(PathName, PathOrder) {
    // Component by component, byte texts, a proper prefix first.
    EXPECT_LT(CPathName::Compare("a/b", "a/c"), 0);
    EXPECT_LT(CPathName::Compare("a", "a/b"), 0);
    EXPECT_GT(CPathName::Compare("a/b", "a"), 0);
    // Components, not whole texts: "a/z" orders before "a.b" although "/" > ".".
    EXPECT_LT(CPathName::Compare("a/z", "a.b"), 0);
    EXPECT_LT(CPathName::Compare("B", "a"), 0);  // bytes, not letters
    EXPECT_EQ(CPathName::Compare("a\\b/", "a//b"), 0);
    // A leading "//" is its own root component.
    EXPECT_NE(CPathName::Compare("//a/b", "/a/b"), 0);

    EXPECT_FALSE(CPathName::IsDifferent("x/y", "x\\y"));
    EXPECT_TRUE(CPathName::IsDifferent("x/y", "X/y"));
    EXPECT_TRUE(CPathName::IsDifferent("x", "x/y"));
    EXPECT_TRUE(CPathName("a/b") < CPathName("a/c"));
    EXPECT_TRUE(CPathName("a\\b") == CPathName("a/b"));
}

struct SRelativeCase {
    const char* path;
    const char* base;
    const char* relativePath;  // Sdk::MakeRelativePath
    const char* relative;      // CPathName::MakeRelative
};

TEST(PathName, RelativeTable) {
    const SRelativeCase cases[] = {
        {"C:/Docs/Game/Saves/a.db", "C:/Docs/Game", "Saves/a.db", "Saves/a.db"},
        {"C:/docs/game/Saves/a.db", "c:/Docs/Game", "Saves/a.db", "Saves/a.db"},
        {"/home/u/Game/x.txt", "/home/u/Other/Deep", "../../Game/x.txt", "Game/x.txt"},
        {"a/b", "a/b", "", ""},
        {"a/b", "c", "../a/b", "a/b"},
        {"/x/y", "C:/x", "/x/y", "/x/y"},
    };
    for (const SRelativeCase& c : cases) {
        EXPECT_EQ(Sdk::MakeRelativePath(c.path, c.base), c.relativePath) << c.path << " | " << c.base;
        EXPECT_EQ(CPathName::MakeRelativeTo(c.path, c.base), c.relativePath) << c.path << " | " << c.base;
        EXPECT_EQ(CPathName::MakeRelative(c.path, c.base), c.relative) << c.path << " | " << c.base;
    }
}

} // namespace
