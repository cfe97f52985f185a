#include "engine3d/dx9renderer/PrDX9RenderState.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine3d/main/PrMath.h"
#include "engine3d/main/PrProperty.h"

using namespace Dev;

namespace {

uint32_t PrDX9FloatBits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// The device's published defaults of the render states from ZENABLE to
// BLENDOPALPHA.
struct PrDX9RenderStateDefault {
    uint32_t m_uiState, m_uiValue;
};
constexpr uint32_t kPrDX9One = 0x3F800000u;  // 1.0f
const PrDX9RenderStateDefault kPrDX9RenderStateDefaults[] = {
    {7, 0}, {8, 3}, {9, 2}, {14, 1}, {15, 0}, {16, 1}, {19, 2}, {20, 1}, {22, 3}, {23, 4}, {24, 0}, {25, 8},
    {26, 0}, {27, 0}, {28, 0}, {29, 0}, {34, 0}, {35, 0}, {36, 0}, {37, kPrDX9One}, {38, kPrDX9One}, {48, 0},
    {52, 0}, {53, 1}, {54, 1}, {55, 1}, {56, 8}, {57, 0}, {58, 0xFFFFFFFFu}, {59, 0xFFFFFFFFu},
    {60, 0xFFFFFFFFu}, {128, 0}, {129, 0}, {130, 0}, {131, 0}, {132, 0}, {133, 0}, {134, 0}, {135, 0},
    {136, 1}, {137, 1}, {139, 0}, {140, 0}, {141, 1}, {142, 1}, {143, 0}, {145, 1}, {146, 2}, {147, 0},
    {148, 0}, {151, 0}, {152, 0}, {154, kPrDX9One}, {155, kPrDX9One}, {156, 0}, {157, 0}, {158, kPrDX9One},
    {159, 0}, {160, 0}, {161, 1}, {162, 0xFFFFFFFFu}, {163, 0}, {165, 0}, {166, 0x42800000u}, {167, 0},
    {168, 0xF}, {170, 0}, {171, 1}, {172, 3}, {173, 1}, {174, 0}, {175, 0}, {176, 0}, {178, kPrDX9One},
    {179, kPrDX9One}, {180, 0}, {181, 0}, {182, kPrDX9One}, {183, 0}, {184, 0}, {185, 0}, {186, 1}, {187, 1},
    {188, 1}, {189, 8}, {190, 0xF}, {191, 0xF}, {192, 0xF}, {193, 0xFFFFFFFFu}, {194, 0}, {195, 0}, {198, 0},
    {199, 0}, {200, 0}, {201, 0}, {202, 0}, {203, 0}, {204, 0}, {205, 0}, {206, 0}, {207, 2}, {208, 1},
    {209, 1},
};
static_assert(std::size(kPrDX9RenderStateDefaults) == 103);

// Engine tables: blend functions, alpha and z tests, stencil tests and
// actions, and the cull mode by stencil draw mode and flip.
const uint32_t kPrDX9BlendFactors[11] = {D3DBLEND_ONE,     D3DBLEND_ZERO,          D3DBLEND_SRCCOLOR,
                                         D3DBLEND_INVSRCCOLOR, D3DBLEND_DESTCOLOR, D3DBLEND_INVDESTCOLOR,
                                         D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA,  D3DBLEND_DESTALPHA,
                                         D3DBLEND_INVDESTALPHA, D3DBLEND_SRCALPHASAT};
const uint32_t kPrDX9TestCompare[8] = {D3DCMP_ALWAYS,  D3DCMP_LESS,     D3DCMP_EQUAL,        D3DCMP_LESSEQUAL,
                                       D3DCMP_GREATER, D3DCMP_NOTEQUAL, D3DCMP_GREATEREQUAL, D3DCMP_NEVER};
const uint32_t kPrDX9StencilCompare[8] = {D3DCMP_NEVER,   D3DCMP_LESS,     D3DCMP_EQUAL,        D3DCMP_LESSEQUAL,
                                          D3DCMP_GREATER, D3DCMP_NOTEQUAL, D3DCMP_GREATEREQUAL, D3DCMP_ALWAYS};
const uint32_t kPrDX9StencilActions[6] = {D3DSTENCILOP_KEEP,    D3DSTENCILOP_ZERO,    D3DSTENCILOP_REPLACE,
                                          D3DSTENCILOP_INCRSAT, D3DSTENCILOP_DECRSAT, D3DSTENCILOP_INVERT};
const uint32_t kPrDX9CullModes[4][2] = {
    {D3DCULL_CW, D3DCULL_CCW}, {D3DCULL_CW, D3DCULL_CCW}, {D3DCULL_CCW, D3DCULL_CW}, {D3DCULL_NONE, D3DCULL_NONE}};
const uint32_t kPrDX9VertexBlend[5] = {0, 1, 1, 2, 3};

// Out-of-range engine values fall back to the first entry of a table.
template <size_t N>
uint32_t PrDX9TableEntry(const uint32_t (&table)[N], int64_t index) {
    return index >= 0 && static_cast<size_t>(index) < N ? table[index] : table[0];
}

// A sentinel no real shader or declaration has.
template <class T>
T* PrDX9Unset() {
    return reinterpret_cast<T*>(uintptr_t(1));
}

} // namespace

PrDX9RenderState::PrDX9RenderState(Device* device, const Caps& caps, bool stencilAvailable, bool depthUsed,
                                   bool shallowDepth)
    : m_pkDevice(device), m_kCaps(caps), m_uiStages(std::min<uint32_t>(caps.MaxTextureBlendStages, STAGES)),
      m_bShallowDepth(shallowDepth) {
    m_uiFlags |= FLAG_CREATED;
    InitializeFromCaps();
    if (stencilAvailable) m_uiFlags |= FLAG_STENCIL;
    if (depthUsed) m_uiFlags |= FLAG_DEPTH;
    m_uiZEnableDefault = (depthUsed || stencilAvailable) ? D3DZB_TRUE : D3DZB_FALSE;
    SetFogMaximum(1.0f);
    std::fill(std::begin(m_apkTextures), std::end(m_apkTextures), nullptr);
    for (auto& entry : m_auiRS) entry[0] = entry[1] = 0;
    for (auto& stage : m_auiTSS)
        for (auto& entry : stage) entry[0] = entry[1] = 0;
    for (auto& stage : m_auiSamp)
        for (auto& entry : stage) entry[0] = entry[1] = 0;
    m_apkVertexShader[0] = m_apkPixelShader[0] = nullptr;
    m_apkVertexShader[1] = m_apkPixelShader[1] = PrDX9Unset<Shader>();
    m_auiFVF[0] = 0;
    m_auiFVF[1] = 1;
    m_apkDeclaration[0] = nullptr;
    m_apkDeclaration[1] = PrDX9Unset<VertexDeclaration>();
    m_afFogColor[0] = m_afFogColor[1] = m_afFogColor[2] = 0.0f;
    m_uiFogColor = 0xFF000000u;
}

void PrDX9RenderState::InitializeFromCaps() {
    if ((m_kCaps.RasterCaps & D3DPRASTERCAPS_FOGTABLE) && (m_kCaps.RasterCaps & D3DPRASTERCAPS_WFOG))
        m_uiFlags |= FLAG_TABLE_FOG;
    if (m_kCaps.RasterCaps & D3DPRASTERCAPS_WBUFFER) m_uiFlags |= FLAG_WBUFFER;
    if (m_kCaps.TextureAddressCaps & D3DPTADDRESSCAPS_BORDER) m_uiFlags |= FLAG_BORDER_ADDRESS;
}

// ---------------------------------------------------------------------------
// Render states

void PrDX9RenderState::SetRenderState(uint32_t state, uint32_t value, bool save) {
    if (state >= RENDER_STATES) return;
    uint32_t* entry = m_auiRS[state];
    if (save) entry[1] = entry[0];
    if (entry[0] == value) return;
    entry[0] = value;
    m_pkDevice->SetRenderState(state, value);
}

void PrDX9RenderState::InitRenderStates() {
    for (const PrDX9RenderStateDefault& d : kPrDX9RenderStateDefaults) {
        const uint32_t value = d.m_uiState == D3DRS_ZENABLE ? m_uiZEnableDefault : d.m_uiValue;
        m_auiRS[d.m_uiState][0] = m_auiRS[d.m_uiState][1] = value;
        m_pkDevice->SetRenderState(d.m_uiState, value);
    }
}

void PrDX9RenderState::SaveRenderStates() {
    for (auto& entry : m_auiRS) entry[1] = entry[0];
}

void PrDX9RenderState::RestoreRenderState(uint32_t state) {
    if (state < RENDER_STATES) SetRenderState(state, m_auiRS[state][1]);
}

void PrDX9RenderState::RestoreRenderStates() {
    for (uint32_t state = 0; state < RENDER_STATES; ++state) RestoreRenderState(state);
}

// ---------------------------------------------------------------------------
// Texture stages and samplers

void PrDX9RenderState::SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value, bool save) {
    if (stage >= STAGES || type >= STAGE_STATES) return;
    uint32_t* entry = m_auiTSS[stage][type];
    if (save) entry[1] = entry[0];
    if (entry[0] == value) return;
    entry[0] = value;
    m_pkDevice->SetTextureStageState(stage, type, value);
}

uint32_t PrDX9RenderState::GetTextureStageState(uint32_t stage, uint32_t type) const {
    return stage < STAGES && type < STAGE_STATES ? m_auiTSS[stage][type][0] : 0;
}

void PrDX9RenderState::RestoreTextureStageState(uint32_t stage, uint32_t type) {
    if (stage < STAGES && type < STAGE_STATES) SetTextureStageState(stage, type, m_auiTSS[stage][type][1]);
}

void PrDX9RenderState::SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value, bool save) {
    if (sampler >= STAGES || type >= SAMPLER_STATES) return;
    uint32_t* entry = m_auiSamp[sampler][type];
    if (entry[0] == value) return;
    if (save) entry[1] = entry[0];
    entry[0] = value;
    m_pkDevice->SetSamplerState(sampler, type, value);
}

uint32_t PrDX9RenderState::GetSamplerState(uint32_t sampler, uint32_t type) const {
    return sampler < STAGES && type < SAMPLER_STATES ? m_auiSamp[sampler][type][0] : 0;
}

void PrDX9RenderState::RestoreSamplerState(uint32_t sampler, uint32_t type) {
    if (sampler < STAGES && type < SAMPLER_STATES) SetSamplerState(sampler, type, m_auiSamp[sampler][type][1]);
}

// The device gets the default; the cache records value + 1, so the first
// later setting of each sampler state always reaches the device.
void PrDX9RenderState::SendSampler(uint32_t sampler, uint32_t type, uint32_t value) {
    m_pkDevice->SetSamplerState(sampler, type, value);
    m_auiSamp[sampler][type][0] = m_auiSamp[sampler][type][1] = value + 1;
}

void PrDX9RenderState::InitTextureStages() {
    for (uint32_t stage = 0; stage < m_uiStages; ++stage) {
        auto stageDefault = [&](uint32_t type, uint32_t value) {
            m_auiTSS[stage][type][0] = m_auiTSS[stage][type][1] = value;
            m_pkDevice->SetTextureStageState(stage, type, value);
        };
        stageDefault(D3DTSS_COLOROP, stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE);
        stageDefault(D3DTSS_COLORARG1, D3DTA_TEXTURE);
        stageDefault(D3DTSS_COLORARG2, D3DTA_CURRENT);
        stageDefault(D3DTSS_ALPHAOP, stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE);
        stageDefault(D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        stageDefault(D3DTSS_ALPHAARG2, D3DTA_CURRENT);
        for (uint32_t type = D3DTSS_BUMPENVMAT00; type <= D3DTSS_BUMPENVMAT11; ++type) stageDefault(type, 0);
        stageDefault(D3DTSS_TEXCOORDINDEX, stage);
        stageDefault(D3DTSS_BUMPENVLSCALE, 0);
        stageDefault(D3DTSS_BUMPENVLOFFSET, 0);
        stageDefault(D3DTSS_TEXTURETRANSFORMFLAGS, 0);
        stageDefault(D3DTSS_COLORARG0, D3DTA_CURRENT);
        stageDefault(D3DTSS_ALPHAARG0, D3DTA_CURRENT);
        stageDefault(D3DTSS_RESULTARG, D3DTA_CURRENT);

        SendSampler(stage, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
        SendSampler(stage, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
        SendSampler(stage, D3DSAMP_ADDRESSW, D3DTADDRESS_WRAP);
        SendSampler(stage, D3DSAMP_BORDERCOLOR, 0);
        SendSampler(stage, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        SendSampler(stage, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        SendSampler(stage, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
        SendSampler(stage, D3DSAMP_MIPMAPLODBIAS, 0);
        SendSampler(stage, D3DSAMP_MAXMIPLEVEL, 0);
        SendSampler(stage, D3DSAMP_MAXANISOTROPY, 1);
        SendSampler(stage, D3DSAMP_SRGBTEXTURE, 0);
        SendSampler(stage, 12, 0);    // element index
        SendSampler(stage, 13, 256);  // displacement-map offset
    }
}

void PrDX9RenderState::SaveTextureStageStates() {
    for (uint32_t stage = 0; stage < m_uiStages; ++stage) {
        for (auto& entry : m_auiTSS[stage]) entry[1] = entry[0];
        for (auto& entry : m_auiSamp[stage]) entry[1] = entry[0];
    }
}

void PrDX9RenderState::RestoreTextureStageStates() {
    for (uint32_t stage = 0; stage < m_uiStages; ++stage) {
        for (uint32_t type = 0; type < STAGE_STATES; ++type) RestoreTextureStageState(stage, type);
        for (uint32_t type = 0; type < SAMPLER_STATES; ++type) RestoreSamplerState(stage, type);
    }
}

// ---------------------------------------------------------------------------
// Textures

void PrDX9RenderState::ForgetTextures() { std::fill(std::begin(m_apkTextures), std::end(m_apkTextures), nullptr); }

void PrDX9RenderState::SetTexture(uint32_t stage, BaseTexture* texture) {
    if (stage >= STAGES || m_apkTextures[stage] == texture) return;
    m_apkTextures[stage] = texture;
    m_pkDevice->SetTexture(stage, texture);
}

void PrDX9RenderState::RemoveTexture(BaseTexture* texture) {
    if (!texture) return;
    for (uint32_t stage = 0; stage < STAGES; ++stage)
        if (m_apkTextures[stage] == texture) {
            m_apkTextures[stage] = nullptr;
            m_pkDevice->SetTexture(stage, nullptr);
        }
}

// ---------------------------------------------------------------------------
// Shaders, FVF, declarations

void PrDX9RenderState::InitShaderState() {
    m_apkVertexShader[0] = m_apkPixelShader[0] = nullptr;
    m_apkVertexShader[1] = m_apkPixelShader[1] = PrDX9Unset<Shader>();
    m_auiFVF[0] = 0;
    m_auiFVF[1] = 1;
    m_apkDeclaration[0] = nullptr;
    m_apkDeclaration[1] = PrDX9Unset<VertexDeclaration>();
    m_bDeclarationMode = false;
}

void PrDX9RenderState::SaveShaderState() {
    m_apkVertexShader[1] = m_apkVertexShader[0];
    m_apkPixelShader[1] = m_apkPixelShader[0];
    m_auiFVF[1] = m_auiFVF[0];
    m_apkDeclaration[1] = m_apkDeclaration[0];
}

void PrDX9RenderState::RestoreShaderState() {
    RestorePixelShader();
    RestoreVertexShader();
    RestoreFVF();
    RestoreDeclaration();
}

void PrDX9RenderState::SetShaderIn(Shader** slot, Shader* shader, bool save, bool pixel) {
    if (save) slot[1] = slot[0];
    if (slot[0] == shader) return;
    slot[0] = shader;
    if (pixel) m_pkDevice->SetPixelShader(shader);
    else m_pkDevice->SetVertexShader(shader);
}

void PrDX9RenderState::ClearShaderIn(Shader** slot, Shader* shader, bool pixel) {
    if (slot[0] == shader) {
        slot[0] = nullptr;
        if (pixel) m_pkDevice->SetPixelShader(nullptr);
        else m_pkDevice->SetVertexShader(nullptr);
    }
    if (slot[1] == shader) slot[1] = nullptr;
}

void PrDX9RenderState::SetPixelShader(Shader* shader, bool save) { SetShaderIn(m_apkPixelShader, shader, save, true); }

void PrDX9RenderState::RestorePixelShader() {
    if (m_apkPixelShader[1] != PrDX9Unset<Shader>()) SetPixelShader(m_apkPixelShader[1]);
}

void PrDX9RenderState::ClearPixelShader(Shader* shader) { ClearShaderIn(m_apkPixelShader, shader, true); }

void PrDX9RenderState::SetVertexShader(Shader* shader, bool save) {
    SetShaderIn(m_apkVertexShader, shader, save, false);
}

void PrDX9RenderState::RestoreVertexShader() {
    if (m_apkVertexShader[1] != PrDX9Unset<Shader>()) SetVertexShader(m_apkVertexShader[1]);
}

void PrDX9RenderState::ClearVertexShader(Shader* shader) { ClearShaderIn(m_apkVertexShader, shader, false); }

void PrDX9RenderState::SetFVF(uint32_t fvf, bool save) {
    if (fvf == 0) return;
    if (!m_bDeclarationMode && m_auiFVF[0] == fvf) return;
    if (save) m_auiFVF[1] = m_auiFVF[0];
    m_auiFVF[0] = fvf;
    m_bDeclarationMode = false;
    m_pkDevice->SetFVF(fvf);
}

void PrDX9RenderState::RestoreFVF() {
    if (m_auiFVF[1] > 1) SetFVF(m_auiFVF[1]);
}

void PrDX9RenderState::ClearFVF(uint32_t fvf) {
    if (fvf == 0 || m_bDeclarationMode) return;
    if (m_auiFVF[0] == fvf) {
        m_auiFVF[0] = D3DFVF_XYZ;
        m_pkDevice->SetFVF(D3DFVF_XYZ);
    }
    if (m_auiFVF[1] == fvf) m_auiFVF[1] = D3DFVF_XYZ;
}

void PrDX9RenderState::SetDeclaration(VertexDeclaration* declaration, bool save) {
    if (!declaration) return;
    if (m_bDeclarationMode && m_apkDeclaration[0] == declaration) return;
    if (save) m_apkDeclaration[1] = m_apkDeclaration[0];
    m_apkDeclaration[0] = declaration;
    m_bDeclarationMode = true;
    m_pkDevice->SetVertexDeclaration(declaration);
}

void PrDX9RenderState::RestoreDeclaration() {
    if (m_apkDeclaration[1] != PrDX9Unset<VertexDeclaration>()) SetDeclaration(m_apkDeclaration[1]);
}

void PrDX9RenderState::ClearDeclaration(VertexDeclaration* declaration) {
    if (!declaration || !m_bDeclarationMode) return;
    if (m_apkDeclaration[0] == declaration) {
        m_apkDeclaration[0] = nullptr;
        m_pkDevice->SetVertexDeclaration(nullptr);
    }
    if (m_apkDeclaration[1] == declaration) m_apkDeclaration[1] = nullptr;
}

void PrDX9RenderState::SetVertexProcessing(bool software, bool mixed) {
    m_bMixedVP = mixed;
    m_bSoftwareVP = software && !mixed;
}

void PrDX9RenderState::SetSoftwareVertexProcessing(bool on) {
    if (!m_bMixedVP || on == m_bSoftwareVP) return;
    m_bSoftwareVP = on;
    m_pkDevice->SetSoftwareVertexProcessing(on);
    m_pkDevice->SetVertexShader(m_apkVertexShader[0]);
}

// ---------------------------------------------------------------------------
// Defaults

void PrDX9RenderState::ApplyDefaults() {
    InitRenderStates();
    InitShaderState();
    InitTextureStages();
    ForgetTextures();

    m_kMaterials.ForgetCurrent();
    if (auto* material = static_cast<PrMaterialProperty*>(PrProperty::GetDefault(PrProperty::MATERIAL)))
        m_kMaterials.UpdateMaterial(material);
    m_kMaterials.SetChanged(true);

    const bool tableFog = (m_uiFlags & FLAG_TABLE_FOG) != 0;
    SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
    SetRenderState(D3DRS_ALPHAREF, 0);
    SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
    SetRenderState(D3DRS_ZWRITEENABLE, 0);
    SetRenderState(D3DRS_DITHERENABLE, 0);
    SetRenderState(D3DRS_SPECULARENABLE, 0);
    SetRenderState(D3DRS_FOGENABLE, 0);
    SetRenderState(D3DRS_FOGTABLEMODE, tableFog ? D3DFOG_LINEAR : D3DFOG_NONE);
    SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
    SetRenderState(D3DRS_RANGEFOGENABLE, 0);
    SetRenderState(D3DRS_FOGCOLOR, 0);
    SetRenderState(D3DRS_NORMALIZENORMALS, 1);
    SetRenderState(D3DRS_ZENABLE, (m_bShallowDepth && (m_uiFlags & FLAG_WBUFFER)) ? D3DZB_USEW : D3DZB_TRUE);
    SetRenderState(D3DRS_COLORVERTEX, 1);

    PrColor fogColor;
    if (auto* fog = static_cast<PrFogProperty*>(PrProperty::GetDefault(PrProperty::FOG))) fogColor = fog->GetFogColor();
    m_afFogColor[0] = fogColor.r;
    m_afFogColor[1] = fogColor.g;
    m_afFogColor[2] = fogColor.b;
    m_uiFogColor = 0xFF000000u | static_cast<uint32_t>(fogColor.r * 255.0f) << 16 |
                   static_cast<uint32_t>(fogColor.g * 255.0f) << 8 | static_cast<uint32_t>(fogColor.b * 255.0f);
}

// ---------------------------------------------------------------------------
// Properties

void PrDX9RenderState::ApplyProperties(const PrPropertyState* state) {
    if (!state) return;
    ApplyWireframe(state->Get<PrWireframeProperty>());
    ApplyShade(state->Get<PrShadeProperty>());
    ApplyAlpha(state->Get<PrAlphaProperty>());
    ApplyZBuffer(state->Get<PrZBufferProperty>());
    ApplyDither(state->Get<PrDitherProperty>());
    ApplySpecular(state->Get<PrSpecularProperty>());
    ApplyStencil(state->Get<PrStencilProperty>());
    ApplyMaterial(state->Get<PrMaterialProperty>());
    ApplyFog(state->Get<PrFogProperty>());
}

void PrDX9RenderState::ApplyAlpha(const PrAlphaProperty* alpha) {
    if (alpha) ApplyAlphaFlags(alpha->GetFlags(), alpha->GetTestRef());
}

void PrDX9RenderState::ApplyAlphaFlags(uint32_t flags, uint32_t reference) {
    if (flags & 0x1) {
        SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        SetRenderState(D3DRS_SRCBLEND, PrDX9TableEntry(kPrDX9BlendFactors, (flags >> 1) & 15));
        SetRenderState(D3DRS_DESTBLEND, PrDX9TableEntry(kPrDX9BlendFactors, (flags >> 5) & 15));
    } else {
        SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    }
    if (flags & 0x200) {
        SetRenderState(D3DRS_ALPHATESTENABLE, 1);
        SetRenderState(D3DRS_ALPHAFUNC, kPrDX9TestCompare[(flags >> 10) & 7]);
        SetRenderState(D3DRS_ALPHAREF, reference);
    } else {
        SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    }
}

// The default alpha property: flags 236 (source alpha over inverse source
// alpha, blending and testing off), reference 0.
void PrDX9RenderState::ApplyDefaultAlpha() { ApplyAlphaFlags(236, 0); }

void PrDX9RenderState::ApplyDither(const PrDitherProperty* dither) {
    if (dither) SetRenderState(D3DRS_DITHERENABLE, dither->GetFlags() & 1);
}

void PrDX9RenderState::ApplySpecular(const PrSpecularProperty* specular) {
    if (specular) SetRenderState(D3DRS_SPECULARENABLE, specular->GetFlags() & 1);
}

void PrDX9RenderState::ApplyShade(const PrShadeProperty* shade) {
    if (shade) SetRenderState(D3DRS_SHADEMODE, (shade->GetFlags() & 1) ? D3DSHADE_GOURAUD : D3DSHADE_FLAT);
}

void PrDX9RenderState::ApplyWireframe(const PrWireframeProperty* wireframe) {
    if (wireframe) SetRenderState(D3DRS_FILLMODE, (wireframe->GetFlags() & 1) ? D3DFILL_WIREFRAME : D3DFILL_SOLID);
}

void PrDX9RenderState::ApplyZBuffer(const PrZBufferProperty* zbuffer) {
    if (!zbuffer) return;
    if (zbuffer->GetZBufferTest()) {
        SetRenderState(D3DRS_ZENABLE, m_bWBufferInUse ? D3DZB_USEW : D3DZB_TRUE);
        SetRenderState(D3DRS_ZFUNC, PrDX9TableEntry(kPrDX9TestCompare, zbuffer->m_eTest));
    } else {
        SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    }
    SetRenderState(D3DRS_ZWRITEENABLE, zbuffer->GetZBufferWrite() ? 1 : 0);
}

void PrDX9RenderState::ApplyStencil(const PrStencilProperty* stencil) {
    if (!stencil) return;
    if (stencil->m_bEnable) {
        SetRenderState(D3DRS_STENCILENABLE, 1);
        SetRenderState(D3DRS_STENCILFUNC, PrDX9TableEntry(kPrDX9StencilCompare, stencil->m_eTest));
        SetRenderState(D3DRS_STENCILREF, stencil->m_uiRef);
        SetRenderState(D3DRS_STENCILMASK, stencil->m_uiMask);
        SetRenderState(D3DRS_STENCILFAIL, PrDX9TableEntry(kPrDX9StencilActions, stencil->m_eFailAct));
        SetRenderState(D3DRS_STENCILZFAIL, PrDX9TableEntry(kPrDX9StencilActions, stencil->m_eZFailAct));
        SetRenderState(D3DRS_STENCILPASS, PrDX9TableEntry(kPrDX9StencilActions, stencil->m_ePassAct));
    } else {
        SetRenderState(D3DRS_STENCILENABLE, 0);
    }
    const int32_t mode = stencil->m_eDrawMode >= 0 && stencil->m_eDrawMode < 4 ? stencil->m_eDrawMode : 0;
    SetRenderState(D3DRS_CULLMODE, kPrDX9CullModes[mode][m_bFlipped ? 1 : 0]);
}

void PrDX9RenderState::ApplyMaterial(PrMaterialProperty* material) {
    if (!material) return;
    m_kMaterials.UpdateMaterial(material);
    if (m_kMaterials.GetChanged() && m_kMaterials.GetCurrent()) {
        m_pkDevice->SetMaterial(m_kMaterials.GetCurrent()->m_kMaterial);
        m_kMaterials.SetChanged(false);
    }
}

void PrDX9RenderState::ApplyFog(const PrFogProperty* fog) {
    if (!fog) return;
    if (!fog->GetFog()) {
        SetRenderState(D3DRS_FOGENABLE, 0);
        return;
    }
    SetRenderState(D3DRS_FOGENABLE, 1);
    const float t = m_fRange * fog->GetDepth();
    SetRenderState(D3DRS_FOGDENSITY, PrDX9FloatBits(t != 0.0f ? 1.0f / t : 0.0f));
    SetRenderState(D3DRS_FOGSTART, PrDX9FloatBits(m_fFar - t));
    SetRenderState(D3DRS_FOGEND, PrDX9FloatBits(m_fFar + m_fFogEndScale * t));
    const bool tableFog = (m_uiFlags & FLAG_TABLE_FOG) != 0;
    switch (fog->GetFogFunction()) {
    case 0:
        if (tableFog) {
            SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
            SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_NONE);
        }
        SetRenderState(D3DRS_RANGEFOGENABLE, 0);
        break;
    case 1:
        if (tableFog) {
            SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
            SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
        }
        SetRenderState(D3DRS_RANGEFOGENABLE, 1);
        break;
    default:
        SetRenderState(D3DRS_FOGENABLE, 0);
        break;
    }
    const PrColor& color = fog->GetFogColor();
    if (color.r != m_afFogColor[0] || color.g != m_afFogColor[1] || color.b != m_afFogColor[2]) {
        m_afFogColor[0] = color.r;
        m_afFogColor[1] = color.g;
        m_afFogColor[2] = color.b;
        auto channel = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
        m_uiFogColor = 0xFF000000u | channel(color.r) << 16 | channel(color.g) << 8 | channel(color.b);
    }
    SetRenderState(D3DRS_FOGCOLOR, m_uiFogColor);
}

// ---------------------------------------------------------------------------
// Model, camera and fog parameters

void PrDX9RenderState::SetBoneCount(uint32_t bonesPerVertex) {
    SetRenderState(D3DRS_VERTEXBLEND, bonesPerVertex < 5 ? kPrDX9VertexBlend[bonesPerVertex] : kPrDX9VertexBlend[4]);
}

void PrDX9RenderState::SetModelScale(const PrTransform& transform) {
    const bool unit = transform.m_fScale >= 0.99f && transform.m_fScale <= 1.01f;
    SetRenderState(D3DRS_NORMALIZENORMALS, (unit && !m_abScaledModel[0] && !m_abScaledModel[1]) ? 0 : 1);
}

void PrDX9RenderState::SetFogMaximum(float maximum) {
    if (maximum <= 0.0f) maximum = 0.00001f;
    m_fFogMaximum = maximum;
    m_fFogEndScale = 1.0f / maximum - 1.0f;
}

void PrDX9RenderState::SetCameraRange(float nearDistance, float farDistance) {
    m_fNear = nearDistance;
    m_fFar = farDistance;
    m_fRange = farDistance - nearDistance;
}
