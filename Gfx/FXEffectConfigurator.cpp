#include "Gfx/FXEffectConfigurator.h"

#include <algorithm>

#include "Gfx/D3DXEffectFile.h"
#include "Gfx/D3DXEffectParameter.h"
#include "Gfx/D3DXEffectShader.h"
#include "Gfx/D3DXEffectTechnique.h"
#include "engine3d/dx9renderer/PrDX9Renderer.h"

CFXRenderableEffect::CFXRenderableEffect(Dev::Effect* effect, PrD3DXEffectTechnique* technique,
                                         std::vector<std::unique_ptr<PrD3DXEffectParameter>> parameters)
    : m_pkEffect(effect), m_spTechnique(technique), m_kParameters(std::move(parameters)) {}

CFXRenderableEffect::~CFXRenderableEffect() {
    if (m_pkEffect) {
        m_pkEffect->SetStateManager(nullptr);
        m_pkEffect->Release();
    }
    m_spTechnique = nullptr;
    m_kParameters.clear();
}

CFXRenderableEffect* CFXEffectConfigurator::GetEffect(const CFXEffectDescriptor& descriptor) {
    if (!m_pkTechnique || !m_pkRenderer || !m_pkLibrary) return nullptr;
    CFXEffectDescriptor& publicFlags = m_pkLibrary->GetPublicFlags();
    publicFlags.SetFlagWord(m_pkRenderer->GetPublicEffectFlags());
    const CFXRenderableEffectKey key{publicFlags.GetFlagWord(), descriptor.GetFlagWord()};
    auto at = std::lower_bound(m_kCache.begin(), m_kCache.end(), key,
                               [](const auto& entry, const CFXRenderableEffectKey& k) { return entry.first < k; });
    if (at != m_kCache.end() && at->first == key) return at->second.m_pkEffect.get();

    PrD3DXEffectFile* file = m_pkTechnique->GetFile();
    const std::vector<CFXDefine> defines = BuildDefines(descriptor, publicFlags);
    std::string errors;
    Dev::Effect* effect = file ? CompileEffect(m_pkRenderer->GetD3DDevice(), file->GetFullPath(),
                                               m_pkRenderer->GetShaderCompileFlags(), errors, &defines)
                               : nullptr;
    CFXEffectCompiled compiled;
    compiled.m_bCompiled = effect != nullptr;
    if (effect) {
        PrPointer<PrD3DXEffectTechnique> technique = new PrD3DXEffectTechnique(m_pkRenderer);
        PrD3DXEffectTechniqueInfo info;
        ReadTechniqueInfoByIndex(effect, m_pkTechnique->GetTechniqueIndex(), info);
        technique->Init(info);
        technique->SetTechniqueIndex(m_pkTechnique->GetTechniqueIndex());
        Dev::EffectHandle techniqueHandle = effect->GetTechniqueByName(info.m_kName);
        std::vector<std::unique_ptr<PrD3DXEffectParameter>> parameters;
        PrD3DXEffectAttributeList scratch;
        Dev::EffectDesc desc;
        const uint32_t count = effect->GetDesc(&desc) == Dev::D3D_OK ? desc.Parameters : 0;
        for (uint32_t i = 0; i < count; ++i) {
            Dev::EffectHandle handle = effect->GetParameter(nullptr, i);
            PrD3DXEffectParameterInfo pinfo;
            if (!ReadParameterInfo(effect, handle, pinfo)) continue;
            if (!techniqueHandle || !effect->IsParameterUsed(handle, techniqueHandle)) continue;
            auto parameter = std::make_unique<PrD3DXEffectParameter>();
            if (!parameter->Init(pinfo, scratch)) continue;
            parameter->LinkHandle(effect);
            parameter->SetUsed(true);
            technique->AddParameter(parameter.get());
            parameters.push_back(std::move(parameter));
        }
        technique->LinkHandle(effect);
        effect->SetTechnique(technique->GetHandle());
        effect->SetStateManager(GetEffectStateManager(m_pkRenderer));
        compiled.m_pkEffect = std::make_unique<CFXRenderableEffect>(effect, technique, std::move(parameters));
    }
    CFXRenderableEffect* result = compiled.m_pkEffect.get();
    m_kCache.insert(at, {key, std::move(compiled)});
    return result;
}

void CFXEffectConfigurator::OnDeviceLost() {
    for (auto& [key, entry] : m_kCache)
        if (entry.m_pkEffect && entry.m_pkEffect->GetEffect()) entry.m_pkEffect->GetEffect()->OnLostDevice();
}

void CFXEffectConfigurator::OnDeviceReset() {
    for (auto& [key, entry] : m_kCache)
        if (entry.m_pkEffect && entry.m_pkEffect->GetEffect()) entry.m_pkEffect->GetEffect()->OnResetDevice();
}
