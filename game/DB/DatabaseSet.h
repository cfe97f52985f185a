#pragma once
// KR::CDatabaseSet: the thirteen database objects of the game, in fixed
// entries: 0 the main content database, 1 the copy database (created and
// released with the others; nothing opens it), 2 to 12 the user databases 0
// to 10:
//   0 coach, 1 championship, 2 rule set, 3 race, 4 home team and 5 away team
//   of a match being set up, 6 online team, 7 campaign, 8 replay, 9 match,
//   10 further saved game.
// Other components index the set directly; the order is binding.

#include "game/DB/Database.h"

namespace KR {

class CDatabaseUser;
struct CDatabaseEnvironment;

class CDatabaseSet {
public:
    static constexpr int kMainEntry = 0;
    static constexpr int kCopyEntry = 1;
    static constexpr int kFirstUserEntry = 2;
    static constexpr int kUserCount = 11;
    static constexpr int kEntryCount = 13;

    enum EUser {
        USER_COACH = 0,
        USER_CHAMPIONSHIP = 1,
        USER_RULES = 2,
        USER_RACE = 3,
        USER_TEAM_HOME = 4,
        USER_TEAM_AWAY = 5,
        USER_TEAM_ONLINE = 6,
        USER_CAMPAIGN = 7,
        USER_REPLAY = 8,
        USER_MATCH = 9,
        USER_SAVE = 10,
    };

    CDatabaseSet() = default;
    // Releases what Release has not.
    ~CDatabaseSet();
    CDatabaseSet(const CDatabaseSet&) = delete;
    CDatabaseSet& operator=(const CDatabaseSet&) = delete;

    // Creates the thirteen objects (closed, no log), opens the main database
    // at the environment's main-database path with its log, and registers the
    // script functions "DBDump" and "DBDumpTable". False when the main
    // database cannot be opened (the objects stay and are released later);
    // a missing main file is not created: "Could not open DB file " + path.
    bool Init(const CDatabaseEnvironment& environment);
    // Releases and deletes every entry: main, copy, then user 0 to 10.
    void Release();

    CDatabase* GetEntry(int entry) const;
    CDatabase* operator[](int entry) const { return GetEntry(entry); }
    CDatabaseMain* GetMain() const;
    CDatabaseCopy* GetCopy() const;
    // User database n (0 .. 10), or null.
    CDatabaseUser* GetUser(int n) const;

private:
    CDatabase* m_apDatabases[kEntryCount] = {};
};

} // namespace KR
