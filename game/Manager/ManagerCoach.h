#pragma once
// KR::CManagerCoach: the coach manager. A coach is the user's profile, a
// saved game of save kind 0 (its own database: user database 0 of the game's
// database set) holding a "Coach" row and a "SavedGameInfo" row under the
// coach's name.
//
// Lua functions, registered when the manager is made (each returns 1):
// "MgrCoachShowList" (the coach saves, one console line each),
// "MgrCoachCreate" (name), "MgrCoachLoad" (name), "MgrCoachIsLoaded" ("yes" /
// "no" on the console), "MgrCoachUnload" and "MgrCoachDelete" (name). Create,
// load and delete show their result in an OK message box.

#include <string>

#include "Sdk/Common/ClassDesc.h"
#include "game/DB/DBRow.h"
#include "game/Manager/ManagerBase.h"

namespace KR {

class CDatabase;

class CManagerCoach : public CManagerBase {
    SDK_DECLARE_ROOT_CLASS(CManagerCoach)
public:
    static constexpr int kSaveKind = 0;  // coaches are save kind 0

    CManagerCoach();
    ~CManagerCoach() override;

    bool Init(const Sdk::CDataTree* node) override;
    void Release() override;

    // The coach database (null without a database set) and whether it is open.
    CDatabase* GetDatabase() const;
    bool IsLoaded() const;

    // The loaded coach (the "Coach" row of ID 1) into *row. "No championship
    // loaded" without an open coach database.
    bool LoadCoach(CDBRow* row) const;

    // Fills the open coach database with the coach row (its "strName" at
    // position 1) and the "SavedGameInfo" row that lists the coach under that
    // name, both with database-chosen IDs, in one transaction: both rows or
    // none ("No coach loaded" without an open coach database).
    bool PopulateCoachDatabase(const CDBRow& coach);

    // The Lua functions' work (see above); each returns 1.
    int OnConsoleShowList();
    // Creates the coach save of that name and fills it. A name that cannot
    // name a save: "Coach <name> cannot be created"; an existing one: "Coach
    // <name> already exists"; a failed save: "Coach creation failed"; a
    // failed population: "Populating coach DB failed" (the unfilled save is
    // deleted again). Otherwise "OK".
    int OnConsoleCreate(const std::string& name);
    int OnConsoleUnload();
    int OnConsoleIsLoaded();
    // "OK" when a coach save of that name (letter case aside) exists and
    // loads / is deleted, else "Failed".
    int OnConsoleLoad(const std::string& name);
    int OnConsoleDelete(const std::string& name);

private:
    void Show(const std::string& text) const;
    // The listed coach save of that name (letter case aside) and its own spelling.
    bool FindCoachSave(const std::string& name, std::string& stored) const;
};

} // namespace KR
