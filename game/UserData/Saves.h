#pragma once
// KR::CSaves: the saved games, one SQLite file "<name>.db" per saved object in
// the save folder of its kind (0-10, see UserData.h), edited as a work copy in
// the kind's work folder.
//
// A save name with a folder part (a "/" or "\") or "..", or an empty name, is
// refused. A file is a save only when it opens as SQLite and has a readable
// "SavedGameInfo" row; anything else is refused and left as it is.
// Committing a work file copies it next to the save as "<name>.db.tmp", checks
// the copy, then renames it over the save in one step: a failure at any point
// leaves the previous save whole.

#include <array>
#include <string>
#include <vector>

#include "Sdk/Common/NonCopyable.h"

namespace Sdk {
class CLog;
} // namespace Sdk

namespace KR {

class CUserData;

struct CSavedGameHeader {
    std::string strName;
    int32_t iSaveDate = 0;
    std::string strVersion;
    std::string strFileName;  // the file's base name: the key of the header
};

class CSaves : public Sdk::CNonCopyable {
public:
    static constexpr int kKindCount = 11;

    explicit CSaves(const CUserData* userData = nullptr, Sdk::CLog* log = nullptr)
        : m_pUserData(userData), m_pLog(log) {}
    virtual ~CSaves() = default;

    // Reads the bad words (one per line) from badWordsPath when it exists. True.
    virtual bool Init(const std::string& badWordsPath = std::string());
    virtual void Release() { m_badWords.clear(); }

    bool GetSaveFileName(int kind, const std::string& name, std::string& path, bool* valid = nullptr,
                         bool* forbidden = nullptr) const;
    bool GetWorkFileName(int kind, const std::string& name, std::string& path, bool* valid = nullptr,
                         bool* forbidden = nullptr) const;
    bool IsValidSaveName(int kind, const std::string& name) const;
    bool ContainsBadWord(const std::string& text) const;

    // The header of a save file; false (logged "Invalid saved game : ") when
    // the file is not a readable save. Never changes the file.
    bool ReadFileHeader(const std::string& path, CSavedGameHeader& header) const;

    bool ReloadSlot(int kind);
    const std::vector<CSavedGameHeader>& GetEntries(int kind) const;
    bool HasSlot(int kind, const std::string& name) const;

    // Copies the save to the work folder (loading); false when it is not a save.
    bool CopyToWorkFolder(int kind, const std::string& name);
    // Saves the work file under its name (see above).
    bool CommitWorkFile(int kind, const std::string& name);
    // Copies the save to "<name>.db.bak" beside it.
    bool Backup(int kind, const std::string& name) const;
    bool Delete(int kind, const std::string& name);
    bool WorkFileExists(int kind, const std::string& name) const;

private:
    bool MakeName(const std::string& folder, const std::string& name, std::string& path, bool* valid,
                  bool* forbidden) const;

    const CUserData* m_pUserData;
    Sdk::CLog* m_pLog;
    std::array<std::vector<CSavedGameHeader>, kKindCount> m_entries;
    std::vector<std::string> m_badWords;
};

} // namespace KR
