#include "game/DB/DatabaseSet.h"

#include "Sdk/Common/Output.h"
#include "game/DB/DatabaseEnvironment.h"
#include "game/DB/DatabaseFiles.h"
#include "game/DB/DatabaseScript.h"
#include "game/DB/DatabaseUser.h"

namespace KR {

CDatabaseSet::~CDatabaseSet() { Release(); }

bool CDatabaseSet::Init(const CDatabaseEnvironment& environment) {
    Release();
    m_apDatabases[kMainEntry] = new CDatabaseMain();
    m_apDatabases[kCopyEntry] = new CDatabaseCopy();
    for (int i = 0; i < kUserCount; ++i) m_apDatabases[kFirstUserEntry + i] = new CDatabaseUser();

    // The main database is the user's copy of the shipped one: opening a
    // missing file would create an empty database and hide the fault until
    // the first manager fails, so a missing file fails here.
    const std::string& path = environment.m_strMainDatabasePath;
    if (!DatabaseFileExists(path) && !DatabaseFileExists(DatabaseLatin1ToUtf8(path))) {
        SDK_WARNING("Could not open DB file " + path);
        return false;
    }
    if (!m_apDatabases[kMainEntry]->Init(path, environment.m_pLog)) return false;

    RegisterDatabaseScriptFunctions();
    return true;
}

void CDatabaseSet::Release() {
    for (CDatabase*& database : m_apDatabases) {
        if (!database) continue;
        database->Release();
        delete database;
        database = nullptr;
    }
}

CDatabase* CDatabaseSet::GetEntry(int entry) const {
    return (entry >= 0 && entry < kEntryCount) ? m_apDatabases[entry] : nullptr;
}

CDatabaseMain* CDatabaseSet::GetMain() const { return static_cast<CDatabaseMain*>(m_apDatabases[kMainEntry]); }

CDatabaseCopy* CDatabaseSet::GetCopy() const { return static_cast<CDatabaseCopy*>(m_apDatabases[kCopyEntry]); }

CDatabaseUser* CDatabaseSet::GetUser(int n) const {
    if (n < 0 || n >= kUserCount) return nullptr;
    return static_cast<CDatabaseUser*>(m_apDatabases[kFirstUserEntry + n]);
}

} // namespace KR
