// The database build refuses rows that name a missing row, with the table and
// the ID of the offending row, and writes no database.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class DbBuildReferences : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("dbbuild_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string Write(const std::string& name, const std::string& text) const {
        const std::string path = (m_dir / name).string();
        std::ofstream(path) << text;
        return path;
    }
    // Runs dbbuild on the built schema and the rows; the exit code, stderr in `errors`.
    int Build(const std::string& rows, std::string& errors) const {
        const std::string output = (m_dir / "Out.db").string(), log = (m_dir / "log.txt").string();
        const std::string command = std::string("\"") + KRUNBALL_DBBUILD + "\" \"" + output + "\" \"" +
                                    KRUNBALL_SOURCE_DIR "/content/db/schema.sql\" \"" + Write("rows.sql", rows) +
                                    "\" >/dev/null 2>\"" + log + "\"";
        const int status = std::system(command.c_str());
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        errors = text.str();
        return status;
    }
    bool OutputExists() const { return std::filesystem::exists(m_dir / "Out.db"); }

    std::filesystem::path m_dir;
};

const char* const kRaceAndType =
    "INSERT INTO Races (ID, DATA_CONSTANT) VALUES (1, 'Human');\n"
    "INSERT INTO Player_BaseTypes (ID, DATA_CONSTANT) VALUES (1, 'Lineman');\n"
    "INSERT INTO Skill_Categories (ID, DATA_CONSTANT) VALUES (1, 'General');\n"
    "INSERT INTO Skill_Listing (ID, DATA_CONSTANT, idSkill_Categories) VALUES (30, 'Block', 1);\n"
    "INSERT INTO Player_Types (ID, DATA_CONSTANT, idRaces, idPlayer_BaseTypes, idPlayer_Name_Types) "
    "VALUES (1, 'Team_Human_Lineman', 1, 1, 0);\n";

TEST_F(DbBuildReferences, ConsistentRowsBuild) {
    std::string errors;
    EXPECT_EQ(Build(std::string(kRaceAndType) +
                        "INSERT INTO Player_Type_Skills (ID, idPlayer_Types, idSkill_Listing, iOrder) VALUES (7, 1, 30, 1);\n",
                    errors),
              0)
        << errors;
    EXPECT_TRUE(OutputExists());
}

TEST_F(DbBuildReferences, MissingSkillTypeOrRaceFailsWithTheRowsId) {
    const struct {
        const char* rows;
        const char* message;
    } cases[] = {
        {"INSERT INTO Player_Type_Skills (ID, idPlayer_Types, idSkill_Listing, iOrder) VALUES (41, 1, 24, 1);\n",
         "Player_Type_Skills row 41: idSkill_Listing 24 names no Skill_Listing row"},
        {"INSERT INTO Player_Type_Skills (ID, idPlayer_Types, idSkill_Listing, iOrder) VALUES (42, 77, 30, 1);\n",
         "Player_Type_Skills row 42: idPlayer_Types 77 names no Player_Types row"},
        {"INSERT INTO Player_Types (ID, DATA_CONSTANT, idRaces, idPlayer_BaseTypes) VALUES (6, 'Team_Dwarf_Blocker', 2, 1);\n",
         "Player_Types row 6: idRaces 2 names no Races row"},
        {"INSERT INTO Races_StarPlayers (ID, idRaces, idPlayer_Types) VALUES (43, 1, 37);\n",
         "Races_StarPlayers row 43: idPlayer_Types 37 names no Player_Types row"},
        {"INSERT INTO Player_Type_Skill_Categories_Double (ID, idPlayer_Types, idSkill_Categories, iOrder) "
         "VALUES (44, 1, 9, 1);\n",
         "Player_Type_Skill_Categories_Double row 44: idSkill_Categories 9 names no Skill_Categories row"},
        {"INSERT INTO Team_Listing (ID, strName, idRaces) VALUES (45, 'Nobody', NULL);\n",
         "Team_Listing row 45: idRaces NULL names no Races row"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        std::string errors;
        EXPECT_NE(Build(std::string(kRaceAndType) + c.rows, errors), 0);
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
        EXPECT_FALSE(OutputExists());
    }
}

} // namespace
