#include "game/DB/Database.h"

#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "game/DB/DatabaseFiles.h"
#include "game/DB/Schema.h"

namespace KR {

SDK_IMPLEMENT_CLASS(CDatabase, "CDatabase", &Sdk::CDatabase::GetClassDesc())
SDK_IMPLEMENT_CLASS(CDatabaseMain, "CDatabaseMain", &CDatabase::GetClassDesc())
SDK_IMPLEMENT_CLASS(CDatabaseCopy, "CDatabaseCopy", &CDatabase::GetClassDesc())

namespace {
const char* const kMemoryFileName = ":memory:";
}

const SDatabaseOpenSettings& GetDatabaseOpenSettings() {
    static const SDatabaseOpenSettings s_settings = [] {
        SDatabaseOpenSettings settings;
        settings.m_iAutoVacuum = 1;
        settings.m_iDefaultCacheSize = -1;
        settings.m_iCacheSize = 2000;
        settings.m_iPageSize = -1;
        settings.m_iTempStore = 2;
        settings.m_iSynchronous = 0;
        return settings;
    }();
    return s_settings;
}

// ------------------------------------------------------------------ CDatabase

void CDatabase::Release() {
    SetLog(nullptr);
    Close();
    Sdk::CDatabase::Release();
}

bool CDatabase::Init(const std::string& path, Sdk::CLog* log) {
    if (!Init(log)) return false;
    return Open(path);
}

bool CDatabase::Init(Sdk::CLog* log) {
    if (!Sdk::CDatabase::Init()) return false;
    SetLog(log);
    m_bOpen = false;
    return true;
}

bool CDatabase::OpenFile(const std::string& path) {
    if (Sdk::CLog* log = GetLog()) SDK_LOG(log).WriteLine("Open database " + path);
    m_bOpen = true;

    const SDatabaseOpenSettings& settings = GetDatabaseOpenSettings();
    if (Sdk::CDatabase::Open(path, &settings)) {
        m_strFileName = NormalizeDatabasePath(path);
        return true;
    }
    // A name written in Latin-1 (as older saves and folders may hold) is
    // tried once more in UTF-8, which is what the file system expects.
    const std::string utf8 = DatabaseLatin1ToUtf8(path);
    if (utf8 != path && Sdk::CDatabase::Open(utf8, &settings)) {
        m_strFileName = NormalizeDatabasePath(path);
        return true;
    }
    m_bOpen = false;
    return false;
}

bool CDatabase::Open(const std::string& path) {
    if (!OpenFile(path)) {
        SDK_WARNING("Could not open DB file " + path);
        return false;
    }
    m_strFileName = path;
    return true;
}

bool CDatabase::Reopen() {
    const std::string path = m_strFileName;
    return Open(path);
}

bool CDatabase::OpenMemory() {
    if (!OpenFile(kMemoryFileName)) {
        SDK_WARNING("Could not open :memory: file ");
        return false;
    }
    m_strFileName = NormalizeDatabasePath(kMemoryFileName);
    return true;
}

bool CDatabase::Close() {
    m_bOpen = false;
    return Sdk::CDatabase::Close();
}

// -------------------------------------------------------------- CDatabaseCopy

bool CDatabaseCopy::InitCopy(const CDatabase* source, const std::string& destination, Sdk::CLog* log) {
    if (!source) return false;
    return InitCopy(source->m_strFileName, destination, log);
}

bool CDatabaseCopy::InitCopy(const std::string& source, const std::string& destination, Sdk::CLog* log) {
    if (!Sdk::CDatabase::Init()) return false;
    SetLog(log);
    m_bOpen = false;

    if (!DatabaseFileExists(destination)) {
        if (!DatabaseFileExists(source)) return false;
        if (!DatabaseFileCopyNoReplace(source, destination)) return false;
    }
    return OpenFile(destination);
}

// -------------------------------------------------------- CDatabaseAttachment

bool CDatabaseAttachment::Attach(Sdk::CDatabase* target, const CDatabase* attached, const std::string& alias) {
    Detach();
    if (!target) return false;
    if (!attached) return false;
    if (!IsPlainSqlIdentifier(alias)) {
        SDK_WARNING("Invalid database alias " + alias);
        return false;
    }
    m_pTarget = target;
    m_strAlias = alias;
    return target->ExecuteDML("ATTACH DATABASE " + Sdk::CDatabase::QuoteText(attached->m_strFileName) + " AS " +
                              alias);
}

bool CDatabaseAttachment::Detach() {
    Sdk::CDatabase* target = m_pTarget;
    m_pTarget = nullptr;
    if (!target) return false;
    return target->ExecuteDML("DETACH DATABASE " + m_strAlias);
}

// ------------------------------------------------------- CDatabaseTransaction

bool CDatabaseTransaction::Begin() {
    if (m_bActive || !m_pDatabase) return false;
    m_bActive = m_pDatabase->ExecuteDML("BEGIN TRANSACTION");
    return m_bActive;
}

bool CDatabaseTransaction::End() {
    if (!m_bActive || !m_pDatabase) return false;
    m_bActive = false;
    if (m_pDatabase->ExecuteDML("COMMIT TRANSACTION")) return true;
    if (m_bRollbackOnFailure) m_pDatabase->ExecuteDML("ROLLBACK TRANSACTION");
    return false;
}

} // namespace KR
