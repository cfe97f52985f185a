// Character, ball and game graphics objects loaded from the generated models
// on the null device: class descriptors, scale approach, reference pose,
// markers, the level-of-detail distances of the content.

#include <gtest/gtest.h>

#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileSystem.h"
#include "engine3d/main/PrNode.h"
#include "game/DB/DBRow.h"
#include "game/Gfx/Ball3D.h"
#include "game/Gfx/Character3D.h"
#include "tests/game/Gfx/SceneTestRenderer.h"

namespace {

constexpr const char* kLinemanFile = "3d/Skin/Team/Orc/Lineman/Lineman.kfm";
constexpr const char* kBallFile = "3d/Objects/Ball/Ball.pmf";

class SceneObjects : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_kRenderer.Start()) << m_kRenderer.LogText(); }
    Gfx::CObjectInit Init(const char* file, bool unmanaged = true) {
        const std::string path = SceneTest::CSceneRenderer::DataPath(file);
        return Gfx::CObjectInit(path.c_str(), PrPoint3(0.0f, 0.0f, 0.0f), m_kRenderer.Get(), 0, false, false, true,
                                unmanaged);
    }
    SceneTest::CSceneRenderer m_kRenderer;
};

} // namespace

TEST_F(SceneObjects, ClassDescriptorsChainToTheGraphicsObject) {
    KR::CCharacter3D character;
    KR::CBall3D ball;
    EXPECT_EQ(character.GetType().GetName(), "CCharacter3D");
    EXPECT_EQ(ball.GetType().GetName(), "CBall3D");
    EXPECT_EQ(KR::CObject::GetClassDesc().GetName(), "CObject");
    EXPECT_TRUE(character.IsKindOf(KR::CObject::GetClassDesc()));
    EXPECT_TRUE(ball.IsKindOf(Gfx::CObject::GetClassDesc()));
    EXPECT_NE(&KR::CObject::GetClassDesc(), &Gfx::CObject::GetClassDesc());
}

TEST_F(SceneObjects, TheCharacterApproachesItsTargetScale) {
    KR::CCharacter3D character;
    ASSERT_TRUE(character.Load(Init(kLinemanFile))) << m_kRenderer.LogText();
    ASSERT_NE(character.GetRoot(), nullptr);
    EXPECT_EQ(character.GetFileName(), SceneTest::CSceneRenderer::DataPath(kLinemanFile));
    // The generated character has its spine and carry bones.
    EXPECT_NE(character.GetRoot()->GetObjectByName("Bip01 Spine"), nullptr);
    EXPECT_NE(character.GetRoot()->GetObjectByName("Ball"), nullptr);

    // A target of 0 or below changes nothing.
    character.SetTargetScale(0.0f);
    character.Update(1000);
    EXPECT_FLOAT_EQ(character.GetRoot()->GetScale(), 1.0f);
    EXPECT_FLOAT_EQ(character.GetBaseScale(), -1.0f);

    // 1.0 -> 1.5 at 0.1 per second: 1.1, 1.2, 1.3, 1.4, 1.5, then stays.
    character.SetTargetScale(1.5f);
    EXPECT_FLOAT_EQ(character.GetBaseScale(), 1.0f);
    const float expected[] = {1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.5f};
    for (float value : expected) {
        character.Update(1000);
        EXPECT_NEAR(character.GetRoot()->GetScale(), value, 1e-4f);
    }
    // Measured from the present scale; back to the base scale on restore.
    character.ChangeScaleBy(-0.2f);
    EXPECT_NEAR(character.GetTargetScale(), 1.3f, 1e-5f);
    character.RestoreScale();
    for (int i = 0; i < 6; ++i) character.Update(1000);
    EXPECT_NEAR(character.GetRoot()->GetScale(), 1.0f, 1e-4f);

    // Without the marker model there is no marker, and showing it does nothing.
    EXPECT_TRUE(character.CreateBoundsMarker(Init(kLinemanFile)));
    character.ShowBoundsMarker(true);
    EXPECT_FALSE(character.IsBoundsMarkerShown());
    character.ReleaseBoundsMarker();
    character.ReleaseBoundsMarker();
    character.Unload();
    EXPECT_EQ(character.GetRoot(), nullptr);
}

TEST_F(SceneObjects, TheBallTracksItsRootAndFailsOnMissingFiles) {
    KR::CBall3D ball;
    EXPECT_FALSE(ball.Load(Init("3d/Objects/Ball/Missing.pmf")));
    ball.Unload();
    ASSERT_TRUE(ball.Load(Init(kBallFile))) << m_kRenderer.LogText();
    EXPECT_EQ(ball.GetBoundsTargetCentre(), nullptr);
    ball.SetBoundsTarget(nullptr); // ignored
    ball.SetBoundsTarget(ball.GetRoot());
    ASSERT_NE(ball.GetBoundsTargetCentre(), nullptr);
    EXPECT_TRUE(ball.Update(16));
    ball.Unload();
}

TEST(SceneObjectValues, LodDistancesAndAppearanceSeed) {
    Sdk::CFileSystem files;
    files.SetBasePath(KRUNBALL_DATA_DIR);
    files.SetSubFolder("");
    std::unique_ptr<Sdk::CDataTree> root = Sdk::CDataParser::Load(&files, "KrunballEvergild.xml");
    ASSERT_TRUE(root);
    float nearSq = 0.0f, farSq = 0.0f;
    KR::CCharacter3D::ReadLodDistances(root->FindChild("Actors/Game/Team/Character/Lod"), nearSq, farSq);
    EXPECT_FLOAT_EQ(nearSq, 250000.0f);
    EXPECT_FLOAT_EQ(farSq, 1000000.0f);
    KR::CCharacter3D::ReadLodDistances(nullptr, nearSq, farSq);
    EXPECT_FLOAT_EQ(farSq, 1000000.0f);

    KR::CDBRow row(44);
    row[0] = Sdk::CAny(int32_t(10));
    row[3] = Sdk::CAny(int32_t(3));
    row[6] = Sdk::CAny(int32_t(2));
    row[40] = Sdk::CAny(int32_t(0));
    EXPECT_EQ(KR::GetPlayerAppearanceSeed(&row), 15);
    EXPECT_EQ(KR::GetPlayerAppearanceSeed(nullptr), 0);
}
