#include "game/Gfx/WeatherLink.h"

#include <algorithm>

#include "game/Gfx/GlowManager.h"
#include "game/Gfx/Renderer.h"
#include "game/Gfx/WeatherManager.h"

namespace KR {

CRenderer* CRendererWeatherLink::GetRenderer() const { return m_pRenderer ? m_pRenderer : CRenderer::GetCurrent(); }

CRendererWeatherLink& CRendererWeatherLink::GetGameLink() {
    static CRendererWeatherLink link;
    return link;
}

void CRendererWeatherLink::GetFogSettings(SFogSettings& out) const {
    CRenderer* renderer = GetRenderer();
    if (renderer == nullptr) return;
    const Gfx::FogSettings& fog = renderer->GetCurrentFog();
    out.m_bActivated = fog.m_bActivated;
    out.m_fDepth = fog.m_fDepth;
    out.m_fFar = fog.m_fFar;
    std::copy(std::begin(fog.m_afColor), std::end(fog.m_afColor), out.m_afColor);
}

void CRendererWeatherLink::GetGlowSettings(SGlowSettings& out) const {
    CRenderer* renderer = GetRenderer();
    CGlowManager* glow = renderer ? renderer->GetGlowManager() : nullptr;
    if (glow == nullptr) return;
    SGlowSet set;
    glow->GetCurrentGlowSet(set);
    std::copy(std::begin(set.m_afThreshold), std::end(set.m_afThreshold), out.m_afThreshold);
    out.m_fWidth = set.m_fWidth;
    out.m_fStrength = set.m_fStrength;
}

bool CRendererWeatherLink::HasWeatherManager() const {
    CRenderer* renderer = GetRenderer();
    return renderer && renderer->GetMeteoManager();
}

void CRendererWeatherLink::ChangeWeather(const CWeatherPreset& preset, float transition, float weight) {
    CRenderer* renderer = GetRenderer();
    if (CMeteoManager* weather = renderer ? renderer->GetMeteoManager() : nullptr)
        weather->ChangeWeather(preset.m_strPresetName, transition, weight);
}

void CRendererWeatherLink::ChangeFog(const SFogSettings& fog, float transition) {
    CRenderer* renderer = GetRenderer();
    if (renderer == nullptr) return;
    Gfx::FogSettings settings;
    settings.m_bActivated = fog.m_bActivated;
    settings.m_fDepth = fog.m_fDepth;
    settings.m_fFar = fog.m_fFar;
    std::copy(std::begin(fog.m_afColor), std::end(fog.m_afColor), settings.m_afColor);
    renderer->SetFog(settings, renderer->IsFogAffectingBackground(), transition);
}

void CRendererWeatherLink::ChangeGlow(const SGlowSettings& glow, float transition) {
    CRenderer* renderer = GetRenderer();
    CGlowManager* manager = renderer ? renderer->GetGlowManager() : nullptr;
    if (manager == nullptr) return;
    SGlowSet set;
    std::copy(std::begin(glow.m_afThreshold), std::end(glow.m_afThreshold), set.m_afThreshold);
    set.m_fWidth = glow.m_fWidth;
    set.m_fStrength = glow.m_fStrength;
    manager->StartTransition(set, transition);
}

void CRendererWeatherLink::ClearOcclusionBoxes() {
    CRenderer* renderer = GetRenderer();
    if (CMeteoManager* weather = renderer ? renderer->GetMeteoManager() : nullptr) weather->ClearVolumes();
}

void CRendererWeatherLink::SetOcclusionBox(const SOcclusionBox& box) {
    CRenderer* renderer = GetRenderer();
    CMeteoManager* weather = renderer ? renderer->GetMeteoManager() : nullptr;
    if (weather == nullptr) return;
    weather->AddVolume(CWeatherVolume(PrPoint3(box.m_afCentre[0], box.m_afCentre[1], box.m_afCentre[2]),
                                      PrPoint3(box.m_afDimensions[0], box.m_afDimensions[1], box.m_afDimensions[2]),
                                      PrMatrix3()));
}

void CRendererWeatherLink::ReregisterEmitters() {
    CRenderer* renderer = GetRenderer();
    CMeteoManager* weather = renderer ? renderer->GetMeteoManager() : nullptr;
    if (weather == nullptr) return;
    const std::vector<CPrecipitationSettings> settings = weather->GetPrecipitations();
    for (const CPrecipitationSettings& s : settings) weather->SetPrecipitation(s, 1.0f);
}

} // namespace KR
