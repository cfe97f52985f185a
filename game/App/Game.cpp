#include "game/App/Game.h"

#include <cstdio>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileSystem.h"
#include "Sdk/File/FileUtil.h"
#include "Sdk/File/PathName.h"
#include "Sdk/Input/InputContext.h"
#include "Sdk/Input/InputManager.h"
#include "Sdk/Main/HardwareProfile.h"
#include "Sdk/Memory/MemorySystem.h"
#include "Sdk/Utility/Profiler/Profiler.h"
#include "Sdk/Utility/String.h"
#include "Sdk/Utility/Time.h"
#include "Sdk/Common/WindowHandleHolder.h"
#include "game/App/CmdLine.h"
#include "game/App/GameManagerLink.h"
#include "game/App/InputSetup.h"
#include "game/DB/DatabaseEnvironment.h"
#include "game/DB/DatabaseSet.h"
#include "game/GameCenter/GameCenter.h"
#include "game/Gfx/Renderer.h"
#include "game/Gui/GuiManager.h"
#include "game/Localize/Localize.h"
#include "game/Manager/Manager.h"
#include "game/Net/NetCommandManager.h"
#include "game/Sound/SoundManager.h"
#include "game/UserData/UserData.h"
#include "game/App/GameLog.h"
#include "game/Manager/ManagerContent.h"
#include "game/App/Output.h"
#include "game/App/Product.h"
#include "platform/Folders.h"
#include "platform/InstanceLock.h"
#include "game/App/Splash.h"
#include "engine3d/animation/PrAnimationLibrary.h"
#include "engine3d/main/PrDevImageConverter.h"
#include "engine3d/main/PrKitFiles.h"
#include "engine3d/main/PrMainLibrary.h"

namespace KR {

SDK_IMPLEMENT_CLASS(CGame, "CGame", &Sdk::CGame::GetClassDesc())

namespace {

// The heap of the game: its name and size.
constexpr const char* kHeapName = "KR_EG";
constexpr size_t kHeapSize = 0x20000000;

// The user folder's name below the documents folder.
constexpr const char* kUserSubFolder = "KrunballEvergild";

// Held from a successful single-instance check to the end of the process.
Platform::CInstanceLock& InstanceLock() {
    static Platform::CInstanceLock s_lock;
    return s_lock;
}

// The writer of a log line of this unit at a fixed line of the game's source.
} // namespace

// ------------------------------------------------------------ process end

[[noreturn]] void ExitGameProcess() {
    CGame* game = CGame::GetInstance();
    const int code = game != nullptr ? game->GetExitCode() : 0;
    std::fflush(nullptr);
    if (game != nullptr && game->GetSystem() != nullptr) game->GetSystem()->Exit(code);
    Sdk::Win32::CSystem temporary;
    temporary.Exit(code);
}

bool IsHoardEdition() {
    CGame* game = CGame::GetInstance();
    if (game == nullptr) return false;
    return IsHoardEdition(game->GetFileSystem(), game->GetProduct(), game->GetGameVariables() != nullptr);
}

// ------------------------------------------------------------ construction

CGame::CGame() {
    if (s_pInstance == nullptr) s_pInstance = this;
    ResetState();
    m_uStepMs = kDefaultStepMs;
    m_uDefaultStepMs = kDefaultStepMs;
    m_uCustomSourceStepMs = kDefaultCustomStepMs;
    m_bRestartRequested = false;
    SetTitle("Loading...");
}

CGame::~CGame() {
    // Services a failed or interrupted run left behind go with the object.
    ReleaseInputs();
    m_pVariableSlot.reset();
    m_pGameVariables.reset();
    if (m_pGameLog) Sdk::CMemorySystem::GetInstance().SetLog(nullptr);
    if (m_pMemLock && Sdk::CMemorySystem::GetInstance().GetLock() == m_pMemLock.get())
        Sdk::CMemorySystem::GetInstance().SetLock(nullptr);
    if (m_pGameLog && Sdk::CLog::GetCurrent() == m_pGameLog.get()) Sdk::CLog::SetCurrent(nullptr);
    if (m_pOutput) m_pOutput->SetAppLog(nullptr);
    if (s_pInstance == this) s_pInstance = nullptr;
}

CGame* CGame::s_pInstance = nullptr;

CGame* CGame::GetInstance() { return s_pInstance; }

CGame*& CGame::GetInstanceRef() { return s_pInstance; }

Sdk::CLog* CGame::GetGlobalLog() {
    CGame* game = GetInstance();
    return game != nullptr ? game->GetLog() : nullptr;
}

void CGame::ResetState() {
    // Pointers only: what they held was released by its system.
    m_iActive = 1;
    m_timeScales.clear();
    m_contextList.clear();
    m_contextMap.clear();
    m_uFrameDurationMs = 0;
    m_fFrameRemainder = 0.0f;
    m_iPlatform = PLATFORM_WIN32;
    m_strPlatformName = "Win32";
    m_iLockUsers = 0;
    m_bInitialized = false;
    m_bCustomSourceEnabled = false;
    m_bCustomSourceFeed = false;
    m_bTimingReady = false;
    m_iLoopValue = 0;
    m_bBenchmark = false;
    m_bDebug = false;
    m_bDebugRandom = false;
    m_bMultiCore = false;
    m_fMaxFrameRate = kDefaultMaxFrameRate;
}

// ------------------------------------------------------------ queries

Sdk::CLog* CGame::GetLog() const { return m_pGameLog.get(); }

bool CGame::IsDebug() const {
    return (m_pCmdLine && m_pCmdLine->IsDebug()) || m_bDebug;
}

Sdk::CDataTree* CGame::GetGameConfigNode() const {
    if (!m_pConfigTree) return nullptr;
    if (m_pConfigTree->HasName("Game")) return m_pConfigTree.get();
    return m_pConfigTree->FindChild("Game");
}

bool CGame::FileExists(const std::string& path) const {
    Sdk::CFileSystem::SLookupOptions diskOnly;
    diskOnly.bArchives = false;
    if (const Sdk::CFileSystem* data = GetFileSystem(); data != nullptr && data->Exists(path, &diskOnly)) return true;
    return m_pUserFileSystem && m_pUserFileSystem->Exists(path, &diskOnly);
}

bool CGame::IsGamePaused() const {
    for (int32_t entry = 5; entry <= 7; ++entry) {
        if (entry < static_cast<int32_t>(m_timeScales.size()) && m_timeScales[static_cast<size_t>(entry)] <= 0.0f)
            return true;
    }
    return false;
}

bool CGame::CompactHeaps() {
    if (Sdk::Mem::CHeap* heap = Sdk::CMemorySystem::GetInstance().GetCurrentHeap()) heap->Compact();
    return true;
}

// ------------------------------------------------------------ locks

void CGame::SetThreadSafety(bool add) {
    m_iLockUsers += add ? 1 : -1;
    const bool haveLocks = m_pMemLock != nullptr && m_pLogLock != nullptr;
    const bool want = m_iLockUsers >= 1;
    if (want == haveLocks) return;

    Sdk::CMemorySystem& memory = Sdk::CMemorySystem::GetInstance();
    if (m_pGameLog) m_pGameLog->SetLock(nullptr);
    memory.SetLock(nullptr);
    m_pMemLock.reset();
    m_pLogLock.reset();
    if (want) {
        m_pMemLock = std::make_unique<CMemLock>();
        m_pLogLock = std::make_unique<CLogLock>();
        memory.SetLock(m_pMemLock.get());
        if (m_pGameLog) m_pGameLog->SetLock(m_pLogLock.get());
    }
}

// ------------------------------------------------------------ run loop

bool CGame::Init() {
    ResetState();
    ++m_iInitCount;
    SetTitle("Loading...");
    m_fFrameRemainder = 0.0f;
    m_uStepMs = kDefaultStepMs;
    m_uDefaultStepMs = kDefaultStepMs;
    m_uCustomSourceStepMs = kDefaultCustomStepMs;
    m_bRestartRequested = false;
    m_uFrameDurationMs = 0;
    m_iExitCode = 0;
    m_bQuietEnd = false;
    SetAppFlag(0);

    if (!Sdk::CGame::Init()) {
        Sdk::Report("Game", 1365, Sdk::OUTPUT_WARNING, "Could not initialize base game");
        m_iExitCode = kExitFailure;
        return false;
    }

    if (!CheckSingleInstance()) {
        m_iExitCode = kExitFailure;
        return false;
    }

    SetThreadSafety(false);
    m_iLockUsers = 0;

    m_pProfiler.reset();
    m_pProfiler = std::make_unique<Sdk::CProfiler>();
    m_pProfiler->Start();

    const Sdk::CVersion& version = kBuildVersion;
    GameEntry(GetLog(), 1435)
        .Printf("Executable version : %d.%d.%d.%d", version.GetMajor(), version.GetMinor(), version.GetBuild(),
                version.GetRevision());

    m_pHardwareProfile = std::make_unique<Sdk::CHardwareProfile>();
    m_pHardwareProfile->Load("Data/Graphics.csv", nullptr, 0);
    m_bMultiCore = m_pHardwareProfile->GetHyperThreading() ||
                   m_pHardwareProfile->GetNbMaxCorePerPhysicalProcessor() > 1;
    WriteHardwareInformation(m_pHardwareProfile.get(), "Hardware information");

    // The engine libraries (the core, then the ones added to its list: the
    // renderer and the animation classes) come up before any system loads a
    // model.
    PrAnimationLibraryRegister();
    PrLibrariesStartUp();
    m_bEngineStarted = true;
    // The engine reads its files through the data file system (archives
    // included) and its images through the full converter, in front of
    // which the renderer puts its mip-level skipping DDS reader.
    PrUseKitFileSystem(GetFileSystem());
    PrImageConverter::SetCurrent(new PrDevImageConverter);

    if (!RegisterAndInitSystems()) {
        if (!m_bQuietEnd) m_iExitCode = kExitFailure;
        return false;
    }

    m_bInitialized = true;
    if (m_pProfiler) m_pProfiler->Report(GetLog(), "Init");
    return true;
}

bool CGame::Update() {
    return FrameUpdate();
}

void CGame::Release() {
    ReleaseSystems();
    if (m_bEngineStarted) {
        PrUseKitFileSystem(nullptr);
        PrLibrariesShutDown();
        m_bEngineStarted = false;
    }

    if (m_pHardwareProfile) m_pHardwareProfile->Release();
    m_pHardwareProfile.reset();
    m_pProfiler.reset();

    Sdk::CGame::Release();
    ResetState();
}

bool CGame::CheckSingleInstance() {
    if (!m_pUserFileSystem) return true;
    if (Sdk::FileExists(m_pUserFileSystem->MakePath("Instance2"))) return true;
    Platform::CInstanceLock& lock = InstanceLock();
    if (lock.IsHeld()) return true; // this process took it in an earlier run
    return lock.Acquire(kInstanceLockName);
}

// ------------------------------------------------------------ base initialisation

bool CGame::SetUpHeap() {
    Sdk::CMemorySystem& memory = Sdk::CMemorySystem::GetInstance();
    memory.SetLog(m_pGameLog.get());
    // A restart finds the heap of the first run registered already.
    if (memory.FindHeap(kHeapName) == nullptr) {
        if (memory.RegisterHeap(std::make_unique<Sdk::Mem::CHeapLowFragmentation>(), kHeapName, kHeapSize) == nullptr)
            memory.RegisterHeap(std::make_unique<Sdk::Mem::CHeapDefault>(), kHeapName, kHeapSize);
    }
    m_pMemLock = std::make_unique<CMemLock>();
    memory.SetLock(m_pMemLock.get());
    return true;
}

void CGame::ReleaseHeap() {
    Sdk::CMemorySystem& memory = Sdk::CMemorySystem::GetInstance();
    if (memory.GetLock() == m_pMemLock.get()) memory.SetLock(nullptr);
    m_pMemLock.reset();
    memory.SetLog(nullptr);
}

bool CGame::InitFileSystems() {
    Sdk::CFileSystem* data = GetDataFileSystem();
    if (data == nullptr) return false;
    data->SetSubFolder("Data");

    m_pUserFileSystem = std::make_unique<Sdk::CFileSystem>();

    // The documents folder (KRUNBALL_USER_DIR overrides it), the home folder
    // when there is none.
    std::string home = Platform::GetHomeFolder();
    if (home.empty()) home = "/tmp";
    std::string base = Platform::GetDocumentsFolder(home);
    while (base.size() > 1 && (base.back() == '/' || base.back() == '\\')) base.pop_back();
    m_pUserFileSystem->SetBasePath(base);
    m_pUserFileSystem->SetSubFolder(kUserSubFolder);

    auto usable = [this]() {
        const std::string folder = m_pUserFileSystem->MakePath(".");
        return Sdk::IsDirectory(folder) || Sdk::CreateDirectories(folder);
    };
    if (!usable()) {
        m_pUserFileSystem->SetBasePath(Sdk::CPathName::Join(home, kUserSubFolder));
        m_pUserFileSystem->SetSubFolder(kUserSubFolder);
        if (!usable()) return false;
    }
    if (m_pGameLog) m_pUserFileSystem->SetLog(m_pGameLog.get());
    return true;
}

void CGame::ReleaseFileSystems() {
    if (m_pUserFileSystem) {
        m_pUserFileSystem->SetLog(nullptr);
        m_pUserFileSystem->CloseAllArchives();
        m_pUserFileSystem.reset();
    }
    Sdk::CApp::ReleaseFileSystems();
}

std::string CGame::DescribeClassChain() const {
    // "Name->(Base1|Base2)" with each base described the same way.
    struct SWriter {
        static std::string Describe(const Sdk::CClassDesc& desc) {
            std::string text = desc.GetName();
            if (desc.GetBase(0) == nullptr) return text;
            text += "->(";
            for (int i = 0; i < Sdk::CClassDesc::kMaxBases && desc.GetBase(i) != nullptr; ++i) {
                if (i > 0) text += "|";
                text += Describe(*desc.GetBase(i));
            }
            return text + ")";
        }
    };
    return SWriter::Describe(GetType());
}

bool CGame::InitLog() {
    if (!m_pUserFileSystem) return false;

    std::string baseName = kLogBaseName;
    if (Sdk::FileExists(m_pUserFileSystem->MakePath("Instance2"))) baseName += "_2";
    m_pGameLog = std::make_unique<CLog>(baseName, m_pUserFileSystem.get());
    SetLog(m_pGameLog.get());
    Sdk::CLog::SetCurrent(m_pGameLog.get());
    if (IsDebug()) m_pGameLog->SetFileLinePrefix(true);

    // The new log starts empty (its files are appended to).
    const std::string currentLog = m_pGameLog->GetFilePath(0);
    if (Sdk::FileExists(currentLog)) Sdk::RemovePath(currentLog);

    m_pLogLock = std::make_unique<CLogLock>();
    m_pGameLog->SetLock(m_pLogLock.get());

    GameEntry(m_pGameLog.get(), 1748).WriteLine(kProductInternalName);
    Sdk::CLog::SetCurrent(m_pGameLog.get());
    {
        Sdk::CLogBlock block(m_pGameLog.get(), "Base game init");
        if (IsDebug()) GameEntry(m_pGameLog.get(), 1753).WriteLine(DescribeClassChain());

        // The working folder and the data folder are pruned only when they are
        // the game's own (its start-up configuration is there): the game may
        // be started from any folder, whose other logs are not the game's.
        std::vector<std::string> folders;
        const Sdk::CFileSystem* data = GetFileSystem();
        if (data != nullptr && Sdk::FileExists(data->MakePath(kStartupConfigurationFile))) {
            folders.push_back(".");
            folders.push_back(data->MakePath("."));
        }
        folders.push_back(m_pUserFileSystem->MakePath("."));
        PruneLogs(folders, currentLog, m_pGameLog.get());

        if (m_pOutput) m_pOutput->SetAppLog(m_pGameLog.get());
        m_pUserFileSystem->SetLog(m_pGameLog.get());
        Sdk::CMemorySystem::GetInstance().SetLog(m_pGameLog.get());
        Sdk::CLog::SetCurrent(m_pGameLog.get());
    }
    return true;
}

void CGame::ReleaseLog() {
    if (!m_pGameLog) return;
    m_pGameLog->SetLock(nullptr);
    m_pLogLock.reset();
    if (m_pOutput) m_pOutput->SetAppLog(nullptr);
    if (m_pUserFileSystem) m_pUserFileSystem->SetLog(nullptr);
    Sdk::CMemorySystem::GetInstance().SetLog(nullptr);
    GameEntry(m_pGameLog.get(), 1863).WriteLine("Game over");
    Sdk::CLog::SetCurrent(nullptr);
    SetLog(nullptr);
    m_pGameLog.reset();
    if (Sdk::FileExists("CEGUI.log")) Sdk::RemovePath("CEGUI.log");
}

bool CGame::CreateOutput() {
    m_pOutput = std::make_unique<COutput>();
    SetOutput(m_pOutput.get());
    if (m_pGameLog) m_pOutput->SetAppLog(m_pGameLog.get());
    return true;
}

void CGame::ReleaseOutput() {
    if (m_pOutput) {
        m_pOutput->SetAppLog(nullptr);
        m_pOutput.reset();
    }
    SetOutput(nullptr);
    Sdk::CApp::ReleaseOutput();
}

void CGame::ReleaseCommandLine() {
    Sdk::CApp::ReleaseCommandLine();
    m_pCmdLine.reset();
}

// ------------------------------------------------------------ splash

void CGame::OpenSplash(const std::string& path) { CSplash::GetInstance().Open(path, 0, 255, 0); }

void CGame::CloseSplash() { CSplash::GetInstance().Close(); }

std::string CGame::GetSplashPath() const { return CSplash::GetInstance().GetPath(); }

bool CGame::IsSplashShown() const { return CSplash::GetInstance().IsShown(); }

void CGame::ShowSpecialEditionSplash() {
    if (Sdk::StrEqualNoCase(GetSplashPath(), kHoardSplashImage)) return;
    CloseSplash();
    OpenSplash(kHoardSplashImage);
}

} // namespace KR
