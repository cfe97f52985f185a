#include "anim/KeyFrameController.h"

#include "anim/Actor.h"
#include "anim/Pipeline.h"
#include "anim/Skeleton.h"
#include "engine3d/animation/PrBlendInterpolator.h"
#include "engine3d/animation/PrControllerSequence.h"
#include "engine3d/animation/PrInterpController.h"
#include "engine3d/main/PrNode.h"

namespace Anim {

ANIM_DEFINE_TYPE(CKeyFrameController, "CKeyFrameController")
ANIM_DEFINE_TYPE(CKeyFrameControllerData, "CKeyFrameControllerData")
ANIM_DEFINE_TYPE(CKeyFrameControllerRecordData, "CKeyFrameControllerRecordData")

namespace {

constexpr uint32_t kKeyFrameNoSequence = PrActorManager::NO_SEQUENCE;

// Depth first: a node's own time controllers, then its children.
bool FindKeyFrameTransformController(PrAVObject* object, PrNode*& node, PrMultiTargetTransformController*& found) {
    if (object == nullptr) return false;
    for (PrTimeController* c = object->GetControllers(); c != nullptr; c = c->GetNext()) {
        if (auto* multi = PrObject::CastTo<PrMultiTargetTransformController>(c)) {
            node = PrObject::CastTo<PrNode>(object);
            found = multi;
            return node != nullptr;
        }
    }
    if (PrNode* scene = PrObject::CastTo<PrNode>(object)) {
        for (uint32_t i = 0; i < scene->GetArrayCount(); ++i) {
            if (FindKeyFrameTransformController(scene->GetAt(i), node, found)) return true;
        }
    }
    return false;
}

void UpdateRootTimeControllers(PrNode* root, float time) {
    if (root == nullptr) return;
    for (PrTimeController* c = root->GetControllers(); c != nullptr; c = c->GetNext()) c->Update(time);
}

} // namespace

// ------------------------------------------------------------------ relay

CActorManagerEventRelay::CActorManagerEventRelay(IActorEventTarget* target) : m_pTarget(target) {
    if (m_pTarget != nullptr) m_pTarget->m_pRelay = this;
}

CActorManagerEventRelay::~CActorManagerEventRelay() {
    if (m_pTarget != nullptr && m_pTarget->m_pRelay == this) m_pTarget->m_pRelay = nullptr;
}

void CActorManagerEventRelay::OnActivated(PrActorManager* manager, uint32_t id, float currentTime, float eventTime) {
    if (m_pTarget != nullptr) m_pTarget->OnActivated(manager, id, currentTime, eventTime);
}

void CActorManagerEventRelay::OnDeactivated(PrActorManager* manager, uint32_t id, float currentTime, float eventTime) {
    if (m_pTarget != nullptr) m_pTarget->OnDeactivated(manager, id, currentTime, eventTime);
}

void CActorManagerEventRelay::OnTextKey(PrActorManager* manager, uint32_t id, const std::string& key,
                                        float currentTime, float eventTime) {
    if (m_pTarget != nullptr) m_pTarget->OnTextKey(manager, id, key, currentTime, eventTime);
}

void CActorManagerEventRelay::OnEndOfSequence(PrActorManager* manager, uint32_t id, float currentTime,
                                              float eventTime) {
    if (m_pTarget != nullptr) m_pTarget->OnEndOfSequence(manager, id, currentTime, eventTime);
}

// ------------------------------------------------------------------ records

CKeyFrameControllerData::CKeyFrameControllerData() = default;
CKeyFrameControllerData::~CKeyFrameControllerData() = default;

void CKeyFrameControllerRecordData::VisitFields(IFieldVisitor& visitor) {
    visitor.Int("TargetSequence", m_iTargetSequence);
    visitor.Float("Time", m_fTime);
    visitor.Float("TransitionElapsed", m_fTransitionElapsed);
    visitor.Float("TransitionLength", m_fTransitionLength);
    visitor.Byte("TransitionActive", m_uTransitionActive);
}

// ------------------------------------------------------------------ controller

void CKeyFrameController::MarkRootControllers(PrNode* root, bool mark) {
    if (root == nullptr) return;
    for (PrTimeController* c = root->GetControllers(); c != nullptr; c = c->GetNext()) {
        uint16_t bits = 0x8;
        if (c->IsExactKindOf(&PrTransformController::ms_RTTI)) bits |= 0x20;
        if (mark) {
            c->SetFlags(static_cast<uint16_t>(c->GetFlags() | bits));
            c->ForceNextUpdate();
        } else {
            c->SetFlags(static_cast<uint16_t>(c->GetFlags() & ~bits));
        }
    }
}

float CKeyFrameController::SequenceLength(const IControllerData* data, uint32_t sequenceId) {
    const auto* typed = CheckedCast<CKeyFrameControllerData>(data);
    if (typed == nullptr || !typed->m_spActorManager) return 0.0f;
    PrControllerSequence* sequence = typed->m_spActorManager->GetSequence(sequenceId);
    if (sequence == nullptr || sequence->GetFrequency() == 0.0f) return 0.0f;
    return (sequence->GetEndKeyTime() - sequence->GetBeginKeyTime()) / sequence->GetFrequency();
}

bool CKeyFrameController::IsTargetPlaying(const IControllerData* data) {
    const auto* typed = CheckedCast<CKeyFrameControllerData>(data);
    if (typed == nullptr || !typed->m_spActorManager) return false;
    const PrActorManager* manager = typed->m_spActorManager;
    return typed->m_uTargetSequence == manager->GetCurrentID() || typed->m_uTargetSequence == manager->GetNextID();
}

void CKeyFrameController::InitData(CActor* actor, CKeyFrameControllerData& data, const CControllerContext* context) {
    PrActorManager* manager = context != nullptr ? context->m_pActorManager : nullptr;
    if (manager != nullptr) {
        auto* target = static_cast<IActorEventTarget*>(context->m_pEventTarget);
        data.m_pRelay = std::make_unique<CActorManagerEventRelay>(target);
        data.m_spActorManager = manager;
        manager->SetEventHandler(data.m_pRelay.get());
        FindKeyFrameTransformController(manager->GetModelRoot(), data.m_pRootNode, data.m_pTransformController);
        MarkRootControllers(data.m_pRootNode, true);
        if (manager->GetTargetID() != 0 && manager->GetSequence(0) != nullptr) manager->SetTargetSequence(0);
        manager->Update(0.0f);
        if (PrAVObject* root = manager->GetModelRoot()) root->Update(0.0f, true);
        MarkRootControllers(data.m_pRootNode, false);
    }
    data.m_pStartPose = std::make_unique<CPose>();
    if (actor != nullptr) data.m_pStartPose->Resize(actor->m_kPose.BoneCount());
}

void CKeyFrameController::TypedDestroyData(CActor*, CKeyFrameControllerData& data) {
    MarkRootControllers(data.m_pRootNode, true);
    if (data.m_spActorManager) {
        data.m_spActorManager->SetEventHandler(nullptr);
        data.m_spActorManager = nullptr;
    }
    data.m_pRelay.reset();
    data.m_pStartPose.reset();
}

bool CKeyFrameController::TypedActivate(CActor* actor, CKeyFrameControllerData& data, CKeyFrameControllerInit& init) {
    PrActorManager* manager = data.m_spActorManager;
    if (manager == nullptr) return false;
    if (init.m_bSetAnim) {
        data.m_fTime = init.m_fTimeOffset;
        data.m_uTargetSequence = static_cast<uint32_t>(init.m_iTargetID);
        if (actor != nullptr) actor->m_fTime = data.m_fTime;
        MarkRootControllers(data.m_pRootNode, true);
        manager->Reset();
        manager->Update(0.0f);
        UpdateRootTimeControllers(data.m_pRootNode, 0.0f);
        manager->SetTargetSequence(data.m_uTargetSequence);
        MarkRootControllers(data.m_pRootNode, false);
        data.m_pEndCallback = init.m_pEndCallback;
        data.m_bLooping = false;
        if (PrControllerSequence* sequence = manager->GetSequence(data.m_uTargetSequence)) {
            data.m_fSequenceLength = sequence->GetEndKeyTime();
            data.m_bLooping = sequence->GetCycleType() == PrControllerSequence::CYCLE_LOOP || init.m_bForceLoop;
        }
        data.m_bEndReported = false;
    }
    if (init.m_fTransitionTime > 0.0f) {
        data.m_uTransitionActive = 1;
        data.m_fTransitionLength = init.m_fTransitionTime;
        data.m_fTransitionElapsed = 0.0f;
        if (actor != nullptr && data.m_pStartPose) *data.m_pStartPose = actor->m_kPose;
    }
    data.m_fSpeed = init.m_fSpeed;
    return true;
}

void CKeyFrameController::TypedDeactivate(CActor*, CKeyFrameControllerData& data) {
    if (data.m_spActorManager) data.m_spActorManager->Reset();
}

void CKeyFrameController::TypedUpdate(CActor* actor, CKeyFrameControllerData& data, float dt) {
    const float step = data.m_fSpeed * dt;
    data.m_fTime += step;
    data.m_fTransitionElapsed += step;
    // The actor's animation time follows the clock (after a lap's wrap).
    const bool atEnd = data.m_fTime >= data.m_fSequenceLength;
    if (atEnd && data.m_bLooping) data.m_fTime -= data.m_fSequenceLength;
    if (actor != nullptr) actor->m_fTime = data.m_fTime;
    if (!atEnd) return;
    if (data.m_bEndReported && !data.m_bLooping) return;
    if (data.m_pEndCallback != nullptr) {
        if (actor != nullptr) actor->m_kPendingCallbacks.push_back(data.m_pEndCallback);
        data.m_bEndReported = true;
    }
}

void CKeyFrameController::TypedCompute(CActor* actor, CKeyFrameControllerData& data, CBlock* block) {
    PrActorManager* manager = data.m_spActorManager;
    if (manager != nullptr) {
        const float time = data.m_fTime;
        MarkRootControllers(data.m_pRootNode, true);
        manager->Reset();
        const uint32_t target = data.m_uTargetSequence;
        if (manager->GetTargetID() != target &&
            (target == kKeyFrameNoSequence || manager->GetSequence(target) != nullptr)) {
            manager->SetTargetSequence(target);
        }
        if (data.m_pTransformController != nullptr) {
            for (uint16_t i = 0; i < data.m_pTransformController->GetInterpolatorCount(); ++i) {
                auto* blend = PrObject::CastTo<PrBlendInterpolator>(data.m_pTransformController->GetInterpolator(i));
                if (blend == nullptr || blend->GetArraySize() == 0) continue;
                if (blend->GetSingleIndex() == 0) {
                    blend->SetSingleTime(time);
                } else {
                    blend->SetTime(0, time);
                }
            }
        }
        manager->Update(time);
        if (PrControllerSequence* sequence = manager->GetSequence(target)) sequence->SetOffset(0.0f);
        UpdateRootTimeControllers(data.m_pRootNode, time);
        MarkRootControllers(data.m_pRootNode, false);
    }

    float weight = 1.0f;
    if (data.m_uTransitionActive != 0) {
        weight = data.m_fTransitionLength > 0.0f ? data.m_fTransitionElapsed / data.m_fTransitionLength : 1.0f;
        if (weight >= 1.0f) data.m_uTransitionActive = 0;
    }
    CPose* output = block != nullptr ? block->GetInput(0) : nullptr;
    if (actor == nullptr || output == nullptr) return;
    actor->m_kSkeleton.Refresh(*output, false);
    if (data.m_uTransitionActive == 0 || !data.m_pStartPose) return;
    CPose& start = *data.m_pStartPose;
    const uint32_t count = std::min(start.BoneCount(), output->BoneCount());
    for (uint32_t i = 0; i < count; ++i) {
        CSkeletonNode* node = actor->m_kSkeleton.NodeByIndex(static_cast<int32_t>(i));
        PrAVObject* scene = node != nullptr ? node->GetSceneNode() : nullptr;
        if (scene == nullptr || (scene->GetFlags() & 0x2u) == 0) continue;
        start.BlendBone(i, *output, weight);
        output->SetLocalTranslation(i, start.GetEntry(i).m_kLocalTranslate);
        output->SetLocalRotation(i, start.GetEntry(i).m_kLocalRotate);
    }
}

CKeyFrameControllerRecordData* CKeyFrameController::TypedRecord(CActor*, CKeyFrameControllerData& data) {
    if (!data.m_spActorManager) return nullptr;
    CKeyFrameControllerRecordData* record = CKeyFrameControllerRecordData::Create();
    if (record == nullptr) return nullptr;
    record->m_iTargetSequence = static_cast<int32_t>(data.m_uTargetSequence);
    record->m_fTime = data.m_fTime;
    record->m_fTransitionElapsed = data.m_fTransitionElapsed;
    record->m_fTransitionLength = data.m_fTransitionLength;
    record->m_uTransitionActive = static_cast<uint8_t>(data.m_uTransitionActive & 0xFFu);
    return record;
}

void CKeyFrameController::TypedRestore(CActor* actor, CKeyFrameControllerData& data,
                                       CKeyFrameControllerRecordData* a, CKeyFrameControllerRecordData* b, float t) {
    if (a == nullptr || b == nullptr) {
        const CKeyFrameControllerRecordData* only = a != nullptr ? a : b;
        if (only == nullptr) return;
        data.m_uTargetSequence = static_cast<uint32_t>(only->m_iTargetSequence);
        data.m_fTime = only->m_fTime;
        data.m_uTransitionActive = 0;
        data.m_fTransitionElapsed = 0.0f;
        data.m_fTransitionLength = 0.0f;
        return;
    }
    if (static_cast<uint32_t>(b->m_iTargetSequence) != data.m_uTargetSequence) {
        data.m_uTargetSequence = static_cast<uint32_t>(b->m_iTargetSequence);
        data.m_uTransitionActive = b->m_uTransitionActive;
        data.m_fTime = b->m_fTime;
        data.m_fTransitionElapsed = b->m_fTransitionElapsed;
        data.m_fTransitionLength = b->m_fTransitionLength;
    } else if (a->m_fTime < b->m_fTime) {
        data.m_fTime = b->m_fTime * t + a->m_fTime * (1.0f - t);
        data.m_fTransitionElapsed = b->m_fTransitionElapsed * t + a->m_fTransitionElapsed * (1.0f - t);
        data.m_fTransitionLength = b->m_fTransitionLength * t + a->m_fTransitionLength * (1.0f - t);
        data.m_uTransitionActive = a->m_uTransitionActive;
    } else {
        data.m_fTime = b->m_fTime;
        data.m_fTransitionElapsed = b->m_fTransitionElapsed;
        data.m_fTransitionLength = b->m_fTransitionLength;
        data.m_uTransitionActive = b->m_uTransitionActive;
    }
    if (a->m_uTransitionActive == 0 && b->m_uTransitionActive == 1 && actor != nullptr && data.m_pStartPose) {
        *data.m_pStartPose = actor->m_kPose;
    }
}

} // namespace Anim
