// The engine's system services: log files and their banners, log
// behaviours, bounded text helpers, the message hook, and file edge cases.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "tests/support/Clock.h"
#include "tests/support/TempDir.h"
#include "engine3d/main/PrBinaryStream.h"

namespace {

// Runs the body with the working folder set to dir.
template <class F>
void InFolder(const std::string& dir, F&& body) {
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    body();
    std::filesystem::current_path(previous);
}

std::string Banner(const std::string& name, const char* what) {
    return "/\\*{54}\n\\* " + name + " - Log File " + what +
           "\n\\*     \\d\\d/\\d\\d/\\d{4} - [ \\d]\\d:\\d\\d:\\d\\d\n\\*{54}/\n";
}

} // namespace

TEST(LogFiles, BannersWritesAndModes) {
    CTestTempDir dir;
    const std::string name = dir.File("a.log");
    int slot = -1;
    const auto window = ::Test::AroundTheClock([&] { slot = PrLogFileOpen(name.c_str(), 1, true, false); });
    ASSERT_GE(slot, 0);
    PrLogFileWrite(slot, "line one\n");
    {
        // The banner's stamp is the universal time of the opening.
        const std::string text = CTestTempDir::Read(name);
        const size_t at = text.find("*     ");
        ASSERT_NE(at, std::string::npos);
        const std::string stamp = text.substr(at + 6, text.find('\n', at) - at - 6);
        EXPECT_TRUE(::Test::StampedWithin(stamp, "%m/%d/%Y - %H:%M:%S", window, ::Test::EClock::kUtc));
    }
    // Flushed after every write: the text is on disk while the file is open.
    EXPECT_TRUE(std::regex_match(CTestTempDir::Read(name), std::regex(Banner(name, "Opened") + "line one\n")));
    PrLogFileClose(slot);
    const std::string written = CTestTempDir::Read(name);
    EXPECT_TRUE(std::regex_match(written, std::regex(Banner(name, "Opened") + "line one\n" + Banner(name, "Closed"))))
        << written;

    // Mode 0 appends; mode 1 starts again.
    slot = PrLogFileOpen(name.c_str(), 0, false, true);
    PrLogFileWrite(slot, "more\n");
    PrLogFileClose(slot);
    EXPECT_EQ(CTestTempDir::Read(name).find(written), 0u);
    EXPECT_NE(CTestTempDir::Read(name).find("more\n"), std::string::npos);
    slot = PrLogFileOpen(name.c_str(), 1, false, false);
    PrLogFileClose(slot);
    EXPECT_EQ(CTestTempDir::Read(name).find("line one"), std::string::npos);

    // Any other mode opens nothing but takes a slot.
    const std::string none = dir.File("none.log");
    slot = PrLogFileOpen(none.c_str(), 2, true, false);
    EXPECT_GE(slot, 0);
    EXPECT_EQ(PrLogFileCount(), 1);
    PrLogFileWrite(slot, "lost\n");
    PrLogFileCloseAll();
    EXPECT_FALSE(std::filesystem::exists(none));
    EXPECT_EQ(PrLogFileCount(), 0);
}

TEST(LogFiles, SixteenSlotsAtMost) {
    CTestTempDir dir;
    for (int i = 0; i < PR_MAX_LOG_FILES; ++i)
        EXPECT_EQ(PrLogFileOpen(dir.File("log" + std::to_string(i)).c_str(), 1, false, false), i);
    EXPECT_EQ(PrLogFileOpen(dir.File("extra").c_str(), 1, false, false), -1);
    EXPECT_FALSE(std::filesystem::exists(dir.File("extra")));
    // A freed slot is taken again, first free first.
    PrLogFileClose(3);
    EXPECT_EQ(PrLogFileOpen(dir.File("again").c_str(), 1, false, false), 3);
    PrLogFileCloseAll();
    EXPECT_EQ(PrLogFileCount(), 0);
    EXPECT_NE(CTestTempDir::Read(dir.File("log15")).find("Log File Closed"), std::string::npos);
}

TEST(LogFiles, BehavioursOpenTheirLogs) {
    CTestTempDir dir;
    InFolder(dir.Str(), [] {
        PrLogBehavior::GetCurrent()->Apply();  // the plain behaviour opens nothing
        EXPECT_EQ(PrLogFileCount(), 0);
        PrLogBehavior::SetCurrent(&PrMemoryLogBehavior::Instance());
        PrLogBehavior::GetCurrent()->Apply();
        PrProfileLogBehavior::Instance().Apply();
        PrLogBehavior::SetCurrent(nullptr);
        EXPECT_EQ(PrLogFileCount(), 2);
        PrLogFileCloseAll();
    });
    EXPECT_TRUE(std::filesystem::exists(dir.File("PrMemory.log")));
    EXPECT_TRUE(std::filesystem::exists(dir.File("PrProfile.log")));
}

TEST(TextServices, BoundedCopiesAlwaysTerminate) {
    char small[6];
    EXPECT_STREQ(PrStringCopy(small, sizeof(small), "abc"), "abc");
    EXPECT_STREQ(PrStringCopy(small, sizeof(small), "abcdefgh"), "abcde");  // cut to fit
    EXPECT_STREQ(PrStringCopy(small, sizeof(small), nullptr), "");
    EXPECT_STREQ(PrStringCopyN(small, sizeof(small), "abcdefgh", 2), "ab");
    EXPECT_STREQ(PrStringCopyN(small, sizeof(small), "abcdefgh", 10), "abcde");
    EXPECT_STREQ(PrStringConcat(small, sizeof(small), "cd"), "abcde");
    PrStringCopy(small, sizeof(small), "ab");
    EXPECT_STREQ(PrStringConcat(small, sizeof(small), "cd"), "abcd");
    EXPECT_STREQ(PrStringConcat(small, sizeof(small), "efg"), "abcde");
    small[0] = 'x';
    EXPECT_EQ(PrStringCopy(small, 0, "abc")[0], 'x');  // size 0: nothing written

    char text[] = "a, b,,c";
    char* context = nullptr;
    std::vector<std::string> tokens;
    for (char* t = PrStringTokenize(text, ", ", &context); t; t = PrStringTokenize(nullptr, ", ", &context))
        tokens.emplace_back(t);
    EXPECT_EQ(tokens, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(TextServices, FormatStringCutsAtTheLastByte) {
    char buffer[8];
    EXPECT_EQ(PrFormatString(buffer, sizeof(buffer), "%s=%d", "ab", 42), 5);
    EXPECT_STREQ(buffer, "ab=42");
    EXPECT_EQ(PrFormatString(buffer, sizeof(buffer), "%s", "0123456789"), -1);
    EXPECT_STREQ(buffer, "0123456");
    buffer[0] = 'x';
    EXPECT_EQ(PrFormatString(buffer, 0, "%s", "ab"), 1);
    EXPECT_EQ(buffer[0], 'x');
}

TEST(TextServices, MessageHookIsReplaceable) {
    static std::string seen;
    PrSetMessageBoxFunc([](const char* text, const char* caption, unsigned int flags) {
        seen = std::string(caption) + "|" + text + "|" + std::to_string(flags);
        return 7;
    });
    EXPECT_EQ(PrShowMessageBox("text", "caption", 3), 7);
    EXPECT_EQ(seen, "caption|text|3");
    PrSetMessageBoxFunc(nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(PrShowMessageBox("text", "caption", 0), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "caption: text\n");
}

TEST(Files, UnbufferedFileAndRefillAcrossTheBuffer) {
    CTestTempDir dir;
    std::string content;
    for (int i = 0; i < 120; ++i) content += static_cast<char>('A' + i % 26);
    const std::string path = dir.Write("f.bin", content);
    // 10 bytes left in a 16-byte buffer: those first, then the refill.
    PrFile file(path.c_str(), PrFile::READ_ONLY, 16);
    char head[6];
    ASSERT_EQ(file.Read(head, 6), 6u);
    char part[12];
    ASSERT_EQ(file.Read(part, 12), 12u);
    EXPECT_EQ(std::string(part, 12), content.substr(6, 12));
    // A request larger than the buffer goes straight to the file.
    char big[50];
    ASSERT_EQ(file.Read(big, 50), 50u);
    EXPECT_EQ(std::string(big, 50), content.substr(18, 50));
    file.Seek(0, 2);
    char c;
    EXPECT_EQ(file.Read(&c, 1), 0u);
    file.Seek(-1, 2);
    ASSERT_EQ(file.Read(&c, 1), 1u);
    EXPECT_EQ(c, content.back());

    // A write-only file with no buffer of its own; appending adds.
    const std::string out = dir.File("out.bin");
    {
        PrFile w(out.c_str(), PrFile::WRITE_ONLY, 0);
        EXPECT_EQ(w.WriteText("abc"), 3u);
    }
    EXPECT_EQ(CTestTempDir::Read(out), "abc");
    {
        PrFile a(out.c_str(), PrFile::APPEND_ONLY, 4);
        EXPECT_EQ(a.Write("defgh", 5), 5u);
    }
    EXPECT_EQ(CTestTempDir::Read(out), "abcdefgh");
    // Reading a line into a buffer below two bytes stores an empty text.
    PrFile r(out.c_str(), PrFile::READ_ONLY, 8);
    char line[2] = {'x', 'x'};
    EXPECT_EQ(r.ReadTextLine(line, 1), 0u);
    EXPECT_EQ(line[0], '\0');
    char longer[4];
    EXPECT_EQ(r.ReadTextLine(longer, sizeof(longer)), 3u);  // at most size - 1 characters
    EXPECT_STREQ(longer, "abc");
}
