#pragma once
// A championship save for the championship processes' tests: the managers on
// the built content, a championship database rebuilt from it, a league of
// teams copied from the two predefined ones (team 1 is the user's), and the
// unsynchronised generator seeded.

#include <string>
#include <vector>

#include "game/DB/DatabaseUser.h"
#include "game/DB/DatabaseUserFilter.h"
#include "game/Manager/ManagerChampionship.h"
#include "Sdk/Utility/Random.h"
#include "tests/game/Manager/ManagerTestSupport.h"

namespace Test {

class ChampionshipFixture : public ContentManagerTest {
protected:
    static constexpr uint32_t kSeed = 20261217u;

    void SetUp() override {
        m_random.Seed(kSeed);
        m_services.m_pUnsyncRandom = &m_random;
        m_services.m_pRandom = &m_matchRandom;
        AdjustConfig(*m_config);
        ASSERT_TRUE(Start()) << Dump();
        m_db = m_set.GetUser(KR::CDatabaseSet::USER_CHAMPIONSHIP);
        RebuildChampionship("Championship.db");
    }

    // A fresh championship database in that file: the user's team 1, rule
    // type 1, season 1, day 1; the league is built from the first two
    // predefined teams alone, so the other races' teams are left out.
    void RebuildChampionship(const std::string& file) {
        const KR::CDatabaseUserTablesFilterChampionship filter;
        ASSERT_TRUE(m_db->InitRebuild(Main(), m_dir.File(file), &filter, &m_log)) << Dump();
        ASSERT_TRUE(RunScript(*m_db, "DELETE FROM SavedGameInfo; INSERT INTO SavedGameInfo (ID, "
                                     "Championship_idTeam_Listing, Championship_idRule_Types_Current, "
                                     "Championship_iCurrentSeason, Championship_iCurrentDay) VALUES (1, 1, 1, 1, 1);"
                                     "DELETE FROM Player_Listing WHERE idTeam_Listing > 2;"
                                     "DELETE FROM Team_Listing WHERE ID > 2;"));
        ASSERT_TRUE(Champ().IsLoaded());
    }

    // Changes the "Manager" configuration before the managers start.
    virtual void AdjustConfig(Sdk::CDataTree& /*config*/) {}

    KR::CManagerChampionship& Champ() { return *m_manager->GetManagerChampionship(); }

    // Teams 3 .. count copied from team 1 (odd) or 2 (even), each with its own
    // players; team k is worth 900 + 10 k (team 1 keeps 980, team 2 970).
    void AddTeams(int count) {
        std::string sql;
        for (int k = 3; k <= count; ++k) {
            const std::string id = std::to_string(k), source = k % 2 ? "1" : "2";
            sql += "CREATE TEMP TABLE T AS SELECT * FROM Team_Listing WHERE ID = " + source + "; UPDATE T SET ID = " +
                   id + ", strName = strName || ' " + id + "', iValue = " + std::to_string(900 + 10 * k) +
                   "; INSERT INTO Team_Listing SELECT * FROM T; DROP TABLE T; "
                   "CREATE TEMP TABLE P AS SELECT * FROM Player_Listing WHERE idTeam_Listing = " +
                   source + "; UPDATE P SET ID = ID + " + std::to_string(1000 * k) + ", idTeam_Listing = " + id +
                   "; INSERT INTO Player_Listing SELECT * FROM P; DROP TABLE P;";
        }
        ASSERT_TRUE(RunScript(*m_db, sql)) << sql;
    }

    // The rules row: the columns given, as "column = value, ...".
    void SetRules(const std::string& assignments) {
        ASSERT_TRUE(RunScript(*m_db, "UPDATE Rule_Listing SET " + assignments + " WHERE ID = 1;"));
    }
    void SetSaved(const std::string& assignments) {
        ASSERT_TRUE(RunScript(*m_db, "UPDATE SavedGameInfo SET " + assignments + " WHERE ID = 1;"));
    }
    // One ranking row per team: group g, positions in list order from 1.
    void AddRankings(int32_t ruleType, int32_t season, int32_t group, const std::vector<int32_t>& teams) {
        std::string sql;
        for (size_t i = 0; i < teams.size(); ++i)
            sql += "INSERT INTO Team_Rankings (idTeam_Listing, idRule_Types, iSeason, iGroup, iPoints, iRanking, "
                   "iWins, iDraws, iLosses, iTeamValue) VALUES (" +
                   std::to_string(teams[i]) + ", " + std::to_string(ruleType) + ", " + std::to_string(season) + ", " +
                   std::to_string(group) + ", 0, " + std::to_string(i + 1) + ", 0, 0, 0, 0);";
        ASSERT_TRUE(RunScript(*m_db, sql));
    }
    int Count(const std::string& sql) { return std::atoi(Scalar(*m_db, sql).c_str()); }
    // The whole table as text, row by row (comparisons of two runs).
    std::string TableText(const std::string& table) {
        std::string text;
        const int columns = Count("SELECT count(*) FROM pragma_table_info('" + table + "')");
        Sdk::CDatabaseQuery query(m_db, "SELECT * FROM " + table + " ORDER BY ID");
        while (query.Step()) {
            for (int c = 0; c < columns; ++c) text += query.GetColumnText(c) + "|";
            text += "\n";
        }
        return text;
    }

    Sdk::CRandomGenerator m_random{kSeed};
    // The match source: the processes never draw from it.
    Sdk::CRandomGenerator m_matchGenerator{5u};
    Sdk::CRandom m_matchRandom{&m_matchGenerator, false};
    KR::CDatabaseUser* m_db = nullptr;
};

} // namespace Test
