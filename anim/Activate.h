#pragma once
// Activation records of the game-facing behaviours: what the game fills in to
// ask for an animation. A record made by a maker belongs to the caller until
// it is passed to Anim::CManager::ActivateBehavior, which always consumes it
// (Release). The records keep their fields and defaults; their XML and binary
// forms come with the full behaviour system.

#include <cstdint>
#include <string>

namespace Anim {

class ICallbackInterface;
class ITargetInterface;

class IBehaviorActivate {
public:
    virtual ~IBehaviorActivate() = default;
    // The class name of the record ("CKeyFrameBehaviorActivate", ...).
    virtual const char* GetTypeName() const = 0;
    // Disposes of the record (the only way a user lets one go).
    virtual void Release() { delete this; }
};

// "Default": play one key-frame sequence.
class CKeyFrameBehaviorActivate : public IBehaviorActivate {
public:
    const char* GetTypeName() const override { return "CKeyFrameBehaviorActivate"; }
    int32_t m_iTargetID = 0;
    float m_fSpeed = 1.0f;
    bool m_bSetAnim = true;
    float m_fTransitionTime = 0.25f;
    ICallbackInterface* m_pEndCallback = nullptr;  // not owned
    float m_fTimeOffset = 0.0f;
};

// "Idle": the idle clips, looking at a target when asked.
class CIdleBehaviorActivate : public IBehaviorActivate {
public:
    const char* GetTypeName() const override { return "CIdleBehaviorActivate"; }
    bool m_bActivateLookAt = false;
    ITargetInterface* m_pLookAtTarget = nullptr;  // not owned
};

// "Catch": catch the target.
class CMoCatchBehaviorActivate : public IBehaviorActivate {
public:
    const char* GetTypeName() const override { return "CMoCatchBehaviorActivate"; }
    ITargetInterface* m_pTarget = nullptr;          // not owned
    ICallbackInterface* m_pFirstCallback = nullptr;  // not owned
    ICallbackInterface* m_pSecondCallback = nullptr; // not owned
    std::string m_strBodyStartNode = "Bip01 Spine";
    std::string m_strRightArmStartNode = "Bip01 R Clavicle";
    std::string m_strLeftArmStartNode = "Bip01 L Clavicle";
    bool m_bUseIK = true;
    // The process-wide catch switch, copied in when the record is made.
    bool m_bGlobalSwitch = false;
};

// "Pass" and "HandOff": throw towards a target.
class CMoThrowBehaviorActivate : public IBehaviorActivate {
public:
    const char* GetTypeName() const override { return "CMoThrowBehaviorActivate"; }
    float m_afBallSpeed[3] = {0.0f, 0.0f, 0.0f};
    ICallbackInterface* m_pCallback = nullptr;  // not owned
    ITargetInterface* m_pTarget = nullptr;      // not owned
    bool m_bUseIK = true;
};

// "Fall": a fall sequence with a flight.
class CFallBehaviorActivate : public IBehaviorActivate {
public:
    const char* GetTypeName() const override { return "CFallBehaviorActivate"; }
    float m_fDestX = 0.0f;
    float m_fDestY = 0.0f;
    float m_fAngularVelocity = 5000.0f;
    float m_fHauteur = 180.0f;
    float m_fSpeed = 18.0f;
    float m_fTotalDuration = 6.0f;
    int32_t m_iFallSequenceId = 36;
};

// "Mograph": a motion-graph overlay ("Breathing").
class CMographBehaviorActivate : public IBehaviorActivate {
public:
    const char* GetTypeName() const override { return "CMographBehaviorActivate"; }
    std::string m_strAnnotation = "Breathing";
    bool m_bRepeatPath = false;
    bool m_bJumpToFrame = false;
    std::string m_strCallbackAnnotation;
    ICallbackInterface* m_pCallback = nullptr;  // not owned
    bool m_bCallbackOnce = true;
};

// Makers: each returns a new record with the given fields and the defaults
// of the others (the caller owns it until it passes it on).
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
