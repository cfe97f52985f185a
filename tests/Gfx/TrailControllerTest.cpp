// Trails: the ribbon built from a shape's longest edge, segments added per
// interval of motion, expiry, capacity and the no-rotation mode.

#include <gtest/gtest.h>

#include "Gfx/Renderer.h"
#include "Gfx/TrailController.h"
#include "engine3d/main/PrExtraData.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrTriShape.h"

namespace {

// One triangle whose longest edge runs from (1, 0, 0) up to (0, 0, 10).
PrPointer<PrTriShape> TrailSource() {
    auto* positions = new PrPoint3[3]{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, {1.0f, 0.0f, 0.0f}};
    auto* indices = new uint16_t[3]{0, 1, 2};
    return PrPointer<PrTriShape>(new PrTriShape(3, positions, nullptr, nullptr, nullptr, 0, 0, 1, indices));
}

void MoveTo(PrTriShape* shape, float x, float angle = 0.0f) {
    PrTransform world;
    world.m_Translate = {x, 0.0f, 0.0f};
    world.m_Rotate.MakeZRotation(angle);
    shape->SetWorldTransform(world);
}

struct TrailFixture : ::testing::Test {
    Gfx::CTrailController* Make(const Gfx::CTrailParams& params) {
        shape = TrailSource();
        controller = Gfx::CreateTrailController(shape, params, &renderer);
        return controller;
    }
    Gfx::CRenderer renderer;
    PrPointer<PrTriShape> shape;
    Gfx::CTrailController* controller = nullptr;
};

} // namespace

TEST_F(TrailFixture, RibbonFromTheLongestEdge) {
    Gfx::CTrailParams params;
    ASSERT_NE(Make(params), nullptr);
    EXPECT_TRUE(shape->GetAppCulled());
    EXPECT_EQ(controller->GetEdgeA(), (PrPoint3{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(controller->GetEdgeB(), (PrPoint3{0.0f, 0.0f, 10.0f}));
    EXPECT_EQ(controller->GetVertexCapacity(), 202);
    EXPECT_FLOAT_EQ(controller->GetSegmentInterval(), 0.015f);
    ASSERT_NE(controller->GetRibbon(), nullptr);
    EXPECT_EQ(controller->GetRibbon()->GetShapeData()->GetTriangleCount(), 200);
    EXPECT_EQ(controller->GetRibbon()->GetModelData()->GetBound().m_fRadius, 50000.0f);
    // One trail per shape.
    EXPECT_EQ(Gfx::CreateTrailController(shape, params, &renderer), nullptr);
    EXPECT_EQ(Gfx::CreateTrailController(nullptr, params, &renderer), nullptr);
    EXPECT_FALSE(controller->IsActive());
}

TEST_F(TrailFixture, LongFrameAddsBlendedSegments) {
    Make(Gfx::CTrailParams{});
    MoveTo(shape, 0.0f);
    controller->Start(0.0f);
    controller->Update(0.0f);
    EXPECT_EQ(controller->GetSegmentCount(), 0);
    MoveTo(shape, 100.0f);
    controller->Update(0.5f);
    // One segment per 0.015 s of the 0.5 s frame (the loop's float steps give 33).
    EXPECT_EQ(controller->GetSegmentCount(), 33);
    auto* data = controller->GetRibbon()->GetShapeData();
    // Blended between the previous and the current place, not one long quad.
    EXPECT_NEAR(data->GetVertices()[0].x, 1.0f, 1e-4f);
    EXPECT_NEAR(data->GetVertices()[2].x, 1.0f + 100.0f * 0.03f, 1e-2f);
    // The head follows the edge.
    EXPECT_NEAR(data->GetVertices()[66].x, 101.0f, 1e-4f);
    EXPECT_EQ(data->GetActiveTriangleCount(), 66);
    EXPECT_FALSE(controller->GetRibbon()->GetAppCulled());

    // Segments live 1.5 s.
    controller->Update(1.9f);
    EXPECT_GE(controller->GetSampleTimes().front() + 1.5f, 1.9f);
    EXPECT_LT(controller->GetSampleTimes().front() + 1.5f, 1.9f + 0.016f);
    // Time going backwards clears the ribbon.
    controller->Update(1.0f);
    EXPECT_EQ(controller->GetSegmentCount(), 0);
}

TEST_F(TrailFixture, SegmentsAtMostTheQuadCount) {
    Gfx::CTrailParams params;
    params.m_usNbQuads = 4;
    params.m_fLife = 1.0f;
    Make(params);
    controller->Start(0.0f);
    float time = 0.0f;
    for (int i = 0; i < 60; ++i) {
        MoveTo(shape, time * 100.0f);
        controller->Update(time);
        EXPECT_LE(controller->GetSegmentCount(), 4);
        time += 1.0f / 60.0f;
    }
    EXPECT_GE(controller->GetSegmentCount(), 3);
    // Not emitting: no new segments, the ribbon shrinks away.
    controller->SetEmitting(false);
    for (int i = 0; i < 90; ++i) {
        controller->Update(time);
        time += 1.0f / 60.0f;
    }
    EXPECT_EQ(controller->GetSegmentCount(), 0);
    EXPECT_TRUE(controller->GetRibbon()->GetAppCulled());
    // Stop hides the ribbon at the next update.
    controller->SetEmitting(true);
    controller->Stop();
    controller->Update(time);
    EXPECT_TRUE(controller->GetRibbon()->GetAppCulled());
}

TEST_F(TrailFixture, NoRotationFollowsTheCentre) {
    Gfx::CTrailParams params;
    params.m_bNoRotation = true;
    Make(params);
    controller->Start(0.0f);
    MoveTo(shape, 50.0f, 1.3f);
    controller->Update(0.1f);
    auto* data = controller->GetRibbon()->GetShapeData();
    const uint16_t head = controller->GetSegmentCount();
    EXPECT_EQ(data->GetVertices()[2 * head], (PrPoint3{51.0f, 0.0f, 0.0f}));
    EXPECT_EQ(data->GetVertices()[2 * head + 1], (PrPoint3{50.0f, 0.0f, 10.0f}));
}

TEST(Trails, MarkedNodesGetOneTrailPerShape) {
    Gfx::CRenderer renderer;
    PrPointer<PrNode> marked(new PrNode);
    marked->AddExtraData("UserPropBuffer", new PrStringExtraData("Trail 1\nNbQuads 20\nLife 0.5\n"));
    PrPointer<PrNode> inner(new PrNode);
    marked->AttachChild(inner);
    PrPointer<PrTriShape> first = TrailSource();
    PrPointer<PrTriShape> second = TrailSource();
    marked->AttachChild(first);
    inner->AttachChild(second);
    std::vector<PrTimeController*> list;
    Gfx::CreateTrails(marked, &renderer, &list);
    ASSERT_EQ(list.size(), 2u);
    auto* trail = static_cast<Gfx::CTrailController*>(list[0]);
    EXPECT_EQ(trail->GetParams().m_usNbQuads, 20);
    EXPECT_FLOAT_EQ(trail->GetParams().m_fLife, 0.5f);
    EXPECT_FLOAT_EQ(trail->GetSegmentInterval(), 0.025f);

    // "Life" without "Trail": nothing.
    PrPointer<PrNode> plain(new PrNode);
    plain->AddExtraData("UserPropBuffer", new PrStringExtraData("Life 3\n"));
    PrPointer<PrTriShape> third = TrailSource();
    plain->AttachChild(third);
    list.clear();
    Gfx::CreateTrails(plain, &renderer, &list);
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(third->GetAppCulled());
}
