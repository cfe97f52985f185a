#pragma once
// Gfx::Win32::CRenderer: the lowest layer of the game's renderer. It binds the
// graphics library to one engine renderer of the Direct3D 9 kind: it reads
// the renderer options, chooses the shader model the device can run, loads
// the effect shader library, creates the application toolkit that owns the
// frame renderer, puts the DDS mip-level reader in front of the image
// converter, draws a chain of scene entries, forwards device loss and reset,
// and turns named game values into global shader constants.
//
// Gfx::CRenderer (Gfx/Renderer.h) derives from it and adds frames, fog and
// glow; the game's KR::CRenderer derives from that.
//
// Failures are answered by false, without a message. A missing collaborator
// (toolkit, DDS reader) makes the operations that need it do nothing.
//
// The hardware mouse cursor (CHardwareMouse) is made at the end of Init and
// deleted by Release; without it the window shows the system cursor.
//
// Not here yet: the grass generator.

#include <cstdint>
#include <memory>
#include <string>

#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Common/NonCopyable.h"
#include "engine3d/main/PrMath.h"

class PrAVObject;
class PrCamera;
class PrDX9Renderer;
class PrDX9RenderTarget;
class PrNode;
class PrRenderer;
class KRAppToolkit;

namespace Sdk {
class CAny;
class CDataTree;
namespace MT {
class CMutex;
}
} // namespace Sdk

namespace Gfx::Win32 {

class CDX9RenderTargetMgr;
class CHardwareMouse;
class PrDDSMipMapReader;

// One scene drawn into one target in one frame. The game renderer keeps them
// in its scene list; RenderViews draws from the given entry along `next`.
struct SceneEntry {
    SceneEntry* m_pPrevious = nullptr;
    SceneEntry* m_pNext = nullptr;
    PrNode* m_pRoot = nullptr;
    PrCamera* m_pCamera = nullptr;
    // Background colour, clear and end-of-frame steps.
    PrRenderer* m_pRenderer = nullptr;
    // Render-step bits switched off while this entry is drawn.
    uint32_t m_uiDisabledSteps = 0;
    // The target group made current (null: the back buffer).
    PrDX9RenderTarget* m_pRenderTarget = nullptr;
    // The engine renderer presents the frame after this entry.
    bool m_bPresent = false;
    float m_afBackground[3] = {0.0f, 0.0f, 0.0f};
    // True: the entry's colour; false: the engine renderer's current one.
    bool m_bOwnBackground = false;
    // Glow threshold (red, green, blue, alpha), width, strength; all zero: none.
    float m_afGlow[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
};

class CRenderer : public Sdk::CNonCopyable {
    SDK_DECLARE_ROOT_CLASS(CRenderer)
public:
    // Shader levels: 0 (1.1), 1 (2.0), 2 (3.0); -1 when none fits.
    static constexpr int32_t kMaxShaderLevel = 2;
    // The render-step bit of the glow (post-process) step.
    static constexpr uint32_t kGlowStepBit = 0x800;
    // Where the effect files and the shader programs live.
    static constexpr const char* kShaderFolder = "Data/3d/Shaders";
    static constexpr const char* kShaderProgramFolder = "Data/3d/Shaders/Data/DX9";

    CRenderer() = default;
    virtual ~CRenderer();

    // The renderer options: "Glow", "Grass", "Anisotropy", "Shadows",
    // "ShadowMapSize", "LightIndexing". False for a null node.
    virtual bool InitOptions(const Sdk::CDataTree* node);
    virtual void Release();
    // Chooses the shader model, creates the engine's shader toolkit and
    // loads the effect library.
    virtual bool InitShaderSystem(const Sdk::CDataTree* node, PrRenderer* renderer);
    virtual void ReleaseShaderSystem();
    // Draws the chain of entries under the render mutex; always true.
    virtual bool RenderViews(SceneEntry* entry);
    virtual void DrawDebugLine(const PrPoint3& from, const PrPoint3& to, const PrColor& colour);
    virtual PrNode* GetSceneRoot() { return nullptr; }
    virtual void AttachScene(PrAVObject* scene);
    virtual void DetachScene(PrAVObject* scene);
    virtual bool InitFog(const Sdk::CDataTree* node);
    // Binds the engine renderer (of the Direct3D 9 kind only), the DDS
    // reader, the shader system and the toolkit. A failure leaves what was
    // made for Shutdown.
    virtual bool Init(const Sdk::CDataTree* node, PrRenderer* renderer);
    virtual void Shutdown();
    // True before a reset drops device objects, false after it re-creates them.
    virtual void OnDeviceReset(bool beforeReset);
    // Called after the clear colour changed (Gfx::CRenderer; the 3-D renderer
    // calls it once a lost device is back).
    virtual void OnClearColorChanged() {}
    virtual bool RenderEmptyFrame(SceneEntry* entry);
    virtual bool RenderOverlays(SceneEntry* entry);
    virtual void RestoreDeviceObjects();
    virtual bool InvalidateDeviceObjects();
    // Anisotropy level into bits 2-3 of the public effect flag word, then bit 4.
    virtual void ApplyAnisotropy(SceneEntry* entry);
    // "SHADER_<name>" (any case) sets the global shader constant <name>.
    virtual void SetShaderVariable(const std::string& name, const Sdk::CAny& value);
    // The set-cursor message (0x20) is handled while a hardware cursor is
    // in use; false leaves the message to the window.
    virtual bool OnWindowMessage(void* window, uint32_t message);
    virtual bool SelectShaderModel(const Sdk::CDataTree* node, PrDX9Renderer* renderer);

    bool LoadShaderLibrary(PrDX9Renderer* renderer);
    // The folder the "Data/..." folders lie in (empty: "Data" below the
    // working folder); the game gives its data file system's root.
    void SetDataFolder(const std::string& folder) { m_kDataFolder = folder; }
    // "Data/3d/Shaders" and "Data/3d/Shaders/Data/DX9" below the data folder.
    std::string GetShaderFolder() const;
    std::string GetShaderProgramFolder() const;
    void SetTextureSkipLevels(int32_t levels);
    int32_t GetTextureSkipLevels() const;
    void ShowHardwareCursor(bool show);
    // Stores the level of an "Anisotropy" value.
    void SetAnisotropy(uint32_t value);
    // The level of an "Anisotropy" value: floor(log2), 0 for 0 and 1, at most 3.
    static uint32_t AnisotropyLevel(uint32_t value);
    // Start the device on the performance-overlay adapter (set from the
    // command line before the device exists; no such adapter here).
    static void EnablePerfHUD(bool enable);
    static bool IsPerfHUDEnabled();
    // The process-wide render mutex (re-entrant): frames, scene attach and detach.
    static Sdk::MT::CMutex& GetRenderMutex();

    // Options and state.
    bool IsGlowEnabled() const { return m_bGlow; }
    bool IsGrassEnabled() const { return m_bGrass; }
    int32_t GetShadowLevel() const { return m_iShadows; }
    uint32_t GetShadowMapSize() const { return m_uiShadowMapSize; }
    bool IsLightIndexingEnabled() const { return m_bLightIndexing; }
    uint32_t GetAnisotropyLevel() const { return m_uiAnisotropyLevel; }
    int32_t GetShaderLevel() const { return m_iShaderLevel; }
    uint32_t GetGlowStepBits() const { return m_uiGlowStepBits; }
    PrDX9Renderer* GetRenderer() const { return m_pRenderer; }
    KRAppToolkit* GetToolkit() const { return m_pToolkit; }
    PrDDSMipMapReader* GetDDSReader() const { return m_pDDSReader; }
    // Made by Init, gone after Release (null outside).
    CHardwareMouse* GetHardwareMouse() const { return m_pHardwareMouse.get(); }

    // The frame renderer's active render-step mask (0 without a toolkit).
    uint32_t GetActiveSteps() const;
    void SetActiveSteps(uint32_t mask);

    bool m_bShadowComputation = true;
    bool m_bLightPOV = false;

protected:
    // The toolkit's glow step values (threshold x4, width, strength); false
    // without a toolkit or glow step.
    bool GetGlowStepValues(float out[6]) const;
    bool SetGlowStepValues(const float values[6]);
    CDX9RenderTargetMgr* GetToolkitTargets() const;

    bool m_bGlow = false;
    bool m_bGrass = false;
    int32_t m_iShadows = 0;
    uint32_t m_uiShadowMapSize = 2048;
    bool m_bLightIndexing = false;
    PrDX9Renderer* m_pRenderer = nullptr;  // not owned
    KRAppToolkit* m_pToolkit = nullptr;    // owned
    uint32_t m_uiGlowStepBits = kGlowStepBit;
    PrDDSMipMapReader* m_pDDSReader = nullptr;  // kept by the image converter
    uint32_t m_uiAnisotropyLevel = 0;
    int32_t m_iShaderLevel = 0;
    std::string m_kDataFolder;
    std::unique_ptr<CHardwareMouse> m_pHardwareMouse;

private:
    // Every library and every shader they made leave the shader factory.
    static void DropShaderLibraries();
    // The toolkit seam (RendererToolkit.cpp): creation with the options,
    // destruction, and the calls this layer makes on it.
    bool CreateToolkit();
    void DestroyToolkit();
    void ToolkitAddObject(PrAVObject* object);
    void ToolkitRemoveObject(PrAVObject* object);
    void ToolkitOnDeviceReset(bool beforeReset);
    void ToolkitReleaseShaders();
    void ToolkitRestoreShaders();
    void ToolkitRenderView(PrCamera* camera, PrNode* root);
    void ToolkitAddDebugLine(const PrPoint3& from, const PrPoint3& to, const PrColor& colour);
    // The effect library seam (RendererToolkit.cpp): creates the library from
    // the effect folder and registers it with the shader factory; forgets it.
    bool CreateEffectLibrary(PrDX9Renderer* renderer);
    void ForgetEffectLibrary();
};

} // namespace Gfx::Win32
