#pragma once
// Collision shapes and joint constraints of skeleton nodes, as a ragdoll
// description gives them. Shapes carry a centre in node-local centimetres
// and their size; constraints carry their frame rotation and limits. The
// physics world that turns them into bodies and joints is not built yet:
// here they are descriptions only.

#include <string>
#include <vector>

#include "anim/RTTI.h"
#include "engine3d/main/PrMath.h"

namespace Anim {

class IShape : public CRTTIObject {
    ANIM_DECLARE_TYPE()
public:
    // Multiplies the size (the centre stays).
    virtual void Scale(float factor) = 0;
    virtual void FitToPoints(const std::vector<PrPoint3>& points) = 0;
    virtual std::string ToString() const = 0;
    virtual bool IsTooSmall() const = 0;
    virtual void ClampToMinimum() = 0;
    PrPoint3 m_kCentre{0.0f, 0.0f, 0.0f};
};

// Box and capsule share their description: a half extent per axis (the
// capsule's axis is local X).
class CBoxShape : public IShape {
    ANIM_DECLARE_TYPE()
public:
    static constexpr float kMinimum = 5.0f;
    void Scale(float factor) override;
    void FitToPoints(const std::vector<PrPoint3>& points) override;
    std::string ToString() const override;
    bool IsTooSmall() const override;
    void ClampToMinimum() override;
    PrPoint3 m_kHalfExtent{0.0f, 0.0f, 0.0f};

protected:
    std::string Describe(const char* label) const;
};

class CCapsuleShape : public CBoxShape {
    ANIM_DECLARE_TYPE()
public:
    std::string ToString() const override;
};

class CSphereShape : public IShape {
    ANIM_DECLARE_TYPE()
public:
    static constexpr float kMinimum = 10.0f;
    void Scale(float factor) override;
    void FitToPoints(const std::vector<PrPoint3>& points) override;
    std::string ToString() const override;
    bool IsTooSmall() const override;
    void ClampToMinimum() override;
    float m_fRadius = 0.0f;
};

class IConstraint : public CRTTIObject {
    ANIM_DECLARE_TYPE()
public:
    void SetFrameRotation(const PrQuaternion& rotation) { m_kFrameRotation = rotation; }
    PrQuaternion m_kFrameRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class CFixedConstraint : public IConstraint {
    ANIM_DECLARE_TYPE()
};

class CConeTwistConstraint : public IConstraint {
    ANIM_DECLARE_TYPE()
public:
    float m_fSwingSpan1 = 0.0f;
    float m_fSwingSpan2 = 0.0f;
    float m_fTwistSpan = 0.0f;
};

class CHingeConstraint : public IConstraint {
    ANIM_DECLARE_TYPE()
public:
    PrPoint3 m_kAxis{1.0f, 0.0f, 0.0f};
    float m_fLowerLimit = 0.0f;
    float m_fUpperLimit = 0.0f;
};

} // namespace Anim
