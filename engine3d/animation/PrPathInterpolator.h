#pragma once
// Paths: an object moves along a curve of position keys; percentage keys map
// time to the fraction of the path covered. Optionally it turns along the
// curve (follow), banks into curves and moves at constant speed along the
// arc length. PrPathInterpolator gives the value to a transform controller;
// PrPathController is the older time controller writing its target itself.

#include <vector>

#include "engine3d/animation/PrInterpolator.h"
#include "engine3d/main/PrTimeController.h"

// The curve and its settings, shared by the interpolator and the controller.
struct PrPathCurve {
    enum : uint16_t {
        ARC_STALE = 0x01,
        OPEN_CURVE = 0x02,
        CURVE_FRAME = 0x04,
        BANK = 0x08,
        CONSTANT_VELOCITY = 0x10,
        FOLLOW = 0x20,
        FLIP = 0x40,
    };

    uint16_t m_usFlags = ARC_STALE | OPEN_CURVE;
    uint32_t m_uiLastPathIndex = 0;
    uint32_t m_uiLastPctIndex = 0;
    PrPointer<PrPosData> m_spPathData;
    PrPointer<PrFloatData> m_spPctData;
    std::vector<float> m_kArcLengths;
    float m_fTotalLength = -1.0f;
    float m_fMaxBankAngle = 0.0f;
    float m_fSmoothing = 0.0f;
    int16_t m_sFollowAxis = 0;
    float m_fMaxCurvature = 0.0f;
    int32_t m_iBankDir = 1;

    bool Usable() const;
    // After the data or flags change (and after loading): arc lengths for
    // constant velocity, the largest curvature of the path keys.
    void Prepare();
    float Percentage(float time);
    void FindSegment(float percentage, uint32_t& index, float& t);
    PrPoint3 Position(uint32_t index, float t) const;
    PrMatrix3 FollowRotation(uint32_t index, float t) const;
    float SegmentLength(uint32_t index, float u) const;

    void Load(PrStream& stream, bool flagsInRecord, uint16_t controllerFlags);
    void Store(PrStream& stream) const;
    bool Matches(const PrPathCurve& other) const;
    void CopySettings(const PrPathCurve& other);

private:
    PrPoint3 FirstDerivative(uint32_t index, float t) const;
    PrPoint3 SecondDerivative(uint32_t index, float t) const;
    float Speed(uint32_t index, float t) const { return FirstDerivative(index, t).Length(); }
    // Tangent, normal and binormal with the curvature at the point.
    void Frame(uint32_t index, float t, PrPoint3& tangent, PrPoint3& normal, PrPoint3& binormal, float& curvature) const;
    void ComputeArcLengths();
};

class PrPathInterpolator : public PrKeyBasedInterpolator {
    PrDeclareRTTI(PrPathInterpolator)
public:
    PrPathInterpolator() = default;
    PrPathInterpolator(PrPosData* path, PrFloatData* percentage);

    bool UpdateTransform(float time, PrObjectNET* target, PrQuatTransform& value) override;
    bool IsTransformValueSupported() const override { return true; }
    void GetActiveTimeRange(float& begin, float& end) const override;
    PrInterpolator* GetSequenceInterpolator(float begin, float end) override;
    uint16_t GetKeyChannelCount() const override { return 2; }
    uint32_t GetKeyCount(uint16_t channel) const override;
    PrKeyType GetKeyType(uint16_t channel) const override;
    PrKeyContent GetKeyContent(uint16_t channel) const override;
    uint8_t GetKeyStride(uint16_t channel) const override;
    bool GetChannelPosed(uint16_t) const override { return false; }

    PrPathCurve& GetCurve() { return m_kCurve; }
    void SetPathData(PrPosData* data) { m_kCurve.m_spPathData = data; m_kCurve.Prepare(); }
    void SetPctData(PrFloatData* data) { m_kCurve.m_spPctData = data; m_kCurve.m_uiLastPctIndex = 0; }
    void SetFlag(uint16_t flag, bool on);
    void SetFollowAxis(int16_t axis) { m_kCurve.m_sFollowAxis = axis; }
    void SetBank(float maxAngle, int32_t direction) { m_kCurve.m_fMaxBankAngle = maxAngle; m_kCurve.m_iBankDir = direction; }
    void SetSmoothing(float smoothing) { m_kCurve.m_fSmoothing = smoothing; }

    PrObject* CreateClone(PrCloneContext& context) override;
    PrDeclareStreamable(PrPathInterpolator)
    static PrObject* CreateObject();

private:
    PrPathCurve m_kCurve;
    PrQuaternion m_kRotation{PR_INVALID_FLOAT, PR_INVALID_FLOAT, PR_INVALID_FLOAT, PR_INVALID_FLOAT};
    PrPoint3 m_kPosition{PR_INVALID_FLOAT, PR_INVALID_FLOAT, PR_INVALID_FLOAT};
};

class PrPathController : public PrTimeController {
    PrDeclareRTTI(PrPathController)
public:
    PrPathController() = default;
    void Update(float time) override;
    bool ChangesTransforms() const override { return true; }
    bool AcceptsTarget(const PrObjectNET* target) const override;

    PrPathCurve& GetCurve() { return m_kCurve; }
    const PrPathCurve& GetCurve() const { return m_kCurve; }

    PrObject* CreateClone(PrCloneContext& context) override;
    PrDeclareStreamable(PrPathController)
    static PrObject* CreateObject();

private:
    PrPathCurve m_kCurve;
};
