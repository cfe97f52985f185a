// The camera actor's 3D camera: a created camera or a given one wrapped in
// the kit camera, the node controller on its pivot, switching cameras,
// refusals and putting the scene back.

#include <gtest/gtest.h>

#include <memory>

#include "Sdk/3d/3DCamera.h"
#include "Sdk/3d/3DNodeController.h"
#include "Sdk/Common/Any.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrNode.h"
#include "game/Game/Actors/Camera/ActorCamera.h"
#include "tests/support/LogCapture.h"

namespace {

struct SActorCameraScene {
    SActorCameraScene() {
        root = new PrNode;
        root->SetTranslate(PrPoint3(10.0f, 20.0f, 0.0f));
        stadium = new PrCamera;
        stadium->SetName("StadiumCamera");
        stadium->SetTranslate(PrPoint3(0.0f, -500.0f, 300.0f));
        root->AttachChild(stadium);
        root->Update(0.0f);
    }
    PrPointer<PrNode> root;
    PrPointer<PrCamera> stadium;
};

} // namespace

TEST(ActorCamera3D, CreatesACameraUnderTheParent) {
    SActorCameraScene scene;
    Sdk::CDataTree config("Camera");
    config.GetOrCreateChild("Camera3D/Frustum/Far")->SetValue(Sdk::CAny("5000"));
    KR::CActorCamera actor;
    ASSERT_TRUE(actor.SetCamera(scene.root, nullptr, &config, 0.0f));

    PrCamera* created = actor.GetCreatedCamera();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetName(), "CreatedCamera");
    EXPECT_EQ(actor.GetCameraNode(), created);
    ASSERT_NE(actor.Get3DCamera(), nullptr);
    ASSERT_NE(actor.GetNodeController(), nullptr);
    // The camera sits under the kit camera's pivot, which the controller drives.
    PrNode* pivot = actor.Get3DCamera()->GetPivotNode();
    ASSERT_NE(pivot, nullptr);
    EXPECT_EQ(pivot->GetParent(), scene.root.Get());
    EXPECT_EQ(actor.GetNodeController()->GetObject(), pivot);
    // Put at 10 m each way in scene units, with the configured view.
    const PrPoint3& at = created->GetWorldTranslate();
    EXPECT_NEAR(at.x, 1000.0f, 1e-3f);
    EXPECT_NEAR(at.y, 1000.0f, 1e-3f);
    EXPECT_NEAR(at.z, 1000.0f, 1e-3f);
    EXPECT_FLOAT_EQ(actor.Get3DCamera()->GetFar(), 5000.0f);
    // Near is raised to far / 16384, the kit camera's limit.
    EXPECT_FLOAT_EQ(actor.Get3DCamera()->GetNear(), 5000.0f / 16384.0f);
    EXPECT_FLOAT_EQ(actor.Get3DCamera()->GetAspectRatio(), 1.3333334f);

    // Aiming through the controller turns the camera.
    actor.GetNodeController()->LookAt(PrPoint3(0.0f, 0.0f, 0.0f));
    actor.GetNodeController()->Update(0.0f);
    EXPECT_LT(created->GetWorldDirection().z, 0.0f);

    // Released: the created camera leaves the scene.
    actor.ReleaseCamera();
    EXPECT_EQ(actor.GetCreatedCamera(), nullptr);
    EXPECT_EQ(actor.Get3DCamera(), nullptr);
    EXPECT_EQ(actor.GetCameraNode(), nullptr);
    EXPECT_EQ(scene.root->GetChildCount(), 1u);
    EXPECT_EQ(scene.root->GetAt(0), scene.stadium.Get());
}

TEST(ActorCamera3D, AGivenCameraReplacesTheCreatedOne) {
    SActorCameraScene scene;
    const PrTransform stadiumWorld = scene.stadium->GetWorldTransform();
    const PrTransform stadiumLocal = scene.stadium->GetLocalTransform();
    KR::CActorCamera actor;
    ASSERT_TRUE(actor.SetCamera(scene.root, nullptr, nullptr));
    ASSERT_NE(actor.GetCreatedCamera(), nullptr);

    ASSERT_TRUE(actor.SetCamera(nullptr, scene.stadium, nullptr, 0.0f));
    EXPECT_EQ(actor.GetCreatedCamera(), nullptr);
    EXPECT_EQ(actor.GetCameraNode(), scene.stadium.Get());
    // Only the stadium camera's pivot is left under the root.
    EXPECT_EQ(scene.root->GetChildCount(), 1u);
    EXPECT_EQ(scene.stadium->GetParent(), actor.Get3DCamera()->GetPivotNode());
    EXPECT_EQ(actor.GetNodeController()->GetObject(), actor.Get3DCamera()->GetPivotNode());
    // A given camera is not moved.
    EXPECT_EQ(scene.stadium->GetWorldTranslate(), stadiumWorld.m_Translate);

    // The actor going away puts the stadium camera back as it was.
    {
        KR::CActorCamera second;
        ASSERT_TRUE(second.SetCamera(nullptr, nullptr, nullptr));
        EXPECT_EQ(second.Get3DCamera(), nullptr);
    }
    actor.ReleaseCamera();
    EXPECT_EQ(scene.stadium->GetParent(), scene.root.Get());
    EXPECT_EQ(scene.stadium->GetLocalTransform(), stadiumLocal);
    EXPECT_EQ(scene.root->GetChildCount(), 1u);
}

TEST(ActorCamera3D, ACameraTheKitRefusesIsReported) {
    ::Test::CLogCapture log;
    Sdk::COutput output;
    PrPointer<PrCamera> orphan = new PrCamera;
    KR::CActorCamera actor;
    EXPECT_FALSE(actor.SetCamera(nullptr, orphan, nullptr));
    EXPECT_TRUE(log.Has("Error : Could not create 3D camera")) << log.All();
    EXPECT_EQ(orphan->GetParent(), nullptr);

    // The actor still works with a camera that has a parent afterwards.
    SActorCameraScene scene;
    log.Clear();
    EXPECT_TRUE(actor.SetCamera(nullptr, scene.stadium, nullptr));
    EXPECT_FALSE(log.Has("Could not")) << log.All();
}

TEST(ActorCamera3D, DestroyingTheActorPutsAGivenCameraBack) {
    SActorCameraScene scene;
    const PrTransform stadiumLocal = scene.stadium->GetLocalTransform();
    {
        KR::CActorCamera actor;
        ASSERT_TRUE(actor.SetCamera(nullptr, scene.stadium, nullptr));
        EXPECT_NE(scene.stadium->GetParent(), scene.root.Get());
    }
    EXPECT_EQ(scene.stadium->GetParent(), scene.root.Get());
    EXPECT_EQ(scene.stadium->GetLocalTransform(), stadiumLocal);
    EXPECT_EQ(scene.root->GetChildCount(), 1u);
}
