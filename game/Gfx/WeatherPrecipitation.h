#pragma once
// KR::CPrecipitationEffect: one particle field of the weather (one per
// precipitation type). A mesh of 10800 quads, of which a settable count is
// drawn; the four corners of a quad share one position, and the material
// "PrecipitationMaterial" places, moves, wraps, orients and sizes them from
// the shader constants the field refreshes every frame (float extra data of
// the mesh: "OffsetAndTime", "CubeSize", "PrecipitationDirection",
// "CubePosition", "PerturbationAlongXAxis", "PerturbationAlongYAxis",
// "UnitUp", "UnitRight", "ParticuleSizeAndNoise", "OBBCenter",
// "OBBDimension", "OBBExclusion"). Distances are scene centimetres.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine3d/main/PrMath.h"
#include "engine3d/main/PrRefObject.h"

class PrAVObject;
class PrCamera;
class PrNode;
class PrTriShape;

namespace Sdk {
class CRandom;
}

namespace KR {

struct CWeatherVolume;

class CPrecipitationEffect {
public:
    static constexpr uint32_t kParticleCapacity = 10800;
    static constexpr const char* kMaterialName = "PrecipitationMaterial";
    static constexpr const char* kMeshName = "WeatherEffect";
    static constexpr const char* kDefaultTextureFolder = "Data/3D/Textures/Meteo";

    explicit CPrecipitationEffect(uint32_t count = 0);
    ~CPrecipitationEffect();
    CPrecipitationEffect(const CPrecipitationEffect&) = delete;
    CPrecipitationEffect& operator=(const CPrecipitationEffect&) = delete;

    // Builds the mesh (always 10800 particles).
    void Build();
    // Per frame: builds when needed, advances the clock, writes the shader
    // constants (nothing without a mesh).
    void Update(uint32_t dtMs);
    // The same with a given camera (nothing without one).
    void Update(uint32_t dtMs, const PrCamera* camera);
    // The offset the particles have travelled (wrapped into the cube).
    const PrPoint3& GetOffset() const { return m_kOffset; }
    // The constants of a camera (the match camera in Update; tests give one).
    void WriteConstants(const PrCamera* camera);

    // A zero vector becomes (0, 0, -1); the direction is made unit length.
    void SetDirection(const PrPoint3& direction);
    const PrPoint3& GetDirection() const { return m_kDirection; }
    // Count: at most 10800; a change marks the count changed.
    void SetCount(uint32_t count);
    uint32_t GetCount() const { return m_uiCount; }
    // Cube size (the distance of the precipitation); a change rebuilds.
    void SetDistance(float distance);
    float GetDistance() const { return m_fCubeSize; }
    // A change keeps the old speed as the previous one.
    void SetSpeed(float speed);
    float GetSpeed() const { return m_fSpeed; }
    // A change restarts the noise period.
    void SetPerturbationSpeed(float rate);
    float GetPerturbationSpeed() const { return m_fNoiseRate; }
    void SetPerturbationStrength(float amplitude) { m_fNoiseAmplitude = amplitude; }
    float GetPerturbationStrength() const { return m_fNoiseAmplitude; }
    void SetSize(float size, float noise) { m_fParticleSize = size; m_fParticleNoise = noise; }
    float GetParticleSize() const { return m_fParticleSize; }
    float GetParticleNoise() const { return m_fParticleNoise; }
    void SetFaceCamera(bool on) { m_bFaceCamera = on; }
    bool IsFaceCamera() const { return m_bFaceCamera; }
    void SetTexturePath(const std::string& path) { m_strTexturePath = path; }
    const std::string& GetTexturePath() const { return m_strTexturePath; }
    // Puts the texture of the texture path into the mesh's base map (true
    // when a texture was set).
    bool LoadTexture();
    void SetVolume(const CWeatherVolume* volume) { m_pVolume = volume; }
    const CWeatherVolume* GetVolume() const { return m_pVolume; }
    void MarkRebuild() { m_bNeedsBuild = true; }

    PrNode* GetNode() const { return m_spRoot; }
    PrTriShape* GetMesh() const;
    bool NeedsBuild() const { return m_bNeedsBuild; }
    bool IsCountChanged() const { return m_bCountChanged; }
    bool IsSpeedChanged() const { return m_bSpeedChanged; }
    const PrPoint3& GetPerturbationX() const { return m_kPerturbX; }
    const PrPoint3& GetPerturbationY() const { return m_kPerturbY; }
    float GetNoiseValue() const { return m_fNoiseValue; }
    float GetRunningTime() const { return m_fRunningTime; }
    // The values of a constant of the mesh (empty when it has none).
    std::vector<float> GetConstant(const std::string& name) const;

    // The size noise advanced by dt seconds.
    void AdvanceNoise(float dtSeconds);

private:
    void SetConstant(const char* name, const float* values, size_t count);

    PrPointer<PrNode> m_spRoot;
    PrPointer<PrAVObject> m_spMesh;
    std::unique_ptr<Sdk::CRandom> m_pRandom;
    uint32_t m_uiCount = 0;
    float m_fCubeSize = 10000.0f;
    float m_fPreviousSpeed = 0.0f;
    float m_fSpeed = 0.0f;
    PrPoint3 m_kDirection;
    PrPoint3 m_kPreviousDirection;
    float m_fNoiseAmplitude = 0.2f;
    float m_fNoiseRate = 0.0f;
    std::string m_strTexturePath = kDefaultTextureFolder;
    float m_fParticleSize = 80.0f;
    float m_fParticleNoise = 5.0f;
    bool m_bFaceCamera = false;
    PrPoint3 m_kPerturbX;
    PrPoint3 m_kPerturbY;
    PrPoint3 m_kOffset;
    float m_fLastChangeTime = 0.0f;
    float m_fRunningTime = 0.0f;
    float m_fNoiseValue = 0.0f;
    float m_fNoiseStart = 0.0f;
    float m_fNoiseTarget = 0.0f;
    float m_fNoisePhase = 0.0f;
    float m_fNoisePeriod = 0.0f;
    const CWeatherVolume* m_pVolume = nullptr;
    bool m_bCountChanged = false;
    bool m_bSpeedChanged = false;
    bool m_bDirectionChanged = false;
    bool m_bNeedsBuild = true;
};

// The name the weather manager's Parts give the field.
using CPrecipitation = CPrecipitationEffect;

} // namespace KR
