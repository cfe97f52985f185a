#pragma once
// Free functions on files and folders of the disk (archives are not
// searched), the folder listing, and the process-wide collector of file
// errors.
//
// Failures other than "not found" write one line to the kit's current log:
// the message, the path, " : " and the system's error text (which is also
// recorded as the last system error).

#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Sdk {

// A C stream that closes itself.
struct SFileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, SFileCloser>;

// The whole content of a disk file, bytes as they are. False when the file
// cannot be opened or a read fails (a folder, for example); out is then
// empty. No log line: the callers report in their own words.
bool ReadWholeFile(const std::string& path, std::string& out);
// The rest of an already opened file, up to its end (the file stays open).
bool ReadWholeFile(std::FILE* file, std::string& out);
// The content of a disk file, empty when it cannot be read (for the callers
// to which a missing file and an empty one are alike).
std::string ReadWholeFile(const std::string& path);
// Creates or truncates a disk file and writes the text to it. False when the
// file cannot be opened or written; no log line.
bool WriteWholeFile(const std::string& path, std::string_view text);

// True when the path exists (file or folder). Only the not-found kinds of
// error (no such file or folder, a file where a folder was expected, a name
// too long or invalid, no such device) give false; any other error (for
// example a denied access) counts as existing.
bool FileExists(const std::string& path);

// True for an existing folder. Errors other than not-found log
// "IsDirectory: " + path and give false.
bool IsDirectory(const std::string& path);

// Size in bytes; 0 on error ("GetFileSize: " + path) or for a folder
// ("GetFileSize - invalid: is a directory: " + path).
uint64_t GetFileSize(const std::string& path);

// Last write time in whole seconds since 1970-01-01 UTC; 0 on error
// ("GetLastWriteTime: " + path).
uint64_t GetLastWriteTime(const std::string& path);
// A last write time as local date and time (month 1-12, day 1-31, hour 0-23);
// a null output is skipped. False when the time cannot be converted.
bool FileTimeToLocalDate(uint64_t seconds, int* year, int* month, int* day, int* hour, int* minute,
                         int* second);

// Copies a file. False when the source is missing. When the target exists:
// false when failIfExists is set, otherwise the target is removed first.
// A failed copy logs "Copy from \"source\" to \"target\"".
bool CopyFileChecked(const std::string& source, const std::string& target, bool failIfExists);
constexpr bool COPY_FAIL_IF_EXISTS = true;
constexpr bool COPY_REPLACE_EXISTING = false;

// Moves a file (or folder); fails when the target exists. A failure logs
// "Rename: \"from\" to \"to\"".
bool RenameFile(const std::string& from, const std::string& to);

// Creates the folder and its missing parents (parents first). False for an
// empty path and for a path that already exists (a file in the way logs
// "CreateDir - path exists and is not a directory: " + path); a system
// failure logs "CreateDir: " + path.
bool CreateDirectory(const std::string& path);
bool CreateDirRecursive(const std::string& path);
bool CreateDir(const std::string& path);
// The same, but true whenever the folder exists at the end (an existing
// folder included).
bool CreateDirectories(const std::string& path);

// Deletes a file or removes an empty folder. False without a message when
// the path does not exist; a failure logs "Remove: " + path (file) or
// "Remove" + path (folder).
bool RemovePath(const std::string& path);
bool RemoveFile(const std::string& path);
// Deletes a file, or a folder with everything below it (children first).
// Links are removed, never followed. False without a message when the path
// does not exist, false after the first failure.
bool RemoveAll(const std::string& path);

// The entries of one folder (not recursive), in byte order of their names.
// Names beginning with "." (among them "." and "..") are skipped. A folder
// that cannot be listed logs "Could not find first file in " + folder and
// yields nothing.
class CDirectoryIterator {
public:
    struct SEntry {
        std::string strName;
        bool bDirectory = false;
    };

    CDirectoryIterator() = default;
    explicit CDirectoryIterator(const std::string& folder) { Open(folder); }

    // Starts a listing (again); false when the folder cannot be listed.
    bool Open(const std::string& folder);

    bool IsEnd() const { return m_uIndex >= m_entries.size(); }
    explicit operator bool() const { return !IsEnd(); }
    const std::string& GetFolder() const { return m_strFolder; }
    size_t GetCount() const { return m_entries.size(); }

    // The current entry (empty at the end).
    std::string GetName() const;
    std::string GetPath() const;
    bool IsDirectory() const;
    void Advance() { if (!IsEnd()) ++m_uIndex; }

    // Gives the current entry's name and advances; false at the end.
    bool Next(std::string& name);
    // Gives the current entry's full path (folder joined with the name) and
    // advances; false at the end.
    bool NextPath(std::string& path);
    // Gives the current entry (name and folder flag) and advances.
    bool Next(SEntry& entry);

private:
    std::string m_strFolder;
    std::vector<SEntry> m_entries;
    size_t m_uIndex = 0;
};

// Full paths of the entries of a folder (files and sub-folders), as the
// iterator lists them.
std::vector<std::string> ListFiles(const std::string& folder);

// The process-wide receiver of file errors: while one exists, every file
// error line is also added to it. Constructing one installs it (the one
// installed before is put back when it goes).
class CFileErrorCollector {
public:
    CFileErrorCollector();
    virtual ~CFileErrorCollector();
    CFileErrorCollector(const CFileErrorCollector&) = delete;
    CFileErrorCollector& operator=(const CFileErrorCollector&) = delete;

    static CFileErrorCollector* GetInstance();

    virtual void Add(const std::string& error);
    // Deletes the errors collected so far.
    virtual void Clear();
    std::vector<std::string> GetErrors() const;
    size_t GetCount() const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_errors;
    CFileErrorCollector* m_pPrevious = nullptr;
};

// Writes a file error line to the current log and to the installed collector.
void ReportFileError(const std::string& line);

} // namespace Sdk
