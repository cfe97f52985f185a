#include "engine3d/dx9renderer/PrD3DPass.h"

#include <algorithm>
#include <cstring>

#include "engine3d/dx9renderer/PrDX9Renderer.h"
#include "engine3d/main/PrProperty.h"
#include "engine3d/main/PrTexturingProperty.h"

using namespace Dev;

namespace {

// The device's blend stages and samplers (2 each before a device exists).
uint32_t PrD3DPassBlendStages() {
    const uint32_t n = PrDX9Renderer::GetTextureBlendStages();
    return n ? n : 2;
}
uint32_t PrD3DPassSamplers() {
    const uint32_t n = PrDX9Renderer::GetSamplerCount();
    return n ? n : 2;
}

// The device texture of an engine texture (made on first use), or null.
BaseTexture* PrD3DPassDeviceTexture(PrDX9Renderer* renderer, PrTexture* texture, bool& mipmapped) {
    mipmapped = false;
    if (!texture || !renderer) return nullptr;
    if (!texture->GetRendererData())
        if (auto* source = PrObject::CastTo<PrSourceTexture>(texture)) renderer->CreateSourceTextureRendererData(source);
    BaseTexture* result = nullptr;
    PrTexture::RendererData* data = texture->GetRendererData();
    if (auto* d = dynamic_cast<PrDX9SourceTextureData*>(data)) result = d->m_spTexture.Get();
    else if (auto* c = dynamic_cast<PrDX9CubeMapData*>(data)) result = c->m_spTexture.Get();
    else if (auto* r = dynamic_cast<PrDX9RenderedTextureData*>(data)) result = r->m_spTexture.Get();
    mipmapped = result && result->GetLevelCount() > 1;
    return result;
}

} // namespace

// ---------------------------------------------------------------------------
// State groups and stage-state sets

void PrD3DStateGroup::SetState(uint32_t state, uint32_t value, bool save) {
    for (Node& node : m_kNodes)
        if (node.m_uiState == state) {
            node.m_uiValue = value;
            node.m_bSave = save;
            return;
        }
    m_kNodes.push_back({state, value, save, 0});
}

bool PrD3DStateGroup::GetState(uint32_t state, uint32_t& value) const {
    for (const Node& node : m_kNodes)
        if (node.m_uiState == state) {
            value = node.m_uiValue;
            return true;
        }
    return false;
}

void PrD3DStateGroup::RemoveState(uint32_t state) {
    m_kNodes.erase(std::remove_if(m_kNodes.begin(), m_kNodes.end(),
                                  [state](const Node& n) { return n.m_uiState == state; }),
                   m_kNodes.end());
}

void PrD3DStateGroup::Apply(PrDX9RenderState* cache) {
    for (Node& node : m_kNodes) {
        if (node.m_bSave) node.m_uiPrevious = cache->GetRenderState(node.m_uiState);
        cache->SetRenderState(node.m_uiState, node.m_uiValue);
    }
}

void PrD3DStateGroup::Restore(PrDX9RenderState* cache) {
    for (const Node& node : m_kNodes)
        if (node.m_bSave) cache->SetRenderState(node.m_uiState, node.m_uiPrevious);
}

void PrD3DStateGroup::Clear() { m_kNodes.clear(); }

void PrD3DStageStateSet::SetStageState(uint32_t type, uint32_t value, bool save) {
    if (type < STAGE_TYPES) m_akStage[type] = {value, static_cast<uint8_t>(save ? 2 : 1)};
}

void PrD3DStageStateSet::SetSamplerState(uint32_t type, uint32_t value, bool save) {
    if (type < SAMPLER_TYPES) m_akSampler[type] = {value, static_cast<uint8_t>(save ? 2 : 1)};
}

bool PrD3DStageStateSet::GetStageState(uint32_t type, uint32_t& value) const {
    if (type >= STAGE_TYPES || !m_akStage[type].m_ucList) return false;
    value = m_akStage[type].m_uiValue;
    return true;
}

bool PrD3DStageStateSet::GetSamplerState(uint32_t type, uint32_t& value) const {
    if (type >= SAMPLER_TYPES || !m_akSampler[type].m_ucList) return false;
    value = m_akSampler[type].m_uiValue;
    return true;
}

void PrD3DStageStateSet::RemoveStageState(uint32_t type) {
    if (type < STAGE_TYPES) m_akStage[type] = Value();
}

void PrD3DStageStateSet::Apply(PrDX9RenderState* cache, uint32_t stage, bool applyStageStates) const {
    if (applyStageStates)
        for (uint32_t t = 0; t < STAGE_TYPES; ++t)
            if (m_akStage[t].m_ucList) cache->SetTextureStageState(stage, t, m_akStage[t].m_uiValue);
    for (uint32_t t = 0; t < SAMPLER_TYPES; ++t)
        if (m_akSampler[t].m_ucList) cache->SetSamplerState(stage, t, m_akSampler[t].m_uiValue);
}

void PrD3DStageStateSet::Clear() {
    m_akStage.fill(Value());
    m_akSampler.fill(Value());
}

// ---------------------------------------------------------------------------
// Pools

PrD3DObjectPool<PrD3DPass>& PrD3DPassPools::Passes() {
    // Passes hold texture stages: the stage pool is made first so that it is
    // destroyed last, after the passes have handed their stages back.
    Stages();
    static PrD3DObjectPool<PrD3DPass> pool(8);
    return pool;
}

PrD3DObjectPool<PrD3DTextureStage>& PrD3DPassPools::Stages() {
    static PrD3DObjectPool<PrD3DTextureStage> pool(8);
    return pool;
}

// ---------------------------------------------------------------------------
// Texture stages

PrD3DTextureStage* PrD3DTextureStage::Create() {
    PrD3DTextureStage* stage = PrD3DPassPools::Stages().Take();
    stage->m_uiRefCount = 1;
    return stage;
}

void PrD3DTextureStage::Release() {
    if (--m_uiRefCount) return;
    Clear();
    if (!m_bPooled) {
        delete this;
        return;
    }
    PrD3DPassPools::Stages().Return(this);
}

bool PrD3DTextureStage::SetTransformSource(const std::string& name, uint32_t generated) {
    PrD3DGlobalConstantEntry* entry = PrD3DGlobalConstants::FindGlobalConstant(name);
    if (!entry || !PrD3DGlobalConstants::AddGlobalConstant(name, entry->GetType(), 0, nullptr)) return false;
    PrPointer<PrD3DGlobalConstantEntry> previous = m_spTransformSource;
    m_spTransformSource = entry;
    if (previous) PrD3DTextureStage::ReleaseTransformSource(previous);
    m_uiTransformCode = TRANSFORM_GLOBAL | (generated & 0x0FFFFFFF);
    m_bHasTransform = true;
    return true;
}

void PrD3DTextureStage::ReleaseTransformSource(PrD3DGlobalConstantEntry* entry) {
    // Only the registration of the entry still registered under its name
    // (the registry may have been emptied and the name taken again).
    if (entry && PrD3DGlobalConstants::FindGlobalConstant(entry->GetName()) == entry)
        PrD3DGlobalConstants::ReleaseGlobalConstant(entry->GetName());
}

void PrD3DTextureStage::Clear() {
    if (m_spTransformSource) {
        ReleaseTransformSource(m_spTransformSource);
        m_spTransformSource = nullptr;
    }
    m_uiStage = 0;
    m_spTexture = nullptr;
    m_uiSource = SOURCE_EXPLICIT;
    m_kStates.Clear();
    m_uiTexCoordIndex = 0;
    m_bSaveTexCoordIndex = false;
    m_uiTransformCode = TRANSFORM_OWN;
    m_kTransform = Matrix::Identity();
    m_bHasTransform = false;
}

void PrD3DTextureStage::Apply(PrDX9Renderer* renderer, const PrD3DDrawContext& context) const {
    PrDX9RenderState* cache = renderer->GetRenderState();
    const bool blendStage = m_uiStage < PrD3DPassBlendStages();
    m_kStates.Apply(cache, m_uiStage, blendStage);

    // The texture: the stage's own, or a map of the texturing property.
    PrTexture* texture = nullptr;
    const PrTexturingProperty::Map* map = nullptr;
    const PrTexturingProperty* texturing =
        context.m_pkProperties ? context.m_pkProperties->Get<PrTexturingProperty>() : nullptr;
    const uint32_t low = m_uiSource & 0xFFFF;
    const uint32_t kind = (m_uiSource >> 24) & 0xF;
    const uint32_t slot = (m_uiSource >> 20) & 0xF;
    if ((m_uiSource & 0x0FFFFFFF) == SOURCE_EXPLICIT) {
        texture = m_spTexture;
    } else if (texturing && kind == 1) {
        map = texturing->GetMap(6 + low);
    } else if (texturing && kind == 2) {
        map = low < texturing->GetShaderMapCount() ? texturing->GetShaderMap(low) : nullptr;
    } else if (texturing && kind == 0 && slot >= 2 && slot <= 7) {
        map = texturing->GetMap(slot - 2);
    }
    if (map) texture = map->GetTexture();
    if (blendStage) {
        if (m_uiSource == SOURCE_EXPLICIT)
            cache->SetTextureStageState(m_uiStage, D3DTSS_TEXCOORDINDEX, m_uiTexCoordIndex);
        else if ((m_uiSource >> 28) == 1 && map)
            cache->SetTextureStageState(m_uiStage, D3DTSS_TEXCOORDINDEX,
                                        (m_uiTexCoordIndex & 0xFFFF0000u) | (map->m_uiTexCoord & 0xFFFF));
    }
    bool mipmapped = false;
    BaseTexture* deviceTexture = PrD3DPassDeviceTexture(renderer, texture, mipmapped);
    cache->SetTexture(m_uiStage, deviceTexture);
    if (!deviceTexture) return;
    if (!mipmapped) cache->SetSamplerState(m_uiStage, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    if (!blendStage) return;
    if (!m_bHasTransform) {
        cache->SetTextureStageState(m_uiStage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
        return;
    }
    const uint32_t generated = m_uiTransformCode & 0x0FFFFFFF;
    if ((m_uiTransformCode >> 28) > 2) return;
    // The input: the stage's own matrix, or the global constant's data.
    Matrix input = m_kTransform;
    if ((m_uiTransformCode >> 28) == 1) {
        if (!m_spTransformSource || m_spTransformSource->GetDataSize() < sizeof(input.m)) return;
        std::memcpy(input.m, m_spTransformSource->GetData(), sizeof(input.m));
    }
    Matrix matrix = input;
    if (generated == 4) {
        // Screen coordinates to texture space.
        matrix = Matrix();
        matrix.m[1][1] = matrix.m[2][0] = matrix.m[3][0] = matrix.m[3][1] = 0.5f;
    } else if (generated) {
        // Camera space to world space, then through the stage's matrix.
        const Matrix& view = renderer->GetViewMatrix();
        Matrix toWorld = Matrix::Identity();
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) toWorld.m[r][c] = view.m[c][r];
        for (int c = 0; c < 3; ++c)
            toWorld.m[3][c] = -(view.m[3][0] * view.m[c][0] + view.m[3][1] * view.m[c][1] + view.m[3][2] * view.m[c][2]);
        Matrix out;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                out.m[r][c] = toWorld.m[r][0] * input.m[0][c] + toWorld.m[r][1] * input.m[1][c] +
                              toWorld.m[r][2] * input.m[2][c];
        for (int c = 0; c < 3; ++c)
            out.m[3][c] = (generated == 1 || generated == 2)
                              ? toWorld.m[3][0] * input.m[0][c] + toWorld.m[3][1] * input.m[1][c] +
                                    toWorld.m[3][2] * input.m[2][c] + input.m[3][c]
                              : input.m[3][c];
        if (generated > 6) return;
        matrix = out;
    }
    renderer->GetD3DDevice()->SetTransform(D3DTS_TEXTURE0 + m_uiStage, matrix);
}

// ---------------------------------------------------------------------------
// Passes

PrD3DPass* PrD3DPass::Create() {
    PrD3DPass* pass = PrD3DPassPools::Passes().Take();
    pass->m_uiRefCount = 1;
    return pass;
}

void PrD3DPass::Release() {
    if (--m_uiRefCount) return;
    if (!m_bPooled) {
        delete this;
        return;
    }
    Clear();
    PrD3DPassPools::Passes().Return(this);
}

void PrD3DPass::Clear() {
    m_spPixelConstants = nullptr;
    m_spPixelProgram = nullptr;
    m_spVertexConstants = nullptr;
    m_spVertexProgram = nullptr;
    m_kStates.Clear();
    m_kStages.clear();
    m_uiNextStage = m_uiStageCount = m_uiTexturedStages = 0;
    m_bSoftwareVP = false;
}

uint32_t PrD3DPass::SetStage(uint32_t index, PrD3DTextureStage* stage) {
    if (index >= PrD3DPassSamplers()) return 1;
    if (m_kStages.size() <= index) m_kStages.resize(std::max<size_t>(index + 1, PrD3DPassBlendStages()));
    if (!stage) {
        if (m_kStages[index]) --m_uiStageCount;
        m_kStages[index].Reset();
        if (index + 1 == m_uiNextStage) --m_uiNextStage;
        return 0;
    }
    if (!m_kStages[index]) ++m_uiStageCount;
    m_kStages[index] = stage;
    stage->SetStageIndex(index);
    if (index == m_uiNextStage) ++m_uiNextStage;
    if (stage->GetTexture() || stage->GetTextureSource() != PrD3DTextureStage::SOURCE_EXPLICIT) ++m_uiTexturedStages;
    return 0;
}

uint32_t PrD3DPass::SetupShaderPrograms(PrDX9Renderer* renderer, const PrD3DDrawContext& context,
                                        const PrDX9GeometryRecord* record, uint32_t pass) {
    PrDX9RenderState* cache = renderer->GetRenderState();
    if (m_spPixelProgram) {
        cache->SetPixelShader(m_spPixelProgram->GetDeviceShader());
        if (m_spPixelConstants) m_spPixelConstants->SetShaderConstants(m_spPixelProgram, context, pass, false);
    } else {
        cache->SetPixelShader(nullptr);
    }
    if (m_spVertexProgram) {
        cache->SetVertexShader(m_spVertexProgram->GetDeviceShader());
        if (m_spVertexConstants) m_spVertexConstants->SetShaderConstants(m_spVertexProgram, context, pass, false);
        // Programs read coordinate set n on stage n; projection stays with the stage.
        for (uint32_t s = 0; s < PrD3DPassBlendStages(); ++s) {
            uint32_t flags = 0;
            const PrD3DTextureStage* stage = GetStage(s);
            const bool projected = stage && stage->GetStates().GetStageState(D3DTSS_TEXTURETRANSFORMFLAGS, flags) &&
                                   (flags & D3DTTFF_PROJECTED);
            cache->SetTextureStageState(s, D3DTSS_TEXCOORDINDEX, s);
            cache->SetTextureStageState(s, D3DTSS_TEXTURETRANSFORMFLAGS, projected ? uint32_t{D3DTTFF_PROJECTED} : 0u);
        }
    } else {
        cache->SetVertexShader(nullptr);
        if (record && record->m_uiFVF) cache->SetFVF(record->m_uiFVF);
        else if (record && record->m_pkDeclaration) cache->SetVertexDeclaration(record->m_pkDeclaration);
    }
    return 0;
}

uint32_t PrD3DPass::ApplyPass(PrDX9Renderer* renderer, const PrD3DDrawContext& context) {
    PrDX9RenderState* cache = renderer->GetRenderState();
    // The vertex program's processing kind, else the pass's own.
    cache->SetSoftwareVertexProcessing(m_spVertexProgram ? m_spVertexProgram->GetSoftwareVertexProcessing()
                                                         : m_bSoftwareVP);
    m_kStates.Apply(cache);
    const uint32_t used = m_uiNextStage;
    for (uint32_t s = 0; s < used && s < m_kStages.size(); ++s)
        if (m_kStages[s]) m_kStages[s]->Apply(renderer, context);
    if (used < PrD3DPassSamplers()) {
        for (uint32_t s = used; s < PrD3DPassBlendStages(); ++s) {
            cache->SetTexture(s, nullptr);
            cache->SetTextureStageState(s, D3DTSS_COLOROP, D3DTOP_DISABLE);
            cache->SetTextureStageState(s, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
            cache->SetTextureStageState(s, D3DTSS_TEXTURETRANSFORMFLAGS, 0);
        }
        for (uint32_t s = std::max(used, PrD3DPassBlendStages()); s < PrD3DPassSamplers(); ++s)
            cache->SetTexture(s, nullptr);
    }
    return 0;
}

uint32_t PrD3DPass::RestorePass(PrDX9Renderer* renderer) {
    m_kStates.Restore(renderer->GetRenderState());
    return 0;
}

void PrD3DPass::ReleaseProgramData() {
    if (m_spPixelProgram) m_spPixelProgram->ReleaseDeviceShader();
    if (m_spVertexProgram) m_spVertexProgram->ReleaseDeviceShader();
}

void PrD3DPass::RecreateProgramData() {
    for (PrD3DShaderProgram* program : {m_spPixelProgram.Get(), m_spVertexProgram.Get()}) {
        if (!program || program->GetDeviceShader()) continue;
        if (PrD3DShaderProgramCreator* creator = PrD3DShaderProgramCreator::GetCreator("glsl"))
            creator->Recreate(program);
    }
}
