// Cameras: defaults, planes and the world-to-clip matrix, projection and
// picking, degenerate frustums, drawing the scene and the overlays, the
// screen-space camera and the culling process.

#include <gtest/gtest.h>

#include <cmath>

#include "EngineTestUtil.h"
#include "engine3d/main/PrAccumulator.h"
#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrScreenGeometry.h"
#include "engine3d/main/PrSwitchNode.h"

using namespace EngineTest;

namespace {

// Records the order of every draw, the states screen polygons draw with and
// the screen objects whose device data is dropped.
class OverlayRenderer : public PrRecordingRenderer {
public:
    uint32_t GetTargetWidth() const override { return m_uiWidth; }
    uint32_t GetTargetHeight() const override { return m_uiHeight; }
    void SetCamera(const PrPoint3&, const PrPoint3&, const PrPoint3&, const PrPoint3&, const float*, bool,
                   const float*) override {
        m_kLog.push_back("camera");
    }
    void StartScene() override { m_kLog.push_back("start"); }
    void FinishScene() override { m_kLog.push_back("finish"); }
    void DrawShape(PrTriShape* shape) override {
        PrRecordingRenderer::DrawShape(shape);
        m_kLog.push_back(shape->GetName());
    }
    void DrawScreenPolygon(PrScreenPolygon* polygon) override {
        m_kLog.push_back("polygon");
        m_kPolygonStates.push_back(GetCurrentPropertyState() ? (*GetCurrentPropertyState())[PrProperty::ALPHA] : nullptr);
        m_iPolygonEffects += GetCurrentEffectState() != nullptr;
        (void)polygon;
    }
    void DrawScreenTexture(PrScreenTexture*) override { m_kLog.push_back("texture"); }
    void RemoveScreenPolygon(PrObject*) override { ++m_iRemovedPolygons; }
    void RemoveScreenTexture(PrObject*) override { ++m_iRemovedTextures; }

    uint32_t m_uiWidth = 0, m_uiHeight = 0;
    std::vector<std::string> m_kLog;
    std::vector<PrProperty*> m_kPolygonStates;
    int m_iPolygonEffects = 0, m_iRemovedPolygons = 0, m_iRemovedTextures = 0;
};

using Log = std::vector<std::string>;

// A unit quad whose bound is centred on the point.
PrTriShape* QuadAround(const std::string& name, const PrPoint3& centre) {
    PrTriShape* quad = MakeQuad(name);
    quad->SetTranslate(centre - PrPoint3(0.5f, 0.5f, 0.0f));
    return quad;
}

PrFrustum Frustum(float l, float r, float t, float b, float n, float f, bool ortho) {
    PrFrustum frustum;
    frustum.m_fLeft = l;
    frustum.m_fRight = r;
    frustum.m_fTop = t;
    frustum.m_fBottom = b;
    frustum.m_fNear = n;
    frustum.m_fFar = f;
    frustum.m_bOrtho = ortho;
    return frustum;
}

// A camera away from the origin, turned about a slanted axis.
PrCamera* TurnedCamera(const PrFrustum& frustum) {
    auto* camera = new PrCamera;
    PrMatrix3 rotation;
    rotation.FromEulerAnglesXYZ(0.3f, -0.7f, 1.1f);
    camera->SetRotate(rotation);
    camera->SetTranslate(PrPoint3(3, -2, 5));
    camera->SetViewFrustum(frustum);
    camera->Update(0);
    return camera;
}

// Clip coordinates (x/w, y/w, z/w) of a world point.
PrPoint3 Clip(const PrCamera& camera, const PrPoint3& p) {
    const float* m = camera.GetWorldToCameraMatrix();
    auto row = [&](int i) { return m[4 * i] * p.x + m[4 * i + 1] * p.y + m[4 * i + 2] * p.z + m[4 * i + 3]; };
    const float w = row(3);
    return PrPoint3(row(0) / w, row(1) / w, row(2) / w);
}

void ExpectNear(const PrPoint3& a, const PrPoint3& b, float eps, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

} // namespace

TEST(CameraSetUp, DefaultsAndFirstProjection) {
    PrPointer<PrCamera> camera = new PrCamera;
    const PrFrustum& f = camera->GetViewFrustum();
    EXPECT_EQ((std::vector<float>{f.m_fLeft, f.m_fRight, f.m_fTop, f.m_fBottom, f.m_fNear, f.m_fFar}),
              (std::vector<float>{-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 2.0f}));
    EXPECT_FALSE(f.m_bOrtho);
    const PrViewport& port = camera->GetViewPort();
    EXPECT_EQ((std::vector<float>{port.m_fLeft, port.m_fRight, port.m_fTop, port.m_fBottom}),
              (std::vector<float>{0, 1, 1, 0}));
    EXPECT_EQ(camera->GetActivePlaneMask(), 0x3Fu);
    EXPECT_EQ(camera->GetLODAdjust(), 1.0f);
    EXPECT_EQ(camera->GetCameraFlags(), 0);
    EXPECT_EQ(camera->GetScene(), nullptr);
    EXPECT_EQ(camera->GetRenderer(), nullptr);
    EXPECT_EQ(PrCamera::GetGlobalFarDistance(), 10000.0f);
    EXPECT_FLOAT_EQ(camera->GetInvHalfWidth(), 2.0f);
    EXPECT_FLOAT_EQ(camera->GetInvHalfHeight(), 2.0f);
    EXPECT_EQ(camera->GetWorldDirection(), PrPoint3(1, 0, 0));
    EXPECT_EQ(camera->GetWorldUpVector(), PrPoint3(0, 1, 0));
    EXPECT_EQ(camera->GetWorldRightVector(), PrPoint3(0, 0, 1));

    // A camera moved and updated keeps its bound centre on its position.
    camera->SetTranslate(PrPoint3(1, 2, 3));
    camera->Update(0);
    EXPECT_EQ(camera->GetWorldBound().m_kCenter, PrPoint3(1, 2, 3));
    float x = 0, y = 0;
    ASSERT_TRUE(camera->WorldPtToScreenPt(PrPoint3(2, 2, 3), x, y));
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_FLOAT_EQ(y, 0.5f);
}

TEST(CameraSetUp, MatrixMapsTheFrustumOntoTheClipBox) {
    // For both kinds, the near and far faces go to depth 0 and 1 and the
    // frustum's left/right/bottom/top edges to -1/+1, whatever the pose.
    for (bool ortho : {false, true}) {
        const PrFrustum f = Frustum(-0.4f, 0.6f, 0.3f, -0.5f, 2.0f, 20.0f, ortho);
        PrPointer<PrCamera> camera = TurnedCamera(f);
        const PrPoint3 p = camera->GetWorldTranslate(), d = camera->GetWorldDirection(),
                       u = camera->GetWorldUpVector(), r = camera->GetWorldRightVector();
        for (float depth : {f.m_fNear, f.m_fFar}) {
            const float s = ortho ? 1.0f : depth;  // a perspective frustum widens with the distance
            const PrPoint3 lowLeft = p + d * depth + r * (f.m_fLeft * s) + u * (f.m_fBottom * s);
            const PrPoint3 upRight = p + d * depth + r * (f.m_fRight * s) + u * (f.m_fTop * s);
            const float z = depth == f.m_fNear ? 0.0f : 1.0f;
            ExpectNear(Clip(*camera, lowLeft), PrPoint3(-1, -1, z), 1e-4f, ortho ? "ortho low" : "persp low");
            ExpectNear(Clip(*camera, upRight), PrPoint3(1, 1, z), 1e-4f, ortho ? "ortho high" : "persp high");
        }
    }
}

TEST(CameraSetUp, CullingProcessPlanesMatchTheCameraPlanes) {
    for (bool ortho : {false, true}) {
        const PrFrustum f = Frustum(-0.4f, 0.6f, 0.3f, -0.5f, 2.0f, 20.0f, ortho);
        PrPointer<PrCamera> camera = TurnedCamera(f);
        // The camera's near plane sits at its near distance along its view.
        const PrPlane& nearPlane = camera->GetPlane(PrCamera::NEAR_PLANE);
        EXPECT_NEAR(nearPlane.Distance(camera->GetWorldTranslate() + camera->GetWorldDirection() * 2.0f), 0.0f, 1e-4f);

        // The culling process computes the same planes its own way.
        struct PlaneGrab : PrCullingProcess {
            void Grab(PrCamera* camera) {
                m_kViewVolume = camera->GetViewFrustum();
                ComputeWorldPlanes(*camera);
            }
        } process;
        process.Grab(camera);
        for (int i = 0; i < PrCamera::MAX_PLANES; ++i) {
            const PrPlane &a = camera->GetPlane(i), &b = process.GetWorldPlane(i);
            ExpectNear(a.m_kNormal, b.m_kNormal, 1e-5f, "normal " + std::to_string(i) + (ortho ? " ortho" : ""));
            EXPECT_NEAR(a.m_fConstant, b.m_fConstant, 1e-4f) << i << (ortho ? " ortho" : "");
        }
    }
}

TEST(CameraSetUp, DegenerateFrustumsDivideByNothing) {
    // Zero width, zero height and zero depth, each for both kinds of frustum.
    struct Case {
        const char* name;
        PrFrustum frustum;
    };
    const Case cases[] = {
        {"right = left", Frustum(0.2f, 0.2f, 0.5f, -0.5f, 1, 2, false)},
        {"top = bottom", Frustum(-0.5f, 0.5f, 0.1f, 0.1f, 1, 2, false)},
        {"far = near", Frustum(-0.5f, 0.5f, 0.5f, -0.5f, 3, 3, false)},
        {"ortho right = left", Frustum(0.2f, 0.2f, 0.5f, -0.5f, 1, 2, true)},
        {"ortho top = bottom", Frustum(-0.5f, 0.5f, 0.1f, 0.1f, 1, 2, true)},
        {"ortho far = near", Frustum(-0.5f, 0.5f, 0.5f, -0.5f, 3, 3, true)},
        {"everything zero", Frustum(0, 0, 0, 0, 0, 0, false)},
    };
    for (const Case& c : cases) {
        PrPointer<PrCamera> camera = TurnedCamera(c.frustum);
        for (int i = 0; i < 16; ++i) EXPECT_TRUE(std::isfinite(camera->GetWorldToCameraMatrix()[i])) << c.name << " " << i;
        EXPECT_TRUE(std::isfinite(camera->GetInvHalfWidth()) && std::isfinite(camera->GetInvHalfHeight())) << c.name;
        float x = 7, y = 7;
        if (camera->WorldPtToScreenPt(camera->GetWorldTranslate() + camera->GetWorldDirection() * 2.5f, x, y)) {
            EXPECT_TRUE(std::isfinite(x) && std::isfinite(y)) << c.name;
        }
    }
    // A zero-sized viewport refuses picking instead of dividing by zero.
    PrPointer<OverlayRenderer> renderer = new OverlayRenderer;
    renderer->m_uiWidth = 100;
    renderer->m_uiHeight = 100;
    PrPointer<PrCamera> camera = new PrCamera;
    camera->SetRenderer(renderer);
    camera->SetViewPort(PrViewport{0.5f, 0.5f, 1, 0});
    PrPoint3 origin, dir;
    EXPECT_FALSE(camera->WindowPointToRay(50, 50, origin, dir));
    camera->SetRenderer(nullptr);
}

TEST(CameraSetUp, PickingRays) {
    PrPointer<OverlayRenderer> renderer = new OverlayRenderer;
    PrPointer<PrCamera> camera = new PrCamera;
    PrPoint3 origin, dir;
    EXPECT_FALSE(camera->WindowPointToRay(0, 0, origin, dir));  // no renderer
    camera->SetRenderer(renderer);
    EXPECT_FALSE(camera->WindowPointToRay(0, 0, origin, dir));  // zero-sized target
    renderer->m_uiWidth = 200;
    renderer->m_uiHeight = 100;
    camera->SetTranslate(PrPoint3(1, 2, 3));
    camera->Update(0);

    // The centre pixel looks straight ahead; the top-left corner pixel along
    // the frustum's left-top edge.
    ASSERT_TRUE(camera->WindowPointToRay(100, 50, origin, dir));
    EXPECT_EQ(origin, PrPoint3(1, 2, 3));
    ExpectNear(dir, PrPoint3(1, 0, 0), 1e-6f, "centre");
    ASSERT_TRUE(camera->WindowPointToRay(0, 0, origin, dir));
    PrPoint3 corner(1, 0.5f, -0.5f);
    corner.Unitize();
    ExpectNear(dir, corner, 1e-6f, "corner");

    // Outside a half-screen viewport there is no ray.
    camera->SetViewPort(PrViewport{0, 0.5f, 1, 0});
    EXPECT_FALSE(camera->WindowPointToRay(150, 50, origin, dir));
    EXPECT_TRUE(camera->WindowPointToRay(50, 50, origin, dir));
    ExpectNear(dir, PrPoint3(1, 0, 0), 1e-6f, "half port");

    // Orthographic rays are parallel and start on the camera plane.
    camera->SetViewPort(PrViewport{});
    camera->SetViewFrustum(Frustum(-2, 2, 1, -1, 1, 10, true));
    ASSERT_TRUE(camera->WindowPointToRay(100, 50, origin, dir));
    EXPECT_EQ(dir, PrPoint3(1, 0, 0));
    EXPECT_EQ(origin, PrPoint3(1, 2, 3));
    camera->SetRenderer(nullptr);
}

TEST(CameraSetUp, TurningToFace) {
    PrPointer<PrNode> parent = new PrNode;
    PrMatrix3 turn;
    turn.MakeYRotation(0.8f);
    parent->SetRotate(turn);
    parent->SetTranslate(PrPoint3(0, 1, 0));
    auto* camera = new PrCamera;
    camera->SetTranslate(PrPoint3(2, 0, 0));
    parent->AttachChild(camera);
    parent->Update(0);

    const PrMatrix3 before = camera->GetRotate();
    // Up along the view direction, or a target on the camera: no frame, no change.
    EXPECT_FALSE(camera->LookAtWorldPoint(camera->GetWorldTranslate() + PrPoint3(0, 5, 0), PrPoint3(0, 1, 0)));
    EXPECT_FALSE(camera->LookAtWorldPoint(camera->GetWorldTranslate(), PrPoint3(0, 1, 0)));
    EXPECT_EQ(camera->GetRotate(), before);

    // Under a turned parent the camera still ends up looking at the target.
    const PrPoint3 target(-4, 3, 7);
    ASSERT_TRUE(camera->LookAtWorldPoint(target, PrPoint3(0, 1, 0)));
    PrPoint3 toTarget = target - camera->GetWorldTranslate();
    toTarget.Unitize();
    ExpectNear(camera->GetWorldDirection(), toTarget, 1e-5f, "direction");
    EXPECT_NEAR(camera->GetWorldRightVector().y, 0.0f, 1e-5f);  // no roll
    EXPECT_GT(camera->GetWorldUpVector().y, 0.0f);
    EXPECT_EQ(camera->GetWorldBound().m_kCenter, camera->GetWorldTranslate());
}

TEST(CameraDrawing, SceneThenPolygonsThenTextures) {
    PrPointer<OverlayRenderer> renderer = new OverlayRenderer;
    {
        PrPointer<PrCamera> camera = new PrCamera;
        camera->SetViewFrustum(Frustum(-0.5f, 0.5f, 0.5f, -0.5f, 1, 100, false));
        auto* blend = new PrAlphaProperty;
        blend->SetAlphaBlending(true);
        auto* polygon = new PrScreenPolygon;
        polygon->SetProperty(blend);
        camera->AddScreenPolygon(polygon);
        camera->AddScreenPolygon(nullptr);  // empty entries are skipped
        camera->AddScreenPolygon(new PrScreenPolygon);
        camera->AddScreenTexture(new PrScreenTexture);

        // No renderer: nothing drawn.
        EXPECT_FALSE(camera->Click());
        camera->SetRenderer(renderer);

        // A scene of radius 0 is not drawn, but the overlays are.
        PrPointer<PrNode> scene = new PrNode;
        scene->Update(0);
        camera->SetScene(scene);
        EXPECT_TRUE(camera->Click());
        EXPECT_EQ(renderer->m_kLog, (Log{"camera", "start", "polygon", "polygon", "texture", "finish"}));

        // Each polygon draws with its own properties (defaults elsewhere) and no effects.
        ASSERT_EQ(renderer->m_kPolygonStates.size(), 2u);
        EXPECT_EQ(renderer->m_kPolygonStates[0], blend);
        EXPECT_NE(renderer->m_kPolygonStates[1], blend);
        EXPECT_EQ(renderer->m_iPolygonEffects, 0);

        scene->AttachChild(QuadAround("quad", PrPoint3(5, 0, 0)));
        scene->Update(0);
        scene->UpdatePropertiesDownward();
        renderer->m_kLog.clear();
        EXPECT_TRUE(camera->Click());
        EXPECT_EQ(renderer->m_kLog, (Log{"camera", "start", "quad", "polygon", "polygon", "texture", "finish"}));

        // Releasing renderer data covers the overlays.
        camera->PurgeRendererData(renderer);
        EXPECT_EQ(renderer->m_iRemovedPolygons, 2);
        EXPECT_EQ(renderer->m_iRemovedTextures, 1);
        camera->SetScene(nullptr);
    }
    renderer = nullptr;
}

TEST(CameraDrawing, BusySorterIsLeftOutAndGivenBack) {
    PrPointer<OverlayRenderer> renderer = new OverlayRenderer;
    {
        PrPointer<PrNode> scene = new PrNode;
        for (auto [name, x] : {std::pair{"near", 2.0f}, std::pair{"far", 6.0f}}) {
            PrTriShape* quad = QuadAround(name, PrPoint3(x, 0, 0));
            auto* alpha = new PrAlphaProperty;
            alpha->SetAlphaBlending(true);
            quad->AttachProperty(alpha);
            scene->AttachChild(quad);
        }
        scene->Update(0);
        scene->UpdatePropertiesDownward();
        PrPointer<PrCamera> camera = new PrCamera, other = new PrCamera;
        camera->SetViewFrustum(Frustum(-0.5f, 0.5f, 0.5f, -0.5f, 1, 100, false));
        camera->SetScene(scene);
        camera->SetRenderer(renderer);
        PrPointer<PrAlphaAccumulator> sorter = new PrAlphaAccumulator;
        renderer->SetSorter(sorter);

        EXPECT_TRUE(camera->Click());
        EXPECT_EQ(renderer->m_kLog, (Log{"camera", "start", "far", "near", "finish"}));

        // A sorter busy with another camera: geometry draws at once, in scene
        // order, and the sorter keeps its camera and its place.
        ASSERT_TRUE(sorter->BeginCollect(other));
        renderer->m_kLog.clear();
        EXPECT_TRUE(camera->Click());
        EXPECT_EQ(renderer->m_kLog, (Log{"camera", "start", "near", "far", "finish"}));
        EXPECT_EQ(sorter->GetCamera(), other.Get());
        EXPECT_EQ(sorter->GetCollectedCount(), 0u);
        EXPECT_EQ(renderer->GetSorter(), sorter.Get());
        sorter->EndCollect();
        camera->SetScene(nullptr);
        camera->SetRenderer(nullptr);
    }
    renderer = nullptr;
}

TEST(CameraDrawing, OverlayBookkeeping) {
    PrPointer<PrCamera> camera = new PrCamera;
    auto* a = new PrScreenPolygon;
    a->SetChangeFlags(PrScreenPolygon::CHANGED_COLORS);
    auto* b = new PrScreenPolygon;
    camera->AddScreenPolygon(a);
    camera->AddScreenPolygon(b);
    camera->AddScreenPolygon(nullptr);
    camera->AddScreenTexture(new PrScreenTexture);
    camera->MarkScreenPolygonsChanged();
    EXPECT_EQ(a->GetChangeFlags(), PrScreenPolygon::CHANGED_COLORS | PrScreenPolygon::CHANGED_POSITIONS);
    EXPECT_EQ(b->GetChangeFlags(), PrScreenPolygon::CHANGED_POSITIONS);

    // A clone gets copies of the overlays (holes kept) but no scene or renderer.
    PrPointer<PrNode> scene = new PrNode;
    camera->SetScene(scene);
    PrPointer<PrObject> copy = camera->CreateDeepCopy();
    auto* clone = PrObject::CastTo<PrCamera>(copy.Get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetScene(), nullptr);
    EXPECT_EQ(clone->GetRenderer(), nullptr);
    ASSERT_EQ(clone->GetScreenPolygonCount(), 3u);
    EXPECT_NE(clone->GetScreenPolygonAt(0), a);
    EXPECT_NE(clone->GetScreenPolygonAt(0), nullptr);
    EXPECT_EQ(clone->GetScreenPolygonAt(2), nullptr);
    EXPECT_EQ(clone->GetScreenTextureCount(), 1u);
    EXPECT_TRUE(clone->MatchesObject(camera));
    camera->SetScene(nullptr);
}

TEST(ScreenSpaceCamera, ConstructionAndPixelSpace) {
    PrPointer<PrScreenSpaceCamera> camera = new PrScreenSpaceCamera;
    EXPECT_TRUE(camera->GetViewFrustum().m_bOrtho);
    // It looks along the third column, right is the first, up the negated second.
    EXPECT_EQ(camera->GetWorldDirection(), PrPoint3(0, 0, 1));
    EXPECT_EQ(camera->GetWorldRightVector(), PrPoint3(1, 0, 0));
    EXPECT_EQ(camera->GetWorldUpVector(), PrPoint3(0, -1, 0));
    ASSERT_NE(PrObject::CastTo<PrBackToFrontAccumulator>(camera->GetAccumulator()), nullptr);
    auto* scene = PrObject::CastTo<PrNode>(camera->GetScene());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetTranslate(), PrPoint3(0, 0, 1));
    auto* zbuffer = static_cast<PrZBufferProperty*>(scene->GetPropertyOfType(PrProperty::ZBUFFER));
    ASSERT_NE(zbuffer, nullptr);
    EXPECT_FALSE(zbuffer->GetZBufferTest());
    EXPECT_FALSE(zbuffer->GetZBufferWrite());

    EXPECT_FALSE(camera->SetupPixelSpace());  // no renderer at all
    PrPointer<OverlayRenderer> renderer = new OverlayRenderer;
    renderer->m_uiWidth = 640;
    renderer->m_uiHeight = 480;
    camera->SetRenderer(renderer);
    PrCamera::SetGlobalFarDistance(500.0f);
    EXPECT_TRUE(camera->SetupPixelSpace());
    PrCamera::SetGlobalFarDistance(10000.0f);
    const PrFrustum& f = camera->GetViewFrustum();
    EXPECT_EQ((std::vector<float>{f.m_fLeft, f.m_fRight, f.m_fTop, f.m_fBottom, f.m_fNear, f.m_fFar}),
              (std::vector<float>{0.5f, 640.5f, 479.5f, -0.5f, 1.0f, 500.0f}));
    EXPECT_TRUE(f.m_bOrtho);
    EXPECT_EQ(scene->GetTranslate(), PrPoint3(0, -480, 1));
    // The overlay scene counts pixels from the top left: its point
    // (100.5, 200.5) is the centre of pixel (100, 200).
    scene->Update(0);
    float x = 0, y = 0;
    ASSERT_TRUE(camera->WorldPtToScreenPt(scene->GetWorldTranslate() + PrPoint3(100.5f, 200.5f, 5), x, y));
    EXPECT_NEAR(x * 640, 100.0f, 1e-2f);
    EXPECT_NEAR((1 - y) * 480, 200.0f, 1e-2f);
    camera->SetRenderer(nullptr);
}

TEST(ScreenSpaceCamera, DrawsItsSceneSortedAndRestoresTheSorter) {
    PrPointer<OverlayRenderer> renderer = new OverlayRenderer;
    {
        PrPointer<PrScreenSpaceCamera> camera = new PrScreenSpaceCamera;
        camera->SetViewFrustum(Frustum(-10, 10, 10, -10, 0.5f, 100, true));
        camera->SetRenderer(renderer);
        PrPointer<PrAlphaAccumulator> outer = new PrAlphaAccumulator;
        renderer->SetSorter(outer);

        // An empty scene: only the frame; the accumulator is free again afterwards.
        EXPECT_TRUE(camera->Click());
        EXPECT_EQ(renderer->m_kLog, (Log{"camera", "start", "finish"}));
        EXPECT_EQ(camera->GetAccumulator()->GetCamera(), nullptr);

        // Everything in the scene is sorted, the farthest (largest z) first.
        auto* scene = PrObject::CastTo<PrNode>(camera->GetScene());
        scene->SetTranslate(PrPoint3::ZERO);
        scene->AttachChild(QuadAround("z2", PrPoint3(0, 0, 2)));
        scene->AttachChild(QuadAround("z9", PrPoint3(0, 0, 9)));
        scene->AttachChild(QuadAround("z5", PrPoint3(0, 0, 5)));
        scene->Update(0);
        scene->UpdatePropertiesDownward();
        renderer->m_kLog.clear();
        EXPECT_TRUE(camera->Click());
        EXPECT_EQ(renderer->m_kLog, (Log{"camera", "start", "z9", "z5", "z2", "finish"}));
        EXPECT_EQ(renderer->GetSorter(), outer.Get());
        EXPECT_EQ(outer->GetCamera(), nullptr);
        camera->SetRenderer(nullptr);
    }
    renderer = nullptr;
}

TEST(ScreenSpaceCamera, StreamsAndClonesWithItsScene) {
    PrPointer<PrScreenSpaceCamera> camera = new PrScreenSpaceCamera;
    camera->SetName("overlay");
    auto* scene = PrObject::CastTo<PrNode>(camera->GetScene());
    scene->AttachChild(new PrNode);
    const PrPoint3 corners[3] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
    camera->AddScreenPolygon(new PrScreenPolygon(3, corners, nullptr, nullptr));

    const std::vector<char> bytes = Save({camera});
    PrStream stream;
    ASSERT_TRUE(Load(stream, bytes)) << stream.GetErrorMessage();
    auto* loaded = PrObject::CastTo<PrScreenSpaceCamera>(stream.GetTopObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->MatchesObject(camera));
    EXPECT_TRUE(loaded->GetViewFrustum().m_bOrtho);
    ASSERT_NE(PrObject::CastTo<PrNode>(loaded->GetScene()), nullptr);
    EXPECT_EQ(PrObject::CastTo<PrNode>(loaded->GetScene())->GetChildCount(), 1u);
    EXPECT_EQ(Save({loaded}), bytes);

    PrPointer<PrObject> copy = camera->CreateDeepCopy();
    auto* clone = PrObject::CastTo<PrScreenSpaceCamera>(copy.Get());
    ASSERT_NE(clone, nullptr);
    ASSERT_NE(clone->GetScene(), nullptr);
    EXPECT_NE(clone->GetScene(), camera->GetScene());
    EXPECT_TRUE(clone->GetScene()->MatchesObject(camera->GetScene()));
    EXPECT_NE(clone->GetAccumulator(), camera->GetAccumulator());

    PrDebugStrings strings;
    camera->ListDebugStrings(strings);
    ASSERT_FALSE(strings.empty());
    EXPECT_NE(strings.back().find("PrScreenSpaceCamera"), std::string::npos);
}

namespace {

// A culling process built with the append hook: records what it is handed.
class HookProcess : public PrCullingProcess {
public:
    HookProcess() : PrCullingProcess(true) {}
    void AppendVisible(PrGeometry* geometry) override { m_kNames.push_back(geometry->GetName()); }
    std::vector<std::string> m_kNames;
};

std::vector<std::string> Names(const PrCullingProcess::VisibleSet& set) {
    std::vector<std::string> names;
    for (const PrGeometry* g : set) names.push_back(g->GetName());
    return names;
}

} // namespace

TEST(CullingProcess, CollectsWhatTheCameraSees) {
    PrPointer<OverlayRenderer> renderer = new OverlayRenderer;
    {
        PrPointer<PrNode> scene = new PrNode;
        scene->AttachChild(QuadAround("front", PrPoint3(5, 0, 0)));
        scene->AttachChild(QuadAround("behind", PrPoint3(-5, 0, 0)));
        scene->AttachChild(QuadAround("straddling near", PrPoint3(1, 0, 0)));
        PrTriShape* hidden = QuadAround("hidden", PrPoint3(6, 0, 0));
        hidden->SetAppCulled(true);
        scene->AttachChild(hidden);
        auto* sw = new PrSwitchNode;
        sw->AttachChild(QuadAround("shown", PrPoint3(7, 0, 0)));
        sw->AttachChild(QuadAround("not shown", PrPoint3(7, 0, 0)));
        sw->SetIndex(0);
        scene->AttachChild(sw);
        scene->Update(0);
        scene->UpdatePropertiesDownward();

        PrPointer<PrCamera> camera = new PrCamera;
        camera->SetViewFrustum(Frustum(-0.5f, 0.5f, 0.5f, -0.5f, 1, 100, false));
        camera->SetRenderer(renderer);
        const PrPlane nearBefore = camera->GetPlane(PrCamera::NEAR_PLANE);

        PrCullingProcess process;
        PrCullingProcess::VisibleSet set;
        process.Process(camera, scene, &set);
        EXPECT_EQ(Names(set), (Log{"front", "straddling near", "shown"}));
        // Nothing is drawn and the camera is left as it was.
        EXPECT_TRUE(renderer->m_kLog.empty());
        EXPECT_EQ(camera->GetActivePlaneMask(), 0x3Fu);
        EXPECT_EQ(camera->GetPlane(PrCamera::NEAR_PLANE), nearBefore);
        EXPECT_EQ(camera->GetCullingProcess(), nullptr);
        EXPECT_EQ(process.GetCamera(), nullptr);
        EXPECT_EQ(process.GetVisibleSet(), nullptr);

        // The process's own set is used when none is given; none at all collects nothing.
        PrCullingProcess::VisibleSet own;
        process.SetVisibleSet(&own);
        process.Process(camera, scene);
        EXPECT_EQ(own.size(), 3u);
        process.SetVisibleSet(nullptr);
        process.Process(camera, scene);
        EXPECT_TRUE(process.GetCollected().empty());

        // An app-culled scene, a missing camera or scene: nothing.
        set.clear();
        process.Process(nullptr, scene, &set);
        process.Process(camera, nullptr, &set);
        scene->SetAppCulled(true);
        process.Process(camera, scene, &set);
        EXPECT_TRUE(set.empty());
        scene->SetAppCulled(false);

        // With the append hook, visible geometry goes to the hook, not the set.
        HookProcess hook;
        hook.Process(camera, scene, &set);
        EXPECT_EQ(hook.m_kNames, (Log{"front", "straddling near", "shown"}));
        EXPECT_TRUE(set.empty());
        camera->SetRenderer(nullptr);
    }
    renderer = nullptr;
}

TEST(CullingProcess, SortAdjustNodesMarkTheirGeometry) {
    for (auto mode : {PrSortAdjustNode::SORTING_INHERIT, PrSortAdjustNode::SORTING_OFF}) {
        PrPointer<PrNode> scene = new PrNode;
        auto* adjust = new PrSortAdjustNode;
        adjust->SetSortingMode(mode);
        PrTriShape* inside = QuadAround("inside", PrPoint3(5, 0, 0));
        inside->SetNoSort(mode != PrSortAdjustNode::SORTING_OFF);
        adjust->AttachChild(inside);
        PrTriShape* outside = QuadAround("outside", PrPoint3(5, 0, 0));
        scene->AttachChild(adjust);
        scene->AttachChild(outside);
        scene->Update(0);
        PrPointer<PrCamera> camera = new PrCamera;
        camera->SetViewFrustum(Frustum(-0.5f, 0.5f, 0.5f, -0.5f, 1, 100, false));
        PrCullingProcess process;
        PrCullingProcess::VisibleSet set;
        process.Process(camera, scene, &set);
        EXPECT_EQ(Names(set), (Log{"inside", "outside"}));
        EXPECT_EQ(inside->GetNoSort(), mode == PrSortAdjustNode::SORTING_OFF) << mode;
        EXPECT_FALSE(outside->GetNoSort());
    }
}
