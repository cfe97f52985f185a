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
// Not here yet (the game renderer's managers): the scene list beyond the
// main scene and its update roots, the effects, glow, weather, animation,
// compositing and instant-replay managers, the GUI 3-D scenes, the arrow,
// the hardware cursor and screenshots. The script functions and commands
// that drive them do nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Gfx/Renderer.h"
#include "Sdk/3d/VideoMode.h"
#include "Sdk/Input/InputCommand.h"
#include "engine3d/main/PrRefObject.h"

class PrCamera;
class PrNode;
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

namespace KR {

class C3DRenderer;
class CAnimManager;
// The display mode the renderer starts in (the user options' own record).
class C3DVideoMode;

// Level-of-detail switch of the characters (off: every character at level 0).
extern bool g_bLODEnabled;
// Update roots of mode 1 are updated selectively.
extern bool g_bUpdateSelected;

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
    // The frame: fog, then the scenes. False stops the frame loop (never here).
    virtual bool Update(float frameTime);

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
    Gfx::Win32::SceneEntry* GetMainScene() { return m_bInitialized ? &m_kMainEntry : nullptr; }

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

    // The animation manager (made and started by Init; null before).
    CAnimManager* GetAnimManager() const { return m_pAnimManager.get(); }

    bool IsInitialized() const { return m_bInitialized; }
    bool IsNullDevice() const;
    uint64_t GetFrameCount() const { return m_uFrameCount; }

    // The renderer the script functions act on (the last one made).
    static CRenderer* GetCurrent();

private:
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

    // The mode the 3-D device runs in (the kit keeps a pointer to it).
    Sdk::C3DVideoMode m_kVideoMode;
    std::unique_ptr<C3DRenderer> m_p3DRenderer;
    std::unique_ptr<CAnimManager> m_pAnimManager;
    PrPointer<PrNode> m_spSceneRoot;
    PrPointer<PrCamera> m_spCamera;
    Gfx::Win32::SceneEntry m_kMainEntry;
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
    uint64_t m_uFrameCount = 0;
};

} // namespace KR
