#pragma once
// Sorting accumulators. While a camera draws its scene, the renderer's current
// accumulator (its sorter) collects the geometry to be sorted instead of
// letting it draw at once; at the end of the frame it draws what it collected
// from back to front along the camera's view direction.
// PrBackToFrontAccumulator sorts everything it is given; PrAlphaAccumulator
// takes only geometry whose alpha property blends. PrSortAdjustNode turns
// sorting off for its subtree or gives the subtree a sorter of its own.

#include <cstdint>
#include <vector>

#include "engine3d/main/PrNode.h"

class PrCamera;
class PrGeometry;

class PrAccumulator : public PrObject {
    PrDeclareRTTI(PrAccumulator)
public:
    // False when a collection is already running (the first camera is kept).
    virtual bool BeginCollect(PrCamera* camera);
    // Sorts and draws what was collected, deepest first; then empties the list
    // and forgets the camera. Nothing happens outside a collection.
    virtual void EndCollect();
    // True when the geometry was taken; false lets the caller draw it at once.
    virtual bool Collect(PrGeometry* geometry) = 0;
    virtual void SortCollected() = 0;
    PrCamera* GetCamera() const { return m_pkCamera; }

protected:
    virtual void DrawCollected() = 0;
    PrCamera* m_pkCamera = nullptr;
};

class PrBackToFrontAccumulator : public PrAccumulator {
    PrDeclareRTTI(PrBackToFrontAccumulator)
public:
    bool Collect(PrGeometry* geometry) override;
    void SortCollected() override;
    uint32_t GetCollectedCount() const { return static_cast<uint32_t>(m_kItems.size()); }
    // The last sort's result, nearest first (valid until the next sort).
    uint32_t GetSortedCount() const { return m_uiSortedCount; }
    PrGeometry* GetSortedAt(uint32_t i) const { return i < m_uiSortedCount ? m_kSorted[i] : nullptr; }
    float GetSortedDepthAt(uint32_t i) const { return i < m_uiSortedCount ? m_kDepths[i] : 0.0f; }
    // Capacity of the work arrays.
    uint32_t GetSortCapacity() const { return static_cast<uint32_t>(m_kSorted.size()); }

    PrObject* CreateClone(PrCloneContext& context) override;
    bool MatchesObject(const PrObject* other) const override;

protected:
    void DrawCollected() override;
    // Depth of an item along the view direction.
    virtual float Depth(const PrGeometry* geometry) const;

    // Collected geometry in collection order, no references held (the scene
    // keeps it alive for the frame).
    std::vector<PrGeometry*> m_kItems;
    // Work arrays of the sort, kept between frames; they only grow.
    uint32_t m_uiSortedCount = 0;
    std::vector<PrGeometry*> m_kSorted;
    std::vector<float> m_kDepths;
};

class PrAlphaAccumulator : public PrBackToFrontAccumulator {
    PrDeclareRTTI(PrAlphaAccumulator)
public:
    bool Collect(PrGeometry* geometry) override;
    bool GetObserveNoSortHint() const { return m_bObserveNoSortHint; }
    void SetObserveNoSortHint(bool on) { m_bObserveNoSortHint = on; }
    bool GetSortByClosestPoint() const { return m_bSortByClosestPoint; }
    void SetSortByClosestPoint(bool on) { m_bSortByClosestPoint = on; }

    PrObject* CreateClone(PrCloneContext& context) override;
    static PrObject* CreateObject();

protected:
    float Depth(const PrGeometry* geometry) const override;

private:
    bool m_bObserveNoSortHint = true;
    bool m_bSortByClosestPoint = false;
};

class PrSortAdjustNode : public PrNode {
    PrDeclareRTTI(PrSortAdjustNode)
public:
    enum SortingMode : uint32_t { SORTING_INHERIT = 0, SORTING_OFF = 1, SORTING_SUBSORT = 2 };

    SortingMode GetSortingMode() const { return static_cast<SortingMode>(m_uiSortingMode); }
    void SetSortingMode(SortingMode mode) { m_uiSortingMode = mode; }
    PrAccumulator* GetSubSorter() const { return m_spOwnSorter; }
    void SetSubSorter(PrAccumulator* sorter) { m_spOwnSorter = sorter; }

    void OnVisible(PrCamera* camera) override;

    PrObject* CreateClone(PrCloneContext& context) override;
    PrDeclareStreamable(PrSortAdjustNode)
    static PrObject* CreateObject();

private:
    uint32_t m_uiSortingMode = SORTING_INHERIT;
    PrPointer<PrAccumulator> m_spOwnSorter;
};
