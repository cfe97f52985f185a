// Renderer time controllers: the time value and the spherical-harmonic
// lighting constants.

#include <gtest/gtest.h>

#include <cmath>

#include "RendererTestUtil.h"
#include "engine3d/dx9renderer/PrDX9SHController.h"
#include "engine3d/main/PrDynamicEffect.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrTriShape.h"

using namespace RendererTest;

namespace {

PrPointer<PrTriShape> MakeShape() {
    auto* v = new PrPoint3[3]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    return new PrTriShape(3, v, nullptr, nullptr, nullptr, 0, 0, 1, new uint16_t[3]{0, 1, 2});
}

std::vector<float> Values(const PrDX9SHController& c, uint32_t index) {
    PrFloatsExtraData* e = c.GetConstant(index);
    return e ? e->GetArray() : std::vector<float>();
}

// A shape lit by the lights under one node, updated so its effect state exists.
struct LitScene {
    PrPointer<PrNode> root = new PrNode;
    PrPointer<PrTriShape> shape = MakeShape();
    LitScene() { root->AttachChild(shape); }
    void Light(PrLight* light) {
        root->AttachChild(light);
        light->AddLitNode(root);
    }
    void Update() {
        root->Update(0.0f);
        root->UpdateEffects();
    }
};

} // namespace

TEST(RendererControllers, TimeSyncPublishesOneTimeValue) {
    PrPointer<PrTriShape> shape = MakeShape();
    PrPointer<PrD3DTimeSyncController> sync = new PrD3DTimeSyncController;
    EXPECT_EQ(sync->GetBeginKeyTime(), -FLT_MAX);
    EXPECT_EQ(sync->GetEndKeyTime(), FLT_MAX);
    sync->SetTarget(shape);
    PrPointer<PrD3DTimeSyncController> second = new PrD3DTimeSyncController;
    second->SetTarget(shape);
    EXPECT_EQ(shape->GetExtraDataSize(), 1u);
    EXPECT_EQ(second->GetTimeValue(), sync->GetTimeValue());
    sync->Update(2.5f);
    EXPECT_EQ(static_cast<PrFloatExtraData*>(shape->GetExtraData("PRISM_UpdateTime"))->GetValue(), 2.5f);
}

TEST(RendererControllers, ShControllerBindsItsConstantsAsExtraData) {
    PrPointer<PrTriShape> shape = MakeShape();
    PrPointer<PrFloatsExtraData> mine = new PrFloatsExtraData(std::vector<float>{1, 2, 3, 4});
    shape->AddExtraData("cAr", mine);
    shape->AddExtraData("cAg", new PrFloatExtraData(7.0f));  // another class under the name
    PrPointer<PrDX9SHController> sh = new PrDX9SHController;
    PrPointer<PrNode> node = new PrNode;
    EXPECT_FALSE(sh->AcceptsTarget(node));
    EXPECT_TRUE(sh->AcceptsTarget(shape));
    sh->SetTarget(shape);
    EXPECT_EQ(sh->GetConstant(0), mine.Get());
    EXPECT_TRUE(shape->GetExtraData("cAg")->IsExactKindOf(&PrFloatExtraData::ms_RTTI));
    EXPECT_NE(sh->GetConstant(1), nullptr);
    EXPECT_TRUE(shape->GetExtraData("cC"));
    EXPECT_TRUE(shape->GetExtraData("ReflexionEffect"));
    // A new name moves the values.
    sh->SetConstantName("cAred", 0);
    EXPECT_EQ(shape->GetExtraData("cAr"), nullptr);
    EXPECT_EQ(Values(*sh, 0), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(shape->GetExtraData("cAred"), sh->GetConstant(0));
    // Going away takes its extra data along (the other class's stays).
    sh->SetTarget(nullptr);
    EXPECT_EQ(shape->GetExtraData("cAred"), nullptr);
    EXPECT_EQ(shape->GetExtraData("cC"), nullptr);
    EXPECT_NE(shape->GetExtraData("cAg"), nullptr);
}

TEST(RendererControllers, AmbientLightGivesTheFirstBandOnly) {
    LitScene scene;
    PrPointer<PrAmbientLight> ambient = new PrAmbientLight;
    ambient->SetAmbientColor(PrColor(1, 1, 1));
    scene.Light(ambient);
    scene.Update();
    PrPointer<PrDX9SHController> sh = new PrDX9SHController;
    sh->SetTarget(scene.shape);
    PrDX9SHController::IncrementFrameStamp();
    sh->OnBeforeDraw();
    for (uint32_t i = 0; i < 3; ++i) {
        const auto a = Values(*sh, i);
        ASSERT_EQ(a.size(), 4u);
        EXPECT_FLOAT_EQ(a[3], 1.0f);
        EXPECT_FLOAT_EQ(a[0], 0.0f);
        EXPECT_EQ(Values(*sh, 3 + i), (std::vector<float>{0, 0, 0, 0}));
    }
    EXPECT_EQ(Values(*sh, 6), (std::vector<float>{0, 0, 0, 1}));
}

TEST(RendererControllers, PointAndSpotLightsFollowDistanceAndCone) {
    LitScene scene;
    PrPointer<PrPointLight> point = new PrPointLight;
    point->SetDiffuseColor(PrColor(1, 1, 1));
    point->SetConstantAttenuation(1.0f);
    point->SetLinearAttenuation(0.0f);
    point->SetTranslate(PrPoint3(0, 0, 10));
    scene.Light(point);
    scene.Update();
    PrPointer<PrDX9SHController> sh = new PrDX9SHController;
    sh->SetTarget(scene.shape);
    PrDX9SHController::IncrementFrameStamp();
    sh->OnBeforeDraw();
    const float nearZ = Values(*sh, 0)[2];
    EXPECT_GT(nearZ, 0.0f);  // the light lies along +z
    // Constant attenuation only: the same at any distance.
    point->SetTranslate(PrPoint3(0, 0, 1000));
    scene.Update();
    sh->OnBeforeDraw();
    EXPECT_FLOAT_EQ(Values(*sh, 0)[2], nearZ);

    // A spot (shining along +x) pointing past the object adds nothing; one
    // behind it on the axis lights it fully.
    point->SetSwitch(false);
    PrPointer<PrSpotLight> spot = new PrSpotLight;
    spot->SetDiffuseColor(PrColor(1, 1, 1));
    spot->SetConstantAttenuation(1.0f);
    spot->SetLinearAttenuation(0.0f);
    spot->SetSpotAngle(30.0f);
    spot->SetTranslate(PrPoint3(0, 0, 10));
    scene.Light(spot);
    scene.Update();
    ASSERT_EQ(spot->GetWorldDirection().x, 1.0f);
    sh->OnBeforeDraw();
    EXPECT_EQ(Values(*sh, 0), (std::vector<float>{0, 0, 0, 0}));
    spot->SetTranslate(PrPoint3(-10, 0, 0));
    scene.Update();
    sh->OnBeforeDraw();
    EXPECT_LT(Values(*sh, 0)[0], 0.0f);  // -C1 x R[3], R[3] ~ -x of the light direction (-1, 0, 0)
    EXPECT_GT(Values(*sh, 0)[3], 0.0f);
}

TEST(RendererControllers, DirectionalLightMatchesTheCosineOfTheSurface) {
    // A white directional light straight down -z: exit radiance of a surface
    // facing it reads 1 from the first two bands' constants near enough.
    PrDX9SH::RGB sh;
    PrDX9SH::EvalDirectionalLight(PrPoint3(0, 0, 1), PrColor(1, 1, 1), sh);
    PrDX9SH::Channel basis;
    PrDX9SH::EvalDirection(PrPoint3(0, 0, 1), basis);
    const double bands[6] = {1.0, 2.0 / 3.0, 0.25, 0.0, -1.0 / 24.0, 0.0};
    double exit = 0.0;
    for (uint32_t l = 0; l < 6; ++l)
        for (uint32_t i = l * l; i < (l + 1) * (l + 1); ++i) exit += bands[l] * sh.r[i] * basis[i];
    EXPECT_NEAR(exit, 1.0, 1e-4);
    // A narrow cone is the directional light.
    PrDX9SH::RGB cone;
    PrDX9SH::EvalConeLight(PrPoint3(0, 0, 1), 0.001f, PrColor(1, 1, 1), cone);
    EXPECT_NEAR(cone.r[2], sh.r[2], 1e-3);
    EXPECT_NEAR(cone.r[0], sh.r[0], 1e-3);
    // Basis signs: coefficient 3 is -x.
    PrDX9SH::EvalDirection(PrPoint3(1, 0, 0), basis);
    EXPECT_LT(basis[3], 0.0f);
    EXPECT_NEAR(basis[8], std::sqrt(15.0 / (16.0 * M_PI)), 1e-5);
}
