#include "game/UserData/Saves.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "game/UserData/UserData.h"

namespace KR {

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool EqualNoCase(const std::string& a, const std::string& b) { return Lower(a) == Lower(b); }

} // namespace

bool CSaves::Init(const std::string& badWordsPath) {
    Sdk::CLogBlock block = SDK_LOG(m_pLog).OpenBlock(std::string("Initialize saved games system"));
    m_badWords.clear();
    std::ifstream in(badWordsPath);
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
    if (forbidden) *forbidden = ContainsBadWord(name);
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
    const std::string lower = Lower(text);
    return std::any_of(m_badWords.begin(), m_badWords.end(),
                       [&](const std::string& word) { return lower.find(Lower(word)) != std::string::npos; });
}

bool CSaves::ReadFileHeader(const std::string& path, CSavedGameHeader& header) const {
    sqlite3* db = nullptr;
    bool ok = false;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT strName, strSaveDate, strVersion FROM SavedGameInfo LIMIT 1", -1, &stmt,
                               nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* name = sqlite3_column_text(stmt, 0);
            const auto* version = sqlite3_column_text(stmt, 2);
            header.strName = name ? reinterpret_cast<const char*>(name) : "";
            header.iSaveDate = sqlite3_column_int(stmt, 1);
            header.strVersion = version ? reinterpret_cast<const char*>(version) : "";
            header.strFileName = std::filesystem::path(path).stem().string();
            ok = true;
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    if (!ok) {
        SDK_LOG(m_pLog).WriteLine("Invalid saved game : " + path);
        SDK_WARNING("Invalid saved game : " + path);
    }
    return ok;
}

bool CSaves::ReloadSlot(int kind) {
    if (kind < 0 || kind >= kKindCount || m_pUserData == nullptr) return false;
    auto& list = m_entries[static_cast<size_t>(kind)];
    list.clear();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(m_pUserData->GetSaveFolder(kind), error)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".db") continue;
        CSavedGameHeader header;
        if (ReadFileHeader(entry.path().string(), header)) list.push_back(header);
    }
    std::sort(list.begin(), list.end(),
              [](const CSavedGameHeader& a, const CSavedGameHeader& b) { return a.strFileName < b.strFileName; });
    return true;
}

const std::vector<CSavedGameHeader>& CSaves::GetEntries(int kind) const {
    static const std::vector<CSavedGameHeader> s_none;
    return kind >= 0 && kind < kKindCount ? m_entries[static_cast<size_t>(kind)] : s_none;
}

bool CSaves::HasSlot(int kind, const std::string& name) const {
    if (name.empty()) return false;
    const auto& list = GetEntries(kind);
    return std::any_of(list.begin(), list.end(),
                       [&](const CSavedGameHeader& h) { return EqualNoCase(h.strFileName, name); });
}

bool CSaves::CopyToWorkFolder(int kind, const std::string& name) {
    std::string save;
    std::string work;
    if (!GetSaveFileName(kind, name, save) || !GetWorkFileName(kind, name, work)) return false;
    CSavedGameHeader header;
    if (!ReadFileHeader(save, header)) return false;
    std::error_code error;
    std::filesystem::copy_file(save, work, std::filesystem::copy_options::overwrite_existing, error);
    return !error;
}

bool CSaves::CommitWorkFile(int kind, const std::string& name) {
    std::string save;
    std::string work;
    if (!GetSaveFileName(kind, name, save) || !GetWorkFileName(kind, name, work)) return false;
    const std::string temporary = save + ".tmp";
    std::error_code error;
    std::filesystem::copy_file(work, temporary, std::filesystem::copy_options::overwrite_existing, error);
    CSavedGameHeader header;
    if (error || !ReadFileHeader(temporary, header) || std::rename(temporary.c_str(), save.c_str()) != 0) {
        std::filesystem::remove(temporary, error);
        SDK_LOG(m_pLog).WriteLine("Could not save : " + save);
        return false;
    }
    header.strFileName = name;
    auto& list = m_entries[static_cast<size_t>(kind)];
    std::erase_if(list, [&](const CSavedGameHeader& h) { return EqualNoCase(h.strFileName, name); });
    list.push_back(header);
    return true;
}

bool CSaves::Backup(int kind, const std::string& name) const {
    std::string save;
    if (!GetSaveFileName(kind, name, save)) return false;
    std::error_code error;
    std::filesystem::copy_file(save, save + ".bak", std::filesystem::copy_options::overwrite_existing, error);
    return !error;
}

bool CSaves::Delete(int kind, const std::string& name) {
    std::string save;
    if (!GetSaveFileName(kind, name, save)) return false;
    std::error_code error;
    const bool removed = std::filesystem::remove(save, error);
    std::erase_if(m_entries[static_cast<size_t>(kind)],
                  [&](const CSavedGameHeader& h) { return EqualNoCase(h.strFileName, name); });
    return removed;
}

bool CSaves::WorkFileExists(int kind, const std::string& name) const {
    std::string work;
    return GetWorkFileName(kind, name, work) && std::filesystem::exists(work);
}

} // namespace KR
