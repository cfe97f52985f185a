#pragma once
// KR::CGame: the one application object of the game.
//
// Built on the stack of the program entry and run by the kit's run loop
// (Run = Setup, then { Init; Update while true; Release } while a restart is
// requested). Everything else reaches it through KR::CGame::GetInstance.
//
// It owns the game's services and starts and stops them as 24 named game
// systems, in this order (release runs the other way):
//   Working directory, Game content, Data & Big files, Product, Languages,
//   Command-line parse, UserData, Command-line exec, Window properties,
//   Random generators, Process properties, Scripting, Database,
//   Localization, Inputs, Sound, Renderer, Gui, Manager, Net, Game-Center,
//   Actors, Post-init script, Timing.
// Each system is a record: display name, configuration node (its child of
// the start-up configuration's "Game" node), init, update, step and release
// callbacks, and whether the node is dropped from the tree after a
// successful init. The log shows "Begin Init <name>" and "End Init <name> :
// Ok" (or " FAILED !", which ends the start-up).
//
// Shutdown: when no restart is requested, Release releases only "UserData",
// writes "Exit" and ends the process; before a restart every system is
// released in reverse order and the next Init builds them all again.
//
// Frames: Update pumps the window and ticks the frame clock; each tick runs
// the due fixed steps (StepGame: every system's step, then the actors),
// waits for the frame limiter and updates every system (UpdateGame).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/UserData/Options.h"
#include "Sdk/Common/Any.h"
#include "Sdk/Main/Game.h"
#include "game/App/GameRandom.h"
#include "game/App/GameVariables.h"

namespace Sdk {
class CDataTree;
class CStateMachine;
class CFileSystem;
class CHardwareProfile;
class CProfiler;
class CCustomTimeSource;
class CInputManager;
class CInputDevice;
class CInputDeviceMouse;
class CInputContext;
class CWindowHandleHolder;
} // namespace Sdk

namespace KR {

class CCmdLine;
class CLog;
class CLogLock;
class CMemLock;
class COutput;
class CProduct;
class CManagerContent;
class CGameInputs;
class CUserData;
class CDatabaseSet;
struct CDatabaseEnvironment;
class CLocalize;
class CLocalizelanguages;
class CSoundManager;
class CRenderer;
class CGuiManager;
class CManager;
class CNetCommandManager;
class CGameCenter;
class CActorGame;
class CGameManagerLink;
class CGame;

// The start-up failure code of the process (0 is a normal end).
inline constexpr int kExitFailure = 1;

// Ends the process with the game's exit code (0 unless the start-up failed).
[[noreturn]] void ExitGameProcess();

// Queues, on the machine (its deferred queue when deferred is true), the
// push of a new video state of the game actor.
void PostPushVideoState(Sdk::CStateMachine* machine, bool deferred);

// One game system.
struct SGameSystem {
    using InitFn = bool (CGame::*)(Sdk::CDataTree* node);
    using FrameFn = bool (CGame::*)(uint32_t ms);
    using ReleaseFn = void (CGame::*)();

    std::string strName;
    InitFn pfnInit = nullptr;
    std::string strNode;
    ReleaseFn pfnRelease = nullptr;
    FrameFn pfnUpdate = nullptr;
    FrameFn pfnStep = nullptr;
    bool bDropConfig = false;
};

// Logs random draws and reseedings of the synchronised generator.
class CRandomEventHandler : public Sdk::CRandomEventHandler {
public:
    // "RANDOM : %u" at the handler's source location, when the game log exists.
    void OnRandom(uint32_t value) override;
    // "RANDOMIZE : %u".
    void OnRandomize(uint32_t seed) override;

    void SetLocation(const std::string& file, int line) { m_strFile = file; m_iLine = line; }
    const std::string& GetFile() const { return m_strFile; }
    int GetLine() const { return m_iLine; }

private:
    std::string m_strFile;
    int m_iLine = 0;
};

class CGame : public Sdk::CGame {
    SDK_DECLARE_CLASS(CGame)
public:
    // Platform flags: the menu set in use.
    enum EPlatform : int32_t { PLATFORM_WIN32 = 2, PLATFORM_PSP = 8, PLATFORM_XBOX = 0x4000 };

    static constexpr uint32_t kDefaultStepMs = 50;
    static constexpr uint32_t kDefaultCustomStepMs = 20;
    static constexpr float kDefaultMaxFrameRate = 100.0f;
    static constexpr uint32_t kMinimumSplashMs = 5000;
    // The name of the single-instance lock (fixed for every build).
    static constexpr const char* kInstanceLockName = "{8E4A1C27-3F6B-4D95-B2E0-7C19A5D3F6B4}";

    CGame();
    ~CGame() override;

    // The game object (null before it is built and after it is gone); the
    // second form hands out the slot itself.
    static CGame* GetInstance();
    static CGame*& GetInstanceRef();
    // The game log of the game object, or null.
    static Sdk::CLog* GetGlobalLog();

    // ---------------------------------------------------------------- run loop
    bool Init() override;
    bool Update() override;
    void Release() override;
    bool IsRestartRequested() override { return m_bRestartRequested; }
    // Every member back to its default; nothing is deleted.
    void ResetState();

    // ---------------------------------------------------------------- queries
    bool IsDebug() const;
    bool IsPlatform(int32_t flag) const { return m_iPlatform == flag; }
    int32_t GetPlatform() const { return m_iPlatform; }
    // Chooses the menu set (the start-up takes it from the configuration).
    void SetPlatform(int32_t flag, const std::string& name) {
        m_iPlatform = flag;
        m_strPlatformName = name;
    }
    const std::string& GetPlatformName() const { return m_strPlatformName; }
    uint32_t GetFrameDurationMs() const { return m_uFrameDurationMs; }
    uint32_t GetStepDuration() const override { return m_uStepMs; }
    bool IsMultiCore() const { return m_bMultiCore; }
    Sdk::CHardwareProfile* GetHardwareProfile() const { return m_pHardwareProfile.get(); }
    // The "Game" node of the start-up configuration, or null.
    Sdk::CDataTree* GetGameConfigNode() const;
    Sdk::CDataTree* GetConfigTree() const { return m_pConfigTree.get(); }
    // The path names a file of the data folder or of the user folder (on
    // disk; archives are not consulted).
    bool FileExists(const std::string& path) const;
    // One of the pause switches 0 to 2 is closed.
    bool IsGamePaused() const;
    // Asks the current heap to give unused memory back. True.
    bool CompactHeaps();
    int32_t GetInitCount() const { return m_iInitCount; }
    // The number of restarts inside this process (0 for the first run).
    int32_t GetRestartCount() const { return m_iInitCount < 2 ? 0 : m_iInitCount - 1; }
    bool IsInitialized() const { return m_bInitialized; }
    int32_t IsActive() const { return m_iActive; }
    int GetExitCode() const { return m_iExitCode; }
    void SetExitCode(int code) { m_iExitCode = code; }

    // ---------------------------------------------------------------- services
    Sdk::CLog* GetLog() const override;
    CLog* GetGameLog() const { return m_pGameLog.get(); }
    COutput* GetGameOutput() const { return m_pOutput.get(); }
    Sdk::CFileSystem* GetUserFileSystem() const { return m_pUserFileSystem.get(); }
    CCmdLine* GetCmdLine() const { return m_pCmdLine.get(); }
    CGameVariables* GetGameVariables() const { return m_pGameVariables.get(); }
    CProduct* GetProduct() const { return m_pProduct.get(); }
    CManagerContent* GetContentManager() const { return m_pContentManager.get(); }
    CSyncRandom* GetSyncRandom() const { return m_pSyncRandom.get(); }
    CAsyncRandom* GetAsyncRandom() const { return m_pAsyncRandom.get(); }
    CRandomEventHandler* GetRandomEventHandler() const { return m_pRandomEventHandler.get(); }
    CGameInputs* GetGameInputs() const { return m_pGameInputs.get(); }
    Sdk::CInputManager* GetInputManager() const;
    // The mouse, else the first pad, else null.
    Sdk::CInputDevice* GetPointerDevice() const;
    CUserData* GetUserData() const { return m_pUserData.get(); }
    CLocalizelanguages* GetLanguages() const { return m_pLanguages.get(); }
    CDatabaseSet* GetDatabaseSet() const { return m_pDatabaseSet.get(); }
    CLocalize* GetLocalize() const { return m_pLocalize.get(); }
    CSoundManager* GetSoundManager() const { return m_pSoundManager.get(); }
    CRenderer* GetRenderer() const { return m_pRenderer.get(); }
    CGuiManager* GetGuiManager() const { return m_pGuiManager.get(); }
    CManager* GetManager() const { return m_pManager.get(); }
    // Test hook: the game takes the managers a test started on its own
    // databases (the game itself starts them in InitManager and never calls
    // this).
    void AdoptManagerForTest(std::unique_ptr<CManager> manager);
    CNetCommandManager* GetNetManager() const { return m_pNetManager.get(); }
    CGameCenter* GetGameCenter() const { return m_pGameCenter.get(); }
    CActorGame* GetActorGame() const { return m_pActorGame; }
    float GetGamma() const { return m_fGamma; }
    Sdk::CCustomTimeSource* GetCustomTimeSource() const { return m_pCustomTimeSource.get(); }
    bool IsCustomTimeSourceEnabled() const { return m_bCustomSourceEnabled; }
    uint32_t GetCustomSourceStepMs() const { return m_uCustomSourceStepMs; }
    float GetMaxFrameRate() const { return m_fMaxFrameRate; }
    float GetFpsThreshold() const { return m_fFpsThreshold; }
    float GetFpsNeutralRange() const { return m_fFpsNeutralRange; }
    bool IsTimingReady() const { return m_bTimingReady; }
    bool IsDebugRandom() const { return m_bDebugRandom; }
    bool IsBenchmark() const { return m_bBenchmark; }
    const std::vector<SGameSystem>& GetSystems() const { return m_systems; }

    // ---------------------------------------------------------------- locks
    // Adds (true) or removes a user of the log and memory locks; the locks
    // exist exactly while there is at least one user.
    void SetThreadSafety(bool add);
    int32_t GetLockUserCount() const { return m_iLockUsers; }
    bool HasLocks() const { return m_pMemLock != nullptr && m_pLogLock != nullptr; }

    // ---------------------------------------------------------------- time scale
    float GetFloatParam(int32_t index) const { return GetFloatParamAt(index); }
    float GetFloatParamAt(int32_t index) const;
    void SetFloatParam(float value, int32_t index);
    void SetFloatParamFlag(bool paused, int32_t pauseSwitch) { SetFloatParam(paused ? 0.0f : 1.0f, pauseSwitch + 5); }
    bool IsFloatParamOff(int32_t pauseSwitch) const { return GetFloatParam(pauseSwitch + 5) <= 0.0f; }
    const std::vector<float>& GetFloatParams() const { return m_timeScales; }

    // ---------------------------------------------------------------- input contexts
    // Registers a context under its name (upper-cased in the map), disabled,
    // with the count 0. The game object owns it from then on.
    void AddInputContext(const std::string& name, std::unique_ptr<Sdk::CInputContext> context);
    // Registers a context another owner keeps (the "Inputs" system's).
    void RegisterInputContext(const std::string& name, Sdk::CInputContext* context);
    Sdk::CInputContext* FindContext(const std::string& name) const;
    bool EnableNamedContext(const std::string& name);
    bool DisableNamedContext(const std::string& name);
    bool SetNamedContextValue(const std::string& name, bool restore);
    bool AddContextRef(Sdk::CInputContext* context);
    bool ReleaseContextRef(Sdk::CInputContext* context);
    void SetContextActive(Sdk::CInputContext* context, bool restore);
    void SetAllContextsActive(bool restore) { SetContextActive(nullptr, restore); }
    // "Contexts : " + name(count) of every enabled context.
    void LogContexts();
    std::string DescribeContexts() const;
    int32_t GetContextCount(const Sdk::CInputContext* context) const;
    // Forgets every context (deleting those the game object owns).
    void ClearInputContexts();
    // Brings the table up to the contexts of the "Inputs" system.
    void SyncInputContexts();

    // ---------------------------------------------------------------- window and input events
    void OnChar(unsigned int code) override;
    void OnKeyUp(unsigned int key) override;
    void OnKeyDown(unsigned int key) override;
    void OnMouseWheel(int delta) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseButtonUp(int button) override;
    void OnMouseButtonDown(int button) override;
    void OnActivate(bool active) override;
    void OnSuspend(bool suspend) override;
    bool ResizeAppWindow(int width, int height) override;
    bool CreateAppWindow(int width, int height) override;
    void RequestQuit() override;
    void NotifyActivation(bool active);
    int32_t SetSuspended(bool suspend);

    // ---------------------------------------------------------------- frame chain
    bool OnFrame() override;
    virtual bool RunFixedSteps();
    virtual bool LimitFrameRate();
    virtual bool UpdateGame(uint32_t frameMs);
    virtual bool StepGame(uint32_t stepMs);
    void ResetTimer(bool unlimited = false) override;

    // ---------------------------------------------------------------- base initialisation
    bool SetUpHeap() override;
    bool InitFileSystems() override;
    bool InitLog() override;
    bool CreateOutput() override;
    void ReleaseCommandLine() override;
    void ReleaseOutput() override;
    void ReleaseLog() override;
    void ReleaseFileSystems() override;
    void ReleaseHeap() override;

    // ---------------------------------------------------------------- game systems
    bool RegisterAndInitSystems();
    // Appends the 24 records in their order.
    void RegisterSystems();
    bool InitSystem(const SGameSystem& system);
    bool UpdateSystems(uint32_t frameMs);
    bool StepSystems(uint32_t stepMs);
    void ReleaseSystem(const SGameSystem& system);
    void ReleaseSystems();

    // ---------------------------------------------------------------- reports
    void WriteHardwareInformation(const Sdk::CHardwareProfile* profile, const std::string& title);
    bool WriteComputerInformationReport(Sdk::CLog* log);
    // The sections of the computer information report ("ComputerInfoReport").
    static std::vector<int> GetComputerInformationSections();
    bool RunBenchmark(const std::string& name);
    void BenchmarkLog(const std::string& text);

    // ---------------------------------------------------------------- game variables
    void OnGameVariableChanged(const std::string& name, const Sdk::CAny& value);
    void SetDebugRandom(bool on);

    // ---------------------------------------------------------------- system callbacks
    // A system without that callback.
    bool UpdateNothing(uint32_t) { return true; }
    void ReleaseNothing() {}

    bool InitWorkingDirectory(Sdk::CDataTree* node);
    bool InitGameContent(Sdk::CDataTree* node);
    void ReleaseGameContent();
    bool InitDataAndBigFiles(Sdk::CDataTree* node);
    void ReleaseDataAndBigFiles();
    bool InitProduct(Sdk::CDataTree* node);
    void ReleaseProduct();
    bool InitLanguages(Sdk::CDataTree* node);
    void ReleaseLanguages();
    bool ParseCommandLine(Sdk::CDataTree* node);
    bool ExecCommandLine(Sdk::CDataTree* node);
    bool InitRandomGenerators(Sdk::CDataTree* node);
    void ReleaseRandomGenerators();
    bool InitUserData(Sdk::CDataTree* node);
    bool UpdateUserData(uint32_t frameMs);
    void ReleaseUserData();
    bool InitWindow(Sdk::CDataTree* node);
    void ReleaseWindow();
    bool InitProcess(Sdk::CDataTree* node);
    bool InitScripting(Sdk::CDataTree* node);
    void ReleaseScripting();
    bool InitDatabase(Sdk::CDataTree* node);
    void ReleaseDatabase();
    bool InitLocalization(Sdk::CDataTree* node);
    void ReleaseLocalization();
    bool InitInputs(Sdk::CDataTree* node);
    bool UpdateInputs(uint32_t frameMs);
    bool StepInputs(uint32_t stepMs);
    void ReleaseInputs();
    bool InitSound(Sdk::CDataTree* node);
    bool UpdateSound(uint32_t frameMs);
    void ReleaseSound();
    bool InitRenderer(Sdk::CDataTree* node);
    bool UpdateRenderer(uint32_t frameMs);
    void ReleaseRenderer();
    bool InitGui(Sdk::CDataTree* node);
    bool UpdateGui(uint32_t frameMs);
    void ReleaseGui();
    bool InitManager(Sdk::CDataTree* node);
    bool UpdateManager(uint32_t frameMs);
    bool StepManager(uint32_t stepMs);
    void ReleaseManager();
    bool InitNet(Sdk::CDataTree* node);
    bool UpdateNet(uint32_t frameMs);
    bool StepNet(uint32_t stepMs);
    void ReleaseNet();
    bool InitGameCenter(Sdk::CDataTree* node);
    bool UpdateGameCenter(uint32_t frameMs);
    bool StepGameCenter(uint32_t stepMs);
    void ReleaseGameCenter();
    bool InitActors(Sdk::CDataTree* node);
    bool UpdateActors(uint32_t frameMs);
    bool StepActors(uint32_t stepMs);
    void ReleaseActors();
    bool RunPostInitScript(Sdk::CDataTree* node);
    bool InitTiming(Sdk::CDataTree* node);
    void ReleaseTiming();

protected:
    // The splash shown while the systems initialise.
    void OpenSplash(const std::string& path);
    void CloseSplash();
    std::string GetSplashPath() const;
    bool IsSplashShown() const;
    // Replaces the splash by the special edition's unless it shows already.
    void ShowSpecialEditionSplash();
    // The single-instance check; false when another instance runs.
    bool CheckSingleInstance();
    // The class chain of the game object as nested text.
    std::string DescribeClassChain() const;
    // Sets the hooks of the script host.
    void SetScriptHooks(CGameVariables& host);
    // The start-up ends quietly (no failure code): one-shot options, usage,
    // screen-saver configuration.
    void EndStartUpQuietly() { m_bQuietEnd = true; }
    // A one-shot option has done its work: the process ends with code 0.
    [[noreturn]] void QuitStartUp();
    // "firewall_trigger": the network port opens and closes once.
    void RunFirewallTrigger();
    // "window": the user options' video mode becomes windowed.
    void SetWindowedOption();
    // "connect_lobby": a lobby invitation accepted outside the game.
    virtual void OnLobbyInvitation(uint64_t lobbyId);

    // Links to the services built later (each does nothing without its service).
    // Print Screen: the renderer actor takes a screenshot.
    void TakeScreenshot();
    // Window activation: the 3-D system and the actor tree are told.
    void NotifyActivationToServices(bool active);
    // System suspension: the actor tree is told; its answer (0 without actors).
    int32_t NotifySuspensionToServices(bool suspend);
    // The exit message to the game actor; false when there is no game actor.
    bool PostExitToGameActor();
    // The pointer device's area and the renderer actor's window size.
    void SetPointerArea(int width, int height);
    void NotifyWindowSize(int width, int height);
    // The network manager's say on the next fixed step: false fails the
    // frame; run is cleared when no further step of the frame may run.
    bool MayRunStep(bool& run);
    // The network manager holds the step (lockstep, turn not complete).
    bool IsStepHeldByNetwork() const;
    // The user option "Video/Frequency" (the display's refresh rate); the
    // default maximum frame rate when there are no user options.
    int GetVideoFrequencyOption() const;
    // The start of the benchmark automation; false when it took over the run.
    bool StartBenchmarkAutomation();
    // The user data prepares itself for the start-up scripts.
    void PrepareUserDataForScripts();
    // "Debug" on: the debug actor below the game actor, when there is none.
    void CreateDebugActor();
    // "WizardRace": the wizards of both match teams are read again.
    void ReloadWizards();
    // Every variable change also reaches the debug actor.
    void ForwardGameVariable(const std::string& name, const Sdk::CAny& value);
    // The name of the language in use ("" before the localisation exists).
    std::string GetCurrentLanguageName() const;


private:
    struct SContextEntry {
        Sdk::CInputContext* pContext = nullptr;
        int32_t iCount = 0;
    };

    // Members in the order of the game's data model.
    std::vector<SGameSystem> m_systems;
    std::unique_ptr<Sdk::CDataTree> m_pConfigTree;
    std::unique_ptr<CLog> m_pGameLog;
    std::unique_ptr<Sdk::CFileSystem> m_pUserFileSystem;
    std::unique_ptr<CCmdLine> m_pCmdLine;
    std::unique_ptr<CGameVariables> m_pGameVariables;
    bool m_bInitialized = false;
    int32_t m_iActive = 1;
    bool m_bCustomSourceEnabled = false;
    bool m_bCustomSourceFeed = false;
    std::unique_ptr<Sdk::CCustomTimeSource> m_pCustomTimeSource;
    uint32_t m_uFrameDurationMs = 0;
    float m_fFrameRemainder = 0.0f;
    std::unique_ptr<CGameInputs> m_pGameInputs; // input manager, devices and their contexts
    std::map<std::string, Sdk::CInputContext*> m_contextMap;
    std::vector<SContextEntry> m_contextList;
    std::vector<std::unique_ptr<Sdk::CInputContext>> m_ownedContexts;
    std::unique_ptr<CUserData> m_pUserData;
    std::unique_ptr<Sdk::CWindowHandleHolder> m_pWindowHandleHolder;
    std::unique_ptr<CLocalizelanguages> m_pLanguages;
    std::unique_ptr<CDatabaseSet> m_pDatabaseSet;
    std::unique_ptr<CDatabaseEnvironment> m_pDatabaseEnvironment;
    std::unique_ptr<CLocalize> m_pLocalize;
    std::unique_ptr<CSoundManager> m_pSoundManager;
    std::unique_ptr<CRenderer> m_pRenderer;
    std::unique_ptr<CGuiManager> m_pGuiManager;
    std::unique_ptr<CManager> m_pManager;
    std::unique_ptr<CNetCommandManager> m_pNetManager;
    std::unique_ptr<CGameCenter> m_pGameCenter;
    CActorGame* m_pActorGame = nullptr; // owned by the actor store
    std::unique_ptr<CGameManagerLink> m_pManagerLink;
    std::unique_ptr<CProduct> m_pProduct;
    std::unique_ptr<CManagerContent> m_pContentManager;
    std::unique_ptr<CRandomEventHandler> m_pRandomEventHandler;
    std::unique_ptr<CSyncRandom> m_pSyncRandom;
    std::unique_ptr<CAsyncRandom> m_pAsyncRandom;
    uint32_t m_uStepMs = kDefaultStepMs;
    uint32_t m_uDefaultStepMs = kDefaultStepMs;
    uint32_t m_uCustomSourceStepMs = kDefaultCustomStepMs;
    float m_fMaxFrameRate = kDefaultMaxFrameRate;
    float m_fFpsThreshold = 20.0f;
    float m_fFpsNeutralRange = 2.0f;
    bool m_bTimingReady = false;
    int32_t m_iLoopValue = 0;
    bool m_bDebug = false;
    bool m_bDebugRandom = false;
    std::vector<float> m_timeScales;
    int32_t m_iInitCount = 0;
    int32_t m_iPlatform = PLATFORM_WIN32;
    std::string m_strPlatformName = "Win32";
    bool m_bMultiCore = false;
    bool m_bBenchmark = false;
    float m_fGamma = 0.0f;
    std::unique_ptr<Sdk::CHardwareProfile> m_pHardwareProfile;
    // What the user options read of the machine and of the language list;
    // filled when the user data starts.
    SHardwareFigures m_hardwareFigures;
    std::vector<std::string> m_languageNames;
    std::unique_ptr<CMemLock> m_pMemLock;
    std::unique_ptr<CLogLock> m_pLogLock;
    int32_t m_iLockUsers = 0;

    std::unique_ptr<COutput> m_pOutput;
    std::unique_ptr<Sdk::CProfiler> m_pProfiler;
    std::unique_ptr<CGameVariables::ChangeSlot> m_pVariableSlot;
    uint64_t m_uSystemsStartMs = 0;
    int m_iExitCode = 0;
    bool m_bQuietEnd = false;
    bool m_bEngineStarted = false;  // the engine libraries were started by Init

    static CGame* s_pInstance;
};

} // namespace KR
