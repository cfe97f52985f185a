// The match rules data read from the built main content database.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Sdk/Common/Any.h"
#include "Sdk/Common/Log.h"
#include "tests/support/LogCapture.h"
#include "game/DB/Database.h"
#include "game/Game/Match/CharacterTypes.h"
#include "game/Game/Match/CharacteristicScales.h"
#include "game/Game/Match/RaceModels.h"
#include "game/Game/Match/RulesDatabase.h"
#include "game/Game/Match/Skills.h"
#include "tests/game/Game/Match/RulesFakes.h"
#include "tests/support/TempDir.h"

namespace {

const char kMainDb[] = KRUNBALL_DATA_DIR "/DB/Main.db";

std::string TextOf(const KR::CRulesRow& row, size_t position) {
    std::string text;
    if (position < row.size()) row[position].GetStringIfString(text);
    return text;
}

float FloatOf(const KR::CRulesRow& row, size_t position) {
    return position < row.size() ? row[position].GetFloat() : -1.0f;
}

class RulesDatabaseTest : public ::testing::Test {
protected:
    void TearDown() override {
        m_rules.Clear();
        m_database.Release();
    }
    bool Open(const std::string& path) { return m_database.Init(path, &m_log); }

    ::Test::CLogCapture m_capture{::Test::CLogCapture::kNotCurrent};
    Sdk::CLog& m_log = *m_capture.Log();
    KR::CDatabase m_database;
    KR::CMatchRulesDatabase m_rules;
};

TEST_F(RulesDatabaseTest, SkillsAndRacesLoadByIdWithTheirKeys) {
    ASSERT_TRUE(Open(kMainDb));
    ASSERT_TRUE(m_rules.Load(&m_database, &m_log));
    EXPECT_TRUE(m_rules.IsLoaded());

    for (int32_t id = 1; id <= KR::SKILL_ID_MAX; ++id) {
        const std::string key = KR::GetSkillKeyName(id);
        const KR::CRulesRow* row = m_rules.GetSkillRow(id);
        if (key.empty()) {
            EXPECT_EQ(row, nullptr) << id;
            continue;
        }
        ASSERT_NE(row, nullptr) << id;
        EXPECT_EQ(TextOf(*row, 1), key);
        EXPECT_EQ((*row)[0].GetInt32(), id);
    }
    // Bonuses on the stored scales: one point of each characteristic.
    EXPECT_NEAR(FloatOf(*m_rules.GetSkillRow(2), 5), 10.0f, 1e-3f);
    EXPECT_EQ(KR::GetSkillDisplayValue(3, FloatOf(*m_rules.GetSkillRow(3), 5)), 1);
    EXPECT_EQ(KR::GetSkillDisplayValue(4, FloatOf(*m_rules.GetSkillRow(4), 5)), 1);

    ASSERT_EQ(m_rules.GetRaceCount(), static_cast<size_t>(KR::RACE_COUNT));
    for (int32_t id = 1; id <= KR::RACE_COUNT; ++id) {
        KR::CRulesRow row;
        ASSERT_TRUE(m_rules.LoadRaceRow(id, row)) << id;
        EXPECT_EQ(TextOf(row, 1), KR::GetRaceTableName(id));
    }
    KR::CRulesRow none;
    EXPECT_FALSE(m_rules.LoadRaceRow(24, none));
}

TEST_F(RulesDatabaseTest, CharacterTypesHaveTheirExactKeysAndCharacteristics) {
    ASSERT_TRUE(Open(kMainDb));
    ASSERT_TRUE(m_rules.Load(&m_database, &m_log));

    struct SCase {
        int32_t id;
        const char* key;
        int32_t race;
        int kind;
        int ma, st, ag, av;
        std::vector<int32_t> skills;
    };
    const SCase cases[] = {
        {1, "Team_Human_Lineman", 1, 0, 6, 3, 3, 8, {}},
        {2, "Team_Human_Catcher", 1, 0, 8, 2, 3, 7, {6, 7}},
        {3, "Team_Human_Thrower", 1, 0, 6, 3, 3, 8, {61, 47}},
        {4, "Team_Human_Blitzer", 1, 0, 7, 3, 3, 8, {30}},
        {5, "BigGuy_Human_Ogre", 1, 1, 5, 5, 2, 9, {44, 31, 13, 63, 64}},
        {21, "Team_Orc_Lineman", 4, 0, 5, 3, 3, 9, {}},
        {22, "Team_Orc_Goblin", 4, 0, 6, 2, 3, 7, {7, 52, 59}},
        {23, "Team_Orc_Thrower", 4, 0, 5, 3, 3, 8, {61, 47}},
        {24, "Team_Orc_BlackBlocker", 4, 0, 4, 4, 2, 9, {}},
        {25, "Team_Orc_Blitzer", 4, 0, 6, 3, 3, 9, {30}},
        {26, "BigGuy_Orc_Troll", 4, 1, 4, 5, 1, 9, {44, 18, 13, 51, 19, 64}},
        {37, "AllStar_Human_AldricVane", 1, 2, 7, 4, 3, 8, {44, 30, 13}},
        {99, "AllStar_Human_MirellaSwift", 1, 2, 8, 3, 4, 7, {44, 6, 7, 8, 60}},
        {43, "AllStar_Orc_GruzzakIronjaw", 4, 2, 5, 5, 2, 9, {44, 30, 13, 17}},
        {53, "AllStar_Orc_SkarnokBlackhide", 4, 2, 6, 4, 3, 9, {44, 30, 36, 40}},
        {6, "Team_Dwarf_Blocker", 2, 0, 4, 3, 2, 9, {30, 57, 63}},
        {10, "Team_Dwarf_DeathRoller", 2, 0, 4, 7, 1, 10, {44, 22, 27, 40, 13, 46, 54, 17}},
        {89, "BigGuy_Necromantic_FleshGolem", 17, 1, 4, 4, 2, 9, {19, 17, 63}},
        {95, "Team_Ogre_Snotling", 19, 0, 5, 1, 3, 5, {7, 52, 56, 59, 83}},
        {38, "AllStar_Dwarf_ThrainAnvilbrow", 2, 2, 5, 4, 2, 9, {44, 30, 26, 36, 70, 63}},
    };
    const float* armour = KR::GetArmourTable(); // indexed by the two-dice total
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.key);
        const KR::SCharacterTypeRules* type = m_rules.GetCharacterType(c.id);
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->m_strKey, c.key);
        EXPECT_EQ(KR::GetCharacterTypeKey(c.id), c.key);
        EXPECT_EQ(KR::GetCharacterTypeIdFromKey(c.key), c.id);
        EXPECT_EQ(type->m_iRaceId, c.race);
        EXPECT_EQ(type->m_iKind, c.kind);
        EXPECT_NEAR(FloatOf(type->m_row, 7), 50.0f + (c.ma - 6) * 25.0f / 3.0f, 1e-3f);
        EXPECT_NEAR(FloatOf(type->m_row, 8), 20.0f + 10.0f * c.st, 1e-3f);
        EXPECT_EQ(KR::AgilityToPoints(FloatOf(type->m_row, 9)), c.ag);
        EXPECT_NEAR(FloatOf(type->m_row, 10), armour[c.av], 1e-2f);
        EXPECT_EQ(type->m_skillIds, c.skills);
    }
    EXPECT_EQ(m_rules.GetRaceCharacterTypes(1), (std::vector<int32_t>{1, 2, 3, 4, 5, 37, 99}));
    EXPECT_EQ(m_rules.GetRaceStarPlayers(4), (std::vector<int32_t>{43, 53, 41, 100}));
    EXPECT_EQ(m_rules.GetRaceStarPlayers(2), (std::vector<int32_t>{38}));
    EXPECT_EQ(m_rules.GetRaceStarPlayers(15), (std::vector<int32_t>{40, 101}));
    EXPECT_EQ(m_rules.GetCharacterType(35), nullptr);
}

TEST_F(RulesDatabaseTest, PositionRowsFeedTheSkillsManager) {
    ASSERT_TRUE(Open(kMainDb));
    ASSERT_TRUE(m_rules.Load(&m_database, &m_log));

    KRTest::CFakeCharacter goblin;
    std::vector<KR::CRulesRow> rows;
    ASSERT_TRUE(m_rules.GetTypeSkillRows(22, rows));
    ASSERT_EQ(rows.size(), 3u);
    KR::CSkillsManager skills;
    ASSERT_TRUE(skills.LoadFromRows(&goblin, rows, m_rules.GetCharacterType(22)->m_skillIds));
    EXPECT_TRUE(skills.HasSkill(7));
    EXPECT_TRUE(skills.HasSkill(KR::SKILL_ID_MAX)); // the second Dodge comes with Dodge
    EXPECT_TRUE(skills.HasSkill(59));
    EXPECT_FALSE(skills.HasSkill(30));
    EXPECT_FALSE(skills.GetSkill(52)->IsUnlisted());
    skills.Clear();

    EXPECT_FALSE(m_rules.GetTypeSkillRows(35, rows));
}

TEST_F(RulesDatabaseTest, AMissingOrWrongRowFailsWithItsId) {
    struct SCase {
        const char* statement;
        const char* logged;
    };
    const SCase cases[] = {
        {"DELETE FROM Skill_Listing WHERE ID = 30", "no row for skill 30"},
        {"UPDATE Skill_Listing SET DATA_CONSTANT = 'Blok' WHERE ID = 30", "row 30 has the key 'Blok'"},
        {"DELETE FROM Races WHERE ID = 7", "no row for race 7"},
        {"DELETE FROM Player_Types WHERE ID = 24", "no row for character type 24"},
        {"DELETE FROM Player_Types WHERE ID = 26", "no row for character type 26"},
        {"UPDATE Player_Types SET DATA_CONSTANT = 'Team_Orc_Blitzer' WHERE ID = 24", "Player_Types row 24"},
        {"UPDATE Player_Types SET DATA_CONSTANT = 'Team_Orc_Lineman2' WHERE ID = 21", "Player_Types row 21"},
        {"UPDATE Player_Types SET idRaces = 2 WHERE ID = 3", "Player_Types row 3"},
        {"UPDATE Player_Types SET DATA_CONSTANT = 'AllStar_Orc_Nobody' WHERE ID = 37", "Player_Types row 37"},
        {"UPDATE Races_StarPlayers SET idPlayer_Types = 35 WHERE ID = 4", "row 4 names star player 35"},
        {"INSERT INTO Player_Type_Skills VALUES (900, 1, 24, 1)", "row 900 names skill 24"},
        {"INSERT INTO Player_Type_Skills VALUES (901, 35, 30, 1)", "row 901 names character type 35"},
        {"INSERT INTO Races_StarPlayers VALUES (902, 4, 1)", "row 902 names star player 1"},
    };
    ::Test::CTempDir dir;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.statement);
        const std::string path = dir.File("Main.db");
        std::filesystem::copy_file(kMainDb, path, std::filesystem::copy_options::overwrite_existing);
        ASSERT_TRUE(Open(path));
        ASSERT_TRUE(m_database.ExecuteDML(c.statement));
        m_capture.Clear();

        EXPECT_FALSE(m_rules.Load(&m_database, &m_log));
        EXPECT_TRUE(m_capture.Has(c.logged)) << m_capture.All();
        EXPECT_FALSE(m_rules.IsLoaded());
        EXPECT_EQ(m_rules.GetSkillRow(7), nullptr);
        EXPECT_EQ(KR::GetCharacterTypeKey(99), ""); // star names of a failed load are taken back
        m_database.Release();
    }
}

TEST_F(RulesDatabaseTest, NoDatabaseNoLoad) {
    EXPECT_FALSE(m_rules.Load(nullptr, &m_log));
    EXPECT_FALSE(m_rules.Load(&m_database, &m_log)); // never opened
    EXPECT_TRUE(m_capture.Has("not loaded"));
}

} // namespace
