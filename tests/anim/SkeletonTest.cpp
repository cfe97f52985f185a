// Skeletons built from the generated character and from ragdoll
// descriptions, collision shapes, and the key-frame controller moving the
// model's bones; the key-framed fall's get-up timing.
#include <gtest/gtest.h>

#include "anim/Activate.h"
#include "anim/Actor.h"
#include "anim/KeyFrameController.h"
#include "anim/Manager.h"
#include "anim/ManagerCore.h"
#include "anim/RagdollLibrary.h"
#include "anim/Shapes.h"
#include "engine3d/animation/PrActorManager.h"
#include "engine3d/main/PrNode.h"
#include "tests/support/NullEngine.h"

namespace {

PrPointer<PrActorManager> LoadSkeletonLineman() {
    ::Test::StartNullEngine();
    const std::string path = std::string(KRUNBALL_DATA_DIR) + "/3d/Skin/Team/Orc/Lineman/Lineman.kfm";
    return PrActorManager::CreateFromKFMFile(path.c_str(), false);
}

} // namespace

TEST(AnimSkeleton, BuiltFromTheModelWithMirrorPairs) {
    PrPointer<PrActorManager> model = LoadSkeletonLineman();
    ASSERT_TRUE(model);
    Anim::CActor actor;
    actor.m_kSkeleton.BuildFromModel(model->GetModelRoot());
    actor.m_kSkeleton.SetRoot(actor.m_kSkeleton.NodeByIndex(0), actor.m_kPose);
    Anim::CSkeleton& skeleton = actor.m_kSkeleton;
    ASSERT_NE(skeleton.GetBip01(), nullptr);
    EXPECT_EQ(skeleton.GetRoot()->GetName(), "Bip01");
    EXPECT_EQ(actor.m_kPose.BoneCount(), skeleton.NodeCount());
    Anim::CSkeletonNode* left = skeleton.FindNode("Bip01 L Hand");
    Anim::CSkeletonNode* right = skeleton.FindNode("Bip01 R Hand");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(right->GetMirror(), left);
    EXPECT_EQ(left->GetMirror(), right);
    EXPECT_EQ(skeleton.FindNode("Bip01 Spine")->GetMirror(), skeleton.FindNode("Bip01 Spine"));
    EXPECT_EQ(skeleton.GetRoot()->GetMirror(), nullptr);
    EXPECT_EQ(skeleton.NodeByIndex(static_cast<int32_t>(skeleton.NodeCount())), nullptr);
    EXPECT_EQ(skeleton.ChannelOfNode(static_cast<int32_t>(skeleton.NodeCount())), 0);
    // Every node is bound to its scene node; reading back sets the bones.
    EXPECT_EQ(right->GetSceneNode()->GetName(), "Bip01 R Hand");
    skeleton.Refresh(actor.m_kPose, false);
    EXPECT_TRUE(actor.m_kPose.IsSet(static_cast<uint32_t>(right->GetIndex())));
    // Publishing clears the published bones.
    skeleton.Publish(skeleton.GetRoot(), actor.m_kPose, false);
    EXPECT_FALSE(actor.m_kPose.IsSet(static_cast<uint32_t>(right->GetIndex())));
}

TEST(AnimSkeleton, TheKeyFrameBlockMovesTheModelsBones) {
    PrPointer<PrActorManager> model = LoadSkeletonLineman();
    ASSERT_TRUE(model);
    Anim::CManager manager;
    ASSERT_TRUE(manager.Init(Anim::CManagerParams()));
    Anim::CActorDescriptor descriptor;
    descriptor.m_pActorManager = model;
    ASSERT_TRUE(manager.CreateActor(descriptor));
    // "RunWithoutBall" (6) moves the thighs.
    manager.ActivateBehavior("Default", descriptor.m_iId, Anim::MakeKeyFrameActivate(6, 1.0f, true, 0.0f, nullptr, 0.0f));
    PrAVObject* thigh = model->GetModelRoot()->GetObjectByName("Bip01 L Thigh");
    ASSERT_NE(thigh, nullptr);
    manager.UpdateMs(0);
    const PrMatrix3 start = thigh->GetRotate();
    manager.UpdateMs(250);
    EXPECT_FALSE(thigh->GetRotate() == start);
    EXPECT_EQ(model->GetCurrentID(), 6u);
    manager.Release();
}

TEST(AnimFall, AKeyFramedFallGetsUpToEndWithItsDuration) {
    PrPointer<PrActorManager> model = LoadSkeletonLineman();
    ASSERT_TRUE(model);
    Anim::CManager manager;
    ASSERT_TRUE(manager.Init(Anim::CManagerParams()));
    // A fall whose get-up is the 2 s sequence 49; its total duration is 6 s.
    Anim::CBehaviorLibrary& library = manager.GetCore()->GetBehaviorLibrary();
    ASSERT_TRUE(library.LoadText("<behaviors><behavior type=\"CFallBehavior\" id=\"Fall\">"
                                 "<SequenceId_FToB>49</SequenceId_FToB></behavior></behaviors>"));
    Anim::CActorDescriptor descriptor;
    descriptor.m_pActorManager = model;
    ASSERT_TRUE(manager.CreateActor(descriptor));
    const int32_t id = descriptor.m_iId;
    manager.ActivateBehavior("Fall", id, Anim::MakeFallActivate(6, 0.0f, 0.0f, 5000.0f, 180.0f, 18.0f));
    Anim::CActor* actor = manager.GetCore()->GetActor(id);
    auto* data = Anim::CheckedCast<Anim::CKeyFrameControllerData>(actor->m_pPipeline->GetBlock(0)->GetData(actor));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_uTargetSequence, 6u);
    // The get-up starts on the first update past 6 - 2 = 4 s.
    for (int i = 0; i < 39; ++i) manager.UpdateMs(100);
    EXPECT_EQ(data->m_uTargetSequence, 6u);
    manager.UpdateMs(150);
    EXPECT_EQ(data->m_uTargetSequence, 49u);
    EXPECT_EQ(data->m_uTransitionActive, 1u);
    EXPECT_FLOAT_EQ(data->m_fTransitionLength, 0.25f);
    manager.Release();
}

TEST(AnimRagdoll, DescriptionsReadTheFirstTreeWithShapesAndConstraints) {
    Anim::CRagdollLibrary library;
    std::unique_ptr<Anim::CActor> actor = library.LoadDescriptionText(R"(<ragdoll><actor>
        <asset_id>Orc Lineman</asset_id>
        <node><name>Bip01</name><mass>10</mass>
            <shape type="CSphere"><radius>12</radius><center X="1" Y="2" Z="3"/></shape>
            <node><name>Bip01 R Hand</name><shape type="CCapsuleShapeX"/>
                <constraint type="CConeTwistConstraint"><swing1>1</swing1><swing2>2</swing2></constraint></node>
            <node><name>Bip01 L Hand</name><shape type=""/>
                <constraint type="CHingeConstraint"><axis X="0" Y="1" Z="0"/><min>-1</min><max>2</max></constraint></node>
            <node><name>Bip01 Head</name><shape/><constraint type="CHinge"/></node>
        </node>
        <node><name>Ignored</name></node>
    </actor></ragdoll>)");
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->m_strName, "Orc Lineman");
    Anim::CSkeleton& skeleton = actor->m_kSkeleton;
    ASSERT_EQ(skeleton.NodeCount(), 4u);
    EXPECT_EQ(skeleton.FindNode("Ignored"), nullptr);
    Anim::CSkeletonNode* root = skeleton.GetRoot();
    EXPECT_FLOAT_EQ(root->m_fMass, 10.0f);
    auto* sphere = Anim::CheckedCast<Anim::CSphereShape>(root->GetShape());
    ASSERT_NE(sphere, nullptr);
    EXPECT_FLOAT_EQ(sphere->m_fRadius, 12.0f);
    EXPECT_FLOAT_EQ(root->m_kNegatedCentre.z, -3.0f);
    Anim::CSkeletonNode* right = skeleton.FindNode("Bip01 R Hand");
    EXPECT_EQ(right->GetShape(), nullptr);
    EXPECT_FLOAT_EQ(right->m_fMass, 1.0f);
    auto* cone = Anim::CheckedCast<Anim::CConeTwistConstraint>(right->GetConstraint());
    ASSERT_NE(cone, nullptr);
    EXPECT_EQ(cone->m_fSwingSpan1, 0.0f);
    Anim::CSkeletonNode* left = skeleton.FindNode("Bip01 L Hand");
    EXPECT_NE(Anim::CheckedCast<Anim::CBoxShape>(left->GetShape()), nullptr);
    auto* hinge = Anim::CheckedCast<Anim::CHingeConstraint>(left->GetConstraint());
    ASSERT_NE(hinge, nullptr);
    EXPECT_FLOAT_EQ(hinge->m_kAxis.y, 1.0f);
    EXPECT_FLOAT_EQ(hinge->m_fLowerLimit, -1.0f);
    EXPECT_FLOAT_EQ(hinge->m_fUpperLimit, 2.0f);
    Anim::CSkeletonNode* head = skeleton.FindNode("Bip01 Head");
    EXPECT_EQ(head->GetShape(), nullptr);
    EXPECT_EQ(head->GetConstraint(), nullptr);
    EXPECT_EQ(right->GetMirror(), left);
    // Incomplete documents and missing files give nothing.
    EXPECT_EQ(library.LoadDescriptionText("<ragdoll><actor/></ragdoll>"), nullptr);
    EXPECT_EQ(library.LoadDescriptionText("not xml"), nullptr);
    EXPECT_EQ(library.LoadDescription("/nonexistent/ragdoll.xml"), nullptr);
}

TEST(AnimShapes, FitClampAndText) {
    const std::vector<PrPoint3> points = {{0.0f, 0.0f, 0.0f}, {10.0f, 20.0f, 30.0f}};
    Anim::CBoxShape box;
    box.FitToPoints(points);
    EXPECT_FLOAT_EQ(box.m_kCentre.y, 10.0f);
    EXPECT_FLOAT_EQ(box.m_kHalfExtent.z, 15.0f);
    Anim::CSphereShape sphere;
    sphere.FitToPoints(points);
    EXPECT_NEAR(sphere.m_fRadius, 18.708f, 1e-3f);
    box.m_kHalfExtent = {5.0f, 4.9f, 7.0f};
    EXPECT_TRUE(box.IsTooSmall());
    box.ClampToMinimum();
    EXPECT_FLOAT_EQ(box.m_kHalfExtent.y, 5.0f);
    EXPECT_FALSE(box.IsTooSmall());
    EXPECT_EQ(box.ToString(), "Box [ 5 , 5 , 7 ]");
    sphere.m_fRadius = 9.0f;
    sphere.ClampToMinimum();
    EXPECT_EQ(sphere.ToString(), "Sphere [ 10 ]");
    Anim::CCapsuleShape capsule;
    capsule.m_kHalfExtent = {1.5f, 2.0f, 3.0f};
    EXPECT_EQ(capsule.ToString(), "Capsule [ 1.5 , 2 , 3 ]");
}

namespace {

class CRecordingEventTarget : public Anim::IActorEventTarget {
public:
    void OnActivated(PrActorManager*, uint32_t id, float, float) override { m_kEvents.push_back("A" + std::to_string(id)); }
    void OnDeactivated(PrActorManager*, uint32_t id, float, float) override {
        m_kEvents.push_back("D" + std::to_string(id));
    }
    void OnEndOfSequence(PrActorManager*, uint32_t id, float, float) override {
        m_kEvents.push_back("E" + std::to_string(id));
    }
    void OnTextKey(PrActorManager*, uint32_t id, const std::string& key, float, float) override {
        m_kEvents.push_back("K" + std::to_string(id) + key);
    }
    std::vector<std::string> m_kEvents;
};

} // namespace

TEST(AnimKeyFrame, TheRelayForwardsEventsAndLetsGoOfItsTarget) {
    CRecordingEventTarget target;
    {
        Anim::CActorManagerEventRelay relay(&target);
        EXPECT_EQ(target.m_pRelay, &relay);
        relay.OnActivated(nullptr, 3, 0.0f, 0.0f);
        relay.OnDeactivated(nullptr, 4, 0.0f, 0.0f);
        relay.OnTextKey(nullptr, 5, "start", 0.0f, 0.0f);
        relay.OnEndOfSequence(nullptr, 6, 0.0f, 0.0f);
    }
    EXPECT_EQ(target.m_pRelay, nullptr);
    EXPECT_EQ(target.m_kEvents, (std::vector<std::string>{"A3", "D4", "K5start", "E6"}));
    // Without a key-frame data record: no sequence length and no target.
    EXPECT_EQ(Anim::CKeyFrameController::SequenceLength(nullptr, 0), 0.0f);
    EXPECT_FALSE(Anim::CKeyFrameController::IsTargetPlaying(nullptr));
}
