// The game systems that create the game's services: languages, user data,
// databases, localisation, sound, renderer, GUI, data managers, network,
// lobby front end and the game actor; and the links from the game object's
// events to those services.
#include <algorithm>

#include <SDL.h>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Common/WindowHandleHolder.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileSystem.h"
#include "Sdk/Main/HardwareProfile.h"
#include "Sdk/Utility/Time.h"
#include "Sdk/Net/NetManager.h"
#include "game/App/CmdLine.h"
#include "game/App/Game.h"

#include <SDL.h>
#include "game/App/GameManagerLink.h"
#include "game/App/GameRulesHost.h"
#include "game/App/GameVariables.h"
#include "game/App/Output.h"
#include "game/App/Product.h"
#include "game/DB/DatabaseEnvironment.h"
#include "game/DB/DatabaseSet.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Game/ActorGameInit.h"
#include "game/Game/Actors/Game/StateGame.h"
#include "game/Game/Actors/Game/StateMsgGame.h"
#include "game/Game/Replay/ReplayManager.h"
#include "game/GameCenter/GameCenter.h"
#include "game/Gfx/Renderer.h"
#include "game/Gui/GuiManager.h"
#include "game/Localize/Localize.h"
#include "game/Manager/Manager.h"
#include "game/Manager/ManagerContent.h"
#include "game/Manager/ManagerMessages.h"
#include "game/Manager/ManagerRace.h"
#include "game/Net/NetCommandManager.h"
#include "game/Sound/SoundManager.h"
#include "game/Sound/SoundManagerDummy.h"
#include "game/UserData/Options.h"
#include "game/UserData/Saves.h"
#include "game/UserData/UserData.h"

namespace KR {

// ------------------------------------------------------------ link of the data managers

bool CGameManagerLink::IsDebug() const { return m_game.IsDebug(); }

bool CGameManagerLink::IsHandheldPlatform() const { return m_game.IsPlatform(CGame::PLATFORM_PSP); }

void CGameManagerLink::SendToGameActor(Sdk::CStateMsg& message) {
    if (CActorGame* actor = m_game.GetActorGame()) actor->HandleMessage(message, true);
}

void CGameManagerLink::PostGameLogMessage(const std::string& text, int category) {
    CStateMsgGuiGameLogLine message(text, category);
    SendToGameActor(message);
}

void CGameManagerLink::ShowCharacterFloatingText(IMatchCharacter& character, const std::string& text, int kind,
                                                 float height) {
    CStateMsgGuiCharacterFloatingText message(character, text, kind, height);
    SendToGameActor(message);
}

// ------------------------------------------------------------ Languages

bool CGame::InitLanguages(Sdk::CDataTree* /*node*/) {
    if (!m_pProduct) {
        SDK_LOG(GetLog()).WriteLine("Product is not initialized");
        return false;
    }
    m_pLanguages = std::make_unique<CLocalizelanguages>(&m_pProduct->GetLanguageList());
    return true;
}

void CGame::ReleaseLanguages() {
    m_pLanguages.reset();
}

// ------------------------------------------------------------ UserData

bool CGame::InitUserData(Sdk::CDataTree* node) {
    if (!m_pProduct) {
        SDK_LOG(GetLog()).WriteLine("Product is not initialized");
        return false;
    }
    m_pWindowHandleHolder = std::make_unique<Sdk::CWindowHandleHolder>(GetWindowHandle());
    SDK_LOG(GetLog()).WriteLine("Initializing user data");
    m_pUserData = std::make_unique<CUserData>();
    CUserData::SServices services;
    services.pDataFileSystem = GetFileSystem();
    services.pUserFileSystem = m_pUserFileSystem.get();
    services.pLog = GetLog();
    services.pGameConfig = GetGameConfigNode();
    if (const Sdk::CHardwareProfile* profile = GetHardwareProfile()) {
        m_hardwareFigures.iProcessorCoreCount = static_cast<int32_t>(profile->GetProcessorCoreCount());
        m_hardwareFigures.iProcessorSpeed = static_cast<int32_t>(profile->GetProcessorSpeed());
        m_hardwareFigures.iTotalRAM = static_cast<int32_t>(profile->GetTotalRAM());
        m_hardwareFigures.iGPUScore = profile->GetGPUScore();
        m_hardwareFigures.iGPUTotalVRamMB = static_cast<int32_t>(profile->GetGPUTotalVRamMB());
        services.options.pHardware = &m_hardwareFigures;
    }
    m_languageNames.clear();
    if (m_pLanguages) {
        for (int i = 0; i < m_pLanguages->GetCount(); ++i) {
            if (const CLocalizeLanguage* language = m_pLanguages->GetAt(i)) m_languageNames.push_back(language->GetName());
        }
    }
    services.options.pLanguages = &m_languageNames;
    // The saves read two game variables; their databases come with the
    // "Database" system, which starts later (InitDatabase hands them over).
    services.getVariable = [](const std::string& name) { return CGameVariables::GetBool(name, false); };
    services.strCodename = m_pProduct->GetCodename();
    services.options.iPlatform = GetPlatform();
    services.options.currentLanguage = []() -> std::string {
        const CLocalize* localize = CLocalize::GetCurrent();
        const CLocalizeLanguage* language = localize ? localize->GetCurrentLanguage() : nullptr;
        return language ? language->GetName() : std::string();
    };
    // A volume option reaches the sound manager's channel group at once.
    services.options.soundVolume = [](int group, float volume) {
        CGame* game = CGame::GetInstance();
        if (game != nullptr && game->GetSoundManager() != nullptr) game->GetSoundManager()->SetGroupVolume(group, volume);
    };
    // The anisotropy and mip-map options reach the renderer at once.
    services.options.rendererAnisotropy = [](int anisotropy) {
        CGame* game = CGame::GetInstance();
        if (CRenderer* renderer = game ? game->GetRenderer() : nullptr)
            renderer->SetAnisotropy(static_cast<uint32_t>(std::max(0, anisotropy)));
    };
    services.options.rendererMipMapLevel = [](int mipMapLevel) {
        CGame* game = CGame::GetInstance();
        if (CRenderer* renderer = game ? game->GetRenderer() : nullptr) renderer->SetTextureSkipLevels(mipMapLevel);
    };
    m_pUserData->SetServices(services);
    return m_pUserData->Init(node);
}

bool CGame::UpdateUserData(uint32_t frameMs) {
    return m_pUserData ? m_pUserData->Update(static_cast<float>(frameMs)) : true;
}

void CGame::ReleaseUserData() {
    if (m_pUserData) {
        m_pUserData->Release();
        m_pUserData.reset();
    }
    m_pWindowHandleHolder.reset();
}

void CGame::PrepareUserDataForScripts() {
    // The user's generated scripts are not written by the user data yet.
}

void CGame::SetWindowedOption() {
    COptions* options = m_pUserData ? m_pUserData->GetOptions() : nullptr;
    if (options == nullptr) return;
    options->SetFullscreen(false);
    if (C3DVideoMode* mode = options->GetCurrentVideoMode()) mode->bFullscreen = false;
}

int CGame::GetVideoFrequencyOption() const {
    const COptions* options = m_pUserData ? m_pUserData->GetOptions() : nullptr;
    const int frequency = options != nullptr ? options->GetFrequency() : 0;
    // No refresh rate known: the game's own cap.
    return frequency > 0 ? frequency : static_cast<int>(kDefaultMaxFrameRate);
}

// ------------------------------------------------------------ Database

bool CGame::InitDatabase(Sdk::CDataTree* /*node*/) {
    Sdk::CLog::SetCurrent(GetLog());
    Sdk::CLogBlock block(GetLog(), "Init database");

    m_pDatabaseEnvironment = std::make_unique<CDatabaseEnvironment>();
    if (m_pUserData) {
        m_pDatabaseEnvironment->m_strMainDatabasePath = m_pUserData->GetMainDatabasePath();
        m_pDatabaseEnvironment->m_strUserDatabaseFolder = m_pUserData->GetDatabasePath();
    }
    m_pDatabaseEnvironment->m_pLog = GetLog();
    CDatabaseEnvironment::SetCurrent(m_pDatabaseEnvironment.get());

    m_pDatabaseSet = std::make_unique<CDatabaseSet>();
    m_pDatabaseEnvironment->m_pDatabaseSet = m_pDatabaseSet.get();
    if (!m_pDatabaseSet->Init(*m_pDatabaseEnvironment)) return false;
    if (CSaves* saves = m_pUserData ? m_pUserData->GetSaves() : nullptr) saves->SetDatabases(m_pDatabaseSet.get());

    if (m_pCmdLine && m_pCmdLine->IsDumpMainDb() && m_pUserFileSystem) {
        // The dump is all this run was asked for.
        if (CDatabaseMain* main = m_pDatabaseSet->GetMain()) main->ExportDatabase(0, m_pUserFileSystem->MakePath("DB/Dump/Main"));
        EndStartUpQuietly();
        return false;
    }
    return true;
}

void CGame::ReleaseDatabase() {
    if (CSaves* saves = m_pUserData ? m_pUserData->GetSaves() : nullptr) saves->SetDatabases(nullptr);
    if (m_pDatabaseSet) {
        m_pDatabaseSet->Release();
        m_pDatabaseSet.reset();
    }
    if (m_pDatabaseEnvironment) {
        if (CDatabaseEnvironment::GetCurrent() == m_pDatabaseEnvironment.get()) CDatabaseEnvironment::SetCurrent(nullptr);
        m_pDatabaseEnvironment.reset();
    }
}

// ------------------------------------------------------------ Localization

bool CGame::InitLocalization(Sdk::CDataTree* node) {
    if (!m_pProduct) {
        SDK_LOG(GetLog()).WriteLine("Product is not initialized");
        return false;
    }
    const COptions* options = m_pUserData ? m_pUserData->GetOptions() : nullptr;
    if (options == nullptr) {
        SDK_LOG(GetLog()).WriteLine("Options are not initialized");
        return false;
    }
    m_pLocalize = std::make_unique<CLocalize>();
    m_pLocalize->SetDebugQuery([this]() { return IsDebug(); });
    Sdk::CDatabase* main = m_pDatabaseSet ? m_pDatabaseSet->GetMain() : nullptr;
    if (!m_pLocalize->Init(m_pLanguages.get(), GetDefaultLanguage(), main, GetLog(), node, false)) return false;
    CLocalize::SetCurrent(m_pLocalize.get());

    // The language of the options, else the stored one; the last name tried
    // is stored again.
    std::string tried = options->GetDesiredLanguage();
    bool selected = !tried.empty() && m_pLocalize->SetLanguage(tried);
    if (!selected) {
        tried = m_pProduct->ReadLanguage();
        if (tried.empty()) tried = GetDefaultLanguage();
        selected = m_pLocalize->SetLanguage(tried);
    }
    m_pProduct->WriteLanguage(tried);
    if (!selected) m_pLocalize->SetLanguage(GetDefaultLanguage());
    return true;
}

void CGame::ReleaseLocalization() {
    if (!m_pLocalize) return;
    if (CLocalize::GetCurrent() == m_pLocalize.get()) CLocalize::SetCurrent(nullptr);
    m_pLocalize->Release();
    m_pLocalize.reset();
}

std::string CGame::GetCurrentLanguageName() const {
    const CLocalizeLanguage* language = m_pLocalize ? m_pLocalize->GetCurrentLanguage() : nullptr;
    return language != nullptr ? language->GetName() : std::string();
}

// ------------------------------------------------------------ Sound

bool CGame::InitSound(Sdk::CDataTree* node) {
    m_pSoundManager = std::make_unique<CSoundManager>();
    m_pSoundManager->SetLog(GetLog());
    if (!m_pSoundManager->Init(node)) {
        // The game runs on without sound.
        m_pSoundManager->Release();
        m_pSoundManager = std::make_unique<CSoundManagerDummy>();
        m_pSoundManager->SetLog(GetLog());
    }
    return true;
}

bool CGame::UpdateSound(uint32_t frameMs) {
    return m_pSoundManager ? m_pSoundManager->Update(static_cast<float>(frameMs)) : true;
}

void CGame::ReleaseSound() {
    if (!m_pSoundManager) return;
    m_pSoundManager->Release();
    m_pSoundManager.reset();
}

// ------------------------------------------------------------ Renderer

bool CGame::InitRenderer(Sdk::CDataTree* node) {
    m_pRenderer = std::make_unique<CRenderer>();
    if (IsDebug()) CRenderer::SetNvPerfHud(m_pCmdLine && m_pCmdLine->IsNvPerf());

    // The user's video mode; without one the renderer takes the window's size.
    const COptions* options = m_pUserData ? m_pUserData->GetOptions() : nullptr;
    C3DVideoMode* videoMode = options != nullptr ? options->GetCurrentVideoMode() : nullptr;
    const bool fullscreen = videoMode != nullptr && videoMode->bFullscreen;
    // A full-screen start keeps the splash up for its minimum time first
    // (only a splash that is seen: without one there is nothing to wait for).
    if (fullscreen && IsSplashShown()) {
        while (Sdk::CSystemTime().GetTime(1000) - m_uSystemsStartMs < kMinimumSplashMs) Sdk::SleepMs(1);
    }
    // The start-up logo may play unless the cinematics are off, the command
    // line skips the videos, or this is a restart in the same process.
    const bool logoMayPlay = !(options != nullptr && options->GetValue("Cinematics/Enable") == "0") &&
                             !(m_pCmdLine && m_pCmdLine->AsksToSkipVideos()) && GetInitCount() < 2;
    const int32_t resolution[2] = {videoMode ? videoMode->iWidth : 0, videoMode ? videoMode->iHeight : 0};
    const Sdk::CDataTree* config = GetGameConfigNode();
    const Sdk::CDataTree* videos = config ? config->FindChild("Videos") : nullptr;
    const bool mpegLogo = fullscreen && !(videos && videos->GetChildBool("Theora", false));
    // The device starts at the MPEG logo's size.
    const bool logoStep = logoMayPlay && mpegLogo;
    if (logoStep) {
        const Sdk::CDataTree* logo = videos ? videos->FindChild("Intro_Mpeg/Logo") : nullptr;
        Sdk::CIntPair size{800, 600};
        if (logo != nullptr && logo->HasChild("Size")) size = logo->GetChildIntPair("Size", Sdk::CIntPair{0, 0});
        videoMode->iWidth = size.first;
        videoMode->iHeight = size.second;
    }
    int windowWidth = 0, windowHeight = 0;
    if (auto* window = static_cast<SDL_Window*>(GetWindowHandle())) SDL_GetWindowSize(window, &windowWidth, &windowHeight);

    const bool ok = m_pRenderer->Init(node, GetFileSystem(), m_pUserFileSystem.get(), videoMode, GetWindowHandle(),
                                      GetLog(), nullptr, windowWidth, windowHeight);
    if (logoStep) {
        videoMode->iWidth = resolution[0];
        videoMode->iHeight = resolution[1];
    }
    if (!ok) {
        Sdk::Report(__FILE__, __LINE__, Sdk::OUTPUT_ERROR, "Could not initialize rendering system !");
        return false;
    }
    if (CGameVariables::GetBool("ScreenSaver", false)) m_pRenderer->SetFogEnabled(false);
    return true;
}

bool CGame::UpdateRenderer(uint32_t frameMs) {
    return m_pRenderer ? m_pRenderer->Update(static_cast<float>(frameMs)) : true;
}

void CGame::ReleaseRenderer() {
    if (!m_pRenderer) return;
    m_pRenderer->Release();
    m_pRenderer.reset();
}

// ------------------------------------------------------------ Gui

bool CGame::InitGui(Sdk::CDataTree* node) {
    if (!m_pRenderer) return false;
    m_pGuiManager = std::make_unique<CGuiManager>();

    // The fonts follow the language stored for the product.
    if (Sdk::CDataTree* game = GetGameConfigNode(); game != nullptr && m_pProduct) {
        const std::string language = m_pProduct->ReadLanguage();
        if (Sdk::CDataTree* fonts = game->FindChild("Gui/System/Fonts")) {
            if (Sdk::CDataTree* entry = fonts->FindChild("LanguageDefault")) entry->SetValue(Sdk::CAny(language));
            if (Sdk::CDataTree* entry = fonts->FindChild("Language")) entry->SetValue(Sdk::CAny(language));
        }
    }

    if (!m_pGuiManager->Init(node, m_pRenderer->Get3DRenderer(), GetFileSystem(), m_pUserFileSystem.get(),
                             m_pLocalize.get(), m_pProduct.get(), GetInputManager(), GetPointerDevice(), GetLog())) {
        m_pGuiManager->Release();
        m_pGuiManager.reset();
        return false;
    }
    m_pRenderer->SetGuiSystem(m_pGuiManager->GetGuiSystem());
    return true;
}

bool CGame::UpdateGui(uint32_t /*frameMs*/) {
    return m_pGuiManager ? m_pGuiManager->Update(&m_uFrameDurationMs) : true;
}

void CGame::ReleaseGui() {
    if (!m_pGuiManager) return;
    if (m_pRenderer) m_pRenderer->SetGuiSystem(nullptr);
    m_pGuiManager->Release();
    m_pGuiManager.reset();
}

// ------------------------------------------------------------ Manager

bool CGame::InitManager(Sdk::CDataTree* node) {
    Sdk::CLog::SetCurrent(GetLog());
    Sdk::CLogBlock block(GetLog(), "Init manager");

    m_pManagerLink = std::make_unique<CGameManagerLink>(*this);
    CManagerServices services;
    services.m_pDatabaseSet = m_pDatabaseSet.get();
    services.m_pLocalize = m_pLocalize.get();
    services.m_pLog = GetLog();
    services.m_pRandom = m_pSyncRandom.get();
    services.m_pUnsyncRandom = m_pAsyncRandom.get();
    services.m_pDataFiles = GetFileSystem();
    services.m_pUserFiles = GetUserFileSystem();
    services.m_pGame = m_pManagerLink.get();
    services.m_pSaves = m_pUserData ? m_pUserData->GetSaves() : nullptr;
    m_pManager = std::make_unique<CManager>(services);
    if (!m_pManager->Init(node)) return false;

    if (m_pContentManager && m_pManager->GetManagerRace() != nullptr) {
        // Races added by the content scan join the cached race list.
        m_pManager->GetManagerRace()->RefreshRaceCache();
        Sdk::CLogBlock scan(GetLog(), "Content scan result");
        for (const auto& [name, value] : m_pContentManager->GetScanResults())
            SDK_LOG(GetLog()).WriteLine(name + " : " + value);
    }
    return true;
}

void CGame::AdoptManagerForTest(std::unique_ptr<CManager> manager) { m_pManager = std::move(manager); }

bool CGame::UpdateManager(uint32_t frameMs) {
    return m_pManager ? m_pManager->Update(static_cast<float>(frameMs)) : true;
}

bool CGame::StepManager(uint32_t stepMs) {
    return m_pManager ? m_pManager->Step(static_cast<float>(stepMs)) : true;
}

void CGame::ReleaseManager() {
    if (m_pManager) {
        m_pManager->Release();
        m_pManager.reset();
    }
    m_pManagerLink.reset();
}

// ------------------------------------------------------------ Net

bool CGame::InitNet(Sdk::CDataTree* node) {
    // Networking brings threads: logging and allocation take their locks.
    SetThreadSafety(true);
    m_pNetManager = std::make_unique<CNetCommandManager>();
    m_pNetManager->SetGameLog(GetLog());
    m_pNetManager->SetFileRoots(GetUserFileSystem(), GetDataFileSystem());
    // A local session's turn lasts one fixed step.
    m_pNetManager->SetLocalTurnDuration(m_uStepMs != 0 ? m_uStepMs : m_uDefaultStepMs);
    m_pNetManager->SetSyncRandom(GetSyncRandom());
    m_pNetManager->SetAsyncRandom(GetAsyncRandom());
    if (!m_pCmdLine || (!m_pCmdLine->IsHost() && !m_pCmdLine->IsJoin())) return m_pNetManager->InitPlain(node);

    Sdk::CNetAddress address = Sdk::kNetAddressLoopback;
    if (m_pCmdLine->IsJoin() && !Sdk::NetAddressFromString(m_pCmdLine->GetJoinAddress(), address))
        SDK_LOG(GetLog()).WriteLine("Invalid address to join : " + m_pCmdLine->GetJoinAddress());
    if (!m_pNetManager->InitHostOrJoin(node, m_pCmdLine->IsHost(), address, m_pCmdLine->GetNetworkLocalName(),
                                       m_pCmdLine->GetNetworkPort(), 2))
        return false;
    m_pNetManager->Connect();
    return true;
}

bool CGame::UpdateNet(uint32_t /*frameMs*/) {
    if (m_pNetManager) m_pNetManager->Update();
    return true;
}

bool CGame::StepNet(uint32_t stepMs) {
    if (m_pNetManager) m_pNetManager->Step(static_cast<float>(stepMs));
    return true;
}

void CGame::ReleaseNet() {
    if (m_pNetManager) {
        m_pNetManager->Release();
        m_pNetManager.reset();
    }
    // Threads may still end after this: the locks stay.
    SetThreadSafety(true);
}

void CGame::RunFirewallTrigger() {
    // The network port opens and closes once, so that a firewall asks about it now.
    CNetCommandManager network;
    Sdk::CDataTree* game = GetGameConfigNode();
    if (network.InitHostOrJoin(game != nullptr ? game->FindChild("Net") : nullptr, false, Sdk::kNetAddressLoopback,
                               "Client", -1, 2))
        network.Release();
}

bool CGame::MayRunStep(bool& run) {
    if (!m_pNetManager) return true;
    const uint32_t step = m_uStepMs != 0 ? m_uStepMs : m_uDefaultStepMs;
    return m_pNetManager->UpdateTurnClock(step, run);
}

bool CGame::IsStepHeldByNetwork() const {
    return m_pNetManager && m_pNetManager->IsHoldingSimulation();
}

// ------------------------------------------------------------ Game-Center

bool CGame::InitGameCenter(Sdk::CDataTree* /*node*/) {
    m_pGameCenter = std::make_unique<CGameCenter>();
    Sdk::CDataTree* game = GetGameConfigNode();
    const CLocalizeLanguage* language = m_pLocalize ? m_pLocalize->GetCurrentLanguage() : nullptr;
    return m_pGameCenter->Init(game != nullptr ? game->FindChild("Net") : nullptr, language, GetLog());
}

bool CGame::UpdateGameCenter(uint32_t frameMs) {
    if (!m_pGameCenter) return false;
    m_pGameCenter->Update(static_cast<float>(frameMs));
    return true;
}

bool CGame::StepGameCenter(uint32_t stepMs) {
    if (!m_pGameCenter) return false;
    m_pGameCenter->Step(static_cast<float>(stepMs));
    return true;
}

void CGame::ReleaseGameCenter() {
    if (!m_pGameCenter) return;
    m_pGameCenter->Release();
    m_pGameCenter.reset();
}

// ------------------------------------------------------------ Actors

void PostPushVideoState(Sdk::CStateMachine* machine, bool deferred) {
    if (machine != nullptr) machine->PostCommand(&CreateAndPushState, Sdk::CCommandArg(&CreateStateGameVideo), deferred);
}

bool CGame::InitActors(Sdk::CDataTree* node) {
    SetTitle(GetTitle());

    CActorGameInit init(node != nullptr ? node->FindChild("Game") : nullptr);
    Sdk::CActor* actor = CreateActor(new CActorGame(), &init, nullptr);
    m_pActorGame = IsKindOfActorGame(actor) ? static_cast<CActorGame*>(actor) : nullptr;
    if (m_pActorGame == nullptr) {
        if (actor != nullptr) DestroyActor(actor);
        Sdk::Report(__FILE__, __LINE__, Sdk::OUTPUT_WARNING, "Could not create game actor");
        return false;
    }
    // The replays live in the saves and follow the match manager and the lockstep.
    m_pActorGame->GetReplayManager()->SetServices({m_pUserData ? m_pUserData->GetSaves() : nullptr,
                                                   m_pManager ? m_pManager->GetManagerMatch() : nullptr,
                                                   m_pNetManager.get(), GetLog()});

    const COptions* options = m_pUserData ? m_pUserData->GetOptions() : nullptr;
    const std::string cinematics = options != nullptr ? options->GetValue("Cinematics/Enable") : std::string();
    const bool videos = !(!cinematics.empty() && std::atoi(cinematics.c_str()) == 0) &&
                        !(m_pCmdLine && m_pCmdLine->AsksToSkipVideos()) && m_iInitCount < 2;

    if (!CGameVariables::GetBool("WindowsXP", false) && m_pHardwareProfile &&
        m_pHardwareProfile->GetSystemMajorVersion() == 5 && m_pHardwareProfile->GetSystemMinorVersion() >= 0 &&
        m_pHardwareProfile->GetSystemMinorVersion() <= 2 && m_pGameVariables)
        m_pGameVariables->Set("WindowsXP", Sdk::CAny(true));

    if (!CGameVariables::GetBool("WindowsXP", false) && videos) {
        m_pActorGame->PrepareIntroVideos(0);
        PostPushVideoState(m_pActorGame, false);
    }
    // The deferred queue runs after the normal one: the video first.
    m_pActorGame->PostCommand(&CreateAndPushState, Sdk::CCommandArg(&CreateStateGameInit), true);
    // The match rules ask the game actor for the scenario hooks.
    RegisterGameRulesHost(m_pActorGame);

    if (m_pOutput) m_pOutput->SetMessageBoxMode(true);
    return true;
}

bool CGame::UpdateActors(uint32_t frameMs) {
    return m_pActorGame != nullptr && m_pActorGame->Update(static_cast<int32_t>(frameMs));
}

bool CGame::StepActors(uint32_t stepMs) {
    if (m_pActorGame == nullptr) return false;
    const bool ok = m_pActorGame->Process(static_cast<int32_t>(stepMs));
    // Once the game flow has popped its last state and nothing is queued,
    // the game is over.
    return ok && (m_pActorGame->GetCurrentState() != nullptr || m_pActorGame->HasCommands());
}

void CGame::ReleaseActors() {
    if (m_pOutput) m_pOutput->SetMessageBoxMode(false);
    if (m_pActorGame == nullptr) return;
    while (m_pActorGame->GetCurrentState() != nullptr) m_pActorGame->PopState();
    RegisterGameRulesHost(nullptr);
    LogActors();
    DestroyActor(m_pActorGame);
    m_pActorGame = nullptr;
}

void CGame::CreateDebugActor() {
    if (m_pActorGame == nullptr || m_pActorGame->GetDebugActor() != nullptr) return;
    Sdk::CDataTree* game = GetGameConfigNode();
    if (game == nullptr) return;
    CActorDebugInit init(game->FindChild("Actors/Game/Debug"));
    m_pActorGame->CreateDebugActor(&init);
}

void CGame::ReloadWizards() {
    // The match teams carry no wizard yet: nothing to read again.
}

void CGame::ForwardGameVariable(const std::string& /*name*/, const Sdk::CAny& /*value*/) {
    // The debug actor is the one listener; the game actor makes none yet.
}

bool CGame::PostExitToGameActor() {
    if (m_pActorGame == nullptr) return false;
    CStateMsgExit message;
    m_pActorGame->HandleMessage(message, true);
    return true;
}

void CGame::NotifyActivationToServices(bool active) {
    if (m_pActorGame == nullptr) return;
    CStateMsgWindowActivate message(active);
    m_pActorGame->HandleMessage(message, true);
}

int32_t CGame::NotifySuspensionToServices(bool suspend) {
    if (m_pActorGame == nullptr) return 0;
    CStateMsgSystemSuspend message(suspend);
    return m_pActorGame->HandleMessage(message, true) ? 1 : 0;
}

void CGame::TakeScreenshot() {
    // The renderer has no screenshots yet.
}

void CGame::NotifyWindowSize(int /*width*/, int /*height*/) {
    // No renderer actor exists yet to take the window's size.
}

} // namespace KR
