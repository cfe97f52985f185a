// Reading results: statements, cursors and whole-result tables.

#include <cmath>

#include "tests/Sdk/Database/DatabaseTestSupport.h"

#include "Sdk/Common/Any.h"
#include "Sdk/Data/DBTable.h"

namespace Test {
namespace {

using Sdk::CAny;
using Sdk::CDatabaseQuery;
using Sdk::CDatabaseStatement;
using Sdk::CDBTable;

class DatabaseQueryTest : public DatabaseTest {
protected:
    void SetUp() override {
        OpenFresh();
        // One row with a column of each storage class.
        Exec("CREATE TABLE kinds (i INTEGER, f REAL, s TEXT, n TEXT, b BLOB)");
        const unsigned char blob[] = {'z', 0, 'q'};
        ASSERT_TRUE(m_db.ExecuteDML("INSERT INTO kinds VALUES (-42, 2.75, '17.5 apples', NULL, ?)",
                                    {Sdk::CDatabaseParam::Blob(blob, 3)}));
        Exec("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, score REAL)");
        Exec("INSERT INTO t VALUES (1, 'one', 1.5), (2, NULL, NULL), (3, 'three', 3)");
    }
};

// Column reads by storage class. Positions 5 and -1 lie outside the result.
TEST_F(DatabaseQueryTest, StatementReadsByStorageClass) {
    CDatabaseQuery query(&m_db, "SELECT i, f, s, n, b FROM kinds");
    ASSERT_TRUE(query.Step());
    CDatabaseStatement& st = *query.GetStatement();
    EXPECT_EQ(st.GetColumnCount(), 5);
    EXPECT_EQ(st.GetDatabase(), &m_db);

    struct SCase {
        int column;
        bool valueOk;      // ReadValue result
        int valueTag;      // tag after ReadValue (from a start of text "old")
        std::string text;  // ReadText
        bool textOk;
        int32_t asInt;  // ReadInt
        bool intOk;
        float asFloat;  // ReadFloat
    };
    const SCase cases[] = {
        {0, true, CAny::TAG_INT32, "-42", true, -42, true, -42.0f},
        {1, true, CAny::TAG_DOUBLE, "2.75", true, 2, true, 2.75f},
        {2, true, CAny::TAG_STRING, "17.5 apples", true, 17, true, 17.5f},
        {3, false, CAny::TAG_INT32, "", false, 0, false, 0.0f},                         // NULL
        {4, false, CAny::TAG_STRING, std::string("z\0q", 3), true, 0, true, 0.0f},      // BLOB: value untouched
        {5, false, CAny::TAG_INT32, "", false, 0, false, 0.0f},                         // past the end: NULL
        {-1, false, CAny::TAG_INT32, "", false, 0, false, 0.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.column);
        CAny value("old");
        EXPECT_EQ(st.ReadValue(c.column, value), c.valueOk);
        EXPECT_EQ(value.GetTag(), c.valueTag);
        if (c.column == 4) {
            EXPECT_EQ(value.GetAsString(), "old");
        }
        std::string text = "junk";
        EXPECT_EQ(st.ReadText(c.column, text), c.textOk);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(st.GetColumnText(c.column), c.text);
        int32_t i = 99;
        EXPECT_EQ(st.ReadInt(c.column, i), c.intOk);
        EXPECT_EQ(i, c.asInt);
        float f = 99.0f;
        EXPECT_EQ(st.ReadFloat(c.column, f), c.intOk);
        EXPECT_FLOAT_EQ(f, c.asFloat);
        // The cursor's reads follow the same rules.
        int32_t qi = 99;
        EXPECT_EQ(query.GetColumnInt(c.column, qi), c.intOk);
        EXPECT_EQ(qi, c.asInt);
        float qf = 99.0f;
        EXPECT_EQ(query.GetColumnFloat(c.column, qf), c.intOk);
        EXPECT_FLOAT_EQ(qf, c.asFloat);
    }
    CAny value;
    ASSERT_TRUE(st.ReadValue(0, value));
    EXPECT_EQ(value.GetInt32(), -42);
    ASSERT_TRUE(st.ReadValue(1, value));
    EXPECT_DOUBLE_EQ(value.GetDouble(), 2.75);
    ASSERT_TRUE(st.ReadValue(2, value));
    EXPECT_EQ(value.GetAsString(), "17.5 apples");
}

TEST_F(DatabaseQueryTest, StepEndsTheStatementAndStoresChanges) {
    Exec("UPDATE t SET score = score WHERE id < 3");  // the connection's changes: 2
    int changes = -1;
    CDatabaseQuery query(&m_db, "SELECT id FROM t ORDER BY id", &changes);
    ASSERT_TRUE(query.IsOpen());
    EXPECT_EQ(m_db.GetQueryCount(), 1);
    std::vector<int32_t> ids;
    while (query.Step()) {
        int32_t id = 0;
        ASSERT_TRUE(query.GetColumnInt(0, id));
        ids.push_back(id);
    }
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(query.GetStatement()->IsActive());
    EXPECT_FALSE(query.Step());
    int32_t id = 5;
    EXPECT_FALSE(query.GetColumnInt(0, id));
    EXPECT_EQ(id, 0);
    query.Close();
    EXPECT_EQ(m_db.GetQueryCount(), 0);
    EXPECT_TRUE(Lines().empty()) << Dump();
}

TEST_F(DatabaseQueryTest, FetchRowFillsUpToTheSmallerSize) {
    CDatabaseQuery query(&m_db, "SELECT id, name, score FROM t ORDER BY id");
    // Shorter row: only its own values. Longer row: the extra value stays.
    std::vector<CAny> shorter(2, CAny(int32_t{7}));
    ASSERT_TRUE(query.FetchRow(&shorter));
    EXPECT_EQ(shorter[0].GetInt32(), 1);
    EXPECT_EQ(shorter[1].GetAsString(), "one");

    std::vector<CAny> longer(4, CAny("keep"));
    longer[0].SetBool(true);
    ASSERT_TRUE(query.FetchRow(&longer));
    EXPECT_EQ(longer[0].GetTag(), CAny::TAG_INT32);
    EXPECT_EQ(longer[0].GetInt32(), 2);
    EXPECT_EQ(longer[1].GetTag(), CAny::TAG_INT32);  // NULL reads as the int 0
    EXPECT_EQ(longer[1].GetInt32(), 0);
    EXPECT_EQ(longer[2].GetInt32(), 0);
    EXPECT_EQ(longer[3].GetAsString(), "keep");

    ASSERT_TRUE(query.FetchRow(nullptr));  // steps only
    EXPECT_FALSE(query.FetchRow(&shorter));
    EXPECT_EQ(shorter[0].GetInt32(), 1);  // untouched at the end
}

// Queries that cannot be prepared leave the cursor without a statement,
// with "Could not create query (" and the text in the log.
TEST_F(DatabaseQueryTest, QueriesThatCannotOpen) {
    struct SCase {
        const char* sql;
    };
    const SCase cases[] = {
        {"SELECT * FROM missing"},
        {"SELEC 1"},
        {"DELETE FROM t"},  // yields no columns: not a query, and not run
        {""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.sql);
        ClearLines();
        CDatabaseQuery query;
        EXPECT_FALSE(query.Open(&m_db, c.sql));
        EXPECT_FALSE(query.IsOpen());
        EXPECT_FALSE(query.Step());
        EXPECT_EQ(query.GetColumnText(0), "");
        EXPECT_TRUE(Logged(std::string("Could not create query (") + c.sql + ")")) << Dump();
        EXPECT_EQ(m_db.GetQueryCount(), 0);
        query.Close();
    }
    EXPECT_EQ(Scalar("SELECT count(*) FROM t"), "3");

    CDatabaseQuery none;
    EXPECT_FALSE(none.Open(nullptr, "SELECT 1"));
    none.Close();
    none.Close();
}

TEST_F(DatabaseQueryTest, StatementsAreCountedUntilReleased) {
    CDatabaseStatement* a = m_db.CreateStatement("SELECT * FROM t");
    const Sdk::TDatabaseParamList params = {int32_t{3}};
    CDatabaseStatement* b = m_db.CreateStatement("SELECT name FROM t WHERE id = ?", nullptr, &params);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(m_db.GetQueryCount(), 2);
    ASSERT_TRUE(b->Step());
    EXPECT_EQ(b->GetColumnText(0), "three");
    EXPECT_EQ(b->GetColumnName(0), "name");
    m_db.ReleaseStatement(a);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(m_db.GetQueryCount(), 1);
    m_db.ReleaseStatement(b);
    m_db.ReleaseStatement(b);  // null: nothing
    EXPECT_EQ(m_db.GetQueryCount(), 0);
}

TEST_F(DatabaseQueryTest, WholeResultTable) {
    CDBTable* table = m_db.LoadTable("t");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(m_db.GetTableCount(), 1);
    EXPECT_EQ(table->GetRowCount(), 3u);
    EXPECT_EQ(table->GetColumnCount(), 3u);
    EXPECT_EQ(table->GetColumnName(1), "name");
    EXPECT_EQ(table->GetCell(0, 1), "one");
    EXPECT_EQ(table->GetCell(1, 1), "");  // NULL
    EXPECT_TRUE(table->IsCellNull(1, 1));
    EXPECT_FALSE(table->IsCellNull(0, 1));
    EXPECT_EQ(table->GetCell(2, 2), "3.0");
    EXPECT_EQ(table->GetCellInt(2, 0), 3);
    EXPECT_EQ(table->GetCellInt(0, 1), 0);  // no leading number
    EXPECT_TRUE(Lines().empty()) << Dump();

    struct SCase {
        uint32_t row, column;
        const char* warning;
    };
    const SCase bad[] = {{3, 0, "Invalid row index"}, {100, 5, "Invalid row index"}, {0, 3, "Invalid column index"}};
    for (const SCase& c : bad) {
        ClearLines();
        EXPECT_EQ(table->GetCell(c.row, c.column), "");
        EXPECT_EQ(table->GetCellInt(c.row, c.column), 0);
        EXPECT_EQ(Count(c.warning), 2) << Dump();
    }
    m_db.ReleaseTable(table);
    EXPECT_EQ(m_db.GetTableCount(), 0);

    // A query result, an empty table and a table that is not there.
    const Sdk::TDatabaseParamList params = {int32_t{1}};
    CDBTable* counts = m_db.SelectTable("SELECT count(*) AS n FROM t WHERE id > ?", &params);
    ASSERT_NE(counts, nullptr);
    EXPECT_EQ(counts->GetColumnName(0), "n");
    EXPECT_EQ(counts->GetCellInt(0, 0), 2);
    m_db.ReleaseTable(counts);
    Exec("CREATE TABLE empty (a, b)");
    CDBTable* empty = m_db.LoadTable("empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetRowCount(), 0u);
    EXPECT_EQ(empty->GetColumnCount(), 2u);
    m_db.ReleaseTable(empty);
    ClearLines();
    EXPECT_EQ(m_db.LoadTable("t\"; DROP TABLE t; --"), nullptr);
    EXPECT_TRUE(Logged("Could not create query (")) << Dump();
    EXPECT_EQ(m_db.GetTableCount(), 0);
    EXPECT_TRUE(m_db.TableExists("t"));
}

} // namespace
} // namespace Test
