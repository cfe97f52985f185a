#pragma once
// Initialisation records of the controllers that behaviours start: what a
// behaviour hands to a block when it activates it. Pooled parameter records
// (anim/Records.h); a maker's record belongs to the caller until a block
// activation with the release flag set takes it.

#include <cstdint>
#include <string>
#include <utility>

#include "anim/Records.h"

namespace Anim {

class ICallbackInterface;
class ITargetInterface;

// The flight of a fall: where to, how fast it spins, how high, how fast.
// Shared by the trajectory initialisation and the fall activation.
struct CTrajectoryParams {
    float m_fDestX = 0.0f;
    float m_fDestY = 0.0f;
    float m_fAngularVelocity = 5000.0f;
    float m_fHauteur = 180.0f;
    float m_fSpeed = 18.0f;

    // The five floats in this order.
    void VisitTrajectory(IFieldVisitor& visitor);
    void SetTrajectory(float destX, float destY, float angularVelocity, float hauteur, float speed);
};

// "TrajectoryPhysic". Binary: the five floats (20).
class CTrajectoryPhysicControllerInit
    : public TParamRecord<CTrajectoryPhysicControllerInit, IControllerInit>,
      public CTrajectoryParams {
    ANIM_DECLARE_TYPE()
public:
    void VisitFields(IFieldVisitor& visitor) override { VisitTrajectory(visitor); }
};

// "KeyFrame". Binary: TargetID 4, Speed 4, SetAnim 1, ForceLoop 1,
// TransitionTime 4, TimeOffset 4 (18).
class CKeyFrameControllerInit : public TParamRecord<CKeyFrameControllerInit, IControllerInit> {
    ANIM_DECLARE_TYPE()
public:
    void VisitFields(IFieldVisitor& visitor) override;
    int32_t m_iTargetID = 0;
    float m_fSpeed = 1.0f;
    bool m_bSetAnim = true;
    bool m_bForceLoop = false;
    float m_fTransitionTime = 0.25f;
    ICallbackInterface* m_pEndCallback = nullptr;  // not owned, not a parameter
    float m_fTimeOffset = 0.0f;
};

// "Blend". Binary: Duration 4, TimeDriven 1, Coef 4, Transform 28 (37).
class CBlendControllerInit : public TParamRecord<CBlendControllerInit, IControllerInit> {
    ANIM_DECLARE_TYPE()
public:
    void VisitFields(IFieldVisitor& visitor) override;
    float m_fDuration = 1.0f;
    bool m_bTimeDriven = true;
    float m_fCoef = 0.0f;
    CRigidTransform m_kTransform;
    void* m_pExtra = nullptr;  // not owned, not a parameter
};

// "Physic". Binary: Impulse 12, AngularImpulse 12, StartNodeName.
class CPhysicControllerInit : public TParamRecord<CPhysicControllerInit, IControllerInit> {
    ANIM_DECLARE_TYPE()
public:
    void VisitFields(IFieldVisitor& visitor) override;
    PrPoint3 m_kImpulse{0.0f, 0.0f, 1.0f};
    PrPoint3 m_kAngularImpulse{0.0f, 0.0f, 0.0f};
    std::string m_strStartNodeName = "Bip01";
};

// "IK". Binary: EndEffectorOffset 12, ApplyOnce 1, UseSemiTransform 1,
// PoseSequenceId 4, TimeInPoseSequence 4, FrameInPoseSequence 4, UsePose 1,
// EndEffectorDir 12 (39).
class CIKControllerInit : public TParamRecord<CIKControllerInit, IControllerInit> {
    ANIM_DECLARE_TYPE()
public:
    void VisitFields(IFieldVisitor& visitor) override;
    ITargetInterface* m_pTarget = nullptr;              // not owned, not a parameter
    std::string m_strChainStart = "Bip01 R Clavicle";   // not a parameter
    std::string m_strChainEndEffector = "Bip01 R Hand"; // not a parameter
    PrPoint3 m_kEndEffectorOffset{5.0f, 0.0f, 0.0f};
    bool m_bApplyOnce = false;
    bool m_bUseSemiTransform = true;
    int32_t m_iPoseSequenceId = 0;
    float m_fTimeInPoseSequence = 0.0f;
    int32_t m_iFrameInPoseSequence = 0;
    bool m_bUsePose = true;
    PrPoint3 m_kEndEffectorDir{0.0f, 0.0f, 0.0f};
};

CTrajectoryPhysicControllerInit* MakeTrajectoryPhysicInit(float destX, float destY, float angularVelocity,
                                                          float hauteur, float speed);
// ForceLoop stays false.
CKeyFrameControllerInit* MakeKeyFrameInit(int32_t targetId, float speed, bool setAnim, float transitionTime,
                                          ICallbackInterface* endCallback, float timeOffset);
// Transform stays the identity.
CBlendControllerInit* MakeBlendInit(float coef, bool timeDriven, float duration, void* extra);
CPhysicControllerInit* MakePhysicInit(const std::string& startNodeName, float impulseX, float impulseY, float impulseZ,
                                      float angularX, float angularY, float angularZ);
// The other parameters keep their defaults.
CIKControllerInit* MakeIKInit(ITargetInterface* target, const std::pair<std::string, std::string>& chain,
                              const PrPoint3& endEffectorOffset, bool usePose, int32_t poseSequenceId,
                              float timeInPoseSequence);

} // namespace Anim
