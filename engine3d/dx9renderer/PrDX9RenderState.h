#pragma once
// PrDX9RenderState: the cache through which every device state is set. A value
// reaches the device only when it differs from what the device was last given
// (or when the device's value is unknown, after creation or a reset). It also
// turns the engine's rendering properties into device states.

#include <cstdint>

#include "platform/Device/Device.h"

class PrAlphaProperty;
class PrPropertyState;
class PrZBufferProperty;

class PrDX9RenderState {
public:
    PrDX9RenderState(Dev::Device* device, const Dev::Caps& caps, bool stencilAvailable);

    void SetRenderState(uint32_t state, uint32_t value);
    uint32_t GetRenderState(uint32_t state) const { return state < Dev::D3DRS_MAX ? m_auiRS[state] : 0; }
    void SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value);
    void SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value);
    void SetTexture(uint32_t stage, Dev::BaseTexture* texture);
    void SetFVF(uint32_t fvf);
    void SetVertexDeclaration(Dev::VertexDeclaration* declaration);
    void SetVertexShader(Dev::Shader* shader);
    void SetPixelShader(Dev::Shader* shader);
    // Forgets every cached value, so the next set of each reaches the device.
    void Invalidate();
    // The states every frame starts from (after creation and every reset).
    void ApplyDefaults();
    // Rendering properties of a draw.
    void ApplyProperties(const PrPropertyState* state);
    void ApplyAlpha(const PrAlphaProperty* alpha);
    void ApplyZBuffer(const PrZBufferProperty* zbuffer);

    bool GetMirror() const { return m_bMirror; }
    void SetMirror(bool on) { m_bMirror = on; }
    void SetCameraNearFar(float nearDistance, float farDistance) {
        m_fNear = nearDistance;
        m_fFar = farDistance;
    }
    uint32_t GetTextureStages() const { return m_uiStages; }
    void SetDevice(Dev::Device* device) { m_pkDevice = device; }

private:
    enum : uint32_t { STAGES = 16 };
    Dev::Device* m_pkDevice;
    uint32_t m_uiStages;
    bool m_bStencilAvailable;
    bool m_bMirror = false;
    float m_fNear = 0.1f, m_fFar = 1.0f;
    uint32_t m_auiRS[Dev::D3DRS_MAX];
    bool m_abRSKnown[Dev::D3DRS_MAX];
    uint32_t m_auiTSS[STAGES][Dev::D3DTSS_MAX];
    bool m_abTSSKnown[STAGES][Dev::D3DTSS_MAX];
    uint32_t m_auiSamp[STAGES][Dev::D3DSAMP_MAX];
    bool m_abSampKnown[STAGES][Dev::D3DSAMP_MAX];
    Dev::BaseTexture* m_apkTextures[STAGES];
    bool m_abTextureKnown[STAGES];
    uint32_t m_uiFVF = 0;
    bool m_bFVFKnown = false;
    Dev::VertexDeclaration* m_pkDeclaration = nullptr;
    Dev::Shader* m_pkVertexShader = nullptr;
    Dev::Shader* m_pkPixelShader = nullptr;
    bool m_bShadersKnown = false;
};
