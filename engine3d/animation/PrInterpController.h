#pragma once
// Interpolator controllers: time controllers that apply the value of an
// interpolator to their target each frame. A controller sequence binding to
// one asks it for a blend interpolator of the right value kind.

#include "engine3d/animation/PrBlendInterpolator.h"
#include "engine3d/main/PrStream.h"
#include "engine3d/main/PrTimeController.h"

class PrAVObject;

class PrInterpController : public PrTimeController {
    PrDeclareRTTI(PrInterpController)
public:
    static constexpr uint16_t INVALID_INDEX = 0xFFFF;

    virtual uint16_t GetInterpolatorCount() const = 0;
    // The identifier of interpolator i (null: the controller has one unnamed interpolator).
    virtual const char* GetInterpolatorID(uint16_t index) const { (void)index; return nullptr; }
    // The index of the interpolator with the identifier; 0xFFFF for none.
    virtual uint16_t GetInterpolatorIndex(const char* id) const = 0;
    virtual PrInterpolator* GetInterpolator(uint16_t index = 0) const = 0;
    virtual void SetInterpolator(PrInterpolator* interpolator, uint16_t index = 0) = 0;
    // The controller identifier sequences name it by (null for none).
    virtual const char* GetCtlrID() const { return nullptr; }
    virtual PrBlendInterpolator* CreateBlendInterpolator(uint16_t index, bool managerControlled, bool accumulate,
                                                         float weightThreshold, uint8_t arraySize) const = 0;
    virtual bool InterpolatorIsCorrectType(const PrInterpolator* interpolator, uint16_t index) const = 0;
    // The key range of the interpolators becomes the controller's begin and end key times.
    virtual void ComputeKeyTimeRange();

    bool GetManagerControlled() const { return (m_usFlags & MANAGER_CONTROLLED_MASK) != 0; }
    void SetManagerControlled(bool on) {
        m_usFlags = static_cast<uint16_t>(on ? m_usFlags | MANAGER_CONTROLLED_MASK : m_usFlags & ~MANAGER_CONTROLLED_MASK);
    }
    void ListDebugStrings(PrDebugStrings& strings) const override;
};

// One interpolator. Record: the time-controller record, then (files after
// 10.1.0.103) the interpolator link.
class PrSingleInterpController : public PrInterpController {
    PrDeclareRTTI(PrSingleInterpController)
public:
    uint16_t GetInterpolatorCount() const override { return 1; }
    uint16_t GetInterpolatorIndex(const char* id) const override { return id ? INVALID_INDEX : 0; }
    PrInterpolator* GetInterpolator(uint16_t index = 0) const override { return index == 0 ? m_spInterpolator.Get() : nullptr; }
    void SetInterpolator(PrInterpolator* interpolator, uint16_t index = 0) override {
        if (index == 0) m_spInterpolator = interpolator;
    }
    void ComputeKeyTimeRange() override;

    PrDeclareStreamable(PrSingleInterpController)
    void FixUpClone(PrCloneContext& context) override;

protected:
    void CopyMembers(PrSingleInterpController* clone, PrCloneContext& context);
    // Files before 10.1.0.104 hold a link to the key data itself after the
    // record: read it, and on linking make it the data of a new collapsed
    // interpolator.
    static bool HoldsOldData(PrStream& stream);
    void LoadOldDataLink(PrStream& stream);
    template <class Interp, class Data>
    void LinkOldData(PrStream& stream) {
        if (!HoldsOldData(stream)) return;
        if (auto* data = stream.GetNextLinkAs<Data>()) {
            auto* interpolator = new Interp(data);
            m_spInterpolator = interpolator;
            interpolator->Collapse();
        }
    }
    PrPointer<PrInterpolator> m_spInterpolator;
};

// In the public section of a single-interpolator controller class: what each
// such class defines.
#define PR_SINGLE_INTERP_CONTROLLER_MEMBERS                                                        \
    void Update(float time) override;                                                               \
    bool AcceptsTarget(const PrObjectNET* target) const override;                                   \
    PrBlendInterpolator* CreateBlendInterpolator(uint16_t index, bool managerControlled, bool accumulate, \
                                                 float weightThreshold, uint8_t arraySize) const override; \
    bool InterpolatorIsCorrectType(const PrInterpolator* interpolator, uint16_t index) const override; \
    PrObject* CreateClone(PrCloneContext& context) override;                                        \
    void LoadBinary(PrStream& stream) override;                                                     \
    void LinkObject(PrStream& stream) override;                                                     \
    void ListDebugStrings(PrDebugStrings& strings) const override;                                  \
    static PrObject* CreateObject();

// Moves its target (a scene object) by a transform interpolator. Also
// created for the class name "PrKeyframeController" of older files.
class PrTransformController : public PrSingleInterpController {
    PrDeclareRTTI(PrTransformController)
public:
    PrTransformController() = default;
    explicit PrTransformController(PrInterpolator* interpolator) { m_spInterpolator = interpolator; }
    PR_SINGLE_INTERP_CONTROLLER_MEMBERS
    bool ChangesTransforms() const override { return true; }

    // Writes the valid parts of a transform value into a scene object.
    static void ApplyTransform(PrAVObject* target, const PrQuatTransform& value);
};

// Moves several scene objects, one manager-controlled blend transform
// interpolator per target slot; what the controller manager binds the
// transform animation of its sequences to.
class PrMultiTargetTransformController : public PrInterpController {
    PrDeclareRTTI(PrMultiTargetTransformController)
public:
    PrMultiTargetTransformController() = default;
    explicit PrMultiTargetTransformController(uint16_t slots) { SetSlotCount(slots); }

    void SetSlotCount(uint16_t slots);
    // Grows to the slot count, keeping the slots held.
    void SetSlotCountKeeping(uint16_t slots);
    uint16_t GetSlotCount() const { return static_cast<uint16_t>(m_kTargets.size()); }
    // The first empty slot takes the object; 0xFFFF when none is empty.
    uint16_t AddTarget(PrAVObject* object);
    PrAVObject* GetTarget(uint16_t slot) const { return slot < m_kTargets.size() ? m_kTargets[slot] : nullptr; }
    // Empties the slots that hold the object.
    void RemoveTarget(PrAVObject* object);

    void Update(float time) override;
    bool AcceptsTarget(const PrObjectNET* target) const override;
    uint16_t GetInterpolatorCount() const override { return GetSlotCount(); }
    const char* GetInterpolatorID(uint16_t index) const override;
    uint16_t GetInterpolatorIndex(const char* id) const override;
    PrInterpolator* GetInterpolator(uint16_t index = 0) const override;
    void SetInterpolator(PrInterpolator*, uint16_t) override {}
    PrBlendInterpolator* CreateBlendInterpolator(uint16_t index, bool managerControlled, bool accumulate,
                                                 float weightThreshold, uint8_t arraySize) const override;
    bool InterpolatorIsCorrectType(const PrInterpolator* interpolator, uint16_t index) const override;
    void ComputeKeyTimeRange() override;

    PrObject* CreateClone(PrCloneContext& context) override;
    void FixUpClone(PrCloneContext& context) override;
    void LoadBinary(PrStream& stream) override;
    void LinkObject(PrStream& stream) override;
    void StoreBinary(PrStream& stream) override;
    bool MatchesObject(const PrObject* other) const override;
    void ListDebugStrings(PrDebugStrings& strings) const override;
    static PrObject* CreateObject();

private:
    std::vector<PrPointer<PrBlendTransformInterpolator>> m_kBlends;
    std::vector<PrAVObject*> m_kTargets;
};
