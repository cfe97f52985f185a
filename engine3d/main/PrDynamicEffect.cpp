#include "engine3d/main/PrDynamicEffect.h"

#include <algorithm>

#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrRenderer.h"
#include "engine3d/main/PrStream.h"
#include "engine3d/main/PrTexture.h"

PrImplementRTTI(PrDynamicEffect, PrAVObject);
PrImplementRTTI(PrLight, PrDynamicEffect);
PrImplementRTTI(PrAmbientLight, PrLight);
PrImplementRTTI(PrDirectionalLight, PrLight);
PrImplementRTTI(PrPointLight, PrLight);
PrImplementRTTI(PrSpotLight, PrPointLight);
PrImplementRTTI(PrTextureEffect, PrDynamicEffect);

PrDynamicEffect::PrDynamicEffect() : m_uiIndex(ms_uiNextIndex.fetch_add(1)) {}

PrDynamicEffect::~PrDynamicEffect() {
    PurgeFromRenderer();
    RemoveAllLitNodes();
    m_kUnaffectedNodes.clear();
}

void PrDynamicEffect::PurgeFromRenderer() {
    if (m_bPurged) return;
    m_bPurged = true;
    if (PrRenderer* renderer = PrRenderer::GetRenderer()) renderer->PurgeEffect(this);
}

void PrDynamicEffect::AddLitNode(PrNode* node) {
    if (!node) return;
    if (std::find(m_kLitNodes.begin(), m_kLitNodes.end(), node) == m_kLitNodes.end()) m_kLitNodes.push_front(node);
    if (!node->HasEffect(this)) node->m_kEffects.push_front(this);
}

void PrDynamicEffect::RemoveLitNode(PrNode* node) {
    if (!node || std::find(m_kLitNodes.begin(), m_kLitNodes.end(), node) == m_kLitNodes.end()) return;
    m_kLitNodes.remove(node);
    node->RemoveEffect(this);
}

void PrDynamicEffect::RemoveAllLitNodes() {
    while (!m_kLitNodes.empty()) {
        PrNode* node = m_kLitNodes.front();
        m_kLitNodes.pop_front();
        node->m_kEffects.remove(this);
    }
}

void PrDynamicEffect::AddUnaffectedNode(PrNode* node) {
    if (node && !IsUnaffected(node)) m_kUnaffectedNodes.push_back(node);
}

void PrDynamicEffect::RemoveUnaffectedNode(PrNode* node) { m_kUnaffectedNodes.remove(node); }

bool PrDynamicEffect::IsUnaffected(const PrNode* node) const {
    return std::find(m_kUnaffectedNodes.begin(), m_kUnaffectedNodes.end(), node) != m_kUnaffectedNodes.end();
}

void PrDynamicEffect::CopyMembers(PrDynamicEffect* clone, PrCloneContext& context) {
    PrAVObject::CopyMembers(clone, context);
    clone->m_uiUserWord = m_uiUserWord;
    clone->m_uiRevision = m_uiRevision;
    clone->m_bOn = m_bOn;
}

// A clone keeps its exclusions: each unaffected node maps to its copy when
// the node was cloned too.
void PrDynamicEffect::FixUpClone(PrCloneContext& context) {
    PrAVObject::FixUpClone(context);
    auto* clone = static_cast<PrDynamicEffect*>(context.FindClone(this));
    if (!clone || clone == this) return;
    for (PrNode* node : m_kUnaffectedNodes) {
        auto* copy = static_cast<PrNode*>(context.FindClone(node));
        clone->AddUnaffectedNode(copy ? copy : node);
    }
}

void PrDynamicEffect::LoadBinary(PrStream& stream) {
    PrAVObject::LoadBinary(stream);
    const uint32_t v = stream.GetFileVersion();
    if (v >= PR_VERSION(10, 1, 0, 102)) stream.ReadBool(m_bOn);
    if (v < PR_VERSION(4, 1, 0, 0)) {
        uint32_t count = 0;
        if (stream.ReadValue(count) && stream.CheckBytes(count, 4)) {
            std::vector<uint32_t> dropped(count);
            stream.ReadArray(dropped.data(), count);
        }
    }
    if (v >= PR_VERSION(10, 0, 1, 14)) stream.ReadLinkIDs();
}

void PrDynamicEffect::LinkObject(PrStream& stream) {
    PrAVObject::LinkObject(stream);
    if (stream.GetFileVersion() < PR_VERSION(10, 0, 1, 14)) return;
    const uint32_t count = stream.GetNextCount();
    for (uint32_t i = 0; i < count && !stream.HasFailed(); ++i) {
        if (PrNode* node = stream.GetNextLinkAs<PrNode>()) m_kUnaffectedNodes.push_back(node);
    }
}

void PrDynamicEffect::StoreBinary(PrStream& stream) {
    PrAVObject::StoreBinary(stream);
    stream.WriteBool(m_bOn);
    stream.WriteValue(static_cast<uint32_t>(m_kUnaffectedNodes.size()));
    for (PrNode* node : m_kUnaffectedNodes) stream.WriteLinkReference(node);
}

// Node lists compare by length and by where their empty entries are; the
// nodes themselves are not compared.
static bool SameNullPattern(const std::list<PrNode*>& a, const std::list<PrNode*>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const PrNode* x, const PrNode* y) { return (x == nullptr) == (y == nullptr); });
}

bool PrDynamicEffect::MatchesObject(const PrObject* other) const {
    if (!PrAVObject::MatchesObject(other)) return false;
    const auto* o = CastTo<PrDynamicEffect>(other);
    return o && SameNullPattern(m_kLitNodes, o->m_kLitNodes) &&
           SameNullPattern(m_kUnaffectedNodes, o->m_kUnaffectedNodes);
}

void PrDynamicEffect::ListDebugStrings(PrDebugStrings& strings) const {
    PrAVObject::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrDynamicEffect"));
    int i = 0;  // one numbering across both lists
    for (auto [label, list] : {std::pair{"affected node[%d] = %p", &m_kLitNodes},
                               std::pair{"unaffected node[%d] = %p", &m_kUnaffectedNodes}})
        for (const PrNode* node : *list) strings.push_back(PrDebugFormat(label, i++, static_cast<const void*>(node)));
}

// ---------------------------------------------------------------------------
// Lights

void PrLight::CopyMembers(PrLight* clone, PrCloneContext& context) {
    PrDynamicEffect::CopyMembers(clone, context);
    clone->m_fDimmer = m_fDimmer;
    clone->m_kAmb = m_kAmb;
    clone->m_kDiff = m_kDiff;
    clone->m_kSpec = m_kSpec;
}

void PrLight::LoadBinary(PrStream& stream) {
    PrDynamicEffect::LoadBinary(stream);
    stream.ReadValue(m_fDimmer);
    stream.ReadColor(m_kAmb);
    stream.ReadColor(m_kDiff);
    stream.ReadColor(m_kSpec);
}

void PrLight::StoreBinary(PrStream& stream) {
    PrDynamicEffect::StoreBinary(stream);
    stream.WriteValue(m_fDimmer);
    stream.WriteColor(m_kAmb);
    stream.WriteColor(m_kDiff);
    stream.WriteColor(m_kSpec);
}

bool PrLight::MatchesObject(const PrObject* other) const {
    if (!PrDynamicEffect::MatchesObject(other)) return false;
    const auto* o = CastTo<PrLight>(other);
    return o && m_fDimmer == o->m_fDimmer && m_kAmb == o->m_kAmb && m_kDiff == o->m_kDiff && m_kSpec == o->m_kSpec;
}

void PrLight::ListDebugStrings(PrDebugStrings& strings) const {
    PrDynamicEffect::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrLight"));
    strings.push_back(PrDebugFormat("%s = %g", "m_fDimmer", m_fDimmer));
    strings.push_back(PrDebugColor("m_kAmb", m_kAmb));
    strings.push_back(PrDebugColor("m_kDiff", m_kDiff));
    strings.push_back(PrDebugColor("m_kSpec", m_kSpec));
}

PrObject* PrAmbientLight::CreateObject() { return new PrAmbientLight; }

PrObject* PrAmbientLight::CreateClone(PrCloneContext& context) {
    auto* clone = new PrAmbientLight;
    CopyMembers(clone, context);
    return clone;
}

void PrAmbientLight::ListDebugStrings(PrDebugStrings& strings) const {
    PrLight::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrAmbientLight"));
}

PrObject* PrDirectionalLight::CreateObject() { return new PrDirectionalLight; }

PrObject* PrDirectionalLight::CreateClone(PrCloneContext& context) {
    auto* clone = new PrDirectionalLight;
    CopyMembers(clone, context);
    clone->m_kWorldDir = m_kWorldDir;
    return clone;
}

void PrDirectionalLight::UpdateWorldData() {
    PrLight::UpdateWorldData();
    m_kWorldDir = m_kWorld.m_Rotate.GetColumn(0);
    IncRevision();
}

void PrDirectionalLight::ListDebugStrings(PrDebugStrings& strings) const {
    PrLight::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrDirectionalLight"));
}

PrObject* PrPointLight::CreateObject() { return new PrPointLight; }

void PrPointLight::CopyPoint(PrPointLight* clone, PrCloneContext& context) {
    CopyMembers(clone, context);
    clone->m_fAtten0 = m_fAtten0;
    clone->m_fAtten1 = m_fAtten1;
    clone->m_fAtten2 = m_fAtten2;
}

PrObject* PrPointLight::CreateClone(PrCloneContext& context) {
    auto* clone = new PrPointLight;
    CopyPoint(clone, context);
    return clone;
}

void PrPointLight::UpdateWorldData() {
    PrLight::UpdateWorldData();
    IncRevision();
}

void PrPointLight::LoadBinary(PrStream& stream) {
    PrLight::LoadBinary(stream);
    stream.ReadValue(m_fAtten0);
    stream.ReadValue(m_fAtten1);
    stream.ReadValue(m_fAtten2);
}

void PrPointLight::StoreBinary(PrStream& stream) {
    PrLight::StoreBinary(stream);
    stream.WriteValue(m_fAtten0);
    stream.WriteValue(m_fAtten1);
    stream.WriteValue(m_fAtten2);
}

bool PrPointLight::MatchesObject(const PrObject* other) const {
    if (!PrLight::MatchesObject(other)) return false;
    const auto* o = CastTo<PrPointLight>(other);
    return o && m_fAtten0 == o->m_fAtten0 && m_fAtten1 == o->m_fAtten1 && m_fAtten2 == o->m_fAtten2;
}

void PrPointLight::ListDebugStrings(PrDebugStrings& strings) const {
    PrLight::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrPointLight"));
    strings.push_back(PrDebugFormat("%s = %g", "m_fAtten0", m_fAtten0));
    strings.push_back(PrDebugFormat("%s = %g", "m_fAtten1", m_fAtten1));
    strings.push_back(PrDebugFormat("%s = %g", "m_fAtten2", m_fAtten2));
}

PrObject* PrSpotLight::CreateObject() { return new PrSpotLight; }

PrObject* PrSpotLight::CreateClone(PrCloneContext& context) {
    auto* clone = new PrSpotLight;
    CopyPoint(clone, context);
    clone->m_kWorldDir = m_kWorldDir;
    clone->m_fSpotAngle = m_fSpotAngle;
    clone->m_fSpotExponent = m_fSpotExponent;
    return clone;
}

void PrSpotLight::UpdateWorldData() {
    PrPointLight::UpdateWorldData();
    m_kWorldDir = m_kWorld.m_Rotate.GetColumn(0);
    IncRevision();
}

// A spot light's record is the point light's followed by angle and exponent.
void PrSpotLight::LoadBinary(PrStream& stream) {
    PrPointLight::LoadBinary(stream);
    stream.ReadValue(m_fSpotAngle);
    stream.ReadValue(m_fSpotExponent);
}

void PrSpotLight::StoreBinary(PrStream& stream) {
    PrPointLight::StoreBinary(stream);
    stream.WriteValue(m_fSpotAngle);
    stream.WriteValue(m_fSpotExponent);
}

bool PrSpotLight::MatchesObject(const PrObject* other) const {
    if (!PrPointLight::MatchesObject(other)) return false;
    const auto* o = CastTo<PrSpotLight>(other);
    return o && m_fSpotAngle == o->m_fSpotAngle && m_fSpotExponent == o->m_fSpotExponent;
}

void PrSpotLight::ListDebugStrings(PrDebugStrings& strings) const {
    PrPointLight::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrSpotLight"));
    strings.push_back(PrDebugPoint("m_kWorldDir", m_kWorldDir));
    strings.push_back(PrDebugFormat("%s = %g", "m_fSpotAngle", m_fSpotAngle));
    strings.push_back(PrDebugFormat("%s = %g", "m_fSpotExponent", m_fSpotExponent));
}

// ---------------------------------------------------------------------------
// Texture effect

PrObject* PrTextureEffect::CreateObject() { return new PrTextureEffect; }

PrTextureEffect::PrTextureEffect() = default;
PrTextureEffect::~PrTextureEffect() { PurgeFromRenderer(); }

PrTexture* PrTextureEffect::GetEffectTexture() const { return static_cast<PrTexture*>(m_spTexture.Get()); }
void PrTextureEffect::SetEffectTexture(PrTexture* texture) { m_spTexture = texture; }

void PrTextureEffect::UpdateWorldData() {
    PrDynamicEffect::UpdateWorldData();
    const PrMatrix3& w = m_kWorld.m_Rotate;
    const PrPoint3& p = m_kWorld.m_Translate;
    const float s = m_kWorld.m_fScale;
    if (m_eCoordMode == SPHERE_MAP) {
        m_kWorldProjTrans = PrPoint3(0.5f, 0.5f, 0.0f);
        const PrPoint3 c2 = w.GetColumn(2) * 0.5f, c1 = w.GetColumn(1) * -0.5f;
        m_kWorldProjMat = PrMatrix3(c2.x, c2.y, c2.z, c1.x, c1.y, c1.z, 0, 0, 0);
    } else if (m_eCoordMode == SPECULAR_CUBE_MAP || m_eCoordMode == DIFFUSE_CUBE_MAP) {
        m_kWorldProjTrans = PrPoint3::ZERO;
        m_kWorldProjMat = m_kModelProjMat * w.Transpose();
    } else {
        // A zero world scale leaves the projection unscaled instead of dividing by zero.
        m_kWorldProjMat = (m_kModelProjMat * w.Transpose()) * (s != 0.0f ? 1.0f / s : 1.0f);
        m_kWorldProjTrans = m_kModelProjTrans - m_kWorldProjMat * p;
    }
    IncRevision();
    m_kWorldPlane.m_kNormal = w * m_kModelPlane.m_kNormal;
    m_kWorldPlane.m_fConstant = p.Dot(m_kWorldPlane.m_kNormal) + m_kModelPlane.m_fConstant * s;
}

PrObject* PrTextureEffect::CreateClone(PrCloneContext& context) {
    auto* clone = new PrTextureEffect;
    CopyMembers(clone, context);
    clone->m_spTexture = m_spTexture;
    clone->m_kModelProjMat = m_kModelProjMat;
    clone->m_kModelProjTrans = m_kModelProjTrans;
    clone->m_kWorldProjMat = m_kWorldProjMat;
    clone->m_kWorldProjTrans = m_kWorldProjTrans;
    clone->m_eFilter = m_eFilter;
    clone->m_eClamp = m_eClamp;
    clone->m_eTextureMode = m_eTextureMode;
    clone->m_eCoordMode = m_eCoordMode;
    clone->m_bPlaneEnable = m_bPlaneEnable;
    clone->m_kModelPlane = m_kModelPlane;
    clone->m_kWorldPlane = m_kWorldPlane;
    clone->m_sL = m_sL;
    clone->m_sK = m_sK;
    return clone;
}

void PrTextureEffect::LoadBinary(PrStream& stream) {
    PrDynamicEffect::LoadBinary(stream);
    stream.ReadMatrix3(m_kModelProjMat);
    stream.ReadPoint3(m_kModelProjTrans);
    stream.ReadValue(m_eFilter);
    stream.ReadValue(m_eClamp);
    stream.ReadValue(m_eTextureMode);
    stream.ReadValue(m_eCoordMode);
    // The modes choose where an effect state keeps the effect and how its
    // projection is built: unknown ones are refused.
    if (!stream.HasFailed() && (m_eTextureMode < PROJECTED_LIGHT || m_eTextureMode > FOG_MAP ||
                                m_eCoordMode < WORLD_PARALLEL || m_eCoordMode > DIFFUSE_CUBE_MAP))
        stream.SetLoadError(PrStream::ERR_BAD_VALUE, "PrTextureEffect: unknown texture or coordinate mode.");
    stream.ReadLinkID();
    stream.ReadBool(m_bPlaneEnable);
    stream.ReadPoint3(m_kModelPlane.m_kNormal);
    stream.ReadValue(m_kModelPlane.m_fConstant);
    stream.ReadValue(m_sL);
    stream.ReadValue(m_sK);
    if (stream.GetFileVersion() < PR_VERSION(4, 1, 0, 16)) {
        uint16_t dropped = 0;
        stream.ReadValue(dropped);
    }
}

void PrTextureEffect::LinkObject(PrStream& stream) {
    PrDynamicEffect::LinkObject(stream);
    m_spTexture = stream.GetNextLinkAs<PrTexture>();
}

bool PrTextureEffect::RegisterStreamables(PrStream& stream) {
    if (!PrDynamicEffect::RegisterStreamables(stream)) return false;
    if (m_spTexture) m_spTexture->RegisterStreamables(stream);
    return true;
}

void PrTextureEffect::StoreBinary(PrStream& stream) {
    PrDynamicEffect::StoreBinary(stream);
    stream.WriteMatrix3(m_kModelProjMat);
    stream.WritePoint3(m_kModelProjTrans);
    stream.WriteValue(m_eFilter);
    stream.WriteValue(m_eClamp);
    stream.WriteValue(m_eTextureMode);
    stream.WriteValue(m_eCoordMode);
    stream.WriteLinkReference(m_spTexture);
    stream.WriteBool(m_bPlaneEnable);
    stream.WritePoint3(m_kModelPlane.m_kNormal);
    stream.WriteValue(m_kModelPlane.m_fConstant);
    stream.WriteValue(m_sL);
    stream.WriteValue(m_sK);
}

bool PrTextureEffect::MatchesObject(const PrObject* other) const {
    if (!PrDynamicEffect::MatchesObject(other)) return false;
    const auto* o = CastTo<PrTextureEffect>(other);
    if (!o) return false;
    if ((m_spTexture == nullptr) != (o->m_spTexture == nullptr)) return false;
    if (m_spTexture && !m_spTexture->MatchesObject(o->m_spTexture)) return false;
    return m_kModelProjMat == o->m_kModelProjMat && m_kModelProjTrans == o->m_kModelProjTrans &&
           m_eFilter == o->m_eFilter && m_eClamp == o->m_eClamp && m_eTextureMode == o->m_eTextureMode &&
           m_eCoordMode == o->m_eCoordMode && m_bPlaneEnable == o->m_bPlaneEnable &&
           m_kModelPlane == o->m_kModelPlane && m_sL == o->m_sL && m_sK == o->m_sK;
}

void PrTextureEffect::ListDebugStrings(PrDebugStrings& strings) const {
    static const char* const modes[] = {"PROJECTED_LIGHT", "PROJECTED_SHADOW", "ENVIRONMENT_MAP", "FOG_MAP"};
    static const char* const filters[] = {"FILTER_NEAREST", "FILTER_BILERP", "FILTER_TRILERP",
                                          "FILTER_NEAREST_MIPNEAREST", "FILTER_NEAREST_MIPLERP",
                                          "FILTER_BILERP_MIPNEAREST"};
    static const char* const clamps[] = {"CLAMP_S_CLAMP_T", "CLAMP_S_WRAP_T", "WRAP_S_CLAMP_T", "WRAP_S_WRAP_T"};
    static const char* const coords[] = {"WORLD_PARALLEL", "WORLD_PERSPECTIVE", "SPHERE_MAP", "SPECULAR_CUBE_MAP",
                                         "DIFFUSE_CUBE_MAP"};
    PrDynamicEffect::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrTextureEffect"));
    strings.push_back(PrDebugMatrix("m_kModelProjMat", m_kModelProjMat));
    strings.push_back(PrDebugPoint("m_kModelProjTrans", m_kModelProjTrans));
    strings.push_back(PrDebugEnum("m_eTextureMode", static_cast<uint32_t>(m_eTextureMode), modes, 4));
    strings.push_back(PrDebugEnum("m_eFilter", static_cast<uint32_t>(m_eFilter), filters, 6));
    strings.push_back(PrDebugEnum("m_eClamp", static_cast<uint32_t>(m_eClamp), clamps, 4));
    strings.push_back(PrDebugEnum("m_eCoordMode", static_cast<uint32_t>(m_eCoordMode), coords, 5));
    strings.push_back(PrDebugBool("m_bPlaneEnable", m_bPlaneEnable));
    strings.push_back(PrDebugPlane("m_kModelPlane", m_kModelPlane));
    strings.push_back(PrDebugFormat("%s = %hd", "m_sL", m_sL));
    strings.push_back(PrDebugFormat("%s = %hd", "m_sK", m_sK));
}

// ---------------------------------------------------------------------------
// Effect state

PrDynamicEffectState::PrDynamicEffectState(const PrDynamicEffectState& other)
    : PrRefObject(),
      m_bTextureEffects(other.m_bTextureEffects),
      m_kLights(other.m_kLights),
      m_kProjLights(other.m_kProjLights),
      m_kProjShadows(other.m_kProjShadows),
      m_pkEnvMap(other.m_pkEnvMap),
      m_pkFogMap(other.m_pkFogMap) {}

PrDynamicEffectState::Place PrDynamicEffectState::PlaceOf(const PrDynamicEffect* effect) {
    if (effect->GetEffectType() != PrDynamicEffect::TEXTURE_EFFECT) return {&m_kLights, nullptr};
    switch (static_cast<const PrTextureEffect*>(effect)->m_eTextureMode) {
    case PrTextureEffect::PROJECTED_LIGHT: return {&m_kProjLights, nullptr};
    case PrTextureEffect::PROJECTED_SHADOW: return {&m_kProjShadows, nullptr};
    case PrTextureEffect::ENVIRONMENT_MAP: return {nullptr, &m_pkEnvMap};
    case PrTextureEffect::FOG_MAP: return {nullptr, &m_pkFogMap};
    default: return {nullptr, nullptr};  // an unknown mode has no place
    }
}

void PrDynamicEffectState::AddEffect(PrDynamicEffect* effect) {
    if (!effect) return;
    const Place place = PlaceOf(effect);
    if (place.m_pkList) {
        // Sorted by effect index; an index already present is not added again.
        auto& list = *place.m_pkList;
        auto pos = std::lower_bound(list.begin(), list.end(), effect->GetIndex(),
                                    [](const PrDynamicEffect* e, uint32_t index) { return e->GetIndex() < index; });
        if (pos != list.end() && (*pos)->GetIndex() == effect->GetIndex()) return;
        list.insert(pos, effect);
    } else if (place.m_ppkSlot) {
        *place.m_ppkSlot = effect;
    } else {
        return;
    }
    if (effect->GetEffectType() == PrDynamicEffect::TEXTURE_EFFECT) m_bTextureEffects = true;
}

void PrDynamicEffectState::RemoveEffect(PrDynamicEffect* effect) {
    if (!effect) return;
    const Place place = PlaceOf(effect);
    if (place.m_pkList) {
        auto& list = *place.m_pkList;
        auto it = std::find_if(list.begin(), list.end(),
                               [effect](const PrDynamicEffect* e) { return e->GetIndex() == effect->GetIndex(); });
        if (it != list.end()) list.erase(it);
    } else if (place.m_ppkSlot && *place.m_ppkSlot == effect) {
        *place.m_ppkSlot = nullptr;
    }
    m_bTextureEffects = !m_kProjLights.empty() || !m_kProjShadows.empty() || m_pkEnvMap || m_pkFogMap;
}

std::vector<PrDynamicEffect*> PrDynamicEffectState::GetAllEffects() const {
    std::vector<PrDynamicEffect*> all(m_kLights);
    all.insert(all.end(), m_kProjLights.begin(), m_kProjLights.end());
    all.insert(all.end(), m_kProjShadows.begin(), m_kProjShadows.end());
    if (m_pkEnvMap) all.push_back(m_pkEnvMap);
    if (m_pkFogMap) all.push_back(m_pkFogMap);
    return all;
}
