#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Sdk/Common/Log.h"
#include "Sdk/File/FileSystem.h"
#include "Sdk/Script/ScriptLua.h"
#include "game/App/CmdLine.h"
#include "game/App/CmdLineActions.h"
#include "game/App/GameVariables.h"
#include "game/App/ScriptFunctions.h"
#include "platform/Shell.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using KR::CGameVariables;

// A script host over an installation folder (install/Data) and a user folder
// (user), logging into memory.
class Script : public ::testing::Test {
protected:
    void SetUp() override {
        CGameVariables::ClearAll();
        m_install.SetBasePath(m_dir.File("install"));
        m_install.SetSubFolder("Data");
        m_user.SetBasePath(m_dir.File("user"));
        m_user.SetSubFolder("");
        m_host = std::make_unique<CGameVariables>(&m_user, &m_install);
        m_host->SetLog(&m_log);
    }
    void TearDown() override {
        m_host.reset();
        CGameVariables::ClearAll();
    }

    std::string InstallFile(const std::string& name, const std::string& text) {
        return m_dir.Write("install/Data/" + name, text);
    }
    std::string UserFile(const std::string& name, const std::string& text) { return m_dir.Write("user/" + name, text); }
    bool Run(const std::string& chunk) { return m_host->GetScript()->DoString(chunk); }
    static std::string Var(const std::string& name) { return CGameVariables::GetValue(name).GetAsString(); }
    const std::vector<std::string>& Lines() const { return m_capture.Lines(); }
    bool Logged(const std::string& line) const { return m_capture.HasLine(line); }
    // Position of the first line that contains the text (npos when none).
    size_t LineWith(const std::string& text) const {
        for (size_t i = 0; i < Lines().size(); ++i)
            if (Lines()[i].find(text) != std::string::npos) return i;
        return std::string::npos;
    }

    CTestTempDir m_dir;
    Sdk::CFileSystem m_install;
    Sdk::CFileSystem m_user;
    ::Test::CLogCapture m_capture{::Test::CLogCapture::kNotCurrent};
    Sdk::CLog& m_log = *m_capture.Log();
    std::unique_ptr<CGameVariables> m_host;
};

// ------------------------------------------------------------ Lua functions

TEST_F(Script, VariableFunctions) {
    struct SCase {
        const char* chunk;
        const char* variable;
        const char* expected;
    };
    const SCase cases[] = {
        {"SetF('x', 2.75) Set('r', GetF('x') .. ',' .. GetI('x'))", "r", "2,2"},
        {"SetB('b', 0.5) SetB('t', -1.5) Set('r', GetB('b') .. GetB('t') .. GetB('absent') .. '[' .. Get('absent') .. ']')",
         "r", "010[]"},
        {"SetI('i', -3.9)", "i", "-3"},
        {"SetS('s', 'text') Set('r', GetS('s') .. Get('s'))", "r", "texttext"},
        {"Set('n', 42)", "n", "42"},
        {"Set('x', '5') Del('x') Set('r', Get('x') .. GetI('x'))", "r", "0"},
        {"SetI('r', Pi * 100000)", "r", "314159"},
        {"SetI('r', GetF('f'))", "r", "0"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.chunk);
        CGameVariables::ClearAll();
        ASSERT_TRUE(Run(c.chunk));
        EXPECT_EQ(Var(c.variable), c.expected);
    }
    // "SetF" stores an integer; "SetB" a bool.
    ASSERT_TRUE(Run("SetF('f', 2.75) SetB('b', 3)"));
    EXPECT_EQ(CGameVariables::GetValue("f").GetTag(), Sdk::CAny::TAG_INT32);
    EXPECT_EQ(CGameVariables::GetValue("b").GetTag(), Sdk::CAny::TAG_BOOL);
    // Names are case-sensitive.
    ASSERT_TRUE(Run("Set('A', '1') Set('a', '2')"));
    EXPECT_EQ(Var("A"), "1");
    EXPECT_EQ(Var("a"), "2");
}

TEST_F(Script, SetFromLuaEmitsTheChangeSignal) {
    std::vector<std::string> seen;
    m_host->GetChangeSignal().ConnectFunction(
        [&](const std::string& name, const Sdk::CAny& value) { seen.push_back(name + "=" + value.GetAsString()); });
    ASSERT_TRUE(Run("Set('Version', '2.0.1.7') SetB('NoLog', 1) SetI('LogFileLine', 1) Del('Version')"));
    EXPECT_EQ(seen, (std::vector<std::string>{"Version=2.0.1.7", "NoLog=1", "LogFileLine=1"}));
    EXPECT_TRUE(CGameVariables::GetBool("NoLog", false));
    EXPECT_TRUE(CGameVariables::GetBool("LogFileLine", false));
}

TEST_F(Script, LogWritesOneLineToTheGameLog) {
    ASSERT_TRUE(Run("Log('hello from Lua') Log(12)"));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"hello from Lua", "12"}));
}

TEST_F(Script, GameFunctionsGoThroughTheHooks) {
    // Not there until the scripting start registers them.
    EXPECT_FALSE(Run("Debug()"));
    KR::RegisterGameScriptFunctions(*m_host->GetScript());

    // Without a game object they do nothing and answer 0.
    ASSERT_TRUE(Run("SetVersion(2, 0, 1, 7) SetData('Net/Port', '2000') Debug() Randomize() "
                    "SetI('r', IsDebug() * 100 + IsDebugCompile() * 10 + IsPSPforWin32())"));
    EXPECT_FALSE(CGameVariables::Exists("Debug"));
    EXPECT_EQ(Var("r"), "0");

    CGameVariables::SHooks& hooks = m_host->GetHooks();
    Sdk::CVersion version(9, 9, 9, 9);
    std::string data;
    int randomized = 0;
    std::string opened;
    hooks.setLatestVersion = [&](const Sdk::CVersion& v) { version = v; };
    hooks.setConfigData = [&](const std::string& path, const std::string& text) { data = path + "=" + text; };
    hooks.gameExists = [] { return true; };
    hooks.isPspForWin32 = [] { return true; };
    hooks.randomize = [&] { ++randomized; };
    hooks.openUrl = [&](const std::string& text) { opened = text; };
    ASSERT_TRUE(Run("SetVersion(2, 0, 1.9, 7) SetData('Net/Port', '2000') Debug() Randomize() "
                    "OpenURL('https://example.org/krunball') "
                    "SetI('r', IsDebug() * 100 + IsDebugCompile() * 10 + IsPSPforWin32())"));
    EXPECT_EQ(version, Sdk::CVersion(2, 0, 1, 7));
    EXPECT_EQ(data, "Net/Port=2000");
    EXPECT_EQ(CGameVariables::GetValue("Debug").GetTag(), Sdk::CAny::TAG_INT32);
    EXPECT_EQ(CGameVariables::GetInt("Debug", 0), 1);
    EXPECT_EQ(randomized, 1);
    EXPECT_EQ(opened, "https://example.org/krunball");
    EXPECT_EQ(Var("r"), "1");

    // "IsDebug": the command line's "debug" or the game's own flag.
    KR::CCmdLine cmdLine;
    cmdLine.ParseText("-debug");
    m_host->SetCmdLine(&cmdLine);
    ASSERT_TRUE(Run("SetI('r', IsDebug())"));
    EXPECT_EQ(Var("r"), "1");
    m_host->SetCmdLine(nullptr);
    hooks.isGameDebug = [] { return true; };
    ASSERT_TRUE(Run("SetI('r', IsDebug())"));
    EXPECT_EQ(Var("r"), "1");
}

// Without the game's hook, "OpenURL" goes to the platform's checked opener:
// web addresses only, anything else is refused with a log line.
TEST_F(Script, OpenURLWithoutAHookOpensWebAddressesOnly) {
    std::vector<std::string> launched;
    Platform::Launcher previous = Platform::SetUrlLauncher(
        [&](const std::string& program, const std::vector<std::string>& args, std::string*) {
            launched.push_back(program + " " + (args.empty() ? std::string() : args[0]));
            return true;
        });
    EXPECT_TRUE(Run("OpenURL('file:///etc/passwd') OpenURL('--help') OpenURL('https://example.org/krunball')"));
    Platform::SetUrlLauncher(previous);
    EXPECT_EQ(launched, std::vector<std::string>{"xdg-open https://example.org/krunball"});
    EXPECT_NE(LineWith("Refused to open 'file:///etc/passwd'"), std::string::npos);
    EXPECT_NE(LineWith("Refused to open '--help'"), std::string::npos);
}

// ------------------------------------------------------------ groups and files

TEST_F(Script, GroupsRunInstallationThenUserScripts) {
    const std::string installed =
        InstallFile("Scripts/Init.lua", "Set('order', Get('order') .. 'I')\nfunction PreInit() Set('pre', 'install') end\n");
    const std::string own =
        UserFile("Scripts/Init.lua", "Set('order', Get('order') .. 'U')\r\nfunction PreInit() Set('pre', 'user') end\r\n");
    m_host->PreInit();
    EXPECT_EQ(Var("order"), "IU");
    EXPECT_EQ(Var("pre"), "user"); // the user's PreInit replaced the installation's
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Run script : " + installed, "Run script : " + own}));
}

TEST_F(Script, FailingScriptIsLoggedAndTheNextOneRuns) {
    InstallFile("Scripts/Init.lua", "Set('order', 'I')\nthis is not Lua\n");
    UserFile("Scripts/Init.lua", "Set('order', Get('order') .. 'U')\nfunction PreInit() Set('pre', 'ran') end\n");
    m_host->PreInit();
    EXPECT_EQ(Var("order"), "U");
    EXPECT_EQ(Var("pre"), "ran");
    EXPECT_NE(LineWith("Syntax error during pre-compilation"), std::string::npos);
    // A runtime error is logged as well, and the start goes on.
    InstallFile("Scripts/Shutdown.lua", "function Release() error('broken release') end\n");
    m_host->Shutdown();
    EXPECT_NE(LineWith("broken release"), std::string::npos);
}

TEST_F(Script, MissingScriptsAreSkippedQuietly) {
    const std::string installed = InstallFile("Scripts/Init.lua", "function PreInit() Set('pre', 'ran') end\n");
    m_host->PreInit();
    EXPECT_EQ(Var("pre"), "ran");
    const std::string userPath = m_user.ResolveFolder("Scripts") + "/Init.lua";
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Run script : " + installed, "Run script : " + userPath}));

    // No PreInit at all: the binding reports it, nothing else happens.
    CGameVariables::ClearAll();
    m_capture.Clear();
    m_host->RunGroup("Nothing");
    EXPECT_EQ(Lines().size(), 2u);

    // Without the user side the groups do not run.
    m_host->SetUserFileSystem(nullptr);
    m_capture.Clear();
    m_host->RunGroup("Init");
    EXPECT_TRUE(Lines().empty());
    EXPECT_FALSE(m_host->RunScriptFileAsText(m_dir.File("absent.lua")));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Run script : " + m_dir.File("absent.lua")}));
}

TEST_F(Script, RunFileFunctionsPreferTheUserFolder) {
    for (const char* function : {"ScriptRunFile", "ScriptRunFileString"}) {
        SCOPED_TRACE(function);
        CGameVariables::ClearAll();
        UserFile("Test.lua", "Set('from', 'user')\r\n");
        InstallFile("Test.lua", "Set('from', 'install')\n");
        ASSERT_TRUE(Run(std::string(function) + "('Test')"));
        EXPECT_EQ(Var("from"), "user");

        // A failing user file falls back to the installation's.
        UserFile("Test.lua", "Set('from', 'broken'\n");
        ASSERT_TRUE(Run(std::string(function) + "('Test')"));
        EXPECT_EQ(Var("from"), "install");

        std::filesystem::remove(m_dir.File("user/Test.lua"));
        CGameVariables::ClearAll();
        ASSERT_TRUE(Run(std::string(function) + "('Test')"));
        EXPECT_EQ(Var("from"), "install");

        // A name ending in ".lua" in any case gets no second ending.
        UserFile("Other.LUA", "Set('from', 'other')\n");
        ASSERT_TRUE(Run(std::string(function) + "('Other.LUA')"));
        EXPECT_EQ(Var("from"), "other");
        std::filesystem::remove(m_dir.File("user/Other.LUA"));
        std::filesystem::remove(m_dir.File("install/Data/Test.lua"));
    }
}

// ------------------------------------------------------------ start and end

TEST_F(Script, StartRunsItsStepsInOrder) {
    UserFile("Scripts/Init.lua",
             "function PreInit()\n"
             "  Set('seenPrepared', Get('prepared'))\n"
             "  Set('seenScreenSaver', Get('ScreenSaver'))\n"
             "  SetI('seenDebug', IsDebug())\n"
             "  SetB('LogFileLine', 1)\n"
             "  SetI('MemAllocTest', 64)\n"
             "end\n");
    KR::CCmdLine cmdLine;
    cmdLine.ParseText("-s -debug");
    m_host->SetCmdLine(&cmdLine);
    Sdk::CAppLog log;
    log.GetAppLogOutput()->SetFileEnabled(false);
    log.GetAppLogOutput()->SetConsoleEnabled(false);
    m_host->SetLog(&log);

    std::vector<std::string> steps;
    CGameVariables::SHooks& hooks = m_host->GetHooks();
    hooks.prepareUserDataForScripts = [&] {
        steps.push_back("prepare");
        m_host->Set("prepared", Sdk::CAny("yes"));
    };
    hooks.showSpecialEditionSplash = [&] { steps.push_back("splash:" + Var("seenPrepared")); };
    hooks.startBenchmarkAutomation = [&] {
        steps.push_back("benchmarks");
        EXPECT_EQ(log.GetAppLogOutput()->GetFormatFlags(), 0u); // the log switches come last
        return true;
    };

    ASSERT_TRUE(m_host->Start(true));
    EXPECT_EQ(steps, (std::vector<std::string>{"prepare", "splash:yes", "benchmarks"}));
    EXPECT_EQ(Var("seenScreenSaver"), "1");
    EXPECT_EQ(Var("seenDebug"), "1");
    EXPECT_TRUE(CGameVariables::GetBool("ScreenSaver", false));
    EXPECT_TRUE(CGameVariables::GetBool("VersionHoard", false));
    EXPECT_EQ(log.GetAppLogOutput()->GetFormatFlags(), Sdk::CAppLogOutput::FORMAT_FILE_LINE);
    EXPECT_EQ(log.GetOutput(), log.GetAppLogOutput());
    m_host->SetLog(nullptr);
}

TEST_F(Script, StartEndsWhenTheBenchmarkAutomationTakesOver) {
    UserFile("Scripts/Init.lua", "function PreInit() SetB('NoLog', 1) end\n");
    int splashes = 0;
    m_host->GetHooks().showSpecialEditionSplash = [&] { ++splashes; };
    m_host->GetHooks().startBenchmarkAutomation = [] { return false; };
    EXPECT_FALSE(m_host->Start(false));
    EXPECT_EQ(splashes, 0); // not the special edition
    EXPECT_FALSE(CGameVariables::Exists("ScreenSaver"));
    EXPECT_FALSE(CGameVariables::Exists("VersionHoard"));
    EXPECT_EQ(m_log.GetOutput(), &m_capture.Output()); // the log switches were not reached
}

TEST_F(Script, StopRunsTheShutdownGroupAndEmptiesTheStore) {
    InstallFile("Scripts/Shutdown.lua", "function Release() Log('released ' .. Get('kept')) end\n");
    m_host->Set("kept", Sdk::CAny("value"));
    m_host->Stop();
    EXPECT_TRUE(Logged("released value"));
    EXPECT_TRUE(CGameVariables::GetMap().empty());
    EXPECT_FALSE(Run("Set('late', '1')"));
}

// ------------------------------------------------------------ post-init script

TEST_F(Script, PostInitScriptWithCommandLineFunctionAndReplay) {
    InstallFile("Scripts/Init.lua", "function PostInit() Log('post') end\nfunction Intro() Set('intro', 'ran') end\n");
    m_host->RunGroup("Init");
    m_capture.Clear();

    KR::CCmdLine cmdLine;
    ASSERT_TRUE(cmdLine.ParseText("-script Intro -replay Replay_2024.db"));
    EXPECT_TRUE(KR::RunPostInitScript(&cmdLine, m_host.get(), &m_log));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"post", "Command line script function : Intro()",
                                                 "Replay : Replay_2024.db"}));
    EXPECT_EQ(Var("intro"), "ran");
    EXPECT_EQ(CGameVariables::GetValue("GuiReplay").GetTag(), Sdk::CAny::TAG_BOOL);
    EXPECT_TRUE(CGameVariables::GetBool("GuiReplay", false));
    EXPECT_EQ(Var("Replay"), "Replay_2024.db");
}

TEST_F(Script, PostInitScriptWithoutParameters) {
    KR::CCmdLine cmdLine;
    ASSERT_TRUE(cmdLine.ParseText("-script -replay"));
    // No PostInit defined and the chunk "()" fails: both logged, the start goes on.
    EXPECT_TRUE(KR::RunPostInitScript(&cmdLine, m_host.get(), &m_log));
    const size_t call = LineWith("Command line script function : ()");
    ASSERT_NE(call, std::string::npos);
    ASSERT_LT(call + 1, Lines().size());
    EXPECT_NE(Lines()[call + 1].find("Syntax error"), std::string::npos);
    EXPECT_TRUE(CGameVariables::GetBool("GuiReplay", false));
    EXPECT_TRUE(CGameVariables::Exists("Replay"));
    EXPECT_EQ(Var("Replay"), "");
}

// ------------------------------------------------------------ the game's own scripts

// The user scripts the user data writes into the user folder.
const char* const kUserInit =
    "\nfunction PreInit()\n\n    BasePreInit()\n    \n    Log(\"User pre-initialization script\")\n\nend\n\n"
    "function PostInit()\n\n    Log(\"User post-initialization script\")\n    \n    BasePostInit()\n\nend\n\n";
const char* const kUserShutdown =
    "\nfunction Release()\n\n    Log(\"User shutdown script\")\n    \n    BaseRelease()\n\nend\n\n";

class GameScripts : public Script {
protected:
    void SetUp() override {
        Script::SetUp();
        m_install.SetBasePath(std::string(KRUNBALL_SOURCE_DIR) + "/content");
    }
};

TEST_F(GameScripts, BaseFunctionsServeTheUserScripts) {
    UserFile("Scripts/Init.lua", kUserInit);
    UserFile("Scripts/Shutdown.lua", kUserShutdown);
    ASSERT_TRUE(m_host->Start(false));
    EXPECT_TRUE(KR::PostInit());
    m_host->Stop();

    const size_t basePre = LineWith("Base pre-initialization script");
    const size_t userPre = LineWith("User pre-initialization script");
    const size_t userPost = LineWith("User post-initialization script");
    const size_t basePost = LineWith("Base post-initialization script");
    const size_t userRelease = LineWith("User shutdown script");
    const size_t baseRelease = LineWith("Base shutdown script");
    ASSERT_NE(baseRelease, std::string::npos);
    EXPECT_LT(basePre, userPre);
    EXPECT_LT(userPre, userPost);
    EXPECT_LT(userPost, basePost);
    EXPECT_LT(basePost, userRelease);
    EXPECT_LT(userRelease, baseRelease);
    EXPECT_EQ(LineWith("Lua error"), std::string::npos);
}

TEST_F(GameScripts, DefaultsWithoutUserScripts) {
    KR::CCmdLine cmdLine;
    cmdLine.ParseText("-debug");
    m_host->SetCmdLine(&cmdLine);
    ASSERT_TRUE(m_host->Start(false));
    EXPECT_TRUE(KR::PostInit());
    EXPECT_NE(LineWith("Base pre-initialization script"), std::string::npos);
    EXPECT_NE(LineWith("Base post-initialization script"), std::string::npos);
    EXPECT_EQ(LineWith("User "), std::string::npos);
    EXPECT_EQ(LineWith("Lua error"), std::string::npos);
    EXPECT_TRUE(CGameVariables::GetBool("LogFileLine", false)); // debug runs log file and line
    EXPECT_EQ(Var("Benchmarks"), "()");
    m_host->Stop();
    EXPECT_NE(LineWith("Base shutdown script"), std::string::npos);
}

} // namespace
