#pragma once
// KR::CRenderer: the game's renderer, the one owner of the 3D scene. It is
// the graphics library's renderer (Gfx::CRenderer over
// Gfx::Win32::CRenderer) with the game's side: the 3-D renderer, the main
// scene, developer commands, script functions, hooks and cursors.
//
// The "Renderer" game system constructs it, calls Init once with the node
// "Renderer", the data and user file systems, the user's video mode (or
// none: then the window's size), the window and the game log, calls Update
// every frame and releases it at shutdown. The GUI system is handed over by
// the "Gui" game system so that the renderer draws it.
//
// Scenes: a list of scene entries drawn from the head every frame; the main
// entry ("RendererScene") is the one added while the list was empty. Update
// roots: scene nodes updated before drawing, each on its clock (0: the
// renderer clock, 1: selectively when g_bUpdateSelected, 2: real time).
// Instant replays rewind the renderer clock (m_fClock) and drive the
// instant-replay manager; the effects and glow managers pause while a
// replay plays.
//
// Start-up (Init), frame (Update), reset (ResetSystems) and release keep
// one fixed order each (docs/gfx-renderer.md). Release is safe after an Init
// that failed at any step, and a second time.
//
// Not here yet: the hardware cursor and screenshots.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Gfx/Renderer.h"
#include "Sdk/3d/VideoMode.h"
#include "Sdk/Input/InputCommand.h"
#include "engine3d/main/PrRefObject.h"

class PrCamera;
class PrNode;
class PrScreenSpaceCamera;
class PrPixelData;
class PrTexture;

namespace Sdk {
class CDataTree;
class CFileSystem;
class CGuiSystem;
class CLog;
namespace Gb {
class C3DRenderer;
}
} // namespace Sdk

namespace Gfx {
class CArrowController;
}

namespace KR {

class C3DHelpersManager;
class C3DRenderer;
class CActor;
class CActorBall;
class CActorCharacter;
class CAnimManager;
class CFXManager;
class CCellDisplay;
class CGlowManager;
class CInstantReplayManager;
class IReplayParticipant;
class CMeteoManager;
class CCompositingManager;
namespace Win32 {
class C3DSceneGUIManager;
}
// The display mode the renderer starts in (the user options' own record).
class C3DVideoMode;

// Level-of-detail switch of the characters (off: every character at level 0).
extern bool g_bLODEnabled;
// Update roots of mode 1 are updated selectively.
extern bool g_bUpdateSelected;

// A scene node updated before every frame, with its clock (see above).
struct UpdateRoot {
    PrPointer<PrNode> m_spNode;
    int32_t m_iMode = 0;
};

// Picking radii in metres: a character at speed 0 and at speed 5, the ball
// landed (A) and in flight (B).
struct PickTuning {
    float m_fCharacterRadiusSlow = 1.5f;
    float m_fCharacterRadiusFast = 3.0f;
    float m_fBallRadiusA = 1.5f;
    float m_fBallRadiusB = 3.0f;
};

class CRenderer : public Gfx::CRenderer {
    SDK_DECLARE_CLASS(CRenderer)
public:
    // The source name of the renderer's log lines.
    static constexpr const char* kLogSource = "game/Gfx/Renderer";
    // The Lua functions the renderer registers.
    static const char* const kScriptFunctions[14];
    // The developer commands it connects, in order.
    static const char* const kDebugCommands[8];

    CRenderer();
    ~CRenderer() override;

    // False (with a log line) for a null node, or when the options, the 3-D
    // device or the graphics renderer cannot be set up. The video mode may
    // be null: the window's size is used (1024 x 768 without one).
    using Gfx::CRenderer::Init;
    virtual bool Init(const Sdk::CDataTree* node, Sdk::CFileSystem* dataFileSystem,
                      Sdk::CFileSystem* userFileSystem, C3DVideoMode* videoMode, void* window, Sdk::CLog* log,
                      Sdk::CGuiSystem* guiSystem, int32_t windowWidth = 0, int32_t windowHeight = 0);
    void Release() override;
    // The frame (frameTime: whole milliseconds). False only when drawing the
    // scenes fails; a nested call returns true at once.
    virtual bool Update(float frameTime);

    // ---- lifecycle
    bool Update(const uint32_t* frameMs);
    // Registered nodes by their other names: false when the node is
    // registered already; true when a registered node was removed.
    bool AddUpdatedNode(PrNode* node, int32_t kind) { return AddUpdateRoot(node, kind); }
    bool RemoveUpdatedNode(PrNode* node) { return RemoveUpdateRoot(node); }
    // Re-creates what holds match data (arrow model, shadow quads, 3-D
    // helpers with their two models, replays, effects, object loader) inside
    // the log block "Reset rendering systems"; the GUI 3-D scenes too when
    // asked. Nothing while resets are disabled.
    void ResetSystems(bool resetGuiScenes);
    void SetResetEnabled(bool on) { m_bResetEnabled = on; }
    bool IsResetEnabled() const { return m_bResetEnabled; }
    // Decided once by Init: "InstantReplay/AllowInstantReplay" (else the
    // game variable "VersionInstantReplay"), not "TestSuiteNoInstantReplay",
    // and the user option "InstantReplays/Enable".
    bool IsInstantReplayAllowed() const { return m_bReplayAllowed; }
    // The kick-off arrow shows in the frames that ask for it (one request
    // per frame keeps it shown); the count is cleared by every frame.
    void ShowArrow() { ++m_iArrowShowCount; }
    int32_t GetArrowShowCount() const { return m_iArrowShowCount; }
    Gfx::CArrowController* GetArrowController() const { return m_pArrow.get(); }
    PrNode* GetArrowNode() const;
    C3DHelpersManager* Get3DHelpersManager() const { return m_p3DHelpers.get(); }
    PrScreenSpaceCamera* GetScreenSpaceCamera() const;
    // The game variable "DebugLines", read by Init.
    bool IsDebugLinesOn() const { return m_bDebugLines; }
    // The user's logos and skin cache (RendererUserData.cpp): "Processing
    // user-data" with the logos, then the skins.
    void ProcessUserData();
    void ProcessLogos();
    void ProcessSkins();

    // Overrides of the graphics renderer.
    void DrawDebugLine(const PrPoint3& from, const PrPoint3& to, const PrColor& colour) override;
    PrNode* GetSceneRoot() override { return m_spSceneRoot; }
    void OnDeviceReset(bool beforeReset) override;
    bool RenderOverlays(Gfx::Win32::SceneEntry* entry) override;
    void RestoreDeviceObjects() override;
    bool InvalidateDeviceObjects() override;
    bool OnWindowMessage(void* window, uint32_t message) override;
    bool OnLoadProgress() override;
    bool OnSceneNodeHook(PrAVObject* node, uint32_t a, uint32_t b) override;
    bool OnPostScene() override { return true; }

    // ---- scene list
    // A new entry (present, with the graphics renderer's engine renderer):
    // the head when atFront, else after the last; the first entry of an
    // empty list is also the main entry. glow: six values or null (none).
    Gfx::Win32::SceneEntry* AddScene(PrNode* root, PrCamera* camera, PrDX9RenderTarget* target,
                                     uint32_t disabledSteps, bool atFront, const float background[3] = nullptr,
                                     bool ownBackground = false, const float glow[6] = nullptr);
    // Unlinks and frees the entry (the head and main entry move to the next
    // and the head respectively).
    void RemoveScene(Gfx::Win32::SceneEntry* entry);
    Gfx::Win32::SceneEntry* GetSceneHead() const { return m_pSceneHead; }
    size_t GetSceneCount() const;

    // ---- update roots
    // Null: true, nothing registered.
    bool AddUpdateRoot(PrNode* node, int32_t mode);
    // False when the node is listed already (its mode stays).
    bool InsertUpdateRoot(PrNode* node, int32_t mode);
    bool RemoveUpdateRoot(PrNode* node);
    const std::vector<UpdateRoot>& GetUpdateRoots() const { return m_kUpdateRoots; }
    // Updates every root on its clock: mode 0 at the renderer clock (or the
    // given time), 1 the same, selectively while g_bUpdateSelected, 2 at
    // the real-time clock; other modes are skipped.
    void UpdateRoots();
    void UpdateRoots(float clock);

    // ---- effects, glow, instant replays
    CFXManager* GetFXManager() const { return m_pFXManager.get(); }
    CAnimManager* GetAnimManager() const { return m_pAnimManager.get(); }
    CGlowManager* GetGlowManager() const { return m_pGlowManager.get(); }
    // The pitch cell overlay (null before Init); hidden and not updated
    // while an instant replay plays.
    CCellDisplay* GetCellDisplay() const { return m_pCellDisplay.get(); }
    CInstantReplayManager* GetInstantReplayManager() const { return m_pInstantReplay.get(); }
    // Re-creates the effects manager from "Renderer/FX", keeping its roots'
    // places in the scene and in the update roots.
    void ResetFXManager(int32_t argument);
    // Creates the replay manager (Init does when instant replays are
    // allowed); true when one exists afterwards.
    bool CreateInstantReplayManager();
    void StartInstantReplay(float seconds);
    void StopInstantReplay();
    // The previous recording flag; false without a replay manager.
    bool EnableInstantReplayRecording(bool on);
    bool SetInstantReplayRecording(bool on) { return EnableInstantReplayRecording(on); }
    bool IsReplayPlaying() const;
    // Drops every participant's recording.
    void ClearInstantReplay();
    float GetClock() const { return m_fClock; }
    void SetClock(float clock) { m_fClock = clock; }
    float GetRealTimeClock() const { return m_fRealClock; }
    float GetReplayReturnTime() const { return m_fReplayReturnTime; }
    // The frame time scaled by the game's five time factors, in whole ms.
    static uint32_t ScaleFrameTime(float frameTimeMs);

    // ---- weather, compositing and GUI 3-D scenes (RendererFX.cpp)
    CMeteoManager* GetMeteoManager() const { return m_pMeteoManager.get(); }
    CCompositingManager* GetCompositingManager() const { return m_pCompositingManager.get(); }
    Win32::C3DSceneGUIManager* GetGuiSceneManager() const { return m_pGuiSceneManager.get(); }
    // Whether fog changes of the weather also tint the background.
    bool IsFogAffectingBackground() const { return m_bFogAffectsBackground; }
    // The weather: made and loaded from the child "Meteo" of the node (the
    // load's result is ignored); its root goes below the scene root and into
    // the update roots (mode 0). False only when it cannot be made.
    bool InitMeteoManager(const Sdk::CDataTree* node);
    // Its root out of the update roots and the scene, cleared and deleted.
    void ReleaseMeteoManager();
    void UpdateMeteoManager(uint32_t frameMs);
    // The compositing manager (the desktop platform only): made and
    // initialised, none when its Init fails.
    void InitCompositingManager();
    // Logs "Reset Compositing Manager", then released and initialised
    // again (deleted when that fails); nothing without one.
    void ResetCompositingManager();
    void ReleaseCompositingManager();
    // The GUI 3-D scene manager: made and initialised (logs the block
    // "GUI Scenes preloading").
    void InitGuiSceneManager();
    // Released and initialised again ("RendererReset3DSceneGuiManager").
    void ResetGuiSceneManager();
    // Every GUI 3-D scene removed ("RendererRemoveGuiScenes").
    void RemoveGuiScenes();
    void ReleaseGuiSceneManager();
    // The frame's GUI scenes: at most one pending scene built, then the
    // figures' animations.
    void UpdateGuiScenes(uint32_t frameMs);

    // ---- picking
    // The scene side of an actor: its model's root node (the ball's: its
    // thrown object's node), for the ball whether its flight has landed, and
    // its cell marker (a node whose integer extra data holds the cell the
    // model stands in; null: none). Scene objects register it when their
    // model is loaded and remove it before unloading.
    struct ActorScene {
        PrNode* m_pNode = nullptr;
        std::function<bool()> m_fnIsLanded;
        PrNode* m_pCellMarker = nullptr;
    };
    void SetActorScene(const CActor* actor, const ActorScene& scene);
    void RemoveActorScene(const CActor* actor);
    const ActorScene* GetActorScene(const CActor* actor) const;
    // The ray through a window point (truncated to whole pixels) of the
    // current camera, in scene centimetres; false without a camera.
    bool ScreenPointToRay(const float point[2], PrPoint3& origin, PrPoint3& direction);
    // The character or ball under the ray (centre nearest to the line, in
    // front of the camera); tuning may be null (the engine bounds are used).
    CActor* PickActor(const PickTuning* tuning, const PrPoint3& origin, const PrPoint3& direction);
    static const PickTuning* GetDefaultPickTuning();
    // The match's picking sizes (character and ball minimum and maximum);
    // they stay until set again.
    static void SetDefaultPickTuning(const PickTuning& tuning);
    static float GetPickRadius(const PickTuning& tuning, const CActorCharacter& character);
    float GetBallPickRadius(const PickTuning& tuning, const CActorBall& ball) const;
    bool IsCharacterInPlace(const CActorCharacter* character) const;
    bool IsBallInPlace(const CActorBall* ball) const;
    // Values 0, 1 and 2 of a node's integer extra data (0 beyond its size or
    // without one).
    static void GetObjectCellCoords(const PrNode* node, int32_t coords[3]);
    // The camera the main scene shows (the view's camera).
    void SetCamera(PrCamera* camera);

    // Developer commands (connected by Init when the game has an input
    // manager; always true).
    bool RegisterDebugCommands();
    bool RegisterConsoleCommands() { return RegisterDebugCommands(); }
    void UnregisterDebugCommands();
    // Shaders of every scene unloaded, the device objects invalidated and
    // restored, the shaders loaded again.
    void ReloadShaders();

    // Hooks into the graphics library and the engine.
    static void OnGfxLogFormat(const char* format, va_list args);
    static int OnGfxLog(const char* text);
    static PrPointer<PrPixelData> OnTextureLoadFailure(PrTexture* texture, uint32_t code);

    // Accessors.
    PrDX9Renderer* GetEngineRenderer() const;
    PrCamera* GetCamera() const { return m_spCamera; }
    void SetGrassVisible(bool visible);
    bool IsGrassVisible() const;
    void RemoveGrass();
    void SetGrassNode(PrNode* node);
    bool IsGlowStepOn() const { return m_bGlowStep; }
    bool IsUpdateOn() const { return m_bUpdate; }
    bool IsAnimUpdateOn() const { return m_bAnimUpdate; }
    // The game variable "AnimUpdate" as read at construction; off: no character animates.
    void SetAnimUpdate(bool on) { m_bAnimUpdate = on; }
    Gfx::Win32::SceneEntry* GetMainScene() { return m_pMainScene; }
    // The render switch: while off, the frame updates everything but draws
    // no scene (the match's fast-forward runs the game unseen).
    void SetRenderEnabled(bool on) { m_bRenderEnabled = on; }
    bool IsRenderEnabled() const { return m_bRenderEnabled; }

    // Cursors: the names in the "Cursors" folder that are cursors (not
    // animation frames "<name>_dddd"), each with ".tga".
    static std::vector<std::string> ListCursorFiles(const std::string& folder);
    bool LoadCursors();
    bool LoadCursor(const std::string& name);
    bool SetCursor(const std::string& name, int32_t layer);

    // The device layer's fog switch (off: the fog stays off).
    virtual void SetFogEnabled(bool enabled);
    bool IsFogEnabled() const { return m_bFog; }
    // The process-wide switch that makes the device start on the
    // performance-overlay adapter (no such adapter here; kept for the callers).
    static void SetNvPerfHud(bool enabled) { EnablePerfHUD(enabled); }
    static bool IsNvPerfHud() { return IsPerfHUDEnabled(); }

    // The 3-D renderer (null before Init).
    Sdk::Gb::C3DRenderer* Get3DRenderer() const;
    C3DRenderer* GetGame3DRenderer() const { return m_p3DRenderer.get(); }
    void SetGuiSystem(Sdk::CGuiSystem* guiSystem) { m_pGuiSystem = guiSystem; }
    Sdk::CGuiSystem* GetGuiSystem() const { return m_pGuiSystem; }

    bool IsInitialized() const { return m_bInitialized; }
    Sdk::CFileSystem* GetDataFileSystem() const { return m_pDataFileSystem; }
    bool IsNullDevice() const;
    uint64_t GetFrameCount() const { return m_uFrameCount; }

    // The renderer the script functions act on (the last one made).
    static CRenderer* GetCurrent();

    // "No replay pending" of the return time.
    static constexpr float kNoReplayPending = 3.4028235e38f;

private:
    // ---- lifecycle steps
    // The glow and post settings of "3d/Gui/Gui.xml" ("Renderer": "Fog", "Glow").
    void LoadGuiSettings();
    // The kick-off arrow ("Could not create arrow!" when its model fails).
    void CreateArrow();
    // The 3-D helpers and their two models; none when either model fails.
    void Create3DHelpers();
    void DecideInstantReplay(const Sdk::CDataTree* node);
    // Removes the null child slots of the scene root and of its child nodes.
    void CompactSceneRoot();
    struct SWindowLink;
    bool InitFXManager(const Sdk::CDataTree* node);
    void ReleaseFXManager();
    void UpdateFXManager(uint32_t dtMs);
    // The replay participants of one group (see CInstantReplayManager).
    void CollectReplayParticipants(int group, std::vector<IReplayParticipant*>& out);
    void RegisterScriptFunctions();
    // Command handlers.
    void OnToggleShadowComputation(const Sdk::InputCommandEvent&);
    void OnToggleLightPOV(const Sdk::InputCommandEvent&);
    void OnReloadShaders(const Sdk::InputCommandEvent&);
    void OnToggleRendering(const Sdk::InputCommandEvent&);
    void OnToggleUpdate(const Sdk::InputCommandEvent&);
    void OnToggleAnimUpdate(const Sdk::InputCommandEvent&);
    void OnToggleDrawPrimitive(const Sdk::InputCommandEvent&);
    void OnToggleGlow(const Sdk::InputCommandEvent&);

    // Weather, compositing and GUI 3-D scenes (deleted in RendererFX.cpp).
    struct SceneServiceDeleter {
        void operator()(CMeteoManager* manager) const;
        void operator()(CCompositingManager* manager) const;
        void operator()(Win32::C3DSceneGUIManager* manager) const;
    };
    std::unique_ptr<CMeteoManager, SceneServiceDeleter> m_pMeteoManager;
    std::unique_ptr<CCompositingManager, SceneServiceDeleter> m_pCompositingManager;
    std::unique_ptr<Win32::C3DSceneGUIManager, SceneServiceDeleter> m_pGuiSceneManager;

    // The mode the 3-D device runs in (the kit keeps a pointer to it).
    Sdk::C3DVideoMode m_kVideoMode;
    std::unique_ptr<C3DRenderer> m_p3DRenderer;
    PrPointer<PrNode> m_spSceneRoot;
    PrPointer<PrCamera> m_spCamera;
    Gfx::Win32::SceneEntry* m_pSceneHead = nullptr;
    Gfx::Win32::SceneEntry* m_pMainScene = nullptr;
    std::vector<UpdateRoot> m_kUpdateRoots;
    std::unique_ptr<CAnimManager> m_pAnimManager;
    std::unique_ptr<IReplayParticipant> m_pAnimReplayParticipant;
    std::unique_ptr<CFXManager> m_pFXManager;
    std::unique_ptr<CGlowManager> m_pGlowManager;
    std::unique_ptr<CCellDisplay> m_pCellDisplay;
    std::unique_ptr<CInstantReplayManager> m_pInstantReplay;
    // The replay participants of the effect spawners.
    std::vector<std::unique_ptr<IReplayParticipant>> m_kFXReplayParticipants;
    const Sdk::CDataTree* m_pConfig = nullptr;
    // Init's node, kept (the effects manager is reset from its "FX").
    std::unique_ptr<Sdk::CDataTree> m_spConfigCopy;
    std::unique_ptr<Gfx::CArrowController> m_pArrow;
    int32_t m_iArrowShowCount = 0;
    std::unique_ptr<C3DHelpersManager> m_p3DHelpers;
    PrPointer<PrCamera> m_spScreenSpaceCamera;
    std::unique_ptr<SWindowLink> m_pWindowLink;
    bool m_bResetEnabled = true;
    bool m_bReplayAllowed = false;
    bool m_bDebugLines = false;
    std::map<const CActor*, ActorScene> m_kActorScenes;
    float m_fClock = 0.0f;
    float m_fRealClock = 0.0f;
    float m_fReplayReturnTime = kNoReplayPending;
    bool m_bReplayPlaying = false;
    PrNode* m_pGrass = nullptr;  // one reference held
    Sdk::CGuiSystem* m_pGuiSystem = nullptr;
    Sdk::CFileSystem* m_pDataFileSystem = nullptr;
    Sdk::CLog* m_pLog = nullptr;
    std::vector<std::pair<std::string, Sdk::InputCommandSlot*>> m_kCommandSlots;
    bool m_bGlowStep = true;
    bool m_bUpdate = true;
    bool m_bAnimUpdate = true;
    bool m_bRenderFlag = false;
    bool m_bFog = true;
    bool m_bInitialized = false;
    bool m_bInUpdate = false;
    bool m_bRenderEnabled = true;
    uint64_t m_uFrameCount = 0;
};

} // namespace KR
