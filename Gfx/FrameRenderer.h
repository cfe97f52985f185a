#pragma once
// The frame renderer: an ordered list of render steps, the mask of the steps
// that run, and a master scene culler. The scene is culled once per frame;
// every step filters the master culler's visible set down to the geometry
// that carries its step bit (PrGeometry's two render-mask words).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine3d/main/PrCamera.h"

class CFrameRenderer;
class CSceneCuller;
class KRAppToolkit;
class PrAVObject;
class PrDX9Renderer;
class PrGeometry;

// Step bits: a step's identity in the active mask and the bit it writes into
// the geometry it takes.
enum : uint32_t {
    RENDER_STEP_LIGHT_INDEXING = 0x1,
    RENDER_STEP_SKY = 0x2,
    RENDER_STEP_OPAQUE = 0x4,
    RENDER_STEP_NO_SORTER = 0x8,
    RENDER_STEP_ALPHA = 0x10,
    RENDER_STEP_SHADOW = 0x20,
    RENDER_STEP_GRASS = 0x40,
    RENDER_STEP_GRASS_HIDE = 0x80,
    RENDER_STEP_MAIN = 0x100,
    RENDER_STEP_SHAPE = 0x200,
    RENDER_STEP_GLOW_CASTER = 0x400,
    RENDER_STEP_POST = 0x800,
    RENDER_STEP_OUTLINE = 0x1000,
};

// The engine culling process of a scene culler: every geometry the engine
// finds visible goes to the culler's Append.
class PrCullingProcessGFX : public PrCullingProcess {
public:
    // The engine walks the scene only for a process with a visible set: the
    // process's own, which the culler fills through Append.
    explicit PrCullingProcessGFX(CSceneCuller* culler) : PrCullingProcess(true), m_pkCuller(culler) {
        SetVisibleSet(&m_kVisible);
    }
    void AppendVisible(PrGeometry* geometry) override;

    CSceneCuller* m_pkCuller;
    VisibleSet m_kVisible;  // the culler's visible set, reused from frame to frame
};

class CSceneCuller {
public:
    using VisibleSet = PrCullingProcess::VisibleSet;

    explicit CSceneCuller(uint32_t mask);
    CSceneCuller(const CSceneCuller&) = delete;
    CSceneCuller& operator=(const CSceneCuller&) = delete;

    // The visible set of a frame: culled again when no frame is cached, the
    // frame is -1 or another one; else the cached set. Empty without a camera
    // or a scene.
    const VisibleSet& GetVisible(int frame);
    // Keeps a geometry whose mask words meet this culler's mask.
    void Append(PrGeometry* geometry);
    // Takes the other culler's scene and camera and keeps, in its order, the
    // geometry of its visible set that passes this culler's mask.
    void FilterFrom(CSceneCuller& other, int frame);

    uint32_t GetMask() const { return m_uiMask; }
    int GetFrame() const { return m_iFrame; }
    PrAVObject* GetScene() const { return m_pkScene; }
    void SetScene(PrAVObject* scene) { m_pkScene = scene; }
    PrCamera* GetCamera() const { return m_pkCamera; }
    void SetCamera(PrCamera* camera) { m_pkCamera = camera; }
    // How many real culling passes ran (for tests and statistics).
    uint32_t GetCullCount() const { return m_uiCullCount; }

private:
    std::unique_ptr<PrCullingProcessGFX> m_pkProcess;
    uint32_t m_uiMask;
    int m_iFrame = -1;
    PrAVObject* m_pkScene = nullptr;
    PrCamera* m_pkCamera = nullptr;
    uint32_t m_uiCullCount = 0;
};

// What every step's Init receives: the renderer, the toolkit and a flag byte
// (opaque, no-sorter and alpha get only the renderer).
struct CRenderStepSettings {
    PrDX9Renderer* m_pkRenderer = nullptr;
    KRAppToolkit* m_pkToolkit = nullptr;
    uint8_t m_ucFlag = 1;
};

// The shadow step's record.
struct CShadowStepSettings : CRenderStepSettings {
    int m_iShadowMapSize = 2048;
    int m_iShadowLevel = 0;
    int m_iVendorMode = 1;
};

class IRenderStep {
public:
    IRenderStep(uint32_t bit, CFrameRenderer* frameRenderer) : m_uiStepBit(bit), m_pkFrameRenderer(frameRenderer) {}
    virtual ~IRenderStep() = default;
    IRenderStep(const IRenderStep&) = delete;
    IRenderStep& operator=(const IRenderStep&) = delete;

    // Stores the renderer; true.
    virtual bool Init(const CRenderStepSettings* settings);
    virtual void Release() {}
    // Registers a scene object: geometry is marked, nodes are walked.
    virtual void AddObject(PrAVObject* object);
    virtual void RemoveObject(PrAVObject* object);
    virtual void Render(CSceneCuller* culler, uint32_t frame) = 0;
    // After the device and the shader library were restored.
    virtual void RestoreShaders() {}
    // Before the shader library is released.
    virtual void ReleaseShaders() {}
    // True before a device reset (free default-pool resources), false after.
    virtual void OnDeviceReset(bool lost) { (void)lost; }
    virtual void MarkGeometry(PrGeometry* geometry, bool first, bool second);
    virtual void UnmarkGeometry(PrGeometry* geometry);

    uint32_t GetStepBit() const { return m_uiStepBit; }
    PrDX9Renderer* GetRenderer() const { return m_pkRenderer; }
    CFrameRenderer* GetFrameRenderer() const { return m_pkFrameRenderer; }

protected:
    PrDX9Renderer* m_pkRenderer = nullptr;
    uint32_t m_uiStepBit;
    CFrameRenderer* m_pkFrameRenderer;
};

// The base of the steps that cull: an own culler with the step's bit.
class CKRRenderStep : public IRenderStep {
public:
    CKRRenderStep(uint32_t bit, CFrameRenderer* frameRenderer);
    bool Init(const CRenderStepSettings* settings) override;
    void Release() override { m_pkToolkit = nullptr; }

    CSceneCuller* GetCuller() const { return m_pkCuller.get(); }
    KRAppToolkit* GetToolkit() const { return m_pkToolkit; }

protected:
    std::unique_ptr<CSceneCuller> m_pkCuller;
    KRAppToolkit* m_pkToolkit = nullptr;
};

struct CFrameRendererInfo {
    virtual ~CFrameRendererInfo() = default;
    PrDX9Renderer* m_pkRenderer = nullptr;
};

class CFrameRenderer {
public:
    CFrameRenderer();
    // The steps must have been released by ReleaseSteps before.
    virtual ~CFrameRenderer();
    CFrameRenderer(const CFrameRenderer&) = delete;
    CFrameRenderer& operator=(const CFrameRenderer&) = delete;

    // Forwarded to every step in list order.
    virtual void AddObject(PrAVObject* object);
    virtual void RemoveObject(PrAVObject* object);
    // Renders, in list order, every step whose bit meets the mask.
    virtual void Render(CSceneCuller* culler, uint32_t frame, uint32_t mask);
    // True when the info names a renderer.
    virtual bool Init(const CFrameRendererInfo& info);
    // Releases and deletes every step (a step listed twice goes once).
    virtual void ReleaseSteps();
    virtual void RestoreShaders();
    virtual void ReleaseShaders();
    virtual void OnDeviceReset(bool lost);
    virtual bool IsEnabled() const { return true; }

    // Makes a step of the class with the bit, initialises it with the
    // settings and appends it; a step whose Init fails is released, deleted
    // and not listed (null).
    template <class T>
    T* AddStep(uint32_t bit, const CRenderStepSettings* settings) {
        auto* step = new T(bit, this);
        if (!step->Init(settings)) {
            step->Release();
            delete step;
            return nullptr;
        }
        m_kSteps.push_back(step);
        return step;
    }

    CSceneCuller* GetCuller() const { return m_pkCuller.get(); }
    PrDX9Renderer* GetRenderer() const { return m_pkRenderer; }
    const std::vector<IRenderStep*>& GetSteps() const { return m_kSteps; }
    uint32_t GetFrame() const { return m_uiFrame; }
    void SetFrame(uint32_t frame) { m_uiFrame = frame; }
    uint32_t GetActiveSteps() const { return m_uiActiveSteps; }
    void SetActiveSteps(uint32_t mask) { m_uiActiveSteps = mask; }

private:
    std::unique_ptr<CSceneCuller> m_pkCuller;
    PrDX9Renderer* m_pkRenderer = nullptr;
    std::vector<IRenderStep*> m_kSteps;
    uint32_t m_uiFrame = 0;
    uint32_t m_uiActiveSteps = 0;
};
