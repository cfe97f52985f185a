#pragma once
// Morphing: a geometry's vertices as the weighted sum of morph targets
// (PrMorphData). PrGeomMorpherController keeps one float interpolator per
// target for its weight, so sequences drive each weight by the target's
// name; the vertices are rebuilt once per drawn frame.

#include <string>
#include <vector>

#include "engine3d/animation/PrInterpController.h"

class PrMorphData : public PrObject {
    PrDeclareRTTI(PrMorphData)
public:
    struct MorphTarget {
        std::vector<PrPoint3> m_kVertices;
        std::string m_kName;
        bool m_bHasName = false;
        float m_fWeight = 0.0f;
        PrPointer<PrFloatInterpolator> m_spInterpolator;  // older files only
    };

    uint32_t GetNumTargets() const { return static_cast<uint32_t>(m_kTargets.size()); }
    uint32_t GetNumVertsPerTarget() const { return m_uiNumVertsPerTarget; }
    bool GetRelativeTargets() const { return m_bRelativeTargets; }
    void SetRelativeTargets(bool relative) { m_bRelativeTargets = relative; }
    MorphTarget& GetTarget(uint32_t index) { return m_kTargets[index]; }
    const MorphTarget& GetTarget(uint32_t index) const { return m_kTargets[index]; }
    // Adds a target of the data's vertex count (the first fixes the count).
    bool AddTarget(const std::string& name, std::vector<PrPoint3> vertices);

    PR_SHARED_CLONE
    PrDeclareStreamable(PrMorphData)
    static PrObject* CreateObject();

private:
    uint32_t m_uiNumVertsPerTarget = 0;
    std::vector<MorphTarget> m_kTargets;
    bool m_bRelativeTargets = false;
};

class PrGeomMorpherController : public PrInterpController {
    PrDeclareRTTI(PrGeomMorpherController)
public:
    PrGeomMorpherController() = default;
    explicit PrGeomMorpherController(PrMorphData* data) { SetMorphData(data, false); }

    void SetMorphData(PrMorphData* data, bool updateBound);
    PrMorphData* GetMorphData() const { return m_spData; }
    void UpdateBound();
    void SetUpdateNormals(bool on) { m_usMorphFlags = static_cast<uint16_t>(on ? m_usMorphFlags | 1 : m_usMorphFlags & ~1); }
    void SetAlwaysUpdate(bool on) { m_bAlwaysUpdate = on; }
    bool IsPending() const { return m_bPending; }

    void Update(float time) override;
    void BeforeDisplay() override;
    void SetTarget(PrObjectNET* target) override;
    bool ChangesVertexData() const override { return true; }
    bool AcceptsTarget(const PrObjectNET* target) const override;
    uint16_t GetInterpolatorCount() const override { return static_cast<uint16_t>(m_kInterps.size()); }
    const char* GetInterpolatorID(uint16_t index) const override;
    uint16_t GetInterpolatorIndex(const char* id) const override;
    PrInterpolator* GetInterpolator(uint16_t index = 0) const override;
    void SetInterpolator(PrInterpolator* interpolator, uint16_t index = 0) override;
    PrBlendInterpolator* CreateBlendInterpolator(uint16_t index, bool managerControlled, bool accumulate,
                                                 float weightThreshold, uint8_t arraySize) const override;
    bool InterpolatorIsCorrectType(const PrInterpolator* interpolator, uint16_t index) const override;
    void ComputeKeyTimeRange() override;

    PrObject* CreateClone(PrCloneContext& context) override;
    void FixUpClone(PrCloneContext& context) override;
    PrDeclareStreamable(PrGeomMorpherController)
    static PrObject* CreateObject();

private:
    void Morph(float time);
    uint16_t m_usMorphFlags = 0;
    PrPointer<PrMorphData> m_spData;
    std::vector<PrPointer<PrInterpolator>> m_kInterps;
    bool m_bPending = false;
    bool m_bAlwaysUpdate = false;
    uint32_t m_uiLoadLinks = 0;
};
