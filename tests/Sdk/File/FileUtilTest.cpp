#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Sdk/File/FileUtil.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

class FileUtil : public ::testing::Test {
protected:
    ::Test::CTempDir m_dir;
    ::Test::CLogCapture m_log;
};

TEST_F(FileUtil, ExistsAndDirectoryTests) {
    const std::string file = m_dir.Write("a.txt", "hello");
    EXPECT_TRUE(Sdk::FileExists(file));
    EXPECT_TRUE(Sdk::FileExists(m_dir.Str()));  // a folder counts
    EXPECT_FALSE(Sdk::FileExists(m_dir.File("missing")));
    EXPECT_FALSE(Sdk::FileExists(file + "/below"));  // a file where a folder is expected
    EXPECT_FALSE(Sdk::FileExists(""));

    EXPECT_TRUE(Sdk::IsDirectory(m_dir.Str()));
    EXPECT_FALSE(Sdk::IsDirectory(file));
    EXPECT_FALSE(Sdk::IsDirectory(m_dir.File("missing")));
    EXPECT_TRUE(m_log.Lines().empty()) << m_log.All();  // not-found is silent
}

TEST_F(FileUtil, ReadWholeFileGivesEveryByteOrFails) {
    std::string bytes(200 * 1024, 'x');  // more than one read chunk
    bytes[10] = '\0';
    bytes[bytes.size() - 1] = '\r';
    const struct {
        std::string path;
        bool ok;
        std::string content;
    } cases[] = {
        {m_dir.Write("big.bin", bytes), true, bytes},
        {m_dir.Write("empty.txt", ""), true, ""},
        {m_dir.File("missing.txt"), false, ""},
        {m_dir.Str(), false, ""},  // a folder opens but cannot be read
    };
    for (const auto& c : cases) {
        std::string out = "old";
        EXPECT_EQ(Sdk::ReadWholeFile(c.path, out), c.ok) << c.path;
        EXPECT_TRUE(out == c.content) << c.path;
        EXPECT_TRUE(Sdk::ReadWholeFile(c.path) == c.content) << c.path;
    }
    EXPECT_TRUE(m_log.Lines().empty()) << m_log.All();  // the callers report

    std::FILE* file = std::fopen(m_dir.Write("rest.txt", "head;rest").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fgetc(file), 'h');
    std::string rest;
    EXPECT_TRUE(Sdk::ReadWholeFile(file, rest));
    EXPECT_EQ(rest, "ead;rest");
    std::fclose(file);
    EXPECT_FALSE(Sdk::ReadWholeFile(static_cast<std::FILE*>(nullptr), rest));
}

TEST_F(FileUtil, WriteWholeFileCreatesOrTruncates) {
    const std::string file = m_dir.Write("w.txt", "a much longer old content");
    EXPECT_TRUE(Sdk::WriteWholeFile(file, std::string("new\0!", 5)));
    EXPECT_EQ(Sdk::ReadWholeFile(file), std::string("new\0!", 5));
    EXPECT_TRUE(Sdk::WriteWholeFile(file, ""));
    EXPECT_EQ(Sdk::GetFileSize(file), 0u);
    EXPECT_FALSE(Sdk::WriteWholeFile(m_dir.File("missing/w.txt"), "x"));  // no folder
    EXPECT_FALSE(Sdk::WriteWholeFile(m_dir.Str(), "x"));                  // a folder
    EXPECT_TRUE(m_log.Lines().empty()) << m_log.All();
}

TEST_F(FileUtil, SizeAndWriteTime) {
    const std::string file = m_dir.Write("a.bin", std::string(1234, 'x'));
    EXPECT_EQ(Sdk::GetFileSize(file), 1234u);

    EXPECT_EQ(Sdk::GetFileSize(m_dir.File("missing")), 0u);
    EXPECT_TRUE(m_log.Has("GetFileSize: " + m_dir.File("missing")));
    EXPECT_EQ(Sdk::GetFileSize(m_dir.Str()), 0u);
    EXPECT_TRUE(m_log.Has("GetFileSize - invalid: is a directory: " + m_dir.Str()));

    // Whole seconds since 1970.
    struct timespec times[2] = {{1700000000, 0}, {1700000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    EXPECT_EQ(Sdk::GetLastWriteTime(file), 1700000000u);
    EXPECT_EQ(Sdk::GetLastWriteTime(m_dir.File("missing")), 0u);
    EXPECT_TRUE(m_log.Has("GetLastWriteTime: " + m_dir.File("missing")));

    int year = 0, month = 0, day = 0, hour = -1, minute = -1, second = -1;
    ASSERT_TRUE(Sdk::FileTimeToLocalDate(1700000000, &year, &month, &day, &hour, &minute, &second));
    const std::time_t t = 1700000000;
    std::tm local {};
    localtime_r(&t, &local);
    EXPECT_EQ(year, local.tm_year + 1900);
    EXPECT_EQ(month, local.tm_mon + 1);
    EXPECT_EQ(day, local.tm_mday);
    EXPECT_EQ(hour, local.tm_hour);
    EXPECT_EQ(second, 20);
    EXPECT_TRUE(Sdk::FileTimeToLocalDate(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
}

TEST_F(FileUtil, CopyFlagMeansFailIfTargetExists) {
    const std::string source = m_dir.Write("src.txt", "new");
    const std::string target = m_dir.Write("dst.txt", "old");

    EXPECT_FALSE(Sdk::CopyFileChecked(m_dir.File("missing"), target, false));
    EXPECT_EQ(::Test::CTempDir::Read(target), "old");

    EXPECT_FALSE(Sdk::CopyFileChecked(source, target, Sdk::COPY_FAIL_IF_EXISTS));
    EXPECT_EQ(::Test::CTempDir::Read(target), "old");

    EXPECT_TRUE(Sdk::CopyFileChecked(source, target, Sdk::COPY_REPLACE_EXISTING));
    EXPECT_EQ(::Test::CTempDir::Read(target), "new");

    EXPECT_TRUE(Sdk::CopyFileChecked(source, m_dir.File("fresh.txt"), true));
    EXPECT_EQ(::Test::CTempDir::Read(m_dir.File("fresh.txt")), "new");
    EXPECT_TRUE(m_log.Lines().empty()) << m_log.All();

    const std::string nowhere = m_dir.File("no/such/folder/x.txt");
    EXPECT_FALSE(Sdk::CopyFileChecked(source, nowhere, false));
    EXPECT_TRUE(m_log.Has("Copy from \"" + source + "\" to \"" + nowhere + "\" : ")) << m_log.All();
}

TEST_F(FileUtil, RenameRefusesAnExistingTarget) {
    const std::string from = m_dir.Write("from.txt", "1");
    const std::string to = m_dir.Write("to.txt", "2");
    EXPECT_FALSE(Sdk::RenameFile(from, to));
    EXPECT_TRUE(m_log.Has("Rename: \"" + from + "\" to \"" + to + "\" : ")) << m_log.All();
    EXPECT_EQ(::Test::CTempDir::Read(to), "2");

    const std::string moved = m_dir.File("moved.txt");
    EXPECT_TRUE(Sdk::RenameFile(from, moved));
    EXPECT_FALSE(Sdk::FileExists(from));
    EXPECT_EQ(::Test::CTempDir::Read(moved), "1");

    m_log.Clear();
    EXPECT_FALSE(Sdk::RenameFile(m_dir.File("missing"), m_dir.File("other")));
    EXPECT_TRUE(m_log.Has("Rename: ")) << m_log.All();
}

TEST_F(FileUtil, CreateFolderFamily) {
    // name, creator, result on a fresh nested path, result when it exists
    struct SCase {
        const char* name;
        bool (*create)(const std::string&);
        bool existingResult;
    };
    const SCase cases[] = {
        {"CreateDirectory", &Sdk::CreateDirectory, false},
        {"CreateDirRecursive", &Sdk::CreateDirRecursive, false},
        {"CreateDir", &Sdk::CreateDir, false},
        {"CreateDirectories", &Sdk::CreateDirectories, true},
    };
    for (const SCase& c : cases) {
        const std::string path = m_dir.File(std::string(c.name) + "/a/b/c");
        EXPECT_TRUE(c.create(path)) << c.name;
        EXPECT_TRUE(Sdk::IsDirectory(path)) << c.name;
        EXPECT_EQ(c.create(path), c.existingResult) << c.name;
        EXPECT_EQ(c.create(path + "/"), c.existingResult) << c.name;
        EXPECT_FALSE(c.create("")) << c.name;

        m_log.Clear();
        const std::string file = m_dir.Write(std::string(c.name) + "/file", "x");
        EXPECT_FALSE(c.create(file)) << c.name;
        EXPECT_TRUE(m_log.Has("CreateDir - path exists and is not a directory: " + file)) << c.name;
        EXPECT_FALSE(c.create(file + "/below")) << c.name;
    }
}

TEST_F(FileUtil, RemoveFamily) {
    for (auto remove : {&Sdk::RemovePath, &Sdk::RemoveFile}) {
        m_log.Clear();
        const std::string file = m_dir.Write("f.txt", "x");
        EXPECT_TRUE(remove(file));
        EXPECT_FALSE(Sdk::FileExists(file));
        EXPECT_FALSE(remove(file));  // missing: false, silent
        EXPECT_TRUE(m_log.Lines().empty()) << m_log.All();

        const std::string folder = m_dir.File("empty");
        ASSERT_TRUE(Sdk::CreateDirectory(folder));
        EXPECT_TRUE(remove(folder));
        EXPECT_FALSE(Sdk::FileExists(folder));

        m_dir.Write("full/x.txt", "x");
        EXPECT_FALSE(remove(m_dir.File("full")));
        EXPECT_TRUE(m_log.Has("Remove" + m_dir.File("full") + " : ")) << m_log.All();
        fs::remove_all(m_dir.File("full"));
    }
}

TEST_F(FileUtil, RemoveAllTakesChildrenFirstAndNeverFollowsLinks) {
    const std::string keep = m_dir.Write("keep/precious.txt", "x");
    m_dir.Write("tree/a/b/c.txt", "x");
    m_dir.Write("tree/.hidden", "x");
    fs::create_directory_symlink(m_dir.File("keep"), m_dir.File("tree/a/link"));
    EXPECT_TRUE(Sdk::RemoveAll(m_dir.File("tree")));
    EXPECT_FALSE(Sdk::FileExists(m_dir.File("tree")));
    EXPECT_TRUE(Sdk::FileExists(keep));
    EXPECT_FALSE(Sdk::RemoveAll(m_dir.File("tree")));

    const std::string single = m_dir.Write("single.txt", "x");
    EXPECT_TRUE(Sdk::RemoveAll(single));
    EXPECT_FALSE(Sdk::FileExists(single));
}

TEST_F(FileUtil, DirectoryListing) {
    m_dir.Write("list/b.txt", "x");
    m_dir.Write("list/a.txt", "x");
    m_dir.Write("list/.hidden", "x");
    m_dir.Write("list/Sub/inner.txt", "x");
    const std::string folder = m_dir.File("list");

    Sdk::CDirectoryIterator names(folder);
    std::vector<std::string> listed;
    std::string name;
    while (names.Next(name)) listed.push_back(name);
    EXPECT_EQ(listed, (std::vector<std::string>{"Sub", "a.txt", "b.txt"}));
    EXPECT_TRUE(names.IsEnd());
    EXPECT_FALSE(names.Next(name));

    Sdk::CDirectoryIterator kinds(folder);
    Sdk::CDirectoryIterator::SEntry entry;
    ASSERT_TRUE(kinds.Next(entry));
    EXPECT_EQ(entry.strName, "Sub");
    EXPECT_TRUE(entry.bDirectory);
    ASSERT_TRUE(kinds.Next(entry));
    EXPECT_FALSE(entry.bDirectory);

    Sdk::CDirectoryIterator paths(folder + "/");
    std::string path;
    ASSERT_TRUE(paths.NextPath(path));
    EXPECT_EQ(path, folder + "/Sub");

    EXPECT_EQ(Sdk::ListFiles(folder),
              (std::vector<std::string>{folder + "/Sub", folder + "/a.txt", folder + "/b.txt"}));
    EXPECT_TRUE(m_log.Lines().empty()) << m_log.All();

    Sdk::CDirectoryIterator missing(m_dir.File("nope"));
    EXPECT_TRUE(missing.IsEnd());
    EXPECT_FALSE(static_cast<bool>(missing));
    EXPECT_TRUE(Sdk::ListFiles(m_dir.File("nope")).empty());
    EXPECT_TRUE(m_log.Has("Could not find first file in " + m_dir.File("nope")));
}

TEST_F(FileUtil, ErrorCollectorReceivesFileErrorsWhileInstalled) {
    EXPECT_EQ(Sdk::CFileErrorCollector::GetInstance(), nullptr);
    {
        Sdk::CFileErrorCollector outer;
        {
            Sdk::CFileErrorCollector inner;
            EXPECT_EQ(Sdk::CFileErrorCollector::GetInstance(), &inner);
            Sdk::GetFileSize(m_dir.File("missing"));
            EXPECT_EQ(inner.GetCount(), 1u);
            EXPECT_EQ(inner.GetErrors()[0].rfind("GetFileSize: ", 0), 0u);
            inner.Clear();
            EXPECT_EQ(inner.GetCount(), 0u);
        }
        EXPECT_EQ(Sdk::CFileErrorCollector::GetInstance(), &outer);
        EXPECT_EQ(outer.GetCount(), 0u);
    }
    EXPECT_EQ(Sdk::CFileErrorCollector::GetInstance(), nullptr);
}

} // namespace
