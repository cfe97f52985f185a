// Controllers that rewrite geometry or its extra data: texture-coordinate
// scrolling and tiling, morph targets, and the fur gravity force.

#include <gtest/gtest.h>

#include "AnimationTestUtil.h"
#include "engine3d/animation/PrFurSpringController.h"
#include "engine3d/animation/PrGeomMorpherController.h"
#include "engine3d/animation/PrUVController.h"
#include "engine3d/main/PrExtraData.h"
#include "engine3d/main/PrTriShape.h"

using namespace AnimTest;

namespace {

// A triangle whose one texture set holds u = 0, 0.5, 1 and v = 0, 0.5, 1.
PrTriShape* UVTriangle() {
    auto* positions = new PrPoint3[3]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    auto* uv = new PrPoint2[3]{{0, 0}, {0.5f, 0.5f}, {1, 1}};
    auto* triangles = new uint16_t[3]{0, 1, 2};
    return new PrTriShape(new PrTriShapeData(3, positions, nullptr, nullptr, uv, 1, 0, 1, triangles));
}

std::vector<PrFloatKey> Ramp(float v0, float v1) {
    std::vector<PrFloatKey> keys(2);
    keys[0].m_fValue = v0;
    keys[1].m_fTime = 1.0f;
    keys[1].m_fValue = v1;
    return keys;
}

} // namespace

TEST(UVController, OffsetsAndTilingsApplyOnceBeforeDrawing) {
    PrPointer<PrTriShape> shape = UVTriangle();
    PrPointer<PrUVData> data = new PrUVData;
    data->ReplaceKeys(PrUVData::U_OFFSET, Ramp(0.0f, 0.25f), KEY_LINEAR);
    data->ReplaceKeys(PrUVData::U_TILING, Ramp(1.0f, 2.0f), KEY_LINEAR);
    auto* uv = new PrUVController(data, 0);
    EXPECT_FLOAT_EQ(uv->GetBeginKeyTime(), 0.0f);
    EXPECT_FLOAT_EQ(uv->GetEndKeyTime(), 1.0f);
    uv->SetTarget(shape);
    uv->SetCycleType(PrTimeController::CLAMP);
    uv->Start(0.0f);
    const PrPoint2* coords = shape->GetModelData()->GetTextureSet(0);

    // Two updates without a draw apply only the last values, once.
    uv->Update(0.5f);
    uv->Update(1.0f);
    EXPECT_TRUE(uv->IsPending());
    EXPECT_FLOAT_EQ(coords[0].x, 0.0f);
    uv->BeforeDisplay();
    EXPECT_FALSE(uv->IsPending());
    // u = 2 u' + (1 - 2) 0.5 - 0.25; v untouched.
    EXPECT_FLOAT_EQ(coords[0].x, -0.75f);
    EXPECT_FLOAT_EQ(coords[1].x, 0.25f);
    EXPECT_FLOAT_EQ(coords[2].x, 1.25f);
    EXPECT_FLOAT_EQ(coords[2].y, 1.0f);
    EXPECT_TRUE(shape->GetModelData()->GetDirtyFlags() & PrGeometryData::TEXTURE_MASK);

    // The same values again change nothing; going back restores the originals.
    uv->ForceNextUpdate();
    uv->Update(1.0f);
    uv->BeforeDisplay();
    EXPECT_FLOAT_EQ(coords[2].x, 1.25f);
    uv->Update(0.0f);
    uv->BeforeDisplay();
    EXPECT_NEAR(coords[0].x, 0.0f, 1e-6f);
    EXPECT_NEAR(coords[1].x, 0.5f, 1e-6f);
    EXPECT_NEAR(coords[2].x, 1.0f, 1e-6f);

    // A texture set the geometry lacks: nothing applied, still pending.
    auto* other = new PrUVController(data, 3);
    other->SetTarget(shape);
    other->Start(0.0f);
    other->Update(0.5f);
    other->BeforeDisplay();
    EXPECT_TRUE(other->IsPending());
}

TEST(FurGravity, TrailsItsGeometryThroughTheForceExtraData) {
    PrPointer<PrNode> root = MakeChainScene();
    PrTriShape* shape = UVTriangle();
    static_cast<PrNode*>(root->GetObjectByName("B"))->AttachChild(shape);
    shape->AddExtraData("GravityStiffness", new PrFloatExtraData(50.0f));
    shape->AddExtraData("GravityDamping", new PrFloatExtraData(2.0f));
    root->Update(0.0f);
    auto* gravity = new PrFurGravityController;
    gravity->SetTarget(shape);
    auto* force = PrObject::CastTo<PrFloatsExtraData>(shape->GetExtraData("TForce"));
    ASSERT_NE(force, nullptr);  // made on attaching
    EXPECT_EQ(force->GetSize(), 3u);
    EXPECT_FLOAT_EQ(gravity->GetGravityStiffness(), 50.0f);
    EXPECT_FLOAT_EQ(gravity->GetGravityDamping(), 2.0f);
    gravity->Start(0.0f);
    // The scene moves first (without running the controller), then the controller follows.
    auto step = [&](float t) {
        gravity->SetActive(false);
        root->Update(t);
        gravity->SetActive(true);
        gravity->Update(t);
    };
    gravity->Update(0.0f);
    gravity->Update(0.0f);  // D = 0: no motion, the force is still written
    EXPECT_FLOAT_EQ(force->GetValue(0), 0.0f);

    // The geometry jumps: the point lags behind, the force points back.
    root->GetObjectByName("A")->SetTranslate(PrPoint3(1, 0, 0));
    step(0.02f);
    EXPECT_LT(force->GetValue(0), 0.0f);
    const float lag = force->GetValue(0);
    // Over time it catches up.
    for (int i = 2; i <= 200; ++i) step(0.02f * static_cast<float>(i));
    EXPECT_GT(force->GetValue(0), lag);
    EXPECT_NEAR(force->GetValue(0), 0.0f, 0.01f);
    // A long frame snaps the point to the geometry.
    root->GetObjectByName("A")->SetTranslate(PrPoint3(5, 0, 0));
    step(10.0f);
    EXPECT_FLOAT_EQ(gravity->GetPosition().x, shape->GetWorldTranslate().x);
}

TEST(Morph, WeightedTargetsRebuildTheVertices) {
    PrPointer<PrTriShape> shape = UVTriangle();
    PrPointer<PrMorphData> data = new PrMorphData;
    data->SetRelativeTargets(true);
    ASSERT_TRUE(data->AddTarget("Base", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    ASSERT_TRUE(data->AddTarget("Smile", {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}));
    ASSERT_TRUE(data->AddTarget("Frown", {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}));
    EXPECT_FALSE(data->AddTarget("Short", {{1, 0, 0}}));
    auto* morph = new PrGeomMorpherController(data);
    EXPECT_EQ(morph->GetInterpolatorCount(), 3u);
    EXPECT_EQ(morph->GetInterpolatorIndex("Frown"), 2u);
    EXPECT_EQ(morph->GetInterpolatorIndex("Nope"), PrInterpController::INVALID_INDEX);
    EXPECT_STREQ(morph->GetInterpolatorID(1), "Smile");
    std::vector<PrFloatKey> smile(2);
    smile[1].m_fTime = 1.0f;
    smile[1].m_fValue = 1.0f;
    auto* smileData = new PrFloatData;
    smileData->ReplaceKeys(smile, KEY_LINEAR);
    morph->SetInterpolator(new PrFloatInterpolator(smileData), 1);
    morph->SetInterpolator(new PrFloatInterpolator(0.0005f), 2);  // too small to count
    morph->ComputeKeyTimeRange();
    EXPECT_FLOAT_EQ(morph->GetEndKeyTime(), 1.0f);
    morph->SetTarget(shape);
    morph->SetCycleType(PrTimeController::CLAMP);
    morph->Start(0.0f);
    const PrPoint3* vertices = shape->GetModelData()->GetVertices();

    // Two updates before a draw: one morph at the later time.
    morph->Update(0.25f);
    morph->Update(0.5f);
    EXPECT_TRUE(morph->IsPending());
    morph->BeforeDisplay();
    EXPECT_FALSE(morph->IsPending());
    EXPECT_FLOAT_EQ(vertices[1].x, 1.0f);  // base, the frown ignored
    EXPECT_FLOAT_EQ(vertices[1].z, 0.5f);
    EXPECT_TRUE(shape->GetModelData()->GetDirtyFlags() & PrGeometryData::VERTEX_MASK);

    // A small negative weight counts.
    morph->SetInterpolator(new PrFloatInterpolator(-0.002f), 2);
    morph->Update(0.0f);
    morph->BeforeDisplay();
    EXPECT_FLOAT_EQ(vertices[0].x, -0.002f);
    EXPECT_FLOAT_EQ(vertices[0].z, 0.0f);

    // A weight blend made for sequences is a float blend.
    PrPointer<PrBlendInterpolator> blend = morph->CreateBlendInterpolator(1, true, false, 0.0f, 2);
    EXPECT_TRUE(blend->IsFloatValueSupported());
}
