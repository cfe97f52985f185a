#pragma once
// The field fill shared by the makers of the keyframe behaviour's
// activation and the keyframe controller's initialisation, which carry the
// same parameters. Returns the record (null stays null).

#include <cstdint>

namespace Anim {

class ICallbackInterface;

template <class R>
R* FillKeyFrameFields(R* record, int32_t targetId, float speed, bool setAnim, float transitionTime,
                      ICallbackInterface* endCallback, float timeOffset) {
    if (record == nullptr) return nullptr;
    record->m_iTargetID = targetId;
    record->m_fSpeed = speed;
    record->m_bSetAnim = setAnim;
    record->m_fTransitionTime = transitionTime;
    record->m_pEndCallback = endCallback;
    record->m_fTimeOffset = timeOffset;
    return record;
}

} // namespace Anim
