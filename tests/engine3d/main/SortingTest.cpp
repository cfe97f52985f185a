// Sorting accumulators and sort-adjust nodes: blended geometry is drawn after
// the rest, farthest first; sort-adjust nodes turn sorting off or sort their
// subtree on their own; both kinds survive a model-file round trip.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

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

namespace {

// Geometry with a world bound centred at depth x along a default camera's view.
std::vector<PrPointer<PrTriShape>> AtDepths(const std::vector<float>& depths) {
    std::vector<PrPointer<PrTriShape>> items;
    for (size_t i = 0; i < depths.size(); ++i) {
        PrPointer<PrTriShape> quad = MakeQuad(std::to_string(i));
        quad->SetWorldBound(PrBound{PrPoint3(depths[i], 0, 0), 0.5f});
        items.push_back(quad);
    }
    return items;
}

} // namespace

TEST(Sorting, QuicksortOrdersEveryPattern) {
    const float nan = std::nanf("");
    std::vector<std::vector<float>> patterns = {
        {},
        {4},
        {2, 1},
        {1, 2, 3, 4, 5, 6, 7, 8, 9},
        {9, 8, 7, 6, 5, 4, 3, 2, 1},
        {3, 3, 3, 3, 3, 3},
        {1, 5, 1, 5, 1, 5, 1, 5, 3},
        {2, nan, 1, nan, 3},
        {-1, 0, -1e30f, 1e30f, 0, -0.0f},
    };
    // A longer pseudo-random one with many ties.
    std::vector<float> mixed;
    uint32_t seed = 12345;
    for (int i = 0; i < 500; ++i) {
        seed = seed * 1103515245u + 12345u;
        mixed.push_back(static_cast<float>((seed >> 16) % 37) - 18.0f);
    }
    patterns.push_back(mixed);

    PrPointer<PrCamera> camera = new PrCamera;
    for (const auto& depths : patterns) {
        PrPointer<PrBackToFrontAccumulator> sorter = new PrBackToFrontAccumulator;
        const auto items = AtDepths(depths);
        ASSERT_TRUE(sorter->BeginCollect(camera));
        for (const auto& item : items) EXPECT_TRUE(sorter->Collect(item));
        sorter->SortCollected();
        ASSERT_EQ(sorter->GetSortedCount(), depths.size());
        std::multiset<PrGeometry*> seen;
        for (uint32_t i = 0; i < sorter->GetSortedCount(); ++i) {
            seen.insert(sorter->GetSortedAt(i));
            // Each key belongs to its item (a NaN depth sorts as the nearest).
            const float depth = sorter->GetSortedAt(i)->GetWorldBound().m_kCenter.x;
            if (depth == depth) {
                EXPECT_EQ(sorter->GetSortedDepthAt(i), depth);
            }
            if (i) {
                EXPECT_LE(sorter->GetSortedDepthAt(i - 1), sorter->GetSortedDepthAt(i)) << "index " << i;
            }
        }
        EXPECT_EQ(seen, std::multiset<PrGeometry*>(items.begin(), items.end()));
        sorter->EndCollect();  // no renderer: nothing drawn, list emptied
        EXPECT_EQ(sorter->GetCollectedCount(), 0u);
    }
}

TEST(Sorting, WorkArraysGrowOnlyAndIdleFinishKeepsItems) {
    PrPointer<PrCamera> camera = new PrCamera;
    PrPointer<PrBackToFrontAccumulator> sorter = new PrBackToFrontAccumulator;
    for (auto [count, capacity] : {std::pair{10u, 10u}, std::pair{3u, 10u}, std::pair{0u, 10u}, std::pair{20u, 20u}}) {
        const auto items = AtDepths(std::vector<float>(count, 1.0f));
        ASSERT_TRUE(sorter->BeginCollect(camera));
        for (const auto& item : items) sorter->Collect(item);
        sorter->EndCollect();
        EXPECT_EQ(sorter->GetSortCapacity(), capacity) << count;
    }

    // Finishing without a running collection draws nothing and keeps what was given.
    const auto items = AtDepths({1, 2});
    for (const auto& item : items) sorter->Collect(item);
    sorter->EndCollect();
    EXPECT_EQ(sorter->GetCollectedCount(), 2u);
    ASSERT_TRUE(sorter->BeginCollect(camera));
    sorter->EndCollect();
    EXPECT_EQ(sorter->GetCollectedCount(), 0u);

    // A clone is a new, empty accumulator of the same kind.
    sorter->Collect(items[0]);
    PrPointer<PrObject> copy = sorter->CreateDeepCopy();
    auto* clone = PrObject::CastTo<PrBackToFrontAccumulator>(copy.Get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetCollectedCount(), 0u);
    EXPECT_TRUE(clone->MatchesObject(sorter));
}

TEST(Sorting, ClusterAccumulatorsLoadAsAlphaAccumulators) {
    Bytes b;
    b.Header(PrStream::CURRENT_VERSION, 1).U16(1).Str("PrClusterAccumulator").U16(0).U32(0);
    b.U32(1).U32(0);
    PrStream stream;
    ASSERT_TRUE(Load(stream, b.Get())) << stream.GetErrorMessage();
    auto* sorter = PrObject::CastTo<PrAlphaAccumulator>(stream.GetTopObjectAt(0));
    ASSERT_NE(sorter, nullptr);
    EXPECT_TRUE(sorter->GetObserveNoSortHint());
    EXPECT_FALSE(sorter->GetSortByClosestPoint());
}
