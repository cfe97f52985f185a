#pragma once
// Gfx::CRenderer: the graphics renderer's frame layer over the device layer
// (Gfx/Win32/Renderer.h). It adds the switch that turns frame drawing on and
// off, the clear colour, one global fog with timed transitions (driven into
// the global shader constants "FogColor" and "FogDistance" and into the
// camera's far plane while a frame is drawn), the glow parameters of the
// frame renderer's glow step and the hooks that draw overlays after the
// scene. The game's KR::CRenderer derives from it.
// It also owns the graphics library's object loader (Gfx/ObjectLoader.h),
// which graphics objects load through, and registers loaded objects.

#include <cstdint>

#include "Gfx/Win32/Renderer.h"
#include "engine3d/main/PrRefObject.h"

class PrFogProperty;
class PrNode;

namespace Sdk {
class CFileSystem;
}

namespace Gfx {

class CObject;
class CObjectLoader;

// One fog as the frame layer applies it.
struct FogSettings {
    bool m_bActivated = false;
    // Fraction of the view depth covered by fog, counted from the far plane
    // (1.0: fog starts at the near plane).
    float m_fDepth = 0.0f;
    // Fraction of the camera's near-to-far range used as the far plane while
    // fog is on (1.0: unchanged).
    float m_fFar = 1.0f;
    float m_afColor[3] = {0.0f, 0.0f, 0.0f};
};

// An optional module the renderer owns and releases (none is made here).
class IRendererExtension {
public:
    virtual ~IRendererExtension() = default;
    virtual void Release() = 0;
};

class CRenderer : public Win32::CRenderer {
    SDK_DECLARE_CLASS(CRenderer)
public:
    CRenderer();
    ~CRenderer() override;

    // Overrides of the device layer.
    bool InitOptions(const Sdk::CDataTree* node) override;
    void Release() override;
    bool RenderViews(Win32::SceneEntry* entry) override;
    void AttachScene(PrAVObject* scene) override;
    void DetachScene(PrAVObject* scene) override;
    // ApplyFogConfig with the node's child "Fog".
    bool InitFog(const Sdk::CDataTree* node) override;
    void Shutdown() override;
    bool RenderEmptyFrame(Win32::SceneEntry* entry) override;
    bool RenderOverlays(Win32::SceneEntry* entry) override;
    void RestoreDeviceObjects() override;
    bool InvalidateDeviceObjects() override;

    // Frame layer.
    virtual void SetFrameEnabled(bool enabled) { m_bFrameEnabled = enabled; }
    virtual bool IsFrameEnabled() const { return m_bFrameEnabled; }
    // Clear colour = the colour; alpha 0 with glow on, else 1. With alsoFog
    // and a fog property, the fog takes the colour too.
    virtual void SetClearColor(const PrColor& colour, bool alsoFog);
    // Match-load progress (the game renderer answers it).
    virtual bool OnLoadProgress() { return false; }
    // Per-node hook of scene preparation (the game renderer answers it).
    virtual bool OnSceneNodeHook(PrAVObject* node, uint32_t a, uint32_t b);
    virtual void ReleaseExtension();
    virtual bool HasExtension() const { return m_pExtension != nullptr; }
    // Reads "Activated", "Color", "Depth", "Far", "AffectBackground" (a null
    // node gives the defaults), creates the fog property "GlobalFog" and
    // applies the fog at once. True.
    virtual bool ApplyFogConfig(const Sdk::CDataTree* node);
    // After the scene of a frame (the game renderer answers it).
    virtual bool OnPostScene() { return true; }
    virtual void AttachFog(PrAVObject* node);
    virtual void DetachFog(PrAVObject* node);

    // Fog: a transition of `seconds` (0 or less: at once) from the current fog.
    void SetFog(const FogSettings& settings, bool affectsBackground, float seconds);
    // The fog now applied (nothing without a fog property or out).
    void GetFog(FogSettings* out) const;
    // A per-scene fog node over the present fog (far defaults to 1.0).
    void ApplyFogNode(const Sdk::CDataTree* node, bool affectsBackground);
    void UpdateFog(int32_t frameMs);
    PrFogProperty* GetFogProperty() const { return m_pFog; }
    const FogSettings& GetCurrentFog() const { return m_kFogCurrent; }
    float GetFogFarScale() const { return m_fFogFarScale; }

    // The glow step's threshold (4 floats), width and strength; false
    // without a toolkit or glow step. Outputs may be null.
    bool SetGlowParameters(const float threshold[4], float width, float strength);
    bool GetGlowParameters(float* threshold, float* width, float* strength) const;
    Win32::CDX9RenderTargetMgr* GetRenderTargetManager() const { return GetToolkitTargets(); }

    // Graphics objects: AttachScene / DetachScene with the object's root
    // (nothing for null).
    virtual void AttachObject(CObject* object);
    virtual void DetachObject(CObject* object);
    // Replaces the object loader by a new one (copy mode 1); its Init's result.
    bool CreateObjectLoader(const Sdk::CFileSystem* fileSystem);
    void ReleaseObjectLoader();
    // Release, then Init with copy mode 1.
    void ResetObjectLoader();
    CObjectLoader* GetObjectLoader() const { return m_pObjectLoader; }

    void SetExtension(IRendererExtension* extension);
    // With a held node: DetachScene, drop the reference, null the pointer.
    void DetachAndRelease(PrNode*& node);

    const float* GetClearColor() const { return m_afClearColor; }
    bool IsRendering() const { return m_bRendering; }
    void SetRendering(bool on) { m_bRendering = on; }
    bool IsGuiEnabled() const { return m_bGuiEnabled; }
    void SetGuiEnabled(bool on) { m_bGuiEnabled = on; }
    void SetEmptyFrame(bool on) { m_bEmptyFrame = on; }

    // Names other callers know these operations by.
    using Win32::CRenderer::Init;
    bool Init(const Sdk::CDataTree* node) { return InitOptions(node); }
    bool InitDevice(const Sdk::CDataTree* node, PrRenderer* renderer) { return Win32::CRenderer::Init(node, renderer); }
    void ReleaseDevice() { Shutdown(); }
    bool LoadFogSettings(const Sdk::CDataTree* node) { return ApplyFogConfig(node); }
    void UpdateFogTransition(int32_t frameMs) { UpdateFog(frameMs); }
    bool SetPostGlowParameters(const float threshold[4], float width, float strength) {
        return SetGlowParameters(threshold, width, strength);
    }
    bool GetPostGlowParameters(float* threshold, float* width, float* strength) const {
        return GetGlowParameters(threshold, width, strength);
    }
    PrNode* GetScene() { return GetSceneRoot(); }

protected:
    // Writes the current fog into the fog property and the clear colour.
    void ApplyCurrentFog();

    bool m_bRendering = false;
    bool m_bGuiEnabled = false;
    bool m_bEmptyFrame = false;
    IRendererExtension* m_pExtension = nullptr;  // owned
    CObjectLoader* m_pObjectLoader = nullptr;    // owned
    float m_fFogFarScale = 1.0f;
    bool m_bFogAffectsBackground = true;
    float m_fFogElapsed = 0.0f;
    float m_fFogDuration = 0.0f;
    FogSettings m_kFogFrom;
    FogSettings m_kFogTarget;
    FogSettings m_kFogCurrent;
    bool m_bFrameEnabled = false;
    float m_afClearColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    PrFogProperty* m_pFog = nullptr;  // one reference held
};

} // namespace Gfx
