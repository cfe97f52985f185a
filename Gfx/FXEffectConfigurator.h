#pragma once
// Compiled variants of an effect shader: the effect file compiled again with
// every flag of the shader's descriptor and of the library's public flags as
// a define, one variant per (public flags, material flags) pair, cached in
// key order.

#include <cstdint>
#include <memory>
#include <vector>

#include "Gfx/FXEffectDescriptor.h"
#include "engine3d/main/PrRefObject.h"
#include "platform/Device/Effect.h"

class PrD3DXEffectParameter;
class PrD3DXEffectShaderLibrary;
class PrD3DXEffectTechnique;
class PrDX9Renderer;

// One compiled variant: its effect (released with it) and the technique
// built for it, owned with its parameters.
class CFXRenderableEffect {
public:
    CFXRenderableEffect(Dev::Effect* effect, PrD3DXEffectTechnique* technique,
                        std::vector<std::unique_ptr<PrD3DXEffectParameter>> parameters);
    ~CFXRenderableEffect();
    CFXRenderableEffect(const CFXRenderableEffect&) = delete;
    CFXRenderableEffect& operator=(const CFXRenderableEffect&) = delete;
    Dev::Effect* GetEffect() const { return m_pkEffect; }
    PrD3DXEffectTechnique* GetTechnique() const { return m_spTechnique; }

private:
    Dev::Effect* m_pkEffect;
    PrPointer<PrD3DXEffectTechnique> m_spTechnique;
    std::vector<std::unique_ptr<PrD3DXEffectParameter>> m_kParameters;
};

struct CFXEffectCompiled {
    std::unique_ptr<CFXRenderableEffect> m_pkEffect;  // null: compilation failed
    bool m_bCompiled = false;
};

class CFXEffectConfigurator {
public:
    void SetTechnique(PrD3DXEffectTechnique* technique) { m_pkTechnique = technique; }
    PrD3DXEffectTechnique* GetTechnique() const { return m_pkTechnique; }
    void SetRenderer(PrDX9Renderer* renderer) { m_pkRenderer = renderer; }
    void SetLibrary(PrD3DXEffectShaderLibrary* library) { m_pkLibrary = library; }

    // The variant of the descriptor's flag word under the renderer's public
    // flags, compiled on a cache miss; null without technique, renderer or
    // library, or when the variant failed to compile (not tried again).
    CFXRenderableEffect* GetEffect(const CFXEffectDescriptor& descriptor);
    void ClearCache() { m_kCache.clear(); }
    void OnDeviceLost();
    void OnDeviceReset();
    size_t GetCacheSize() const { return m_kCache.size(); }

private:
    std::vector<std::pair<CFXRenderableEffectKey, CFXEffectCompiled>> m_kCache;  // ascending keys
    PrD3DXEffectTechnique* m_pkTechnique = nullptr;
    PrDX9Renderer* m_pkRenderer = nullptr;
    PrD3DXEffectShaderLibrary* m_pkLibrary = nullptr;
};
