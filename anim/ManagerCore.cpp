#include "anim/ManagerCore.h"

#include <algorithm>

#include "anim/Activate.h"
#include "anim/Commands.h"
#include "anim/Controller.h"
#include "anim/ControllerInit.h"
#include "anim/DiagnosticChannel.h"
#include "anim/Interfaces.h"
#include "anim/KeyFrameBehaviors.h"
#include "anim/KeyFrameController.h"
#include "anim/RecordStream.h"
#include "engine3d/animation/PrActorManager.h"
#include "engine3d/main/PrNode.h"

namespace Anim {

namespace {

// The key-frame controller in the process-wide factory (registered on first
// use when nobody did).
void EnsureKeyFrameController() {
    CControllerFactory& factory = CControllerFactory::Get();
    if (factory.Find("KeyFrame") == nullptr) factory.Register("KeyFrame", std::make_unique<CKeyFrameController>());
}

// The data record of block 0 of the actor's pipeline, or null.
IControllerData* FirstBlockData(const CActor* actor) {
    if (actor == nullptr || actor->m_pPipeline == nullptr || actor->m_pPipeline->GetBlockCount() == 0) return nullptr;
    return actor->m_pPipeline->GetBlock(0)->GetData(actor);
}

// The model root's time controllers marked around an update at time 0.
void SettleActorModel(PrActorManager* manager) {
    if (manager == nullptr) return;
    PrAVObject* start = FindMultiTargetNode(manager->GetModelRoot());
    PrNode* root = PrObject::CastTo<PrNode>(start);
    CKeyFrameController::MarkRootControllers(root, true);
    manager->Update(0.0f);
    if (PrAVObject* model = manager->GetModelRoot()) model->Update(0.0f, true);
    CKeyFrameController::MarkRootControllers(root, false);
}

} // namespace

CManagerCore::CManagerCore() = default;

CManagerCore::~CManagerCore() {
    Stop();
    Release();
}

// ------------------------------------------------------------------ life

bool CManagerCore::Init(const CManagerParams& params) {
    m_fTotalTime = 0.0f;
    m_kParams = params;
    m_kParams.m_kActors.clear();
    m_bThreaded = params.m_bThreaded;
    m_bPhysicsThreaded = params.m_bPhysicsThreaded;

    EnsureKeyFrameController();
    CControllerFactory& factory = CControllerFactory::Get();
    if (params.m_strPipelinesFile.empty()) {
        m_kPipelines.AddDefault(factory);
    } else {
        m_kPipelines.LoadFile(params.m_strPipelinesFile, factory);
    }
    RegisterKeyFrameBehaviorClasses(m_kBehaviors);
    if (params.m_strBehaviorsFile.empty()) {
        m_kBehaviors.CreateDefault();
    } else {
        m_kBehaviors.LoadFile(params.m_strBehaviorsFile);
    }

    {
        std::lock_guard<std::recursive_mutex> update(m_kUpdateLock);
        std::vector<CActor*> old;
        for (auto& actor : m_kActors) {
            if (actor) old.push_back(actor.get());
        }
        for (CActor* actor : old) ReleaseActorNow(actor);
        m_kActors.clear();
        m_kRecordedActors.clear();
    }
    bool ok = true;
    for (CActorDescriptor descriptor : params.m_kActors) {
        if (params.m_pProgressListener != nullptr) params.m_pProgressListener->OnProgress();
        if (!CreateActor(descriptor)) ok = false;
    }
    if (m_bThreaded) SetPeriod(params.m_fPeriod);
    m_pRecording = std::make_unique<CMemoryStream>(kRecordingStreamSize, true);
    return ok;
}

bool CManagerCore::IsSlotFree(const CActorDescriptor& descriptor) const {
    if (descriptor.m_iId <= 0) return true;
    // An occupied slot is refused (its actor would be lost), and so is an
    // id that would grow the table without end.
    return descriptor.m_iId < kMaxActors && GetActor(descriptor.m_iId) == nullptr;
}

bool CManagerCore::CreateActor(CActorDescriptor& descriptor) {
    if (!IsSlotFree(descriptor)) return false;
    const std::string& assetId = !descriptor.m_strAssetId.empty() ? descriptor.m_strAssetId : descriptor.m_strMotionFile;
    std::unique_ptr<CActor> actor;
    if (!assetId.empty()) actor = m_kRagdolls.LoadDescription(assetId);
    if (!actor) {
        actor = std::make_unique<CActor>();
        if (descriptor.m_pActorManager != nullptr) {
            actor->m_kSkeleton.BuildFromModel(descriptor.m_pActorManager->GetModelRoot());
        } else {
            actor->m_kSkeleton.BuildSingle();
        }
        actor->m_kSkeleton.SetRoot(actor->m_kSkeleton.NodeByIndex(0), actor->m_kPose);
    }
    if (actor->m_strName.empty()) actor->m_strName = descriptor.m_strName;
    actor->m_bPublic = assetId.find("Public") != std::string::npos;
    actor->m_strMotionFile = descriptor.m_strMotionFile;
    actor->m_strPipeline = descriptor.m_strPipeline;
    PrActorManager* manager =
        descriptor.m_pSecondActorManager != nullptr ? descriptor.m_pSecondActorManager : descriptor.m_pActorManager;
    actor->m_pActorManager = manager;
    actor->m_kContext.m_pActorManager = manager;
    actor->m_kContext.m_pEventTarget = descriptor.m_pEventTarget;
    actor->m_kSkeleton.BindSceneNodes(manager);
    SettleActorModel(descriptor.m_pActorManager);
    m_kPipelines.SetActorPipeline(descriptor.m_strPipeline, actor.get());
    return PlaceActor(std::move(actor), descriptor);
}

bool CManagerCore::PlaceActor(std::unique_ptr<CActor> actor, CActorDescriptor& descriptor) {
    std::lock_guard<std::recursive_mutex> update(m_kUpdateLock);
    if (!IsSlotFree(descriptor)) {
        ReleaseActorNow(actor.release());
        return false;
    }
    size_t index = m_kActors.size();
    if (descriptor.m_iId > 0) {
        index = static_cast<size_t>(descriptor.m_iId);
    } else {
        for (size_t i = 0; i < m_kActors.size(); ++i) {
            if (!m_kActors[i]) {
                index = i;
                break;
            }
        }
    }
    if (index >= m_kActors.size()) m_kActors.resize(index + 1);
    if (m_kRecordedActors.size() < m_kActors.size()) m_kRecordedActors.resize(m_kActors.size(), false);
    m_kActors[index] = std::move(actor);
    descriptor.m_iId = static_cast<int32_t>(index);
    if (descriptor.m_pId != nullptr) *descriptor.m_pId = descriptor.m_iId;
    return true;
}

void CManagerCore::ReleaseActor(int32_t id) {
    std::lock_guard<std::recursive_mutex> update(m_kUpdateLock);
    if (CActor* actor = GetActor(id)) PostCommand(std::make_unique<CReleaseActorCommand>(this, actor));
    std::lock_guard<std::recursive_mutex> commands(m_kCommandLock);
    ExecuteCommands();
}

void CManagerCore::ReleaseActorNow(CActor* actor) {
    if (actor == nullptr) return;
    std::lock_guard<std::recursive_mutex> table(m_kActorTableLock);
    m_kBehaviors.DeactivateAll(actor, actor->m_pPipeline);
    if (actor->m_pPipeline != nullptr) actor->m_pPipeline->Detach(actor);
    actor->m_pPipeline = nullptr;
    actor->m_kPipelineState = CPipelineState();
    std::unique_ptr<CActor> owned;
    for (auto& slot : m_kActors) {
        if (slot.get() == actor) {
            owned = std::move(slot);
            break;
        }
    }
    // Callbacks of the actor still waiting are dropped with it.
    actor->m_kPendingCallbacks.clear();
    actor->m_kSkeleton.Release();
    if (!owned) delete actor;
}

void CManagerCore::Release() {
    Stop();
    std::lock_guard<std::recursive_mutex> update(m_kUpdateLock);
    {
        std::lock_guard<std::recursive_mutex> commands(m_kCommandLock);
        ExecuteCommands();
    }
    std::vector<CActor*> actors;
    for (auto& actor : m_kActors) {
        if (actor) actors.push_back(actor.get());
    }
    for (CActor* actor : actors) ReleaseActorNow(actor);
    m_kPipelines.ReleaseAll();
    m_kBehaviors.ReleaseAll();
    m_kActors.clear();
    m_kRecordedActors.clear();
    m_kCallbacks.clear();
    m_pRecording.reset();
    m_fTotalTime = 0.0f;
    m_bPaused = false;
    GetDiagnosticChannel().Reset();
}

bool CManagerCore::StartThread() { return m_bThreaded && Start(); }

// ------------------------------------------------------------------ update

bool CManagerCore::Update(float dt) {
    std::lock_guard<std::recursive_mutex> update(m_kUpdateLock);
    m_fTotalTime += dt;
    GetDiagnosticChannel().BeginFrame();
    if (m_pRecording) m_pRecording->SetPosition(0);
    RecordTime();
    {
        std::lock_guard<std::recursive_mutex> commands(m_kCommandLock);
        RecordCommands();
        ExecuteCommands();
    }
    for (auto& owned : m_kActors) {
        CActor* actor = owned.get();
        if (actor == nullptr) continue;
        if (!m_bPaused) {
            actor->m_kSkeleton.Refresh(actor->m_kPose, true);
            m_kBehaviors.Update(actor, dt);
            if (actor->m_pPipeline != nullptr) actor->m_pPipeline->Update(actor, dt);
        }
        if (actor->m_pPipeline != nullptr) actor->m_pPipeline->Evaluate(actor);
    }
    {
        std::lock_guard<std::recursive_mutex> table(m_kActorTableLock);
        for (auto& actor : m_kActors) {
            if (!actor) continue;
            CSkeleton& skeleton = actor->m_kSkeleton;
            if (actor->m_bPublic) skeleton.ModelTransforms(skeleton.GetRoot(), actor->m_kPose);
            skeleton.Publish(skeleton.GetRoot(), actor->m_kPose, actor->m_bPublic);
        }
    }
    {
        std::lock_guard<std::recursive_mutex> callbacks(m_kCallbackLock);
        for (auto& actor : m_kActors) {
            if (!actor) continue;
            m_kCallbacks.insert(m_kCallbacks.end(), actor->m_kPendingCallbacks.begin(),
                                actor->m_kPendingCallbacks.end());
            actor->m_kPendingCallbacks.clear();
        }
    }
    if (!m_bThreaded) FireCallbacks();
    RecordFrame();
    return true;
}

void CManagerCore::FireCallbacks() {
    std::vector<ICallbackInterface*> callbacks;
    {
        std::lock_guard<std::recursive_mutex> lock(m_kCallbackLock);
        callbacks.swap(m_kCallbacks);
    }
    for (ICallbackInterface* callback : callbacks) {
        if (callback != nullptr) callback->Call();
    }
}

// ------------------------------------------------------------------ actors

CActor* CManagerCore::GetActor(int32_t id) const {
    if (id < 0 || static_cast<size_t>(id) >= m_kActors.size()) return nullptr;
    return m_kActors[static_cast<size_t>(id)].get();
}

size_t CManagerCore::GetActorCount() const {
    size_t count = 0;
    for (const auto& actor : m_kActors) count += actor ? 1 : 0;
    return count;
}

int32_t CManagerCore::GetActorId(const CActor* actor) const {
    if (actor == nullptr) return -1;
    for (size_t i = 0; i < m_kActors.size(); ++i) {
        if (m_kActors[i].get() == actor) return static_cast<int32_t>(i);
    }
    return -1;
}

// ------------------------------------------------------------------ commands

void CManagerCore::PostCommand(std::unique_ptr<IManagerCommand> command) {
    if (!command) return;
    if (!m_bThreaded) {
        command->Execute(*this);
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(m_kCommandLock);
    m_kCommands.push_back(std::move(command));
}

void CManagerCore::ExecuteCommands() {
    // A command may post another one (it joins the queue being drained).
    while (!m_kCommands.empty()) {
        std::unique_ptr<IManagerCommand> command = std::move(m_kCommands.front());
        m_kCommands.pop_front();
        command->Execute(*this);
    }
}

void CManagerCore::ActivateBehavior(const std::string& name, int32_t id, IBehaviorActivate* activation) {
    CActor* actor = GetActor(id);
    if (actor == nullptr) {
        if (activation != nullptr) activation->Release();
        return;
    }
    // The request trace: what the actor was asked last.
    if (name != "Mograph") actor->m_strBehavior = name;
    actor->m_fStartTime = m_fTotalTime;
    actor->m_iSequence = -1;
    if (auto* keyFrame = CheckedCast<CKeyFrameBehaviorActivate>(activation)) {
        actor->m_iSequence = keyFrame->m_iTargetID;
        actor->m_fSpeed = keyFrame->m_fSpeed;
    } else if (auto* fall = CheckedCast<CFallBehaviorActivate>(activation)) {
        actor->m_iSequence = fall->m_iFallSequenceId;
    }
    ++actor->m_uStartCount;
    PostCommand(std::make_unique<CBehaviorCommand>(this, id, name, actor, activation, true));
}

void CManagerCore::DeactivateBehavior(const std::string& name, int32_t id) {
    CActor* actor = GetActor(id);
    if (actor == nullptr) return;
    ++actor->m_uStopCount;
    PostCommand(std::make_unique<CBehaviorCommand>(this, id, name, actor, nullptr, false));
}

bool CManagerCore::IsBehaviorActive(const std::string& name, int32_t id) const {
    const CActor* actor = GetActor(id);
    return actor != nullptr && m_kBehaviors.IsActive(name, actor);
}

void CManagerCore::SetActorSpeed(int32_t id, float speed) {
    CActor* actor = GetActor(id);
    if (actor == nullptr) return;
    actor->m_fSpeed = speed;
    if (CheckedCast<CKeyFrameControllerData>(FirstBlockData(actor)) == nullptr) return;
    actor->m_pPipeline->GetBlock(0)->Activate(actor, MakeKeyFrameInit(0, speed, false, 0.25f, nullptr, 0.0f), true);
}

bool CManagerCore::IsActorAtEnd(int32_t id) const {
    const IControllerData* data = FirstBlockData(GetActor(id));
    return CheckedCast<CKeyFrameControllerData>(data) != nullptr && CKeyFrameController::IsTargetPlaying(data);
}

void CManagerCore::BindActorManager(int32_t id, PrActorManager* actorManager) {
    CActor* actor = GetActor(id);
    if (actor == nullptr) return;
    actor->m_pActorManager = actorManager;
    actor->m_kSkeleton.BindSceneNodes(actorManager);
}

// ------------------------------------------------------------------ snapshots

CSnapshot* CManagerCore::TakeSnapshot() const {
    auto* snapshot = new CSnapshot;
    snapshot->m_fTime = m_fTotalTime;
    for (const auto& owned : m_kActors) {
        CActor* actor = owned.get();
        if (actor == nullptr) continue;
        CSnapshotEntry entry;
        entry.m_pActor = actor;
        entry.m_pFrame = actor->m_pPipeline != nullptr ? actor->m_pPipeline->RecordFrame(actor) : nullptr;
        snapshot->m_kEntries.push_back(entry);
    }
    return snapshot;
}

void CManagerCore::ReleaseSnapshot(CSnapshot* snapshot) const {
    if (snapshot == nullptr) return;
    for (CSnapshotEntry& entry : snapshot->m_kEntries) {
        if (entry.m_pFrame == nullptr) continue;
        // A snapshot may outlive its actor: its records still go back.
        CActor* actor = GetActorId(entry.m_pActor) >= 0 ? entry.m_pActor : nullptr;
        if (actor != nullptr && actor->m_pPipeline != nullptr) {
            actor->m_pPipeline->ReleaseFrame(actor, entry.m_pFrame);
        } else {
            for (IControllerRecordData* record : entry.m_pFrame->m_kRecords) {
                if (record != nullptr) record->Release();
            }
            delete entry.m_pFrame;
        }
        entry.m_pFrame = nullptr;
    }
    delete snapshot;
}

void CManagerCore::InterpolateSnapshots(const CSnapshot* a, const CSnapshot* b, float t) {
    m_pLastBlendA = a;
    m_pLastBlendB = b;
    m_fLastBlendFactor = t;
    ++m_uBlendCount;
    if (a == nullptr || b == nullptr) return;
    const size_t count = std::min(a->m_kEntries.size(), b->m_kEntries.size());
    for (size_t i = 0; i < count; ++i) {
        const CSnapshotEntry& entryA = a->m_kEntries[i];
        const CSnapshotEntry& entryB = b->m_kEntries[i];
        if (entryA.m_pActor != entryB.m_pActor) continue;
        CActor* actor = entryA.m_pActor;
        // Only actors still in the table are restored.
        if (GetActorId(actor) < 0 || actor->m_pPipeline == nullptr) continue;
        actor->m_pPipeline->RestoreState(actor, entryA.m_pFrame, entryB.m_pFrame, t);
    }
}

// ------------------------------------------------------------------ recording

void CManagerCore::SelectActorForRecording(int32_t index, bool selected) {
    if (index >= 0 && static_cast<size_t>(index) < m_kRecordedActors.size()) {
        m_kRecordedActors[static_cast<size_t>(index)] = selected;
    }
}

void CManagerCore::UnselectAllActors() { std::fill(m_kRecordedActors.begin(), m_kRecordedActors.end(), false); }

bool CManagerCore::IsActorSelectedForRecording(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < m_kRecordedActors.size() &&
           m_kRecordedActors[static_cast<size_t>(index)];
}

void CManagerCore::RecordTime() {
    if (m_pRecording) Binary::WriteFloat(*m_pRecording, m_fTotalTime);
}

void CManagerCore::RecordCommands() {
    if (!m_pRecording) return;
    CMemoryStream& stream = *m_pRecording;
    if (m_iRecordCountdown == 0) {
        Binary::WriteInt(stream, 0);
        return;
    }
    if (m_iRecordCountdown < -1) return;
    const uint32_t countAt = stream.GetPosition();
    Binary::WriteInt(stream, 0);
    uint32_t count = 0;
    for (const auto& command : m_kCommands) {
        const CActor* actor = command->GetActor();
        if (actor == nullptr || !IsActorSelectedForRecording(GetActorId(actor))) continue;
        command->WriteBinary(stream);
        ++count;
    }
    const uint32_t end = stream.GetPosition();
    stream.SetPosition(countAt);
    Binary::WriteInt(stream, static_cast<int32_t>(count));
    stream.SetPosition(end);
}

void CManagerCore::RecordFrame() {
    if (!m_pRecording) return;
    CMemoryStream& stream = *m_pRecording;
    const uint32_t countAt = stream.GetPosition();
    Binary::WriteInt(stream, 0);
    std::vector<int32_t> selected;
    for (size_t i = 0; i < m_kActors.size(); ++i) {
        if (m_kActors[i] && IsActorSelectedForRecording(static_cast<int32_t>(i))) {
            selected.push_back(static_cast<int32_t>(i));
            Binary::WriteInt(stream, static_cast<int32_t>(i));
        }
    }
    const uint32_t end = stream.GetPosition();
    stream.SetPosition(countAt);
    Binary::WriteInt(stream, static_cast<int32_t>(selected.size()));
    stream.SetPosition(end);
    if (m_iRecordCountdown > 0) {
        --m_iRecordCountdown;
    } else if (m_iRecordCountdown != -1) {
        stream.SetPosition(0);
        return;
    }
    for (int32_t index : selected) {
        CActor* actor = m_kActors[static_cast<size_t>(index)].get();
        actor->m_kSkeleton.WriteRootWorld(stream);
        if (actor->m_pPipeline != nullptr) actor->m_pPipeline->RecordState(actor, stream);
    }
    PushPacket(stream, stream.GetPosition());
    stream.SetPosition(0);
}

void CManagerCore::SendActorList() {
    CMemoryStream list(10000, false);
    Binary::WriteInt(list, static_cast<int32_t>(GetActorCount()));
    for (size_t i = 0; i < m_kActors.size(); ++i) {
        if (!m_kActors[i]) continue;
        Binary::WriteString(list, m_kActors[i]->m_strName);
        Binary::WriteInt(list, static_cast<int32_t>(i));
    }
    PushPacket(list, list.GetPosition());
}

void CManagerCore::PushPacket(const CMemoryStream& stream, uint32_t size) {
    std::unique_ptr<CMemoryStream> packet(stream.MakePacket(size));
    if (m_kPacketSink) m_kPacketSink(std::move(packet));
}

} // namespace Anim
