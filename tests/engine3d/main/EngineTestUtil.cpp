#include "EngineTestUtil.h"

#include <gtest/gtest.h>

#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrMainLibrary.h"
#include "engine3d/main/PrParticles.h"
#include "engine3d/main/PrSkin.h"
#include "engine3d/main/PrSwitchNode.h"

PrImplementRTTI(PrTestController, PrTimeController);

namespace {

// Starts the engine once for the whole test program.
class EngineEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        PrMainLibraryStartUp();
        PrStream::RegisterCreateFunction("PrTestController", &PrTestController::CreateObject);
    }
    void TearDown() override {
        PrStream::UnregisterCreateFunction("PrTestController");
        PrMainLibraryShutDown();
    }
};

const ::testing::Environment* const g_pkEnvironment = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

} // namespace

namespace EngineTest {

PrTriShape* MakeQuad(const std::string& name, bool withTextures) {
    PrPoint3* v = Array<PrPoint3>({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    PrPoint3* n = Array<PrPoint3>({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
    PrColorA* c = Array<PrColorA>({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 0.5f}});
    PrPoint2* t = withTextures ? Array<PrPoint2>({{0, 0}, {1, 0}, {1, 1}, {0, 1}}) : nullptr;
    uint16_t* tri = Array<uint16_t>({0, 1, 2, 0, 2, 3});
    auto* shape = new PrTriShape(4, v, n, c, t, withTextures ? 1 : 0, 0, 2, tri);
    shape->SetName(name);
    return shape;
}

PrTriStrips* MakeStrips(const std::string& name) {
    PrPoint3* v = Array<PrPoint3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 0, 0}});
    uint16_t* lengths = Array<uint16_t>({4, 3});
    uint16_t* lists = Array<uint16_t>({0, 1, 2, 3, 1, 4, 3});
    auto* data = new PrTriStripsData(5, v, nullptr, nullptr, nullptr, 0, 0, 3, 2, lengths, lists);
    auto* strips = new PrTriStrips(data);
    strips->SetName(name);
    return strips;
}

PrLines* MakeLines(const std::string& name) {
    PrPoint3* v = Array<PrPoint3>({{0, 0, 0}, {0, 0, 5}, {1, 0, 0}, {1, 0, 5}});
    auto* lines = new PrLines(4, v, nullptr, nullptr, 0, 0, nullptr);
    lines->SetName(name);
    return lines;
}

PrPixelData* MakePixelData(bool withPalette) {
    auto* pixels = new PrPixelData(4, 4, withPalette ? PrImageFormat::PD_PAL8 : PrImageFormat::PD_RGBA32, 0);
    for (uint32_t i = 0; i < pixels->GetTotalSizeInBytes(); ++i) pixels->GetPixels(0)[i] = static_cast<uint8_t>(i * 7);
    if (withPalette) {
        std::vector<uint32_t> entries(256);
        for (uint32_t i = 0; i < 256; ++i) entries[i] = 0xFF000000u | i;
        pixels->SetPalette(new PrPalette(false, entries));
    }
    return pixels;
}

PrParticleMeshesData* MakeSampleMeshData() {
    auto* meshData = new PrParticleMeshesData;
    meshData->ReplaceData(2, Array<PrPoint3>({{0, 0, 0}, {0, 5, 0}}), nullptr, nullptr, nullptr, 0, 0);
    meshData->SetRadii(Array<float>({1, 1}));
    meshData->SetSizes(Array<float>({0.5f, 2}));
    meshData->SetRotations(Array<PrQuaternion>({{1, 0, 0, 0}, {1, 0, 0, 0}}));
    meshData->SetActiveVertexCount(2);
    meshData->GetContainerNode()->AttachChild(MakeQuad("Mesh0"));
    meshData->GetContainerNode()->AttachChild(MakeQuad("Mesh1"));
    return meshData;
}

PrSkinData* MakeSkinData(uint32_t boneCount, const std::vector<Influences>& lists, const PrPoint3* positions) {
    std::vector<PrSkinData::BoneData> bones(boneCount);
    for (auto& bone : bones) bone.m_kSkinToBone.MakeIdentity();
    for (uint16_t v = 0; v < lists.size(); ++v)
        for (auto [bone, weight] : lists[v]) bones[bone].m_kWeights.push_back({v, weight});
    PrTransform identity;
    identity.MakeIdentity();
    return new PrSkinData(std::move(bones), identity, positions, static_cast<uint32_t>(lists.size()));
}

PrSkinInstance* AttachSampleSkin(PrNode* parent, PrTriShape* skinned, const PrPoint3& bone0Offset) {
    auto* bone0 = new PrNode;
    bone0->SetName("Bone0");
    auto* bone1 = new PrNode;
    bone1->SetName("Bone1");
    parent->AttachChild(bone0);
    bone0->AttachChild(bone1);
    parent->AttachChild(skinned);
    std::vector<PrSkinData::BoneData> bones(2);
    bones[0].m_kSkinToBone.MakeIdentity();
    bones[0].m_kSkinToBone.m_Translate = bone0Offset;
    bones[1].m_kSkinToBone.MakeIdentity();
    bones[0].m_kWeights = {{0, 1.0f}, {1, 0.5f}, {3, 1.0f}};
    bones[1].m_kWeights = {{1, 0.5f}, {2, 1.0f}};
    PrTransform identity;
    identity.MakeIdentity();
    auto* skinData = new PrSkinData(std::move(bones), identity, skinned->GetModelData()->GetVertices(), 4);
    auto* instance = new PrSkinInstance(skinData, parent, {bone0, bone1});
    auto* partition = new PrSkinPartition;
    partition->MakePartitions(skinned->GetShapeData(), skinData, 4, 4, true);
    instance->SetSkinPartition(partition);
    skinned->SetSkinInstance(instance);
    return instance;
}

PrNode* MakeSampleScene() {
    auto* root = new PrNode;
    root->SetName("Root");
    root->SetTranslate(PrPoint3(1, 2, 3));

    // Every extra-data kind.
    root->AddExtraData("bin", new PrBinaryExtraData({1, 2, 3}));
    root->AddExtraData("bool", new PrBooleanExtraData(true));
    root->AddExtraData("color", new PrColorExtraData(PrColorA{0.1f, 0.2f, 0.3f, 0.4f}));
    root->AddExtraData("float", new PrFloatExtraData(2.5f));
    root->AddExtraData("floats", new PrFloatsExtraData({1.0f, 2.0f}));
    root->AddExtraData("int", new PrIntegerExtraData(-7));
    root->AddExtraData("ints", new PrIntegersExtraData({5, 6, 7}));
    root->AddExtraData("string", new PrStringExtraData("hello"));
    root->AddExtraData("strings", new PrStringsExtraData({"a", "", "c"}));
    auto* sw = new PrSwitchStringExtraData;
    sw->SetArray({"x", "y"});
    sw->SetIndex(1);
    root->AddExtraData("switch", sw);
    auto* vec = new PrVectorExtraData;
    vec->SetValue(1, 2, 3, 4);
    root->AddExtraData("vector", vec);
    root->AddExtraData("plain", new PrExtraData);

    // Controllers (two, chained).
    auto* c1 = new PrTestController;
    c1->SetFrequency(2.0f);
    c1->SetTarget(root);
    auto* c2 = new PrTestController;
    c2->SetCycleType(PrTimeController::LOOP);
    c2->SetTarget(root);

    // Every property kind.
    root->AttachProperty(new PrAlphaProperty);
    root->AttachProperty(new PrDitherProperty);
    auto* fog = new PrFogProperty;
    fog->SetFog(true);
    fog->SetDepth(0.25f);
    root->AttachProperty(fog);
    auto* material = new PrMaterialProperty;
    material->SetAlpha(0.5f);
    root->AttachProperty(material);
    root->AttachProperty(new PrRendererSpecificProperty);
    root->AttachProperty(new PrShadeProperty);
    root->AttachProperty(new PrSpecularProperty);
    auto* stencil = new PrStencilProperty;
    stencil->m_uiRef = 9;
    root->AttachProperty(stencil);
    root->AttachProperty(new PrVertexColorProperty);
    root->AttachProperty(new PrWireframeProperty);
    root->AttachProperty(new PrZBufferProperty);

    // Texturing with an embedded image (with palette), an external file, a
    // decal, a bump map with a transform and a shader map.
    auto* texturing = new PrTexturingProperty;
    texturing->SetBaseTexture(PrSourceTexture::CreateFromPixelData(MakePixelData(true)));
    auto* external = PrSourceTexture::CreateFromFile("Textures\\Grass.dds");
    auto* bump = new PrTexturingProperty::BumpMap;
    bump->SetTexture(external);
    bump->m_fLumaScale = 2.0f;
    auto transform = std::make_unique<PrTexturingProperty::MapTransform>();
    transform->m_fRotate = 0.5f;
    bump->SetTransform(std::move(transform));
    texturing->SetMap(PrTexturingProperty::BUMP_INDEX, bump);
    auto* decal = new PrTexturingProperty::Map;
    decal->SetTexture(PrSourceTexture::CreateFromPixelData(MakePixelData(false)));
    texturing->SetMap(PrTexturingProperty::DECAL_BASE, decal);
    auto* shaderMap = new PrTexturingProperty::ShaderMap(42);
    shaderMap->SetTexture(external);
    texturing->SetShaderMap(1, shaderMap);

    auto* quad = MakeQuad("Quad");
    quad->AttachProperty(texturing);
    quad->SetShader(new PrShader("Skin", 3));
    quad->SetPriority(7);

    // Children, with an empty slot in the middle.
    root->AttachChild(quad);
    root->ReplaceChildAt(1, nullptr);
    auto* sub = new PrNode;
    sub->SetName("Sub");
    root->ReplaceChildAt(2, sub);
    sub->AttachChild(MakeStrips("Strips"));
    sub->AttachChild(MakeLines("Lines"));
    PrPoint3* dv = Array<PrPoint3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    auto* dynamic = new PrTriShape(new PrTriShapeDynamicData(3, dv, nullptr, nullptr, nullptr, 0, 0, 1,
                                                             Array<uint16_t>({0, 1, 2}), 3, 1));
    dynamic->SetName("Dynamic");
    sub->AttachChild(dynamic);

    // Effects: lights and a texture effect, as children and on nodes.
    auto* ambient = new PrAmbientLight;
    auto* directional = new PrDirectionalLight;
    auto* point = new PrPointLight;
    point->SetLinearAttenuation(0.5f);
    auto* spot = new PrSpotLight;
    spot->SetSpotAngle(30.0f);
    auto* effect = new PrTextureEffect;
    effect->SetEffectTexture(external);
    effect->m_eTextureMode = PrTextureEffect::ENVIRONMENT_MAP;
    for (PrDynamicEffect* e : std::initializer_list<PrDynamicEffect*>{ambient, directional, point, spot, effect})
        root->AttachChild(e);
    root->AddEffect(ambient);
    root->AddEffect(directional);
    sub->AddEffect(point);
    sub->AddEffect(spot);
    sub->AddEffect(effect);
    spot->AddUnaffectedNode(sub);

    auto* camera = new PrCamera;
    PrFrustum frustum;
    frustum.m_fFar = 500.0f;
    frustum.m_bOrtho = true;
    camera->SetViewFrustum(frustum);
    camera->SetLODAdjust(0.5f);
    camera->SetScene(sub);
    root->AttachChild(camera);

    // Node variants.
    auto* variants = new PrNode;
    variants->SetName("Variants");
    root->AttachChild(variants);
    auto* switchNode = new PrSwitchNode;
    switchNode->AttachChild(MakeQuad("Off"));
    switchNode->AttachChild(MakeQuad("On"));
    switchNode->SetIndex(1);
    variants->AttachChild(switchNode);
    auto* rangeLOD = new PrLODNode;
    auto* ranges = new PrRangeLODData;
    ranges->SetCenter(PrPoint3(0, 1, 0));
    ranges->SetRanges({{0, 10}, {10, 50}});
    rangeLOD->SetLODData(ranges);
    rangeLOD->AttachChild(MakeQuad("Near"));
    rangeLOD->AttachChild(MakeQuad("Far"));
    variants->AttachChild(rangeLOD);
    auto* screenLOD = new PrLODNode;
    auto* screen = new PrScreenLODData;
    screen->SetBound(PrBound{{0, 0, 0}, 2});
    screen->SetProportions({0.5f, 0.1f});
    screenLOD->SetLODData(screen);
    variants->AttachChild(screenLOD);
    auto* bsp = new PrBSPNode;
    bsp->SetModelPlane(PrPlane(PrPoint3(0, 0, 1), 2.0f));
    bsp->ReplaceChildAt(1, MakeQuad("Back"));
    variants->AttachChild(bsp);
    auto* billboard = new PrBillboardNode;
    billboard->SetMode(PrBillboardNode::RIGID_FACE_CENTER);
    billboard->AttachChild(MakeQuad("Sprite"));
    variants->AttachChild(billboard);

    // Particles: points with per-particle values, and meshes under a container.
    auto* points = new PrParticles(new PrParticlesData(3, Array<PrPoint3>({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}), nullptr,
                                                        nullptr, Array<float>({1, 2, 3}), nullptr,
                                                        Array<PrQuaternion>({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}})));
    points->GetParticlesData()->SetActiveVertexCount(2);
    variants->AttachChild(points);
    variants->AttachChild(new PrParticleMeshes(MakeSampleMeshData()));

    // A skinned quad driven by two bones of the same scene.
    AttachSampleSkin(variants, MakeQuad("Skinned"));
    return root;
}

PrNode* MakeSmallScene() {
    auto* root = new PrNode;
    root->SetName("R");
    root->AddExtraData("s", new PrStringExtraData("v"));
    auto* c = new PrTestController;
    c->SetTarget(root);
    root->AttachProperty(new PrAlphaProperty);
    auto* quad = MakeQuad("Q");
    auto* texturing = new PrTexturingProperty;
    auto* pixels = new PrPixelData(2, 2, PrImageFormat::PD_PAL8, 1);
    pixels->SetPalette(new PrPalette(true, {0xFF0000FFu, 0xFF00FF00u}));
    texturing->SetBaseTexture(PrSourceTexture::CreateFromPixelData(pixels));
    quad->AttachProperty(texturing);
    root->AttachChild(quad);
    root->ReplaceChildAt(2, MakeStrips("S"));
    auto* light = new PrPointLight;
    root->AttachChild(light);
    root->AddEffect(light);
    return root;
}

} // namespace EngineTest
