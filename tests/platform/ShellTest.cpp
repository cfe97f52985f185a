#include "platform/Process.h"
#include "platform/Shell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "tests/platform/PlatformTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

struct SLaunch {
    std::string program;
    std::vector<std::string> args;
};

// A launcher that records what it is asked to start, answering with result.
Platform::Launcher Recorder(std::vector<SLaunch>& launches, bool result = true) {
    return [&launches, result](const std::string& program, const std::vector<std::string>& args,
                               std::string* errorOut) {
        launches.push_back({program, args});
        if (!result && errorOut != nullptr) *errorOut = "launcher said no";
        return result;
    };
}

TEST(OpenUrl, RefusesAnythingButWebAddresses) {
    const std::vector<std::string> refused = {
        "",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "JavaScript:window.close()",
        "ftp://example.com/",
        "/usr/bin/xterm",
        "-e http://example.com",
        "http:/example.com",
        "http://",
        "https:///path",
        "http://exa mple.com",
        "http://example.com\n--help",
        std::string("http://example.com\0file:///etc/passwd", 38),
        "httpx://example.com",
    };
    std::vector<SLaunch> launches;
    for (const std::string& url : refused) {
        std::string error;
        EXPECT_FALSE(Platform::OpenUrl(url, error, Recorder(launches))) << url;
        EXPECT_NE(error, "") << url;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    EXPECT_TRUE(launches.empty());
}

TEST(OpenUrl, HandsWebAddressesToXdgOpenAsOneArgument) {
    const std::vector<std::string> accepted = {
        "http://example.com",
        "https://www.example.com/news?a=1&b=$(rm%20-rf)`id`#top",
        "HTTPS://Example.com/;echo",
    };
    for (const std::string& url : accepted) {
        std::vector<SLaunch> launches;
        std::string error = "stale";
        EXPECT_TRUE(Platform::OpenUrl(url, error, Recorder(launches))) << url;
        EXPECT_EQ(error, "");
        ASSERT_EQ(launches.size(), 1u);
        EXPECT_EQ(launches[0].program, "xdg-open");
        EXPECT_EQ(launches[0].args, std::vector<std::string>{url});
    }

    std::vector<SLaunch> launches;
    std::string error;
    EXPECT_FALSE(Platform::OpenUrl("http://example.com", error, Recorder(launches, false)));
    EXPECT_NE(error.find("launcher said no"), std::string::npos) << error;
}

TEST(OpenUrl, ProcessWideLauncherServesTheShortForm) {
    std::vector<SLaunch> launches;
    Platform::Launcher previous = Platform::SetUrlLauncher(Recorder(launches));
    std::string error;
    EXPECT_TRUE(Platform::OpenUrl("https://example.com/", error));
    EXPECT_FALSE(Platform::OpenUrl("file:///etc/passwd", error));
    Platform::SetUrlLauncher(previous);
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].args, std::vector<std::string>{"https://example.com/"});
}

// The default launcher, with a stand-in xdg-open found first in PATH that
// records its arguments instead of opening a browser.
TEST(OpenUrl, DefaultLauncherStartsXdgOpenFromPath) {
    CTestTempDir temp;
    const std::string record = temp.File("opened.txt");
    const std::string script = temp.Write("bin/xdg-open", "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"" + record +
                                                              ".part\"\nmv \"" + record + ".part\" \"" + record + "\"\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    CScopedEnv path("PATH", temp.Str() + "/bin:/usr/bin:/bin");

    std::string error;
    // Characters a shell would act on reach the handler untouched.
    const std::string shellish = "https://example.com/a;b?c='d'&e=$HOME";
    ASSERT_TRUE(Platform::OpenUrl(shellish, error)) << error;

    // The handler runs on its own; wait (bounded) for its record.
    for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(CTestTempDir::Read(record), "1|" + shellish + "|");
}

TEST(OpenUrl, MissingHandlerIsReported) {
    CTestTempDir temp;
    CScopedEnv path("PATH", temp.Str());
    std::string error;
    EXPECT_FALSE(Platform::OpenUrl("http://example.com", error));
    EXPECT_NE(error.find("xdg-open"), std::string::npos) << error;
}

TEST(SpawnProcess, WaitsAndPassesArgumentsVerbatim) {
    int code = -1;
    std::string error;
    // $1 arrives whole: no shell splits or interprets it on the way.
    EXPECT_TRUE(Platform::SpawnProcess("/bin/sh", {"-c", "test \"$1\" = 'a b;$(c)' && exit 3", "sh", "a b;$(c)"},
                                       true, &error, &code))
        << error;
    EXPECT_EQ(code, 3);

    EXPECT_TRUE(Platform::SpawnProcess("true", {}, true, &error, &code)); // searched in PATH
    EXPECT_EQ(code, 0);

    EXPECT_TRUE(Platform::SpawnProcess("/bin/sh", {"-c", "kill -9 $$"}, true, &error, &code));
    EXPECT_EQ(code, 128 + 9);
}

// A started program gets standard input, output and error only: no socket
// or file the game holds open (even without close-on-exec) reaches it.
TEST(SpawnProcess, ChildGetsNoOtherDescriptorOfTheGame) {
    ::Test::CTempDir dir;
    const std::string listing = dir.File("fds");
    const int held = ::open("/dev/null", O_RDONLY);  // no O_CLOEXEC, like a socket or log file
    ASSERT_GE(held, 3);
    int code = -1;
    // "; true" keeps the shell from replacing itself with ls, so ls lists
    // the shell's descriptors and not its own open folder.
    EXPECT_TRUE(Platform::SpawnProcess("/bin/sh", {"-c", "ls /proc/$$/fd > \"$1\"; true", "sh", listing}, true,
                                       nullptr, &code));
    ::close(held);
    EXPECT_EQ(code, 0);
    std::istringstream in(::Test::CTempDir::Read(listing));
    std::vector<std::string> fds;
    for (std::string fd; in >> fd;) fds.push_back(fd);
    // The shell's own (such as the copy of standard output it keeps around a
    // redirection) may show; the game's may not.
    ASSERT_GE(fds.size(), 3u);
    EXPECT_EQ(std::count(fds.begin(), fds.end(), std::to_string(held)), 0) << ::Test::CTempDir::Read(listing);
}

TEST(SpawnProcess, ProgramThatCannotStartIsAFailureWithOrWithoutWaiting) {
    CTestTempDir temp;
    const std::string notExecutable = temp.Write("plain.txt", "text");
    for (bool wait : {false, true}) {
        for (const std::string& program : {std::string("/no/such/program"), notExecutable, std::string()}) {
            std::string error;
            EXPECT_FALSE(Platform::SpawnProcess(program, {}, wait, &error)) << program << " wait " << wait;
            EXPECT_NE(error, "");
        }
    }
}

// Children of this process, running or ended but not reaped.
int CountChildren() {
    int count = 0;
    const std::string self = std::to_string(::getpid());
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream in(entry.path() / "stat");
        std::string line;
        if (!in || !std::getline(in, line)) continue;
        // "pid (name) state ppid ...": the name may hold blanks, so read after ')'.
        size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        std::string state;
        std::string parent;
        rest >> state >> parent;
        if (parent == self) ++count;
    }
    return count;
}

TEST(SpawnProcess, ChildrenNotWaitedForAreReaped) {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Platform::SpawnProcess("true", {}, false));
    // Unreaped, they would stay as zombies for good; reaped, none is left.
    int children = CountChildren();
    for (int i = 0; i < 500 && children != 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        children = CountChildren();
    }
    EXPECT_EQ(children, 0);
}

} // namespace
