// The kit's 3D camera: the view from configuration, the engine's near-plane
// limits, inserting and taking out the pivot node, and driving the camera
// through a node controller on that pivot.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "Sdk/3d/3DCamera.h"
#include "Sdk/3d/3DNodeController.h"
#include "Sdk/Common/Any.h"
#include "Sdk/Data/DataTree.h"
#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrNode.h"

namespace {

constexpr float kCameraTestTolerance = 1e-5f;

void ExpectTransformNear(const PrTransform& actual, const PrTransform& expected, const std::string& what) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(actual.m_Rotate(r, c), expected.m_Rotate(r, c), kCameraTestTolerance) << what;
    EXPECT_NEAR(actual.m_Translate.x, expected.m_Translate.x, 1e-4f) << what;
    EXPECT_NEAR(actual.m_Translate.y, expected.m_Translate.y, 1e-4f) << what;
    EXPECT_NEAR(actual.m_Translate.z, expected.m_Translate.z, 1e-4f) << what;
    EXPECT_NEAR(actual.m_fScale, expected.m_fScale, kCameraTestTolerance) << what;
}

PrMatrix3 CameraTestRotation(float angle, float x, float y, float z) {
    PrMatrix3 m;
    m.MakeRotation(angle, x, y, z);
    return m;
}

// A camera under a node that is turned and moved, itself under a root; the
// camera has a local transform of its own. Everything is updated.
struct SCameraScene {
    SCameraScene() {
        root = new PrNode;
        parent = new PrNode;
        parent->SetRotate(CameraTestRotation(0.6f, 0.0f, 0.0f, 1.0f));
        parent->SetTranslate(PrPoint3(100.0f, 50.0f, 0.0f));
        root->AttachChild(new PrNode);  // a sibling before the parent
        root->AttachChild(parent);
        camera = new PrCamera;
        camera->SetRotate(CameraTestRotation(0.3f, 1.0f, 0.0f, 0.0f) * CameraTestRotation(-0.2f, 0.0f, 1.0f, 0.0f));
        camera->SetTranslate(PrPoint3(5.0f, -3.0f, 12.0f));
        parent->AttachChild(camera);
        root->Update(0.0f);
    }
    // Records cannot be copied: the scene fills one.
    void Fill(Sdk::Gb::C3DCameraInit& record, const Sdk::CDataTree* node = nullptr, float time = 0.0f) const {
        record.m_pNode = node;
        record.m_fTime = time;
        record.m_pCamera = camera;
    }
    PrPointer<PrNode> root;
    PrNode* parent = nullptr;
    PrPointer<PrCamera> camera;
};

std::unique_ptr<Sdk::CDataTree> CameraNode(std::initializer_list<std::pair<const char*, const char*>> values) {
    auto node = std::make_unique<Sdk::CDataTree>("Camera3D");
    for (const auto& [path, value] : values) node->GetOrCreateChild(path)->SetValue(Sdk::CAny(value));
    return node;
}

} // namespace

TEST(Kit3DCamera, DescriptorsAndRefusedRecords) {
    Sdk::Gb::C3DCamera kitCamera;
    EXPECT_EQ(kitCamera.GetType().GetName(), "C3DCamera");
    EXPECT_EQ(kitCamera.GetType().GetBase(0), &Sdk::C3DCamera::GetClassDesc());
    Sdk::Gb::C3DCameraInit gbRecord;
    EXPECT_TRUE(gbRecord.IsKindOf(Sdk::C3DCameraInit::GetClassDesc()));
    EXPECT_TRUE(gbRecord.IsKindOf(Sdk::C3DInit::GetClassDesc()));
    EXPECT_EQ(gbRecord.GetType().GetName(), "C3DCameraInit");

    SCameraScene scene;
    const PrTransform local = scene.camera->GetLocalTransform();
    const PrFrustum frustum = scene.camera->GetViewFrustum();
    Sdk::C3DCameraInit baseRecord;
    Sdk::C3DRendererInit otherRecord;
    Sdk::Gb::C3DCameraInit noCamera;
    PrPointer<PrCamera> orphan = new PrCamera;
    Sdk::Gb::C3DCameraInit noParent;
    noParent.m_pCamera = orphan;
    for (const Sdk::C3DInit* record : {static_cast<const Sdk::C3DInit*>(nullptr),
                                       static_cast<const Sdk::C3DInit*>(&baseRecord),
                                       static_cast<const Sdk::C3DInit*>(&otherRecord),
                                       static_cast<const Sdk::C3DInit*>(&noCamera),
                                       static_cast<const Sdk::C3DInit*>(&noParent)}) {
        EXPECT_FALSE(kitCamera.Init(record));
        EXPECT_EQ(kitCamera.GetCamera(), nullptr);
        EXPECT_EQ(kitCamera.GetPivotNode(), nullptr);
    }
    // Nothing changed in the scene.
    EXPECT_EQ(scene.camera->GetParent(), scene.parent);
    EXPECT_EQ(scene.parent->GetChildCount(), 1u);
    EXPECT_EQ(scene.camera->GetLocalTransform(), local);
    EXPECT_EQ(scene.camera->GetViewFrustum().m_fNear, frustum.m_fNear);
    EXPECT_EQ(orphan->GetParent(), nullptr);
    // Without a camera the view operations do nothing.
    kitCamera.SetNear(1.0f);
    kitCamera.SetAspectRatio(2.0f);
    EXPECT_EQ(kitCamera.GetNear(), 0.0f);
    EXPECT_EQ(kitCamera.GetAspectRatio(), 0.0f);
}

TEST(Kit3DCamera, ViewFromConfiguration) {
    struct Case {
        const char* label;
        std::initializer_list<std::pair<const char*, const char*>> values;
        float nearDistance, farDistance, ratio;
    };
    const Case cases[] = {
        {"no keys", {}, 0.1f, 1000.0f, 1.3333334f},
        {"16 by 9", {{"AspectRatio", "(16, 9)"}}, 0.1f, 1000.0f, 1.7777778f},
        {"16 by 0", {{"AspectRatio", "(16, 0)"}}, 0.1f, 1000.0f, 1.3333334f},
        {"far only", {{"Frustum/Far", "500"}}, 0.1f, 500.0f, 1.3333334f},
        {"near and far", {{"Frustum/Near", "2.5"}, {"Frustum/Far", "8000"}}, 2.5f, 8000.0f, 1.3333334f},
        {"negatives kept out", {{"Frustum/Near", "-1"}, {"Frustum/Far", "0"}}, 0.1f, 1000.0f, 1.3333334f},
    };
    for (const Case& c : cases) {
        SCameraScene scene;
        auto node = CameraNode(c.values);
        Sdk::Gb::C3DCamera kitCamera;
        Sdk::Gb::C3DCameraInit record;
    scene.Fill(record, node.get());
        ASSERT_TRUE(kitCamera.Init(&record)) << c.label;
        const PrFrustum& frustum = scene.camera->GetViewFrustum();
        // Negative near and zero far leave the camera's own values (near 1,
        // far 2 of a new engine camera).
        if (std::string(c.label) == "negatives kept out") {
            EXPECT_FLOAT_EQ(frustum.m_fNear, 1.0f);
            EXPECT_FLOAT_EQ(frustum.m_fFar, 2.0f);
        } else {
            EXPECT_FLOAT_EQ(kitCamera.GetNear(), c.nearDistance) << c.label;
            EXPECT_FLOAT_EQ(kitCamera.GetFar(), c.farDistance) << c.label;
        }
        EXPECT_FLOAT_EQ(kitCamera.GetAspectRatio(), c.ratio) << c.label;
        // A 60-degree vertical field of view.
        EXPECT_FLOAT_EQ(frustum.m_fTop, 1.0f / std::sqrt(3.0f)) << c.label;
        EXPECT_FLOAT_EQ(frustum.m_fBottom, -frustum.m_fTop) << c.label;
        EXPECT_FLOAT_EQ(frustum.m_fRight, c.ratio * frustum.m_fTop) << c.label;
        EXPECT_FLOAT_EQ(frustum.m_fLeft, -frustum.m_fRight) << c.label;
        EXPECT_FALSE(frustum.m_bOrtho) << c.label;
        kitCamera.Release();
    }
}

TEST(Kit3DCamera, NearPlaneLimitsOfTheEngine) {
    SCameraScene scene;
    Sdk::Gb::C3DCamera kitCamera;
    Sdk::Gb::C3DCameraInit record;
    scene.Fill(record);
    ASSERT_TRUE(kitCamera.Init(&record));
    EXPECT_FLOAT_EQ(PrCamera::GetMinNearPlaneDistance(), 0.01f);
    EXPECT_FLOAT_EQ(PrCamera::GetMaxFarNearRatio(), 16384.0f);

    kitCamera.SetFar(100.0f);
    kitCamera.SetNear(0.001f);
    EXPECT_FLOAT_EQ(kitCamera.GetNear(), 0.01f);
    kitCamera.SetNear(0.1f);
    kitCamera.SetFar(1.0e6f);
    EXPECT_FLOAT_EQ(kitCamera.GetNear(), 1.0e6f / 16384.0f);
    EXPECT_FLOAT_EQ(kitCamera.GetFar(), 1.0e6f);
    // The aspect keeps near, far and the projection kind.
    kitCamera.SetAspectRatio(2.0f);
    EXPECT_FLOAT_EQ(kitCamera.GetAspectRatio(), 2.0f);
    EXPECT_FLOAT_EQ(kitCamera.GetFar(), 1.0e6f);

    // A frustum of no height has no aspect ratio.
    PrFrustum flat = scene.camera->GetViewFrustum();
    flat.m_fTop = flat.m_fBottom = 0.0f;
    scene.camera->SetViewFrustum(flat);
    EXPECT_EQ(kitCamera.GetAspectRatio(), 0.0f);
    kitCamera.Release();

    // Limits that are not above 0 are refused (no division by zero later).
    PrCamera::SetMaxFarNearRatio(0.0f);
    PrCamera::SetMinNearPlaneDistance(-1.0f);
    EXPECT_FLOAT_EQ(PrCamera::GetMinNearPlaneDistance(), 0.01f);
    EXPECT_FLOAT_EQ(PrCamera::GetMaxFarNearRatio(), 16384.0f);
}

TEST(Kit3DCamera, PivotKeepsTheCameraWhereItWasAndRestoreTakesItOut) {
    SCameraScene scene;
    const PrTransform world = scene.camera->GetWorldTransform();
    const PrTransform local = scene.camera->GetLocalTransform();
    Sdk::Gb::C3DCamera kitCamera;
    Sdk::Gb::C3DCameraInit record;
    scene.Fill(record, nullptr, 1.0f);
    ASSERT_TRUE(kitCamera.Init(&record));

    PrNode* pivot = kitCamera.GetPivotNode();
    ASSERT_NE(pivot, nullptr);
    EXPECT_NE(pivot, scene.parent);
    EXPECT_EQ(pivot->GetParent(), scene.parent);
    EXPECT_EQ(scene.parent->GetChildCount(), 1u);
    EXPECT_EQ(pivot->GetChildCount(), 1u);
    EXPECT_EQ(pivot->GetAt(0), scene.camera.Get());
    EXPECT_EQ(pivot->GetFlags() & 0x1E, 0x0E);
    // The record's time updated the parent: the camera is where it was.
    ExpectTransformNear(scene.camera->GetWorldTransform(), world, "camera under the pivot");
    EXPECT_EQ(scene.camera->GetTranslate(), PrPoint3::ZERO);
    EXPECT_EQ(scene.camera->GetRotate(), PrMatrix3(0, 0, 1, 1, 0, 0, 0, 1, 0));
    // The pivot's axes: 0 right, 1 the view direction, 2 up.
    const PrMatrix3& pivotWorld = pivot->GetWorldRotate();
    const PrMatrix3& cameraWorld = world.m_Rotate;
    for (int c = 0; c < 3; ++c) {
        const PrPoint3 expected = cameraWorld.GetColumn((c + 2) % 3);
        EXPECT_NEAR(pivotWorld.GetColumn(c).x, expected.x, kCameraTestTolerance) << c;
        EXPECT_NEAR(pivotWorld.GetColumn(c).y, expected.y, kCameraTestTolerance) << c;
        EXPECT_NEAR(pivotWorld.GetColumn(c).z, expected.z, kCameraTestTolerance) << c;
    }
    EXPECT_NEAR(pivot->GetWorldScale(), 1.0f, kCameraTestTolerance);

    // Restore: the camera back under its parent with its own transform, the
    // pivot gone, the same world transform after the update.
    kitCamera.Restore(2.0f);
    EXPECT_EQ(kitCamera.GetCamera(), nullptr);
    EXPECT_EQ(scene.camera->GetParent(), scene.parent);
    EXPECT_EQ(scene.parent->GetChildCount(), 1u);
    EXPECT_EQ(scene.camera->GetLocalTransform(), local);
    ExpectTransformNear(scene.camera->GetWorldTransform(), world, "camera restored");
    // Restoring again does nothing.
    kitCamera.Release();
    EXPECT_EQ(scene.camera->GetParent(), scene.parent);
}

TEST(Kit3DCamera, InitTwiceDoesNotStackPivots) {
    SCameraScene scene;
    const PrTransform local = scene.camera->GetLocalTransform();
    Sdk::Gb::C3DCamera kitCamera;
    Sdk::Gb::C3DCameraInit record;
    scene.Fill(record);
    ASSERT_TRUE(kitCamera.Init(&record));
    ASSERT_TRUE(kitCamera.Init(&record));
    PrNode* pivot = kitCamera.GetPivotNode();
    ASSERT_NE(pivot, nullptr);
    EXPECT_EQ(pivot->GetParent(), scene.parent);
    EXPECT_EQ(scene.parent->GetChildCount(), 1u);
    // Reinit goes the same way, and one Release puts everything back.
    ASSERT_TRUE(kitCamera.Reinit(&record));
    EXPECT_EQ(kitCamera.GetPivotNode()->GetParent(), scene.parent);
    kitCamera.Release();
    EXPECT_EQ(scene.camera->GetParent(), scene.parent);
    EXPECT_EQ(scene.parent->GetChildCount(), 1u);
    EXPECT_EQ(scene.camera->GetLocalTransform(), local);
}

TEST(Kit3DCamera, ANodeControllerOnThePivotDrivesTheCamera) {
    SCameraScene scene;
    Sdk::Gb::C3DCamera kitCamera;
    Sdk::Gb::C3DCameraInit record;
    scene.Fill(record);
    ASSERT_TRUE(kitCamera.Init(&record));

    // The camera itself is refused; its pivot is taken.
    Sdk::Gb::C3DNodeControllerInit controllerRecord;
    Sdk::Gb::C3DNodeController controller;
    controllerRecord.m_pObject = scene.camera;
    EXPECT_FALSE(controller.Init(&controllerRecord));
    controllerRecord.m_pObject = kitCamera.GetPivotNode();
    ASSERT_TRUE(controller.Init(&controllerRecord));

    // Aim at a point: the camera looks at it and its up vector points up.
    // Moves change local transforms only: LookAt aims from the world
    // position of the last update.
    controller.MoveTo(PrPoint3(1000.0f, 1000.0f, 1000.0f));
    controller.Update(0.0f);
    controller.LookAt(PrPoint3(0.0f, 0.0f, 0.0f));
    controller.Update(0.0f);
    EXPECT_NEAR(scene.camera->GetWorldTranslate().x, 1000.0f, 1e-3f);
    EXPECT_NEAR(scene.camera->GetWorldTranslate().z, 1000.0f, 1e-3f);
    PrPoint3 toTarget = PrPoint3::ZERO - scene.camera->GetWorldTranslate();
    toTarget.Unitize();
    const PrPoint3& direction = scene.camera->GetWorldDirection();
    EXPECT_NEAR(direction.x, toTarget.x, kCameraTestTolerance);
    EXPECT_NEAR(direction.y, toTarget.y, kCameraTestTolerance);
    EXPECT_NEAR(direction.z, toTarget.z, kCameraTestTolerance);
    EXPECT_GT(scene.camera->GetWorldUpVector().z, 0.0f);

    // Advance moves along the view direction.
    const PrPoint3 before = scene.camera->GetWorldTranslate();
    controller.Advance(10.0f);
    controller.Update(0.0f);
    const PrPoint3 moved = scene.camera->GetWorldTranslate() - before;
    EXPECT_NEAR(moved.x, 10.0f * direction.x, 1e-3f);
    EXPECT_NEAR(moved.y, 10.0f * direction.y, 1e-3f);
    EXPECT_NEAR(moved.z, 10.0f * direction.z, 1e-3f);

    // A quarter turn to the left: the view direction turns about world up.
    const PrPoint3 facing = scene.camera->GetWorldDirection();
    controller.Turn(1.5707964f);
    controller.Update(0.0f);
    const PrPoint3 turned = scene.camera->GetWorldDirection();
    EXPECT_NEAR(turned.z, facing.z, kCameraTestTolerance);
    EXPECT_NEAR(turned.x * facing.x + turned.y * facing.y, 0.0f, kCameraTestTolerance);
    controller.Release();
    kitCamera.Release();
}
