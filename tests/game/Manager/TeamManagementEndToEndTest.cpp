// A competition team managed from the menus' point of view, headless, on a
// championship save made from the built content: hire and fire, treasury,
// value (the ranking row following), items, the sponsor contract, tactics,
// the export read back, and a custom race made from the Orcs and played by a
// team of the championship.

#include <string>
#include <vector>

#include "game/DB/DatabaseUser.h"
#include "game/DB/DatabaseUserFilter.h"
#include "game/DB/Query.h"
#include "game/DB/Schema.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Manager/ManagerChampionship.h"
#include "game/Manager/ManagerMatch.h"
#include "game/Manager/ManagerRace.h"
#include "game/Manager/ManagerSponsor.h"
#include "game/Manager/ManagerTeam.h"
#include "tests/game/Manager/ManagerTestSupport.h"

namespace Test {
namespace {

using namespace KR;

class TeamManagementEndToEndTest : public ContentManagerTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(Start()) << Dump();
        m_championship = m_set.GetUser(CDatabaseSet::USER_CHAMPIONSHIP);
        const CDatabaseUserTablesFilterChampionship filter;
        ASSERT_TRUE(m_championship->InitRebuild(Main(), m_dir.File("Championship.db"), &filter, &m_log)) << Dump();
        ASSERT_TRUE(RunScript(*m_championship, "DELETE FROM SavedGameInfo; INSERT INTO SavedGameInfo (ID, "
                                               "Championship_idRule_Types_Current, Championship_iCurrentSeason) VALUES "
                                               "(1, 1, 1); DELETE FROM Rule_Listing; INSERT INTO Rule_Listing (ID, "
                                               "iNbTeams) VALUES (1, 16);"));
        ASSERT_TRUE(m_manager->GetManagerChampionship()->IsLoaded());
    }
    CManagerTeam& Teams() { return *m_manager->GetManagerTeam(); }
    CManagerRace& Races() { return *m_manager->GetManagerRace(); }
    std::string Value(Sdk::CDatabase& database, const std::string& sql) { return Scalar(database, sql); }
    int IntValue(Sdk::CDatabase& database, const std::string& sql) { return std::atoi(Scalar(database, sql).c_str()); }
    CDBRow TeamRow(int32_t id, CDatabase* database) {
        CDBRow row(DBColumnCount_Team_Listing);
        EXPECT_TRUE(Teams().LoadTeamById(id, database, &row)) << Dump();
        return row;
    }
    int RankedValue(int32_t team) {
        return IntValue(*m_championship, "SELECT iTeamValue FROM Team_Rankings WHERE idTeam_Listing = " +
                                             std::to_string(team) + " AND idRule_Types = 1 AND iSeason = 1");
    }

    CDatabaseUser* m_championship = nullptr;
};

TEST_F(TeamManagementEndToEndTest, ACompetitionTeamIsManagedExportedAndReadBack) {
    CDatabase* championship = m_championship;
    // A market player: an Orc without a team, generated, on a 2-season contract.
    ASSERT_TRUE(RunScript(*championship, "CREATE TEMP TABLE Market AS SELECT * FROM Player_Listing WHERE "
                                         "idTeam_Listing = 2 LIMIT 1; UPDATE Market SET ID = 700, idTeam_Listing = 0, "
                                         "bGenerated = 1, Contract_iDuration = 2, Contract_iSeasonRemaining = 0, "
                                         "strName = 'Grok ''the'' Free'; INSERT INTO Player_Listing SELECT * FROM "
                                         "Market; DROP TABLE Market;"));
    const uint32_t squad = Teams().CountTeamPlayers(1, championship);
    ASSERT_EQ(squad, 12u);

    // Hire: the first free shirt.
    unsigned char shirt = 0;
    ASSERT_TRUE(Teams().GetFreePlayerNumber(1, championship, &shirt));
    EXPECT_EQ(shirt, 13);
    ASSERT_TRUE(Teams().AddPlayerToTeam(1, championship, shirt, 700)) << Dump();
    EXPECT_EQ(Teams().CountTeamPlayers(1, championship), squad + 1);
    EXPECT_EQ(Value(*championship, "SELECT iNumber || ',' || bGenerated || ',' || Contract_iSeasonRemaining FROM "
                                   "Player_Listing WHERE ID = 700"),
              "13,0,2");

    // Fire number 1; the freed shirt is the next one handed out.
    ASSERT_TRUE(Teams().FirePlayer(1, championship, 1));
    EXPECT_EQ(Teams().CountTeamPlayers(1, championship), squad);
    ASSERT_TRUE(Teams().GetFreePlayerNumber(1, championship, &shirt));
    EXPECT_EQ(shirt, 1);
    CManagerTeam::TRowList former;
    ASSERT_TRUE(Teams().LoadFormerPlayers(1, championship, &former));
    ASSERT_EQ(former.size(), 1u);
    EXPECT_EQ(former[0].GetIntAt(0), 1);

    // Treasury and value: the ranking row of the current season follows the value.
    ASSERT_TRUE(Teams().SetTeamCash(1, championship, 250000));
    ASSERT_TRUE(Teams().UpdateTeamValue(1, championship)) << Dump();
    const uint32_t value = Teams().GetTeamValue(1, championship);
    EXPECT_EQ(int32_t(value), Teams().ComputeTeamValue(TeamRow(1, championship), championship));
    EXPECT_EQ(RankedValue(1), int(value));

    // Items bought: a fourth re-roll and an apothecary, at the race's and the item's prices.
    const int32_t rerolls = Teams().GetTeamRerolls(1, championship);
    ASSERT_TRUE(Teams().SetTeamItemCount(1, championship, CManagerTeam::ITEM_REROLLS, rerolls + 1));
    ASSERT_TRUE(Teams().SetTeamItemCount(1, championship, CManagerTeam::ITEM_APOTHECARY, 1));
    EXPECT_FALSE(Teams().SetTeamItemCount(1, championship, CManagerTeam::ITEM_ASSISTANT_COACHES, 1));
    ASSERT_TRUE(Teams().UpdateTeamValue(1, championship));
    const int32_t bought = (Races().GetRerollPrice(1, championship) + Teams().GetItemPrice(CManagerTeam::ITEM_APOTHECARY)) /
                           int32_t(Teams().GetTeamValueDividor());
    EXPECT_GT(bought, 0);
    EXPECT_EQ(Teams().GetTeamValue(1, championship), value + uint32_t(bought));
    EXPECT_EQ(RankedValue(1), int(value) + bought);
    EXPECT_EQ(Rows(*championship, "Team_Rankings"), 1);

    // The sponsor contract appears at the first read and stays the same.
    const CManagerSponsor& sponsors = *m_manager->GetManagerSponsor();
    CDBRow contract(DBColumnCount_Team_Sponsors);
    ASSERT_TRUE(sponsors.GetTeamSponsor(1, championship, &contract)) << Dump();
    EXPECT_GT(contract.GetIntAt(0), 0);
    EXPECT_EQ(contract.GetIntAt(7), 6);
    CDBRow again(DBColumnCount_Team_Sponsors);
    ASSERT_TRUE(sponsors.GetTeamSponsor(1, championship, &again));
    EXPECT_EQ(again.GetIntAt(0), contract.GetIntAt(0));

    // The match team's named tactic is stored for the team.
    CMatchTeam side;
    CDBRow tactic(DBColumnCount_AI_Tactics);
    tactic.SetInt(DBColumn_ID_0(), 31);
    tactic.SetInt(DBColumn_idTeam_Listing_2(), 1);
    tactic.SetString(DBColumn_strName_5(), "Wardens' Wall");
    side.m_aiTactics.push_back(tactic);
    for (int number = 1; number <= 2; ++number) {
        CDBRow position(DBColumnCount_AI_Positions);
        position.SetInt(DBColumn_idAI_Tactics_1(), 31);
        position[4].SetInt32(number);
        side.m_mapAIPositions[31].push_back(position);
    }
    ASSERT_TRUE(Teams().SaveTeamTactics(side, championship)) << Dump();
    const std::string tacticId = Value(*championship, "SELECT ID FROM AI_Tactics WHERE strName = 'Wardens'' Wall'");
    ASSERT_FALSE(tacticId.empty());
    EXPECT_EQ(IntValue(*championship, "SELECT count(*) FROM AI_Positions WHERE idAI_Tactics = " + tacticId), 2);

    // Export into a fresh team save and read the team back from it.
    CDatabaseUser* save = m_set.GetUser(CDatabaseSet::USER_TEAM_HOME);
    const CDatabaseUserTablesFilterTeam teamFilter;
    ASSERT_TRUE(save->InitRebuild(Main(), m_dir.File("Team.db"), &teamFilter, &m_log)) << Dump();
    const CDBRow exported = TeamRow(1, championship);
    ASSERT_TRUE(Teams().ExportTeam(exported, championship, save)) << Dump();

    CDBRow back(DBColumnCount_Team_Listing);
    ASSERT_TRUE(Teams().LoadFirstTeam(save, &back, "Team_Listing"));
    EXPECT_EQ(back.GetIntAt(0), 1);
    EXPECT_EQ(back.GetValueAsString(1), exported.GetValueAsString(1));
    EXPECT_EQ(back.GetIntAt(15), 2);
    EXPECT_EQ(Teams().GetTeamCash(1, save), 250000u);
    EXPECT_EQ(Teams().GetTeamValue(1, save), value + uint32_t(bought));
    EXPECT_EQ(Teams().ComputeTeamValue(back, save), int32_t(value) + bought);
    CManagerTeam::TRowList players;
    ASSERT_TRUE(Teams().LoadTeamPlayers(1, save, &players));
    EXPECT_EQ(players.size(), size_t(squad));
    EXPECT_EQ(players.back().GetIntAt(0), 700);  // shirt 13, last in shirt order
    EXPECT_EQ(Value(*save, "SELECT count(*) FROM AI_Positions WHERE idAI_Tactics IN (SELECT ID FROM AI_Tactics WHERE "
                           "strName = 'Wardens'' Wall')"),
              "2");
    EXPECT_EQ(Value(*save, "SELECT strVersion FROM SavedGameInfo ORDER BY ID DESC LIMIT 1"),
              GetDataVersion().ToString());
    EXPECT_EQ(Value(*save, "SELECT count(*) FROM Team_Rankings WHERE idTeam_Listing = 1"), "1");
}

TEST_F(TeamManagementEndToEndTest, ACustomRaceFromTheOrcsPlaysInTheChampionship) {
    const int orcRace = 4;
    const int orcTeam = 2;
    ASSERT_EQ(Teams().GetTeamRace(orcTeam, m_championship), orcRace);

    // The race file: the Orcs under a new name, their lineman edited.
    ASSERT_TRUE(Races().CreateCustomRaceDatabase(m_dir.File("BogOrcs.db"), "Bog Orcs")) << Dump();
    CDatabase& file = *m_set.GetUser(CDatabaseSet::USER_RACE);
    const std::string name = "O'Hara's \"Bog\" Orcs";
    ASSERT_TRUE(Races().PopulateFromRace(orcRace, name)) << Dump();
    const int lineman = IntValue(file, "SELECT min(ID) FROM Player_Types WHERE idRaces = 4");
    ASSERT_GT(lineman, 0);
    CDBRow type(DBColumnCount_Player_Types);
    ASSERT_TRUE(Races().LoadPlayerTypeById(lineman, &file, &type));
    type[11] = Sdk::CAny(int32_t(70000));
    ASSERT_TRUE(Races().SetPlayerType(type, &file, {30, 7}, {1}, {2})) << Dump();

    // Into the championship, the Orc team re-pointed at the new race and saved.
    CDBRow team = TeamRow(orcTeam, m_championship);
    const int racesBefore = Rows(*m_championship, "Races");
    ASSERT_TRUE(Races().InsertCustomRace(m_championship, &file, &team)) << Dump();
    const int32_t newRace = team.GetIntAt(2);
    EXPECT_GT(newRace, 23);
    EXPECT_EQ(Rows(*m_championship, "Races"), racesBefore + 1);
    ASSERT_TRUE(Teams().SaveTeam(team, m_championship));
    EXPECT_EQ(Teams().GetTeamRace(orcTeam, m_championship), newRace);
    EXPECT_EQ(Value(*m_championship, "SELECT strName FROM Races WHERE ID = " + std::to_string(newRace)), name);

    // The race's types, the edited one with its new price and skills.
    CManagerRace::TRowList types;
    ASSERT_TRUE(Races().LoadPlayerTypesOfRace(newRace, m_championship, &types, false));
    EXPECT_EQ(int(types.size()), IntValue(file, "SELECT count(*) FROM Player_Types WHERE idRaces = 4 AND "
                                                "DATA_CONSTANT NOT LIKE '%AllStar%'"));
    EXPECT_EQ(IntValue(*m_championship, "SELECT count(*) FROM Player_Types t JOIN Player_Type_Skills s ON "
                                        "s.idPlayer_Types = t.ID WHERE t.idRaces = " + std::to_string(newRace) +
                                        " AND t.iPrice = 70000 AND s.idSkill_Listing IN (30, 7)"),
              2);

    // The team's value counts its re-rolls at the custom race's price, and its
    // ranking row follows.
    ASSERT_TRUE(Teams().UpdateTeamValue(orcTeam, m_championship)) << Dump();
    const CDBRow saved = TeamRow(orcTeam, m_championship);
    const int32_t rerollPrice = Races().GetRerollPrice(newRace, m_championship);
    EXPECT_EQ(rerollPrice, IntValue(*Main(), "SELECT iRerollPrice FROM Races WHERE ID = 4"));
    EXPECT_EQ(Teams().GetItemValue(saved, m_championship, CManagerTeam::ITEM_REROLLS),
              saved.GetIntAt(13) * rerollPrice / int32_t(Teams().GetTeamValueDividor()));
    EXPECT_EQ(RankedValue(orcTeam), int(Teams().GetTeamValue(orcTeam, m_championship)));
    EXPECT_EQ(Teams().CountTeamPlayers(orcTeam, m_championship), 12u);
}

} // namespace
} // namespace Test
