#pragma once
// KR::CManagerContent: which races' content is present.
//
// A fixed list of race entries (key, identifier as decimal text, base flag,
// availability), rebuilt by Init. The "Game content" game system creates the
// manager before the data managers, initialises it with the data folder's
// root and the game log, and releases it at shutdown. The race manager,
// the lobby and the race choices of the menus read copies of the list.
//
// Not done yet: no content is scanned on disk; every entry is available and
// the scan results that the "Manager" system logs are empty.

#include <string>
#include <utility>
#include <vector>

#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Common/NonCopyable.h"

namespace Sdk {
class CFileSystem;
class CLog;
} // namespace Sdk

namespace KR {

// One entry of the content list. Texts are at most 32 characters (64 for
// the identifier).
struct CContentEntry {
    std::string strKey;
    std::string strIdentifier;
    std::string strText1;
    std::string strText2;
    bool bBase = false;
    bool bAvailable = false;
    int32_t iKind = 0; // 0: race content
};

class CManagerContent : public Sdk::CNonCopyable {
    SDK_DECLARE_ROOT_CLASS(CManagerContent)
public:
    static constexpr size_t kRaceCount = 23;

    CManagerContent();
    virtual ~CManagerContent();

    // Stores the root folder and the log, rebuilds the race list; true.
    virtual bool Init(const std::string& rootFolder, Sdk::CLog* log);
    // Init with the root folder of the data file system (null: empty root).
    virtual bool Reinit(const Sdk::CFileSystem* dataFileSystem, Sdk::CLog* log);
    // Empties the list and the root folder and forgets the log.
    virtual void Release();
    // The same as Release (the operation that follows it).
    virtual void ClearContent() { Release(); }
    // Clears the list and appends the 23 race entries in their fixed order.
    virtual void BuildRaceList();

    // A copy of the whole list.
    void GetContentList(std::vector<CContentEntry>& out) const { out = m_entries; }
    void GetContentEntries(std::vector<CContentEntry>& out) const { out = m_entries; }
    const std::vector<CContentEntry>& GetEntries() const { return m_entries; }
    // The results of the content scan (name, value), logged by the "Manager" system.
    const std::vector<std::pair<std::string, std::string>>& GetScanResults() const { return m_scanResults; }

    const std::string& GetRootFolder() const { return m_strRootFolder; }
    Sdk::CLog* GetLog() const { return m_pLog; }

private:
    std::string m_strRootFolder;
    std::vector<CContentEntry> m_entries;
    Sdk::CLog* m_pLog = nullptr;
    std::vector<std::pair<std::string, std::string>> m_scanResults;
};

// Lists a folder's entries (full paths, the directory iterator's order):
// sub-folders into folders, other entries into files (either list may be
// null); recursive lists each sub-folder after its own path. Always true.
bool ListFolder(const std::string& folder, std::vector<std::string>* folders, std::vector<std::string>* files,
                bool recursive);

} // namespace KR
