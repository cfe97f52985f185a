#include <gtest/gtest.h>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "tests/support/Clock.h"
#include "tests/support/TempDir.h"

namespace {

struct CCountingLock : Sdk::CLogLock {
    int depth = 0, maxDepth = 0, locks = 0;
    void Lock() override { ++locks; maxDepth = std::max(maxDepth, ++depth); }
    void Unlock() override { --depth; }
};

} // namespace

TEST(Log, BlocksIndentAndEndInScope) {
    Sdk::CLogOutputMemory out;
    Sdk::CLog log(&out);
    {
        auto entry = SDK_LOG(&log);
        entry.WriteLine("first");
        auto block = entry.OpenBlock("Loading %d", 3);
        entry.Printf("inside %s", "block");
    }
    SDK_LOG(&log).WriteLine("after");
    const std::vector<std::string> expected = {"first", "Begin Loading 3", "  inside block", "End Loading 3", "after"};
    EXPECT_EQ(out.GetLines(), expected);
}

TEST(Log, LongFormattedTitleGrowsItsBuffer) {
    Sdk::CLogOutputMemory out;
    Sdk::CLog log(&out);
    {
        auto entry = SDK_LOG(&log);
        auto block = entry.OpenBlock("A rather long block title number %d and %d", 12345, 67890);
    }
    ASSERT_EQ(out.GetLines().size(), 2u);
    EXPECT_EQ(out.GetLines()[0], "Begin A rather long block title number 12345 and 67890");
}

TEST(Log, NullLogAndSilentLogWriteNothing) {
    auto entry = SDK_LOG(static_cast<Sdk::CLog*>(nullptr));
    entry.WriteLine("nothing").Printf("%d", 1);
    auto block = entry.OpenBlock("x");
    Sdk::CLog silent(nullptr);
    SDK_LOG(&silent).WriteLine("dropped");
    SUCCEED();
}

TEST(Log, LockTakenPerEntryAndReleasedWithStream) {
    Sdk::CLogOutputMemory out;
    Sdk::CLog log(&out);
    CCountingLock lock;
    log.SetLock(&lock);
    {
        auto a = SDK_LOG(&log);
        auto b = log.OpenEntryAt("x.cpp", 3); // nested entries need a re-entrant lock
        EXPECT_EQ(lock.depth, 2);
    }
    EXPECT_EQ(lock.depth, 0);
    EXPECT_EQ(lock.maxDepth, 2);
}

TEST(Log, PresetLocationWinsOverNextEntry) {
    Sdk::CAppLog log;
    Sdk::CAppLogOutput* out = log.GetAppLogOutput();
    out->SetFileEnabled(false);
    out->SetConsoleEnabled(false);
    out->SetFormatFlags(Sdk::CAppLogOutput::FORMAT_FILE_LINE);
    {
        auto at = log.OpenEntryAt("game/App/Game.cpp", 42);
        auto own = log.OpenEntry("Sdk/Common/Output.cpp", 7);
        own.WriteLine("message");
    }
    ASSERT_FALSE(out->GetMemory().GetLines().empty());
    EXPECT_EQ(out->GetMemory().GetLines().back(), "game/App/Game(42) : message");
}

TEST(Log, TimePrefixIsTheLocalTimeOfTheLine) {
    Sdk::CAppLog log;
    Sdk::CAppLogOutput* out = log.GetAppLogOutput();
    out->SetFileEnabled(false);
    out->SetConsoleEnabled(false);
    out->SetFormatFlags(Sdk::CAppLogOutput::FORMAT_TIME);
    const auto window = ::Test::AroundTheClock([&] { log.OpenEntry("", 0).WriteLine("stamped"); });
    ASSERT_FALSE(out->GetMemory().GetLines().empty());
    const std::string line = out->GetMemory().GetLines().back();
    // "hh:mm:ss.mmm stamped"
    ASSERT_EQ(line.size(), 13u + 7u) << line;
    EXPECT_EQ(line.substr(8, 1), ".");
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(line[9])) && std::isdigit(static_cast<unsigned char>(line[11])));
    EXPECT_EQ(line.substr(12), " stamped");
    EXPECT_TRUE(::Test::StampedWithin(line.substr(0, 8), "%H:%M:%S", window));
}

TEST(Log, ConsoleCutKeepsLastCharacter) {
    EXPECT_EQ(Sdk::CLogOutputConsole::CutLine("abcdef", 4), "abcf");
    EXPECT_EQ(Sdk::CLogOutputConsole::CutLine("abc", 4), "abc");
    EXPECT_EQ(Sdk::CLogOutputConsole::CutLine("abcd", 4), "abcd");
    EXPECT_EQ(Sdk::CLogOutputConsole::CutLine("abcde", 4), "abce");
}

TEST(Log, FilesRollOverByLineCount) {
    ::Test::CTempDir dir;
    Sdk::CLogOutputFile file;
    EXPECT_EQ(file.GetFileName(0), "report000.log");
    file.SetBaseName(dir.File("KR_EG"));
    file.SetLinesPerFile(2);
    for (int i = 0; i < 5; ++i) file.WriteLine("line " + std::to_string(i));
    EXPECT_EQ(::Test::CTempDir::Read(dir.File("KR_EG000.log")), "line 0\nline 1\n");
    EXPECT_EQ(::Test::CTempDir::Read(dir.File("KR_EG001.log")), "line 2\nline 3\n");
    EXPECT_EQ(::Test::CTempDir::Read(dir.File("KR_EG002.log")), "line 4\n");
    file.SetBaseName("");
    EXPECT_EQ(file.GetFileName(0), "");
}

TEST(Log, AppOutputKindTest) {
    Sdk::CAppLog log;
    EXPECT_TRUE(Sdk::IsKindOf<Sdk::CAppLogOutput>(log.GetOutput()));
    EXPECT_TRUE(log.GetOutput()->IsKindOf(Sdk::CLogOutput::GetClassDesc()));
    EXPECT_EQ(log.GetOutput()->GetType().GetBase(0)->GetName(), "CLogOutput");
}

TEST(Output, ReportsFormatEntriesByLevel) {
    Sdk::CLogOutputMemory out;
    Sdk::CLog log(&out);
    {
        Sdk::CAppOutput output;
        ASSERT_EQ(Sdk::COutput::GetInstanceIfCreated(), &output);
        output.SetAppLog(&log);
        Sdk::Report("Sdk/File/FileSystem.cpp", 12, Sdk::OUTPUT_WARNING, "missing");
        Sdk::ClearLastSystemError();
        SDK_ERRORF("bad %d", 7);
        Sdk::Report("a.cpp", 1, Sdk::OUTPUT_ASSERT, "x");
        Sdk::Report("a.cpp", 1, Sdk::OUTPUT_MESSAGE, "y");
    }
    EXPECT_EQ(Sdk::COutput::GetInstanceIfCreated(), nullptr);
    Sdk::Report("a.cpp", 1, Sdk::OUTPUT_ERROR, "ignored without an output");
    ASSERT_EQ(out.GetLines().size(), 4u);
    EXPECT_EQ(out.GetLines()[0], "Sdk/File/FileSystem(12) : Warning : missing");
    EXPECT_NE(out.GetLines()[1].find(" : Error : bad 7"), std::string::npos);
    EXPECT_EQ(out.GetLines()[2], "a(1) : Assert : x");
    EXPECT_EQ(out.GetLines()[3], "a(1) : Message : y");
}

TEST(Output, ErrorsCarryTheLastSystemError) {
    Sdk::CLogOutputMemory out;
    Sdk::CLog log(&out);
    Sdk::CAppOutput output;
    output.SetAppLog(&log);
    Sdk::SetLastSystemError("No such file or directory");
    Sdk::Report("a.cpp", 2, Sdk::OUTPUT_ERROR, "open failed");
    Sdk::ClearLastSystemError();
    EXPECT_EQ(out.GetLines().back(), "a(2) : Error : open failed\nLast system error : No such file or directory");
}
