#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "RulesFakes.h"
#include "Sdk/File/FileSystem.h"
#include "Sdk/File/PathName.h"
#include "tests/support/TempDir.h"
#include "game/Game/Match/CharacterTypes.h"
#include "game/Game/Match/RaceModels.h"

namespace {

using KRTest::CFakeHost;

KR::CRulesRow TypeRow(int32_t id, const std::string& key) {
    return KR::CRulesRow{Sdk::CAny(id), Sdk::CAny(key)};
}

std::string ModelFile(const std::string& folder, const std::string& type) {
    return folder + "/" + type + ".kfm";
}

TEST(CharacterTypes, TableAndKeys) {
    int used = 0, bigGuys = 0, stars = 0;
    std::set<std::string> keys;
    for (int32_t id = 0; id <= 140; ++id) {
        std::string race, type;
        if (!KR::GetCharacterTypeNames(id, race, type)) continue;
        ++used;
        const int kind = KR::GetCharacterTypeKind(id);
        bigGuys += kind == 1;
        stars += kind == 2;
        if (kind == 2) continue;
        const std::string key = KR::GetCharacterTypeKey(id);
        EXPECT_TRUE(keys.insert(key).second) << key;
        EXPECT_EQ(KR::GetCharacterTypeIdFromKey(key), id) << key;
    }
    EXPECT_EQ(used, 119);
    EXPECT_EQ(bigGuys, 15);
    EXPECT_EQ(stars, 21);
    for (int32_t unused : {0, 35, 76, 85, 112, 122, 128, 135}) {
        std::string race, type;
        EXPECT_FALSE(KR::GetCharacterTypeNames(unused, race, type)) << unused;
        EXPECT_EQ(KR::GetCharacterTypeKind(unused), 0);
    }
    EXPECT_EQ(KR::GetCharacterTypeIdFromKey("Team_Human_Lineman"), 1);
    EXPECT_EQ(KR::GetCharacterTypeIdFromKey("BigGuy_Human_Ogre"), 5);
    EXPECT_EQ(KR::GetCharacterTypeIdFromKey("Team_Verminar_GutterRunner"), 18);
    EXPECT_EQ(KR::GetCharacterTypeIdFromKey("Team_Underworld_VerminarBlitzer"), 126);
    EXPECT_EQ(KR::GetCharacterTypeIdFromKey("BigGuy_Orc_Troll"), 26);
    EXPECT_EQ(KR::GetCharacterTypeIdFromKey("team_human_lineman"), 0) << "exact comparison";
    EXPECT_EQ(KR::GetCharacterTypeIdFromKey("Team_Human_Ogre"), 0);

    EXPECT_TRUE(KR::IsFemaleCharacterType(14));
    EXPECT_FALSE(KR::IsFemaleCharacterType(72));
    EXPECT_TRUE(KR::RaceHasFemalePlayers(7, 0));
    EXPECT_FALSE(KR::RaceHasFemalePlayers(7, 1));
    EXPECT_TRUE(KR::RaceHasFemalePlayers(13, 1));
    EXPECT_FALSE(KR::RaceHasFemalePlayers(13, 2));
}

TEST(CharacterTypes, StarPlayersAreNamedByTheDatabase) {
    CFakeHost host;
    EXPECT_EQ(KR::GetCharacterTypeKey(37), "") << "not named yet";
    EXPECT_TRUE(KR::RegisterStarPlayerNames({{37, "Griff"}, {53, "Varag"}}));
    EXPECT_EQ(KR::GetCharacterTypeKey(37), "AllStar_Human_Griff");
    EXPECT_EQ(KR::GetCharacterTypeIdFromKey("AllStar_Orc_Varag"), 53);
    EXPECT_FALSE(KR::RegisterStarPlayerName(1, "Lineman")) << "no star player";
    EXPECT_FALSE(KR::RegisterStarPlayerName(99, ""));

    int kind = 0;
    KR::GetModelKindByNames("Human", "Griff", nullptr, nullptr, &kind);
    EXPECT_EQ(kind, 2);
    KR::ClearStarPlayerNames();
    EXPECT_EQ(KR::GetCharacterTypeIdFromKey("AllStar_Orc_Varag"), 0);
}

TEST(CharacterTypes, RowsAndModelKinds) {
    CFakeHost host;
    int32_t id = -1;
    EXPECT_TRUE(KR::GetCharacterTypeId(TypeRow(500, "Team_Orc_Goblin"), id));
    EXPECT_EQ(id, 22);
    EXPECT_FALSE(KR::GetCharacterTypeId(TypeRow(501, "Team_Orc_Gnome"), id));
    EXPECT_EQ(id, 0);
    EXPECT_FALSE(KR::GetCharacterTypeId(KR::CRulesRow{Sdk::CAny(7)}, id)) << "no DATA_CONSTANT column";

    int kind = 0;
    std::string race, type;
    KR::GetModelKindByNames("Chaos", "Minotaur", &race, &type, &kind);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(race, "Chaos");
    kind = 2;
    KR::GetModelKindByNames("Chaos", "Lineman", nullptr, nullptr, &kind);
    EXPECT_EQ(kind, 2) << "unknown pair: kind left alone";
}

TEST(CharacterTypes, ModelLookupWithSubstitutes) {
    CFakeHost host;
    host.m_files = {"3d/Skin/Team/Goblin/Gob/Gob.kfm", "3d/Skin/BigGuy/Minotaur/Minotaur.kfm",
                    "3d/Skin/Team/Orc/Lineman/Lineman.kfm"};
    KR::SCharacterTypeInfo info;

    // An Orc team's Goblin uses the Goblin race's Gob model.
    KR::GetCharacterTypeInfo(TypeRow(1, "Team_Orc_Goblin"), 0, info);
    EXPECT_EQ(info.m_iKind, 0);
    EXPECT_EQ(info.m_strRace, "Goblin");
    EXPECT_EQ(info.m_strType, "Gob");
    EXPECT_EQ(info.m_strFolder, "3d/Skin/Team/Goblin/Gob");
    EXPECT_EQ(info.m_strModelFile, "3d/Skin/Team/Goblin/Gob/Gob.kfm");

    // A missing Mummy takes the Human Ogre; missing too, the Orc Lineman.
    host.m_files.insert("3d/Skin/BigGuy/Ogre/Ogre.kfm");
    KR::GetCharacterTypeInfoById(58, 0, info);
    EXPECT_EQ(info.m_iKind, 1);
    EXPECT_EQ(info.m_strRace, "Human");
    EXPECT_EQ(info.m_strType, "Ogre");
    EXPECT_EQ(info.m_strFolder, "3d/Skin/BigGuy/Ogre");
    host.m_files.erase("3d/Skin/BigGuy/Ogre/Ogre.kfm");
    KR::GetCharacterTypeInfoById(58, 0, info);
    EXPECT_EQ(info.m_iKind, 0);
    EXPECT_EQ(info.m_strModelFile, "3d/Skin/Team/Orc/Lineman/Lineman.kfm");

    // The Necromantic Werewolf (kind 0) takes the Human Ogre with kind 1.
    host.m_files.insert("3d/Skin/BigGuy/Ogre/Ogre.kfm");
    KR::GetCharacterTypeInfoById(90, 1, info);
    EXPECT_EQ(info.m_iKind, 1);
    // A pair without substitute goes straight to the Orc Lineman.
    KR::GetCharacterTypeInfoById(1, 0, info);
    EXPECT_EQ(info.m_strRace, "Orc");
    EXPECT_EQ(info.m_strType, "Lineman");
    // A row matching no type ends on the Orc Lineman too.
    KR::GetCharacterTypeInfo(TypeRow(9, "Team_Nobody_Here"), 0, info);
    EXPECT_EQ(info.m_strType, "Lineman");
    EXPECT_EQ(info.m_fReal, 0.0f);
    EXPECT_FALSE(info.m_bFlag);

    // The visitor's overrides show every visitor as the Chaos Minotaur.
    host.m_variables = {{"TeamVisitor3DRace", "Chaos"}, {"TeamVisitor3DType", "Minotaur"}};
    KR::GetCharacterTypeInfoById(4, 1, info);
    EXPECT_EQ(info.m_iKind, 1);
    EXPECT_EQ(info.m_strModelFile, "3d/Skin/BigGuy/Minotaur/Minotaur.kfm");
    KR::GetCharacterTypeInfoById(22, 0, info);
    EXPECT_EQ(info.m_strType, "Gob") << "local players unchanged";

    int kind = 5;
    std::string race = "x", type = "y";
    KR::GetModelSubstitute(0, "Human", "Lineman", &race, &type, &kind);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(race, "");
    EXPECT_EQ(type, "");
}

TEST(RaceModels, NamesAndFallbacks) {
    CFakeHost host;
    std::string name;
    EXPECT_TRUE(KR::GetRaceModelName(3, 0, name));
    EXPECT_EQ(name, "Verminar");
    host.m_variables["TeamVisitor3DRace"] = "Orc";
    name.clear();
    EXPECT_TRUE(KR::GetRaceModelName(3, 1, name));
    EXPECT_EQ(name, "Orc");
    name.clear();
    KR::GetRaceModelName(3, 0, name);
    EXPECT_EQ(name, "Verminar");

    // Unknown ids: the side's match team, then the championship (table names
    // only), then the main database.
    host.m_variables.clear();
    host.m_matchTeamRaces[1] = 12;
    name.clear();
    EXPECT_TRUE(KR::GetRaceModelName(0, 1, name));
    EXPECT_EQ(name, "Norse");
    host.m_championshipRaceRows[40] = KR::CRulesRow{Sdk::CAny(40), Sdk::CAny("Custom")};
    host.m_mainRaceRows[40] = KR::CRulesRow{Sdk::CAny(40), Sdk::CAny("Custom")};
    name.clear();
    EXPECT_TRUE(KR::GetRaceModelName(40, 0, name));
    EXPECT_EQ(name, "Custom") << "taken unchanged from the main database";
    host.m_championshipRaceRows[40] = KR::CRulesRow{Sdk::CAny(40), Sdk::CAny("Dwarf")};
    name.clear();
    KR::GetRaceModelName(40, 0, name);
    EXPECT_EQ(name, "Dwarf");

    // An empty override clears the name and lets the fallbacks run.
    host.m_variables["TeamLocal3DRace"] = "";
    name.clear();
    EXPECT_FALSE(KR::GetRaceModelName(1, 0, name)) << "no row for race 1";
    EXPECT_EQ(name, "");

    host.m_variables.clear();
    name.clear();
    EXPECT_TRUE(KR::GetRaceModelNameFromRow(KR::CRulesRow{Sdk::CAny(1), Sdk::CAny("x"), Sdk::CAny("23")}, 0, name));
    EXPECT_EQ(name, "Gorvath");
    EXPECT_FALSE(KR::GetRaceModelNameFromRow(KR::CRulesRow{Sdk::CAny(1)}, 0, name));
}

TEST(RaceModels, ModelPaths) {
    CFakeHost host;
    std::string folder, file, race = "keep", type = "keep";
    KR::BuildCharacterModelPaths(1, "Human", "Ogre", &folder, &file, nullptr, nullptr);
    EXPECT_EQ(folder, "3d/Skin/BigGuy/Ogre");
    EXPECT_EQ(file, "3d/Skin/BigGuy/Ogre/Ogre.kfm");
    KR::BuildCharacterModelPaths(0, "Human", "Ogre", &folder, nullptr, nullptr, nullptr);
    EXPECT_EQ(folder, "3d/Skin/Team/Human/Ogre");
    KR::BuildCharacterModelPaths(2, "Orc", "Varag", &folder, nullptr, nullptr, nullptr);
    EXPECT_EQ(folder, "3d/Skin/AllStar/Varag");
    KR::BuildCharacterModelPaths(7, "Orc", "Troll", &folder, nullptr, nullptr, nullptr);
    EXPECT_EQ(folder, "3d/Skin/Orc/Troll");
    KR::BuildCharacterModelPaths(1, "Orc", "Goblin", &folder, nullptr, &race, &type);
    EXPECT_EQ(folder, "3d/Skin/BigGuy/Goblin") << "only team positions are redirected";
    EXPECT_EQ(type, "Goblin");
    race = type = "keep";
    KR::BuildCharacterModelPaths(0, "Orc", "Goblin", nullptr, nullptr, &race, &type);
    EXPECT_EQ(race, "keep") << "nothing without path outputs";

    // The user folder first, the data folder when the user has none.
    CTestTempDir user, data;
    std::filesystem::create_directories(user.Path() / "3d/Skin/Team/Human/Lineman");
    Sdk::CFileSystem userFs, dataFs;
    userFs.SetBasePath(user.Str());
    dataFs.SetBasePath(data.Str());
    userFs.SetSubFolder("");
    dataFs.SetSubFolder("");
    host.m_pUserFs = &userFs;
    host.m_pDataFs = &dataFs;
    KR::BuildCharacterModelPaths(0, "Human", "Lineman", &folder, &file, nullptr, nullptr);
    EXPECT_EQ(folder, Sdk::CPathName::Normalize(user.Str() + "/3d/Skin/Team/Human/Lineman"));
    EXPECT_EQ(file, ModelFile(folder, "Lineman"));
    KR::BuildCharacterModelPaths(0, "Human", "Catcher", &folder, nullptr, nullptr, nullptr);
    EXPECT_EQ(folder, Sdk::CPathName::Normalize(data.Str() + "/3d/Skin/Team/Human/Catcher"));
}

TEST(RaceModels, SkinsAndVariantNodes) {
    CFakeHost host;
    const std::string folder = "3d/Skin/Team/Human/Lineman";
    auto skin = [&](int n) {
        return folder + "/Textures/Set_00/Lineman_0" + std::to_string(n) + "_D.dds";
    };
    host.m_files = {skin(2)};
    EXPECT_EQ(KR::CountSkinTextures(folder), 0) << "number 1 is missing";
    host.m_files = {skin(1), skin(2), skin(3), skin(5)};
    EXPECT_EQ(KR::CountSkinTextures(folder), 3);
    for (int n = 1; n <= 9; ++n) host.m_files.insert(skin(n));
    host.m_files.insert(folder + "/Textures/Set_00/Lineman_10_D.dds");
    EXPECT_EQ(KR::CountSkinTextures(folder), 9);

    host.m_nodes = {{"Lineman_01", 1}, {"Lineman_02", 2}, {"Lineman_04", 4}};
    const int model = 0;
    std::vector<const void*> nodes;
    EXPECT_EQ(KR::CountNumberedNodes(&model, "Lineman", &nodes), 2);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(*static_cast<const int*>(nodes[1]), 2);
    EXPECT_EQ(KR::CountNumberedNodes(nullptr, "Lineman", &nodes), 0);
    EXPECT_EQ(nodes.size(), 2u);
}

} // namespace

// In the built data folder every type of the table finds a model of its own:
// the lookup ends on the type's own KFM file with the type's own kind,
// never on a substitute or on the Orc Lineman.
TEST(CharacterTypes, EveryTypeHasItsOwnModelInTheDataFolder) {
    CFakeHost host;
    const std::filesystem::path data = KRUNBALL_DATA_DIR;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data / "3d" / "Skin"))
        if (entry.path().extension() == ".kfm")
            host.m_files.insert(entry.path().lexically_relative(data).generic_string());
    // Star names as the database gives them: the last part of the key.
    const std::vector<std::pair<int32_t, std::string>> stars = {
        {36, "VargothHornscar"}, {37, "AldricVane"},       {38, "ThrainAnvilbrow"},  {39, "SkrikNightwhisker"},
        {40, "CaelanDawnleaf"},  {41, "SkabbitSawtooth"},  {42, "TzakkaSwiftscale"}, {43, "GruzzakIronjaw"},
        {52, "VaelShadowthorn"}, {53, "SkarnokBlackhide"}, {59, "HollisGraveborn"},  {99, "MirellaSwift"},
        {100, "GrotnikSpinchain"}, {101, "AerinGoldwing"}, {102, "KreelBlackmaw"},   {103, "TobblyHearthbutton"},
        {104, "NefrakhSandborn"}, {105, "SetekhDustcrown"}, {106, "BjorrFrostmane"}, {133, "NobbitSparkfuse"},
        {134, "ZharakCinderhorn"}};
    ASSERT_TRUE(KR::RegisterStarPlayerNames(stars));
    int found = 0;
    for (int32_t id = 1; id <= KR::CHARACTER_TYPE_ID_MAX; ++id) {
        std::string race, type;
        if (!KR::GetCharacterTypeNames(id, race, type)) continue;
        ++found;
        SCOPED_TRACE(id);
        KR::SCharacterTypeInfo info;
        KR::GetCharacterTypeInfoById(id, id % 2, info);
        EXPECT_EQ(info.m_iKind, KR::GetCharacterTypeKind(id));
        if (id == 22) {
            EXPECT_EQ(info.m_strModelFile, "3d/Skin/Team/Goblin/Gob/Gob.kfm");  // the Orc team's Goblin
        } else {
            EXPECT_EQ(info.m_strType, type);
            EXPECT_EQ(info.m_strModelFile, ModelFile(info.m_strFolder, type));
        }
        EXPECT_TRUE(host.m_files.count(info.m_strModelFile)) << info.m_strModelFile;
    }
    EXPECT_EQ(found, KR::CHARACTER_TYPE_COUNT);
    KR::ClearStarPlayerNames();
}
