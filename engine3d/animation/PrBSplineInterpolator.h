#pragma once
// B-spline interpolators: a channel is a run of cubic B-spline control points
// in a shared pool (PrBSplineData) evaluated over the interpolator's time
// span with a clamped uniform basis (PrBSplineBasisData). The "Comp" forms
// keep their control points as 16-bit values expanded by a per-channel
// offset and half range. A channel without control points (handle 0xFFFF)
// holds its constant value.

#include <vector>

#include "engine3d/animation/PrInterpolator.h"

// The control-point pool of one or more clips' channels. Control point i of
// a channel of dimension k sits at handle + i * k .. handle + i * k + k - 1.
class PrBSplineData : public PrObject {
    PrDeclareRTTI(PrBSplineData)
public:
    // Appends the points (count * dimension floats); answers their handle.
    uint32_t InsertControlPoints(const float* values, uint32_t count, uint32_t dimension);
    // Appends the points quantised to 16 bits; answers the handle and the
    // channel's offset and half range.
    uint32_t InsertCompactControlPoints(const float* values, uint32_t count, uint32_t dimension, float& offset,
                                        float& halfRange);
    uint32_t GetControlPointCount() const { return static_cast<uint32_t>(m_kControlPoints.size()); }
    uint32_t GetCompactControlPointCount() const { return static_cast<uint32_t>(m_kCompactControlPoints.size()); }
    const float* GetControlPoints() const { return m_kControlPoints.data(); }
    const int16_t* GetCompactControlPoints() const { return m_kCompactControlPoints.data(); }

    // Shared, not copied.
    PR_SHARED_CLONE
    PrDeclareStreamable(PrBSplineData)
    static PrObject* CreateObject();

private:
    std::vector<float> m_kControlPoints;
    std::vector<int16_t> m_kCompactControlPoints;
};

// A cubic basis over n control points; the last parameter's span and values
// are kept so evaluating every channel of a clip at one time computes once.
class PrBSplineBasisData : public PrObject {
    PrDeclareRTTI(PrBSplineBasisData)
public:
    PrBSplineBasisData() = default;
    explicit PrBSplineBasisData(uint32_t controlPoints) : m_uiControlPointCount(controlPoints) {}

    uint32_t GetControlPointCount() const { return m_uiControlPointCount; }
    void SetControlPointCount(uint32_t count);
    static constexpr uint32_t GetDegree() { return 3; }
    // Fills the four basis values at t in [0, 1]; answers the span's first and
    // last control point. Needs at least 4 control points.
    void ComputeBasis(float t, int32_t& first, int32_t& last);
    const float* GetValues() const { return m_afValues; }

    // One basis serves every interpolator of a clip and its copies.
    PR_SHARED_CLONE
    PrDeclareStreamable(PrBSplineBasisData)
    static PrObject* CreateObject();

private:
    uint32_t m_uiControlPointCount = 0;
    float m_afValues[4] = {};
    float m_fLastT = -1.0f;
    int32_t m_iFirst = 0;
    int32_t m_iLast = 3;
};

class PrBSplineInterpolator : public PrInterpolator {
    PrDeclareRTTI(PrBSplineInterpolator)
public:
    static constexpr uint32_t INVALID_HANDLE = 0xFFFF;

    virtual uint16_t GetChannelCount() const = 0;
    // The basis's control points when the channel has data, else 0.
    uint32_t GetControlPointCount(uint16_t channel) const;
    virtual uint32_t GetDimension(uint16_t channel) const = 0;
    uint32_t GetDegree(uint16_t) const { return 3; }
    // No control points, but a valid constant value.
    virtual bool GetChannelPosed(uint16_t channel) const = 0;
    virtual bool UsesCompressedControlPoints() const { return false; }
    uint32_t GetAllocatedSize(uint16_t channel) const;
    virtual uint32_t GetControlHandle(uint16_t channel) const = 0;
    virtual void SetControlHandle(uint32_t handle, uint16_t channel) = 0;

    void GetActiveTimeRange(float& begin, float& end) const override;
    void SetTimeRange(float start, float end) { m_fStartTime = start; m_fEndTime = end; }
    // The sequence copy plays the whole spline shifted by the crop's start.
    PrInterpolator* GetSequenceInterpolator(float begin, float end) override;
    PrBSplineData* GetData() const { return m_spData; }
    PrBSplineBasisData* GetBasisData() const { return m_spBasisData; }
    void SetData(PrBSplineData* data, PrBSplineBasisData* basis) { m_spData = data; m_spBasisData = basis; }

    // value[j] = sum of basis x control point over the span at t, j < dimension.
    static void GetValueDegree3(float t, float* values, uint32_t dimension, PrBSplineBasisData* basis,
                                const float* points);
    static void GetCompactValueDegree3(float t, float* values, uint32_t dimension, PrBSplineBasisData* basis,
                                       const int16_t* points, float offset, float halfRange);

    PrDeclareStreamable(PrBSplineInterpolator)

protected:
    // Per-channel offset and half range of the compact forms.
    virtual void GetChannelRange(uint16_t channel, float& offset, float& halfRange) const;
    // Evaluates the channel at t when it has control points in range; false leaves values alone.
    bool EvaluateChannel(uint16_t channel, float t, float* values) const;
    // The spline parameter of the time.
    float Parameter(float time) const;
    void CopyMembers(PrBSplineInterpolator* clone, PrCloneContext& context) const;

    float m_fStartTime = FLT_MAX;
    float m_fEndTime = -FLT_MAX;
    PrPointer<PrBSplineData> m_spData;
    PrPointer<PrBSplineBasisData> m_spBasisData;
};

// One channel of dimension 1, 3 or 4 held as float, point or colour.
#define PR_BSPLINE_VALUE_CLASS(cls, ValueType, UpdateName, SupportName)                             \
    class cls : public PrBSplineInterpolator {                                                      \
        PrDeclareRTTI(cls)                                                                          \
    public:                                                                                         \
        using Value = ValueType;                                                                    \
        cls() = default;                                                                            \
        cls(PrBSplineData* data, uint32_t handle, PrBSplineBasisData* basis) : m_uiHandle(handle) { \
            SetData(data, basis);                                                                   \
        }                                                                                           \
        bool UpdateName(float time, PrObjectNET* target, Value& value) override;                    \
        bool SupportName() const override { return true; }                                          \
        uint16_t GetChannelCount() const override { return 1; }                                     \
        uint32_t GetDimension(uint16_t) const override;                                             \
        bool GetChannelPosed(uint16_t) const override { return m_uiHandle == INVALID_HANDLE; }      \
        uint32_t GetControlHandle(uint16_t) const override { return m_uiHandle; }                   \
        void SetControlHandle(uint32_t handle, uint16_t) override { m_uiHandle = handle; }          \
        const Value& GetConstantValue() const { return m_kValue; }                                  \
        void SetConstantValue(const Value& value) { m_kValue = value; }                             \
        PrObject* CreateClone(PrCloneContext& context) override;                                    \
        PrDeclareStreamable(cls)                                                                    \
        static PrObject* CreateObject();                                                            \
                                                                                                    \
    protected:                                                                                      \
        void CopyValueMembers(cls* clone, PrCloneContext& context) const;                           \
        Value m_kValue{};                                                                           \
        uint32_t m_uiHandle = INVALID_HANDLE;                                                       \
    };

PR_BSPLINE_VALUE_CLASS(PrBSplineFloatInterpolator, float, UpdateFloat, IsFloatValueSupported)
PR_BSPLINE_VALUE_CLASS(PrBSplinePoint3Interpolator, PrPoint3, UpdatePoint3, IsPoint3ValueSupported)
PR_BSPLINE_VALUE_CLASS(PrBSplineColorInterpolator, PrColorA, UpdateColor, IsColorValueSupported)

#undef PR_BSPLINE_VALUE_CLASS

// Translation (3), rotation (4, normalised) and scale (1) channels.
class PrBSplineTransformInterpolator : public PrBSplineInterpolator {
    PrDeclareRTTI(PrBSplineTransformInterpolator)
public:
    enum Channel : uint16_t { POSITION = 0, ROTATION = 1, SCALE = 2 };
    PrBSplineTransformInterpolator() = default;
    PrBSplineTransformInterpolator(PrBSplineData* data, PrBSplineBasisData* basis, uint32_t translation,
                                   uint32_t rotation, uint32_t scale);
    explicit PrBSplineTransformInterpolator(const PrQuatTransform& pose) : m_kValue(pose) {}

    bool UpdateTransform(float time, PrObjectNET* target, PrQuatTransform& value) override;
    bool IsTransformValueSupported() const override { return true; }
    uint16_t GetChannelCount() const override { return 3; }
    uint32_t GetDimension(uint16_t channel) const override;
    bool GetChannelPosed(uint16_t channel) const override;
    uint32_t GetControlHandle(uint16_t channel) const override { return channel < 3 ? m_auiHandles[channel] : INVALID_HANDLE; }
    void SetControlHandle(uint32_t handle, uint16_t channel) override {
        if (channel < 3) m_auiHandles[channel] = handle;
    }
    const PrQuatTransform& GetConstantValue() const { return m_kValue; }
    void SetConstantValue(const PrQuatTransform& value) { m_kValue = value; }

    PrObject* CreateClone(PrCloneContext& context) override;
    PrDeclareStreamable(PrBSplineTransformInterpolator)
    static PrObject* CreateObject();

protected:
    void CopyValueMembers(PrBSplineTransformInterpolator* clone, PrCloneContext& context) const;
    PrQuatTransform m_kValue;
    uint32_t m_auiHandles[3] = {INVALID_HANDLE, INVALID_HANDLE, INVALID_HANDLE};
};

// The compact forms: the plain form's members, then an offset and half range
// per channel (FLT_MAX until set).
#define PR_BSPLINE_COMP_CLASS(cls, Base, channels)                                                    \
    class cls : public Base {                                                                         \
        PrDeclareRTTI(cls)                                                                            \
    public:                                                                                           \
        cls() {                                                                                       \
            for (uint16_t i = 0; i < channels; ++i) m_afOffset[i] = m_afHalfRange[i] = FLT_MAX;       \
        }                                                                                             \
        bool UsesCompressedControlPoints() const override { return true; }                            \
        void SetChannelRange(uint16_t channel, float offset, float halfRange) {                       \
            if (channel < channels) { m_afOffset[channel] = offset; m_afHalfRange[channel] = halfRange; } \
        }                                                                                             \
        PrObject* CreateClone(PrCloneContext& context) override;                                      \
        PrDeclareStreamable(cls)                                                                      \
        static PrObject* CreateObject();                                                              \
                                                                                                      \
    protected:                                                                                        \
        void GetChannelRange(uint16_t channel, float& offset, float& halfRange) const override;       \
        float m_afOffset[channels] = {};                                                              \
        float m_afHalfRange[channels] = {};                                                           \
                                                                                                      \
    public:                                                                                           \
        static constexpr uint16_t RANGE_CHANNELS = channels;                                          \
    };

PR_BSPLINE_COMP_CLASS(PrBSplineCompFloatInterpolator, PrBSplineFloatInterpolator, 1)
PR_BSPLINE_COMP_CLASS(PrBSplineCompPoint3Interpolator, PrBSplinePoint3Interpolator, 1)
PR_BSPLINE_COMP_CLASS(PrBSplineCompColorInterpolator, PrBSplineColorInterpolator, 1)
PR_BSPLINE_COMP_CLASS(PrBSplineCompTransformInterpolator, PrBSplineTransformInterpolator, 3)

#undef PR_BSPLINE_COMP_CLASS
