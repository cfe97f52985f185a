// The game's message output, its log and the pruning of old logs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Sdk/Common/Log.h"
#include "Sdk/File/FileSystem.h"
#include "game/App/Game.h"
#include "game/App/GameLog.h"
#include "game/App/GameVariables.h"
#include "game/App/Output.h"
#include "tests/support/TempDir.h"

namespace {

// What the GUI was asked to show.
class CPresenter : public KR::IOutputPresenter {
public:
    std::vector<std::string> m_calls;
    std::function<void()> m_onErrorBox;
    void CloseBox() override { m_calls.push_back("close"); }
    bool ShowErrorBox(const std::string& text) override {
        m_calls.push_back("error:" + text);
        if (m_onErrorBox) m_onErrorBox();
        return true;
    }
    bool ShowWarningBox(const std::string& text) override {
        m_calls.push_back("warning:" + text);
        return true;
    }
    void AppendToConsole(const std::string& text) override { m_calls.push_back("console:" + text); }
};

// A game log kept in memory (no console, no file).
struct SGameMemoryLog {
    KR::CLog log{"KR_EG", nullptr};
    SGameMemoryLog() {
        log.GetAppLogOutput()->SetConsoleEnabled(false);
        log.GetAppLogOutput()->SetFileEnabled(false);
    }
    const std::vector<std::string>& Lines() { return log.GetAppLogOutput()->GetMemory().GetLines(); }
};

TEST(GameOutput, TextsArePrefixedByTheirLevelBand) {
    KR::COutput output;
    struct SCase {
        int level;
        const char* expected;
    };
    const SCase cases[] = {
        {0xF000, "ERROR : text\nDo you want to exit ?"}, {0xFFFF, "ERROR : text\nDo you want to exit ?"},
        {0x0F00, "ASSERTION : text"},                    {0xEFFF, "ASSERTION : text"},
        {0x00F0, "WARNING : text"},                      {0x000F, "MESSAGE : text"},
        {0x0001, "text"},
    };
    for (const SCase& c : cases) {
        output.SetLevel(c.level);
        EXPECT_EQ(output.FormatMessage("text"), c.expected) << c.level;
    }
}

TEST(GameOutput, AReportIsWrittenAtTheReportersOwnLocation) {
    SGameMemoryLog memory;
    memory.log.SetFileLinePrefix(true);
    KR::COutput output;
    ASSERT_EQ(Sdk::COutput::GetInstanceIfCreated(), &output);
    output.SetAppLog(&memory.log);
    Sdk::Report("src/Reporter.cpp", 42, Sdk::OUTPUT_WARNING, "careful");
    ASSERT_FALSE(memory.Lines().empty());
    EXPECT_EQ(memory.Lines().back(), "src/Reporter(42) : WARNING : careful");
    output.SetAppLog(nullptr);
}

TEST(GameOutput, BoxesFollowTheModeTheLevelTheDebugFlagAndThePlatform) {
    struct SCase {
        const char* name;
        int32_t platform;
        bool boxMode;
        bool debug;
        int level;
        std::vector<std::string> calls;
    };
    const SCase cases[] = {
        {"error box", KR::CGame::PLATFORM_WIN32, true, false, Sdk::OUTPUT_ERROR,
         {"close", "error:ERROR : x\nDo you want to exit ?"}},
        {"warning outside debug", KR::CGame::PLATFORM_WIN32, true, false, Sdk::OUTPUT_WARNING, {}},
        {"warning in debug", KR::CGame::PLATFORM_WIN32, true, true, Sdk::OUTPUT_WARNING,
         {"close", "warning:WARNING : x", "console:WARNING : x"}},
        {"assertion never boxed", KR::CGame::PLATFORM_WIN32, true, true, Sdk::OUTPUT_ASSERT,
         {"console:ASSERTION : x"}},
        {"mode off", KR::CGame::PLATFORM_WIN32, false, true, Sdk::OUTPUT_WARNING, {"console:WARNING : x"}},
        {"gamepad", KR::CGame::PLATFORM_XBOX, true, true, Sdk::OUTPUT_ERROR,
         {"console:ERROR : x\nDo you want to exit ?"}},
        {"handheld", KR::CGame::PLATFORM_PSP, true, true, Sdk::OUTPUT_ERROR, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        KR::CGame game;
        game.SetPlatform(c.platform, "test");
        if (c.debug) game.OnGameVariableChanged("Debug", Sdk::CAny(int32_t(1)));
        KR::COutput output;
        CPresenter presenter;
        output.SetPresenter(&presenter);
        output.SetMessageBoxMode(c.boxMode);
        presenter.m_calls.clear();
        output.SetLevel(c.level);
        output.Output("x"); // AfterMessage is left out: an error would end the process
        EXPECT_EQ(presenter.m_calls, c.calls);
        output.SetPresenter(nullptr);
    }
}

TEST(GameOutput, AMessageReportedWhileAnotherIsShownIsNotShownAgain) {
    SGameMemoryLog memory;
    KR::COutput output;
    output.SetAppLog(&memory.log);
    CPresenter presenter;
    output.SetPresenter(&presenter);
    output.SetMessageBoxMode(true);
    presenter.m_onErrorBox = [&]() {
        EXPECT_TRUE(output.IsShowing());
        Sdk::Report("Inner.cpp", 1, Sdk::OUTPUT_ERROR, "inner");
    };
    Sdk::Report("Outer.cpp", 1, Sdk::OUTPUT_ERROR, "outer");
    EXPECT_FALSE(output.IsShowing()) << "the flag is cleared on the way out";
    int boxes = 0;
    for (const std::string& call : presenter.m_calls) boxes += call.rfind("error:", 0) == 0 ? 1 : 0;
    EXPECT_EQ(boxes, 1);
    // The error box's answers: exit does nothing here (no exit asked of a
    // test); continue always lets the game go on.
    EXPECT_TRUE(output.OnContinueAnswer());
    output.SetPresenter(nullptr);
    output.SetAppLog(nullptr);
}

TEST(GameOutputDeathTest, AnErrorNobodyCanAnswerEndsTheGameAsAFailure) {
    EXPECT_EXIT(
        {
            KR::CGame game;
            KR::COutput output;
            Sdk::Report("Here.cpp", 1, Sdk::OUTPUT_ERROR, "fatal");
        },
        ::testing::ExitedWithCode(KR::kExitFailure), "");
    // Without a game object the process ends with code 0.
    EXPECT_EXIT(
        {
            KR::COutput output;
            Sdk::Report("Here.cpp", 1, Sdk::OUTPUT_ERROR, "fatal");
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(GameLog, SettingsOfTheGameLog) {
    ::Test::CTempDir dir;
    Sdk::CFileSystem fs;
    fs.SetBasePath(dir.Str());
    fs.SetSubFolder("User");
    std::filesystem::create_directories(dir.File("User"));
    {
        KR::CLog log("KR_EG", &fs);
        Sdk::CAppLogOutput* output = log.GetAppLogOutput();
        EXPECT_EQ(output->GetConsole().GetLineWidth(), 200);
        EXPECT_EQ(output->GetFile()->GetLinesPerFile(), 10000u);
        EXPECT_EQ(log.GetFilePath(0), dir.File("User/KR_EG000.log"));
        EXPECT_EQ(output->GetFormatFlags(), 0u);
        EXPECT_EQ(log.GetOutput(), output);
    }
    // The game variables shape a log made after they are set.
    KR::CGameVariables host;
    host.Set("LogFileLine", Sdk::CAny(true));
    host.Set("LogTime", Sdk::CAny(true));
    {
        KR::CLog log("KR_EG", &fs);
        EXPECT_EQ(log.GetAppLogOutput()->GetFormatFlags(), 3u);
    }
    host.Set("NoLog", Sdk::CAny(true));
    {
        KR::CLog log("KR_EG", &fs);
        EXPECT_EQ(log.GetOutput(), nullptr) << "the log writes nothing";
    }
    KR::CGameVariables::ClearAll();
}

TEST(GameLog, PruningNamesTheFirstTenAndCountsFromTen) {
    struct SCase {
        int oldLogs;
        int named;
        bool more;
        bool summary;
    };
    const SCase cases[] = {{12, 10, true, true}, {10, 10, false, true}, {9, 9, false, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.oldLogs);
        ::Test::CTempDir dir;
        for (int i = 0; i < c.oldLogs; ++i) dir.Write("a/old" + std::to_string(i) + ".log", "x");
        dir.Write("a/KR_EG000.log", "current");
        dir.Write("a/SystemInfo.log", "kept");
        dir.Write("a/readme.txt", "kept");
        SGameMemoryLog memory;
        const int removed = KR::PruneLogs({dir.File("a")}, dir.File("a/kr_eg000.LOG"), &memory.log);
        EXPECT_EQ(removed, c.oldLogs);
        int named = 0, more = 0, summary = 0;
        for (const std::string& line : memory.Lines()) {
            named += line.find("Removing log ") != std::string::npos ? 1 : 0;
            more += line.find("Removing more logs") != std::string::npos ? 1 : 0;
            summary += line.find(std::to_string(c.oldLogs) + " logs removed") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(named, c.named);
        EXPECT_EQ(more, c.more ? 1 : 0);
        EXPECT_EQ(summary, c.summary ? 1 : 0);
        EXPECT_EQ(memory.Lines().front(), "Begin Removing logs");
        EXPECT_TRUE(std::filesystem::exists(dir.File("a/KR_EG000.log"))) << "the current log is compared without case";
        EXPECT_TRUE(std::filesystem::exists(dir.File("a/SystemInfo.log")));
        EXPECT_TRUE(std::filesystem::exists(dir.File("a/readme.txt")));
    }
}

} // namespace
