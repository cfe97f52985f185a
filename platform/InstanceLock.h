#pragma once
// Single-instance guard: an exclusive lock on a file named after a fixed
// identifier (a GUID text), held for as long as the object lives. The system
// drops the lock when the process ends, however it ends.

#include <string>

namespace Platform {

class CInstanceLock {
public:
    CInstanceLock() = default;
    ~CInstanceLock();
    CInstanceLock(const CInstanceLock&) = delete;
    CInstanceLock& operator=(const CInstanceLock&) = delete;

    // Takes the lock named name. False when another holder (another process,
    // or another lock object of this process) has it, or when the lock file
    // cannot be opened; errorOut then tells which. Acquiring again while held
    // releases the previous lock first.
    bool Acquire(const std::string& name, std::string* errorOut = nullptr);

    // Gives the lock up; the lock file stays in place.
    void Release();

    bool IsHeld() const { return m_fd >= 0; }
    const std::string& GetFilePath() const { return m_path; }

    // The lock file for a name: in $XDG_RUNTIME_DIR when it is an existing
    // folder, else in the temporary folder with the user id added so that users
    // do not exclude each other. Characters other than letters, digits and
    // "{}-_." are replaced by '_'.
    static std::string GetLockFilePath(const std::string& name);

private:
    int m_fd = -1;
    std::string m_path;
};

} // namespace Platform
