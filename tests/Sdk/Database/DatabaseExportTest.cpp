// Dumps of tables and databases as HTML pages and SpreadsheetML workbooks.

#include <filesystem>

#include "tests/Sdk/Database/DatabaseTestSupport.h"

namespace Test {
namespace {

using Sdk::CDatabase;
namespace fs = std::filesystem;

constexpr int HTML = CDatabase::EXPORT_HTML;
constexpr int EXCEL = CDatabase::EXPORT_EXCEL;

class DatabaseExportTest : public DatabaseTest {
protected:
    void SetUp() override {
        OpenFresh();
        Exec("CREATE TABLE Races (ID INTEGER, strName TEXT, fSpeed REAL)");
        Exec("INSERT INTO Races VALUES (1, 'Orcs & <Goblins>', 1.5), (2, NULL, 2), (3, 'Elves', NULL)");
        Exec("CREATE TABLE Coach (ID INTEGER)");
        Exec("CREATE VIEW Fast AS SELECT strName FROM Races WHERE fSpeed > 1.7");
    }
    std::string Folder(const std::string& name) const { return m_dir.File(name); }
    static std::string Read(const std::string& path) { return CTempDir::Read(path); }
};

TEST_F(DatabaseExportTest, HtmlPageOfATable) {
    const std::string folder = Folder("Dumps/Main");  // made with its parent
    ASSERT_TRUE(m_db.ExportTable(HTML, folder, "Races")) << Dump();
    EXPECT_EQ(Read(folder + "/Races.html"),
              "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>Races</title>\n"
              "<link rel=\"stylesheet\" type=\"text/css\" href=\"db.css\">\n</head>\n<body>\n<table>\n"
              "<tr class=\"row_title\"><th>ID</th><th>strName</th><th>fSpeed</th></tr>\n"
              "<tr class=\"row_light\"><td>1</td><td>Orcs &amp; &lt;Goblins&gt;</td><td>1.5</td></tr>\n"
              "<tr class=\"row_dark\"><td>2</td><td class=\"Null\">Null</td><td>2.0</td></tr>\n"
              "<tr class=\"row_light\"><td>3</td><td>Elves</td><td class=\"Null\">Null</td></tr>\n"
              "</table>\n</body>\n</html>\n");
    const std::string css = Read(folder + "/db.css");
    for (const char* cls : {".row_title", ".row_light", ".row_dark", ".Null"}) EXPECT_NE(css.find(cls), std::string::npos);
    EXPECT_FALSE(fs::exists(folder + "/Coach.html"));
}

TEST_F(DatabaseExportTest, StyleSheetIsWrittenOnlyWhenMissingOrEmpty) {
    const std::string folder = Folder("css");
    m_dir.Write("css/db.css", "");
    ASSERT_TRUE(m_db.ExportTable(HTML, folder, "Coach"));
    EXPECT_NE(Read(folder + "/db.css").find(".row_dark"), std::string::npos);

    m_dir.Write("css/db.css", "body { color: red; }\n");
    ASSERT_TRUE(m_db.ExportDatabase(HTML, folder));
    EXPECT_EQ(Read(folder + "/db.css"), "body { color: red; }\n");
}

TEST_F(DatabaseExportTest, WorkbookOfATable) {
    const std::string folder = Folder("xls");
    ASSERT_TRUE(m_db.ExportTable(EXCEL, folder, "Races")) << Dump();
    const std::string book = Read(folder + "/Races.xls");
    EXPECT_EQ(book.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n"
                         "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"",
                         0),
              0u);
    const std::string sheet =
        " <Worksheet ss:Name=\"Races\">\n  <Table>\n   <Row ss:StyleID=\"row_title\">\n"
        "    <Cell><Data ss:Type=\"String\">ID</Data></Cell>\n"
        "    <Cell><Data ss:Type=\"String\">strName</Data></Cell>\n"
        "    <Cell><Data ss:Type=\"String\">fSpeed</Data></Cell>\n   </Row>\n"
        "   <Row>\n    <Cell><Data ss:Type=\"Number\">1</Data></Cell>\n"
        "    <Cell><Data ss:Type=\"String\">Orcs &amp; &lt;Goblins&gt;</Data></Cell>\n"
        "    <Cell><Data ss:Type=\"Number\">1.5</Data></Cell>\n   </Row>\n"
        "   <Row>\n    <Cell><Data ss:Type=\"Number\">2</Data></Cell>\n    <Cell/>\n"
        "    <Cell><Data ss:Type=\"Number\">2.0</Data></Cell>\n   </Row>\n"
        "   <Row>\n    <Cell><Data ss:Type=\"Number\">3</Data></Cell>\n"
        "    <Cell><Data ss:Type=\"String\">Elves</Data></Cell>\n    <Cell/>\n   </Row>\n"
        "  </Table>\n </Worksheet>\n</Workbook>\n";
    ASSERT_GE(book.size(), sheet.size());
    EXPECT_EQ(book.substr(book.size() - sheet.size()), sheet);
    EXPECT_FALSE(fs::exists(folder + "/db.xls"));
    EXPECT_FALSE(fs::exists(folder + "/db.css"));
}

TEST_F(DatabaseExportTest, WholeDatabase) {
    const std::string html = Folder("all-html");
    ASSERT_TRUE(m_db.ExportDatabase(HTML, html)) << Dump();
    for (const char* page : {"Coach.html", "Fast.html", "Races.html", "db.css"}) {
        SCOPED_TRACE(page);
        EXPECT_TRUE(fs::exists(html + "/" + page));
    }
    EXPECT_NE(Read(html + "/Fast.html").find("<tr class=\"row_light\"><td class=\"Null\">Null</td></tr>"), std::string::npos);

    const std::string excel = Folder("all-xls");
    ASSERT_TRUE(m_db.ExportDatabase(EXCEL, excel)) << Dump();
    const std::string book = Read(excel + "/db.xls");
    const size_t coach = book.find("<Worksheet ss:Name=\"Coach\">");
    const size_t fast = book.find("<Worksheet ss:Name=\"Fast\">");
    const size_t races = book.find("<Worksheet ss:Name=\"Races\">");
    ASSERT_NE(coach, std::string::npos);
    ASSERT_NE(fast, std::string::npos);
    ASSERT_NE(races, std::string::npos);
    EXPECT_LT(coach, fast);  // name order
    EXPECT_LT(fast, races);
    EXPECT_EQ(book.substr(book.size() - 12), "</Workbook>\n");
    EXPECT_EQ(fs::directory_iterator(excel)->path().filename(), "db.xls");
}

// Names are markup-escaped in the files and cannot lead out of the folder.
TEST_F(DatabaseExportTest, AwkwardTableNames) {
    Exec("CREATE TABLE \"a/../b\"\"<c>\" (x)");
    Exec("INSERT INTO \"a/../b\"\"<c>\" VALUES ('<td>')");
    const std::string folder = Folder("odd");
    ASSERT_TRUE(m_db.ExportTable(HTML, folder, "a/../b\"<c>")) << Dump();
    const std::string page = Read(folder + "/a_.._b\"<c>.html");
    EXPECT_NE(page.find("<title>a/../b&quot;&lt;c&gt;</title>"), std::string::npos) << page;
    EXPECT_NE(page.find("<td>&lt;td&gt;</td>"), std::string::npos);
    ASSERT_TRUE(m_db.ExportTable(EXCEL, folder, "a/../b\"<c>"));
    EXPECT_NE(Read(folder + "/a_.._b\"<c>.xls").find("ss:Name=\"a/../b&quot;&lt;c&gt;\""), std::string::npos);
    EXPECT_FALSE(fs::exists(m_dir.File("b\"<c>.html")));
}

// Return rules. A folder that cannot be made: a plain file stands in its way.
TEST_F(DatabaseExportTest, ReturnRules) {
    const std::string blocked = m_dir.Write("blocked", "a file, not a folder");
    const std::string ok = Folder("ok");
    m_dir.Write("ok/Races.xls/inside", "");  // a folder where the workbook goes
    m_dir.Write("ok/db.xls/inside", "");
    struct SCase {
        const char* what;
        bool whole;
        int format;
        std::string folder;
        const char* table;
        bool result;
    };
    const SCase cases[] = {
        {"unknown format, table", false, 2, ok, "Races", false},
        {"unknown format, database", true, -1, ok, "", false},
        {"missing table, html", false, HTML, ok, "Nope", false},
        {"missing table, excel", false, EXCEL, ok, "Nope", false},
        {"folder blocked, table", false, HTML, blocked, "Races", false},
        {"folder blocked, database html", true, HTML, blocked, "", true},
        {"folder blocked, database excel", true, EXCEL, blocked, "", false},
        {"workbook blocked, table", false, EXCEL, ok, "Races", false},
        {"workbook blocked, database", true, EXCEL, ok, "", false},
        {"page fine", false, HTML, ok, "Races", true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        const bool result =
            c.whole ? m_db.ExportDatabase(c.format, c.folder) : m_db.ExportTable(c.format, c.folder, c.table);
        EXPECT_EQ(result, c.result) << Dump();
    }
    EXPECT_FALSE(fs::exists(ok + "/Nope.html"));
    EXPECT_FALSE(fs::exists(ok + "/Nope.xls"));
}

TEST_F(DatabaseExportTest, DatabaseWithoutConnectionExportsNoTable) {
    m_db.Close();
    const std::string html = Folder("closed-html");
    EXPECT_TRUE(m_db.ExportDatabase(HTML, html));
    EXPECT_TRUE(fs::is_directory(html));
    EXPECT_FALSE(fs::exists(html + "/Races.html"));

    const std::string excel = Folder("closed-xls");
    EXPECT_TRUE(m_db.ExportDatabase(EXCEL, excel));
    const std::string book = Read(excel + "/db.xls");
    EXPECT_EQ(book.find("<Worksheet"), std::string::npos);
    EXPECT_NE(book.find("</Workbook>"), std::string::npos);

    EXPECT_FALSE(m_db.ExportTable(HTML, html, "Races"));
    EXPECT_FALSE(m_db.ExportTable(EXCEL, excel, "Races"));
}

} // namespace
} // namespace Test
