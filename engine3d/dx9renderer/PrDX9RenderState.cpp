#include "engine3d/dx9renderer/PrDX9RenderState.h"

#include <algorithm>

#include "engine3d/main/PrProperty.h"

using namespace Dev;

// The engine's test functions (always, less, equal, less-equal, greater,
// not-equal, greater-equal, never) as device comparisons.
static uint32_t PrDX9CompareFunction(uint32_t test) {
    static const uint32_t compare[] = {D3DCMP_ALWAYS, D3DCMP_LESS, D3DCMP_EQUAL, D3DCMP_LESSEQUAL,
                                       D3DCMP_GREATER, D3DCMP_NOTEQUAL, D3DCMP_GREATEREQUAL, D3DCMP_NEVER};
    return test < 8 ? compare[test] : D3DCMP_LESSEQUAL;
}

PrDX9RenderState::PrDX9RenderState(Device* device, const Caps& caps, bool stencilAvailable)
    : m_pkDevice(device), m_uiStages(std::min<uint32_t>(caps.MaxTextureBlendStages, STAGES)),
      m_bStencilAvailable(stencilAvailable) {
    Invalidate();
}

void PrDX9RenderState::Invalidate() {
    std::fill(std::begin(m_abRSKnown), std::end(m_abRSKnown), false);
    for (auto& stage : m_abTSSKnown) std::fill(std::begin(stage), std::end(stage), false);
    for (auto& stage : m_abSampKnown) std::fill(std::begin(stage), std::end(stage), false);
    std::fill(std::begin(m_abTextureKnown), std::end(m_abTextureKnown), false);
    std::fill(std::begin(m_apkTextures), std::end(m_apkTextures), nullptr);
    m_bFVFKnown = false;
    m_pkDeclaration = nullptr;
    m_bShadersKnown = false;
}

void PrDX9RenderState::SetRenderState(uint32_t state, uint32_t value) {
    if (state >= D3DRS_MAX || (m_abRSKnown[state] && m_auiRS[state] == value)) return;
    if (Failed(m_pkDevice->SetRenderState(state, value))) return;
    m_auiRS[state] = value;
    m_abRSKnown[state] = true;
}

void PrDX9RenderState::SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) {
    if (stage >= STAGES || type >= D3DTSS_MAX || (m_abTSSKnown[stage][type] && m_auiTSS[stage][type] == value))
        return;
    if (Failed(m_pkDevice->SetTextureStageState(stage, type, value))) return;
    m_auiTSS[stage][type] = value;
    m_abTSSKnown[stage][type] = true;
}

void PrDX9RenderState::SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value) {
    if (sampler >= STAGES || type >= D3DSAMP_MAX || (m_abSampKnown[sampler][type] && m_auiSamp[sampler][type] == value))
        return;
    if (Failed(m_pkDevice->SetSamplerState(sampler, type, value))) return;
    m_auiSamp[sampler][type] = value;
    m_abSampKnown[sampler][type] = true;
}

void PrDX9RenderState::SetTexture(uint32_t stage, BaseTexture* texture) {
    if (stage >= STAGES || (m_abTextureKnown[stage] && m_apkTextures[stage] == texture)) return;
    if (Failed(m_pkDevice->SetTexture(stage, texture))) return;
    m_apkTextures[stage] = texture;
    m_abTextureKnown[stage] = true;
}

void PrDX9RenderState::SetFVF(uint32_t fvf) {
    if (m_bFVFKnown && m_uiFVF == fvf && !m_pkDeclaration) return;
    if (Failed(m_pkDevice->SetFVF(fvf))) return;
    m_uiFVF = fvf;
    m_bFVFKnown = true;
    m_pkDeclaration = nullptr;
}

void PrDX9RenderState::SetVertexDeclaration(VertexDeclaration* declaration) {
    if (declaration && declaration == m_pkDeclaration) return;
    if (Failed(m_pkDevice->SetVertexDeclaration(declaration))) return;
    m_pkDeclaration = declaration;
    m_bFVFKnown = false;
}

void PrDX9RenderState::SetVertexShader(Shader* shader) {
    if (m_bShadersKnown && shader == m_pkVertexShader) return;
    if (Failed(m_pkDevice->SetVertexShader(shader))) return;
    m_pkVertexShader = shader;
    if (!m_bShadersKnown) {
        m_bShadersKnown = true;
        m_pkPixelShader = reinterpret_cast<Shader*>(~uintptr_t(0));
    }
}

void PrDX9RenderState::SetPixelShader(Shader* shader) {
    if (m_bShadersKnown && shader == m_pkPixelShader) return;
    if (Failed(m_pkDevice->SetPixelShader(shader))) return;
    m_pkPixelShader = shader;
    if (!m_bShadersKnown) {
        m_bShadersKnown = true;
        m_pkVertexShader = reinterpret_cast<Shader*>(~uintptr_t(0));
    }
}

void PrDX9RenderState::ApplyDefaults() {
    Invalidate();
    SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    SetRenderState(D3DRS_ZWRITEENABLE, 1);
    SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    SetRenderState(D3DRS_LIGHTING, 0);
    SetRenderState(D3DRS_FOGENABLE, 0);
    SetRenderState(D3DRS_SPECULARENABLE, 0);
    SetRenderState(D3DRS_DITHERENABLE, 0);
    if (m_bStencilAvailable) SetRenderState(D3DRS_STENCILENABLE, 0);
    for (uint32_t stage = 0; stage < m_uiStages; ++stage) {
        SetTextureStageState(stage, D3DTSS_COLOROP, stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE);
        SetTextureStageState(stage, D3DTSS_ALPHAOP, stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE);
        SetTexture(stage, nullptr);
    }
}

void PrDX9RenderState::ApplyAlpha(const PrAlphaProperty* alpha) {
    if (!alpha) return;
    // Engine blend functions 0..10 map in order onto ONE, ZERO, SRCCOLOR, ...
    static const uint32_t blend[] = {D3DBLEND_ONE, D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, D3DBLEND_INVSRCCOLOR,
                                     D3DBLEND_DESTCOLOR, D3DBLEND_INVDESTCOLOR, D3DBLEND_SRCALPHA,
                                     D3DBLEND_INVSRCALPHA, D3DBLEND_DESTALPHA, D3DBLEND_INVDESTALPHA,
                                     D3DBLEND_SRCALPHASAT};
    const bool blending = alpha->GetAlphaBlending();
    SetRenderState(D3DRS_ALPHABLENDENABLE, blending ? 1 : 0);
    if (blending) {
        const uint32_t src = alpha->GetSrcBlendMode(), dst = alpha->GetDestBlendMode();
        SetRenderState(D3DRS_SRCBLEND, src < 11 ? blend[src] : D3DBLEND_ONE);
        SetRenderState(D3DRS_DESTBLEND, dst < 11 ? blend[dst] : D3DBLEND_ZERO);
    }
    const bool testing = alpha->GetAlphaTesting();
    SetRenderState(D3DRS_ALPHATESTENABLE, testing ? 1 : 0);
    if (testing) {
        SetRenderState(D3DRS_ALPHAREF, alpha->GetTestRef());
        SetRenderState(D3DRS_ALPHAFUNC, PrDX9CompareFunction(alpha->GetTestMode()));
    }
}

void PrDX9RenderState::ApplyZBuffer(const PrZBufferProperty* zbuffer) {
    if (!zbuffer) return;
    SetRenderState(D3DRS_ZENABLE, zbuffer->GetZBufferTest() ? D3DZB_TRUE : D3DZB_FALSE);
    SetRenderState(D3DRS_ZWRITEENABLE, zbuffer->GetZBufferWrite() ? 1 : 0);
    SetRenderState(D3DRS_ZFUNC, PrDX9CompareFunction(static_cast<uint32_t>(zbuffer->m_eTest)));
}

void PrDX9RenderState::ApplyProperties(const PrPropertyState* state) {
    if (!state) return;
    ApplyAlpha(state->Get<PrAlphaProperty>());
    ApplyZBuffer(state->Get<PrZBufferProperty>());
}
