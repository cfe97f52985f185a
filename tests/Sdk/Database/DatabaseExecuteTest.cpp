// Data-changing statements: row counts, blobs and bound values, the refusal
// of queries, busy retries, transactions, attachments and quoting.

#include <cstring>

#include "tests/Sdk/Database/DatabaseTestSupport.h"

#include "Sdk/Common/Any.h"

namespace Test {
namespace {

using Sdk::CDatabase;
using Sdk::CDatabaseParam;
using Sdk::CDatabaseQuery;

class DatabaseExecuteTest : public DatabaseTest {
protected:
    void SetUp() override {
        OpenFresh();
        Exec("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, score INTEGER)");
    }
};

TEST_F(DatabaseExecuteTest, ChangedRowCounts) {
    struct SCase {
        const char* sql;
        int changes;
    };
    const SCase cases[] = {
        {"INSERT INTO t (name, score) VALUES ('a', 1)", 1},
        {"INSERT INTO t (name, score) VALUES ('b', 2), ('c', 3), ('d', 4)", 3},
        {"UPDATE t SET score = score + 10 WHERE score >= 3", 2},
        {"UPDATE t SET score = 0 WHERE name = 'nobody'", 0},  // no row matched: still ran
        {"CREATE TABLE other (a)", 0},                         // no row changed by this one
        {"DELETE FROM t WHERE name IN ('a', 'b')", 2},
        {"BEGIN TRANSACTION", 0},
        {"DELETE FROM t", 2},
        {"COMMIT TRANSACTION", 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.sql);
        int changes = -1;
        EXPECT_TRUE(m_db.ExecuteDML(c.sql, &changes)) << Dump();
        EXPECT_EQ(changes, c.changes);
    }
    EXPECT_TRUE(Lines().empty()) << Dump();
}

TEST_F(DatabaseExecuteTest, LastInsertIdFollowsInserts) {
    Exec("INSERT INTO t (id, name) VALUES (41, 'x')");
    EXPECT_EQ(m_db.GetLastInsertId(), 41);
    Exec("INSERT INTO t (name) VALUES ('y')");
    EXPECT_EQ(m_db.GetLastInsertId(), 42);
    Exec("INSERT INTO t (id, name) VALUES (5000000000, 'big')");
    EXPECT_EQ(m_db.GetLastInsertId(), 5000000000LL);
}

TEST_F(DatabaseExecuteTest, BlobsAreBoundInOrder) {
    Exec("CREATE TABLE blobs (id INTEGER PRIMARY KEY, a BLOB, b BLOB)");
    const unsigned char first[] = {0x00, 0x01, 0xFF, 0x00, 0x7F};
    const std::string second(70000, '\xAB');
    const Sdk::TDatabaseBlobList blobs = {{first, sizeof first},
                                          {second.data(), static_cast<uint32_t>(second.size())}};
    int changes = 0;
    ASSERT_TRUE(m_db.ExecuteDML("INSERT INTO blobs (a, b) VALUES (?, ?)", &changes, &blobs)) << Dump();
    EXPECT_EQ(changes, 1);

    CDatabaseQuery query(&m_db, "SELECT length(a), hex(a), length(b), typeof(a) FROM blobs");
    ASSERT_TRUE(query.Step());
    EXPECT_EQ(query.GetColumnText(0), "5");
    EXPECT_EQ(query.GetColumnText(1), "0001FF007F");
    EXPECT_EQ(query.GetColumnText(2), "70000");
    EXPECT_EQ(query.GetColumnText(3), "blob");

    // More blobs than parameters is a failure, not a silent drop.
    ClearLines();
    const Sdk::TDatabaseBlobList tooMany = {{first, 1}, {first, 2}, {first, 3}};
    EXPECT_FALSE(m_db.ExecuteDML("INSERT INTO blobs (a, b) VALUES (?, ?)", nullptr, &tooMany));
    EXPECT_TRUE(Logged("Could not prepare DML (INSERT INTO blobs (a, b) VALUES (?, ?))")) << Dump();
}

// Values from outside the program go in as parameters: quotes, semicolons and
// SQL words in them are data.
TEST_F(DatabaseExecuteTest, BoundValuesAreStoredAsGiven) {
    const std::string nasty = "O'Brien\"; DROP TABLE t; --";
    const unsigned char bytes[] = {1, 2, 3};
    Exec("CREATE TABLE v (i INTEGER, d REAL, s TEXT, n TEXT, b BLOB, any)");
    const Sdk::TDatabaseParamList params = {
        CDatabaseParam(int64_t{-5000000000}), CDatabaseParam(2.5), CDatabaseParam(nasty), CDatabaseParam(),
        CDatabaseParam::Blob(bytes, 3), CDatabaseParam(Sdk::CAny("12")),
    };
    int changes = 0;
    ASSERT_TRUE(m_db.ExecuteDML("INSERT INTO v VALUES (?, ?, ?, ?, ?, ?)", params, &changes)) << Dump();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(m_db.TableExists("t"));
    EXPECT_EQ(Scalar("SELECT i FROM v"), "-5000000000");
    EXPECT_EQ(Scalar("SELECT d FROM v"), "2.5");
    EXPECT_EQ(Scalar("SELECT s FROM v"), nasty);
    EXPECT_EQ(Scalar("SELECT n IS NULL FROM v"), "1");
    EXPECT_EQ(Scalar("SELECT hex(b) FROM v"), "010203");
    EXPECT_EQ(Scalar("SELECT typeof(any) || any FROM v"), "text12");

    // Tagged values bind by their tag.
    Sdk::CAny f;
    f.SetFloat(0.5f);
    Sdk::CAny flag;
    flag.SetBool(true);
    ASSERT_TRUE(m_db.ExecuteDML("UPDATE v SET d = ?, i = ?", {CDatabaseParam(f), CDatabaseParam(flag)}));
    EXPECT_EQ(Scalar("SELECT d || '/' || i FROM v"), "0.5/1");

    // A bound query finds the row by the same text.
    CDatabaseQuery query(&m_db, "SELECT count(*) FROM v WHERE s = ?", Sdk::TDatabaseParamList{nasty});
    ASSERT_TRUE(query.Step());
    EXPECT_EQ(query.GetColumnText(0), "1");
}

TEST_F(DatabaseExecuteTest, QuoteTextKeepsALiteralOneLiteral) {
    EXPECT_EQ(CDatabase::QuoteText("plain"), "'plain'");
    EXPECT_EQ(CDatabase::QuoteText("it's"), "'it''s'");
    EXPECT_EQ(CDatabase::QuoteText(""), "''");
    EXPECT_EQ(CDatabase::QuoteIdentifier("we\"ird"), "\"we\"\"ird\"");
    const std::string nasty = "x'); DELETE FROM t; --";
    Exec("INSERT INTO t (name) VALUES ('keep')");
    Exec("INSERT INTO t (name) VALUES (" + CDatabase::QuoteText(nasty) + ")");
    EXPECT_EQ(Scalar("SELECT count(*) FROM t"), "2");
    EXPECT_EQ(Scalar("SELECT name FROM t WHERE id = 2"), nasty);
    // Only the first statement of a text runs.
    Exec("INSERT INTO t (name) VALUES ('third'); DELETE FROM t");
    EXPECT_EQ(Scalar("SELECT count(*) FROM t"), "3");
}

// Statements that yield rows are refused: they belong to a query.
TEST_F(DatabaseExecuteTest, StatementsYieldingRowsAreRefused) {
    Exec("INSERT INTO t (name) VALUES ('a')");
    struct SCase {
        const char* sql;
        bool ok;
    };
    const SCase cases[] = {
        {"SELECT * FROM t", false},
        {"PRAGMA table_info(t)", false},
        {"INSERT INTO t (name) VALUES ('b') RETURNING id", false},  // refused before it runs
        {"SELECT * FROM t WHERE 0", true},                          // no row comes back
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.sql);
        ClearLines();
        EXPECT_EQ(m_db.ExecuteDML(c.sql), c.ok);
        EXPECT_EQ(Logged("Seems like a query would be more appropriate"), !c.ok) << Dump();
        EXPECT_EQ(Logged(std::string("Could not execute DML ") + c.sql), !c.ok) << Dump();
    }
    EXPECT_EQ(Scalar("SELECT count(*) FROM t"), "1");
}

// Failures other than a busy database are reported once and not retried.
TEST_F(DatabaseExecuteTest, OtherFailuresAreNotRetried) {
    Exec("CREATE TABLE u (a UNIQUE)");
    Exec("INSERT INTO u VALUES (1)");
    struct SCase {
        const char* sql;
        const char* record;
    };
    const SCase cases[] = {
        {"INSERT INTO u VALUES (1)", "Could not execute DML (INSERT INTO u VALUES (1))"},
        {"INSRT INTO u VALUES (2)", "Could not prepare DML (INSRT INTO u VALUES (2))"},
        {"INSERT INTO missing VALUES (2)", "Could not prepare DML (INSERT INTO missing VALUES (2))"},
        {"", "Could not prepare DML ()"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.sql);
        ClearLines();
        EXPECT_FALSE(m_db.ExecuteDML(c.sql));
        EXPECT_EQ(Count(c.record), 1) << Dump();
        EXPECT_EQ(Count("Could not execute DML " + std::string(c.sql)), 1) << Dump();
    }
}

// Another connection holding the write lock makes SQLite answer busy: each
// attempt is recorded, then the final warning; once the lock is gone the
// same statement runs.
TEST_F(DatabaseExecuteTest, BusyDatabaseIsRetried) {
    CDatabase other;
    ASSERT_TRUE(other.Open(m_db.GetPath()));
    ASSERT_TRUE(other.BeginTransaction());
    ASSERT_TRUE(other.ExecuteDML("INSERT INTO t (name) VALUES ('other')"));

    m_db.SetBusyRetry(4, 1);
    ClearLines();
    EXPECT_FALSE(m_db.ExecuteDML("INSERT INTO t (name) VALUES ('mine')"));
    EXPECT_EQ(Count("Could not execute DML (INSERT INTO t (name) VALUES ('mine'))"), 4) << Dump();
    EXPECT_EQ(Count("Could not execute DML INSERT INTO t (name) VALUES ('mine')"), 1) << Dump();

    ASSERT_TRUE(other.CommitTransaction());
    EXPECT_TRUE(m_db.ExecuteDML("INSERT INTO t (name) VALUES ('mine')")) << Dump();
    EXPECT_EQ(Scalar("SELECT group_concat(name) FROM t"), "other,mine");
    other.Close();
}

TEST_F(DatabaseExecuteTest, TransactionsCommitAndRollBack) {
    ASSERT_TRUE(m_db.BeginTransaction());
    EXPECT_TRUE(m_db.IsInTransaction());
    Exec("INSERT INTO t (name) VALUES ('kept')");
    ASSERT_TRUE(m_db.CommitTransaction());
    EXPECT_FALSE(m_db.IsInTransaction());

    ASSERT_TRUE(m_db.BeginTransaction());
    Exec("INSERT INTO t (name) VALUES ('dropped')");
    Exec("DELETE FROM t WHERE name = 'kept'");
    ASSERT_TRUE(m_db.RollbackTransaction());
    EXPECT_FALSE(m_db.IsInTransaction());
    EXPECT_EQ(Scalar("SELECT group_concat(name) FROM t"), "kept");

    // Transactions do not nest; a commit or rollback without one fails.
    ClearLines();
    ASSERT_TRUE(m_db.BeginTransaction());
    EXPECT_FALSE(m_db.BeginTransaction());
    EXPECT_TRUE(Logged("Could not execute DML BEGIN TRANSACTION"));
    EXPECT_TRUE(m_db.CommitTransaction());
    EXPECT_FALSE(m_db.CommitTransaction());
    EXPECT_FALSE(m_db.RollbackTransaction());
}

TEST_F(DatabaseExecuteTest, VacuumRunsOutsideTransactionsOnly) {
    EXPECT_TRUE(m_db.Vacuum());
    ASSERT_TRUE(m_db.BeginTransaction());
    ClearLines();
    EXPECT_FALSE(m_db.Vacuum());
    EXPECT_EQ(Count("Could not execute DML (VACUUM;)"), 1) << Dump();
    EXPECT_TRUE(m_db.RollbackTransaction());
}

TEST_F(DatabaseExecuteTest, AttachAndDetach) {
    // The attached file and its alias may hold quotes.
    const std::string path = m_dir.File("it's \"other\".db");
    {
        CDatabase other;
        ASSERT_TRUE(other.Open(path));
        ASSERT_TRUE(other.ExecuteDML("CREATE TABLE Races (ID INTEGER, strName TEXT)"));
        ASSERT_TRUE(other.ExecuteDML("INSERT INTO Races VALUES (1, 'Orcs'), (2, 'Elves')"));
        other.Close();
    }
    const std::string alias = "Main\"DB";
    ASSERT_TRUE(m_db.AttachDatabase(path, alias)) << Dump();
    EXPECT_TRUE(m_db.TableExists("Races", alias));
    EXPECT_TRUE(m_db.TableExists("Races"));  // a bare name looks in every attached file
    EXPECT_FALSE(m_db.TableExists("Races", "main"));
    EXPECT_FALSE(m_db.TableExists("t", alias));
    EXPECT_TRUE(m_db.TableExists("t", "main"));
    int changes = 0;
    ASSERT_TRUE(m_db.ExecuteDML("INSERT INTO t (id, name) SELECT ID, strName FROM " +
                                    CDatabase::QuoteIdentifier(alias) + ".Races",
                                &changes));
    EXPECT_EQ(changes, 2);

    ASSERT_TRUE(m_db.DetachDatabase(alias));
    EXPECT_FALSE(m_db.TableExists("Races", alias));
    EXPECT_EQ(Scalar("SELECT group_concat(name) FROM t"), "Orcs,Elves");

    ClearLines();
    EXPECT_FALSE(m_db.DetachDatabase(alias));
    EXPECT_TRUE(Logged("Could not execute DML DETACH DATABASE"));
    EXPECT_FALSE(m_db.AttachDatabase(m_dir.File("no/such/folder/x.db"), "x"));
}

// The probe quotes the name: a name holding quotes is one name.
TEST_F(DatabaseExecuteTest, TableExistsQuotesTheName) {
    Exec("CREATE TABLE \"we\"\"ird\" (a)");
    Exec("CREATE VIEW scores AS SELECT score FROM t");
    struct SCase {
        const char* name;
        bool exists;
    };
    const SCase cases[] = {
        {"t", true},
        {"scores", true},
        {"we\"ird", true},
        {"T", true},  // SQLite names ignore letter case
        {"missing", false},
        {"", false},
        {"t\" LIMIT 0; --", false},
        {"t WHERE 1", false},
        {"sqlite_master", true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m_db.TableExists(c.name), c.exists);
    }
}

} // namespace
} // namespace Test
