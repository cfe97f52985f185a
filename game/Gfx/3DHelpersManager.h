#pragma once
// KR::C3DHelpersManager: the waypoint helpers of the match scene. It owns a
// node "3DHelper" (scale 1) and the two models the helpers are drawn with, a
// path segment ("Way") and a path point ("Point"). The renderer makes it at
// start-up and again at every reset of its systems, each time with both
// models.

#include <memory>

#include "engine3d/main/PrRefObject.h"

class PrNode;

namespace Gfx {
class CObject;
class CObjectInit;
} // namespace Gfx

namespace KR {

class C3DHelpersManager {
public:
    // The models the renderer gives it.
    static constexpr const char* kWayModel = "3D/Objects/WayPoint/Way.pmf";
    static constexpr const char* kPointModel = "3D/Objects/WayPoint/Point.pmf";

    C3DHelpersManager();
    virtual ~C3DHelpersManager();
    C3DHelpersManager(const C3DHelpersManager&) = delete;
    C3DHelpersManager& operator=(const C3DHelpersManager&) = delete;

    // A new empty node "3DHelper" at scale 1 (any earlier state released). True.
    bool Init();
    // The model of path segments and of path points; false (no model kept)
    // when the file does not load or holds no scene.
    bool LoadWayModel(const Gfx::CObjectInit& init);
    bool LoadPointModel(const Gfx::CObjectInit& init);
    // Drops the helpers, both models and the node.
    void Release();

    PrNode* GetNode() const { return m_spNode; }
    Gfx::CObject* GetWayModel() const { return m_pWay.get(); }
    Gfx::CObject* GetPointModel() const { return m_pPoint.get(); }

private:
    static bool LoadHelperModel(const Gfx::CObjectInit& init, std::unique_ptr<Gfx::CObject>& out);

    PrPointer<PrNode> m_spNode;
    std::unique_ptr<Gfx::CObject> m_pWay;
    std::unique_ptr<Gfx::CObject> m_pPoint;
};

} // namespace KR
