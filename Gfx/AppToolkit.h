#pragma once
// The game's renderer toolkit: the one object through which the graphics
// renderer drives the render pipeline. It owns the frame renderer, the
// render-target manager, the shader resource manager, a built-in directional
// light, the scene lights named "MainLight" and a debug-line set; it builds
// the render steps from the renderer settings, registers scene objects,
// publishes each view's global shader constants and renders each view.

#include <cstdint>
#include <memory>
#include <set>

#include "Gfx/DebugLines.h"
#include "Gfx/FrameRenderer.h"
#include "Gfx/ShaderManager.h"
#include "Gfx/Win32/DX9RenderTargetMgr.h"
#include "engine3d/main/PrDynamicEffect.h"

class CRenderStepPost;
class CRenderStepSky;
class PrAVObject;
class PrCamera;
class PrDX9Renderer;

// The settings record given to the toolkit's Init (filled by the graphics
// renderer from its options: glow gives the post-process flag, light indexing
// the advanced flag).
struct CAppToolkitSettings {
    PrDX9Renderer* m_pkRenderer = nullptr;
    uint8_t m_bPostProcess = 0;
    uint8_t m_bGrass = 0;
    int m_iShadowLevel = 0;
    int m_iShadowMapSize = 2048;
    uint8_t m_bAdvanced = 0;
};

class CAppToolkit {
public:
    CAppToolkit() = default;
    virtual ~CAppToolkit() = default;
    CAppToolkit(const CAppToolkit&) = delete;
    CAppToolkit& operator=(const CAppToolkit&) = delete;

    // Stores the renderer; true.
    virtual bool Init(const CAppToolkitSettings& settings);
    virtual void Release() {}
    virtual void AddObject(PrAVObject* object) { (void)object; }
    virtual void RemoveObject(PrAVObject* object) { (void)object; }
    virtual void SetShaderConstants(PrCamera* camera) { (void)camera; }
    virtual void RenderFrame(PrCamera* camera, PrAVObject* scene) { (void)camera; (void)scene; }
    virtual void DisplayFrame() {}
    virtual void OnDeviceReset(bool lost) { (void)lost; }
    virtual void ReleaseShaders() {}
    virtual void RestoreShaders() {}

    PrDX9Renderer* GetRenderer() const { return m_pkRenderer; }

protected:
    PrDX9Renderer* m_pkRenderer = nullptr;
};

class KRAppToolkit : public CAppToolkit {
public:
    KRAppToolkit();
    ~KRAppToolkit() override;

    // Binds the render targets, builds the steps and the debug-line set;
    // false when the renderer is missing.
    bool Init(const CAppToolkitSettings& settings) override;
    void Release() override;
    void AddObject(PrAVObject* object) override;
    void RemoveObject(PrAVObject* object) override;
    void SetShaderConstants(PrCamera* camera) override;
    void RenderFrame(PrCamera* camera, PrAVObject* scene) override;
    void DisplayFrame() override;
    void OnDeviceReset(bool lost) override;
    void ReleaseShaders() override;
    void RestoreShaders() override;

    void AddDebugLine(const PrPoint3& from, const PrPoint3& to, const PrColorA& colour);
    // Wire rings of a sphere: rings along x, y and z in this order, each
    // drawn as segments lines.
    void DrawDebugSphere(const PrPoint3& centre, float radius, const PrColorA& colour, uint32_t segments,
                         uint32_t ringsX, uint32_t ringsY, uint32_t ringsZ);

    // The "MainLight" directional light of an object (itself or the first
    // one depth-first), matched ignoring case, through the parent's name when
    // the light has none.
    static PrDirectionalLight* FindMainLight(PrAVObject* object);

    CFrameRenderer* GetFrameRenderer() const { return m_pkFrameRenderer.get(); }
    Gfx::Win32::CDX9RenderTargetMgr* GetTargets() const { return m_pkTargets.get(); }
    CShaderManager* GetShaders() const { return m_pkShaders.get(); }
    Gfx::CDebugLines* GetDebugLines() const { return m_pkDebugLines.get(); }
    PrDirectionalLight* GetMainLight() const { return m_pkMainLight; }
    PrDirectionalLight* GetDefaultLight() const { return m_spDefaultLight; }
    bool GetPostProcess() const { return m_bPostProcess != 0; }
    bool GetGrass() const { return m_bGrass != 0; }
    int GetShadowLevel() const { return m_iShadowLevel; }
    int GetShadowMapSize() const { return m_iShadowMapSize; }
    bool GetAdvanced() const { return m_bAdvanced != 0; }
    int GetVendorMode() const { return m_iVendorMode; }
    float GetWarpFactor() const { return m_fWarpFactor; }
    bool GetWarp() const { return m_bWarp != 0; }
    CRenderStepPost* GetPostStep() const { return m_pkPostStep; }
    IRenderStep* GetShadowStep() const { return m_pkShadowStep; }
    IRenderStep* GetLightIndexingStep() const { return m_pkLightIndexingStep; }
    IRenderStep* GetShapeStep() const { return m_pkShapeStep; }
    CRenderStepSky* GetSkyStep() const { return m_pkSkyStep; }

private:
    bool BuildSteps(bool advanced);
    // Gives the spherical-harmonics lighting of every geometry under the
    // object the light (none clears it).
    static void AssignLight(PrAVObject* object, PrDirectionalLight* light);

    PrDirectionalLight* m_pkMainLight = nullptr;
    PrPointer<PrDirectionalLight> m_spDefaultLight;
    std::unique_ptr<CFrameRenderer> m_pkFrameRenderer;
    int m_iVendorMode = 0;
    PrDX9Renderer* m_pkEngineRenderer = nullptr;
    float m_fWarpFactor = 10.0f;
    uint8_t m_bWarp = 1;
    std::unique_ptr<Gfx::Win32::CDX9RenderTargetMgr> m_pkTargets;
    PrDX9Renderer* m_pkSettingsRenderer = nullptr;
    uint8_t m_bPostProcess = 0;
    uint8_t m_bGrass = 0;
    int m_iShadowLevel = 0;
    int m_iShadowMapSize = 0;
    uint8_t m_bAdvanced = 0;
    std::unique_ptr<Gfx::CDebugLines> m_pkDebugLines;
    std::unique_ptr<CShaderManager> m_pkShaders;
    CRenderStepPost* m_pkPostStep = nullptr;
    IRenderStep* m_pkShadowStep = nullptr;
    IRenderStep* m_pkLightIndexingStep = nullptr;
    IRenderStep* m_pkShapeStep = nullptr;
    CRenderStepSky* m_pkSkyStep = nullptr;
    std::set<PrDirectionalLight*> m_kLights;
};
