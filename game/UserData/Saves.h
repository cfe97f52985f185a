#pragma once
// KR::CSaves: the saved games, one SQLite file "<name>.db" per saved object in
// the save folder of its kind (0-10, see UserData.h), edited as a work copy in
// the kind's work folder and opened into the game's user database of the kind
// (KR::CDatabaseSet). Save files are built from the main database through a
// user-table filter (game/DB/DatabaseUserFilter.h); their one-row table
// "SavedGameInfo" describes them (KR::CSavedGameHeader).
//
// A save name with a folder part (a "/" or "\") or "..", or an empty name, is
// not valid; a name holding "%", and a name the name checker refuses (a bad
// word, only blanks, more than 64 characters), is forbidden.
//
// Loading checks the file before anything writes to it: a file that SQLite
// cannot read through (truncated, corrupt) or that has no "SavedGameInfo"
// table is refused with "Could not open database : " + path and left exactly
// as it is. A readable save is then opened and completed: tables of the
// filter that it lacks are created and filled from the main database, and the
// team tables get the column "iAssistantCoaches" when they lack it.
//
// Writing never destroys the previous save: creating a save builds the new
// file beside the old one and renames it over it; committing a work file
// copies it to "<save>__KR__", checks the copy, then renames it over the save
// in one step. A failure at any point leaves the previous save whole.
//
// Championships (kind 1) and campaigns (kind 7) keep backups in the work
// folder when committed over an existing save: "BACKUP_<name>_S<season>.db"
// and "BACKUP_<name>_P<period>.db", the six latest seasons (periods) kept.
// The season and period are read from the work file's "SavedGameInfo".

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Sdk/Common/NonCopyable.h"

namespace Sdk {
class CLog;
class CVersion;
} // namespace Sdk

namespace KR {

class CUserData;
class CDatabase;
class CDatabaseSet;
class CDatabaseUser;
class CDatabaseUserTablesFilter;

struct CSavedGameHeader {
    std::string strName;
    int32_t iSaveDate = 0;
    std::string strVersion;
    int32_t iDifficulty = 0;
    int32_t idChampionshipTeam = 0;
    std::string strChampionshipTeamName;
    int32_t idChampionshipTeamLogo = 0;
    int32_t iCurrentDay = 0;
    int32_t iCurrentSeason = 0;
    int32_t iTeamCash = 0;
    int32_t iTeamValue = 0;
    int32_t iTeamPopularity = 0;
    int32_t idCampaign = 0;
    int32_t bRealTimeCampaign = 0;
    int32_t iCurrentPeriod = 0;
    int32_t iSlot = 0;
    std::string strTeamLogo;
    int32_t iLogoRace = 0;
    int32_t iLogoIndex = 0;
    std::string strAvailableRaces;
    int32_t iInMatch = 0;
    int32_t iRace = 0;
    // Local year, month, day, hour, minute, second of the file's last change
    // (only when read from a file).
    std::array<int32_t, 6> fileTime{};
    std::string strFileName;  // the file's base name: the key of the header
};

// One file found by a folder scan.
struct CSavedGameFile {
    CSavedGameHeader header;
    std::string strPath;
    std::string strDisplayName;
    bool bOpenSave = false;
    int32_t iDateKey = -1;
};

using TSavedGameHeaderList = std::vector<CSavedGameHeader>;
using TSavedGamePredicate = std::function<bool(const CSavedGameHeader&)>;

class CSaves : public Sdk::CNonCopyable {
public:
    static constexpr int kKindCount = 11;
    static constexpr int kMaxListedFiles = 64;

    explicit CSaves(const CUserData* userData = nullptr, Sdk::CLog* log = nullptr)
        : m_pUserData(userData), m_pLog(log) {}
    virtual ~CSaves() = default;

    // The game's databases (main database and one user database per kind)
    // and the reader of the game's bool variables ("VersionNoSaves",
    // "DBTimestamps"); either may be null (no database work, variables false).
    void SetDatabases(CDatabaseSet* databases) { m_pDatabases = databases; }
    void SetVariableReader(std::function<bool(const std::string&)> reader) { m_variableReader = std::move(reader); }

    // Reads the bad words (one per line) from badWordsPath, or when it is
    // empty from the data file "Manager/BadWords". A missing file leaves the
    // list empty. True.
    virtual bool Init(const std::string& badWordsPath = std::string());
    virtual void Release() { m_badWords.clear(); }

    bool GetSaveFileName(int kind, const std::string& name, std::string& path, bool* valid = nullptr,
                         bool* forbidden = nullptr) const;
    bool GetWorkFileName(int kind, const std::string& name, std::string& path, bool* valid = nullptr,
                         bool* forbidden = nullptr) const;
    bool IsValidSaveName(int kind, const std::string& name) const;
    bool ContainsBadWord(const std::string& text) const;

    // ---- lists
    bool ReloadSlot(int kind);
    // Lists the kind's save folder into list (see UserData docs): the open
    // save's header is taken from its database, the others from their files
    // (an unreadable file is listed under its display name). At most 64
    // files; replays are kept newest first by the date in their name.
    bool ScanSlot(int kind, TSavedGameHeaderList* list, const TSavedGamePredicate& predicate = nullptr);
    const TSavedGameHeaderList& GetEntries(int kind) const;
    bool HasSlot(int kind, const std::string& name) const;
    bool FindEntry(int kind, const std::string& name, CSavedGameHeader& header) const;
    bool GetEntryVersion(int kind, const std::string& name, Sdk::CVersion& version) const;
    // The kind's headers whose version is at least the initial version and
    // that the predicate (when given) accepts.
    bool FillSlotEntries(int kind, TSavedGameHeaderList* list, const TSavedGamePredicate& predicate = nullptr) const;
    bool RefreshOpenEntry(int kind);
    bool AddEntryFromFile(const std::string& path, int kind);
    static void AddOrReplaceEntry(TSavedGameHeaderList& list, const CSavedGameHeader& header);
    static void RemoveEntry(TSavedGameHeaderList& list, const std::string& name);

    // ---- files
    // Closes the kind's open database, removes the save file and its entry.
    bool Delete(int kind, const std::string& name);
    bool WorkFileExists(int kind, const std::string& name) const;
    bool DeleteWorkFile(int kind, const std::string& name);
    // Copies the save to the work folder (replacing an old work file); false
    // when the save is missing or not a readable save.
    bool CopyToWorkFolder(int kind, const std::string& name);
    bool ImportToWorkFolder(int kind, const std::string& name, const std::string& source);
    // Saves the work file of the kind's open database under its name.
    bool CommitWorkFile(int kind);
    // Saves the named work file (see above).
    bool CommitWorkFile(int kind, const std::string& name);
    // Copies the save to "<name>.db.bak" beside it.
    bool Backup(int kind, const std::string& name) const;

    // ---- databases
    // Opens the named save into the kind's database (see above). The filter
    // is deleted when deleteFilter is set, whatever the result.
    bool Load(int kind, const std::string& name, CDatabaseUserTablesFilter* filter, bool deleteFilter);
    bool LoadFile(int kind, const std::string& path, CDatabaseUserTablesFilter* filter, bool deleteFilter);
    // Builds a new save file from the main database through the filter into
    // the given database (null: the kind's database), which stays open on
    // it. Names whose file name begins with "__KR__" are refused when check is set.
    bool CreateSave(int kind, const std::string& name, const CDatabaseUserTablesFilter* filter,
                    CDatabaseUser* database = nullptr);
    bool CreateSaveNamed(int kind, const std::string& name, const CDatabaseUserTablesFilter* filter, bool check,
                         CDatabaseUser* database = nullptr);
    bool CreateSaveAtPath(int kind, const std::string& path, const CDatabaseUserTablesFilter* filter,
                          CDatabaseUser* database = nullptr);
    bool CreateSaveFile(int kind, const std::string& path, const CDatabaseUserTablesFilter* filter, bool check,
                        CDatabaseUser* database = nullptr);
    bool CreateInMemory(int kind, const CDatabaseUserTablesFilter* filter, CDatabaseUser* database = nullptr);

    // The header of a save file; false (with a warning) when the file is
    // missing or not a readable save. Opens the file read-only.
    bool ReadFileHeader(const std::string& path, CSavedGameHeader& header, int kind = -1) const;
    // The header from the first "SavedGameInfo" row of an open database.
    bool ReadHeader(CDatabase* database, CSavedGameHeader& header) const;
    // Writes the header fields into the first "SavedGameInfo" row (a row is
    // added when there is none). Fields not in the header stay as they are.
    bool WriteHeader(CDatabase* database, const CSavedGameHeader& header) const;
    bool GetFileVersion(int kind, const std::string& path, Sdk::CVersion* version) const;

    // True when the file reads through as SQLite, has a "SavedGameInfo"
    // table and holds no views or triggers. The work SQLite does on the file
    // is bounded. Never changes the file.
    bool IsReadableSave(const std::string& path) const;

    // The kind's user database of the game, or null.
    CDatabaseUser* GetDatabase(int kind) const;

private:
    bool MakeName(const std::string& folder, const std::string& name, std::string& path, bool* valid,
                  bool* forbidden) const;
    bool GetVariable(const std::string& name) const { return m_variableReader && m_variableReader(name); }
    bool RemoveFile(const std::string& path) const;
    bool UpgradeTables(CDatabaseUser* database) const;
    void MakeBackup(int kind, const std::string& save, const std::string& work) const;
    void Warn(const std::string& text) const;

    const CUserData* m_pUserData;
    Sdk::CLog* m_pLog;
    CDatabaseSet* m_pDatabases = nullptr;
    std::function<bool(const std::string&)> m_variableReader;
    std::array<TSavedGameHeaderList, kKindCount> m_entries;
    std::vector<std::string> m_badWords;
};

} // namespace KR
