// The championship manager's core: reset and saved-game row, days of a phase,
// season upkeep (purge, generation list), the match-day lookups, the queries
// of the menus, the team staff table and the experience command.

#include <string>
#include <vector>

#include "Sdk/Script/ScriptLua.h"
#include "game/DB/Query.h"
#include "game/DB/Schema.h"
#include "game/Manager/ManagerCharacter.h"
#include "game/Manager/ManagerRace.h"
#include "game/Manager/ManagerTeam.h"
#include "tests/game/Manager/ChampionshipTestSupport.h"

namespace Test {
namespace {

using namespace KR;

class ChampionshipCoreTest : public ChampionshipFixture {
protected:
    // A calendar row: away, home, season, day, group, rule type, away leg, played.
    void AddMatch(int32_t away, int32_t home, int32_t day, int32_t group = 1, int32_t ruleType = 1,
                  int32_t awayLeg = 0, int32_t played = 0, int32_t season = 1) {
        ASSERT_TRUE(RunScript(*m_db, "INSERT INTO Calendar (idTeam_Listing_Away, idTeam_Listing_Home, "
                                     "Championship_iSeason, Championship_iDay, Championship_iGroup, "
                                     "Championship_idRule_Types, Playoff_bAwayGame, bPlayed) VALUES (" +
                                         std::to_string(away) + ", " + std::to_string(home) + ", " +
                                         std::to_string(season) + ", " + std::to_string(day) + ", " +
                                         std::to_string(group) + ", " + std::to_string(ruleType) + ", " +
                                         std::to_string(awayLeg) + ", " + std::to_string(played) + ");"));
    }
    void SetPlayed(int32_t team, int32_t matches) {
        ASSERT_TRUE(RunScript(*m_db, "DELETE FROM Statistics_Teams WHERE idTeam_Listing = " + std::to_string(team) +
                                         "; INSERT INTO Statistics_Teams (idTeam_Listing, iMatchPlayed) VALUES (" +
                                         std::to_string(team) + ", " + std::to_string(matches) + ");"));
    }
};

TEST_F(ChampionshipCoreTest, DaysOfAPhaseFollowTheRulesOfItsKind) {
    CDBRow rules(DBColumnCount_Rule_Listing);
    rules.SetInt(DBColumn_Championship_iNbMatchsPerGroup_9(), 7);
    rules.SetInt(DBColumn_Cup_iNbMatchsPerGroup_11(), 3);
    const struct {
        int32_t level, kind;
        uint8_t days;
    } cases[] = {{8, 4, 4}, {6, 4, 3}, {1, 4, 1}, {0, 4, 1}, {8, 1, 7}, {8, 2, 3}, {8, 3, 0}};
    for (const auto& c : cases) {
        rules.SetInt(DBColumn_Playoff_iStartingLevel_12(), c.level);
        EXPECT_EQ(CManagerChampionship::GetNbDaysOfPhase(rules, c.kind), c.days) << c.level << " " << c.kind;
    }
    SetRules("Championship_iNbMatchsPerGroup = 5");
    EXPECT_EQ(Champ().GetNbDaysOfCurrentPhase(), 5);
}

TEST_F(ChampionshipCoreTest, ResetKeepsOrReleasesTheDatabase) {
    SetSaved("Match_idDifficultyLevels = 3");
    EXPECT_EQ(Champ().GetDifficultyLevel(), 3);
    Champ().ResetState(false);
    EXPECT_TRUE(Champ().IsLoaded());

    CDatabase* campaign = m_set.GetUser(CDatabaseSet::USER_CAMPAIGN);
    Champ().SetDatabase(campaign);
    Champ().ResetState(false);
    EXPECT_EQ(Champ().GetDatabase(), campaign);

    Champ().SetDatabase(m_db);
    Champ().ResetState(true);
    EXPECT_EQ(Champ().GetDatabase(), m_db);
    EXPECT_FALSE(Champ().IsLoaded());
    EXPECT_EQ(Champ().GetCurrentRuleType(), -1);
    EXPECT_EQ(Champ().GetDifficultyLevel(), 2);
    EXPECT_NE(Dump().find("Championship not loaded"), std::string::npos);
    EXPECT_EQ(Champ().GetTeamStaffTable(), nullptr);
}

TEST_F(ChampionshipCoreTest, SavedGameInfoTakesTheTeamAndTheStaffOnlyWhenBuilt) {
    ASSERT_TRUE(RunScript(*m_db, "UPDATE Team_Listing SET iCash = 12000, iPopularity = 2, iRerolls = 3 WHERE ID = 1;"));
    // A stale table leaves the staff columns alone.
    ASSERT_TRUE(Champ().UpdateSavedGameInfo()) << Dump();
    EXPECT_EQ(Scalar(*m_db, "SELECT Championship_iTeamCash || '/' || Championship_iTeamPopularity || '/' || "
                            "Championship_strTeamName FROM SavedGameInfo"),
              "12000/2/Greymoor Wardens");
    EXPECT_EQ(Count("SELECT iRerolls FROM Team_Listing WHERE ID = 1"), 3);

    SetPlayed(1, 0);
    CTeamStaffTable* staff = Champ().GetTeamStaffTable();
    ASSERT_NE(staff, nullptr);
    staff->Increment(12);
    staff->Increment(3);
    ASSERT_TRUE(Champ().UpdateSavedGameInfo()) << Dump();
    EXPECT_EQ(Scalar(*m_db, "SELECT iRerolls || '/' || iCheerleaders FROM Team_Listing WHERE ID = 1"), "4/1");
}

TEST_F(ChampionshipCoreTest, StaffTableOfAFreshTeamAndAfterItsFirstMatch) {
    ASSERT_TRUE(RunScript(*m_db, "UPDATE Team_Listing SET iPopularity = 2, iCheerleaders = 1, bApothecary = 1, "
                                 "iRerolls = 3, iAssistantCoaches = 2 WHERE ID = 1;"));
    SetRules("Max_iRerolls = 8, Max_iCheerleaders = 10, Max_iPopularity = 6");
    SetPlayed(1, 0);
    CTeamStaffTable* staff = Champ().GetTeamStaffTable();
    ASSERT_NE(staff, nullptr);
    for (int32_t kind : {2, 3, 11, 12, 13}) EXPECT_EQ(staff->GetOwned(kind), 0) << kind;
    EXPECT_EQ(staff->GetValue(12), 3);
    EXPECT_EQ(staff->GetMaximum(2), 9);
    EXPECT_EQ(staff->GetMaximum(11), 1);
    EXPECT_EQ(staff->GetMaximum(13), 18);
    EXPECT_EQ(staff->GetMaximum(12), 8);
    EXPECT_EQ(staff->GetKeptValue(3), 0);
    EXPECT_EQ(staff->GetValue(99), 0);

    // Keep, two steps up, revert; the bounds hold.
    staff->KeepValue(12);
    staff->Increment(12);
    staff->Increment(12);
    EXPECT_EQ(staff->GetValue(12), 5);
    staff->RevertValue(12);
    EXPECT_EQ(staff->GetValue(12), 3);
    EXPECT_EQ(staff->GetKeptValue(12), 3);
    staff->Increment(11);
    staff->Increment(11);
    EXPECT_EQ(staff->GetValue(11), 1);
    for (int i = 0; i < 5; ++i) staff->Decrement(13);
    EXPECT_EQ(staff->GetValue(13), 0);
    // Asked again without an end of day: the edits stay.
    EXPECT_EQ(Champ().GetTeamStaffTable()->GetValue(13), 0);

    // After a reset and the first match: owned values are the team's, the
    // popularity cap the rules', the kept value untouched.
    SetPlayed(1, 1);
    Champ().ResetState(false);
    staff = Champ().GetTeamStaffTable();
    ASSERT_NE(staff, nullptr);
    EXPECT_EQ(staff->GetOwned(12), 3);
    EXPECT_EQ(staff->GetOwned(13), 2);
    EXPECT_EQ(staff->GetValue(13), 2);
    EXPECT_EQ(staff->GetMaximum(2), 6);
    EXPECT_EQ(staff->GetKeptValue(12), 3);
}

TEST_F(ChampionshipCoreTest, RerollPriceAndPopularityCapDoubleAfterTheFirstMatch) {
    CDBRow team(DBColumnCount_Team_Listing);
    ASSERT_TRUE(Champ().LoadCurrentChampionship(&team));
    SetPlayed(1, 0);
    const int32_t price = Champ().GetTeamRerollPrice(team);
    EXPECT_GT(price, 0);
    EXPECT_TRUE(Champ().HasPlayerTeamNeverPlayed());
    SetPlayed(1, 1);
    EXPECT_EQ(Champ().GetTeamRerollPrice(team), 2 * price);
    EXPECT_FALSE(Champ().HasPlayerTeamNeverPlayed());
    EXPECT_EQ(Champ().GetRerollPrice(team.GetInt(DBColumn_idRaces_2()), true), price);
}

TEST_F(ChampionshipCoreTest, PurgeRemovesTheDeadAndEarlierSeasonsInOneGo) {
    AddTeams(4);
    AddRankings(1, 1, 1, {1, 2, 3, 4});
    AddMatch(2, 1, 1);
    ASSERT_TRUE(RunScript(*m_db, "UPDATE Player_Listing SET bDead = 1 WHERE ID = (SELECT min(ID) FROM "
                                 "Player_Listing WHERE idTeam_Listing = 3);"));
    const int players = Count("SELECT count(*) FROM Player_Listing");
    ASSERT_TRUE(Champ().PurgeDatabase()) << Dump();
    EXPECT_EQ(Count("SELECT count(*) FROM Player_Listing"), players - 1);
    EXPECT_EQ(Count("SELECT count(*) FROM Team_Rankings"), 4);  // season 1 keeps its season
    EXPECT_EQ(Count("SELECT count(*) FROM Calendar"), 1);

    SetSaved("Championship_iCurrentSeason = 2");
    AddRankings(1, 2, 1, {1, 2});
    ASSERT_TRUE(Champ().PurgeDatabase()) << Dump();
    EXPECT_EQ(Count("SELECT count(*) FROM Team_Rankings"), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM Calendar"), 0);

    // A failing statement takes nothing away.
    AddRankings(1, 1, 1, {3});
    ASSERT_TRUE(RunScript(*m_db, "DROP TABLE Statistics_Season_Teams;"));
    EXPECT_FALSE(Champ().PurgeDatabase());
    EXPECT_EQ(Count("SELECT count(*) FROM Team_Rankings"), 3);
}

TEST_F(ChampionshipCoreTest, GenerationTypesComeFromRankedRacesWithoutAllStars) {
    AddRankings(1, 1, 1, {1});
    std::vector<std::pair<int32_t, int32_t>> types;
    ASSERT_TRUE(Champ().SelectGenerationPlayerTypes(&types)) << Dump();
    ASSERT_FALSE(types.empty());
    for (const auto& [type, generated] : types) {
        EXPECT_EQ(Count("SELECT idRaces FROM Player_Types WHERE ID = " + std::to_string(type)), 1) << type;
        EXPECT_EQ(Count("SELECT count(*) FROM Player_Types WHERE ID = " + std::to_string(type) +
                        " AND DATA_CONSTANT LIKE '%AllStar%'"),
                  0);
        (void)generated;
    }
}

TEST_F(ChampionshipCoreTest, MatchOfTheDayAndIdleTeams) {
    AddTeams(5);
    AddRankings(1, 1, 1, {1, 2, 3, 4, 5});
    AddMatch(2, 1, 1, 1, 1, 1);  // return leg first in the table
    AddMatch(1, 2, 1, 1, 1, 0);
    AddMatch(4, 3, 1, 1, 1, 0, 1);  // played
    CDBRow row(DBColumnCount_Calendar);
    ASSERT_TRUE(Champ().GetTeamMatchOfDay(1, &row));
    EXPECT_EQ(row.GetInt(DBColumn_Playoff_bAwayGame_9()), 0);
    const std::string before = Dump();
    EXPECT_FALSE(Champ().GetTeamMatchOfDay(3, &row));  // only a played match today
    EXPECT_EQ(Dump(), before);

    int32_t idle = 0;
    ASSERT_TRUE(Champ().FindIdleTeamOfGroup(1, &idle));
    EXPECT_EQ(idle, 5);
    AddMatch(0, 5, 1);
    EXPECT_FALSE(Champ().FindIdleTeamOfGroup(1, &idle));
    EXPECT_NE(Dump().find("Query FAILED on TABLE Team_Listing"), std::string::npos);

    // A bye: the user's team at home without an away team.
    EXPECT_FALSE(Champ().HasPlayerTeamBye());
    ASSERT_TRUE(RunScript(*m_db, "DELETE FROM Calendar WHERE idTeam_Listing_Home = 2;"
                                 "UPDATE Calendar SET idTeam_Listing_Away = 0 WHERE idTeam_Listing_Home = 1;"));
    EXPECT_TRUE(Champ().HasPlayerTeamBye());
}

TEST_F(ChampionshipCoreTest, ChangeOpponentOfDayMovesTheIdleTeamIntoTheOpponentsMatch) {
    AddTeams(5);
    AddRankings(1, 1, 1, {1, 2, 3, 4, 5});
    AddMatch(2, 1, 1);
    AddMatch(4, 3, 1);
    ASSERT_TRUE(Champ().ChangeOpponentOfDay(3)) << Dump();
    EXPECT_EQ(Count("SELECT idTeam_Listing_Away FROM Calendar WHERE idTeam_Listing_Home = 1"), 3);
    EXPECT_EQ(Count("SELECT idTeam_Listing_Home FROM Calendar WHERE idTeam_Listing_Away = 4"), 5);

    // Away on the day: refused.
    ASSERT_TRUE(RunScript(*m_db, "UPDATE Calendar SET idTeam_Listing_Home = 3, idTeam_Listing_Away = 1 WHERE "
                                 "idTeam_Listing_Home = 1;"));
    EXPECT_FALSE(Champ().ChangeOpponentOfDay(2));
}

TEST_F(ChampionshipCoreTest, MenuQueries) {
    AddTeams(3);
    AddMatch(2, 1, 1);
    AddMatch(1, 3, 3);
    AddMatch(2, 3, 5, 1, 2);
    CDBRow row(DBColumnCount_Calendar);
    ASSERT_TRUE(Champ().GetLastMatchOfTeam(1, 1, &row));
    EXPECT_EQ(row.GetInt(DBColumn_Championship_iDay_4()), 3);
    ASSERT_TRUE(Champ().GetMatch(1, &row));
    EXPECT_FALSE(Champ().GetMatch(99, &row));
    EXPECT_NE(Dump().find("Query FAILED on TABLE Calendar with ID 99"), std::string::npos);

    EXPECT_FALSE(Champ().HasSavedMatch());
    SetSaved("Match_strSave = '0'");
    EXPECT_FALSE(Champ().HasSavedMatch());
    ASSERT_TRUE(RunScript(*m_db, "INSERT INTO SavedGameInfo (ID, Match_strSave) VALUES (2, '<Match/>');"
                                 "UPDATE SavedGameInfo SET Match_strSave = '<Match/>' WHERE ID = 1;"));
    EXPECT_TRUE(Champ().HasSavedMatch());
    ASSERT_TRUE(Champ().ClearSavedMatch()) << Dump();
    EXPECT_EQ(Count("SELECT count(*) FROM SavedGameInfo WHERE Match_strSave <> ''"), 0);

    SetRules("bContracts = 1, bNegociation = 0");
    EXPECT_TRUE(Champ().AreContractsEnabled());
    EXPECT_FALSE(Champ().IsNegotiationEnabled());
}

TEST_F(ChampionshipCoreTest, WinPointsCountOnDayOneOrBetweenRankedTeams) {
    AddTeams(3);
    CDBRow opponent(DBColumnCount_Team_Listing);
    ASSERT_TRUE(CQuery::SelectById(DBTable_Team_Listing(), m_db, 3, &opponent));
    const uint8_t win = Champ().GetWinPointsAgainst(opponent);  // day 1, both unranked, lower value
    EXPECT_GT(win, 0);
    ASSERT_TRUE(RunScript(*m_db, "UPDATE Team_Listing SET iValue = 2000 WHERE ID = 3;"));
    opponent.SetInt(DBColumn_iValue_7(), 2000);
    EXPECT_EQ(Champ().GetWinPointsAgainst(opponent), win + 1);
    SetSaved("Championship_iCurrentDay = 2");
    EXPECT_EQ(Champ().GetWinPointsAgainst(opponent), 0);
    AddRankings(1, 1, 1, {3, 1});  // the opponent ranks better
    EXPECT_EQ(Champ().GetWinPointsAgainst(opponent), win + 2);
}

TEST_F(ChampionshipCoreTest, ExperienceMovesLevelsAndRollsDice) {
    const int32_t player = Count("SELECT min(ID) FROM Player_Listing WHERE idTeam_Listing = 1");
    const std::string id = std::to_string(player);
    ASSERT_TRUE(RunScript(*m_db, "UPDATE Player_Listing SET iExperience = 0, idPlayer_Levels = 1, strLevelUp = '' "
                                 "WHERE ID = " + id + ";"));
    CManagerCharacter& characters = *m_manager->GetManagerCharacter();
    // Within the level: no roll.
    ASSERT_TRUE(characters.AddExperience(player, 3)) << Dump();
    EXPECT_EQ(Count("SELECT idPlayer_Levels FROM Player_Listing WHERE ID = " + id), 1);
    CDBRow row(DBColumnCount_Player_Listing);
    ASSERT_TRUE(characters.LoadPlayerById(player, m_db, &row));
    EXPECT_TRUE(CManagerCharacter::GetLevelUpRolls(row).empty());
    // Two thresholds at once: two pairs of dice.
    ASSERT_TRUE(characters.AddExperience(player, 20));
    ASSERT_TRUE(characters.LoadPlayerById(player, m_db, &row));
    EXPECT_EQ(row.GetInt(DBColumn_idPlayer_Levels_17()), 3);
    EXPECT_EQ(row.GetInt(DBColumn_iExperience_18()), 23);
    const std::vector<int32_t> rolls = CManagerCharacter::GetLevelUpRolls(row);
    ASSERT_EQ(rolls.size(), 4u);
    for (int32_t die : rolls) EXPECT_TRUE(die >= 1 && die <= 6) << die;
    // Past the last bound: the highest level.
    ASSERT_TRUE(characters.AddExperience(player, 2000000));
    ASSERT_TRUE(characters.LoadPlayerById(player, m_db, &row));
    EXPECT_EQ(row.GetInt(DBColumn_idPlayer_Levels_17()), 7);
    EXPECT_EQ(CManagerCharacter::GetLevelUpRolls(row).size(), 4u + 2 * 4);
    // An unknown player changes nothing.
    EXPECT_FALSE(characters.AddExperience(999999, 5));
}

TEST_F(ChampionshipCoreTest, AvailableRacesAreAtLeastFourHexDigits) {
    EXPECT_EQ(CManagerChampionship::FormatAvailableRaces(0x13), "0013");
    EXPECT_EQ(CManagerChampionship::FormatAvailableRaces(0xffff), "ffff");
    EXPECT_EQ(CManagerChampionship::FormatAvailableRaces(0x10000), "10000");
}

class NewChampionshipTest : public ChampionshipCoreTest {
protected:
    void SetUp() override {
        ChampionshipCoreTest::SetUp();
        // A freshly created save: rule set 1, no team, no saved-game row.
        ASSERT_TRUE(RunScript(*m_db, "DELETE FROM SavedGameInfo; DELETE FROM Player_Listing; DELETE FROM "
                                     "Team_Listing;"));
        ASSERT_EQ(Count("SELECT count(*) FROM Rule_Listing WHERE ID = 1"), 1);
        ASSERT_TRUE(CQuery::SelectById(DBTable_Team_Listing(), Main(), 1, &m_team));
        m_team.SetString(DBColumn_strLogo_3(), "Human_12");
        m_team.SetString(DBColumn_strName_1(), "O'Hara \"Red\" Hawks");
        ASSERT_TRUE(CQuery::SelectById(DBTable_Rule_Listing(), Main(), 2, &m_rules));
        m_rules.SetInt(DBColumn_idRule_Types_7(), 3);
        m_rules.SetInt(DBColumn_idStringsLocalized_2(), 777);
    }
    CDBRow m_team{DBColumnCount_Team_Listing};
    CDBRow m_rules{DBColumnCount_Rule_Listing};
};

TEST_F(NewChampionshipTest, WritesRulesTeamAndSavedGameThenStartsWithALeague) {
    ASSERT_TRUE(Champ().PopulateNewChampionshipDatabase("Autumn's Cup", m_rules, 2, &m_team)) << Dump();
    uint32_t mask = 0;
    ASSERT_TRUE(m_manager->GetManagerRace()->GetRaceMask(m_db, &mask, false));
    EXPECT_EQ(Scalar(*m_db, "SELECT ID || '/' || idStringsLocalized || '/' || idRule_Types FROM Rule_Listing "
                            "WHERE ID = 1"),
              "1/0/3");
    const uint32_t cash = Champ().GetUserTeamStartingCash();
    const uint32_t value = cash / m_manager->GetManagerTeam()->GetTeamValueDividor();
    EXPECT_EQ(Scalar(*m_db, "SELECT strName || '/' || iCash || '/' || iValue FROM Team_Listing"),
              "O'Hara \"Red\" Hawks/" + std::to_string(cash) + "/" + std::to_string(value));
    EXPECT_EQ(Scalar(*m_db, "SELECT ID || '/' || strName || '/' || Championship_iCurrentDay || '/' || "
                            "Championship_iCurrentSeason || '/' || iLogoRace || '/' || iLogoIndex || '/' || "
                            "strAvailableRaces || '/' || Championship_idRule_Types_Current || '/' || "
                            "Championship_iTeamCash || '/' || Match_idDifficultyLevels FROM SavedGameInfo"),
              "1/Autumn's Cup/1/1/1/12/" + CManagerChampionship::FormatAvailableRaces(mask) + "/0/" +
                  std::to_string(cash) + "/2");
    EXPECT_EQ(Count("SELECT Championship_idTeam_Listing FROM SavedGameInfo"), m_team.GetInt(DBColumn_ID_0()));
    EXPECT_EQ(Champ().GetNextPhaseKind(), 1);
    EXPECT_TRUE(Champ().IsNewChampionship());
}

TEST_F(NewChampionshipTest, AnUnknownRaceKeyGivesRaceZero) {
    m_team.SetString(DBColumn_strLogo_3(), "x' OR 1=1 --_03");
    ASSERT_TRUE(Champ().PopulateNewChampionshipDatabase("Cup", m_rules, 2, &m_team)) << Dump();
    EXPECT_EQ(Scalar(*m_db, "SELECT iLogoRace || '/' || iLogoIndex FROM SavedGameInfo"), "0/3");
}

TEST_F(NewChampionshipTest, AFormatWithoutAFirstPhaseKeepsTheRowsAndFails) {
    m_rules.SetInt(DBColumn_idRule_Types_7(), 5);
    EXPECT_FALSE(Champ().PopulateNewChampionshipDatabase("Cup", m_rules, 2, &m_team));
    EXPECT_EQ(Count("SELECT count(*) FROM SavedGameInfo"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM Team_Listing"), 1);
}

TEST_F(NewChampionshipTest, AFailureMidwayLeavesTheDatabaseAsItWas) {
    const std::string rules = TableText("Rule_Listing");
    ASSERT_TRUE(RunScript(*m_db, "DROP TABLE SavedGameInfo;"));
    EXPECT_FALSE(Champ().PopulateNewChampionshipDatabase("Cup", m_rules, 2, &m_team));
    EXPECT_NE(Dump().find("Query FAILED on TABLE SavedGameInfo"), std::string::npos);
    EXPECT_EQ(TableText("Rule_Listing"), rules);
    EXPECT_EQ(Count("SELECT count(*) FROM Team_Listing"), 0);

    CDBRow* none = nullptr;
    EXPECT_FALSE(Champ().PopulateNewChampionshipDatabase("Cup", m_rules, 2, none));
}

TEST_F(ChampionshipCoreTest, SetMatchRewritesOneCalendarRowFromOne) {
    AddTeams(6);
    AddMatch(2, 1, 1);
    AddMatch(4, 3, 1);
    Champ().OnScriptSetMatch(1, 5, 6);
    EXPECT_EQ(Scalar(*m_db, "SELECT idTeam_Listing_Home || '-' || idTeam_Listing_Away FROM Calendar ORDER BY ID"),
              "5-6");
    const std::string calendar = TableText("Calendar");
    for (int32_t number : {0, -3, 3}) Champ().OnScriptSetMatch(number, 3, 4);
    EXPECT_EQ(TableText("Calendar"), calendar);
    EXPECT_NE(Dump().find("Can't get match at index"), std::string::npos);
    Champ().SetDatabase(nullptr);  // the commands use the championship database all the same
    Champ().OnScriptSetMatch(2, 6, 5);
    EXPECT_EQ(Count("SELECT idTeam_Listing_Home FROM Calendar WHERE ID = 2"), 6);
    Champ().OnScriptSetMatch(1, -1, 2);
    EXPECT_NE(Dump().find("Invalid team IDs"), std::string::npos);
}

TEST_F(ChampionshipCoreTest, SetPlayerTeamIdChecksTheTeamFirst) {
    Champ().OnScriptSetPlayerTeamId(99);
    EXPECT_NE(Dump().find("Can't get player team"), std::string::npos);
    EXPECT_EQ(Count("SELECT Championship_idTeam_Listing FROM SavedGameInfo"), 1);
    Champ().OnScriptSetPlayerTeamId(2);
    EXPECT_EQ(Count("SELECT Championship_idTeam_Listing FROM SavedGameInfo"), 2);

    Champ().OnScriptLoadStoryFile("../../DB/Main.db");
    EXPECT_EQ(Count("SELECT Championship_idTeam_Listing FROM SavedGameInfo"), 2);
}

TEST_F(ChampionshipCoreTest, SavingAnOnlineTeamOrAnotherDatabaseOnlyUpdatesTheSavedGame) {
    // Without a saves service the championship database itself cannot be saved.
    EXPECT_FALSE(Champ().SaveChampionship());
    CDatabaseUser* online = m_set.GetUser(CDatabaseSet::USER_TEAM_ONLINE);
    const KR::CDatabaseUserTablesFilterChampionship filter;
    ASSERT_TRUE(online->InitRebuild(Main(), m_dir.File("Online.db"), &filter, &m_log)) << Dump();
    ASSERT_TRUE(RunScript(*online, "DELETE FROM SavedGameInfo; INSERT INTO SavedGameInfo (ID, "
                                   "Championship_idTeam_Listing) VALUES (1, 2);"
                                   "UPDATE Team_Listing SET iCash = 4321 WHERE ID = 2;"));
    Champ().SetDatabase(online);
    EXPECT_TRUE(Champ().SaveChampionship()) << Dump();
    EXPECT_EQ(Scalar(*online, "SELECT Championship_iTeamCash FROM SavedGameInfo"), "4321");
    EXPECT_NE(Dump().find("Save championship"), std::string::npos);
}

TEST_F(ChampionshipCoreTest, CasualtyCommandWorksOnTheCompetitionDatabase) {
    const int32_t player = Count("SELECT min(ID) FROM Player_Listing WHERE idTeam_Listing = 1");
    EXPECT_TRUE(m_manager->GetManagerCharacter()->AddCasualtyFromScript(player, 5)) << Dump();
    EXPECT_NE(Dump().find("Add casualty ID 5 to player ID " + std::to_string(player)), std::string::npos);
    EXPECT_EQ(Count("SELECT iMatchSuspended FROM Player_Listing WHERE ID = " + std::to_string(player)), 1);
}

// The commands through the script binding the managers register on.
class ChampionshipScriptTest : public ChampionshipCoreTest {
protected:
    class CDebugGameLink : public CManagerGameLink {
    public:
        bool IsDebug() const override { return true; }
    };
    ChampionshipScriptTest() { m_services.m_pGame = &m_link; }
    bool Run(const std::string& text) { return m_script.DoString(text, true, false); }

    Sdk::CScriptLua m_script;
    CDebugGameLink m_link;
};

TEST_F(ChampionshipScriptTest, CommandsReadTheirArgumentsInOrder) {
    AddTeams(6);
    AddMatch(2, 1, 1);
    AddMatch(4, 3, 1);
    ASSERT_TRUE(Run("MgrChampSetMatch(1, 5, 6)")) << Dump();
    EXPECT_EQ(Scalar(*m_db, "SELECT idTeam_Listing_Home || '-' || idTeam_Listing_Away FROM Calendar WHERE ID = 1"),
              "5-6");
    ASSERT_TRUE(Run("MgrChampReplacePlayingTeam(6, 2)")) << Dump();
    EXPECT_EQ(Count("SELECT idTeam_Listing_Away FROM Calendar WHERE ID = 1"), 2);
    ASSERT_TRUE(Run("MgrChampSetPlayerTeamId(3)"));
    EXPECT_EQ(Count("SELECT Championship_idTeam_Listing FROM SavedGameInfo"), 3);

    const int32_t player = Count("SELECT min(ID) FROM Player_Listing WHERE idTeam_Listing = 1");
    ASSERT_TRUE(RunScript(*m_db, "UPDATE Player_Listing SET iExperience = 0, idPlayer_Levels = 1 WHERE ID = " +
                                     std::to_string(player) + ";"));
    ASSERT_TRUE(Run("MgrCharacterAddExperience(" + std::to_string(player) + ", 7)")) << Dump();
    EXPECT_EQ(Count("SELECT iExperience FROM Player_Listing WHERE ID = " + std::to_string(player)), 7);
    EXPECT_TRUE(Run("assert(MgrCharacterAddCasualty ~= nil and MgrChampLoadStoryFile ~= nil and "
                    "MgrChampRegenerateRankings ~= nil)"));
}

} // namespace
} // namespace Test
