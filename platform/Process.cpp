#include "platform/Process.h"

#include "platform/Error.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace Platform {

namespace {

// Children that could not get a reaper thread; they are reaped without
// blocking whenever another program is started.
std::mutex g_pendingMutex;
std::vector<pid_t> g_pending;

void ReapPending() {
    std::lock_guard<std::mutex> lock(g_pendingMutex);
    for (size_t i = 0; i < g_pending.size();) {
        pid_t result = ::waitpid(g_pending[i], nullptr, WNOHANG);
        if (result == 0) {
            ++i;
        } else {
            // Reaped, or no longer our child (e.g. SIGCHLD is ignored).
            g_pending.erase(g_pending.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

bool WaitFor(pid_t pid, int& status) {
    for (;;) {
        pid_t result = ::waitpid(pid, &status, 0);
        if (result == pid) return true;
        if (result < 0 && errno == EINTR) continue;
        return false;
    }
}

void ReapInBackground(pid_t pid) {
    try {
        std::thread([pid] {
            int status = 0;
            WaitFor(pid, status);
        }).detach();
    } catch (const std::system_error&) {
        std::lock_guard<std::mutex> lock(g_pendingMutex);
        g_pending.push_back(pid);
    }
}

class CSpawnSetup {
public:
    explicit CSpawnSetup(bool newSession) {
        m_ok = ::posix_spawn_file_actions_init(&m_actions) == 0;
        m_actionsMade = m_ok;
        m_ok = m_ok && ::posix_spawnattr_init(&m_attributes) == 0;
        m_attributesMade = m_ok;
        if (!m_ok) return;

        m_ok = ::posix_spawn_file_actions_addopen(&m_actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0) == 0;
        // The child gets standard input, output and error only: an inherited
        // socket or log file would stay open as long as the program runs
        // (a browser keeps the game's port bound after the game ends).
        m_ok = m_ok && ::posix_spawn_file_actions_addclosefrom_np(&m_actions, STDERR_FILENO + 1) == 0;

        sigset_t empty;
        sigset_t all;
        sigemptyset(&empty);
        sigfillset(&all);
        short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_SETSID
        if (newSession) flags |= POSIX_SPAWN_SETSID;
#else
        (void)newSession;
#endif
        m_ok = m_ok && ::posix_spawnattr_setsigmask(&m_attributes, &empty) == 0 &&
               ::posix_spawnattr_setsigdefault(&m_attributes, &all) == 0 &&
               ::posix_spawnattr_setflags(&m_attributes, flags) == 0;
    }
    ~CSpawnSetup() {
        if (m_attributesMade) ::posix_spawnattr_destroy(&m_attributes);
        if (m_actionsMade) ::posix_spawn_file_actions_destroy(&m_actions);
    }
    CSpawnSetup(const CSpawnSetup&) = delete;
    CSpawnSetup& operator=(const CSpawnSetup&) = delete;

    bool IsOk() const { return m_ok; }
    const posix_spawn_file_actions_t* Actions() const { return &m_actions; }
    const posix_spawnattr_t* Attributes() const { return &m_attributes; }

private:
    posix_spawn_file_actions_t m_actions {};
    posix_spawnattr_t m_attributes {};
    bool m_actionsMade = false;
    bool m_attributesMade = false;
    bool m_ok = false;
};

} // namespace

bool SpawnProcess(const std::string& program, const std::vector<std::string>& args, bool wait,
                  std::string* errorOut, int* exitCodeOut) {
    ReapPending();
    if (program.empty()) {
        SetError(errorOut, "No program to start");
        return false;
    }

    std::vector<char*> argv;
    argv.reserve(args.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    CSpawnSetup setup(!wait);
    if (!setup.IsOk()) {
        SetError(errorOut, "Could not prepare to start '" + program + "'");
        return false;
    }

    pid_t pid = 0;
    int result = ::posix_spawnp(&pid, program.c_str(), setup.Actions(), setup.Attributes(), argv.data(), environ);
    if (result != 0) {
        SetError(errorOut, "Could not start '" + program + "': " + std::strerror(result));
        return false;
    }

    if (!wait) {
        ReapInBackground(pid);
        return true;
    }

    int status = 0;
    if (!WaitFor(pid, status)) {
        SetError(errorOut, "Could not read the exit status of '" + program + "': " + std::strerror(errno));
        return false;
    }
    if (exitCodeOut != nullptr) {
        *exitCodeOut = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
    }
    return true;
}

} // namespace Platform
