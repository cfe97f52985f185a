#pragma once
// PrTimeController: base of every animation controller. A controller animates
// one target (held as a plain pointer); the target holds its controllers as a
// chain through each controller's next pointer.

#include <cfloat>
#include <cstdint>

#include "engine3d/main/PrObject.h"

class PrObjectNET;

class PrTimeController : public PrObject {
    PrDeclareRTTI(PrTimeController)
public:
    enum AnimType : uint16_t { APP_TIME = 0, APP_INIT = 1 };
    enum CycleType : uint16_t { LOOP = 0, REVERSE = 1, CLAMP = 2 };
    enum : uint16_t {
        ANIMTYPE_MASK = 0x0001,
        CYCLETYPE_MASK = 0x0006,
        CYCLETYPE_POS = 1,
        ACTIVE_MASK = 0x0008,
        DIRECTION_MASK = 0x0010,
        MANAGER_CONTROLLED_MASK = 0x0020,
    };

    PrTimeController() = default;
    ~PrTimeController() override;

    virtual void Start(float time);
    virtual void Stop();
    virtual void Update(float time) = 0;
    // Leaves the old target's chain and enters the new target's chain at its end.
    virtual void SetTarget(PrObjectNET* target);
    // True for controllers that move their target (transform, path, look-at).
    virtual bool ChangesTransforms() const { return false; }
    // True for controllers that rewrite their target's geometry data every frame.
    virtual bool ChangesVertexData() const { return false; }
    // The controller's own time at application time t.
    virtual float ComputeScaledTime(float time);
    // Called right before the target is drawn.
    virtual void BeforeDisplay() {}
    // Written when links to it are saved.
    virtual bool IsStreamable() const { return true; }
    virtual bool AcceptsTarget(const PrObjectNET* target) const = 0;

    // True when this update can be skipped (inactive, or the same time again).
    bool DontDoUpdate(float time);

    uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(uint16_t flags) { m_usFlags = flags; }
    AnimType GetAnimType() const { return static_cast<AnimType>(m_usFlags & ANIMTYPE_MASK); }
    void SetAnimType(AnimType t) { m_usFlags = static_cast<uint16_t>((m_usFlags & ~ANIMTYPE_MASK) | t); }
    CycleType GetCycleType() const { return static_cast<CycleType>((m_usFlags & CYCLETYPE_MASK) >> CYCLETYPE_POS); }
    void SetCycleType(CycleType t) {
        m_usFlags = static_cast<uint16_t>((m_usFlags & ~CYCLETYPE_MASK) | (t << CYCLETYPE_POS));
    }
    bool GetActive() const { return (m_usFlags & ACTIVE_MASK) != 0; }
    void SetActive(bool on) { m_usFlags = static_cast<uint16_t>(on ? m_usFlags | ACTIVE_MASK : m_usFlags & ~ACTIVE_MASK); }
    bool GetPlayBackwards() const { return (m_usFlags & DIRECTION_MASK) != 0; }
    void SetPlayBackwards(bool on) {
        m_usFlags = static_cast<uint16_t>(on ? m_usFlags | DIRECTION_MASK : m_usFlags & ~DIRECTION_MASK);
    }
    float GetFrequency() const { return m_fFrequency; }
    void SetFrequency(float f) { m_fFrequency = f; }
    float GetPhase() const { return m_fPhase; }
    void SetPhase(float p) { m_fPhase = p; }
    float GetBeginKeyTime() const { return m_fLoKeyTime; }
    float GetEndKeyTime() const { return m_fHiKeyTime; }
    void SetBeginKeyTime(float t) { m_fLoKeyTime = t; }
    void SetEndKeyTime(float t) { m_fHiKeyTime = t; }
    float GetStartTime() const { return m_fStartTime; }
    float GetLastTime() const { return m_fLastTime; }
    float GetScaledTime() const { return m_fScaledTime; }
    void SetComputeScaledTime(bool on) { m_bComputeScaledTime = on; }
    void ForceNextUpdate() { m_bForceUpdate = true; }

    PrObjectNET* GetTarget() const { return m_pkTarget; }
    // Drops the target pointer without touching any chain (the target is going away).
    void ForgetTarget() { m_pkTarget = nullptr; }
    PrTimeController* GetNext() const { return m_spNext; }
    void SetNext(PrTimeController* next);

    // Starts every controller of the object, of its properties, and below a node.
    static void StartAnimations(PrObjectNET* object, float time);

    PrDeclareStreamable(PrTimeController)
    void FixUpClone(PrCloneContext& context) override;

protected:
    void CopyMembers(PrTimeController* clone, PrCloneContext& context);
    // Marks the target's geometry data as rewritten every frame.
    void MarkTargetDataVolatile();

    uint16_t m_usFlags = 12;
    float m_fFrequency = 1.0f;
    float m_fPhase = 0.0f;
    float m_fLoKeyTime = FLT_MAX;
    float m_fHiKeyTime = -FLT_MAX;
    float m_fStartTime = -FLT_MAX;
    float m_fLastTime = -FLT_MAX;
    float m_fAccumTime = 0.0f;
    float m_fScaledTime = -FLT_MAX;
    bool m_bComputeScaledTime = true;
    bool m_bForceUpdate = false;
    PrObjectNET* m_pkTarget = nullptr;
    PrPointer<PrTimeController> m_spNext;
};
