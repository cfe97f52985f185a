#pragma once
// The effect spawner: visual effects (sparks, impacts, markers, auras) made of
// up to three phase models each (start, life, finish). One pool of ready-made
// units per effect kind; units are handed out, placed below the spawner's
// root, advanced every frame and taken back when they have played out.
//
// Names other callers know: Spawn (with a handle) = CreateInstance,
// SpawnDetached = Spawn (fire-and-forget), Release = ReleaseInstance,
// EndAll = StopAll.

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine3d/main/PrContainers.h"
#include "engine3d/main/PrMath.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrRefObject.h"

class PrGeometry;
class PrTimeController;

namespace Sdk {
class CLog;
}

namespace Gfx {

class CRenderer;
class CObjectLoader;
class CPrRecorder;
class CPrAVObjectRecorder;
class CFXPool;

// One effect variant, filled by the effects manager.
struct CFXDesc {
    std::string m_strStartModel;   // used only when it ends in ".pmf" (any case)
    std::string m_strLifeModel;
    std::string m_strFinishModel;
    float m_fLifeTime = -1.0f;     // seconds; negative: the model's own length
    int32_t m_iIdentifier = 0;     // kind x 100 + variant
    int32_t m_iKind = 0;           // selects the pool
    int32_t m_iTimeMode = 0;       // which of the manager's spawners (0 or 1)
    bool m_bInstantReplay = false; // the kind's units record and replay
};

struct CFXSpawnerInit {
    CRenderer* m_pRenderer = nullptr;
    int32_t m_iMaxUnits = -1;      // the effects manager passes 576
    std::vector<std::string> m_kTextureFolders;
    void AddTextureFolder(const std::string& folder) { m_kTextureFolders.push_back(folder); }
};

class CFXUnit;

// Returned by Spawn; the caller owns it until it passes it to Release.
struct CFXHandle {
    CFXUnit* m_pUnit = nullptr;
    PrNode* m_pRoot = nullptr;
    // The spawner (time mode) that made the unit, so that the owner can give
    // the handle back to the right one.
    int32_t m_iTimeMode = 0;
};

// One phase (start, life or finish) of a unit: one model with its geometry,
// emitters, controllers and recorders.
class CFXPhase {
public:
    explicit CFXPhase(CObjectLoader* loader);
    ~CFXPhase();
    CFXPhase(const CFXPhase&) = delete;
    CFXPhase& operator=(const CFXPhase&) = delete;

    bool Load(CRenderer* renderer, const std::string& path, float requestedDuration, Sdk::CLog* log);
    void Reset();
    void Start(float time);
    void StopEmitting();
    void Stop();
    // True while the elapsed time is below the end time.
    bool Update(const int32_t* frameTime);
    void ClearRecordings(Sdk::CLog* log);

    // Hides the model root and stops the controllers (elapsed -1): a forced end.
    void ForceEnd();

    float GetElapsed() const { return m_fElapsed; }
    void SetElapsed(float elapsed) { m_fElapsed = elapsed; }
    bool IsStopRequested() const { return m_bStopRequested; }
    void SetStopRequested(bool on) { m_bStopRequested = on; }
    float GetPeriod() const { return m_fPeriod; }
    float GetParticleLife() const { return m_fParticleLife; }
    float GetEndTime() const { return m_fEndTime; }
    bool IsLooping() const { return m_bLoops; }
    PrNode* GetModelRoot() const { return m_spModelRoot; }
    float GetRequestedDuration() const { return m_fRequestedDuration; }
    const std::vector<PrGeometry*>& GetGeometry() const { return m_kGeometry; }
    const std::vector<PrPointer<PrTimeController>>& GetEmitters() const { return m_kEmitters; }
    const std::vector<PrPointer<PrTimeController>>& GetControllers() const { return m_kControllers; }
    const std::vector<std::unique_ptr<CPrRecorder>>& GetRecorders() const { return m_kRecorders; }

    // Sets the timing values directly (phases without a model, tests).
    void SetTiming(float period, float particleLife, bool loops, float requestedDuration);

private:
    float m_fElapsed = -1.0f;
    bool m_bStopRequested = false;
    float m_fPeriod = 0.0f;
    float m_fParticleLife = 0.0f;
    float m_fEndTime = 0.0f;
    bool m_bLoops = false;
    PrPointer<PrNode> m_spModelRoot;
    std::vector<PrGeometry*> m_kGeometry;
    std::vector<PrPointer<PrTimeController>> m_kEmitters;
    std::vector<PrPointer<PrTimeController>> m_kControllers;
    std::vector<std::unique_ptr<CPrRecorder>> m_kRecorders;
    CObjectLoader* m_pObjectLoader = nullptr;
    float m_fRequestedDuration = -1.0f;
};

// One playable instance of an effect kind.
class CFXUnit {
public:
    enum : int32_t { PHASE_START = 0, PHASE_LIFE = 1, PHASE_FINISH = 2, PHASE_DONE = 3, PHASE_NONE = -1 };

    CFXUnit(CObjectLoader* loader, CFXPool* pool);
    virtual ~CFXUnit();
    CFXUnit(const CFXUnit&) = delete;
    CFXUnit& operator=(const CFXUnit&) = delete;

    // True when at least one phase model loaded.
    bool Load(const CFXDesc& descriptor, CRenderer* renderer, PrNode* parent, Sdk::CLog* log);
    // False once the unit has finished; a negative time forces the end.
    bool Update(const int32_t* frameTime, float time);
    void SwitchPhase(int32_t index, float time);
    void RequestStop(bool flag);
    void Record(float time, bool recording);
    void BeginReplay(float time);
    void EndReplay();
    void ClearRecordings(Sdk::CLog* log);

    float GetAge() const { return m_fAge; }
    void SetAge(float age) { m_fAge = age; }
    int32_t GetCurrentPhase() const { return m_iCurrentPhase; }
    void SetCurrentPhase(int32_t phase) { m_iCurrentPhase = phase; }
    PrNode* GetRoot() const { return m_spRoot; }
    CFXPool* GetPool() const { return m_pPool; }
    CObjectLoader* GetObjectLoader() const { return m_pObjectLoader; }
    CFXPhase* GetPhase(int32_t index) const { return m_apPhases[index].get(); }
    bool IsRecyclable() const { return m_bRecyclable; }
    void SetRecyclable(bool on) { m_bRecyclable = on; }
    CPrAVObjectRecorder* GetRootRecorder() const { return m_pRootRecorder.get(); }

private:
    float m_fAge = 0.0f;
    int32_t m_iCurrentPhase = PHASE_NONE;
    PrPointer<PrNode> m_spRoot;
    CObjectLoader* m_pObjectLoader = nullptr;
    CFXPool* m_pPool = nullptr;
    std::unique_ptr<CFXPhase> m_apPhases[3];
    bool m_bRecyclable = true;
    std::unique_ptr<CPrAVObjectRecorder> m_pRootRecorder;
};

// The units of one effect kind.
class CFXPool {
public:
    CFXPool(const CFXDesc& descriptor, CRenderer* renderer, CObjectLoader* loader);
    virtual ~CFXPool();
    CFXPool(const CFXPool&) = delete;
    CFXPool& operator=(const CFXPool&) = delete;

    // A unit ready to play, or null.
    CFXUnit* Acquire(bool recyclable, PrNode* parent, Sdk::CLog* log);
    // Hides the unit, resets it and puts it back among the free units.
    void Release(CFXUnit* unit);
    void ClearRecordings(Sdk::CLog* log);

    const CFXDesc& GetDescriptor() const { return m_kDescriptor; }
    CRenderer* GetRenderer() const { return m_pRenderer; }
    CObjectLoader* GetObjectLoader() const { return m_pObjectLoader; }
    uint32_t GetFreeCount() const { return m_kFree.GetEffectiveSize(); }
    uint32_t GetUnitCount() const { return static_cast<uint32_t>(m_kAll.size()); }
    CFXUnit* GetUnit(uint32_t index) const { return m_kAll[index]; }
    int32_t GetLimit() const { return m_iLimit; }
    void SetLimit(int32_t limit) { m_iLimit = limit; }

private:
    void StoreFree(CFXUnit* unit);

    PrTArray<CFXUnit*> m_kFree;
    std::vector<CFXUnit*> m_kAll;  // every unit ever created, in creation order
    CRenderer* m_pRenderer = nullptr;
    CObjectLoader* m_pObjectLoader = nullptr;
    CFXDesc m_kDescriptor;
    int32_t m_iLimit = -1;
};

class CFXSpawner {
public:
    CFXSpawner();
    virtual ~CFXSpawner();
    CFXSpawner(const CFXSpawner&) = delete;
    CFXSpawner& operator=(const CFXSpawner&) = delete;

    bool Init(const CFXSpawnerInit& init);
    // A handle the caller owns (two nulls when no unit could be had).
    CFXHandle* Spawn(const CFXDesc* descriptor, const PrPoint3& position, float angle, Sdk::CLog* log);
    // The same without a handle; the unit may be pushed out by the cap.
    void SpawnDetached(const CFXDesc* descriptor, const PrPoint3& position, float angle, Sdk::CLog* log);
    // Ends the handle's unit early, deletes the handle and nulls the pointer.
    void Release(CFXHandle*& handle);
    // frameTime: milliseconds; time: scene time (s) at which new controllers start.
    void Update(const int32_t* frameTime, float time);
    void EndAll();
    void ResetAll();
    void Record(float time, bool recording);
    void BeginReplay(float time);
    void EndReplay();
    void ClearRecordings(Sdk::CLog* log);

    // Names other callers know.
    CFXHandle* CreateInstance(const CFXDesc* d, const PrPoint3& p, float a, Sdk::CLog* log) { return Spawn(d, p, a, log); }
    void ReleaseInstance(CFXHandle*& handle) { Release(handle); }
    void StopAll() { EndAll(); }

    PrNode* GetRoot() const { return m_spRoot; }
    float GetClock() const { return m_fClock; }
    int32_t GetUnitCap() const { return m_iUnitCap; }
    CRenderer* GetRenderer() const { return m_pRenderer; }
    CObjectLoader* GetObjectLoader() const { return m_pObjectLoader; }
    const std::vector<CFXPool*>& GetPools() const { return m_kPools; }
    const std::list<CFXUnit*>& GetActiveList() const { return m_kActive; }
    const std::list<CFXUnit*>& GetEndingList() const { return m_kEnding; }

private:
    CFXUnit* AcquireUnit(const CFXDesc* descriptor, bool recyclable, Sdk::CLog* log);
    void UpdateList(const int32_t* frameTime, std::list<CFXUnit*>& list, float time);
    void MoveToEnding(std::list<CFXUnit*>::iterator it);
    static void ReturnToPool(CFXUnit* unit);

    PrPointer<PrNode> m_spRoot;
    std::vector<CFXPool*> m_kPools;  // owned
    std::list<CFXUnit*> m_kActive;
    std::list<CFXUnit*> m_kEnding;
    CObjectLoader* m_pObjectLoader = nullptr;
    float m_fClock = 0.0f;
    CRenderer* m_pRenderer = nullptr;
    int32_t m_iUnitCap = -1;
};

} // namespace Gfx
