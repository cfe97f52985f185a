// Scene objects and nodes: deep trees in model files, tearing down deep trees,
// the collision-object link, the BSP plane under extra transforms and the
// object palette's comparison.

#include <gtest/gtest.h>

#include <pthread.h>

#include <cmath>

#include "EngineTestUtil.h"
#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrObjectPalette.h"
#include "engine3d/main/PrSwitchNode.h"
#include "engine3d/main/PrTexturePalette.h"

using namespace EngineTest;

// Stands in for the collision library's data class in old files: records
// what the scene object's reader hands it and reads a one-float legacy bound.
class PrTestCollisionData : public PrCollisionObject {
    PrDeclareRTTI(PrTestCollisionData)
public:
    void LoadOldCollisionData(PrAVObject* object, uint32_t mode, bool hasBound, PrStream& stream) override {
        m_pkGivenObject = object;
        m_uiMode = mode;
        m_bHasBound = hasBound;
        stream.ReadValue(m_fLegacyRadius);
    }
    void ConvertOldVersion(uint32_t version, uint32_t) override { m_uiVersion = version; }
    static PrObject* CreateObject() { return new PrTestCollisionData; }
    PrObject* CreateClone(PrCloneContext& context) override {
        auto* clone = new PrTestCollisionData;
        CopyMembers(clone, context);
        return clone;
    }

    PrAVObject* m_pkGivenObject = nullptr;
    uint32_t m_uiMode = 0, m_uiVersion = 0;
    bool m_bHasBound = false;
    float m_fLegacyRadius = 0.0f;
};
PrImplementRTTI(PrTestCollisionData, PrCollisionObject);

namespace {

// A current-format file holding one chain of nodes, each the only child of the
// one before. With bottomUp the deepest node is the first record and the root
// the last, so the links join the chain from the bottom.
std::vector<char> ChainFile(uint32_t count, bool bottomUp) {
    Bytes b;
    b.Header(PrMakeVersion(10, 2, 0, 0), count).U16(1).Str("PrNode");
    for (uint32_t i = 0; i < count; ++i) b.U16(0);
    b.U32(0);  // object groups
    for (uint32_t i = 0; i < count; ++i) {
        b.NET("n").AV();
        // Top-down: record i holds record i + 1; bottom-up: record i holds i - 1.
        const bool leaf = bottomUp ? i == 0 : i + 1 == count;
        if (leaf)
            b.U32(0);
        else
            b.U32(1).U32(bottomUp ? i - 1 : i + 1);
        b.U32(0);  // effects
    }
    return b.U32(1).U32(bottomUp ? count - 1 : 0).Get();
}

uint32_t ChainDepth(const PrNode* root) {
    uint32_t depth = 0;
    for (const PrNode* n = root; n->GetArrayCount(); n = static_cast<const PrNode*>(n->GetAt(0))) ++depth;
    return depth;
}

} // namespace

TEST(SceneDepth, LoadingRefusesTreesDeeperThanTheLimit) {
    const uint32_t limit = PrNode::MAX_TREE_DEPTH;
    for (bool bottomUp : {false, true}) {
        SCOPED_TRACE(bottomUp ? "bottom-up" : "top-down");
        {
            // The deepest node exactly at the limit loads, and the passes run over it.
            PrStream stream;
            ASSERT_TRUE(Load(stream, ChainFile(limit + 1, bottomUp))) << stream.GetErrorMessage();
            auto* root = PrObject::CastTo<PrNode>(stream.GetTopObjectAt(0));
            ASSERT_NE(root, nullptr);
            EXPECT_EQ(ChainDepth(root), limit);
            root->Update(0);
            root->UpdatePropertiesDownward();
        }
        const uint32_t before = PrRefObject::GetTotalObjectCount();
        {
            // One level more is refused with the out-of-range code, and everything
            // the load made is released.
            PrStream stream;
            EXPECT_FALSE(Load(stream, ChainFile(limit + 2, bottomUp)));
            EXPECT_EQ(stream.GetErrorCode(), PrStream::ERR_BAD_VALUE);
            EXPECT_EQ(stream.GetTopObjectCount(), 0u);
        }
        EXPECT_EQ(PrRefObject::GetTotalObjectCount(), before);
    }
}

TEST(SceneDepth, DeepTreesAreTornDownWithoutDeepRecursion) {
    // Far deeper than a small stack could hold one destructor per level.
    const uint32_t before = PrRefObject::GetTotalObjectCount();
    PrPointer<PrNode> root = new PrNode;
    for (int i = 0; i < 100000; ++i) {
        auto* parent = new PrNode;
        parent->AttachChild(root);
        root = parent;
    }
    // A node in the middle of a chain that is still held survives its parent.
    PrPointer<PrNode> kept = new PrNode;
    kept->AttachChild(MakeQuad("leaf"));
    root->AttachChild(kept);
    // Released on a thread with a small stack.
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    pthread_t thread;
    auto release = [](void* held) -> void* {
        *static_cast<PrPointer<PrNode>*>(held) = nullptr;
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, release, &root), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_EQ(root, nullptr);
    EXPECT_EQ(kept->GetParent(), nullptr);
    EXPECT_EQ(kept->GetChildCount(), 1u);
    kept = nullptr;
    EXPECT_EQ(PrRefObject::GetTotalObjectCount(), before);
}

TEST(SceneObjects, CollisionObjectAndSceneObjectPointAtEachOther) {
    for (bool sceneSideFirst : {true, false}) {
        PrPointer<PrNode> object = new PrNode;
        PrPointer<PrCollisionObject> collision = new PrCollisionObject;
        if (sceneSideFirst)
            object->SetCollisionObject(collision);
        else
            collision->SetSceneObject(object);
        EXPECT_EQ(object->GetCollisionObject(), collision);
        EXPECT_EQ(collision->GetSceneObject(), object);
        EXPECT_EQ(collision->GetRefCount(), 2u);  // ours and the scene object's
    }
    // Construction with a scene object binds both ways too.
    PrPointer<PrNode> object = new PrNode;
    auto* collision = new PrCollisionObject(object);
    EXPECT_EQ(object->GetCollisionObject(), collision);
    // A replaced collision object no longer names the scene object; one that
    // outlives its scene object forgets it.
    PrPointer<PrCollisionObject> old = collision;
    object->SetCollisionObject(new PrCollisionObject);
    EXPECT_EQ(old->GetSceneObject(), nullptr);
    PrPointer<PrCollisionObject> survivor = object->GetCollisionObject();
    object = nullptr;
    EXPECT_EQ(survivor->GetSceneObject(), nullptr);
    // Equality asks only whether both have a scene object.
    EXPECT_TRUE(old->MatchesObject(survivor));
    PrPointer<PrNode> other = new PrNode;
    other->SetCollisionObject(old);
    EXPECT_FALSE(old->MatchesObject(survivor));

    // A deep copy gets its own collision object, pointing at the copy.
    PrPointer<PrNode> original = new PrNode;
    original->SetCollisionObject(new PrTestCollisionData);
    PrPointer<PrObject> copy = original->CreateDeepCopy();
    auto* copied = static_cast<PrNode*>(copy.Get());
    ASSERT_NE(copied->GetCollisionObject(), nullptr);
    EXPECT_NE(copied->GetCollisionObject(), original->GetCollisionObject());
    EXPECT_EQ(copied->GetCollisionObject()->GetSceneObject(), copied);
    EXPECT_EQ(original->GetCollisionObject()->GetSceneObject(), original);
    EXPECT_TRUE(copied->MatchesObject(original));
}

TEST(SceneObjects, OldRecordsMakeCollisionDataOnlyWhenNeeded) {
    PrStream::RegisterCreateFunction("PrCollisionData", &PrTestCollisionData::CreateObject);
    struct Case {
        uint16_t flags;
        bool hasBound;
        float velocity;
        bool collision;
        uint32_t mode;
        uint16_t converted;
    };
    // Bits 1-3 of an old word are the collision mode; the bits above move down
    // to bit 1, and only bits 0-5 stay with the object.
    const Case cases[] = {
        {0x0005, false, 0.0f, false, 2, 0x01},
        {0x0125, false, 0.0f, false, 2, 0x25},
        {0x0007, false, 0.0f, true, 3, 0x01},
        {0x0004, true, 0.0f, true, 2, 0x00},
        {0x0004, false, 0.5f, true, 2, 0x00},
    };
    for (const Case& c : cases) {
        Bytes b;
        b.Header(PrMakeVersion(5, 0, 0, 1), 1).U16(1).Str("PrNode").U16(0);
        b.Str("old").U32(0xFFFFFFFFu).U32(0xFFFFFFFFu);  // name, one extra-data link, controller
        b.U16(c.flags).F32(0).F32(0).F32(0).Identity().F32(1.0f);
        b.F32(c.velocity).F32(0).F32(0).U32(0).U8(c.hasBound ? 1 : 0);
        if (c.collision) b.F32(2.5f);  // the legacy bound the collision data reads
        b.U32(0).U32(0).U32(1).U32(0);
        PrStream stream;
        ASSERT_TRUE(Load(stream, b.Get())) << stream.GetErrorMessage() << " flags " << c.flags;
        auto* node = PrObject::CastTo<PrNode>(stream.GetTopObjectAt(0));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->GetFlags(), c.converted) << c.flags;
        auto* data = PrObject::CastTo<PrTestCollisionData>(node->GetCollisionObject());
        ASSERT_EQ(data != nullptr, c.collision) << c.flags;
        if (!data) continue;
        EXPECT_EQ(data->GetSceneObject(), node);
        EXPECT_EQ(data->m_pkGivenObject, node);
        EXPECT_EQ(data->m_uiMode, c.mode);
        EXPECT_EQ(data->m_bHasBound, c.hasBound);
        EXPECT_FLOAT_EQ(data->m_fLegacyRadius, 2.5f);
        EXPECT_EQ(data->m_uiVersion, PrMakeVersion(5, 0, 0, 1));
    }
    PrStream::UnregisterCreateFunction("PrCollisionData");
}

TEST(SceneObjects, PropertyOrderSurvivesAFileAndCopies) {
    PrPointer<PrNode> node = new PrNode;
    PrProperty* p1 = new PrAlphaProperty;
    PrProperty* p2 = new PrZBufferProperty;
    PrProperty* p3 = new PrFogProperty;
    for (PrProperty* p : {p3, p2, p1}) node->AttachProperty(p);  // list: p1, p2, p3
    PrStream stream;
    ASSERT_TRUE(Load(stream, Save({node}))) << stream.GetErrorMessage();
    auto* loaded = PrObject::CastTo<PrNode>(stream.GetTopObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    std::vector<std::string> classes;
    for (const auto& p : loaded->GetProperties()) classes.push_back(p->GetClassName());
    EXPECT_EQ(classes, (std::vector<std::string>{"PrAlphaProperty", "PrZBufferProperty", "PrFogProperty"}));
    EXPECT_TRUE(loaded->MatchesObject(node));
    EXPECT_EQ(PrPointer<PrNode>(new PrNode)->GetFlags(), 0x0010);
    // A root's world transform is its local one.
    node->SetTranslate(PrPoint3(1, 2, 3));
    node->SetScale(3);
    node->UpdateWorldData();
    EXPECT_EQ(node->GetWorldTransform(), node->GetLocalTransform());
}

TEST(SceneObjects, BSPPlaneFollowsExtraTransformsAndOrdersByTheViewWhenOnIt) {
    PrPointer<PrBSPNode> bsp = new PrBSPNode;
    bsp->SetModelPlane(PrPlane(PrPoint3(1, 0, 0), 2.0f));  // x = 2
    // Turning the children a quarter about z (x goes to y) and moving them by
    // (0, 0, 5) turns the plane with them: x = 2 becomes y = 2.
    PrMatrix3 turn;
    turn.MakeZRotation(-std::numbers::pi_v<float> / 2);
    ASSERT_NEAR((turn * PrPoint3(1, 0, 0)).y, 1.0f, 1e-6);
    bsp->ApplyTransform(turn, PrPoint3(0, 0, 5), false);
    const PrPlane& plane = bsp->GetModelPlane();
    EXPECT_NEAR(plane.m_kNormal.y, 1.0f, 1e-6);
    EXPECT_NEAR(plane.m_kNormal.x, 0.0f, 1e-6);
    EXPECT_NEAR(plane.m_fConstant, 2.0f, 1e-6);

    // A camera on the plane y = 2: its direction, taken as a point, picks the
    // side. The default view direction (1, 0, 0) lies on the negative side of
    // y = 2 (so child 1 comes first) though its dot with the normal is 0.
    struct Order : PrRecordingRenderer {
        std::vector<std::string> m_kDrawn;
        void DrawShape(PrTriShape* shape) override { m_kDrawn.push_back(shape->GetName()); }
    };
    PrPointer<Order> order = new Order;
    {
        auto* positive = MakeQuad("positive");
        auto* negative = MakeQuad("negative");
        bsp->ReplaceChildAt(0, positive);
        bsp->ReplaceChildAt(1, negative);
        bsp->SetModelPlane(PrPlane(PrPoint3(0, 1, 0), 2.0f));
        positive->SetTranslate(PrPoint3(5, 2, 0));
        negative->SetTranslate(PrPoint3(6, 2, 0));
        bsp->Update(0);
        bsp->UpdatePropertiesDownward();
        PrPointer<PrCamera> camera = new PrCamera;
        camera->SetTranslate(PrPoint3(0, 2, 0));
        camera->Update(0);
        PrFrustum frustum;
        frustum.m_fFar = 100;
        frustum.m_fLeft = frustum.m_fBottom = -2;
        frustum.m_fRight = frustum.m_fTop = 2;
        camera->SetViewFrustum(frustum);
        camera->SetRenderer(order);
        camera->SetScene(bsp);
        ASSERT_TRUE(camera->Click());
        EXPECT_EQ(order->m_kDrawn, (std::vector<std::string>{"negative", "positive"}));
    }
}

TEST(SceneObjects, PaletteEqualityLooksNamesUp) {
    PrPointer<PrNode> root = new PrNode;
    root->AttachChild(MakeQuad("a"));
    root->AttachChild(MakeQuad("b"));
    PrPointer<PrDefaultAVObjectPalette> mine = new PrDefaultAVObjectPalette(root);
    PrPointer<PrDefaultAVObjectPalette> theirs = new PrDefaultAVObjectPalette(root);
    mine->FindObject("a");
    theirs->FindObject("b");
    // Same count; "a" is not in the other's map but its scene finds it.
    EXPECT_TRUE(mine->MatchesObject(theirs));
    PrPointer<PrDefaultAVObjectPalette> rootless = new PrDefaultAVObjectPalette;
    rootless->PutObject("b", root->GetAt(1));
    EXPECT_FALSE(mine->MatchesObject(rootless));
    EXPECT_EQ(theirs->GetCount(), 1u);  // comparing caches nothing
}

TEST(Palettes, TexturePaletteSharesByNameAndSearchesLiveTextures) {
    PrPointer<PrSourceTexture> grass = PrSourceTexture::CreateFromFile("Grass.pmf");
    PrPointer<PrSourceTexture> other = PrSourceTexture::CreateFromFile("grass.PMF");
    ASSERT_NE(grass, nullptr);
    ASSERT_NE(other, nullptr);
    PrPointer<PrDefaultTexturePalette> palette = new PrDefaultTexturePalette(false);
    palette->AddTexture("Grass.pmf", grass);
    EXPECT_EQ(palette->FindTexture("Grass.pmf", nullptr), grass);
    // Without search-all only given names are found; the map itself is case-sensitive.
    EXPECT_EQ(palette->FindTexture("GRASS.PMF", nullptr), nullptr);
    palette->SetSearchAll(true);
    PrTexture* found = palette->FindTexture("GRASS.PMF", nullptr);
    EXPECT_TRUE(found == grass.Get() || found == other.Get());
    // The texture being loaded is left out; a hit is not remembered.
    EXPECT_EQ(palette->FindTexture("GRASS.PMF", found), found == grass.Get() ? other.Get() : grass.Get());
    EXPECT_EQ(palette->GetCount(), 1u);
    // A texture given under a name in use replaces (and releases) the old one.
    const uint32_t references = grass->GetRefCount();
    palette->AddTexture("Grass.pmf", other);
    EXPECT_EQ(grass->GetRefCount(), references - 1);
    EXPECT_EQ(palette->FindTexture("Grass.pmf", nullptr), other);
}

namespace {

// A leaf with a fixed world bound that records the plane mask it is drawn with.
class MaskProbe : public PrAVObject {
public:
    MaskProbe(const PrBound& bound, std::vector<uint32_t>& seen) : m_pkSeen(&seen) { m_kWorldBound = bound; }
    void OnVisible(PrCamera* camera) override { m_pkSeen->push_back(camera->GetActivePlaneMask()); }

private:
    std::vector<uint32_t>* m_pkSeen;
};

} // namespace

TEST(SceneGraph, CullingDropsPlanesForWhatLiesInsideAndRestoresTheMask) {
    std::vector<uint32_t> seen;
    PrPointer<PrNode> root = new PrNode;
    auto* group = new PrNode;
    group->AttachChild(new MaskProbe(PrBound{{10, 0, 0}, 1}, seen));     // inside every plane
    root->AttachChild(group);
    root->AttachChild(new MaskProbe(PrBound{{1, 0, 0}, 0.5f}, seen));    // across the near plane
    root->AttachChild(new MaskProbe(PrBound{{-10, 0, 0}, 1}, seen));     // behind the camera
    auto* hidden = new MaskProbe(PrBound{{10, 0, 0}, 1}, seen);
    hidden->SetAppCulled(true);
    root->AttachChild(hidden);
    root->Update(0);
    PrPointer<PrCamera> camera = new PrCamera;
    PrFrustum frustum;
    frustum.m_fLeft = frustum.m_fBottom = -1;
    frustum.m_fRight = frustum.m_fTop = 1;
    frustum.m_fFar = 100;
    camera->SetViewFrustum(frustum);
    camera->Update(0);
    camera->SetActivePlaneMask(0x3F);
    root->Cull(camera);
    // The group's subtree is drawn without tests; its sibling still tests the
    // near plane (the mask saved before the group), and the mask is restored.
    EXPECT_EQ(seen, (std::vector<uint32_t>{0u, 1u << PrCamera::NEAR_PLANE}));
    EXPECT_EQ(camera->GetActivePlaneMask(), 0x3Fu);

    // A node whose children have no bound has none, and draws nothing.
    seen.clear();
    PrPointer<PrNode> empty = new PrNode;
    auto* unbounded = new MaskProbe(PrBound{}, seen);
    empty->AttachChild(unbounded);
    empty->Update(0);
    empty->SetWorldBound(PrBound{{10, 0, 0}, 0});
    empty->Cull(camera);
    EXPECT_TRUE(seen.empty());
}

TEST(SceneGraph, SelectedUpdateKeepsTheBoundsOfChildrenItSkips) {
    PrPointer<PrNode> node = new PrNode;
    auto* still = MakeQuad("still");
    auto* moving = MakeQuad("moving");
    still->SetTranslate(PrPoint3(-10, 0, 0));
    node->AttachChild(still);
    node->AttachChild(moving);
    node->Update(0);
    bool selected = false, rigid = true;
    node->SetSelectiveUpdateFlags(selected, true, rigid);  // an animated ancestor: every object moves
    still->SetFlags(static_cast<uint16_t>(still->GetFlags() & ~PrAVObject::SELECTIVE_UPDATE_MASK));
    still->SetTranslate(PrPoint3(-50, 0, 0));
    moving->SetTranslate(PrPoint3(10, 0, 0));
    node->UpdateSelected(1);
    // The skipped child keeps its old bound, which still counts in the node's.
    EXPECT_NEAR(still->GetWorldBound().m_kCenter.x, -9.5f, 1e-5);
    EXPECT_NEAR(moving->GetWorldBound().m_kCenter.x, 10.5f, 1e-5);
    EXPECT_NEAR(node->GetWorldBound().m_kCenter.x, 0.5f, 1e-5);
}

TEST(SceneGraph, EffectOrderSurvivesSavingAndLoading) {
    PrPointer<PrNode> node = new PrNode;
    auto* a = new PrPointLight;
    auto* b = new PrAmbientLight;
    a->SetName("A");
    b->SetName("B");
    node->AttachChild(a);
    node->AttachChild(b);
    node->AddEffect(a);
    node->AddEffect(b);  // at the head: B, A
    const std::vector<char> first = Save({node});
    PrStream stream;
    ASSERT_TRUE(Load(stream, first)) << stream.GetErrorMessage();
    auto* loaded = PrObject::CastTo<PrNode>(stream.GetTopObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    std::vector<std::string> names;
    for (const PrDynamicEffect* e : loaded->GetEffectList()) names.push_back(e->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(Save({loaded}), first);
    // A deep copy keeps the order too, with the copied effects.
    PrPointer<PrObject> copy = node->CreateDeepCopy();
    auto* copied = static_cast<PrNode*>(copy.Get());
    const std::list<PrDynamicEffect*> expected = {static_cast<PrDynamicEffect*>(copied->GetAt(1)),
                                                  static_cast<PrDynamicEffect*>(copied->GetAt(0))};
    EXPECT_EQ(copied->GetEffectList(), expected);
}
