// The character models of the data folder: every type of the main database
// loads through the actor manager from its own folder, with the shared
// keyframe sequences; the generator's type table and KFM text.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine3d/animation/PrActorManager.h"
#include "engine3d/animation/PrAnimationLibrary.h"
#include "engine3d/main/PrMainLibrary.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrPixelData.h"
#include "engine3d/main/PrTexture.h"
#include "engine3d/main/PrTexturingProperty.h"
#include "engine3d/main/PrTriShape.h"
#include "tools/modelgen/Lineman.h"
#include "tools/modelgen/TypeModels.h"

namespace {

class TypeModelsEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        PrAnimationLibraryRegister();
        PrLibrariesStartUp();
    }
    void TearDown() override { PrLibrariesShutDown(); }
};

const ::testing::Environment* const g_pTypeModelsEnvironment =
    ::testing::AddGlobalTestEnvironment(new TypeModelsEnvironment);

// The model file of a "Player_Types" key by the folder rule of the game: the
// kind word chooses Team/<race>/<type>, BigGuy/<type> or AllStar/<type>, and
// an Orc team's Goblin is the Goblin race's Gob.
std::string ModelFileOfKey(const std::string& key) {
    const size_t first = key.find('_'), second = key.find('_', first + 1);
    const std::string kind = key.substr(0, first);
    std::string race = key.substr(first + 1, second - first - 1), type = key.substr(second + 1);
    if (kind == "Team" && race == "Orc" && type == "Goblin") race = "Goblin", type = "Gob";
    const std::string folder = kind == "Team" ? "3d/Skin/Team/" + race + "/" + type : "3d/Skin/" + kind + "/" + type;
    return std::string(KRUNBALL_DATA_DIR) + "/" + folder + "/" + type + ".kfm";
}

TEST(TypeModels, EveryCharacterTypeLoadsFromItsOwnFolder) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(KRUNBALL_DATA_DIR "/DB/Main.db", &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT DATA_CONSTANT FROM Player_Types ORDER BY ID", -1, &statement, nullptr),
              SQLITE_OK);
    std::vector<std::string> keys;
    while (sqlite3_step(statement) == SQLITE_ROW)
        keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    ASSERT_EQ(keys.size(), 119u);

    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        const std::string file = ModelFileOfKey(key);
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        PrPointer<PrActorManager> actor = PrActorManager::CreateFromKFMFile(file.c_str(), false);
        ASSERT_TRUE(actor);
        ASSERT_NE(actor->GetModelRoot(), nullptr);
        EXPECT_EQ(actor->GetControllerManager()->GetTarget()->GetName(), "Bip01");
        for (const ModelGen::LinemanSequence& s : ModelGen::LinemanSequences())
            EXPECT_NE(actor->GetSequence(s.code), nullptr) << s.name;
        // Small races smaller, big guys larger.
        const std::string type = file.substr(file.rfind('/') + 1, file.size() - file.rfind('/') - 5);
        const PrAVObject* body = actor->GetModelRoot()->GetObjectByName(type + "_Body");
        if (key == "Team_Orc_Lineman") continue;  // the base character itself
        ASSERT_NE(body, nullptr) << type;
        if (key == "Team_Halfling_Halfling" || key == "Team_Ogre_Snotling") {
            EXPECT_LT(body->GetScale(), 1.0f);
        }
        if (key.rfind("BigGuy_", 0) == 0) {
            EXPECT_GT(body->GetScale(), 1.0f);
        }
    }
}

TEST(TypeModels, TypeModelIsTheCharacterScaledRenamedAndRecoloured) {
    ModelGen::TypeModel model;
    model.kind = "Team";
    model.race = "Halfling";
    model.type = "Halfling";
    model.scale = 0.7f;
    model.dark = {10, 20, 30};
    model.light = {200, 210, 220};
    PrPointer<PrNode> root = ModelGen::BuildTypeModel(model);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetName(), "Halfling");
    EXPECT_FLOAT_EQ(root->GetScale(), 1.0f);
    auto* body = PrObject::CastTo<PrNode>(root->GetObjectByName("Halfling_Body"));
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->GetScale(), 0.7f);
    EXPECT_NE(root->GetObjectByName("Bip01"), nullptr);
    EXPECT_EQ(root->GetObjectByName("Lineman_Skin"), nullptr);
    // The skin's texels run from the dark colour to the light one.
    auto* skin = PrObject::CastTo<PrTriShape>(root->GetObjectByName("Halfling_Skin"));
    ASSERT_NE(skin, nullptr);
    auto* texturing = PrObject::CastTo<PrTexturingProperty>(skin->GetPropertyOfType(PrProperty::TEXTURING));
    ASSERT_TRUE(texturing && texturing->GetBaseMap());
    auto* texture = PrObject::CastTo<PrSourceTexture>(texturing->GetBaseMap()->GetTexture());
    ASSERT_TRUE(texture && texture->GetSourcePixelData());
    PrPixelData* pixels = texture->GetSourcePixelData();
    std::set<std::vector<int>> colours;
    for (uint32_t i = 0; i + pixels->GetPixelStride() <= pixels->GetTotalSizeInBytes(); i += pixels->GetPixelStride()) {
        const uint8_t* p = pixels->GetPixels(0) + i;
        colours.insert({p[0], p[1], p[2]});
    }
    EXPECT_TRUE(colours.count({10, 20, 30}));
    EXPECT_TRUE(colours.count({200, 210, 220}));
    for (const std::vector<int>& c : colours) {
        EXPECT_GE(c[0], 10);
        EXPECT_LE(c[2], 220);
    }
}

TEST(TypeModels, KFMTextNamesItsModelAndTheSharedKeyframes) {
    ModelGen::TypeModel team{"Team", "Goblin", "Gob", 0.75f, {}, {}, false, {}};
    ModelGen::TypeModel bigGuy{"BigGuy", "Orc", "Troll", 1.4f, {}, {}, false, {}};
    const std::string a = ModelGen::TypeModelKFMText(team), b = ModelGen::TypeModelKFMText(bigGuy);
    EXPECT_NE(a.find("MODEL#Gob.pmf#Bip01#"), std::string::npos) << a;
    EXPECT_NE(a.find("#../../Orc/Lineman/Lineman_Breathing.kf#"), std::string::npos) << a;
    EXPECT_NE(b.find("#../../Team/Orc/Lineman/Lineman_Breathing.kf#"), std::string::npos) << b;
    EXPECT_EQ(ModelGen::TypeModelFolder(team), "3d/Skin/Team/Goblin/Gob");
    EXPECT_EQ(ModelGen::TypeModelFolder(bigGuy), "3d/Skin/BigGuy/Troll");
}

TEST(TypeModels, TableParsingRefusesMalformedLines) {
    std::vector<ModelGen::TypeModel> models;
    std::string error;
    ASSERT_TRUE(ModelGen::ParseTypeModels("# comment\n\nTeam Amazon Blitzer 1.0 1,2,3 4,5,6 female\n", models, error));
    ASSERT_EQ(models.size(), 1u);
    EXPECT_TRUE(models[0].female);
    EXPECT_EQ(models[0].dark.b, 3);
    models.clear();
    ASSERT_TRUE(ModelGen::ParseTypeModels("Team Halfling Halfling 0.75 1,2,3 4,5,6 male props:basket,Sandwitch\n",
                                          models, error));
    ASSERT_EQ(models.size(), 1u);
    EXPECT_EQ(models[0].props, (std::vector<std::string>{"basket", "Sandwitch"}));
    PrPointer<PrNode> halfling = ModelGen::BuildTypeModel(models[0]);
    EXPECT_NE(halfling->GetObjectByName("basket"), nullptr);
    EXPECT_NE(halfling->GetObjectByName("Sandwitch"), nullptr);
    for (const char* bad : {"Team Amazon Blitzer 1.0 1,2,3 4,5,6\n", "Elsewhere Amazon Blitzer 1.0 1,2,3 4,5,6 male\n",
                            "Team Amazon Blitzer 0 1,2,3 4,5,6 male\n", "Team Amazon Blitzer 1.0 1,2,300 4,5,6 male\n",
                            "Team Amazon ../Blitzer 1.0 1,2,3 4,5,6 male\n",
                            "Team Amazon Blitzer 1.0 1,2,3 4,5,6 male extra\n",
                            "Team Amazon Blitzer 1.0 1,2,3 4,5,6 male props:\n",
                            "Team Amazon Blitzer 1.0 1,2,3 4,5,6 male props:a,,b\n",
                            "Team Amazon Blitzer 1.0 1,2,3 4,5,6 male props:a extra\n"}) {
        models.clear();
        EXPECT_FALSE(ModelGen::ParseTypeModels(std::string("# ok\n") + bad, models, error)) << bad;
        EXPECT_EQ(error.rfind("line 2:", 0), 0u) << error;
    }
}

} // namespace
