#pragma once
// The user data over two temporary folders: `m_data` stands for the game's
// Data folder, `m_user` for the documents folder (KRUNBALL_USER_DIR points at
// it while the sandbox lives; the previous value comes back afterwards).

#include <memory>
#include <string>
#include <vector>

#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileSystem.h"
#include "game/DB/DatabaseEnvironment.h"
#include "game/DB/DatabaseSet.h"
#include "game/UserData/UserData.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "tests/support/UserDataServices.h"

namespace Test {

class CUserDataSandbox {
public:
    CUserDataSandbox();

    // Data/DB/Main.db from the content's schema, then `rows` (SQL statements),
    // in one transaction. False, with SQLite's reason logged, when refused.
    bool MakeMainDatabase(const std::string& rows);

    // Services over the two folders with this game configuration (XML text)
    // and one 1024x768 display mode; callers add the services they need.
    KR::CUserData::SServices Services(const std::string& configXml = kFullscreenConfig);

    CTempDir m_data;
    CTempDir m_user;
    CScopedEnv m_userDir;
    Sdk::CFileSystem m_dataFs;
    Sdk::CFileSystem m_userFs;
    std::unique_ptr<Sdk::CDataTree> m_config;
    std::vector<std::string> m_languages{"English"};
};

// The sandbox with the user data and the game's databases started over it,
// for tests that make and read saves (replays, saved games).
class CUserSavesSandbox : public CUserDataSandbox {
public:
    // Starts the user data with these services (their databases are ours),
    // then the databases over its main database. False when either refuses
    // or no saves service results (a test failure is added).
    bool StartSaves(KR::CUserData::SServices services);
    void StopSaves();

    KR::CDatabaseSet m_databases;
    KR::CDatabaseEnvironment m_environment;
    KR::CUserData m_userData;
    KR::CSaves* m_saves = nullptr;
};

} // namespace Test
