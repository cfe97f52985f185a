// Scene math, pitch-rectangle and scene-search utilities of the match scene.

#include <gtest/gtest.h>

#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrTriShape.h"
#include "game/Game/Match/Cell.h"
#include "game/Gfx/SceneMath.h"

TEST(MatchSceneMath, VectorEdgeCases) {
    PrPoint3 tiny(0.0f, 0.0f, 1e-7f);
    KR::Vec3SetLength(tiny, 5.0f);
    EXPECT_TRUE(tiny == PrPoint3());
    PrPoint2 v{3.0f, 4.0f};
    KR::Vec2SetLength(v, 10.0f);
    EXPECT_FLOAT_EQ(v.x, 6.0f);
    EXPECT_FLOAT_EQ(v.y, 8.0f);

    // The output may be the first input.
    PrPoint3 a(1.0f, 2.0f, 3.0f);
    const PrPoint3 b(-2.0f, 0.5f, 4.0f);
    PrPoint3 separate;
    KR::CrossProduct(separate, a, b);
    KR::CrossProduct(a, a, b);
    EXPECT_TRUE(a == separate);

    // A bound touching the plane lies on one side.
    PrBound bound;
    bound.m_kCenter = PrPoint3(0.0f, 0.0f, 2.0f);
    bound.m_fRadius = 2.0f;
    const PrPlane plane(PrPoint3(0.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(KR::BoundWhichSide(bound, plane), 1);
    bound.m_kCenter.z = -2.0f;
    EXPECT_EQ(KR::BoundWhichSide(bound, plane), 2);
    bound.m_kCenter.z = 1.0f;
    EXPECT_EQ(KR::BoundWhichSide(bound, plane), 0);

    EXPECT_FLOAT_EQ(KR::PointLineDistanceSq(PrPoint3(0, 3, 7), PrPoint3(), PrPoint3(0, 0, 2)), 9.0f);
    PrTransform ta, tb, out;
    ta.m_fScale = 2.0f;
    ta.m_Translate = PrPoint3(1, 0, 0);
    tb.m_Translate = PrPoint3(0, 1, 0);
    tb.m_fScale = 3.0f;
    KR::TransformCompose(out, ta, tb);
    EXPECT_FLOAT_EQ(out.m_fScale, 6.0f);
    EXPECT_TRUE(out.m_Translate == PrPoint3(1, 2, 0));
}

TEST(MatchSceneMath, PitchRectangleAndCells) {
    // 15 cells across: the pitch spans -15 .. 15; 26 along: -26 .. 26.
    struct Case { float x, y; bool inside; };
    for (const Case& c : {Case{15.0f, 0.0f, true}, Case{-15.0f, 26.0f, true}, Case{15.01f, 0.0f, false},
                          Case{0.0f, -26.01f, false}, Case{0.0f, 0.0f, true}}) {
        EXPECT_EQ(KR::CMatchCellGrid::IsInsidePitch(c.x, c.y), c.inside) << c.x << "," << c.y;
    }
    uint8_t x = 0, y = 0;
    KR::CMatchCellGrid::WorldToCell(100.0f, -100.0f, x, y);
    EXPECT_EQ(x, 14);
    EXPECT_EQ(y, 0);
    KR::CMatchCellGrid grid;
    ASSERT_TRUE(grid.Build());
    EXPECT_EQ(grid.GetCell(255, 255), grid.GetCell(14, 25));
}

TEST(MatchSceneMath, TextValues) {
    float values[4] = {9, 9, 9, 9};
    ASSERT_TRUE(KR::ParseFloat4("(1,2,3,4)", values));
    EXPECT_FLOAT_EQ(values[0], 1.0f);
    EXPECT_FLOAT_EQ(values[3], 4.0f);
    ASSERT_TRUE(KR::ParseFloat4("( 0.5, -2 , 3e1,4.25 )", values));
    EXPECT_FLOAT_EQ(values[2], 30.0f);
    EXPECT_FLOAT_EQ(values[3], 4.25f);
    EXPECT_FALSE(KR::ParseFloat4("(1,2,3)", values));
    EXPECT_FALSE(KR::ParseFloat4("1,2,3,4", values));
    EXPECT_TRUE(KR::ContainsNoCase("WizardLizardMan_Fire", "lizardman"));
    EXPECT_FALSE(KR::ContainsNoCase("Wizard", "Lizard"));
    EXPECT_EQ(KR::FormatFloat2("%.1f/%.2f", 1.25f, 2.5f), "1.2/2.50");
}

TEST(MatchSceneMath, FindFirstInSubtreeAndAlongParents) {
    PrPointer<PrNode> root = new PrNode();
    root->SetName("Scene");
    PrNode* bip = new PrNode();
    bip->SetName("Bip01");
    root->AttachChild(bip);
    PrNode* head = new PrNode();
    head->SetName("Bip01 Head");
    bip->AttachChild(head);
    PrTriShape* shape = new PrTriShape();
    shape->SetName("Mesh");
    head->AttachChild(shape);

    EXPECT_EQ(KR::FindNodeNoCase(root, "bip01 HEAD"), head);
    EXPECT_EQ(KR::FindNodeNoCase(root, "Bip01 He"), nullptr); // whole names only
    PrGeometry* geometry = nullptr;
    KR::TraverseScene(root, KR::CFindFirstGeometry(&geometry));
    EXPECT_EQ(geometry, shape);

    // Along the parents, from a node up to the first match.
    PrNode* found = nullptr;
    KR::WalkParentChain(head, KR::CFindFirstNode(&found, "scene"));
    EXPECT_EQ(found, root);
    // A walk that starts at a geometry applies the function to it only.
    int calls = 0;
    KR::WalkParentChain(shape, [&calls](PrObject*) { ++calls; return true; });
    EXPECT_EQ(calls, 1);
}
