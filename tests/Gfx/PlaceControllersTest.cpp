// Stretch and orient controllers, the arrow and the animation-target adapter.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "Gfx/Object.h"
#include "Gfx/ObjectLoader.h"
#include "Gfx/PlaceControllers.h"
#include "Gfx/Renderer.h"
#include "engine3d/main/PrNode.h"
#include "tests/support/NullEngine.h"

namespace {

void ExpectColumn(const PrMatrix3& m, int c, const PrPoint3& expected) {
    const PrPoint3 column = m.GetColumn(c);
    EXPECT_NEAR(column.x, expected.x, 1e-5f) << "column " << c;
    EXPECT_NEAR(column.y, expected.y, 1e-5f) << "column " << c;
    EXPECT_NEAR(column.z, expected.z, 1e-5f) << "column " << c;
}

} // namespace

TEST(PlaceControllers, StretchAlongTheMaskedAxis) {
    struct Case {
        int32_t mask;
        float columnScale;  // of the X and Z columns
    };
    for (const Case& c : {Case{2, 1.0f / 3.0f}, Case{7, 1.0f}}) {
        PrPointer<PrNode> target(new PrNode);
        PrPointer<Gfx::CPrScaleController> controller(new Gfx::CPrScaleController);
        controller->SetTarget(target);
        controller->SetStart(0.0f, 0.0f, 0.0f);
        controller->SetEnd(300.0f, 0.0f, 50.0f);
        controller->SetReferenceLength(100.0f);
        controller->SetAxisMask(c.mask);
        controller->Update(0.0f);
        // The model's -Y axis points along +X; the height difference is ignored.
        const PrMatrix3& r = target->GetRotate();
        ExpectColumn(r, 1, {-1.0f, 0.0f, 0.0f});
        ExpectColumn(r, 0, {0.0f, c.columnScale, 0.0f});
        ExpectColumn(r, 2, {0.0f, 0.0f, c.columnScale});
        EXPECT_FLOAT_EQ(target->GetScale(), 3.0f);
        EXPECT_EQ(target->GetTranslate(), (PrPoint3{0.0f, 0.0f, 0.0f}));
    }
}

TEST(PlaceControllers, TurnedParentIsCancelled) {
    PrPointer<PrNode> parent(new PrNode);
    PrPointer<PrNode> target(new PrNode);
    parent->AttachChild(target);
    PrMatrix3 turn;
    turn.MakeZRotation(std::numbers::pi_v<float> / 2);
    parent->SetRotate(turn);
    parent->SetTranslate({10.0f, 0.0f, 0.0f});
    parent->Update(0.0f, false);

    PrPointer<Gfx::CPrTranslateController> controller(new Gfx::CPrTranslateController);
    controller->SetTarget(target);
    controller->SetStart(10.0f, 5.0f, 0.0f);
    controller->SetEnd(10.0f, 105.0f, 0.0f);
    controller->Update(0.0f);
    parent->Update(0.0f, false);
    // In world space the -Y axis points from start to end (+Y) and the
    // origin sits on the start point.
    const PrMatrix3& world = target->GetWorldRotate();
    ExpectColumn(world, 1, {0.0f, -1.0f, 0.0f});
    ExpectColumn(world, 2, {0.0f, 0.0f, 1.0f});
    EXPECT_NEAR(target->GetWorldTranslate().x, 10.0f, 1e-4f);
    EXPECT_NEAR(target->GetWorldTranslate().y, 5.0f, 1e-4f);
}

TEST(PlaceControllers, TargetAdapter) {
    PrPointer<PrNode> node(new PrNode);
    PrTransform world;
    world.m_Translate = {1.0f, 2.0f, 3.0f};
    node->SetWorldTransform(world);
    Gfx::PrTargetInterface target(node);
    EXPECT_EQ(*target.GetPosition(), (PrPoint3{1.0f, 2.0f, 3.0f}));
    PrPoint3 velocity(5.0f, 5.0f, 5.0f);
    EXPECT_EQ(target.GetVelocity(&velocity), &velocity);
    EXPECT_EQ(velocity, (PrPoint3{0.0f, 0.0f, 0.0f}));
}

TEST(PlaceControllers, ArrowMeasuresItsModel) {
    ::Test::StartNullEngine();
    Gfx::CRenderer renderer;
    ASSERT_TRUE(renderer.CreateObjectLoader(nullptr));
    Gfx::CArrowController arrow;
    Gfx::CObjectInit init((std::string(KRUNBALL_DATA_DIR) + "/3d/Gui/Cells/Cell.pmf").c_str(), PrPoint3(0, 0, 0),
                          &renderer);
    EXPECT_FALSE(arrow.Load(init));  // no controller yet
    ASSERT_TRUE(arrow.Create());
    ASSERT_TRUE(arrow.Load(init));
    ASSERT_NE(arrow.GetModel(), nullptr);
    EXPECT_EQ(arrow.GetController()->GetTarget(), arrow.GetModel()->GetRoot());
    // The quad reaches 0.5 along -Y.
    EXPECT_FLOAT_EQ(arrow.GetController()->GetReferenceLength(), 0.5f);
    arrow.SetStart(0.0f, 0.0f, 0.0f);
    arrow.SetEnd(0.0f, -2.0f, 0.0f);
    arrow.GetController()->Update(0.0f);
    EXPECT_FLOAT_EQ(arrow.GetModel()->GetRoot()->GetScale(), 4.0f);
    Gfx::CObjectInit missing((std::string(KRUNBALL_DATA_DIR) + "/3d/Missing.pmf").c_str(), PrPoint3(0, 0, 0),
                             &renderer);
    EXPECT_FALSE(arrow.Load(missing));
    EXPECT_EQ(arrow.GetModel(), nullptr);
    arrow.Release();
    EXPECT_EQ(arrow.GetController(), nullptr);
}
