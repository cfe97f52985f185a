#include "engine3d/animation/PrPropertyControllers.h"

#include <algorithm>
#include <cstdio>

#include "engine3d/main/PrAVObject.h"
#include "engine3d/main/PrDynamicEffect.h"
#include "engine3d/main/PrExtraData.h"
#include "engine3d/main/PrProperty.h"
#include "engine3d/main/PrStream.h"
#include "engine3d/main/PrTexture.h"
#include "engine3d/main/PrTexturingProperty.h"

PrImplementRTTI(PrAlphaController, PrSingleInterpController);
PrImplementRTTI(PrVisController, PrSingleInterpController);
PrImplementRTTI(PrPoint3InterpController, PrSingleInterpController);
PrImplementRTTI(PrMaterialColorController, PrPoint3InterpController);
PrImplementRTTI(PrLightColorController, PrPoint3InterpController);
PrImplementRTTI(PrTextureTransformController, PrSingleInterpController);
PrImplementRTTI(PrFlipController, PrSingleInterpController);
PrImplementRTTI(PrExtraDataController, PrSingleInterpController);
PrImplementRTTI(PrFloatExtraDataController, PrExtraDataController);
PrImplementRTTI(PrColorExtraDataController, PrExtraDataController);
PrImplementRTTI(PrFloatsExtraDataController, PrExtraDataController);

namespace {

// The time an interpolator controller evaluates at this update; false when
// the update is skipped.
bool ControllerTime(PrSingleInterpController* controller, PrInterpolator* interpolator, float time, float& at) {
    if (controller->GetManagerControlled()) {
        at = time;
        return controller->GetActive();
    }
    if (controller->DontDoUpdate(time) && !(interpolator && interpolator->AlwaysUpdate())) return false;
    at = controller->GetScaledTime();
    return true;
}

PrColor ClampedColor(const PrPoint3& value) {
    return {std::clamp(value.x, 0.0f, 1.0f), std::clamp(value.y, 0.0f, 1.0f), std::clamp(value.z, 0.0f, 1.0f)};
}

} // namespace

// ---------------------------------------------------------------------------
// Alpha

PrObject* PrAlphaController::CreateObject() { return new PrAlphaController; }

PrObject* PrAlphaController::CreateClone(PrCloneContext& context) {
    auto* clone = new PrAlphaController;
    CopyMembers(clone, context);
    return clone;
}

bool PrAlphaController::AcceptsTarget(const PrObjectNET* target) const {
    return PrObject::CastTo<PrMaterialProperty>(static_cast<const PrObject*>(target)) != nullptr;
}

PrBlendInterpolator* PrAlphaController::CreateBlendInterpolator(uint16_t, bool managerControlled, bool,
                                                                float weightThreshold, uint8_t arraySize) const {
    return new PrBlendFloatInterpolator(managerControlled, weightThreshold, arraySize);
}

bool PrAlphaController::InterpolatorIsCorrectType(const PrInterpolator* interpolator, uint16_t index) const {
    return index == 0 && interpolator && interpolator->IsFloatValueSupported();
}

void PrAlphaController::Update(float time) {
    float at = 0;
    if (!m_spInterpolator || !ControllerTime(this, m_spInterpolator, time, at)) return;
    auto* material = PrObject::CastTo<PrMaterialProperty>(static_cast<PrObject*>(m_pkTarget));
    float alpha = 0;
    if (material && m_spInterpolator->UpdateFloat(at, m_pkTarget, alpha)) material->SetAlpha(alpha);
}

void PrAlphaController::LoadBinary(PrStream& stream) {
    PrSingleInterpController::LoadBinary(stream);
    LoadOldDataLink(stream);
}

void PrAlphaController::LinkObject(PrStream& stream) {
    PrSingleInterpController::LinkObject(stream);
    LinkOldData<PrFloatInterpolator, PrFloatData>(stream);
}

void PrAlphaController::ListDebugStrings(PrDebugStrings& strings) const {
    PrSingleInterpController::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrAlphaController"));
}

// ---------------------------------------------------------------------------
// Visibility

PrObject* PrVisController::CreateObject() { return new PrVisController; }

PrObject* PrVisController::CreateClone(PrCloneContext& context) {
    auto* clone = new PrVisController;
    CopyMembers(clone, context);
    return clone;
}

bool PrVisController::AcceptsTarget(const PrObjectNET* target) const {
    return PrObject::CastTo<PrAVObject>(static_cast<const PrObject*>(target)) != nullptr;
}

PrBlendInterpolator* PrVisController::CreateBlendInterpolator(uint16_t, bool managerControlled, bool,
                                                              float weightThreshold, uint8_t arraySize) const {
    return new PrBlendBoolInterpolator(managerControlled, weightThreshold, arraySize);
}

bool PrVisController::InterpolatorIsCorrectType(const PrInterpolator* interpolator, uint16_t index) const {
    return index == 0 && interpolator && interpolator->IsBoolValueSupported();
}

void PrVisController::Update(float time) {
    float at = 0;
    if (!m_spInterpolator || !ControllerTime(this, m_spInterpolator, time, at)) return;
    auto* object = PrObject::CastTo<PrAVObject>(static_cast<PrObject*>(m_pkTarget));
    bool visible = true;
    if (object && m_spInterpolator->UpdateBool(at, m_pkTarget, visible)) object->SetAppCulled(!visible);
}

void PrVisController::LoadBinary(PrStream& stream) {
    PrSingleInterpController::LoadBinary(stream);
    LoadOldDataLink(stream);
}

void PrVisController::LinkObject(PrStream& stream) {
    PrSingleInterpController::LinkObject(stream);
    LinkOldData<PrBoolInterpolator, PrBoolData>(stream);
}

void PrVisController::ListDebugStrings(PrDebugStrings& strings) const {
    PrSingleInterpController::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrVisController"));
}

// ---------------------------------------------------------------------------
// Colour controllers

PrBlendInterpolator* PrPoint3InterpController::CreateBlendInterpolator(uint16_t, bool managerControlled, bool,
                                                                       float weightThreshold, uint8_t arraySize) const {
    return new PrBlendPoint3Interpolator(managerControlled, weightThreshold, arraySize);
}

bool PrPoint3InterpController::InterpolatorIsCorrectType(const PrInterpolator* interpolator, uint16_t index) const {
    return index == 0 && interpolator && interpolator->IsPoint3ValueSupported();
}

void PrPoint3InterpController::LoadSelector(PrStream& stream, uint16_t oldSelectorMask) {
    PrSingleInterpController::LoadBinary(stream);
    if (stream.GetFileVersion() >= PR_VERSION(10, 0, 1, 2)) stream.ReadValue(m_usSelector);
    else m_usSelector = static_cast<uint16_t>((GetFlags() >> 5) & oldSelectorMask);
    LoadOldDataLink(stream);
}

void PrPoint3InterpController::LinkObject(PrStream& stream) {
    PrSingleInterpController::LinkObject(stream);
    LinkOldData<PrPoint3Interpolator, PrPosData>(stream);
}

void PrPoint3InterpController::StoreBinary(PrStream& stream) {
    PrSingleInterpController::StoreBinary(stream);
    stream.WriteValue(m_usSelector);
}

PrObject* PrMaterialColorController::CreateObject() { return new PrMaterialColorController; }

PrObject* PrMaterialColorController::CreateClone(PrCloneContext& context) {
    auto* clone = new PrMaterialColorController;
    CopyMembers(clone, context);
    clone->m_usSelector = m_usSelector;
    return clone;
}

bool PrMaterialColorController::AcceptsTarget(const PrObjectNET* target) const {
    return PrObject::CastTo<PrMaterialProperty>(static_cast<const PrObject*>(target)) != nullptr;
}

const char* PrMaterialColorController::GetCtlrID() const {
    static const char* const kNames[] = {"AMB", "DIFF", "SPEC", "SELF_ILLUM"};
    const uint16_t selector = m_usSelector & 7;
    return selector < 4 ? kNames[selector] : nullptr;
}

void PrMaterialColorController::Update(float time) {
    float at = 0;
    if (!m_spInterpolator || !ControllerTime(this, m_spInterpolator, time, at)) return;
    auto* material = PrObject::CastTo<PrMaterialProperty>(static_cast<PrObject*>(m_pkTarget));
    PrPoint3 value;
    if (!material || !m_spInterpolator->UpdatePoint3(at, m_pkTarget, value)) return;
    const PrColor color = ClampedColor(value);
    switch (m_usSelector & 7) {
    case AMB: material->SetAmbientColor(color); break;
    case DIFF: material->SetDiffuseColor(color); break;
    case SPEC: material->SetSpecularColor(color); break;
    case SELF_ILLUM: material->SetEmittance(color); break;
    default: return;
    }
    material->IncrementRevision();
}

void PrMaterialColorController::LoadBinary(PrStream& stream) { LoadSelector(stream, 0xFF); }

bool PrMaterialColorController::MatchesObject(const PrObject* other) const {
    return PrSingleInterpController::MatchesObject(other) &&
           (m_usSelector & 7) == (static_cast<const PrMaterialColorController*>(other)->m_usSelector & 7);
}

void PrMaterialColorController::ListDebugStrings(PrDebugStrings& strings) const {
    PrSingleInterpController::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrPoint3InterpController"));
    strings.push_back(PrDebugHeader("PrMaterialColorController"));
}

PrObject* PrLightColorController::CreateObject() { return new PrLightColorController; }

PrObject* PrLightColorController::CreateClone(PrCloneContext& context) {
    auto* clone = new PrLightColorController;
    CopyMembers(clone, context);
    clone->m_usSelector = m_usSelector;
    return clone;
}

bool PrLightColorController::AcceptsTarget(const PrObjectNET* target) const {
    return PrObject::CastTo<PrLight>(static_cast<const PrObject*>(target)) != nullptr;
}

const char* PrLightColorController::GetCtlrID() const { return GetAmbient() ? "Ambient" : "Diffuse"; }

void PrLightColorController::Update(float time) {
    float at = 0;
    if (!m_spInterpolator || !ControllerTime(this, m_spInterpolator, time, at)) return;
    auto* light = PrObject::CastTo<PrLight>(static_cast<PrObject*>(m_pkTarget));
    PrPoint3 value;
    if (!light || !m_spInterpolator->UpdatePoint3(at, m_pkTarget, value)) return;
    const PrColor color = ClampedColor(value);
    const PrColor black;
    light->SetAmbientColor(GetAmbient() ? color : black);
    light->IncRevision();
    light->SetDiffuseColor(GetAmbient() ? black : color);
    light->IncRevision();
    light->SetSpecularColor(GetAmbient() ? black : color);
    light->IncRevision();
}

void PrLightColorController::LoadBinary(PrStream& stream) { LoadSelector(stream, 0x3F); }

bool PrLightColorController::MatchesObject(const PrObject* other) const {
    return PrSingleInterpController::MatchesObject(other) &&
           GetAmbient() == static_cast<const PrLightColorController*>(other)->GetAmbient();
}

void PrLightColorController::ListDebugStrings(PrDebugStrings& strings) const {
    PrSingleInterpController::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrPoint3InterpController"));
    strings.push_back(PrDebugHeader("PrLightColorController"));
}

// ---------------------------------------------------------------------------
// Texture transform

PrObject* PrTextureTransformController::CreateObject() { return new PrTextureTransformController; }

PrObject* PrTextureTransformController::CreateClone(PrCloneContext& context) {
    auto* clone = new PrTextureTransformController;
    CopyMembers(clone, context);
    clone->m_bShaderMap = m_bShaderMap;
    clone->m_uiMapIndex = m_uiMapIndex;
    clone->m_eOperation = m_eOperation;
    return clone;
}

bool PrTextureTransformController::AcceptsTarget(const PrObjectNET* target) const {
    return PrObject::CastTo<PrTexturingProperty>(static_cast<const PrObject*>(target)) != nullptr;
}

void PrTextureTransformController::SetTarget(PrObjectNET* target) { PrSingleInterpController::SetTarget(target); }

PrBlendInterpolator* PrTextureTransformController::CreateBlendInterpolator(uint16_t, bool managerControlled, bool,
                                                                           float weightThreshold,
                                                                           uint8_t arraySize) const {
    return new PrBlendFloatInterpolator(managerControlled, weightThreshold, arraySize);
}

bool PrTextureTransformController::InterpolatorIsCorrectType(const PrInterpolator* interpolator,
                                                             uint16_t index) const {
    return index == 0 && interpolator && interpolator->IsFloatValueSupported();
}

const char* PrTextureTransformController::GetCtlrID() const {
    static const char* const kOperations[] = {"TT_TRANSLATE_U", "TT_TRANSLATE_V", "TT_ROTATE", "TT_SCALE_U",
                                              "TT_SCALE_V"};
    if (m_eOperation > TT_SCALE_V) {
        m_kID.clear();
    } else {
        char text[64];
        std::snprintf(text, sizeof(text), "%d-%d-%s", m_bShaderMap ? 1 : 0, static_cast<int>(m_uiMapIndex),
                      kOperations[m_eOperation]);
        m_kID = text;
    }
    return m_kID.c_str();
}

void PrTextureTransformController::Update(float time) {
    float at = 0;
    if (!m_spInterpolator || !ControllerTime(this, m_spInterpolator, time, at)) return;
    auto* property = PrObject::CastTo<PrTexturingProperty>(static_cast<PrObject*>(m_pkTarget));
    float value = 0;
    if (!property || !m_spInterpolator->UpdateFloat(at, m_pkTarget, value)) return;
    PrTexturingProperty::Map* map = m_bShaderMap ? property->GetShaderMap(m_uiMapIndex) : property->GetMap(m_uiMapIndex);
    if (!map) return;
    if (!map->GetTransform()) map->SetTransform(std::make_unique<PrTexturingProperty::MapTransform>());
    PrTexturingProperty::MapTransform* transform = map->GetTransform();
    switch (m_eOperation) {
    case TT_TRANSLATE_U: transform->SetTranslate(value, transform->m_fTranslateV); break;
    case TT_TRANSLATE_V: transform->SetTranslate(transform->m_fTranslateU, value); break;
    case TT_ROTATE: transform->SetRotate(value); break;
    case TT_SCALE_U: transform->SetScale(value, transform->m_fScaleV); break;
    case TT_SCALE_V: transform->SetScale(transform->m_fScaleU, value); break;
    default: break;
    }
}

void PrTextureTransformController::LoadBinary(PrStream& stream) {
    PrSingleInterpController::LoadBinary(stream);
    stream.ReadBool(m_bShaderMap);
    stream.ReadValue(m_uiMapIndex);
    stream.ReadValue(m_eOperation);
    LoadOldDataLink(stream);
}

void PrTextureTransformController::LinkObject(PrStream& stream) {
    PrSingleInterpController::LinkObject(stream);
    LinkOldData<PrFloatInterpolator, PrFloatData>(stream);
}

void PrTextureTransformController::StoreBinary(PrStream& stream) {
    PrSingleInterpController::StoreBinary(stream);
    stream.WriteBool(m_bShaderMap);
    stream.WriteValue(m_uiMapIndex);
    stream.WriteValue(m_eOperation);
}

bool PrTextureTransformController::MatchesObject(const PrObject* other) const {
    if (!PrSingleInterpController::MatchesObject(other)) return false;
    const auto* o = static_cast<const PrTextureTransformController*>(other);
    return m_bShaderMap == o->m_bShaderMap && m_uiMapIndex == o->m_uiMapIndex && m_eOperation == o->m_eOperation;
}

void PrTextureTransformController::ListDebugStrings(PrDebugStrings& strings) const {
    PrSingleInterpController::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrTextureTransformController"));
}

// ---------------------------------------------------------------------------
// Flip book

PrObject* PrFlipController::CreateObject() { return new PrFlipController; }

void PrFlipController::AddTexture(PrTexture* texture) { m_kTextures.emplace_back(texture); }

PrTexture* PrFlipController::GetTextureAt(uint32_t index) const {
    return index < m_kTextures.size() ? m_kTextures[index].Get() : nullptr;
}

PrObject* PrFlipController::CreateClone(PrCloneContext& context) {
    auto* clone = new PrFlipController;
    CopyMembers(clone, context);
    clone->m_kTextures = m_kTextures;
    clone->m_uiAffectedMap = m_uiAffectedMap;
    return clone;
}

bool PrFlipController::AcceptsTarget(const PrObjectNET* target) const {
    return PrObject::CastTo<PrTexturingProperty>(static_cast<const PrObject*>(target)) != nullptr;
}

PrBlendInterpolator* PrFlipController::CreateBlendInterpolator(uint16_t, bool managerControlled, bool,
                                                               float weightThreshold, uint8_t arraySize) const {
    auto* blend = new PrBlendFloatInterpolator(managerControlled, weightThreshold, arraySize);
    blend->SetOnlyUseHighestWeight(true);
    return blend;
}

bool PrFlipController::InterpolatorIsCorrectType(const PrInterpolator* interpolator, uint16_t index) const {
    return index == 0 && interpolator && interpolator->IsFloatValueSupported();
}

const char* PrFlipController::GetCtlrID() const {
    m_kID = std::to_string(m_uiAffectedMap);
    return m_kID.c_str();
}

void PrFlipController::Update(float time) {
    float at = 0;
    if (!m_spInterpolator || m_kTextures.empty() || !ControllerTime(this, m_spInterpolator, time, at)) return;
    auto* property = PrObject::CastTo<PrTexturingProperty>(static_cast<PrObject*>(m_pkTarget));
    float value = 0;
    if (!property || !m_spInterpolator->UpdateFloat(at, m_pkTarget, value)) return;
    // Truncation after a small lift, so 2.995 shows texture 3; anything past
    // the end (a negative value too) shows the last texture.
    const float lifted = value + 0.01f;
    const auto count = static_cast<uint32_t>(m_kTextures.size());
    uint32_t index = lifted >= 0.0f && lifted < static_cast<float>(count) ? static_cast<uint32_t>(lifted) : count - 1;
    index = std::min(index, count - 1);
    m_uiIndex = index;
    PrTexturingProperty::Map* map = nullptr;
    if (m_uiAffectedMap < property->GetMapCount()) map = property->GetMap(m_uiAffectedMap);
    else if (m_uiAffectedMap >= SHADER_MAP_BASE) map = property->GetShaderMap(m_uiAffectedMap - SHADER_MAP_BASE);
    if (map) map->SetTexture(m_kTextures[index]);
}

void PrFlipController::LoadBinary(PrStream& stream) {
    PrSingleInterpController::LoadBinary(stream);
    stream.ReadValue(m_uiAffectedMap);
    if (HoldsOldData(stream)) {
        stream.ReadValue(m_fOldStart);
        stream.ReadValue(m_fOldStep);
    }
    stream.ReadLinkIDs();
}

void PrFlipController::LinkObject(PrStream& stream) {
    PrSingleInterpController::LinkObject(stream);
    const uint32_t count = stream.GetNextCount();
    m_kTextures.clear();
    for (uint32_t i = 0; i < count && !stream.HasFailed(); ++i) m_kTextures.emplace_back(stream.GetNextLinkAs<PrTexture>());
    if (!HoldsOldData(stream) || count == 0) return;
    // Old flip books: one step key per texture at start + i * step, and a
    // last key holding the last texture at the end.
    std::vector<PrFloatKey> keys(count + 1);
    for (uint32_t i = 0; i <= count; ++i) {
        keys[i].m_fTime = m_fOldStart + static_cast<float>(i) * m_fOldStep;
        keys[i].m_fValue = static_cast<float>(std::min(i, count - 1));
    }
    auto* data = new PrFloatData;
    data->ReplaceKeys(std::move(keys), KEY_STEP);
    auto* interpolator = new PrFloatInterpolator(data);
    m_spInterpolator = interpolator;
    interpolator->Collapse();
    SetBeginKeyTime(m_fOldStart);
    SetEndKeyTime(m_fOldStart + static_cast<float>(count) * m_fOldStep);
}

bool PrFlipController::RegisterStreamables(PrStream& stream) {
    if (!PrSingleInterpController::RegisterStreamables(stream)) return false;
    for (const auto& texture : m_kTextures)
        if (texture) texture->RegisterStreamables(stream);
    return true;
}

void PrFlipController::StoreBinary(PrStream& stream) {
    PrSingleInterpController::StoreBinary(stream);
    stream.WriteValue(m_uiAffectedMap);
    stream.WriteValue(GetTextureCount());
    for (const auto& texture : m_kTextures) stream.WriteLinkReference(texture);
}

bool PrFlipController::MatchesObject(const PrObject* other) const {
    if (!PrSingleInterpController::MatchesObject(other)) return false;
    const auto* o = static_cast<const PrFlipController*>(other);
    return m_uiAffectedMap == o->m_uiAffectedMap && GetTextureCount() == o->GetTextureCount();
}

void PrFlipController::ListDebugStrings(PrDebugStrings& strings) const {
    PrSingleInterpController::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrFlipController"));
    strings.push_back(PrDebugFormat("%s = %u", "m_uiAffectedMap", m_uiAffectedMap));
    strings.push_back(PrDebugFormat("%s = %u", "m_uiIndex", m_uiIndex));
}

// ---------------------------------------------------------------------------
// Extra data

void PrExtraDataController::SetExtraDataName(const std::string& name) {
    m_kName = name;
    Bind();
}

void PrExtraDataController::Bind() {
    m_spExtraData = nullptr;
    if (m_pkTarget && !m_kName.empty()) m_spExtraData = m_pkTarget->GetExtraData(m_kName);
}

void PrExtraDataController::SetTarget(PrObjectNET* target) {
    m_spExtraData = nullptr;
    PrSingleInterpController::SetTarget(target);
    Bind();
}

bool PrExtraDataController::AcceptsTarget(const PrObjectNET* target) const {
    return target && !m_kName.empty() && target->GetExtraData(m_kName) != nullptr;
}

void PrExtraDataController::CopyMembers(PrExtraDataController* clone, PrCloneContext& context) {
    PrSingleInterpController::CopyMembers(clone, context);
    clone->m_kName = m_kName;
}

void PrExtraDataController::FixUpClone(PrCloneContext& context) {
    PrSingleInterpController::FixUpClone(context);
    auto* clone = static_cast<PrExtraDataController*>(context.FindClone(this));
    if (!clone || !m_pkTarget || !clone->m_pkTarget || !m_spExtraData) return;
    PrObject* counterpart = context.FindClone(m_spExtraData);
    clone->m_spExtraData = counterpart ? static_cast<PrExtraData*>(counterpart) : m_spExtraData.Get();
}

void PrExtraDataController::AfterLink(PrStream& stream) {
    PrSingleInterpController::AfterLink(stream);
    Bind();
}

void PrExtraDataController::LoadBinary(PrStream& stream) {
    PrSingleInterpController::LoadBinary(stream);
    stream.ReadString(m_kName);
}

void PrExtraDataController::StoreBinary(PrStream& stream) {
    PrSingleInterpController::StoreBinary(stream);
    stream.WriteString(m_kName);
}

bool PrExtraDataController::MatchesObject(const PrObject* other) const {
    return PrSingleInterpController::MatchesObject(other) &&
           m_kName == static_cast<const PrExtraDataController*>(other)->m_kName;
}

void PrExtraDataController::ListDebugStrings(PrDebugStrings& strings) const {
    PrSingleInterpController::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrExtraDataController"));
    strings.push_back(PrDebugText("Extra Data Name", m_kName, !m_kName.empty()));
}

#define PR_EXTRA_DATA_CONTROLLER_BODY(cls, Blend, SupportName, OldInterp, OldData)                              \
    PrObject* cls::CreateObject() { return new cls; }                                                          \
    PrBlendInterpolator* cls::CreateBlendInterpolator(uint16_t, bool managerControlled, bool, float threshold, \
                                                      uint8_t arraySize) const {                               \
        return new Blend(managerControlled, threshold, arraySize);                                             \
    }                                                                                                          \
    bool cls::InterpolatorIsCorrectType(const PrInterpolator* interpolator, uint16_t index) const {            \
        return index == 0 && interpolator && interpolator->SupportName();                                      \
    }                                                                                                          \
    void cls::LinkObject(PrStream& stream) {                                                                   \
        PrExtraDataController::LinkObject(stream);                                                             \
        LinkOldData<OldInterp, OldData>(stream);                                                               \
    }                                                                                                          \
    void cls::ListDebugStrings(PrDebugStrings& strings) const {                                                \
        PrExtraDataController::ListDebugStrings(strings);                                                      \
        strings.push_back(PrDebugHeader(#cls));                                                                \
    }

PR_EXTRA_DATA_CONTROLLER_BODY(PrFloatExtraDataController, PrBlendFloatInterpolator, IsFloatValueSupported,
                              PrFloatInterpolator, PrFloatData)
PR_EXTRA_DATA_CONTROLLER_BODY(PrColorExtraDataController, PrBlendColorInterpolator, IsColorValueSupported,
                              PrColorInterpolator, PrColorData)
PR_EXTRA_DATA_CONTROLLER_BODY(PrFloatsExtraDataController, PrBlendFloatInterpolator, IsFloatValueSupported,
                              PrFloatInterpolator, PrFloatData)

#undef PR_EXTRA_DATA_CONTROLLER_BODY

PrObject* PrFloatExtraDataController::CreateClone(PrCloneContext& context) {
    auto* clone = new PrFloatExtraDataController;
    CopyMembers(clone, context);
    return clone;
}

void PrFloatExtraDataController::LoadBinary(PrStream& stream) {
    PrExtraDataController::LoadBinary(stream);
    LoadOldDataLink(stream);
}

void PrFloatExtraDataController::Update(float time) {
    float at = 0;
    if (!m_spInterpolator || !ControllerTime(this, m_spInterpolator, time, at)) return;
    auto* extra = PrObject::CastTo<PrFloatExtraData>(m_spExtraData.Get());
    float value = 0;
    if (extra && m_spInterpolator->UpdateFloat(at, m_pkTarget, value)) extra->SetValue(value);
}

PrObject* PrColorExtraDataController::CreateClone(PrCloneContext& context) {
    auto* clone = new PrColorExtraDataController;
    CopyMembers(clone, context);
    return clone;
}

void PrColorExtraDataController::LoadBinary(PrStream& stream) {
    PrExtraDataController::LoadBinary(stream);
    LoadOldDataLink(stream);
}

void PrColorExtraDataController::Update(float time) {
    float at = 0;
    if (!m_spInterpolator || !ControllerTime(this, m_spInterpolator, time, at)) return;
    auto* extra = PrObject::CastTo<PrColorExtraData>(m_spExtraData.Get());
    PrColorA value;
    if (extra && m_spInterpolator->UpdateColor(at, m_pkTarget, value)) extra->SetValue(value);
}

PrObject* PrFloatsExtraDataController::CreateClone(PrCloneContext& context) {
    auto* clone = new PrFloatsExtraDataController;
    CopyMembers(clone, context);
    clone->m_iFloatsExtraDataIndex = m_iFloatsExtraDataIndex;
    return clone;
}

const char* PrFloatsExtraDataController::GetCtlrID() const {
    if (m_kName.empty()) return nullptr;
    m_kID = m_kName + "[" + std::to_string(m_iFloatsExtraDataIndex) + "]";
    return m_kID.c_str();
}

void PrFloatsExtraDataController::Update(float time) {
    float at = 0;
    if (!m_spInterpolator || !ControllerTime(this, m_spInterpolator, time, at)) return;
    auto* extra = PrObject::CastTo<PrFloatsExtraData>(m_spExtraData.Get());
    float value = 0;
    if (extra && m_iFloatsExtraDataIndex >= 0 && m_spInterpolator->UpdateFloat(at, m_pkTarget, value))
        extra->SetValue(static_cast<uint32_t>(m_iFloatsExtraDataIndex), value);
}

void PrFloatsExtraDataController::LoadBinary(PrStream& stream) {
    PrExtraDataController::LoadBinary(stream);
    stream.ReadValue(m_iFloatsExtraDataIndex);
    LoadOldDataLink(stream);
}

void PrFloatsExtraDataController::StoreBinary(PrStream& stream) {
    PrExtraDataController::StoreBinary(stream);
    stream.WriteValue(m_iFloatsExtraDataIndex);
}

bool PrFloatsExtraDataController::MatchesObject(const PrObject* other) const {
    return PrExtraDataController::MatchesObject(other) &&
           m_iFloatsExtraDataIndex == static_cast<const PrFloatsExtraDataController*>(other)->m_iFloatsExtraDataIndex;
}
