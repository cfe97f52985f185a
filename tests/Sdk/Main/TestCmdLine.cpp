#include "Sdk/Main/CmdLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "Sdk/Common/Log.h"
#include "tests/support/TempDir.h"

namespace {

using Tokens = std::vector<std::string>;

// A parser laid out like the game's: standard options, then switches and
// switch/value pairs of the same name.
class CGameLikeCmdLine : public Sdk::CCmdLineStd {
public:
    CGameLikeCmdLine() : Sdk::CCmdLineStd({"heap_default", "heap_lfh"}) {
        RegisterArgument(&debug, "debug", "Turn on debugging facilities");
        RegisterArgument(&s, "s", "Launch screen-saver");
        RegisterArgument(&c, "c", "Launch screen-saver config");
        RegisterArgument(&p, "p", "Launch screen-saver preview");
        RegisterArgument(&gamma, "gamma", "Select gamma");
        RegisterArgument(&window, "window", "Windowed application");
        RegisterArgument(&skipVideos, "skip_videos", "Skip videos");
        RegisterArgument(&priority, "process_priority", "Select process priority");
        RegisterArgument(&script, "script", "script function");
        RegisterArgument(&scriptFunc, "script_func", "script function");
        RegisterArgument(&portSwitch, "port", "Specify port");
        RegisterArgument(&port, "port", "port");
        RegisterArgument(&lobbyId, "steam_connect_lobby_id id", "Steam Lobby ID");
        c.AddName("a");
        p.AddName("l");
        skipVideos.AddName("skipvideos");
        for (const char* value : {"UNDEFINED", "REALTIME", "HIGH", "NORMAL", "IDLE"}) priority.AddAllowedValue(value);
        gamma.SetDefault(0.0f);
        priority.SetDefault("NORMAL");
        scriptFunc.SetDefault("");
        port.SetDefault(19282);
        lobbyId.SetDefault(0);
    }

    Sdk::CCmdLineArgFlag debug, s, c, p, window, skipVideos, script, portSwitch;
    Sdk::CCmdLineArgFloat gamma;
    Sdk::CCmdLineArgValueRestricted priority;
    Sdk::CCmdLineArgString scriptFunc;
    Sdk::CCmdLineArgUInt port;
    Sdk::CCmdLineArgUInt64 lobbyId;
};

// ------------------------------------------------------------------ tokenising

TEST(CmdLineTokenize, BlanksAndQuotes) {
    struct Case {
        const char* text;
        Tokens expected;
    };
    const Case cases[] = {
        {"", {}},
        {"   \t\r\n ", {}},
        {"a b\tc\rd\ne", {"a", "b", "c", "d", "e"}},
        {"  a   b  ", {"a", "b"}},
        {"\"C:\\Program Files\\Game\\KR.exe\" -window", {"C:\\Program Files\\Game\\KR.exe", "-window"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"\" x \"\"", {"x"}},
        {"\"unclosed quote", {"unclosed quote"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Sdk::CCmdLine::Tokenize(c.text), c.expected) << c.text;
}

TEST(CmdLineTokenize, SkipFirstDropsTheProgramPath) {
    CGameLikeCmdLine withPath;
    EXPECT_TRUE(withPath.ParseText("C:\\Games\\KR_EG.exe -window", 0, true));
    EXPECT_TRUE(withPath.window.IsSet());

    CGameLikeCmdLine whole;
    EXPECT_TRUE(whole.ParseText("-window", 0, false));
    EXPECT_TRUE(whole.window.IsSet());

    // Elements of an argument vector are tokens already: blanks stay inside.
    const char* argv[] = {"krunball", "-script", "two words"};
    CGameLikeCmdLine fromArgv;
    EXPECT_TRUE(fromArgv.ParseArgv(3, argv));
    EXPECT_TRUE(fromArgv.script.IsSet());
    EXPECT_EQ(fromArgv.scriptFunc.GetValue(), "two words");
}

// ---------------------------------------------------------------------- switches

TEST(CmdLineSwitch, NamesAliasesPrefixesAndCase) {
    struct Case {
        const char* token;
        const char* setOption; // first name of the switch that must be set, or "" for none
    };
    const Case cases[] = {
        {"-window", "window"},  {"/window", "window"},         {"+window", "window"},
        {"-WINDOW", "window"},  {"-a", "c"},                   {"-L", "p"},
        {"-skipvideos", "skip_videos"}, {"-?", "?"},           {"/h", "?"},
        {"-HELP", "?"},         {"-version", "v"},
        // Value options are never named by a switch token.
        {"-gamma", ""},         {"-process_priority", ""},
    };
    for (const Case& c : cases) {
        CGameLikeCmdLine line;
        line.Parse({c.token});
        const std::string expected = c.setOption;
        for (const Sdk::CCmdLineArg* argument : line.GetArguments()) {
            if (!Sdk::CCmdLine::IsSwitch(argument)) continue;
            EXPECT_EQ(argument->IsSet(), argument->GetName() == expected) << c.token << " / " << argument->GetName();
        }
        EXPECT_EQ(line.GetWarnings().empty(), !expected.empty()) << c.token;
    }
}

TEST(CmdLineSwitch, CaseSensitiveOptionsNeedTheExactCase) {
    CGameLikeCmdLine line;
    line.window.SetCaseSensitive(true);
    EXPECT_TRUE(line.Parse({"-Window"}));
    EXPECT_FALSE(line.window.IsSet());
    ASSERT_EQ(line.GetWarnings().size(), 1u);
    EXPECT_EQ(line.GetWarning(), "Unrecognized argument '-Window'.");
    EXPECT_TRUE(line.Parse({"-window"}));
    EXPECT_TRUE(line.window.IsSet());
}

TEST(CmdLineSwitch, UnrecognisedSwitchesWarnAndParsingGoesOn) {
    CGameLikeCmdLine line;
    EXPECT_TRUE(line.Parse({"-nope", "-window", "/zz"}));
    EXPECT_TRUE(line.window.IsSet());
    EXPECT_EQ(line.GetWarnings(), (Tokens{"Unrecognized argument '-nope'.", "Unrecognized argument '/zz'."}));
    EXPECT_TRUE(line.GetError().empty());
    EXPECT_TRUE(line.Validate());
}

// -------------------------------------------------------------------- parameters

TEST(CmdLineParameter, FillsTheNextValueOptionAfterTheNameMatchedLast) {
    CGameLikeCmdLine line;
    EXPECT_TRUE(line.ParseText("-s 1.8"));
    EXPECT_FLOAT_EQ(line.gamma.GetValue(), 1.8f); // "c" and "p" are passed over
    EXPECT_TRUE(line.gamma.IsSet());
    EXPECT_EQ(line.GetLastMatchedName(), "gamma");

    CGameLikeCmdLine priority;
    EXPECT_TRUE(priority.ParseText("-skip_videos HIGH"));
    EXPECT_TRUE(priority.skipVideos.IsSet());
    EXPECT_EQ(priority.priority.GetValue(), "HIGH");

    // Switch and value of one name: the value is the option after the switch.
    CGameLikeCmdLine port;
    EXPECT_TRUE(port.ParseText("-Port 2000"));
    EXPECT_TRUE(port.portSwitch.IsSet());
    EXPECT_EQ(port.port.GetValue(), 2000u);

    CGameLikeCmdLine noPort;
    EXPECT_TRUE(noPort.ParseText("-window"));
    EXPECT_FALSE(noPort.portSwitch.IsSet());
    EXPECT_EQ(noPort.port.GetValue(), 19282u);

    CGameLikeCmdLine script;
    EXPECT_TRUE(script.ParseText("-script Intro"));
    EXPECT_EQ(script.scriptFunc.GetValue(), "Intro");
}

TEST(CmdLineParameter, EveryMatchMovesTheSearchOn) {
    // After a parameter, the next parameter goes to the value option after it.
    CGameLikeCmdLine line;
    EXPECT_TRUE(line.ParseText("-s 1.8 IDLE Intro"));
    EXPECT_FLOAT_EQ(line.gamma.GetValue(), 1.8f);
    EXPECT_EQ(line.priority.GetValue(), "IDLE");
    EXPECT_EQ(line.scriptFunc.GetValue(), "Intro");
    EXPECT_EQ(line.GetCompatibilityLevel(), 20080301u);
}

TEST(CmdLineParameter, SearchWrapsRoundAndSkipsSetOptions) {
    CGameLikeCmdLine line;
    EXPECT_TRUE(line.ParseText("-port 7 99 heap_lfh"));
    EXPECT_EQ(line.port.GetValue(), 7u);
    EXPECT_EQ(line.lobbyId.GetValue(), 99u);
    // After the last option the search goes on from the first value option.
    EXPECT_EQ(line.GetHeapName(), "heap_lfh");
    EXPECT_FALSE(line.gamma.IsSet());
}

TEST(CmdLineParameter, PrefersAnOptionWithoutValue) {
    Sdk::CCmdLine line;
    Sdk::CCmdLineArgUInt withDefault;
    Sdk::CCmdLineArgUInt required;
    line.RegisterArgument(&withDefault, "a", "has a default");
    line.RegisterArgument(&required, "b", "required");
    withDefault.SetDefault(1);
    EXPECT_TRUE(line.Parse({"5"}));
    EXPECT_EQ(required.GetValue(), 5u);
    EXPECT_FALSE(withDefault.IsSet());
}

TEST(CmdLineParameter, UnmatchedPriorityNameLeavesItsValueToTheNextFreeOption) {
    CGameLikeCmdLine line;
    EXPECT_FALSE(line.ParseText("-process_priority HIGH"));
    EXPECT_EQ(line.GetWarning(), "Unrecognized argument '-process_priority'.");
    // Nothing matched yet: the search starts at the first option, the heap.
    EXPECT_EQ(line.GetHeapName(), "HIGH");
    EXPECT_EQ(line.GetError(), "Expected argument 'heap'.");
    EXPECT_EQ(line.priority.GetValue(), "NORMAL");
}

TEST(CmdLineParameter, ValueConversions) {
    struct UIntCase {
        const char* text;
        uint32_t expected;
    };
    for (const UIntCase& c : {UIntCase{"123", 123u}, UIntCase{"123abc", 123u}, UIntCase{"abc", 0u},
                              UIntCase{" +7", 7u}, UIntCase{"-5", 0u}, UIntCase{"99999999999", UINT32_MAX}}) {
        uint32_t value = 42;
        EXPECT_TRUE(Sdk::ParseCmdLineValue(c.text, value));
        EXPECT_EQ(value, c.expected) << c.text;
    }
    uint64_t big = 0;
    Sdk::ParseCmdLineValue("18446744073709551615", big);
    EXPECT_EQ(big, UINT64_MAX);
    Sdk::ParseCmdLineValue("109775241234567890x", big);
    EXPECT_EQ(big, 109775241234567890ull);

    struct FloatCase {
        const char* text;
        float expected;
    };
    for (const FloatCase& c : {FloatCase{"1.8", 1.8f}, FloatCase{"2.5x", 2.5f}, FloatCase{"x", 0.0f},
                               FloatCase{"-0.25", -0.25f}}) {
        float value = 42.0f;
        EXPECT_TRUE(Sdk::ParseCmdLineValue(c.text, value));
        EXPECT_FLOAT_EQ(value, c.expected) << c.text;
    }
    int32_t signedValue = 0;
    Sdk::ParseCmdLineValue("-12", signedValue);
    EXPECT_EQ(signedValue, -12);
    std::string text;
    Sdk::ParseCmdLineValue(" kept as is ", text);
    EXPECT_EQ(text, " kept as is ");
}

TEST(CmdLineParameter, RestrictedValuesCompareExactly) {
    struct Case {
        const char* token;
        bool ok;
    };
    for (const Case& c : {Case{"HIGH", true}, Case{"IDLE", true}, Case{"high", false}, Case{"HIGHER", false}}) {
        CGameLikeCmdLine line;
        EXPECT_EQ(line.ParseText(std::string("-skip_videos ") + c.token), c.ok) << c.token;
        EXPECT_EQ(line.priority.HasValue(), c.ok) << c.token;
        if (!c.ok) {
            EXPECT_EQ(line.GetError(), "Expected argument 'process_priority'.") << c.token;
        }
    }
}

TEST(CmdLineParameter, ProgramPathNotSkippedBecomesAParameter) {
    CGameLikeCmdLine line;
    EXPECT_FALSE(line.ParseText("-window C:\\Games\\KR_EG.exe"));
    EXPECT_EQ(line.priority.GetValue(), "C:\\Games\\KR_EG.exe");
    EXPECT_EQ(line.GetError(), "Expected argument 'process_priority'.");
    EXPECT_FALSE(line.Validate());
}

// ------------------------------------------------------------------- error texts

// A value option that refuses every text.
class CRefusingArg : public Sdk::CCmdLineArgString {
public:
    bool Parse(const std::string&) override { return false; }
};

TEST(CmdLineErrors, EveryErrorText) {
    struct Case {
        const char* what;
        int layout; // 0: one required uint "n"; 1: refusing option "r"; 2: switch "w" only
        Tokens tokens;
        std::string error;
    };
    const Case cases[] = {
        {"empty parameter", 0, {""}, "Argument 'n' expects a parameter."},
        {"option already filled", 0, {"5", "6"}, "Argument 'n' cannot accept another parameter: '6'."},
        {"refused text", 1, {"abc"}, "Argument 'r' cannot accept parameter: 'abc'."},
        {"no value options", 2, {"-w", "abc"}, "Argument 'w' cannot accept parameter: 'abc'."},
        {"required option missing", 0, {}, "Expected argument 'n'."},
    };
    for (const Case& c : cases) {
        Sdk::CCmdLine line;
        Sdk::CCmdLineArgUInt n;
        CRefusingArg r;
        Sdk::CCmdLineArgFlag w;
        if (c.layout == 0) line.RegisterArgument(&n, "n", "number");
        if (c.layout == 1) line.RegisterArgument(&r, "r", "refuses");
        if (c.layout == 2) line.RegisterArgument(&w, "w", "switch");
        EXPECT_FALSE(line.Parse(c.tokens)) << c.what;
        EXPECT_EQ(line.GetErrors(), (Tokens{c.error})) << c.what;
        EXPECT_FALSE(line.Validate()) << c.what;
        line.ClearError();
        EXPECT_TRUE(line.GetError().empty());
    }
}

TEST(CmdLineErrors, ParsingStopsAtTheFirstError) {
    Sdk::CCmdLine line;
    Sdk::CCmdLineArgUInt n;
    Sdk::CCmdLineArgFlag w;
    line.RegisterArgument(&n, "n", "number");
    line.RegisterArgument(&w, "w", "switch");
    EXPECT_FALSE(line.Parse({"1", "2", "-w"}));
    EXPECT_FALSE(w.IsSet());
    EXPECT_EQ(line.GetErrors().size(), 1u);
}

TEST(CmdLineErrors, ErrorsAndWarningsAreLogged) {
    Sdk::CLogOutputMemory output;
    Sdk::CLog log(&output);
    CGameLikeCmdLine line;
    line.SetLog(&log);
    line.ParseText("-nope -skip_videos low");
    ASSERT_EQ(output.GetLines().size(), 2u);
    EXPECT_NE(output.GetLines()[0].find("Unrecognized argument '-nope'."), std::string::npos);
    EXPECT_NE(output.GetLines()[1].find("Expected argument 'process_priority'."), std::string::npos);
}

TEST(CmdLineValidate, UsageSwitchOrErrorFails) {
    struct Case {
        const char* text;
        bool parsed;
        bool valid;
    };
    for (const Case& c : {Case{"-window", true, true}, Case{"-?", true, false}, Case{"/help -window", true, false},
                          Case{"-v", true, true}, Case{"-unknown", true, true}, Case{"-skip_videos x", false, false}}) {
        CGameLikeCmdLine line;
        EXPECT_EQ(line.ParseText(c.text), c.parsed) << c.text;
        EXPECT_EQ(line.Validate(), c.valid) << c.text;
    }
    CGameLikeCmdLine version;
    version.ParseText("-version");
    EXPECT_TRUE(version.IsVersionRequested());
}

// -------------------------------------------------------------- argument files

TEST(CmdLineArgumentFile, TokensOfTheFileAreParsedInPlace) {
    ::Test::CTempDir dir;
    const std::string path = dir.Write("args.txt", "-window\n\"-skip_videos\" \r\n HIGH\n");
    CGameLikeCmdLine line;
    EXPECT_TRUE(line.Parse({"@" + path, "-debug"}));
    EXPECT_TRUE(line.window.IsSet());
    EXPECT_TRUE(line.skipVideos.IsSet());
    EXPECT_EQ(line.priority.GetValue(), "HIGH");
    EXPECT_TRUE(line.debug.IsSet());
}

TEST(CmdLineArgumentFile, MissingOrSelfIncludingFilesAreErrors) {
    ::Test::CTempDir dir;
    CGameLikeCmdLine missing;
    const std::string absent = dir.File("absent.txt");
    EXPECT_FALSE(missing.Parse({"@" + absent, "-window"}));
    EXPECT_EQ(missing.GetError(), "Cannot read argument file '" + absent + "'.");
    EXPECT_FALSE(missing.window.IsSet());

    const std::string loop = dir.File("loop.txt");
    dir.Write("loop.txt", "-debug @" + loop);
    CGameLikeCmdLine looping;
    EXPECT_FALSE(looping.Parse({"@" + loop}));
    EXPECT_EQ(looping.GetError(), "Argument file '" + loop + "' is nested too deeply.");
}

TEST(CmdLineArgumentFile, DisabledOrBareAtSignIsAParameter) {
    Sdk::CCmdLine line;
    Sdk::CCmdLineArgString text;
    line.RegisterArgument(&text, "file", "a file");
    EXPECT_FALSE(line.AreArgumentFilesEnabled());
    EXPECT_TRUE(line.Parse({"@list.txt"}));
    EXPECT_EQ(text.GetValue(), "@list.txt");

    CGameLikeCmdLine game;
    game.Parse({"-skip_videos", "@"});
    EXPECT_EQ(game.priority.GetValue(), "@");
}

// ---------------------------------------------------------------- registration

TEST(CmdLineRegistration, DescriptorsNamesAndAliases) {
    CGameLikeCmdLine line;
    EXPECT_TRUE(Sdk::CCmdLine::IsSwitch(&line.window));
    EXPECT_FALSE(Sdk::CCmdLine::IsSwitch(&line.port));
    EXPECT_EQ(line.window.GetType().GetName(), "CCmdLineArgFlag");
    EXPECT_EQ(line.port.GetType().GetName(), "CCmdLineArgValue");
    EXPECT_EQ(line.priority.GetType().GetName(), "CCmdLineArgValueRestricted");
    EXPECT_TRUE(Sdk::IsKindOf<Sdk::CCmdLineArgString>(&line.priority));
    EXPECT_FALSE(Sdk::IsKindOf<Sdk::CCmdLineArgUInt>(&line.priority));
    EXPECT_TRUE(Sdk::IsKindOf<Sdk::CCmdLineArg>(&line.gamma));
    EXPECT_TRUE(Sdk::IsKindOf<Sdk::CCmdLine>(&line));
    EXPECT_EQ(line.GetType().GetName(), "CCmdLineStd");

    EXPECT_EQ(line.GetUsageSwitch().GetNames(), (Tokens{"?", "h", "help"}));
    EXPECT_FALSE(line.window.AddName(""));
    EXPECT_FALSE(line.window.AddName("window"));
    EXPECT_FALSE(line.AddArgument(&line.window));
    EXPECT_FALSE(line.AddArgument(nullptr));
    Sdk::CCmdLineArgFlag unnamed;
    EXPECT_FALSE(line.RegisterArgument(&unnamed, "", "no name"));
    EXPECT_EQ(line.FindArgument("port"), &line.portSwitch);
    EXPECT_EQ(line.GetArguments().size(), 16u);
}

TEST(CmdLineRegistration, StandardOptionsDefaults) {
    Sdk::CCmdLineStd line;
    EXPECT_TRUE(line.AreArgumentFilesEnabled());
    EXPECT_EQ(line.GetHeapName(), "heap_default");
    EXPECT_TRUE(line.Parse({}));
    EXPECT_TRUE(line.Validate());
    EXPECT_EQ(line.GetArguments().front()->GetName(), "?");
}

} // namespace
