#include "platform/Shell.h"

#include "platform/Process.h"

#include <mutex>
#include <utility>

namespace Platform {

namespace {

std::mutex g_launcherMutex;
Launcher g_launcher;

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    size_t i = 0;
    for (; prefix[i] != '\0'; ++i) {
        if (i >= text.size()) return false;
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The address as it may appear in a message: control characters shown as '?'
// and the length bounded.
std::string Printable(const std::string& url) {
    std::string out;
    for (char c : url.substr(0, 200)) {
        unsigned char u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7F) ? '?' : c;
    }
    if (url.size() > 200) out += "...";
    return out;
}

} // namespace

bool IsOpenableUrl(const std::string& url) {
    size_t hostStart;
    if (StartsWithNoCase(url, "http://")) {
        hostStart = 7;
    } else if (StartsWithNoCase(url, "https://")) {
        hostStart = 8;
    } else {
        return false;
    }
    for (char c : url) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return false;
    }
    size_t hostEnd = url.find_first_of("/?#", hostStart);
    if (hostEnd == std::string::npos) hostEnd = url.size();
    return hostEnd > hostStart;
}

bool OpenUrl(const std::string& url, std::string& errorOut, const Launcher& launcher) {
    errorOut.clear();
    if (url.empty()) {
        errorOut = "No address to open";
        return false;
    }
    if (!IsOpenableUrl(url)) {
        errorOut = "Refused to open '" + Printable(url) + "': only http:// and https:// addresses are opened";
        return false;
    }
    std::string launchError;
    bool started = launcher ? launcher("xdg-open", {url}, &launchError)
                            : SpawnProcess("xdg-open", {url}, false, &launchError);
    if (!started) {
        errorOut = "Could not open '" + Printable(url) + "'" + (launchError.empty() ? "" : ": " + launchError);
    }
    return started;
}

bool OpenUrl(const std::string& url, std::string& errorOut) {
    Launcher launcher;
    {
        std::lock_guard<std::mutex> lock(g_launcherMutex);
        launcher = g_launcher;
    }
    return OpenUrl(url, errorOut, launcher);
}

Launcher SetUrlLauncher(Launcher launcher) {
    std::lock_guard<std::mutex> lock(g_launcherMutex);
    std::swap(g_launcher, launcher);
    return launcher;
}

} // namespace Platform
