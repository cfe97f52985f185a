#pragma once
// Anim::CManagerCore: the animation system's implementation object behind
// Anim::CManager. This is its least form: an actor table whose entries
// record what they were asked (the current behaviour, its sequence, its
// start time and rate) and count their animation time from the last start.
// Pipelines, behaviours, physics, poses and recording come with the full
// system; until then every actor is at its target state and snapshots hold
// nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "anim/Actor.h"
#include "anim/Manager.h"

namespace Anim {

class CSnapshot {
public:
    float m_fTime = 0.0f;
};

class CManagerCore {
public:
    // Actor ids stay below this (a larger id given in a descriptor is refused).
    static constexpr int32_t kMaxActors = 4096;

    CManagerCore();
    virtual ~CManagerCore();

    virtual bool Update(float dt);
    virtual bool CreateActor(CActorDescriptor& descriptor);
    virtual bool Init(const CManagerParams& params);
    virtual void ReleaseActor(int32_t id);
    virtual void Release();
    bool UpdateMs(uint32_t ms) { return Update(static_cast<float>(ms) * 0.001f); }
    bool IsReady() const { return true; }

    // The actor of that id, or null (a negative id or one past the table).
    CActor* GetActor(int32_t id) const;
    size_t GetActorSlotCount() const { return m_kActors.size(); }
    size_t GetActorCount() const;

    void ActivateBehavior(const std::string& name, int32_t id, IBehaviorActivate* activation);
    void DeactivateBehavior(const std::string& name, int32_t id);
    bool IsBehaviorActive(const std::string& name, int32_t id) const;

    CSnapshot* TakeSnapshot() const;
    void ReleaseSnapshot(CSnapshot* snapshot) const;
    void InterpolateSnapshots(const CSnapshot* a, const CSnapshot* b, float t);

    // The last blend applied: its two snapshots and factor (what the replay
    // asked; the snapshots hold no state yet).
    const CSnapshot* GetLastBlendA() const { return m_pLastBlendA; }
    const CSnapshot* GetLastBlendB() const { return m_pLastBlendB; }
    float GetLastBlendFactor() const { return m_fLastBlendFactor; }
    uint32_t GetBlendCount() const { return m_uBlendCount; }

    void SetPaused(bool paused) { m_bPaused = paused; }
    bool IsPaused() const { return m_bPaused; }
    float GetTotalTime() const { return m_fTotalTime; }
    const CManagerParams& GetParams() const { return m_kParams; }

private:
    float m_fTotalTime = 0.0f;
    CManagerParams m_kParams;
    std::vector<std::unique_ptr<CActor>> m_kActors;
    bool m_bPaused = false;
    const CSnapshot* m_pLastBlendA = nullptr;
    const CSnapshot* m_pLastBlendB = nullptr;
    float m_fLastBlendFactor = 0.0f;
    uint32_t m_uBlendCount = 0;
};

} // namespace Anim
