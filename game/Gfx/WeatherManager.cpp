#include "game/Gfx/WeatherManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrNode.h"
#include "game/App/Game.h"
#include "game/Game/Actors/Camera/ActorCamera.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Gfx/WeatherPrecipitation.h"

namespace KR {

namespace {

std::string MeteoNormalisedPath(const std::string& path) {
    return std::filesystem::path(path).lexically_normal().generic_string();
}

PrPoint3 MeteoVector(const Sdk::CDataTree& node, const char* key, const PrPoint3& def) {
    const Sdk::CFloat3 v = node.GetChildVector3(key, Sdk::CFloat3{def.x, def.y, def.z});
    return PrPoint3(v.x, v.y, v.z);
}

Sdk::CLog* MeteoLog() {
    CGame* game = CGame::GetInstance();
    Sdk::CLog* log = game ? game->GetLog() : nullptr;
    return log ? log : Sdk::CLog::GetCurrent();
}

} // namespace

// ------------------------------------------------------------ records

float CWeatherLayer::GetAltitudeFactor(float altitude) const {
    float m = std::min(m_fEndAltitude - altitude, altitude - m_fStartAltitude);
    if (m < 0.0f) m = 0.0f;
    if (m == 0.0f) return 0.0f;
    if (m > m_fSizeTransition) return 1.0f;
    return m / m_fSizeTransition;
}

CWeatherVolume::CWeatherVolume(const PrPoint3& centre, const PrPoint3& dimensions, const PrMatrix3& rotation)
    : m_kCentre(centre), m_kDimensions(dimensions) {
    for (int r = 0; r < 3; ++r) {
        PrPoint3 row = rotation.GetRow(r);
        row.Unitize();
        m_kRotation(r, 0) = row.x;
        m_kRotation(r, 1) = row.y;
        m_kRotation(r, 2) = row.z;
    }
    m_kInverseRotation = m_kRotation.Transpose();
    const PrPoint3 h = dimensions * 0.5f;
    m_fRadius = std::sqrt(h.x * h.x + h.y * h.y + h.z * h.z);
    const PrPoint3 offsets[8] = {{-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z},
                                 {-h.x, -h.y, h.z},  {-h.x, h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z}};
    // The centre turns with the offset (only the identity gives centre +- h).
    for (int k = 0; k < 8; ++k) m_akCorners[k] = m_kInverseRotation * (centre + offsets[k]);
}

// ------------------------------------------------------------ manager

CMeteoManager::CMeteoManager()
    : m_spRoot(new PrNode), m_strTextureFolder(MeteoNormalisedPath(CPrecipitationEffect::kDefaultTextureFolder)) {}

CMeteoManager::~CMeteoManager() {
    Clear();
    m_spRoot = nullptr;
}

bool CMeteoManager::LoadSettings(const Sdk::CDataTree* node) {
    m_kPrecipitations.clear();
    m_kWeathers.clear();
    if (node == nullptr) return true;
    m_strTextureFolder = MeteoNormalisedPath(node->GetChildString("TexturePath", m_strTextureFolder));
    m_bActivated = node->GetChildBool("Activated", m_bActivated);
    if (const Sdk::CDataTree* list = node->FindChild("Precipitations")) {
        for (const auto& child : list->GetChildren()) {
            CPrecipitationSettings s;
            s.m_strName = child->GetChildString("Name", s.m_strName);
            s.m_fDistance = child->GetChildFloat("Distance", s.m_fDistance) * 100.0f;
            s.m_fPerturbationStrength = child->GetChildFloat("PerturbationsStrength", s.m_fPerturbationStrength);
            s.m_fPerturbationSpeed = child->GetChildFloat("PerturbationsSpeed", s.m_fPerturbationSpeed) * 100.0f;
            s.m_fSpeed = child->GetChildFloat("Speed", s.m_fSpeed) * 100.0f;
            s.m_strTexture = child->GetChildString("Texture", s.m_strTexture);
            s.m_kDirection = MeteoVector(*child, "Direction", s.m_kDirection);
            const Sdk::CFloatPair size =
                child->GetChildFloatPair("Size", Sdk::CFloatPair(s.m_afSize[0], s.m_afSize[1]));
            s.m_afSize[0] = size.first * 100.0f;
            s.m_afSize[1] = size.second * 100.0f;
            s.m_bFaceCamera = child->GetChildBool("FaceCamera", s.m_bFaceCamera);
            m_kPrecipitations.push_back(s);
        }
    }
    if (const Sdk::CDataTree* list = node->FindChild("Weathers")) {
        for (const auto& child : list->GetChildren()) {
            CWeatherLayerList& layers = m_kWeathers[child->GetChildString("Name", std::string())];
            const Sdk::CDataTree* layerList = child->FindChild("Layers");
            if (layerList == nullptr) continue;
            for (const auto& entry : layerList->GetChildren()) {
                CWeatherLayer layer;
                layer.m_strPrecipitation = entry->GetChildString("Precipitation", layer.m_strPrecipitation);
                layer.m_uiParticleCount = entry->GetChildUInt("NumParticules", 0);
                layer.m_fStartAltitude = entry->GetChildFloat("StartAltitude", 0.0f) * 100.0f;
                layer.m_fEndAltitude = entry->GetChildFloat("EndAltitude", 0.0f) * 100.0f;
                layer.m_fSizeTransition = entry->GetChildFloat("SizeTransition", 0.0f) * 100.0f;
                layers.push_back(layer);
            }
        }
    }
    return true;
}

const CWeatherLayerList* CMeteoManager::FindWeather(const std::string& name) const {
    const auto it = m_kWeathers.find(name);
    return it == m_kWeathers.end() ? nullptr : &it->second;
}

int32_t CMeteoManager::FindPrecipitationIndex(const std::string& name) const {
    for (size_t i = 0; i < m_kPrecipitations.size(); ++i)
        if (m_kPrecipitations[i].m_strName == name) return static_cast<int32_t>(i);
    return -1;
}

const CPrecipitationSettings& CMeteoManager::GetPrecipitation(int32_t index) const {
    if (index >= 0 && static_cast<size_t>(index) < m_kPrecipitations.size())
        return m_kPrecipitations[static_cast<size_t>(index)];
    static const CPrecipitationSettings unknown;
    return unknown;
}

void CMeteoManager::ChangeWeather(const std::string& name, float transitionSeconds, float intensity) {
    const CWeatherLayerList* weather = FindWeather(name);
    if (weather == nullptr) return;
    m_strCurrentWeather = name;
    m_fTransitionElapsed = 0.0f;
    m_fTransitionDuration = transitionSeconds < 0.0f ? 0.0f : transitionSeconds;
    m_fIntensity = intensity;
    // A copy first: the weather's list may be the one being replaced.
    const CWeatherLayerList layers = *weather;
    if (m_fTransitionDuration != 0.0f) {
        m_kFrom = m_kCurrent;
        m_kTo = layers;
    } else {
        m_kFrom = layers;
        m_kTo = layers;
        m_kCurrent = layers;
    }
    SDK_LOG(MeteoLog()).WriteLine("Meteo: Change weather: " + name);
}

void CMeteoManager::SetPrecipitation(const CPrecipitationSettings& settings, float transitionSeconds) {
    const int32_t index = FindPrecipitationIndex(settings.m_strName);
    if (index == -1) return;
    m_kPrecipitations[static_cast<size_t>(index)] = settings;
    ChangeWeather(m_strCurrentWeather, transitionSeconds, m_fIntensity);
    if (CPrecipitationEffect* field = GetField(settings.m_strName)) ApplySettings(*field, settings);
}

void CMeteoManager::ApplySettings(CPrecipitationEffect& field, const CPrecipitationSettings& s) const {
    field.SetDistance(s.m_fDistance);
    field.SetDirection(s.m_kDirection);
    field.SetPerturbationSpeed(s.m_fPerturbationSpeed);
    field.SetPerturbationStrength(s.m_fPerturbationStrength);
    field.SetSize(s.m_afSize[0], s.m_afSize[1]);
    field.SetTexturePath(MeteoNormalisedPath(m_strTextureFolder + "/" + s.m_strTexture));
    field.LoadTexture();
    field.SetSpeed(s.m_fSpeed);
    field.SetFaceCamera(s.m_bFaceCamera);
}

CPrecipitationEffect* CMeteoManager::GetField(const std::string& name) const {
    const auto it = m_kFields.find(name);
    return it == m_kFields.end() ? nullptr : it->second.get();
}

void CMeteoManager::AddVolume(const CWeatherVolume& volume) {
    // The selection points into the list: keep it across a reallocation.
    const ptrdiff_t selected = m_pSelectedVolume ? m_pSelectedVolume - m_kVolumes.data() : -1;
    m_kVolumes.push_back(volume);
    m_pSelectedVolume = selected >= 0 ? &m_kVolumes[static_cast<size_t>(selected)] : nullptr;
}

void CMeteoManager::ClearVolumes() {
    m_kVolumes.clear();
    m_pSelectedVolume = nullptr;
}

void CMeteoManager::SelectNearestVolume(const PrPoint3& position) {
    m_pSelectedVolume = nullptr;
    float best = 0.0f;
    for (const CWeatherVolume& volume : m_kVolumes) {
        const float d = (volume.m_kCentre - position).SqrLength();
        if (m_pSelectedVolume == nullptr || d < best) {
            m_pSelectedVolume = &volume;
            best = d;
        }
    }
}

void CMeteoManager::SelectNearestVolume(const PrAVObject* camera) {
    if (camera == nullptr) {
        m_pSelectedVolume = nullptr;
        return;
    }
    SelectNearestVolume(camera->GetWorldTranslate());
}

CWeatherLayer CMeteoManager::BlendLayer(const CWeatherLayer& a, const CWeatherLayer& b, float t) {
    CWeatherLayer out;
    out.m_uiParticleCount = static_cast<uint32_t>(t * static_cast<float>(b.m_uiParticleCount) +
                                                  (1.0f - t) * static_cast<float>(a.m_uiParticleCount));
    out.m_fStartAltitude = t * b.m_fStartAltitude + (1.0f - t) * a.m_fStartAltitude;
    out.m_fEndAltitude = t * b.m_fEndAltitude + (1.0f - t) * a.m_fEndAltitude;
    out.m_fSizeTransition = t * b.m_fSizeTransition + (1.0f - t) * a.m_fSizeTransition;
    out.m_strPrecipitation = t < 0.5f ? a.m_strPrecipitation : b.m_strPrecipitation;
    return out;
}

void CMeteoManager::BlendLayers(float t) {
    m_kCurrent.clear();
    const auto lastOf = [](const CWeatherLayerList& list, const std::string& name) -> const CWeatherLayer* {
        const CWeatherLayer* found = nullptr;
        for (const CWeatherLayer& layer : list)
            if (layer.m_strPrecipitation == name) found = &layer;
        return found;
    };
    for (const CPrecipitationSettings& settings : m_kPrecipitations) {
        const CWeatherLayer* from = lastOf(m_kFrom, settings.m_strName);
        const CWeatherLayer* to = lastOf(m_kTo, settings.m_strName);
        if (from && to) {
            m_kCurrent.push_back(BlendLayer(*from, *to, t));
        } else if (from) {
            CWeatherLayer gone = *from;
            gone.m_uiParticleCount = 0;
            m_kCurrent.push_back(BlendLayer(*from, gone, t));
        } else if (to) {
            CWeatherLayer coming = *to;
            coming.m_uiParticleCount = 0;
            m_kCurrent.push_back(BlendLayer(coming, *to, t));
        }
    }
}

void CMeteoManager::Update(uint32_t /*frameMs*/) {
    CGame* game = CGame::GetInstance();
    uint32_t step = 0;
    if (game) {
        float speed = 1.0f;
        for (int32_t i = 0; i < 5; ++i) speed *= game->GetFloatParam(i);
        step = static_cast<uint32_t>(static_cast<float>(game->GetFrameDurationMs()) * speed);
    }
    CActorGame* actor = game ? game->GetActorGame() : nullptr;
    CActorCamera* cameraActor = actor ? actor->GetCameraActor() : nullptr;
    const PrAVObject* camera = cameraActor ? cameraActor->GetCameraNode() : nullptr;
    if (!m_bActivated || camera == nullptr) {
        if (m_spRoot) m_spRoot->SetFlags(static_cast<uint16_t>(m_spRoot->GetFlags() | 0x1));
        return;
    }
    UpdateFields(camera, camera->GetWorldTranslate().z, step);
}

void CMeteoManager::UpdateFields(const PrAVObject* camera, float cameraAltitude, uint32_t stepMs) {
    m_spRoot->SetFlags(static_cast<uint16_t>(m_spRoot->GetFlags() & ~0x1));
    for (auto& [name, field] : m_kFields)
        if (PrNode* node = field->GetNode()) node->SetFlags(static_cast<uint16_t>(node->GetFlags() | 0x1));
    m_fCameraAltitude = cameraAltitude;
    if (camera)
        SelectNearestVolume(camera);
    else
        m_pSelectedVolume = nullptr;

    // The fall direction: the layers' directions weighted by their factors.
    PrPoint3 directionSum;
    float weightSum = 0.0f;
    for (const CWeatherLayer& layer : m_kCurrent) {
        const CPrecipitationSettings& s = GetPrecipitation(FindPrecipitationIndex(layer.m_strPrecipitation));
        const float f = layer.GetAltitudeFactor(m_fCameraAltitude);
        directionSum += s.m_kDirection * f;
        weightSum += f;
    }
    const PrPoint3 direction = weightSum > 0.0f ? directionSum / weightSum : PrPoint3();

    for (const CWeatherLayer& layer : m_kCurrent) {
        const CPrecipitationSettings& s = GetPrecipitation(FindPrecipitationIndex(layer.m_strPrecipitation));
        CPrecipitationEffect* field = GetField(s.m_strName);
        if (field == nullptr) {
            auto made = std::make_unique<CPrecipitationEffect>();
            ApplySettings(*made, s);
            made->Build();
            m_spRoot->AttachChild(made->GetNode());
            field = made.get();
            m_kFields[s.m_strName] = std::move(made);
        }
        const uint32_t count = static_cast<uint32_t>(static_cast<float>(layer.m_uiParticleCount) *
                                                     layer.GetAltitudeFactor(m_fCameraAltitude) * m_fIntensity);
        // A changed count only changes how many quads are drawn.
        if (count != field->GetCount()) field->SetCount(std::min(count, kMaxParticles));
        field->SetDirection(direction);
        field->SetVolume(m_pSelectedVolume);
        field->Update(stepMs);
        if (PrNode* node = field->GetNode()) node->SetFlags(static_cast<uint16_t>(node->GetFlags() & ~0x1));
    }
    m_spRoot->Update(0.0f, true);

    if (m_fTransitionElapsed < m_fTransitionDuration) {
        m_fTransitionElapsed += static_cast<float>(stepMs) * 0.001f;
        const float t = m_fTransitionDuration != 0.0f
                            ? std::min(std::max(m_fTransitionElapsed, 0.0f), m_fTransitionDuration) / m_fTransitionDuration
                            : 0.0f;
        BlendLayers(t);
    }
}

void CMeteoManager::DestroyPrecipitations() {
    m_kFields.clear();
    if (!m_spRoot) return;
    for (uint32_t i = m_spRoot->GetArrayCount(); i > 0; --i) m_spRoot->DetachChildAt(i - 1);
}

void CMeteoManager::Clear() {
    DestroyPrecipitations();
    m_kPrecipitations.clear();
    m_kWeathers.clear();
}

} // namespace KR
