#include "engine3d/animation/PrPropertyControllers.h"

#include "engine3d/main/PrAVObject.h"
#include "engine3d/main/PrProperty.h"
#include "engine3d/main/PrStream.h"

PrImplementRTTI(PrAlphaController, PrSingleInterpController);
PrImplementRTTI(PrVisController, PrSingleInterpController);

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
