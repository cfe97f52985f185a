#pragma once
// Anim::CKeyFrameController: the "KeyFrame" block, which plays the
// character's key-framed sequences through its 3D actor manager. Per actor
// it keeps a clock in the target sequence, a speed, the loop and end-report
// state and a cross-fade from the pose the actor had when the transition
// began; every frame it makes the actor manager sample the target sequence
// at the clock and copies the sampled skeleton into the block's pose.
//
// The end callback of the activation record is queued on the actor when the
// clock passes the sequence's end: once for a sequence that does not loop
// (the clock then runs on past the end), once per lap for a looping one.

#include <cfloat>
#include <cstdint>
#include <memory>

#include "anim/Controller.h"
#include "anim/ControllerInit.h"
#include "anim/Pose.h"
#include "engine3d/animation/PrActorManager.h"

class PrMultiTargetTransformController;
class PrNode;

namespace Anim {

class CActorManagerEventRelay;

// The object that receives an actor manager's animation events through the
// key-frame data's relay (optional; handed over in the controller context).
// The first operation is never called by the relay.
class IActorEventTarget {
public:
    virtual ~IActorEventTarget() = default;
    virtual void OnEvent() {}
    virtual void OnActivated(PrActorManager* manager, uint32_t id, float currentTime, float eventTime) = 0;
    virtual void OnDeactivated(PrActorManager* manager, uint32_t id, float currentTime, float eventTime) = 0;
    virtual void OnEndOfSequence(PrActorManager* manager, uint32_t id, float currentTime, float eventTime) = 0;
    virtual void OnTextKey(PrActorManager* manager, uint32_t id, const std::string& key, float currentTime,
                           float eventTime) = 0;
    // The relay that feeds this target (cleared when the relay goes).
    CActorManagerEventRelay* m_pRelay = nullptr;
};

// Forwards the actor manager's events to the event target, unchanged.
class CActorManagerEventRelay : public PrActorManager::EventHandler {
public:
    explicit CActorManagerEventRelay(IActorEventTarget* target);
    ~CActorManagerEventRelay() override;
    void OnActivated(PrActorManager* manager, uint32_t id, float currentTime, float eventTime) override;
    void OnDeactivated(PrActorManager* manager, uint32_t id, float currentTime, float eventTime) override;
    void OnTextKey(PrActorManager* manager, uint32_t id, const std::string& key, float currentTime,
                   float eventTime) override;
    void OnEndOfSequence(PrActorManager* manager, uint32_t id, float currentTime, float eventTime) override;
    IActorEventTarget* GetTarget() const { return m_pTarget; }

private:
    IActorEventTarget* m_pTarget;
};

class CKeyFrameControllerData : public IControllerData {
    ANIM_DECLARE_TYPE()
public:
    CKeyFrameControllerData();
    ~CKeyFrameControllerData() override;
    CKeyFrameControllerData(const CKeyFrameControllerData&) = delete;
    CKeyFrameControllerData& operator=(const CKeyFrameControllerData&) = delete;

    float m_fTime = 0.0f;
    float m_fTransitionLength = 0.0f;
    float m_fTransitionElapsed = 0.0f;
    float m_fSpeed = 1.0f;
    float m_fSequenceLength = FLT_MAX;
    bool m_bLooping = false;
    bool m_bEndReported = false;
    uint32_t m_uTargetSequence = 0;
    uint32_t m_uTransitionActive = 0;
    PrPointer<PrActorManager> m_spActorManager;
    std::unique_ptr<CActorManagerEventRelay> m_pRelay;
    PrMultiTargetTransformController* m_pTransformController = nullptr;
    PrNode* m_pRootNode = nullptr;
    ICallbackInterface* m_pEndCallback = nullptr;
    std::unique_ptr<CPose> m_pStartPose;
};

// Target sequence 4, time 4, transition elapsed 4, transition length 4,
// transition active 1: 17 bytes.
class CKeyFrameControllerRecordData : public TRecordData<CKeyFrameControllerRecordData> {
    ANIM_DECLARE_TYPE()
public:
    void VisitFields(IFieldVisitor& visitor) override;
    int32_t m_iTargetSequence = 0;
    float m_fTime = 0.0f;
    float m_fTransitionElapsed = 0.0f;
    float m_fTransitionLength = 0.0f;
    uint8_t m_uTransitionActive = 0;
};

class CKeyFrameController
    : public TController<CKeyFrameControllerInit, CKeyFrameControllerData, CKeyFrameControllerRecordData> {
    ANIM_DECLARE_TYPE()
public:
    // The duration in seconds of a sequence of the actor manager bound to a
    // key-frame data record; 0 for any other record or an unknown sequence.
    static float SequenceLength(const IControllerData* data, uint32_t sequenceId);
    // Whether the bound actor manager plays the target sequence (as its
    // current or next sequence); false without an actor manager.
    static bool IsTargetPlaying(const IControllerData* data);

    // Marks (or unmarks) the time controllers of the data's root node, which
    // brackets every call into the actor manager.
    static void MarkRootControllers(PrNode* root, bool mark);

protected:
    void TypedUpdate(CActor* actor, CKeyFrameControllerData& data, float dt) override;
    void TypedCompute(CActor* actor, CKeyFrameControllerData& data, CBlock* block) override;
    bool TypedActivate(CActor* actor, CKeyFrameControllerData& data, CKeyFrameControllerInit& init) override;
    void TypedDeactivate(CActor* actor, CKeyFrameControllerData& data) override;
    CKeyFrameControllerRecordData* TypedRecord(CActor* actor, CKeyFrameControllerData& data) override;
    void TypedRestore(CActor* actor, CKeyFrameControllerData& data, CKeyFrameControllerRecordData* a,
                      CKeyFrameControllerRecordData* b, float t) override;
    void InitData(CActor* actor, CKeyFrameControllerData& data, const CControllerContext* context) override;
    void TypedDestroyData(CActor* actor, CKeyFrameControllerData& data) override;
};

} // namespace Anim
