#include "platform/Folders.h"

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Platform {

namespace {

std::string GetEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// An environment folder that the XDG rules accept: set and absolute.
std::string GetAbsoluteEnv(const char* name) {
    std::string value = GetEnv(name);
    if (value.empty() || value[0] != '/') return std::string();
    return value;
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string StripTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

} // namespace

std::string GetHomeFolder() {
    std::string home = GetEnv("HOME");
    if (!home.empty()) return StripTrailingSlashes(home);

    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] != '\0') {
        return StripTrailingSlashes(found->pw_dir);
    }
    return std::string();
}

std::string GetDocumentsFolder(const std::string& defaultText) {
    std::string overrideFolder = GetEnv("KRUNBALL_USER_DIR");
    if (IsFolder(overrideFolder)) return StripTrailingSlashes(overrideFolder);

    std::string data = GetAbsoluteEnv("XDG_DATA_HOME");
    if (data.empty()) {
        std::string home = GetHomeFolder();
        if (!home.empty()) data = home + "/.local/share";
    }
    if (IsFolder(data)) return StripTrailingSlashes(data);
    return StripTrailingSlashes(defaultText);
}

std::string GetConfigFolder() {
    std::string config = GetAbsoluteEnv("XDG_CONFIG_HOME");
    if (!config.empty()) return StripTrailingSlashes(config);
    std::string home = GetHomeFolder();
    if (home.empty()) return std::string();
    return StripTrailingSlashes(home) + "/.config";
}

std::string GetModuleFileName() {
    std::vector<char> buffer(256);
    for (;;) {
        ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return std::string();
        if (static_cast<size_t>(length) < buffer.size()) return std::string(buffer.data(), static_cast<size_t>(length));
        if (buffer.size() >= 65536) return std::string();
        buffer.resize(buffer.size() * 2);
    }
}

std::string GetModuleFolder() {
    std::string file = GetModuleFileName();
    size_t slash = file.rfind('/');
    if (slash == std::string::npos) return std::string();
    if (slash == 0) return "/";
    return file.substr(0, slash);
}

} // namespace Platform
