// A seeded season of a full competition (league, cup, play-off) headless,
// driven as the menus drive it, with the user's matches simulated (debug,
// "SimulateUserMatch") and the championship test mode ("TestChamp"): the
// phases follow one another, the phase winners are paid and get their
// trophies, the season ends at season 2, day 1 with the next season's first
// phase pending. Run twice it repeats exactly; saved and reloaded mid-season
// it finishes the same; the match generator is never drawn.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/App/GameVariables.h"
#include "game/DB/Schema.h"
#include "game/Manager/ManagerRanking.h"
#include "game/Manager/NameGenerator.h"
#include "tests/game/Manager/ChampionshipDriver.h"
#include "tests/game/Manager/ChampionshipTestSupport.h"

namespace Test {
namespace {

using namespace KR;

class ChampionshipSeasonEndToEndTest : public ChampionshipFixture {
protected:
    void AdjustConfig(Sdk::CDataTree& /*config*/) override { m_services.m_pGame = &m_link; }
    ~ChampionshipSeasonEndToEndTest() override {
        for (const char* name : {"SimulateUserMatch", "TestChamp"}) CGameVariables::Remove(name);
    }

    struct SSeason {
        std::string m_tables;
        std::vector<int32_t> m_endedPhases;
        int m_days = 0;
    };

    // A new format-3 competition of 8 teams in a fresh database, played to
    // the end of its first season; with reloadAfter > 0 the save is closed
    // and reopened from a copy after that many days.
    SSeason PlaySeason(const std::string& file, int reloadAfter = 0) {
        SSeason season;
        RebuildChampionship(file);
        AddTeams(8);
        SetRules("idRule_Types = 3, iNbTeams = 8, Championship_iNbGroups = 2, Championship_iNbMatchsPerGroup = 6, "
                 "Cup_iNbGroups = 2, Cup_iNbMatchsPerGroup = 3, Playoff_iStartingLevel = 2, "
                 "Playoff_iDoubleElimination = 0, bChallenge = 0, Reward_iWinner = 30000, Reward_iLoser = 10000, "
                 "bSponsor = 1, bBuyExperiencedPlayers = 0");
        EXPECT_TRUE(RunScript(*m_db, "UPDATE Team_Listing SET iCash = 20000 * ID;"));
        m_random.Seed(kSeed);
        EXPECT_TRUE(m_manager->GetNameGenerator()->InitOnDatabase(m_db)) << Dump();
        m_link.m_texts.clear();
        m_link.m_ticker.clear();
        ClearLines();
        m_capture.Output().SetMaxLines(1000000);  // the whole season's log

        ChampionshipDriver driver(*m_manager, [&](int32_t kind, bool before) {
            if (before) season.m_endedPhases.push_back(kind);
        });
        if (!driver.StartChampionship()) {
            ADD_FAILURE() << driver.GetFailure() << Dump();
            return season;
        }
        if (reloadAfter > 0) {
            for (int day = 0; day < reloadAfter; ++day)
                if (!driver.ProcessDay()) {
                    ADD_FAILURE() << driver.GetFailure() << Dump();
                    return season;
                }
            // Save, leave and open the saved copy, as the menus load a save.
            const std::string saved = m_dir.File("Reloaded" + file);
            EXPECT_TRUE(m_db->Close());
            std::filesystem::copy_file(m_dir.File(file), saved);
            EXPECT_TRUE(m_db->Open(saved));
            Champ().SetDatabase(m_db);
            Champ().ResetState(false);  // the flags of the left championship go
            EXPECT_TRUE(Champ().CheckAndFixIntegrity()) << Dump();
        }
        if (!driver.PlaySeason(1)) {
            ADD_FAILURE() << driver.GetFailure() << Dump();
            return season;
        }
        season.m_days = driver.GetDays();
        // The play-off ends in the forced processing (the user is out after
        // the final): its end of phase is seen in the log.
        if (Dump().find("Init end of playoff") != std::string::npos) season.m_endedPhases.push_back(4);
        season.m_tables = TableText("Calendar") + TableText("Team_Rankings") + TableText("Trophy_Listing") +
                          TableText("Statistics_Teams") + TableText("Statistics_Season_Teams") +
                          TableText("Statistics_Players") + TableText("Team_Listing") + TableText("Player_Listing");
        return season;
    }

    // The rank-1 and rank-2 teams of every group of the phase.
    std::vector<int32_t> Ranked(int kind, int rank) {
        std::vector<int32_t> ids;
        Sdk::CDatabaseQuery query(m_db, "SELECT idTeam_Listing FROM Team_Rankings WHERE iSeason = 1 AND idRule_Types "
                                        "= " + std::to_string(kind) + " AND iRanking = " + std::to_string(rank) +
                                            " ORDER BY iGroup");
        while (query.Step()) {
            int32_t id = 0;
            query.GetColumnInt(0, id);
            ids.push_back(id);
        }
        return ids;
    }

    CGameVariables m_variables;
    DriverGameLink m_link;
};

TEST_F(ChampionshipSeasonEndToEndTest, ASeededSeasonRunsThroughItsPhasesAndRepeatsExactly) {
    m_variables.Set("SimulateUserMatch", Sdk::CAny(int32_t(1)));
    m_variables.Set("TestChamp", Sdk::CAny(int32_t(1)));
    const Sdk::CRandomState match = m_matchGenerator.GetState();

    const SSeason first = PlaySeason("SeasonA.db");
    ASSERT_FALSE(first.m_tables.empty());
    EXPECT_EQ(first.m_endedPhases, (std::vector<int32_t>{1, 2, 4}));

    // Season 2, day 1, its league pending.
    EXPECT_EQ(Champ().GetCurrentSeason(), 2u);
    EXPECT_EQ(Champ().GetCurrentDay(), 1);
    EXPECT_TRUE(Champ().IsStartOfPhase());
    EXPECT_EQ(Champ().GetNextPhaseKind(), 1);
    EXPECT_FALSE(Champ().IsForceEndOfSeason());

    // Every match of the season played: 2 x 6 x 2 league, 2 x 3 x 2 cup, 2 + 1 play-off.
    EXPECT_EQ(Count("SELECT count(*) FROM Calendar WHERE Championship_iSeason = 1 AND bPlayed = 1"), 39);
    EXPECT_EQ(Count("SELECT count(*) FROM Calendar WHERE bPlayed = 0"), 0);
    EXPECT_EQ(m_link.m_ticker.size(), 39u);
    EXPECT_EQ(Count("SELECT sum(iMatchPlayed) FROM Statistics_Teams"), 78);

    // Trophies: both league group winners and the play-off winner; rewards
    // to every winner and runner-up of the league and the play-off.
    std::vector<int32_t> winners = Ranked(1, 1);
    const std::vector<int32_t> playoff = Ranked(4, 1);
    ASSERT_EQ(winners.size(), 2u);
    ASSERT_EQ(playoff.size(), 1u);
    winners.push_back(playoff[0]);
    EXPECT_EQ(Scalar(*m_db, "SELECT group_concat(idTeam_Listing || ':' || idRule_Types || ':' || iGroup) FROM "
                            "(SELECT * FROM Trophy_Listing ORDER BY ID)"),
              std::to_string(winners[0]) + ":1:1," + std::to_string(winners[1]) + ":1:2," +
                  std::to_string(winners[2]) + ":4:0");
    for (const int32_t team : winners) {
        char line[64];
        std::snprintf(line, sizeof(line), "Reward of team %02d: 30000", team);
        EXPECT_TRUE(Logged(line)) << line;
    }
    std::vector<int32_t> seconds = Ranked(1, 2);
    seconds.push_back(Ranked(4, 2).at(0));
    for (const int32_t team : seconds) {
        char line[64];
        std::snprintf(line, sizeof(line), "Reward of team %02d: 10000", team);
        EXPECT_TRUE(Logged(line)) << line;
    }

    // The GUI texts of the processing, and the test copy of the season.
    for (const char* text : {"Generating groups", "Generating calendar", "Inserting data", "Generating sponsors",
                             "Simulating games", "Processing sponsors", "Processing contracts", "Processing AI teams"})
        EXPECT_NE(std::find(m_link.m_texts.begin(), m_link.m_texts.end(), text), m_link.m_texts.end()) << text;
    EXPECT_TRUE(std::filesystem::exists(m_dir.File("SeasonA_1_0.db")));

    // Again in a fresh database: the same season.
    const SSeason second = PlaySeason("SeasonB.db");
    EXPECT_EQ(second.m_tables, first.m_tables);
    EXPECT_EQ(second.m_days, first.m_days);

    // Saved and reloaded in the middle of the league: the same season.
    const SSeason reloaded = PlaySeason("SeasonC.db", 5);
    EXPECT_EQ(reloaded.m_tables, first.m_tables);

    // The match source was never drawn.
    EXPECT_EQ(m_matchGenerator.GetState(), match);
}

} // namespace
} // namespace Test
