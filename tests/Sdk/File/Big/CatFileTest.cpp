#include <gtest/gtest.h>

#include <fstream>

#include "Sdk/File/Big/CatFile.h"
#include "tests/Sdk/File/Big/ArchiveFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

uint32_t U32At(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return v;
}

class CatFile : public ::testing::Test {
protected:
    ::Test::CTempDir m_dir;
    ::Test::CLogCapture m_log;
};

TEST_F(CatFile, LayoutIsLittleEndianHeaderTableThenData) {
    const std::string path = m_dir.File("two.cat");
    ASSERT_TRUE(Sdk::WriteCatArchive(path, {{"a.txt", "AAA"}, {"dir/b.bin", "BB"}}, m_log.Log()));
    const std::string bytes = ::Test::CTempDir::Read(path);

    const size_t tableSize = (2 + 5 + 12) + (2 + 9 + 12);
    ASSERT_EQ(bytes.size(), 18 + tableSize + 5);
    EXPECT_EQ(bytes.substr(0, 6), "KRCAT1");
    EXPECT_EQ(U32At(bytes, 6), 2u);
    EXPECT_EQ(U32At(bytes, 10), tableSize);
    EXPECT_EQ(U32At(bytes, 14), Fixture::Crc32(bytes.substr(18, tableSize)));
    // First entry: name length, name, offset, size, CRC.
    EXPECT_EQ(static_cast<uint8_t>(bytes[18]), 5);
    EXPECT_EQ(bytes.substr(20, 5), "a.txt");
    EXPECT_EQ(U32At(bytes, 25), 18 + tableSize);
    EXPECT_EQ(U32At(bytes, 29), 3u);
    EXPECT_EQ(U32At(bytes, 33), Fixture::Crc32("AAA"));
    EXPECT_EQ(bytes.substr(18 + tableSize), "AAABB");
}

TEST_F(CatFile, WriterRefusesBadNames) {
    const std::string path = m_dir.File("bad.cat");
    const std::vector<std::vector<Sdk::SCatFile>> cases = {
        {{"", "x"}},
        {{"../up.txt", "x"}},
        {{"/abs.txt", "x"}},
        {{"a\\b.txt", "x"}},
        {{"a//b.txt", "x"}},
        {{"same.txt", "1"}, {"SAME.txt", "2"}},
    };
    for (const auto& files : cases) {
        m_log.Clear();
        EXPECT_FALSE(Sdk::WriteCatArchive(path, files, m_log.Log())) << files[0].strName;
        EXPECT_TRUE(m_log.Has("Could not write archive " + path)) << files[0].strName;
        EXPECT_FALSE(std::ifstream(path).good());
    }
    EXPECT_FALSE(Sdk::WriteCatArchive(m_dir.File("no/such/folder/x.cat"), {{"a", "b"}}, m_log.Log()));
    // No files at all is a valid, empty archive.
    ASSERT_TRUE(Sdk::WriteCatArchive(path, {}, m_log.Log()));
    auto reader = Sdk::CBigFile::OpenArchive(path, m_log.Log());
    ASSERT_NE(reader, nullptr);
    EXPECT_TRUE(reader->GetEntries().empty());
}

TEST_F(CatFile, DamagedDataIsAReportedCrcMismatch) {
    const std::string path = m_dir.File("crc.cat");
    ASSERT_TRUE(Sdk::WriteCatArchive(path, {{"a.txt", "hello"}}, m_log.Log()));
    std::string bytes = ::Test::CTempDir::Read(path);
    bytes.back() = 'X';
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    auto reader = Sdk::CBigFile::OpenArchive(path, m_log.Log());
    ASSERT_NE(reader, nullptr);
    std::string out;
    EXPECT_FALSE(reader->ReadFile("a.txt", out, m_log.Log()));
    EXPECT_TRUE(m_log.Has("Could not read a.txt from archive " + path + " : CRC mismatch")) << m_log.All();
}

TEST_F(CatFile, OffsetsBeyondTheFileAreRefusedAtOpen) {
    const std::string path = m_dir.File("short.cat");
    ASSERT_TRUE(Sdk::WriteCatArchive(path, {{"a.txt", "hello"}}, m_log.Log()));
    std::string bytes = ::Test::CTempDir::Read(path);
    bytes.resize(bytes.size() - 1);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_EQ(Sdk::CBigFile::OpenArchive(path, m_log.Log()), nullptr);
    EXPECT_TRUE(m_log.Has("Could not open archive " + path + " : data of a.txt beyond the end of the file"))
        << m_log.All();
}

TEST_F(CatFile, PackFolderTakesEveryFileInByteOrder) {
    m_dir.Write("src/b.txt", "b");
    m_dir.Write("src/a/z.txt", "z");
    m_dir.Write("src/a.txt", "a");
    m_dir.Write("src/.svn/entries", "hidden");
    const std::string path = m_dir.File("packed.cat");
    ASSERT_TRUE(Sdk::PackCatFolder(m_dir.File("src"), path, m_log.Log())) << m_log.All();
    auto reader = Sdk::CBigFile::OpenArchive(path, m_log.Log());
    ASSERT_NE(reader, nullptr);
    std::vector<std::string> names;
    for (const auto& entry : reader->GetEntries()) names.push_back(entry.strName);
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "a/z.txt", "b.txt"}));
    std::string out;
    ASSERT_TRUE(reader->ReadFile("a/z.txt", out, m_log.Log()));
    EXPECT_EQ(out, "z");

    EXPECT_FALSE(Sdk::PackCatFolder(m_dir.File("nope"), path, m_log.Log()));
}

TEST_F(CatFile, UnsafeEntryNamesInOtherArchivesAreLeftOut) {
    const std::string path = m_dir.File("unsafe.zip");
    ASSERT_TRUE(Fixture::WriteZip(path, {{"../escape.txt", "x"}, {"ok/../../up.txt", "x"}, {"fine.txt", "y"}}));
    auto reader = Sdk::CBigFile::OpenArchive(path, m_log.Log());
    ASSERT_NE(reader, nullptr) << m_log.All();
    ASSERT_EQ(reader->GetEntries().size(), 1u);
    EXPECT_EQ(reader->GetEntries()[0].strName, "fine.txt");
}

} // namespace
