#pragma once
// Replay recorders. While play runs a recorder samples the state of one scene
// object or one time controller (at most one sample per 1/30 s, the last ten
// seconds kept); during an instant replay it sets that state back from the
// samples, frame by frame, and at the end of the replay it restores the state
// that was live when the replay began.
//
// Samples come from fixed-size block pools, never from the general heap per
// sample. Every sample begins with its time (seconds, in the caller's clock).

#include <cstddef>
#include <cstdint>
#include <deque>

#include "Sdk/Memory/Pool.h"
#include "engine3d/main/PrMath.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrRefObject.h"

class PrActorManager;
class PrAVObject;
class PrNode;
class PrTimeController;

namespace Gfx {

class CPrRecorder {
public:
    // The head of every sample; subclasses extend it.
    struct SSample {
        float fTime = 0.0f;
    };

    // Samples older than this (seconds) are dropped while recording.
    static constexpr float WINDOW_SECONDS = 10.0f;
    // No new sample closer than this to the newest one.
    static constexpr float MIN_SPACING = 0.033333335f;
    // Playback needs at least this many samples.
    static constexpr size_t MIN_PLAYBACK_SAMPLES = 3;

    CPrRecorder() = default;
    CPrRecorder(const CPrRecorder&) = delete;
    CPrRecorder& operator=(const CPrRecorder&) = delete;
    // Subclasses free their samples in their own destructor (the base cannot
    // call FreeSample of a subclass from here).
    virtual ~CPrRecorder();

    // Takes a snapshot of the live state and starts playing from the oldest sample.
    virtual void BeginPlayback(float time);
    // Restores the snapshot and goes back to recording.
    virtual void EndPlayback();
    // Recording: ages the window and takes a sample; playback: applies the
    // samples around the time.
    virtual void Update(float time, bool recording);
    // Frees every sample.
    virtual void Clear();
    // A new sample of the live state, or null (the base has none).
    virtual SSample* Capture(float time);
    // Sets the state between two samples (b may be null: a alone).
    virtual void Apply(const SSample* a, const SSample* b, float time);
    // Deletes the sample and nulls the pointer.
    virtual void FreeSample(SSample*& sample);

    bool IsPlaying() const { return m_bPlaying; }
    size_t GetSampleCount() const { return m_kSamples.size(); }
    const std::deque<SSample*>& GetSamples() const { return m_kSamples; }
    const SSample* GetSnapshot() const { return m_pkSnapshot; }

protected:
    // Frees the samples and the snapshot through FreeSample (for destructors).
    void FreeAllSamples();

    SSample* m_pkSnapshot = nullptr;
    bool m_bPlaying = false;
    std::deque<SSample*> m_kSamples;
    size_t m_uiCursor = 0;  // index into m_kSamples; only moves forward in playback
};

// Records one scene object (translation, rotation, hidden and selective
// flags, parent) and, with an actor manager, the manager's target sequence.
class CPrAVObjectRecorder : public CPrRecorder {
public:
    struct SAVSample : SSample {
        uint32_t uiSequence = 0;
        PrPoint3 kPosition;
        PrQuaternion kRotation;
        bool bSelective = false;
        bool bHidden = false;
        // A reference: a parent deleted by the scene within the window stays
        // valid for the playback that re-attaches to it.
        PrPointer<PrNode> spParent;
    };

    CPrAVObjectRecorder(PrAVObject* object, PrActorManager* actorManager);
    ~CPrAVObjectRecorder() override;

    void BeginPlayback(float time) override;
    void EndPlayback() override;
    void Clear() override;
    SSample* Capture(float time) override;
    void Apply(const SSample* a, const SSample* b, float time) override;
    void FreeSample(SSample*& sample) override;

    // Writes one state into the object (and the actor manager's target).
    void SetState(const SAVSample& state);

    PrAVObject* GetObject() const { return m_pkObject; }
    PrActorManager* GetActorManager() const { return m_pkActorManager; }
    const Sdk::Pool::CPool& GetPool() const { return m_kPool; }

protected:
    Sdk::Pool::CPool m_kPool;
    PrAVObject* m_pkObject = nullptr;
    PrActorManager* m_pkActorManager = nullptr;
};

// Records one time controller: its active flag and start time.
class CPrTimeControllerRecorder : public CPrRecorder {
public:
    struct SControllerSample : SSample {
        bool bActive = false;
        float fStartTime = 0.0f;
    };

    explicit CPrTimeControllerRecorder(PrTimeController* controller);
    ~CPrTimeControllerRecorder() override;

    void Clear() override;
    SSample* Capture(float time) override;
    void Apply(const SSample* a, const SSample* b, float time) override;
    void FreeSample(SSample*& sample) override;

    PrTimeController* GetController() const { return m_pkController; }

protected:
    Sdk::Pool::CPool m_kPool;
    PrTimeController* m_pkController = nullptr;
};

} // namespace Gfx
