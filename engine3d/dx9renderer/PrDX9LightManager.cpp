#include "engine3d/dx9renderer/PrDX9LightManager.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine3d/dx9renderer/PrDX9RenderState.h"
#include "engine3d/main/PrDynamicEffect.h"
#include "engine3d/main/PrProperty.h"
#include "engine3d/main/PrTexturingProperty.h"

using namespace Dev;

PrDX9LightManager::PrDX9LightManager(PrDX9RenderState* state, Device* device, uint32_t maxActiveLights)
    : m_pkState(state), m_pkDevice(device), m_kSlots(maxActiveLights, nullptr) {
    ResetLightingStates();
}

PrDX9LightManager::~PrDX9LightManager() = default;

void PrDX9LightManager::SetState(const PrDynamicEffectState* effects, const PrTexturingProperty* texturing,
                                 const PrVertexColorProperty* vertexColor) {
    if (texturing && texturing->GetApplyMode() == 0 && texturing->GetBaseMap() &&
        texturing->GetBaseMap()->GetTexture()) {
        m_pkState->SetRenderState(D3DRS_LIGHTING, 0);
        return;
    }
    const int32_t source = vertexColor ? vertexColor->m_eSource : 0;
    const int32_t lighting = vertexColor ? vertexColor->m_eLighting : 1;
    if (lighting == 0) {
        if (source != 0 && source != 2) {
            m_pkState->SetRenderState(D3DRS_LIGHTING, 0);
            return;
        }
        m_bWanted = false;
        if (m_iLastSource == 1) {
            m_pkState->SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL);
            m_pkState->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL);
            m_pkState->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
            m_iLastSource = 0;
        }
    } else {
        if (source != m_iLastSource && source >= 0 && source <= 2) {
            m_pkState->SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, source == 1 ? D3DMCS_COLOR1 : D3DMCS_MATERIAL);
            m_pkState->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, source == 2 ? D3DMCS_COLOR1 : D3DMCS_MATERIAL);
            m_pkState->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, source == 2 ? D3DMCS_COLOR1 : D3DMCS_MATERIAL);
        }
        m_iLastSource = source;
        m_bWanted = true;
    }
    m_pkState->SetRenderState(D3DRS_LIGHTING, 1);
    if (effects != m_pkLastEffects || m_bWanted != m_bLastWanted) {
        AssignLights(effects);
        m_pkLastEffects = effects;
        m_bLastWanted = m_bWanted;
    }
}

bool PrDX9LightManager::Fill(Entry& entry, const PrLight* light) {
    if (entry.m_uiRevision == light->GetRevision()) return false;
    entry.m_uiRevision = light->GetRevision();
    entry.m_kLight = Light();
    Light& l = entry.m_kLight;
    const PrPoint3& position = light->GetWorldTransform().m_Translate;
    switch (light->GetEffectType()) {
    case PrDynamicEffect::DIR_LIGHT: {
        l.Type = D3DLIGHT_DIRECTIONAL;
        const PrPoint3& d = static_cast<const PrDirectionalLight*>(light)->GetWorldDirection();
        l.Direction[0] = d.x; l.Direction[1] = d.y; l.Direction[2] = d.z;
        break;
    }
    case PrDynamicEffect::SPOT_LIGHT: {
        const auto* spot = static_cast<const PrSpotLight*>(light);
        l.Type = D3DLIGHT_SPOT;
        const PrPoint3& d = spot->GetWorldDirection();
        l.Direction[0] = d.x; l.Direction[1] = d.y; l.Direction[2] = d.z;
        l.Theta = 0.0f;
        l.Phi = spot->GetSpotAngle() * static_cast<float>(M_PI) / 90.0f;
        l.Falloff = spot->GetSpotExponent();
        [[fallthrough]];
    }
    case PrDynamicEffect::POINT_LIGHT: {
        const auto* point = static_cast<const PrPointLight*>(light);
        if (l.Type != D3DLIGHT_SPOT) l.Type = D3DLIGHT_POINT;
        l.Position[0] = position.x; l.Position[1] = position.y; l.Position[2] = position.z;
        l.Range = std::sqrt(FLT_MAX);
        l.Attenuation0 = point->GetConstantAttenuation();
        l.Attenuation1 = point->GetLinearAttenuation();
        l.Attenuation2 = point->GetQuadraticAttenuation();
        break;
    }
    default:
        break;
    }
    const float k = light->GetDimmer();
    const PrColor& a = light->GetAmbientColor();
    const PrColor& d = light->GetDiffuseColor();
    const PrColor& s = light->GetSpecularColor();
    l.Ambient = {a.r * k, a.g * k, a.b * k, 0.0f};
    l.Diffuse = {d.r * k, d.g * k, d.b * k, 0.0f};
    l.Specular = {s.r * k, s.g * k, s.b * k, 0.0f};
    return true;
}

void PrDX9LightManager::Disable(Entry& entry) {
    if (entry.m_iSlot < 0) return;
    m_pkDevice->LightEnable(static_cast<uint32_t>(entry.m_iSlot), false);
    m_kSlots[static_cast<size_t>(entry.m_iSlot)] = nullptr;
    entry.m_iSlot = -1;
}

void PrDX9LightManager::AssignLights(const PrDynamicEffectState* effects) {
    for (auto& [light, entry] : m_kEntries) entry.m_bUsed = false;
    float ambient[3] = {0, 0, 0};
    if (m_bWanted && effects) {
        for (PrDynamicEffect* effect : effects->GetLights()) {
            auto* light = PrObject::CastTo<PrLight>(effect);
            if (!light || !light->GetSwitch() || light->GetDimmer() < 0.01f) continue;
            if (light->GetEffectType() == PrDynamicEffect::AMBIENT_LIGHT) {
                const PrColor& c = light->GetAmbientColor();
                ambient[0] += light->GetDimmer() * c.r;
                ambient[1] += light->GetDimmer() * c.g;
                ambient[2] += light->GetDimmer() * c.b;
                continue;
            }
            auto [it, fresh] = m_kEntries.try_emplace(light);
            Entry& entry = it->second;
            const bool changed = Fill(entry, light) || fresh;
            if (entry.m_iSlot < 0) {
                auto freeSlot = std::find(m_kSlots.begin(), m_kSlots.end(), nullptr);
                if (freeSlot == m_kSlots.end()) continue;  // every device light is taken
                entry.m_iSlot = static_cast<int32_t>(freeSlot - m_kSlots.begin());
                *freeSlot = light;
                m_pkDevice->SetLight(static_cast<uint32_t>(entry.m_iSlot), entry.m_kLight);
                m_pkDevice->LightEnable(static_cast<uint32_t>(entry.m_iSlot), true);
            } else if (changed) {
                m_pkDevice->SetLight(static_cast<uint32_t>(entry.m_iSlot), entry.m_kLight);
            }
            entry.m_bUsed = true;
        }
    }
    for (auto& [light, entry] : m_kEntries)
        if (!entry.m_bUsed) Disable(entry);
    auto channel = [](float v) {
        const float scaled = v * 255.0f;
        return scaled >= 256.0f ? 255u : scaled <= 0.0f ? 0u : static_cast<uint32_t>(scaled);
    };
    m_pkState->SetRenderState(D3DRS_AMBIENT,
                              0xFF000000u | channel(ambient[0]) << 16 | channel(ambient[1]) << 8 | channel(ambient[2]));
}

void PrDX9LightManager::StartFrame() {
    for (auto& [light, entry] : m_kEntries) Disable(entry);
    m_pkLastEffects = nullptr;
}

void PrDX9LightManager::ResetLightingStates() {
    m_pkState->SetRenderState(D3DRS_AMBIENT, 0);
    m_pkState->SetRenderState(D3DRS_LIGHTING, 0);
    m_pkState->SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL);
    m_pkState->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL);
    m_pkState->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
    m_pkLastEffects = nullptr;
    m_bLastWanted = m_bWanted = false;
    m_iLastSource = 0;
}

void PrDX9LightManager::ReleaseDeviceLights() {
    for (auto& [light, entry] : m_kEntries) Disable(entry);
    m_kEntries.clear();
    std::fill(m_kSlots.begin(), m_kSlots.end(), nullptr);
    m_pkLastEffects = nullptr;
}

void PrDX9LightManager::RemoveLight(PrDynamicEffect* effect) {
    auto it = m_kEntries.begin();
    while (it != m_kEntries.end() && static_cast<const PrDynamicEffect*>(it->first) != effect) ++it;
    if (it == m_kEntries.end()) return;
    Disable(it->second);
    m_kEntries.erase(it);
    m_pkLastEffects = nullptr;
}

int32_t PrDX9LightManager::GetSlot(const PrLight* light) const {
    auto it = m_kEntries.find(light);
    return it == m_kEntries.end() ? -1 : it->second.m_iSlot;
}

uint32_t PrDX9LightManager::GetActiveCount() const {
    return static_cast<uint32_t>(std::count_if(m_kSlots.begin(), m_kSlots.end(), [](const PrLight* l) { return l; }));
}
