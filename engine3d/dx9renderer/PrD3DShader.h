#pragma once
// PrD3DShader: a shader the renderer can draw with, and the multi-pass base
// every renderer shader derives from. A draw runs its sequence:
// PreProcessPipeline (non-zero refuses the draw), PrepareDraw, FirstPass (the
// pass count), then per pass SetupPass, SetupTransformations, PackGeometry,
// SetupShaderPrograms, the device draw and PostRender while AdvancePass
// answers non-zero, and FinishPipeline at the end. The base draws its pass
// array (PrD3DPass): states, texture stages, optional programs.

#include <cstdint>
#include <vector>

#include "engine3d/dx9renderer/PrD3DPass.h"
#include "engine3d/main/PrMath.h"
#include "engine3d/main/PrShader.h"

class PrD3DShaderDeclaration;
class PrDX9GeometryRecord;
class PrDX9Renderer;
class PrDynamicEffect;
class PrDynamicEffectState;
class PrGeometry;
class PrGeometryData;
class PrPropertyState;

// The sampler values of a texturing map's filter and clamp modes: minify,
// magnify and mip filters, then address U and V (unknown modes take bilinear
// filtering and wrapping).
void PrD3DMapSamplerValues(int32_t filterMode, int32_t clampMode, uint32_t out[5]);

class PrD3DShader : public PrShader {
    PrDeclareRTTI(PrD3DShader)
public:
    using DrawContext = PrD3DDrawContext;

    PrD3DShader();
    ~PrD3DShader() override;

    void SetRenderer(PrDX9Renderer* renderer) { m_pkRenderer = renderer; }
    PrDX9Renderer* GetRenderer() const { return m_pkRenderer; }
    virtual bool IsInitialized() const { return m_bInitialized; }
    // Binds the shader to the renderer; false for none.
    virtual bool Initialize(PrDX9Renderer* renderer);

    // -1 when not initialised; else the property state and lights (as the
    // flags ask) and the shader's own states are applied.
    virtual uint32_t PreProcessPipeline(const DrawContext& context);
    virtual uint32_t PrepareDraw(const DrawContext& context) { (void)context; return 0; }
    // The pass count; the first pass becomes current.
    virtual uint32_t FirstPass();
    virtual void SetupPass(const DrawContext& context);
    virtual void SetupTransformations(const DrawContext& context);
    virtual PrDX9GeometryRecord* PackGeometry(const DrawContext& context);
    virtual void SetupShaderPrograms(const DrawContext& context, const PrDX9GeometryRecord& record);
    virtual void PostRender(const DrawContext& context) { (void)context; }
    // Restores the current pass; the passes left, 0 after the last.
    virtual uint32_t AdvancePass();
    virtual void FinishPipeline();
    // The geometry's object-bound constant data ("__PRISM_SCMData"): the
    // extra data every object entry of the constant maps reads, gathered per
    // pass (global maps first). Any earlier one is released; none is made
    // when no map has object entries.
    bool SetupGeometry(PrGeometry* geometry) override;

    virtual PrD3DShaderDeclaration* GetDeclaration() const { return m_spDeclaration; }
    virtual void SetDeclaration(PrD3DShaderDeclaration* declaration);
    virtual void OnDeviceLost() {}
    virtual void OnDeviceReset() {}
    // Programs' device objects go before a reset (the shader is then not
    // initialised) and come back after it.
    virtual void DestroyRendererData();
    virtual void RecreateRendererData();
    virtual bool AllPassesUseVertexShaders() const;
    virtual bool AnyPassUsesVertexShader() const;
    virtual bool AllPassesUsePixelShaders() const;
    virtual bool AnyPassUsesPixelShader() const;
    virtual bool IsDefaultImplementation() const { return m_bDefaultImplementation; }
    virtual void SetDefaultImplementation(bool on) { m_bDefaultImplementation = on; }
    virtual void RemoveAllPasses();

    // The shader's passes (held by reference).
    void AppendPass(PrD3DPass* pass);
    uint32_t GetPassCount() const { return m_uiPassCount; }
    PrD3DPass* GetPass(uint32_t index) const { return index < m_kPasses.size() ? m_kPasses[index].Get() : nullptr; }
    PrD3DPass* GetCurrentPass() const { return m_spCurrentPass.Get(); }
    PrD3DStateGroup& GetShaderStates() { return m_kShaderStates; }
    void SetAppliesPropertyState(bool on) { m_bAppliesPropertyState = on; }
    void SetUsesRendererLights(bool on) { m_bUsesRendererLights = on; }
    void SetGlobalConstantMaps(PrD3DConstantMap* pixel, PrD3DConstantMap* vertex) {
        m_spGlobalPixelConstants = pixel;
        m_spGlobalVertexConstants = vertex;
    }

protected:
    void ApplyPropertiesAndLights(const DrawContext& context);

    PrDX9Renderer* m_pkRenderer = nullptr;
    bool m_bInitialized = false;
    bool m_bDefaultImplementation = false;
    bool m_bAppliesPropertyState = false;
    bool m_bUsesRendererLights = false;
    PrPointer<PrD3DShaderDeclaration> m_spDeclaration;
    PrD3DStateGroup m_kShaderStates;
    PrPointer<PrD3DConstantMap> m_spGlobalPixelConstants;
    PrPointer<PrD3DConstantMap> m_spGlobalVertexConstants;
    uint32_t m_uiCurrentPass = 0;
    uint32_t m_uiPassCount = 0;
    PrD3DHandle<PrD3DPass> m_spCurrentPass;
    std::vector<PrD3DHandle<PrD3DPass>> m_kPasses;
};

// The fixed-function shader every geometry without its own shader draws
// with. Each draw rebuilds its passes from the property state (texturing,
// alpha, fog) and the effect state's texture effects: the fixed-function
// texture cascade, later passes blended onto the frame.
class PrD3DDefaultShader : public PrD3DShader {
    PrDeclareRTTI(PrD3DDefaultShader)
public:
    PrD3DDefaultShader();
    ~PrD3DDefaultShader() override;

    bool Initialize(PrDX9Renderer* renderer) override;
    uint32_t PreProcessPipeline(const DrawContext& context) override;
    uint32_t PrepareDraw(const DrawContext& context) override;
    // Outside a draw sequence (screen polygons) the property state and the
    // first pass built for it are applied.
    void SetupPass(const DrawContext& context) override;
    void FinishPipeline() override;
    void ClearEffects();

    bool GetDecalBlend() const { return m_bDecalBlend; }
    uint32_t GetBumpOperation() const { return m_uiBumpOp; }

private:
    struct Build;
    void BuildPasses(const DrawContext& context);

    std::vector<PrDynamicEffect*> m_akEffects[6];  // lights and shadows (clipped, unclipped), env, fog
    // Held by reference, so that the effects sorted above stay alive and a
    // new state cannot take the remembered one's address.
    PrPointer<PrDynamicEffectState> m_spEffectState;
    uint32_t m_uiSavedLighting = 0;
    bool m_bDecalBlend = false;
    uint32_t m_uiBumpOp = 1;  // D3DTOP_DISABLE until the device offers a bump operation
    bool m_bDecalsInPass = true;
};
