// Property controllers: material and light colours, flip books, texture
// transforms and extra-data values written from their interpolators.

#include <gtest/gtest.h>

#include "AnimationTestUtil.h"
#include "engine3d/animation/PrPropertyControllers.h"
#include "engine3d/main/PrDynamicEffect.h"
#include "engine3d/main/PrTexturingProperty.h"

using namespace AnimTest;

namespace {

// Starts the controller on a constant pose (it runs once at time 0).
void RunOnce(PrTimeController* controller, float time = 0.0f) {
    controller->SetBeginKeyTime(0.0f);
    controller->SetEndKeyTime(1.0f);
    controller->Start(0.0f);
    controller->Update(time);
}

} // namespace

TEST(PropertyControllers, MaterialColoursBySelector) {
    PrPointer<PrMaterialProperty> material = new PrMaterialProperty;
    PrPointer<PrMaterialColorController> diffuse =
        new PrMaterialColorController(new PrPoint3Interpolator(PrPoint3(0.25f, 2.0f, -1.0f)), 1);
    diffuse->SetTarget(material);
    EXPECT_STREQ(diffuse->GetCtlrID(), "DIFF");
    const uint32_t revision = material->GetRevision();
    const PrColor ambient = material->GetAmbientColor();
    RunOnce(diffuse);
    EXPECT_EQ(material->GetDiffuseColor(), (PrColor{0.25f, 1.0f, 0.0f}));  // clamped to [0, 1]
    EXPECT_EQ(material->GetRevision(), revision + 1);

    // Selectors 4 to 7 name nothing and write nothing.
    PrPointer<PrMaterialColorController> none =
        new PrMaterialColorController(new PrPoint3Interpolator(PrPoint3(1, 1, 1)), 5);
    none->SetTarget(material);
    EXPECT_EQ(none->GetCtlrID(), nullptr);
    RunOnce(none);
    EXPECT_EQ(material->GetRevision(), revision + 1);
    EXPECT_EQ(material->GetAmbientColor(), ambient);
}

TEST(PropertyControllers, LightColourModes) {
    PrPointer<PrPointLight> light = new PrPointLight;
    light->SetAmbientColor({0.5f, 0.5f, 0.5f});
    PrPointer<PrLightColorController> diffuse =
        new PrLightColorController(new PrPoint3Interpolator(PrPoint3(0.2f, 0.4f, 0.6f)), false);
    diffuse->SetTarget(light);
    EXPECT_STREQ(diffuse->GetCtlrID(), "Diffuse");
    RunOnce(diffuse);
    EXPECT_EQ(light->GetAmbientColor(), PrColor{});
    EXPECT_EQ(light->GetDiffuseColor(), (PrColor{0.2f, 0.4f, 0.6f}));
    EXPECT_EQ(light->GetSpecularColor(), (PrColor{0.2f, 0.4f, 0.6f}));
    diffuse->SetTarget(nullptr);

    PrPointer<PrLightColorController> ambient =
        new PrLightColorController(new PrPoint3Interpolator(PrPoint3(1, 0, 0)), true);
    ambient->SetTarget(light);
    EXPECT_STREQ(ambient->GetCtlrID(), "Ambient");
    RunOnce(ambient);
    EXPECT_EQ(light->GetAmbientColor(), (PrColor{1, 0, 0}));
    EXPECT_EQ(light->GetDiffuseColor(), PrColor{});
}

TEST(PropertyControllers, FlipBookPicksTexturesByValue) {
    PrPointer<PrTexturingProperty> texturing = new PrTexturingProperty;
    texturing->SetBaseTexture(PrSourceTexture::CreateFromFile("Textures\\Base.tga"));
    texturing->SetShaderMap(2, new PrTexturingProperty::ShaderMap(7));
    std::vector<PrPointer<PrTexture>> pages;
    for (int i = 0; i < 4; ++i) pages.emplace_back(PrSourceTexture::CreateFromFile("Textures\\Page" + std::to_string(i) + ".tga"));

    struct Case {
        float value;
        uint32_t map;
        uint32_t expected;
    };
    for (const Case& c : {Case{0.0f, 0, 0}, Case{2.995f, 0, 3}, Case{1.5f, 0, 1}, Case{7.0f, 0, 3}, Case{-2.0f, 0, 3},
                          Case{2.0f, 1026, 2}}) {
        SCOPED_TRACE(c.value);
        PrPointer<PrFlipController> flip = new PrFlipController(new PrFloatInterpolator(c.value), c.map);
        for (auto& page : pages) flip->AddTexture(page);
        flip->SetTarget(texturing);
        RunOnce(flip);
        EXPECT_EQ(flip->GetCurrentIndex(), c.expected);
        PrTexturingProperty::Map* map =
            c.map >= PrFlipController::SHADER_MAP_BASE ? texturing->GetShaderMap(c.map - 1024) : texturing->GetMap(c.map);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->GetTexture(), pages[c.expected].Get());
        flip->SetTarget(nullptr);
    }

    // Bound by sequences, a flip book shows the heaviest input only.
    PrPointer<PrFlipController> flip = new PrFlipController(new PrFloatInterpolator(0.0f));
    PrPointer<PrBlendInterpolator> blend = flip->CreateBlendInterpolator(0, true, false, 0.0f, 2);
    EXPECT_TRUE(blend->GetOnlyUseHighestWeight());
    EXPECT_STREQ(flip->GetCtlrID(), "0");
}

TEST(PropertyControllers, TextureTransformMadeOnFirstUpdate) {
    PrPointer<PrTexturingProperty> texturing = new PrTexturingProperty;
    texturing->SetBaseTexture(PrSourceTexture::CreateFromFile("Textures\\Base.tga"));
    ASSERT_EQ(texturing->GetBaseMap()->GetTransform(), nullptr);
    PrPointer<PrTextureTransformController> scroll = new PrTextureTransformController(
        new PrFloatInterpolator(0.75f), false, PrTexturingProperty::BASE_INDEX, PrTextureTransformController::TT_SCALE_V);
    scroll->SetTarget(texturing);
    EXPECT_STREQ(scroll->GetCtlrID(), "0-0-TT_SCALE_V");
    RunOnce(scroll);
    const PrTexturingProperty::MapTransform* transform = texturing->GetBaseMap()->GetTransform();
    ASSERT_NE(transform, nullptr);
    EXPECT_FLOAT_EQ(transform->m_fScaleU, 1.0f);
    EXPECT_FLOAT_EQ(transform->m_fScaleV, 0.75f);
    EXPECT_FLOAT_EQ(transform->m_fCenterU, 0.5f);
    // A missing map is left alone.
    PrPointer<PrTextureTransformController> missing = new PrTextureTransformController(
        new PrFloatInterpolator(1.0f), true, 3, PrTextureTransformController::TT_ROTATE);
    missing->SetTarget(texturing);
    RunOnce(missing);
    EXPECT_EQ(texturing->GetShaderMap(3), nullptr);
}

TEST(PropertyControllers, ExtraDataFoundByName) {
    PrPointer<PrNode> root = MakeChainScene();
    PrAVObject* b = root->GetObjectByName("B");
    auto* glow = new PrFloatExtraData(0.0f);
    b->AddExtraData("Glow", glow);
    auto* weights = new PrFloatsExtraData({1, 2, 3});
    b->AddExtraData("Weights", weights);
    auto* tint = new PrColorExtraData;
    b->AddExtraData("Tint", tint);

    PrPointer<PrFloatExtraDataController> glowing = new PrFloatExtraDataController(new PrFloatInterpolator(0.8f), "Glow");
    EXPECT_TRUE(glowing->AcceptsTarget(b));
    glowing->SetTarget(b);
    EXPECT_EQ(glowing->GetBoundExtraData(), glow);
    RunOnce(glowing);
    EXPECT_FLOAT_EQ(glow->GetValue(), 0.8f);

    PrPointer<PrFloatsExtraDataController> second =
        new PrFloatsExtraDataController(new PrFloatInterpolator(9.0f), "Weights", 1);
    EXPECT_STREQ(second->GetCtlrID(), "Weights[1]");
    second->SetTarget(b);
    RunOnce(second);
    EXPECT_EQ(weights->GetArray(), (std::vector<float>{1, 9, 3}));
    PrPointer<PrFloatsExtraDataController> outside =
        new PrFloatsExtraDataController(new PrFloatInterpolator(5.0f), "Weights", 3);
    outside->SetTarget(b);
    RunOnce(outside);
    EXPECT_EQ(weights->GetArray(), (std::vector<float>{1, 9, 3}));

    PrPointer<PrColorExtraDataController> tinting =
        new PrColorExtraDataController(new PrColorInterpolator(PrColorA{1, 0.5f, 0, 1}), "Tint");
    tinting->SetTarget(b);
    RunOnce(tinting);
    EXPECT_EQ(tint->GetValue(), (PrColorA{1, 0.5f, 0, 1}));

    // No record of that name: refused as a target, nothing written.
    PrPointer<PrFloatExtraDataController> unnamed = new PrFloatExtraDataController(new PrFloatInterpolator(3.0f), "Nope");
    EXPECT_FALSE(unnamed->AcceptsTarget(b));
    unnamed->SetTarget(b);
    RunOnce(unnamed);
    EXPECT_EQ(unnamed->GetBoundExtraData(), nullptr);
    EXPECT_FLOAT_EQ(glow->GetValue(), 0.8f);

    // A copy of the scene binds its controller to the copy's record.
    PrCloneContext context;
    context.m_eCopyType = PrCloneContext::COPY_EXACT;
    PrPointer<PrObject> copy = root->CreateDeepCopy(context);
    auto* copyB = static_cast<PrNode*>(copy.Get())->GetObjectByName("B");
    ASSERT_NE(copyB, nullptr);
    int bound = 0;
    for (PrTimeController* c = copyB->GetControllers(); c; c = c->GetNext()) {
        if (auto* e = PrObject::CastTo<PrExtraDataController>(c); e && e->GetBoundExtraData()) {
            EXPECT_EQ(e->GetBoundExtraData(), copyB->GetExtraData(e->GetExtraDataName()));
            EXPECT_NE(e->GetBoundExtraData(), b->GetExtraData(e->GetExtraDataName()));
            ++bound;
        }
    }
    EXPECT_EQ(bound, 4);
}
