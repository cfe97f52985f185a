#pragma once
// The key-frame and fall behaviours.
//
// "CKeyFrameBehavior" (the built-in "Default"): every activation starts the
// record's sequence on the actor's key-frame block, with its speed, time
// offset, cross-fade and end callback.
//
// "CFallBehavior": a fall. With a physics and a trajectory block in the
// actor's pipeline it would throw the actor as a ragdoll; the physics
// controllers do not exist yet, so every fall is key-framed: the fall
// sequence, then the get-up sequence ("SequenceId_FToB") timed to end with
// the fall's total duration, after which the key-frame block stops.

#include <cstdint>

#include "anim/Activate.h"
#include "anim/Behavior.h"

namespace Anim {

class CBlock;

// Binary: KeyFrameBlockId 4.
class CKeyFrameBehaviorInit : public TParamRecord<CKeyFrameBehaviorInit, IBehaviorInit> {
    ANIM_DECLARE_TYPE()
public:
    void VisitFields(IFieldVisitor& visitor) override;
    int32_t m_iKeyFrameBlockId = 0;
};

class CKeyFrameBehaviorData : public IBehaviorData {
    ANIM_DECLARE_TYPE()
public:
    CBlock* m_pKeyFrame = nullptr;
};

class CKeyFrameBehavior : public TBehavior<CKeyFrameBehaviorInit, CKeyFrameBehaviorActivate, CKeyFrameBehaviorData> {
    ANIM_DECLARE_TYPE()
public:
    CKeyFrameBehavior();

protected:
    CKeyFrameBehaviorData* TypedActivate(CActor* actor, CPipeline* pipeline, CKeyFrameBehaviorActivate& activation,
                                         CKeyFrameBehaviorData* data) override;
    void TypedDeactivate(CActor* actor, CPipeline* pipeline, CKeyFrameBehaviorData& data) override;

private:
    CBlockCell* m_pKeyFrameCell;
};

// Binary: the six ints (24).
class CFallBehaviorInit : public TParamRecord<CFallBehaviorInit, IBehaviorInit> {
    ANIM_DECLARE_TYPE()
public:
    void VisitFields(IFieldVisitor& visitor) override;
    int32_t m_iPhysicBlockId = 5;
    int32_t m_iTrajectoryBlockId = 4;
    int32_t m_iSequenceFallB = 36;
    int32_t m_iSequenceFallF = 35;
    int32_t m_iSequenceFToB = 51;
    int32_t m_iSequenceStandUp = 61;
};

class CFallBehaviorData : public IBehaviorData {
    ANIM_DECLARE_TYPE()
public:
    CBlock* m_pTrajectory = nullptr;
    CBlock* m_pPhysic = nullptr;
    CBlock* m_pKeyFrame = nullptr;
    bool m_bKeyFrameOnly = true;
    float m_fElapsed = 0.0f;
    float m_fTotalDuration = 6.0f;
    float m_fGetUpStart = 0.0f;
    ICallbackInterface* m_pEndCallback = nullptr;
    bool m_bGetUpPending = false;
};

class CFallBehavior : public TBehavior<CFallBehaviorInit, CFallBehaviorActivate, CFallBehaviorData> {
    ANIM_DECLARE_TYPE()
public:
    CFallBehavior();

protected:
    CFallBehaviorData* TypedActivate(CActor* actor, CPipeline* pipeline, CFallBehaviorActivate& activation,
                                     CFallBehaviorData* data) override;
    void TypedDeactivate(CActor* actor, CPipeline* pipeline, CFallBehaviorData& data) override;
    void TypedUpdate(CActor* actor, CFallBehaviorData& data, float dt) override;

private:
    CBlockCell* m_pKeyFrameCell;
};

class CBehaviorLibrary;
// Registers the behaviour classes that exist ("CKeyFrameBehavior",
// "CFallBehavior") with a library.
void RegisterKeyFrameBehaviorClasses(CBehaviorLibrary& library);

} // namespace Anim
