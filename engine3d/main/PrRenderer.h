#pragma once
// PrRenderer: the abstract renderer. Scene objects, geometry and textures talk
// to drawing hardware only through it. Exactly one renderer is current per
// process: its constructor makes it current and its destructor clears it.
// Without a current renderer the engine core builds no device data, every
// renderer-data creation answers true and nothing is purged.

#include <cstdint>
#include <mutex>
#include <string>

#include "engine3d/main/PrObject.h"

class PrAccumulator;
class PrCamera;
class PrDynamicEffect;
class PrDynamicEffectState;
class PrGeometryData;
class PrLines;
class PrMaterialProperty;
class PrParticles;
class PrPixelData;
class PrPropertyState;
class PrScreenPolygon;
class PrScreenTexture;
class PrSourceTexture;
class PrTexture;
class PrTriShape;
class PrTriStrips;
class PrObjectNET;

// Renderer capability bits.
enum : uint32_t {
    PR_CAPS_WBUFFER = 0x100,
    PR_CAPS_HARDWARESKINNING = 0x200,
};

class PrRenderer : public PrObject {
    PrDeclareRTTI(PrRenderer)
public:
    PrRenderer();
    ~PrRenderer() override;

    // The current renderer, or null.
    static PrRenderer* GetRenderer() { return ms_pkRenderer; }

    virtual std::string GetDescription() const = 0;
    virtual uint32_t GetFlags() const = 0;
    virtual uint32_t GetTargetWidth() const { return 0; }
    virtual uint32_t GetTargetHeight() const { return 0; }
    virtual void SetDepthClear(float value) { (void)value; }
    virtual void SetStencilClear(uint32_t value) { (void)value; }
    // The colour a frame is cleared to; the base keeps it (opaque black at first).
    virtual void SetBackgroundColor(const PrColorA& color) { m_kBackground = color; }
    virtual void SetBackgroundColor(const PrColor& color) { m_kBackground = {color.r, color.g, color.b, 1.0f}; }
    virtual void GetBackgroundColor(PrColorA& color) const { color = m_kBackground; }

    // Batches: the base only keeps the open mark and the current states.
    virtual void BeginBatch(PrPropertyState* propertyState, PrDynamicEffectState* effectState);
    virtual void EndBatch() { m_bBatchOpen = false; }
    virtual void BatchShape(PrTriShape* shape);
    virtual void BatchStrips(PrTriStrips* strips);
    virtual void StartScene() {}
    virtual void FinishScene() {}

    virtual void SetCamera(const PrPoint3& worldLoc, const PrPoint3& worldDir, const PrPoint3& worldUp,
                           const PrPoint3& worldRight, const float frustum[6], bool ortho, const float port[4]) = 0;
    virtual void DrawShape(PrTriShape* shape) = 0;
    virtual void DrawStrips(PrTriStrips* strips) = 0;
    virtual void DrawParticles(PrParticles* particles) = 0;
    virtual void DrawLines(PrLines* lines) = 0;
    // Overlays a camera draws after its scene; nothing by default.
    virtual void DrawScreenPolygon(PrScreenPolygon* polygon) { (void)polygon; }
    virtual void DrawScreenTexture(PrScreenTexture* texture) { (void)texture; }
    // Passes a camera's world location, axes, frustum and port to SetCamera;
    // nothing for a null camera.
    void SetCamera(const PrCamera* camera);
    // Sets the device viewport from a normalised port (left, right, top,
    // bottom) of the current target; the flag is the camera's and is passed
    // through for renderers that use it. Nothing in the base.
    virtual void ApplyViewport(const float port[4], bool flag) {
        (void)port;
        (void)flag;
    }

    // Release of what the renderer built for engine objects going away.
    virtual void PurgeGeometryData(PrGeometryData* data) = 0;
    virtual void PurgeMaterial(PrMaterialProperty* material) = 0;
    virtual void PurgeEffect(PrDynamicEffect* effect) = 0;
    virtual void PurgeTextureData(PrTexture* texture) { (void)texture; }
    virtual void ReleaseSkinInstanceData(PrObject* skinInstance) { (void)skinInstance; }
    virtual void PurgeSkinPartitions(PrObject* partition) { (void)partition; }
    // Screen polygons and screen textures drop their device records.
    virtual void RemoveScreenPolygon(PrObject* polygon) { (void)polygon; }
    virtual void RemoveScreenTexture(PrObject* texture) { (void)texture; }

    // Device data of textures; false refuses the texture.
    virtual bool CreateSourceTextureRendererData(PrSourceTexture* texture) = 0;
    // Device data of a blit source; true by default.
    virtual bool CreateBltSourceRendererData(PrObject* source) { (void)source; return true; }
    // Device data of a cube map (given as its source texture); true by default.
    virtual bool CreateSourceCubeMapRendererData(PrSourceTexture* cubeMap) { (void)cubeMap; return true; }

    PrPropertyState* GetCurrentPropertyState() const { return m_spCurrentProperties.Get(); }
    PrDynamicEffectState* GetCurrentEffectState() const { return m_spCurrentEffects.Get(); }
    // The renderer holds a reference to its current states, so a state stays
    // alive (and its address unused by another) while it is current.
    void SetCurrentStates(PrPropertyState* properties, PrDynamicEffectState* effects);
    // The accumulator that collects geometry to be sorted (none: draw at once).
    PrAccumulator* GetSorter() const;
    void SetSorter(PrAccumulator* sorter);
    uint32_t GetActivePlaneMask() const { return m_uiActivePlaneMask; }
    void SetActivePlaneMask(uint32_t mask) { m_uiActivePlaneMask = mask; }
    bool IsBatchOpen() const { return m_bBatchOpen; }
    std::recursive_mutex& GetRendererDataLock() { return m_kRendererDataLock; }
    std::recursive_mutex& GetTextureLock() { return m_kTextureLock; }

    void ListDebugStrings(PrDebugStrings& strings) const override;

protected:
    PrPointer<PrPropertyState> m_spCurrentProperties;
    PrPointer<PrDynamicEffectState> m_spCurrentEffects;
    uint32_t m_uiActivePlaneMask = 0;
    PrPointer<PrObject> m_spSorter;
    bool m_bBatchOpen = false;
    PrColorA m_kBackground{0.0f, 0.0f, 0.0f, 1.0f};
    std::recursive_mutex m_kRendererDataLock;
    std::recursive_mutex m_kTextureLock;

private:
    static inline PrRenderer* ms_pkRenderer = nullptr;
};
