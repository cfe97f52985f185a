#pragma once
// KR::CDatabaseEnvironment: what the database layer needs from the game
// object, filled by the game object at start-up and made current for as long
// as the game exists.
//
// - m_strMainDatabasePath: the user's copy of "Main.db" in the folder "DB" of
//   the user's documents folder (the user-data service refreshes it from the
//   shipped one at every start). CDatabaseSet::Init opens it.
// - m_strUserDatabaseFolder: the folder "DB" in the user's documents folder;
//   the dump script functions write below it ("Dumps").
// - m_pLog: the game log (may be null).
// - m_pDatabaseSet: the game's database set, which the dump script functions
//   read (null until the set exists).
//
// No current environment means "no game object": the script functions then
// do nothing.

#include <string>

namespace Sdk {
class CLog;
}

namespace KR {

class CDatabaseSet;

struct CDatabaseEnvironment {
    std::string m_strMainDatabasePath;
    std::string m_strUserDatabaseFolder;
    Sdk::CLog* m_pLog = nullptr;
    CDatabaseSet* m_pDatabaseSet = nullptr;

    // The environment of the running game, or null.
    static CDatabaseEnvironment* GetCurrent();
    // Makes an environment current (null: none); returns the previous one.
    static CDatabaseEnvironment* SetCurrent(CDatabaseEnvironment* environment);
};

} // namespace KR
