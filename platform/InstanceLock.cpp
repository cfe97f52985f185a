#include "platform/InstanceLock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

std::string SafeFileName(const std::string& name) {
    std::string out;
    for (char c : name) {
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '{' ||
                    c == '}' || c == '-' || c == '_' || c == '.';
        out += keep ? c : '_';
    }
    // "." and ".." are names of folders, not files.
    if (out.empty() || out.find_first_not_of('.') == std::string::npos) out = "_" + out;
    return out;
}

bool IsFolder(const char* path) {
    struct stat info {};
    return path != nullptr && path[0] == '/' && ::stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

std::string CInstanceLock::GetLockFilePath(const std::string& name) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (IsFolder(runtime)) return std::string(runtime) + "/" + SafeFileName(name) + ".lock";

    std::error_code error;
    std::string temp = std::filesystem::temp_directory_path(error).string();
    if (error || temp.empty()) temp = "/tmp";
    while (temp.size() > 1 && temp.back() == '/') temp.pop_back();
    return temp + "/" + SafeFileName(name) + "-" + std::to_string(::getuid()) + ".lock";
}

CInstanceLock::~CInstanceLock() {
    Release();
}

bool CInstanceLock::Acquire(const std::string& name, std::string* errorOut) {
    Release();
    std::string path = GetLockFilePath(name);

    // No symbolic links: the temporary folder is shared with other users.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        if (errorOut != nullptr) *errorOut = "Could not open lock file '" + path + "': " + std::strerror(errno);
        return false;
    }
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        int error = errno;
        ::close(fd);
        if (errorOut != nullptr) {
            *errorOut = error == EWOULDBLOCK ? "Another instance holds the lock '" + path + "'"
                                             : "Could not lock '" + path + "': " + std::strerror(error);
        }
        return false;
    }
    m_fd = fd;
    m_path = path;
    return true;
}

void CInstanceLock::Release() {
    if (m_fd >= 0) {
        // Closing drops the lock; an explicit unlock would also take it away
        // from a forked child that still shares the descriptor.
        ::close(m_fd);
        m_fd = -1;
    }
    m_path.clear();
}

} // namespace Platform
