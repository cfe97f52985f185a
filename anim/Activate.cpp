#include "anim/Activate.h"

namespace Anim {

namespace {
bool g_bAnimCatchSwitch = false;
} // namespace

void SetCatchSwitch(bool on) { g_bAnimCatchSwitch = on; }
bool GetCatchSwitch() { return g_bAnimCatchSwitch; }

CKeyFrameBehaviorActivate* MakeKeyFrameActivate(int32_t targetId, float speed, bool setAnim, float transitionTime,
                                                ICallbackInterface* endCallback, float timeOffset) {
    auto* record = new CKeyFrameBehaviorActivate;
    record->m_iTargetID = targetId;
    record->m_fSpeed = speed;
    record->m_bSetAnim = setAnim;
    record->m_fTransitionTime = transitionTime;
    record->m_pEndCallback = endCallback;
    record->m_fTimeOffset = timeOffset;
    return record;
}

CIdleBehaviorActivate* MakeIdleActivate(bool activateLookAt, ITargetInterface* lookAtTarget) {
    auto* record = new CIdleBehaviorActivate;
    record->m_bActivateLookAt = activateLookAt;
    record->m_pLookAtTarget = lookAtTarget;
    return record;
}

CMoCatchBehaviorActivate* MakeMoCatchActivate(ITargetInterface* target, ICallbackInterface* firstCallback,
                                              ICallbackInterface* secondCallback) {
    auto* record = new CMoCatchBehaviorActivate;
    record->m_pTarget = target;
    record->m_pFirstCallback = firstCallback;
    record->m_pSecondCallback = secondCallback;
    record->m_bUseIK = true;
    record->m_bGlobalSwitch = g_bAnimCatchSwitch;
    return record;
}

CMoThrowBehaviorActivate* MakeMoThrowActivate(ITargetInterface* target, ICallbackInterface* callback, bool useIK) {
    auto* record = new CMoThrowBehaviorActivate;
    record->m_pTarget = target;
    record->m_pCallback = callback;
    record->m_bUseIK = useIK;
    return record;
}

CFallBehaviorActivate* MakeFallActivate(int32_t fallSequenceId, float destX, float destY, float angularVelocity,
                                        float hauteur, float speed) {
    auto* record = new CFallBehaviorActivate;
    record->m_iFallSequenceId = fallSequenceId;
    record->m_fDestX = destX;
    record->m_fDestY = destY;
    record->m_fAngularVelocity = angularVelocity;
    record->m_fHauteur = hauteur;
    record->m_fSpeed = speed;
    return record;
}

CMographBehaviorActivate* MakeMographActivate(const char* annotation, int32_t frame) {
    auto* record = new CMographBehaviorActivate;
    if (annotation != nullptr) record->m_strAnnotation = annotation;
    record->m_bJumpToFrame = frame > 0;
    return record;
}

} // namespace Anim
