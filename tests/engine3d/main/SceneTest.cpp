// Scene graph: children, update passes, bounds, selective-update flags,
// property and effect states, and what the core asks of a renderer (and does
// without one).

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "EngineTestUtil.h"
#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrObjectPalette.h"
#include "engine3d/main/PrParticles.h"
#include "engine3d/main/PrSkin.h"
#include <set>
#include "engine3d/main/PrSwitchNode.h"

using namespace EngineTest;

TEST(SceneGraph, ChildrenHolesAndParents) {
    PrPointer<PrNode> a = new PrNode, b = new PrNode;
    PrPointer<PrNode> child = new PrNode;
    a->AttachChild(child);
    b->AttachChild(child);  // moves: removed from a first
    EXPECT_EQ(a->GetChildCount(), 0u);
    EXPECT_EQ(child->GetParent(), b);
    b->AttachChild(new PrNode);
    b->AttachChild(new PrNode);
    b->DetachChildAt(1);  // inner slot: a hole
    EXPECT_EQ(b->GetArrayCount(), 3u);
    b->DetachChildAt(2);  // last slot: the used size shrinks
    EXPECT_EQ(b->GetArrayCount(), 2u);
    b->AttachChild(new PrNode, true);  // fills the hole
    EXPECT_NE(b->GetAt(1), nullptr);
    // A node never becomes its own descendant.
    child->AttachChild(b);
    EXPECT_EQ(b->GetParent(), nullptr);
    EXPECT_EQ(child->GetChildCount(), 0u);
    // Deleting a node clears its children's parent pointers.
    PrPointer<PrAVObject> keep = b->GetAt(0);
    b = nullptr;
    EXPECT_EQ(keep->GetParent(), nullptr);
}

TEST(SceneGraph, WorldTransformsAndBounds) {
    PrPointer<PrNode> root = new PrNode;
    root->SetScale(2);
    root->SetTranslate(PrPoint3(1, 0, 0));
    auto* child = new PrNode;
    child->SetTranslate(PrPoint3(1, 0, 0));
    root->AttachChild(child);
    root->Update(0);
    EXPECT_EQ(child->GetWorldTranslate(), PrPoint3(3, 0, 0));
    EXPECT_FLOAT_EQ(child->GetWorldScale(), 2);
    // A node whose children have no bound keeps none.
    EXPECT_EQ(root->GetWorldBound().m_fRadius, 0);

    // Geometry bounds merge up the tree.
    PrPointer<PrNode> scene = new PrNode;
    auto* left = MakeQuad("L");
    auto* right = MakeQuad("R");
    right->SetTranslate(PrPoint3(4, 0, 0));
    scene->AttachChild(left);
    scene->AttachChild(right);
    scene->Update(0);
    const PrBound& bound = scene->GetWorldBound();
    EXPECT_NEAR(bound.m_kCenter.x, 2.5f, 1e-5);
    EXPECT_NEAR(bound.m_fRadius, 2.0f + std::sqrt(0.5f), 1e-5);  // half the span plus one radius
    // Moving one child and notifying the parent updates the node's bound.
    right->SetTranslate(PrPoint3(10, 0, 0));
    right->UpdateAndNotifyParent(0);
    EXPECT_GT(scene->GetWorldBound().m_fRadius, 5.0f);
    EXPECT_EQ(scene->GetObjectByName("R"), right);
    EXPECT_EQ(scene->GetObjectByName(""), nullptr);
}

TEST(SceneGraph, SelectiveUpdateFlags) {
    PrPointer<PrNode> root = new PrNode;
    auto* still = MakeQuad("still");
    auto* animatedProperty = MakeQuad("prop");
    auto* material = new PrMaterialProperty;
    (new PrTestController)->SetTarget(material);
    animatedProperty->AttachProperty(material);
    root->AttachChild(still);
    root->AttachChild(animatedProperty);
    bool selected = false, rigid = true;
    root->SetSelectiveUpdateFlags(selected, false, rigid);
    EXPECT_TRUE(selected);
    EXPECT_TRUE(rigid);
    EXPECT_EQ(still->GetFlags() & 0x1E, 0x10);              // not selected, rigid
    EXPECT_EQ(animatedProperty->GetFlags() & 0x1E, 0x1A);   // selected, property controllers, rigid
    // The controller runs in a selective update.
    material->GetControllers()->SetBeginKeyTime(0);
    material->GetControllers()->SetEndKeyTime(10);
    root->UpdateSelected(3);
    EXPECT_FLOAT_EQ(static_cast<PrTestController*>(material->GetControllers())->m_fLastValue, 3);
}

TEST(SceneGraph, PropertyStatePush) {
    PrPointer<PrNode> root = new PrNode;
    auto* parentAlpha = new PrAlphaProperty;
    root->AttachProperty(parentAlpha);
    auto* quad = MakeQuad("Q");
    auto* first = new PrZBufferProperty;
    auto* second = new PrZBufferProperty;
    quad->AttachProperty(first);
    quad->AttachProperty(second);  // list: second, first: the later one wins
    auto* bare = MakeQuad("B");
    root->AttachChild(quad);
    root->AttachChild(bare);
    root->UpdatePropertiesDownward();
    PrPropertyState* state = quad->GetPropertyState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ((*state)[PrProperty::ALPHA], parentAlpha);
    EXPECT_EQ((*state)[PrProperty::ZBUFFER], first);
    EXPECT_EQ((*bare->GetPropertyState())[PrProperty::FOG], PrProperty::GetDefault(PrProperty::FOG));
    // A child without properties shares its parent's state object.
    PrPointer<PrNode> top = new PrNode;
    top->AttachProperty(new PrFogProperty);
    auto* a = MakeQuad("a");
    auto* b = MakeQuad("b");
    top->AttachChild(a);
    top->AttachChild(b);
    top->UpdatePropertiesDownward();
    EXPECT_EQ(a->GetPropertyState(), b->GetPropertyState());
}

TEST(SceneGraph, EffectStatePushAndExclusions) {
    PrPointer<PrNode> root = new PrNode;
    const std::vector<PrLight*> lights = {new PrPointLight, new PrAmbientLight, new PrDirectionalLight};
    for (PrLight* l : lights) {
        root->AttachChild(l);
        root->AddEffect(l);
    }
    auto* excluded = new PrNode;
    auto* normal = new PrNode;
    root->AttachChild(excluded);
    root->AttachChild(normal);
    auto* q1 = MakeQuad("1");
    auto* q2 = MakeQuad("2");
    excluded->AttachChild(q1);
    normal->AttachChild(q2);
    PrLight* spot = lights.front();
    spot->AddUnaffectedNode(excluded);
    root->UpdateEffects();
    ASSERT_NE(q2->GetEffectState(), nullptr);
    const auto& sorted = q2->GetEffectState()->GetLights();
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_LT(sorted[0]->GetIndex(), sorted[1]->GetIndex());
    EXPECT_LT(sorted[1]->GetIndex(), sorted[2]->GetIndex());
    EXPECT_EQ(q1->GetEffectState()->GetLights().size(), 2u);

    // Two environment maps: the second replaces the first; removing the only
    // texture effect clears the mark.
    PrDynamicEffectState state;
    PrPointer<PrTextureEffect> env1 = new PrTextureEffect, env2 = new PrTextureEffect;
    env1->m_eTextureMode = env2->m_eTextureMode = PrTextureEffect::ENVIRONMENT_MAP;
    state.AddEffect(env1);
    state.AddEffect(env2);
    EXPECT_EQ(state.GetEnvironmentMap(), env2);
    state.RemoveEffect(env2);
    EXPECT_FALSE(state.HasTextureEffects());
}

TEST(SceneGraph, EffectAndNodeListsStayInStep) {
    PrPointer<PrPointLight> light = new PrPointLight;
    {
        PrPointer<PrNode> node = new PrNode;
        node->AddEffect(light);
        EXPECT_EQ(light->GetLitNodes().size(), 1u);
        node->RemoveEffect(light);
        EXPECT_TRUE(light->GetLitNodes().empty());
        node->AddEffect(light);
    }
    // Deleting the node removed it from the light.
    EXPECT_TRUE(light->GetLitNodes().empty());
    PrPointer<PrNode> node = new PrNode;
    node->AddEffect(light);
    light = nullptr;  // the node holds no reference: the light is deleted
    EXPECT_TRUE(node->GetEffectList().empty());
}

TEST(Renderer, NullPathsWithoutARenderer) {
    ASSERT_EQ(PrRenderer::GetRenderer(), nullptr);
    PrPointer<PrSourceTexture> texture = PrSourceTexture::CreateFromFile("a.pmf");
    ASSERT_NE(texture, nullptr);  // no renderer: accepted
    EXPECT_EQ(texture->GetWidth(), 0u);
    PrPointer<PrTriShape> quad = MakeQuad("Q");
    quad->RenderImmediate(nullptr);
    EXPECT_EQ(quad->SetConsistency(false)->GetConsistency(), PrGeometryData::STATIC);
}

TEST(Renderer, CallsTheCoreMakes) {
    auto renderer = std::make_unique<PrRecordingRenderer>();
    ASSERT_EQ(PrRenderer::GetRenderer(), renderer.get());
    {
        PrPointer<PrTriShape> quad = MakeQuad("Q");
        quad->AttachProperty(new PrMaterialProperty);
        quad->UpdatePropertiesDownward();
        quad->RenderImmediate(renderer.get());
        EXPECT_EQ(renderer->m_iShapes, 1);
        EXPECT_EQ(renderer->GetCurrentPropertyState(), quad->GetPropertyState());
        EXPECT_EQ(renderer->GetActivePlaneMask(), 63u);
        PrPointer<PrTriStrips> strips = MakeStrips("S");
        renderer->BatchStrips(strips);
        EXPECT_EQ(renderer->m_iStrips, 1);
    }
    // Destroyed data and materials are purged.
    EXPECT_EQ(renderer->m_iPurgedData, 2);
    EXPECT_EQ(renderer->m_iPurgedMaterials, 1);
    // A refused texture is not made.
    renderer->m_bAcceptTextures = false;
    EXPECT_EQ(PrSourceTexture::CreateFromFile("b.pmf"), nullptr);
    renderer.reset();
    EXPECT_EQ(PrRenderer::GetRenderer(), nullptr);
    PrPointer<PrTriShape> later = MakeQuad("later");
    later = nullptr;  // no renderer to call
}

TEST(Geometry, NormalsTrianglesAndTransforms) {
    PrPointer<PrTriStrips> strips = MakeStrips("S");
    PrTriStripsData* data = strips->GetStripsData();
    uint16_t a, b, c;
    ASSERT_TRUE(data->GetTriangle(0, a, b, c));
    EXPECT_EQ((std::array<uint16_t, 3>{a, b, c}), (std::array<uint16_t, 3>{0, 1, 2}));
    ASSERT_TRUE(data->GetTriangle(1, a, b, c));
    EXPECT_EQ((std::array<uint16_t, 3>{a, b, c}), (std::array<uint16_t, 3>{2, 1, 3}));
    ASSERT_TRUE(data->GetTriangle(2, a, b, c));
    EXPECT_EQ((std::array<uint16_t, 3>{a, b, c}), (std::array<uint16_t, 3>{1, 4, 3}));
    ASSERT_TRUE(data->GetTriangle(0, a, b, c));  // a restart gives the same answer
    EXPECT_EQ(a, 0);
    EXPECT_FALSE(data->GetTriangle(3, a, b, c));

    PrPointer<PrTriShape> quad = MakeQuad("Q");
    quad->CalculateNormals();
    for (uint16_t i = 0; i < 4; ++i) EXPECT_NEAR(quad->GetModelData()->GetNormals()[i].z, 1.0f, 1e-3);

    // Saving data with texture sets but no texture array writes no sets.
    PrPointer<PrTriShape> untextured = new PrTriShape(3, Array<PrPoint3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), nullptr,
                                                      nullptr, nullptr, 2, 0, 1, Array<uint16_t>({0, 1, 2}));
    PrStream stream;
    ASSERT_TRUE(Load(stream, Save({untextured})));
    EXPECT_EQ(untextured->GetModelData()->GetTextureSets(), 0);

    // Lines without flags join 0-1 and 2-3.
    PrPointer<PrLines> lines = MakeLines("L");
    EXPECT_EQ(lines->GetLinesData()->GetFlags(), (std::vector<uint8_t>{1, 0, 1, 0}));

    // A geometry cannot take data of another kind.
    PrPointer<PrGeometryData> before = quad->GetModelData();
    quad->SetModelData(lines->GetModelData());
    EXPECT_EQ(quad->GetModelData(), before);
    quad->SetModelData(nullptr);
    EXPECT_EQ(quad->GetModelData(), before);
}

TEST(Shaders, PlaceholderWithoutAFactory) {
    PrPointer<PrTriShape> quad = MakeQuad("Q");
    quad->SetShader(new PrShader("Glow", 2));
    PrPointer<PrObject> copy = quad->CreateDeepCopy();
    auto* clone = static_cast<PrTriShape*>(copy.Get());
    ASSERT_NE(clone->GetShader(), nullptr);
    EXPECT_NE(clone->GetShader(), quad->GetShader());
    EXPECT_EQ(clone->GetShader()->GetName(), "Glow");
    EXPECT_EQ(PrShaderFactory::ReportError(1, true, "%s", "x"), 0);
    EXPECT_FALSE(PrShaderFactory::AttachShader(quad, "Glow", 2));
}

TEST(Cameras, PlanesProjectionAndTurning) {
    PrPointer<PrCamera> camera = new PrCamera;
    const PrPlane& nearPlane = camera->GetPlane(PrCamera::NEAR_PLANE);
    const PrPlane& farPlane = camera->GetPlane(PrCamera::FAR_PLANE);
    EXPECT_EQ(nearPlane.m_kNormal, PrPoint3(1, 0, 0));
    EXPECT_FLOAT_EQ(nearPlane.m_fConstant, 1);
    EXPECT_EQ(farPlane.m_kNormal, PrPoint3(-1, 0, 0));
    EXPECT_FLOAT_EQ(farPlane.m_fConstant, -2);
    float x = 0, y = 0;
    ASSERT_TRUE(camera->WorldPtToScreenPt(PrPoint3(1, 0, 0), x, y));
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_FLOAT_EQ(y, 0.5f);
    EXPECT_FALSE(camera->WorldPtToScreenPt(PrPoint3(-1, 0, 0), x, y));
    // An up vector along the view direction gives no frame.
    EXPECT_FALSE(camera->LookAtWorldPoint(PrPoint3(0, 5, 0), PrPoint3(0, 1, 0)));
    ASSERT_TRUE(camera->LookAtWorldPoint(PrPoint3(0, 0, 5), PrPoint3(0, 1, 0)));
    EXPECT_NEAR(camera->GetWorldDirection().z, 1.0f, 1e-6);
    // A degenerate frustum gives no division by zero.
    PrFrustum flat;
    flat.m_fLeft = flat.m_fRight = 0;
    camera->SetViewFrustum(flat);
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(std::isfinite(camera->GetWorldToCameraMatrix()[i]));
    EXPECT_FALSE(camera->Click());  // no renderer
}

TEST(Cameras, ClickDrawsWhatIsInsideTheFrustum) {
    // The camera holds a reference to its renderer.
    PrPointer<PrRecordingRenderer> renderer = new PrRecordingRenderer;
    {
        PrPointer<PrNode> scene = new PrNode;
        auto* front = MakeQuad("front");
        front->SetTranslate(PrPoint3(5, -0.5f, -0.5f));
        auto* behind = MakeQuad("behind");
        behind->SetTranslate(PrPoint3(-5, -0.5f, -0.5f));
        auto* hidden = MakeQuad("hidden");
        hidden->SetTranslate(PrPoint3(6, 0, 0));
        hidden->SetAppCulled(true);
        for (PrAVObject* o : {static_cast<PrAVObject*>(front), static_cast<PrAVObject*>(behind),
                              static_cast<PrAVObject*>(hidden)})
            scene->AttachChild(o);
        scene->Update(0);
        scene->UpdatePropertiesDownward();
        PrPointer<PrCamera> camera = new PrCamera;
        PrFrustum frustum;
        frustum.m_fFar = 100;
        camera->SetViewFrustum(frustum);
        camera->SetScene(scene);
        camera->SetRenderer(renderer);
        EXPECT_TRUE(camera->Click());
        EXPECT_EQ(renderer->m_iShapes, 1);
        EXPECT_EQ(camera->GetActivePlaneMask(), 0x3Fu);
    }
    renderer = nullptr;
    EXPECT_EQ(PrRenderer::GetRenderer(), nullptr);
}

TEST(Cameras, OldRecords) {
    // 10.0.1.4: no orthographic byte; 10.0.1.10: a third link list is read and dropped.
    for (uint32_t version : {PrMakeVersion(10, 0, 1, 4), PrMakeVersion(10, 0, 1, 10)}) {
        Bytes b;
        b.Header(version, 2, 1).U16(2).Str("PrCamera").Str("PrNode").U16(0).U16(1).U32(0);
        b.U32(0).NET("cam").AV().U16(3);
        for (float f : {-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 50.0f}) b.F32(f);
        if (version >= PrMakeVersion(10, 0, 1, 5)) b.U8(1);
        b.F32(0).F32(1).F32(1).F32(0).F32(1).U32(0xFFFFFFFFu).U32(0).U32(0);
        if (version >= PrMakeVersion(10, 0, 1, 7)) b.U32(1).U32(1);
        b.U32(0).NET("n").AV().U32(0).U32(0);
        b.U32(1).U32(0);
        PrStream stream;
        ASSERT_TRUE(Load(stream, b.Get())) << stream.GetErrorMessage();
        auto* camera = PrObject::CastTo<PrCamera>(stream.GetTopObjectAt(0));
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->GetViewFrustum().m_bOrtho, version >= PrMakeVersion(10, 0, 1, 5));
        EXPECT_FLOAT_EQ(camera->GetViewFrustum().m_fFar, 50.0f);
    }
}

TEST(Cameras, SceneHoldingItsCameraIsRefused) {
    PrPointer<PrNode> root = new PrNode;
    auto* camera = new PrCamera;
    root->AttachChild(camera);
    camera->SetScene(root);
    PrStream stream;
    EXPECT_FALSE(Load(stream, Save({root})));
    EXPECT_EQ(stream.GetErrorCode(), PrStream::ERR_BAD_LINK);
    camera->SetScene(nullptr);
}

TEST(NodeVariants, SwitchShowsOneChild) {
    PrPointer<PrRecordingRenderer> renderer = new PrRecordingRenderer;
    {
        PrPointer<PrSwitchNode> sw = new PrSwitchNode;
        auto* first = MakeQuad("1");
        auto* second = MakeQuad("2");
        first->SetTranslate(PrPoint3(5, 0, 0));
        second->SetTranslate(PrPoint3(5, 0, 0));
        sw->AttachChild(first);
        sw->AttachChild(second);
        sw->SetIndex(2);  // beyond the children: nothing drawn
        PrPointer<PrCamera> camera = new PrCamera;
        PrFrustum frustum;
        frustum.m_fFar = 100;
        camera->SetViewFrustum(frustum);
        camera->SetRenderer(renderer);
        camera->SetScene(sw);
        sw->Update(0);
        camera->Click();
        EXPECT_EQ(renderer->m_iShapes, 0);
        sw->SetIndex(1);
        sw->Update(0);
        camera->Click();
        EXPECT_EQ(renderer->m_iShapes, 1);
        // Only the active child was updated: the other one catches up when shown.
        sw->SetIndex(0);
        sw->Update(1);
        EXPECT_EQ(sw->GetWorldBound(), first->GetWorldBound());
        sw->DetachChildAt(0);
        EXPECT_EQ(sw->GetIndex(), -1);
    }
    renderer = nullptr;
}

TEST(NodeVariants, LevelOfDetailSelection) {
    PrPointer<PrCamera> camera = new PrCamera;
    PrPointer<PrNode> node = new PrNode;
    node->Update(0);
    PrRangeLODData ranges;
    ranges.SetRanges({{0, 10}, {10, 50}});
    for (auto [x, expected] : {std::pair{-5.0f, 0}, std::pair{-10.0f, 1}, std::pair{-50.0f, -1}}) {
        camera->SetTranslate(PrPoint3(x, 0, 0));
        camera->Update(0);
        ranges.UpdateWorldData(node);
        EXPECT_EQ(ranges.SelectLevel(camera, node), expected) << x;
    }
    PrScreenLODData screen;
    screen.SetBound(PrBound{{0, 0, 0}, 20});
    screen.UpdateWorldData(node);
    EXPECT_EQ(screen.SelectLevel(camera, node), 0);  // the camera is inside the bound

    // A selected level with an empty position falls back to the next filled one.
    PrPointer<PrLODNode> lod = new PrLODNode;
    auto* data = new PrRangeLODData;
    data->SetRanges({{0, 10}, {10, 50}});
    lod->SetLODData(data);
    lod->AttachChild(MakeQuad("near"));
    lod->ReplaceChildAt(1, nullptr);
    lod->Update(0);
    camera->SetTranslate(PrPoint3(-20, 0, 0));
    camera->Update(0);
    lod->OnVisible(camera);
    EXPECT_EQ(lod->GetIndex(), 0);
}

TEST(NodeVariants, BillboardAboveTheCameraKeepsItsRotation) {
    PrPointer<PrBillboardNode> billboard = new PrBillboardNode;
    billboard->SetMode(PrBillboardNode::ROTATE_ABOUT_UP);
    billboard->SetTranslate(PrPoint3(0, 10, 0));
    billboard->Update(0);
    PrPointer<PrCamera> camera = new PrCamera;
    EXPECT_EQ(billboard->ComputeFacing(camera), PrMatrix3());
    camera->SetTranslate(PrPoint3(0, 10, 5));
    camera->Update(0);
    const PrMatrix3 facing = billboard->ComputeFacing(camera);
    EXPECT_NEAR((facing * PrPoint3(0, 0, 1)).z, 1.0f, 1e-6);  // the local z axis points at the camera
}

TEST(Palettes, FindsNamesAndRoundTripsInOrder) {
    PrPointer<PrNode> root = new PrNode;
    auto* a = MakeQuad("a");
    auto* b = MakeQuad("<");  // same bucket as "a"
    root->AttachChild(a);
    root->AttachChild(b);
    PrPointer<PrDefaultAVObjectPalette> palette = new PrDefaultAVObjectPalette(root);
    EXPECT_EQ(palette->FindObject("a"), a);  // found in the scene and kept
    EXPECT_EQ(palette->GetCount(), 1u);
    palette->PutObject("<", b);
    palette->PutObject("missing", nullptr);
    const std::vector<char> first = Save({root, palette});
    PrStream stream;
    ASSERT_TRUE(Load(stream, first)) << stream.GetErrorMessage();
    EXPECT_TRUE(stream.GetTopObjectAt(1)->MatchesObject(palette));
    EXPECT_EQ(Save({stream.GetTopObjectAt(0), stream.GetTopObjectAt(1)}), first);
    palette->PutObject("a", nullptr);
    EXPECT_EQ(palette->GetCount(), 1u);
}

TEST(Particles, RecordsAndMeshes) {
    // 10.0.1.12: one radius for all particles; absent rotations read as identities.
    Bytes b;
    b.Header(PrMakeVersion(10, 0, 1, 12), 1).U16(1).Str("PrParticlesData").U16(0).U32(0);
    b.U32(0).U16(2).U8(1).F32(0).F32(0).F32(0).F32(1).F32(1).F32(1);  // group, count, positions
    b.U16(0).U8(0).F32(0).F32(0).F32(0).F32(5).U8(0).U16(0);                    // data flags, normals, bound, colours, dirty
    b.F32(2.5f).U16(2).U8(0).U8(0);                                             // radius, active, sizes, rotations
    b.U32(1).U32(0);
    PrStream stream;
    ASSERT_TRUE(Load(stream, b.Get())) << stream.GetErrorMessage();
    auto* data = PrObject::CastTo<PrParticlesData>(stream.GetTopObjectAt(0));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetRadii()[1], 2.5f);
    EXPECT_EQ(data->GetSizes()[0], 1.0f);
    EXPECT_EQ(data->GetRotations()[1], PrQuaternion());
    EXPECT_EQ(data->GetConsistency(), PrGeometryData::VOLATILE);

    // Tiny rotation components are written as 0.
    data->GetRotations()[0] = PrQuaternion(1, 5e-9f, 0, 0);
    PrStream again;
    ASSERT_TRUE(Load(again, Save({data})));
    EXPECT_EQ(PrObject::CastTo<PrParticlesData>(again.GetTopObjectAt(0))->GetRotations()[0].x, 0.0f);

    // Removing a particle moves the last live one into its slot.
    data->RemoveParticle(0);
    EXPECT_EQ(data->GetActiveVertexCount(), 1);
    EXPECT_EQ(data->GetVertices()[0], PrPoint3(1, 1, 1));
    data->SetActiveVertexCount(50);
    EXPECT_EQ(data->GetActiveVertexCount(), 2);

    // Mesh particles place their meshes on the particles.
    PrPointer<PrParticleMeshesData> meshes = new PrParticleMeshesData;
    meshes->ReplaceData(1, Array<PrPoint3>({{3, 4, 5}}), nullptr, nullptr, nullptr, 0, 0);
    meshes->SetRadii(Array<float>({2}));
    meshes->SetSizes(Array<float>({3}));
    meshes->SetActiveVertexCount(1);
    auto* mesh = MakeQuad("m");
    meshes->GetContainerNode()->AttachChild(mesh);
    PrPointer<PrParticleMeshes> particles = new PrParticleMeshes(meshes);
    particles->SetTranslate(PrPoint3(10, 0, 0));
    particles->Update(0);
    EXPECT_EQ(mesh->GetTranslate(), PrPoint3(3, 4, 5));
    EXPECT_FLOAT_EQ(mesh->GetScale(), 6);
    EXPECT_EQ(mesh->GetWorldTranslate(), PrPoint3(13, 4, 5));

    // A container holding its own particles is refused.
    meshes->GetContainerNode()->AttachChild(particles);
    PrStream looped;
    EXPECT_FALSE(Load(looped, Save({meshes})));
    EXPECT_EQ(looped.GetErrorCode(), PrStream::ERR_BAD_LINK);
    meshes->GetContainerNode()->DetachChild(particles);
}

namespace {

// A quad (two triangles) whose four vertices carry the given influence lists.
struct SkinnedQuad {
    PrPointer<PrTriShape> shape;
    PrPointer<PrSkinData> data;
};

SkinnedQuad MakeSkinnedQuad(uint32_t boneCount, const std::vector<std::vector<std::pair<uint16_t, float>>>& lists) {
    SkinnedQuad q;
    q.shape = MakeQuad("q");
    q.data = MakeSkinData(boneCount, lists, q.shape->GetModelData()->GetVertices());
    return q;
}

float WeightSum(const PrSkinPartition::Partition& p, uint32_t vertex) {
    float sum = 0;
    for (uint32_t k = 0; k < p.m_usBonesPerVertex; ++k) sum += p.m_kWeights[vertex * p.m_usBonesPerVertex + k];
    return sum;
}

} // namespace

TEST(Skinning, PartitionsWithinTheLimitsKeepTheirWeights) {
    SkinnedQuad q = MakeSkinnedQuad(3, {{{0, 1}}, {{0, 0.25f}, {1, 0.75f}}, {{1, 1}}, {{0, 0.5f}, {1, 0.5f}}});
    PrPointer<PrSkinPartition> partition = new PrSkinPartition;
    ASSERT_TRUE(partition->MakePartitions(q.shape->GetShapeData(), q.data, 2, 2, true));
    ASSERT_EQ(partition->GetPartitionCount(), 1u);
    const auto& p = partition->GetPartitions()[0];
    EXPECT_EQ(p.m_usTriangles, 2);
    EXPECT_EQ(p.m_kVertexMap, (std::vector<uint16_t>{0, 1, 2, 3}));
    EXPECT_EQ(p.m_kBones, (std::vector<uint16_t>{0, 1}));
    // P equals W: one weight per partition bone, palette 0 .. bone count - 1.
    EXPECT_EQ(p.m_kWeights, (std::vector<float>{1, 0, 0.25f, 0.75f, 0, 1, 0.5f, 0.5f}));
    EXPECT_EQ(p.m_kBonePalette, (std::vector<uint8_t>{0, 1, 0, 1, 0, 1, 0, 1}));
}

TEST(Skinning, TrianglesOverTheLimitLoseTheirWeakestBones) {
    // Triangle (0, 1, 2) uses four bones; P = 2 removes bones 3 and then 2.
    SkinnedQuad q = MakeSkinnedQuad(4, {{{0, 0.7f}, {3, 0.3f}}, {{1, 0.6f}, {2, 0.4f}}, {{0, 0.5f}, {1, 0.5f}},
                                        {{0, 1}}});
    PrPointer<PrSkinPartition> partition = new PrSkinPartition;
    ASSERT_TRUE(partition->MakePartitions(q.shape->GetShapeData(), q.data, 2, 4, false));
    for (const auto& p : partition->GetPartitions()) {
        std::set<uint16_t> used;
        for (uint32_t v = 0; v < p.m_usVertices; ++v) {
            EXPECT_NEAR(WeightSum(p, v), 1.0f, 1e-6);
            for (uint32_t k = 0; k < p.m_usBonesPerVertex; ++k)
                if (p.m_kWeights[v * p.m_usBonesPerVertex + k] > 0) used.insert(p.m_kBones[p.m_kBonePalette[v * p.m_usBonesPerVertex + k]]);
        }
        EXPECT_LE(used.size(), 2u);
        EXPECT_EQ(used.count(3), 0u);
        EXPECT_EQ(used.count(2), 0u);
    }
    // A vertex whose only bone is the weakest of its triangle cannot be reduced.
    SkinnedQuad fail = MakeSkinnedQuad(3, {{{0, 1}}, {{1, 1}}, {{2, 0.1f}}, {{0, 1}}});
    PrPointer<PrSkinPartition> none = new PrSkinPartition;
    EXPECT_FALSE(none->MakePartitions(fail.shape->GetShapeData(), fail.data, 2, 2, true));
    EXPECT_EQ(none->GetPartitionCount(), 0u);
}

TEST(Skinning, SoftwareDeformationAndRecords) {
    PrPointer<PrNode> root = new PrNode;
    auto* bone = new PrNode;
    bone->SetTranslate(PrPoint3(0, 0, 2));
    root->AttachChild(bone);
    SkinnedQuad q = MakeSkinnedQuad(1, {{{0, 1}}, {{0, 1}}, {{0, 1}}, {{0, 1}}});
    root->AttachChild(q.shape);
    PrPointer<PrSkinInstance> skin = new PrSkinInstance(q.data, root, {bone});
    q.shape->SetSkinInstance(skin);
    root->Update(0);
    const PrPoint3* src = q.shape->GetModelData()->GetVertices();
    PrPoint3 packed[4];
    float strided[4][4];
    skin->Deform(src, nullptr, 4, packed, nullptr, nullptr, nullptr, 12);
    skin->Deform(src, nullptr, 4, reinterpret_cast<PrPoint3*>(strided), nullptr, nullptr, nullptr, 16);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(packed[i], src[i] + PrPoint3(0, 0, 2));
        EXPECT_EQ(strided[i][2], packed[i].z);
    }
    // Round trip of the skinned mesh.
    PrStream stream;
    ASSERT_TRUE(Load(stream, Save({root}))) << stream.GetErrorMessage();
    EXPECT_TRUE(stream.GetTopObjectAt(0)->MatchesObject(root));
    // Cloning the mesh alone shares the skin instance (its bones were not cloned).
    PrPointer<PrObject> copy = q.shape->CreateDeepCopy();
    EXPECT_EQ(static_cast<PrTriShape*>(copy.Get())->GetSkinInstance(), skin);
    // Skin data without bones writes no weights flag.
    PrPointer<PrSkinData> empty = new PrSkinData;
    const std::vector<char> bytes = Save({empty});
    const size_t record = 36 + 12 + 2 + 4 + 10 + 2 + 4;
    EXPECT_EQ(bytes[record + 52 + 4], 0);
}

TEST(Skinning, BonesOutsideTheMeshSceneAreRefused) {
    PrPointer<PrNode> root = new PrNode;
    PrPointer<PrNode> elsewhere = new PrNode;
    SkinnedQuad q = MakeSkinnedQuad(1, {{{0, 1}}, {{0, 1}}, {{0, 1}}, {{0, 1}}});
    root->AttachChild(q.shape);
    q.shape->SetSkinInstance(new PrSkinInstance(q.data, root, {elsewhere}));
    PrStream stream;
    EXPECT_FALSE(Load(stream, Save({root, elsewhere})));
    EXPECT_EQ(stream.GetErrorCode(), PrStream::ERR_BAD_LINK);
}
