#pragma once
// Runs the real game start-up in a child process, in a folder of its own.
//
// A normal end of the game leaves the process from inside Release, so each
// run happens in a forked child. The child works in the sandbox:
//   work/        the working folder; work/Data holds a link to every entry
//                of the built data folder (KRUNBALL_DATA_DIR), and files a
//                test writes there replace the linked ones;
//   user/        KRUNBALL_USER_DIR: the user folder is user/KrunballEvergild;
//   run/, cfg/   XDG_RUNTIME_DIR (the single-instance lock) and
//                XDG_CONFIG_HOME (the product's settings).
// The data folder's start-up configuration is the shipped one unless a test
// writes its own. The child runs headless; everything it writes to its
// standard output and error (the log's console copy included) is kept in
// SRunResult::strOutput.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Sdk/Memory/MemorySystem.h"
#include "game/App/Game.h"
#include "tests/support/TempDir.h"

namespace GameTest {

// The shipped start-up configuration (from the built data folder).
inline std::string ShippedConfig() {
    return ::Test::CTempDir::Read(std::string(KRUNBALL_DATA_DIR) + "/KrunballEvergild.xml");
}

// The shipped configuration with a text replaced (the first occurrence).
inline std::string ShippedConfigWith(const std::string& from, const std::string& to) {
    std::string config = ShippedConfig();
    const size_t at = config.find(from);
    if (at != std::string::npos) config.replace(at, from.size(), to);
    return config;
}

// The 24 game systems, in their order.
inline const std::vector<std::string> kSystemNames = {
    "Working directory", "Game content",     "Data & Big files", "Product",          "Languages",
    "Command-line parse", "UserData",        "Command-line exec", "Window properties", "Random generators",
    "Process properties", "Scripting",       "Database",         "Localization",     "Inputs",
    "Sound",              "Renderer",        "Gui",              "Manager",          "Net",
    "Game-Center",        "Actors",          "Post-init script", "Timing"};

struct SRunResult {
    bool bExited = false; // ended by itself (not stopped by the time limit)
    int iExitCode = -1;
    std::string strOutput; // standard output and error of the child

    // Number of lines holding the text.
    int Count(const std::string& text) const {
        int count = 0;
        std::istringstream in(strOutput);
        for (std::string line; std::getline(in, line);)
            if (line.find(text) != std::string::npos) ++count;
        return count;
    }
    bool Has(const std::string& text) const { return strOutput.find(text) != std::string::npos; }
    // Position of the text (npos when absent).
    size_t Find(const std::string& text, size_t from = 0) const { return strOutput.find(text, from); }
};

// A game that runs a few frames per run, optionally asks for restarts, and
// lets the test look at it at the end of each run.
class CTestGame : public KR::CGame {
public:
    int m_iFramesPerRun = 3;
    int m_iRestarts = 0;
    int m_iRuns = 0;
    std::function<void(CTestGame&)> m_onRunEnd;
    // Called at the start of every frame but the run's last, with the
    // frame's number in the run (from 1).
    std::function<void(CTestGame&, int)> m_onFrame;

    bool Update() override {
        if (m_onFrame && m_iFrames + 1 < m_iFramesPerRun) m_onFrame(*this, m_iFrames + 1);
        if (++m_iFrames >= m_iFramesPerRun) {
            m_iFrames = 0;
            ++m_iRuns;
            if (m_onRunEnd) m_onRunEnd(*this);
            if (m_iRestarts > 0) {
                --m_iRestarts;
                SetRestartRequested(true);
            }
            return false;
        }
        return KR::CGame::Update();
    }

private:
    int m_iFrames = 0;
};

class CSandbox {
public:
    CSandbox() {
        namespace fs = std::filesystem;
        fs::create_directories(Data());
        fs::create_directories(UserRoot());
        fs::create_directories(m_dir.File("run"));
        fs::create_directories(m_dir.File("cfg"));
        const fs::path built = KRUNBALL_DATA_DIR;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(built, error))
            fs::create_symlink(entry.path(), fs::path(Data()) / entry.path().filename(), error);
    }

    std::string Work() const { return m_dir.File("work"); }
    std::string Data() const { return m_dir.File("work/Data"); }
    std::string UserRoot() const { return m_dir.File("user"); }
    std::string UserFolder() const { return m_dir.File("user/KrunballEvergild"); }
    std::string RunFolder() const { return m_dir.File("run"); }
    std::string ConfigFolder() const { return m_dir.File("cfg"); }

    // Writes a file of the data folder (a linked entry of that name goes).
    void WriteData(const std::string& name, const std::string& content) const {
        RemoveData(name);
        m_dir.Write("work/Data/" + name, content);
    }
    void RemoveData(const std::string& name) const {
        std::error_code error;
        std::filesystem::remove(std::filesystem::path(Data()) / name, error);
    }
    std::string WriteUser(const std::string& name, const std::string& content) const {
        return m_dir.Write("user/KrunballEvergild/" + name, content);
    }
    std::string Write(const std::string& name, const std::string& content) const { return m_dir.Write(name, content); }
    std::string UserFile(const std::string& name) const { return m_dir.File("user/KrunballEvergild/" + name); }
    static std::string Read(const std::string& path) { return ::Test::CTempDir::Read(path); }

    // Sets the environment of a run (in the calling process).
    void SetEnvironment() const {
        setenv("KRUNBALL_USER_DIR", UserRoot().c_str(), 1);
        setenv("XDG_RUNTIME_DIR", RunFolder().c_str(), 1);
        setenv("XDG_CONFIG_HOME", ConfigFolder().c_str(), 1);
        setenv("KRUNBALL_HEADLESS", "1", 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    // Runs the body in a child process inside the sandbox; its result is
    // the child's exit code when it returns. With a signal, the signal is
    // sent to the child once its output shows signalWhen.
    SRunResult Run(const std::function<int()>& body, int timeoutSeconds = 60, int signal = 0,
                   const std::string& signalWhen = std::string()) const {
        const std::string outputPath = m_dir.File("output.txt");
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            SetEnvironment();
            if (chdir(Work().c_str()) != 0) _exit(120);
            const int fd = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd >= 0) {
                dup2(fd, 1);
                dup2(fd, 2);
                close(fd);
            }
            const int code = body();
            std::fflush(nullptr);
            _exit(code);
        }
        SRunResult result;
        if (pid < 0) return result;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
        int status = 0;
        bool signalled = signal == 0;
        for (;;) {
            const pid_t done = waitpid(pid, &status, WNOHANG);
            if (done == pid) break;
            if (!signalled && Read(outputPath).find(signalWhen) != std::string::npos) {
                kill(pid, signal);
                signalled = true;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                result.strOutput = Read(outputPath);
                return result;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        result.bExited = WIFEXITED(status);
        result.iExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.strOutput = Read(outputPath);
        return result;
    }

    // Runs a CTestGame with the command-line text; configure adjusts it first.
    SRunResult RunGame(const std::string& commandLine = std::string(),
                       const std::function<void(CTestGame&)>& configure = nullptr) const {
        return Run([&]() {
            Sdk::CreateMemoryManagers();
            CTestGame game;
            if (configure) configure(game);
            game.Run(1, nullptr, nullptr, commandLine.c_str(), 1, 0);
            return 99; // Release ends the process; coming back here is a fault
        });
    }

private:
    ::Test::CTempDir m_dir;
};

} // namespace GameTest
