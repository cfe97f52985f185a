#pragma once
// Look-at: one local axis of an object aims at another object.
// PrLookAtInterpolator gives a transform controller that rotation (rolled
// about the local Z axis, with optional animated translation and scale);
// PrLookAtController and PrRollController are the older time controllers
// that write the aim and a roll angle into their target directly.

#include <string>

#include "engine3d/animation/PrInterpolator.h"
#include "engine3d/main/PrTimeController.h"

// The rotation that aims the axis (0 X, 1 Y, 2 Z) from `position` (world) at
// `lookAt` (world), in the frame of a parent of world rotation
// `parentRotate`. False when the points coincide (identity, no roll).
bool PrLookAtAim(const PrPoint3& position, const PrPoint3& lookAt, const PrMatrix3& parentRotate, bool flip,
                 uint16_t axis, PrMatrix3& aim);

class PrLookAtInterpolator : public PrInterpolator {
    PrDeclareRTTI(PrLookAtInterpolator)
public:
    enum : uint16_t { FLIP_MASK = 0x0001, AXIS_MASK = 0x0006, AXIS_POS = 1 };
    enum Axis : uint16_t { X = 0, Y = 1, Z = 2 };

    PrLookAtInterpolator() = default;
    PrLookAtInterpolator(PrAVObject* lookAt, Axis axis, bool flip);

    bool UpdateTransform(float time, PrObjectNET* target, PrQuatTransform& value) override;
    bool IsTransformValueSupported() const override { return true; }
    bool AlwaysUpdate() const override { return true; }
    void Collapse() override;
    void GetActiveTimeRange(float& begin, float& end) const override;
    void GuaranteeTimeRange(float begin, float end) override;
    PrInterpolator* GetSequenceInterpolator(float begin, float end) override;
    bool ResolveDependencies(PrAVObject* scene) override;
    // Keeps the look-at object's name instead of the object; false when it has none.
    bool SetUpDependencies() override;

    PrAVObject* GetLookAt() const { return m_pkLookAt; }
    void SetLookAt(PrAVObject* object) { m_pkLookAt = object; }
    const std::string& GetLookAtName() const { return m_kLookAtName; }
    void SetLookAtName(const std::string& name) { m_kLookAtName = name; }
    bool GetFlip() const { return (m_usFlags & FLIP_MASK) != 0; }
    uint16_t GetAxis() const { return static_cast<uint16_t>((m_usFlags & AXIS_MASK) >> AXIS_POS); }
    void SetTranslateInterpolator(PrInterpolator* i) { m_aspInterps[0] = i; }
    void SetRollInterpolator(PrInterpolator* i) { m_aspInterps[1] = i; }
    void SetScaleInterpolator(PrInterpolator* i) { m_aspInterps[2] = i; }
    PrInterpolator* GetRollInterpolator() const { return m_aspInterps[1]; }

    PrObject* CreateClone(PrCloneContext& context) override;
    void FixUpClone(PrCloneContext& context) override;
    PrDeclareStreamable(PrLookAtInterpolator)
    static PrObject* CreateObject();

private:
    uint16_t m_usFlags = 0;
    PrAVObject* m_pkLookAt = nullptr;
    std::string m_kLookAtName;
    PrQuatTransform m_kTransform;
    PrPointer<PrInterpolator> m_aspInterps[3];  // translation, roll, scale
};

class PrLookAtController : public PrTimeController {
    PrDeclareRTTI(PrLookAtController)
public:
    PrLookAtController() = default;
    PrLookAtController(PrAVObject* lookAt, PrLookAtInterpolator::Axis axis, bool flip);
    void Update(float time) override;
    bool ChangesTransforms() const override { return true; }
    bool AcceptsTarget(const PrObjectNET* target) const override;
    PrAVObject* GetLookAt() const { return m_pkLookAt; }
    uint16_t GetLookAtFlags() const { return m_usLookAtFlags; }

    PrObject* CreateClone(PrCloneContext& context) override;
    void FixUpClone(PrCloneContext& context) override;
    PrDeclareStreamable(PrLookAtController)
    static PrObject* CreateObject();

private:
    uint16_t m_usLookAtFlags = 0;
    PrAVObject* m_pkLookAt = nullptr;
};

// Turns its target about its local Z axis by an angle from float keys, on
// top of whatever rotation it has.
class PrRollController : public PrTimeController {
    PrDeclareRTTI(PrRollController)
public:
    PrRollController() = default;
    explicit PrRollController(PrFloatData* data) : m_spData(data) {}
    void Update(float time) override;
    bool ChangesTransforms() const override { return true; }
    bool AcceptsTarget(const PrObjectNET* target) const override;
    PrFloatData* GetData() const { return m_spData; }

    PrObject* CreateClone(PrCloneContext& context) override;
    PrDeclareStreamable(PrRollController)
    static PrObject* CreateObject();

private:
    uint32_t m_uiLastIndex = 0;
    PrPointer<PrFloatData> m_spData;
};

// Replaces the look-at, roll and path controllers below the object (files
// before 10.1.0.104) by transform controllers with look-at and path
// interpolators.
void PrConvertOldTransformControllers(PrObject* object);
// Copies an old controller's timing (flags, frequency, phase, key times).
void PrCopyControllerTiming(const PrTimeController* from, PrTimeController* to);
