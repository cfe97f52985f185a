#include "anim/ControllerInit.h"

#include "anim/RecordFill.h"

namespace Anim {

ANIM_DEFINE_TYPE(CTrajectoryPhysicControllerInit, "CTrajectoryPhysicControllerInit")
ANIM_DEFINE_TYPE(CKeyFrameControllerInit, "CKeyFrameControllerInit")
ANIM_DEFINE_TYPE(CBlendControllerInit, "CBlendControllerInit")
ANIM_DEFINE_TYPE(CPhysicControllerInit, "CPhysicControllerInit")
ANIM_DEFINE_TYPE(CIKControllerInit, "CIKControllerInit")

void CTrajectoryParams::VisitTrajectory(IFieldVisitor& v) {
    v.Float("DestX", m_fDestX);
    v.Float("DestY", m_fDestY);
    v.Float("AngularVelocity", m_fAngularVelocity);
    v.Float("Hauteur", m_fHauteur);
    v.Float("Speed", m_fSpeed);
}

void CTrajectoryParams::SetTrajectory(float destX, float destY, float angularVelocity, float hauteur, float speed) {
    m_fDestX = destX;
    m_fDestY = destY;
    m_fAngularVelocity = angularVelocity;
    m_fHauteur = hauteur;
    m_fSpeed = speed;
}

void CKeyFrameControllerInit::VisitFields(IFieldVisitor& v) {
    v.Int("TargetID", m_iTargetID);
    v.Float("Speed", m_fSpeed);
    v.Bool("SetAnim", m_bSetAnim);
    v.Bool("ForceLoop", m_bForceLoop);
    v.Float("TransitionTime", m_fTransitionTime);
    v.Float("TimeOffset", m_fTimeOffset);
}

void CBlendControllerInit::VisitFields(IFieldVisitor& v) {
    v.Float("Duration", m_fDuration);
    v.Bool("TimeDriven", m_bTimeDriven);
    v.Float("Coef", m_fCoef);
    v.Transform("Transform", m_kTransform);
}

void CPhysicControllerInit::VisitFields(IFieldVisitor& v) {
    v.Vector("Impulse", m_kImpulse);
    v.Vector("AngularImpulse", m_kAngularImpulse);
    v.String("StartNodeName", m_strStartNodeName);
}

void CIKControllerInit::VisitFields(IFieldVisitor& v) {
    v.Vector("EndEffectorOffset", m_kEndEffectorOffset);
    v.Bool("ApplyOnce", m_bApplyOnce);
    v.Bool("UseSemiTransform", m_bUseSemiTransform);
    v.Int("PoseSequenceId", m_iPoseSequenceId);
    v.Float("TimeInPoseSequence", m_fTimeInPoseSequence);
    v.Int("FrameInPoseSequence", m_iFrameInPoseSequence);
    v.Bool("UsePose", m_bUsePose);
    v.Vector("EndEffectorDir", m_kEndEffectorDir);
}

CTrajectoryPhysicControllerInit* MakeTrajectoryPhysicInit(float destX, float destY, float angularVelocity,
                                                          float hauteur, float speed) {
    auto* record = CTrajectoryPhysicControllerInit::Create();
    if (record != nullptr) record->SetTrajectory(destX, destY, angularVelocity, hauteur, speed);
    return record;
}

CKeyFrameControllerInit* MakeKeyFrameInit(int32_t targetId, float speed, bool setAnim, float transitionTime,
                                          ICallbackInterface* endCallback, float timeOffset) {
    return FillKeyFrameFields(CKeyFrameControllerInit::Create(), targetId, speed, setAnim, transitionTime, endCallback,
                              timeOffset);
}

CBlendControllerInit* MakeBlendInit(float coef, bool timeDriven, float duration, void* extra) {
    auto* record = CBlendControllerInit::Create();
    if (record == nullptr) return nullptr;
    record->m_fCoef = coef;
    record->m_bTimeDriven = timeDriven;
    record->m_fDuration = duration;
    record->m_pExtra = extra;
    return record;
}

CPhysicControllerInit* MakePhysicInit(const std::string& startNodeName, float impulseX, float impulseY, float impulseZ,
                                      float angularX, float angularY, float angularZ) {
    auto* record = CPhysicControllerInit::Create();
    if (record == nullptr) return nullptr;
    record->m_strStartNodeName = startNodeName;
    record->m_kImpulse = {impulseX, impulseY, impulseZ};
    record->m_kAngularImpulse = {angularX, angularY, angularZ};
    return record;
}

CIKControllerInit* MakeIKInit(ITargetInterface* target, const std::pair<std::string, std::string>& chain,
                              const PrPoint3& endEffectorOffset, bool usePose, int32_t poseSequenceId,
                              float timeInPoseSequence) {
    auto* record = CIKControllerInit::Create();
    if (record == nullptr) return nullptr;
    record->m_pTarget = target;
    record->m_strChainStart = chain.first;
    record->m_strChainEndEffector = chain.second;
    record->m_kEndEffectorOffset = endEffectorOffset;
    record->m_bUsePose = usePose;
    record->m_iPoseSequenceId = poseSequenceId;
    record->m_fTimeInPoseSequence = timeInPoseSequence;
    return record;
}

} // namespace Anim
