// The championship's group draws, the round robin and the calendar writer.

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/DB/Schema.h"
#include "game/Manager/GroupDrawPots.h"
#include "tests/game/Manager/ChampionshipTestSupport.h"

namespace Test {
namespace {

using namespace KR;

// "home-away" per row, days separated by ";".
std::string DescribeDays(const std::vector<CDBRow>& rows) {
    std::string text;
    int32_t day = 0;
    for (const CDBRow& row : rows) {
        const int32_t d = row.GetInt(DBColumn_Championship_iDay_4());
        if (d != day && day != 0) text += ";";
        if (d == day) text += ",";
        day = d;
        text += std::to_string(row.GetInt(DBColumn_idTeam_Listing_Home_2())) + "-" +
                std::to_string(row.GetInt(DBColumn_idTeam_Listing_Away_1()));
    }
    return text;
}

TEST(ChampionshipRoundRobinTest, DaysOfEvenAndOddGroups) {
    struct Case {
        std::vector<int32_t> teams;
        bool returnLegs;
        std::string days;
        uint32_t count;
    };
    // A=1, B=2, C=3, D=4; E=5, F=6.
    const Case cases[] = {
        {{1, 2, 3, 4}, false, "4-1,3-2;2-4,3-1;4-3,2-1", 3},
        {{1, 2, 3, 4}, true, "4-1,3-2;2-4,3-1;4-3,2-1;1-4,2-3;4-2,1-3;3-4,1-2", 6},
        {{1, 2}, false, "2-1", 1},
    };
    for (const Case& c : cases) {
        std::vector<CDBRow> rows;
        uint32_t days = 0;
        ASSERT_TRUE(MakeRoundRobinDays(c.teams, &rows, c.returnLegs, &days));
        EXPECT_EQ(DescribeDays(rows), c.days);
        EXPECT_EQ(days, c.count);
    }
    // Six teams: day 1 F-A, E-B, D-C; five days, every pair once.
    std::vector<CDBRow> six;
    ASSERT_TRUE(MakeRoundRobinDays({1, 2, 3, 4, 5, 6}, &six, false));
    EXPECT_EQ(DescribeDays(six).substr(0, 11), "6-1,5-2,4-3");
    std::set<std::pair<int32_t, int32_t>> pairs;
    for (const CDBRow& row : six) {
        const int32_t a = row.GetInt(DBColumn_idTeam_Listing_Home_2()), b = row.GetInt(DBColumn_idTeam_Listing_Away_1());
        pairs.insert({std::min(a, b), std::max(a, b)});
    }
    EXPECT_EQ(six.size(), 15u);
    EXPECT_EQ(pairs.size(), 15u);

    // One team: no match; no team: refused.
    std::vector<CDBRow> none;
    EXPECT_TRUE(MakeRoundRobinDays({7}, &none, false));
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(MakeRoundRobinDays({}, &none, false));
    EXPECT_FALSE(MakeRoundRobinDays({1, 2}, nullptr, false));
}

TEST(ChampionshipRoundRobinTest, AnOddGroupRestsOneTeamADayAndMeetsEveryPairOnce) {
    for (const bool returnLegs : {false, true}) {
        std::vector<CDBRow> rows;
        uint32_t days = 0;
        ASSERT_TRUE(MakeRoundRobinDays({1, 2, 3, 4, 5}, &rows, returnLegs, &days));
        EXPECT_EQ(days, returnLegs ? 10u : 5u);
        ASSERT_EQ(rows.size(), returnLegs ? 20u : 10u);
        std::map<std::pair<int32_t, int32_t>, int> homeAway;
        std::map<int32_t, std::set<int32_t>> playedOn;
        for (const CDBRow& row : rows) {
            const int32_t h = row.GetInt(DBColumn_idTeam_Listing_Home_2()), a = row.GetInt(DBColumn_idTeam_Listing_Away_1());
            const int32_t day = row.GetInt(DBColumn_Championship_iDay_4());
            ++homeAway[{h, a}];
            EXPECT_TRUE(playedOn[day].insert(h).second);
            EXPECT_TRUE(playedOn[day].insert(a).second);
        }
        for (const auto& [day, teams] : playedOn) EXPECT_EQ(teams.size(), 4u) << "day " << day;
        for (int32_t a = 1; a <= 5; ++a)
            for (int32_t b = a + 1; b <= 5; ++b) {
                const int legs = homeAway[{a, b}] + homeAway[{b, a}];
                EXPECT_EQ(legs, returnLegs ? 2 : 1) << a << "-" << b;
                if (returnLegs) {
                    const int home = homeAway[{a, b}];
                    EXPECT_EQ(home, 1) << a << "-" << b;
                }
            }
    }
}

TEST(ChampionshipRoundRobinTest, ShuffleRowsDrawsOncePerRowAndKeepsEveryRow) {
    Sdk::CRandomGenerator random(7);
    std::vector<CDBRow> rows;
    ShuffleRows(&rows, &random);
    EXPECT_EQ(random.GetState().m_uDrawCount, 0u);
    for (int32_t i = 1; i <= 6; ++i) {
        CDBRow row(DBColumnCount_Team_Listing);
        row.SetInt(DBColumn_ID_0(), i);
        rows.push_back(row);
    }
    ShuffleRows(&rows, &random);
    EXPECT_EQ(random.GetState().m_uDrawCount, 6u);
    std::set<int32_t> ids;
    for (const CDBRow& row : rows) ids.insert(row.GetInt(DBColumn_ID_0()));
    EXPECT_EQ(ids.size(), 6u);
    ShuffleRows(nullptr, &random);
    ShuffleRows(&rows, nullptr);
    EXPECT_EQ(random.GetState().m_uDrawCount, 6u);
}

TEST(ChampionshipRoundRobinTest, DrawPotsGiveEachRaceItsClosestTeamAndRefuseRowsWithoutRace) {
    Sdk::CRandomGenerator random(11);
    std::vector<CDBRow> teams;
    const int32_t table[][3] = {{1, 1, 980}, {3, 1, 930}, {5, 1, 975}, {2, 2, 1000}, {4, 2, 990}, {9, 0, 980}};
    for (const auto& t : table) {
        CDBRow row(DBColumnCount_Team_Listing);
        row.SetInt(DBColumn_ID_0(), t[0]);
        row.SetInt(DBColumn_idRaces_2(), t[1]);
        row.SetInt(DBColumn_iValue_7(), t[2]);
        teams.push_back(row);
    }
    CGroupDrawPots pots;
    pots.Fill(&random, 980, teams);
    ASSERT_EQ(pots.GetPots().size(), 2u);
    EXPECT_EQ(pots.GetRemaining(), 5u);  // team 9 has no race
    CDBRow drawn(DBColumnCount_Team_Listing);
    const uint32_t first = pots.DrawTeam(&drawn), second = pots.DrawTeam();
    EXPECT_EQ(std::set<uint32_t>({first, second}), std::set<uint32_t>({1u, 4u}));
    EXPECT_EQ(drawn.GetInt(DBColumn_iValue_7()), first == 1 ? 0 : 10);  // the distance
}

class ChampionshipGroupsTest : public ChampionshipFixture {
protected:
    std::vector<int32_t> Group(uint8_t g) {
        const auto it = Champ().GetGroupTeams().find(g);
        return it == Champ().GetGroupTeams().end() ? std::vector<int32_t>() : it->second;
    }
};

TEST_F(ChampionshipGroupsTest, ANewLeagueDrawsTheLowestDivisionClosestToTheUserAndRepeats) {
    AddTeams(8);
    SetRules("iNbTeams = 8, Championship_iNbGroups = 2, Championship_iNbMatchsPerGroup = 6");
    Champ().SetNewChampionship(true);
    ASSERT_TRUE(Champ().GenerateGroups(1)) << Dump();
    const std::vector<int32_t> lower = Group(2), upper = Group(1);
    ASSERT_EQ(lower.size(), 4u);
    ASSERT_EQ(upper.size(), 4u);
    // Each race's closest team comes in the first bag round: 1 (the user, 980) and 8 (980).
    EXPECT_NE(std::find(lower.begin(), lower.end(), 1), lower.end());
    EXPECT_NE(std::find(lower.begin(), lower.end(), 8), lower.end());
    std::set<int32_t> all(lower.begin(), lower.end());
    all.insert(upper.begin(), upper.end());
    EXPECT_EQ(all.size(), 8u);

    // The same seed draws the same divisions.
    m_random.Seed(kSeed);
    ASSERT_TRUE(Champ().GenerateGroups(1));
    EXPECT_EQ(Group(2), lower);
    EXPECT_EQ(Group(1), upper);
}

TEST_F(ChampionshipGroupsTest, TheUserJoinsADrawHeWasNotDrawnInto) {
    AddTeams(8);
    // The user's team (2) has no players yet: it is not among the candidates.
    SetSaved("Championship_idTeam_Listing = 2");
    ASSERT_TRUE(RunScript(*m_db, "DELETE FROM Player_Listing WHERE idTeam_Listing = 2;"));
    SetRules("iNbTeams = 6, Championship_iNbGroups = 2, Cup_iNbGroups = 2");
    Champ().SetNewChampionship(true);
    // League: 3 teams a division, the user (team 2) replaces the last drawn of the lowest.
    ASSERT_TRUE(Champ().GenerateGroups(1));
    EXPECT_EQ(Group(2).back(), 2);
    EXPECT_EQ(Group(1).size() + Group(2).size(), 6u);
    // Cup: into group 1 (replacing its last drawn team), not the last group.
    ASSERT_TRUE(Champ().GenerateGroups(2));
    const std::vector<int32_t> first = Group(1);
    EXPECT_NE(std::find(first.begin(), first.end(), 2), first.end());
    EXPECT_EQ(Group(2).size(), 3u);
}

TEST_F(ChampionshipGroupsTest, ANewSeasonSwapsTheLastOfADivisionWithTheFirstBelow) {
    AddTeams(12);
    SetSaved("Championship_iCurrentSeason = 2");
    // Two divisions of 6: the 6th of division 1 and the 1st of division 2 change places.
    SetRules("iNbTeams = 12, Championship_iNbGroups = 2");
    AddRankings(1, 1, 1, {1, 2, 3, 4, 5, 6});
    AddRankings(1, 1, 2, {7, 8, 9, 10, 11, 12});
    ASSERT_TRUE(Champ().GenerateGroups(1)) << Dump();
    EXPECT_EQ(Group(1), (std::vector<int32_t>{1, 2, 3, 4, 5, 7}));
    EXPECT_EQ(Group(2), (std::vector<int32_t>{6, 8, 9, 10, 11, 12}));
    EXPECT_NE(Dump().find("Demote 1 -> 2, Promote 2 -> 1"), std::string::npos);

    // Divisions of 6 and 5: nobody moves.
    ASSERT_TRUE(RunScript(*m_db, "DELETE FROM Team_Rankings WHERE idTeam_Listing = 12;"));
    ASSERT_TRUE(Champ().GenerateGroups(1));
    EXPECT_EQ(Group(1), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));

    // One team a division, three divisions: the first is handed down to the last.
    ASSERT_TRUE(RunScript(*m_db, "DELETE FROM Team_Rankings;"));
    SetRules("iNbTeams = 3, Championship_iNbGroups = 3");
    AddRankings(1, 1, 1, {1});
    AddRankings(1, 1, 2, {2});
    AddRankings(1, 1, 3, {3});
    ASSERT_TRUE(Champ().GenerateGroups(1));
    EXPECT_EQ(Group(1), std::vector<int32_t>{2});
    EXPECT_EQ(Group(2), std::vector<int32_t>{3});
    EXPECT_EQ(Group(3), std::vector<int32_t>{1});

    // Divisions shorter than their places: nobody moves, a warning.
    ASSERT_TRUE(RunScript(*m_db, "DELETE FROM Team_Rankings;"));
    SetRules("iNbTeams = 8, Championship_iNbGroups = 2");
    AddRankings(1, 1, 1, {1, 2});
    AddRankings(1, 1, 2, {3, 4});
    ASSERT_TRUE(Champ().GenerateGroups(1));
    EXPECT_EQ(Group(1), (std::vector<int32_t>{1, 2}));
    EXPECT_NE(Dump().find("fewer than 4: nobody moves"), std::string::npos);
}

TEST_F(ChampionshipGroupsTest, APlayoffSeededFromTheEndedPhasePairsMirroredGroups) {
    const struct {
        int32_t endedKind;
        const char* rules;
        int groups;
        std::vector<std::vector<int32_t>> ties;
    } cases[] = {
        // A league of two divisions, L = 4: A1-B4, A2-B3, A3-B2, A4-B1.
        {1, "Championship_iNbGroups = 2, Playoff_iStartingLevel = 4", 2,
         {{101, 204}, {102, 203}, {103, 202}, {104, 201}}},
        // A cup of four pools, L = 4: A1-D2, A2-D1, B1-C2, B2-C1.
        {2, "Cup_iNbGroups = 4, Playoff_iStartingLevel = 4", 4, {{101, 402}, {102, 401}, {201, 302}, {202, 301}}},
        // A single group, L = 2: 1st-4th, 2nd-3rd.
        {1, "Championship_iNbGroups = 1, Playoff_iStartingLevel = 2", 1, {{101, 104}, {102, 103}}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(RunScript(*m_db, "DELETE FROM Team_Rankings;"));
        SetRules(c.rules);
        for (int g = 1; g <= c.groups; ++g)
            AddRankings(c.endedKind, 1, g, {100 * g + 1, 100 * g + 2, 100 * g + 3, 100 * g + 4});
        Champ().SetNewChampionship(false);
        Champ().SetEndedPhaseKind(c.endedKind);
        ASSERT_TRUE(Champ().GenerateGroups(4)) << c.rules << Dump();
        ASSERT_EQ(Champ().GetGroupTeams().size(), c.ties.size()) << c.rules;
        for (size_t t = 0; t < c.ties.size(); ++t) EXPECT_EQ(Group(static_cast<uint8_t>(t + 1)), c.ties[t]) << c.rules;
    }
    // The user's team (1) in a tie keeps it in the running.
    ASSERT_TRUE(RunScript(*m_db, "DELETE FROM Team_Rankings;"));
    SetRules("Championship_iNbGroups = 2, Playoff_iStartingLevel = 2");
    AddRankings(1, 1, 1, {1, 5});
    AddRankings(1, 1, 2, {6, 7});
    ASSERT_TRUE(Champ().GenerateGroups(4));
    EXPECT_TRUE(Champ().IsUserTeamInRunning());
    // Groups ranking fewer than k teams, or an ended phase of another kind: refused.
    SetRules("Playoff_iStartingLevel = 4");
    EXPECT_FALSE(Champ().GenerateGroups(4));
    Champ().SetEndedPhaseKind(3);
    EXPECT_FALSE(Champ().GenerateGroups(4));
}

TEST_F(ChampionshipGroupsTest, ZeroGroupsAndTeamsWithoutRaceAreRefused) {
    AddTeams(4);
    Champ().SetNewChampionship(true);
    SetRules("iNbTeams = 4, Championship_iNbGroups = 0, Cup_iNbGroups = 0");
    EXPECT_FALSE(Champ().GenerateGroups(1));
    EXPECT_FALSE(Champ().GenerateGroups(2));
    EXPECT_FALSE(Champ().GenerateGroups(3));
    EXPECT_NE(Dump().find("Championship_iNbGroups 0"), std::string::npos);

    // A team of race 0 stays out of the draw; the others fill the division.
    SetRules("Championship_iNbGroups = 1");
    ASSERT_TRUE(RunScript(*m_db, "UPDATE Team_Listing SET idRaces = 0 WHERE ID = 3;"));
    ASSERT_TRUE(Champ().GenerateGroups(1));
    const std::vector<int32_t> group = Group(1);
    EXPECT_EQ(std::find(group.begin(), group.end(), 3), group.end());
}

TEST_F(ChampionshipGroupsTest, ANewPlayoffRefusesTooFewCandidatesAndStopsWhenTheyCannotFillTheTies) {
    AddTeams(6);  // 6 teams with players
    Champ().SetNewChampionship(true);
    // 6 candidates + 1 < 2 x 4: refused.
    SetRules("Playoff_iStartingLevel = 4");
    EXPECT_FALSE(Champ().GenerateGroups(4));
    EXPECT_NE(Dump().find("6 candidates cannot fill 4 play-off ties"), std::string::npos);

    // Two ties from two teams besides the user: 3 places, 2 admissible teams.
    ASSERT_TRUE(RunScript(*m_db, "DELETE FROM Player_Listing WHERE idTeam_Listing IN (4, 5, 6);"));
    SetRules("Playoff_iStartingLevel = 2");
    EXPECT_FALSE(Champ().GenerateGroups(4));
    EXPECT_NE(Dump().find("cannot fill the play-off ties"), std::string::npos);

    // Enough teams: every tie holds two different teams, the user in one.
    ASSERT_TRUE(RunScript(*m_db, "UPDATE Player_Listing SET idTeam_Listing = 4 WHERE ID IN (SELECT ID FROM "
                                 "Player_Listing WHERE idTeam_Listing = 3 LIMIT 3);"));
    ASSERT_TRUE(Champ().GenerateGroups(4)) << Dump();
    std::set<int32_t> placed;
    for (uint8_t tie = 1; tie <= 2; ++tie) {
        const std::vector<int32_t> teams = Group(tie);
        ASSERT_EQ(teams.size(), 2u);
        placed.insert(teams.begin(), teams.end());
    }
    EXPECT_EQ(placed, std::set<int32_t>({1, 2, 3, 4}));
}

TEST_F(ChampionshipGroupsTest, TheCalendarWritesEveryGroupsRoundRobinOrNothing) {
    AddTeams(5);
    SetRules("iNbTeams = 5, Championship_iNbGroups = 1, Championship_iNbMatchsPerGroup = 8, bChallenge = 1");
    SetSaved("Championship_iCurrentSeason = 3");
    Champ().GetGroupTeams()[1] = {1, 2, 3, 4, 5};
    // A failure midway (the 11th insert) leaves no fixture behind.
    ASSERT_TRUE(RunScript(*m_db, "CREATE TRIGGER FailLate BEFORE INSERT ON Calendar WHEN (SELECT count(*) FROM "
                                 "Calendar) >= 10 BEGIN SELECT RAISE(ABORT, 'full'); END;"));
    EXPECT_FALSE(Champ().GenerateRoundRobinCalendar());
    EXPECT_EQ(Rows(*m_db, "Calendar"), 0);

    // 5 teams, 5 days < 8 matches: return legs, 20 fixtures of season 3.
    ASSERT_TRUE(RunScript(*m_db, "DROP TRIGGER FailLate;"));
    ASSERT_TRUE(Champ().GenerateRoundRobinCalendar()) << Dump();
    EXPECT_EQ(Rows(*m_db, "Calendar"), 20);
    EXPECT_EQ(Count("SELECT count(*) FROM Calendar WHERE Championship_iSeason = 3 AND Championship_idRule_Types = 1 "
                    "AND Championship_iGroup = 1 AND bPlayed = 0"),
              20);
    EXPECT_EQ(Count("SELECT max(Championship_iDay) FROM Calendar"), 10);
    // Challenge: the user's home matches wait for an opponent; his away matches keep theirs.
    EXPECT_EQ(Count("SELECT count(*) FROM Calendar WHERE idTeam_Listing_Home = 1 AND idTeam_Listing_Away = 0"), 4);
    EXPECT_EQ(Count("SELECT count(*) FROM Calendar WHERE idTeam_Listing_Away = 1"), 4);
}

TEST_F(ChampionshipGroupsTest, GroupRankingsAreWrittenTogetherAndTheTableEmptied) {
    AddTeams(4);
    Champ().GetGroupTeams()[1] = {1, 3};
    Champ().GetGroupTeams()[2] = {2, 4};
    ASSERT_TRUE(Champ().InsertTeamsRanking()) << Dump();
    EXPECT_TRUE(Champ().GetGroupTeams().empty());
    EXPECT_EQ(Scalar(*m_db, "SELECT group_concat(idTeam_Listing || ':' || iGroup || ':' || iTeamValue) FROM "
                            "(SELECT * FROM Team_Rankings WHERE idRule_Types = 1 AND iSeason = 1 ORDER BY "
                            "idTeam_Listing)"),
              "1:1:980,2:2:970,3:1:930,4:2:940");

    // A failure on the last team rolls the whole phase back and keeps the table.
    Champ().GetGroupTeams()[1] = {1, 3};
    SetSaved("Championship_iCurrentSeason = 2");
    ASSERT_TRUE(RunScript(*m_db, "CREATE TRIGGER FailRank BEFORE UPDATE ON Team_Rankings WHEN NEW.idTeam_Listing = 3 "
                                 "BEGIN SELECT RAISE(ABORT, 'no'); END;"));
    EXPECT_FALSE(Champ().InsertTeamsRanking());
    EXPECT_EQ(Count("SELECT count(*) FROM Team_Rankings WHERE iSeason = 2"), 0);
    EXPECT_EQ(Champ().GetGroupTeams().size(), 1u);
}

} // namespace
} // namespace Test
