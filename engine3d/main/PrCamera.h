#pragma once
// PrCamera: the scene object that defines a view. It looks along the first
// column of its world rotation (up is the second, right the third), carries a
// frustum and a viewport, and derives six world-space culling planes and a
// world-to-clip matrix from its world transform.

#include <vector>

#include "engine3d/main/PrAVObject.h"
#include "engine3d/main/PrContainers.h"

class PrAccumulator;
class PrCullingProcess;
class PrGeometry;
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
    static constexpr uint32_t ALL_PLANES = 0x3F;

    PrCamera();
    ~PrCamera() override;

    // Far distance of a pixel-space frustum (PrScreenSpaceCamera::SetupPixelSpace);
    // process-wide, 10000 at start; the application's renderer set-up may change it.
    static float GetGlobalFarDistance() { return ms_fGlobalFar; }
    static void SetGlobalFarDistance(float distance) { ms_fGlobalFar = distance; }

    const PrFrustum& GetViewFrustum() const { return m_kViewFrustum; }
    // Recomputes the planes and the matrix.
    void SetViewFrustum(const PrFrustum& frustum);
    // SetViewFrustum with near raised to at least far / the maximum far-to-near
    // ratio and then to at least the minimum near distance.
    void SetFrustumClamped(const PrFrustum& frustum);
    // The two limits of SetFrustumClamped, process-wide (0.1 and 10000 at
    // start; the kit's 3D camera sets 0.01 and 16384). Values that are not
    // above 0 are refused.
    static float GetMinNearPlaneDistance() { return ms_fMinNearPlaneDist; }
    static void SetMinNearPlaneDistance(float distance) {
        if (distance > 0.0f) ms_fMinNearPlaneDist = distance;
    }
    static float GetMaxFarNearRatio() { return ms_fMaxFarNearRatio; }
    static void SetMaxFarNearRatio(float ratio) {
        if (ratio > 0.0f) ms_fMaxFarNearRatio = ratio;
    }
    const PrViewport& GetViewPort() const { return m_kPort; }
    void SetViewPort(const PrViewport& port) { m_kPort = port; }
    // Passes the viewport and the flag to the current renderer's viewport
    // operation (nothing without a renderer).
    void ApplyViewportToRenderer(bool flag) const;
    float GetLODAdjust() const { return m_fLODAdjust; }
    void SetLODAdjust(float adjust) { m_fLODAdjust = adjust; }
    uint16_t GetCameraFlags() const { return m_usCameraFlags; }

    const PrPoint3& GetWorldDirection() const { return m_kWorldDir; }
    const PrPoint3& GetWorldUpVector() const { return m_kWorldUp; }
    const PrPoint3& GetWorldRightVector() const { return m_kWorldRight; }
    const PrPlane& GetPlane(int index) const { return m_akPlanes[index]; }
    const float* GetWorldToCameraMatrix() const { return m_afWorldToClip; }
    // 2 / (right - left) and 2 / (top - bottom); 0 for a frustum of no width or height.
    float GetInvHalfWidth() const { return m_fInvHalfWidth; }
    float GetInvHalfHeight() const { return m_fInvHalfHeight; }
    uint32_t GetActivePlaneMask() const { return m_uiPlaneMask; }
    void SetActivePlaneMask(uint32_t mask) { m_uiPlaneMask = mask; }

    PrAVObject* GetScene() const { return m_spScene; }
    void SetScene(PrAVObject* scene) { m_spScene = scene; }
    PrRenderer* GetRenderer() const;
    void SetRenderer(PrRenderer* renderer);

    // Draws the scene with the camera's renderer, then the screen polygons and
    // the screen textures; false without a renderer.
    virtual bool Click();
    // The two overlay loops of Click: every screen polygon (with its own
    // properties and no effects), then every screen texture.
    void DrawScreenPolygons();
    void DrawScreenTextures();
    // Marks every screen polygon's positions as changed (after a frustum change).
    void MarkScreenPolygonsChanged();
    // The culling process running over this camera (null during plain drawing).
    PrCullingProcess* GetCullingProcess() const { return m_pkCullingProcess; }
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
    void PurgeRendererData(PrRenderer* renderer) override;

    PrObject* CreateClone(PrCloneContext& context) override;
    PrDeclareStreamable(PrCamera)
    static PrObject* CreateObject();

protected:
    friend class PrCullingProcess;
    void CopyMembers(PrCamera* clone, PrCloneContext& context);
    // The world axes from the world rotation.
    virtual void UpdateAxes();
    void UpdatePlanes();
    void UpdateWorldToClip();
    // Click's first steps: the renderer gets the camera and starts its scene.
    PrRenderer* BeginClick();
    // Click's last steps: screen polygons, screen textures, end of the scene.
    bool FinishClick(PrRenderer* renderer);

    uint16_t m_usCameraFlags = 0;
    float m_afWorldToClip[16] = {};
    float m_fInvHalfWidth = 0.0f;
    float m_fInvHalfHeight = 0.0f;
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
    uint32_t m_uiPlaneMask = ALL_PLANES;
    float m_fLODAdjust = 1.0f;
    PrCullingProcess* m_pkCullingProcess = nullptr;
    static inline float ms_fGlobalFar = 10000.0f;
    static inline float ms_fMinNearPlaneDist = 0.1f;
    static inline float ms_fMaxFarNearRatio = 10000.0f;
};

// A camera for 2-D overlays: orthographic, looking along the third column of
// its world rotation (right is the first column, up the negated second). It
// owns its scene, a node drawn without depth test or depth write, and sorts
// that scene with its own back-to-front accumulator.
class PrScreenSpaceCamera : public PrCamera {
    PrDeclareRTTI(PrScreenSpaceCamera)
public:
    PrScreenSpaceCamera();
    ~PrScreenSpaceCamera() override;

    PrAccumulator* GetAccumulator() const;
    // A pixel frustum for the renderer's target of w x h pixels: left 0.5,
    // right w + 0.5, top h - 0.5, bottom -0.5, near 1, far the global far
    // distance; the scene moves to (0, -h, near). False without a renderer.
    bool SetupPixelSpace();

    bool Click() override;
    void PurgeRendererData(PrRenderer* renderer) override;

    PrObject* CreateClone(PrCloneContext& context) override;
    void FixUpClone(PrCloneContext& context) override;
    void ListDebugStrings(PrDebugStrings& strings) const override;
    static PrObject* CreateObject();

protected:
    void UpdateAxes() override;

private:
    PrPointer<PrObject> m_spAccumulator;
};

// Collects the geometry of a scene that lies inside a camera's frustum into a
// visible set (or hands it to AppendVisible when built with the append hook),
// for renderers that draw in their own order. The traversal is the camera's
// culling pass (switch, LOD, BSP and billboard nodes choose their children as
// when drawing), tested against the process's own world planes.
class PrCullingProcess {
public:
    using VisibleSet = std::vector<PrGeometry*>;

    explicit PrCullingProcess(bool useAppendHook = false) : m_bUseAppendHook(useAppendHook) {}
    virtual ~PrCullingProcess();
    PrCullingProcess(const PrCullingProcess&) = delete;
    PrCullingProcess& operator=(const PrCullingProcess&) = delete;

    // Culls the scene for the camera. Nothing happens without a camera or a
    // scene; a given set replaces the process's own for this call; nothing is
    // collected without a set (unless the append hook is on) or when the scene
    // is app-culled.
    virtual void Process(PrCamera* camera, PrAVObject* scene, VisibleSet* visibleSet = nullptr);
    // Tests an object (and what it shows) against the active planes; only
    // while a Process call runs.
    virtual void CullObject(PrAVObject* object);
    // The hook of a process built with the append hook; does nothing here.
    virtual void AppendVisible(PrGeometry* geometry) { (void)geometry; }
    // Called by visible geometry: the hook, or the visible set.
    void AppendToVisibleSet(PrGeometry* geometry);

    bool UsesAppendHook() const { return m_bUseAppendHook; }
    VisibleSet* GetVisibleSet() const { return m_pkVisibleSet; }
    void SetVisibleSet(VisibleSet* set) { m_pkVisibleSet = set; }
    PrCamera* GetCamera() const { return m_pkViewer; }
    const PrFrustum& GetFrustum() const { return m_kViewVolume; }
    const PrPlane& GetWorldPlane(int index) const { return m_akWorldPlanes[index]; }
    uint32_t GetActivePlaneMask() const { return m_uiPlaneMask; }
    // Geometry collected by the running Process call, in order (hook or not).
    const VisibleSet& GetCollected() const { return m_kCollected; }

protected:
    // The six world planes (near, far, left, right, top, bottom; normals point
    // inside) from the camera's frustum and world transform.
    void ComputeWorldPlanes(const PrCamera& camera);

    bool m_bUseAppendHook;
    VisibleSet* m_pkVisibleSet = nullptr;
    PrCamera* m_pkViewer = nullptr;
    PrFrustum m_kViewVolume{0, 0, 0, 0, 0, 0, false};
    PrPlane m_akWorldPlanes[PrCamera::MAX_PLANES];
    uint32_t m_uiPlaneMask = PrCamera::ALL_PLANES;
    VisibleSet m_kCollected;
};
