#pragma once
// The steps that draw the visible scene: the main step composes the frame
// (sky, opaque geometry, glow casters with the glow mask written to alpha,
// then no-sorter and alpha geometry) by calling the other four through the
// frame renderer with explicit step masks.

#include <array>
#include <vector>

#include "Gfx/FrameRenderer.h"
#include "engine3d/main/PrNode.h"

class PrGeometry;

// True when the geometry's alpha property blends.
bool IsBlendedGeometry(const PrGeometry* geometry);

class CRenderStepMain : public CKRRenderStep {
public:
    CRenderStepMain(uint32_t bit, CFrameRenderer* frameRenderer);
    // Glow casters take the glow-caster and post-process bits instead of the
    // main bit; geometry hidden from grass ("GrassHide") stays unmarked.
    void MarkGeometry(PrGeometry* geometry, bool first, bool second) override;
    void Render(CSceneCuller* master, uint32_t frame) override;

    CSceneCuller* GetGlowCuller() const { return m_pkGlowCuller.get(); }

private:
    std::unique_ptr<CSceneCuller> m_pkGlowCuller;
};

// Draws the culler's unblended geometry in culler order.
class CRenderStepOpaque : public IRenderStep {
public:
    using IRenderStep::IRenderStep;
    void Render(CSceneCuller* culler, uint32_t frame) override;
};

// Only makes sure the culler's visible set exists.
class CRenderStepNoSorter : public IRenderStep {
public:
    using IRenderStep::IRenderStep;
    void Render(CSceneCuller* culler, uint32_t frame) override;
};

// Draws the culler's blended geometry by Priority group (0 first), each group
// back to front.
class CRenderStepAlpha : public IRenderStep {
public:
    CRenderStepAlpha(uint32_t bit, CFrameRenderer* frameRenderer);
    void Render(CSceneCuller* culler, uint32_t frame) override;
    int GetCapacity() const { return m_iCapacity; }

private:
    void SortBucket(int first, int last);

    std::vector<float> m_kDepths;
    std::vector<uint32_t> m_kOrder;
    int m_iCapacity = 0;
    std::array<std::vector<PrGeometry*>, 256> m_akBuckets;
};

// Draws the sky geometry around the camera with fog off.
class CRenderStepSky : public IRenderStep {
public:
    using IRenderStep::IRenderStep;
    void Render(CSceneCuller* culler, uint32_t frame) override;
    // The sky: a root node that follows the camera and the geometry drawn.
    void SetSky(PrNode* root, std::vector<PrGeometry*> geometry);
    PrNode* GetSkyRoot() const { return m_spSkyRoot; }

private:
    PrPointer<PrNode> m_spSkyRoot;
    std::vector<PrGeometry*> m_kSkyGeometry;
};
