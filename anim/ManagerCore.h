#pragma once
// Anim::CManagerCore: the animation system's implementation object behind
// Anim::CManager. It owns the pipeline library, the behaviour library, the
// ragdoll description library, the actor table and the command queue, and
// performs the frame update: commands, behaviours and blocks of every actor,
// evaluation of the pipelines, publication of the poses to the characters'
// scene nodes, then the animation callbacks queued during the update, fired
// in order on the caller's thread (direct mode).
//
// There is no physics world: actors have no bodies and pipelines no physics
// blocks. The core's own thread exists (CPeriodicThread) but the game never
// starts it.
//
// Recording: each update writes a frame packet into the recording stream
// when a recording countdown is set (never in the game); finished packets go
// to the packet sink (none by default: they are dropped).

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "anim/Actor.h"
#include "anim/Behavior.h"
#include "anim/Manager.h"
#include "anim/MemoryStream.h"
#include "anim/PeriodicThread.h"
#include "anim/Pipeline.h"
#include "anim/RagdollLibrary.h"

namespace Anim {

class IManagerCommand;

// One actor's recorded block states in a snapshot.
struct CSnapshotEntry {
    CActor* m_pActor = nullptr;
    CRecordedFrame* m_pFrame = nullptr;
};

// A copy of the block states of every actor, for instant replays.
class CSnapshot {
public:
    std::vector<CSnapshotEntry> m_kEntries;
    // The manager's total time when it was taken.
    float m_fTime = 0.0f;
};

class CManagerCore : public CPeriodicThread {
public:
    // Actor ids stay below this (a larger id given in a descriptor is refused).
    static constexpr int32_t kMaxActors = 4096;
    // The recording stream's size at start (it grows by doubling).
    static constexpr uint32_t kRecordingStreamSize = 32768;

    using PacketSink = std::function<void(std::unique_ptr<CMemoryStream>)>;

    CManagerCore();
    ~CManagerCore() override;

    bool Update(float dt) override;
    virtual bool CreateActor(CActorDescriptor& descriptor);
    virtual bool Init(const CManagerParams& params);
    virtual void ReleaseActor(int32_t id);
    virtual void Release();
    bool UpdateMs(uint32_t ms) { return Update(static_cast<float>(ms) * 0.001f); }
    bool IsReady() const { return true; }

    // The actor of that id, or null (a negative id, one past the table or an
    // empty slot).
    CActor* GetActor(int32_t id) const;
    size_t GetActorSlotCount() const { return m_kActors.size(); }
    size_t GetActorCount() const;
    // The id of an actor of the table (-1 when it is not there).
    int32_t GetActorId(const CActor* actor) const;

    // Behaviour requests become commands (the record goes with them; it is
    // released at once when the id names no actor).
    void ActivateBehavior(const std::string& name, int32_t id, IBehaviorActivate* activation);
    void DeactivateBehavior(const std::string& name, int32_t id);
    bool IsBehaviorActive(const std::string& name, int32_t id) const;
    // The playback rate of the actor's key-frame block (block 0).
    void SetActorSpeed(int32_t id, float speed);
    // The key-frame end test of the actor's block 0 (false otherwise).
    bool IsActorAtEnd(int32_t id) const;
    void BindActorManager(int32_t id, PrActorManager* actorManager);

    // Commands: executed at once in direct mode, queued otherwise.
    void PostCommand(std::unique_ptr<IManagerCommand> command);
    // Executes and deletes the queued commands, oldest first (the caller
    // holds the command lock).
    void ExecuteCommands();
    size_t GetQueuedCommandCount() const { return m_kCommands.size(); }
    // The work of a release command: behaviours off, block data freed, slot
    // emptied, the actor deleted.
    void ReleaseActorNow(CActor* actor);

    // Snapshots (owned by the caller until ReleaseSnapshot).
    CSnapshot* TakeSnapshot() const;
    void ReleaseSnapshot(CSnapshot* snapshot) const;
    // Restores every actor present in both at t between a and b.
    void InterpolateSnapshots(const CSnapshot* a, const CSnapshot* b, float t);

    // The last blend applied: its two snapshots and factor (what the replay
    // asked), and the number of blends.
    const CSnapshot* GetLastBlendA() const { return m_pLastBlendA; }
    const CSnapshot* GetLastBlendB() const { return m_pLastBlendB; }
    float GetLastBlendFactor() const { return m_fLastBlendFactor; }
    uint32_t GetBlendCount() const { return m_uBlendCount; }

    // Recording controls (0: off; n > 0: n more frame packets; -1: without
    // end; other negative values behave as 0).
    void SetRecordCountdown(int32_t n) { m_iRecordCountdown = n; }
    int32_t GetRecordCountdown() const { return m_iRecordCountdown; }
    void StopRecording() { m_iRecordCountdown = 0; }
    void SelectActorForRecording(int32_t index, bool selected);
    void UnselectAllActors();
    bool IsActorSelectedForRecording(int32_t index) const;
    // Pushes the actor-list packet (count, then name and index per actor).
    void SendActorList();
    // Where finished packets go (null: dropped).
    void SetPacketSink(PacketSink sink) { m_kPacketSink = std::move(sink); }

    void SetPaused(bool paused) { m_bPaused = paused; }
    bool IsPaused() const { return m_bPaused; }
    bool IsThreaded() const { return m_bThreaded; }
    float GetTotalTime() const { return m_fTotalTime; }
    const CManagerParams& GetParams() const { return m_kParams; }
    CPipelineLibrary& GetPipelineLibrary() { return m_kPipelines; }
    CBehaviorLibrary& GetBehaviorLibrary() { return m_kBehaviors; }
    CRagdollLibrary& GetRagdollLibrary() { return m_kRagdolls; }
    // Starts the core's own thread (threaded cores only; false otherwise or
    // when it runs already).
    bool StartThread();

private:
    void RecordTime();
    void RecordCommands();
    void RecordFrame();
    void PushPacket(const CMemoryStream& stream, uint32_t size);
    void FireCallbacks();
    bool PlaceActor(std::unique_ptr<CActor> actor, CActorDescriptor& descriptor);
    bool IsSlotFree(const CActorDescriptor& descriptor) const;

    float m_fTotalTime = 0.0f;
    CManagerParams m_kParams;
    std::vector<std::unique_ptr<CActor>> m_kActors;
    CPipelineLibrary m_kPipelines;
    CBehaviorLibrary m_kBehaviors;
    CRagdollLibrary m_kRagdolls;
    std::deque<std::unique_ptr<IManagerCommand>> m_kCommands;
    mutable std::recursive_mutex m_kUpdateLock;
    mutable std::recursive_mutex m_kCommandLock;
    mutable std::recursive_mutex m_kActorTableLock;
    mutable std::recursive_mutex m_kCallbackLock;
    std::vector<ICallbackInterface*> m_kCallbacks;
    bool m_bThreaded = false;
    bool m_bPhysicsThreaded = false;
    bool m_bPaused = false;
    std::unique_ptr<CMemoryStream> m_pRecording;
    int32_t m_iRecordCountdown = 0;
    std::vector<bool> m_kRecordedActors;
    PacketSink m_kPacketSink;
    const CSnapshot* m_pLastBlendA = nullptr;
    const CSnapshot* m_pLastBlendB = nullptr;
    float m_fLastBlendFactor = 0.0f;
    uint32_t m_uBlendCount = 0;
};

} // namespace Anim
