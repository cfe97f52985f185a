#pragma once
// Anim::CActor: one animated actor of the manager core. Its pose is what the
// pipeline evaluates into; its pipeline state and behaviour state belong to
// the pipeline and behaviour libraries; the remaining fields are the core's.

#include <cstdint>
#include <string>
#include <vector>

#include "anim/Behavior.h"
#include "anim/Controller.h"
#include "anim/Pipeline.h"
#include "anim/Pose.h"
#include "anim/Skeleton.h"

class PrActorManager;

namespace Anim {

class ICallbackInterface;

class CActor {
public:
    CActor() = default;
    CActor(const CActor&) = delete;
    CActor& operator=(const CActor&) = delete;
    virtual ~CActor() = default;

    std::string m_strName;
    PrActorManager* m_pActorManager = nullptr;
    std::string m_strMotionFile;
    std::string m_strPipeline;

    // The current pose (what the pipeline leaves each frame).
    CPose m_kPose;
    // The bones, bound to the model's scene nodes.
    CSkeleton m_kSkeleton;
    // A public actor (its asset id names "Public") also publishes world
    // transforms.
    bool m_bPublic = false;
    // The current pipeline (owned by the pipeline library) and this actor's
    // state of it.
    CPipeline* m_pPipeline = nullptr;
    CPipelineState m_kPipelineState;
    // What the controllers receive when their data records are made.
    CControllerContext m_kContext;
    // Free and exclusive behaviours.
    CActorBehaviors m_kBehaviors;
    // Animation events waiting to be fired (not owned).
    std::vector<ICallbackInterface*> m_kPendingCallbacks;

    // The exclusive behaviour started last and not stopped (empty: none).
    std::string m_strBehavior;
    // The sequence of the last key-frame start (-1: none).
    int32_t m_iSequence = -1;
    // The core's total time at the last start.
    float m_fStartTime = 0.0f;
    // The animation time in seconds.
    float m_fTime = 0.0f;
    float m_fSpeed = 1.0f;
    // Behaviours started and stopped, in order (what the actor was asked).
    uint32_t m_uStartCount = 0;
    uint32_t m_uStopCount = 0;
};

} // namespace Anim
