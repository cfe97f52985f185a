#pragma once
// Blend interpolators: several sequences drive one channel of a model. Each
// playing sequence registers its interpolator in a slot with a priority, a
// weight, an ease factor and (manager-controlled blends) its own time; an
// update combines the values of the slots by normalised weights.

#include "engine3d/animation/PrInterpolator.h"

class PrBlendInterpolator : public PrInterpolator {
    PrDeclareRTTI(PrBlendInterpolator)
public:
    enum : uint8_t {
        MANAGER_CONTROLLED_MASK = 0x01,
        ONLY_USE_HIGHEST_WEIGHT_MASK = 0x02,
        COMPUTE_NORMALIZED_WEIGHTS_MASK = 0x04,
    };
    static constexpr uint8_t INVALID_INDEX = 255;
    static constexpr float INVALID_TIME = -FLT_MAX;

    struct Item {
        PrPointer<PrInterpolator> m_spInterpolator;
        float m_fWeight = 0.0f;
        float m_fNormalizedWeight = 0.0f;
        int8_t m_cPriority = 0;
        float m_fEaseSpinner = 0.0f;
        float m_fUpdateTime = INVALID_TIME;
        void Clear() { *this = Item(); }
    };

    PrBlendInterpolator() = default;
    PrBlendInterpolator(bool managerControlled, float weightThreshold, uint8_t arraySize);

    // Registers an interpolator; the slot index, or 255 when no slot is free.
    virtual uint8_t AddInterpInfo(PrInterpolator* interpolator, float weight, int8_t priority = 0,
                                  float easeSpinner = 1.0f);
    // Frees the slot; answers the interpolator it held.
    virtual PrPointer<PrInterpolator> RemoveInterpInfo(uint8_t index);
    // Grows the item array (doubling, at most 254 slots); false when it cannot grow.
    virtual bool ReallocateArrays();

    bool GetManagerControlled() const { return (m_ucFlags & MANAGER_CONTROLLED_MASK) != 0; }
    void SetManagerControlled(bool on) { SetFlag(MANAGER_CONTROLLED_MASK, on); }
    bool GetOnlyUseHighestWeight() const { return (m_ucFlags & ONLY_USE_HIGHEST_WEIGHT_MASK) != 0; }
    void SetOnlyUseHighestWeight(bool on) { SetFlag(ONLY_USE_HIGHEST_WEIGHT_MASK, on); InvalidateWeights(); }
    uint8_t GetArraySize() const { return static_cast<uint8_t>(m_kItems.size()); }
    uint8_t GetInterpCount() const { return m_ucInterpCount; }
    uint8_t GetSingleIndex() const { return m_ucSingleIndex; }
    float GetWeightThreshold() const { return m_fWeightThreshold; }
    void SetWeightThreshold(float t) { m_fWeightThreshold = t; InvalidateWeights(); }
    const Item& GetItem(uint8_t index) const { return m_kItems[index]; }
    PrInterpolator* GetInterpolator(uint8_t index) const {
        return index < m_kItems.size() ? m_kItems[index].m_spInterpolator.Get() : nullptr;
    }
    void SetWeight(uint8_t index, float weight);
    void SetEaseSpinner(uint8_t index, float ease);
    void SetTime(uint8_t index, float time);
    float GetSingleTime() const { return m_fSingleTime; }
    void SetSingleTime(float time) { m_fSingleTime = time; }
    float GetNormalizedWeight(uint8_t index) {
        ComputeNormalizedWeights();
        return m_kItems[index].m_fNormalizedWeight;
    }
    // The slot with the largest normalised weight (the single slot in single
    // mode); 255 when there is none.
    uint8_t GetHighestWeightedIndex();
    float GetItemTime(uint8_t index) const;
    // Marks the normalised weights as stale.
    void InvalidateWeights();
    void ComputeNormalizedWeights();

    PrDeclareStreamable(PrBlendInterpolator)
    void FixUpClone(PrCloneContext& context) override;

protected:
    void SetFlag(uint8_t mask, bool on) { m_ucFlags = static_cast<uint8_t>(on ? m_ucFlags | mask : m_ucFlags & ~mask); }
    void CopyMembers(PrBlendInterpolator* clone, PrCloneContext& context) const;
    void RefreshSingleAndPriorities();
    // The time an item is evaluated at; false when it is unset.
    bool ItemTime(const Item& item, float time, float& out) const;
    // The time the single interpolator is evaluated at; false when unset.
    bool SingleTime(float time, float& out) const;
    // Weighted sum of the items that answer (value = sum / remaining weight);
    // false when none answers. eval(item interpolator, time, out) -> bool.
    template <class V, class Eval, class Accumulate>
    bool Combine(float time, V& result, Eval eval, Accumulate accumulate);

    uint8_t m_ucFlags = 0;
    uint8_t m_ucInterpCount = 0;
    uint8_t m_ucSingleIndex = INVALID_INDEX;
    int8_t m_cHighPriority = -128;
    int8_t m_cNextHighPriority = -128;
    std::vector<Item> m_kItems;
    PrInterpolator* m_pkSingleInterpolator = nullptr;
    float m_fWeightThreshold = 0.0f;
    float m_fSingleTime = INVALID_TIME;
    float m_fHighSumOfWeights = -FLT_MAX;
    float m_fNextHighSumOfWeights = -FLT_MAX;
    float m_fHighEaseSpinner = -FLT_MAX;
};

#define PR_BLEND_INTERPOLATOR_CLASS(cls, ValueType, UpdateName, SupportName)             \
    class cls : public PrBlendInterpolator {                                              \
        PrDeclareRTTI(cls)                                                                \
    public:                                                                               \
        cls() = default;                                                                  \
        cls(bool managerControlled, float weightThreshold, uint8_t arraySize)             \
            : PrBlendInterpolator(managerControlled, weightThreshold, arraySize) {}       \
        bool UpdateName(float time, PrObjectNET* target, ValueType& value) override;      \
        bool SupportName() const override { return true; }                                \
        PrObject* CreateClone(PrCloneContext& context) override;                          \
        void LoadBinary(PrStream& stream) override;                                       \
        void StoreBinary(PrStream& stream) override;                                      \
        bool MatchesObject(const PrObject* other) const override;                         \
        void ListDebugStrings(PrDebugStrings& strings) const override;                    \
        static PrObject* CreateObject();                                                  \
                                                                                          \
    private:                                                                              \
        PR_BLEND_MEMBERS_##cls                                                            \
    };

#define PR_BLEND_MEMBERS_PrBlendFloatInterpolator float m_fValue = PR_INVALID_FLOAT;
#define PR_BLEND_MEMBERS_PrBlendBoolInterpolator uint8_t m_ucValue = 2;
#define PR_BLEND_MEMBERS_PrBlendPoint3Interpolator \
    PrPoint3 m_kValue{PR_INVALID_FLOAT, PR_INVALID_FLOAT, PR_INVALID_FLOAT}; bool m_bValid = false;
#define PR_BLEND_MEMBERS_PrBlendColorInterpolator \
    PrColorA m_kValue{PR_INVALID_FLOAT, PR_INVALID_FLOAT, PR_INVALID_FLOAT, PR_INVALID_FLOAT}; bool m_bValid = false;
#define PR_BLEND_MEMBERS_PrBlendQuaternionInterpolator \
    PrQuaternion m_kValue{PR_INVALID_FLOAT, PR_INVALID_FLOAT, PR_INVALID_FLOAT, PR_INVALID_FLOAT};
#define PR_BLEND_MEMBERS_PrBlendTransformInterpolator

PR_BLEND_INTERPOLATOR_CLASS(PrBlendFloatInterpolator, float, UpdateFloat, IsFloatValueSupported)
PR_BLEND_INTERPOLATOR_CLASS(PrBlendBoolInterpolator, bool, UpdateBool, IsBoolValueSupported)
PR_BLEND_INTERPOLATOR_CLASS(PrBlendPoint3Interpolator, PrPoint3, UpdatePoint3, IsPoint3ValueSupported)
PR_BLEND_INTERPOLATOR_CLASS(PrBlendColorInterpolator, PrColorA, UpdateColor, IsColorValueSupported)
PR_BLEND_INTERPOLATOR_CLASS(PrBlendQuaternionInterpolator, PrQuaternion, UpdateQuaternion,
                            IsQuaternionValueSupported)
PR_BLEND_INTERPOLATOR_CLASS(PrBlendTransformInterpolator, PrQuatTransform, UpdateTransform,
                            IsTransformValueSupported)

#undef PR_BLEND_INTERPOLATOR_CLASS

// A transform blend that accumulates root motion: each wrap of an item's
// clip adds one loop of its motion, so a looping clip keeps moving forward.
class PrBlendAccumTransformInterpolator : public PrBlendInterpolator {
    PrDeclareRTTI(PrBlendAccumTransformInterpolator)
public:
    struct AccumRecord {
        float m_fLastTime = -FLT_MAX;
        PrQuatTransform m_kLastValue;
        PrQuatTransform m_kDeltaValue;
        PrMatrix3 m_kRefFrame;
        bool operator==(const AccumRecord& o) const {
            return m_kLastValue == o.m_kLastValue && m_kDeltaValue == o.m_kDeltaValue && m_kRefFrame == o.m_kRefFrame;
        }
    };

    PrBlendAccumTransformInterpolator() = default;
    PrBlendAccumTransformInterpolator(bool managerControlled, float weightThreshold, uint8_t arraySize);

    bool UpdateTransform(float time, PrObjectNET* target, PrQuatTransform& value) override;
    bool IsTransformValueSupported() const override { return true; }
    bool ReallocateArrays() override;
    uint8_t AddInterpInfo(PrInterpolator* interpolator, float weight, int8_t priority = 0,
                          float easeSpinner = 1.0f) override;
    // The next update starts the accumulation again from the current pose.
    void ClearAccumulatedTransform() { m_bReset = true; }
    const PrQuatTransform& GetAccumulatedTransform() const { return m_kAccumulated; }

    PrObject* CreateClone(PrCloneContext& context) override;
    void LoadBinary(PrStream& stream) override;
    void StoreBinary(PrStream& stream) override;
    bool MatchesObject(const PrObject* other) const override;
    void ListDebugStrings(PrDebugStrings& strings) const override;
    static PrObject* CreateObject();

private:
    void Advance(uint8_t index, float time, PrObjectNET* target);

    PrQuatTransform m_kAccumulated;
    std::vector<AccumRecord> m_kAccum;
    bool m_bReset = false;
};
