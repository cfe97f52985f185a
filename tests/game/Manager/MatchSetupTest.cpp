// The match set-up on the authored content: InitMatch, the extra player of
// race 10, petty cash, the default AI tables, stadiums and the debug-only
// script functions.

#include <gtest/gtest.h>

#include <filesystem>

#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Script/ScriptLua.h"
#include "Sdk/Serialize/ArchiveDatabase.h"
#include "Sdk/Utility/Random.h"
#include "game/App/GameVariables.h"
#include "game/DB/DatabaseUser.h"
#include "game/DB/Schema.h"
#include "game/Manager/ManagerMatch.h"
#include "tests/game/Manager/ManagerTestSupport.h"

namespace Test {
namespace {

using namespace KR;

class MatchSetupTest : public ContentManagerTest {
protected:
    CManagerMatch& Match() { return *m_manager->GetManagerMatch(); }

    // A calendar row of the two teams (ID 0: "no calendar match").
    static CDBRow Calendar(int32_t home, int32_t away) {
        CDBRow row(75);
        row.SetInt(DBColumn_idTeam_Listing_Home_2(), home);
        row.SetInt(DBColumn_idTeam_Listing_Away_1(), away);
        return row;
    }
    bool Init(int homeType, int awayType, int32_t home = 1, int32_t away = 2) {
        return Match().InitMatch(nullptr, homeType, Main(), awayType, Main(), Calendar(home, away), CDBRow(46), 2,
                                 true, true);
    }
    void Exec(const std::string& sql) { ASSERT_TRUE(Main()->ExecuteDML(sql)) << sql << Dump(); }
};

TEST_F(MatchSetupTest, ComputerAgainstComputer) {
    ASSERT_TRUE(Start()) << Dump();
    Exec("UPDATE Team_Listing SET iValue = 1000, iCash = 0 WHERE ID = 1");
    Exec("UPDATE Team_Listing SET iValue = 1100, iCash = 0 WHERE ID = 2");
    ASSERT_TRUE(Init(1, 1)) << Dump();
    EXPECT_EQ(Match().GetMatchCalendar().GetInt(DBColumn_ID_0()), 1) << "calendar ID 0 is stored as 1";
    EXPECT_NE(Match().GetMatchRules()[32].GetInt32(), 0) << "the highest level stands for no level cap";
    const CMatchTeam& home = *Match().GetTeam(0);
    const CMatchTeam& away = *Match().GetTeam(1);
    EXPECT_EQ(home.m_ePlayerType, 1);
    EXPECT_EQ(away.m_eTeam, 1);
    EXPECT_EQ(home.m_vecPlayersInit.size(), 12u);
    EXPECT_TRUE(home.m_vecExtraPlayersInit.empty());
    EXPECT_EQ(home.m_uiPettyCashBonus, 100000u);
    EXPECT_EQ(home.m_uiPettyCashTotal, 100000u);
    EXPECT_EQ(away.m_uiPettyCashBonus, 0u);
    EXPECT_EQ(away.m_uiPettyCashTotal, 0u);
    EXPECT_EQ(Match().GetPreferredSide(), 1) << "the away side is worth more";
    EXPECT_FALSE(home.m_aiTactics.empty()) << "the default tactics";
    EXPECT_FALSE(home.m_mapAIPositions.empty());
    for (const CMatchPlayer& player : home.m_vecPlayersInit) {
        ASSERT_NE(player.m_pType, nullptr);
        EXPECT_EQ(player.m_pTeam, &home);
        EXPECT_EQ((*player.m_pType)[0].GetInt32(), player.m_player[3].GetInt32());
        EXPECT_GE(player.m_iLevel, 1);
        for (const CDBRow& skill : player.m_skills) EXPECT_EQ(skill.size(), static_cast<size_t>(DBColumnCount_Skill_Listing));
    }
    const auto withSkills = std::count_if(home.m_vecPlayersInit.begin(), home.m_vecPlayersInit.end(),
                                          [](const CMatchPlayer& p) { return !p.m_skills.empty(); });
    EXPECT_GT(withSkills, 0) << "the types' starting skills";
    EXPECT_EQ(Match().GetTeamDatabase(1), Main());

    // The reset leaves the main database open and takes the points of a win
    // ("MatchDebriefing/Points/Win") from the debriefing settings.
    EXPECT_EQ(Match().GetPointsForWin(), 3);
    Match().ResetTeams();
    EXPECT_EQ(Match().GetTeam(0), nullptr);
    EXPECT_EQ(Match().GetPointsForWin(), 3);
    EXPECT_TRUE(Main()->IsLoaded());
}

TEST_F(MatchSetupTest, TheComputerSideTrainsOnItsMatchRecordWhenTheRulesSaySo) {
    ASSERT_TRUE(Start()) << Dump();
    for (const bool training : {false, true}) {
        CDBRow rules(46);
        rules.SetBool(DBColumn_bTraining_44(), training);
        ASSERT_TRUE(Match().InitMatch(nullptr, 0, Main(), 1, Main(), Calendar(1, 2), rules, 2, true, true)) << Dump();
        const CMatchTeam& human = *Match().GetTeam(0);
        const CMatchTeam& computer = *Match().GetTeam(1);
        EXPECT_FALSE(human.m_bTrained) << "a side at this machine never trains here";
        EXPECT_EQ(computer.m_bTrained, training);
        if (!training) {
            EXPECT_EQ(computer.m_iTrainedPlayer, -1);
            continue;
        }
        ASSERT_GE(computer.m_iTrainedPlayer, 0);
        ASSERT_LT(static_cast<size_t>(computer.m_iTrainedPlayer), computer.m_vecPlayersInit.size());
        EXPECT_GT(computer.m_fTrainingBonus, 0.0f);
        const CMatchPlayer& trained = computer.m_vecPlayersInit[static_cast<size_t>(computer.m_iTrainedPlayer)];
        ASSERT_EQ(trained.m_trainingProgress.count(computer.m_iTrainingBonusId), 1u);
        EXPECT_FLOAT_EQ(trained.m_trainingProgress.at(computer.m_iTrainingBonusId), computer.m_fTrainingBonus);
    }
}

TEST_F(MatchSetupTest, PettyCashOfTheSidesAndOfTheComputer) {
    ASSERT_TRUE(Start()) << Dump();
    Exec("UPDATE Team_Listing SET iValue = 1000, iCash = 49999 WHERE ID = 1");
    Exec("UPDATE Team_Listing SET iValue = 1100, iCash = 50000 WHERE ID = 2");
    // Only the away side's treasury reaches the threshold (50000): it adds
    // 50000, which raises its value and so the home side's bonus.
    ASSERT_TRUE(Init(1, 1)) << Dump();
    EXPECT_EQ(Match().GetTeam(0)->m_uiPettyCashBonus, 150000u);
    EXPECT_EQ(Match().GetTeam(1)->m_uiPettyCashTotal, 50000u);
    EXPECT_EQ(Match().GetTeam(1)->m_uiPettyCashSet, 1);

    ASSERT_TRUE(Init(0, 0)) << Dump();
    Match().SetPettyCash(0, 40000);
    EXPECT_EQ(Match().GetTeam(0)->m_uiPettyCashBonus, 60000u);
    EXPECT_EQ(Match().GetTeam(0)->m_uiPettyCashTotal, 100000u);
    EXPECT_EQ(Match().GetTeam(1)->m_uiPettyCashBonus, 0u);
    Match().SetPettyCash(1, 0);
    EXPECT_EQ(Match().GetTeam(1)->m_uiPettyCashTotal, 0u);
    EXPECT_EQ(Match().GetTeam(0)->m_uiPettyCashTotal, 100000u);
}

// Every race's predefined team sets up a computer-against-computer match:
// a table of pairs in which each of the 23 teams plays at least once, home
// and away.
TEST_F(MatchSetupTest, EveryRacesTeamSetsUpAComputerMatch) {
    ASSERT_TRUE(Start()) << Dump();
    constexpr int32_t kTeams = 23;  // one predefined team a race, IDs 1 to 23
    for (int32_t home = 1; home <= kTeams; ++home) {
        const int32_t away = home % kTeams + 1;
        SCOPED_TRACE(std::to_string(home) + " v " + std::to_string(away));
        ASSERT_TRUE(Init(1, 1, home, away)) << Dump();
        for (int side = 0; side < 2; ++side) {
            const CMatchTeam& team = *Match().GetTeam(side);
            EXPECT_EQ(team.m_team.GetInt(DBColumn_ID_0()), side == 0 ? home : away);
            EXPECT_GE(team.m_vecPlayersInit.size(), 11u);
            EXPECT_FALSE(team.m_playerTypes.empty());
            for (const CMatchPlayer& player : team.m_vecPlayersInit) {
                ASSERT_NE(player.m_pType, nullptr);
                EXPECT_EQ((*player.m_pType)[2].GetInt32(), team.m_iRaceId);
            }
        }
        Match().ResetTeams();
    }
}

TEST_F(MatchSetupTest, ARaceTenSideBringsOneExtraPlayer) {
    ASSERT_TRUE(Start()) << Dump();
    // The shipped Undead team (race 10, twelve players, shirts 1 to 12).
    const int32_t undeadTeam = 10;
    ASSERT_TRUE(Init(0, 1, undeadTeam, 2)) << Dump();
    const CMatchTeam& undead = *Match().GetTeam(0);
    EXPECT_EQ(undead.m_iRaceId, 10);
    ASSERT_EQ(undead.m_vecExtraPlayersInit.size(), 1u);
    const CMatchPlayer& zombie = undead.m_vecExtraPlayersInit[0];
    EXPECT_EQ(zombie.m_player[3].GetInt32(), 55);
    EXPECT_EQ(zombie.m_player[4].GetInt32(), undeadTeam);
    EXPECT_EQ(zombie.m_player[12].GetInt32(), 13) << "after the twelve shirts";
    EXPECT_NE(zombie.GetId(), 0);
    EXPECT_EQ(Match().GetTeam(1)->m_vecExtraPlayersInit.size(), 0u);
}

TEST_F(MatchSetupTest, DefaultTablesStadiumsAndLists) {
    ASSERT_TRUE(Start()) << Dump();
    EXPECT_EQ(Match().GetDefaultFormations()->size(), 3u);
    EXPECT_EQ(Match().GetDefaultTactics()->size(), 7u);
    EXPECT_EQ(Match().GetDefaultRoles()->size(), 6u);
    ASSERT_EQ(Match().GetDefaultAIPositions()->size(), 7u);
    for (const auto& [tactic, positions] : *Match().GetDefaultAIPositions()) EXPECT_EQ(positions.size(), 11u) << tactic;

    std::vector<CDBRow> stadiums;
    ASSERT_TRUE(Match().GetAvailableStadiums(&stadiums));
    ASSERT_EQ(stadiums.size(), 1u) << "only Level_01 is installed";
    EXPECT_EQ(stadiums[0][0].GetInt32(), 1);

    std::array<CDBRow, CManagerMatch::kInducementCount> inducements;
    ASSERT_TRUE(Match().LoadInducements(&inducements));
    for (int id = 1; id <= 17; ++id) EXPECT_EQ(inducements[static_cast<size_t>(id)][0].GetInt32(), id);
    std::vector<CDBRow> goblin;
    std::vector<CDBRow> human;
    ASSERT_TRUE(Match().ListInducementsForRace(6, &goblin));
    ASSERT_TRUE(Match().ListInducementsForRace(1, &human));
    EXPECT_EQ(goblin.size(), 14u);  // no 4, 14, 16
    EXPECT_EQ(human.size(), 14u);   // no 14, 16, 17
    EXPECT_FALSE(Match().ListInducements(nullptr));
}

TEST(MatchLookups, FirstFreeNumber) {
    const auto rows = [](std::initializer_list<int> numbers) {
        std::vector<CDBRow> list;
        for (int n : numbers) {
            list.emplace_back(44);
            list.back()[12].SetInt32(n);
        }
        return list;
    };
    EXPECT_EQ(CManagerMatch::GetFirstFreeNumber(rows({1, 2, 4})), 3);
    EXPECT_EQ(CManagerMatch::GetFirstFreeNumber(rows({1, 2, 3})), 4);
    EXPECT_EQ(CManagerMatch::GetFirstFreeNumber(rows({2, 3})), 1);
    EXPECT_EQ(CManagerMatch::GetFirstFreeNumber(rows({})), 1);
    EXPECT_EQ(CManagerMatch::GetFirstFreeNumber(rows({1, 1, 2})), 3) << "a number worn twice is still in use";
}

class CDebugLink : public CManagerGameLink {
public:
    explicit CDebugLink(bool debug) : m_bDebug(debug) {}
    bool IsDebug() const override { return m_bDebug; }
    bool m_bDebug;
};

TEST_F(MatchSetupTest, DebugCommandsExistInDebugModeOnly) {
    for (const bool debug : {false, true}) {
        Sdk::CScriptLua script;
        CDebugLink link(debug);
        m_services.m_pGame = &link;
        ASSERT_TRUE(Start()) << Dump();
        const bool none = script.DoString("assert(win == nil and loose == nil and score == nil)", true, false);
        const bool all = script.DoString("assert(win ~= nil and loose ~= nil and score ~= nil)", true, false);
        EXPECT_EQ(none, !debug);
        EXPECT_EQ(all, debug);
        m_manager.reset();
        m_services.m_pGame = nullptr;
    }
}

class CPreMatchLink : public CManagerGameLink {
public:
    class CPanel : public CPreMatchInducementPanel {
    public:
        void Refresh() override { ++m_iRefreshes; }
        int m_iRefreshes = 0;
    };
    CPreMatchInducementPanel* GetPreMatchInducementPanel() override { return m_bOnScreen ? &m_panel : nullptr; }
    CPanel m_panel;
    bool m_bOnScreen = false;
};

TEST_F(MatchSetupTest, PreMatchMoneyMovesTheExpendedTotalByTheDifference) {
    Sdk::CScriptLua script;
    CPreMatchLink link;
    m_services.m_pGame = &link;
    ASSERT_TRUE(Start()) << Dump();
    // Outside its screen the command does nothing.
    EXPECT_TRUE(script.DoString("MgrPreMatchSetMoney(1000)", true, false));
    EXPECT_EQ(link.m_panel.m_iExpended, 0);
    EXPECT_EQ(link.m_panel.m_iRefreshes, 0);

    link.m_bOnScreen = true;
    link.m_panel.m_iExpended = 500;
    ASSERT_TRUE(script.DoString("MgrPreMatchSetMoney(3000.9)", true, false));
    EXPECT_EQ(link.m_panel.m_iExpended, 3500) << "truncated, moved by 3000";
    ASSERT_TRUE(script.DoString("MgrPreMatchSetMoney(5000)", true, false));
    EXPECT_EQ(link.m_panel.m_iExpended, 5500) << "moved by 2000";
    EXPECT_EQ(link.m_panel.m_iSetAmount, 5000);
    EXPECT_EQ(link.m_panel.m_iRefreshes, 2);
    m_manager.reset();
    m_services.m_pGame = nullptr;
}

} // namespace
} // namespace Test

namespace Test {
namespace {

class MatchArchiveTest : public MatchSetupTest {
protected:
    // A championship save: a copy of the main database with the two sides'
    // "Home_" / "Away_" tables, one calendar match (ID 5) and its info row.
    KR::CDatabase* OpenSave() {
        const std::string path = m_dir.File("Save.db");
        std::filesystem::copy_file(KRUNBALL_DATA_DIR "/DB/Main.db", path);
        KR::CDatabase* save = m_set.GetUser(KR::CDatabaseSet::USER_CHAMPIONSHIP);
        if (save == nullptr || !save->Open(path)) return nullptr;
        const auto run = [save](const std::string& sql) { EXPECT_TRUE(save->ExecuteDML(sql)) << sql; };
        run("UPDATE Player_Listing SET strName = 'Grim \"the\" <Bold>' WHERE ID = "
            "(SELECT MIN(ID) FROM Player_Listing WHERE idTeam_Listing = 1)");
        for (const auto& [prefix, team] : {std::pair<std::string, int>{"Home_", 1}, {"Away_", 2}}) {
            const std::string id = std::to_string(team);
            const std::pair<const char*, std::string> tables[] = {
                {"Team_Listing", "WHERE ID = " + id},
                {"Races", "WHERE ID = (SELECT idRaces FROM Team_Listing WHERE ID = " + id + ")"},
                // The race's types and the stars it may hire (of its own race or another).
                {"Player_Types", "WHERE idRaces = (SELECT idRaces FROM Team_Listing WHERE ID = " + id +
                                     ") OR ID IN (SELECT idPlayer_Types FROM Races_StarPlayers WHERE idRaces = "
                                     "(SELECT idRaces FROM Team_Listing WHERE ID = " + id + "))"},
                {"Player_Listing", "WHERE idTeam_Listing = " + id},
                {"Player_Skills", ""},
                {"Player_Casualties", ""},
                {"Equipment_Listing", ""},
                {"AI_Tactics", "WHERE idTeam_Listing = " + id},
                {"AI_Positions", ""},
                {"Player_Type_Skills", ""}};
            for (const auto& [table, where] : tables) {
                run("DROP TABLE IF EXISTS " + prefix + table);
                run("CREATE TABLE " + prefix + table + " AS SELECT * FROM " + table + " " + where);
            }
        }
        run("DELETE FROM SavedGameInfo");
        run("INSERT INTO SavedGameInfo (ID, Match_strSave) VALUES (1, '')");
        run("INSERT INTO Calendar (ID, idTeam_Listing_Away, idTeam_Listing_Home, bPlayed) VALUES (5, 2, 1, 0)");
        return save;
    }
};

void ExpectRowsEqual(const KR::CDBRow& a, const KR::CDBRow& b, const std::string& what) {
    ASSERT_EQ(a.size(), b.size()) << what;
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a.GetValueAsString(static_cast<int>(i)), b.GetValueAsString(static_cast<int>(i))) << what << " " << i;
}

TEST_F(MatchArchiveTest, ASetUpSavedAndReadBackIsEqual) {
    ASSERT_TRUE(Start()) << Dump();
    KR::CDatabase* save = OpenSave();
    ASSERT_NE(save, nullptr);
    KR::CGameVariables variables;
    variables.Set("Level", Sdk::CAny(std::string("03")));
    variables.Set("LevelVariant", Sdk::CAny(int32_t{2}));
    KR::CDBRow calendar = Calendar(1, 2);
    calendar.SetInt(KR::DBColumn_ID_0(), 5);
    ASSERT_TRUE(Match().InitMatch(nullptr, 0, save, 1, save, calendar, KR::CDBRow(46), 3, false, true)) << Dump();
    Match().GetTeam(0)->m_bHasWizard = true;
    Match().GetTeam(1)->m_uiNbGrogmeisterBabe = 2;
    Match().GetTeam(0)->m_vecPlayersInit[3].m_afBuffCharacteristics[1] = 0.25f;
    Match().GetTeam(1)->m_vecPlayersInit[0].m_afDebuffCharacteristics[3] = 1.0f;
    Match().GetTeam(1)->m_vecPlayersInit[0].m_iInjuryDiceModifier = 2;
    const KR::CMatchTeam saved[2] = {*Match().GetTeam(0), *Match().GetTeam(1)};

    {
        Sdk::CDataTree root;
        Sdk::CArchiveDatabase archive;
        ASSERT_TRUE(archive.Open(&root, save, "SavedGameInfo", "Match_strSave"));
        archive.SetStoring(true);
        ASSERT_TRUE(Match().SerializeMatch(archive));
        ASSERT_TRUE(archive.Commit());
    }
    EXPECT_EQ(Scalar(*save, "SELECT Match_iStadium || ',' || Match_idDifficultyLevels || ',' || "
                            "Match_bDeathZoneEnabled FROM SavedGameInfo WHERE ID = 1"),
              "3,3,0");
    Match().ResetTeams();
    variables.Set("Level", Sdk::CAny(std::string("01")));

    auto tree = Sdk::ParseDataTreeText(Scalar(*save, "SELECT Match_strSave FROM SavedGameInfo WHERE ID = 1"));
    ASSERT_TRUE(tree);
    Sdk::CArchiveDatabase archive;
    ASSERT_TRUE(archive.Open(tree.get(), save, "SavedGameInfo", "Match_strSave"));
    archive.SetStoring(false);
    ASSERT_TRUE(Match().SerializeMatch(archive)) << Dump();
    EXPECT_EQ(KR::CGameVariables::GetValue("Level").GetAsString(), "03");
    EXPECT_EQ(KR::CGameVariables::GetInt("LevelVariant", 0), 2);
    EXPECT_EQ(Match().GetDifficultyLevel(), 3);
    EXPECT_FALSE(Match().IsDeathZoneEnabled());
    EXPECT_EQ(Match().GetMatchCalendar()[0].GetInt32(), 5);
    EXPECT_EQ(*Match().GetTeamListingIdRef(1), 2);
    EXPECT_EQ(Match().GetTeamDatabase(0), save);
    for (int side = 0; side < 2; ++side) {
        const KR::CMatchTeam& before = saved[side];
        const KR::CMatchTeam& after = *Match().GetTeam(side);
        EXPECT_EQ(after.m_eTeam, side);
        EXPECT_EQ(after.m_ePlayerType, before.m_ePlayerType);
        EXPECT_EQ(after.m_iRaceId, before.m_iRaceId);
        EXPECT_EQ(after.m_bHasWizard, before.m_bHasWizard);
        EXPECT_EQ(after.m_uiNbGrogmeisterBabe, before.m_uiNbGrogmeisterBabe);
        EXPECT_EQ(after.m_uiNbApothecary, before.m_uiNbApothecary);
        EXPECT_EQ(after.m_uiPettyCashTotal, before.m_uiPettyCashTotal);
        EXPECT_EQ(after.m_uiPettyCashBonus, before.m_uiPettyCashBonus);
        ExpectRowsEqual(after.m_team, before.m_team, "team");
        EXPECT_EQ(after.m_playerTypes.size(), before.m_playerTypes.size());
        EXPECT_EQ(after.m_aiTactics.size(), before.m_aiTactics.size());
        ASSERT_EQ(after.m_vecPlayersInit.size(), before.m_vecPlayersInit.size());
        for (size_t i = 0; i < before.m_vecPlayersInit.size(); ++i) {
            const KR::CMatchPlayer& a = after.m_vecPlayersInit[i];
            const KR::CMatchPlayer& b = before.m_vecPlayersInit[i];
            ExpectRowsEqual(a.m_player, b.m_player, "player");
            for (int k = 0; k < 4; ++k) {
                EXPECT_FLOAT_EQ(a.m_afBuffCharacteristics[k], b.m_afBuffCharacteristics[k]);
                EXPECT_FLOAT_EQ(a.m_afDebuffCharacteristics[k], b.m_afDebuffCharacteristics[k]);
                EXPECT_EQ(a.m_auVisualSets[k], b.m_auVisualSets[k]);
            }
            EXPECT_EQ(a.m_iInjuryDiceModifier, b.m_iInjuryDiceModifier);
            EXPECT_EQ(a.m_iLevel, b.m_iLevel);
            EXPECT_EQ(a.m_iBaseTypeId, b.m_iBaseTypeId);
            EXPECT_EQ(a.m_strTypeName, b.m_strTypeName);
            EXPECT_EQ(a.m_skills.size(), b.m_skills.size()) << i;
            EXPECT_EQ(a.m_pTeam, &after);
            ASSERT_NE(a.m_pType, nullptr);
        }
    }
    EXPECT_EQ(Match().GetTeam(0)->m_vecPlayersInit[0].m_player[2].GetAsString(), "Grim \"the\" <Bold>");
}

TEST_F(MatchArchiveTest, ASetUpThatCannotBeReadInstallsNothing) {
    ASSERT_TRUE(Start()) << Dump();
    KR::CDatabase* save = OpenSave();
    ASSERT_NE(save, nullptr);
    // No match ID and no human side: the calendar search finds nothing.
    auto tree = Sdk::ParseDataTreeText("<archive><uiMatchId>0</uiMatchId></archive>");
    ASSERT_TRUE(tree);
    Sdk::CArchiveDatabase archive;
    ASSERT_TRUE(archive.Open(tree.get(), save, "SavedGameInfo", "Match_strSave"));
    archive.SetStoring(false);
    EXPECT_FALSE(Match().SerializeMatch(archive));
    EXPECT_EQ(Match().GetTeam(0), nullptr);
    EXPECT_EQ(Count("Match Initialisation failed"), 1) << Dump();
    EXPECT_EQ(Count("Query FAILED on TABLE Calendar"), 1) << Dump();
}

} // namespace
} // namespace Test

namespace Test {
namespace {

TEST(MatchPurchases, WeightedChoiceOfTwoEqualWeights) {
    // Weights 5 and 5: r = draw mod 11; the first is bought for r 0 .. 5.
    int first = 0;
    for (uint32_t draw = 0; draw < 11; ++draw) first += KR::CManagerMatch::PickWeightedCandidate({5, 5}, draw) == 0;
    EXPECT_EQ(first, 6);
    EXPECT_EQ(KR::CManagerMatch::PickWeightedCandidate({5}, 5), 0) << "one candidate is always bought";
    EXPECT_EQ(KR::CManagerMatch::PickWeightedCandidate({}, 3), -1);
}

struct SInducementCase {
    const char* m_szName;
    std::vector<std::tuple<int, int, int>> m_entries;  // side, inducement, player (side*100 + index, -1 none)
    std::vector<std::tuple<int, int, int, bool, int>> m_results;  // team, kind, player, applied, count
};

TEST_F(MatchSetupTest, InducementResolution) {
    ASSERT_TRUE(Start()) << Dump();
    Exec("UPDATE Team_Listing SET iRerolls = 1 WHERE ID = 1");
    const SInducementCase cases[] = {
        {"bribery against a bodyguard", {{0, 5, 100}, {1, 6, 100}}, {{1, 6, 100, true, 1}, {0, 5, 100, false, 1}}},
        {"dope and boost caught", {{1, 8, 101}, {1, 7, 101}, {0, 9, 101}},
         {{1, 8, 101, false, 1}, {1, 7, 101, false, 1}, {0, 9, 101, true, 1}}},
        {"dope test on a clean player", {{0, 9, 102}}, {{0, 9, 102, false, 1}}},
        {"three supporters, two hooligans", {{1, 2, -1}, {1, 2, -1}, {1, 2, -1}, {0, 3, -1}, {0, 3, -1}},
         {{0, 3, -1, true, 2}, {1, 2, -1, true, 1}}},
        {"two bad luck against one re-roll", {{1, 12, -1}, {1, 12, -1}}, {{1, 12, -1, true, 2}}},
        {"both referee briberies count together", {{0, 4, -1}, {0, 17, -1}, {0, 4, -1}}, {{0, 4, -1, true, 3}}},
        {"identifiers past 17 are skipped", {{0, 18, -1}, {0, 250, -1}, {1, 1, -1}}, {{1, 1, -1, true, 1}}},
    };
    for (const SInducementCase& c : cases) {
        ASSERT_TRUE(Init(0, 0)) << Dump();
        const auto ref = [this](int code) {
            if (code < 0) return KR::CMatchPlayerRef{};
            const int side = code / 100;
            return KR::CMatchPlayerRef{side, Match().GetTeam(side)->m_vecPlayersInit[static_cast<size_t>(code % 100)].GetId()};
        };
        for (const auto& [side, kind, player] : c.m_entries) Match().AppendInducement(side, kind, ref(player));
        Sdk::CRandom random(new Sdk::CRandomGenerator(7), true);
        ASSERT_TRUE(Match().ComputeInducements(&random)) << c.m_szName;
        const std::vector<KR::CInducementResult>& results = *Match().GetInducementResults();
        ASSERT_EQ(results.size(), c.m_results.size()) << c.m_szName;
        for (size_t i = 0; i < results.size(); ++i) {
            const auto& [team, kind, player, applied, count] = c.m_results[i];
            EXPECT_EQ(results[i].m_iTeam, team) << c.m_szName << " " << i;
            EXPECT_EQ(results[i].m_iKind, kind) << c.m_szName << " " << i;
            EXPECT_EQ(results[i].m_player, ref(player)) << c.m_szName << " " << i;
            EXPECT_EQ(results[i].m_bApplied, applied) << c.m_szName << " " << i;
            EXPECT_EQ(results[i].m_uiCount, count) << c.m_szName << " " << i;
        }
        const KR::CMatchTeam& home = *Match().GetTeam(0);
        const KR::CMatchTeam& away = *Match().GetTeam(1);
        const std::string name = c.m_szName;
        if (name == "dope and boost caught") {
            EXPECT_EQ(away.m_vecPlayersInit[1].m_player[34].GetInt32(), 1) << "suspended";
            EXPECT_EQ(away.m_uiNbDopedPlayers, 0);
        } else if (name == "dope test on a clean player") {
            EXPECT_EQ(away.m_vecPlayersInit[2].m_player[34].GetInt32(), 0);
        } else if (name == "three supporters, two hooligans") {
            EXPECT_EQ(away.m_uiSpectatorsboost, 10) << "one supporter left at 10 percent";
        } else if (name == "two bad luck against one re-roll") {
            EXPECT_EQ(home.m_team[13].GetInt32(), 0) << "not -1";
            EXPECT_EQ(home.m_iRerollModifer, -2);
        } else if (name == "both referee briberies count together") {
            EXPECT_EQ(home.m_uiNbBriberyOfReferee, 3);
        }
        for (const KR::CMatchTeam* team : {&home, &away})
            for (const KR::CMatchPlayer& player : team->m_vecPlayersInit)
                for (float chance : player.m_afBuffCharacteristics) EXPECT_TRUE(chance == 0.0f || chance == 1.0f);
    }
}

} // namespace
} // namespace Test

namespace Test {
namespace {

TEST_F(MatchArchiveTest, SavedMatchMovesToOtherTeams) {
    ASSERT_TRUE(Start()) << Dump();
    KR::CDatabase* save = OpenSave();
    ASSERT_NE(save, nullptr);
    KR::CGameVariables variables;
    KR::CDBRow calendar = Calendar(1, 2);
    calendar.SetInt(KR::DBColumn_ID_0(), 5);
    ASSERT_TRUE(Match().InitMatch(nullptr, 0, save, 1, save, calendar, KR::CDBRow(46), 2, true, true)) << Dump();
    Sdk::CDataTree root("archive");
    {
        Sdk::CArchiveDatabase archive;
        ASSERT_TRUE(archive.Open(&root, save, "SavedGameInfo", "Match_strSave"));
        archive.SetStoring(true);
        ASSERT_TRUE(Match().SerializeMatch(archive));
        Sdk::CDataTree* home = root.FindChild("MatchState/TeamHome", 0);
        if (home == nullptr) home = root.GetOrCreateChild("MatchState/TeamHome");
        home->GetOrCreateChild("C00/eState")->SetValue(Sdk::CAny(int32_t{4}));
        home->GetOrCreateChild("C00/bPlayedThisDrive")->SetValue(Sdk::CAny(int32_t{1}));
        home->GetOrCreateChild("C01/eState")->SetValue(Sdk::CAny(int32_t{1}));
        ASSERT_TRUE(archive.Commit());
    }
    Match().ResetTeams();

    Match().SetSavedMatch(2, 1);
    EXPECT_EQ(Count("Update failed"), 0) << Dump();
    EXPECT_EQ(Scalar(*save, "SELECT idTeam_Listing_Home || ',' || idTeam_Listing_Away FROM Calendar WHERE ID = 5"), "2,1");
    EXPECT_EQ(Scalar(*save, "SELECT Championship_idTeam_Listing FROM SavedGameInfo WHERE ID = 1"), "2");
    auto tree = Sdk::ParseDataTreeText(Scalar(*save, "SELECT Match_strSave FROM SavedGameInfo WHERE ID = 1"));
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->FindChild("uiMatchId")->GetValue().GetInt32(), 5);
    EXPECT_EQ(tree->FindChild("MatchState/TeamHome/C00/eState")->GetValue().GetInt32(), 0) << "back in play";
    EXPECT_EQ(tree->FindChild("MatchState/TeamHome/C00/bPlayedThisDrive")->GetValue().GetInt32(), 0);
    EXPECT_EQ(tree->FindChild("MatchState/TeamHome/C01/eState")->GetValue().GetInt32(), 1) << "knocked out stays";
    ASSERT_NE(tree->FindChild("Home/vecPlayersInit/size"), nullptr);
    EXPECT_EQ(Match().GetTeam(0), nullptr) << "the slots are freed";

    // A team that cannot be set up changes nothing.
    Match().SetSavedMatch(99, 1);
    EXPECT_EQ(Count("Update failed"), 1) << Dump();
    EXPECT_EQ(Scalar(*save, "SELECT idTeam_Listing_Home FROM Calendar WHERE ID = 5"), "2");
}

} // namespace
} // namespace Test

namespace Test {
namespace {

TEST_F(MatchSetupTest, ComputerPurchasesWithoutExtendedInducements) {
    ASSERT_TRUE(Start()) << Dump();
    ASSERT_TRUE(Init(1, 0)) << Dump();
    KR::CMatchTeam& computer = *Match().GetTeam(0);
    KR::CMatchTeam& human = *Match().GetTeam(1);
    Sdk::CRandom random(new Sdk::CRandomGenerator(11), true);

    // The stop threshold (20000) at or above the cash: nothing is bought.
    computer.m_uiPettyCashTotal = 20000;
    ASSERT_TRUE(Match().BuyComputerTeamInducements(Match().GetMatchRules(), &random, computer, human));
    EXPECT_TRUE(Match().GetTeamInducements(0)->empty());
    EXPECT_EQ(computer.m_uiPettyCashUsed, 0u);

    computer.m_uiPettyCashTotal = 400000;
    ASSERT_TRUE(Match().BuyComputerTeamInducements(Match().GetMatchRules(), &random, computer, human));
    const std::vector<KR::CMatchTeamInducement>& bought = *Match().GetTeamInducements(0);
    ASSERT_FALSE(bought.empty());
    for (const KR::CMatchTeamInducement& entry : bought) {
        const int k = entry.m_iInducementId;
        EXPECT_TRUE(k == 1 || k == 4 || k == 10 || k == 17) << k;
        EXPECT_FALSE(entry.m_player.IsSet());
    }
    EXPECT_GT(computer.m_uiPettyCashUsed, 0u);
    EXPECT_LE(computer.m_uiPettyCashUsed, 400000u);
    EXPECT_EQ(computer.m_vecPlayersInit.size(), 12u) << "twelve players: nobody hired";
}

} // namespace
} // namespace Test

namespace Test {
namespace {

TEST_F(MatchSetupTest, InducementTurnAndAddedPlayers) {
    ASSERT_TRUE(Start()) << Dump();
    Exec("UPDATE Team_Listing SET iValue = 1200 WHERE ID = 1");
    Exec("UPDATE Team_Listing SET iValue = 1000 WHERE ID = 2");
    ASSERT_TRUE(Init(0, 0)) << Dump();
    EXPECT_EQ(Match().GetPreferredSide(), 0);
    EXPECT_TRUE(Match().SwitchInducementTurn()) << "the less valued side buys next";
    EXPECT_EQ(Match().GetPreferredSide(), 1);
    EXPECT_FALSE(Match().SwitchInducementTurn()) << "both have bought";
    EXPECT_EQ(Match().GetPreferredSide(), 0);

    // A network side pays the hire price of the players added for it.
    KR::CMatchTeam& away = *Match().GetTeam(1);
    away.m_ePlayerType = 2;
    EXPECT_FALSE(Match().SwitchInducementTurn());
    const KR::CDBRow type = away.m_playerTypes[0];
    ASSERT_TRUE(Match().AddPlayerOfType(1, type[0].GetInt32(), false, 0)) << Dump();
    ASSERT_EQ(away.m_vecPlayersInit.size(), 13u) << Dump();
    const KR::CMatchPlayer& hired = away.m_vecPlayersInit.back();
    EXPECT_EQ(hired.m_player[12].GetInt32(), 13);
    EXPECT_EQ(hired.m_player[39].GetInt32(), 1);
    EXPECT_EQ(hired.m_player[4].GetInt32(), 2);
    EXPECT_EQ(away.m_uiPettyCashUsed, static_cast<uint32_t>(type[11].GetInt32() + 30000));
    const bool loner = std::any_of(hired.m_skills.begin(), hired.m_skills.end(),
                                   [](const KR::CDBRow& skill) { return skill[0].GetInt32() == 44; });
    EXPECT_TRUE(loner);
    for (size_t i = 0; i + 1 < away.m_vecPlayersInit.size(); ++i)
        EXPECT_NE(away.m_vecPlayersInit[i].GetId(), hired.GetId());
    EXPECT_FALSE(Match().AddPlayerOfType(2, type[0].GetInt32(), false, 0));
}

} // namespace
} // namespace Test
