#pragma once
// What the data-manager benchmarks share: the built main database copied
// into a folder of the run (with further copies when asked), the built
// configuration, and the thirteen managers started on them.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "game/DB/DatabaseEnvironment.h"
#include "game/DB/DatabaseSet.h"
#include "game/Manager/Manager.h"

namespace Bench {

struct SManagerBenchSetup {
    std::filesystem::path m_folder;
    KR::CDatabaseEnvironment m_environment;
    KR::CDatabaseSet m_set;
    std::unique_ptr<Sdk::CDataTree> m_config;
    std::unique_ptr<KR::CManager> m_manager;

    // The folder "krunball_<name>_<pid>" with "Main.db" and a copy of it
    // under each further name, the database set and the managers (on the
    // services given, whose database set is replaced).
    bool Start(const std::string& name, const std::vector<std::string>& copies = {},
               const KR::CManagerServices& base = KR::CManagerServices()) {
        m_folder = std::filesystem::temp_directory_path() / ("krunball_" + name + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        std::error_code error;
        for (const std::string& file : copies)
            std::filesystem::copy_file(KRUNBALL_DATA_DIR "/DB/Main.db", m_folder / file,
                                       std::filesystem::copy_options::overwrite_existing, error);
        const std::filesystem::path main = m_folder / "Main.db";
        std::filesystem::copy_file(KRUNBALL_DATA_DIR "/DB/Main.db", main,
                                   std::filesystem::copy_options::overwrite_existing, error);
        if (error) return false;
        m_environment.m_strMainDatabasePath = main.string();
        KR::CDatabaseEnvironment::SetCurrent(&m_environment);
        if (!m_set.Init(m_environment)) return false;
        std::unique_ptr<Sdk::CDataTree> root = Sdk::CDataParser::Load(nullptr, KRUNBALL_DATA_DIR "/KrunballEvergild.xml");
        if (!root) return false;
        Sdk::CDataTree* game = root->HasName("Game") ? root.get() : root->FindChild("Game");
        Sdk::CDataTree* manager = game ? game->FindChild("Manager") : nullptr;
        if (!manager) return false;
        m_config = game->DetachChild(manager);
        KR::CManagerServices services = base;
        services.m_pDatabaseSet = &m_set;
        m_manager = std::make_unique<KR::CManager>(services);
        return m_manager->Init(m_config.get());
    }
    ~SManagerBenchSetup() {
        m_manager.reset();
        m_set.Release();
        KR::CDatabaseEnvironment::SetCurrent(nullptr);
        if (!m_folder.empty()) std::filesystem::remove_all(m_folder);
    }
};

} // namespace Bench
