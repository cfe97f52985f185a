#pragma once
// PrD3DShader: a shader the renderer can draw with. A draw runs its pass
// sequence: PreProcessPipeline (non-zero refuses the draw), FirstPass (the
// pass count), then per pass SetupPass, SetupTransformations, PackGeometry,
// SetupShaderPrograms, the device draw and PostRender while AdvancePass
// answers non-zero, and FinishPipeline at the end.

#include <cstdint>

#include "engine3d/main/PrMath.h"
#include "engine3d/main/PrShader.h"

class PrDX9GeometryRecord;
class PrDX9Renderer;
class PrDynamicEffectState;
class PrGeometry;
class PrGeometryData;
class PrPropertyState;

class PrD3DShader : public PrShader {
    PrDeclareRTTI(PrD3DShader)
public:
    struct DrawContext {
        PrGeometry* m_pkGeometry = nullptr;
        PrGeometryData* m_pkData = nullptr;
        PrPropertyState* m_pkProperties = nullptr;
        PrDynamicEffectState* m_pkEffects = nullptr;
        const PrTransform* m_pkWorld = nullptr;
    };

    void SetRenderer(PrDX9Renderer* renderer) { m_pkRenderer = renderer; }
    PrDX9Renderer* GetRenderer() const { return m_pkRenderer; }

    virtual uint32_t PreProcessPipeline(const DrawContext& context) = 0;
    virtual uint32_t FirstPass() = 0;
    virtual void SetupPass(const DrawContext& context) = 0;
    virtual void SetupTransformations(const DrawContext& context) = 0;
    virtual PrDX9GeometryRecord* PackGeometry(const DrawContext& context) = 0;
    virtual void SetupShaderPrograms(const DrawContext& context, const PrDX9GeometryRecord& record) = 0;
    virtual void PostRender(const DrawContext& context) { (void)context; }
    virtual uint32_t AdvancePass() = 0;
    virtual void FinishPipeline() {}

protected:
    PrDX9Renderer* m_pkRenderer = nullptr;
};

// The fixed-function shader every geometry without its own shader draws
// with: one pass with the geometry's rendering properties and its base map.
class PrD3DDefaultShader : public PrD3DShader {
    PrDeclareRTTI(PrD3DDefaultShader)
public:
    PrD3DDefaultShader() : PrD3DShader() { SetName("PrD3DDefaultShader"); }

    uint32_t PreProcessPipeline(const DrawContext& context) override;
    uint32_t FirstPass() override;
    void SetupPass(const DrawContext& context) override;
    void SetupTransformations(const DrawContext& context) override;
    PrDX9GeometryRecord* PackGeometry(const DrawContext& context) override;
    void SetupShaderPrograms(const DrawContext& context, const PrDX9GeometryRecord& record) override;
    uint32_t AdvancePass() override;

private:
    uint32_t m_uiPass = 0;
    uint32_t m_uiPasses = 0;
};
