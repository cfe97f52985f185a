#include "game/Game/Match/Weather.h"

#include <strings.h>

#include <algorithm>

#include "Sdk/Data/DataTree.h"
#include "game/Game/Match/MatchRulesHost.h"

namespace KR {

namespace {

constexpr const char* kWeatherPresetNames[WEATHER_PRESET_COUNT] = {
    "SwelteringHeat", "VerySunny", "Nice", "PouringRain", "Blizzard", "RezavRain",
};

void ReadRendererLook(CWeatherPreset& preset) {
    if (const IWeatherRenderer* renderer = GetMatchRulesHost().GetWeatherRenderer()) {
        renderer->GetFogSettings(preset.m_fog);
        renderer->GetGlowSettings(preset.m_glow);
    }
}

void ReadOcclusion(const Sdk::CDataTree& node, CWeatherOcclusion& occlusion) {
    occlusion.m_bActive = node.GetChildBool("Active", true);
    const Sdk::CFloat3 centre = node.GetChildVector3("Center");
    const Sdk::CFloat3 dim = node.GetChildVector3("Dim");
    occlusion.m_afCentre[0] = centre.x * 100.0f;
    occlusion.m_afCentre[1] = centre.y * 100.0f;
    occlusion.m_afCentre[2] = centre.z * 100.0f;
    occlusion.m_afDimensions[0] = dim.x * 100.0f;
    occlusion.m_afDimensions[1] = dim.y * 100.0f;
    occlusion.m_afDimensions[2] = dim.z * 100.0f;
}

void ReadFog(const Sdk::CDataTree& node, SFogSettings& fog) {
    fog.m_bActivated = node.GetChildBool("Activated", fog.m_bActivated);
    const Sdk::CFloat3 colour =
        node.GetChildVector3("Color", Sdk::CFloat3{fog.m_afColor[0], fog.m_afColor[1], fog.m_afColor[2]});
    fog.m_afColor[0] = colour.x;
    fog.m_afColor[1] = colour.y;
    fog.m_afColor[2] = colour.z;
    fog.m_fDepth = node.GetChildFloat("Depth", fog.m_fDepth);
    fog.m_fFar = node.GetChildFloat("Far", fog.m_fFar);
}

void ReadGlow(const Sdk::CDataTree& node, SGlowSettings& glow) {
    glow.m_fStrength = node.GetChildFloat("Strength", glow.m_fStrength);
    const Sdk::CFloat4 threshold = node.GetChildFloat4(
        "Threshold", Sdk::CFloat4{glow.m_afThreshold[0], glow.m_afThreshold[1], glow.m_afThreshold[2],
                                  glow.m_afThreshold[3]});
    glow.m_afThreshold[0] = threshold.x;
    glow.m_afThreshold[1] = threshold.y;
    glow.m_afThreshold[2] = threshold.z;
    glow.m_afThreshold[3] = threshold.w;
    glow.m_fWidth = node.GetChildFloat("Width", glow.m_fWidth);
}

CWeatherPresetTable BuildTable() {
    CWeatherPresetTable table;
    for (const char* name : kWeatherPresetNames) {
        CWeatherPreset preset;
        preset.m_strPresetName = name;
        ReadRendererLook(preset);
        table.emplace(name, preset);
    }
    return table;
}

} // namespace

const char* GetWeatherPresetName(int index) {
    return (index >= 0 && index < WEATHER_PRESET_COUNT) ? kWeatherPresetNames[index] : "";
}

int32_t GetWeatherFromName(const std::string& name) {
    for (int32_t id = 0; id < WEATHER_COUNT; ++id) {
        if (strcasecmp(name.c_str(), kWeatherPresetNames[id]) == 0) return id;
    }
    return WEATHER_NONE;
}

std::string GetWeatherName(int32_t id) {
    return (id >= 0 && id < WEATHER_COUNT) ? kWeatherPresetNames[id] : std::string();
}

CWeatherPresetTable& GetWeatherPresets() {
    static CWeatherPresetTable s_table = BuildTable();
    return s_table;
}

void ResetWeatherPresets() {
    CWeatherPresetTable& table = GetWeatherPresets();
    for (const char* name : kWeatherPresetNames) {
        CWeatherPreset& preset = table[name];
        preset.m_strPresetName = name;
        ReadRendererLook(preset);
    }
}

void LoadWeatherPresets(const Sdk::CDataTree* node) {
    if (!node) return;
    CWeatherPresetTable& table = GetWeatherPresets();
    const Sdk::CDataTree* shared = node->FindChild("Weathers/Occlusion");
    for (const char* name : kWeatherPresetNames) {
        CWeatherPreset& preset = table[name];
        if (shared) ReadOcclusion(*shared, preset.m_occlusion);
        const Sdk::CDataTree* weather = node->FindChild(std::string("Weathers/") + name);
        if (!weather) continue;
        if (const Sdk::CDataTree* occlusion = weather->FindChild("Occlusion")) {
            ReadOcclusion(*occlusion, preset.m_occlusion);
        }
        preset.m_strPresetName = weather->GetChildString("Preset", name);
        if (const Sdk::CDataTree* fog = weather->FindChild("Fog")) ReadFog(*fog, preset.m_fog);
        if (const Sdk::CDataTree* glow = weather->FindChild("Glow")) ReadGlow(*glow, preset.m_glow);
    }
}

void ApplyWeatherPreset(const std::string& name, float transition) {
    IWeatherRenderer* renderer = GetMatchRulesHost().GetWeatherRenderer();
    if (!renderer || !renderer->HasWeatherManager()) return;
    CWeatherPresetTable& table = GetWeatherPresets();
    auto found = table.find(name);
    if (found == table.end()) {
        CWeatherPreset preset;
        preset.m_strPresetName = name;
        found = table.emplace(name, preset).first;
    }
    CWeatherPreset& preset = found->second;
    renderer->ChangeWeather(preset, transition, 1.0f);
    renderer->ChangeFog(preset.m_fog, transition);
    renderer->ChangeGlow(preset.m_glow, transition);
    CWeatherOcclusion& occlusion = preset.m_occlusion;
    if (!occlusion.m_bActive) {
        renderer->ClearOcclusionBoxes();
        return;
    }
    std::copy(std::begin(occlusion.m_afCentre), std::end(occlusion.m_afCentre), occlusion.m_box.m_afCentre);
    std::copy(std::begin(occlusion.m_afDimensions), std::end(occlusion.m_afDimensions),
              occlusion.m_box.m_afDimensions);
    renderer->SetOcclusionBox(occlusion.m_box);
    renderer->ReregisterEmitters();
}

void ApplyWeather(int32_t id, float transition) {
    ApplyWeatherPreset(GetWeatherName(id), transition);
}

} // namespace KR
