// Scene-graph visitors, update flags and artists' user properties.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Gfx/SceneVisitors.h"
#include "Gfx/UserProperties.h"
#include "engine3d/animation/PrFurSpringController.h"
#include "engine3d/main/PrExtraData.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrProperty.h"
#include "engine3d/main/PrSkin.h"
#include "engine3d/main/PrStream.h"
#include "engine3d/main/PrTriShape.h"
#include "tests/support/NullEngine.h"

namespace {

PrTriShape* VisitorShape(const char* name) {
    auto* shape = new PrTriShape(3, new PrPoint3[3]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, nullptr, nullptr, nullptr, 0,
                                 0, 1, new uint16_t[3]{0, 1, 2});
    shape->SetName(name);
    return shape;
}

PrNode* VisitorNode(const char* name) {
    auto* node = new PrNode;
    node->SetName(name);
    return node;
}

// Names every visited object; descends everywhere.
class CNameVisitor : public Gfx::CSceneVisitor {
public:
    bool Visit(PrAVObject* object) override {
        m_kNames.push_back(object->GetName());
        return true;
    }
    std::vector<std::string> m_kNames;
};

// Root -> {A -> {A1 shape, empty, A2 shape}, B shape}
PrPointer<PrNode> VisitorTree() {
    PrPointer<PrNode> root = VisitorNode("Root");
    PrNode* a = VisitorNode("A");
    a->AttachChild(VisitorShape("A1"));
    a->AttachChild(VisitorShape("Gap"));
    a->AttachChild(VisitorShape("A2"));
    a->DetachChild(a->GetObjectByName("Gap"));  // leaves an empty slot
    root->AttachChild(a);
    root->AttachChild(VisitorShape("B"));
    return root;
}

TEST(GfxSceneVisitors, WalkHonoursDepthAndSkipsEmptySlots) {
    PrPointer<PrNode> root = VisitorTree();
    ASSERT_EQ(static_cast<PrNode*>(root->GetAt(0))->GetArrayCount(), 3u);
    struct Case {
        int32_t depth;
        std::vector<std::string> names;
    };
    for (const Case& c : {Case{0, {"Root"}}, Case{1, {"Root", "A", "B"}}, Case{-1, {"Root", "A", "A1", "A2", "B"}}}) {
        CNameVisitor visitor;
        Gfx::Walk(root, visitor, c.depth);
        EXPECT_EQ(visitor.m_kNames, c.names) << "depth " << c.depth;
    }
}

TEST(GfxSceneVisitors, FindsShapesDownwardAndUpward) {
    PrPointer<PrNode> root = VisitorTree();
    PrTriShape* found = nullptr;
    EXPECT_TRUE(Gfx::FindFirstTriShape(root, found, 2));
    EXPECT_EQ(found->GetName(), "A1");
    EXPECT_TRUE(Gfx::FindTriShape(root, found, "b", 2));
    EXPECT_EQ(found->GetName(), "B");
    EXPECT_FALSE(Gfx::FindTriShape(root, found, "none", 2));
    EXPECT_EQ(found, nullptr);
    // Upward from a shape: only the shape itself is a shape on that path.
    PrAVObject* a2 = root->GetObjectByName("A2");
    EXPECT_TRUE(Gfx::FindTriShape(a2, found, "", 4));
    EXPECT_EQ(found, a2);
    EXPECT_FALSE(Gfx::FindTriShape(root->GetAt(0), found, "", 4));
}

TEST(GfxSceneVisitors, FogRemovalSkipsTheSubtreeOfANoFogNode) {
    PrPointer<PrNode> root = VisitorNode("Root");
    PrNode* noFog = VisitorNode("NoFog");
    PrTriShape* inner = VisitorShape("nofog");
    noFog->AttachChild(inner);
    root->AttachChild(noFog);
    PrTriShape* blended = VisitorShape("Blended");
    auto* alpha = new PrAlphaProperty;
    alpha->SetFlags(0x0001);  // blending on, both blend modes 0
    blended->AttachProperty(alpha);
    root->AttachChild(blended);
    root->AttachChild(VisitorShape("Plain"));

    PrPointer<PrFogProperty> off = new PrFogProperty;
    Gfx::CFogRemovalVisitor visitor(off);
    Gfx::Walk(root, visitor, -1);
    EXPECT_EQ(noFog->GetPropertyOfType(PrProperty::FOG), off.Get());
    EXPECT_EQ(blended->GetPropertyOfType(PrProperty::FOG), off.Get());
    EXPECT_EQ(inner->GetPropertyOfType(PrProperty::FOG), nullptr);
    EXPECT_EQ(root->GetObjectByName("Plain")->GetPropertyOfType(PrProperty::FOG), nullptr);
}

TEST(GfxSceneVisitors, ShadowDiscsAndUpdateFlags) {
    PrPointer<PrNode> root = VisitorTree();
    PrTriShape* disc = VisitorShape("SHADOWDISC");
    static_cast<PrNode*>(root->GetAt(0))->AttachChild(disc);
    Gfx::CShadowDiscVisitor hide(true);
    Gfx::Walk(root, hide, -1);
    EXPECT_TRUE(disc->GetFlags() & 0x1);
    Gfx::CShadowDiscVisitor show(false);
    Gfx::Walk(root, show, -1);
    EXPECT_FALSE(disc->GetFlags() & 0x1);

    // (object, 0, true, true, 0): the object and its ancestors, no child.
    PrAVObject* a = root->GetAt(0);
    for (PrAVObject* o : {static_cast<PrAVObject*>(root.Get()), a, root->GetObjectByName("A1")}) o->SetFlags(0x10);
    Gfx::SetUpdateFlags(a, 0, true, true, 0);
    EXPECT_EQ(a->GetFlags(), 0x0E);
    EXPECT_EQ(root->GetFlags(), 0x0E);
    EXPECT_EQ(root->GetObjectByName("A1")->GetFlags(), 0x10);
}

TEST(GfxUserProperties, GrassParametersAndMarks) {
    PrPointer<PrNode> grandparent = VisitorNode("G");
    PrNode* parent = VisitorNode("P");
    PrTriShape* ground = VisitorShape("Ground");
    parent->AttachChild(ground);
    grandparent->AttachChild(parent);
    grandparent->AddExtraData("UserPropBuffer", new PrStringExtraData("GrassGenerator"));
    EXPECT_FALSE(Gfx::IsGrassGenerator(ground));  // the grandparent's text does not count
    parent->AddExtraData("UserPropBuffer", new PrStringExtraData("grassgenerator\r\nHeight 25\r\nNumber (3,4)\r\n"));
    EXPECT_TRUE(Gfx::IsGrassGenerator(ground));

    struct Case {
        const char* number;
        int32_t x, y;
    };
    for (const Case& c : {Case{"(3,4)", 3, 4}, Case{"(3)", 3, 0}, Case{"3,4", 0, 0}}) {
        ground->RemoveExtraData("UserPropBuffer");
        ground->AddExtraData("UserPropBuffer", new PrStringExtraData(std::string("Height 25\nNumber ") + c.number));
        Gfx::GrassParams params;
        int32_t x = -1, y = -1;
        Gfx::ReadGrassParameters(ground, params, x, y);
        EXPECT_EQ(x, c.x) << c.number;
        EXPECT_EQ(y, c.y) << c.number;
        EXPECT_FLOAT_EQ(params.m_fHeight, 25.0f);
        EXPECT_FLOAT_EQ(params.m_fSize, -1.0f);  // the generator's own size applies
    }
}

TEST(GfxUserProperties, TrailParametersOverTheCallersDefaults) {
    Gfx::CTrailParams params;
    Gfx::ReadTrailParameters(params, nullptr);
    EXPECT_FLOAT_EQ(params.m_fLife, 1.5f);
    PrPointer<PrStringExtraData> text =
        new PrStringExtraData("Trail\nLife 0.5\nActive 2\nNbQuads 70000\nUnknown 3\n");
    Gfx::ReadTrailParameters(params, text);
    EXPECT_FLOAT_EQ(params.m_fLife, 0.5f);
    EXPECT_TRUE(params.m_bActive);
    EXPECT_EQ(params.m_usNbQuads, 4464);
    EXPECT_FALSE(params.m_bNoRotation);
}

} // namespace

namespace {

TEST(GfxSceneVisitors, FurControllersAreCollectedInOrderOrStripped) {
    PrPointer<PrNode> root = VisitorNode("Root");
    PrTriShape* shape = VisitorShape("Fur");
    root->AttachChild(shape);
    auto* spring = new PrFurSpringController;
    spring->SetTarget(root);
    auto* gravity = new PrFurGravityController;
    gravity->SetTarget(shape);
    ASSERT_EQ(shape->GetControllers(), gravity);

    std::vector<PrTimeController*> found;
    Gfx::CFurCollectVisitor collect(found);
    Gfx::Walk(root, collect, -1);
    EXPECT_EQ(found, (std::vector<PrTimeController*>{spring, gravity}));

    Gfx::CFurStripVisitor strip;
    Gfx::Walk(root, strip, -1);
    EXPECT_EQ(root->GetControllers(), nullptr);
    EXPECT_EQ(shape->GetControllers(), nullptr);
}

TEST(GfxSceneVisitors, SkinsWithoutPartitionsAreCutForTheVertexShaderVersion) {
    ::Test::StartNullEngine();
    PrStream stream;
    const std::string model = std::string(KRUNBALL_DATA_DIR) + "/3d/Skin/Team/Orc/Lineman/Lineman.pmf";
    ASSERT_TRUE(stream.LoadFile(model.c_str()));
    PrPointer<PrNode> root = PrObject::CastTo<PrNode>(stream.GetTopObjectAt(0));
    ASSERT_TRUE(root);
    // Every skinned shape of the model.
    class CSkins : public Gfx::CSceneVisitor {
    public:
        bool Visit(PrAVObject* object) override {
            auto* geometry = PrObject::CastTo<PrTriBasedGeom>(object);
            if (geometry && geometry->GetSkinInstance()) m_kSkins.push_back(geometry->GetSkinInstance());
            return true;
        }
        std::vector<PrSkinInstance*> m_kSkins;
    } skins;
    Gfx::Walk(root, skins, -1);
    ASSERT_FALSE(skins.m_kSkins.empty());
    PrSkinInstance* skin = skins.m_kSkins.front();
    PrPointer<PrSkinPartition> built = skin->GetSkinPartition();
    ASSERT_TRUE(built);

    // A built partition is kept.
    Gfx::CObjectPostLoadingOptimizeSkinning visitor(4, false, false);
    visitor.SetVertexShaderVersion(0xFFFE0200u, true);
    Gfx::Walk(root, visitor, -1);
    EXPECT_EQ(skin->GetSkinPartition(), built.Get());

    struct Case {
        uint32_t version;
        uint32_t bones;
    };
    for (const Case& c : {Case{0xFFFE0100u, 4}, Case{0xFFFE0101u, 20}, Case{0xFFFE0200u, 60}}) {
        skin->SetSkinPartition(nullptr);
        visitor.SetVertexShaderVersion(c.version, true);
        Gfx::Walk(root, visitor, -1);
        PrSkinPartition* made = skin->GetSkinPartition();
        ASSERT_TRUE(made) << std::hex << c.version;
        for (const auto& partition : made->GetPartitions()) {
            EXPECT_LE(partition.m_usBones, c.bones);
            EXPECT_LE(partition.m_usBonesPerVertex, 4);
        }
        if (c.bones >= 20) EXPECT_EQ(made->GetPartitionCount(), 1u);  // the 15 bones fit one partition
        else EXPECT_GT(made->GetPartitionCount(), 1u);
    }
}

} // namespace
