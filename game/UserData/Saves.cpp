#include "game/UserData/Saves.h"
#include "Sdk/Utility/String.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <vector>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Common/Version.h"
#include "Sdk/Data/DatabaseQuery.h"
#include "Sdk/File/FileSystem.h"
#include "game/DB/Database.h"
#include "game/DB/DatabaseSet.h"
#include "game/DB/DatabaseUser.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/UserData/NameChecker.h"
#include "game/UserData/UserData.h"

namespace KR {

namespace {

namespace fs = std::filesystem;

constexpr int kRemoveAttempts = 32;
constexpr const char* kScratchPrefix = "__KR__";

bool EqualNoCase(const std::string& a, const std::string& b) { return Sdk::StrLowerCopy(a) == Sdk::StrLowerCopy(b); }

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

bool FileExists(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// A file name a scan may list: "<something>.db", not hidden, not scratch.
bool IsListedFileName(const std::string& file) {
    if (file.size() <= 3 || !EqualNoCase(file.substr(file.size() - 3), ".db")) return false;
    return file[0] != '.' && !StartsWithNoCase(file, kScratchPrefix);
}

bool IsSaveKind(int kind) { return kind >= 0 && kind < CSaves::kKindCount; }

bool AllDigits(const std::string& text, size_t at, size_t count) {
    if (at + count > text.size()) return false;
    return std::all_of(text.begin() + static_cast<long>(at), text.begin() + static_cast<long>(at + count),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Replay_2010-03-27_21-05-09 gives 20100327; anything else -1.
int32_t ReplayDateKey(const std::string& name) {
    if (name.size() < 25 || name.compare(0, 6, "Replay") != 0 || name[6] != '_' || name[11] != '-' ||
        name[14] != '-' || name[17] != '_' || name[20] != '-' || name[23] != '-')
        return -1;
    if (!AllDigits(name, 7, 4) || !AllDigits(name, 12, 2) || !AllDigits(name, 15, 2)) return -1;
    return std::stoi(name.substr(7, 4)) * 10000 + std::stoi(name.substr(12, 2)) * 100 + std::stoi(name.substr(15, 2));
}

void ClearHeader(CSavedGameHeader& header, const std::string& path) {
    header = CSavedGameHeader();
    header.strFileName = fs::path(path).stem().string();
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = sqlite3_column_text(stmt, column);
    return text ? reinterpret_cast<const char*>(text) : std::string();
}

// Reads the header columns (by position) of the statement's current row.
void ReadHeaderRow(sqlite3_stmt* stmt, CSavedGameHeader& header) {
    auto i = [&](int column) { return static_cast<int32_t>(sqlite3_column_int(stmt, column)); };
    header.strName = ColumnText(stmt, 1);
    header.iSaveDate = i(2);
    header.strVersion = ColumnText(stmt, 3);
    header.iDifficulty = i(18);
    header.idChampionshipTeam = i(4);
    header.strChampionshipTeamName = ColumnText(stmt, 5);
    header.idChampionshipTeamLogo = i(6);
    header.iCurrentDay = i(8);
    header.iCurrentSeason = i(9);
    header.iTeamCash = i(10);
    header.iTeamValue = i(11);
    header.iTeamPopularity = i(12);
    header.idCampaign = i(13);
    header.bRealTimeCampaign = i(14);
    header.iCurrentPeriod = i(16);
    header.iSlot = i(21);
    header.strTeamLogo = ColumnText(stmt, 22);
    header.iLogoRace = i(23);
    header.iLogoIndex = i(24);
    header.strAvailableRaces = ColumnText(stmt, 25);
    header.iInMatch = i(26);
    header.iRace = i(27);
}

// A read-only connection to a save file that may come from elsewhere. The
// file's schema is outside input: every statement run on it stops after a
// bounded amount of work, so a crafted view or query cannot hang the game.
class CForeignSaveConnection {
public:
    static constexpr int kStepsPerCheck = 10000;
    static constexpr int kChecksAllowed = 5000;  // 50 million virtual machine steps

    explicit CForeignSaveConnection(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &m_pDb, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(m_pDb);
            m_pDb = nullptr;
            return;
        }
        sqlite3_progress_handler(m_pDb, kStepsPerCheck, &CForeignSaveConnection::OnProgress, this);
    }
    ~CForeignSaveConnection() { sqlite3_close(m_pDb); }
    CForeignSaveConnection(const CForeignSaveConnection&) = delete;
    CForeignSaveConnection& operator=(const CForeignSaveConnection&) = delete;

    sqlite3* Get() const { return m_pDb; }

private:
    static int OnProgress(void* self) { return ++static_cast<CForeignSaveConnection*>(self)->m_iChecks > kChecksAllowed; }

    sqlite3* m_pDb = nullptr;
    int m_iChecks = 0;
};

// The game's saves hold tables only. A view or trigger would run the file's
// own queries whenever the game reads or writes it, so a file with any is
// refused, as is one whose header table is not a table.
bool HasOnlyPlainTables(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    bool ok = false;
    if (sqlite3_prepare_v2(db,
                           "SELECT (SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                           "name = 'SavedGameInfo' COLLATE NOCASE), (SELECT count(*) FROM sqlite_master WHERE "
                           "type IN ('view', 'trigger'))",
                           -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        ok = sqlite3_column_int(stmt, 0) == 1 && sqlite3_column_int(stmt, 1) == 0;
    sqlite3_finalize(stmt);
    return ok;
}

// First header row of a connection; false without a row.
bool ReadHeaderFrom(sqlite3* db, CSavedGameHeader& header) {
    sqlite3_stmt* stmt = nullptr;
    bool ok = false;
    if (sqlite3_prepare_v2(db, "SELECT ALL * FROM SavedGameInfo LIMIT 1", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_column_count(stmt) >= 28 && sqlite3_step(stmt) == SQLITE_ROW) {
        ReadHeaderRow(stmt, header);
        ok = true;
    }
    sqlite3_finalize(stmt);
    return ok;
}

void SetFileTime(const std::string& path, CSavedGameHeader& header) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return;
    const std::time_t seconds = info.st_mtime;
    std::tm local{};
    localtime_r(&seconds, &local);
    header.fileTime = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

bool CopyNew(const std::string& source, const std::string& destination) {
    std::error_code error;
    return fs::copy_file(source, destination, fs::copy_options::none, error) && !error;
}

} // namespace

void CSaves::Warn(const std::string& text) const {
    SDK_LOG(m_pLog).WriteLine(text);
    SDK_WARNING(text);
}

CDatabaseUser* CSaves::GetDatabase(int kind) const {
    return m_pDatabases && IsSaveKind(kind) ? m_pDatabases->GetUser(kind) : nullptr;
}

bool CSaves::Init(const std::string& badWordsPath) {
    Sdk::CLogBlock block = SDK_LOG(m_pLog).OpenBlock(std::string("Initialize saved games system"));
    m_badWords.clear();
    std::string path = badWordsPath;
    if (path.empty() && m_pUserData && m_pUserData->GetServices().pDataFileSystem)
        path = m_pUserData->GetServices().pDataFileSystem->MakePath("Manager/BadWords");
    if (path.empty()) return true;
    std::ifstream in(path);
    std::string line;
    while (in && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) m_badWords.push_back(line);
    }
    return true;
}

bool CSaves::MakeName(const std::string& folder, const std::string& name, std::string& path, bool* valid,
                      bool* forbidden) const {
    const bool ok = !name.empty() && name.find_first_of("/\\") == std::string::npos &&
                    name.find("..") == std::string::npos && !folder.empty();
    path = folder + "/" + name + ".db";
    if (valid) *valid = ok;
    if (forbidden) {
        const CNameChecker checker([this](const std::string& text) { return ContainsBadWord(text); }, m_pLog);
        *forbidden = name.find('%') != std::string::npos || !checker.CheckSaveName(name);
    }
    return ok;
}

bool CSaves::GetSaveFileName(int kind, const std::string& name, std::string& path, bool* valid,
                             bool* forbidden) const {
    return MakeName(m_pUserData ? m_pUserData->GetSaveFolder(kind) : std::string(), name, path, valid, forbidden);
}

bool CSaves::GetWorkFileName(int kind, const std::string& name, std::string& path, bool* valid,
                             bool* forbidden) const {
    return MakeName(m_pUserData ? m_pUserData->GetSaveWorkFolder(kind) : std::string(), name, path, valid, forbidden);
}

bool CSaves::IsValidSaveName(int kind, const std::string& name) const {
    std::string path;
    bool valid = false;
    bool forbidden = false;
    GetSaveFileName(kind, name, path, &valid, &forbidden);
    return valid && !forbidden;
}

bool CSaves::ContainsBadWord(const std::string& text) const {
    const std::string lower = Sdk::StrLowerCopy(text);
    return std::any_of(m_badWords.begin(), m_badWords.end(),
                       [&](const std::string& word) { return lower.find(Sdk::StrLowerCopy(word)) != std::string::npos; });
}

// ------------------------------------------------------------------ headers

bool CSaves::IsReadableSave(const std::string& path) const {
    if (!FileExists(path)) return false;
    CForeignSaveConnection connection(path);
    sqlite3* db = connection.Get();
    if (db == nullptr) return false;
    sqlite3_stmt* stmt = nullptr;
    bool ok = false;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        ok = ColumnText(stmt, 0) == "ok";
    sqlite3_finalize(stmt);
    stmt = nullptr;
    ok = ok && HasOnlyPlainTables(db);
    ok = ok && sqlite3_prepare_v2(db, "SELECT * FROM SavedGameInfo LIMIT 1", -1, &stmt, nullptr) == SQLITE_OK;
    sqlite3_finalize(stmt);
    return ok;
}

bool CSaves::ReadFileHeader(const std::string& path, CSavedGameHeader& header, int /*kind*/) const {
    ClearHeader(header, path);
    if (!FileExists(path)) {
        Warn("Could not find database : " + path);
        return false;
    }
    SetFileTime(path, header);
    if (!IsReadableSave(path)) {
        Warn("Could not open database : " + path);
        return false;
    }
    CForeignSaveConnection connection(path);
    if (connection.Get() == nullptr) {
        Warn("Could not open database : " + path);
        return false;
    }
    return ReadHeaderFrom(connection.Get(), header);
}

bool CSaves::ReadHeader(CDatabase* database, CSavedGameHeader& header) const {
    ClearHeader(header, database ? database->GetFileName() : std::string());
    if (database == nullptr || !database->IsLoaded() || database->GetHandle() == nullptr) return false;
    return ReadHeaderFrom(database->GetHandle(), header);
}

bool CSaves::WriteHeader(CDatabase* database, const CSavedGameHeader& header) const {
    if (database == nullptr || database->GetHandle() == nullptr) return false;
    Sdk::CDatabaseQuery count(database, "SELECT count(*) FROM SavedGameInfo");
    if (!count.Step()) return false;
    const bool empty = count.GetColumnText(0) == "0";
    count.Close();
    if (empty && !database->ExecuteDML("INSERT INTO SavedGameInfo (ID) VALUES (0)")) return false;
    const Sdk::TDatabaseParamList params = {
        header.strName, std::to_string(header.iSaveDate), header.strVersion, header.iDifficulty,
        header.idChampionshipTeam, header.strChampionshipTeamName, header.idChampionshipTeamLogo,
        header.iCurrentDay, header.iCurrentSeason, header.iTeamCash, header.iTeamValue, header.iTeamPopularity,
        header.idCampaign, header.bRealTimeCampaign, header.iCurrentPeriod, header.iSlot, header.strTeamLogo,
        header.iLogoRace, header.iLogoIndex, header.strAvailableRaces, header.iInMatch, header.iRace};
    return database->ExecuteDML(
        "UPDATE SavedGameInfo SET strName = ?, strSaveDate = ?, strVersion = ?, Match_idDifficultyLevels = ?, "
        "Championship_idTeam_Listing = ?, Championship_strTeamName = ?, Championship_idTeamLogo = ?, "
        "Championship_iCurrentDay = ?, Championship_iCurrentSeason = ?, Championship_iTeamCash = ?, "
        "Championship_iTeamValue = ?, Championship_iTeamPopularity = ?, Campaign_idCampaign_Listing = ?, "
        "Campaign_bRealTime = ?, Campaign_iCurrentPeriod = ?, iSlot = ?, strTeamLogo = ?, iLogoRace = ?, "
        "iLogoIndex = ?, strAvailableRaces = ?, iInMatch = ?, iRace = ? "
        "WHERE rowid = (SELECT rowid FROM SavedGameInfo LIMIT 1)",
        params);
}

bool CSaves::GetFileVersion(int kind, const std::string& path, Sdk::CVersion* version) const {
    CSavedGameHeader header;
    if (version == nullptr || !ReadFileHeader(path, header, kind)) return false;
    Sdk::CVersion parsed;
    if (!parsed.Parse(header.strVersion)) return false;
    *version = parsed;
    return true;
}

// ------------------------------------------------------------------ lists

bool CSaves::ReloadSlot(int kind) {
    if (!IsSaveKind(kind)) return false;
    return ScanSlot(kind, &m_entries[static_cast<size_t>(kind)]);
}

bool CSaves::ScanSlot(int kind, TSavedGameHeaderList* list, const TSavedGamePredicate& predicate) {
    if (GetVariable("VersionNoSaves")) return true;
    if (m_pUserData == nullptr || list == nullptr || !IsSaveKind(kind)) return false;

    CSavedGameHeader open;
    const bool hasOpen = ReadHeader(GetDatabase(kind), open);
    list->clear();

    std::error_code error;
    if (const Sdk::CFileSystem* data = m_pUserData->GetServices().pDataFileSystem) {
        for (const auto& entry : fs::directory_iterator(data->MakePath("DB/Predefined"), error)) {
            const std::string file = entry.path().filename().string();
            if (entry.is_directory() || !IsListedFileName(file)) continue;
            const fs::path target = fs::path(m_pUserData->GetDatabasePath()) / file;
            if (!fs::exists(target, error)) CopyNew(entry.path().string(), target.string());
        }
    }

    std::vector<CSavedGameFile> files;
    for (const auto& entry : fs::directory_iterator(m_pUserData->GetSaveFolder(kind), error)) {
        const std::string file = entry.path().filename().string();
        if (entry.is_directory() || !IsListedFileName(file)) continue;
        CSavedGameFile found;
        found.strPath = entry.path().string();
        found.strDisplayName = file.substr(0, file.size() - 3);
        if (hasOpen && EqualNoCase(found.strDisplayName, open.strFileName)) {
            found.bOpenSave = true;
            found.header = open;
        } else if (kind == CDatabaseSet::USER_REPLAY) {
            found.iDateKey = ReplayDateKey(found.strDisplayName);
        }
        files.push_back(std::move(found));
    }
    if (files.size() > static_cast<size_t>(kMaxListedFiles)) {
        std::stable_sort(files.begin(), files.end(),
                         [](const CSavedGameFile& a, const CSavedGameFile& b) { return a.iDateKey > b.iDateKey; });
        files.resize(kMaxListedFiles);
    }
    for (CSavedGameFile& file : files) {
        if (!file.bOpenSave && !ReadFileHeader(file.strPath, file.header, kind)) {
            file.header.strName = file.strDisplayName;
            file.header.strFileName = file.strDisplayName;
        }
        if (!predicate || predicate(file.header)) list->push_back(file.header);
    }
    return true;
}

const TSavedGameHeaderList& CSaves::GetEntries(int kind) const {
    static const TSavedGameHeaderList s_none;
    return IsSaveKind(kind) ? m_entries[static_cast<size_t>(kind)] : s_none;
}

bool CSaves::HasSlot(int kind, const std::string& name) const {
    CSavedGameHeader header;
    return FindEntry(kind, name, header);
}

bool CSaves::FindEntry(int kind, const std::string& name, CSavedGameHeader& header) const {
    if (name.empty()) return false;
    const auto& list = GetEntries(kind);
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&](const CSavedGameHeader& h) { return EqualNoCase(h.strFileName, name); });
    if (found == list.end()) return false;
    header = *found;
    return true;
}

bool CSaves::GetEntryVersion(int kind, const std::string& name, Sdk::CVersion& version) const {
    CSavedGameHeader header;
    return FindEntry(kind, name, header) && version.Parse(header.strVersion);
}

bool CSaves::FillSlotEntries(int kind, TSavedGameHeaderList* list, const TSavedGamePredicate& predicate) const {
    if (list == nullptr) return false;
    list->clear();
    for (const CSavedGameHeader& header : GetEntries(kind)) {
        Sdk::CVersion version;
        if (!version.Parse(header.strVersion) || version < GetInitialVersion()) continue;
        if (predicate && !predicate(header)) continue;
        list->push_back(header);
    }
    return true;
}

bool CSaves::RefreshOpenEntry(int kind) {
    CSavedGameHeader header;
    if (!IsSaveKind(kind) || !ReadHeader(GetDatabase(kind), header)) return false;
    AddOrReplaceEntry(m_entries[static_cast<size_t>(kind)], header);
    return true;
}

bool CSaves::AddEntryFromFile(const std::string& path, int kind) {
    CSavedGameHeader header;
    if (!IsSaveKind(kind) || !ReadFileHeader(path, header, kind)) return false;
    AddOrReplaceEntry(m_entries[static_cast<size_t>(kind)], header);
    return true;
}

void CSaves::AddOrReplaceEntry(TSavedGameHeaderList& list, const CSavedGameHeader& header) {
    for (CSavedGameHeader& entry : list) {
        if (EqualNoCase(entry.strFileName, header.strFileName)) {
            entry = header;
            return;
        }
    }
    list.push_back(header);
}

void CSaves::RemoveEntry(TSavedGameHeaderList& list, const std::string& name) {
    std::erase_if(list, [&](const CSavedGameHeader& h) { return EqualNoCase(h.strFileName, name); });
}

// ------------------------------------------------------------------ files

bool CSaves::RemoveFile(const std::string& path) const {
    std::error_code error;
    for (int attempt = 0; fs::exists(path, error); ++attempt) {
        if (attempt == kRemoveAttempts) {
            Warn("Could not remove file : " + path);
            return false;
        }
        fs::remove(path, error);
    }
    return true;
}

bool CSaves::Delete(int kind, const std::string& name) {
    if (!IsSaveKind(kind)) return false;
    if (CDatabaseUser* database = GetDatabase(kind)) database->Close();
    std::string save;
    if (GetSaveFileName(kind, name, save) && !RemoveFile(save)) return false;
    RemoveEntry(m_entries[static_cast<size_t>(kind)], name);
    return true;
}

bool CSaves::WorkFileExists(int kind, const std::string& name) const {
    std::string work;
    return GetWorkFileName(kind, name, work) && FileExists(work);
}

bool CSaves::DeleteWorkFile(int kind, const std::string& name) {
    std::string work;
    return !GetWorkFileName(kind, name, work) || RemoveFile(work);
}

bool CSaves::CopyToWorkFolder(int kind, const std::string& name) {
    std::string save;
    if (!GetSaveFileName(kind, name, save)) return false;
    return ImportToWorkFolder(kind, name, save);
}

bool CSaves::ImportToWorkFolder(int kind, const std::string& name, const std::string& source) {
    std::string work;
    if (!GetWorkFileName(kind, name, work) || !FileExists(source)) return false;
    if (!IsReadableSave(source)) {
        Warn("Could not open database : " + source);
        return false;
    }
    if (!DeleteWorkFile(kind, name)) return false;
    return CopyNew(source, work);
}

void CSaves::MakeBackup(int kind, const std::string& save, const std::string& work) const {
    CSavedGameHeader header;
    {
        CForeignSaveConnection connection(work);
        if (connection.Get() != nullptr) ReadHeaderFrom(connection.Get(), header);
    }
    const bool championship = kind == CDatabaseSet::USER_CHAMPIONSHIP;
    const int counter = championship ? header.iCurrentSeason : header.iCurrentPeriod;
    const fs::path folder = fs::path(work).parent_path();
    const std::string base = "BACKUP_" + fs::path(work).stem().string() + (championship ? "_S" : "_P");
    // Backups more than five behind the counter go. The counter comes from
    // the file, so the existing backups are listed rather than counted up to it.
    const int64_t oldest = static_cast<int64_t>(counter) - 5;
    std::vector<std::string> stale;
    std::error_code listError;
    for (const auto& entry : fs::directory_iterator(folder, listError)) {
        const std::string file = entry.path().filename().string();
        if (file.size() <= base.size() + 3 || file.compare(0, base.size(), base) != 0 ||
            file.compare(file.size() - 3, 3, ".db") != 0)
            continue;
        const size_t digits = file.size() - base.size() - 3;
        if (digits > 10 || !AllDigits(file, base.size(), digits) || (digits > 1 && file[base.size()] == '0')) continue;
        if (std::stoll(file.substr(base.size(), digits)) < oldest) stale.push_back(entry.path().string());
    }
    for (const std::string& path : stale) RemoveFile(path);
    const std::string backup = (folder / (base + std::to_string(counter) + ".db")).string();
    if (RemoveFile(backup)) CopyNew(save, backup);
}

bool CSaves::CommitWorkFile(int kind) {
    CDatabaseUser* database = GetDatabase(kind);
    if (database == nullptr || !database->IsLoaded()) return false;
    return CommitWorkFile(kind, fs::path(database->GetFileName()).stem().string());
}

bool CSaves::CommitWorkFile(int kind, const std::string& name) {
    std::string save;
    std::string work;
    if (!IsSaveKind(kind) || !GetSaveFileName(kind, name, save) || !GetWorkFileName(kind, name, work)) return false;
    if (!IsReadableSave(work)) {
        Warn("Could not open database : " + work);
        return false;
    }
    if ((kind == CDatabaseSet::USER_CHAMPIONSHIP || kind == CDatabaseSet::USER_CAMPAIGN) && FileExists(save))
        MakeBackup(kind, save, work);

    const std::string temporary = save + kScratchPrefix;
    std::error_code error;
    bool ok = RemoveFile(temporary) && CopyNew(work, temporary) && IsReadableSave(temporary);
    if (ok) {
        fs::rename(temporary, save, error);
        ok = !error;
    }
    if (!ok) {
        fs::remove(temporary, error);
        Warn("Could not save : " + save);
        return false;
    }
    CSavedGameHeader header;
    if (!ReadFileHeader(save, header, kind)) header.strName = name;
    header.strFileName = name;
    AddOrReplaceEntry(m_entries[static_cast<size_t>(kind)], header);
    return true;
}

bool CSaves::Backup(int kind, const std::string& name) const {
    std::string save;
    if (!GetSaveFileName(kind, name, save)) return false;
    std::error_code error;
    fs::copy_file(save, save + ".bak", fs::copy_options::overwrite_existing, error);
    return !error;
}

// ------------------------------------------------------------------ databases

bool CSaves::Load(int kind, const std::string& name, CDatabaseUserTablesFilter* filter, bool deleteFilter) {
    std::string path;
    if (!GetSaveFileName(kind, name, path)) {
        if (deleteFilter) delete filter;
        return false;
    }
    return LoadFile(kind, path, filter, deleteFilter);
}

bool CSaves::UpgradeTables(CDatabaseUser* database) const {
    for (const char* table : {"Team_Listing", "Home_Team_Listing", "Away_Team_Listing"}) {
        if (!database->TableExists(table)) continue;
        sqlite3_stmt* stmt = nullptr;
        const std::string select = std::string(" SELECT  *  FROM ") + table + " LIMIT  " + "1" + " ";
        if (sqlite3_prepare_v2(database->GetHandle(), select.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            return false;
        }
        bool found = false;
        for (int column = 0; column < sqlite3_column_count(stmt); ++column) {
            const char* columnName = sqlite3_column_name(stmt, column);
            found = found || (columnName && EqualNoCase(columnName, "iAssistantCoaches"));
        }
        sqlite3_finalize(stmt);
        if (!found && !database->ExecuteDML(std::string("ALTER TABLE ") + table + " ADD COLUMN iAssistantCoaches integer")) {
            Warn("Alter table failed");
            return false;
        }
    }
    return true;
}

bool CSaves::LoadFile(int kind, const std::string& path, CDatabaseUserTablesFilter* filter, bool deleteFilter) {
    CDatabaseUser* database = GetDatabase(kind);
    if (m_pUserData == nullptr || database == nullptr) {
        if (deleteFilter) delete filter;
        return false;
    }
    database->Close();
    const bool checkTimestamp = GetVariable("DBTimestamps");
    // A file that is there but is not a readable save is refused before the
    // database layer opens it: opening would add tables to it.
    if (FileExists(path) && !IsReadableSave(path)) {
        Warn("Could not open database : " + path);
        if (deleteFilter) delete filter;
        return false;
    }
    const bool opened = database->InitExisting(m_pDatabases->GetMain(), path, filter, m_pLog, checkTimestamp, true);
    if (deleteFilter) delete filter;
    if (!opened) {
        database->Close();
        return false;
    }
    if (kind == CDatabaseSet::USER_CHAMPIONSHIP || kind == CDatabaseSet::USER_CAMPAIGN ||
        kind == CDatabaseSet::USER_REPLAY || kind == CDatabaseSet::USER_MATCH) {
        Sdk::CVersion version;
        if (!GetFileVersion(kind, path, &version)) version = Sdk::CVersion(0, 0, 0, 0);
        SetDataVersion(version);
    }
    return UpgradeTables(database);
}

bool CSaves::CreateSave(int kind, const std::string& name, const CDatabaseUserTablesFilter* filter,
                        CDatabaseUser* database) {
    return CreateSaveNamed(kind, name, filter, true, database);
}

bool CSaves::CreateSaveNamed(int kind, const std::string& name, const CDatabaseUserTablesFilter* filter, bool check,
                             CDatabaseUser* database) {
    std::string path;
    if (!GetSaveFileName(kind, name, path)) return false;
    return CreateSaveFile(kind, path, filter, check, database);
}

bool CSaves::CreateSaveAtPath(int kind, const std::string& path, const CDatabaseUserTablesFilter* filter,
                              CDatabaseUser* database) {
    return CreateSaveFile(kind, path, filter, true, database);
}

bool CSaves::CreateSaveFile(int kind, const std::string& path, const CDatabaseUserTablesFilter* filter, bool check,
                            CDatabaseUser* database) {
    if (m_pUserData == nullptr || m_pDatabases == nullptr) return false;
    if (database == nullptr) database = GetDatabase(kind);
    if (database == nullptr) return false;
    if (check && StartsWithNoCase(fs::path(path).filename().string(), kScratchPrefix)) return false;
    database->Close();
    CDatabaseMain* main = m_pDatabases->GetMain();
    if (main == nullptr) return false;
    const bool openedMain = !main->IsLoaded();
    if (openedMain && !main->Reopen()) return false;
    const bool built = database->InitRebuild(main, path, filter, m_pLog);
    if (openedMain) main->Close();
    if (!built) {
        Warn("Saves : could not create the database " + path);
        database->Close();
        return false;
    }
    const CDatabaseUser* championship = GetDatabase(CDatabaseSet::USER_CHAMPIONSHIP);
    const bool keepVersion = kind == CDatabaseSet::USER_REPLAY && championship && championship->IsLoaded();
    if (!keepVersion && (kind == CDatabaseSet::USER_CHAMPIONSHIP || kind == CDatabaseSet::USER_CAMPAIGN ||
                         kind == CDatabaseSet::USER_MATCH || kind == CDatabaseSet::USER_REPLAY))
        SetDataVersion(GetLatestVersion());
    return true;
}

bool CSaves::CreateInMemory(int kind, const CDatabaseUserTablesFilter* filter, CDatabaseUser* database) {
    if (database == nullptr) database = GetDatabase(kind);
    if (database == nullptr || m_pDatabases == nullptr) return false;
    database->Close();
    if (!database->InitMemory(m_pDatabases->GetMain(), filter, m_pLog)) {
        Warn("Saves : could not create the in-memory database of kind " + std::to_string(kind));
        database->Close();
        return false;
    }
    return true;
}

} // namespace KR
