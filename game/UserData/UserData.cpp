#include "game/UserData/UserData.h"

#include <sys/stat.h>

#include <ctime>
#include <deque>
#include <utility>
#include <vector>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Common/StrFormat.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileSystem.h"
#include "Sdk/File/FileUtil.h"
#include "Sdk/File/PathName.h"
#include "game/UserData/Options.h"
#include "game/UserData/Saves.h"

namespace KR {

namespace {

constexpr const char* kSaveFolderNames[CUserData::kSaveKindCount] = {
    "Coaches", "Championships", "Rules", "Races", "Teams", "Teams", "Net", "Campaigns", "Replays", "Saves", "Story",
};
constexpr int kCampaignKind = 7;

constexpr const char* kMirroredDataFolders[] = {
    "3d/Skin/Team", "3d/Skin/BigGuy", "3d/Skin/AllStar", "3d/Skin/Cheerleader", "DB",
};

std::string Resolve(const Sdk::CFileSystem* fs, const std::string& name) {
    return Sdk::CPathName::Normalize(fs->ResolvePath(name));
}

// The last write time of an existing file, else 0 (nothing reported).
uint64_t MarkerTime(const std::string& path) {
    return Sdk::FileExists(path) ? Sdk::GetLastWriteTime(path) : 0;
}

const std::string& EmptyText() {
    static const std::string s_empty;
    return s_empty;
}

} // namespace

CUserData::CUserData() = default;

CUserData::~CUserData() = default;

bool CUserData::Init(const Sdk::CDataTree* /*node*/) {
    if (m_services.pDataFileSystem == nullptr || m_services.pUserFileSystem == nullptr) return false;

    SDK_LOG(GetLog()).WriteLine("Init paths");
    InitPaths();

    SDK_LOG(GetLog()).WriteLine("Clean directories");
    CleanDirectories();

    SDK_LOG(GetLog()).WriteLine("Build directories");
    BuildDirectories();

    CopyDatabaseFolder();
    CopyFile(m_strDataMainDatabase, m_strMainDatabase, true);

    CreateUserScripts();
    CreateUserBatchFiles();

    m_pSaves = std::make_unique<CSaves>(this, GetLog());
    m_pSaves->SetDatabases(m_services.pDatabases);
    m_pSaves->SetVariableReader(m_services.getVariable);
    m_pSaves->Init();
    m_pNameChecker = std::make_unique<CNameChecker>(
        [this](const std::string& text) { return m_pSaves && m_pSaves->ContainsBadWord(text); }, GetLog());

    m_pOptions = std::make_unique<COptions>();
    COptions::SServices options = m_services.options;
    options.pUserFileSystem = m_services.pUserFileSystem;
    options.pLog = m_services.pLog;
    m_pOptions->SetServices(options);
    if (!m_pOptions->Init(m_services.pGameConfig, GetLog())) return false;
    LoadHints();
    return true;
}

void CUserData::Release() {
    if (m_pHints) {
        SaveHints();
        m_pHints.reset();
    }
    if (m_pOptions) {
        m_pOptions->Release();
        m_pOptions.reset();
    }
    if (m_pSaves) {
        m_pSaves->Release();
        m_pSaves.reset();
    }
    m_pNameChecker.reset();
    for (std::string* path : {&m_strRoot, &m_strDataMainDatabase, &m_strDatabase, &m_strScripts, &m_strCache,
                              &m_strCacheDatabase, &m_strLogos, &m_strReplays, &m_strSaves, &m_strDataSkin,
                              &m_strMainDatabase}) {
        path->clear();
    }
    for (int kind = 0; kind < kSaveKindCount; ++kind) {
        m_saveDatabaseFolders[static_cast<size_t>(kind)].clear();
        m_saveFolders[static_cast<size_t>(kind)].clear();
        m_saveWorkFolders[static_cast<size_t>(kind)].clear();
    }
}

bool CUserData::Update(float /*frameTime*/) { return true; }

// ------------------------------------------------------------------ paths

void CUserData::InitPaths() {
    const Sdk::CFileSystem* data = m_services.pDataFileSystem;
    const Sdk::CFileSystem* user = m_services.pUserFileSystem;
    m_strRoot = Resolve(user, ".");
    m_strDataMainDatabase = Resolve(data, std::string("DB/") + "Main.db");
    m_strDatabase = Resolve(user, "DB");
    m_strScripts = Resolve(user, "Scripts");
    m_strCache = Resolve(user, "Cache");
    m_strCacheDatabase = Sdk::CPathName::Join(m_strCache, "DB");
    m_strLogos = Resolve(user, "Logos");
    m_strReplays = Resolve(user, "Saves/Replays");
    m_strSaves = Resolve(user, "Saves");
    m_strDataSkin = Resolve(data, "3d/Skin");
    m_strMainDatabase = Resolve(user, std::string("DB/") + "Main.db");
    for (int kind = 0; kind < kSaveKindCount; ++kind) {
        const size_t i = static_cast<size_t>(kind);
        m_saveDatabaseFolders[i] =
            kind == kCampaignKind ? Sdk::CPathName::Join(m_strDatabase, "Campaigns") : m_strDatabase;
        m_saveFolders[i] = Sdk::CPathName::Join(m_strSaves, kSaveFolderNames[i]);
        m_saveWorkFolders[i] =
            Sdk::CPathName::Join(m_strCacheDatabase, Sdk::MakeRelativePath(m_saveFolders[i], m_strDatabase));
    }
}

const std::string& CUserData::GetSaveDatabaseFolder(int kind) const {
    return kind >= 0 && kind < kSaveKindCount ? m_saveDatabaseFolders[static_cast<size_t>(kind)] : EmptyText();
}

const std::string& CUserData::GetSaveFolder(int kind) const {
    return kind >= 0 && kind < kSaveKindCount ? m_saveFolders[static_cast<size_t>(kind)] : EmptyText();
}

const std::string& CUserData::GetSaveWorkFolder(int kind) const {
    return kind >= 0 && kind < kSaveKindCount ? m_saveWorkFolders[static_cast<size_t>(kind)] : EmptyText();
}

// ------------------------------------------------------------------ folders

void CUserData::CleanDirectories() const {
    const uint64_t cacheMarker = MarkerTime(Resolve(m_services.pDataFileSystem, "RegenUserDataCache"));
    const uint64_t scriptsMarker = MarkerTime(Resolve(m_services.pDataFileSystem, "RegenUserDataScripts"));
    const uint64_t cacheTime = Sdk::FileExists(m_strCache) ? Sdk::GetLastWriteTime(m_strCache) : 0;
    const uint64_t scriptsTime = Sdk::FileExists(m_strScripts) ? Sdk::GetLastWriteTime(m_strScripts) : 0;
    if (cacheMarker > cacheTime) Sdk::RemoveAll(m_strCache);
    if (scriptsMarker > scriptsTime) Sdk::RemoveAll(m_strScripts);
}

void CUserData::BuildDirectories() const {
    CreateDirectory(Sdk::CPathName::GetDirectory(m_strMainDatabase));
    for (const std::string* path : {&m_strRoot, &m_strScripts, &m_strDatabase, &m_strCacheDatabase, &m_strCache,
                                    &m_strLogos, &m_strReplays, &m_strSaves}) {
        CreateDirectory(*path);
    }
    for (const char* folder : kMirroredDataFolders) {
        MirrorFolders(Resolve(m_services.pDataFileSystem, folder), Sdk::CPathName::Join(m_strCache, folder));
    }
    CreateDirectory(Sdk::CPathName::Join(m_strCache, "3d/Textures/Logos/Character"));
    CreateDirectory(Sdk::CPathName::Join(m_strCache, "3d/Textures/Logos/Pitch"));
    for (int kind = 0; kind < kSaveKindCount; ++kind) {
        const size_t i = static_cast<size_t>(kind);
        CreateDirectory(m_saveDatabaseFolders[i]);
        CreateDirectory(m_saveFolders[i]);
        CreateDirectory(m_saveWorkFolders[i]);
    }
}

void CUserData::CopyDatabaseFolder() const {
    const std::string sourceRoot = Resolve(m_services.pDataFileSystem, "DB");
    const std::string destinationRoot = Resolve(m_services.pUserFileSystem, "DB");
    if (!Sdk::IsDirectory(sourceRoot)) return;
    std::vector<std::string> stack{sourceRoot};
    while (!stack.empty()) {
        const std::string folder = stack.back();
        stack.pop_back();
        Sdk::CDirectoryIterator it(folder);
        Sdk::CDirectoryIterator::SEntry entry;
        while (it.Next(entry)) {
            const std::string path = Sdk::CPathName::Join(folder, entry.strName);
            const std::string destination =
                Sdk::CPathName::Join(destinationRoot, Sdk::MakeRelativePath(path, sourceRoot));
            if (entry.bDirectory) {
                CreateDirectory(destination);
                stack.push_back(path);
            } else {
                CopyFile(path, destination, true);
            }
        }
    }
}

bool CUserData::CreateDirectory(const std::string& path) const {
    if (Sdk::FileExists(path)) return true;
    SDK_LOG(GetLog()).WriteLine("Creating directory : " + Sdk::CPathName::GetFileName(path));
    if (Sdk::CreateDirectories(path)) return true;
    SDK_WARNING("Could not create directory : " + path);
    return false;
}

bool CUserData::CopyFile(const std::string& source, const std::string& destination, bool force) const {
    if (!force && Sdk::FileExists(destination) && Sdk::FileExists(source)) {
        if (Sdk::GetLastWriteTime(source) <= Sdk::GetLastWriteTime(destination) &&
            Sdk::GetFileSize(source) == Sdk::GetFileSize(destination)) {
            return true;
        }
    }
    Sdk::RemoveFile(destination);
    const bool copied = Sdk::CopyFileChecked(source, destination, false);
    if (copied) {
        // A read-only source gives a writable copy.
        struct stat info {};
        if (::stat(destination.c_str(), &info) == 0) ::chmod(destination.c_str(), info.st_mode | S_IWUSR);
    }
    if (!copied) {
        SDK_WARNING("Could not copy " + source + " To " + destination);
        return false;
    }
    SDK_LOG(GetLog()).WriteLine("Copying : " + Sdk::CPathName::GetFileName(destination));
    return true;
}

bool CUserData::MirrorFolders(const std::string& source, const std::string& destination) const {
    std::deque<std::pair<std::string, std::string>> queue{{source, destination}};
    while (!queue.empty()) {
        const auto [from, to] = queue.front();
        queue.pop_front();
        if (!Sdk::IsDirectory(from)) continue;
        Sdk::CDirectoryIterator it(from);
        Sdk::CDirectoryIterator::SEntry entry;
        while (it.Next(entry)) {
            if (!entry.bDirectory) continue;
            const std::string target = Sdk::CPathName::Join(to, entry.strName);
            if (CreateDirectory(target)) queue.emplace_back(Sdk::CPathName::Join(from, entry.strName), target);
        }
    }
    return true;
}

std::string CUserData::GetReplayFileName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return Sdk::StrFormat("Replay_%d-%02d-%02d_%02d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                          local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

std::string CUserData::MakeMatchSaveName() const {
    int32_t turn = 0;
    int32_t turns = 0;
    if (m_services.getMatchTurn && !m_services.getMatchTurn(turn, turns)) {
        turn = 0;
        turns = 0;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return m_services.strCodename + Sdk::StrFormat("_%d-%02d-%02d_%02d-%02d-%02d_T%02d.%02d", local.tm_year + 1900,
                                                   local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                                                   local.tm_sec, turn, turns);
}

} // namespace KR
