#pragma once
// What the data-manager tests share: the shipped "Manager" configuration, and
// a fixture that starts the real managers on a copy of the built main
// database with the built data folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileSystem.h"
#include "game/DB/DatabaseEnvironment.h"
#include "game/DB/DatabaseSet.h"
#include "game/Manager/Manager.h"
#include "tests/game/DB/GameDBTestSupport.h"

namespace Test {

// The "Manager" node of a start-up configuration file (the shipped one from
// the sources by default), detached from its tree.
inline std::unique_ptr<Sdk::CDataTree> LoadShippedManagerConfig(
    const std::string& path = KRUNBALL_SOURCE_DIR "/content/Data/KrunballEvergild.xml") {
    std::unique_ptr<Sdk::CDataTree> root = Sdk::CDataParser::Load(nullptr, path);
    if (!root) return std::make_unique<Sdk::CDataTree>("Manager");
    // The file's element is the root itself or its child.
    Sdk::CDataTree* game = root->HasName("Game") ? root.get() : root->FindChild("Game");
    Sdk::CDataTree* manager = game ? game->FindChild("Manager") : nullptr;
    if (!manager) return std::make_unique<Sdk::CDataTree>("Manager");
    std::unique_ptr<Sdk::CDataTree> node = game->DetachChild(manager);
    return node ? std::move(node) : std::make_unique<Sdk::CDataTree>("Manager");
}

// A main database made from the schema and a script of the test, opened
// through a database set of the test's own.
class FixtureDatabaseTest : public GameDBTest {
protected:
    explicit FixtureDatabaseTest(const std::string& rows) {
        m_environment.m_strMainDatabasePath = MakeMainFile("Main.db", rows);
        m_environment.m_pLog = &m_log;
        m_previous = KR::CDatabaseEnvironment::SetCurrent(&m_environment);
        m_services.m_pDatabaseSet = &m_set;
        m_services.m_pLog = &m_log;
    }
    ~FixtureDatabaseTest() override {
        m_set.Release();
        KR::CDatabaseEnvironment::SetCurrent(m_previous);
    }

    KR::CDatabaseEnvironment m_environment;
    KR::CDatabaseEnvironment* m_previous = nullptr;
    KR::CDatabaseSet m_set;
    KR::CManagerServices m_services;
};

// The managers on a private copy of the built Main.db, the shipped
// configuration and the built data folder.
class ContentManagerTest : public GameDBTest {
protected:
    ContentManagerTest() {
        const std::string copy = m_dir.File("Main.db");
        std::filesystem::copy_file(KRUNBALL_DATA_DIR "/DB/Main.db", copy);
        m_environment.m_strMainDatabasePath = copy;
        m_environment.m_pLog = &m_log;
        m_previous = KR::CDatabaseEnvironment::SetCurrent(&m_environment);
        m_dataFiles.SetBasePath(KRUNBALL_DATA_DIR);
        m_dataFiles.SetSubFolder("");
        m_services.m_pDatabaseSet = &m_set;
        m_services.m_pLog = &m_log;
        m_services.m_pDataFiles = &m_dataFiles;
        m_config = LoadShippedManagerConfig();
    }
    ~ContentManagerTest() override {
        m_manager.reset();
        m_set.Release();
        KR::CDatabaseEnvironment::SetCurrent(m_previous);
    }

    // Opens the databases and starts the managers.
    bool Start() {
        if (!m_set.Init(m_environment)) return false;
        m_manager = std::make_unique<KR::CManager>(m_services);
        return m_manager->Init(m_config.get());
    }
    KR::CDatabase* Main() const { return m_set.GetMain(); }

    KR::CDatabaseEnvironment m_environment;
    KR::CDatabaseEnvironment* m_previous = nullptr;
    KR::CDatabaseSet m_set;
    Sdk::CFileSystem m_dataFiles;
    KR::CManagerServices m_services;
    std::unique_ptr<Sdk::CDataTree> m_config;
    std::unique_ptr<KR::CManager> m_manager;
};

} // namespace Test
