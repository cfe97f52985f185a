#include "game/Gfx/WeatherPrecipitation.h"

#include <algorithm>
#include <cmath>

#include "Sdk/Utility/Random.h"
#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrExtraData.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrTexture.h"
#include "engine3d/main/PrTexturingProperty.h"
#include "engine3d/main/PrTriShape.h"
#include "game/App/Game.h"
#include "game/Game/Actors/Camera/ActorCamera.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Gfx/WeatherManager.h"

namespace KR {

namespace {

constexpr float kPrecipitationPi = 3.14159265f;

// The camera of the match, null without one.
PrCamera* PrecipitationMatchCamera() {
    CGame* game = CGame::GetInstance();
    CActorGame* actor = game ? game->GetActorGame() : nullptr;
    CActorCamera* camera = actor ? actor->GetCameraActor() : nullptr;
    return camera ? camera->GetCameraNode() : nullptr;
}

PrPoint3 PrecipitationUnit(PrPoint3 v) {
    v.Unitize();
    return v;
}

} // namespace

CPrecipitationEffect::CPrecipitationEffect(uint32_t count)
    : m_spRoot(new PrNode),
      m_pRandom(std::make_unique<Sdk::CRandom>(new Sdk::CRandomGenerator(Sdk::CRandomGenerator::CLOCK_SEED), true)) {
    SetCount(count);
    m_bNeedsBuild = true;
    SetDirection(PrPoint3(1.0f, 0.0f, -3.0f));
    SetSpeed(4000.0f);
    SetPerturbationSpeed(10.0f);
}

CPrecipitationEffect::~CPrecipitationEffect() {
    if (m_spMesh && m_spRoot) m_spRoot->DetachChild(m_spMesh);
    m_spMesh = nullptr;
    m_spRoot = nullptr;
}

PrTriShape* CPrecipitationEffect::GetMesh() const { return static_cast<PrTriShape*>(m_spMesh.Get()); }

void CPrecipitationEffect::SetCount(uint32_t count) {
    count = std::min(count, kParticleCapacity);
    if (count != m_uiCount) m_bCountChanged = true;
    m_uiCount = count;
}

void CPrecipitationEffect::SetDistance(float distance) {
    if (distance == m_fCubeSize) return;
    m_fCubeSize = distance;
    m_bNeedsBuild = true;
}

void CPrecipitationEffect::SetSpeed(float speed) {
    if (speed == m_fSpeed) return;
    m_fPreviousSpeed = m_fSpeed;
    m_fSpeed = speed;
    m_bSpeedChanged = true;
}

void CPrecipitationEffect::SetPerturbationSpeed(float rate) {
    if (rate == m_fNoiseRate) return;
    m_fNoiseRate = rate;
    m_fNoisePhase = 0.0f;
    m_fNoisePeriod = 0.0f;
}

void CPrecipitationEffect::SetDirection(const PrPoint3& direction) {
    PrPoint3 unit = direction == PrPoint3() ? PrPoint3(0.0f, 0.0f, -1.0f) : direction;
    unit.Unitize();
    if (unit == m_kDirection) return;
    m_kPreviousDirection = m_kDirection;
    m_kDirection = unit;
    // Perturbation axes across the fall.
    const PrPoint3 reference =
        std::fabs(unit.Dot(PrPoint3(1.0f, 0.0f, 0.0f))) > 0.999f ? PrPoint3(0.0f, 0.0f, 1.0f) : PrPoint3(1.0f, 0.0f, 0.0f);
    m_kPerturbY = PrecipitationUnit(reference.Cross(unit));
    m_kPerturbX = PrecipitationUnit(unit.Cross(m_kPerturbY));
    m_bDirectionChanged = true;
}

void CPrecipitationEffect::Build() {
    constexpr uint32_t particles = kParticleCapacity;
    constexpr uint32_t vertices = particles * 4;
    auto* positions = new PrPoint3[vertices];
    // Two texture sets, set after set: the quad corners, then one noise pair per particle.
    auto* textures = new PrPoint2[vertices * 2];
    auto* triangles = new uint16_t[particles * 6];
    const float s = m_fCubeSize;
    for (uint32_t i = 0; i < particles; ++i) {
        const float x = m_pRandom->RangeFloat(0.0f, s);
        const float y = m_pRandom->RangeFloat(0.0f, s);
        const float z = m_pRandom->RangeFloat(0.0f, s);
        const float n0 = m_pRandom->RangeFloat(-1.0f, 1.0f);
        const float n1 = m_pRandom->RangeFloat(-1.0f, 1.0f);
        static const PrPoint2 corners[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};
        for (uint32_t k = 0; k < 4; ++k) {
            positions[4 * i + k] = PrPoint3(x, y, z);
            textures[4 * i + k] = corners[k];
            textures[vertices + 4 * i + k] = PrPoint2{n0, n1};
        }
        const uint16_t base = static_cast<uint16_t>(4 * i);
        const uint16_t list[6] = {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                                  static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 1),
                                  static_cast<uint16_t>(base + 3)};
        std::copy(list, list + 6, triangles + 6 * i);
    }
    auto* data = new PrTriShapeDynamicData(static_cast<uint16_t>(vertices), positions, nullptr, nullptr, textures, 2,
                                           0, static_cast<uint16_t>(particles * 2), triangles,
                                           static_cast<uint16_t>(m_uiCount * 4),
                                           static_cast<uint16_t>(m_uiCount * 2));
    PrPointer<PrTriShape> mesh = new PrTriShape(data);
    mesh->SetName(kMeshName);
    if (m_spMesh) m_spRoot->DetachChild(m_spMesh);
    m_spMesh = mesh.Get();
    m_spRoot->AttachChild(mesh);
    LoadTexture();
    m_bNeedsBuild = false;
    m_bCountChanged = true;
    m_bSpeedChanged = true;
    m_bDirectionChanged = true;
    mesh->Update(0.0f);
    mesh->UpdatePropertiesDownward();
    mesh->UpdateEffects();
}

bool CPrecipitationEffect::LoadTexture() {
    PrTriShape* mesh = GetMesh();
    if (mesh == nullptr || m_strTexturePath.empty()) return false;
    PrPointer<PrSourceTexture> texture = PrSourceTexture::CreateFromFile(m_strTexturePath);
    if (!texture) return false;
    auto* texturing = static_cast<PrTexturingProperty*>(mesh->GetPropertyOfType(PrProperty::TEXTURING));
    if (texturing == nullptr) {
        texturing = new PrTexturingProperty;
        mesh->AttachProperty(texturing);
    }
    texturing->SetBaseTexture(texture);
    return true;
}

void CPrecipitationEffect::AdvanceNoise(float dtSeconds) {
    if (m_fNoiseAmplitude <= 0.0f) {
        m_fNoiseValue = m_fNoiseStart = m_fNoiseTarget = m_fNoisePhase = m_fNoisePeriod = 0.0f;
        return;
    }
    m_fNoisePhase += dtSeconds;
    if (m_fNoisePhase >= m_fNoisePeriod) {
        m_fNoiseStart = m_fNoiseTarget;
        m_fNoiseTarget = m_pRandom->NextFloat() * m_fNoiseAmplitude;
        const float rate = m_fNoiseRate > 0.0f ? 1.0f / m_fNoiseRate : 1000000.0f;
        m_fNoisePeriod = std::fabs(m_fNoiseStart - m_fNoiseTarget) / m_fNoiseAmplitude * rate;
        m_fNoisePhase = 0.0f;
    }
    const float w = m_fNoisePeriod > 0.0f ? (1.0f - std::cos(kPrecipitationPi * m_fNoisePhase / m_fNoisePeriod)) * 0.5f
                                          : 0.0f;
    m_fNoiseValue = m_fNoiseStart * (1.0f - w) + m_fNoiseTarget * w;
}

void CPrecipitationEffect::Update(uint32_t dtMs) {
    if (PrCamera* camera = PrecipitationMatchCamera()) Update(dtMs, camera);
}

void CPrecipitationEffect::Update(uint32_t dtMs, const PrCamera* camera) {
    if (camera == nullptr) return;
    if (m_bNeedsBuild) Build();
    if (GetMesh() == nullptr) return;
    const float dt = static_cast<float>(dtMs) * 0.001f;
    m_fRunningTime += dt;
    if (m_bCountChanged) {
        if (auto* data = dynamic_cast<PrTriShapeDynamicData*>(GetMesh()->GetModelData())) {
            data->SetActiveVertexCount(static_cast<uint16_t>(m_uiCount * 4));
            data->SetActiveTriangleCount(static_cast<uint16_t>(m_uiCount * 2));
            data->MarkAsChanged(PrGeometryData::VERTEX_MASK);
        }
        m_bCountChanged = false;
    }
    if (m_bSpeedChanged || m_bDirectionChanged) {
        const float speed = m_bSpeedChanged ? m_fPreviousSpeed : m_fSpeed;
        const PrPoint3 direction = m_bDirectionChanged ? m_kPreviousDirection : m_kDirection;
        m_kOffset += direction * ((m_fRunningTime - m_fLastChangeTime) * speed);
        if (m_fCubeSize != 0.0f) {
            m_kOffset.x = std::fmod(m_kOffset.x, m_fCubeSize);
            m_kOffset.y = std::fmod(m_kOffset.y, m_fCubeSize);
            m_kOffset.z = std::fmod(m_kOffset.z, m_fCubeSize);
        }
        m_fLastChangeTime = m_fRunningTime;
        m_bSpeedChanged = m_bDirectionChanged = false;
    }
    AdvanceNoise(dt);
    WriteConstants(camera);
}

void CPrecipitationEffect::WriteConstants(const PrCamera* camera) {
    if (GetMesh() == nullptr) return;
    const float s = m_fCubeSize;
    const float offset[4] = {m_kOffset.x, m_kOffset.y, m_kOffset.z, m_fRunningTime - m_fLastChangeTime};
    SetConstant("OffsetAndTime", offset, 4);
    const float cube[3] = {s, s, s};
    SetConstant("CubeSize", cube, 3);
    const PrPoint3 fall = m_kDirection * m_fSpeed;
    const float fallValues[3] = {fall.x, fall.y, fall.z};
    SetConstant("PrecipitationDirection", fallValues, 3);

    PrPoint3 up = -m_kDirection;
    PrPoint3 right(1.0f, 0.0f, 0.0f);
    PrPoint3 cubePosition;
    if (camera) {
        const PrPoint3 view = PrecipitationUnit(camera->GetWorldDirection());
        if (m_bFaceCamera) {
            up = camera->GetWorldUpVector();
            right = camera->GetWorldRightVector();
        } else {
            right = std::fabs(up.Dot(view)) > 0.999f ? camera->GetWorldUpVector() : up.Cross(view);
        }
        // The corner of the box around the frustum cut at the cube's reach.
        const PrFrustum& frustum = camera->GetViewFrustum();
        const float m = std::max({std::fabs(frustum.m_fLeft), std::fabs(frustum.m_fRight),
                                  std::fabs(frustum.m_fTop), std::fabs(frustum.m_fBottom)});
        const float far = s * std::cos(std::atan(m));
        const PrPoint3 eye = camera->GetWorldTranslate();
        const PrPoint3 camUp = camera->GetWorldUpVector();
        const PrPoint3 camRight = camera->GetWorldRightVector();
        bool first = true;
        for (const float d : {frustum.m_fNear, far})
            for (const float h : {frustum.m_fLeft, frustum.m_fRight})
                for (const float v : {frustum.m_fTop, frustum.m_fBottom}) {
                    const PrPoint3 corner = eye + camera->GetWorldDirection() * d + camRight * (h * d) + camUp * (v * d);
                    if (first) {
                        cubePosition = corner;
                        first = false;
                    } else {
                        cubePosition.x = std::min(cubePosition.x, corner.x);
                        cubePosition.y = std::min(cubePosition.y, corner.y);
                        cubePosition.z = std::min(cubePosition.z, corner.z);
                    }
                }
    }
    up.Unitize();
    right.Unitize();
    const float cubeValues[3] = {cubePosition.x, cubePosition.y, cubePosition.z};
    SetConstant("CubePosition", cubeValues, 3);
    const float px[3] = {m_kPerturbX.x, m_kPerturbX.y, m_kPerturbX.z};
    const float py[3] = {m_kPerturbY.x, m_kPerturbY.y, m_kPerturbY.z};
    SetConstant("PerturbationAlongXAxis", px, 3);
    SetConstant("PerturbationAlongYAxis", py, 3);
    const float upValues[3] = {up.x, up.y, up.z};
    const float rightValues[3] = {right.x, right.y, right.z};
    SetConstant("UnitUp", upValues, 3);
    SetConstant("UnitRight", rightValues, 3);
    const float size[3] = {m_fParticleSize, m_fParticleNoise, m_fNoiseValue};
    SetConstant("ParticuleSizeAndNoise", size, 3);
    float centre[3] = {0.0f, 0.0f, 0.0f};
    float dimension[3] = {0.0f, 0.0f, 0.0f};
    PrMatrix3 exclusion;
    if (m_pVolume) {
        centre[0] = m_pVolume->m_kCentre.x;
        centre[1] = m_pVolume->m_kCentre.y;
        centre[2] = m_pVolume->m_kCentre.z;
        dimension[0] = m_pVolume->m_kDimensions.x;
        dimension[1] = m_pVolume->m_kDimensions.y;
        dimension[2] = m_pVolume->m_kDimensions.z;
        exclusion = m_pVolume->m_kRotation.Transpose();
    }
    SetConstant("OBBCenter", centre, 3);
    SetConstant("OBBDimension", dimension, 3);
    float matrix[9];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) matrix[3 * r + c] = exclusion(r, c);
    SetConstant("OBBExclusion", matrix, 9);
}

void CPrecipitationEffect::SetConstant(const char* name, const float* values, size_t count) {
    PrTriShape* mesh = GetMesh();
    if (mesh == nullptr) return;
    auto* extra = dynamic_cast<PrFloatsExtraData*>(mesh->GetExtraData(name));
    if (extra == nullptr) {
        extra = new PrFloatsExtraData(std::vector<float>(count, 0.0f));
        mesh->AddExtraData(name, extra);
    }
    extra->SetArray(std::vector<float>(values, values + count));
}

std::vector<float> CPrecipitationEffect::GetConstant(const std::string& name) const {
    PrTriShape* mesh = GetMesh();
    auto* extra = mesh ? dynamic_cast<PrFloatsExtraData*>(mesh->GetExtraData(name)) : nullptr;
    return extra ? extra->GetArray() : std::vector<float>();
}

} // namespace KR
