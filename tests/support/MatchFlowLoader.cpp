#include "tests/support/MatchFlowLoader.h"

#include <filesystem>

#include "Sdk/Data/DataParser.h"
#include "game/App/GameManagerLink.h"
#include "game/DB/DBRow.h"
#include "game/DB/Query.h"
#include "game/DB/Schema.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Gui/ActorGui.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/RandomMersenneTwister.h"
#include "game/Net/NetCommandManager.h"

namespace MatchFlow {

CMatchFlowLoader::CMatchFlowLoader() : m_log(::Test::CLogCapture::kCurrent) {}

CMatchFlowLoader::~CMatchFlowLoader() { Unload(); }

bool CMatchFlowLoader::Fail(const std::string& what) {
    m_strError = "match flow loader: " + what;
    return false;
}

bool CMatchFlowLoader::Load(const SLoadOptions& options) {
    m_strError.clear();
    if (m_bLoaded) return Fail("already loaded");
    m_bLoaded = true;
    if (!StartManagers(options)) return false;
    if (!SetUpMatch(options)) return false;
    return BuildActors(options);
}

bool CMatchFlowLoader::StartManagers(const SLoadOptions& options) {
    m_config = Sdk::CDataParser::Load(nullptr, KRUNBALL_DATA_DIR "/KrunballEvergild.xml");
    if (m_config == nullptr) return Fail("no shipped configuration (" KRUNBALL_DATA_DIR "/KrunballEvergild.xml)");
    Sdk::CDataTree* game = m_config->HasName("Game") ? m_config.get() : m_config->FindChild("Game");
    Sdk::CDataTree* managerNode = game != nullptr ? game->FindChild("Manager") : nullptr;
    if (managerNode == nullptr) return Fail("no \"Manager\" node in the configuration");

    // A private copy of the built main database: the match writes to it.
    const std::string main = m_dir.File("Main.db");
    std::error_code error;
    std::filesystem::copy_file(KRUNBALL_DATA_DIR "/DB/Main.db", main, error);
    if (error) return Fail("the main database could not be copied: " + error.message());
    m_strUserFolder = m_dir.File("User");
    std::filesystem::create_directories(m_strUserFolder, error);
    m_environment.m_strMainDatabasePath = main;
    m_environment.m_pLog = m_log.Log();
    m_pPreviousEnvironment = KR::CDatabaseEnvironment::SetCurrent(&m_environment);
    if (!m_set.Init(m_environment)) return Fail("the databases did not open");
    m_environment.m_pDatabaseSet = &m_set;
    m_dataFiles.SetBasePath(KRUNBALL_DATA_DIR);
    m_dataFiles.SetSubFolder("");
    m_userFiles.SetBasePath(m_strUserFolder);
    m_userFiles.SetSubFolder("");

    m_random = std::make_unique<KR::CRandomMersenneTwister>(options.uSeed, 0);
    m_pGameObject = std::make_unique<KR::CGame>();
    if (KR::CGame::GetInstance() != m_pGameObject.get()) return Fail("another game object is the current one");
    m_link = std::make_unique<KR::CGameManagerLink>(*m_pGameObject);
    KR::CManagerServices services;
    services.m_pDatabaseSet = &m_set;
    services.m_pLog = m_log.Log();
    services.m_pRandom = m_random.get();
    services.m_pDataFiles = &m_dataFiles;
    services.m_pUserFiles = &m_userFiles;
    services.m_pGame = m_link.get();
    auto managers = std::make_unique<KR::CManager>(services);
    if (!managers->Init(managerNode)) return Fail("the managers did not start");
    m_pGameObject->AdoptManagerForTest(std::move(managers));
    return true;
}

bool CMatchFlowLoader::SetUpMatch(const SLoadOptions& options) {
    KR::CDBRow calendar(KR::DBColumnCount_Calendar);
    calendar[0].SetInt32(1);
    calendar.SetInt(KR::DBColumn_idTeam_Listing_Home_2(), options.iHomeTeamId);
    calendar.SetInt(KR::DBColumn_idTeam_Listing_Away_1(), options.iAwayTeamId);
    KR::CDBRow rules(KR::DBColumnCount_Rule_Listing);
    if (!KR::CQuery::SelectById(KR::DBTable_Rule_Listing(), m_set.GetMain(), options.iRulesId, &rules))
        return Fail("no rules row " + std::to_string(options.iRulesId));
    if (!MatchManager().InitMatch(m_random.get(), 1, m_set.GetMain(), 1, m_set.GetMain(), calendar, rules,
                                  options.iDifficulty, false, false))
        return Fail("the match manager did not set the match up");
    return true;
}

bool CMatchFlowLoader::BuildActors(const SLoadOptions& /*options*/) {
    // The actors come with the match actor's and the team actor's Init.
    return true;
}

void CMatchFlowLoader::RunFrame(int32_t dt) {
    if (m_net) {
        bool mayStep = false;
        m_net->UpdateTurnClock(static_cast<uint32_t>(dt), mayStep);
    }
    if (m_pGame != nullptr) {
        m_pGame->Update(dt);
        m_pGame->Process(dt);
    }
}

void CMatchFlowLoader::Unload() {
    if (m_net) {
        m_net->Release();
        m_net.reset();
    }
    if (m_pGame != nullptr) {
        m_pGame->SetMatchActor(nullptr);
        m_pGame->ResetTeams();
    }
    m_store.DestroyAllActors();
    m_pGame = nullptr;
    m_pGui = nullptr;
    m_pMatch = nullptr;
    m_pBall = nullptr;
    m_pBomb = nullptr;
    m_apTeams[0] = m_apTeams[1] = nullptr;
    if (m_pGameObject) m_pGameObject->AdoptManagerForTest(nullptr);
    m_pGameObject.reset();
    m_link.reset();
    m_set.Release();
    if (m_pPreviousEnvironment != nullptr || KR::CDatabaseEnvironment::GetCurrent() == &m_environment)
        KR::CDatabaseEnvironment::SetCurrent(m_pPreviousEnvironment);
    m_pPreviousEnvironment = nullptr;
    m_random.reset();
    m_bLoaded = false;
}

} // namespace MatchFlow
