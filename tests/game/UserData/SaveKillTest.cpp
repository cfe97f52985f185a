// Saves that survive the process dying mid-write: a forked child saves over
// and over while the parent kills it with SIGKILL at pseudo-random moments
// (fixed seed). After every kill the file on disk must be the previous or the
// new save, whole and passing its checks, and the next child's first save
// must succeed (no temporary file left behind blocks it). Three files: a
// championship save through KR::CSaves, the options file "Config.xml", and
// the settings file.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "game/DB/DatabaseUserFilter.h"
#include "game/UserData/Options.h"
#include "game/UserData/Saves.h"
#include "platform/Registry.h"
#include "tests/support/SaveSandbox.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kKillRounds = 100;

// A child that runs body and reports each finished write by sending its
// counter (4 bytes) down the pipe. The child never returns into the test
// program; it ends by itself after a minute at the latest.
class CKilledWriter {
public:
    // body(report): writes for ever, calling report(n) after the n-th write.
    using TBody = std::function<void(const std::function<void(int32_t)>&)>;

    // Forks the writer; false when the process or its pipe cannot be made.
    bool Start(const TBody& body) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        m_pid = fork();
        if (m_pid < 0) return false;
        if (m_pid == 0) {
            close(fds[0]);
            alarm(60);
            const int out = fds[1];
            body([out](int32_t counter) {
                if (write(out, &counter, sizeof counter) != static_cast<ssize_t>(sizeof counter)) _exit(3);
            });
            _exit(0);
        }
        close(fds[1]);
        m_fd = fds[0];
        return true;
    }

    // Waits (at most timeoutMs) for the next report; false when none came.
    bool WaitReport(int timeoutMs) {
        pollfd entry{m_fd, POLLIN, 0};
        if (poll(&entry, 1, timeoutMs) != 1) return false;
        return ReadReport();
    }

    // Kills the child, waits for it and reads the reports it made.
    void Kill() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            int status = 0;
            waitpid(m_pid, &status, 0);
            m_pid = -1;
        }
        while (ReadReport()) {
        }
        if (m_fd >= 0) close(m_fd);
        m_fd = -1;
    }

    ~CKilledWriter() { Kill(); }

    // The counter of the last finished write (-1: none).
    int32_t LastReported() const { return m_last; }

private:
    bool ReadReport() {
        pollfd entry{m_fd, POLLIN, 0};
        if (m_fd < 0 || poll(&entry, 1, 0) != 1) return false;
        int32_t counter = 0;
        if (read(m_fd, &counter, sizeof counter) != static_cast<ssize_t>(sizeof counter)) return false;
        m_last = counter;
        return true;
    }

    pid_t m_pid = -1;
    int m_fd = -1;
    int32_t m_last = -1;
};

// Runs the rounds: each child starts from what the previous one left, must
// finish its first write within the time limit, and is killed after a
// pseudo-random delay (up to maxDelayMs). check(last) is then called with the
// counter of the last write the child reported.
void RunKillRounds(uint32_t seed, int maxDelayMs, const CKilledWriter::TBody& body,
                   const std::function<void(int32_t last, int round)>& check) {
    std::mt19937 random(seed);
    for (int round = 0; round < kKillRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        CKilledWriter writer;
        ASSERT_TRUE(writer.Start(body));
        ASSERT_TRUE(writer.WaitReport(30000)) << "the first write of a new writer did not finish";
        const int delay = static_cast<int>(random() % static_cast<uint32_t>(maxDelayMs + 1));
        std::this_thread::sleep_for(std::chrono::microseconds(delay * 1000 + static_cast<int>(random() % 1000)));
        writer.Kill();
        check(writer.LastReported(), round);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

class SaveKillTest : public ::testing::Test {
protected:
    ::Test::CTempDir m_root;
};

TEST_F(SaveKillTest, AChampionshipSaveIsNeverLost) {
    const std::string mainDatabase = std::string(KRUNBALL_DATA_DIR) + "/DB/Main.db";
    ASSERT_TRUE(std::filesystem::exists(mainDatabase));
    const std::string name = "League";
    // Each child continues the season count of the save it finds.
    const auto body = [&](const std::function<void(int32_t)>& report) {
        ::Test::CSaveSandbox sandbox;
        if (!sandbox.Init(m_root.Str(), mainDatabase)) _exit(4);
        std::string path;
        sandbox.Saves()->GetSaveFileName(::Test::CSaveSandbox::kChampionship, name, path);
        KR::CSavedGameHeader header;
        int season = sandbox.Saves()->ReadFileHeader(path, header) ? header.iCurrentSeason : 0;
        for (;;) {
            ++season;
            if (!sandbox.SaveChampionship(name, season)) _exit(5);
            report(season);
        }
    };
    std::string savePath;
    RunKillRounds(20261217u, 400, body, [&](int32_t last, int) {
        ::Test::CSaveSandbox sandbox;
        ASSERT_TRUE(sandbox.Init(m_root.Str(), mainDatabase));
        KR::CSaves* saves = sandbox.Saves();
        saves->GetSaveFileName(::Test::CSaveSandbox::kChampionship, name, savePath);
        KR::CSavedGameHeader header;
        ASSERT_TRUE(saves->IsReadableSave(savePath));
        ASSERT_TRUE(saves->ReadFileHeader(savePath, header));
        EXPECT_TRUE(header.iCurrentSeason == last || header.iCurrentSeason == last + 1)
            << "season " << header.iCurrentSeason << ", last reported " << last;
        ASSERT_TRUE(saves->Load(::Test::CSaveSandbox::kChampionship, name,
                                new KR::CDatabaseUserTablesFilterChampionship, true));
        saves->GetDatabase(::Test::CSaveSandbox::kChampionship)->Close();
    });
    if (HasFatalFailure()) return;
    // The next save takes up whatever a killed one left half-written.
    ::Test::CSaveSandbox sandbox;
    ASSERT_TRUE(sandbox.Init(m_root.Str(), mainDatabase));
    ASSERT_TRUE(sandbox.SaveChampionship(name, 1000));
    sandbox.Saves()->GetDatabase(::Test::CSaveSandbox::kChampionship)->Close();
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(savePath).parent_path()))
        EXPECT_EQ(entry.path().extension(), ".db") << entry.path();
}

TEST_F(SaveKillTest, TheOptionsFileIsNeverLost) {
    const auto start = [&](::Test::CSaveSandbox& sandbox) { return sandbox.Init(m_root.Str(), KRUNBALL_DATA_DIR "/DB/Main.db"); };
    // An option that the sandbox's preset holds counts the writes.
    const auto body = [&](const std::function<void(int32_t)>& report) {
        ::Test::CSaveSandbox sandbox;
        if (!start(sandbox)) _exit(4);
        KR::COptions* options = sandbox.UserData().GetOptions();
        int count = options->GetInt("Video/Fullscreen");
        for (;;) {
            ++count;
            options->SetIntValue("Video/Fullscreen", count);
            if (!options->Save()) _exit(5);
            report(count);
        }
    };
    std::string configPath;
    {
        ::Test::CSaveSandbox sandbox;
        ASSERT_TRUE(start(sandbox));
        configPath = sandbox.UserData().GetOptions()->GetConfigFilePath();
    }
    RunKillRounds(20261218u, 40, body, [&](int32_t last, int) {
        std::unique_ptr<Sdk::CDataTree> tree = Sdk::CDataParser::Load(nullptr, configPath);
        ASSERT_TRUE(tree) << "Config.xml does not parse";
        ASSERT_NE(tree->FindChild("Options/Video"), nullptr);
        const int count = tree->GetChildInt("Options/Video/Fullscreen", -1);
        EXPECT_TRUE(count == last || count == last + 1) << "count " << count << ", last reported " << last;
    });
}

TEST_F(SaveKillTest, TheSettingsFileIsNeverLost) {
    const std::string value = "Software\\Zelwright\\KrunballEvergild\\Counter";
    const auto body = [&](const std::function<void(int32_t)>& report) {
        Platform::CRegistry registry(m_root.Str());
        std::string text;
        int count = registry.Read(value, text) ? std::atoi(text.c_str()) : 0;
        for (;;) {
            ++count;
            if (!registry.Write(value, std::to_string(count))) _exit(5);
            report(count);
        }
    };
    RunKillRounds(20261219u, 20, body, [&](int32_t last, int) {
        Platform::CRegistry registry(m_root.Str());
        std::string text;
        std::string errors;
        ASSERT_TRUE(registry.Read(value, text, &errors));
        EXPECT_TRUE(errors.empty()) << errors;
        const int count = std::atoi(text.c_str());
        EXPECT_TRUE(count == last || count == last + 1) << "count " << count << ", last reported " << last;
    });
}

} // namespace
