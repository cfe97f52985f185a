// The races of the built main database: every character type of the
// program's table has its "Player_Types" row (key, kind, race), every race
// a row, a predefined team within the rules' starting budget, and its skin
// folder, so that the menus offer it.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/Game/Match/CharacterTypes.h"
#include "game/Game/Match/RaceModels.h"
#include "game/Manager/ManagerRace.h"
#include "tests/game/Manager/ManagerTestSupport.h"

namespace {

constexpr int RACE_COUNT = 23;

// Rows of a query on the built main database, every column as text.
class BuiltMainDatabase {
public:
    BuiltMainDatabase() {
        if (sqlite3_open_v2(KRUNBALL_DATA_DIR "/DB/Main.db", &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "cannot open the built Main.db";
        }
    }
    ~BuiltMainDatabase() { sqlite3_close(m_db); }
    std::vector<std::vector<std::string>> Rows(const std::string& sql) const {
        std::vector<std::vector<std::string>> rows;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(m_db);
            return rows;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
                row.emplace_back(text ? text : "");
            }
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(statement);
        return rows;
    }
    long long Number(const std::string& sql) const {
        const auto rows = Rows(sql);
        return rows.empty() || rows[0].empty() ? -1 : std::atoll(rows[0][0].c_str());
    }

private:
    sqlite3* m_db = nullptr;
};

const char* KindWord(int kind) { return kind == 1 ? "BigGuy" : kind == 2 ? "AllStar" : "Team"; }

TEST(RaceContent, EveryCharacterTypeOfTheTableHasItsRow) {
    BuiltMainDatabase db;
    std::map<int, std::vector<std::string>> rows;
    for (auto& row : db.Rows("SELECT ID, DATA_CONSTANT, idRaces FROM Player_Types")) rows[std::atoi(row[0].c_str())] = row;
    int found = 0;
    for (int32_t id = 0; id <= KR::CHARACTER_TYPE_ID_MAX; ++id) {
        SCOPED_TRACE(id);
        const int32_t race = KR::GetCharacterTypeRace(id);
        if (race == 0) {
            EXPECT_EQ(rows.count(id), 0u) << "a row for an id outside the table";
            continue;
        }
        ++found;
        ASSERT_EQ(rows.count(id), 1u);
        const std::vector<std::string>& row = rows[id];
        EXPECT_EQ(std::atoi(row[2].c_str()), race);
        // The key gives the id back, and its kind word and race are the table's.
        const int kind = KR::GetCharacterTypeKind(id);
        const std::string prefix = std::string(KindWord(kind)) + "_" + KR::GetRaceTableName(race) + "_";
        EXPECT_EQ(row[1].rfind(prefix, 0), 0u) << row[1];
        std::string raceName, typeName;
        ASSERT_TRUE(KR::GetCharacterTypeNames(id, raceName, typeName));
        if (kind != 2) {
            EXPECT_EQ(row[1], prefix + typeName);
        } else {
            EXPECT_GT(row[1].size(), prefix.size());
        }
        // Female types belong to the races that have them.
        if (KR::IsFemaleCharacterType(id)) {
            EXPECT_TRUE(KR::RaceHasFemalePlayers(race, 0));
        }
        if (KR::RaceHasFemalePlayers(race, 1)) {
            EXPECT_TRUE(KR::IsFemaleCharacterType(id));
        }
    }
    EXPECT_EQ(found, KR::CHARACTER_TYPE_COUNT);
    EXPECT_EQ(rows.size(), static_cast<size_t>(KR::CHARACTER_TYPE_COUNT));
    // Star players carry their display name and may be hired by some race.
    EXPECT_EQ(db.Number("SELECT count(*) FROM Player_Types WHERE DATA_CONSTANT LIKE 'AllStar_%' AND strName <> '' "
                        "AND ID IN (SELECT idPlayer_Types FROM Races_StarPlayers)"),
              21);
}

TEST(RaceContent, EveryTypeHasItsTextsSkillCategoriesAndSaneFigures) {
    BuiltMainDatabase db;
    // A name in every language column.
    EXPECT_EQ(db.Number("SELECT count(*) FROM Player_Types LEFT JOIN Strings_Localized S "
                        "ON S.ID = Player_Types.idStrings_Localized WHERE S.ID IS NULL OR S.English = '' OR "
                        "S.French IS NULL OR S.Polish IS NULL OR S.German IS NULL"),
              0);
    EXPECT_EQ(db.Number("SELECT count(*) FROM Races LEFT JOIN Strings_Localized S ON S.ID = Races.idStrings_Localized "
                        "WHERE S.ID IS NULL OR S.English = ''"),
              0);
    // Something to learn on a normal or a double roll.
    EXPECT_EQ(db.Number("SELECT count(*) FROM Player_Types WHERE ID NOT IN (SELECT idPlayer_Types FROM "
                        "Player_Type_Skill_Categories_Normal UNION SELECT idPlayer_Types FROM "
                        "Player_Type_Skill_Categories_Double)"),
              0);
    // Characteristics on the internal scales (movement 2..9, strength 1..7,
    // agility 1..5, armour 5..10), a price and a limit.
    EXPECT_EQ(db.Number("SELECT count(*) FROM Player_Types WHERE Characteristics_fMovementAllowance NOT BETWEEN 16 AND 76 "
                        "OR Characteristics_fStrength NOT BETWEEN 30 AND 90 OR Characteristics_fAgility NOT BETWEEN 16 "
                        "AND 84 OR Characteristics_fArmourValue NOT BETWEEN 27 AND 92 OR iPrice <= 0 OR iMaxQuantity <= 0"),
              0);
    // Skill order runs 1, 2, ... per type.
    EXPECT_EQ(db.Number("SELECT count(*) FROM (SELECT idPlayer_Types, count(*) AS n, max(iOrder) AS m, "
                        "count(DISTINCT iOrder) AS d FROM Player_Type_Skills GROUP BY idPlayer_Types) WHERE n <> m OR n <> d"),
              0);
    // The types the rules single out carry the skills those rules look for.
    for (const auto& [type, skill] : std::vector<std::pair<int, int>>{
             {10, 54}, {31, 25}, {46, 76}, {107, 80}, {123, 86}, {124, 86}, {125, 86}, {126, 86}, {98, 84}, {95, 83}}) {
        EXPECT_EQ(db.Number("SELECT count(*) FROM Player_Type_Skills WHERE idPlayer_Types = " + std::to_string(type) +
                            " AND idSkill_Listing = " + std::to_string(skill)),
                  1)
            << type << " " << skill;
    }
}

TEST(RaceContent, EveryRaceHasARowAndAPredefinedTeamWithinTheRules) {
    BuiltMainDatabase db;
    const auto config = ::Test::LoadShippedManagerConfig();
    // The smallest team value a rule set allows: the first of the list.
    const std::string list = config->GetChildStringOrEmpty("Rule/ListMaxTeamValue");
    ASSERT_FALSE(list.empty());
    const long long budget = std::atoll(list.c_str() + list.find_first_of("0123456789"));
    ASSERT_GT(budget, 0);
    const auto teamValueDivisor = 1000;

    for (int race = 1; race <= RACE_COUNT; ++race) {
        SCOPED_TRACE(race);
        const auto raceRows = db.Rows("SELECT DATA_CONSTANT, iRerollPrice FROM Races WHERE ID = " + std::to_string(race));
        ASSERT_EQ(raceRows.size(), 1u);
        EXPECT_EQ(raceRows[0][0], KR::GetRaceTableName(race));
        const long long reroll = std::atoll(raceRows[0][1].c_str());
        const auto teams = db.Rows("SELECT ID, iValue, iRerolls, strLogo FROM Team_Listing WHERE idRaces = " +
                                   std::to_string(race));
        ASSERT_GE(teams.size(), 1u);
        for (const auto& team : teams) {
            const std::string id = team[0];
            EXPECT_FALSE(team[3].empty());
            const long long players = db.Number("SELECT count(*) FROM Player_Listing WHERE idTeam_Listing = " + id);
            EXPECT_GE(players, 11);
            EXPECT_LE(players, 14);
            // Players of the team's race, no type beyond its limit.
            EXPECT_EQ(db.Number("SELECT count(*) FROM Player_Listing WHERE idTeam_Listing = " + id +
                                " AND idRaces <> " + std::to_string(race)),
                      0);
            EXPECT_EQ(db.Number("SELECT count(*) FROM (SELECT P.idPlayer_Types, count(*) AS n, T.iMaxQuantity AS m, "
                                "T.idRaces AS r FROM Player_Listing P JOIN Player_Types T ON T.ID = P.idPlayer_Types "
                                "WHERE P.idTeam_Listing = " + id + " GROUP BY P.idPlayer_Types) WHERE n > m OR r <> " +
                                std::to_string(race)),
                      0);
            // Shirt numbers 1..n, once each.
            EXPECT_EQ(db.Number("SELECT count(DISTINCT iNumber) FROM Player_Listing WHERE idTeam_Listing = " + id +
                                " AND iNumber BETWEEN 1 AND " + std::to_string(players)),
                      players);
            // The stored value is the players' values and the re-rolls, within the budget.
            const long long value = std::atoll(team[1].c_str());
            const long long sum = db.Number("SELECT sum(iValue) FROM Player_Listing WHERE idTeam_Listing = " + id);
            EXPECT_EQ(value, sum + std::atoll(team[2].c_str()) * reroll / teamValueDivisor);
            EXPECT_LE(value * teamValueDivisor, budget);
        }
    }
}

class RaceContentManagers : public ::Test::ContentManagerTest {};

TEST_F(RaceContentManagers, EveryRaceIsOfferedWithItsSkin) {
    ASSERT_TRUE(Start());
    const KR::CManagerRace* races = m_manager->GetManagerRace();
    ASSERT_NE(races, nullptr);
    for (int race = 1; race <= RACE_COUNT; ++race)
        EXPECT_TRUE(races->HasTeamSkin(race, KR::GetRaceTableName(race))) << race;
    KR::CManagerRace::TRowList offered;
    ASSERT_TRUE(races->LoadRaces(Main(), &offered, true, true));
    EXPECT_EQ(offered.size(), static_cast<size_t>(RACE_COUNT));
}

} // namespace
