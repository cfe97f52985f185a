// Node variants: the switch node's update-only-active bookkeeping, level of
// detail by range and by screen size, and the billboard's bound.

#include <gtest/gtest.h>

#include <cmath>

#include "EngineTestUtil.h"
#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrSwitchNode.h"

using namespace EngineTest;

namespace {

// A camera at (x, 0, 0) looking along +x, its frustum 2 wide and 2 high.
PrPointer<PrCamera> CameraAt(float x) {
    PrPointer<PrCamera> camera = new PrCamera;
    PrFrustum frustum;
    frustum.m_fLeft = frustum.m_fBottom = -1;
    frustum.m_fRight = frustum.m_fTop = 1;
    camera->SetViewFrustum(frustum);
    camera->SetTranslate(PrPoint3(x, 0, 0));
    camera->Update(0);
    return camera;
}

} // namespace

TEST(SwitchNodes, InactiveChildrenCatchUpWithTheLatestUpdate) {
    PrPointer<PrSwitchNode> sw = new PrSwitchNode;
    auto* a = MakeQuad("a");
    auto* b = MakeQuad("b");
    sw->AttachChild(a);
    sw->AttachChild(b);
    auto* controller = new PrTestController;
    controller->SetBeginKeyTime(0);
    controller->SetEndKeyTime(100);
    controller->SetTarget(b);

    // No active child: the bound of the previous pass stays.
    sw->SetIndex(0);
    sw->Update(1);
    const PrBound shown = sw->GetWorldBound();
    ASSERT_GT(shown.m_fRadius, 0.0f);
    sw->SetIndex(-1);
    sw->SetTranslate(PrPoint3(50, 0, 0));
    sw->Update(2);
    EXPECT_EQ(sw->GetWorldBound(), shown);

    // b missed every pass; pushing states brings it up to date with the time
    // and flag of the latest full update.
    EXPECT_EQ(controller->m_fLastValue, 0.0f);
    sw->UpdatePropertiesDownward();
    EXPECT_FLOAT_EQ(controller->m_fLastValue, 2.0f);
    EXPECT_NEAR(b->GetWorldTranslate().x, 50.0f, 1e-6);

    // A child stamped in an earlier round of stamps is not taken as current
    // after the children change: b, current at the last push, misses the next
    // passes and is caught up again when shown.
    sw->SetIndex(0);
    for (float t : {3.0f, 4.0f, 5.0f}) sw->Update(t);
    sw->AttachChild(MakeQuad("c"));
    for (float t : {6.0f, 7.0f}) sw->Update(t);
    sw->SetIndex(1);
    sw->UpdateModelBound();
    EXPECT_FLOAT_EQ(controller->m_fLastValue, 7.0f);

    // The controller pass reaches only the active child.
    sw->SetIndex(0);
    sw->UpdateControllers(9);
    EXPECT_FLOAT_EQ(controller->m_fLastValue, 7.0f);
    sw->SetIndex(1);
    sw->UpdateControllers(9);
    EXPECT_FLOAT_EQ(controller->m_fLastValue, 9.0f);
    sw->SetIndex(-1);
    sw->UpdateControllers(10);
    EXPECT_FLOAT_EQ(controller->m_fLastValue, 9.0f);

    // Selected and rigid passes move the node even when it is not marked for
    // transform updates, and copy the active child's bound.
    sw->SetFlags(0);
    sw->SetIndex(0);
    sw->SetTranslate(PrPoint3(-20, 0, 0));
    sw->UpdateSelected(11);
    EXPECT_EQ(sw->GetWorldTranslate(), PrPoint3(-20, 0, 0));
    sw->SetTranslate(PrPoint3(-30, 0, 0));
    sw->UpdateRigid(12);
    EXPECT_EQ(sw->GetWorldTranslate(), PrPoint3(-30, 0, 0));
    EXPECT_EQ(sw->GetWorldBound(), a->GetWorldBound());
}

TEST(LevelOfDetail, RangesPickByDepthAndLevelsCountFromTheNearest) {
    PrPointer<PrNode> node = new PrNode;
    node->Update(0);
    PrRangeLODData ranges;
    ranges.SetRanges({{0, 10}, {10, 100}});
    ranges.UpdateWorldData(node);
    // Depth 15 picks range 1; 150 none; exactly 10 belongs to the second range.
    for (auto [x, expected] : {std::pair{-15.0f, 1}, std::pair{-150.0f, -1}, std::pair{-10.0f, 1}, std::pair{-3.0f, 0}})
        EXPECT_EQ(ranges.SelectLevel(CameraAt(x), node), expected) << x;

    PrRangeLODData unordered;
    unordered.SetRanges({{0, 1}, {50, 60}, {10, 20}});
    EXPECT_EQ(unordered.LevelToIndex(1), 2);
    EXPECT_EQ(unordered.LevelToIndex(7), 1);
    EXPECT_EQ(unordered.LevelToIndex(-3), 0);
    EXPECT_EQ(PrRangeLODData().LevelToIndex(0), -1);
    PrRangeLODData ties;
    ties.SetRanges({{5, 6}, {5, 7}});
    EXPECT_EQ(ties.LevelToIndex(0), 1);  // of equal near values the last

    // Equality looks at the ranges, not at the centre.
    PrRangeLODData moved;
    moved.SetRanges({{0, 10}, {10, 100}});
    moved.SetCenter(PrPoint3(3, 0, 0));
    EXPECT_TRUE(moved.MatchesObject(&ranges));
    moved.SetRanges({{0, 10}, {10, 99}});
    EXPECT_FALSE(moved.MatchesObject(&ranges));

    // A LOD node 150 units away draws nothing.
    {
        PrPointer<PrLODNode> lod = new PrLODNode;
        auto* data = new PrRangeLODData;
        data->SetRanges({{0, 10}, {10, 100}});
        lod->SetLODData(data);
        lod->AttachChild(MakeQuad("fine"));
        lod->AttachChild(MakeQuad("coarse"));
        lod->Update(0);
        PrPointer<PrCamera> camera = CameraAt(-150);
        lod->OnVisible(camera);
        EXPECT_EQ(lod->GetIndex(), -1);
        camera = CameraAt(-15);
        lod->OnVisible(camera);
        EXPECT_EQ(lod->GetIndex(), 1);
    }
}

TEST(LevelOfDetail, ScreenSizePicksTheFirstProportionItReaches) {
    // Bound radius 1 at the origin, perspective cameras with a frustum of
    // width and height 2: the projected size is 1 / distance.
    PrPointer<PrLODNode> lod = new PrLODNode;
    auto* data = new PrScreenLODData;
    data->SetBound(PrBound{{0, 0, 0}, 1});
    data->SetProportions({0.5f, 0.1f});
    lod->SetLODData(data);
    lod->AttachChild(MakeQuad("fine"));
    lod->AttachChild(MakeQuad("coarse"));
    lod->Update(0);
    struct Case {
        float distance;
        int level;
        int index;
    };
    for (const Case& c : {Case{1.0f / 0.6f, 0, 0}, Case{1.0f / 0.2f, 1, 1}, Case{1.0f / 0.05f, 2, 1}}) {
        PrPointer<PrCamera> camera = CameraAt(-c.distance);
        EXPECT_EQ(data->SelectLevel(camera, lod), c.level) << c.distance;
        lod->OnVisible(camera);
        EXPECT_EQ(lod->GetIndex(), c.index) << c.distance;  // level 2 falls back to child 1
    }
    EXPECT_EQ(data->LevelToIndex(-1), 0);
    EXPECT_EQ(data->LevelToIndex(5), 2);

    // A zero bound is taken once from all the children, whichever is shown.
    PrPointer<PrLODNode> measured = new PrLODNode;
    auto* fromChildren = new PrScreenLODData;
    measured->SetLODData(fromChildren);
    auto* left = MakeQuad("left");
    auto* right = MakeQuad("right");
    right->SetTranslate(PrPoint3(10, 0, 0));
    measured->AttachChild(left);
    measured->AttachChild(right);
    measured->Update(0);
    measured->Update(0);
    ASSERT_GT(fromChildren->GetBound().m_fRadius, 5.0f);
    const PrBound bound = fromChildren->GetBound();
    measured->SetTranslate(PrPoint3(0, 7, 0));
    measured->Update(1);
    EXPECT_EQ(fromChildren->GetBound(), bound);
    EXPECT_NEAR(fromChildren->GetWorldBound().m_kCenter.y, bound.m_kCenter.y + 7, 1e-5);

    // A copy of the rule leaves the world bound behind; equality compares it.
    PrPointer<PrLODData> copy = fromChildren->Duplicate();
    auto* screenCopy = static_cast<PrScreenLODData*>(copy.Get());
    EXPECT_EQ(screenCopy->GetBound(), bound);
    EXPECT_EQ(screenCopy->GetWorldBound().m_fRadius, 0.0f);
    EXPECT_FALSE(screenCopy->MatchesObject(fromChildren));
    // Data of different kinds never match.
    PrRangeLODData ranges;
    EXPECT_FALSE(ranges.MatchesObject(fromChildren));
}

TEST(Billboards, BoundHoldsTheSubtreeInEveryOrientation) {
    PrPointer<PrBillboardNode> billboard = new PrBillboardNode;
    billboard->SetTranslate(PrPoint3(1, 0, 0));
    billboard->Update(0);
    const PrBound empty = billboard->GetWorldBound();
    billboard->SetWorldBound(PrBound{{9, 9, 9}, 4});
    billboard->UpdateWorldBound();  // no children: unchanged
    EXPECT_EQ(billboard->GetWorldBound(), (PrBound{{9, 9, 9}, 4}));
    billboard->SetWorldBound(empty);

    auto* quad = MakeQuad("q");
    quad->SetTranslate(PrPoint3(3, 0, 0));
    billboard->AttachChild(quad);
    billboard->Update(0);
    const PrBound& child = quad->GetWorldBound();
    const float d = (child.m_kCenter - PrPoint3(1, 0, 0)).Length();
    const PrBound expected{{1, 0, 0}, child.m_fRadius + d};
    EXPECT_EQ(billboard->GetWorldBound(), expected);
    billboard->UpdateWorldBound();  // the same through the bound pass alone
    EXPECT_EQ(billboard->GetWorldBound(), expected);

    // Facing the centre: the local z axis points at the camera.
    billboard->SetMode(PrBillboardNode::ALWAYS_FACE_CENTER);
    PrPointer<PrCamera> camera = new PrCamera;
    camera->SetTranslate(PrPoint3(1, 4, 3));
    camera->Update(0);
    const PrPoint3 facing = billboard->ComputeFacing(camera) * PrPoint3(0, 0, 1);
    EXPECT_NEAR(facing.y, 0.8f, 1e-5);
    EXPECT_NEAR(facing.z, 0.6f, 1e-5);
    // Closer than the square root of 0.001: no turn.
    camera->SetTranslate(PrPoint3(1.01f, 0, 0));
    camera->Update(0);
    EXPECT_EQ(billboard->ComputeFacing(camera), PrMatrix3());
}
