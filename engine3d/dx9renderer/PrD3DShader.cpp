#include "engine3d/dx9renderer/PrD3DShader.h"

#include <algorithm>
#include <cstring>

#include "engine3d/dx9renderer/PrD3DObjectConstants.h"
#include "engine3d/dx9renderer/PrD3DShaderDeclaration.h"
#include "engine3d/dx9renderer/PrD3DShaderFactory.h"
#include "engine3d/dx9renderer/PrDX9Renderer.h"
#include "engine3d/dx9renderer/PrVBSet.h"
#include "engine3d/main/PrDynamicEffect.h"
#include "engine3d/main/PrGeometry.h"
#include "engine3d/main/PrProperty.h"
#include "engine3d/main/PrSkin.h"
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
// The engine's alpha functions as device blend factors.
const uint32_t kPrD3DPassBlend[11] = {D3DBLEND_ONE,       D3DBLEND_ZERO,         D3DBLEND_SRCCOLOR,
                                      D3DBLEND_INVSRCCOLOR, D3DBLEND_DESTCOLOR,  D3DBLEND_INVDESTCOLOR,
                                      D3DBLEND_SRCALPHA,  D3DBLEND_INVSRCALPHA,  D3DBLEND_DESTALPHA,
                                      D3DBLEND_INVDESTALPHA, D3DBLEND_SRCALPHASAT};

void PrD3DStageFilterAndClamp(PrD3DTextureStage* stage, int32_t filterMode, int32_t clampMode) {
    const uint32_t filter = filterMode >= 0 && filterMode < 6 ? static_cast<uint32_t>(filterMode) : 1;
    const uint32_t clamp = clampMode >= 0 && clampMode < 4 ? static_cast<uint32_t>(clampMode) : 3;
    PrD3DStageStateSet& s = stage->GetStates();
    s.SetSamplerState(D3DSAMP_MINFILTER, kPrDX9Filters[filter][0]);
    s.SetSamplerState(D3DSAMP_MAGFILTER, kPrDX9Filters[filter][1]);
    s.SetSamplerState(D3DSAMP_MIPFILTER, kPrDX9Filters[filter][2]);
    s.SetSamplerState(D3DSAMP_ADDRESSU, kPrDX9Address[clamp][0]);
    s.SetSamplerState(D3DSAMP_ADDRESSV, kPrDX9Address[clamp][1]);
}
} // namespace

void PrD3DMapSamplerValues(int32_t filterMode, int32_t clampMode, uint32_t out[5]) {
    const uint32_t filter = filterMode >= 0 && filterMode < 6 ? static_cast<uint32_t>(filterMode) : 1;
    const uint32_t clamp = clampMode >= 0 && clampMode < 4 ? static_cast<uint32_t>(clampMode) : 3;
    out[0] = kPrDX9Filters[filter][0];
    out[1] = kPrDX9Filters[filter][1];
    out[2] = kPrDX9Filters[filter][2];
    out[3] = kPrDX9Address[clamp][0];
    out[4] = kPrDX9Address[clamp][1];
}

// ---------------------------------------------------------------------------
// Multi-pass base

PrD3DShader::PrD3DShader() { m_kPasses.reserve(2); }

PrD3DShader::~PrD3DShader() {
    RemoveAllPasses();
    m_spDeclaration = nullptr;
}

bool PrD3DShader::Initialize(PrDX9Renderer* renderer) {
    if (!renderer) return false;
    SetRenderer(renderer);
    m_bInitialized = true;
    return true;
}

void PrD3DShader::ApplyPropertiesAndLights(const DrawContext& context) {
    m_pkRenderer->GetRenderState()->ApplyProperties(context.m_pkProperties);
    const PrPropertyState* properties = context.m_pkProperties;
    m_pkRenderer->GetLightManager()->SetState(context.m_pkEffects,
                                              properties ? properties->Get<PrTexturingProperty>() : nullptr,
                                              properties ? properties->Get<PrVertexColorProperty>() : nullptr);
}

uint32_t PrD3DShader::PreProcessPipeline(const DrawContext& context) {
    if (!m_bInitialized || !m_pkRenderer) return static_cast<uint32_t>(-1);
    if (m_bAppliesPropertyState) m_pkRenderer->GetRenderState()->ApplyProperties(context.m_pkProperties);
    if (m_bUsesRendererLights) {
        const PrPropertyState* properties = context.m_pkProperties;
        m_pkRenderer->GetLightManager()->SetState(context.m_pkEffects,
                                                  properties ? properties->Get<PrTexturingProperty>() : nullptr,
                                                  properties ? properties->Get<PrVertexColorProperty>() : nullptr);
    }
    m_kShaderStates.Apply(m_pkRenderer->GetRenderState());
    return 0;
}

uint32_t PrD3DShader::FirstPass() {
    m_uiCurrentPass = 0;
    m_spCurrentPass = m_uiPassCount ? m_kPasses[0] : PrD3DHandle<PrD3DPass>();
    return m_uiPassCount;
}

void PrD3DShader::SetupPass(const DrawContext& context) {
    if (m_spCurrentPass) m_spCurrentPass->ApplyPass(m_pkRenderer, context);
}

void PrD3DShader::SetupTransformations(const DrawContext& context) {
    if (context.m_pkWorld) m_pkRenderer->SetModelTransform(*context.m_pkWorld, true);
}

PrDX9GeometryRecord* PrD3DShader::PackGeometry(const DrawContext& context) {
    PrGeometryData* data = context.m_pkData;
    if (!data) return nullptr;
    const uint16_t dirty = data->GetDirtyFlags() & 0x0FFF;
    // Skinned geometry not drawn partition by partition is skinned in software.
    PrSkinInstance* skin = context.m_pkGeometry && !m_pkRenderer->UseHardwareSkinning(context.m_pkGeometry)
                               ? context.m_pkGeometry->GetSkinInstance()
                               : nullptr;
    PrDX9GeometryRecord* record = m_pkRenderer->PackGeometry(data, skin);
    if (!record || !m_spDeclaration) return record;
    // With a declaration its streams are packed by its packer: in full when
    // the record was last packed otherwise, else what the data changed.
    VertexDeclaration* declaration = m_spDeclaration->BuildDeclaration();
    if (!declaration) return nullptr;
    const bool full = record->m_pkDeclaration != declaration || record->m_uiFVF != 0 || skin ||
                      data->GetConsistency() == PrGeometryData::VOLATILE;
    if (!full && !dirty && record->IsPacked()) return record;
    for (uint32_t stream = 0; stream < m_spDeclaration->GetStreamCount(); ++stream)
        if (!m_spDeclaration->Pack(data, skin, nullptr, nullptr, full ? 0xFFu : dirty, record->GetChip(stream),
                                   stream, nullptr))
            return nullptr;  // a record whose packer failed is not drawn
    PrVBChip* chip = record->GetChip(0);
    if (!chip || !chip->m_pkVB) return nullptr;
    record->m_spVB = Ref<VertexBuffer>::Share(chip->m_pkVB);
    record->m_uiStride = record->GetStride(0);
    record->m_uiBaseVertex = record->m_uiBaseVertexIndex;
    // Further streams are bound here (the draw binds stream 0): a ring region
    // by its offset, a buffer or block of its own from its start.
    for (uint32_t stream = 1; stream < record->GetStreamCount(); ++stream)
        if (const PrVBChip* extra = record->GetChip(stream))
            m_pkRenderer->GetD3DDevice()->SetStreamSource(stream, extra->m_pkVB,
                                                          record->m_uiBaseVertexIndex ? 0 : extra->m_uiOffset,
                                                          record->GetStride(stream));
    return record;
}

uint32_t PrD3DConstantMap::CountObjectEntries() const {
    uint32_t n = 0;
    for (uint32_t i = 0; i < GetEntryCount(); ++i) n += IsObjectEntry(GetEntryFlags(i)) ? 1u : 0u;
    return n;
}

bool PrD3DShader::SetupGeometry(PrGeometry* geometry) {
    if (!geometry) return false;
    geometry->RemoveExtraData(PrSCMExtraData::DEFAULT_NAME);
    auto count = [](const PrD3DConstantMap* map) { return map ? map->CountObjectEntries() : 0u; };
    uint32_t vertexEntries = count(m_spGlobalVertexConstants) * m_uiPassCount;
    uint32_t pixelEntries = count(m_spGlobalPixelConstants) * m_uiPassCount;
    for (uint32_t p = 0; p < m_uiPassCount; ++p) {
        vertexEntries += count(m_kPasses[p]->GetVertexConstantMap());
        pixelEntries += count(m_kPasses[p]->GetPixelConstantMap());
    }
    if (!vertexEntries && !pixelEntries) return true;
    PrPointer<PrD3DSCMExtraData> scm = new PrD3DSCMExtraData(vertexEntries, pixelEntries);
    auto gather = [&](const PrD3DConstantMap* map, uint32_t list) {
        if (!map) return;
        for (uint32_t i = 0; i < map->GetEntryCount(); ++i) {
            const char* key = map->GetEntryKey(i);
            if (!PrD3DConstantMap::IsObjectEntry(map->GetEntryFlags(i)) || !key) continue;
            if (PrExtraData* extra = geometry->GetExtraData(key))
                scm->AddObjectEntry(list, map->GetEntryRegister(i), extra);
        }
    };
    for (uint32_t p = 0; p < m_uiPassCount; ++p) {
        gather(m_spGlobalVertexConstants, PrD3DSCMExtraData::VERTEX_LIST);
        gather(m_kPasses[p]->GetVertexConstantMap(), PrD3DSCMExtraData::VERTEX_LIST);
        gather(m_spGlobalPixelConstants, PrD3DSCMExtraData::PIXEL_LIST);
        gather(m_kPasses[p]->GetPixelConstantMap(), PrD3DSCMExtraData::PIXEL_LIST);
    }
    return geometry->AddExtraData(scm);
}

void PrD3DShader::SetupShaderPrograms(const DrawContext& context, const PrDX9GeometryRecord& record) {
    if (!m_spCurrentPass) return;
    // The constant maps walk the geometry's object constants from the start.
    if (context.m_pkGeometry)
        if (auto* scm = PrObject::CastTo<PrD3DSCMExtraData>(
                context.m_pkGeometry->GetExtraData(PrSCMExtraData::DEFAULT_NAME)))
            scm->m_auiIterator[0] = scm->m_auiIterator[1] = 0;
    m_spCurrentPass->SetupShaderPrograms(m_pkRenderer, context, &record, m_uiCurrentPass);
    if (m_spGlobalPixelConstants && m_spCurrentPass->GetPixelProgram())
        m_spGlobalPixelConstants->SetShaderConstants(m_spCurrentPass->GetPixelProgram(), context, m_uiCurrentPass, true);
    if (m_spGlobalVertexConstants && m_spCurrentPass->GetVertexProgram())
        m_spGlobalVertexConstants->SetShaderConstants(m_spCurrentPass->GetVertexProgram(), context, m_uiCurrentPass,
                                                      true);
    if (m_uiCurrentPass == 0 && m_spDeclaration)
        if (VertexDeclaration* declaration = m_spDeclaration->BuildDeclaration())
            m_pkRenderer->GetRenderState()->SetVertexDeclaration(declaration);
}

uint32_t PrD3DShader::AdvancePass() {
    if (m_spCurrentPass) m_spCurrentPass->RestorePass(m_pkRenderer);
    if (++m_uiCurrentPass >= m_uiPassCount) {
        m_spCurrentPass.Reset();
        return 0;
    }
    m_spCurrentPass = m_kPasses[m_uiCurrentPass];
    return m_uiPassCount - m_uiCurrentPass;
}

void PrD3DShader::FinishPipeline() {
    if (m_pkRenderer) m_kShaderStates.Restore(m_pkRenderer->GetRenderState());
}

void PrD3DShader::SetDeclaration(PrD3DShaderDeclaration* declaration) { m_spDeclaration = declaration; }

void PrD3DShader::DestroyRendererData() {
    for (const auto& pass : m_kPasses)
        if (pass) pass->ReleaseProgramData();
    m_bInitialized = false;
}

void PrD3DShader::RecreateRendererData() {
    if (!m_pkRenderer) return;
    for (const auto& pass : m_kPasses)
        if (pass) pass->RecreateProgramData();
    m_bInitialized = true;
}

bool PrD3DShader::AllPassesUseVertexShaders() const {
    return std::all_of(m_kPasses.begin(), m_kPasses.end(), [](const auto& p) { return p && p->GetVertexProgram(); });
}
bool PrD3DShader::AnyPassUsesVertexShader() const {
    return std::any_of(m_kPasses.begin(), m_kPasses.end(), [](const auto& p) { return p && p->GetVertexProgram(); });
}
bool PrD3DShader::AllPassesUsePixelShaders() const {
    return std::all_of(m_kPasses.begin(), m_kPasses.end(), [](const auto& p) { return p && p->GetPixelProgram(); });
}
bool PrD3DShader::AnyPassUsesPixelShader() const {
    return std::any_of(m_kPasses.begin(), m_kPasses.end(), [](const auto& p) { return p && p->GetPixelProgram(); });
}

void PrD3DShader::RemoveAllPasses() {
    m_kPasses.clear();
    m_spCurrentPass.Reset();
    m_uiPassCount = 0;
    m_uiCurrentPass = 0;
}

void PrD3DShader::AppendPass(PrD3DPass* pass) {
    if (!pass) return;
    m_kPasses.emplace_back(pass);
    m_uiPassCount = static_cast<uint32_t>(m_kPasses.size());
}

// ---------------------------------------------------------------------------
// Default fixed-function shader

PrD3DDefaultShader::PrD3DDefaultShader() {
    SetName("PrD3DDefaultShader");
}

PrD3DDefaultShader::~PrD3DDefaultShader() = default;

bool PrD3DDefaultShader::Initialize(PrDX9Renderer* renderer) {
    if (m_bInitialized && renderer == m_pkRenderer) return true;
    if (!renderer) return false;
    SetRenderer(renderer);
    m_bInitialized = true;
    const uint32_t ops = renderer->GetDeviceCaps().TextureOpCaps;
    m_bDecalBlend = (ops & D3DTEXOPCAPS_BLENDTEXTUREALPHA) != 0;
    m_uiBumpOp = (ops & D3DTEXOPCAPS_BUMPENVMAPLUMINANCE) ? D3DTOP_BUMPENVMAPLUMINANCE
                 : (ops & D3DTEXOPCAPS_BUMPENVMAP)        ? D3DTOP_BUMPENVMAP
                                                          : D3DTOP_DISABLE;
    return true;
}

uint32_t PrD3DDefaultShader::PreProcessPipeline(const DrawContext& context) {
    if (!m_pkRenderer || !context.m_pkData) return 1;
    if (!m_bInitialized) Initialize(m_pkRenderer);
    ApplyPropertiesAndLights(context);
    const uint32_t result = PrD3DShader::PreProcessPipeline(context);
    m_uiSavedLighting = m_pkRenderer->GetRenderState()->GetRenderState(D3DRS_LIGHTING);
    return result;
}

uint32_t PrD3DDefaultShader::PrepareDraw(const DrawContext& context) {
    RemoveAllPasses();
    if (!context.m_pkData || !context.m_pkProperties) return static_cast<uint32_t>(-1);
    BuildPasses(context);
    return 0;
}

void PrD3DDefaultShader::SetupPass(const DrawContext& context) {
    if (m_spCurrentPass || !m_pkRenderer) {
        PrD3DShader::SetupPass(context);
        return;
    }
    ApplyPropertiesAndLights(context);
    RemoveAllPasses();
    if (!context.m_pkProperties) return;
    BuildPasses(context);
    if (m_uiPassCount) m_kPasses[0]->ApplyPass(m_pkRenderer, context);
    RemoveAllPasses();
}

void PrD3DDefaultShader::FinishPipeline() {
    if (m_pkRenderer) m_pkRenderer->GetRenderState()->SetRenderState(D3DRS_LIGHTING, m_uiSavedLighting);
    PrD3DShader::FinishPipeline();
}

void PrD3DDefaultShader::ClearEffects() {
    for (auto& list : m_akEffects) list.clear();
    m_spEffectState = nullptr;
}

// The pass being built and the counters of the cascade.
struct PrD3DDefaultShader::Build {
    PrD3DDefaultShader& shader;
    const PrTexturingProperty* texturing;
    uint32_t maxStages, maxTextures, highestSet;
    PrD3DHandle<PrD3DPass> open;
    uint32_t stagesLeft = 0, texturesLeft = 0, finished = 0;
    bool carry = false, diffuseFirst = false;
    bool carryAll = false, firstDiffuseAll = false;

    uint32_t SetOf(const PrTexturingProperty::Map* map) const { return std::min(map->m_uiTexCoord, highestSet); }

    void BeginPass(uint32_t src, uint32_t dest, bool carryBaseAlpha, bool firstDiffuse) {
        if (open) return;
        open = PrD3DHandle<PrD3DPass>(PrD3DPass::Create());
        open->Release();  // the handle keeps the only reference
        if (finished) {
            const bool blend = !(src == D3DBLEND_ONE && dest == D3DBLEND_ZERO);
            if (blend) {
                open->SetRenderState(D3DRS_SRCBLEND, src, false);
                open->SetRenderState(D3DRS_DESTBLEND, dest, false);
            }
            open->SetRenderState(D3DRS_ALPHABLENDENABLE, blend ? 1 : 0, true);
        }
        carry = carryBaseAlpha;
        diffuseFirst = firstDiffuse;
        stagesLeft = maxStages - (carry ? 1 : 0);
        texturesLeft = maxTextures - (carry ? 1 : 0);
    }
    bool MatchesPassBlend(uint32_t src, uint32_t dest) const {
        if (!finished || !open) return true;
        uint32_t s = 0, d = 0;
        return open->GetStates().GetState(D3DRS_SRCBLEND, s) && open->GetStates().GetState(D3DRS_DESTBLEND, d) &&
               s == src && d == dest;
    }
    bool HasRoom(bool textured) const { return open && stagesLeft > 0 && (!textured || texturesLeft > 0); }
    // A new stage at the pass's next index; null when the pass is full.
    PrD3DTextureStage* AddStage(bool textured) {
        if (!HasRoom(textured)) return nullptr;
        PrD3DTextureStage* stage = PrD3DTextureStage::Create();
        open->SetStage(open->GetNextFreeStage(), stage);
        stage->Release();  // the pass holds it
        --stagesLeft;
        if (textured || texturesLeft) --texturesLeft;
        return stage;
    }
    // The alpha argument that reads the vertex colour first, then the cascade.
    uint32_t FirstArg() {
        const uint32_t arg = diffuseFirst ? D3DTA_DIFFUSE : D3DTA_CURRENT;
        diffuseFirst = false;
        return arg;
    }
    PrD3DTextureStage* AddMapStage(const PrTexturingProperty::Map* map, uint32_t source) {
        const bool textured = map && map->GetTexture();
        PrD3DTextureStage* stage = AddStage(textured);
        if (!stage) return nullptr;
        PrD3DStageStateSet& s = stage->GetStates();
        if (textured) {
            stage->SetTextureSource(source | PrD3DTextureStage::SOURCE_USE_MAP_COORDINATES);
            stage->SetTexCoordIndex(SetOf(map));
            s.SetStageState(D3DTSS_COLOROP, D3DTOP_SELECTARG1);
            s.SetStageState(D3DTSS_COLORARG1, D3DTA_TEXTURE);
            s.SetStageState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
            s.SetStageState(D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
            s.SetStageState(D3DTSS_ALPHAARG2, FirstArg());
            s.SetStageState(D3DTSS_RESULTARG, D3DTA_CURRENT);
            PrD3DStageFilterAndClamp(stage, map->m_eFilter, map->m_eClamp);
            if (PrTexturingProperty::MapTransform* transform = map->GetTransform()) {
                const PrMatrix3& m = transform->GetMatrix();
                Matrix t;
                t.m[0][0] = m(0, 0);
                t.m[1][0] = m(0, 1);
                t.m[2][0] = m(0, 2);
                t.m[0][1] = m(1, 0);
                t.m[1][1] = m(1, 1);
                t.m[2][1] = m(1, 2);
                stage->SetTransform(t);
                s.SetStageState(D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
            } else {
                s.SetStageState(D3DTSS_TEXTURETRANSFORMFLAGS, 0);
            }
        } else {
            const bool first = diffuseFirst;
            FirstArg();
            s.SetStageState(D3DTSS_COLOROP, D3DTOP_SELECTARG1);
            s.SetStageState(D3DTSS_COLORARG1, D3DTA_DIFFUSE);
            s.SetStageState(D3DTSS_ALPHAOP, first ? D3DTOP_SELECTARG1 : D3DTOP_SELECTARG2);
            s.SetStageState(D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
            s.SetStageState(D3DTSS_ALPHAARG2, D3DTA_CURRENT);
            s.SetStageState(D3DTSS_RESULTARG, D3DTA_CURRENT);
        }
        return stage;
    }
    // A stage of an explicit texture: the colour op on texture and cascade,
    // the alpha passed on; null when the pass is full.
    PrD3DTextureStage* AddTextureStage(PrTexture* texture, uint32_t colorOp, int32_t filter, int32_t clamp) {
        PrD3DTextureStage* stage = AddStage(true);
        if (!stage) return nullptr;
        stage->SetTexture(texture);
        PrD3DStageStateSet& s = stage->GetStates();
        s.SetStageState(D3DTSS_COLOROP, colorOp);
        s.SetStageState(D3DTSS_COLORARG1, D3DTA_TEXTURE);
        s.SetStageState(D3DTSS_COLORARG2, D3DTA_CURRENT);
        s.SetStageState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
        s.SetStageState(D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        s.SetStageState(D3DTSS_ALPHAARG2, FirstArg());
        PrD3DStageFilterAndClamp(stage, filter, clamp);
        return stage;
    }
    PrD3DTextureStage* AddEffectStage(PrTextureEffect* effect, uint32_t projectedFlags) {
        PrD3DTextureStage* stage =
            AddTextureStage(effect->GetEffectTexture(), D3DTOP_SELECTARG1, effect->m_eFilter, effect->m_eClamp);
        if (!stage) return nullptr;
        PrD3DStageStateSet& s = stage->GetStates();
        // Coordinates generated from camera space, taken to the effect's
        // projection through world space.
        static const uint32_t kIndex[5] = {D3DTSS_TCI_CAMERASPACEPOSITION, D3DTSS_TCI_CAMERASPACEPOSITION,
                                           D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR,
                                           D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR, D3DTSS_TCI_CAMERASPACENORMAL};
        const uint32_t mode = effect->m_eCoordMode >= 0 && effect->m_eCoordMode < 5 ? effect->m_eCoordMode : 0;
        stage->SetTexCoordIndex(kIndex[mode]);
        uint32_t flags = mode >= 3 ? D3DTTFF_COUNT3 : D3DTTFF_COUNT2;
        if (mode == 1) flags = projectedFlags;
        const PrMatrix3& p = effect->GetWorldProjectionMatrix();
        const PrPoint3& t = effect->GetWorldProjectionTranslation();
        Matrix m;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) m.m[r][c] = p(c, r);
        m.m[3][0] = t.x;
        m.m[3][1] = t.y;
        m.m[3][2] = t.z;
        m.m[3][3] = 1.0f;
        if (flags && flags != 256) {
            stage->SetTransform(m, PrD3DTextureStage::TRANSFORM_GENERATED | (mode <= 1 ? 1u : 3u));
            s.SetStageState(D3DTSS_TEXTURETRANSFORMFLAGS, flags);
        } else {
            s.SetStageState(D3DTSS_TEXTURETRANSFORMFLAGS, 0);
        }
        return stage;
    }
    // The stage that keeps a clipped light or shadow to one side of its
    // plane: the clipping texture (black below u = 0.5, white from it) at
    // u = signed distance of the camera-space position to the plane + 0.5.
    PrD3DTextureStage* AddClipStage(const PrTextureEffect* effect, PrTexture* clipping) {
        PrD3DTextureStage* stage = AddTextureStage(clipping, D3DTOP_MODULATE, 0, 0);
        if (!stage) return nullptr;
        PrD3DStageStateSet& s = stage->GetStates();
        stage->SetTexCoordIndex(D3DTSS_TCI_CAMERASPACEPOSITION);
        s.SetStageState(D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
        // Generated from camera space: the first column becomes the plane
        // normal in camera space with L.n + 0.5 - k below it.
        const PrPlane& plane = effect->GetWorldClippingPlane();
        const float sign = effect->m_eTextureMode == PrTextureEffect::PROJECTED_SHADOW ? -1.0f : 1.0f;
        Matrix m;
        m.m[0][0] = sign * plane.m_kNormal.x;
        m.m[1][0] = sign * plane.m_kNormal.y;
        m.m[2][0] = sign * plane.m_kNormal.z;
        m.m[3][0] = 0.5f - sign * plane.m_fConstant;
        stage->SetTransform(m, PrD3DTextureStage::TRANSFORM_GENERATED | 1u);
        return stage;
    }
    void EndPass(const PrTexturingProperty::Map* base) {
        if (!open) return;
        if (carry && base && base->GetTexture()) {
            // One more stage carries the base map's alpha.
            ++stagesLeft;
            ++texturesLeft;
            const bool saved = diffuseFirst;
            if (PrD3DTextureStage* stage = AddMapStage(base, PrD3DTextureStage::SOURCE_BASE)) {
                stage->GetStates().SetStageState(D3DTSS_COLOROP, D3DTOP_SELECTARG2);
                stage->GetStates().SetStageState(D3DTSS_ALPHAOP, D3DTOP_MODULATE);
                stage->GetStates().SetStageState(D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
            }
            diffuseFirst = saved;
        }
        shader.AppendPass(open.Get());
        open.Reset();
        ++finished;
        stagesLeft = texturesLeft = 0;
    }
};

void PrD3DDefaultShader::BuildPasses(const DrawContext& context) {
    // Effects, sorted by texture mode (refilled when the effect state changes).
    if (context.m_pkEffects != m_spEffectState.Get()) {
        ClearEffects();
        m_spEffectState = context.m_pkEffects;
        if (m_spEffectState)
            for (PrDynamicEffect* effect : m_spEffectState->GetAllEffects()) {
                auto* texture = PrObject::CastTo<PrTextureEffect>(effect);
                if (!texture || !texture->GetSwitch() || !texture->GetEffectTexture()) continue;
                switch (texture->m_eTextureMode) {
                case PrTextureEffect::PROJECTED_LIGHT: m_akEffects[texture->m_bPlaneEnable ? 0 : 1].push_back(texture); break;
                case PrTextureEffect::PROJECTED_SHADOW: m_akEffects[texture->m_bPlaneEnable ? 2 : 3].push_back(texture); break;
                case PrTextureEffect::ENVIRONMENT_MAP: m_akEffects[4].push_back(texture); break;
                case PrTextureEffect::FOG_MAP: m_akEffects[5].push_back(texture); break;
                default: break;
                }
            }
    }
    const PrPropertyState* properties = context.m_pkProperties;
    const PrTexturingProperty* texturing = properties->Get<PrTexturingProperty>();
    const PrAlphaProperty* alpha = properties->Get<PrAlphaProperty>();
    const PrFogProperty* fog = properties->Get<PrFogProperty>();
    // Screen objects (no data) have one texture set.
    const uint32_t sets = context.m_pkData ? std::min<uint32_t>(context.m_pkData->GetTextureSets(), 8) : 1;
    Build b{*this, texturing, std::max(PrDX9Renderer::GetTextureBlendStages(), 1u),
            std::max(PrDX9Renderer::GetSimultaneousTextures(), 1u), sets ? sets - 1 : 0, {}};

    auto mapOf = [&](uint32_t slot) -> const PrTexturingProperty::Map* {
        const PrTexturingProperty::Map* map = texturing ? texturing->GetMap(slot) : nullptr;
        return map && map->GetTexture() ? map : nullptr;
    };
    const PrTexturingProperty::Map* base = mapOf(0);
    const PrTexturingProperty::Map* dark = mapOf(1);
    const PrTexturingProperty::Map* detail = mapOf(2);
    const PrTexturingProperty::Map* gloss = mapOf(3);
    const PrTexturingProperty::Map* glow = mapOf(4);
    const auto* bump = static_cast<const PrTexturingProperty::BumpMap*>(mapOf(5));
    const uint32_t applyMode = texturing ? texturing->GetApplyMode() : 2u;
    bool lightingPending = applyMode != 0;
    const auto isAlphaFactor = [](uint32_t f) { return f >= 6 && f <= 10; };
    const bool alphaBlended = alpha && alpha->GetAlphaBlending() &&
                              (isAlphaFactor(alpha->GetSrcBlendMode()) || isAlphaFactor(alpha->GetDestBlendMode()));
    const bool alphaRelevant = alphaBlended || (alpha && alpha->GetAlphaTesting());
    const bool carry = alphaRelevant && base && applyMode != 1;
    const bool firstDiffuse = alphaRelevant && applyMode != 0;
    const uint32_t sourceFactor =
        alphaBlended && alpha->GetSrcBlendMode() < 11 ? kPrD3DPassBlend[alpha->GetSrcBlendMode()] : D3DBLEND_ONE;

    // 1. Lights (projected lights and the dark map), base and detail.
    PrTexture* clipping = m_pkRenderer->GetClippingTexture();
    std::vector<PrTextureEffect*> clippedLights, lights;
    for (PrDynamicEffect* e : m_akEffects[0]) clippedLights.push_back(static_cast<PrTextureEffect*>(e));
    for (PrDynamicEffect* e : m_akEffects[1]) lights.push_back(static_cast<PrTextureEffect*>(e));
    const bool clipRoom = clipping && b.maxStages - (carry ? 1u : 0u) >= 2 && b.maxTextures - (carry ? 1u : 0u) >= 2;
    if (!clipRoom) {
        // No room for a clip stage: clipped lights draw unclipped.
        lights.insert(lights.begin(), clippedLights.begin(), clippedLights.end());
        clippedLights.clear();
    }
    bool darkPlaced = !dark;
    size_t nextLight = 0, nextClipped = 0;
    uint32_t baseDetailLeft = (base ? 1u : 0u) + (detail ? 1u : 0u);
    for (int guard = 0; guard < 64; ++guard) {
        const uint32_t lightStagesLeft = 2 * static_cast<uint32_t>(clippedLights.size() - nextClipped) +
                                         static_cast<uint32_t>(lights.size() - nextLight) + (darkPlaced ? 0u : 1u);
        if (!lightingPending && !lightStagesLeft && !baseDetailLeft) break;
        const uint32_t others = baseDetailLeft + (lightingPending ? 1u : 0u);
        const bool bdOut = !b.finished ? (clippedLights.size() > 1 || b.maxTextures < lightStagesLeft + others)
                                       : (lightStagesLeft > 0 || b.maxTextures < others);
        if (lightStagesLeft) b.BeginPass(alphaBlended ? sourceFactor : D3DBLEND_ONE, D3DBLEND_ONE, bdOut && carry, bdOut && firstDiffuse);
        else b.BeginPass(D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, bdOut && carry, bdOut && firstDiffuse);
        const uint32_t contributions =
            static_cast<uint32_t>(clippedLights.size() + lights.size()) + (darkPlaced ? 0u : 1u);
        auto combine = [&](PrD3DTextureStage* stage) {
            PrD3DStageStateSet& s = stage->GetStates();
            if (stage->GetStageIndex() != 0) {
                s.SetStageState(D3DTSS_COLOROP, D3DTOP_ADD);
            } else if (lightingPending && contributions <= 1) {
                s.SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE);
                s.SetStageState(D3DTSS_COLORARG2, D3DTA_DIFFUSE);
                s.SetStageState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
                s.SetStageState(D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
                lightingPending = false;
            }
        };
        bool added = false;
        // One clipped light a pass, first in it: the light, then its clip stage.
        if (nextClipped < clippedLights.size() && b.open->GetNextFreeStage() == 0 && b.stagesLeft >= 2 &&
            b.texturesLeft >= 2) {
            PrTextureEffect* light = clippedLights[nextClipped++];
            if (b.AddEffectStage(light, m_pkRenderer->GetProjectedTextureFlags())) b.AddClipStage(light, clipping);
            added = true;
        }
        if (!darkPlaced && b.HasRoom(true)) {
            if (PrD3DTextureStage* stage = b.AddMapStage(dark, PrD3DTextureStage::SOURCE_DARK)) {
                combine(stage);
                darkPlaced = added = true;
            }
        }
        while (nextLight < lights.size() && b.HasRoom(true)) {
            PrD3DTextureStage* stage = b.AddEffectStage(lights[nextLight], m_pkRenderer->GetProjectedTextureFlags());
            if (!stage) break;
            combine(stage);
            ++nextLight;
            added = true;
        }
        if (!bdOut) {
            if (base) {
                const bool first = b.open->GetNextFreeStage() == 0;
                if (PrD3DTextureStage* stage = b.AddMapStage(base, PrD3DTextureStage::SOURCE_BASE)) {
                    PrD3DStageStateSet& s = stage->GetStates();
                    if (first && lightingPending) {
                        s.SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE);
                        s.SetStageState(D3DTSS_COLORARG2, D3DTA_DIFFUSE);
                        s.SetStageState(D3DTSS_ALPHAOP, D3DTOP_MODULATE);
                        s.SetStageState(D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
                        lightingPending = false;
                    } else if (first) {
                        s.SetStageState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
                    } else {
                        s.SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE);
                        s.SetStageState(D3DTSS_ALPHAOP,
                                        firstDiffuse && !lightingPending ? D3DTOP_MODULATE : D3DTOP_SELECTARG1);
                    }
                    --baseDetailLeft;
                    added = true;
                }
            }
            if (detail) {
                const bool first = b.open->GetNextFreeStage() == 0;
                if (PrD3DTextureStage* stage = b.AddMapStage(detail, PrD3DTextureStage::SOURCE_DETAIL)) {
                    PrD3DStageStateSet& s = stage->GetStates();
                    s.SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE2X);
                    if (first) {
                        s.SetStageState(D3DTSS_COLORARG2, D3DTA_DIFFUSE);
                        s.SetStageState(D3DTSS_ALPHAOP, D3DTOP_MODULATE2X);
                        s.SetStageState(D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
                        lightingPending = false;
                    }
                    --baseDetailLeft;
                    added = true;
                }
            }
            baseDetailLeft = 0;
            if (lightingPending) {
                // The vertex colour (lit) still has to reach the cascade.
                const bool first = b.open->GetNextFreeStage() == 0;
                if (PrD3DTextureStage* stage = b.AddMapStage(nullptr, 0)) {
                    const bool modulate = !first && applyMode == 2;
                    stage->GetStates().SetStageState(D3DTSS_COLOROP, modulate ? D3DTOP_MODULATE : D3DTOP_SELECTARG1);
                    stage->GetStates().SetStageState(D3DTSS_ALPHAOP, modulate ? D3DTOP_MODULATE : D3DTOP_SELECTARG1);
                    added = true;
                }
                lightingPending = false;
            }
        } else {
            b.EndPass(base);
        }
        if (!added && !bdOut) break;
        if (!added && bdOut && lightStagesLeft == 0) break;
    }

    // 2. Decals.
    std::vector<uint32_t> decals;
    for (uint32_t i = 0; texturing && i < texturing->GetDecalCount(); ++i)
        if (mapOf(6 + i)) decals.push_back(i);
    size_t nextDecal = 0;
    if (m_bDecalBlend && m_bDecalsInPass && !b.finished && !alphaRelevant && applyMode == 0 && b.open)
        while (nextDecal < decals.size() && b.HasRoom(true)) {
            PrD3DTextureStage* stage =
                b.AddMapStage(mapOf(6 + decals[nextDecal]), PrD3DTextureStage::SOURCE_DECAL | decals[nextDecal]);
            if (!stage) break;
            stage->GetStates().SetStageState(D3DTSS_COLOROP, D3DTOP_BLENDTEXTUREALPHA);
            ++nextDecal;
        }
    if (nextDecal < decals.size()) b.EndPass(base);
    while (nextDecal < decals.size()) {
        b.BeginPass(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, false, false);
        bool first = true;
        while (nextDecal < decals.size()) {
            PrD3DTextureStage* stage =
                b.AddMapStage(mapOf(6 + decals[nextDecal]), PrD3DTextureStage::SOURCE_DECAL | decals[nextDecal]);
            if (!stage) break;
            PrD3DStageStateSet& s = stage->GetStates();
            ++nextDecal;
            if (applyMode != 0) {
                s.SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE);
                s.SetStageState(D3DTSS_COLORARG2, D3DTA_DIFFUSE);
                s.SetStageState(D3DTSS_ALPHAOP, D3DTOP_MODULATE);
                s.SetStageState(D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
                break;
            }
            if (!m_bDecalBlend) {
                s.SetStageState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
                break;
            }
            if (first) {
                s.SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE);
                s.SetStageState(D3DTSS_COLORARG2, D3DTA_TEXTURE | D3DTA_ALPHAREPLICATE);
                s.SetStageState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
            } else {
                s.SetStageState(D3DTSS_COLOROP, D3DTOP_BLENDTEXTUREALPHA);
                s.SetStageState(D3DTSS_ALPHAOP, D3DTOP_ADD);
            }
            first = false;
        }
        b.EndPass(nullptr);
    }

    // 3. Projected shadows darken what is drawn. A clipped shadow starts a
    // pass of its own (the shadow, then its clip stage adding white on the
    // far side of its plane); unclipped shadows follow.
    std::vector<PrTextureEffect*> clippedShadows, shadows;
    for (PrDynamicEffect* e : m_akEffects[2]) clippedShadows.push_back(static_cast<PrTextureEffect*>(e));
    for (PrDynamicEffect* e : m_akEffects[3]) shadows.push_back(static_cast<PrTextureEffect*>(e));
    if (!clipRoom) {
        shadows.insert(shadows.begin(), clippedShadows.begin(), clippedShadows.end());
        clippedShadows.clear();
    }
    if (!shadows.empty() || !clippedShadows.empty()) {
        if (!b.MatchesPassBlend(D3DBLEND_ZERO, D3DBLEND_SRCCOLOR) || !clippedShadows.empty()) b.EndPass(base);
        for (PrTextureEffect* shadow : clippedShadows) {
            b.EndPass(base);
            b.BeginPass(D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, carry, firstDiffuse);
            if (!b.AddEffectStage(shadow, m_pkRenderer->GetProjectedTextureFlags())) continue;
            if (PrD3DTextureStage* stage = b.AddClipStage(shadow, clipping))
                stage->GetStates().SetStageState(D3DTSS_COLOROP, D3DTOP_ADD);
        }
        for (PrTextureEffect* shadow : shadows) {
            b.BeginPass(D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, carry, firstDiffuse);
            const bool first = b.open->GetNextFreeStage() == 0;
            PrD3DTextureStage* stage = b.AddEffectStage(shadow, m_pkRenderer->GetProjectedTextureFlags());
            if (!stage) {
                b.EndPass(base);
                b.BeginPass(D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, carry, firstDiffuse);
                stage = b.AddEffectStage(shadow, m_pkRenderer->GetProjectedTextureFlags());
                if (!stage) break;
                stage->GetStates().SetStageState(D3DTSS_COLOROP, D3DTOP_SELECTARG1);
            } else if (!first) {
                stage->GetStates().SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE);
            }
        }
    }

    // 4. The environment map, with gloss and bump.
    if (!m_akEffects[4].empty()) {
        auto* environment = static_cast<PrTextureEffect*>(m_akEffects[4][0]);
        bool useGloss = gloss != nullptr;
        bool useBump = bump != nullptr && m_uiBumpOp != D3DTOP_DISABLE;
        auto needed = [&] { return 1u + (useGloss ? 1u : 0u) + (useBump ? 1u : 0u) + (carry ? 1u : 0u); };
        while (needed() > b.maxStages && needed() > b.maxTextures && (useGloss || useBump)) {
            if (useGloss) useGloss = false;
            else useBump = false;
        }
        const uint32_t stages = needed() - (carry ? 1u : 0u);
        const bool keep = b.MatchesPassBlend(D3DBLEND_ONE, D3DBLEND_ONE) && b.open && b.stagesLeft >= stages &&
                          b.texturesLeft >= stages && !useGloss;
        if (!keep) b.EndPass(base);
        const bool fresh = !b.open;
        b.BeginPass(alphaBlended ? sourceFactor : D3DBLEND_ONE, D3DBLEND_ONE, carry, firstDiffuse);
        if (useBump && b.stagesLeft >= 2) {
            if (PrD3DTextureStage* stage = b.AddMapStage(bump, PrD3DTextureStage::SOURCE_BUMP)) {
                PrD3DStageStateSet& s = stage->GetStates();
                s.SetStageState(D3DTSS_COLOROP, m_uiBumpOp);
                s.SetStageState(D3DTSS_COLORARG2, D3DTA_CURRENT);
                auto bits = [](float f) {
                    uint32_t u;
                    std::memcpy(&u, &f, 4);
                    return u;
                };
                s.SetStageState(D3DTSS_BUMPENVMAT00, bits(bump->m_fBumpMat00));
                s.SetStageState(D3DTSS_BUMPENVMAT01, bits(bump->m_fBumpMat01));
                s.SetStageState(D3DTSS_BUMPENVMAT10, bits(bump->m_fBumpMat10));
                s.SetStageState(D3DTSS_BUMPENVMAT11, bits(bump->m_fBumpMat11));
                s.SetStageState(D3DTSS_BUMPENVLSCALE, bits(bump->m_fLumaScale));
                s.SetStageState(D3DTSS_BUMPENVLOFFSET, bits(bump->m_fLumaOffset));
            }
        }
        if (PrD3DTextureStage* stage = b.AddEffectStage(environment, m_pkRenderer->GetProjectedTextureFlags()))
            if (!fresh) stage->GetStates().SetStageState(D3DTSS_COLOROP, D3DTOP_ADD);
        if (useGloss)
            if (PrD3DTextureStage* stage = b.AddMapStage(gloss, PrD3DTextureStage::SOURCE_GLOSS))
                stage->GetStates().SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE);
    }

    // 5. The glow map adds light of its own.
    if (glow) {
        if (!(b.MatchesPassBlend(D3DBLEND_ONE, D3DBLEND_ONE) && b.HasRoom(true))) b.EndPass(base);
        const bool fresh = !b.open;
        b.BeginPass(alphaBlended ? sourceFactor : D3DBLEND_ONE, D3DBLEND_ONE, carry, firstDiffuse);
        if (PrD3DTextureStage* stage = b.AddMapStage(glow, PrD3DTextureStage::SOURCE_GLOW))
            if (!fresh) stage->GetStates().SetStageState(D3DTSS_COLOROP, D3DTOP_ADD);
    }

    // 6. Fog maps blend over everything.
    if (!m_akEffects[5].empty()) {
        if (!b.MatchesPassBlend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA)) b.EndPass(base);
        for (PrDynamicEffect* e : m_akEffects[5]) {
            b.BeginPass(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, carry, firstDiffuse);
            if (PrD3DTextureStage* stage =
                    b.AddEffectStage(static_cast<PrTextureEffect*>(e), m_pkRenderer->GetProjectedTextureFlags()))
                stage->GetStates().SetStageState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
            b.EndPass(nullptr);
        }
    }

    // 7. The last pass, then fog over several passes. Geometry without maps,
    // effects or lighting still draws once, untextured in its vertex colours.
    if (!b.open && !b.finished) {
        b.BeginPass(D3DBLEND_ONE, D3DBLEND_ZERO, false, false);
        if (PrD3DTextureStage* stage = b.AddMapStage(nullptr, 0))
            stage->GetStates().SetStageState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    }
    b.EndPass(base);
    if (m_uiPassCount > 1 && fog && fog->GetFog()) {
        const uint32_t fogColor = m_pkRenderer->GetRenderState()->GetRenderState(D3DRS_FOGCOLOR);
        std::vector<bool> marked(m_uiPassCount, false);
        marked[0] = true;
        for (uint32_t i = 1; i < m_uiPassCount; ++i) {
            uint32_t src = D3DBLEND_ONE, dest = D3DBLEND_ZERO;
            m_kPasses[i]->GetStates().GetState(D3DRS_SRCBLEND, src);
            m_kPasses[i]->GetStates().GetState(D3DRS_DESTBLEND, dest);
            if (src == D3DBLEND_SRCCOLOR || src == D3DBLEND_INVSRCCOLOR || dest == D3DBLEND_INVSRCCOLOR ||
                dest == D3DBLEND_DESTCOLOR) {
                marked[i] = true;
            } else if (src != D3DBLEND_ZERO && src != D3DBLEND_DESTCOLOR) {
                marked[i] = true;
                if (dest == D3DBLEND_ZERO || dest == D3DBLEND_SRCCOLOR)
                    for (uint32_t k = 0; k < i; ++k) marked[k] = false;
            }
        }
        for (uint32_t i = 0; i < m_uiPassCount; ++i) {
            m_kPasses[i]->SetRenderState(D3DRS_FOGENABLE, marked[i] ? 1 : 0, false);
            if (marked[i]) m_kPasses[i]->SetRenderState(D3DRS_FOGCOLOR, 0xFF000000u, false);
        }
        b.BeginPass(alphaBlended ? sourceFactor : D3DBLEND_ONE, D3DBLEND_ONE, false, false);
        const bool withBase = alphaRelevant && base && applyMode != 1;
        if (PrD3DTextureStage* stage = b.AddMapStage(withBase ? base : nullptr, PrD3DTextureStage::SOURCE_BASE)) {
            PrD3DStageStateSet& s = stage->GetStates();
            s.SetStageState(D3DTSS_COLOROP, D3DTOP_SELECTARG1);
            s.SetStageState(D3DTSS_COLORARG1, D3DTA_TFACTOR);
            if (alphaRelevant && applyMode != 0) {
                s.SetStageState(D3DTSS_ALPHAOP, withBase ? D3DTOP_MODULATE : D3DTOP_SELECTARG2);
                s.SetStageState(D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
            } else {
                s.SetStageState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
            }
        }
        b.open->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF000000u, false);
        b.open->SetRenderState(D3DRS_FOGENABLE, 1, false);
        b.open->SetRenderState(D3DRS_FOGCOLOR, fogColor, false);
        b.EndPass(nullptr);
    }
}
