// User databases: creation through each table filter, upgrades, rebuilds,
// the obsolescence rule and the table copy step.

#include <filesystem>
#include <map>
#include <set>

#include "game/DB/DatabaseUser.h"
#include "game/DB/Schema.h"
#include "tests/game/DB/GameDBTestSupport.h"

namespace Test {
namespace {

using namespace KR;
namespace fs = std::filesystem;

// Rows with ID 0, 1 and 2 in every table of the main database, so that each
// rule's condition shows in the copied row counts.
std::string MainRows() {
    std::string sql;
    for (const SDBTableSchema* table : GetDBSchema())
        for (int id = 0; id < 3; ++id)
            sql += std::string("INSERT INTO ") + table->m_szName + " (ID) VALUES (" + std::to_string(id) + ");";
    sql += "UPDATE Rule_Listing SET strName = 'Rule ' || ID;";
    return sql;
}

// A filter with the rules it is given.
class CListFilter : public CDatabaseUserTablesFilter {
public:
    explicit CListFilter(TUserTableRuleList rules) : m_rules(std::move(rules)) {}
    void GetTables(TUserTableRuleList& rules, const CDatabase*) const override {
        rules.insert(rules.end(), m_rules.begin(), m_rules.end());
    }

private:
    TUserTableRuleList m_rules;
};

class DatabaseUserTest : public GameDBTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_main.Init(MakeMainFile("Main.db", MainRows()), &m_log)) << Dump();
        ClearLines();
    }
    void TearDown() override {
        m_user.Release();
        m_main.Release();
    }

    // Rows each rule's condition selects from the main database's rows 0, 1, 2.
    static int ExpectedRows(const CUserTableRule& rule) {
        if (rule.m_strCondition == "ID=0" || rule.m_strCondition == "ID=1") return 1;
        return rule.m_strCondition.empty() ? 3 : -1;
    }

    // Every target of the filter exists with the rows of its first rule, and nothing else.
    void CheckFilterResult(const CDatabaseUserTablesFilter& filter) {
        TUserTableRuleList rules;
        filter.GetTables(rules, &m_main);
        std::map<std::string, int> expected;
        for (const CUserTableRule& rule : rules) expected.emplace(rule.m_strTargetTable, ExpectedRows(rule));
        std::vector<std::string> names;
        for (const auto& [name, rows] : expected) {
            names.push_back(name);
            EXPECT_EQ(Rows(m_user, name), rows) << name;
        }
        EXPECT_EQ(Tables(m_user), names);
    }

    CDatabaseMain m_main;
    CDatabaseUser m_user;
};

// The tables each filter makes, in rule order.
std::string Targets(const CDatabaseUserTablesFilter& filter) {
    TUserTableRuleList rules;
    filter.GetTables(rules, nullptr);
    std::string out;
    for (const CUserTableRule& rule : rules) {
        if (!out.empty()) out += " ";
        out += rule.m_strTargetTable;
        if (rule.m_strSourceTable != rule.m_strTargetTable) out += "<" + rule.m_strSourceTable;
        if (!rule.m_strCondition.empty()) out += "(" + rule.m_strCondition + ")";
    }
    return out;
}

std::string MatchTeams() {
    std::string out;
    for (const char* side : {"Home_", "Away_"}) {
        for (const char* table :
             {"Player_Listing", "Player_Types", "Player_Skills", "Player_Type_Skills",
              "Player_Type_Skill_Categories_Normal", "Player_Type_Skill_Categories_Double", "Player_Casualties",
              "Equipment_Listing", "Team_Listing", "Races", "Team_Rankings", "Statistics_Players",
              "Statistics_Season_Players", "Statistics_Teams", "Statistics_Season_Teams"})
            out += std::string(side) + table + "<" + table + "(ID=0) ";
        for (const char* table : {"AI_Positions", "AI_Tactics", "Races_StarPlayers"})
            out += std::string(side) + table + "<" + table + " ";
    }
    return out;
}

const char* const kChampionship =
    "SavedGameInfo Player_Listing Player_Name_Types Player_Types Player_Type_Skills "
    "Player_Type_Skill_Categories_Normal Player_Type_Skill_Categories_Double Player_Skills Player_Casualties "
    "Equipment_Listing Team_Listing Races Statistics_Players Statistics_Season_Players Statistics_Teams "
    "Statistics_Season_Teams Calendar Trophy_Listing Team_Sponsors Team_Rankings AI_Positions(ID=0) AI_Tactics(ID=0) "
    "Rule_Listing(ID=1)";

TEST(DatabaseUserFilterTest, RulesOfEveryFilter) {
    const std::pair<std::unique_ptr<CDatabaseUserTablesFilter>, std::string> cases[] = {
        {std::make_unique<CDatabaseUserTablesFilterTeam>(),
         "SavedGameInfo Player_Listing(ID=0) Player_Types(ID=0) Player_Skills(ID=0) Player_Type_Skills(ID=0) "
         "Player_Type_Skill_Categories_Normal(ID=0) Player_Type_Skill_Categories_Double(ID=0) Player_Casualties(ID=0) "
         "Equipment_Listing(ID=0) Team_Listing(ID=0) Races(ID=0) Team_Rankings(ID=0) Statistics_Players(ID=0) "
         "Statistics_Season_Players(ID=0) Statistics_Teams(ID=0) Statistics_Season_Teams(ID=0) AI_Positions(ID=0) "
         "AI_Tactics(ID=0) Races_StarPlayers"},
        {std::make_unique<CDatabaseUserTablesFilterCoach>(), "Coach SavedGameInfo"},
        {std::make_unique<CDatabaseUserTablesFilterRace>(),
         "SavedGameInfo Races(ID=0) Player_Types(ID=0) Player_Type_Skills(ID=0) "
         "Player_Type_Skill_Categories_Normal(ID=0) Player_Type_Skill_Categories_Double(ID=0) Equipment_Listing(ID=0)"},
        {std::make_unique<CDatabaseUserTablesFilterRules>(), "Rule_Listing(ID=1) SavedGameInfo"},
        {std::make_unique<CDatabaseUserTablesFilterNetTeamCreation>(),
         "SavedGameInfo Player_Listing(ID=0) Player_Name_Types Player_Types Player_Type_Skills "
         "Player_Type_Skill_Categories_Normal Player_Type_Skill_Categories_Double Player_Skills(ID=0) Player_Casualties "
         "Equipment_Listing Team_Listing(ID=0) Races Statistics_Players Statistics_Season_Players Statistics_Teams "
         "Statistics_Season_Teams Calendar Trophy_Listing Team_Sponsors Team_Rankings AI_Positions(ID=0) "
         "AI_Tactics(ID=0) Rule_Listing(ID=0) Races_StarPlayers"},
        {std::make_unique<CDatabaseUserTablesFilterMatchExport>(),
         "Calendar(ID=0) Rule_Listing(ID=0) Home_Inducements_Listing<Inducements_Listing(ID=0) "
         "Away_Inducements_Listing<Inducements_Listing(ID=0) Home_Player_Casualties<Player_Casualties(ID=0) "
         "Away_Player_Casualties<Player_Casualties(ID=0) Home_Player_Listing<Player_Listing(ID=0) "
         "Away_Player_Listing<Player_Listing(ID=0) Home_Team_Listing<Team_Listing(ID=0) "
         "Away_Team_Listing<Team_Listing(ID=0) Home_Statistics_Players<Statistics_Players(ID=0) "
         "Away_Statistics_Players<Statistics_Players(ID=0) Home_Equipment_Listing<Equipment_Listing(ID=0) "
         "Away_Equipment_Listing<Equipment_Listing(ID=0)"},
        {std::make_unique<CDatabaseUserTablesFilterMatchTeams>(), MatchTeams().substr(0, MatchTeams().size() - 1)},
        {std::make_unique<CDatabaseUserTablesFilterChampionship>(), MatchTeams() + kChampionship + " Races_StarPlayers"},
        {std::make_unique<CDatabaseUserTablesFilterCampaign>(),
         MatchTeams() + kChampionship + " Team_Prestiges Campaign_Listing Races_StarPlayers"},
        {std::make_unique<CDatabaseUserTablesFilterMatch>(), MatchTeams() + "SavedGameInfo Calendar(ID=0) Rule_Listing(ID=0)"},
        {std::make_unique<CDatabaseUserTablesFilterReplay>(),
         MatchTeams() + "SavedGameInfo Calendar(ID=0) Rule_Listing(ID=0) Replay_NetCommands"},
    };
    for (const auto& [filter, expected] : cases) EXPECT_EQ(Targets(*filter), expected);

    // Every source table is a table of the schema.
    for (const auto& [filter, expected] : cases) {
        TUserTableRuleList rules;
        filter->GetTables(rules, nullptr);
        for (const CUserTableRule& rule : rules) EXPECT_NE(FindDBTableSchema(rule.m_strSourceTable), nullptr);
    }

    const CDatabaseUserTablesFilterCampaign campaign;
    EXPECT_EQ(campaign.GetType().GetName(), "CDatabaseUserTablesFilterCampaign");
    EXPECT_TRUE(campaign.IsKindOf(CDatabaseUserTablesFilterMatchTeams::GetClassDesc()));
    EXPECT_EQ(CDatabaseUserTablesFilterMatchTeams::GetClassDesc().GetBase(0), nullptr);
    for (const Sdk::CClassDesc* desc :
         {&CDatabaseUserTablesFilterChampionship::GetClassDesc(), &CDatabaseUserTablesFilterMatch::GetClassDesc(),
          &CDatabaseUserTablesFilterReplay::GetClassDesc()})
        EXPECT_EQ(desc->GetBase(0), &CDatabaseUserTablesFilterMatchTeams::GetClassDesc());
}

TEST_F(DatabaseUserTest, CreatesThroughEveryFilter) {
    const std::unique_ptr<CDatabaseUserTablesFilter> filters[] = {
        std::make_unique<CDatabaseUserTablesFilterTeam>(),         std::make_unique<CDatabaseUserTablesFilterCoach>(),
        std::make_unique<CDatabaseUserTablesFilterRace>(),         std::make_unique<CDatabaseUserTablesFilterRules>(),
        std::make_unique<CDatabaseUserTablesFilterNetTeamCreation>(),
        std::make_unique<CDatabaseUserTablesFilterMatchExport>(),  std::make_unique<CDatabaseUserTablesFilterMatchTeams>(),
        std::make_unique<CDatabaseUserTablesFilterChampionship>(), std::make_unique<CDatabaseUserTablesFilterCampaign>(),
        std::make_unique<CDatabaseUserTablesFilterMatch>(),        std::make_unique<CDatabaseUserTablesFilterReplay>(),
    };
    int n = 0;
    for (const auto& filter : filters) {
        SCOPED_TRACE(Targets(*filter).substr(0, 40));
        ASSERT_TRUE(m_user.InitMemory(&m_main, filter.get(), &m_log)) << Dump();
        EXPECT_TRUE(m_user.m_bOpen);
        CheckFilterResult(*filter);
        m_user.Release();

        const std::string path = m_dir.File("User" + std::to_string(n++) + ".db");
        ASSERT_TRUE(m_user.InitRebuild(&m_main, path, filter.get(), &m_log)) << Dump();
        EXPECT_EQ(m_user.m_strFileName, path);
        CheckFilterResult(*filter);
        m_user.Release();

        ASSERT_TRUE(m_user.InitExisting(&m_main, path, filter.get(), &m_log, false, true)) << Dump();
        CheckFilterResult(*filter);
        m_user.Release();
    }
    EXPECT_EQ(Scalar(m_main, "SELECT count(*) FROM sqlite_master"), "59");  // the source is untouched
    EXPECT_EQ(Warnings(), 0) << Dump();
    EXPECT_EQ(Count("Begin Init database"), 33);
    EXPECT_EQ(Count("End Init database"), 33);
    EXPECT_EQ(Sdk::CLog::GetCurrent(), &m_log);
}

// An old user file gains exactly the tables it lacks, with their rows, and
// keeps every row of its other tables.
TEST_F(DatabaseUserTest, UpgradeAddsMissingTables) {
    const std::string path = m_dir.File("Championship.db");
    const CDatabaseUserTablesFilterChampionship filter;
    ASSERT_TRUE(m_user.InitRebuild(&m_main, path, &filter, &m_log)) << Dump();
    ASSERT_TRUE(RunScript(m_user, "INSERT INTO Player_Listing (ID, strName) VALUES (7, 'Mine');"
                                  "DELETE FROM Calendar WHERE ID = 2;"
                                  "DROP TABLE Trophy_Listing; DROP TABLE Home_Races;"));
    m_user.Release();

    ASSERT_TRUE(m_user.InitExisting(&m_main, path, &filter, &m_log, false, true)) << Dump();
    EXPECT_EQ(Rows(m_user, "Trophy_Listing"), 3);
    EXPECT_EQ(Rows(m_user, "Home_Races"), 1);
    EXPECT_EQ(Rows(m_user, "Player_Listing"), 4);
    EXPECT_EQ(Rows(m_user, "Calendar"), 2);
    m_user.Release();

    // A file that already has every table is left as it is.
    ClearLines();
    ASSERT_TRUE(m_user.InitExisting(&m_main, path, &filter, &m_log, false, true));
    EXPECT_EQ(Rows(m_user, "Player_Listing"), 4);
    EXPECT_EQ(Rows(m_user, "Calendar"), 2);
    EXPECT_EQ(Warnings(), 0) << Dump();
    m_user.Release();

    // Without a source the file is only opened.
    ASSERT_TRUE(m_user.InitExisting(nullptr, path, &filter, &m_log, false, true));
    ASSERT_TRUE(m_user.ExecuteDML("DROP TABLE Trophy_Listing"));
    m_user.Release();
    ASSERT_TRUE(m_user.InitExisting(nullptr, path, &filter, &m_log, false, true));
    EXPECT_FALSE(m_user.TableExists("Trophy_Listing"));
    m_user.Release();
}

TEST_F(DatabaseUserTest, RebuildReplacesTheFileOnlyWhenComplete) {
    const std::string path = m_dir.File("Coach.db");
    const CDatabaseUserTablesFilterCoach coach;
    ASSERT_TRUE(m_user.InitRebuild(&m_main, path, &coach, &m_log));
    ASSERT_TRUE(m_user.ExecuteDML("INSERT INTO Coach VALUES (9, 'Old coach')"));
    m_user.Release();
    const std::string before = CTempDir::Read(path);

    // Rebuilds that fail: a source table without a CREATE statement, a
    // condition that does not run, a target name that is not a plain name.
    const TUserTableRuleList failing[] = {
        {{"Coach", "", "Coach"}, {"Nowhere", "", "Nowhere"}},
        {{"Coach", "", "Coach"}, {"SavedGameInfo", "NoSuchColumn = 1", "SavedGameInfo"}},
        {{"Coach", "", "Coach; DROP TABLE Coach"}},
    };
    const char* const reports[] = {"Unexpected error in database initialization", "Could not execute DML",
                                   "Invalid table name"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ClearLines();
        const CListFilter filter(failing[i]);
        EXPECT_FALSE(m_user.InitRebuild(&m_main, path, &filter, &m_log));
        EXPECT_TRUE(Logged(reports[i])) << Dump();
        EXPECT_FALSE(m_user.m_bOpen);
        m_user.Release();
        EXPECT_EQ(CTempDir::Read(path), before);
        EXPECT_FALSE(fs::exists(path + ".tmp"));
    }

    // A ".tmp" left by an interrupted rebuild does not stop the next one.
    m_dir.Write("Coach.db.tmp", "half-written");
    ASSERT_TRUE(m_user.InitRebuild(&m_main, path, &coach, &m_log)) << Dump();
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    // Nothing of the old contents is carried over.
    EXPECT_EQ(Rows(m_user, "Coach"), 3);
    EXPECT_EQ(Scalar(m_user, "SELECT count(*) FROM Coach WHERE ID = 9"), "0");
    m_user.Release();

    // A rebuild into a folder that does not exist.
    ClearLines();
    EXPECT_FALSE(m_user.InitRebuild(&m_main, m_dir.File("no/Coach.db"), &coach, &m_log));
    EXPECT_EQ(Count("Could not open new DB file " + m_dir.File("no/Coach.db")), 1) << Dump();
}

TEST_F(DatabaseUserTest, ObsoleteFiles) {
    const std::string user = MakeMainFile("User.db");
    const std::string reference = m_dir.File("Main.db");
    const fs::file_time_type now = fs::last_write_time(reference);
    fs::last_write_time(user, now);
    EXPECT_TRUE(IsDatabaseFileObsolete(user, reference));  // the same time
    fs::last_write_time(user, now + std::chrono::seconds(1));
    EXPECT_FALSE(IsDatabaseFileObsolete(user, reference));
    EXPECT_FALSE(IsDatabaseFileObsolete(user, m_dir.File("none.db")));
    EXPECT_TRUE(IsDatabaseFileObsolete(m_dir.File("none.db"), reference));
    const std::string empty = m_dir.Write("Empty.db", "");
    fs::last_write_time(empty, now + std::chrono::hours(1));
    EXPECT_TRUE(IsDatabaseFileObsolete(empty, reference));

    const CDatabaseUserTablesFilterCoach filter;
    fs::last_write_time(user, now);
    EXPECT_FALSE(m_user.InitExisting(&m_main, user, &filter, &m_log, true, true));
    EXPECT_EQ(Count("Obsolete database found " + user), 1) << Dump();
    // Without the timestamp check the same file opens.
    EXPECT_TRUE(m_user.InitExisting(&m_main, user, &filter, &m_log, false, true)) << Dump();
    m_user.Release();
    fs::last_write_time(user, now + std::chrono::seconds(1));
    EXPECT_TRUE(m_user.InitExisting(&m_main, user, &filter, &m_log, true, true)) << Dump();
    m_user.Release();
}

TEST_F(DatabaseUserTest, MissingEmptyAndCorruptFiles) {
    const CDatabaseUserTablesFilterCoach filter;
    const std::string missing = m_dir.File("Missing.db");
    EXPECT_FALSE(m_user.InitExisting(&m_main, missing, &filter, &m_log, true, true));
    EXPECT_EQ(Count("Could not find DB file " + missing), 1);
    EXPECT_FALSE(fs::exists(missing));

    const std::string corrupt = m_dir.Write("Corrupt.db", std::string(2048, '\x7f'));
    EXPECT_FALSE(m_user.InitExisting(&m_main, corrupt, &filter, &m_log, false, true));
    EXPECT_EQ(Count("Could not open DB file " + corrupt), 1) << Dump();
    EXPECT_FALSE(m_user.m_bOpen);

    // Without must-exist a missing file is created; an empty one is filled.
    ASSERT_TRUE(m_user.InitExisting(&m_main, missing, &filter, &m_log, true, false)) << Dump();
    EXPECT_EQ(Rows(m_user, "Coach"), 3);
    m_user.Release();
    const std::string empty = m_dir.Write("Empty.db", "");
    ASSERT_TRUE(m_user.InitExisting(&m_main, empty, &filter, &m_log, false, true)) << Dump();
    EXPECT_EQ(Rows(m_user, "SavedGameInfo"), 3);
}

TEST_F(DatabaseUserTest, CopyStepEdgeCases) {
    CDatabaseMain source;
    ASSERT_TRUE(source.Init(&m_log));
    ASSERT_TRUE(source.OpenMemory());
    ASSERT_TRUE(RunScript(source, "CREATE TABLE [Coach] ([ID] INTEGER PRIMARY KEY, [strName] TEXT);"
                                  "INSERT INTO Coach VALUES (0, 'zero'), (1, 'one');"
                                  "create table Races (ID INTEGER, strName TEXT);"
                                  "INSERT INTO Races VALUES (5, 'x');"));

    // Brackets are removed before the rename; the in-memory source attaches
    // the destination under "dst"; a target listed twice is made once.
    const CListFilter twice({{"Coach", "ID=1", "Home_Coach"}, {"Coach", "", "Home_Coach"}, {"Coach", "", "Coach"}});
    ASSERT_TRUE(m_user.InitRebuild(&source, m_dir.File("Twice.db"), &twice, &m_log)) << Dump();
    EXPECT_EQ(Rows(m_user, "Home_Coach"), 1);
    EXPECT_EQ(Rows(m_user, "Coach"), 2);
    EXPECT_EQ(Scalar(m_user, "SELECT sql FROM sqlite_master WHERE name = 'Home_Coach'"),
              "CREATE TABLE Home_Coach (ID INTEGER PRIMARY KEY, strName TEXT)");
    m_user.Release();

    // A statement written otherwise cannot be renamed: the copy fails and leaves no table.
    ClearLines();
    const CListFilter lower({{"Coach", "", "Coach"}, {"Races", "", "Home_Races"}});
    EXPECT_FALSE(m_user.InitMemory(&source, &lower, &m_log));
    EXPECT_TRUE(Tables(m_user).empty());
    m_user.Release();
    // ... while under its own name it is copied.
    const CListFilter same({{"Races", "", "Races"}});
    ASSERT_TRUE(m_user.InitRebuild(&source, m_dir.File("Same.db"), &same, &m_log)) << Dump();
    EXPECT_EQ(Rows(m_user, "Races"), 1);

    // A null filter runs only the transaction and attachment statements.
    EXPECT_TRUE(m_user.CopyTables(&source, nullptr));
    EXPECT_FALSE(m_user.CopyTables(nullptr, &same));
    m_user.Release();

    // A failure after the tables were made drops them again, so a later
    // upgrade of the same file makes and fills them afresh.
    const std::string path = m_dir.File("Retry.db");
    const CListFilter bad({{"Coach", "", "Coach"}, {"Races", "NoColumn = 1", "Races"}});
    EXPECT_FALSE(m_user.InitExisting(&source, path, &bad, &m_log, false, false));
    EXPECT_TRUE(Tables(m_user).empty());
    m_user.Release();
    const CListFilter good({{"Coach", "", "Coach"}, {"Races", "", "Races"}});
    ASSERT_TRUE(m_user.InitExisting(&source, path, &good, &m_log, false, true)) << Dump();
    EXPECT_EQ(Rows(m_user, "Coach"), 2);
    EXPECT_EQ(Rows(m_user, "Races"), 1);
    m_user.Release();
    source.Release();
}

} // namespace
} // namespace Test
