#include "tests/support/MatchFlowLoader.h"

#include <filesystem>

#include "Sdk/Data/DataParser.h"
#include "game/App/GameManagerLink.h"
#include "game/DB/DBRow.h"
#include "game/DB/Query.h"
#include "game/DB/Schema.h"
#include "engine3d/main/PrDevImageConverter.h"
#include "game/App/GameRulesHost.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Bomb/ActorBomb.h"
#include "game/Game/Actors/Character/ActorCharacterInit.h"
#include "game/Game/Actors/Game/ActorGameInit.h"
#include "game/Game/Actors/Match/ActorMatchInit.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Gui/ActorGui.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/RandomMersenneTwister.h"
#include "game/Gfx/Renderer.h"
#include "game/Net/NetCommandManager.h"
#include "tests/support/NullEngine.h"

namespace MatchFlow {

CMatchFlowLoader::CMatchFlowLoader() : m_log(::Test::CLogCapture::kCurrent) {
    // A whole match is the oracle: keep every line of it.
    m_log.Output().SetMaxLines(static_cast<size_t>(4) << 20);
}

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

bool CMatchFlowLoader::StartRenderer() {
    ::Test::StartNullEngine();
    if (!dynamic_cast<PrDevImageConverter*>(PrImageConverter::GetCurrent()))
        PrImageConverter::SetCurrent(new PrDevImageConverter);
    // The game runs from its data folder: model paths are relative to it.
    m_previousFolder = std::filesystem::current_path();
    std::filesystem::current_path(KRUNBALL_DATA_DIR);
    Sdk::CDataTree* game = m_config->HasName("Game") ? m_config.get() : m_config->FindChild("Game");
    Sdk::CDataTree* node = game != nullptr ? game->FindChild("Renderer") : nullptr;
    if (node == nullptr) return Fail("no \"Renderer\" node in the configuration");
    m_renderer = std::make_unique<KR::CRenderer>();
    if (!m_renderer->Init(node, &m_dataFiles, nullptr, nullptr, nullptr, m_log.Log(), nullptr, 320, 240))
        return Fail("the renderer did not start on the null device");
    if (m_renderer->GetObjectLoader() == nullptr && !m_renderer->CreateObjectLoader(&m_dataFiles))
        return Fail("the renderer has no object loader");
    return true;
}

bool CMatchFlowLoader::BuildActors(const SLoadOptions& options) {
    if (!StartRenderer()) return false;
    Sdk::CDataTree* actors = m_config->FindChild("Actors/Game");
    if (actors == nullptr) return Fail("no \"Actors/Game\" node in the configuration");
    KR::CActorCharacterInit::SetTestConfigurationRoot(m_config.get());

    KR::CActorGameInit gameInit(actors);
    m_pGame = static_cast<KR::CActorGame*>(m_store.AddActor(new KR::CActorGame(), &gameInit));
    if (m_pGame == nullptr) return Fail("the game actor did not start");
    KR::CActorInit plain;
    m_pGui = static_cast<KR::CActorGui*>(m_store.AddActor(new KR::CActorGui(), &plain));
    if (m_pGui == nullptr) return Fail("the GUI actor did not start");
    m_pGame->AddChild(m_pGui);
    m_pGame->SetGuiActor(m_pGui);

    // The command layer first: the actors' Init may already make commands.
    m_net = std::make_unique<KR::CNetCommandManager>();
    m_net->SetGameLog(m_log.Log());
    m_net->SetSyncRandom(m_random.get());
    m_net->SetLocalTurnDuration(options.uTurnDurationMs);
    if (!m_net->InitLocal(nullptr)) return Fail("the command manager did not start in local mode");

    KR::CActorMatchInit matchInit(actors->FindChild("Match"));
    auto* match = new KR::CActorMatchTT();
    match->SetRandom(m_random.get());
    m_pMatch = static_cast<KR::CActorMatch*>(m_store.AddActor(match, &matchInit));
    if (m_pMatch == nullptr) return Fail("the match actor's Init failed");
    m_pGame->AddChild(m_pMatch);
    m_pGame->SetMatchActor(m_pMatch);
    m_pMatch->SetRandom(m_random.get());

    KR::CActorBallInit ballInit;
    if (!ballInit.Build(actors->FindChild("Match/Ball"), "", m_renderer.get(), 0.0f, 0.0f))
        return Fail("the ball's init record could not be made");
    m_pBall = static_cast<KR::CActorBall*>(m_store.AddActor(new KR::CActorBall(), &ballInit));
    if (m_pBall == nullptr) return Fail("the ball's Init failed");
    m_pGame->AddChild(m_pBall);
    m_pMatch->SetBall(m_pBall);
    KR::CActorBombInit bombInit;
    if (!bombInit.Build(actors->FindChild("Match/Bomb"), "", m_renderer.get(), 0.0f, 0.0f))
        return Fail("the bomb's init record could not be made");
    m_pBomb = static_cast<KR::CActorBall*>(m_store.AddActor(new KR::CActorBomb(), &bombInit));
    if (m_pBomb == nullptr) return Fail("the bomb's Init failed");
    m_pGame->AddChild(m_pBomb);
    m_pMatch->SetBomb(m_pBomb);

    // The rules host answers the characters' Init already.
    KR::RegisterGameRulesHost(m_pGame);
    static const float kKitColours[2][3] = {{0.8f, 0.1f, 0.1f}, {0.1f, 0.2f, 0.8f}};
    for (int t = 0; t < 2; ++t) {
        KR::CActorTeamInit teamInit(actors->FindChild("Team"), MatchManager().GetTeam(t), kKitColours[t], nullptr);
        auto* team = static_cast<KR::CActorTeam*>(m_store.AddActor(new KR::CActorTeam(), &teamInit, m_pGame));
        if (team == nullptr) return Fail("the Init of team " + std::to_string(t) + " failed");
        m_apTeams[t] = team;
        m_pGame->SetTeam(static_cast<size_t>(t), team);
        // The home team owns side 1.
        team->SetSide(t == 0 ? 1 : 0);
        team->SetControllerKind(1);
        auto* playerTeam = static_cast<KR::CActorPlayerTeam*>(m_store.AddActor(new KR::CActorPlayerTeam(), &plain));
        if (playerTeam == nullptr) return Fail("the player team of team " + std::to_string(t) + " did not start");
        team->SetPlayerTeam(playerTeam);
        m_pGame->AddChild(playerTeam);
    }
    m_net->StartLockstep();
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
    KR::RegisterGameRulesHost(nullptr);
    m_store.DestroyAllActors();
    KR::CActorCharacterInit::SetTestConfigurationRoot(nullptr);
    if (m_renderer) m_renderer->Release();
    m_renderer.reset();
    if (!m_previousFolder.empty()) std::filesystem::current_path(m_previousFolder);
    m_previousFolder.clear();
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
