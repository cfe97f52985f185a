#include "Gfx/D3DXEffectTechnique.h"

#include <strings.h>

#include "Gfx/D3DXEffectFile.h"
#include "Gfx/D3DXEffectParameter.h"
#include "Gfx/D3DXEffectShader.h"
#include "engine3d/dx9renderer/PrD3DShader.h"
#include "engine3d/dx9renderer/PrDX9RenderState.h"
#include "engine3d/dx9renderer/PrDX9Renderer.h"

namespace {
bool TechniqueNoteIs(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }
} // namespace

bool ReadTechniqueInfo(Dev::Effect* effect, Dev::EffectHandle technique, PrD3DXEffectTechniqueInfo& info) {
    info = PrD3DXEffectTechniqueInfo{};
    Dev::TechniqueDesc desc;
    if (!effect || !technique || effect->GetTechniqueDesc(technique, &desc) != Dev::D3D_OK) return false;
    info.m_kName = desc.Name;
    for (uint32_t i = 0; i < desc.Annotations; ++i) {
        Dev::EffectHandle a = effect->GetAnnotation(technique, i);
        Dev::ParameterDesc note;
        if (!a || effect->GetParameterDesc(a, &note) != Dev::D3D_OK) continue;
        const std::string& n = note.Name;
        auto text = [&] {
            std::string s;
            effect->GetString(a, &s);
            return s;
        };
        auto integer = [&] {
            int32_t v = 0;
            effect->GetInt(a, &v);
            return v;
        };
        auto flag = [&] {
            bool v = false;
            effect->GetBool(a, &v);
            return v;
        };
        if (TechniqueNoteIs(n, "shadername")) info.m_kShaderName = text();
        else if (TechniqueNoteIs(n, "classname")) info.m_kClassName = text();
        else if (TechniqueNoteIs(n, "desc") || TechniqueNoteIs(n, "description") || TechniqueNoteIs(n, "uihelp"))
            info.m_kDescription = text();
        else if (TechniqueNoteIs(n, "implementation")) info.m_iImplementation = integer();
        else if (TechniqueNoteIs(n, "userversion")) info.m_uiUserVersion = static_cast<uint32_t>(integer());
        else if (TechniqueNoteIs(n, "bonesperpartition")) info.m_uiBonesPerPartition = static_cast<uint32_t>(integer());
        else if (TechniqueNoteIs(n, "nbtmethod")) {
            const std::string m = text();
            info.m_uiNBTMethod = TechniqueNoteIs(m, "PRISM") ? 0x1000 : TechniqueNoteIs(m, "MAX") ? 0x2000
                                 : TechniqueNoteIs(m, "ATI")   ? 0x3000 : 0;
        } else if (TechniqueNoteIs(n, "usesnisamplerstate")) info.m_bUsesEngineSamplerState = flag();
        else if (TechniqueNoteIs(n, "usesnirenderstate")) info.m_bUsesEngineRenderState = flag();
        else if (TechniqueNoteIs(n, "usesnilightstate")) info.m_bUsesEngineLightState = flag();
        else if (TechniqueNoteIs(n, "softwarevprequired")) info.m_bSoftwareVPRequired = flag();
        else if (TechniqueNoteIs(n, "softwarevpfallback")) info.m_bSoftwareVPFallback = flag();
        else if (TechniqueNoteIs(n, "hidden")) info.m_bHidden = flag();
    }
    for (uint32_t p = 0; p < desc.Passes; ++p) {
        Dev::PassDesc pass;
        if (effect->GetPassDesc(effect->GetPass(technique, p), &pass) != Dev::D3D_OK) continue;
        if (pass.VertexShaderVersion > info.m_uiVertexShaderVersion) info.m_uiVertexShaderVersion = pass.VertexShaderVersion;
        if (pass.PixelShaderVersion > info.m_uiPixelShaderVersion) info.m_uiPixelShaderVersion = pass.PixelShaderVersion;
    }
    return true;
}

bool ReadTechniqueInfoByIndex(Dev::Effect* effect, uint32_t index, PrD3DXEffectTechniqueInfo& info) {
    return effect && ReadTechniqueInfo(effect, effect->GetTechnique(index), info);
}

PrD3DXEffectTechnique::~PrD3DXEffectTechnique() {
    EffectLibraryMessage("Killing PrD3DXEffectTechnique %d", m_iImplementation);
    m_kParameters.clear();
    if (m_spShader) m_spShader->DetachTechnique(this);
    m_spShader = nullptr;
}

void PrD3DXEffectTechnique::ForgetShader() { m_spShader = nullptr; }

void PrD3DXEffectTechnique::Init(const PrD3DXEffectTechniqueInfo& info) {
    m_kName = info.m_kName;
    m_kShaderName = info.m_kShaderName;
    m_kClassName = info.m_kClassName;
    m_spRequirements = new PrShaderRequirementDesc;
    m_spRequirements->SetName(info.m_kName);
    m_spRequirements->SetDescription(info.m_kDescription);
    m_spRequirements->IncludePixelShaderVersion(info.m_uiPixelShaderVersion);
    m_spRequirements->IncludeVertexShaderVersion(info.m_uiVertexShaderVersion);
    m_spRequirements->IncludeUserVersion(info.m_uiUserVersion);
    m_spRequirements->ClearFlagBits(1u << 1);
    m_spRequirements->SetFlagBits(1u << 2);
    m_spRequirements->ClearFlagBits(1u << 4);
    m_spRequirements->SetBonesPerPartition(info.m_uiBonesPerPartition);
    m_spRequirements->SetBinormalTangentMethod(info.m_uiNBTMethod);
    m_spRequirements->SetSoftwareVPRequired(info.m_bSoftwareVPRequired);
    m_spRequirements->SetSoftwareVPFallback(info.m_bSoftwareVPFallback);
    m_iImplementation = info.m_iImplementation;
    m_bUsesEngineRenderState = info.m_bUsesEngineRenderState;
    m_bUsesEngineLightState = info.m_bUsesEngineLightState;
    m_bUsesEngineSamplerState = info.m_bUsesEngineSamplerState;
    m_bSoftwareVPRequired = info.m_bSoftwareVPRequired;
    m_bSoftwareVPFallback = info.m_bSoftwareVPFallback;
}

void PrD3DXEffectTechnique::AddParameter(PrD3DXEffectParameter* parameter) {
    if (!parameter) return;
    m_kParameters.push_front(parameter);
    if (parameter->GetMapping() >= 82 && parameter->GetMapping() <= 86) m_bUsesTime = true;
}

void PrD3DXEffectTechnique::LinkHandle(Dev::Effect* effect) {
    Dev::EffectHandle handle = effect ? effect->GetTechniqueByName(m_kName) : nullptr;
    if (handle == m_hHandle) return;
    m_hHandle = handle;
    Dev::TechniqueDesc desc;
    const uint32_t passes = handle && effect->GetTechniqueDesc(handle, &desc) == Dev::D3D_OK ? desc.Passes : 0;
    if (passes > m_kHasVertexShader.size()) {
        m_kHasVertexShader.assign(passes, 0);
        m_kHasPixelShader.assign(passes, 0);
    }
    for (uint32_t p = 0; p < m_kHasVertexShader.size(); ++p) {
        Dev::PassDesc pass;
        const bool read = p < passes && effect->GetPassDesc(effect->GetPass(handle, p), &pass) == Dev::D3D_OK;
        m_kHasVertexShader[p] = read && pass.VertexShaderVersion != 0;
        m_kHasPixelShader[p] = read && pass.PixelShaderVersion != 0;
    }
    m_kSamplerCache.assign(m_kHasVertexShader.size(), std::array<PrD3DXEffectParameter*, 16>{});
}

void PrD3DXEffectTechnique::DropHandle() {
    m_hHandle = nullptr;
    if (m_spShader) m_spShader->DestroyRendererData();
}

bool PrD3DXEffectTechnique::AllPassesHaveVertexShader() const {
    for (uint8_t b : m_kHasVertexShader)
        if (!b) return false;
    return true;
}
bool PrD3DXEffectTechnique::AnyPassHasVertexShader() const {
    for (uint8_t b : m_kHasVertexShader)
        if (b) return true;
    return false;
}
bool PrD3DXEffectTechnique::AllPassesHavePixelShader() const {
    for (uint8_t b : m_kHasPixelShader)
        if (!b) return false;
    return true;
}
bool PrD3DXEffectTechnique::AnyPassHasPixelShader() const {
    for (uint8_t b : m_kHasPixelShader)
        if (b) return true;
    return false;
}

void PrD3DXEffectTechnique::ApplyMapSamplerStates(uint32_t sampler, Dev::BaseTexture* texture,
                                                  PrDX9RenderState* renderState, uint32_t pass) {
    if (sampler >= 16 || pass >= m_kSamplerCache.size() || !renderState) return;
    PrD3DXEffectParameter*& cached = m_kSamplerCache[pass][sampler];
    if (!cached) {
        for (PrD3DXEffectParameter* p : m_kParameters)
            if (p->GetLastMapTexture() && p->GetLastMapTexture() == texture) {
                cached = p;
                break;
            }
        if (!cached) return;
    }
    const PrTexturingProperty::Map* map = cached->GetBoundMap();
    if (!map) return;
    uint32_t values[5];
    PrD3DMapSamplerValues(map->m_eFilter, map->m_eClamp, values);
    renderState->SetSamplerState(sampler, Dev::D3DSAMP_ADDRESSU, values[3]);
    renderState->SetSamplerState(sampler, Dev::D3DSAMP_ADDRESSV, values[4]);
    renderState->SetSamplerState(sampler, Dev::D3DSAMP_MAGFILTER, values[1]);
    renderState->SetSamplerState(sampler, Dev::D3DSAMP_MINFILTER, values[0]);
    renderState->SetSamplerState(sampler, Dev::D3DSAMP_MIPFILTER, values[2]);
}

PrD3DXEffectShader* PrD3DXEffectTechnique::GetShader(PrDX9Renderer* renderer) {
    if (m_spShader) return m_spShader;
    if (!m_hHandle || !m_pkFile || !renderer) return nullptr;
    Dev::Effect* effect = m_pkFile->IsLive() ? m_pkFile->GetEffect() : nullptr;
    if (!effect) return nullptr;

    // Version limits: the technique's highest versions over its passes.
    PrD3DXEffectTechniqueInfo info;
    if (!ReadTechniqueInfo(effect, m_hHandle, info)) return nullptr;
    if (info.m_uiVertexShaderVersion > renderer->GetVertexShaderVersionLimit() ||
        info.m_uiPixelShaderVersion > renderer->GetPixelShaderVersionLimit())
        return nullptr;

    // Bone layout.
    const uint32_t bones = m_spRequirements ? m_spRequirements->GetBonesPerPartition() : 0;
    uint32_t boneMethod = 0, boneRows = 4;
    if (bones) {
        for (PrD3DXEffectParameter* p : m_kParameters) {
            const uint32_t m = p->GetMapping();
            if (m >= 33 && m <= 36 && p->GetArrayCount() >= bones && effect->IsParameterUsed(p->GetHandle(), m_hHandle)) {
                boneMethod = m <= 34 ? 1 : 0;
                boneRows = m == 33 || m == 35 ? 3 : 4;
                break;
            }
        }
    }

    // Software vertex processing.
    PrDX9RenderState* state = renderer->GetRenderState();
    const bool canSoftware = renderer->CanDoSoftwareVertexProcessing();
    const bool maySwitch = renderer->CanSwitchVertexProcessing();
    const bool startMode = state ? state->GetSoftwareVertexProcessing() : renderer->GetSoftwareVertexProcessing();
    bool mode = startMode;
    auto switchTo = [&](bool software) {
        if (mode == software) return true;
        if (!maySwitch) return false;
        if (state) state->SetSoftwareVertexProcessing(software);
        mode = software;
        return true;
    };
    bool ok = true;
    if (m_bSoftwareVPRequired) ok = canSoftware && switchTo(true);
    else if (m_bSoftwareVPFallback) ok = switchTo(false);
    bool valid = ok && effect->ValidateTechnique(m_hHandle) == Dev::D3D_OK;
    if (ok && !valid && m_bSoftwareVPFallback && maySwitch && canSoftware && switchTo(true))
        valid = effect->ValidateTechnique(m_hHandle) == Dev::D3D_OK;
    const bool softwareVP = mode;
    switchTo(startMode);
    if (!valid) return nullptr;

    effect->SetStateManager(GetEffectStateManager(renderer));

    PrD3DXEffectShaderLibrary* library = m_pkFile->GetLibrary();
    PrD3DXEffectShader* shader = library ? library->CreateMaterial(m_kClassName) : nullptr;
    if (!shader) shader = new PrD3DXEffectShader;
    m_spShader = shader;
    if (library) shader->SetShaderToolkit(library->GetShaderToolkit());
    shader->SetBaseTechnique(this);
    const std::string& name = !m_kShaderName.empty() ? m_kShaderName : m_kName;
    shader->SetName(name);
    shader->SetImplementation(static_cast<uint32_t>(m_iImplementation));
    shader->SetImplementationIndex(m_uiImplementationIndex);
    shader->SetEngineStateUse(m_bUsesEngineRenderState, m_bUsesEngineLightState, m_bUsesEngineSamplerState);
    shader->SetSoftwareVertexProcessing(softwareVP);
    if (bones) shader->SetBoneLayout(boneRows, boneMethod);
    return shader;
}

// ---------------------------------------------------------------------------
// Sets

PrD3DXEffectTechniqueSet::~PrD3DXEffectTechniqueSet() {
    EffectLibraryMessage("Killing PrD3DXEffectTechniqueSet %s", m_kName.c_str());
    m_kTechniques.clear();
}

void PrD3DXEffectTechniqueSet::AddTechnique(PrD3DXEffectTechnique* technique) {
    if (!technique) return;
    m_bHidden |= technique->IsHidden();
    const uint32_t index = technique->GetImplementation() == -1 ? GetSize()
                                                                : static_cast<uint32_t>(technique->GetImplementation());
    technique->SetImplementationIndex(index);
    if (index >= m_kTechniques.size()) m_kTechniques.resize(index + 1);
    m_kTechniques[index] = technique;
}

PrShaderDesc* PrD3DXEffectTechniqueSet::GetShaderDesc(const PrD3DXEffectAttributeList& attributes, bool& hidden) {
    hidden = m_bHidden;
    if (m_spDesc) return m_spDesc;
    m_spDesc = new PrShaderDesc;
    m_spDesc->SetName(m_kName);
    if (PrD3DXEffectTechnique* first = GetTechnique(0))
        if (first->GetRequirements()) m_spDesc->SetDescription(first->GetRequirements()->GetDescription());
    uint32_t count = 0;
    for (const auto& t : m_kTechniques) count += t ? 1 : 0;
    m_spDesc->SetImplementationHint(count);
    attributes.ForEachOldestFirst([&](PrShaderAttributeDesc* a) {
        auto* copy = new PrShaderAttributeDesc;
        copy->CopyFrom(*a);
        m_spDesc->AppendAttribute(copy);
    });
    for (uint32_t i = 0; i < m_kTechniques.size(); ++i) {
        PrD3DXEffectTechnique* t = m_kTechniques[i];
        if (!t || !t->GetRequirements()) continue;
        m_spDesc->Accumulate(*t->GetRequirements());
        m_spDesc->SetImplementationRequirements(i, t->GetRequirements());
    }
    return m_spDesc;
}

PrD3DXEffectShader* PrD3DXEffectTechniqueSet::GetBestShader(PrDX9Renderer* renderer) {
    if (m_pkBest) return m_pkBest->GetShader(renderer);
    for (const auto& t : m_kTechniques) {
        if (!t) continue;
        if (PrD3DXEffectShader* shader = t->GetShader(renderer)) {
            m_pkBest = t;
            shader->SetImplementation(0xFFFFFFFFu);
            return shader;
        }
    }
    return nullptr;
}

void PrD3DXEffectTechniqueSet::DropHandles() {
    for (const auto& t : m_kTechniques)
        if (t) t->DropHandle();
}
