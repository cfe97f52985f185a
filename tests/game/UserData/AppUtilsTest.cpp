// Processes, web addresses and text conversion helpers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/UserData/AppUtils.h"
#include "platform/Shell.h"
#include "tests/support/TempDir.h"

namespace {

TEST(AppUtils, CommandLinesAreSplitWithoutAShell) {
    const struct {
        const char* line;
        std::vector<std::string> words;
    } cases[] = {
        {"prog a  b", {"prog", "a", "b"}},
        {"\"my prog\" \"x y\" z", {"my prog", "x y", "z"}},
        {"prog \"\"", {"prog", ""}},
        {"   ", {}},
        {"echo $(rm -rf x);", {"echo", "$(rm", "-rf", "x);"}},
    };
    for (const auto& c : cases) EXPECT_EQ(KR::SplitCommandLine(c.line), c.words) << c.line;
}

TEST(AppUtils, RunProcessWaitsAndReportsWhetherItRan) {
    ::Test::CTempDir dir;
    const std::string marker = dir.File("ran");
    EXPECT_TRUE(KR::RunProcess("sh -c \"echo x > '" + marker + "'\"", true, true));
    EXPECT_EQ(::Test::CTempDir::Read(marker), "x\n");
    EXPECT_FALSE(KR::RunProcess(dir.File("no-such-program"), false, true));
    EXPECT_TRUE(KR::RunProcess(dir.File("no-such-program"), false, false));
    EXPECT_FALSE(KR::RunProcess("sh -c true " + std::string(1100, 'a'), false, true));
}

TEST(AppUtils, OnlyWebAddressesAreOpenedWhateverTheBrowser) {
    std::vector<std::string> opened;
    const Platform::Launcher previous =
        Platform::SetUrlLauncher([&](const std::string&, const std::vector<std::string>& args, std::string*) {
            opened.push_back(args.empty() ? std::string() : args.back());
            return true;
        });
    EXPECT_TRUE(KR::OpenUrl("https://example.org/a", "berkelium", false));
    EXPECT_TRUE(KR::OpenUrl("http://example.org/b", "Berkelium", true));
    EXPECT_FALSE(KR::OpenUrl("file:///etc/passwd", "", false));
    EXPECT_FALSE(KR::OpenUrl("javascript:alert(1)", "berkelium", false));
    Platform::SetUrlLauncher(previous);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/a", "http://example.org/b"}));
}

TEST(AppUtils, Utf8AndWideTextConvertBothWays) {
    const std::wstring wide = L"Kr\u00fcnball \u20ac \U0001F3C8";
    const std::string utf8 = KR::ToUtf8(wide);
    EXPECT_EQ(utf8, "Kr\xc3\xbcnball \xe2\x82\xac \xf0\x9f\x8f\x88");
    EXPECT_EQ(KR::FromUtf8(utf8), wide);
    EXPECT_EQ(KR::ToUtf8(L""), "");
    for (const char* bad : {"\xc3", "\xc0\xaf", "\xed\xa0\x80", "a\xffz"}) EXPECT_EQ(KR::FromUtf8(bad), L"") << bad;
}

} // namespace
