// The kit's node controller: which working operation each named move and
// turn reaches, the engine layer's moves, turns, scale and aim on scene
// objects, and refusing records and cameras.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Sdk/3d/3DNodeController.h"
#include "Sdk/Common/Output.h"
#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrNode.h"
#include "tests/support/LogCapture.h"

namespace {

constexpr float kNodeTestTolerance = 1e-5f;

void ExpectNodePointNear(const PrPoint3& actual, const PrPoint3& expected, const std::string& what = "") {
    EXPECT_NEAR(actual.x, expected.x, kNodeTestTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kNodeTestTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, kNodeTestTolerance) << what;
}

void ExpectNodeMatrixNear(const PrMatrix3& actual, const PrMatrix3& expected, const std::string& what = "") {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(actual(r, c), expected(r, c), kNodeTestTolerance) << what << " (" << r << "," << c << ")";
}

PrMatrix3 NodeTestRotation(float angle, const PrPoint3& axis) {
    PrMatrix3 m;
    m.MakeRotation(angle, axis.x, axis.y, axis.z);
    return m;
}

// Records which working operation a named operation reaches.
class CRecordingController : public Sdk::C3DNodeController {
public:
    struct SCall {
        std::string name;
        float value = 0.0f;
        PrPoint3 vector;
    };
    PrPoint3 GetPosition() const override { return m_kPosition; }
    void Translate(const PrPoint3& v) override { m_kCalls.push_back({"Translate", 0.0f, v}); }
    void TranslateLocal(const PrPoint3& v) override { m_kCalls.push_back({"TranslateLocal", 0.0f, v}); }
    void RotateVector(float a, const PrPoint3& axis) override { m_kCalls.push_back({"RotateVector", a, axis}); }
    void RotateWorldVector(float a, const PrPoint3& axis) override { m_kCalls.push_back({"RotateWorldVector", a, axis}); }
    void SetScale(float s) override { m_kCalls.push_back({"SetScale", s, {}}); }
    void LookAt(const PrPoint3& p) override { m_kCalls.push_back({"LookAt", 0.0f, p}); }

    PrPoint3 m_kPosition{1.0f, 2.0f, 3.0f};
    std::vector<SCall> m_kCalls;
};

// A node under a turned and moved parent, both updated.
struct SNodeScene {
    SNodeScene() {
        root = new PrNode;
        root->SetRotate(NodeTestRotation(0.7f, PrPoint3(0.0f, 0.0f, 1.0f)));
        root->SetTranslate(PrPoint3(10.0f, -5.0f, 2.0f));
        node = new PrNode;
        node->SetTranslate(PrPoint3(1.0f, 1.0f, 0.0f));
        root->AttachChild(node);
        root->Update(0.0f);
    }
    // Records cannot be copied: the scene fills one.
    void Fill(Sdk::Gb::C3DNodeControllerInit& record) const { record.m_pObject = node; }
    PrPointer<PrNode> root;
    PrNode* node = nullptr;
};

} // namespace

TEST(Kit3DNodeController, NamedOperationsReachTheirWorkingOperation) {
    Sdk::C3DNodeControllerInit record;
    // Distinct axes show which one each operation takes.
    const float axes[3][3] = {{2, 0, 0}, {0, 3, 0}, {0, 0, 4}};
    std::memcpy(record.m_afAxes, axes, sizeof axes);
    const PrPoint3 ax0(2, 0, 0), ax1(0, 3, 0), ax2(0, 0, 4);

    struct Case {
        const char* label;
        std::function<void(Sdk::C3DNodeController&)> call;
        const char* reached;
        float value;
        PrPoint3 vector;
    };
    const Case cases[] = {
        {"MoveTo", [](auto& c) { c.MoveTo(PrPoint3(5, 5, 5)); }, "Translate", 0.0f, PrPoint3(4, 3, 2)},
        {"Move", [](auto& c) { c.Move(PrPoint3(1, 2, 3)); }, "TranslateLocal", 0.0f, PrPoint3(1, 2, 3)},
        {"RotateAxis1", [](auto& c) { c.RotateAxis1(0.5f); }, "RotateVector", 0.5f, ax1},
        {"RotateAxis", [](auto& c) { c.RotateAxis(0.5f, 2); }, "RotateVector", 0.5f, ax2},
        {"RotateWorldAxis1", [](auto& c) { c.RotateWorldAxis1(0.5f); }, "RotateWorldVector", 0.5f, ax1},
        {"RotateWorldAxis", [](auto& c) { c.RotateWorldAxis(0.5f, 0); }, "RotateWorldVector", 0.5f, ax0},
        {"RotateAxis2", [](auto& c) { c.RotateAxis2(0.5f); }, "RotateVector", 0.5f, ax2},
        {"RotateAxis0", [](auto& c) { c.RotateAxis0(0.5f); }, "RotateVector", 0.5f, ax0},
        {"RotateWorldAxis2", [](auto& c) { c.RotateWorldAxis2(0.5f); }, "RotateWorldVector", 0.5f, ax2},
        {"RotateWorldAxis0", [](auto& c) { c.RotateWorldAxis0(0.5f); }, "RotateWorldVector", 0.5f, ax0},
        {"Yaw", [](auto& c) { c.Yaw(0.25f); }, "RotateWorldVector", 0.25f, ax2},
        {"Pitch", [](auto& c) { c.Pitch(0.25f); }, "RotateVector", 0.25f, ax0},
        {"Roll", [](auto& c) { c.Roll(0.25f); }, "RotateVector", 0.25f, ax1},
        {"MoveRight", [](auto& c) { c.MoveRight(2.0f); }, "TranslateLocal", 0.0f, PrPoint3(4, 0, 0)},
        {"MoveForward", [](auto& c) { c.MoveForward(2.0f); }, "TranslateLocal", 0.0f, PrPoint3(0, 6, 0)},
        {"Turn", [](auto& c) { c.Turn(0.1f); }, "RotateWorldVector", 0.1f, ax2},
        {"Tilt", [](auto& c) { c.Tilt(0.1f); }, "RotateVector", 0.1f, ax0},
        {"Advance", [](auto& c) { c.Advance(2.0f); }, "TranslateLocal", 0.0f, PrPoint3(0, 6, 0)},
        {"MoveBackward", [](auto& c) { c.MoveBackward(2.0f); }, "TranslateLocal", 0.0f, PrPoint3(0, -6, 0)},
    };
    for (const Case& c : cases) {
        CRecordingController controller;
        ASSERT_TRUE(controller.Init(&record));
        c.call(controller);
        ASSERT_EQ(controller.m_kCalls.size(), 1u) << c.label;
        EXPECT_EQ(controller.m_kCalls[0].name, c.reached) << c.label;
        EXPECT_FLOAT_EQ(controller.m_kCalls[0].value, c.value) << c.label;
        EXPECT_EQ(controller.m_kCalls[0].vector, c.vector) << c.label;
    }

    // An axis index outside 0..2 reaches nothing.
    CRecordingController controller;
    controller.RotateAxis(1.0f, 3);
    controller.RotateWorldAxis(1.0f, -1);
    EXPECT_TRUE(controller.m_kCalls.empty());
    EXPECT_TRUE(controller.Update(1.0f));
}

TEST(Kit3DNodeController, RecordsAndDescriptors) {
    Sdk::Gb::C3DNodeController controller;
    EXPECT_EQ(controller.GetType().GetName(), "C3DNodeController");
    EXPECT_EQ(controller.GetType().GetBase(0), &Sdk::C3DNodeController::GetClassDesc());

    SNodeScene scene;
    // The base record: the axes are taken, the record is refused.
    Sdk::C3DNodeControllerInit baseRecord;
    baseRecord.m_afAxes[1][2] = 7.0f;
    baseRecord.m_pObject = scene.node;
    EXPECT_FALSE(controller.Init(&baseRecord));
    EXPECT_EQ(controller.GetAxis(1), PrPoint3(0.0f, 1.0f, 7.0f));
    EXPECT_EQ(controller.GetObject(), nullptr);
    EXPECT_FALSE(controller.Init(nullptr));

    Sdk::Gb::C3DNodeControllerInit record;
    scene.Fill(record);
    ASSERT_TRUE(controller.Init(&record));
    EXPECT_EQ(controller.GetObject(), scene.node);
    EXPECT_EQ(controller.GetAxis(1), PrPoint3(0.0f, 1.0f, 0.0f));
    controller.Release();
    EXPECT_EQ(controller.GetObject(), nullptr);
    // Without an object everything is harmless.
    controller.Translate(PrPoint3(1, 1, 1));
    controller.LookAt(PrPoint3(5, 0, 0));
    controller.Yaw(1.0f);
    controller.SetScale(2.0f);
    EXPECT_TRUE(controller.Update(0.0f));
    EXPECT_EQ(controller.GetPosition(), PrPoint3::ZERO);
}

TEST(Kit3DNodeController, RefusesACamera) {
    ::Test::CLogCapture log;
    Sdk::COutput output;
    PrPointer<PrNode> root = new PrNode;
    PrPointer<PrCamera> camera = new PrCamera;
    root->AttachChild(camera);
    root->Update(0.0f);

    Sdk::Gb::C3DNodeControllerInit record;
    record.m_pObject = camera;
    Sdk::Gb::C3DNodeController controller;
    EXPECT_FALSE(controller.Init(&record));
    EXPECT_TRUE(log.Has("Sdk/3d/Gb/GbNodeController(")) << log.All();
    EXPECT_TRUE(log.Has("Warning : Unsupported controlled object")) << log.All();
    // Still stored until released.
    EXPECT_EQ(controller.GetObject(), camera.Get());
    controller.Release();
    EXPECT_EQ(controller.GetObject(), nullptr);

    // A plain node is taken without a word.
    log.Clear();
    record.m_pObject = root;
    EXPECT_TRUE(controller.Init(&record));
    EXPECT_FALSE(log.Has("Unsupported")) << log.All();
}

TEST(Kit3DNodeController, TranslationsInWorldAndOwnFrames) {
    SNodeScene scene;
    scene.node->SetRotate(NodeTestRotation(0.3f, PrPoint3(1.0f, 0.0f, 0.0f)));
    scene.root->Update(0.0f);
    Sdk::Gb::C3DNodeControllerInit record;
    scene.Fill(record);
    Sdk::Gb::C3DNodeController controller;
    ASSERT_TRUE(controller.Init(&record));

    // A world displacement moves the world position by exactly that much.
    const PrPoint3 before = controller.GetPosition();
    controller.Translate(PrPoint3(3.0f, -1.0f, 2.0f));
    EXPECT_TRUE(controller.Update(0.0f));
    ExpectNodePointNear(controller.GetPosition(), before + PrPoint3(3.0f, -1.0f, 2.0f), "Translate");

    // MoveTo reaches the point.
    controller.MoveTo(PrPoint3(-4.0f, 8.0f, 1.5f));
    controller.Update(0.0f);
    ExpectNodePointNear(controller.GetPosition(), PrPoint3(-4.0f, 8.0f, 1.5f), "MoveTo");

    // An own-frame displacement goes along the object's local axes.
    const PrPoint3 local = scene.node->GetTranslate();
    controller.TranslateLocal(PrPoint3(0.0f, 2.0f, 0.0f));
    ExpectNodePointNear(scene.node->GetTranslate(), local + scene.node->GetRotate() * PrPoint3(0.0f, 2.0f, 0.0f), "TranslateLocal");

    // Without a parent the world displacement is the local one.
    PrPointer<PrNode> lone = new PrNode;
    record.m_pObject = lone;
    ASSERT_TRUE(controller.Init(&record));
    controller.Translate(PrPoint3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(lone->GetTranslate(), PrPoint3(1.0f, 2.0f, 3.0f));
}

TEST(Kit3DNodeController, RotationsInOwnAndWorldFrames) {
    SNodeScene scene;
    const PrMatrix3 start = NodeTestRotation(0.4f, PrPoint3(0.0f, 1.0f, 0.0f));
    scene.node->SetRotate(start);
    scene.root->Update(0.0f);
    Sdk::Gb::C3DNodeControllerInit record;
    scene.Fill(record);
    Sdk::Gb::C3DNodeController controller;
    ASSERT_TRUE(controller.Init(&record));

    // Own frame: local rotation times the rotation about the axis.
    controller.RotateVector(0.5f, PrPoint3(1.0f, 0.0f, 0.0f));
    ExpectNodeMatrixNear(scene.node->GetRotate(), start * NodeTestRotation(0.5f, PrPoint3(1.0f, 0.0f, 0.0f)), "RotateVector");

    // World frame: the world rotation is turned about the world axis; the
    // local rotation is that seen from the parent. Angle 10 turns by 10 - 2 pi.
    struct Case { float angle; float turned; };
    for (const Case& c : {Case{10.0f, 10.0f - 6.2831855f}, Case{-10.0f, -10.0f + 6.2831855f}, Case{1.0f, 1.0f},
                          Case{20.0f, 20.0f - 3.0f * 6.2831855f}}) {
        scene.root->Update(0.0f);
        const PrMatrix3 world = scene.node->GetWorldRotate();
        controller.RotateWorldVector(c.angle, PrPoint3(0.0f, 0.0f, 1.0f));
        scene.root->Update(0.0f);
        ExpectNodeMatrixNear(scene.node->GetWorldRotate(), NodeTestRotation(c.turned, PrPoint3(0.0f, 0.0f, 1.0f)) * world,
                         "angle " + std::to_string(c.angle));
    }
}

TEST(Kit3DNodeController, AnInfiniteOrHugeWorldAngleDoesNotHang) {
    SNodeScene scene;
    Sdk::Gb::C3DNodeControllerInit record;
    scene.Fill(record);
    Sdk::Gb::C3DNodeController controller;
    ASSERT_TRUE(controller.Init(&record));
    const PrMatrix3 before = scene.node->GetRotate();
    controller.RotateWorldVector(INFINITY, PrPoint3(0.0f, 0.0f, 1.0f));
    controller.RotateWorldVector(NAN, PrPoint3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(scene.node->GetRotate(), before);
    // A huge angle turns by its remainder of whole turns.
    controller.RotateWorldVector(1.0e30f, PrPoint3(0.0f, 0.0f, 1.0f));
    scene.root->Update(0.0f);
    const PrMatrix3 turned = scene.node->GetWorldRotate();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_TRUE(std::isfinite(turned(r, c)));
}

TEST(Kit3DNodeController, ScaleIgnoresNegatives) {
    SNodeScene scene;
    Sdk::Gb::C3DNodeControllerInit record;
    scene.Fill(record);
    Sdk::Gb::C3DNodeController controller;
    ASSERT_TRUE(controller.Init(&record));
    controller.SetScale(3.0f);
    EXPECT_EQ(scene.node->GetScale(), 3.0f);
    controller.SetScale(-2.0f);
    EXPECT_EQ(scene.node->GetScale(), 3.0f);
    controller.SetScale(0.0f);
    EXPECT_EQ(scene.node->GetScale(), 0.0f);
}

TEST(Kit3DNodeController, LookAtAimsAxisOneAndKeepsAxisTwoUp) {
    SNodeScene scene;
    Sdk::Gb::C3DNodeControllerInit record;
    scene.Fill(record);
    Sdk::Gb::C3DNodeController controller;
    ASSERT_TRUE(controller.Init(&record));
    const PrPoint3 position = controller.GetPosition();

    struct Case { const char* label; PrPoint3 offset; };
    for (const Case& c : {Case{"ahead and up", PrPoint3(3.0f, 4.0f, 2.0f)}, Case{"behind", PrPoint3(-1.0f, -7.0f, 0.0f)},
                          Case{"down the x axis", PrPoint3(5.0f, 0.0f, -1.0f)}}) {
        controller.LookAt(position + c.offset);
        controller.Update(0.0f);
        PrPoint3 direction = c.offset;
        direction.Unitize();
        const PrMatrix3& world = scene.node->GetWorldRotate();
        ExpectNodePointNear(world.GetColumn(1), direction, c.label);
        // Axis 0 stays level and axis 2 points up as far as it can.
        EXPECT_NEAR(world.GetColumn(0).z, 0.0f, kNodeTestTolerance) << c.label;
        EXPECT_GT(world.GetColumn(2).z, 0.0f) << c.label;
        // A proper rotation.
        ExpectNodePointNear(world.GetColumn(0).Cross(world.GetColumn(1)), world.GetColumn(2), c.label);
    }

    // Straight up along axis 2: axis 0 completes the frame (columns T, d, S
    // with S = axis 0 x d and T = d x S).
    controller.LookAt(position + PrPoint3(0.0f, 0.0f, 5.0f));
    controller.Update(0.0f);
    ExpectNodeMatrixNear(scene.node->GetWorldRotate(), PrMatrix3(1, 0, 0, 0, 0, -1, 0, 1, 0), "up");
    controller.LookAt(position + PrPoint3(0.0f, 0.0f, -5.0f));
    controller.Update(0.0f);
    ExpectNodeMatrixNear(scene.node->GetWorldRotate(), PrMatrix3(1, 0, 0, 0, 0, 1, 0, -1, 0), "down");

    // The object's own position (a zero direction) changes nothing.
    const PrMatrix3 local = scene.node->GetRotate();
    controller.LookAt(position);
    EXPECT_EQ(scene.node->GetRotate(), local);
}
