#include <gtest/gtest.h>

#include <fstream>

#include "Sdk/File/Big/BigFile.h"
#include "Sdk/File/FileDisk.h"
#include "Sdk/File/FileSystem.h"
#include "tests/Sdk/File/Big/ArchiveFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

std::string Binary() {
    std::string data;
    for (int i = 0; i < 300; ++i) data += static_cast<char>((i * 7) & 0xFF);
    return data;
}

const Fixture::Files& Content() {
    static const Fixture::Files files = {
        {"Config/", ""},
        {"Config/Game.xml", "<Game Name=\"Krunball\"/>\n"},
        {"Sound/Characters/HumanHurt.wav", Binary()},
        {"Empty.txt", ""},
        {"Logo_Human_01.dds", "DDS logo"},
    };
    return files;
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

struct SKind {
    const char* name;
    const char* extension;
    int kind;
    bool (*write)(const std::string& path, const Fixture::Files& files);
};

// The kind's name, so ctest lists stable names instead of the struct's bytes.
void PrintTo(const SKind& kind, std::ostream* out) { *out << kind.name; }

bool WriteRar(const std::string& path, const Fixture::Files& files) {
    return WriteBytes(path, Fixture::BuildRar4(files));
}

const SKind kKinds[] = {
    {"Zip", ".zip", Sdk::ARCHIVE_ZIP, &Fixture::WriteZip},
    {"Rar", ".rar", Sdk::ARCHIVE_RAR, &WriteRar},
    {"Cat", ".cat", Sdk::ARCHIVE_CAT, &Fixture::WriteCat},
};

class Archive : public ::testing::TestWithParam<SKind> {
protected:
    // Writes the test archive at a path relative to the temp folder.
    std::string Make(const std::string& name, const Fixture::Files& files = Content()) {
        const std::string path = m_dir.File(name + GetParam().extension);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        EXPECT_TRUE(GetParam().write(path, files));
        return path;
    }
    std::string Bytes(const std::string& path) { return ::Test::CTempDir::Read(path); }

    ::Test::CTempDir m_dir;
    ::Test::CLogCapture m_log;
};

TEST_P(Archive, ReaderListsAndReadsEveryEntry) {
    const std::string path = Make("pack");
    EXPECT_EQ(Sdk::GetArchiveKind(path), GetParam().kind);
    auto reader = Sdk::CBigFile::OpenArchive(path, m_log.Log());
    ASSERT_NE(reader, nullptr) << m_log.All();
    EXPECT_EQ(reader->GetKind(), GetParam().kind);
    EXPECT_EQ(reader->GetEntries().size(), 4u);
    for (const auto& [name, data] : Content()) {
        if (name.back() == '/') continue;
        std::string out;
        ASSERT_TRUE(reader->ReadFile(name, out, m_log.Log())) << name << "\n" << m_log.All();
        EXPECT_EQ(out, data) << name;
        EXPECT_EQ(reader->FindEntry(name)->uSize, data.size());
    }
    std::string out;
    EXPECT_TRUE(reader->ReadFile("config\\GAME.XML", out, m_log.Log()));  // any case, any separator
    EXPECT_TRUE(reader->HasFolder("sound/characters"));
    EXPECT_TRUE(reader->HasFolder("Config"));
    EXPECT_FALSE(reader->HasFolder("Sound/Char"));
    EXPECT_TRUE(m_log.Lines().empty()) << m_log.All();

    EXPECT_FALSE(reader->ReadFile("Nope.txt", out, m_log.Log()));
    EXPECT_TRUE(m_log.Has("Could not read Nope.txt from archive " + path));
}

TEST_P(Archive, MountedAtTheRootAndReadThroughTheFileSystem) {
    Sdk::CFileSystem fs;
    fs.SetBasePath(m_dir.Str());
    fs.SetSubFolder("Data");
    fs.SetLog(m_log.Log());
    const std::string path = Make("Data/Big");
    // A loose copy on disk loses against the archive.
    m_dir.Write("Data/Config/Game.xml", "disk copy");
    m_dir.Write("Data/Loose.txt", "loose");

    std::string name = std::string("Big") + GetParam().extension;
    EXPECT_TRUE(fs.MountArchive(name, ""));
    EXPECT_FALSE(fs.MountArchive(name, ""));  // already mounted
    EXPECT_FALSE(fs.MountArchive(path, ""));  // the same file by its full path
    EXPECT_TRUE(fs.IsArchiveMounted(path));
    EXPECT_EQ(fs.GetMountedArchives().size(), 1u);

    std::string out;
    ASSERT_TRUE(fs.ReadFile("Config/Game.xml", out)) << m_log.All();
    EXPECT_EQ(out, "<Game Name=\"Krunball\"/>\n");
    ASSERT_TRUE(fs.ReadFile(fs.MakePath("sound/characters/humanhurt.wav"), out));
    EXPECT_EQ(out, Binary());
    ASSERT_TRUE(fs.ReadFile("Loose.txt", out));
    EXPECT_EQ(out, "loose");

    EXPECT_TRUE(fs.Exists("Empty.txt"));
    EXPECT_TRUE(fs.FileExists(fs.MakePath("Logo_Human_01.dds")));
    EXPECT_TRUE(fs.DirectoryExists("Sound/Characters"));
    EXPECT_FALSE(fs.FileExists("Sound/Characters"));
    Sdk::CFileSystem::SLookupOptions diskOnly;
    diskOnly.bArchives = false;
    EXPECT_FALSE(fs.Exists("Empty.txt", &diskOnly));

    auto file = fs.OpenFile("Config/Game.xml");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetSize(), 24u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file->GetData())), "<Game Name=\"Krunball\"/>\n");
    std::string line;
    ASSERT_TRUE(file->ReadLine(line));
    EXPECT_EQ(line, "<Game Name=\"Krunball\"/>");
    auto empty = fs.OpenFile("Empty.txt");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetSize(), 0u);
    EXPECT_TRUE(m_log.Lines().empty()) << m_log.All();

    EXPECT_TRUE(fs.LoadArchive(name));  // already there
    EXPECT_TRUE(fs.CloseArchive(path));
    EXPECT_FALSE(fs.CloseArchive(path));
    ASSERT_TRUE(fs.ReadFile("Config/Game.xml", out));
    EXPECT_EQ(out, "disk copy");
    EXPECT_FALSE(fs.Exists("Empty.txt"));
    EXPECT_TRUE(fs.LoadArchive(name));
    EXPECT_TRUE(fs.Exists("Empty.txt"));
    EXPECT_TRUE(fs.UnloadArchive(name));
}

TEST_P(Archive, MountPointMapsEntriesIntoAFolder) {
    Sdk::CFileSystem fs;
    fs.SetBasePath(m_dir.Str());
    fs.SetSubFolder("Data");
    fs.SetLog(m_log.Log());
    Make("Data/3d/Textures/LogosCommon", {{"Logo_Orc_01.dds", "orc"}, {"Logo_Human_01.dds", "common human"}});
    Make("Data/3d/Textures/LogosHuman", {{"Logo_Human_01.dds", "human"}, {"Logo_Human_02.dds", "human 2"}});
    const std::string ext = GetParam().extension;
    ASSERT_TRUE(fs.RegisterArchive("3d/Textures/LogosCommon" + ext, "3d/Textures/Logos.cat"));
    ASSERT_TRUE(fs.OpenArchive(fs.GetFullPath("3d/Textures/LogosHuman" + ext), "3d/Textures/Logos"));

    std::string out;
    ASSERT_TRUE(fs.ReadFile("3d/Textures/Logos/Logo_Orc_01.dds", out)) << m_log.All();
    EXPECT_EQ(out, "orc");
    ASSERT_TRUE(fs.ReadFile("3d/Textures/Logos/Logo_Human_01.dds", out));
    EXPECT_EQ(out, "human");  // the archive mounted last wins
    EXPECT_FALSE(fs.Exists("Logo_Orc_01.dds"));
    EXPECT_TRUE(fs.DirectoryExists("3d/Textures/Logos"));
    EXPECT_TRUE(fs.DirectoryExists("3d/Textures"));

    EXPECT_EQ(fs.ListArchiveFiles("3d/Textures/Logos"),
              (std::vector<std::string>{"Logo_Human_01.dds", "Logo_Human_02.dds", "Logo_Orc_01.dds"}));
    EXPECT_TRUE(fs.ListArchiveFiles("3d").empty());
}

TEST_P(Archive, MissingAndUnreadableFiles) {
    Sdk::CFileSystem fs;
    fs.SetLog(m_log.Log());
    const std::string missing = m_dir.File(std::string("missing") + GetParam().extension);
    EXPECT_EQ(Sdk::CBigFile::OpenArchive(missing, m_log.Log()), nullptr);
    EXPECT_TRUE(m_log.Has("Could not open archive " + missing)) << m_log.All();
    m_log.Clear();
    EXPECT_FALSE(fs.MountArchive(missing, ""));  // no message for a missing file
    EXPECT_TRUE(m_log.Lines().empty());

    // Empty, garbage and another kind's archive under this ending.
    const std::string path = m_dir.File(std::string("bad") + GetParam().extension);
    const std::string other = GetParam().kind == Sdk::ARCHIVE_CAT ? Fixture::BuildRar4(Content()) : "KRCAT1";
    for (const std::string& bytes : {std::string(), std::string("not an archive at all, just text"), other}) {
        m_log.Clear();
        ASSERT_TRUE(WriteBytes(path, bytes));
        EXPECT_FALSE(fs.MountArchive(path, ""));
        EXPECT_TRUE(m_log.Has("Could not open archive " + path)) << m_log.All();
        EXPECT_FALSE(fs.IsArchiveMounted(path));
    }
}

// Any cut of the file: the archive is refused, or every entry reads back as
// written or is refused; each refusal names the archive.
TEST_P(Archive, TruncatedArchivesNeverGiveWrongData) {
    const std::string good = Bytes(Make("good"));
    const std::string path = m_dir.File(std::string("cut") + GetParam().extension);
    for (size_t length = 0; length < good.size(); ++length) {
        m_log.Clear();
        ASSERT_TRUE(WriteBytes(path, good.substr(0, length)));
        auto reader = Sdk::CBigFile::OpenArchive(path, m_log.Log());
        if (!reader) {
            EXPECT_TRUE(m_log.Has("Could not open archive " + path)) << length;
            continue;
        }
        for (const auto& [name, data] : Content()) {
            if (name.back() == '/') continue;
            std::string out;
            if (reader->ReadFile(name, out, m_log.Log())) EXPECT_EQ(out, data) << name << " cut at " << length;
            else EXPECT_TRUE(m_log.Has("from archive " + path)) << name << " cut at " << length;
        }
    }
}

// Any single damaged byte: the same guarantee.
TEST_P(Archive, CorruptArchivesNeverGiveWrongData) {
    const std::string good = Bytes(Make("good"));
    const std::string path = m_dir.File(std::string("bent") + GetParam().extension);
    size_t refusedAtOpen = 0, refusedAtRead = 0;
    for (size_t at = 0; at < good.size(); ++at) {
        m_log.Clear();
        std::string bytes = good;
        bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
        ASSERT_TRUE(WriteBytes(path, bytes));
        auto reader = Sdk::CBigFile::OpenArchive(path, m_log.Log());
        if (!reader) {
            ++refusedAtOpen;
            EXPECT_TRUE(m_log.Has("Could not open archive " + path)) << at;
            continue;
        }
        for (const auto& [name, data] : Content()) {
            if (name.back() == '/') continue;
            std::string out;
            if (reader->ReadFile(name, out, m_log.Log())) {
                EXPECT_EQ(out, data) << name << " damaged at " << at;
            } else {
                ++refusedAtRead;
                EXPECT_TRUE(m_log.Has("from archive " + path)) << name << " damaged at " << at;
            }
        }
    }
    EXPECT_GT(refusedAtOpen, 0u);
    EXPECT_GT(refusedAtRead, 0u);  // damaged entry data is caught by its CRC
}

INSTANTIATE_TEST_SUITE_P(Kinds, Archive, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<SKind>& info) { return std::string(info.param.name); });

TEST(ArchiveKind, ByEndingWithoutCase) {
    EXPECT_EQ(Sdk::GetArchiveKind("a/b.zip"), Sdk::ARCHIVE_ZIP);
    EXPECT_EQ(Sdk::GetArchiveKind("B.RAR"), Sdk::ARCHIVE_RAR);
    EXPECT_EQ(Sdk::GetArchiveKind("x.Cat"), Sdk::ARCHIVE_CAT);
    EXPECT_EQ(Sdk::GetArchiveKind("x.txt"), Sdk::ARCHIVE_UNKNOWN);
    EXPECT_EQ(Sdk::GetArchiveKind("zip"), Sdk::ARCHIVE_UNKNOWN);
    EXPECT_EQ(Sdk::GetArchiveKind("dir.zip/file"), Sdk::ARCHIVE_UNKNOWN);
}

} // namespace

namespace {

// A RAR 4 file head with the 64-bit size flag, no name, and the given data
// size split into its low and high words.
std::string LargeFileHead(uint64_t dataSize) {
    std::string body;
    Fixture::PutU32(body, static_cast<uint32_t>(dataSize));  // PACK_SIZE
    Fixture::PutU32(body, 0);                                // UNP_SIZE
    body += static_cast<char>(2);                            // HOST_OS
    Fixture::PutU32(body, 0);                                // FILE_CRC
    Fixture::PutU32(body, 0);                                // FTIME
    body += static_cast<char>(20);                           // UNP_VER
    body += static_cast<char>(0x30);                         // METHOD
    Fixture::PutU16(body, 0);                                // NAME_SIZE
    Fixture::PutU32(body, 0x20);                             // ATTR
    Fixture::PutU32(body, static_cast<uint32_t>(dataSize >> 32));  // HIGH_PACK_SIZE
    Fixture::PutU32(body, 0);                                      // HIGH_UNP_SIZE
    return Fixture::RarBlock(0x74, 0x8100, body);
}

} // namespace

// Crafted block heads: each must fail Open with a reason in the log, and
// promptly (a wrapped block position used to walk the same heads for ever).
TEST(RarHeads, CraftedHeadsAreRefusedAtOpen) {
    const std::string marker("Rar!\x1A\x07\x00", 7);
    const std::string headSize = LargeFileHead(0);
    const uint64_t toStart = 0 - static_cast<uint64_t>(marker.size() + headSize.size());
    const uint64_t toSelf = 0 - static_cast<uint64_t>(headSize.size());
    std::string tiny = Fixture::RarBlock(0x73, 0, std::string(6, '\0'));
    tiny[5] = 5;  // HEAD_SIZE 5
    tiny[6] = 0;
    std::string longHead = Fixture::RarBlock(0x73, 0, std::string(6, '\0'));
    longHead[5] = static_cast<char>(0xF0);  // HEAD_SIZE past the end
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"wraps to the start", marker + LargeFileHead(toStart), "runs past the end"},
        {"wraps to itself", marker + LargeFileHead(toSelf), "runs past the end"},
        {"data past the end", marker + LargeFileHead(1000) + std::string(10, 'x'), "runs past the end"},
        {"head past the end", marker + longHead, "runs past the end"},
        {"size below 7", marker + tiny, "bad block size"},
    };
    ::Test::CTempDir dir;
    ::Test::CLogCapture log;
    for (const auto& c : cases) {
        log.Clear();
        const std::string path = dir.File("crafted.rar");
        ASSERT_TRUE(WriteBytes(path, c.bytes));
        EXPECT_EQ(Sdk::CBigFile::OpenArchive(path, log.Log()), nullptr) << c.name;
        EXPECT_TRUE(log.Has("Could not open archive " + path + " : ")) << c.name;
        EXPECT_TRUE(log.Has(c.reason)) << c.name;
    }
}
