#pragma once
// A user folder in which real saved games are made and read: the game's data
// folder holds only a main database, the user data and the game's databases
// are started over it, and championship saves are built from it through the
// championship filter as the game builds them. Header-only (no test
// framework), for the save tests and for the fuzz targets and their seeds.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileSystem.h"
#include "game/DB/DatabaseEnvironment.h"
#include "game/DB/DatabaseSet.h"
#include "game/DB/DatabaseUser.h"
#include "game/DB/DatabaseUserFilter.h"
#include "game/UserData/Saves.h"
#include "game/UserData/UserData.h"
#include "tests/support/UserDataServices.h"

namespace Test {

class CSaveSandbox {
public:
    CSaveSandbox() = default;
    CSaveSandbox(const CSaveSandbox&) = delete;
    CSaveSandbox& operator=(const CSaveSandbox&) = delete;
    ~CSaveSandbox() { Release(); }

    // Lays the folders out below root (data/DB/Main.db copied from
    // mainDatabase, the user folder in user/) and starts the user data and
    // the databases. KRUNBALL_USER_DIR is pointed at the user folder.
    bool Init(const std::string& root, const std::string& mainDatabase) {
        namespace fs = std::filesystem;
        std::error_code error;
        fs::create_directories(fs::path(root) / "data" / "DB", error);
        fs::copy_file(mainDatabase, fs::path(root) / "data" / "DB" / "Main.db", fs::copy_options::overwrite_existing,
                      error);
        if (error) return false;
        setenv("KRUNBALL_USER_DIR", (root + "/user").c_str(), 1);
        PointUserDataFolders(m_dataFs, root + "/data", m_userFs, root + "/user");
        m_config = Sdk::CDataParser::ParseText(kFullscreenConfig);
        KR::CUserData::SServices services = UserDataServices(m_dataFs, m_userFs, m_config.get(), &m_languages);
        services.pDatabases = &m_databases;
        m_userData.SetServices(services);
        if (!m_userData.Init(nullptr)) return false;
        m_bUserData = true;
        m_environment.m_strMainDatabasePath = m_userData.GetMainDatabasePath();
        if (!m_databases.Init(m_environment)) return false;
        m_bDatabases = true;
        return m_userData.GetSaves() != nullptr;
    }

    void Release() {
        if (m_bDatabases) m_databases.Release();
        if (m_bUserData) m_userData.Release();
        m_bDatabases = m_bUserData = false;
    }

    KR::CSaves* Saves() const { return m_userData.GetSaves(); }
    KR::CUserData& UserData() { return m_userData; }

    // Builds the championship save "name" (kind 1) with a header naming the
    // season, and commits it over the previous one. False on any failure.
    bool SaveChampionship(const std::string& name, int season) {
        KR::CSaves* saves = Saves();
        std::string work;
        if (!saves->GetWorkFileName(kChampionship, name, work)) return false;
        KR::CDatabaseUserTablesFilterChampionship filter;
        if (!saves->CreateSaveFile(kChampionship, work, &filter, true)) return false;
        KR::CSavedGameHeader header;
        header.strName = name;
        header.iSaveDate = 20261216;
        header.strVersion = "2.0.1.8";
        header.iCurrentSeason = season;
        header.iRace = 5;
        if (!saves->WriteHeader(saves->GetDatabase(kChampionship), header)) return false;
        return saves->CommitWorkFile(kChampionship);
    }

    static constexpr int kChampionship = 1;

private:
    Sdk::CFileSystem m_dataFs;
    Sdk::CFileSystem m_userFs;
    std::unique_ptr<Sdk::CDataTree> m_config;
    std::vector<std::string> m_languages{"English"};
    KR::CDatabaseSet m_databases;
    KR::CDatabaseEnvironment m_environment;
    KR::CUserData m_userData;
    bool m_bUserData = false;
    bool m_bDatabases = false;
};

} // namespace Test
