#pragma once
// A private X display for the OpenGL backend's tests: when DISPLAY is empty,
// an Xvfb server is started on a free display number (Xvfb names it through
// -displayfd) and stopped when the program ends. Mesa's software rasteriser
// draws (LIBGL_ALWAYS_SOFTWARE=1). Every wait is bounded.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

extern char** environ;

class XvfbDisplay {
public:
    XvfbDisplay() = default;
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;
    ~XvfbDisplay() { Stop(); }

    // Makes sure DISPLAY names a display; false (with the reason) when none
    // can be had.
    bool Start(std::string* why) {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        unsetenv("SDL_VIDEODRIVER");
        const char* display = std::getenv("DISPLAY");
        if (display && *display) return true;
        int fds[2];
        if (pipe(fds) != 0) return Fail(why, "no pipe for Xvfb");
        const std::string fd = std::to_string(fds[1]);
        // -terminate: the server ends with its last client, so a test
        // program that dies leaves no server behind.
        const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
                              "-terminate", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawnp(&m_iPid, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (spawned != 0) {
            close(fds[0]);
            m_iPid = -1;
            return Fail(why, "Xvfb is not installed");
        }
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (number.find('\n') == std::string::npos && poll(&p, 1, 10000) > 0) {
            char buffer[16];
            const ssize_t got = read(fds[0], buffer, sizeof(buffer));
            if (got <= 0) break;
            number.append(buffer, static_cast<size_t>(got));
        }
        close(fds[0]);
        if (number.empty() || number.find('\n') == std::string::npos) {
            Stop();
            return Fail(why, "Xvfb did not start");
        }
        number.resize(number.find('\n'));
        setenv("DISPLAY", (":" + number).c_str(), 1);
        return true;
    }

    void Stop() {
        if (m_iPid <= 0) return;
        kill(m_iPid, SIGTERM);
        for (int i = 0; i < 50; ++i) {
            if (waitpid(m_iPid, nullptr, WNOHANG) == m_iPid) {
                m_iPid = -1;
                return;
            }
            usleep(100000);
        }
        kill(m_iPid, SIGKILL);
        waitpid(m_iPid, nullptr, 0);
        m_iPid = -1;
    }

private:
    static bool Fail(std::string* why, const char* text) {
        if (why) *why = text;
        return false;
    }
    pid_t m_iPid = -1;
};
