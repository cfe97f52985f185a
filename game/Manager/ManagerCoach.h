#pragma once
// KR::CManagerCoach: the coach manager. Its database is the coach user
// database (user database 0) of the game's database set.
//
// Console commands: "MgrCoachUnload", "MgrCoachIsLoaded", "MgrCoachLoad" and
// "MgrCoachDelete" (with "MgrCoachShowList" and "MgrCoachCreate"); each
// callback returns 1.

#include <string>

#include "Sdk/Common/ClassDesc.h"
#include "game/DB/DBRow.h"
#include "game/Manager/ManagerBase.h"

namespace KR {

class CDatabase;

class CManagerCoach : public CManagerBase {
    SDK_DECLARE_ROOT_CLASS(CManagerCoach)
public:
    CManagerCoach();
    ~CManagerCoach() override;

    bool Init(const Sdk::CDataTree* node) override;
    void Release() override;

    // The coach database (null without a database set) and whether it is open.
    CDatabase* GetDatabase() const;
    bool IsLoaded() const;

    // Fills the open coach database with the coach row (its "strName" at
    // position 1) and the "SavedGameInfo" row that lists the coach under that
    // name, both with database-chosen IDs, in one transaction: both rows or
    // none ("No coach loaded" without an open coach database).
    bool PopulateCoachDatabase(const CDBRow& coach);

    // "MgrCoachUnload": releases the coach database.
    int OnConsoleUnload();
    // "MgrCoachIsLoaded": writes "yes" or "no" to the console.
    int OnConsoleIsLoaded();
    // "MgrCoachLoad" / "MgrCoachDelete" (coach name): loads or deletes the
    // coach save of that name and shows "OK" or "Failed".
    int OnConsoleLoad(const std::string& name);
    int OnConsoleDelete(const std::string& name);
};

} // namespace KR
