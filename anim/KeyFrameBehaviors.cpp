#include "anim/KeyFrameBehaviors.h"

#include "anim/Actor.h"
#include "anim/ControllerInit.h"
#include "anim/KeyFrameController.h"
#include "anim/Pipeline.h"

namespace Anim {

ANIM_DEFINE_TYPE(CKeyFrameBehaviorInit, "CKeyFrameBehaviorInit")
ANIM_DEFINE_TYPE(CKeyFrameBehaviorData, "CKeyFrameBehaviorData")
ANIM_DEFINE_TYPE(CKeyFrameBehavior, "CKeyFrameBehavior")
ANIM_DEFINE_TYPE(CFallBehaviorInit, "CFallBehaviorInit")
ANIM_DEFINE_TYPE(CFallBehaviorData, "CFallBehaviorData")
ANIM_DEFINE_TYPE(CFallBehavior, "CFallBehavior")

namespace {

// Starts a sequence on a key-frame block (the record goes to the block).
void StartFallSequence(CActor* actor, CBlock* block, int32_t sequence) {
    if (block == nullptr) return;
    block->Activate(actor, MakeKeyFrameInit(sequence, 1.0f, true, 0.25f, nullptr, 0.0f), true);
}

} // namespace

// ------------------------------------------------------------------ key frame

void CKeyFrameBehaviorInit::VisitFields(IFieldVisitor& visitor) { visitor.Int("KeyFrameBlockId", m_iKeyFrameBlockId); }

CKeyFrameBehavior::CKeyFrameBehavior() : m_pKeyFrameCell(m_kBlockRefs.Add("KF", &CKeyFrameController::ms_kType)) {}

CKeyFrameBehaviorData* CKeyFrameBehavior::TypedActivate(CActor* actor, CPipeline* pipeline,
                                                        CKeyFrameBehaviorActivate& activation,
                                                        CKeyFrameBehaviorData* data) {
    if (data == nullptr) {
        data = new CKeyFrameBehaviorData;
        m_kBlockRefs.Resolve(pipeline);
        data->m_pKeyFrame = m_pKeyFrameCell->m_pBlock;
    }
    if (data->m_pKeyFrame != nullptr) {
        data->m_pKeyFrame->Activate(actor,
                                    MakeKeyFrameInit(activation.m_iTargetID, activation.m_fSpeed,
                                                     activation.m_bSetAnim, activation.m_fTransitionTime,
                                                     activation.m_pEndCallback, activation.m_fTimeOffset),
                                    true);
    }
    return data;
}

void CKeyFrameBehavior::TypedDeactivate(CActor* actor, CPipeline*, CKeyFrameBehaviorData& data) {
    if (data.m_pKeyFrame != nullptr) data.m_pKeyFrame->Deactivate(actor);
}

// ------------------------------------------------------------------ fall

void CFallBehaviorInit::VisitFields(IFieldVisitor& visitor) {
    visitor.Int("PhysicBlockId", m_iPhysicBlockId);
    visitor.Int("TrajectoryBlockId", m_iTrajectoryBlockId);
    visitor.Int("SequenceId_FallB", m_iSequenceFallB);
    visitor.Int("SequenceId_FallF", m_iSequenceFallF);
    visitor.Int("SequenceId_FToB", m_iSequenceFToB);
    visitor.Int("SequenceId_StandUp", m_iSequenceStandUp);
}

// The physics and trajectory blocks have no controller class yet: their
// references cannot resolve, so the fall is key-framed.
CFallBehavior::CFallBehavior() : m_pKeyFrameCell(m_kBlockRefs.Add("KF", &CKeyFrameController::ms_kType)) {}

CFallBehaviorData* CFallBehavior::TypedActivate(CActor* actor, CPipeline* pipeline, CFallBehaviorActivate& activation,
                                                CFallBehaviorData* data) {
    if (data == nullptr) {
        data = new CFallBehaviorData;
        m_kBlockRefs.Resolve(pipeline);
        data->m_pKeyFrame = m_pKeyFrameCell->m_pBlock;
    }
    if (data->m_pKeyFrame == nullptr) return data;
    data->m_fTotalDuration = activation.m_fTotalDuration;
    data->m_pEndCallback = nullptr;
    data->m_bKeyFrameOnly = data->m_pPhysic == nullptr || data->m_pTrajectory == nullptr;
    data->m_bGetUpPending = false;
    const IControllerData* keyFrameData = data->m_pKeyFrame->GetData(actor);
    if (CheckedCast(data->m_pKeyFrame->GetController(), &CKeyFrameController::ms_kType) != nullptr &&
        CheckedCast<CKeyFrameControllerData>(keyFrameData) != nullptr) {
        const float getUp = CKeyFrameController::SequenceLength(
            keyFrameData, static_cast<uint32_t>(GetTypedInit()->m_iSequenceFToB));
        data->m_fGetUpStart = data->m_fTotalDuration - getUp;
        data->m_bGetUpPending = true;
    }
    if (data->m_bKeyFrameOnly) StartFallSequence(actor, data->m_pKeyFrame, activation.m_iFallSequenceId);
    data->m_fElapsed = 0.0f;
    return data;
}

void CFallBehavior::TypedDeactivate(CActor* actor, CPipeline*, CFallBehaviorData& data) {
    for (CBlock* block : {data.m_pPhysic, data.m_pTrajectory, data.m_pKeyFrame}) {
        if (block != nullptr) block->Deactivate(actor);
    }
}

void CFallBehavior::TypedUpdate(CActor* actor, CFallBehaviorData& data, float dt) {
    if (data.m_fElapsed > data.m_fTotalDuration) return;
    data.m_fElapsed += dt;
    if (data.m_bKeyFrameOnly && data.m_bGetUpPending && data.m_fElapsed > data.m_fGetUpStart) {
        StartFallSequence(actor, data.m_pKeyFrame, GetTypedInit()->m_iSequenceFToB);
        data.m_bGetUpPending = false;
    }
    if (data.m_fElapsed > data.m_fTotalDuration) {
        if (data.m_pKeyFrame != nullptr) data.m_pKeyFrame->Deactivate(actor);
        if (data.m_pEndCallback != nullptr && actor != nullptr) actor->m_kPendingCallbacks.push_back(data.m_pEndCallback);
    }
}

void RegisterKeyFrameBehaviorClasses(CBehaviorLibrary& library) {
    library.RegisterClass("CKeyFrameBehavior", [] { return std::make_unique<CKeyFrameBehavior>(); });
    library.RegisterClass("CFallBehavior", [] { return std::make_unique<CFallBehavior>(); });
}

} // namespace Anim
