#pragma once
// Interpolators: each turns a time into one value of one kind (bool, float,
// point, colour, quaternion or transform). Time controllers own one and write
// its value into their target every frame; blend interpolators mix several;
// controller sequences hold time-cropped copies.

#include <cfloat>

#include "engine3d/animation/PrKeyData.h"
#include "engine3d/main/PrObject.h"

class PrObjectNET;
class PrAVObject;

constexpr float PR_INVALID_FLOAT = -FLT_MAX;

// Translation, rotation and uniform scale; each part may be invalid
// (-FLT_MAX in translate.x, rotate.x or scale), which leaves that part of
// the target alone.
struct PrQuatTransform {
    PrPoint3 m_kTranslate{PR_INVALID_FLOAT, PR_INVALID_FLOAT, PR_INVALID_FLOAT};
    PrQuaternion m_kRotate{PR_INVALID_FLOAT, PR_INVALID_FLOAT, PR_INVALID_FLOAT, PR_INVALID_FLOAT};
    float m_fScale = PR_INVALID_FLOAT;

    bool IsTranslateValid() const { return m_kTranslate.x != PR_INVALID_FLOAT; }
    bool IsRotateValid() const { return m_kRotate.x != PR_INVALID_FLOAT; }
    bool IsScaleValid() const { return m_fScale != PR_INVALID_FLOAT; }
    bool IsTransformInvalid() const { return !IsTranslateValid() && !IsRotateValid() && !IsScaleValid(); }
    void SetTranslate(const PrPoint3& t) { m_kTranslate = t; }
    void SetRotate(const PrQuaternion& q) { m_kRotate = q; }
    void SetScale(float s) { m_fScale = s; }
    void MakeInvalid() { *this = PrQuatTransform(); }
    void MakeIdentity() { m_kTranslate = PrPoint3(); m_kRotate = PrQuaternion(); m_fScale = 1.0f; }
    bool operator==(const PrQuatTransform& o) const = default;
    // This after o (parent * child); invalid parts stay invalid.
    PrQuatTransform operator*(const PrQuatTransform& o) const;
    PrQuatTransform Inverse() const;
    void Load(PrStream& stream);
    void Store(PrStream& stream) const;
};

class PrInterpolator : public PrObject {
    PrDeclareRTTI(PrInterpolator)
public:
    virtual bool UpdateTransform(float time, PrObjectNET* target, PrQuatTransform& value);
    virtual bool UpdateColor(float time, PrObjectNET* target, PrColorA& value);
    virtual bool UpdatePoint3(float time, PrObjectNET* target, PrPoint3& value);
    virtual bool UpdateQuaternion(float time, PrObjectNET* target, PrQuaternion& value);
    virtual bool UpdateFloat(float time, PrObjectNET* target, float& value);
    virtual bool UpdateBool(float time, PrObjectNET* target, bool& value);
    virtual bool IsBoolValueSupported() const { return false; }
    virtual bool IsFloatValueSupported() const { return false; }
    virtual bool IsQuaternionValueSupported() const { return false; }
    virtual bool IsPoint3ValueSupported() const { return false; }
    virtual bool IsColorValueSupported() const { return false; }
    virtual bool IsTransformValueSupported() const { return false; }
    // Turns constant key channels into pose values.
    virtual void Collapse() {}
    virtual void GetActiveTimeRange(float& begin, float& end) const { begin = end = 0.0f; }
    virtual void GuaranteeTimeRange(float, float) {}
    // A copy for a sequence playing [begin, end] of the keys (keys shifted to 0).
    virtual PrInterpolator* GetSequenceInterpolator(float begin, float end);
    // Finds the objects the interpolator names (by name below the scene root).
    virtual bool ResolveDependencies(PrAVObject* scene) { (void)scene; return true; }
    virtual bool SetUpDependencies() { return true; }
    virtual bool AlwaysUpdate() const { return false; }

    float GetLastTime() const { return m_fLastTime; }

    void ListDebugStrings(PrDebugStrings& strings) const override;

protected:
    void CopyMembers(PrInterpolator* clone, PrCloneContext& context) const;
    float m_fLastTime = -FLT_MAX;
};

// Interpolators that evaluate key data: one key channel per value kind.
class PrKeyBasedInterpolator : public PrInterpolator {
    PrDeclareRTTI(PrKeyBasedInterpolator)
public:
    virtual uint16_t GetKeyChannelCount() const { return 1; }
    virtual uint32_t GetKeyCount(uint16_t channel) const = 0;
    virtual PrKeyType GetKeyType(uint16_t channel) const = 0;
    virtual PrKeyContent GetKeyContent(uint16_t channel) const = 0;
    virtual uint8_t GetKeyStride(uint16_t channel) const = 0;
    // True when the channel has no keys and a valid pose value.
    virtual bool GetChannelPosed(uint16_t channel) const = 0;
    void ListDebugStrings(PrDebugStrings& strings) const override;
};

// The bool, float, point, colour and quaternion interpolators: a pose value
// (or the last evaluated value) and optional shared key data.
#define PR_KEY_INTERPOLATOR_CLASS(cls, DataClass, ValueType, UpdateName, SupportName)             \
    class cls : public PrKeyBasedInterpolator {                                                    \
        PrDeclareRTTI(cls)                                                                         \
    public:                                                                                        \
        using Value = ValueType;                                                                   \
        cls() = default;                                                                           \
        explicit cls(DataClass* data) : m_spData(data) {}                                          \
        explicit cls(const Value& pose) : m_kValue(pose) {}                                        \
        static Value InvalidValue();                                                               \
        bool UpdateName(float time, PrObjectNET* target, Value& value) override;                   \
        bool SupportName() const override { return true; }                                         \
        void Collapse() override;                                                                  \
        void GetActiveTimeRange(float& begin, float& end) const override;                          \
        PrInterpolator* GetSequenceInterpolator(float begin, float end) override;                  \
        uint32_t GetKeyCount(uint16_t) const override { return m_spData ? m_spData->GetKeyCount() : 0; } \
        PrKeyType GetKeyType(uint16_t) const override { return m_spData ? m_spData->GetKeyType() : KEY_NONE; } \
        PrKeyContent GetKeyContent(uint16_t) const override { return DataClass::Key::CONTENT; }    \
        uint8_t GetKeyStride(uint16_t) const override { return m_spData ? m_spData->GetKeyStride() : 0; } \
        bool GetChannelPosed(uint16_t) const override {                                            \
            return (!m_spData || m_spData->GetKeyCount() == 0) && !(m_kValue == InvalidValue());   \
        }                                                                                          \
        DataClass* GetData() const { return m_spData; }                                            \
        void SetData(DataClass* data) { m_spData = data; m_uiLastIndex = 0; }                      \
        void SetPoseValue(const Value& value) { m_spData = nullptr; m_kValue = value; }            \
        const Value& GetPoseValue() const { return m_kValue; }                                     \
        PrObject* CreateClone(PrCloneContext& context) override;                                   \
        PrDeclareStreamable(cls)                                                                   \
        static PrObject* CreateObject();                                                           \
                                                                                                   \
    protected:                                                                                     \
        Value m_kValue = InvalidValue();                                                           \
        PrPointer<DataClass> m_spData;                                                             \
        uint32_t m_uiLastIndex = 0;                                                                \
    };

PR_KEY_INTERPOLATOR_CLASS(PrFloatInterpolator, PrFloatData, float, UpdateFloat, IsFloatValueSupported)
PR_KEY_INTERPOLATOR_CLASS(PrPoint3Interpolator, PrPosData, PrPoint3, UpdatePoint3, IsPoint3ValueSupported)
PR_KEY_INTERPOLATOR_CLASS(PrColorInterpolator, PrColorData, PrColorA, UpdateColor, IsColorValueSupported)
PR_KEY_INTERPOLATOR_CLASS(PrQuaternionInterpolator, PrRotData, PrQuaternion, UpdateQuaternion,
                          IsQuaternionValueSupported)

#undef PR_KEY_INTERPOLATOR_CLASS

// Bool values are kept in a byte: 0, 1, or 2 for no valid value.
class PrBoolInterpolator : public PrKeyBasedInterpolator {
    PrDeclareRTTI(PrBoolInterpolator)
public:
    static constexpr uint8_t INVALID_BOOL = 2;
    PrBoolInterpolator() = default;
    explicit PrBoolInterpolator(PrBoolData* data) : m_spData(data) {}
    explicit PrBoolInterpolator(bool pose) : m_ucValue(pose ? 1 : 0) {}

    bool UpdateBool(float time, PrObjectNET* target, bool& value) override;
    bool IsBoolValueSupported() const override { return true; }
    void Collapse() override;
    void GetActiveTimeRange(float& begin, float& end) const override;
    PrInterpolator* GetSequenceInterpolator(float begin, float end) override;
    uint32_t GetKeyCount(uint16_t) const override { return m_spData ? m_spData->GetKeyCount() : 0; }
    PrKeyType GetKeyType(uint16_t) const override { return m_spData ? m_spData->GetKeyType() : KEY_NONE; }
    PrKeyContent GetKeyContent(uint16_t) const override { return KEY_CONTENT_BOOL; }
    uint8_t GetKeyStride(uint16_t) const override { return m_spData ? m_spData->GetKeyStride() : 0; }
    bool GetChannelPosed(uint16_t) const override {
        return (!m_spData || m_spData->GetKeyCount() == 0) && m_ucValue != INVALID_BOOL;
    }
    PrBoolData* GetData() const { return m_spData; }
    void SetData(PrBoolData* data) { m_spData = data; m_uiLastIndex = 0; }
    void SetPoseValue(bool value) { m_spData = nullptr; m_ucValue = value ? 1 : 0; }

    PrObject* CreateClone(PrCloneContext& context) override;
    PrDeclareStreamable(PrBoolInterpolator)
    static PrObject* CreateObject();

protected:
    void CopyMembers(PrBoolInterpolator* clone, PrCloneContext& context) const;
    uint8_t m_ucValue = INVALID_BOOL;
    PrPointer<PrBoolData> m_spData;
    uint32_t m_uiLastIndex = 0;
};

// A bool interpolator that reports a value change starting and ending between
// two updates once.
class PrBoolTimelineInterpolator : public PrBoolInterpolator {
    PrDeclareRTTI(PrBoolTimelineInterpolator)
public:
    using PrBoolInterpolator::PrBoolInterpolator;
    bool UpdateBool(float time, PrObjectNET* target, bool& value) override;
    PrObject* CreateClone(PrCloneContext& context) override;
    void ListDebugStrings(PrDebugStrings& strings) const override;
    static PrObject* CreateObject();

private:
    uint32_t m_uiPreviousIndex = 0;
    bool m_bPreviousValue = false;
};

// A node's local transform from transform data: translation, rotation and
// scale channels (0, 1, 2), each keyed or held at its pose value.
class PrTransformInterpolator : public PrKeyBasedInterpolator {
    PrDeclareRTTI(PrTransformInterpolator)
public:
    PrTransformInterpolator() = default;
    explicit PrTransformInterpolator(PrTransformData* data) : m_spData(data) {}
    explicit PrTransformInterpolator(const PrQuatTransform& pose) : m_kValue(pose) {}

    bool UpdateTransform(float time, PrObjectNET* target, PrQuatTransform& value) override;
    bool IsTransformValueSupported() const override { return true; }
    void Collapse() override;
    void GetActiveTimeRange(float& begin, float& end) const override;
    PrInterpolator* GetSequenceInterpolator(float begin, float end) override;
    uint16_t GetKeyChannelCount() const override { return 3; }
    uint32_t GetKeyCount(uint16_t channel) const override;
    PrKeyType GetKeyType(uint16_t channel) const override;
    PrKeyContent GetKeyContent(uint16_t channel) const override;
    uint8_t GetKeyStride(uint16_t channel) const override;
    bool GetChannelPosed(uint16_t channel) const override;

    PrTransformData* GetTransformData() const { return m_spData; }
    void SetTransformData(PrTransformData* data) { m_spData = data; }
    const PrQuatTransform& GetPoseValue() const { return m_kValue; }
    void SetPoseValue(const PrQuatTransform& value);

    PrObject* CreateClone(PrCloneContext& context) override;
    PrDeclareStreamable(PrTransformInterpolator)
    static PrObject* CreateObject();

private:
    PrQuatTransform m_kValue;
    PrPointer<PrTransformData> m_spData;
    uint32_t m_uiLastTransIndex = 0;
    uint32_t m_uiLastRotIndex = 0;
    uint32_t m_uiLastScaleIndex = 0;
};
