// The match manager after a match: the collection of the team actors'
// figures (through a fake game link), the statistics and debriefing, the
// premature end, the match report "MatchReport.sqlite", the export of a
// match team and the saved-match integrity check, on the built content.

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Sdk/Data/DatabaseQuery.h"
#include "game/App/GameVariables.h"
#include "game/DB/DatabaseUser.h"
#include "game/DB/DatabaseUserFilter.h"
#include "game/DB/Query.h"
#include "game/DB/Schema.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/RandomMersenneTwister.h"
#include "game/Manager/CharacterMatchStatistics.h"
#include "game/Manager/ManagerMatch.h"
#include "game/Manager/MatchStatistics.h"
#include "tests/game/Manager/ManagerTestSupport.h"

namespace Test {
namespace {

using namespace KR;

// The match actors as a test sets them: per side a score, figures and
// characters with their statistics.
class CFakeMatchLink : public CManagerGameLink {
public:
    struct SCharacter {
        uint8_t m_uNumber = 0;
        std::unique_ptr<CCharacterMatchStatistics> m_pStatistics;
        int32_t m_iStatus = STATUS_OK;
        int8_t m_aiCasualties[2] = {0, 0};
    };
    struct SSide {
        std::string m_strName;
        uint8_t m_uScore = 0;
        CMatchTeamActorFigures m_figures;
        std::vector<SCharacter> m_characters;
    };

    bool HasMatchActor() const override { return m_bMatchActor; }
    bool HasTeamActor(int side) const override { return m_bMatchActor && (side == 0 || side == 1); }
    std::string GetTeamActorRawName(int side) const override { return m_sides[side].m_strName; }
    uint8_t GetTeamActorScore(int side) const override { return m_sides[side].m_uScore; }
    void SetTeamActorScore(int side, uint8_t score) override { m_sides[side].m_uScore = score; }
    CMatchTeamActorFigures GetTeamActorFigures(int side) const override { return m_sides[side].m_figures; }
    size_t GetTeamActorCharacterCount(int side) const override { return m_sides[side].m_characters.size(); }
    bool GetTeamActorCharacter(int side, size_t index, CMatchCharacterState& state) const override {
        if (index >= m_sides[side].m_characters.size()) return false;
        const SCharacter& character = m_sides[side].m_characters[index];
        state.m_uNumber = character.m_uNumber;
        state.m_pStatistics = character.m_pStatistics.get();
        state.m_iStatus = character.m_iStatus;
        state.m_aiCasualties[0] = character.m_aiCasualties[0];
        state.m_aiCasualties[1] = character.m_aiCasualties[1];
        return true;
    }
    void CountAchievementTouchdown(IMatchCharacter*) override { ++m_iAchievementTouchdowns; }

    // Characters numbered first .. last on the side, all of them played.
    void AddCharacters(int side, uint8_t first, uint8_t last) {
        for (uint8_t number = first; number <= last; ++number) {
            SCharacter character;
            character.m_uNumber = number;
            character.m_pStatistics = std::make_unique<CCharacterMatchStatistics>(m_gains, nullptr, nullptr, this);
            character.m_pStatistics->MarkPlayed();
            m_sides[side].m_characters.push_back(std::move(character));
        }
    }
    SCharacter& Character(int side, uint8_t number) {
        for (SCharacter& character : m_sides[side].m_characters)
            if (character.m_uNumber == number) return character;
        return m_sides[side].m_characters.front();
    }

    bool m_bMatchActor = true;
    SSide m_sides[2];
    int m_iAchievementTouchdowns = 0;
    uint8_t m_gains[CCharacterMatchStatistics::GAIN_COUNT] = {3, 2, 5, 1, 2};
};

class MatchStatisticsTest : public ContentManagerTest {
protected:
    MatchStatisticsTest() { m_services.m_pGame = &m_link; }
    ~MatchStatisticsTest() override {
        for (const char* name : {"ForceScore", "HomeScore", "AwayScore"}) CGameVariables::Remove(name);
    }

    CManagerMatch& Match() { return *m_manager->GetManagerMatch(); }

    // The two predefined teams (1 home, 2 away) set up on the main database.
    void SetUpPredefinedMatch() {
        ASSERT_TRUE(Start()) << Dump();
        CDBRow calendar(DBColumnCount_Calendar);
        calendar[0].SetInt32(7);
        calendar.SetInt(DBColumn_idTeam_Listing_Home_2(), 1);
        calendar.SetInt(DBColumn_idTeam_Listing_Away_1(), 2);
        CDBRow rules(DBColumnCount_Rule_Listing);
        ASSERT_TRUE(CQuery::SelectById(DBTable_Rule_Listing(), Main(), 1, &rules)) << Dump();
        ASSERT_TRUE(Match().InitMatch(nullptr, 1, Main(), 1, Main(), calendar, rules, 2, false, false)) << Dump();
        for (int side = 0; side < 2; ++side) {
            CMatchTeam& team = *Match().GetTeam(side);
            // The set-up's team row (read again: the set-up may be a least form).
            ASSERT_TRUE(CQuery::SelectById(DBTable_Team_Listing(), Main(), side + 1, &team.m_team));
            team.m_iRaceId = team.m_team.GetInt(DBColumn_idRaces_2());
            team.m_ePlayerType = side;
            team.m_eTeam = side;
            ASSERT_EQ(team.m_vecPlayersInit.size(), 12u);
        }
        m_link.AddCharacters(0, 1, 11);
        m_link.AddCharacters(1, 1, 11);
        m_link.m_sides[0].m_strName = "Grey%moor";
        m_link.m_sides[1].m_strName = "Blackfang";
        m_link.m_sides[0].m_figures = {20000, 60, 55, 45};
        m_link.m_sides[1].m_figures = {10000, 40, 45, 55};
    }

    // A played match: home 2 (#3 twice), away 1 (#5), one home player dead.
    void PlayMatch() {
        m_link.m_sides[0].m_uScore = 2;
        m_link.m_sides[1].m_uScore = 1;
        m_link.Character(0, 3).m_pStatistics->Add(MatchStatistics::kPlayerInflictedTouchdowns, 2);
        m_link.Character(0, 3).m_pStatistics->Add(4, 5);  // passes
        m_link.Character(1, 5).m_pStatistics->Add(MatchStatistics::kPlayerInflictedTouchdowns, 1);
        m_link.Character(1, 6).m_pStatistics->Add(8, 1);  // a casualty inflicted
        CFakeMatchLink::SCharacter& dead = m_link.Character(0, 4);
        dead.m_iStatus = STATUS_DEAD;
        dead.m_aiCasualties[0] = 3;
        dead.m_aiCasualties[1] = 5;
        m_link.Character(1, 2).m_iStatus = STATUS_OUT_BY_REFEREE;
    }

    static int32_t Count(Sdk::CDatabase& database, const std::string& statement) {
        Sdk::CDatabaseQuery query(&database, statement);
        int32_t value = -1;
        if (!query.Step() || !query.GetColumnInt(0, value)) return -1;
        return value;
    }

    CGameVariables m_variables;  // the game variables of the forced score
    CFakeMatchLink m_link;
};

TEST_F(MatchStatisticsTest, TwoPredefinedTeamsGiveAMatchReportOfFourteenTables) {
    SetUpPredefinedMatch();
    PlayMatch();
    CGameVariables::Remove("ForceScore");
    ASSERT_TRUE(Match().CollectMatchStatistics()) << Dump();
    const CMatchTeamResult& home = *Match().GetTeamData(0);
    const CMatchTeamResult& away = *Match().GetTeamData(1);
    EXPECT_EQ(home.m_uiScore, 2);
    EXPECT_EQ(away.m_uiScore, 1);
    EXPECT_EQ(home.m_uiFanAdvantage, 2);  // 20000 against 10000
    EXPECT_EQ(away.m_uiFanAdvantage, 0);
    EXPECT_EQ(away.m_uiNbSentOff, 1);
    ASSERT_EQ(home.m_players.size(), 12u);
    EXPECT_TRUE(home.m_players[3].m_bDead);
    EXPECT_EQ(home.m_players[11].m_statistics.GetIntAt(2), 0);  // #12 never took the field
    EXPECT_EQ(home.m_statistics.GetIntAt(MatchStatistics::kTeamPossession), 60);

    KR::CRandomMersenneTwister random(1234);
    ASSERT_TRUE(Match().ComputeMatchStatistics(random)) << Dump();
    const CDBRow& calendar = Match().GetMatchCalendar();
    EXPECT_EQ(calendar.GetIntAt(51), 2);  // "Home_Inflicted_iTouchdowns"
    EXPECT_EQ(calendar.GetIntAt(20), 1);  // "Away_Inflicted_iTouchdowns"
    EXPECT_EQ(calendar.GetIntAt(MatchStatistics::kCalendarHomeScore), 2);
    EXPECT_EQ(calendar.GetIntAt(MatchStatistics::kCalendarAwayScore), 1);
    EXPECT_EQ(calendar.GetIntAt(59), 0);   // home sustained passes = away inflicted
    EXPECT_EQ(calendar.GetIntAt(28), 5);   // away sustained passes = home inflicted
    EXPECT_EQ(calendar.GetIntAt(MatchStatistics::kCalendarSpectators), 30000);
    EXPECT_EQ(calendar.GetIntAt(47), 1);   // one MVP each, as the calendar keeps after the debriefing
    EXPECT_EQ(calendar.GetIntAt(16), 1);
    EXPECT_EQ(calendar.GetIntAt(43), home.m_iMoneyEarned);
    EXPECT_EQ(home.m_iMoneyEarned, (home.m_uiWinningsDie + 2) * 10000 + 10000);
    ASSERT_NE(Match().GetMVP(0), nullptr);
    ASSERT_NE(Match().GetMVP(1), nullptr);
    EXPECT_EQ(Match().GetMVP(0)->m_pTeamResult, &home);
    EXPECT_EQ(Match().GetMVP(1)->m_pTeamResult, &away);

    const std::string path = m_dir.File(CManagerMatch::kMatchReportFile);
    ASSERT_TRUE(Match().ExportMatchReport(path)) << Dump();
    KR::CDatabase report;
    ASSERT_TRUE(report.Init(path, nullptr));
    std::set<std::string> tables;
    {
        Sdk::CDatabaseQuery query(&report, "SELECT name FROM sqlite_master WHERE type='table'");
        while (query.Step()) tables.insert(query.GetColumnText(0));
    }
    std::set<std::string> expected = {"Calendar", "Rule_Listing"};
    for (const char* side : {"Home_", "Away_"})
        for (const char* table : {"Inducements_Listing", "Player_Casualties", "Player_Listing", "Team_Listing",
                                  "Statistics_Players", "Equipment_Listing"})
            expected.insert(std::string(side) + table);
    EXPECT_EQ(tables, expected);
    EXPECT_EQ(Count(report, "SELECT COUNT(*) FROM Calendar WHERE Home_Inflicted_iTouchdowns = 2"), 1);
    EXPECT_EQ(Count(report, "SELECT COUNT(*) FROM Home_Player_Listing"), 12);
    EXPECT_EQ(Count(report, "SELECT COUNT(*) FROM Away_Statistics_Players"), 12);
    EXPECT_EQ(Count(report, "SELECT COUNT(*) FROM Home_Team_Listing WHERE strName = (SELECT strName FROM Away_Team_Listing)"), 0);
    // The dead player's two casualties, first then second, under his own ID.
    EXPECT_EQ(Count(report, "SELECT COUNT(*) FROM Home_Player_Casualties WHERE idPlayer_Listing = " +
                                std::to_string(home.m_players[3].m_player.GetIntAt(0))),
              2);
    EXPECT_EQ(Count(report, "SELECT idPlayer_Casualty_Types FROM Home_Player_Casualties ORDER BY ID LIMIT 1"), 3);
    // Worn equipment, each item once.
    EXPECT_GT(Count(report, "SELECT COUNT(*) FROM Home_Equipment_Listing"), 0);
    EXPECT_EQ(Count(report, "SELECT COUNT(*) - COUNT(DISTINCT ID) FROM Home_Equipment_Listing"), 0);
    report.Close();

    // A second export leaves only the second report; a failing one keeps it.
    ASSERT_TRUE(Match().ExportMatchReport(path)) << Dump();
    Match().ResetTeams();
    EXPECT_FALSE(Match().ExportMatchReport(path));
    ASSERT_TRUE(report.Init(path, nullptr));
    EXPECT_EQ(Count(report, "SELECT COUNT(*) FROM Calendar"), 1);
    EXPECT_EQ(Count(report, "SELECT COUNT(*) FROM Home_Player_Listing"), 12);
    report.Close();
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(MatchStatisticsTest, ForcedScoreHoldsForOneCollectionOnEveryPath) {
    SetUpPredefinedMatch();
    m_variables.Set("ForceScore", Sdk::CAny(true));
    m_variables.Set("HomeScore", Sdk::CAny(int32_t(4)));
    ASSERT_TRUE(Match().CollectMatchStatistics()) << Dump();
    EXPECT_EQ(Match().GetTeamData(0)->m_uiScore, 4);
    EXPECT_EQ(Match().GetTeamData(1)->m_uiScore, 0);  // no "AwayScore": 0
    EXPECT_FALSE(CGameVariables::Exists("ForceScore"));

    // A failed collection (no match actor) removes them too.
    m_variables.Set("ForceScore", Sdk::CAny(true));
    m_variables.Set("AwayScore", Sdk::CAny(int32_t(3)));
    m_link.m_bMatchActor = false;
    EXPECT_FALSE(Match().CollectMatchStatistics());
    EXPECT_NE(Dump().find("Actor match is null!"), std::string::npos);
    EXPECT_FALSE(CGameVariables::Exists("ForceScore"));
    EXPECT_FALSE(CGameVariables::Exists("AwayScore"));
}

TEST_F(MatchStatisticsTest, PrematureEndGivesTheOtherSideItsLead) {
    SetUpPredefinedMatch();
    struct SCase {
        uint8_t m_uHome, m_uAway;
        bool m_bFlag;
        uint8_t m_uAwayAfter;
    };
    // The home side concedes; the margin of the shipped tuning is 2.
    const SCase cases[] = {
        {3, 1, false, 5},  // 3-1 conceded: 5-3
        {0, 4, false, 4},  // already leading by the margin or more
        {0, 4, true, 5},   // the flag always adds one
        {1, 1, true, 2},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(int(c.m_uHome) * 10 + c.m_uAway);
        m_link.m_sides[0].m_uScore = c.m_uHome;
        m_link.m_sides[1].m_uScore = c.m_uAway;
        KR::CRandomMersenneTwister random(99);
        ASSERT_TRUE(Match().ApplyPrematureEndOfMatch(random, 0, c.m_bFlag));
        EXPECT_EQ(m_link.m_sides[1].m_uScore, c.m_uAwayAfter);
        EXPECT_EQ(m_link.m_sides[0].m_uScore, c.m_uHome);
        EXPECT_EQ(Match().GetConcedingSide(), 0);
    }
    // Every added touchdown was credited to an away character.
    int touchdowns = 0;
    for (const CFakeMatchLink::SCharacter& character : m_link.m_sides[1].m_characters)
        touchdowns += character.m_pStatistics->GetStatistics().GetIntAt(MatchStatistics::kPlayerInflictedTouchdowns);
    EXPECT_EQ(touchdowns, 4 + 0 + 1 + 1);
    EXPECT_EQ(m_link.m_iAchievementTouchdowns, 6);

    KR::CRandomMersenneTwister random(1);
    EXPECT_TRUE(Match().ApplyPrematureEndOfMatch(random, -1, false));
    m_link.m_bMatchActor = false;
    EXPECT_FALSE(Match().ApplyPrematureEndOfMatch(random, 1, false));
    EXPECT_EQ(Match().GetConcedingSide(), 1);  // recorded even then
}

TEST(MatchWinningsTest, DiceFansScoresAndConcession) {
    struct SCase {
        uint8_t m_auScores[2];
        int m_iConceding;
        int32_t m_aiCash[2];
    };
    const uint8_t dice[2] = {3, 5};
    const uint8_t fans[2] = {1, 0};
    const SCase cases[] = {
        {{2, 1}, -1, {50000, 50000}},
        {{1, 1}, -1, {50000, 60000}},
        {{2, 1}, 0, {0, 100000}},
        {{2, 1}, 1, {100000, 0}},
    };
    for (const SCase& c : cases) {
        int32_t cash[2] = {0, 0};
        MatchStatistics::ComputeWinnings(dice, fans, c.m_auScores, c.m_iConceding, cash);
        EXPECT_EQ(cash[0], c.m_aiCash[0]);
        EXPECT_EQ(cash[1], c.m_aiCash[1]);
    }
}

TEST_F(MatchStatisticsTest, SpirallingExpensesAndMatchRating) {
    SetUpPredefinedMatch();
    auto& tuning = const_cast<CMatchDebriefingTuning&>(*Match().GetDebriefingSettings());
    tuning.m_vecSpirallingExpenses = {{0, 1000, 0}, {1001, 2000, 10}, {2100, 2200, 99}};
    tuning.m_uSpirallingMaxValue = 2001;
    tuning.m_uSpirallingMaxStep = 100;
    tuning.m_uSpirallingMaxCash = 5;
    ASSERT_TRUE(Match().CreateTeamResults());
    CMatchTeamResult& home = *Match().GetTeamData(0);
    struct SCase {
        int32_t m_iValue;
        uint32_t m_uStep;
        int32_t m_iSpent;
    };
    const SCase cases[] = {
        {1500, 100, 10}, {1000, 100, 0}, {2001, 100, 99}, {2250, 100, 99 + 2 * 5},
        {2250, 0, 99},  // a step of 0 adds no steps (and divides nothing)
    };
    for (const SCase& c : cases) {
        home.m_team.SetInt(DBColumn_iValue_7(), c.m_iValue);
        tuning.m_uSpirallingMaxStep = c.m_uStep;
        home.m_iMoneySpent = -7;
        ASSERT_TRUE(Match().ComputeSpirallingExpenses());
        EXPECT_EQ(home.m_iMoneySpent, c.m_iSpent) << c.m_iValue;
    }
    tuning.m_vecSpirallingExpenses = {{0, 1000, 0}, {1101, 2000, 10}};  // a gap: the expenses stay
    home.m_team.SetInt(DBColumn_iValue_7(), 1050);
    home.m_iMoneySpent = 42;
    ASSERT_TRUE(Match().ComputeSpirallingExpenses());
    EXPECT_EQ(home.m_iMoneySpent, 42);
    int32_t low = -1, high = -1;
    home.m_team.SetInt(DBColumn_iValue_7(), 2000);
    Match().GetSpirallingExpensesBracket(0, &low, &high);
    EXPECT_EQ(low, 1101);
    EXPECT_EQ(high, 2000);

    // A turn-based match with 2 and 1 touchdowns, 2 dead.
    tuning.m_fTouchdownMultiplier = 1.5f;
    tuning.m_iTouchdownMax = 3;
    tuning.m_vecDeadTT = {{1, 2}, {3, 5}};
    tuning.m_iScoreDifferenceThreshold = 1;
    tuning.m_iScoreDifferenceMax = 4;
    tuning.m_iBallActionMax = 0;
    tuning.m_iCasualtyMax = 0;
    tuning.m_iRatingMin = 0;
    tuning.m_iRatingMax = 100;
    CMatchTeamResult& away = *Match().GetTeamData(1);
    home.m_statistics[MatchStatistics::kTeamInflictedTouchdowns].SetInt32(2);
    away.m_statistics[MatchStatistics::kTeamInflictedTouchdowns].SetInt32(1);
    home.m_statistics[MatchStatistics::kTeamInflictedDead].SetInt32(2);
    ASSERT_TRUE(Match().ComputeMatchRating());
    EXPECT_EQ(Match().GetMatchCalendar().GetIntAt(MatchStatistics::kCalendarRating), 3 + 5);  // trunc(4.5) capped to 3
    tuning.m_iRatingMin = 10;  // below the minimum: the minimum, even above the maximum
    tuning.m_iRatingMax = 5;
    ASSERT_TRUE(Match().ComputeMatchRating());
    EXPECT_EQ(Match().GetMatchCalendar().GetIntAt(MatchStatistics::kCalendarRating), 10);
}

TEST_F(MatchStatisticsTest, ConcedingSideLosesItsMVPAndPopularity) {
    SetUpPredefinedMatch();
    PlayMatch();
    ASSERT_TRUE(Match().CollectMatchStatistics()) << Dump();
    Match().SetConcedingSide(1);
    KR::CRandomMersenneTwister random(77);
    ASSERT_TRUE(Match().ComputeMVPsAndAgeing(random));
    ASSERT_NE(Match().GetMVP(0), nullptr);
    ASSERT_NE(Match().GetMVP(1), nullptr);
    EXPECT_NE(Match().GetMVP(0), Match().GetMVP(1));
    EXPECT_EQ(Match().GetMVP(1)->m_pTeamResult, Match().GetTeamData(0));
    EXPECT_EQ(Match().GetTeamData(0)->m_statistics.GetIntAt(MatchStatistics::kTeamMVP), 2);
    EXPECT_EQ(Match().GetTeamData(1)->m_statistics.GetIntAt(MatchStatistics::kTeamMVP), 0);
    // Players who did not take the field keep their stored ageing and never win.
    const CMatchPlayerResult& bench = Match().GetTeamData(0)->m_players[11];
    EXPECT_NE(Match().GetMVP(0), &bench);
    EXPECT_NE(Match().GetMVP(1), &bench);
    EXPECT_EQ(Match().GetTeamData(0)->m_players[3].m_player.GetInt(DBColumn_bDead_42()), 1);

    ASSERT_TRUE(Match().RollPopularity(random));
    EXPECT_EQ(Match().GetTeamData(1)->m_iPopularityChange, -1);
}
TEST_F(MatchStatisticsTest, ComparisonsQueriesAndEvents) {
    SetUpPredefinedMatch();
    CMatchTeam& home = *Match().GetTeam(0);
    CMatchTeam& away = *Match().GetTeam(1);
    home.m_team.SetInt(DBColumn_iValue_7(), 100);
    away.m_team.SetInt(DBColumn_iValue_7(), 100);
    EXPECT_TRUE(Match().IsHomeTeamValueNotGreater());
    EXPECT_EQ(Match().GetMostValuedSide(), 0);  // ties give the home side
    away.m_team.SetInt(DBColumn_iValue_7(), 101);
    EXPECT_EQ(Match().GetMostValuedSide(), 1);
    home.m_team.SetInt(DBColumn_iCash_9(), 500);
    EXPECT_TRUE(Match().CanTeamAfford(0, 0));
    EXPECT_TRUE(Match().CanTeamAfford(0, 500));
    EXPECT_FALSE(Match().CanTeamAfford(0, 501));

    ASSERT_TRUE(Match().CreateTeamResults());
    const int32_t number = home.m_vecPlayersInit[2].m_player.GetInt(DBColumn_iNumber_12());
    const CMatchPlayerResult* found = Match().FindResultPlayerByNumber(0, static_cast<uint8_t>(number));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->m_player.GetIntAt(0), home.m_vecPlayersInit[2].m_player.GetIntAt(0));
    EXPECT_EQ(Match().FindResultPlayerByNumber(0, 99), nullptr);

    std::vector<CDBRow> types;
    EXPECT_TRUE(Match().LoadInducementTypes(1, &types)) << Dump();
    EXPECT_EQ(types.size(), 1u);
    types.clear();
    EXPECT_TRUE(Match().LoadInducementTypes(999, &types));  // no such inducement: empty and true
    EXPECT_TRUE(types.empty());
    EXPECT_FALSE(Match().LoadInducementTypes(1, nullptr));

    Match().AppendMatchEvent(4, 7, 1, 0, 0, 12);
    Match().AddMatchEvent(5, nullptr, nullptr, 13);
    ASSERT_EQ(Match().GetMatchEvents().size(), 2u);
    EXPECT_EQ(Match().GetMatchEvents()[0].m_uiActorNumber, 7);
    EXPECT_EQ(Match().GetMatchEvents()[1].m_iActorSide, 0);
    Match().ResetTeams();
    EXPECT_TRUE(Match().GetMatchEvents().empty());
    EXPECT_FALSE(Match().IsHomeTeamValueNotGreater());  // no match
    EXPECT_FALSE(Match().CanTeamAfford(0, 0));

    CDBRow cheap(DBColumnCount_Player_Types), dear(DBColumnCount_Player_Types);
    cheap.SetInt(DBColumn_iPrice_11(), 10);
    dear.SetInt(DBColumn_iPrice_11(), 20);
    EXPECT_TRUE(CompareRowsByPriceDescending(&dear, &cheap));
    EXPECT_FALSE(CompareRowsByPriceDescending(&cheap, &dear));
}

TEST_F(MatchStatisticsTest, TeamExportCopiesOneTeamInOneTransaction) {
    SetUpPredefinedMatch();
    KR::CDatabaseUser save;
    const CDatabaseUserTablesFilterMatch filter;
    ASSERT_TRUE(save.InitRebuild(Main(), m_dir.File("Match.db"), &filter, &m_log)) << Dump();

    ASSERT_TRUE(Match().ExportMatchTeamTables(0, &save)) << Dump();
    EXPECT_EQ(Count(save, "SELECT COUNT(*) FROM Home_Player_Listing"), 12);
    EXPECT_EQ(Count(save, "SELECT COUNT(*) FROM Home_Player_Listing WHERE idTeam_Listing <> 1"), 0);
    EXPECT_EQ(Count(save, "SELECT COUNT(*) FROM Home_Team_Listing"), 1);
    EXPECT_EQ(Count(save, "SELECT COUNT(*) FROM Home_Races"), 1);
    EXPECT_GT(Count(save, "SELECT COUNT(*) FROM Home_Player_Types"), 0);
    EXPECT_EQ(Count(save, "SELECT COUNT(*) FROM Away_Player_Listing"), 0);

    // A statement that fails half-way leaves nothing behind.
    ASSERT_TRUE(save.ExecuteDML("INSERT INTO Away_Team_Listing (ID, strName) VALUES (2, 'In the way')"));
    EXPECT_FALSE(Match().ExportMatchTeamTables(1, &save));
    EXPECT_EQ(Count(save, "SELECT COUNT(*) FROM Away_Player_Listing"), 0);
    EXPECT_EQ(Count(save, "SELECT COUNT(*) FROM Away_Team_Listing"), 1);

    Match().ResetTeams();
    EXPECT_FALSE(Match().ExportMatchTeamTables(0, &save));
    EXPECT_NE(Dump().find("Match not running"), std::string::npos);
    save.Close();
}

TEST_F(MatchStatisticsTest, SavedMatchIntegrityIsCheckedAndRepaired) {
    ASSERT_TRUE(Start()) << Dump();
    KR::CDatabaseUser save;
    const CDatabaseUserTablesFilterChampionship filter;
    ASSERT_TRUE(save.InitRebuild(Main(), m_dir.File("Championship.db"), &filter, &m_log)) << Dump();
    const auto state = [&save](const std::string& xml) {
        return save.ExecuteDML("DELETE FROM SavedGameInfo") &&
               save.ExecuteDML("INSERT INTO SavedGameInfo (ID, Match_strSave) VALUES (1, " +
                               Sdk::CDatabase::QuoteText(xml) + ")");
    };
    ASSERT_TRUE(save.ExecuteDML("INSERT INTO Calendar (ID, idTeam_Listing_Away, idTeam_Listing_Home) VALUES (5, 2, 1)"));
    const std::string sound =
        "<archive><uiMatchId>5</uiMatchId><MatchState><TeamHome><C00><rowStatistics><row><size>23</size></row>"
        "</rowStatistics></C00></TeamHome><TeamAway><C01><rowStatistics><row><size>23</size></row></rowStatistics>"
        "</C01></TeamAway></MatchState></archive>";
    ASSERT_TRUE(state(sound));
    // A generated player of the match holds the ID of an away player.
    const int32_t awayId = Count(save, "SELECT MIN(ID) FROM Player_Listing WHERE idTeam_Listing = 2");
    ASSERT_TRUE(save.ExecuteDML("INSERT INTO Away_Player_Listing (ID, strName, idTeam_Listing, bGenerated) VALUES (" +
                                std::to_string(awayId) + ", 'Newcomer', 2, 1)"));

    EXPECT_TRUE(Match().CheckAndFixIntegrity(&save)) << Dump();
    EXPECT_EQ(Count(save, "SELECT COUNT(*) FROM Home_Player_Listing"), 12);
    EXPECT_EQ(Count(save, "SELECT COUNT(*) FROM Away_Player_Listing"), 13);
    EXPECT_EQ(Count(save, "SELECT COUNT(*) FROM Home_Team_Listing"), 1);
    const int32_t renumbered = Count(save, "SELECT ID FROM Away_Player_Listing WHERE strName = 'Newcomer'");
    EXPECT_EQ(Count(save, "SELECT COUNT(*) FROM Player_Listing WHERE ID = " + std::to_string(renumbered) +
                              " AND idTeam_Listing IN (1, 2)"),
              0);
    EXPECT_NE(Dump().find("Resolved an ID conflict (" + std::to_string(awayId) + ")"), std::string::npos);

    // Two players who cannot be told apart: false, and nothing changed.
    ASSERT_TRUE(save.ExecuteDML("UPDATE Away_Player_Listing SET strName = 'Someone else', bGenerated = 0 WHERE ID = " +
                                std::to_string(awayId)));
    ASSERT_TRUE(save.ExecuteDML("DELETE FROM Home_Team_Listing"));
    EXPECT_FALSE(Match().CheckAndFixIntegrity(&save));
    EXPECT_NE(Dump().find("Conflict ID with 2 players, can't recover"), std::string::npos);
    EXPECT_EQ(Count(save, "SELECT COUNT(*) FROM Home_Team_Listing"), 0);  // the home rebuild was rolled back

    struct SCase {
        std::string m_strXml;
        const char* m_szMessage;
    };
    const SCase cases[] = {
        {"<archive><uiMatchId>5</uiMatchId><MatchState><TeamHome><C07><rowStatistics><row><size>0</size></row>"
         "</rowStatistics></C07></TeamHome></MatchState></archive>",
         "Corrupted statistics row, can't recover"},
        {"<archive><MatchState/></archive>", "Can't get match row"},
        {"<archive><uiMatchId>5</uiMatchId></archive>", "Missing team data"},
    };
    for (const SCase& c : cases) {
        ASSERT_TRUE(state(c.m_strXml));
        EXPECT_FALSE(Match().CheckAndFixIntegrity(&save)) << c.m_szMessage;
        EXPECT_NE(Dump().find(c.m_szMessage), std::string::npos) << c.m_szMessage;
    }
    EXPECT_FALSE(Match().CheckAndFixIntegrity(nullptr));
    save.Close();
}

} // namespace
} // namespace Test
