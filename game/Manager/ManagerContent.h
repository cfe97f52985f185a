#pragma once
// KR::CManagerContent: tells the game which races' content is present: a
// fixed list of race entries with the race's key, its race identifier in the
// game databases (as decimal text) and two flags. The game object creates it
// at start-up, before the data managers, and keeps it for its whole life.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Common/NonCopyable.h"

namespace Sdk {
class CLog;
}

namespace KR {

struct CContentEntry {
    std::string m_strKey;         // race key ("Chaos", "Human" ...)
    std::string m_strIdentifier;  // race identifier, decimal text
    std::string m_strText1;
    std::string m_strText2;
    bool m_bBase = false;         // one of the twenty base races
    bool m_bAvailable = false;    // the race's content may be used
    int32_t m_iKind = 0;          // 0: a race entry
};

class CManagerContent : public Sdk::CNonCopyable {
    SDK_DECLARE_ROOT_CLASS(CManagerContent)
public:
    using TScanResults = std::vector<std::pair<std::string, std::string>>;

    CManagerContent();
    virtual ~CManagerContent();

    // Keeps the root folder and the log and rebuilds the race list. True.
    virtual bool Init(const std::string& rootFolder, Sdk::CLog* log);
    // Init with the data folder's root and the game log.
    virtual bool Reinit(const std::string& rootFolder, Sdk::CLog* log) { return Init(rootFolder, log); }
    // Empties the list, clears the root folder and forgets the log.
    virtual void Release();
    // The 23 race entries, in their fixed order.
    virtual void BuildRaceList();

    // A copy of the whole list.
    void GetContentList(std::vector<CContentEntry>& out) const { out = m_entries; }
    // One (race key, state) pair per entry, for the start-up log: "base",
    // "extra" or "missing".
    TScanResults GetScanResults() const;

    const std::string& GetRootFolder() const { return m_strRootFolder; }

private:
    std::string m_strRootFolder;
    std::vector<CContentEntry> m_entries;
    Sdk::CLog* m_pLog = nullptr;
};

// Lists a folder's entries as full paths, in the kit's listing order: every
// sub-folder into *folders and every other entry into *files (each list only
// when given), the sub-folders' contents too when recursive (depth first, a
// folder's own path before its contents). Nothing is cleared or sorted; a
// folder that cannot be listed adds nothing. True.
bool ListFolder(const std::string& folder, std::vector<std::string>* folders, std::vector<std::string>* files,
                bool recursive);

} // namespace KR
