#pragma once
// KR::CAnimManagerRecorder: the replay recorder of the animation state. Its
// samples are whole snapshots of the animation system (taken and applied
// through the manager's system); the base keeps the last ten seconds of them
// at most 30 a second. During a replay the animation system is paused (its
// replay mode) and the two snapshots around the replay time are blended; at
// the end the live state taken at the start is put back.

#include "Gfx/PrRecorder.h"
#include "Sdk/Memory/Pool.h"

namespace Anim {
class CSnapshot;
}

namespace KR {

class CAnimManager;

class CAnimManagerRecorder : public Gfx::CPrRecorder {
public:
    struct SAnimSample : SSample {
        Anim::CSnapshot* pSnapshot = nullptr;
    };

    explicit CAnimManagerRecorder(CAnimManager* manager);
    ~CAnimManagerRecorder() override;

    // The base's playback, then the animation system's replay mode on / off.
    void BeginPlayback(float time) override;
    void EndPlayback() override;
    // The base's clear, then the pool's blocks go.
    void Clear() override;
    // A sample with the time and a snapshot (no snapshot without a system);
    // null when the pool cannot grow.
    SSample* Capture(float time) override;
    // Blends a's snapshot towards b's by (time - a) / (b - a), unclamped; one
    // snapshot alone is applied as it is.
    void Apply(const SSample* a, const SSample* b, float time) override;
    // The snapshot back to the system, the block back to the pool.
    void FreeSample(SSample*& sample) override;

    CAnimManager* GetManager() const { return m_pManager; }
    const Sdk::Pool::CPool& GetPool() const { return m_kSamplePool; }

private:
    Sdk::Pool::CPool m_kSamplePool;
    CAnimManager* m_pManager;
};

} // namespace KR
