#pragma once
// Weather: the five weathers of the rules and the visual presets (glow, fog and
// the box where precipitation is hidden) that the renderer blends in when the
// weather changes; a sixth preset, "RezavRain", is a look without a weather.

#include <cstdint>
#include <map>
#include <string>

namespace Sdk { class CDataTree; }

namespace KR {

enum EWeather : int32_t {
    WEATHER_NONE = -1,
    WEATHER_SWELTERING_HEAT = 0,
    WEATHER_VERY_SUNNY = 1,
    WEATHER_NICE = 2,
    WEATHER_POURING_RAIN = 3,
    WEATHER_BLIZZARD = 4,
    WEATHER_COUNT = 5,
};

constexpr int WEATHER_PRESET_COUNT = 6;
// "SwelteringHeat", "VerySunny", "Nice", "PouringRain", "Blizzard", "RezavRain".
const char* GetWeatherPresetName(int index);

struct SFogSettings {
    bool m_bActivated = false;
    float m_fDepth = 0.0f;
    float m_fFar = 1.0f;
    float m_afColor[3] = {0.0f, 0.0f, 0.0f};
};

struct SGlowSettings {
    float m_afThreshold[4] = {0.5f, 0.5f, 0.5f, 0.0f};
    float m_fWidth = 1.0f;
    float m_fStrength = 1.0f;
};

// An axis-aligned box given to the renderer (centre and full dimensions, cm).
struct SOcclusionBox {
    float m_afCentre[3] = {0.0f, 0.0f, 0.0f};
    float m_afDimensions[3] = {0.0f, 0.0f, 0.0f};
};

// The box inside which precipitation is hidden (centimetres).
struct CWeatherOcclusion {
    bool m_bActive = false;
    float m_afCentre[3] = {0.0f, 0.0f, 0.0f};
    float m_afDimensions[3] = {0.0f, 0.0f, 0.0f};
    SOcclusionBox m_box;
};

struct CWeatherPreset {
    std::string m_strPresetName;
    SGlowSettings m_glow;
    SFogSettings m_fog;
    CWeatherOcclusion m_occlusion;
};

// The renderer's side of the weather: its current fog and glow, and its
// weather manager (which may be absent).
class IWeatherRenderer {
public:
    virtual ~IWeatherRenderer() = default;
    virtual void GetFogSettings(SFogSettings& out) const = 0;
    virtual void GetGlowSettings(SGlowSettings& out) const = 0;
    virtual bool HasWeatherManager() const = 0;
    virtual void ChangeWeather(const CWeatherPreset& preset, float transition, float weight) = 0;
    virtual void ChangeFog(const SFogSettings& fog, float transition) = 0;
    virtual void ChangeGlow(const SGlowSettings& glow, float transition) = 0;
    virtual void ClearOcclusionBoxes() = 0;
    virtual void SetOcclusionBox(const SOcclusionBox& box) = 0;
    virtual void ReregisterEmitters() = 0;
};

// The id of a weather name (case-insensitive), or -1 ("RezavRain" included).
int32_t GetWeatherFromName(const std::string& name);
// The name of ids 0..4, empty otherwise.
std::string GetWeatherName(int32_t id);

using CWeatherPresetTable = std::map<std::string, CWeatherPreset>;
// The process-wide presets, built at the first call with the renderer's
// current fog and glow.
CWeatherPresetTable& GetWeatherPresets();
// Every preset takes its name back and the renderer's current fog and glow.
void ResetWeatherPresets();
// Reads the stadium's Weathers section: the shared Occlusion, then per preset
// its Occlusion, Preset, Fog and Glow; missing keys keep their values.
// Nothing for a null node.
void LoadWeatherPresets(const Sdk::CDataTree* node);
// Makes the renderer show a preset over a transition (nothing without a
// weather manager).
void ApplyWeatherPreset(const std::string& name, float transition);
void ApplyWeather(int32_t id, float transition);

} // namespace KR
