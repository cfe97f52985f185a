#include "game/Manager/ManagerCoach.h"

#include "game/DB/DatabaseSet.h"
#include "game/DB/DatabaseUser.h"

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
