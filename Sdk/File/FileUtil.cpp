#include "Sdk/File/FileUtil.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/File/PathName.h"

namespace Sdk {

namespace {

std::recursive_mutex s_collectorMutex;
CFileErrorCollector* s_pCollector = nullptr;

bool IsNotFoundError(int code) {
    return code == ENOENT || code == ENOTDIR || code == ENAMETOOLONG || code == EINVAL || code == ENXIO ||
           code == ENODEV;
}

// The system's text for an error code, recorded as the last system error.
std::string SystemError(int code) {
    errno = code;
    return RecordLastSystemError();
}

void ReportWithError(const std::string& message, int code) {
    ReportFileError(message + " : " + SystemError(code));
}

// Strips trailing separators (but keeps a root "/").
std::string TrimTrailingSeparators(const std::string& path) {
    std::string out = path;
    while (out.size() > 1 && (out.back() == '/' || out.back() == '\\')) out.pop_back();
    return out;
}

// Shared by the create-folder family.
bool MakeFolder(const std::string& rawPath, bool existingIsSuccess) {
    if (rawPath.empty()) return false;
    const std::string path = TrimTrailingSeparators(rawPath);
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return existingIsSuccess;
        ReportFileError("CreateDir - path exists and is not a directory: " + path);
        return false;
    }
    const std::string parent = CPathName::GetDirectory(path);
    if (!parent.empty() && parent != path && parent != "." && parent != "..") {
        if (!MakeFolder(parent, true)) return false;
    }
    if (::mkdir(path.c_str(), 0777) != 0) {
        const int code = errno;
        if (code == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return existingIsSuccess;
        ReportWithError("CreateDir: " + path, code);
        return false;
    }
    return true;
}

// The entry's own status (a link is not followed). False when there is none:
// silently when it does not exist, logged for any other error.
bool StatForRemoval(const std::string& path, struct stat& st) {
    if (::lstat(path.c_str(), &st) == 0) return true;
    const int code = errno;
    if (!IsNotFoundError(code)) ReportWithError("Remove: " + path, code);
    return false;
}

// Deletes a file (or link) or removes an empty folder.
bool RemoveEntry(const std::string& path, const struct stat& st) {
    if (S_ISDIR(st.st_mode)) {
        if (::rmdir(path.c_str()) == 0) return true;
        ReportWithError("Remove" + path, errno);
        return false;
    }
    if (::unlink(path.c_str()) == 0) return true;
    ReportWithError("Remove: " + path, errno);
    return false;
}

bool RemoveTree(const std::string& path) {
    struct stat st {};
    if (!StatForRemoval(path, st)) return false;
    if (!S_ISDIR(st.st_mode)) return RemoveEntry(path, st);
    DIR* dir = ::opendir(path.c_str());
    if (!dir) {
        ReportWithError("Remove" + path, errno);
        return false;
    }
    std::vector<std::string> children;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        children.push_back(path + "/" + name);
    }
    ::closedir(dir);
    for (const std::string& child : children)
        if (!RemoveTree(child)) return false;
    return RemoveEntry(path, st);
}

} // namespace

void ReportFileError(const std::string& line) {
    SDK_LOG_CURRENT().WriteLine(line);
    std::lock_guard<std::recursive_mutex> lock(s_collectorMutex);
    if (s_pCollector) s_pCollector->Add(line);
}

// -------------------------------------------------------------------- reading

bool ReadWholeFile(std::FILE* file, std::string& out) {
    out.clear();
    if (!file) return false;
    char chunk[64 * 1024];
    for (;;) {
        const size_t n = std::fread(chunk, 1, sizeof chunk, file);
        out.append(chunk, n);
        if (n < sizeof chunk) break;
    }
    if (!std::ferror(file)) return true;
    out.clear();
    return false;
}

bool ReadWholeFile(const std::string& path, std::string& out) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        out.clear();
        return false;
    }
    const bool ok = ReadWholeFile(file, out);
    std::fclose(file);
    return ok;
}

std::string ReadWholeFile(const std::string& path) {
    std::string text;
    ReadWholeFile(path, text);
    return text;
}

bool WriteWholeFile(const std::string& path, std::string_view text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = text.empty() || std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (std::fclose(file) != 0) ok = false;
    return ok;
}

// -------------------------------------------------------------------- tests

bool FileExists(const std::string& path) {
    if (path.empty()) return false;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return true;
    return !IsNotFoundError(errno);
}

bool IsDirectory(const std::string& path) {
    if (path.empty()) return false;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    const int code = errno;
    if (!IsNotFoundError(code)) ReportWithError("IsDirectory: " + path, code);
    return false;
}

uint64_t GetFileSize(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        ReportWithError("GetFileSize: " + path, errno);
        return 0;
    }
    if (S_ISDIR(st.st_mode)) {
        ReportFileError("GetFileSize - invalid: is a directory: " + path);
        return 0;
    }
    return st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

uint64_t GetLastWriteTime(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        ReportWithError("GetLastWriteTime: " + path, errno);
        return 0;
    }
    return st.st_mtime > 0 ? static_cast<uint64_t>(st.st_mtime) : 0;
}

bool FileTimeToLocalDate(uint64_t seconds, int* year, int* month, int* day, int* hour, int* minute,
                         int* second) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local {};
    if (!::localtime_r(&t, &local)) return false;
    if (year) *year = local.tm_year + 1900;
    if (month) *month = local.tm_mon + 1;
    if (day) *day = local.tm_mday;
    if (hour) *hour = local.tm_hour;
    if (minute) *minute = local.tm_min;
    if (second) *second = local.tm_sec;
    return true;
}

// -------------------------------------------------------------------- copy, rename

bool CopyFileChecked(const std::string& source, const std::string& target, bool failIfExists) {
    if (!FileExists(source)) return false;
    if (FileExists(target)) {
        if (failIfExists) return false;
        if (!RemovePath(target)) return false;
    }
    std::error_code ec;
    if (!std::filesystem::copy_file(source, target, std::filesystem::copy_options::none, ec) || ec) {
        ReportWithError("Copy from \"" + source + "\" to \"" + target + "\"", ec ? ec.value() : EIO);
        return false;
    }
    return true;
}

bool RenameFile(const std::string& from, const std::string& to) {
    const std::string message = "Rename: \"" + from + "\" to \"" + to + "\"";
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    int code = errno;
    if (code == EINVAL || code == ENOSYS) {
        // The file system cannot refuse an existing target itself.
        struct stat st {};
        if (::lstat(to.c_str(), &st) == 0) {
            ReportWithError(message, EEXIST);
            return false;
        }
        if (::rename(from.c_str(), to.c_str()) == 0) return true;
        code = errno;
    }
    if (code == EXDEV) {
        // Another device: a plain file is copied, then the original deleted.
        struct stat st {};
        if (::lstat(from.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            std::error_code ec;
            if (std::filesystem::copy_file(from, to, std::filesystem::copy_options::none, ec) && !ec) {
                if (::unlink(from.c_str()) == 0) return true;
                code = errno;
                ::unlink(to.c_str());
            } else {
                code = ec ? ec.value() : EIO;
            }
        }
    }
    ReportWithError(message, code);
    return false;
}

// -------------------------------------------------------------------- folders

bool CreateDirectory(const std::string& path) { return MakeFolder(path, false); }
bool CreateDirRecursive(const std::string& path) { return MakeFolder(path, false); }
bool CreateDir(const std::string& path) { return MakeFolder(path, false); }
bool CreateDirectories(const std::string& path) { return MakeFolder(path, true); }

bool RemovePath(const std::string& path) {
    if (path.empty()) return false;
    struct stat st {};
    return StatForRemoval(path, st) && RemoveEntry(path, st);
}

bool RemoveFile(const std::string& path) { return RemovePath(path); }

bool RemoveAll(const std::string& path) {
    if (path.empty()) return false;
    return RemoveTree(TrimTrailingSeparators(path));
}

// -------------------------------------------------------------------- listing

bool CDirectoryIterator::Open(const std::string& folder) {
    m_strFolder = folder;
    m_entries.clear();
    m_uIndex = 0;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) {
        RecordLastSystemError();
        ReportFileError("Could not find first file in " + folder);
        return false;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        SEntry e;
        e.strName = entry->d_name;
        if (entry->d_type == DT_DIR) {
            e.bDirectory = true;
        } else if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat st {};
            e.bDirectory = ::stat(CPathName::Join(folder, e.strName).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        m_entries.push_back(std::move(e));
    }
    ::closedir(dir);
    std::sort(m_entries.begin(), m_entries.end(),
              [](const SEntry& a, const SEntry& b) { return a.strName < b.strName; });
    return true;
}

std::string CDirectoryIterator::GetName() const { return IsEnd() ? std::string() : m_entries[m_uIndex].strName; }

std::string CDirectoryIterator::GetPath() const {
    return IsEnd() ? std::string() : CPathName::Join(m_strFolder, m_entries[m_uIndex].strName);
}

bool CDirectoryIterator::IsDirectory() const { return !IsEnd() && m_entries[m_uIndex].bDirectory; }

bool CDirectoryIterator::Next(std::string& name) {
    if (IsEnd()) return false;
    name = m_entries[m_uIndex++].strName;
    return true;
}

bool CDirectoryIterator::NextPath(std::string& path) {
    if (IsEnd()) return false;
    path = GetPath();
    ++m_uIndex;
    return true;
}

bool CDirectoryIterator::Next(SEntry& entry) {
    if (IsEnd()) return false;
    entry = m_entries[m_uIndex++];
    return true;
}

std::vector<std::string> ListFiles(const std::string& folder) {
    std::vector<std::string> out;
    CDirectoryIterator it(folder);
    std::string path;
    while (it.NextPath(path)) out.push_back(path);
    return out;
}

// -------------------------------------------------------------------- error collector

CFileErrorCollector::CFileErrorCollector() {
    std::lock_guard<std::recursive_mutex> lock(s_collectorMutex);
    m_pPrevious = s_pCollector;
    s_pCollector = this;
}

CFileErrorCollector::~CFileErrorCollector() {
    std::lock_guard<std::recursive_mutex> lock(s_collectorMutex);
    if (s_pCollector == this) s_pCollector = m_pPrevious;
}

CFileErrorCollector* CFileErrorCollector::GetInstance() {
    std::lock_guard<std::recursive_mutex> lock(s_collectorMutex);
    return s_pCollector;
}

void CFileErrorCollector::Add(const std::string& error) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_errors.push_back(error);
}

void CFileErrorCollector::Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_errors.clear();
}

std::vector<std::string> CFileErrorCollector::GetErrors() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_errors;
}

size_t CFileErrorCollector::GetCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_errors.size();
}

} // namespace Sdk
