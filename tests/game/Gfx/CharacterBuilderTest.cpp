// The character model builder on the generated character: armour level
// pieces by player level, the root scale,
// the skin texture variants, the hidden skill pieces, and identical models
// from one row.

#include <gtest/gtest.h>

#include <functional>

#include "Sdk/Utility/Random.h"
#include "engine3d/main/PrGeometry.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrTexturingProperty.h"
#include "engine3d/main/PrTriShape.h"
#include "game/DB/Schema.h"
#include "game/Gfx/Character3D.h"
#include "game/Gfx/CharacterBuilder.h"
#include "game/Gfx/SceneSearch.h"
#include "tests/game/Gfx/SceneTestRenderer.h"

namespace {

namespace Builder = KR::CharacterModelBuilder;
constexpr const char* kBuilderLineman = "3d/Skin/Team/Orc/Lineman/Lineman.kfm";

class CharacterBuilder : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_kRenderer.Start()) << m_kRenderer.LogText(); }
    bool Load(KR::CCharacter3D& character) {
        const std::string path = SceneTest::CSceneRenderer::DataPath(kBuilderLineman);
        return character.Load(Gfx::CObjectInit(path.c_str(), PrPoint3(0.0f, 0.0f, 0.0f), m_kRenderer.Get(), 0, false,
                                               false, true, true));
    }
    static KR::CDBRow Row(int32_t id, int32_t level) {
        KR::CDBRow row(44);
        row.SetInt(KR::DBColumn_ID_0(), id);
        row.SetInt(KR::DBColumn_idPlayer_Types_3(), 1);
        row.SetInt(KR::DBColumn_idRaces_6(), 2);
        row.SetInt(KR::DBColumn_idPlayer_Levels_17(), level);
        row.SetInt(KR::DBColumn_iSkinScalePercent_8(), 100);
        return row;
    }
    Builder::SBuildRequest Request(KR::CCharacter3D& character, const KR::CDBRow* row) {
        Builder::SBuildRequest request;
        request.m_pObject = &character;
        request.m_pCharacterRow = row;
        request.m_strModelPath = SceneTest::CSceneRenderer::DataPath(kBuilderLineman);
        return request;
    }
    // The kept level pieces (names of level nodes still in the model).
    static std::vector<std::string> KeptPieces(PrNode* root) {
        std::vector<std::string> kept;
        for (const char* part : Builder::kPartNames)
            for (int k = 1; k <= 3; ++k) {
                const std::string name = std::string(part) + "_0" + std::to_string(k);
                if (KR::GetNodeByName(root, name) != nullptr) kept.push_back(name);
            }
        return kept;
    }
    SceneTest::CSceneRenderer m_kRenderer;
};

} // namespace

TEST(CharacterBuilderTable, LevelsByPlayerLevel) {
    const std::array<std::array<uint8_t, 4>, 9> expected = {{{1, 1, 1, 1},
                                                             {1, 1, 1, 1},
                                                             {1, 2, 1, 2},
                                                             {2, 3, 1, 2},
                                                             {2, 3, 2, 2},
                                                             {3, 3, 2, 2},
                                                             {3, 3, 3, 2},
                                                             {3, 3, 3, 3},
                                                             {1, 1, 1, 1}}};
    for (int32_t level = 0; level <= 8; ++level)
        EXPECT_EQ(Builder::GetLevelsForPlayerLevel(level), expected[static_cast<size_t>(level)]) << level;
}

TEST(CharacterBuilderTable, SeedIsTheSumOfTheRowsKeys) {
    KR::CDBRow row(44);
    row.SetInt(KR::DBColumn_ID_0(), 100);
    row.SetInt(KR::DBColumn_idRaces_6(), 4);
    row.SetInt(KR::DBColumn_idPlayer_Types_3(), 12);
    row.SetInt(KR::DBColumn_bStar_40(), 1);
    EXPECT_EQ(KR::GetPlayerAppearanceSeed(&row), 117);
    EXPECT_EQ(KR::GetPlayerAppearanceSeed(nullptr), 0);
}

TEST_F(CharacterBuilder, PlayerLevelThreeKeepsItsPiecesAndPacksTheLevels) {
    KR::CCharacter3D character;
    ASSERT_TRUE(Load(character)) << m_kRenderer.LogText();
    const KR::CDBRow row = Row(7, 3);
    int32_t packed = 0;
    Builder::SBuildRequest request = Request(character, &row);
    request.m_pPackedLevels = &packed;
    Builder::BuildCharacter(request);
    EXPECT_EQ(KeptPieces(character.GetRoot()),
              (std::vector<std::string>{"Head_02", "Body_03", "Arm_01", "Leg_02"}));
    EXPECT_EQ(packed, 2 | (3 << 8) | (1 << 16) | (2 << 24));
    // Every skill piece stays hidden (the row has no mutation).
    PrNode* horns = KR::GetNodeByName(character.GetRoot(), "Horns");
    ASSERT_NE(horns, nullptr);
    EXPECT_TRUE(horns->GetAppCulled());
    character.Unload();
}

TEST_F(CharacterBuilder, WithoutARowNoPieceIsTouched) {
    KR::CCharacter3D character;
    ASSERT_TRUE(Load(character)) << m_kRenderer.LogText();
    int32_t packed = -1;
    Builder::SBuildRequest request = Request(character, nullptr);
    request.m_pPackedLevels = &packed;
    Builder::BuildCharacter(request);
    EXPECT_EQ(KeptPieces(character.GetRoot()).size(), 12u);
    EXPECT_EQ(packed, 0);
    // Skill pieces are hidden even so (a cheerleader must not wear them all).
    EXPECT_TRUE(KR::GetNodeByName(character.GetRoot(), "Claw")->GetAppCulled());
    character.Unload();
}

TEST_F(CharacterBuilder, ScaleOffsetsAndArmourLevelZero) {
    KR::CCharacter3D character;
    ASSERT_TRUE(Load(character)) << m_kRenderer.LogText();
    Sdk::CRandom generator(new Sdk::CRandomGenerator(1), true);
    Builder::ApplySkinVariants(&character, -0.2f, nullptr, "", "Lineman", nullptr, generator, false);
    EXPECT_FLOAT_EQ(character.GetRoot()->GetScale(), 0.8f);
    Builder::ApplySkinVariants(&character, -1.5f, nullptr, "", "Lineman", nullptr, generator, false);
    EXPECT_FLOAT_EQ(character.GetRoot()->GetScale(), 0.8f);

    // Level 0 removes the three pieces of the part; a missing piece is only
    // logged.
    Builder::ArmorSetList list;
    Builder::SelectArmorLevel(&character, 1, 0, list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(KR::GetNodeByName(character.GetRoot(), "Head_01"), nullptr);
    Builder::SelectArmorLevel(&character, 1, 2, list);
    EXPECT_TRUE(list.empty());
    EXPECT_NE(m_kRenderer.LogText().find("Cannot find Head_02 geometry"), std::string::npos);
    Builder::SelectArmorLevel(&character, 2, 2, list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].m_iLevel, 2);
    EXPECT_EQ(list[0].m_iPart, 1);
    character.Unload();
}

TEST_F(CharacterBuilder, TextureVariantsWrapAndReplaceTheFirstSet) {
    // A model holding one geometry textured with the first skin set.
    KR::CCharacter3D character;
    ASSERT_TRUE(Load(character)) << m_kRenderer.LogText();
    const std::string folder = SceneTest::CSceneRenderer::DataPath("3d/Skin/Team/Orc/Lineman");
    PrGeometry* skin = nullptr;
    ASSERT_TRUE(KR::FindGeometryByName(character.GetRoot(), &skin, "Lineman_Skin"));
    auto* texturing = static_cast<PrTexturingProperty*>(skin->GetPropertyOfType(PrProperty::TEXTURING));
    ASSERT_NE(texturing, nullptr);
    auto* source = dynamic_cast<PrSourceTexture*>(texturing->GetBaseMap()->GetTexture());
    ASSERT_NE(source, nullptr);
    source->SetFileName(folder + "/Textures/Set_00/Lineman_01_D.dds");

    // Three variants on disk: 7 wraps to 7 mod 4 = 3.
    KR::CDBRow row = Row(1, 1);
    row.SetInt(KR::DBColumn_iSkinTextureVariant_10(), 7);
    Sdk::CRandom generator(new Sdk::CRandomGenerator(1), true);
    Builder::ApplySkinVariants(&character, 0.0f, &row, folder, "Lineman", nullptr, generator, false);
    auto* replaced = dynamic_cast<PrSourceTexture*>(texturing->GetBaseMap()->GetTexture());
    ASSERT_NE(replaced, nullptr);
    EXPECT_NE(replaced->GetFileName().find("Lineman_03_D.dds"), std::string::npos) << replaced->GetFileName();
    character.Unload();
}

TEST_F(CharacterBuilder, OneRowBuildsTheSameModelTwice) {
    const KR::CDBRow row = Row(42, 5);
    std::vector<std::string> shapes[2];
    for (auto& shape : shapes) {
        KR::CCharacter3D character;
        ASSERT_TRUE(Load(character)) << m_kRenderer.LogText();
        Builder::SBuildRequest request = Request(character, &row);
        Builder::BuildCharacter(request);
        std::function<void(PrAVObject*)> walk = [&](PrAVObject* object) {
            shape.push_back(object->GetName() + (object->GetAppCulled() ? "-" : "+"));
            if (auto* node = dynamic_cast<PrNode*>(object))
                for (uint32_t i = 0; i < node->GetArrayCount(); ++i)
                    if (node->GetAt(i)) walk(node->GetAt(i));
        };
        walk(character.GetRoot());
        character.Unload();
    }
    EXPECT_EQ(shapes[0], shapes[1]);
    EXPECT_FALSE(shapes[0].empty());
}
