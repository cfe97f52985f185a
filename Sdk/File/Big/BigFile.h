#pragma once
// Sdk::CBigFile: an archive opened for reading (a "big file"). Three kinds:
// .zip (kind 0), .rar (kind 1) and .cat (kind 2, the kit's own format, see
// CatFile.h). Opening reads and checks the archive's table of contents;
// reading an entry checks its data. Every failure writes one log line that
// names the archive and gives false; a damaged archive never crashes.
//
// Entry names are normalised paths ("/" separators) and are looked up
// without regard to case. Entries with an absolute name or a ".." component
// are left out.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Sdk {

class CLog;

enum EArchiveKind : int {
    ARCHIVE_UNKNOWN = -1,
    ARCHIVE_ZIP = 0,
    ARCHIVE_RAR = 1,
    ARCHIVE_CAT = 2,
};

// The kind chosen by the file name's ending (".zip", ".rar", ".cat",
// compared without case); ARCHIVE_UNKNOWN for any other.
int GetArchiveKind(const std::string& path);

// The lower-case form used as lookup key for entry names.
std::string ToArchiveKey(const std::string& name);

// The CRC-32 (zlib's) of a block of any size.
uint32_t ComputeCrc32(const void* data, size_t size);

class CBigFile {
public:
    // Entries larger than this are refused when read.
    static constexpr uint64_t MAX_ENTRY_SIZE = 0x7FFFFFFF;

    struct SEntry {
        std::string strName;  // normalised name inside the archive
        uint64_t uSize = 0;   // uncompressed size
        uint64_t uOffset = 0; // kind-specific position
        uint32_t uCrc = 0;    // kind-specific check value
        uint64_t uIndex = 0;  // kind-specific index
    };

    virtual ~CBigFile();
    CBigFile(const CBigFile&) = delete;
    CBigFile& operator=(const CBigFile&) = delete;

    // A reader of the given kind (null for an unknown kind).
    static std::unique_ptr<CBigFile> Create(int kind);
    // Creates the reader for the path's kind and opens it; null (with a log
    // line for a damaged archive) on failure.
    static std::unique_ptr<CBigFile> OpenArchive(const std::string& path, CLog* log);

    virtual int GetKind() const = 0;

    // Opens the archive and reads its table of contents. False, with the log
    // line "Could not open archive <path> : <reason>", on failure.
    bool Open(const std::string& path, CLog* log);
    bool IsOpen() const { return m_bOpen; }
    const std::string& GetPath() const { return m_strPath; }

    const std::vector<SEntry>& GetEntries() const { return m_entries; }
    // The entry of that name (compared without case), or null.
    const SEntry* FindEntry(const std::string& name) const;
    bool HasFile(const std::string& name) const { return FindEntry(name) != nullptr; }
    // True when some entry lies below that folder.
    bool HasFolder(const std::string& folder) const;

    // Reads a whole entry. False, with the log line "Could not read <name>
    // from archive <path> : <reason>", when it is missing or damaged.
    bool ReadFile(const std::string& name, std::string& out, CLog* log) const;

protected:
    CBigFile() = default;

    // Reads the table of contents (AddEntry / AddFolder); false with a reason.
    virtual bool DoOpen(std::string& error) = 0;
    // Reads one entry's bytes; false with a reason.
    virtual bool DoRead(const SEntry& entry, std::string& out, std::string& error) const = 0;
    virtual void DoClose() {}

    // Adds an entry (skipped when its name is unsafe or already present).
    void AddEntry(SEntry entry);
    void AddFolder(const std::string& name);

private:
    void Reset();

    std::string m_strPath;
    bool m_bOpen = false;
    std::vector<SEntry> m_entries;
    std::unordered_map<std::string, size_t> m_index;
    std::unordered_set<std::string> m_folders;
};

} // namespace Sdk
