#pragma once
// KR::CMeteoManager: the falling weather of the match scene (rain, snow...).
// Its configuration ("Renderer/Meteo") defines precipitation types (how one
// kind of particle looks and moves) and named weathers, each a list of
// layers saying how many particles of which precipitation show in which
// band of camera heights. A change of weather blends the current layers into
// the new weather's over a transition; every frame the blended layers set
// the particle count of one particle field (KR::CPrecipitationEffect) per
// precipitation type, scaled by how far the camera is inside each band.
//
// Configuration values are metres; lengths and speeds are kept in scene
// centimetres (x 100 when read). Times are seconds, frame times ms.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine3d/main/PrMath.h"
#include "engine3d/main/PrRefObject.h"

class PrAVObject;
class PrNode;

namespace Sdk {
class CDataTree;
}

namespace KR {

class CPrecipitationEffect;

// One precipitation type. The defaults are those of a new record, before the
// loader's x 100 (a type read without "Distance" has distance 2000).
struct CPrecipitationSettings {
    std::string m_strName = "Unknown";
    float m_fDistance = 20.0f;
    float m_fPerturbationStrength = 0.0f;
    float m_fPerturbationSpeed = 0.0f;
    float m_fSpeed = 1.0f;
    std::string m_strTexture = "Default.dds";
    PrPoint3 m_kDirection = PrPoint3(0.0f, 0.0f, -1.0f);
    float m_afSize[2] = {0.1f, 0.1f};
    bool m_bFaceCamera = false;
};

// One layer of a weather.
struct CWeatherLayer {
    std::string m_strPrecipitation = "Unknown";
    uint32_t m_uiParticleCount = 0;
    float m_fStartAltitude = 0.0f;
    float m_fEndAltitude = 0.0f;
    float m_fSizeTransition = 0.0f;

    // The layer's weight at a camera altitude: 0 outside the band and at its
    // edges, rising to 1 at one size transition inside it (1 everywhere
    // strictly inside with a size transition of 0 or below).
    float GetAltitudeFactor(float altitude) const;
};
using CWeatherLayerList = std::vector<CWeatherLayer>;

// An oriented box of the match weather (the particles keep out of it).
struct CWeatherVolume {
    CWeatherVolume() = default;
    // rotation: three rows, each scaled to length 1 (not made orthogonal).
    CWeatherVolume(const PrPoint3& centre, const PrPoint3& dimensions, const PrMatrix3& rotation);

    PrPoint3 m_kCentre;
    PrPoint3 m_kDimensions;  // full extents along the box's axes
    PrMatrix3 m_kRotation;
    PrMatrix3 m_kInverseRotation;
    float m_fRadius = 0.0f;
    PrPoint3 m_akCorners[8];
};

class CMeteoManager {
public:
    // Most particles one field draws.
    static constexpr uint32_t kMaxParticles = 10800;
    static constexpr const char* kLogSource = "KR/Gfx/Win32/MeteoManager";

    CMeteoManager();
    ~CMeteoManager();
    CMeteoManager(const CMeteoManager&) = delete;
    CMeteoManager& operator=(const CMeteoManager&) = delete;

    // Reads the node "Meteo" (null: reads nothing); always true.
    bool LoadSettings(const Sdk::CDataTree* node);
    // Starts a change to the named weather (nothing for an unknown name);
    // a transition of 0 or below changes at once.
    void ChangeWeather(const std::string& name, float transitionSeconds, float intensity);
    // Replaces the settings of the type of that name (nothing for an unknown
    // name), restarts the blend towards the current weather and applies them
    // to the type's particle field.
    void SetPrecipitation(const CPrecipitationSettings& settings, float transitionSeconds);
    // Once per frame (the argument is not used: the game's frame time is).
    void Update(uint32_t frameMs);
    // Deletes the particle fields, the settings and the weathers.
    void Clear();
    void AddVolume(const CWeatherVolume& volume);
    void ClearVolumes();

    const CWeatherLayerList* FindWeather(const std::string& name) const;
    int32_t FindPrecipitationIndex(const std::string& name) const;
    // The settings at that index; out of range, a shared record with the
    // unscaled defaults.
    const CPrecipitationSettings& GetPrecipitation(int32_t index) const;
    // The volume whose centre is nearest to the camera's world position
    // becomes the selected one (none for an empty list).
    void SelectNearestVolume(const PrAVObject* camera);
    void SelectNearestVolume(const PrPoint3& cameraPosition);
    // Linear blend of two layers (count truncated; a's name below t = 0.5).
    static CWeatherLayer BlendLayer(const CWeatherLayer& a, const CWeatherLayer& b, float t);
    // The current list made from the "from" and "to" lists at t.
    void BlendLayers(float t);
    // One update of the fields for a camera at that world position and
    // height (Update's body once it has a camera; tests drive it directly).
    void UpdateFields(const PrAVObject* camera, float cameraAltitude, uint32_t stepMs);

    PrNode* GetRoot() const { return m_spRoot; }
    const std::string& GetCurrentWeather() const { return m_strCurrentWeather; }
    float GetTransitionElapsed() const { return m_fTransitionElapsed; }
    float GetTransitionDuration() const { return m_fTransitionDuration; }
    float GetIntensity() const { return m_fIntensity; }
    bool IsActivated() const { return m_bActivated; }
    const std::string& GetTextureFolder() const { return m_strTextureFolder; }
    const CWeatherLayerList& GetCurrentLayers() const { return m_kCurrent; }
    const std::vector<CPrecipitationSettings>& GetPrecipitations() const { return m_kPrecipitations; }
    const std::vector<CWeatherVolume>& GetVolumes() const { return m_kVolumes; }
    const CWeatherVolume* GetSelectedVolume() const { return m_pSelectedVolume; }
    float GetCameraAltitude() const { return m_fCameraAltitude; }
    // The particle field of a precipitation (null before its first use).
    CPrecipitationEffect* GetField(const std::string& name) const;
    size_t GetFieldCount() const { return m_kFields.size(); }

    // The settings applied to a field (without building it).
    void ApplySettings(CPrecipitationEffect& field, const CPrecipitationSettings& settings) const;

private:
    void DestroyPrecipitations();

    PrPointer<PrNode> m_spRoot;
    std::string m_strCurrentWeather;
    float m_fTransitionElapsed = 0.0f;
    float m_fTransitionDuration = 0.0f;
    float m_fIntensity = 1.0f;
    std::vector<CWeatherVolume> m_kVolumes;
    const CWeatherVolume* m_pSelectedVolume = nullptr;
    bool m_bActivated = true;
    CWeatherLayerList m_kFrom;
    CWeatherLayerList m_kTo;
    CWeatherLayerList m_kCurrent;
    float m_fCameraAltitude = 0.0f;
    std::map<std::string, std::unique_ptr<CPrecipitationEffect>> m_kFields;
    std::vector<CPrecipitationSettings> m_kPrecipitations;
    std::map<std::string, CWeatherLayerList> m_kWeathers;
    std::string m_strTextureFolder;
};

} // namespace KR
