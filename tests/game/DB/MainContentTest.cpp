// The main content database as the build writes it (Data/DB/Main.db, made by
// dbbuild from content/db): the whole schema, the rows that start-up and the
// managers rely on, and a text row for every text id and label the code names.

#include <filesystem>
#include <map>
#include <set>

#include "game/DB/Schema.h"
#include "game/Localize/Localize.h"
#include "game/Localize/LocalizeTexts.h"
#include "game/Manager/ManagerContent.h"
#include "tests/game/DB/GameDBTestSupport.h"

namespace Test {
namespace {

using namespace KR;

class MainContentTest : public GameDBTest {
protected:
    void SetUp() override {
        const std::string path = KRUNBALL_DATA_DIR "/DB/Main.db";
        ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing: build the target content_data first";
        ASSERT_TRUE(m_db.Open(path, nullptr, Sdk::CDatabase::OPEN_READ_ONLY)) << Dump();
    }
    void TearDown() override { m_db.Close(); }

    // Column 0 and 1 of every row of a query.
    std::map<int, std::string> Pairs(const std::string& sql) {
        std::map<int, std::string> pairs;
        Sdk::CDatabaseQuery query(&m_db, sql);
        while (query.Step()) {
            int32_t id = 0;
            query.GetColumnInt(0, id);
            pairs[id] = query.GetColumnText(1);
        }
        return pairs;
    }

    Sdk::CDatabase m_db;
};

TEST_F(MainContentTest, EveryTableWithItsColumnsInOrder) {
    EXPECT_EQ(Tables(m_db).size(), GetDBSchema().size());
    for (const SDBTableSchema* table : GetDBSchema()) {
        SCOPED_TRACE(table->m_szName);
        Sdk::CDatabaseQuery info(&m_db, std::string("PRAGMA table_info(") + table->m_szName + ")");
        int position = 0;
        while (info.Step()) {
            ASSERT_LT(position, table->m_iColumnCount);
            EXPECT_EQ(info.GetColumnText(1), table->m_pColumns[position].m_szName);
            EXPECT_EQ(info.GetColumnText(2), table->m_pColumns[position].m_szType);
            ++position;
        }
        EXPECT_EQ(position, table->m_iColumnCount);
    }
    // Saves copy this table whole: the main database must not hold a save.
    EXPECT_EQ(Rows(m_db, "SavedGameInfo"), 0);
    // Texts are looked up by label one statement at a time.
    for (const char* table : {"Strings_Localized", "Strings_Formatted"})
        EXPECT_EQ(Scalar(m_db, std::string("SELECT count(*) FROM pragma_index_info((SELECT name FROM sqlite_master "
                                           "WHERE type = 'index' AND tbl_name = '") +
                                   table + "')) WHERE name = 'Label'"),
                  "1")
            << table;
}

TEST_F(MainContentTest, FixedTextsAndLanguageLabelsInEveryLanguage) {
    const std::vector<std::string>& languages = GetDBLanguageColumns();
    auto check = [&](const std::string& table, const std::string& condition) {
        SCOPED_TRACE(table + " " + condition);
        Sdk::CDatabaseQuery query(&m_db, "SELECT * FROM " + table + " WHERE " + condition);
        ASSERT_TRUE(query.Step());
        for (int column = 2; column <= 10; ++column) {
            EXPECT_FALSE(query.GetStatement()->IsColumnNull(column)) << languages[static_cast<size_t>(column - 2)];
        }
        EXPECT_FALSE(query.Step()) << "more than one row";
    };
    for (uint32_t id : GetFixedTextIds()) check("Strings_Localized", "ID = " + std::to_string(id));
    for (uint32_t id : GetFixedFormatIds()) check("Strings_Formatted", "ID = " + std::to_string(id));
    for (const std::string& label : GetLanguageLabels())
        check("Strings_Localized", "Label = " + Sdk::CDatabase::QuoteText(label));

    // The format texts carry the placeholders the formats fill.
    const std::map<uint32_t, std::vector<std::string>> placeholders = {
        {kFormatId_Number, {"$PRICE"}},
        {kFormatId_Date, {"$YEAR", "$MONTH", "$DAY"}},
        {kFormatId_DateTime, {"$YEAR", "$MONTH", "$DAY", "$HOUR", "$MIN", "$SEC"}},
        {kFormatId_Duration, {"$MINUTES", "$SECONDS"}},
        {kFormatId_DurationAlt, {"$MINUTES", "$SECONDS"}},
        {kFormatId_TimeOfDay, {"$MINUTES"}},
    };
    for (const std::string& language : languages) {
        const auto texts = Pairs("SELECT ID, " + language + " FROM Strings_Formatted");
        for (const auto& [id, names] : placeholders)
            for (const std::string& name : names)
                EXPECT_NE(texts.at(static_cast<int>(id)).find(name), std::string::npos) << language << " " << id;
    }
}

// Every text id that a content row refers to has its text; labels are unique.
TEST_F(MainContentTest, TextReferencesResolve) {
    const struct {
        const char* m_szTable;
        const char* m_szColumn;
        const char* m_szTexts;
    } references[] = {
        {"Races", "idStrings_Localized", "Strings_Localized"},
        {"Races", "idStrings_Localized_Info", "Strings_Localized"},
        {"Skill_Listing", "idStrings_Localized", "Strings_Localized"},
        {"Skill_Listing", "idStrings_Formatted_Info", "Strings_Formatted"},
        {"Skill_Categories", "idStrings_Localized", "Strings_Localized"},
        {"Player_Levels", "idStrings_Localized", "Strings_Localized"},
        {"Player_Casualty_Types", "idStrings_Localized", "Strings_Localized"},
        {"Player_Casualty_Types", "idStrings_Localized_Effect", "Strings_Localized"},
        {"Player_Injury_Types", "idStrings_Localized", "Strings_Localized"},
        {"Player_Injury_Types", "idStrings_Localized_Effect", "Strings_Localized"},
        {"Difficulty_Levels", "idStrings_Localized", "Strings_Localized"},
        {"Rule_Types", "idStrings_Localized", "Strings_Localized"},
        {"Rule_Listing", "idStringsLocalized", "Strings_Localized"},
        {"Rule_Listing", "idStringsLocalizedInfo", "Strings_Localized"},
    };
    for (const auto& reference : references) {
        SCOPED_TRACE(std::string(reference.m_szTable) + "." + reference.m_szColumn);
        const std::string sql = std::string("SELECT count(*) FROM ") + reference.m_szTable + " WHERE " +
                                reference.m_szColumn + " NOT IN (SELECT ID FROM " + reference.m_szTexts + ")";
        EXPECT_EQ(Scalar(m_db, sql), "0");
        EXPECT_NE(Rows(m_db, reference.m_szTable), 0);
    }
    for (const char* table : {"Strings_Localized", "Strings_Formatted"}) {
        EXPECT_EQ(Scalar(m_db, std::string("SELECT count(*) - count(DISTINCT Label) FROM ") + table), "0") << table;
        EXPECT_EQ(Scalar(m_db, std::string("SELECT count(*) FROM ") + table + " WHERE Label IS NULL OR Label = ''"),
                  "0")
            << table;
    }
}

// The text service reads the built database: a language, an amount, a time.
TEST_F(MainContentTest, TextServiceReadsTheBuiltDatabase) {
    CLocalizelanguages languages;
    CLocalize localize;
    ASSERT_TRUE(localize.Init(&languages, "German", &m_db, &m_log, nullptr, false));
    std::string out;
    EXPECT_TRUE(localize.GetTextByLabel("LANGUAGE_GERMAN", out));
    EXPECT_EQ(out, "Deutsch");
    EXPECT_TRUE(localize.FormatNumber(1234567.0, out));
    EXPECT_EQ(out, "1.234.567 GM");
    EXPECT_TRUE(localize.SetLanguage("English"));
    EXPECT_TRUE(localize.FormatTime(13, 7, out));
    EXPECT_EQ(out, "01:07 PM");
    localize.Release();
}

TEST_F(MainContentTest, RacesMatchTheBuiltInKeys) {
    const auto keys = Pairs("SELECT ID, DATA_CONSTANT FROM Races");
    ASSERT_EQ(keys.size(), 23u);
    CManagerContent content;
    content.Init(std::string(), nullptr);
    std::vector<CContentEntry> entries;
    content.GetContentList(entries);
    for (const CContentEntry& entry : entries) EXPECT_EQ(keys.at(std::stoi(entry.m_strIdentifier)), entry.m_strKey);
    EXPECT_EQ(keys.at(3), "Verminar");
    EXPECT_EQ(keys.at(23), "Gorvath");
    EXPECT_EQ(Scalar(m_db, "SELECT count(*) FROM Races WHERE iRerollPrice <= 0"), "0");
}

TEST_F(MainContentTest, SkillsByIdAndKey) {
    const auto keys = Pairs("SELECT ID, DATA_CONSTANT FROM Skill_Listing");
    EXPECT_EQ(keys.size(), 79u);
    const std::map<int, std::string> samples = {{1, "StripBall"},     {7, "Dodge"},      {25, "Chainsaw"},
                                                {44, "Loner"},        {59, "Stunty"},    {82, "MorbraxsRot"},
                                                {84, "RezavLust"},    {86, "Animosity"}};
    for (const auto& [id, key] : samples) EXPECT_EQ(keys.at(id), key);
    for (int unused : {24, 42, 43, 62, 65, 66, 73, 87}) EXPECT_EQ(keys.count(unused), 0u) << unused;
    // The characteristic increases carry one display point each.
    EXPECT_EQ(Scalar(m_db, "SELECT fBonus FROM Skill_Listing WHERE ID = 2"), "10.0");
    EXPECT_EQ(Scalar(m_db, "SELECT count(*) FROM Skill_Listing WHERE idSkill_Categories NOT IN "
                           "(SELECT ID FROM Skill_Categories)"),
              "0");
}

TEST_F(MainContentTest, PlayerAndRuleTables) {
    // Levels 1 .. 7 with growing experience ceilings.
    const auto levels = Pairs("SELECT iLevel, iMaxExperience FROM Player_Levels ORDER BY iLevel");
    ASSERT_EQ(levels.size(), 7u);
    int previous = -1;
    for (const auto& [level, experience] : levels) {
        EXPECT_GT(std::stoi(experience), previous) << level;
        previous = std::stoi(experience);
    }

    // Casualties: cumulative probabilities rising to 100, the last row is death.
    const auto casualties = Pairs("SELECT ID, iProbability FROM Player_Casualty_Types ORDER BY ID");
    ASSERT_GE(casualties.size(), 2u);
    previous = 0;
    for (const auto& [id, probability] : casualties) {
        EXPECT_GT(std::stoi(probability), previous) << id;
        previous = std::stoi(probability);
    }
    EXPECT_EQ(previous, 100);
    EXPECT_EQ(Scalar(m_db, "SELECT DATA_CONSTANT FROM Player_Casualty_Types ORDER BY ID DESC LIMIT 1"), "Dead");
    EXPECT_EQ(Scalar(m_db, "SELECT count(*) FROM Player_Casualty_Types WHERE idCaracs NOT BETWEEN 0 AND 4"), "0");

    // Injuries: at least three rows; the knock-out limit below the casualty limit.
    const auto injuries = Pairs("SELECT ID, iProbability FROM Player_Injury_Types ORDER BY ID");
    ASSERT_GE(injuries.size(), 3u);
    EXPECT_LT(std::stoi(injuries.at(2)), std::stoi(injuries.at(3)));

    EXPECT_EQ(Pairs("SELECT ID, DATA_CONSTANT FROM Difficulty_Levels"),
              (std::map<int, std::string>{{1, "Easy"}, {2, "Medium"}, {3, "Hard"}}));
    EXPECT_EQ(Pairs("SELECT ID, DATA_CONSTANT FROM Rule_Types"),
              (std::map<int, std::string>{
                  {1, "Rule_Championship"}, {2, "Rule_Cup"}, {3, "Rule_GrandChelem"}, {4, "Rule_Playoff"}}));
    EXPECT_EQ(Scalar(m_db, "SELECT idRule_Types FROM Rule_Listing WHERE ID = 1"), "1");
}

} // namespace
} // namespace Test
