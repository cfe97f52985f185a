// Game databases: opening with the game's settings, file names, copies,
// attachments, transactions and the set of the game's databases.

#include <filesystem>

#include "Sdk/Script/ScriptLua.h"
#include "game/DB/DatabaseEnvironment.h"
#include "game/DB/DatabaseSet.h"
#include "game/DB/DatabaseUser.h"
#include "tests/game/DB/GameDBTestSupport.h"

namespace Test {
namespace {

using namespace KR;
namespace fs = std::filesystem;

class DatabaseTest : public GameDBTest {};

TEST_F(DatabaseTest, OpensWithTheGameSettings) {
    const std::string path = m_dir.Str() + "//Game.db";
    CDatabase db;
    ASSERT_TRUE(db.Init(path, &m_log)) << Dump();
    EXPECT_TRUE(db.m_bOpen);
    EXPECT_EQ(db.m_strFileName, path);  // Open keeps the caller's text
    EXPECT_TRUE(Logged("Open database " + path));
    const std::pair<const char*, const char*> pragmas[] = {
        {"PRAGMA auto_vacuum", "1"}, {"PRAGMA cache_size", "2000"}, {"PRAGMA temp_store", "2"}, {"PRAGMA synchronous", "0"}};
    for (const auto& [pragma, value] : pragmas) EXPECT_EQ(Scalar(db, pragma), value) << pragma;

    db.Release();
    EXPECT_FALSE(db.m_bOpen);
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(db.GetLog(), nullptr);

    // OpenFile keeps the normalised form.
    ASSERT_TRUE(db.Init(&m_log));
    ASSERT_TRUE(db.OpenFile(path));
    EXPECT_EQ(db.m_strFileName, m_dir.Str() + "/Game.db");
    ASSERT_TRUE(db.Reopen());
    EXPECT_TRUE(db.m_bOpen);
    ASSERT_TRUE(db.OpenMemory());
    EXPECT_EQ(db.m_strFileName, ":memory:");
    db.Release();
    EXPECT_EQ(Warnings(), 0) << Dump();
}

TEST_F(DatabaseTest, FilesThatCannotBeOpened) {
    const std::string corrupt = m_dir.Write("Corrupt.db", std::string(4096, 'x'));
    const std::string missingFolder = m_dir.File("none/Game.db");
    for (const std::string& path : {corrupt, missingFolder}) {
        SCOPED_TRACE(path);
        ClearLines();
        CDatabase db;
        ASSERT_TRUE(db.Init(&m_log));
        ASSERT_TRUE(db.OpenMemory());
        db.Close();
        EXPECT_FALSE(db.Open(path));
        EXPECT_FALSE(db.m_bOpen);
        EXPECT_EQ(db.m_strFileName, ":memory:");  // the previous name stays
        EXPECT_EQ(Count("Could not open DB file " + path), 1) << Dump();
        db.Release();
    }
    EXPECT_FALSE(fs::exists(missingFolder));
}

// A name whose bytes are Latin-1 opens the file stored under its UTF-8 name.
TEST_F(DatabaseTest, Latin1NamesFallBackToUtf8) {
    fs::create_directories(m_dir.Path() / "Caf\xC3\xA9");
    const std::string latin1 = m_dir.Str() + "/Caf\xE9/Save.db";
    CDatabase db;
    ASSERT_TRUE(db.Init(&m_log));
    ASSERT_TRUE(db.OpenFile(latin1)) << Dump();
    EXPECT_EQ(db.m_strFileName, latin1);
    ASSERT_TRUE(db.ExecuteDML("CREATE TABLE t (ID INTEGER)"));
    db.Release();
    EXPECT_TRUE(fs::exists(m_dir.Path() / "Caf\xC3\xA9" / "Save.db"));
}

TEST_F(DatabaseTest, ClassDescriptors) {
    CDatabaseMain main;
    CDatabaseCopy copy;
    CDatabaseUser user;
    EXPECT_EQ(CDatabase::GetClassDesc().GetName(), "CDatabase");
    EXPECT_EQ(CDatabase::GetClassDesc().GetBase(0), &Sdk::CDatabase::GetClassDesc());
    EXPECT_EQ(main.GetType().GetName(), "CDatabaseMain");
    EXPECT_EQ(copy.GetType().GetName(), "CDatabaseCopy");
    EXPECT_EQ(user.GetType().GetName(), "CDatabaseUser");
    for (const Sdk::CDatabase* db : {static_cast<Sdk::CDatabase*>(&main), static_cast<Sdk::CDatabase*>(&copy),
                                     static_cast<Sdk::CDatabase*>(&user)}) {
        EXPECT_TRUE(Sdk::IsKindOf<CDatabase>(db));
        EXPECT_TRUE(Sdk::IsKindOf<Sdk::CDatabase>(db));
    }
    EXPECT_FALSE(Sdk::IsKindOf<CDatabaseUser>(&main));
    EXPECT_EQ(Sdk::DynamicCast<CDatabaseUser>(static_cast<Sdk::CDatabase*>(&user)), &user);
}

TEST_F(DatabaseTest, CopyDatabases) {
    const std::string source = MakeMainFile("Source.db", "INSERT INTO Coach VALUES (1, 'source');");
    const std::string destination = m_dir.File("Copy.db");

    CDatabaseCopy copy;
    // Neither file: false and nothing made.
    EXPECT_FALSE(copy.InitCopy(m_dir.File("none.db"), m_dir.File("none-copy.db"), &m_log));
    EXPECT_FALSE(fs::exists(m_dir.File("none-copy.db")));
    EXPECT_FALSE(copy.InitCopy(static_cast<const CDatabase*>(nullptr), destination, &m_log));

    CDatabaseMain main;
    ASSERT_TRUE(main.Init(source, &m_log));
    ASSERT_TRUE(copy.InitCopy(&main, destination, &m_log)) << Dump();
    EXPECT_TRUE(copy.m_bOpen);
    ASSERT_TRUE(copy.ExecuteDML("UPDATE Coach SET strName = 'copy'"));
    copy.Release();
    EXPECT_EQ(Scalar(main, "SELECT strName FROM Coach"), "source");

    // An existing destination is opened as it is, even with a newer or missing source.
    ASSERT_TRUE(main.ExecuteDML("UPDATE Coach SET strName = 'newer'"));
    main.Release();
    ASSERT_TRUE(copy.InitCopy(source, destination, &m_log));
    EXPECT_EQ(Scalar(copy, "SELECT strName FROM Coach"), "copy");
    copy.Release();
    fs::remove(source);
    ASSERT_TRUE(copy.InitCopy(source, destination, &m_log));
    EXPECT_EQ(Scalar(copy, "SELECT strName FROM Coach"), "copy");
    copy.Release();
}

TEST_F(DatabaseTest, AttachmentsLastForTheirBlock) {
    // Quotes of both kinds in the attached file's name.
    const std::string folder = m_dir.Str() + "/it's \"here\"";
    fs::create_directories(folder);
    CDatabaseMain main;
    ASSERT_TRUE(main.Init(MakeMainFile("it's \"here\"/Main.db", "INSERT INTO Player_Types (ID, strName) VALUES (4, 'Lineman');"),
                          &m_log));
    CDatabaseUser user;
    ASSERT_TRUE(user.Init(&m_log));
    ASSERT_TRUE(user.OpenMemory());
    ASSERT_TRUE(RunScript(user, "CREATE TABLE Player_Types AS SELECT * FROM (SELECT 0 AS ID) WHERE 0"));
    {
        CDatabaseAttachment attachment(&user, &main, "MainDB");
        EXPECT_EQ(attachment.GetTarget(), &user);
        ASSERT_TRUE(user.ExecuteDML("INSERT INTO Player_Types SELECT ID FROM MainDB.Player_Types WHERE ID = 4"))
            << Dump();
        EXPECT_EQ(Scalar(user, "SELECT count(*) FROM pragma_database_list"), "2");
    }
    EXPECT_EQ(Scalar(user, "SELECT count(*) FROM pragma_database_list"), "1");
    EXPECT_EQ(Rows(user, "Player_Types"), 1);

    CDatabaseAttachment attachment;
    EXPECT_FALSE(attachment.Attach(&user, &main, "Main DB; DETACH"));
    EXPECT_FALSE(attachment.Attach(&user, nullptr, "MainDB"));
    EXPECT_FALSE(attachment.Detach());
    EXPECT_EQ(Count("Invalid database alias"), 1);

    // A failed ATTACH keeps the target, so the DETACH is tried and fails too.
    CDatabase missing;
    missing.m_strFileName = m_dir.File("no/such/folder.db");
    ClearLines();
    EXPECT_FALSE(attachment.Attach(&user, &missing, "Gone"));
    EXPECT_FALSE(attachment.Detach());
    EXPECT_EQ(Count(": Warning : Could not execute DML"), 2) << Dump();
    user.Release();
    main.Release();
}

TEST_F(DatabaseTest, Transactions) {
    CDatabase db;
    ASSERT_TRUE(db.Init(&m_log));
    ASSERT_TRUE(db.OpenMemory());
    // A deferred foreign key makes COMMIT fail while the transaction stays open.
    ASSERT_TRUE(RunScript(db, "PRAGMA foreign_keys = ON;"
                              "CREATE TABLE Parent (ID INTEGER PRIMARY KEY);"
                              "CREATE TABLE Child (ID INTEGER, idParent INTEGER REFERENCES Parent(ID) "
                              "DEFERRABLE INITIALLY DEFERRED);"));
    {
        CDatabaseTransaction transaction(&db);
        EXPECT_TRUE(transaction.IsActive());
        ASSERT_TRUE(db.ExecuteDML("INSERT INTO Parent VALUES (1)"));
    }
    EXPECT_FALSE(db.IsInTransaction());
    EXPECT_EQ(Rows(db, "Parent"), 1);

    for (const bool rollback : {false, true}) {
        SCOPED_TRACE(rollback);
        CDatabaseTransaction transaction(&db, rollback);
        ASSERT_TRUE(db.ExecuteDML("INSERT INTO Child VALUES (1, 99)"));
        ClearLines();
        EXPECT_FALSE(transaction.End());
        EXPECT_EQ(db.IsInTransaction(), !rollback);
        EXPECT_EQ(Count("ROLLBACK TRANSACTION"), 0);  // a rollback that runs logs nothing
        EXPECT_FALSE(transaction.End());              // ended once only
        if (!rollback) {
            ASSERT_TRUE(db.RollbackTransaction());
        }
        EXPECT_EQ(Rows(db, "Child"), 0);
    }

    // No nesting: the inner BEGIN fails and the inner end leaves the outer transaction open.
    {
        CDatabaseTransaction outer(&db);
        ClearLines();
        {
            CDatabaseTransaction inner(&db);
            EXPECT_FALSE(inner.IsActive());
            EXPECT_TRUE(Logged("Could not execute DML")) << Dump();
        }
        EXPECT_TRUE(db.IsInTransaction());
        EXPECT_TRUE(outer.End());
    }
    CDatabaseTransaction none(nullptr);
    EXPECT_FALSE(none.End());
    db.Release();
}

class DatabaseSetTest : public GameDBTest {
protected:
    void SetUp() override {
        m_environment.m_strUserDatabaseFolder = m_dir.File("DB");
        m_environment.m_pLog = &m_log;
    }
    CDatabaseEnvironment m_environment;
};

TEST_F(DatabaseSetTest, OpensTheMainDatabase) {
    m_environment.m_strMainDatabasePath = MakeMainFile();
    Sdk::CScriptLua script;
    CDatabaseSet set;
    ASSERT_TRUE(set.Init(m_environment)) << Dump();
    ASSERT_NE(set.GetMain(), nullptr);
    EXPECT_TRUE(set.GetMain()->m_bOpen);
    EXPECT_EQ(set.GetMain()->m_strFileName, m_environment.m_strMainDatabasePath);
    EXPECT_EQ(set.GetMain()->GetLog(), &m_log);
    EXPECT_EQ(set[0], set.GetMain());
    EXPECT_EQ(set[1], set.GetCopy());
    EXPECT_EQ(set.GetCopy()->GetType().GetName(), "CDatabaseCopy");
    for (int n = 0; n < CDatabaseSet::kUserCount; ++n) {
        ASSERT_EQ(set[2 + n], set.GetUser(n));
        EXPECT_EQ(set.GetUser(n)->GetType().GetName(), "CDatabaseUser");
        EXPECT_FALSE(set.GetUser(n)->m_bOpen);
    }
    EXPECT_EQ(set.GetUser(11), nullptr);
    EXPECT_EQ(set.GetUser(-1), nullptr);
    EXPECT_EQ(script.GetFunctionNames(), (std::set<std::string>{"DBDump", "DBDumpTable"}));

    set.Release();
    EXPECT_EQ(set.GetMain(), nullptr);
    EXPECT_EQ(Warnings(), 0) << Dump();
}

TEST_F(DatabaseSetTest, MissingOrBrokenMainDatabase) {
    const std::string empty = m_dir.Write("Empty.db", "");
    const std::pair<std::string, bool> cases[] = {
        {m_dir.File("Missing.db"), false},
        {m_dir.Write("Corrupt.db", "SQLite format 3 but not really, and longer than a header is" + std::string(200, '!')),
         false},
        {empty, true},  // an empty file is an empty database
    };
    for (const auto& [path, opens] : cases) {
        SCOPED_TRACE(path);
        ClearLines();
        Sdk::CScriptLua script;
        m_environment.m_strMainDatabasePath = path;
        CDatabaseSet set;
        EXPECT_EQ(set.Init(m_environment), opens);
        EXPECT_EQ(Count("Could not open DB file " + path), opens ? 0 : 1) << Dump();
        EXPECT_EQ(script.GetFunctionNames().empty(), !opens);
        EXPECT_NE(set.GetUser(10), nullptr);  // the objects stay until released
    }
    EXPECT_FALSE(fs::exists(m_dir.File("Missing.db")));
}

} // namespace
} // namespace Test
