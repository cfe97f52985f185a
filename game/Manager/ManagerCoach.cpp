#include "game/Manager/ManagerCoach.h"

#include "game/DB/DatabaseSet.h"
#include "game/DB/DatabaseUser.h"
#include "game/DB/DatabaseUserFilter.h"
#include "game/DB/Schema.h"
#include "game/Manager/ManagerRows.h"
#include "game/Manager/ManagerScript.h"
#include "game/UserData/Saves.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CManagerCoach, "CManagerCoach")

namespace {

using TCoachScript = TManagerScriptInstance<CManagerCoach>;

} // namespace

CManagerCoach::CManagerCoach() {
    TCoachScript::Set(this);
    using C = CManagerCoach;
    RegisterManagerScriptFunction("MgrCoachShowList", ManagerScriptCall<C, &C::OnConsoleShowList>);
    RegisterManagerScriptFunction("MgrCoachCreate", ManagerScriptCallText<C, &C::OnConsoleCreate>);
    RegisterManagerScriptFunction("MgrCoachLoad", ManagerScriptCallText<C, &C::OnConsoleLoad>);
    RegisterManagerScriptFunction("MgrCoachIsLoaded", ManagerScriptCall<C, &C::OnConsoleIsLoaded>);
    RegisterManagerScriptFunction("MgrCoachUnload", ManagerScriptCall<C, &C::OnConsoleUnload>);
    RegisterManagerScriptFunction("MgrCoachDelete", ManagerScriptCallText<C, &C::OnConsoleDelete>);
}

CManagerCoach::~CManagerCoach() { TCoachScript::Clear(this); }

bool CManagerCoach::Init(const Sdk::CDataTree* /*node*/) { return true; }
void CManagerCoach::Release() {}

CDatabase* CManagerCoach::GetDatabase() const {
    const CDatabaseSet* set = GetServices().m_pDatabaseSet;
    return set ? set->GetUser(CDatabaseSet::USER_COACH) : nullptr;
}

bool CManagerCoach::IsLoaded() const {
    const CDatabase* database = GetDatabase();
    return database && database->GetHandle() != nullptr;
}

bool CManagerCoach::LoadCoach(CDBRow* row) const {
    if (!KR_CHECK_OUTPUT(row)) return false;
    CDatabase* database = GetDatabase();
    if (!KR_CHECK_LOADED_WITH(database, "No championship loaded")) return false;
    if (CQuery::SelectById(DBTable_Coach(), database, 1, row)) return true;
    KR_WARN_QUERY_FAILED(DBTable_Coach());
    return false;
}

bool CManagerCoach::PopulateCoachDatabase(const CDBRow& coach) {
    CDatabase* database = GetDatabase();
    if (!KR_CHECK_LOADED_WITH(database, "No coach loaded")) return false;
    const bool own = !database->IsInTransaction() && database->BeginTransaction();
    auto fail = [&](const std::string& table) {
        KR_WARN_QUERY_FAILED(table);
        if (own) database->RollbackTransaction();
        return false;
    };
    if (!CQuery::InsertRow(DBTable_Coach(), database, coach, true, nullptr)) return fail(DBTable_Coach());
    CDBRow info(DBColumnCount_SavedGameInfo);
    info[1] = Sdk::CAny(coach.GetValueAsString(1));
    if (!CQuery::InsertRow(DBTable_SavedGameInfo(), database, info, true, nullptr))
        return fail(DBTable_SavedGameInfo());
    if (own && !database->CommitTransaction()) {
        database->RollbackTransaction();
        return false;
    }
    return true;
}

void CManagerCoach::Show(const std::string& text) const {
    if (CManagerGameLink* game = GetServices().m_pGame) game->ShowMessage(text);
}

int CManagerCoach::OnConsoleShowList() {
    CSaves* saves = GetServices().m_pSaves;
    CManagerGameLink* game = GetServices().m_pGame;
    if (!saves || !game) return 1;
    // Every listed coach save: a new coach's description carries no version
    // (the version filter of the other save lists would hide it).
    for (const CSavedGameHeader& entry : saves->GetEntries(kSaveKind)) game->WriteConsole(entry.strName);
    return 1;
}

int CManagerCoach::OnConsoleCreate(const std::string& name) {
    CSaves* saves = GetServices().m_pSaves;
    std::string path;
    bool valid = false, forbidden = true;
    if (!saves || !saves->GetSaveFileName(kSaveKind, name, path, &valid, &forbidden) || !valid || forbidden) {
        Show("Coach " + name + " cannot be created");
        return 1;
    }
    if (saves->HasSlot(kSaveKind, name)) {
        Show("Coach " + name + " already exists");
        return 1;
    }
    const CDatabaseUserTablesFilterCoach filter;
    if (!saves->CreateSave(kSaveKind, name, &filter)) {
        Show("Coach creation failed");
        return 1;
    }
    CDBRow coach(DBColumnCount_Coach);
    coach[1] = Sdk::CAny(name);
    if (!PopulateCoachDatabase(coach)) {
        // An unfilled coach save would list a coach that cannot load.
        if (CDatabase* database = GetDatabase()) database->Release();
        saves->Delete(kSaveKind, name);
        Show("Populating coach DB failed");
        return 1;
    }
    saves->ReloadSlot(kSaveKind);
    Show("OK");
    return 1;
}

int CManagerCoach::OnConsoleUnload() {
    if (CDatabase* database = GetDatabase()) database->Release();
    return 1;
}

int CManagerCoach::OnConsoleIsLoaded() {
    if (CManagerGameLink* game = GetServices().m_pGame) game->WriteConsole(IsLoaded() ? "yes" : "no");
    return 1;
}

bool CManagerCoach::FindCoachSave(const std::string& name, std::string& stored) const {
    CSaves* saves = GetServices().m_pSaves;
    CSavedGameHeader header;
    if (!saves || name.empty() || !saves->FindEntry(kSaveKind, name, header)) return false;
    // The entry's own spelling names its file (the name may differ in letter case).
    stored = header.strFileName;
    return true;
}

int CManagerCoach::OnConsoleLoad(const std::string& name) {
    CSaves* saves = GetServices().m_pSaves;
    std::string stored;
    const bool loaded =
        FindCoachSave(name, stored) && saves->Load(kSaveKind, stored, new CDatabaseUserTablesFilterCoach, true);
    Show(loaded ? "OK" : "Failed");
    return 1;
}

int CManagerCoach::OnConsoleDelete(const std::string& name) {
    CSaves* saves = GetServices().m_pSaves;
    std::string stored;
    const bool deleted = FindCoachSave(name, stored) && saves->Delete(kSaveKind, stored);
    if (deleted) saves->ReloadSlot(kSaveKind);
    Show(deleted ? "OK" : "Failed");
    return 1;
}

} // namespace KR
