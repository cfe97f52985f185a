#include "engine3d/dx9renderer/PrD3DShader.h"

#include "engine3d/dx9renderer/PrDX9Renderer.h"
#include "engine3d/main/PrGeometry.h"
#include "engine3d/main/PrProperty.h"
#include "engine3d/main/PrTexturingProperty.h"

using namespace Dev;

PrImplementRTTI(PrD3DShader, PrShader);
PrImplementRTTI(PrD3DDefaultShader, PrD3DShader);

namespace {
// Filter modes (min, mag, mip) and clamp modes (U, V) of texturing maps.
const uint32_t kPrDX9Filters[6][3] = {
    {D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_NONE},   {D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_NONE},
    {D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR}, {D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_POINT},
    {D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_LINEAR},  {D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_POINT},
};
const uint32_t kPrDX9Address[4][2] = {
    {D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP}, {D3DTADDRESS_CLAMP, D3DTADDRESS_WRAP},
    {D3DTADDRESS_WRAP, D3DTADDRESS_CLAMP}, {D3DTADDRESS_WRAP, D3DTADDRESS_WRAP},
};
} // namespace

uint32_t PrD3DDefaultShader::PreProcessPipeline(const DrawContext& context) {
    return m_pkRenderer && context.m_pkData ? 0 : 1;
}

uint32_t PrD3DDefaultShader::FirstPass() {
    // Every geometry draws at least one pass, also without maps or effects:
    // then untextured, in its vertex or material colours.
    m_uiPass = 0;
    m_uiPasses = 1;
    return m_uiPasses;
}

void PrD3DDefaultShader::SetupPass(const DrawContext& context) {
    PrDX9RenderState* state = m_pkRenderer->GetRenderState();
    state->ApplyProperties(context.m_pkProperties);
    const PrTexturingProperty* texturing =
        context.m_pkProperties ? context.m_pkProperties->Get<PrTexturingProperty>() : nullptr;
    m_pkRenderer->GetLightManager()->SetState(
        context.m_pkEffects, texturing,
        context.m_pkProperties ? context.m_pkProperties->Get<PrVertexColorProperty>() : nullptr);
    const PrTexturingProperty::Map* base = texturing ? texturing->GetBaseMap() : nullptr;
    BaseTexture* deviceTexture = nullptr;
    if (base && base->GetTexture()) {
        bool created = false, mipmapped = false;
        deviceTexture = m_pkRenderer->GetTextureManager()->PrepareTexture(base->GetTexture(), created, mipmapped);
    }
    if (deviceTexture) {
        state->SetTexture(0, deviceTexture);
        state->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        state->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        state->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        state->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        state->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        state->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        state->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, base->m_uiTexCoord);
        const uint32_t filter = base->m_eFilter >= 0 && base->m_eFilter < 6 ? base->m_eFilter : 1;
        const uint32_t clamp = base->m_eClamp >= 0 && base->m_eClamp < 4 ? base->m_eClamp : 3;
        state->SetSamplerState(0, D3DSAMP_MINFILTER, kPrDX9Filters[filter][0]);
        state->SetSamplerState(0, D3DSAMP_MAGFILTER, kPrDX9Filters[filter][1]);
        state->SetSamplerState(0, D3DSAMP_MIPFILTER, kPrDX9Filters[filter][2]);
        state->SetSamplerState(0, D3DSAMP_ADDRESSU, kPrDX9Address[clamp][0]);
        state->SetSamplerState(0, D3DSAMP_ADDRESSV, kPrDX9Address[clamp][1]);
    } else {
        state->SetTexture(0, nullptr);
        state->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        state->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
        state->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        state->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    }
    if (state->GetTextureStages() > 1) {
        state->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        state->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    }
}

void PrD3DDefaultShader::SetupTransformations(const DrawContext& context) {
    if (context.m_pkWorld) m_pkRenderer->SetModelTransform(*context.m_pkWorld, true);
}

PrDX9GeometryRecord* PrD3DDefaultShader::PackGeometry(const DrawContext& context) {
    return m_pkRenderer->PackGeometry(context.m_pkData);
}

void PrD3DDefaultShader::SetupShaderPrograms(const DrawContext&, const PrDX9GeometryRecord& record) {
    PrDX9RenderState* state = m_pkRenderer->GetRenderState();
    state->SetVertexShader(nullptr);
    state->SetPixelShader(nullptr);
    state->SetFVF(record.m_uiFVF);
}

uint32_t PrD3DDefaultShader::AdvancePass() { return ++m_uiPass < m_uiPasses ? 1 : 0; }
