#include "game/Manager/ManagerCoach.h"

#include "game/DB/DatabaseSet.h"
#include "game/DB/DatabaseUser.h"
#include "game/DB/Schema.h"
#include "game/Manager/ManagerRows.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CManagerCoach, "CManagerCoach")

CManagerCoach::CManagerCoach() = default;
CManagerCoach::~CManagerCoach() = default;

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

int CManagerCoach::OnConsoleUnload() {
    if (CDatabase* database = GetDatabase()) database->Release();
    return 1;
}

int CManagerCoach::OnConsoleIsLoaded() {
    if (CManagerGameLink* game = GetServices().m_pGame) game->WriteConsole(IsLoaded() ? "yes" : "no");
    return 1;
}

int CManagerCoach::OnConsoleLoad(const std::string& name) {
    if (CManagerGameLink* game = GetServices().m_pGame) game->ShowMessage(game->LoadCoachSave(name) ? "OK" : "Failed");
    return 1;
}

int CManagerCoach::OnConsoleDelete(const std::string& name) {
    if (CManagerGameLink* game = GetServices().m_pGame)
        game->ShowMessage(game->DeleteCoachSave(name) ? "OK" : "Failed");
    return 1;
}

} // namespace KR
