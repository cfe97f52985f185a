// Scene-graph searches by kind and name (subtree and ancestor chain), the
// stadium light and culling functions, and the cursor pick without a camera.

#include <gtest/gtest.h>

#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrDynamicEffect.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrTriShape.h"
#include "game/Gfx/PitchBuilder.h"
#include "game/Gfx/SceneSearch.h"

namespace {

PrNode* SearchNode(const char* name, PrNode* parent) {
    auto* node = new PrNode();
    node->SetName(name);
    if (parent) parent->AttachChild(node);
    return node;
}

// root { A { B { deep (geometry) } }, shape (geometry), Lights { Key, Fill } }
struct SearchScene {
    PrPointer<PrNode> root = SearchNode("Root", nullptr);
    PrNode* a = SearchNode("A", root);
    PrNode* b = SearchNode("B", a);
    PrTriShape* deep = new PrTriShape();
    PrTriShape* shape = new PrTriShape();
    PrNode* lights = SearchNode("Lights", root);
    PrDirectionalLight* key = new PrDirectionalLight();
    PrDirectionalLight* fill = new PrDirectionalLight();
    SearchScene() {
        deep->SetName("Deep");
        b->AttachChild(deep);
        shape->SetName("Shape");
        root->AttachChild(shape);
        key->SetName("Key");
        fill->SetName("Fill");
        lights->AttachChild(key);
        lights->AttachChild(fill);
    }
};

} // namespace

TEST(SceneSearch, SubtreeAndAncestorSearches) {
    SearchScene scene;
    // An empty name finds the first geometry in depth-first child order,
    // however deep.
    PrGeometry* geometry = nullptr;
    EXPECT_TRUE(KR::FindFirstGeometry(scene.root, &geometry));
    EXPECT_EQ(geometry, scene.deep);
    // Names are compared without case.
    EXPECT_EQ(KR::GetNodeByName(scene.root, "b"), scene.b);
    EXPECT_EQ(KR::GetObjectByName(scene.root, "SHAPE"), scene.shape);
    // Flags 4 from a geometry test only the geometry: it is no node.
    PrNode* node = scene.root;
    EXPECT_FALSE(KR::FindNodeByName(scene.deep, &node, "A", KR::kSearchAncestors));
    EXPECT_EQ(node, nullptr);
    // From a node, the chain goes up to the root.
    EXPECT_EQ(KR::GetNodeByName(scene.b, "Root", KR::kSearchAncestors), scene.root);
    EXPECT_EQ(KR::GetNodeByName(scene.b, "Root", KR::kSearchSubtree), nullptr);
    EXPECT_EQ(KR::GetFirstCamera(scene.root), nullptr);
    std::vector<PrLight*> lights;
    KR::CollectLights(scene.root, lights);
    ASSERT_EQ(lights.size(), 2u);
    EXPECT_EQ(lights[0], scene.key);
}

TEST(SceneSearch, StadiumLightAndCullingFunctions) {
    SearchScene scene;
    KR::SetDimmerUnder(scene.root, "lights", 0.5);
    EXPECT_FLOAT_EQ(scene.key->GetDimmer(), 0.5f);
    const uint32_t revision = scene.fill->GetRevision();
    KR::SetLightColorUnder(scene.root, "Lights", "Diffuse", "(1, 0.5, 0.25)");
    EXPECT_FLOAT_EQ(scene.fill->GetDiffuseColor().g, 0.5f);
    EXPECT_EQ(scene.fill->GetRevision(), revision + 1);
    KR::SetLightColorUnder(scene.root, "Lights", "Dimmer", "2");
    EXPECT_EQ(KR::FormatDimmersUnder(scene.root, "Lights"), "2.000 2.000 ");
    KR::SetAppCulledUnder(scene.root, "A", 1);
    EXPECT_TRUE(scene.a->GetAppCulled());
    KR::SetAppCulledUnder(scene.root, "A", 0);
    EXPECT_FALSE(scene.a->GetAppCulled());
    // Missing nodes: nothing; outside a match the script bodies do nothing.
    KR::SetDimmerUnder(scene.root, "Missing", 0.1);
    KR::StadiumSetDimmer("Lights", 0.1);
    EXPECT_FLOAT_EQ(scene.key->GetDimmer(), 2.0f);
    EXPECT_EQ(KR::StadiumLogDimmer("Lights"), "");
}

TEST(SceneSearch, PickWithoutARendererFindsNothing) {
    const float point[2] = {10.0f, 10.0f};
    PrPoint3 pitch(1, 2, 3);
    const KR::CCell* cell = reinterpret_cast<const KR::CCell*>(&pitch);
    EXPECT_FALSE(KR::PickAtCursor(point, nullptr, nullptr, nullptr, &cell, &pitch));
    EXPECT_EQ(cell, nullptr);
    EXPECT_FLOAT_EQ(pitch.z, 0.0f);
}
