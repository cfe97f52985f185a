// Sorting accumulators and sort-adjust nodes: blended geometry is drawn after
// the rest, farthest first; sort-adjust nodes turn sorting off or sort their
// subtree on their own; both kinds survive a model-file round trip.

#include <gtest/gtest.h>

#include "EngineTestUtil.h"
#include "engine3d/main/PrAccumulator.h"
#include "engine3d/main/PrCamera.h"

using namespace EngineTest;

namespace {

class OrderRenderer : public PrRecordingRenderer {
public:
    void DrawShape(PrTriShape* shape) override {
        PrRecordingRenderer::DrawShape(shape);
        m_kOrder.push_back(shape->GetName());
    }
    std::vector<std::string> m_kOrder;
};

// A quad at distance x in front of the camera (which looks along +x).
PrTriShape* QuadAt(const std::string& name, float x, bool blended, bool noSort = false) {
    PrTriShape* quad = MakeQuad(name);
    quad->SetTranslate(PrPoint3(x, -0.5f, -0.5f));
    if (blended || noSort) {
        auto* alpha = new PrAlphaProperty;
        alpha->SetAlphaBlending(blended);
        alpha->SetNoSorter(noSort);
        quad->AttachProperty(alpha);
    }
    return quad;
}

std::vector<std::string> Draw(PrNode* scene, PrAccumulator* sorter) {
    PrPointer<OrderRenderer> renderer = new OrderRenderer;
    renderer->SetSorter(sorter);
    scene->Update(0);
    scene->UpdatePropertiesDownward();
    PrPointer<PrCamera> camera = new PrCamera;
    PrFrustum frustum;
    frustum.m_fFar = 100;
    camera->SetViewFrustum(frustum);
    camera->SetScene(scene);
    camera->SetRenderer(renderer);
    EXPECT_TRUE(camera->Click());
    EXPECT_EQ(sorter ? sorter->GetCamera() : nullptr, nullptr);
    camera->SetScene(nullptr);
    camera->SetRenderer(nullptr);
    return renderer->m_kOrder;
}

using Order = std::vector<std::string>;

} // namespace

TEST(Sorting, BlendedGeometryIsDrawnLastFarthestFirst) {
    PrPointer<PrNode> scene = new PrNode;
    scene->AttachChild(QuadAt("1", 1, true));
    scene->AttachChild(QuadAt("5", 5, true));
    scene->AttachChild(QuadAt("opaque", 4, false));
    scene->AttachChild(QuadAt("3", 3, true));
    scene->AttachChild(QuadAt("nosort", 2, true, true));
    PrPointer<PrAlphaAccumulator> sorter = new PrAlphaAccumulator;
    EXPECT_EQ(Draw(scene, sorter), (Order{"opaque", "nosort", "5", "3", "1"}));
    // Without observing the no-sort hint, every blended quad is sorted.
    sorter->SetObserveNoSortHint(false);
    EXPECT_EQ(Draw(scene, sorter), (Order{"opaque", "5", "3", "nosort", "1"}));
    PrPointer<PrBackToFrontAccumulator> all = new PrBackToFrontAccumulator;
    EXPECT_EQ(Draw(scene, all), (Order{"5", "opaque", "3", "nosort", "1"}));
    // No sorter: traversal order.
    EXPECT_EQ(Draw(scene, nullptr), (Order{"1", "5", "opaque", "3", "nosort"}));
}

TEST(Sorting, SortByNearestPointUsesTheNearSide) {
    PrPointer<PrNode> scene = new PrNode;
    PrTriShape* big = QuadAt("big", 10, true);
    big->SetScale(30.0f);  // centre farther, near side closer than the small quad
    scene->AttachChild(big);
    scene->AttachChild(QuadAt("small", 6, true));
    PrPointer<PrAlphaAccumulator> sorter = new PrAlphaAccumulator;
    EXPECT_EQ(Draw(scene, sorter), (Order{"big", "small"}));
    sorter->SetSortByClosestPoint(true);
    EXPECT_EQ(Draw(scene, sorter), (Order{"small", "big"}));
}

TEST(Sorting, CollectionsDoNotNest) {
    PrPointer<PrAlphaAccumulator> sorter = new PrAlphaAccumulator;
    PrPointer<PrCamera> first = new PrCamera, second = new PrCamera;
    EXPECT_TRUE(sorter->BeginCollect(first));
    EXPECT_FALSE(sorter->BeginCollect(second));
    EXPECT_EQ(sorter->GetCamera(), first.Get());
    sorter->EndCollect();  // empty: draws nothing
    EXPECT_EQ(sorter->GetCamera(), nullptr);
    // Unblended geometry is refused and left to the caller.
    PrPointer<PrTriShape> quad = QuadAt("q", 2, false);
    quad->UpdatePropertiesDownward();
    EXPECT_FALSE(sorter->Collect(quad));
}

TEST(Sorting, SortAdjustNodesControlTheirSubtree) {
    struct Case {
        PrSortAdjustNode::SortingMode mode;
        bool ownSorter;
        Order expected;
    };
    const Case cases[] = {
        {PrSortAdjustNode::SORTING_INHERIT, false, {"a5", "a3", "a1"}},
        {PrSortAdjustNode::SORTING_OFF, false, {"a1", "a5", "a3"}},
        {PrSortAdjustNode::SORTING_SUBSORT, false, {"a1", "a5", "a3"}},
        // The own sorter draws the subtree sorted before the outer sorter finishes.
        {PrSortAdjustNode::SORTING_SUBSORT, true, {"a5", "a3", "a1"}},
    };
    for (const Case& c : cases) {
        PrPointer<PrNode> scene = new PrNode;
        PrSortAdjustNode* adjust = new PrSortAdjustNode;
        adjust->SetSortingMode(c.mode);
        if (c.ownSorter) adjust->SetSubSorter(new PrAlphaAccumulator);
        adjust->AttachChild(QuadAt("a1", 1, true));
        adjust->AttachChild(QuadAt("a5", 5, true));
        adjust->AttachChild(QuadAt("a3", 3, true));
        scene->AttachChild(adjust);
        PrPointer<PrAlphaAccumulator> sorter = new PrAlphaAccumulator;
        EXPECT_EQ(Draw(scene, sorter), c.expected) << "mode " << c.mode;
    }
}

TEST(Sorting, SortAdjustNodeRoundTripsAndRefusesBadRecords) {
    PrPointer<PrSortAdjustNode> node = new PrSortAdjustNode;
    node->SetName("adjust");
    node->SetSortingMode(PrSortAdjustNode::SORTING_SUBSORT);
    auto* sorter = new PrAlphaAccumulator;
    node->SetSubSorter(sorter);
    node->AttachChild(MakeQuad("q"));
    const std::vector<char> bytes = Save({node});
    {
        PrStream stream;
        ASSERT_TRUE(Load(stream, bytes)) << stream.GetErrorMessage();
        auto* loaded = PrObject::CastTo<PrSortAdjustNode>(stream.GetTopObjectAt(0));
        ASSERT_NE(loaded, nullptr);
        EXPECT_TRUE(loaded->MatchesObject(node));
        ASSERT_NE(PrObject::CastTo<PrAlphaAccumulator>(loaded->GetSubSorter()), nullptr);
        EXPECT_EQ(Save({loaded}), bytes);
    }
    // The accumulator record is the object record only; a clone copies the flags.
    sorter->SetSortByClosestPoint(true);
    PrPointer<PrObject> copy = sorter->CreateDeepCopy();
    EXPECT_TRUE(static_cast<PrAlphaAccumulator*>(copy.Get())->GetSortByClosestPoint());

    // An unknown mode, and a sorter link to another class, are refused.
    node->SetSortingMode(static_cast<PrSortAdjustNode::SortingMode>(3));
    PrStream badMode;
    EXPECT_FALSE(Load(badMode, Save({node})));
    EXPECT_EQ(badMode.GetErrorCode(), PrStream::ERR_BAD_VALUE);
    node->SetSortingMode(PrSortAdjustNode::SORTING_OFF);
    const std::vector<char> good = Save({node});
    for (size_t length = 0; length < good.size(); ++length) {
        PrStream stream;
        EXPECT_FALSE(Load(stream, std::vector<char>(good.begin(), good.begin() + static_cast<long>(length))));
    }
}
