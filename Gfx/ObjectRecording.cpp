// The graphics object's replay recorder, animation-target adapter and trail
// switches.

#include "Gfx/Object.h"
#include "Gfx/PlaceControllers.h"
#include "Gfx/PrRecorder.h"
#include "Gfx/TrailController.h"
#include "engine3d/main/PrNode.h"

namespace Gfx {

void CObject::CreateRecorderAndTarget() {
    DeleteRecorder();
    m_pkRecorder = new CPrAVObjectRecorder(m_spRoot, m_spActorManager);
    DeleteTargetInterface();
    m_pkTargetInterface = new PrTargetInterface(m_spRoot);
}

void CObject::DeleteRecorder() {
    delete m_pkRecorder;
    m_pkRecorder = nullptr;
}

void CObject::DeleteTargetInterface() {
    delete m_pkTargetInterface;
    m_pkTargetInterface = nullptr;
}

// mode: non-zero records, 0 plays back.
void CObject::UpdateRecorder(float time, int32_t mode) {
    if (m_pkRecorder) m_pkRecorder->Update(time, mode != 0);
    for (CObject* sub : m_kSubObjects)
        if (sub) sub->UpdateRecorder(time, mode);
}

void CObject::BeginPlayback(float time) {
    if (m_pkRecorder) m_pkRecorder->BeginPlayback(time);
    for (CObject* sub : m_kSubObjects)
        if (sub) sub->BeginPlayback(time);
}

void CObject::EndPlayback() {
    if (m_pkRecorder) m_pkRecorder->EndPlayback();
    for (CObject* sub : m_kSubObjects)
        if (sub) sub->EndPlayback();
}

void CObject::ClearRecordings() {
    if (m_pkRecorder) m_pkRecorder->Clear();
    for (CObject* sub : m_kSubObjects)
        if (sub) sub->ClearRecordings();
}

void CObject::SetTrailsEmitting(bool emitting) {
    for (PrTimeController* controller : m_kControllers)
        if (auto* trail = PrObject::CastTo<CTrailController>(controller)) trail->SetEmitting(emitting);
}

} // namespace Gfx
