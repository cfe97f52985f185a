// What the match loading and the testers' commands ask of the managers:
// distinct team abbreviations, the "win" command's side and story flag, and
// emptying a database's copies of the match teams.

#include <string>

#include "game/App/GameVariables.h"
#include "game/DB/Database.h"
#include "game/DB/Schema.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Manager/ManagerMatch.h"
#include "game/Manager/ManagerTeam.h"
#include "tests/game/Manager/ManagerTestSupport.h"

namespace Test {
namespace {

using namespace KR;

TEST(TeamAbbreviationsTest, EqualAbbreviationsAreMadeDistinct) {
    struct SCase {
        const char *homeName, *homeAbbreviation, *awayName, *awayAbbreviation;
        bool result;
        const char *home, *away;
    };
    const SCase cases[] = {
        {"Ironvale Bears", "IRO", "Ironvale Boars", "IRO", true, "IRE", "IRO"},
        {"Ironvale Bears", "IRO", "Ironvale Bears", "iro", true, "IR1", "IR2"},
        {"Oxo", "OXO", "Oxonia", "OXO", true, "OXO", "OXN"},
        {"Orcs", "ORC", "Elves", "ELF", true, "ORC", "ELF"},
        {"Ironvale", "IRO", "Ironvale Bears", "IRO", true, "IRE", "IRE"},
        // Cleaned names: "I.r-o(n) vale" is "Ironvale" twice.
        {"I.r-o(n) vale", "IRO", "Ironvale", "IRO", true, "IR1", "IR2"},
        // Longest word first: "Bears of Ironvale" joins as IronvaleBearsof.
        {"Bears of Ironvale", "IRO", "Ironvale Boars", "IRO", true, "IRE", "IRO"},
        {"", "IRO", "Ironvale", "IRO", false, "IRO", "IRO"},
        {"Ironvale", "", "Ironvale", "IRO", false, "", "IRO"},
        {"[.]", "XX", "Other", "XX", false, "XX", "XX"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.homeName) + " / " + c.awayName);
        std::string home = c.homeAbbreviation, away = c.awayAbbreviation;
        EXPECT_EQ(CManagerTeam::MakeAbbreviationsDistinct(c.homeName, home, c.awayName, away), c.result);
        EXPECT_EQ(home, c.home);
        EXPECT_EQ(away, c.away);
    }
    CActorTeam homeTeam, awayTeam;
    homeTeam.SetTeamName("Oxo");
    awayTeam.SetTeamName("Oxonia");
    homeTeam.SetAbbreviation("OXO");
    awayTeam.SetAbbreviation("oxo");
    ASSERT_TRUE(CManagerTeam::MakeAbbreviationsDistinct(&homeTeam, &awayTeam));
    EXPECT_EQ(awayTeam.GetAbbreviation(), "OXN");
    EXPECT_FALSE(CManagerTeam::MakeAbbreviationsDistinct(&homeTeam, nullptr));
}

class CStoryLink : public CManagerGameLink {
public:
    bool HasMatchActor() const override { return true; }
    bool IsStoryPlaying() const override { return m_bStory; }
    void SetConcedingSide(int side) override { m_iConceding = side; }
    bool m_bStory = false;
    int m_iConceding = -99;
};

TEST(MatchWinCommandTest, TheOtherSideConcedesAndAStoryCountsItWon) {
    CGameVariables variables;
    CStoryLink game;
    CManagerServices services;
    services.m_pGame = &game;
    CManagerMatch match;
    match.SetServices(&services);
    match.CreateTeams();
    // Both sides computer-controlled: nothing happens.
    match.SetControllerKind(0, 1);
    match.SetControllerKind(1, 1);
    match.ForceLocalSideWin();
    EXPECT_EQ(game.m_iConceding, -99);
    // The away side is the player's: home concedes; outside a story no flag.
    match.SetControllerKind(1, 0);
    match.ForceLocalSideWin();
    EXPECT_EQ(game.m_iConceding, 0);
    EXPECT_FALSE(CGameVariables::Exists("StoryWon"));
    game.m_bStory = true;
    match.ForceLocalSideWin();
    EXPECT_EQ(CGameVariables::GetInt("StoryWon", 0), 1);
}

TEST(MatchPlayerIdsTest, FreshIdentifiersPerMatch) {
    CManagerMatch match;
    match.ResetTeams();
    EXPECT_EQ(match.NewPlayerId(), 1);
    EXPECT_EQ(match.NewPlayerId(), 2);
    EXPECT_EQ(match.NewPlayerId(), 3);
    match.ResetTeams();
    EXPECT_EQ(match.NewPlayerId(), 1);
}

TEST_F(ContentManagerTest, ClearMatchTeamsEmptiesTheCopiesThatExist) {
    ASSERT_TRUE(Start()) << Dump();
    const CManagerMatch& match = *m_manager->GetManagerMatch();
    CDatabase database;
    ASSERT_TRUE(database.OpenMemory());
    ASSERT_TRUE(RunScript(database, "CREATE TABLE Home_Player_Listing (ID INTEGER PRIMARY KEY, x);"
                                    "CREATE TABLE Away_Team_Listing (ID INTEGER PRIMARY KEY, x);"
                                    "CREATE TABLE Player_Listing (ID INTEGER PRIMARY KEY, x);"
                                    "INSERT INTO Home_Player_Listing (x) VALUES (1), (2);"
                                    "INSERT INTO Away_Team_Listing (x) VALUES (1);"
                                    "INSERT INTO Player_Listing (x) VALUES (1);"));
    // A refused delete leaves every table as it was.
    ASSERT_TRUE(RunScript(database, "CREATE TRIGGER Keep BEFORE DELETE ON Away_Team_Listing BEGIN SELECT "
                                    "RAISE(ABORT, 'refused'); END;"));
    EXPECT_FALSE(match.ClearMatchTeams(&database));
    EXPECT_EQ(Count("Delete from Away_Team_Listing failed"), 1) << Dump();
    EXPECT_EQ(Rows(database, "Home_Player_Listing"), 2);
    ASSERT_TRUE(RunScript(database, "DROP TRIGGER Keep;"));
    ASSERT_TRUE(match.ClearMatchTeams(&database));
    EXPECT_EQ(Rows(database, "Home_Player_Listing"), 0);
    EXPECT_EQ(Rows(database, "Away_Team_Listing"), 0);
    EXPECT_EQ(Rows(database, "Player_Listing"), 1);
    CDatabase closed;
    EXPECT_FALSE(match.ClearMatchTeams(&closed));
}

} // namespace
} // namespace Test

namespace Test {
namespace {

TEST(MatchSchemaConstantsTest, TablesAndColumnsOfTheMatchManager) {
    using namespace KR;
    EXPECT_EQ(DBTable_AI_Formations(), "AI_Formations");
    EXPECT_EQ(DBTable_Stadiums(), "Stadiums");
    EXPECT_EQ(DBTable_Inducement_Types(), "Inducement_Types");
    EXPECT_EQ(DBTable_Training_Intensity_Types(), "Training_Intensity_Types");
    EXPECT_EQ(DBTable_Training_Load_Types(), "Training_Load_Types");
    EXPECT_EQ(DBTable_Inducements_Listing(), "Inducements_Listing");
    EXPECT_EQ(DBTable_Equipment_Visuals(), "Equipment_Visuals");
    // Each descriptor is the column at its position in the tables that use it.
    const std::pair<const char*, CDBColumn> uses[] = {
        {"Training_Intensity_Types", DBColumn_Modifier_fProgressSpeed_2()},
        {"Training_Load_Types", DBColumn_Modifier_fDuration_3()},
        {"Inducements_Listing", DBColumn_idInducements_1()},
        {"Inducements_Listing", DBColumn_iNb_2()},
        {"Inducements_Listing", DBColumn_idPlayer_Listing_3()},
        {"Inducements_Listing", DBColumn_bSuccessful_4()},
        {"Equipment_Visuals", DBColumn_iSet_1()},
    };
    for (const auto& [table, column] : uses) {
        SCOPED_TRACE(column.GetName());
        const SDBTableSchema* schema = FindDBTableSchema(table);
        ASSERT_NE(schema, nullptr);
        EXPECT_EQ(schema->FindColumn(column.GetName()), column.GetIndex());
    }
}

} // namespace
} // namespace Test
