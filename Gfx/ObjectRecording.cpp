// The graphics object's replay recorder, animation-target adapter and trail
// switches.

#include "Gfx/Object.h"

namespace Gfx {

void CObject::CreateRecorderAndTarget() {}

void CObject::DeleteRecorder() {}

void CObject::DeleteTargetInterface() {}

void CObject::UpdateRecorder(float time, int32_t mode) {
    (void)time;
    (void)mode;
    for (CObject* sub : m_kSubObjects)
        if (sub) sub->UpdateRecorder(time, mode);
}

void CObject::BeginPlayback(float time) {
    for (CObject* sub : m_kSubObjects)
        if (sub) sub->BeginPlayback(time);
}

void CObject::EndPlayback() {
    for (CObject* sub : m_kSubObjects)
        if (sub) sub->EndPlayback();
}

void CObject::ClearRecordings() {
    for (CObject* sub : m_kSubObjects)
        if (sub) sub->ClearRecordings();
}

void CObject::SetTrailsEmitting(bool emitting) { (void)emitting; }

} // namespace Gfx
