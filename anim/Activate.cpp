#include "anim/Activate.h"

#include "anim/RecordFill.h"

namespace Anim {

ANIM_DEFINE_TYPE(CKeyFrameBehaviorActivate, "CKeyFrameBehaviorActivate")
ANIM_DEFINE_TYPE(CIdleBehaviorActivate, "CIdleBehaviorActivate")
ANIM_DEFINE_TYPE(CMoCatchBehaviorActivate, "CMoCatchBehaviorActivate")
ANIM_DEFINE_TYPE(CMoThrowBehaviorActivate, "CMoThrowBehaviorActivate")
ANIM_DEFINE_TYPE(CFallBehaviorActivate, "CFallBehaviorActivate")
ANIM_DEFINE_TYPE(CPhysicBehaviorActivate, "CPhysicBehaviorActivate")
ANIM_DEFINE_TYPE(CLookAtBehaviorActivate, "CLookAtBehaviorActivate")
ANIM_DEFINE_TYPE(CMographBehaviorActivate, "CMographBehaviorActivate")

namespace {
bool g_bAnimCatchSwitch = false;
} // namespace

void SetCatchSwitch(bool on) { g_bAnimCatchSwitch = on; }
bool GetCatchSwitch() { return g_bAnimCatchSwitch; }

void CKeyFrameBehaviorActivate::VisitFields(IFieldVisitor& v) {
    v.Int("TargetID", m_iTargetID);
    v.Float("Speed", m_fSpeed);
    v.Bool("SetAnim", m_bSetAnim);
    v.Float("TransitionTime", m_fTransitionTime);
    v.Float("TimeOffset", m_fTimeOffset);
}

void CIdleBehaviorActivate::VisitFields(IFieldVisitor& v) { v.Bool("ActivateLookAt", m_bActivateLookAt); }

void CMoCatchBehaviorActivate::VisitFields(IFieldVisitor& v) {
    v.String("BodyStartNode", m_strBodyStartNode);
    v.String("RightArmStartNode", m_strRightArmStartNode);
    v.String("LeftArmStartNode", m_strLeftArmStartNode);
    v.Bool("UseIK", m_bUseIK);
}

void CMoThrowBehaviorActivate::VisitFields(IFieldVisitor& v) {
    v.Vector("BallSpeed", m_kBallSpeed);
    v.Bool("UseIK", m_bUseIK);
}

void CFallBehaviorActivate::VisitFields(IFieldVisitor& v) {
    VisitTrajectory(v);
    v.Float("TotalDuration", m_fTotalDuration);
    v.Int("FallSequenceId", m_iFallSequenceId);
}

void CPhysicBehaviorActivate::VisitFields(IFieldVisitor& v) {
    v.String("PhysicNode", m_strPhysicNode);
    v.Vector("Impulse", m_kImpulse);
    v.Vector("AngularImpulse", m_kAngularImpulse);
}

void CLookAtBehaviorActivate::VisitFields(IFieldVisitor& v) {
    v.Bool("ForceDirection", m_bForceDirection);
    v.Vector("EndEffectorOffset", m_kEndEffectorOffset);
    v.Vector("EndEffectorDir", m_kEndEffectorDir);
}

void CMographBehaviorActivate::VisitFields(IFieldVisitor& v) {
    v.String("Annotation", m_strAnnotation);
    v.Bool("RepeatPath", m_bRepeatPath);
    v.Bool("JumpToFrame", m_bJumpToFrame);
    v.String("CallbackAnnotation", m_strCallbackAnnotation);
    v.Bool("CallbackOnce", m_bCallbackOnce);
}

CKeyFrameBehaviorActivate* MakeKeyFrameActivate(int32_t targetId, float speed, bool setAnim, float transitionTime,
                                                ICallbackInterface* endCallback, float timeOffset) {
    return FillKeyFrameFields(CKeyFrameBehaviorActivate::Create(), targetId, speed, setAnim, transitionTime,
                              endCallback, timeOffset);
}

CIdleBehaviorActivate* MakeIdleActivate(bool activateLookAt, ITargetInterface* lookAtTarget) {
    auto* record = CIdleBehaviorActivate::Create();
    if (record == nullptr) return nullptr;
    record->m_bActivateLookAt = activateLookAt;
    record->m_pLookAtTarget = lookAtTarget;
    return record;
}

CMoCatchBehaviorActivate* MakeMoCatchActivate(ITargetInterface* target, ICallbackInterface* firstCallback,
                                              ICallbackInterface* secondCallback) {
    auto* record = CMoCatchBehaviorActivate::Create();
    if (record == nullptr) return nullptr;
    record->m_pTarget = target;
    record->m_pFirstCallback = firstCallback;
    record->m_pSecondCallback = secondCallback;
    record->m_bUseIK = true;
    record->m_bGlobalSwitch = g_bAnimCatchSwitch;
    return record;
}

CMoThrowBehaviorActivate* MakeMoThrowActivate(ITargetInterface* target, ICallbackInterface* callback, bool useIK) {
    auto* record = CMoThrowBehaviorActivate::Create();
    if (record == nullptr) return nullptr;
    record->m_pTarget = target;
    record->m_pCallback = callback;
    record->m_bUseIK = useIK;
    return record;
}

CFallBehaviorActivate* MakeFallActivate(int32_t fallSequenceId, float destX, float destY, float angularVelocity,
                                        float hauteur, float speed) {
    auto* record = CFallBehaviorActivate::Create();
    if (record == nullptr) return nullptr;
    record->SetTrajectory(destX, destY, angularVelocity, hauteur, speed);
    record->m_iFallSequenceId = fallSequenceId;
    return record;
}

CMographBehaviorActivate* MakeMographActivate(const char* annotation, int32_t frame) {
    auto* record = CMographBehaviorActivate::Create();
    if (record == nullptr) return nullptr;
    if (annotation != nullptr) record->m_strAnnotation = annotation;
    record->m_bJumpToFrame = frame > 0;
    return record;
}

} // namespace Anim
