#pragma once
// KR::CBall3D: the model of the ball, with a debug marker showing its
// bounding sphere ("3d/Objects/BS.pmf", hidden under the match scene root;
// the ball actor sets the marker's size factor every frame it is shown).

#include <cstdint>

#include "engine3d/main/PrMath.h"
#include "game/Gfx/Object.h"

class PrNode;

namespace KR {

class CBall3D : public CObject {
    SDK_DECLARE_CLASS(CBall3D)
public:
    CBall3D();
    ~CBall3D() override;

    bool Load(const Gfx::CObjectInit& init) override;
    void Unload() override;
    bool Update(uint32_t elapsedMs) override;
    virtual bool CreateBoundsMarker(const Gfx::CObjectInit& init);
    virtual void ReleaseBoundsMarker();

    void ShowBoundsMarker(bool show);
    bool IsBoundsMarkerShown() const;
    void SetBoundsTarget(PrNode* node);
    // The world bounding-sphere centre of the tracked node, or null.
    const PrPoint3* GetBoundsTargetCentre() const;
    CObject* GetBoundsMarker() const { return m_pBoundsMarker; }
    void SetMarkerScale(float scale) { m_fMarkerScale = scale; }
    float GetMarkerScale() const { return m_fMarkerScale; }

private:
    CObject* m_pBoundsMarker = nullptr;
    PrNode* m_pBoundsTarget = nullptr;
    float m_fMarkerScale = 1.0f;
};

} // namespace KR
