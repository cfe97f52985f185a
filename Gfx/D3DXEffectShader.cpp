#include "Gfx/D3DXEffectShader.h"

#include <algorithm>
#include <vector>

#include "Gfx/D3DXEffectFile.h"
#include "Gfx/D3DXEffectParameter.h"
#include "Gfx/D3DXEffectTechnique.h"
#include "engine3d/dx9renderer/PrD3DShaderDeclaration.h"
#include "engine3d/dx9renderer/PrDX9RenderState.h"
#include "engine3d/dx9renderer/PrDX9Renderer.h"
#include "engine3d/dx9renderer/PrDX9SHController.h"
#include "engine3d/main/PrGeometry.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrProperty.h"
#include "engine3d/main/PrSkin.h"
#include "engine3d/main/PrTexturingProperty.h"

PrImplementRTTI(PrD3DXEffectShader, PrD3DShader);

namespace {
PrD3DXEffectStateManager* g_pkEffectStateManager = nullptr;

const char* EffectUsageName(uint32_t usage) {
    static const char* const names[14] = {
        "D3DDECLUSAGE_POSITION", "D3DDECLUSAGE_BLENDWEIGHT", "D3DDECLUSAGE_BLENDINDICES", "D3DDECLUSAGE_NORMAL",
        "D3DDECLUSAGE_PSIZE",    "D3DDECLUSAGE_TEXCOORD",    "D3DDECLUSAGE_TANGENT",      "D3DDECLUSAGE_BINORMAL",
        "D3DDECLUSAGE_TESSFACTOR", "D3DDECLUSAGE_POSITIONT", "D3DDECLUSAGE_COLOR",        "D3DDECLUSAGE_FOG",
        "D3DDECLUSAGE_DEPTH",    "D3DDECLUSAGE_SAMPLE"};
    return usage < 14 ? names[usage] : "Unkown Usage";
}

// The geometry's vertex parameters; false without geometry data.
struct EffectVertexParameters {
    uint32_t m_uiUVSets = 0;
    bool m_bColors = false, m_bBT = false, m_bNormals = false, m_bPacked = false;
};
bool ReadEffectVertexParameters(PrGeometry* geometry, EffectVertexParameters& out) {
    PrGeometryData* data = geometry ? geometry->GetModelData() : nullptr;
    if (!data) return false;
    out.m_uiUVSets = data->GetTextureSets();
    out.m_bColors = data->GetColors() != nullptr;
    out.m_bNormals = data->GetNormals() != nullptr;
    out.m_bBT = out.m_bNormals && data->GetNormalBinormalTangent() != 0;
    out.m_bPacked = data->GetRendererData() != nullptr;
    return true;
}

std::string EffectGeometryPath(PrGeometry* geometry) {
    std::vector<const std::string*> names;
    for (PrAVObject* o = geometry; o; o = o->GetParent())
        if (!o->GetName().empty()) names.push_back(&o->GetName());
    if (names.empty()) return geometry->GetName();
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) path += **it + "/";
    path.pop_back();
    return path;
}
} // namespace

PrD3DXEffectShader::PrD3DXEffectShader() { RemoveAllPasses(); }

PrD3DXEffectShader::~PrD3DXEffectShader() {
    if (m_pkLibrary) m_pkLibrary->RemoveShader(this);
    DestroyRendererData();
    m_kContextSetups.Clear();
    m_kDescriptor.Clear();
}

void PrD3DXEffectShader::SetBaseTechnique(PrD3DXEffectTechnique* technique) {
    m_pkBaseTechnique = technique;
    m_pkCurrentTechnique = technique;
    m_kConfigurator.SetTechnique(technique);
}

void PrD3DXEffectShader::DetachTechnique(PrD3DXEffectTechnique* technique) {
    if (technique != m_pkBaseTechnique) return;
    m_pkBaseTechnique = nullptr;
    DestroyRendererData();
    m_pkCurrentTechnique = nullptr;
    m_kConfigurator.SetTechnique(nullptr);
}

void PrD3DXEffectShader::SetEngineStateUse(bool renderState, bool lightState, bool samplerState) {
    SetAppliesPropertyState(renderState);
    SetUsesRendererLights(lightState);
    m_bUsesEngineSamplerState = samplerState;
}

std::string PrD3DXEffectShader::GetEffectShaderName() const {
    if (!m_pkBaseTechnique) return "";
    return !m_pkBaseTechnique->GetShaderName().empty() ? m_pkBaseTechnique->GetShaderName()
                                                       : m_pkBaseTechnique->GetName();
}

void PrD3DXEffectShader::HoldEffects(Dev::Effect* base, Dev::Effect* current) {
    if (base) base->AddRef();
    if (current) current->AddRef();
    if (m_pkBaseEffect) m_pkBaseEffect->Release();
    if (m_pkCurrentEffect) m_pkCurrentEffect->Release();
    m_pkBaseEffect = base;
    m_pkCurrentEffect = current;
}

bool PrD3DXEffectShader::Initialize(PrDX9Renderer* renderer) {
    if (m_bInitialized) return true;
    if (!PrD3DShader::Initialize(renderer)) return false;
    m_bInitialized = false;
    if (!HasName() || !m_pkBaseTechnique) return false;
    LoadEffect();
    if (!m_pkCurrentEffect || !m_hTechnique) return false;
    m_kConfigurator.SetRenderer(renderer);
    m_kConfigurator.SetTechnique(m_pkBaseTechnique);
    m_kConfigurator.SetLibrary(m_pkBaseTechnique->GetFile() ? m_pkBaseTechnique->GetFile()->GetLibrary() : nullptr);
    DefineFlags(m_kDescriptor);
    m_bInitialized = true;
    return m_bInitialized;
}

void PrD3DXEffectShader::LoadEffect() {
    PrD3DXEffectFile* file = m_pkBaseTechnique ? m_pkBaseTechnique->GetFile() : nullptr;
    if (!file) return;
    if (!file->GetEffect()) {
        SetCurrentEffectRenderer(m_pkRenderer);
        LoadEffectFile(file->GetName());
        file->LinkHandles();
        if (!file->GetEffect()) return;
    }
    HoldEffects(file->GetEffect(), file->GetEffect());
    m_pkDeclarationEffect = m_pkBaseEffect;
    m_pkCurrentTechnique = m_pkBaseTechnique;
    PrD3DXEffectTechniqueSet* set = file->GetTechniqueSet(GetEffectShaderName());
    PrD3DXEffectTechnique* technique = set ? set->GetTechnique(m_uiImplementationIndex) : nullptr;
    m_hTechnique = technique ? technique->GetHandle() : nullptr;
}

void PrD3DXEffectShader::SelectVariant() {
    CFXRenderableEffect* variant = m_kConfigurator.GetEffect(m_kDescriptor);
    if (variant) {
        m_pkCurrentTechnique = variant->GetTechnique();
        HoldEffects(m_pkBaseEffect, variant->GetEffect());
        m_hTechnique = m_pkCurrentTechnique->GetHandle();
        m_pkDeclarationEffect = variant->GetEffect();
        return;
    }
    // No variant (none compiled, or it failed): the base technique draws in
    // the base effect, never the previous draw's variant with the base handle.
    m_pkCurrentTechnique = m_pkBaseTechnique;
    HoldEffects(m_pkBaseEffect, m_pkBaseEffect);
    m_hTechnique = m_pkBaseTechnique ? m_pkBaseTechnique->GetHandle() : nullptr;
    if (m_pkCurrentEffect && m_hTechnique) m_pkCurrentEffect->SetTechnique(m_hTechnique);
    m_pkDeclarationEffect = m_pkBaseEffect;
}

void PrD3DXEffectShader::ApplyContextSetup() {
    if (m_pkRenderer) m_kContextSetups.Apply(m_pkRenderer->GetRenderContext(), m_kDescriptor);
}

bool PrD3DXEffectShader::SetupGeometry(PrGeometry* geometry) {
    if (!geometry) return false;
    SetFlagsFromGeometry(m_kDescriptor, geometry);
    SelectVariant();
    if (!ValidateGeometry(geometry)) {
        ShowInvalidGeometry(geometry);
        return false;
    }
    if (m_pkBaseTechnique && m_pkBaseTechnique->UsesTime()) {
        bool hasTimeController = false;
        for (PrTimeController* c = geometry->GetControllers(); c; c = c->GetNext())
            hasTimeController |= PrObject::IsKindOfRtti(&PrD3DTimeSyncController::ms_RTTI, c);
        if (!hasTimeController) {
            PrPointer<PrD3DTimeSyncController> controller = new PrD3DTimeSyncController;
            controller->SetTarget(geometry);
        }
        for (PrAVObject* o = geometry; o; o = o->GetParent()) o->SetFlags(static_cast<uint16_t>(o->GetFlags() | 2));
    }
    return PrD3DShader::SetupGeometry(geometry);
}

void PrD3DXEffectShader::ShowInvalidGeometry(PrGeometry* geometry) {
    auto* material = static_cast<PrMaterialProperty*>(geometry->GetPropertyOfType(PrMaterialProperty::TYPE));
    if (!material) {
        material = new PrMaterialProperty;
        geometry->AttachProperty(material);
    }
    material->IncrementRevision();
    material->SetEmittance(PrColor{1.0f, 0.0f, 0.0f});
    if (!geometry->GetPropertyOfType(PrVertexColorProperty::TYPE)) {
        auto* colors = new PrVertexColorProperty;
        colors->m_eSource = 0;
        colors->m_eLighting = 0;
        geometry->AttachProperty(colors);
    }
    geometry->UpdatePropertiesDownward();
}

bool PrD3DXEffectShader::ValidateGeometry(PrGeometry* geometry) {
    PrD3DShaderDeclaration* declaration = GetVertexDeclaration(geometry);
    // A technique whose programs read no vertex input needs nothing.
    if (!declaration) return true;
    auto* dx9 = PrObject::CastTo<PrDX9ShaderDeclaration>(declaration);
    if (!dx9 || !dx9->BuildDeclaration()) return false;
    const std::vector<Dev::VertexElement>& elements = dx9->GetElements();
    EffectVertexParameters vp;
    if (!ReadEffectVertexParameters(geometry, vp)) return false;
    PrSkinInstance* skin = geometry->GetSkinInstance();
    const bool skinned = skin && skin->GetSkinPartition();
    auto provided = [&](uint32_t usage, uint32_t index) {
        switch (usage) {
        case Dev::D3DDECLUSAGE_POSITION: return index == 0;
        case Dev::D3DDECLUSAGE_BLENDWEIGHT:
        case Dev::D3DDECLUSAGE_BLENDINDICES: return skinned && index == 0;
        case Dev::D3DDECLUSAGE_NORMAL: return vp.m_bNormals && index == 0;
        case Dev::D3DDECLUSAGE_COLOR: return vp.m_bColors && index == 0;
        case Dev::D3DDECLUSAGE_TEXCOORD: return index < vp.m_uiUVSets;
        case Dev::D3DDECLUSAGE_BINORMAL:
        case Dev::D3DDECLUSAGE_TANGENT: return vp.m_bBT && index == 0;
        default: return false;
        }
    };
    for (size_t i = 0; i < elements.size() && i < 256; ++i) {
        const Dev::VertexElement& e = elements[i];
        const bool end = e.Stream == 0xFF;
        const uint32_t usage = end ? 0u : e.Usage, index = end ? 0u : e.UsageIndex;
        if (provided(usage, index)) continue;
        const std::string path = EffectGeometryPath(geometry);
        PrShaderFactory::ReportError(1, true,
                                     "Geometry \"%s\" with Shader \"%s\" does not have the required attribute \"%s (%d)\"",
                                     path.c_str(), GetName().c_str(), EffectUsageName(usage), static_cast<int>(index));
        PrShaderFactory::ReportError(1, true,
                                     "Vertex Parameters: uiNbUVs = %d, bHasVertexColor=%d, bHasBT=%d, bHasNormals=%d",
                                     static_cast<int>(vp.m_uiUVSets), vp.m_bColors, vp.m_bBT, vp.m_bNormals);
        PrShaderFactory::ReportError(1, true, "(pGeomData != NULL) = %d", vp.m_bPacked);
        return false;
    }
    return true;
}

PrD3DShaderDeclaration* PrD3DXEffectShader::GetVertexDeclaration(PrGeometry* geometry) {
    PrGeometryData* data = geometry ? geometry->GetModelData() : nullptr;
    if (!data) return nullptr;
    if (auto* cached = PrObject::CastTo<PrD3DShaderDeclaration>(data->GetShaderDeclaration())) return cached;
    PrD3DShaderDeclaration* made = CreateVertexDeclaration(geometry);
    data->SetShaderDeclaration(made);
    return made;
}

PrD3DShaderDeclaration* PrD3DXEffectShader::CreateVertexDeclaration(PrGeometry* geometry) {
    (void)geometry;
    Dev::Effect* effect = m_pkDeclarationEffect;
    if (!effect || !m_pkRenderer) return nullptr;
    Dev::EffectHandle technique = m_pkCurrentTechnique ? effect->GetTechniqueByName(m_pkCurrentTechnique->GetName())
                                                       : nullptr;
    Dev::TechniqueDesc desc;
    if (!technique || effect->GetTechniqueDesc(technique, &desc) != Dev::D3D_OK) return nullptr;
    std::vector<Dev::ShaderSemantic> semantics;
    for (uint32_t p = 0; p < desc.Passes; ++p) {
        Dev::PassDesc pass;
        if (effect->GetPassDesc(effect->GetPass(technique, p), &pass) != Dev::D3D_OK) continue;
        const size_t before = semantics.size();
        for (const Dev::ShaderSemantic& s : pass.VertexInputs) {
            const bool seen = std::any_of(semantics.begin(), semantics.begin() + static_cast<std::ptrdiff_t>(before),
                                          [&](const Dev::ShaderSemantic& o) {
                                              return o.Usage == s.Usage && o.UsageIndex == s.UsageIndex;
                                          });
            if (p == 0 || !seen) semantics.push_back(s);
        }
    }
    if (semantics.empty()) return nullptr;
    PrDX9ShaderDeclaration* declaration =
        PrDX9ShaderDeclaration::Create(m_pkRenderer, static_cast<uint32_t>(semantics.size()), 1);
    if (!declaration) return nullptr;
    uint32_t entry = 0;
    for (const Dev::ShaderSemantic& s : semantics) {
        int32_t kind = 0;
        uint32_t type = 0, usage = 0;
        if (!PrD3DShaderDeclaration::MapSemanticToKind(s.Usage, s.UsageIndex, kind, type, usage)) continue;
        declaration->SetEntry(0, entry, entry, kind, type, usage, s.UsageIndex, 0);
        ++entry;
    }
    declaration->SetSoftwareVertexProcessing(m_bSoftwareVP);
    return declaration;
}

uint32_t PrD3DXEffectShader::PreProcessPipeline(const DrawContext& context) {
    if (!m_pkCurrentEffect || !m_hTechnique) LoadEffect();
    const uint32_t result = PrD3DShader::PreProcessPipeline(context);
    if (result != 0) return result;
    // The flags of this draw choose the variant before its pass count is read.
    const uint64_t saved = m_kDescriptor.GetFlagWord();
    ApplyContextSetup();
    PrGeometry* geometry = context.m_pkGeometry;
    SetFlagsForDraw(m_kDescriptor, geometry, geometry ? geometry->GetSkinInstance() : nullptr,
                    context.m_pkProperties);
    SelectVariant();
    m_kDescriptor.SetFlagWord(saved);
    return 0;
}

uint32_t PrD3DXEffectShader::FirstPass() {
    uint32_t passes = 0;
    if (m_pkCurrentEffect && m_pkCurrentEffect->Begin(&passes, Dev::D3DXFX_DONOTSAVESTATE |
                                                                   Dev::D3DXFX_DONOTSAVESHADERSTATE) == Dev::D3D_OK)
        m_pkCurrentEffect->End();
    m_uiPassCount = passes;
    m_uiCurrentPass = 0;
    return passes;
}

void PrD3DXEffectShader::SetupPass(const DrawContext& context) { (void)context; }

void PrD3DXEffectShader::SetupTransformations(const DrawContext& context) {
    PrDX9RenderState* state = m_pkRenderer ? m_pkRenderer->GetRenderState() : nullptr;
    if (!state) return;
    state->SetSoftwareVertexProcessing(m_bSoftwareVP);
    PrGeometry* geometry = context.m_pkGeometry;
    PrSkinInstance* skin = geometry ? geometry->GetSkinInstance() : nullptr;
    PrSkinPartition* partition = skin ? skin->GetSkinPartition() : nullptr;
    const bool vertexShader = m_pkBaseTechnique && m_pkBaseTechnique->PassHasVertexShader(m_uiCurrentPass);
    if (vertexShader) {
        if (partition && m_uiCurrentPass == 0)
            m_pkRenderer->ComputeBoneMatrices(skin, m_uiBoneMatrixRows == 3 ? PrDX9Renderer::BONE_FORM_3X4
                                                                             : PrDX9Renderer::BONE_FORM_4X4,
                                              m_uiBoneCalcMethod != 1);
        const auto& parts = partition ? partition->GetPartitions() : std::vector<PrSkinPartition::Partition>{};
        state->SetBoneCount(parts.empty() ? 0 : parts[0].m_usBonesPerVertex);
        if (context.m_pkWorld) m_pkRenderer->SetModelTransform(*context.m_pkWorld, false);
    } else {
        PrD3DShader::SetupTransformations(context);
    }
    SetDeclaration(GetVertexDeclaration(geometry));
    if (!m_pkCurrentEffect) return;
    uint32_t passes = 0;
    m_bEffectBegun = m_pkCurrentEffect->Begin(&passes, Dev::D3DXFX_DONOTSAVESTATE |
                                                           Dev::D3DXFX_DONOTSAVESHADERSTATE) == Dev::D3D_OK;
    PrTexturingProperty* texturing =
        context.m_pkProperties ? context.m_pkProperties->Get<PrTexturingProperty>() : nullptr;
    if (!m_pkCurrentTechnique) return;
    for (PrD3DXEffectParameter* parameter : m_pkCurrentTechnique->GetParameters()) {
        parameter->SetTexturingProperty(texturing);
        parameter->SetParameter(m_pkRenderer, m_pkCurrentEffect, geometry, skin, partition, 0, context.m_pkProperties);
    }
}

void PrD3DXEffectShader::SetupShaderPrograms(const DrawContext& context, const PrDX9GeometryRecord& record) {
    (void)context;
    PrDX9RenderState* state = m_pkRenderer ? m_pkRenderer->GetRenderState() : nullptr;
    if (!state || !m_pkCurrentEffect) return;
    if (m_uiCurrentPass == 0)
        for (uint32_t stage = 0; stage < state->GetTextureStages(); ++stage) {
            state->SetTextureStageState(stage, Dev::D3DTSS_TEXCOORDINDEX, stage);
            state->SetTextureStageState(stage, Dev::D3DTSS_TEXTURETRANSFORMFLAGS, 0);
        }
    PrD3DXEffectStateManager* manager = GetEffectStateManager(m_pkRenderer);
    if (manager) manager->BeginShaderPass(this);
    m_pkCurrentEffect->BeginPass(m_uiCurrentPass);
    m_pkCurrentEffect->CommitChanges();
    const int32_t highest = manager ? manager->GetHighestSampler() : -1;
    for (uint32_t sampler = static_cast<uint32_t>(highest + 1); sampler < PrDX9Renderer::GetSamplerCount(); ++sampler)
        state->SetTexture(sampler, nullptr);
    if (m_uiCurrentPass == 0) {
        if (PrD3DShaderDeclaration* declaration = GetDeclaration()) {
            if (Dev::VertexDeclaration* d3d = declaration->BuildDeclaration()) state->SetVertexDeclaration(d3d);
        } else if (record.m_uiFVF) {
            state->SetFVF(record.m_uiFVF);
        }
    }
}

void PrD3DXEffectShader::PostRender(const DrawContext& context) {
    (void)context;
    if (!m_pkCurrentEffect || !m_bEffectBegun) return;
    m_pkCurrentEffect->EndPass();
    m_pkCurrentEffect->End();
    m_bEffectBegun = false;
}

uint32_t PrD3DXEffectShader::AdvancePass() {
    ++m_uiCurrentPass;
    return m_uiCurrentPass >= m_uiPassCount ? 0 : m_uiPassCount - m_uiCurrentPass;
}

void PrD3DXEffectShader::FinishPipeline() { PrD3DShader::FinishPipeline(); }

void PrD3DXEffectShader::OnDeviceLost() {
    if (m_pkRenderer) GetEffectFactory()->OnDeviceLost(m_pkRenderer->GetResetCounter());
    m_kConfigurator.OnDeviceLost();
}

void PrD3DXEffectShader::OnDeviceReset() {
    if (m_pkRenderer) GetEffectFactory()->OnDeviceReset(m_pkRenderer->GetResetCounter());
    m_kConfigurator.OnDeviceReset();
}

void PrD3DXEffectShader::DestroyRendererData() {
    if (m_bDroppingRendererData) return;
    m_bDroppingRendererData = true;
    if (m_pkBaseTechnique && m_pkBaseTechnique->GetFile()) m_pkBaseTechnique->GetFile()->ReleaseEffect();
    HoldEffects(nullptr, nullptr);
    m_pkDeclarationEffect = nullptr;
    m_pkCurrentTechnique = m_pkBaseTechnique;
    m_hTechnique = nullptr;
    SetDeclaration(nullptr);
    m_bInitialized = false;
    m_kConfigurator.ClearCache();
    m_bDroppingRendererData = false;
}

void PrD3DXEffectShader::RecreateRendererData() {
    if (!m_bInitialized && m_pkRenderer) Initialize(m_pkRenderer);
}

bool PrD3DXEffectShader::AllPassesUseVertexShaders() const {
    return m_pkBaseTechnique && m_pkBaseTechnique->AllPassesHaveVertexShader();
}
bool PrD3DXEffectShader::AnyPassUsesVertexShader() const {
    return m_pkBaseTechnique && m_pkBaseTechnique->AnyPassHasVertexShader();
}
bool PrD3DXEffectShader::AllPassesUsePixelShaders() const {
    return m_pkBaseTechnique && m_pkBaseTechnique->AllPassesHavePixelShader();
}
bool PrD3DXEffectShader::AnyPassUsesPixelShader() const {
    return m_pkBaseTechnique && m_pkBaseTechnique->AnyPassHasPixelShader();
}

// ---------------------------------------------------------------------------
// Material flags

void PrD3DXEffectShader::DefineFlags(CFXEffectDescriptor& descriptor) { DefineBaseMaterialFlags(descriptor); }

void PrD3DXEffectShader::SetFlagsFromGeometry(CFXEffectDescriptor& descriptor, PrGeometry* geometry) {
    EffectVertexParameters vp;
    if (ReadEffectVertexParameters(geometry, vp)) {
        descriptor.SetFlag("NbUVSets", vp.m_uiUVSets);
        descriptor.SetFlag("HasVertexColor", vp.m_bColors);
        descriptor.SetFlag("HasBT", vp.m_bBT);
    }
    PrSkinInstance* skin = geometry ? geometry->GetSkinInstance() : nullptr;
    PrSkinPartition* partition = skin ? skin->GetSkinPartition() : nullptr;
    const uint32_t perVertex =
        partition && !partition->GetPartitions().empty() ? partition->GetPartitions()[0].m_usBonesPerVertex : 0;
    descriptor.SetFlag("NbBonesPerVertex", perVertex);
    descriptor.SetFlag("NbBones", skin ? std::max<uint64_t>(4, skin->GetBones().size()) : 0);
}

void PrD3DXEffectShader::SetFlagsForDraw(CFXEffectDescriptor& descriptor, PrGeometry* geometry, PrSkinInstance* skin,
                                         PrPropertyState* properties) {
    (void)skin;
    SetFlagsFromGeometry(descriptor, geometry);
    PrTexturingProperty* texturing = properties ? properties->Get<PrTexturingProperty>() : nullptr;
    auto hasTexture = [](const PrTexturingProperty::Map* map) { return map && map->GetTexture(); };
    const PrTexturingProperty::Map* base = texturing ? texturing->GetBaseMap() : nullptr;
    descriptor.SetFlag("HasBaseMap", hasTexture(base));
    descriptor.SetFlag("HasGlowMap", texturing && hasTexture(texturing->GetMap(PrTexturingProperty::GLOW_INDEX)));
    descriptor.SetFlag("HasGlossMap", texturing && hasTexture(texturing->GetMap(PrTexturingProperty::GLOSS_INDEX)));
    static const char* const shaderMaps[8] = {"HasShaderMap0", "HasShaderMap1", "HasShaderMap2", "HasShaderMap3",
                                              "HasShaderMap4", "HasShaderMap5", "HasShaderMap6", "HasShaderMap7"};
    for (uint32_t i = 0; i < 8; ++i)
        descriptor.SetFlag(shaderMaps[i], texturing && hasTexture(texturing->GetShaderMap(i)));
    descriptor.SetFlag("HasBaseMapTransform", base && base->GetTransform());
}

// ---------------------------------------------------------------------------
// State manager

PrD3DXEffectStateManager* GetEffectStateManager(PrDX9Renderer* renderer) {
    if (g_pkEffectStateManager) {
        if (renderer) g_pkEffectStateManager->SetRenderer(renderer);
        return g_pkEffectStateManager;
    }
    if (!renderer || !renderer->GetRenderState() || !renderer->GetD3DDevice()) return nullptr;
    g_pkEffectStateManager = new PrD3DXEffectStateManager(renderer);
    return g_pkEffectStateManager;
}

PrD3DXEffectStateManager::PrD3DXEffectStateManager(PrDX9Renderer* renderer) { SetRenderer(renderer); }

PrD3DXEffectStateManager::~PrD3DXEffectStateManager() {
    if (g_pkEffectStateManager == this) g_pkEffectStateManager = nullptr;
}

void PrD3DXEffectStateManager::SetRenderer(PrDX9Renderer* renderer) {
    m_pkRenderer = renderer;
    m_pkRenderState = renderer ? renderer->GetRenderState() : nullptr;
}

Dev::Result PrD3DXEffectStateManager::QueryInterface(const Dev::Guid& iid, void** object) {
    if (!object) return Dev::E_NOINTERFACE;
    if (iid == Dev::IID_IUnknown || iid == Dev::IID_ID3DXEffectStateManager) {
        AddRef();
        *object = this;
        return Dev::S_OK;
    }
    *object = nullptr;
    return Dev::E_NOINTERFACE;
}

uint32_t PrD3DXEffectStateManager::AddRef() { return ++m_uiRefs; }

uint32_t PrD3DXEffectStateManager::Release() {
    const uint32_t left = --m_uiRefs;
    if (left == 0) delete this;
    return left;
}

Dev::Result PrD3DXEffectStateManager::SetTransform(uint32_t state, const Dev::Matrix& matrix) {
    Dev::Device* device = m_pkRenderer ? m_pkRenderer->GetD3DDevice() : nullptr;
    return device ? device->SetTransform(state, matrix) : Dev::S_OK;
}
Dev::Result PrD3DXEffectStateManager::SetMaterial(const Dev::Material& material) {
    Dev::Device* device = m_pkRenderer ? m_pkRenderer->GetD3DDevice() : nullptr;
    return device ? device->SetMaterial(material) : Dev::S_OK;
}
Dev::Result PrD3DXEffectStateManager::SetLight(uint32_t index, const Dev::Light& light) {
    Dev::Device* device = m_pkRenderer ? m_pkRenderer->GetD3DDevice() : nullptr;
    return device ? device->SetLight(index, light) : Dev::S_OK;
}
Dev::Result PrD3DXEffectStateManager::LightEnable(uint32_t index, bool enable) {
    Dev::Device* device = m_pkRenderer ? m_pkRenderer->GetD3DDevice() : nullptr;
    return device ? device->LightEnable(index, enable) : Dev::S_OK;
}
// The device layer has no N-patches: nothing to pass on.
Dev::Result PrD3DXEffectStateManager::SetNPatchMode(float segments) {
    (void)segments;
    return Dev::S_OK;
}

Dev::Result PrD3DXEffectStateManager::SetRenderState(uint32_t state, uint32_t value) {
    if (m_pkRenderState) m_pkRenderState->SetRenderState(state, value, false);
    return Dev::S_OK;
}

Dev::Result PrD3DXEffectStateManager::SetTexture(uint32_t stage, Dev::BaseTexture* texture) {
    if (static_cast<int32_t>(stage) > m_iHighestSampler) m_iHighestSampler = static_cast<int32_t>(stage);
    if (m_pkShader && m_pkShader->UsesEngineSamplerState() && m_pkShader->GetCurrentTechnique())
        m_pkShader->GetCurrentTechnique()->ApplyMapSamplerStates(stage, texture, m_pkRenderState,
                                                                 m_pkShader->GetCurrentPassIndex());
    if (m_pkRenderState) m_pkRenderState->SetTexture(stage, texture);
    return Dev::S_OK;
}

Dev::Result PrD3DXEffectStateManager::SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) {
    if (m_pkRenderState) m_pkRenderState->SetTextureStageState(stage, type, value, false);
    return Dev::S_OK;
}

Dev::Result PrD3DXEffectStateManager::SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value) {
    // The cache sends only a changed value to the device.
    if (m_pkRenderState) m_pkRenderState->SetSamplerState(sampler, type, value, false);
    return Dev::S_OK;
}

Dev::Result PrD3DXEffectStateManager::SetFVF(uint32_t fvf) {
    if (m_pkRenderState) m_pkRenderState->SetFVF(fvf, false);
    return Dev::S_OK;
}

Dev::Result PrD3DXEffectStateManager::SetVertexShader(Dev::Shader* shader) {
    if (!m_pkRenderState) return Dev::S_OK;
    m_pkRenderState->SetVertexShader(shader, false);
    if (shader)
        for (uint32_t stage = 0; stage < m_pkRenderState->GetTextureStages(); ++stage) {
            m_pkRenderState->SetTextureStageState(stage, Dev::D3DTSS_TEXCOORDINDEX, stage, false);
            m_pkRenderState->SetTextureStageState(stage, Dev::D3DTSS_TEXTURETRANSFORMFLAGS, 0, false);
        }
    return Dev::S_OK;
}

Dev::Result PrD3DXEffectStateManager::SetPixelShader(Dev::Shader* shader) {
    if (m_pkRenderState) m_pkRenderState->SetPixelShader(shader, false);
    return Dev::S_OK;
}

Dev::Result PrD3DXEffectStateManager::SetVertexShaderConstantF(uint32_t start, const float* data, uint32_t count4) {
    if (PrDX9ShaderConstantManager* c = m_pkRenderer ? m_pkRenderer->GetConstantManager() : nullptr)
        c->SetVertexConstantsF(start, data, count4);
    return Dev::S_OK;
}
Dev::Result PrD3DXEffectStateManager::SetVertexShaderConstantI(uint32_t start, const int32_t* data, uint32_t count4) {
    PrDX9ShaderConstantManager* c = m_pkRenderer ? m_pkRenderer->GetConstantManager() : nullptr;
    return !c || c->SetVertexConstantsI(start, data, count4) ? Dev::Result(Dev::S_OK) : Dev::Result(Dev::D3DERR_INVALIDCALL);
}
Dev::Result PrD3DXEffectStateManager::SetVertexShaderConstantB(uint32_t start, const int32_t* data, uint32_t count) {
    PrDX9ShaderConstantManager* c = m_pkRenderer ? m_pkRenderer->GetConstantManager() : nullptr;
    return !c || c->SetVertexConstantsB(start, data, count) ? Dev::Result(Dev::S_OK) : Dev::Result(Dev::D3DERR_INVALIDCALL);
}
Dev::Result PrD3DXEffectStateManager::SetPixelShaderConstantF(uint32_t start, const float* data, uint32_t count4) {
    if (PrDX9ShaderConstantManager* c = m_pkRenderer ? m_pkRenderer->GetConstantManager() : nullptr)
        c->SetPixelConstantsF(start, data, count4);
    return Dev::S_OK;
}
Dev::Result PrD3DXEffectStateManager::SetPixelShaderConstantI(uint32_t start, const int32_t* data, uint32_t count4) {
    PrDX9ShaderConstantManager* c = m_pkRenderer ? m_pkRenderer->GetConstantManager() : nullptr;
    return !c || c->SetPixelConstantsI(start, data, count4) ? Dev::Result(Dev::S_OK) : Dev::Result(Dev::D3DERR_INVALIDCALL);
}
Dev::Result PrD3DXEffectStateManager::SetPixelShaderConstantB(uint32_t start, const int32_t* data, uint32_t count) {
    PrDX9ShaderConstantManager* c = m_pkRenderer ? m_pkRenderer->GetConstantManager() : nullptr;
    return !c || c->SetPixelConstantsB(start, data, count) ? Dev::Result(Dev::S_OK) : Dev::Result(Dev::D3DERR_INVALIDCALL);
}
