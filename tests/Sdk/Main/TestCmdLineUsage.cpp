#include "Sdk/Main/CmdLine.h"

#include <gtest/gtest.h>

#include "Sdk/Utility/BoundedStringList.h"

namespace {

class CUsageCmdLine : public Sdk::CCmdLineStd {
public:
    CUsageCmdLine() : Sdk::CCmdLineStd({"heap_default", "heap_lfh"}) {
        RegisterArgument(&window, "window", "Windowed application");
        window.AddName("w");
        RegisterArgument(&port, "port", "port");
        port.SetDefault(19282);
        RegisterArgument(&name, "name", "Game name");
        RegisterArgument(&priority, "process_priority", "Select process priority");
        priority.AddAllowedValue("HIGH", "High priority");
        priority.AddAllowedValue("NORMAL");
        priority.AddAllowedValue("A_VALUE_LONGER_THAN_16", "long");
        priority.SetDefault("NORMAL");
    }

    Sdk::CCmdLineArgFlag window;
    Sdk::CCmdLineArgUInt port;
    Sdk::CCmdLineArgString name; // no default: required
    Sdk::CCmdLineArgValueRestricted priority;
};

TEST(CmdLineUsage, ExactText) {
    CUsageCmdLine line;
    const std::string expected =
        "Usage : KR_EG.exe [@argfile] [/?] [/v] [<heap>] [/window] [<port>] <name> [<process_priority>]\n"
        "@argfile : Read arguments from a file\n"
        "/? : Show usage\n"
        "/v : Show version\n"
        "heap : Select memory system heap\n"
        "Value : \n"
        "\n"
        " - heap_default     \n"
        " - heap_lfh         \n"
        "/window : Windowed application\n"
        "port : port\n"
        "name : Game name\n"
        "process_priority : Select process priority\n"
        "Value : \n"
        "\n"
        " - HIGH             High priority\n"
        " - NORMAL           \n"
        " - A_VALUE_LONGER_THAN_16 long\n";
    EXPECT_EQ(line.GetUsageText("KR_EG.exe"), expected);
}

TEST(CmdLineUsage, WithoutArgumentFilesAndIntoABoundedList) {
    Sdk::CCmdLine line;
    Sdk::CCmdLineArgFlag debug;
    line.RegisterArgument(&debug, "debug", "Turn on debugging facilities");
    Sdk::CBoundedStringList lines;
    lines.Add("older line");
    lines.SetMaximum(2);
    line.Usage(lines, "game");
    ASSERT_EQ(lines.Size(), 2u);
    EXPECT_EQ(lines[0], "Usage : game [/debug]");
    EXPECT_EQ(lines[1], "/debug : Turn on debugging facilities");
}

TEST(CmdLineUsage, SyntaxWithAPrefix) {
    CUsageCmdLine line;
    struct Case {
        const Sdk::CCmdLineArg* argument;
        const char* prefix;
        const char* expected;
    };
    const Case cases[] = {
        {&line.window, "/", "[/window]"},
        {&line.window, "-", "[-window]"},
        {&line.port, "-", "[-port <value>]"},
        {&line.port, "", "[<port>]"},
        {&line.name, "-", "-name <value>"},
        {&line.name, "", "<name>"},
        {&line.priority, "-", "[-process_priority HIGH|NORMAL|A_VALUE_LONGER_THAN_16]"},
        {&line.priority, "", "[<process_priority>]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.argument->Syntax(c.prefix), c.expected) << c.argument->GetName() << " '" << c.prefix << "'";
    EXPECT_EQ(line.port.Syntax("-", false, "number"), "-port <number>");
}

} // namespace
