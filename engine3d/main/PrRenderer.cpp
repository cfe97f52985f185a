#include "engine3d/main/PrRenderer.h"

#include "engine3d/main/PrAccumulator.h"
#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrDynamicEffect.h"
#include "engine3d/main/PrProperty.h"
#include "engine3d/main/PrGeometry.h"
#include "engine3d/main/PrTriShape.h"

PrImplementRTTI(PrRenderer, PrObject);

PrRenderer::PrRenderer() { ms_pkRenderer = this; }

PrRenderer::~PrRenderer() {
    if (ms_pkRenderer == this) ms_pkRenderer = nullptr;
}

void PrRenderer::BeginBatch(PrPropertyState* propertyState, PrDynamicEffectState* effectState) {
    m_bBatchOpen = true;
    SetCurrentStates(propertyState, effectState);
}

void PrRenderer::SetCurrentStates(PrPropertyState* properties, PrDynamicEffectState* effects) {
    m_spCurrentProperties = properties;
    m_spCurrentEffects = effects;
}

void PrRenderer::SetCamera(const PrCamera* camera) {
    if (!camera) return;
    const PrFrustum& f = camera->GetViewFrustum();
    const PrViewport& p = camera->GetViewPort();
    const float frustum[6] = {f.m_fLeft, f.m_fRight, f.m_fTop, f.m_fBottom, f.m_fNear, f.m_fFar};
    const float port[4] = {p.m_fLeft, p.m_fRight, p.m_fTop, p.m_fBottom};
    SetCamera(camera->GetWorldTranslate(), camera->GetWorldDirection(), camera->GetWorldUpVector(),
              camera->GetWorldRightVector(), frustum, f.m_bOrtho, port);
}

void PrRenderer::BatchShape(PrTriShape* shape) {
    if (!shape) return;
    SetCurrentStates(shape->GetPropertyState(), shape->GetEffectState());
    DrawShape(shape);
}

void PrRenderer::BatchStrips(PrTriStrips* strips) {
    if (!strips) return;
    SetCurrentStates(strips->GetPropertyState(), strips->GetEffectState());
    DrawStrips(strips);
}

void PrRenderer::ListDebugStrings(PrDebugStrings& strings) const {
    PrObject::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrRenderer"));
}

PrAccumulator* PrRenderer::GetSorter() const { return static_cast<PrAccumulator*>(m_spSorter.Get()); }

void PrRenderer::SetSorter(PrAccumulator* sorter) { m_spSorter = sorter; }
