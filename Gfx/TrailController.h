#pragma once
// Trails: a ribbon of quads left behind by a moving edge (a swing, the flight
// of a ball). Every triangle shape below a model node whose user properties
// hold "Trail" becomes the source of one trail: its longest edge is the
// ribbon's cross-section, the shape itself is hidden, and a trail controller
// on the shape rebuilds the ribbon each frame from the shape's recent world
// transforms. The ribbon lives in world space under the renderer's scene node.

#include <cstdint>
#include <deque>
#include <vector>

#include "engine3d/main/PrMath.h"
#include "engine3d/main/PrRefObject.h"
#include "engine3d/main/PrTimeController.h"

class PrAVObject;
class PrNode;
class PrTriShape;
class PrTriShapeDynamicData;

namespace Gfx {

class CRenderer;

// The trail parameters of a model node's user properties ("Life", "Active",
// "NbQuads", "NoRotation"); the user-property reader fills it.
struct CTrailParams {
    float m_fLife = 1.5f;
    bool m_bActive = false;
    uint16_t m_usNbQuads = 100;
    bool m_bNoRotation = false;
};

class CTrailController : public PrTimeController {
    PrDeclareRTTI(CTrailController)
public:
    // Bound radius of a ribbon: never culled.
    static constexpr float RIBBON_RADIUS = 50000.0f;
    // Most segments one update adds.
    static constexpr int MAX_PASSES = 2049;

    CTrailController(const CTrailParams& params, CRenderer* renderer);
    ~CTrailController() override;

    void Start(float time) override;
    void Stop() override;
    void Update(float time) override;
    // Attaches to the shape and builds the ribbon from its longest edge.
    void SetTarget(PrObjectNET* target) override;
    bool AcceptsTarget(const PrObjectNET* target) const override;
    PrObject* CreateClone(PrCloneContext& context) override;

    void AddSegment(const PrTransform& previous, const PrTransform& current, float time, float s);
    void UpdateHead(const PrTransform& transform);

    bool IsEmitting() const { return m_bEmitting; }
    void SetEmitting(bool on) { m_bEmitting = on; }
    bool IsActive() const { return m_kParams.m_bActive; }
    const CTrailParams& GetParams() const { return m_kParams; }
    CRenderer* GetRenderer() const { return m_pRenderer; }
    const PrPoint3& GetEdgeA() const { return m_kEdgeA; }
    const PrPoint3& GetEdgeB() const { return m_kEdgeB; }
    PrTriShape* GetRibbon() const { return m_spRibbon; }
    PrNode* GetRibbonParent() const { return m_pRibbonParent; }
    uint16_t GetSegmentCount() const { return m_usSegments; }
    uint16_t GetVertexCapacity() const { return m_usVertexCapacity; }
    float GetSegmentInterval() const { return m_fInterval; }
    float GetLastSampleTime() const { return m_fLastSampleTime; }
    const std::deque<float>& GetSampleTimes() const { return m_kSampleTimes; }

private:
    PrPoint3 Place(const PrPoint3& point, const PrTransform& transform) const;
    void RemoveFrontSegment();
    PrTriShapeDynamicData* GetRibbonData() const;
    const PrTransform& SourceWorld() const;

    bool m_bEmitting = true;
    CTrailParams m_kParams;
    CRenderer* m_pRenderer = nullptr;
    PrPoint3 m_kEdgeA;
    PrPoint3 m_kEdgeB;
    PrPointer<PrTriShape> m_spRibbon;
    PrNode* m_pRibbonParent = nullptr;
    std::deque<float> m_kSampleTimes;
    uint16_t m_usSegments = 0;
    uint16_t m_usVertexCapacity = 0;
    float m_fInterval = 0.015f;
    float m_fLastSampleTime = 0.0f;
    PrTransform m_kPrevious;
};

// A trail controller for every triangle shape below the node (the node
// included) when its user properties hold "Trail"; each is appended to the
// list when one is given.
void CreateTrails(PrAVObject* node, CRenderer* renderer, std::vector<PrTimeController*>* list);
// Null when the shape or renderer is null or the shape already has a trail.
CTrailController* CreateTrailController(PrTriShape* shape, const CTrailParams& params, CRenderer* renderer);

} // namespace Gfx
