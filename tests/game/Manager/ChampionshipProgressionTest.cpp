// The championship's progression: play-off calendars, division cash and
// regenerated rankings, calendar queries, challenge opponents, the phase
// transitions and stages, phase rewards and the play-off rounds, the
// integrity check and the end of a competition match.

#include <string>
#include <vector>

#include "game/App/GameVariables.h"
#include "game/DB/Query.h"
#include "game/DB/Schema.h"
#include "game/Manager/ManagerMatch.h"
#include "game/Manager/ManagerMessages.h"
#include "tests/game/Manager/ChampionshipTestSupport.h"

namespace Test {
namespace {

using namespace KR;

// The game as the progression sees it: message-box texts, ticker lines,
// achievements, the debug switch and a story's teams.
class ProgressionGameLink : public CManagerGameLink {
public:
    bool IsDebug() const override { return m_bDebug; }
    void SendToGameActor(Sdk::CStateMsg& message) override {
        if (auto* box = dynamic_cast<CStateMsgGuiMsgBoxUpdate*>(&message)) {
            m_texts.push_back(box->m_strText);
            m_progress.push_back(box->m_fProgress);
        }
    }
    bool IsStoryPlaying() const override { return !m_storyTeams.empty(); }
    bool IsStoryTeam(int32_t team) const override {
        for (const int32_t id : m_storyTeams)
            if (id == team) return true;
        return false;
    }
    void AddTickerLine(const std::string& text) override { m_ticker.push_back(text); }
    void ValidateAchievement(int number) override { m_achievements.push_back(number); }

    bool m_bDebug = false;
    std::vector<int32_t> m_storyTeams;
    std::vector<std::string> m_texts, m_ticker;
    std::vector<float> m_progress;
    std::vector<int> m_achievements;
};

class ChampionshipProgressionTest : public ChampionshipFixture {
protected:
    void AdjustConfig(Sdk::CDataTree& /*config*/) override { m_services.m_pGame = &m_link; }

    // A calendar row: season, day, group, rule type, home, away, played, scores.
    void AddMatch(int season, int day, int group, int ruleType, int home, int away, int played = 0,
                  int homeScore = 0, int awayScore = 0, int awayLeg = 0) {
        ASSERT_TRUE(RunScript(
            *m_db, "INSERT INTO Calendar (Championship_iSeason, Championship_iDay, Championship_iGroup, "
                   "Championship_idRule_Types, idTeam_Listing_Home, idTeam_Listing_Away, bPlayed, Home_iScore, "
                   "Away_iScore, Playoff_bAwayGame) VALUES (" +
                       std::to_string(season) + "," + std::to_string(day) + "," + std::to_string(group) + "," +
                       std::to_string(ruleType) + "," + std::to_string(home) + "," + std::to_string(away) + "," +
                       std::to_string(played) + "," + std::to_string(homeScore) + "," + std::to_string(awayScore) +
                       "," + std::to_string(awayLeg) + ");"));
    }
    std::string Column(const std::string& sql) { return Scalar(*m_db, sql); }
    std::vector<int32_t> Ids(const std::vector<CDBRow>& rows) {
        std::vector<int32_t> ids;
        for (const CDBRow& row : rows) ids.push_back(row.GetInt(DBColumn_ID_0()));
        return ids;
    }

    ProgressionGameLink m_link;
};

TEST_F(ChampionshipProgressionTest, PlayoffCalendarsHaveTheirRoundsLegsAndLevels) {
    AddTeams(8);
    const struct {
        int level, legs;
        std::string days;  // "day:tie:level:away" per row, by ID
        int rows;
    } cases[] = {
        {4, 0, "1:1:4:0,1:2:4:0,1:3:4:0,1:4:4:0,2:1:2:0,2:2:2:0,3:1:1:0", 7},
        {4, 1, "", 14},
        {6, 0, "1:1:6:0,1:2:6:0,1:3:6:0,1:4:6:0,1:5:6:0,1:6:6:0,2:1:3:0,2:2:3:0,2:3:3:0,3:1:1:0", 10},
        {0, 0, "", 0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(RunScript(*m_db, "DELETE FROM Calendar;"));
        SetRules("Playoff_iStartingLevel = " + std::to_string(c.level) +
                 ", Playoff_iDoubleElimination = " + std::to_string(c.legs));
        Champ().GetGroupTeams().clear();
        for (int g = 1; g <= c.level; ++g) Champ().GetGroupTeams()[static_cast<uint8_t>(g)] = {g, 10 + g};
        ASSERT_TRUE(Champ().GenerateCalendarPlayoff()) << c.level << Dump();
        EXPECT_EQ(Rows(*m_db, "Calendar"), c.rows) << c.level;
        if (!c.days.empty()) {
            EXPECT_EQ(Column("SELECT group_concat(Championship_iDay || ':' || Championship_iGroup || ':' || "
                             "Playoff_iEliminationLevel || ':' || Playoff_bAwayGame) FROM (SELECT * FROM Calendar "
                             "ORDER BY ID)"),
                      c.days);
        }
    }
    // Two legs: the second leg of the first round swaps home and away; the
    // later rounds wait for their teams; everything is play-off, season 1.
    ASSERT_TRUE(RunScript(*m_db, "DELETE FROM Calendar;"));
    SetRules("Playoff_iStartingLevel = 4, Playoff_iDoubleElimination = 1");
    for (int g = 1; g <= 4; ++g) Champ().GetGroupTeams()[static_cast<uint8_t>(g)] = {g, 10 + g};
    ASSERT_TRUE(Champ().GenerateCalendarPlayoff());
    EXPECT_EQ(Column("SELECT group_concat(idTeam_Listing_Home || '-' || idTeam_Listing_Away) FROM (SELECT * FROM "
                     "Calendar WHERE Championship_iDay = 1 AND Championship_iGroup = 2 ORDER BY ID)"),
              "2-12,12-2");
    EXPECT_EQ(Count("SELECT count(*) FROM Calendar WHERE Championship_iDay = 3"), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM Calendar WHERE Championship_iDay > 1 AND idTeam_Listing_Home + "
                    "idTeam_Listing_Away > 0"),
              0);
    EXPECT_EQ(Count("SELECT count(*) FROM Calendar WHERE Championship_idRule_Types <> 4 OR Championship_iSeason <> 1"),
              0);

    // A tie short of a team is refused before anything is written.
    ASSERT_TRUE(RunScript(*m_db, "DELETE FROM Calendar;"));
    Champ().GetGroupTeams()[3] = {3};
    EXPECT_FALSE(Champ().GenerateCalendarPlayoff());
    Champ().GetGroupTeams().erase(3);
    EXPECT_FALSE(Champ().GenerateCalendarPlayoff());
    EXPECT_EQ(Rows(*m_db, "Calendar"), 0);

    // Days of a phase.
    CDBRow rules(DBColumnCount_Rule_Listing);
    for (const auto& [level, days] : std::vector<std::pair<int, int>>{{8, 4}, {6, 3}, {1, 1}, {0, 1}}) {
        rules.SetInt(DBColumn_Playoff_iStartingLevel_12(), level);
        EXPECT_EQ(CManagerChampionship::GetNbDaysOfPhase(rules, 4), days) << level;
    }
    rules.SetInt(DBColumn_Championship_iNbMatchsPerGroup_9(), 6);
    EXPECT_EQ(CManagerChampionship::GetNbDaysOfPhase(rules, 1), 6);
    EXPECT_EQ(CManagerChampionship::GetNbDaysOfPhase(rules, 3), 0);
}

TEST_F(ChampionshipProgressionTest, DivisionsPayFromTheSecondSeasonAndRankingsRegenerateWithoutDuplicates) {
    AddTeams(6);
    SetRules("Championship_iNbGroups = 3");
    ASSERT_TRUE(RunScript(*m_db, "UPDATE Team_Listing SET iCash = 1000;"));
    AddRankings(1, 2, 1, {1, 2});
    AddRankings(1, 2, 2, {3, 4});
    AddRankings(1, 2, 3, {5, 6});
    const std::string cash = "SELECT group_concat(iCash) FROM (SELECT iCash FROM Team_Listing ORDER BY ID)";
    ASSERT_TRUE(Champ().AddDivisionCash());  // season 1: nothing
    SetSaved("Championship_iCurrentSeason = 2, Championship_idRule_Types_Current = 2");
    ASSERT_TRUE(Champ().AddDivisionCash());  // a cup: nothing
    EXPECT_EQ(Column(cash), "1000,1000,1000,1000,1000,1000");
    SetSaved("Championship_idRule_Types_Current = 1");
    ASSERT_TRUE(Champ().AddDivisionCash());
    EXPECT_EQ(Column(cash), "401000,401000,201000,201000,1000,1000");

    // Season 1's calendar: groups 1 and 2 (team 3 in both), and a play-off
    // row still without teams; team 1 already has its row in group 1.
    SetSaved("Championship_iCurrentSeason = 1");
    ASSERT_TRUE(RunScript(*m_db, "DELETE FROM Team_Rankings;"));
    AddRankings(1, 1, 1, {1});
    AddMatch(1, 1, 1, 1, 1, 2);
    AddMatch(1, 2, 1, 1, 3, 1);
    AddMatch(1, 1, 2, 1, 3, 4);
    AddMatch(1, 1, 3, 4, 0, 0);
    ASSERT_TRUE(RunScript(*m_db, "INSERT INTO Team_Rankings (idTeam_Listing, idRule_Types, iSeason, iGroup) "
                                 "VALUES (0, 1, 1, 1);"));
    EXPECT_TRUE(Champ().RegenerateRankings());
    EXPECT_EQ(Column("SELECT group_concat(idTeam_Listing || ':' || iGroup) FROM (SELECT * FROM Team_Rankings ORDER "
                     "BY iGroup, idTeam_Listing)"),
              "1:1,2:1,3:1,3:2,4:2");
    EXPECT_TRUE(Champ().RegenerateRankings());  // again: nothing doubles
    EXPECT_EQ(Rows(*m_db, "Team_Rankings"), 5);
}

TEST_F(ChampionshipProgressionTest, CalendarQueriesFilterAndAppend) {
    AddTeams(4);
    AddMatch(1, 1, 1, 1, 1, 2);
    AddMatch(1, 1, 1, 1, 3, 4, 1);
    AddMatch(1, 2, 2, 1, 2, 3);
    AddMatch(1, 1, 2, 4, 1, 3);
    AddMatch(2, 1, 1, 1, 4, 1);
    std::vector<CDBRow> rows(1, CDBRow(DBColumnCount_Calendar));  // kept, the rows come after
    ASSERT_TRUE(Champ().GetMatchesOfDay(&rows));
    EXPECT_EQ(Ids(rows), (std::vector<int32_t>{0, 1}));  // played and other phases left out
    const struct {
        uint32_t season;
        uint8_t day, group;
        int32_t ruleType;
        std::vector<int32_t> ids;
    } cases[] = {{1, 0, 0, -1, {1, 2, 3, 4}}, {1, 1, 0, -1, {1, 2, 4}}, {1, 0, 2, 4, {4}}, {2, 0, 0, 1, {5}}};
    for (const auto& c : cases) {
        std::vector<CDBRow> list;
        ASSERT_TRUE(Champ().GetMatches(c.season, c.day, c.group, c.ruleType, &list));
        EXPECT_EQ(Ids(list), c.ids) << c.season << c.day << c.group;
    }
    ASSERT_TRUE(RunScript(*m_db, "INSERT INTO Trophy_Listing (ID, idCalendar, idTeam_Listing, iSeason) VALUES "
                                 "(1, 5, 4, 2), (2, 1, 1, 1), (3, 3, 2, 1);"));
    std::vector<CDBRow> trophies, none, teams;
    ASSERT_TRUE(Champ().GetTrophies(&trophies));
    EXPECT_EQ(Ids(trophies), (std::vector<int32_t>{2, 3, 1}));
    ASSERT_TRUE(Champ().GetTrophies(&none, 3));
    EXPECT_TRUE(none.empty());
    ASSERT_TRUE(Champ().GetTrophyMatchTeams(&teams));
    EXPECT_EQ(teams.size(), 4u);  // 1, 2 (match 1), 2, 3 (match 3), 4, 1 (match 5): each once
    EXPECT_FALSE(Champ().GetMatches(1, 0, 0, -1, nullptr));
}

TEST_F(ChampionshipProgressionTest, ChallengeOpponentsAreTheLeastMetAndStopWhenTheGroupRunsOut) {
    AddTeams(8);
    SetRules("iNbTeams = 8, Championship_iNbGroups = 2");
    SetSaved("Championship_iCurrentDay = 4");
    AddRankings(1, 1, 1, {1, 5, 3, 7});
    AddRankings(1, 1, 2, {2, 4, 6, 8});
    // Team 1 met 5 twice and 3 once; 7 never (and 2 outside the group once).
    AddMatch(1, 1, 1, 1, 1, 5);
    AddMatch(1, 2, 1, 1, 5, 1);
    AddMatch(1, 3, 1, 1, 3, 1);
    std::vector<CDBRow> list;
    ASSERT_TRUE(Champ().GetChallengeOpponents(1, &list));
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{7, 3}));
    // A story (T - 1 = 3 wanted) that lists 7: it is passed over but counts.
    m_link.m_storyTeams = {7};
    list.clear();
    ASSERT_TRUE(Champ().GetChallengeOpponents(1, &list));
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{3, 5}));
    m_link.m_storyTeams.clear();

    // Groups of four with only two others ranked: the offer stops at two
    // (it used to look for a third for ever).
    ASSERT_TRUE(RunScript(*m_db, "DELETE FROM Team_Rankings WHERE idTeam_Listing = 7; DELETE FROM Calendar;"));
    SetRules("iNbTeams = 12, Championship_iNbGroups = 2");  // 6 a group: 3 wanted
    list.clear();
    ASSERT_TRUE(Champ().GetChallengeOpponents(1, &list));
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{3, 5}));
    // 0 groups and a play-off are refused.
    SetRules("Championship_iNbGroups = 0");
    EXPECT_FALSE(Champ().GetChallengeOpponents(1, &list));
    SetSaved("Championship_idRule_Types_Current = 4");
    EXPECT_FALSE(Champ().GetChallengeOpponents(1, &list));
}

TEST_F(ChampionshipProgressionTest, PhasesFollowTheFormatAndDaysRunOutIntoTheEndOfThePhase) {
    const struct {
        int format, current;
        bool result;
        int next;
        bool endOfSeason;
    } cases[] = {{1, 1, true, 1, true},  {2, 2, true, 4, false}, {2, 4, true, 2, true}, {3, 1, true, 2, false},
                 {3, 2, true, 4, false}, {3, 4, true, 1, true},  {4, 1, false, 9, false}, {5, 1, false, 9, false}};
    for (const auto& c : cases) {
        SetRules("idRule_Types = " + std::to_string(c.format));
        SetSaved("Championship_idRule_Types_Current = " + std::to_string(c.current));
        Champ().SetNextPhaseKind(9);
        Champ().SetStartOfPhase(false);
        Champ().SetEndOfSeason(false);
        Champ().SetEndOfPhase(true);
        EXPECT_EQ(Champ().SelectNextPhase(), c.result) << c.format << c.current;
        EXPECT_EQ(Champ().GetNextPhaseKind(), c.next) << c.format << c.current;
        EXPECT_EQ(Champ().IsEndOfSeason(), c.endOfSeason) << c.format << c.current;
        EXPECT_EQ(Champ().IsStartOfPhase(), c.result) << c.format << c.current;
        EXPECT_EQ(Champ().IsEndOfPhase(), !c.result) << c.format << c.current;  // a refusal changes no flag
    }

    // A phase of 3 days: day 3 done, day 4 is written and the phase has ended.
    SetRules("idRule_Types = 1, Championship_iNbMatchsPerGroup = 3");
    SetSaved("Championship_idRule_Types_Current = 1, Championship_iCurrentDay = 2");
    Champ().SetEndOfPhase(false);
    ASSERT_TRUE(Champ().ProceedToNextDay());
    EXPECT_FALSE(Champ().IsEndOfPhase());
    ASSERT_TRUE(Champ().ProceedToNextDay());
    EXPECT_TRUE(Champ().IsEndOfPhase());
    EXPECT_EQ(Champ().GetEndedPhaseKind(), 1);
    EXPECT_EQ(Champ().GetCurrentDay(), 4);

    // Starting phases: the format's first, none for an unknown format.
    CDBRow rules(DBColumnCount_Rule_Listing);
    for (const auto& [format, kind] : std::vector<std::pair<int, int>>{{3, 1}, {2, 2}, {4, 4}, {5, -1}}) {
        rules.SetInt(DBColumn_idRule_Types_7(), format);
        EXPECT_EQ(Champ().SetStartingPhase(rules), kind != -1);
        EXPECT_EQ(Champ().GetNextPhaseKind(), kind);
    }
    // No start of phase pending: refused, no flag changed.
    Champ().SetStartOfPhase(false);
    EXPECT_FALSE(Champ().InitStartOfPhase());
    EXPECT_FALSE(Champ().IsStartOfPhase());
}

TEST_F(ChampionshipProgressionTest, AStartOfPhaseWithoutSponsorsEndsAfterTheData) {
    AddTeams(8);
    SetRules("idRule_Types = 1, iNbTeams = 8, Championship_iNbGroups = 2, Championship_iNbMatchsPerGroup = 3, "
             "bSponsor = 0");
    CDBRow rules(DBColumnCount_Rule_Listing);
    ASSERT_TRUE(Champ().LoadCurrentRules(&rules));
    ASSERT_TRUE(Champ().SetStartingPhase(rules));
    SetSaved("Championship_iCurrentDay = 5, Championship_idRule_Types_Current = 4");
    ASSERT_TRUE(Champ().InitStartOfPhase());
    EXPECT_EQ(Column("SELECT Championship_iCurrentDay || ',' || Championship_idRule_Types_Current FROM SavedGameInfo"),
              "1,1");
    for (int step = 0; step < 3; ++step) ASSERT_TRUE(Champ().StepStartOfPhase()) << step << Dump();
    EXPECT_FALSE(Champ().IsStartOfPhase());
    EXPECT_EQ(m_link.m_texts, (std::vector<std::string>{"Generating groups", "Generating calendar", "Inserting data"}));
    EXPECT_EQ(Rows(*m_db, "Calendar"), 12);
    EXPECT_EQ(Rows(*m_db, "Team_Rankings"), 8);
    EXPECT_TRUE(Champ().StepStartOfPhase());  // nothing pending: nothing done

    // With sponsors the computer teams sign theirs in a fourth step.
    ASSERT_TRUE(RunScript(*m_db, "DELETE FROM Calendar; DELETE FROM Team_Rankings;"));
    SetRules("bSponsor = 1");
    m_link.m_texts.clear();
    m_link.m_progress.clear();
    ASSERT_TRUE(Champ().LoadCurrentRules(&rules));
    ASSERT_TRUE(Champ().SetStartingPhase(rules));
    ASSERT_TRUE(Champ().InitStartOfPhase());
    for (int step = 0; step < 4; ++step) ASSERT_TRUE(Champ().StepStartOfPhase()) << step << Dump();
    EXPECT_FALSE(Champ().IsStartOfPhase());
    EXPECT_EQ(m_link.m_texts.back(), "Generating sponsors");
    EXPECT_EQ(m_link.m_progress, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f}));
}

TEST_F(ChampionshipProgressionTest, PhaseEndsPayTheFirstTwoAndGiveTheWinnersTrophies) {
    AddTeams(8);
    SetRules("Reward_iWinner = 5000, Reward_iLoser = 2000, Championship_iNbGroups = 2");
    ASSERT_TRUE(RunScript(*m_db, "UPDATE Team_Listing SET iCash = 100;"));
    AddRankings(1, 1, 1, {3, 1, 5, 7});
    AddRankings(1, 1, 2, {2, 4, 6, 8});
    AddMatch(1, 1, 1, 1, 3, 1);
    AddMatch(1, 2, 1, 1, 5, 3);
    AddMatch(1, 2, 2, 1, 2, 4);
    AddMatch(1, 3, 1, 4, 2, 3);
    Champ().SetEndOfPhase(true);
    Champ().SetEndedPhaseKind(1);
    ASSERT_TRUE(Champ().InitEndOfPhase()) << Dump();
    EXPECT_EQ(Column("SELECT group_concat(iCash) FROM (SELECT iCash FROM Team_Listing ORDER BY ID)"),
              "2100,5100,5100,2100,100,100,100,100");
    EXPECT_EQ(Column("SELECT group_concat(idTeam_Listing || ':' || idCalendar || ':' || iGroup || ':' || "
                     "idRule_Types || ':' || iSeason || ':' || idCampaign_Listing) FROM (SELECT * FROM "
                     "Trophy_Listing ORDER BY ID)"),
              "3:2:1:1:1:0,2:3:2:1:1:0");
    // A play-off trophy has no group; a reward of 0 leaves the cash alone.
    SetRules("Reward_iWinner = 0, Reward_iLoser = 0");
    AddRankings(4, 1, 5, {2, 3});
    Champ().SetEndedPhaseKind(4);
    ASSERT_TRUE(Champ().InitEndOfPhase());
    EXPECT_EQ(Column("SELECT idCalendar || ':' || iGroup || ':' || idRule_Types FROM Trophy_Listing WHERE ID = 3"),
              "4:0:4");
    EXPECT_EQ(Count("SELECT iCash FROM Team_Listing WHERE ID = 2"), 5100);
    // Failing midway (no trophy table) pays nobody.
    ASSERT_TRUE(RunScript(*m_db, "DROP TABLE Trophy_Listing;"));
    SetRules("Reward_iWinner = 7, Reward_iLoser = 7");
    EXPECT_FALSE(Champ().InitEndOfPhase());
    EXPECT_EQ(Count("SELECT iCash FROM Team_Listing WHERE ID = 2"), 5100);
}

TEST_F(ChampionshipProgressionTest, PlayoffWinnersGoOnAndTheUserDropsOutWhenBeaten) {
    AddTeams(12);
    SetRules("Playoff_iStartingLevel = 4, Playoff_iDoubleElimination = 1");
    SetSaved("Championship_idRule_Types_Current = 4, Championship_iCurrentDay = 1");
    // Tie 1: 12 and 7 draw 3-3 over two legs (7 goes on); tie 2: the user (1)
    // loses to 4; ties 3 and 4 go to 5 and 6.
    AddMatch(1, 1, 1, 4, 12, 7, 1, 2, 1);
    AddMatch(1, 1, 1, 4, 7, 12, 1, 2, 1, 1);
    AddMatch(1, 1, 2, 4, 1, 4, 1, 0, 1);
    AddMatch(1, 1, 2, 4, 4, 1, 1, 1, 1, 1);
    AddMatch(1, 1, 3, 4, 5, 8, 1, 1, 0);
    AddMatch(1, 1, 4, 4, 9, 6, 1, 0, 1);
    AddMatch(1, 2, 1, 4, 0, 0);
    AddMatch(1, 2, 1, 4, 0, 0, 0, 0, 0, 1);
    AddMatch(1, 2, 2, 4, 0, 0);
    ASSERT_TRUE(Champ().ProcessEndOfPlayoffDay()) << Dump();
    EXPECT_EQ(Column("SELECT group_concat(idTeam_Listing_Home || '-' || idTeam_Listing_Away) FROM (SELECT * FROM "
                     "Calendar WHERE Championship_iDay = 2 ORDER BY ID)"),
              "7-4,4-7,5-6");
    EXPECT_FALSE(Champ().IsUserTeamInRunning());
    // The final: nothing to fill, the user is out.
    SetSaved("Championship_iCurrentDay = 3");
    AddMatch(1, 3, 1, 4, 7, 5, 1, 1, 0);
    ASSERT_TRUE(Champ().ProcessEndOfPlayoffDay());
    EXPECT_FALSE(Champ().IsUserTeamInRunning());
    // Outside a play-off the user stays in.
    SetSaved("Championship_idRule_Types_Current = 1");
    ASSERT_TRUE(Champ().ProcessEndOfPlayoffDay());
    EXPECT_TRUE(Champ().IsUserTeamInRunning());
}

TEST_F(ChampionshipProgressionTest, TheEndOfSeasonSetsTheUsersResultFlags) {
    AddTeams(8);
    SetRules("idRule_Types = 3, iNbTeams = 8, Championship_iNbGroups = 2, bContracts = 1");
    AddRankings(1, 1, 1, {3, 5, 7, 2});
    AddRankings(1, 1, 2, {1, 4, 6, 8});
    AddRankings(2, 1, 1, {1, 2});
    ASSERT_TRUE(RunScript(*m_db, "UPDATE Team_Rankings SET iPoints = 3 WHERE idTeam_Listing = 2;"));
    ASSERT_TRUE(Champ().InitEndOfSeason()) << Dump();
    EXPECT_TRUE(Champ().AreSponsorsPending());
    const bool first[5] = {true, false, false, false, true};  // 1st of group 2; cup without play-off
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(Champ().GetSeasonResult(i), first[i]) << i;
    EXPECT_TRUE(m_link.m_achievements.empty());
    // Last of group 1: flag 1; the play-off won: flag 2; the season won: achievement 11.
    ASSERT_TRUE(RunScript(*m_db, "DELETE FROM Team_Rankings;"));
    AddRankings(1, 1, 1, {3, 5, 7, 1});
    AddRankings(4, 1, 1, {1, 2});
    ASSERT_TRUE(RunScript(*m_db, "UPDATE Team_Rankings SET iPoints = 3 WHERE idTeam_Listing = 1;"));
    ASSERT_TRUE(Champ().InitEndOfSeason());
    const bool second[5] = {false, true, true, false, false};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(Champ().GetSeasonResult(i), second[i]) << i;
    EXPECT_EQ(m_link.m_achievements, std::vector<int>{11});
}

TEST_F(ChampionshipProgressionTest, AnEmptyCalendarIsRebuiltAndAWrongSeasonRefused) {
    AddTeams(8);
    SetRules("idRule_Types = 3, iNbTeams = 8, Championship_iNbGroups = 2, Championship_iNbMatchsPerGroup = 6, "
             "bSponsor = 0");
    AddRankings(1, 1, 1, {1, 2, 3, 4});  // left over from the failed season
    ASSERT_TRUE(Champ().CheckAndFixIntegrity()) << Dump();
    EXPECT_NE(Dump().find("Empty calendar for current season: New season generating failed?"), std::string::npos);
    EXPECT_EQ(Rows(*m_db, "Calendar"), 24);
    EXPECT_EQ(Rows(*m_db, "Team_Rankings"), 8);
    EXPECT_FALSE(Champ().IsStartOfPhase());
    // A sound championship is left as it is.
    const std::string calendar = TableText("Calendar");
    ASSERT_TRUE(Champ().CheckAndFixIntegrity());
    EXPECT_EQ(TableText("Calendar"), calendar);
    SetSaved("Championship_iCurrentSeason = 0");
    EXPECT_FALSE(Champ().CheckAndFixIntegrity());
    EXPECT_NE(Dump().find("Wrong current season?"), std::string::npos);
}

TEST_F(ChampionshipProgressionTest, TheForcedEndOfSeasonStepsOnlyWhenArmed) {
    int32_t elapsed = 16;
    EXPECT_TRUE(Champ().StepForceEndOfSeason(&elapsed));
    EXPECT_FALSE(Champ().IsEndOfDay());
    ASSERT_TRUE(Champ().InitForceEndOfSeason());
    EXPECT_TRUE(Champ().IsForceEndOfSeason());
    EXPECT_TRUE(Champ().StepEndOfDay(&elapsed));  // no day pending: nothing to do
}

TEST_F(ChampionshipProgressionTest, ReplacingATeamMovesEveryEntryOrRefuses) {
    AddMatch(1, 1, 1, 1, 12, 3);
    AddMatch(2, 4, 1, 4, 5, 12, 1);
    EXPECT_FALSE(Champ().ReplacePlayingTeam(-1, 40));
    EXPECT_NE(Dump().find("Invalid team IDs"), std::string::npos);
    ASSERT_TRUE(Champ().ReplacePlayingTeam(12, 40));
    EXPECT_EQ(Column("SELECT group_concat(idTeam_Listing_Home || '-' || idTeam_Listing_Away) FROM Calendar"),
              "40-3,5-40");
}

// ---------------------------------------------------------------- end of a match

class EndOfMatchTest : public ChampionshipProgressionTest {
protected:
    // Teams 1 .. 4 in group 1 and a match of team 1 (home) against team 2 set
    // up in the match manager, with the given scores.
    void SetUpMatch(int ruleType, int awayLeg, uint8_t home, uint8_t away) {
        AddTeams(4);
        AddRankings(ruleType, 1, 1, {1, 2, 3, 4});
        SetSaved("Championship_idRule_Types_Current = " + std::to_string(ruleType));
        AddMatch(1, 1, 1, ruleType, 1, 2, 0, 0, 0, awayLeg);
        CDBRow calendar(DBColumnCount_Calendar), rules(DBColumnCount_Rule_Listing);
        ASSERT_TRUE(CQuery::SelectById(DBTable_Calendar(), m_db, 1, &calendar));
        ASSERT_TRUE(Champ().LoadCurrentRules(&rules));
        CManagerMatch& match = *m_manager->GetManagerMatch();
        ASSERT_TRUE(match.InitMatch(nullptr, 1, m_db, 1, m_db, calendar, rules, 2, true, true)) << Dump();
        ASSERT_TRUE(match.CreateTeamResults());
        match.GetTeamData(0)->m_uiScore = home;
        match.GetTeamData(1)->m_uiScore = away;
    }
    CManagerMatch& Match() { return *m_manager->GetManagerMatch(); }
};

TEST_F(EndOfMatchTest, AResultIsBookedOnceWithItsTreasuryPopularityAndTicker) {
    SetRules("Max_iPopularity = 6");
    ASSERT_TRUE(RunScript(*m_db, "UPDATE Team_Listing SET iCash = 500, iPopularity = 1; UPDATE Team_Listing SET "
                                 "strName = 'Red%Wolves' WHERE ID = 1; UPDATE Team_Listing SET strName = 'Grey' "
                                 "WHERE ID = 2;"));
    SetUpMatch(1, 0, 2, 1);
    CMatchTeamResult& home = *Match().GetTeamData(0);
    CMatchTeamResult& away = *Match().GetTeamData(1);
    home.m_iMoneyEarned = 100;
    home.m_iMoneySpent = 900;  // would go negative
    home.m_iPopularityChange = 20;
    away.m_iMoneyEarned = 50;
    away.m_iPopularityChange = -3;
    // The away side used 30000 more petty cash than its bonus: the treasury pays.
    ASSERT_TRUE(RunScript(*m_db, "UPDATE Team_Listing SET iCash = 100000 WHERE ID = 2;"));
    Match().GetTeam(1)->m_uiPettyCashBonus = 50000;
    Match().GetTeam(1)->m_uiPettyCashUsed = 80000;
    Match().GetTeam(0)->m_uiPettyCashBonus = 50000;
    Match().GetTeam(0)->m_uiPettyCashUsed = 20000;
    ASSERT_TRUE(Champ().ProcessEndOfMatch()) << Dump();
    EXPECT_EQ(Column("SELECT group_concat(iCash || ':' || iPopularity) FROM (SELECT * FROM Team_Listing WHERE ID < 3 "
                     "ORDER BY ID)"),
              "0:6,70050:0");
    EXPECT_EQ(m_link.m_ticker, std::vector<std::string>{"Red%Wolves vs Grey : 2-1"});
    EXPECT_NE(Dump().find("Team RedWolves (ID = 1)"), std::string::npos);
    EXPECT_EQ(Count("SELECT bPlayed FROM Calendar WHERE ID = 1"), 1);
    const std::string standings = "SELECT group_concat(idTeam_Listing || ':' || iWins || iDraws || iLosses || ':' || "
                                  "iRanking) FROM (SELECT * FROM Team_Rankings WHERE idTeam_Listing < 3 ORDER BY "
                                  "idTeam_Listing)";
    EXPECT_EQ(Column(standings), "1:100:1,2:001:4");
    EXPECT_TRUE(Champ().IsEndOfDay());
    EXPECT_EQ(Match().GetTeamData(0), nullptr);  // the match manager's teams are free

    // The same match again: booked already, nothing counts twice.
    CDBRow calendar(DBColumnCount_Calendar), rules(DBColumnCount_Rule_Listing);
    ASSERT_TRUE(CQuery::SelectById(DBTable_Calendar(), m_db, 1, &calendar));
    ASSERT_TRUE(Champ().LoadCurrentRules(&rules));
    ASSERT_TRUE(Match().InitMatch(nullptr, 1, m_db, 1, m_db, calendar, rules, 2, true, true));
    ASSERT_TRUE(Match().CreateTeamResults());
    Match().GetTeamData(0)->m_uiScore = 2;
    ASSERT_TRUE(Champ().ProcessEndOfMatch());
    EXPECT_EQ(Column(standings), "1:100:1,2:001:4");
    EXPECT_EQ(Count("SELECT sum(iWins) + sum(iLoss) FROM Statistics_Teams"), 2);
}

TEST_F(EndOfMatchTest, AFailureMidwayLeavesTheDatabaseAsItWas) {
    SetUpMatch(1, 0, 0, 0);
    const std::string before = TableText("Team_Rankings") + TableText("Team_Listing") + TableText("Calendar");
    ASSERT_TRUE(RunScript(*m_db, "CREATE TRIGGER NoCalendar BEFORE UPDATE ON Calendar BEGIN SELECT RAISE(ABORT, "
                                 "'no'); END;"));
    EXPECT_FALSE(Champ().ProcessEndOfMatch());
    EXPECT_EQ(TableText("Team_Rankings") + TableText("Team_Listing") + TableText("Calendar"), before);
    EXPECT_NE(Match().GetTeamData(0), nullptr);  // kept for a retry
    ASSERT_TRUE(RunScript(*m_db, "DROP TRIGGER NoCalendar;"));
    ASSERT_TRUE(Champ().ProcessEndOfMatch()) << Dump();
    EXPECT_EQ(Count("SELECT sum(iDraws) FROM Team_Rankings"), 2);
}

TEST_F(EndOfMatchTest, APlayedFirstLegLeavesTheDayOpen) {
    SetRules("Playoff_iDoubleElimination = 1");
    SetUpMatch(4, 0, 1, 0);
    ASSERT_TRUE(Champ().ProcessEndOfMatch()) << Dump();
    EXPECT_FALSE(Champ().IsEndOfDay());
}

} // namespace
} // namespace Test
