// Database dumps started from scripts: the argument's words, the files
// written as HTML pages or Excel XML workbooks, and the logged failures.

#include <filesystem>

#include "Sdk/Script/ScriptLua.h"
#include "game/DB/DatabaseEnvironment.h"
#include "game/DB/DatabaseScript.h"
#include "game/DB/DatabaseSet.h"
#include "game/DB/DatabaseUser.h"
#include "tests/game/DB/GameDBTestSupport.h"

namespace Test {
namespace {

using namespace KR;
namespace fs = std::filesystem;

TEST(DatabaseDumpArgumentTest, WordsOfTheArgument) {
    struct SCase {
        const char* argument;
        int format;
        int entry;
        const char* folder;
        const char* table;
    };
    const int html = Sdk::CDatabase::EXPORT_HTML, excel = Sdk::CDatabase::EXPORT_EXCEL;
    const SCase cases[] = {
        {"Races", html, 0, "Dumps", "Races"},
        {"MAIN HTML Races", html, 0, "Dumps", "Races"},
        {"Races xls", excel, 0, "Dumps", "Racesxls"},  // the format word only goes in upper case
        {"EXCEL", excel, 0, "Dumps", ""},
        {"html\tXLS", excel, 0, "Dumps", "html"},      // Excel wins over HTML
        {"Coach", html, 2, "Dumps/Coach", "Coach"},
        {"USER Coach Campaign", html, 2, "Dumps/Coach", "CoachCampaign"},
        {"championship", html, 3, "Dumps/Championship", "championship"},
        {"Campaign HTM", html, 9, "Dumps/Campaign", "Campaign"},
        {"", html, 0, "Dumps", ""},
    };
    for (const SCase& c : cases) {
        const SDatabaseDumpRequest request = ParseDatabaseDumpArgument(c.argument);
        EXPECT_EQ(request.m_iFormat, c.format) << c.argument;
        EXPECT_EQ(request.m_iEntry, c.entry) << c.argument;
        EXPECT_EQ(request.m_strSubFolder, c.folder) << c.argument;
        EXPECT_EQ(request.m_strTable, c.table) << c.argument;
    }
}

class DatabaseScriptTest : public GameDBTest {
protected:
    void SetUp() override {
        m_environment.m_strMainDatabasePath =
            MakeMainFile("Main.db", "INSERT INTO Races (ID, strName) VALUES (1, 'Humans'), (2, 'Orcs <&>');");
        m_environment.m_strUserDatabaseFolder = m_dir.File("DB");
        m_environment.m_pLog = &m_log;
        m_environment.m_pDatabaseSet = &m_set;
        m_previous = CDatabaseEnvironment::SetCurrent(&m_environment);
        ASSERT_TRUE(m_set.Init(m_environment)) << Dump();
        ClearLines();
    }
    void TearDown() override {
        m_set.Release();
        CDatabaseEnvironment::SetCurrent(m_previous);
    }

    // Runs "result = <call>" and returns the result the script received.
    double Call(const std::string& call) {
        EXPECT_TRUE(m_script.DoString("result = " + call)) << m_script.GetLastError();
        lua_getglobal(m_script.GetState(), "result");
        const double result = lua_tonumber(m_script.GetState(), -1);
        lua_pop(m_script.GetState(), 1);
        return result;
    }
    std::string Dumps(const std::string& name) const { return m_dir.File("DB/Dumps/" + name); }

    Sdk::CScriptLua m_script;  // before the set: Init registers on it
    CDatabaseSet m_set;
    CDatabaseEnvironment m_environment;
    CDatabaseEnvironment* m_previous = nullptr;
};

TEST_F(DatabaseScriptTest, HtmlPagesOfTheMainDatabase) {
    EXPECT_EQ(Call("DBDumpTable('Races')"), 1.0);
    const std::string page = CTempDir::Read(Dumps("Races.html"));
    EXPECT_NE(page.find("<tr class=\"row_title\"><th>ID</th><th>DATA_CONSTANT</th>"), std::string::npos) << page;
    EXPECT_NE(page.find("Orcs &lt;&amp;&gt;"), std::string::npos);
    EXPECT_FALSE(CTempDir::Read(Dumps("db.css")).empty());

    fs::remove_all(Dumps(""));
    EXPECT_EQ(Call("DBDumpTable('MAIN HTML Races')"), 1.0);
    EXPECT_TRUE(fs::exists(Dumps("Races.html")));
    EXPECT_FALSE(fs::exists(Dumps("Coach.html")));

    // The whole database: one page per table.
    EXPECT_EQ(Call("DBDump('HTML')"), 1.0);
    int pages = 0;
    for (const auto& entry : fs::directory_iterator(Dumps(""))) pages += entry.path().extension() == ".html";
    EXPECT_EQ(pages, 59);
    EXPECT_EQ(Warnings(), 0) << Dump();
}

TEST_F(DatabaseScriptTest, ExcelWorkbooks) {
    EXPECT_EQ(Call("DBDumpTable('EXCEL')"), 1.0);  // no table left: the whole database
    const std::string book = CTempDir::Read(Dumps("db.xls"));
    EXPECT_NE(book.find("urn:schemas-microsoft-com:office:spreadsheet"), std::string::npos);
    EXPECT_NE(book.find("ss:Name=\"Races\""), std::string::npos);
    EXPECT_NE(book.find("ss:Name=\"Strings_Formatted\""), std::string::npos);

    EXPECT_EQ(Call("DBDumpTable('Races EXCEL')"), 1.0);
    EXPECT_NE(CTempDir::Read(Dumps("Races.xls")).find("Humans"), std::string::npos);

    // A lower-case "xls" selects Excel but stays in the name: no such table.
    EXPECT_EQ(Call("DBDumpTable('Races xls')"), 1.0);
    EXPECT_EQ(Count("Table Racesxls could not be exported"), 1) << Dump();
    EXPECT_FALSE(fs::exists(Dumps("Racesxls.xls")));
}

TEST_F(DatabaseScriptTest, UserDatabasesAndFailures) {
    // The coach database is dumped into its own folder once it is open.
    CDatabaseUser* coach = m_set.GetUser(CDatabaseSet::USER_COACH);
    const CDatabaseUserTablesFilterCoach filter;
    fs::create_directories(m_dir.File("DB"));
    ASSERT_TRUE(coach->InitRebuild(m_set.GetMain(), m_dir.File("DB/Coach.db"), &filter, &m_log)) << Dump();
    EXPECT_EQ(Call("DBDump('Coach')"), 1.0);
    EXPECT_TRUE(fs::exists(Dumps("Coach/Coach.html")));
    EXPECT_TRUE(fs::exists(Dumps("Coach/SavedGameInfo.html")));
    EXPECT_FALSE(fs::exists(Dumps("Coach/Races.html")));
    fs::remove_all(Dumps(""));
    EXPECT_EQ(Call("DBDumpTable('Coach')"), 1.0);  // the table named Coach of the coach database
    EXPECT_TRUE(fs::exists(Dumps("Coach/Coach.html")));
    coach->Release();

    // A database that is not open: the table dump fails, the whole dump finds no table.
    ClearLines();
    EXPECT_EQ(Call("DBDumpTable('Coach')"), 1.0);
    EXPECT_EQ(Count("Table Coach could not be exported"), 1) << Dump();
    EXPECT_EQ(Call("DBDump('Championship')"), 1.0);
    EXPECT_FALSE(Logged("DB could not be exported"));

    // Names that are not tables of the database write nothing.
    fs::remove_all(Dumps(""));
    EXPECT_EQ(Call("DBDumpTable(\"Races';DROP\")"), 1.0);
    EXPECT_EQ(Call("DBDumpTable('../../Races')"), 1.0);
    EXPECT_EQ(Count("could not be exported"), 3) << Dump();
    EXPECT_FALSE(fs::exists(Dumps("")));
    EXPECT_EQ(Scalar(*m_set.GetMain(), "SELECT count(*) FROM Races"), "2");

    // A workbook that cannot be written.
    m_dir.Write("DB/Dumps", "a file in the way");
    EXPECT_EQ(Call("DBDump('EXCEL')"), 1.0);
    EXPECT_EQ(Count("DB could not be exported"), 1) << Dump();

    // Without a game nothing happens, and the script still gets 1.
    CDatabaseEnvironment::SetCurrent(nullptr);
    ClearLines();
    EXPECT_EQ(Call("DBDumpTable('Races')"), 1.0);
    EXPECT_TRUE(Lines().empty()) << Dump();
}

} // namespace
} // namespace Test
