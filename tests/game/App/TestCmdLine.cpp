#include "game/App/CmdLine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Sdk/Common/Log.h"

namespace {

using KR::CCmdLine;

// A log that keeps its lines.
struct SMemoryLog {
    Sdk::CLogOutputMemory output;
    Sdk::CLog log{&output};
    const std::vector<std::string>& Lines() const { return output.GetLines(); }
};

TEST(CmdLine, UsageTextListsEveryOptionInRegistrationOrder) {
    CCmdLine line;
    const std::string expected =
        "Usage : krunball [@argfile] [/?] [/v] [<heap>] [/sqldb] [/dump_main_db] [/dump_user_db] [/debug] "
        "[/firewall_trigger] [/reset_config] [/low_config] [/low_multisampling] [/dxdiag_hardwareinfo] [/s] [/c] "
        "[/p] [<gamma>] [/nvperf] [/dxdiag] [/window] [/skip_videos] [<process_priority>] [/script] [<script_func>] "
        "[/replay] [<replay_filename>] [/host] [/join] [<join>] [/name] [<name>] [/login] [<login>] [/max_players] "
        "[<max_players>] [/min_players] [<min_players>] [/num_players] [<num_players>] [/port] [<port>] [/key] "
        "[<key>] [/race_type] [<race_type>] [/race_id] [<race_id>] [/ladder] [/openautomate] [<openautomate>] "
        "[/dlc_detect] [/connect_lobby] [<steam_connect_lobby_id id>]\n"
        "@argfile : Read arguments from a file\n"
        "/? : Show usage\n"
        "/v : Show version\n"
        "heap : Select memory system heap\n"
        "Value : \n"
        "\n"
        " - heap_default     \n"
        "/sqldb : Force DB loading from SQL file\n"
        "/dump_main_db : Dump main database and quit\n"
        "/dump_user_db : Dump user database and quit\n"
        "/debug : Turn on debugging facilities\n"
        "/firewall_trigger : trigger firewall\n"
        "/reset_config : reset config\n"
        "/low_config : low config\n"
        "/low_multisampling : low multisampling\n"
        "/dxdiag_hardwareinfo : dxdiag hardware-info\n"
        "/s : Launch screen-saver\n"
        "/c : Launch screen-saver config\n"
        "/p : Launch screen-saver preview\n"
        "gamma : Select gamma\n"
        "/nvperf : Run with NVPerfHUD\n"
        "/dxdiag : Log DX-Diag\n"
        "/window : Windowed application\n"
        "/skip_videos : Skip videos\n"
        "process_priority : Select process priority\n"
        "Value : \n"
        "\n"
        " - UNDEFINED        \n"
        " - REALTIME         \n"
        " - HIGH             \n"
        " - NORMAL           \n"
        " - IDLE             \n"
        "/script : script function\n"
        "script_func : script function\n"
        "/replay : replay file\n"
        "replay_filename : replay file\n"
        "/host : Hosting flag\n"
        "/join : Join game\n"
        "join : host IP\n"
        "/name : Game name\n"
        "name : name\n"
        "/login : Game center login\n"
        "login : login\n"
        "/max_players : Max number of players\n"
        "max_players : number\n"
        "/min_players : Min number of players\n"
        "min_players : number\n"
        "/num_players : Number of players\n"
        "num_players : number\n"
        "/port : Specify port\n"
        "port : port\n"
        "/key : Specify key\n"
        "key : key\n"
        "/race_type : race type\n"
        "race_type : type\n"
        "/race_id : race id\n"
        "race_id : id\n"
        "/ladder : Is it a ladder ?\n"
        "/openautomate : NVidia OpenAutomate\n"
        "openautomate : NVidia OpenAutomate param\n"
        "/dlc_detect : Detect DLC\n"
        "/connect_lobby : Steam invite accepted\n"
        "steam_connect_lobby_id id : Steam Lobby ID\n";
    EXPECT_EQ(line.GetUsageText("krunball"), expected);
}

TEST(CmdLine, DefaultsWithoutArguments) {
    CCmdLine line;
    ASSERT_TRUE(line.ParseText(""));
    EXPECT_TRUE(line.Validate());
    EXPECT_EQ(line.GetProcessPriority(), "NORMAL");
    EXPECT_EQ(line.GetProcessPriorityLevel(), 2);
    EXPECT_EQ(line.GetGamma(), 0.0f);
    EXPECT_EQ(line.GetPortArgument().GetValue(), 19282u);
    EXPECT_EQ(line.GetNetworkPort(), -1); // the network layer's default without the switch
    EXPECT_EQ(line.GetNetworkLocalName(), "Client");
    EXPECT_EQ(line.GetScriptChunk(), "()");
    EXPECT_EQ(line.GetExecAction(), CCmdLine::EExecAction::Start);
    EXPECT_FALSE(line.NeedsExtendedHardwareProfile());
    EXPECT_FALSE(line.AsksToSkipVideos());
}

struct SParseCase {
    const char* text;
    bool valid;
    std::function<void(const CCmdLine&)> check;
};

TEST(CmdLine, ParsesTheGameOptions) {
    const SParseCase cases[] = {
        // The program path is skipped only when its ".exe" comes before the first blank.
        {"C:\\Games\\KR_EG.exe -window", true, [](const CCmdLine& l) { EXPECT_TRUE(l.IsWindow()); }},
        {"-window", true, [](const CCmdLine& l) { EXPECT_TRUE(l.IsWindow()); }},
        {"-window C:\\Games\\KR_EG.exe", false,
         [](const CCmdLine& l) {
             // The path fills the next free value option after "window".
             EXPECT_TRUE(l.IsWindow());
             EXPECT_EQ(l.GetProcessPriority(), "C:\\Games\\KR_EG.exe");
             EXPECT_EQ(l.GetError(), "Expected argument 'process_priority'.");
             EXPECT_EQ(l.GetProcessPriorityLevel(), -1);
         }},
        // Switch with a parameter; names without case.
        {"-Port 2000", true,
         [](const CCmdLine& l) {
             EXPECT_EQ(l.GetNetworkPort(), 2000);
             EXPECT_EQ(l.GetPortArgument().GetValue(), 2000u);
         }},
        {"-port", true, [](const CCmdLine& l) { EXPECT_EQ(l.GetNetworkPort(), 19282); }},
        {"-join 10.0.0.7 -login Bob", true,
         [](const CCmdLine& l) {
             EXPECT_TRUE(l.IsJoin());
             EXPECT_EQ(l.GetJoinAddress(), "10.0.0.7");
             EXPECT_EQ(l.GetLogin(), "Bob");
             EXPECT_EQ(l.GetNetworkLocalName(), "Bob");
         }},
        {"-host", true, [](const CCmdLine& l) { EXPECT_EQ(l.GetNetworkLocalName(), "Host"); }},
        // "process_priority" is no switch; HIGH goes to the first free value option ("heap").
        {"-process_priority HIGH", false,
         [](const CCmdLine& l) {
             EXPECT_EQ(l.GetWarning(), "Unrecognized argument '-process_priority'.");
             EXPECT_EQ(l.GetProcessPriority(), "NORMAL");
             EXPECT_EQ(l.GetError(), "Expected argument 'heap'.");
         }},
        // The value option registered after the switch takes the parameter.
        {"-skip_videos HIGH", true,
         [](const CCmdLine& l) {
             EXPECT_TRUE(l.IsSkipVideos());
             EXPECT_TRUE(l.AsksToSkipVideos());
             EXPECT_EQ(l.GetProcessPriority(), "HIGH");
             EXPECT_EQ(l.GetProcessPriorityLevel(), 1);
         }},
        {"-skip_videos idle", false,
         [](const CCmdLine& l) { EXPECT_EQ(l.GetError(), "Expected argument 'process_priority'."); }},
        {"-s 1.8", true,
         [](const CCmdLine& l) {
             EXPECT_TRUE(l.IsScreenSaver());
             EXPECT_FLOAT_EQ(l.GetGamma(), 1.8f);
         }},
        // Aliases.
        {"-skipvideos", true, [](const CCmdLine& l) { EXPECT_TRUE(l.IsSkipVideos()); }},
        {"/a", true, [](const CCmdLine& l) { EXPECT_TRUE(l.IsScreenSaverConfig()); }},
        {"+l", true, [](const CCmdLine& l) { EXPECT_TRUE(l.IsScreenSaverPreview()); }},
        {"-script Intro", true, [](const CCmdLine& l) { EXPECT_EQ(l.GetScriptChunk(), "Intro()"); }},
        {"-replay \"My Replay.db\"", true,
         [](const CCmdLine& l) {
             EXPECT_TRUE(l.IsReplay());
             EXPECT_EQ(l.GetReplayFilename(), "My Replay.db");
         }},
        {"-connect_lobby 109775240917745664", true,
         [](const CCmdLine& l) {
             EXPECT_TRUE(l.IsConnectLobby());
             EXPECT_EQ(l.GetLobbyId(), 109775240917745664ull);
         }},
        {"-openautomate bench.oa", true,
         [](const CCmdLine& l) {
             EXPECT_TRUE(l.IsOpenAutomate());
             EXPECT_EQ(l.GetOpenAutomateParam(), "bench.oa");
         }},
        // Argument files are accepted and ignored; unknown switches only warn.
        {"@args.txt -debug", true, [](const CCmdLine& l) { EXPECT_TRUE(l.IsDebug()); }},
        {"-frobnicate -window", true,
         [](const CCmdLine& l) {
             EXPECT_EQ(l.GetWarning(), "Unrecognized argument '-frobnicate'.");
             EXPECT_TRUE(l.IsWindow());
         }},
        // The usage switch makes the command line invalid.
        {"-help", false, [](const CCmdLine& l) { EXPECT_TRUE(l.IsUsageRequested()); }},
    };
    for (const SParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        CCmdLine line;
        SMemoryLog log;
        EXPECT_EQ(line.ParseStartupText(c.text, &log.log), c.valid);
        c.check(line);
        ASSERT_GE(log.Lines().size(), 2u);
        EXPECT_EQ(log.Lines().front(), std::string("Command line : ") + c.text);
        EXPECT_EQ(log.Lines().back(), "Parsed !");
        const bool reported = log.Lines().size() >= 3 && log.Lines()[log.Lines().size() - 2] == "Invalid command line !";
        EXPECT_EQ(reported, !c.valid);
    }
}

TEST(CmdLine, ProgramPathDetection) {
    EXPECT_TRUE(CCmdLine::StartsWithProgramPath("C:\\Games\\KR_EG.exe -window"));
    EXPECT_TRUE(CCmdLine::StartsWithProgramPath("KR_EG.EXE"));
    EXPECT_FALSE(CCmdLine::StartsWithProgramPath("-window"));
    EXPECT_FALSE(CCmdLine::StartsWithProgramPath("-window C:\\Games\\KR_EG.exe"));
}

TEST(CmdLine, ScreenSaverStartEnds) {
    EXPECT_TRUE(CCmdLine::EndsStartUpAsScreenSaver("C:/Windows/KR_EG.SCR", ""));
    EXPECT_TRUE(CCmdLine::EndsStartUpAsScreenSaver("C:/Windows/KR_EG.scr", "/c:1234"));
    EXPECT_FALSE(CCmdLine::EndsStartUpAsScreenSaver("C:/Windows/KR_EG.scr", "/s"));
    EXPECT_FALSE(CCmdLine::EndsStartUpAsScreenSaver("/usr/games/krunball", ""));
}

TEST(CmdLine, ExecActionFirstMatchDecides) {
    struct SCase {
        const char* text;
        CCmdLine::EExecAction action;
        bool extendedProfile;
    };
    const SCase cases[] = {
        {"-window", CCmdLine::EExecAction::Start, false},
        {"-dxdiag_hardwareinfo", CCmdLine::EExecAction::Start, true},
        {"-c -reset_config", CCmdLine::EExecAction::EndStartUp, true},
        {"-p", CCmdLine::EExecAction::EndStartUp, false},
        {"-reset_config -firewall_trigger", CCmdLine::EExecAction::FirewallTrigger, true},
        {"-low_config -reset_config", CCmdLine::EExecAction::ResetConfig, true},
        {"-low_multisampling -low_config", CCmdLine::EExecAction::LowConfig, true},
        {"-low_multisampling", CCmdLine::EExecAction::LowMultisampling, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        CCmdLine line;
        line.ParseText(c.text);
        EXPECT_EQ(line.GetExecAction(), c.action);
        EXPECT_EQ(line.NeedsExtendedHardwareProfile(), c.extendedProfile);
    }
}

TEST(CmdLine, ProcessPriorityNames) {
    struct SCase {
        const char* text;
        int level;
    };
    const SCase cases[] = {{"REALTIME", 0}, {"high", 1}, {"Normal", 2}, {"IDLE", 3}, {"UNDEFINED", -1}, {"", -1}};
    for (const SCase& c : cases) {
        int level = 42;
        EXPECT_EQ(KR::GetProcessPriorityLevel(c.text, level), c.level >= 0) << c.text;
        EXPECT_EQ(level, c.level) << c.text;
    }
}

TEST(CmdLine, NetworkSummaryBlock) {
    CCmdLine line;
    ASSERT_TRUE(line.ParseText("-host -port 2000 -name Cup -login Bob -key k3y -min_players 2 -max_players 8 "
                               "-num_players 4 -ladder"));
    SMemoryLog log;
    ASSERT_TRUE(line.WriteNetworkSummary(&log.log));
    const std::vector<std::string> expected = {
        "Begin Net command-line",
        "  Host           : 1",
        "  Join           : ",
        "  Name           : Cup",
        "  Login          : Bob",
        "  Key            : k3y",
        "  Port           : 2000",
        "  Nb players min : 2",
        "  Nb players max : 8",
        "  Nb players     : 4",
        "  Ladder         : 1",
        "End Net command-line",
    };
    EXPECT_EQ(log.Lines(), expected);
}

TEST(CmdLine, NetworkSummaryShowsZeroPortWithoutItsSwitch) {
    CCmdLine line;
    ASSERT_TRUE(line.ParseText("-join 192.168.1.20"));
    SMemoryLog log;
    ASSERT_TRUE(line.WriteNetworkSummary(&log.log));
    ASSERT_EQ(log.Lines().size(), 12u);
    EXPECT_EQ(log.Lines()[1], "  Host           : 0");
    EXPECT_EQ(log.Lines()[2], "  Join           : 192.168.1.20");
    EXPECT_EQ(log.Lines()[6], "  Port           : 0");

    // Nothing without "host" or "join", or without a log.
    CCmdLine quiet;
    quiet.ParseText("-port 2000 -login Bob");
    SMemoryLog none;
    EXPECT_FALSE(quiet.WriteNetworkSummary(&none.log));
    EXPECT_TRUE(none.Lines().empty());
    EXPECT_FALSE(line.WriteNetworkSummary(nullptr));
}

} // namespace
