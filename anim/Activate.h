#pragma once
// Activation records of the game-facing behaviours: what the game fills in to
// ask for an animation. Each comes from its class pool through its maker
// (null when the pool cannot grow) and belongs to the caller until it is
// passed to Anim::CManager::ActivateBehavior, which always consumes it;
// otherwise the holder calls Release. References (callbacks, targets, the
// frame list) are no parameters: Clone copies them, the XML and binary
// forms do not carry them.

#include <cstdint>
#include <string>
#include <vector>

#include "anim/ControllerInit.h"
#include "anim/Records.h"

namespace Anim {

class ICallbackInterface;
class ITargetInterface;

// "Default" (class "CKeyFrameBehavior"): play one key-frame sequence.
// Binary: TargetID 4, Speed 4, SetAnim 1, TransitionTime 4, TimeOffset 4 (17).
class CKeyFrameBehaviorActivate : public TParamRecord<CKeyFrameBehaviorActivate, IBehaviorActivate> {
    ANIM_DECLARE_TYPE()
public:
    void VisitFields(IFieldVisitor& visitor) override;
    int32_t m_iTargetID = 0;
    float m_fSpeed = 1.0f;
    bool m_bSetAnim = true;
    float m_fTransitionTime = 0.25f;
    ICallbackInterface* m_pEndCallback = nullptr;  // not owned
    float m_fTimeOffset = 0.0f;
};

// "Idle" ("CIdleBehavior"). Binary: ActivateLookAt 1.
class CIdleBehaviorActivate : public TParamRecord<CIdleBehaviorActivate, IBehaviorActivate> {
    ANIM_DECLARE_TYPE()
public:
    void VisitFields(IFieldVisitor& visitor) override;
    bool m_bActivateLookAt = false;
    ITargetInterface* m_pLookAtTarget = nullptr;  // not owned
};

// "Catch" ("CMoCatchBehavior"). Binary: the three node names, UseIK 1.
class CMoCatchBehaviorActivate : public TParamRecord<CMoCatchBehaviorActivate, IBehaviorActivate> {
    ANIM_DECLARE_TYPE()
public:
    void VisitFields(IFieldVisitor& visitor) override;
    ITargetInterface* m_pTarget = nullptr;           // not owned
    ICallbackInterface* m_pFirstCallback = nullptr;  // not owned
    ICallbackInterface* m_pSecondCallback = nullptr; // not owned
    std::string m_strBodyStartNode = "Bip01 Spine";
    std::string m_strRightArmStartNode = "Bip01 R Clavicle";
    std::string m_strLeftArmStartNode = "Bip01 L Clavicle";
    bool m_bUseIK = true;
    // The process-wide catch switch, copied in when the record is made
    // (not a parameter).
    bool m_bGlobalSwitch = false;
};

// "Pass" and "HandOff" ("CMoThrowBehavior"). Binary: BallSpeed 12, UseIK 1.
class CMoThrowBehaviorActivate : public TParamRecord<CMoThrowBehaviorActivate, IBehaviorActivate> {
    ANIM_DECLARE_TYPE()
public:
    void VisitFields(IFieldVisitor& visitor) override;
    PrPoint3 m_kBallSpeed{0.0f, 0.0f, 0.0f};
    ICallbackInterface* m_pCallback = nullptr;  // not owned
    ITargetInterface* m_pTarget = nullptr;      // not owned
    bool m_bUseIK = true;
};

// "Fall" ("CFallBehavior"). Binary: the six floats, FallSequenceId (28).
class CFallBehaviorActivate : public TParamRecord<CFallBehaviorActivate, IBehaviorActivate>,
                              public CTrajectoryParams {
    ANIM_DECLARE_TYPE()
public:
    void VisitFields(IFieldVisitor& visitor) override;
    float m_fTotalDuration = 6.0f;
    int32_t m_iFallSequenceId = 36;
};

// "CPhysicBehavior". Binary: PhysicNode, Impulse 12, AngularImpulse 12.
class CPhysicBehaviorActivate : public TParamRecord<CPhysicBehaviorActivate, IBehaviorActivate> {
    ANIM_DECLARE_TYPE()
public:
    void VisitFields(IFieldVisitor& visitor) override;
    std::string m_strPhysicNode = "Bip01";
    PrPoint3 m_kImpulse{0.0f, 0.0f, 1.0f};
    PrPoint3 m_kAngularImpulse{0.0f, 0.0f, 0.0f};
};

// "CLookAtBehavior". Binary: ForceDirection 1, EndEffectorOffset 12,
// EndEffectorDir 12 (25).
class CLookAtBehaviorActivate : public TParamRecord<CLookAtBehaviorActivate, IBehaviorActivate> {
    ANIM_DECLARE_TYPE()
public:
    void VisitFields(IFieldVisitor& visitor) override;
    ITargetInterface* m_pTarget = nullptr;  // not owned
    bool m_bForceDirection = false;
    std::string m_strChainStart = "Bip01 Head";        // not a parameter
    std::string m_strChainEndEffector = "Bip01 Head";  // not a parameter
    PrPoint3 m_kEndEffectorOffset{0.0f, 10.0f, 0.0f};
    PrPoint3 m_kEndEffectorDir{0.0f, 1.0f, 0.0f};
};

// "Mograph" ("CMographBehavior"). Binary: Annotation, RepeatPath 1,
// JumpToFrame 1, CallbackAnnotation, CallbackOnce 1.
class CMographBehaviorActivate : public TParamRecord<CMographBehaviorActivate, IBehaviorActivate> {
    ANIM_DECLARE_TYPE()
public:
    void VisitFields(IFieldVisitor& visitor) override;
    std::string m_strAnnotation = "Breathing";
    bool m_bRepeatPath = false;
    std::vector<int32_t> m_kFrames;  // not a parameter
    bool m_bJumpToFrame = false;
    std::string m_strCallbackAnnotation;
    ICallbackInterface* m_pCallback = nullptr;  // not owned
    bool m_bCallbackOnce = true;
};

// Makers: each returns a record of its pool with the given fields and the
// defaults of the others, or null when the pool cannot grow.
CKeyFrameBehaviorActivate* MakeKeyFrameActivate(int32_t targetId, float speed, bool setAnim, float transitionTime,
                                                ICallbackInterface* endCallback, float timeOffset);
CIdleBehaviorActivate* MakeIdleActivate(bool activateLookAt, ITargetInterface* lookAtTarget);
CMoCatchBehaviorActivate* MakeMoCatchActivate(ITargetInterface* target, ICallbackInterface* firstCallback,
                                              ICallbackInterface* secondCallback);
CMoThrowBehaviorActivate* MakeMoThrowActivate(ITargetInterface* target, ICallbackInterface* callback, bool useIK);
CFallBehaviorActivate* MakeFallActivate(int32_t fallSequenceId, float destX, float destY, float angularVelocity,
                                        float hauteur, float speed);
// annotation null keeps "Breathing"; JumpToFrame is whether frame is above 0.
CMographBehaviorActivate* MakeMographActivate(const char* annotation, int32_t frame);

// The process-wide switch copied into every catch record.
void SetCatchSwitch(bool on);
bool GetCatchSwitch();

} // namespace Anim
