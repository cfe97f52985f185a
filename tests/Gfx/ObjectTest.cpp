// Graphics objects on the null device: ".pmf" and ".kfm" loads through the
// renderer's loader, the warnings of failed loads, sub-objects, update,
// saved materials.

#include <gtest/gtest.h>

#include <memory>
#include <filesystem>
#include <string>
#include <vector>

#include "Gfx/Object.h"
#include "Gfx/ObjectLoader.h"
#include "Gfx/PlaceControllers.h"
#include "Gfx/PrRecorder.h"
#include "Gfx/TrailController.h"
#include "engine3d/animation/PrFurSpringController.h"
#include "engine3d/main/PrExtraData.h"
#include "Gfx/Renderer.h"
#include "Sdk/Common/Output.h"
#include "engine3d/animation/PrActorManager.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrProperty.h"
#include "engine3d/main/PrStream.h"
#include "engine3d/main/PrTriShape.h"
#include "tests/support/LogCapture.h"
#include "tests/support/NullEngine.h"
#include "tests/support/TempDir.h"

namespace {

const std::string kObjLinemanKfm = std::string(KRUNBALL_DATA_DIR) + "/3d/Skin/Team/Orc/Lineman/Lineman.kfm";
const std::string kObjBallPmf = std::string(KRUNBALL_DATA_DIR) + "/3d/Objects/Ball/Ball.pmf";

// A graphics object that unloads itself (as the game's objects do).
class CTestObject : public Gfx::CObject {
public:
    ~CTestObject() override { Unload(); }
};

class GfxObject : public ::testing::Test {
protected:
    void SetUp() override {
        ::Test::StartNullEngine();
        ASSERT_TRUE(m_kRenderer.CreateObjectLoader(nullptr));
    }
    Gfx::CObjectInit Init(const std::string& file, bool cloneShared = true) {
        return Gfx::CObjectInit(file.c_str(), PrPoint3(100.0f, 200.0f, 0.0f), &m_kRenderer, 0, false, false,
                                cloneShared, false);
    }
    Gfx::CRenderer m_kRenderer;
    ::Test::CLogCapture m_kLog;
    Sdk::COutput m_kOutput;
    ::Test::CTempDir m_kDir;
};

TEST_F(GfxObject, AnimatedModelsLoadAsClonesOfOneCachedActor) {
    CTestObject a, b;
    ASSERT_TRUE(a.Load(Init(kObjLinemanKfm))) << m_kLog.All();
    ASSERT_TRUE(b.Load(Init(kObjLinemanKfm))) << m_kLog.All();
    ASSERT_TRUE(a.GetActorManager() && a.GetRoot());
    EXPECT_EQ(a.GetActorManager()->GetModelRoot(), a.GetRoot());
    EXPECT_NE(a.GetRoot(), b.GetRoot());
    EXPECT_NE(a.GetRoot()->GetObjectByName("Ball"), nullptr);  // the carry node
    EXPECT_EQ(a.GetRoot()->GetTranslate(), PrPoint3(100.0f, 200.0f, 0.0f));
    EXPECT_EQ(a.GetRenderer(), &m_kRenderer);
    EXPECT_EQ(a.GetSlot(), -1);
    // Every load records its root for replays and has a target adapter.
    ASSERT_TRUE(a.GetRecorder() && a.GetTargetInterface());
    EXPECT_EQ(a.GetTargetInterface()->GetObject(), a.GetRoot());
    EXPECT_EQ(a.GetRecorder()->GetObject(), a.GetRoot());
    EXPECT_EQ(a.GetRecorder()->GetActorManager(), a.GetActorManager());
    a.UpdateRecorder(0.0f, 1);
    a.UpdateRecorder(0.1f, 1);
    EXPECT_EQ(a.GetRecorder()->GetSampleCount(), 2u);
    a.ClearRecordings();
    EXPECT_EQ(a.GetRecorder()->GetSampleCount(), 0u);
    // The KFM's default transitions: 0.25 s, the second a cross-fade.
    PrKFMTool* tool = a.GetActorManager()->GetKFMTool();
    ASSERT_TRUE(tool);
    EXPECT_FLOAT_EQ(tool->GetDefaultNonSyncTransition()->m_fDuration, 0.25f);
    EXPECT_EQ(tool->GetDefaultNonSyncTransition()->m_eType, PrKFMTool::TYPE_CROSSFADE);

    const Gfx::CObjectLoader* loader = m_kRenderer.GetObjectLoader();
    ASSERT_EQ(loader->GetActorCache().size(), 1u);
    EXPECT_EQ(loader->GetActorCache().begin()->second.m_kInstances.size(), 2u);
    a.Unload();
    EXPECT_FALSE(a.GetRoot());
    EXPECT_EQ(loader->GetActorCache().begin()->second.m_kInstances.size(), 1u);
    // An unloaded object loads again.
    EXPECT_TRUE(a.Load(Init(kObjLinemanKfm)));
    EXPECT_TRUE(m_kLog.Lines().empty()) << m_kLog.All();
}

TEST_F(GfxObject, AnimatedModelsWithTheirOwnModelFileAnimateThatModel) {
    const std::string model = std::string(KRUNBALL_DATA_DIR) + "/3d/Skin/Team/Orc/Lineman/Lineman.pmf";
    CTestObject a, b;
    for (CTestObject* object : {&a, &b}) {
        Gfx::CObjectInit init = Init(kObjLinemanKfm);
        init.m_strModelFile = model;
        ASSERT_TRUE(object->Load(init)) << m_kLog.All();
    }
    ASSERT_TRUE(a.GetActorManager() && b.GetActorManager());
    EXPECT_NE(a.GetRoot(), b.GetRoot());
    EXPECT_EQ(b.GetActorManager()->GetModelRoot(), b.GetRoot());
    EXPECT_TRUE(b.GetActorManager()->SetTargetSequence(6));
    const Gfx::CObjectLoader* loader = m_kRenderer.GetObjectLoader();
    EXPECT_EQ(loader->GetModelCache().size(), 1u);
    ASSERT_EQ(loader->GetActorCache().size(), 1u);
    EXPECT_EQ(loader->GetActorCache().begin()->first, kObjLinemanKfm);
}

TEST_F(GfxObject, FailedLoadsWarnOnceForEveryFailedStep) {
    CTestObject object;
    const std::string bad = m_kDir.Write("Bad.kfm", "not a KFM file\n");
    EXPECT_FALSE(object.Load(Init(bad)));
    EXPECT_EQ(m_kLog.Count("Could not load " + bad), 2) << m_kLog.All();
    EXPECT_EQ(m_kLog.Count("Could not find PMF Root in " + bad), 1) << m_kLog.All();
    EXPECT_EQ(m_kLog.Count(": Warning :"), 3) << m_kLog.All();

    m_kLog.Clear();
    EXPECT_FALSE(object.Load(Init(m_kDir.File("missing.pmf"))));
    EXPECT_TRUE(m_kLog.Has("Could not load " + m_kDir.File("missing.pmf"))) << m_kLog.All();

    // Any other extension fails without a word; so does a renderer without a loader.
    m_kLog.Clear();
    EXPECT_FALSE(object.Load(Init(m_kDir.Write("model.txt", "x"))));
    Gfx::CRenderer bare;
    Gfx::CObjectInit noLoader(kObjBallPmf.c_str(), PrPoint3(), &bare);
    EXPECT_FALSE(object.Load(noLoader));
    EXPECT_TRUE(m_kLog.Lines().empty()) << m_kLog.All();
}

TEST_F(GfxObject, ExtensionsAreMatchedWithoutCase) {
    const std::string upper = m_kDir.File("BALL.PMF");
    std::filesystem::copy_file(kObjBallPmf, upper);
    CTestObject object;
    EXPECT_TRUE(object.Load(Init(upper))) << m_kLog.All();
    EXPECT_TRUE(object.GetRoot());
    EXPECT_FALSE(object.GetActorManager());
    // Bits 1-3 of the root's flag word set, bit 4 clear.
    EXPECT_EQ(object.GetRoot()->GetFlags() & 0x1E, 0x0E);
}

TEST_F(GfxObject, SubObjectsAreOwnedUpdatedAndUnloadedWithTheirParent) {
    CTestObject parent;
    ASSERT_TRUE(parent.Load(Init(kObjLinemanKfm)));
    auto* ball = new CTestObject;
    ASSERT_TRUE(ball->Load(Init(kObjBallPmf)));
    auto* hand = PrObject::CastTo<PrNode>(parent.GetRoot()->GetObjectByName("Ball"));
    ASSERT_TRUE(hand);
    parent.AttachObject(ball, hand, false);
    parent.AttachObject(ball, hand, false);
    ASSERT_EQ(parent.GetSubObjects().size(), 1u);
    EXPECT_EQ(ball->GetRoot()->GetParent(), hand);

    EXPECT_TRUE(parent.Update(16));
    EXPECT_FLOAT_EQ(parent.GetTime(), 0.016f);
    EXPECT_FLOAT_EQ(ball->GetTime(), 0.016f);

    parent.StopTrails();
    EXPECT_TRUE(parent.AreTrailsStopped());
    EXPECT_TRUE(ball->AreTrailsStopped());
    parent.StartTrails(0.0f);
    EXPECT_FALSE(ball->AreTrailsStopped());

    PrPointer<PrNode> ballRoot = ball->GetRoot();
    parent.Unload();  // deletes the ball
    EXPECT_TRUE(parent.GetSubObjects().empty());
    EXPECT_EQ(ballRoot->GetParent(), nullptr);
}

TEST_F(GfxObject, SavedMaterialsCopyTheValuesAndSwitchBlendingOn) {
    // A model with one material and one alpha property.
    PrPointer<PrNode> root = new PrNode;
    auto* shape = new PrTriShape(3, new PrPoint3[3]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, nullptr, nullptr, nullptr, 0,
                                 0, 1, new uint16_t[3]{0, 1, 2});
    auto* material = new PrMaterialProperty;
    material->SetDiffuseColor(PrColor{0.25f, 0.5f, 0.75f});
    material->SetAlpha(0.5f);
    shape->AttachProperty(material);
    auto* alpha = new PrAlphaProperty;
    shape->AttachProperty(alpha);
    root->AttachChild(shape);
    const std::string file = m_kDir.File("mat.pmf");
    {
        PrStream stream;
        stream.AddTopObject(root);
        ASSERT_TRUE(stream.SaveFile(file.c_str()));
    }
    CTestObject object;
    ASSERT_TRUE(object.Load(Init(file, false)));
    EXPECT_TRUE(object.SaveMaterials());
    const auto* saved = object.GetSavedMaterials();
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->m_kProperties.size(), 1u);
    EXPECT_FLOAT_EQ(saved->m_kValues[0].m_afColors[1][2], 0.75f);
    EXPECT_FLOAT_EQ(saved->m_kValues[0].m_fAlpha, 0.5f);
    auto* loadedAlpha = static_cast<PrAlphaProperty*>(
        object.GetRoot()->GetAt(0)->GetPropertyOfType(PrProperty::ALPHA));
    ASSERT_TRUE(loadedAlpha);
    EXPECT_TRUE(loadedAlpha->GetAlphaBlending());
    object.ClearSavedMaterials();
    EXPECT_EQ(object.GetSavedMaterials(), nullptr);
}

TEST_F(GfxObject, FurIsKeptOrStrippedAndMarkedShapesGetTrails) {
    PrPointer<PrNode> root = new PrNode;
    root->SetName("Root");
    auto* spring = new PrFurSpringController;
    spring->SetTarget(root);
    auto* sword = new PrNode;
    sword->SetName("Sword");
    sword->AddExtraData("UserPropBuffer", new PrStringExtraData("Trail\r\nLife 2\r\n"));
    sword->AttachChild(new PrTriShape(3, new PrPoint3[3]{{0, 0, 0}, {0, 0, 100}, {10, 0, 0}}, nullptr, nullptr,
                                      nullptr, 0, 0, 1, new uint16_t[3]{0, 1, 2}));
    root->AttachChild(sword);
    const std::string file = m_kDir.File("sword.pmf");
    {
        PrStream stream;
        stream.AddTopObject(root);
        ASSERT_TRUE(stream.SaveFile(file.c_str()));
    }
    for (int32_t furMode : {0, 1}) {
        CTestObject object;
        Gfx::CObjectInit init(file.c_str(), PrPoint3(), &m_kRenderer, furMode, false, false, false, false);
        ASSERT_TRUE(object.Load(init)) << m_kLog.All();
        const auto& controllers = object.GetControllers();
        ASSERT_EQ(controllers.size(), furMode == 1 ? 1u : 2u) << "fur mode " << furMode;
        auto* trail = PrObject::CastTo<Gfx::CTrailController>(controllers.back());
        ASSERT_TRUE(trail);
        EXPECT_FLOAT_EQ(trail->GetParams().m_fLife, 2.0f);
        EXPECT_EQ(object.GetRoot()->GetControllers() != nullptr, furMode != 1);
        object.SetTrailsEmitting(false);
        EXPECT_FALSE(trail->IsEmitting());
    }
}

TEST_F(GfxObject, EveryGeneratedModelLoadsWithoutAWarning) {
    std::vector<std::string> files;
    for (const auto& item : std::filesystem::recursive_directory_iterator(std::string(KRUNBALL_DATA_DIR) + "/3d")) {
        const std::string ext = item.path().extension().string();
        // (3d/Textures/CubeMap/Product.pmf is the product description, not a model.)
        if (item.path().parent_path().filename() == "CubeMap") continue;
        if (ext == ".pmf" || ext == ".kfm") files.push_back(item.path().string());
    }
    ASSERT_GE(files.size(), 5u);
    for (const std::string& file : files) {
        CTestObject object;
        Gfx::CObjectInit init = Init(file);
        init.m_bOptimizeSkinning = true;
        EXPECT_TRUE(object.Load(init)) << file;
        EXPECT_TRUE(object.GetRoot()) << file;
    }
    EXPECT_TRUE(m_kLog.Lines().empty()) << m_kLog.All();
}

TEST_F(GfxObject, LoadParametersKeepTheirConstructorOrder) {
    Gfx::CObjectInit init("a.kfm", PrPoint3(1, 2, 3), &m_kRenderer, 1, true, false, true, false, "m.pmf", "Red");
    EXPECT_EQ(init.m_iFurMode, 1);
    EXPECT_TRUE(init.m_bOptimizeSkinning);
    EXPECT_FALSE(init.m_bNoInitialUpdate);
    EXPECT_TRUE(init.m_bCloneShared);
    EXPECT_FALSE(init.m_bUnmanaged);
    EXPECT_EQ(init.m_strModelFile, "m.pmf");
    EXPECT_EQ(init.m_strVariant, "Red");
    EXPECT_EQ(init.GetType().GetName(), "CObjectInit");
    Gfx::CObject object;
    EXPECT_EQ(object.GetType().GetName(), "CObject");
}

} // namespace
