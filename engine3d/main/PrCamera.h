#pragma once
// PrCamera: the scene object that defines a view. It looks along the first
// column of its world rotation (up is the second, right the third), carries a
// frustum and a viewport, and derives six world-space culling planes and a
// world-to-clip matrix from its world transform.

#include "engine3d/main/PrAVObject.h"
#include "engine3d/main/PrContainers.h"

class PrRenderer;

struct PrFrustum {
    float m_fLeft = -0.5f, m_fRight = 0.5f, m_fTop = 0.5f, m_fBottom = -0.5f, m_fNear = 1.0f, m_fFar = 2.0f;
    bool m_bOrtho = false;
};

struct PrViewport {
    float m_fLeft = 0.0f, m_fRight = 1.0f, m_fTop = 1.0f, m_fBottom = 0.0f;
};

class PrCamera : public PrAVObject {
    PrDeclareRTTI(PrCamera)
public:
    enum Plane { NEAR_PLANE, FAR_PLANE, LEFT_PLANE, RIGHT_PLANE, TOP_PLANE, BOTTOM_PLANE, MAX_PLANES };

    PrCamera();
    ~PrCamera() override;

    const PrFrustum& GetViewFrustum() const { return m_kViewFrustum; }
    // Recomputes the planes and the matrix.
    void SetViewFrustum(const PrFrustum& frustum);
    const PrViewport& GetViewPort() const { return m_kPort; }
    void SetViewPort(const PrViewport& port) { m_kPort = port; }
    float GetLODAdjust() const { return m_fLODAdjust; }
    void SetLODAdjust(float adjust) { m_fLODAdjust = adjust; }
    uint16_t GetCameraFlags() const { return m_usCameraFlags; }

    const PrPoint3& GetWorldDirection() const { return m_kWorldDir; }
    const PrPoint3& GetWorldUpVector() const { return m_kWorldUp; }
    const PrPoint3& GetWorldRightVector() const { return m_kWorldRight; }
    const PrPlane& GetPlane(int index) const { return m_akPlanes[index]; }
    const float* GetWorldToCameraMatrix() const { return m_afWorldToClip; }
    uint32_t GetActivePlaneMask() const { return m_uiPlaneMask; }
    void SetActivePlaneMask(uint32_t mask) { m_uiPlaneMask = mask; }

    PrAVObject* GetScene() const { return m_spScene; }
    void SetScene(PrAVObject* scene) { m_spScene = scene; }
    PrRenderer* GetRenderer() const;
    void SetRenderer(PrRenderer* renderer);

    // Draws the scene with the camera's renderer; false without one.
    virtual bool Click();
    // Viewport position of a world point; false behind the camera or outside.
    bool WorldPtToScreenPt(const PrPoint3& point, float& x, float& y) const;
    // Screen polygons and screen textures drawn after the scene, in list order.
    void AddScreenPolygon(PrObject* polygon) { m_kScreenPolygons.Add(polygon); }
    void AddScreenTexture(PrObject* texture) { m_kScreenTextures.Add(texture); }
    uint32_t GetScreenPolygonCount() const { return m_kScreenPolygons.GetSize(); }
    uint32_t GetScreenTextureCount() const { return m_kScreenTextures.GetSize(); }
    PrObject* GetScreenPolygonAt(uint32_t i) const { return i < m_kScreenPolygons.GetSize() ? m_kScreenPolygons.GetAt(i).Get() : nullptr; }
    PrObject* GetScreenTextureAt(uint32_t i) const { return i < m_kScreenTextures.GetSize() ? m_kScreenTextures.GetAt(i).Get() : nullptr; }
    // World ray through a pixel of the renderer's target.
    bool WindowPointToRay(int32_t x, int32_t y, PrPoint3& origin, PrPoint3& direction) const;
    // Turns the camera to look at a point; false for a degenerate frame.
    bool LookAtWorldPoint(const PrPoint3& target, const PrPoint3& up);

    void UpdateWorldData() override;
    void UpdateWorldBound() override;

    PrObject* CreateClone(PrCloneContext& context) override;
    void LoadBinary(PrStream& stream) override;
    void LinkObject(PrStream& stream) override;
    bool RegisterStreamables(PrStream& stream) override;
    void StoreBinary(PrStream& stream) override;
    bool MatchesObject(const PrObject* other) const override;
    void ListDebugStrings(PrDebugStrings& strings) const override;
    static PrObject* CreateObject();

protected:
    void CopyMembers(PrCamera* clone, PrCloneContext& context);
    void UpdatePlanes();
    void UpdateWorldToClip();

    uint16_t m_usCameraFlags = 0;
    float m_afWorldToClip[16] = {};
    PrPoint3 m_kWorldDir{1, 0, 0};
    PrPoint3 m_kWorldUp{0, 1, 0};
    PrPoint3 m_kWorldRight{0, 0, 1};
    PrFrustum m_kViewFrustum;
    PrViewport m_kPort;
    PrPointer<PrAVObject> m_spScene;
    // Screen polygons and screen textures drawn over the view.
    PrTArray<PrPointer<PrObject>> m_kScreenPolygons{5, 5};
    PrTArray<PrPointer<PrObject>> m_kScreenTextures{5, 5};
    PrPointer<PrObject> m_spRenderer;
    PrPlane m_akPlanes[MAX_PLANES];
    uint32_t m_uiPlaneMask = 0x3F;
    float m_fLODAdjust = 1.0f;
};
