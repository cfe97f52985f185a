#pragma once
// Field fills shared by the makers of records that carry the same
// parameters under two classes (the keyframe behaviour's activation and the
// keyframe controller's initialisation; the fall activation and the
// trajectory initialisation). Each returns the record (null stays null).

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

template <class R>
R* FillTrajectoryFields(R* record, float destX, float destY, float angularVelocity, float hauteur, float speed) {
    if (record == nullptr) return nullptr;
    record->m_fDestX = destX;
    record->m_fDestY = destY;
    record->m_fAngularVelocity = angularVelocity;
    record->m_fHauteur = hauteur;
    record->m_fSpeed = speed;
    return record;
}

} // namespace Anim
