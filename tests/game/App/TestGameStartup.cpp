// The real start-up of the game, run headless in a sandbox.
#include <gtest/gtest.h>

#include <filesystem>

#include "Sdk/App/StateMachine/State.h"
#include "Sdk/Common/Log.h"
#include "Sdk/File/Big/CatFile.h"
#include "game/App/GameMain.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/App/Product.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Game/StateMsgGame.h"
#include "Sdk/Script/ScriptLua.h"
#include "game/Manager/Manager.h"
#include "game/Manager/ManagerMessages.h"
#include "game/UserData/Options.h"
#include "game/UserData/UserData.h"
#include "platform/InstanceLock.h"
#include "tests/game/App/GameSandbox.h"
#include "tests/game/Game/Match/RulesFakes.h"
#include "tests/support/ScopedEnv.h"

namespace {

using GameTest::CSandbox;
using GameTest::CTestGame;
using GameTest::ShippedConfig;
using GameTest::ShippedConfigWith;
using GameTest::kSystemNames;
using GameTest::SRunResult;

// "Begin Init <name>" ... "End Init <name> : Ok" for every system, in order.
void ExpectAllSystemsOk(const SRunResult& run) {
    size_t at = 0;
    for (const std::string& name : kSystemNames) {
        const size_t begin = run.Find("Begin Init " + name + "\n", at);
        ASSERT_NE(begin, std::string::npos) << name << "\n" << run.strOutput;
        const size_t end = run.Find("End Init " + name + " : Ok", begin);
        ASSERT_NE(end, std::string::npos) << name << "\n" << run.strOutput;
        at = end;
    }
    EXPECT_FALSE(run.Has("FAILED !")) << run.strOutput;
}

TEST(GameStartup, EverySystemStartsInOrderAndTheGameEndsCleanly) {
    CSandbox sandbox;
    sandbox.WriteData("KrunballEvergild.xml", ShippedConfigWith("<SEED>666</SEED>", "<SEED>1234</SEED>"));
    const SRunResult run = sandbox.RunGame();
    ASSERT_TRUE(run.bExited) << run.strOutput;
    EXPECT_EQ(run.iExitCode, 0) << run.strOutput;
    ExpectAllSystemsOk(run);

    // The log file begins with the product's name and ends with the exit.
    const std::string log = CSandbox::Read(sandbox.UserFile("KR_EG000.log"));
    EXPECT_EQ(log.rfind("KrunballEvergild\n", 0), 0u) << log;
    EXPECT_NE(log.find("Executable version : 2.0.1.8"), std::string::npos);
    EXPECT_NE(log.find("Begin Hardware information"), std::string::npos);
    EXPECT_NE(log.find("Sync  : 1234"), std::string::npos);
    EXPECT_NE(log.find("Release system : User-Data\nExit\n"), std::string::npos) << log;
    // Only the user data is released at a quit; the rest goes with the process.
    EXPECT_EQ(log.find("Release system : Timing"), std::string::npos);
}

TEST(GameStartup, TheProgramRunsUntilItIsAskedToEndAndThenEndsInOrder) {
    // The program's own start (no test game): an interrupt ends the menus,
    // the quit state asks the application to end, and Release ends the process.
    CSandbox sandbox;
    const SRunResult run = sandbox.Run([]() { return KR::GameMain(""); }, 60, SIGINT, "Enter CStateGameMenus");
    ASSERT_TRUE(run.bExited) << run.strOutput;
    EXPECT_EQ(run.iExitCode, 0) << run.strOutput;
    ExpectAllSystemsOk(run);
    const size_t quit = run.Find("Enter CStateGameQuit");
    ASSERT_NE(quit, std::string::npos) << run.strOutput;
    EXPECT_NE(run.Find("Release system : User-Data\nExit\n", quit), std::string::npos) << run.strOutput;
}

TEST(GameStartup, ARestartReleasesEverySystemInReverseAndStartsThemAgain) {
    CSandbox sandbox;
    const SRunResult run = sandbox.RunGame("", [](CTestGame& game) {
        game.m_iRestarts = 1;
        game.m_onRunEnd = [](CTestGame& g) {
            SDK_LOG(g.GetLog()).Printf("PROBE run %d init count %d restart count %d", g.m_iRuns, g.GetInitCount(),
                                      g.GetRestartCount());
        };
    });
    ASSERT_TRUE(run.bExited) << run.strOutput;
    EXPECT_EQ(run.iExitCode, 0) << run.strOutput;
    EXPECT_TRUE(run.Has("PROBE run 1 init count 1 restart count 0"));
    EXPECT_TRUE(run.Has("PROBE run 2 init count 2 restart count 1"));

    // Between the runs every system with a release goes, last first.
    const size_t first = run.Find("PROBE run 1");
    const size_t second = run.Find("PROBE run 2");
    size_t at = first;
    for (auto it = kSystemNames.rbegin(); it != kSystemNames.rend(); ++it) {
        const std::string name = *it;
        if (name == "Working directory" || name == "Command-line parse" || name == "Command-line exec" ||
            name == "Process properties" || name == "Post-init script")
            continue; // no release
        const size_t line = run.Find("Release system : " + name + "\n", at);
        ASSERT_LT(line, second) << name << "\n" << run.strOutput;
        at = line;
    }
    EXPECT_TRUE(run.Has("Game over"));
    // The second run builds every system again, and then quits.
    EXPECT_EQ(run.Count("End Init Timing : Ok"), 2);
    EXPECT_EQ(run.Count("Release system : User-Data"), 1);
}

TEST(GameStartup, ASecondInstanceIsRefusedUnlessInstance2IsInTheUserFolder) {
    CSandbox sandbox;
    // Another instance holds the lock (in the sandbox's runtime folder).
    Platform::CInstanceLock other;
    bool held = false;
    {
        CScopedEnv runtime("XDG_RUNTIME_DIR", sandbox.RunFolder());
        held = other.Acquire(KR::CGame::kInstanceLockName);
    }
    ASSERT_TRUE(held);

    const SRunResult refused = sandbox.RunGame();
    ASSERT_TRUE(refused.bExited) << refused.strOutput;
    EXPECT_EQ(refused.iExitCode, KR::kExitFailure);
    EXPECT_FALSE(refused.Has("Initialize game systems")) << refused.strOutput;
    EXPECT_FALSE(refused.Has("ERROR")) << "a second instance ends without a message";

    sandbox.WriteUser("Instance2", "");
    const SRunResult second = sandbox.RunGame();
    ASSERT_TRUE(second.bExited) << second.strOutput;
    EXPECT_EQ(second.iExitCode, 0) << second.strOutput;
    EXPECT_TRUE(second.Has("End Init Timing : Ok"));
    EXPECT_TRUE(std::filesystem::exists(sandbox.UserFile("KR_EG_2000.log")));
}

TEST(GameStartup, OldLogsArePrunedAndTheNewLogStartsEmpty) {
    CSandbox sandbox;
    sandbox.WriteUser("KR_EG000.log", "previous run\n");
    for (int i = 0; i < 11; ++i) sandbox.WriteUser("old" + std::to_string(i) + ".LOG", "x");
    sandbox.WriteUser("SystemInfo.log", "kept");
    sandbox.WriteUser("systeminfo_old.log", "kept");
    sandbox.WriteUser("notes.txt", "kept");
    sandbox.WriteData("stale.log", "x");

    const SRunResult run = sandbox.RunGame();
    ASSERT_TRUE(run.bExited) << run.strOutput;
    EXPECT_EQ(run.Count("Removing log "), 10) << run.strOutput;
    EXPECT_EQ(run.Count("Removing more logs"), 1);
    EXPECT_TRUE(run.Has("12 logs removed")) << run.strOutput;
    for (int i = 0; i < 11; ++i) EXPECT_FALSE(std::filesystem::exists(sandbox.UserFile("old" + std::to_string(i) + ".LOG")));
    EXPECT_FALSE(std::filesystem::exists(sandbox.Data() + "/stale.log"));
    EXPECT_TRUE(std::filesystem::exists(sandbox.UserFile("SystemInfo.log")));
    EXPECT_TRUE(std::filesystem::exists(sandbox.UserFile("systeminfo_old.log")));
    EXPECT_TRUE(std::filesystem::exists(sandbox.UserFile("notes.txt")));
    const std::string log = CSandbox::Read(sandbox.UserFile("KR_EG000.log"));
    EXPECT_EQ(log.find("previous run"), std::string::npos);
}

TEST(GameStartup, LogsOfAFolderThatIsNotTheGamesAreLeftAlone) {
    // Started from a folder without the start-up configuration: the start-up
    // fails, and the folder's own logs stay.
    CSandbox sandbox;
    sandbox.RemoveData("KrunballEvergild.xml");
    sandbox.Write("work/mine.log", "not the game's");
    const SRunResult run = sandbox.RunGame();
    ASSERT_TRUE(run.bExited) << run.strOutput;
    EXPECT_EQ(run.iExitCode, KR::kExitFailure);
    EXPECT_TRUE(std::filesystem::exists(sandbox.Work() + "/mine.log"));
}

TEST(GameStartup, GameVariablesSetByTheStartUpScriptsReachTheGame) {
    CSandbox sandbox;
    sandbox.WriteUser("Scripts/Init.lua",
                      "function PreInit()\n"
                      "  BasePreInit()\n"
                      "  SetB('LogFileLine', 1)\n"
                      "  Set('Version', '2.0.1.7')\n"
                      "  SetI('Threading', 1)\n"
                      "end\n"
                      "function PostInit() Log('post init ran') BasePostInit() end\n");
    const SRunResult run = sandbox.RunGame("", [](CTestGame& game) {
        game.m_onRunEnd = [](CTestGame& g) {
            SDK_LOG(g.GetLog()).Printf("PROBE version %s rules %s multicore %d",
                                      KR::GetLatestVersion().ToString().c_str(),
                                      KR::GetRulesVersion().ToString().c_str(), g.IsMultiCore() ? 1 : 0);
        };
    });
    ASSERT_TRUE(run.bExited) << run.strOutput;
    EXPECT_EQ(run.iExitCode, 0) << run.strOutput;
    EXPECT_TRUE(run.Has("PROBE version 2.0.1.7 rules 2.0.1.7 multicore 1")) << run.strOutput;
    EXPECT_TRUE(run.Has("post init ran"));
    // From the end of "Scripting" on, entries carry their source and line.
    EXPECT_FALSE(run.Has("Game(924) : End Init Process properties : Ok"));
    EXPECT_TRUE(run.Has("Game(924) :   End Init Scripting : Ok")) << run.strOutput;
}

TEST(GameStartup, NoLogSilencesTheLogFromTheScriptsOn) {
    CSandbox sandbox;
    // A user script is kept only while it calls the base functions.
    sandbox.WriteUser("Scripts/Init.lua",
                      "function PreInit() BasePreInit() SetB('NoLog', 1) end\n"
                      "function PostInit() BasePostInit() end\n");
    const SRunResult run = sandbox.RunGame();
    ASSERT_TRUE(run.bExited) << run.strOutput;
    EXPECT_EQ(run.iExitCode, 0);
    const std::string log = CSandbox::Read(sandbox.UserFile("KR_EG000.log"));
    EXPECT_NE(log.find("Begin Init Scripting"), std::string::npos);
    EXPECT_EQ(log.find("End Init Scripting"), std::string::npos) << log;
    EXPECT_EQ(log.find("Exit"), std::string::npos);
}

TEST(GameStartup, AMissingOrBrokenStartUpConfigurationEndsTheStartUp) {
    struct SCase {
        const char* name;
        const char* config; // null: no file
        const char* message;
    };
    const SCase cases[] = {
        {"missing", nullptr, "ERROR : Invalid working directory : "},
        {"malformed", "<Game><Platform>Win32</Game>", "ERROR : Could not load configuration file : "},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CSandbox sandbox;
        if (c.config != nullptr) sandbox.WriteData("KrunballEvergild.xml", c.config);
        else sandbox.RemoveData("KrunballEvergild.xml");
        const SRunResult run = sandbox.RunGame();
        ASSERT_TRUE(run.bExited) << run.strOutput;
        EXPECT_EQ(run.iExitCode, KR::kExitFailure) << run.strOutput;
        EXPECT_TRUE(run.Has(c.message)) << run.strOutput;
        EXPECT_TRUE(run.Has("Do you want to exit ?"));
        EXPECT_FALSE(run.Has("End Init Product : Ok"));
    }
}

TEST(GameStartup, AConfigurationWithoutAGameNodeFailsQuietly) {
    CSandbox sandbox;
    sandbox.WriteData("KrunballEvergild.xml", "<Settings><Platform>Win32</Platform></Settings>");
    const SRunResult run = sandbox.RunGame();
    ASSERT_TRUE(run.bExited) << run.strOutput;
    EXPECT_EQ(run.iExitCode, KR::kExitFailure);
    EXPECT_TRUE(run.Has("End Init Data & Big files FAILED !")) << run.strOutput;
    EXPECT_FALSE(run.Has("ERROR"));
}

TEST(GameStartup, PlatformNamesSelectTheMenuSet) {
    struct SCase {
        const char* value;
        int flag;
        const char* name;
    };
    const SCase cases[] = {{"xbox", 0x4000, "xbox"}, {"PSP", 8, "PSP"}, {"PC", 2, "Win32"}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.value);
        CSandbox sandbox;
        sandbox.WriteData("KrunballEvergild.xml",
                          ShippedConfigWith("<Platform>Win32</Platform>", std::string("<Platform>") + c.value + "</Platform>"));
        const SRunResult run = sandbox.RunGame("", [](CTestGame& game) {
            game.m_onRunEnd = [](CTestGame& g) {
                SDK_LOG(g.GetLog()).Printf("PROBE platform %d %s", g.GetPlatform(), g.GetPlatformName().c_str());
            };
        });
        EXPECT_TRUE(run.Has("PROBE platform " + std::to_string(c.flag) + " " + c.name)) << run.strOutput;
    }
}

TEST(GameStartup, ArchivesOfBigFilesAreMountedAndTheConfigurationIsReadAgain) {
    CSandbox sandbox;
    // The configuration in the archive replaces the one on disk.
    const std::string inArchive = ShippedConfigWith("<Platform>Win32</Platform>", "<Platform>XBox</Platform>");
    ASSERT_TRUE(Sdk::WriteCatArchive(sandbox.Data() + "/Config.cat", {{"KrunballEvergild.xml", inArchive}}, nullptr));
    sandbox.WriteData("KrunballEvergild.xml",
                      ShippedConfigWith("<Platform>Win32</Platform>",
                                        "<Platform>Win32</Platform><BigFiles><Filename>Config.cat</Filename>"
                                        "<Filename>Notes.txt</Filename></BigFiles>"));
    sandbox.WriteData("Notes.txt", "not an archive");

    const SRunResult run = sandbox.RunGame("", [](CTestGame& game) {
        game.m_onRunEnd = [](CTestGame& g) { SDK_LOG(g.GetLog()).Printf("PROBE platform %d", g.GetPlatform()); };
    });
    ASSERT_TRUE(run.bExited) << run.strOutput;
    EXPECT_TRUE(run.Has("PROBE platform 16384")) << run.strOutput;
}

TEST(GameStartup, UsageIsPrintedAndTheProcessEnds) {
    CSandbox sandbox;
    const SRunResult run = sandbox.RunGame("-?");
    ASSERT_TRUE(run.bExited) << run.strOutput;
    EXPECT_EQ(run.iExitCode, 0);
    EXPECT_TRUE(run.Has("Usage : ")) << run.strOutput;
    EXPECT_TRUE(run.Has("/process_priority : Select process priority") || run.Has("process_priority : "));
    EXPECT_FALSE(run.Has("Begin Init UserData"));

    const SRunResult version = sandbox.RunGame("-version");
    ASSERT_TRUE(version.bExited) << version.strOutput;
    EXPECT_EQ(version.iExitCode, 0);
    EXPECT_TRUE(version.Has(" 2.0.1.8\n")) << version.strOutput;
    EXPECT_FALSE(version.Has("Usage : "));
    EXPECT_FALSE(version.Has("Begin Init UserData"));
}

TEST(GameStartup, OneShotOptionsDoTheirWorkAndEndTheProcess) {
    CSandbox sandbox;
    sandbox.WriteUser("Config.xml", "<Options/>");
    sandbox.WriteUser("KrunballEvergild.xml", "<Options/>");
    const SRunResult run = sandbox.RunGame("-reset_config");
    ASSERT_TRUE(run.bExited) << run.strOutput;
    EXPECT_EQ(run.iExitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(sandbox.UserFile("Config.xml")));
    EXPECT_FALSE(std::filesystem::exists(sandbox.UserFile("KrunballEvergild.xml")));
    EXPECT_TRUE(run.Has("Begin Extended Hardware information"));
    EXPECT_FALSE(run.Has("End Init Command-line exec"));

    // Screen-saver settings and preview end the start-up without work.
    const SRunResult preview = sandbox.RunGame("/p");
    ASSERT_TRUE(preview.bExited);
    EXPECT_EQ(preview.iExitCode, 0);
    EXPECT_TRUE(preview.Has("End Init Command-line parse FAILED !"));
}

// The quality presets the benchmark automation is given on the command line
// reach the user options through their setters.
TEST(GameStartup, BenchmarkPresetsFromTheCommandLineSetTheUserOptions) {
    CSandbox sandbox;
    const auto probe = [](CTestGame& game) {
        game.m_onRunEnd = [](CTestGame& g) {
            const KR::COptions* o = g.GetUserData()->GetOptions();
            SDK_LOG(g.GetLog()).Printf("PROBE presets %d %d %d %d %d %d %d %d %d", o->GetShaders(),
                                      o->GetMultisampling(), o->GetAnisotropy(), o->GetFieldDetailsLevel(),
                                      o->IsFieldAnimated() ? 1 : 0, o->IsFurEnabled() ? 1 : 0,
                                      o->IsGrassEnabled() ? 1 : 0, o->GetShadowQuality(), o->GetTextureQuality());
        };
    };
    const struct {
        const char* commandLine;
        const char* options;
        const char* current;
    } cases[] = {
        {"-openautomate Preset=Low", "PROBE presets 0 1 1 0 1 0 0 0 0", "current Preset=Low"},
        {"-openautomate \"Preset = Medium\"", "PROBE presets 1 2 2 1 1 1 1 1 1", "current Preset=Medium"},
        // Any other value counts as the highest preset.
        {"-openautomate Preset=Ultra", "PROBE presets 2 4 4 1 1 1 1 2 2", "current Preset=High"},
        {"-openautomate Resolution=800x600;Preset=Low", "PROBE presets 0 1 1 0 1 0 0 0 0", "current Preset=Low"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commandLine);
        const SRunResult run = sandbox.RunGame(c.commandLine, probe);
        ASSERT_TRUE(run.bExited) << run.strOutput;
        EXPECT_EQ(run.iExitCode, 0) << run.strOutput;
        EXPECT_TRUE(run.Has(c.options)) << run.strOutput;
        EXPECT_TRUE(run.Has(std::string("OpenAutomate : ") + c.current)) << run.strOutput;
        EXPECT_EQ(run.Count("OpenAutomate : offered Preset="), 3);
    }
    // Without the switch the automation stays silent.
    const SRunResult plain = sandbox.RunGame("", probe);
    ASSERT_TRUE(plain.bExited);
    EXPECT_FALSE(plain.Has("OpenAutomate")) << plain.strOutput;
}

// A state on top of the game actor that logs the suspend messages it gets.
class CSuspendProbeState : public Sdk::CState {
public:
    bool OnMessage(const Sdk::CStateMsg& msg) override {
        const auto* suspend = dynamic_cast<const KR::CStateMsgSystemSuspend*>(&msg);
        if (suspend == nullptr) return false;
        SDK_LOG(GetLog()).Printf("PROBE suspend message %d", suspend->IsSuspend() ? 1 : 0);
        return true;
    }
};

TEST(GameStartup, SuspendAndResumeReachTheGameActorAsSuch) {
    CSandbox sandbox;
    const SRunResult run = sandbox.RunGame("", [](CTestGame& game) {
        game.m_onRunEnd = [](CTestGame& g) {
            ASSERT_NE(g.GetActorGame(), nullptr);
            g.GetActorGame()->PushState(new CSuspendProbeState);
            const int suspended = g.SetSuspended(true);
            const int again = g.SetSuspended(true); // no change: no message
            const int resumed = g.SetSuspended(false);
            SDK_LOG(g.GetLog()).Printf("PROBE suspend results %d %d %d", suspended, again, resumed);
        };
    });
    ASSERT_TRUE(run.bExited) << run.strOutput;
    const size_t suspend = run.Find("PROBE suspend message 1");
    ASSERT_NE(suspend, std::string::npos) << run.strOutput;
    EXPECT_NE(run.Find("PROBE suspend message 0", suspend), std::string::npos) << run.strOutput;
    EXPECT_EQ(run.Count("PROBE suspend message"), 2);
    EXPECT_TRUE(run.Has("PROBE suspend results 1 0 1")) << run.strOutput;
}

// A state on top of the game actor that logs what the data managers show.
class CManagerDisplayProbeState : public Sdk::CState {
public:
    bool OnMessage(const Sdk::CStateMsg& msg) override {
        if (const auto* line = dynamic_cast<const KR::CStateMsgGuiGameLogLine*>(&msg)) {
            SDK_LOG(GetLog()).Printf("PROBE log line %d %s", line->m_iCategory, line->m_strText.c_str());
            return true;
        }
        if (const auto* text = dynamic_cast<const KR::CStateMsgGuiCharacterFloatingText*>(&msg)) {
            SDK_LOG(GetLog()).Printf("PROBE floating %d %s %d", text->m_pCharacter ? 1 : 0, text->m_strText.c_str(),
                                     text->m_iKind);
            return true;
        }
        return false;
    }
};

TEST(GameStartup, TheDataManagersShowTheirTextsThroughTheActorTree) {
    CSandbox sandbox;
    const SRunResult run = sandbox.RunGame("", [](CTestGame& game) {
        game.m_onRunEnd = [](CTestGame& g) {
            ASSERT_NE(g.GetActorGame(), nullptr);
            ASSERT_NE(g.GetManager(), nullptr);
            KR::CManagerGameLink* link = g.GetManager()->GetServices().m_pGame;
            ASSERT_NE(link, nullptr);
            g.GetActorGame()->PushState(new CManagerDisplayProbeState);
            link->PostGameLogMessage("Greymoor Wardens scored", 12);
            KRTest::CFakeCharacter character;
            link->ShowCharacterFloatingText(character, "+3 SPP", 4, 1.5f);
            // The managers' Lua functions are on the game's script binding.
            const Sdk::CScriptLua* script = Sdk::CScriptLua::GetCurrent();
            ASSERT_NE(script, nullptr);
            for (const char* name : {"MgrCoachCreate", "MgrCoachShowList", "NameGeneratorGenerate"})
                SDK_LOG(g.GetLog()).Printf("PROBE function %s %d", name, script->GetFunctionNames().count(name) ? 1 : 0);
        };
    });
    ASSERT_TRUE(run.bExited) << run.strOutput;
    EXPECT_TRUE(run.Has("PROBE log line 12 Greymoor Wardens scored")) << run.strOutput;
    EXPECT_TRUE(run.Has("PROBE floating 1 +3 SPP 4")) << run.strOutput;
    for (const char* name : {"MgrCoachCreate", "MgrCoachShowList", "NameGeneratorGenerate"})
        EXPECT_TRUE(run.Has(std::string("PROBE function ") + name + " 1")) << run.strOutput;
}

} // namespace
