#pragma once
// PrFurSpringController: secondary motion for a chain of bones. Each target
// bone follows its (animated) source bone through a damped spring simulated
// in steps of at most 0.01 s; longer gaps between updates are not caught up.

#include <vector>

#include "engine3d/main/PrAVObject.h"
#include "engine3d/main/PrTimeController.h"

class PrFurSpringController : public PrTimeController {
    PrDeclareRTTI(PrFurSpringController)
public:
    static constexpr float MAX_STEP = 0.01f;

    struct SpringState {
        PrPoint3 m_kPosition;
        PrQuaternion m_kRotation;
        PrPoint3 m_kLinear;   // velocity
        PrPoint3 m_kAngular;  // rotation still to follow (angle-axis)
        bool operator==(const SpringState&) const = default;
    };

    PrFurSpringController() = default;

    void SetSkeletonStiffness(float s) { m_fSkeletonStiffness = s; }
    float GetSkeletonStiffness() const { return m_fSkeletonStiffness; }
    void SetSkeletonDamping(float d) { m_fSkeletonDamping = d; }
    float GetSkeletonDamping() const { return m_fSkeletonDamping; }
    // A (target, source) pair: the target bone follows the source bone.
    void AddBone(PrAVObject* target, PrAVObject* source);
    uint32_t GetBoneCount() const { return static_cast<uint32_t>(m_kTargets.size()); }
    const SpringState& GetState(uint32_t index) const { return m_kCurrent[index]; }
    // The simulated time of the last update (the step actually taken).
    float GetLastStep() const { return m_fLastStep; }

    void Update(float time) override;
    bool AcceptsTarget(const PrObjectNET* target) const override;
    bool ChangesTransforms() const override { return true; }

    PrObject* CreateClone(PrCloneContext& context) override;
    PrDeclareStreamable(PrFurSpringController)
    void FixUpClone(PrCloneContext& context) override;
    static PrObject* CreateObject();

private:
    static SpringState RestState(const PrAVObject* bone);
    void Step(uint32_t index, float dt);

    float m_fSkeletonStiffness = 100.0f;
    float m_fSkeletonDamping = 10.0f;
    std::vector<PrAVObject*> m_kTargets;
    std::vector<PrAVObject*> m_kSources;
    std::vector<SpringState> m_kCurrent;
    std::vector<SpringState> m_kPrevious;
    float m_fLastStep = 0.0f;
};

class PrFloatsExtraData;

// Follows its geometry's world position with a damped point mass and writes
// the lag, as a force of three floats, into the geometry's "TForce" float
// array extra data (made when missing). Constants come from the float extra
// data "GravityStiffness" and "GravityDamping" of the target.
class PrFurGravityController : public PrTimeController {
    PrDeclareRTTI(PrFurGravityController)
public:
    PrFurGravityController() = default;
    ~PrFurGravityController() override;
    void Update(float time) override;
    void SetTarget(PrObjectNET* target) override;
    bool AcceptsTarget(const PrObjectNET* target) const override;

    void SetExternalForce(const PrPoint3& force) { m_kExternalForce = force; }
    const PrPoint3& GetExternalForce() const { return m_kExternalForce; }
    float GetGravityStiffness() const { return m_fGravityStiffness; }
    float GetGravityDamping() const { return m_fGravityDamping; }
    const PrPoint3& GetPosition() const { return m_kPosition; }
    PrFloatsExtraData* GetForceData() const;

    PrObject* CreateClone(PrCloneContext& context) override;
    PrDeclareStreamable(PrFurGravityController)
    static PrObject* CreateObject();

private:
    void Bind();
    float m_fGravityStiffness = 0.0f;
    float m_fGravityDamping = 0.0f;
    PrPoint3 m_kPosition;
    PrPoint3 m_kVelocity;
    PrPoint3 m_kExternalForce;
    PrPointer<PrObject> m_spForceData;
    float m_fLastUpdateTime = -FLT_MAX;
};
