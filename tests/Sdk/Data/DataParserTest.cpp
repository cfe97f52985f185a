#include <gtest/gtest.h>

#include <sstream>

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataFormats.h"
#include "Sdk/Data/DataParser.h"
#include "Sdk/File/FileSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestFiles.h"

using Sdk::CAny;
using Sdk::CDataParser;
using Sdk::CDataTree;

namespace {

struct CCapturedLog : ::Test::CLogCapture {
    CCapturedLog() : CLogCapture(kNotCurrent) {}
};

void WriteZip(const std::string& path, const ::Test::ZipEntries& entries) {
    ASSERT_TRUE(::Test::WriteZip(path, entries)) << path;
}

const char* const kOdsContent = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
  xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
  xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2">
 <office:body>
  <office:spreadsheet>
   <table:table table:name="Cards">
    <table:table-column table:number-columns-repeated="3"/>
    <table:table-row>
     <table:table-cell office:value-type="string"><text:p>Name</text:p></table:table-cell>
     <table:table-cell office:value-type="string"><text:p>Score</text:p></table:table-cell>
     <table:table-cell office:value-type="string"><text:p>On</text:p></table:table-cell>
     <table:table-cell table:number-columns-repeated="1020"/>
    </table:table-row>
    <table:table-row table:number-rows-repeated="2">
     <table:table-cell office:value-type="string"><text:p>Geo<text:s text:c="2"/>Force</text:p></table:table-cell>
     <table:table-cell office:value-type="float" office:value="1.25"><text:p>1.3</text:p></table:table-cell>
     <table:table-cell office:value-type="boolean" office:boolean-value="true"><text:p>TRUE</text:p></table:table-cell>
     <table:table-cell table:number-columns-repeated="1020"/>
    </table:table-row>
    <table:table-row table:number-rows-repeated="1048570"><table:table-cell table:number-columns-repeated="1024"/></table:table-row>
    <table:table-row>
     <table:table-cell table:number-columns-repeated="2"/>
     <table:table-cell office:value-type="string"><text:p>a</text:p><text:p>b</text:p></table:table-cell>
    </table:table-row>
   </table:table>
  </office:spreadsheet>
 </office:body>
</office:document-content>
)";

} // namespace

// ---------------------------------------------------------------- formats

TEST(DataParser, FormatByExtensionAndByContent) {
    EXPECT_EQ(CDataParser::GetFormatFromPath("a/b.XML"), CDataParser::FORMAT_XML);
    EXPECT_EQ(CDataParser::GetFormatFromPath("Level.vcproj"), CDataParser::FORMAT_XML);
    EXPECT_EQ(CDataParser::GetFormatFromPath("Product.pmf"), CDataParser::FORMAT_XML);
    EXPECT_EQ(CDataParser::GetFormatFromPath("noext"), CDataParser::FORMAT_XML);
    EXPECT_EQ(CDataParser::GetFormatFromPath("dir.v2/noext"), CDataParser::FORMAT_XML);
    EXPECT_EQ(CDataParser::GetFormatFromPath("GamesAnalytics.cfg"), CDataParser::FORMAT_CFG);
    EXPECT_EQ(CDataParser::GetFormatFromPath("Data/Graphics.Csv"), CDataParser::FORMAT_CSV);
    EXPECT_EQ(CDataParser::GetFormatFromPath("db.xls"), CDataParser::FORMAT_XLS);
    EXPECT_EQ(CDataParser::GetFormatFromPath("sheet.ods"), CDataParser::FORMAT_ODS);

    EXPECT_EQ(CDataParser::DetectFormat("  <Game/>"), CDataParser::FORMAT_XML);
    EXPECT_EQ(CDataParser::DetectFormat("<?xml version=\"1.0\"?>\n<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"/>"),
              CDataParser::FORMAT_XLS);
    EXPECT_EQ(CDataParser::DetectFormat(std::string("PK\x03\x04rest", 8)), CDataParser::FORMAT_ODS);
    EXPECT_EQ(CDataParser::DetectFormat("Name,Score\nx,1\n"), CDataParser::FORMAT_CSV);
    EXPECT_EQ(CDataParser::DetectFormat("Resolution (1024,768)\n"), CDataParser::FORMAT_CFG);
}

// ---------------------------------------------------------------- reading each format

TEST(DataParser, XmlRootElementBecomesTheRoot) {
    ::Test::CTempDir dir;
    const std::string path = dir.Write("Game.xml", R"(<?xml version="1.0"?>
<!-- start-up configuration -->
<Game Version="3">
    <Euro>€</Euro>
    <Platform>Win32</Platform>
    <Renderer>
        <Fog Mode="linear">
            <Depth>  0.5  </Depth>
        </Fog>
    </Renderer>
    <Empty/>
    <Text>a &amp; b &#060;c&#062; &#224;</Text>
</Game>
)");
    auto tree = CDataParser::Load(nullptr, path);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetName(), "Game");
    // Attributes come first, as children holding their text.
    EXPECT_EQ(tree->GetChild(0)->GetName(), "Version");
    EXPECT_EQ(tree->GetChildInt("version", 0), 3);
    EXPECT_EQ(tree->GetChildString("platform", ""), "Win32");
    EXPECT_EQ(tree->GetChildString("Renderer/Fog/Mode", ""), "linear");
    EXPECT_FLOAT_EQ(tree->GetChildFloat("Renderer/Fog/Depth", 0.0f), 0.5f);
    EXPECT_EQ(tree->GetChildString("Renderer/Fog/Depth", ""), "0.5"); // surrounding blanks dropped
    EXPECT_TRUE(tree->FindChild("Empty")->GetValue().IsString());
    EXPECT_EQ(tree->GetChildString("Empty", "x"), "");
    EXPECT_EQ(tree->GetChildString("Text", ""), "a & b <c> \xE0"); // references below 256 are bytes
    EXPECT_EQ(tree->GetChildString("Euro", ""), "\xE2\x82\xAC");     // UTF-8 passes through
}

TEST(DataParser, CfgLines) {
    ::Test::CTempDir dir;
    const std::string path = dir.Write("Game.cfg",
                                       "# analytics\r\n"
                                       "Server\thttp://example.invalid/x y\r\n"
                                       "Port 8080\r\n"
                                       "\r\n"
                                       "  Video/Width   1024\n"
                                       "Video/Height 768\n"
                                       "Flag\n"
                                       "Port 9090\n");
    auto tree = CDataParser::Load(nullptr, path);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetChildString("Server", ""), "http://example.invalid/x y");
    EXPECT_EQ(tree->GetChildInt("Port", 0), 8080);
    EXPECT_EQ(tree->FindChild("Port", 1)->GetValueInt32(), 9090); // repeated keys are namesakes
    EXPECT_EQ(tree->GetChildInt("Video/Width", 0), 1024);
    EXPECT_EQ(tree->GetChildInt("Video/Height", 0), 768);
    EXPECT_EQ(tree->CountChildren("Video"), 1u);
    EXPECT_TRUE(tree->HasChild("Flag"));
    EXPECT_EQ(tree->GetChildString("Flag", "x"), "");
}

TEST(DataParser, CsvRowsAreNamedByTheHeader) {
    ::Test::CTempDir dir;
    const std::string path = dir.Write("Graphics.csv",
                                       "\xEF\xBB\xBF" "Name, Score ,Notes\r\n"
                                       "GeForce 8800,90,\"fast, \"\"old\"\"\nline two\"\r\n"
                                       ",,\r\n"
                                       "Radeon,80\r\n"
                                       "Intel,10,slow,extra\r\n");
    auto tree = CDataParser::Load(nullptr, path);
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->GetChildCount(), 3u); // the empty line is skipped
    const CDataTree* first = tree->GetChild(0);
    EXPECT_EQ(first->GetName(), "Row");
    EXPECT_EQ(first->GetChildString("Name", ""), "GeForce 8800");
    EXPECT_EQ(first->GetChildInt("score", 0), 90);
    EXPECT_EQ(first->GetChildString("Notes", ""), "fast, \"old\"\nline two");
    const CDataTree* second = tree->GetChild(1);
    ASSERT_TRUE(second->HasChild("Notes")); // short rows still have every column
    EXPECT_EQ(second->GetChildString("Notes", "x"), "");
    EXPECT_EQ(tree->GetChild(2)->GetChildString("Column4", ""), "extra");

    // Semicolons separate when the header uses them.
    auto semi = CDataParser::ParseTextAs("A;B\n1,5;2\n", CDataParser::FORMAT_CSV);
    ASSERT_NE(semi, nullptr);
    EXPECT_EQ(semi->GetChildString("Row/A", ""), "1,5");
    EXPECT_EQ(semi->GetChildString("Row/B", ""), "2");
}

TEST(DataParser, CsvRowsAreThePlainRecords) {
    std::vector<std::vector<std::string>> rows;
    ASSERT_TRUE(CDataParser::ParseCsvRows("Name;Score\n\n\"a;\"\"b\"\"\";5\n", rows));
    const std::vector<std::vector<std::string>> expected = {{"Name", "Score"}, {""}, {"a;\"b\"", "5"}};
    EXPECT_EQ(rows, expected);

    CCapturedLog captured;
    EXPECT_FALSE(CDataParser::ParseCsvRows("A,B\n\"open,1\n", rows, "table.csv", captured.Log()));
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(captured.Has("Could not parse data file table.csv : unterminated quoted field"));
}

TEST(DataParser, SpreadsheetXmlWorkbook) {
    ::Test::CTempDir dir;
    const std::string path = dir.Write("Table.xls", R"(<?xml version="1.0"?>
<?mso-application progid="Excel.Sheet"?>
<Workbook xmlns="urn:schemas-microsoft-com:office:spreadsheet"
 xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet"
 xmlns:html="http://www.w3.org/TR/REC-html40">
 <Worksheet ss:Name="Races">
  <Table ss:ExpandedColumnCount="3">
   <Row><Cell><Data ss:Type="String">ID</Data></Cell><Cell><Data ss:Type="String">Key</Data></Cell><Cell><Data ss:Type="String">Price</Data></Cell></Row>
   <Row><Cell><Data ss:Type="Number">1</Data></Cell><Cell><Data ss:Type="String">Human</Data></Cell><Cell><Data ss:Type="Number">50000</Data></Cell></Row>
   <Row><Cell><Data ss:Type="Number">2</Data></Cell><Cell ss:Index="3"><Data ss:Type="Number">60000</Data></Cell></Row>
   <Row><Cell ss:MergeAcross="1"><ss:Data ss:Type="String"><html:B>Orc</html:B><html:I>Team</html:I></ss:Data></Cell><Cell><Data ss:Type="Number">7</Data></Cell></Row>
  </Table>
 </Worksheet>
 <Worksheet ss:Name="Empty"/>
</Workbook>
)");
    auto tree = CDataParser::Load(nullptr, path);
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->GetChildCount(), 2u);
    const CDataTree* races = tree->FindChild("races");
    ASSERT_NE(races, nullptr);
    ASSERT_EQ(races->GetChildCount(), 3u);
    EXPECT_EQ(races->GetChild(0)->GetChildString("Key", ""), "Human");
    EXPECT_EQ(races->GetChild(1)->GetChildString("Key", "x"), ""); // skipped by the cell index
    EXPECT_EQ(races->GetChild(1)->GetChildInt("Price", 0), 60000);
    EXPECT_EQ(races->GetChild(2)->GetChildString("ID", ""), "OrcTeam");
    EXPECT_EQ(races->GetChild(2)->GetChildInt("Price", 0), 7); // after the merged cells
    EXPECT_EQ(tree->FindChild("Empty")->GetChildCount(), 0u);
}

TEST(DataParser, OpenDocumentSpreadsheet) {
    ::Test::CTempDir dir;
    const std::string path = dir.File("Cards.ods");
    WriteZip(path, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", kOdsContent}});
    auto tree = CDataParser::Load(nullptr, path);
    ASSERT_NE(tree, nullptr);
    const CDataTree* cards = tree->FindChild("Cards");
    ASSERT_NE(cards, nullptr);
    // Two repeated rows; the million empty repeated rows are skipped; the last row keeps its position.
    ASSERT_EQ(cards->GetChildCount(), 3u);
    EXPECT_EQ(cards->GetChild(0)->GetChildString("Name", ""), "Geo  Force");
    EXPECT_EQ(cards->GetChild(1)->GetChildString("Score", ""), "1.25"); // the cell's value, not its display
    EXPECT_TRUE(cards->GetChild(1)->GetChildBool("On"));
    EXPECT_EQ(cards->GetChild(2)->GetChildString("On", ""), "a\nb");
    EXPECT_EQ(cards->GetChild(2)->GetChildString("Name", "x"), "");
}

TEST(DataParser, LoadThroughAFileSystem) {
    ::Test::CTempDir dir;
    dir.Write("data/Camera/Camera.xml", "<Camera><Fov>60</Fov></Camera>");
    Sdk::CFileSystem fs;
    fs.SetBasePath(dir.Str());
    auto tree = Sdk::LoadDataFile(&fs, "Camera/Camera.xml");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetChildInt("Fov", 0), 60);
    EXPECT_EQ(CDataParser::LoadFile(&fs, "Camera/Missing.xml"), nullptr);
}

TEST(DataParser, ParseFromMemoryAndOpenFiles) {
    auto tree = CDataParser::ParseText("<Context><Step>3</Step></Context>");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetChildInt("Step", 0), 3);

    const std::string text = "<A><B>1</B></A>trailing";
    auto partial = CDataParser::ParseText(text.data(), 15); // only "<A><B>1</B></A>" counts
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->GetChildString("B", ""), "1");

    auto cfg = CDataParser::ParseText("Width 800\nHeight 600\n");
    ASSERT_NE(cfg, nullptr);
    EXPECT_EQ(cfg->GetChildInt("Height", 0), 600);

    ::Test::CTempDir dir;
    const std::string path = dir.Write("open.xml", "<Root><Value>7</Value></Root>");
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    auto fromFile = CDataParser::LoadFrom(file, path);
    std::fclose(file);
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->GetChildInt("Value", 0), 7);

    EXPECT_EQ(Sdk::ParseDataTreeText("<archive><Home><uiScore>2</uiScore></Home></archive>")
                  ->GetChildInt("Home/uiScore", 0),
              2);
    EXPECT_EQ(CDataTree::ParseText("not xml"), nullptr);
}

TEST(DataParser, StreamsAreReadFromWhereTheyStand) {
    std::istringstream in("HEADER\n<Root><Value>9</Value><Name>nine</Name></Root>");
    std::string header;
    std::getline(in, header);
    auto tree = CDataParser::LoadFrom(in, "packet");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetChildInt("Value", 0), 9);
    EXPECT_EQ(tree->GetChildString("Name", ""), "nine");

    // A stream holding no data file, and one already spent, give null with the name logged.
    for (const char* text : {"<Root><Value>9</Root>", ""}) {
        CCapturedLog log;
        std::istringstream bad(text);
        EXPECT_EQ(CDataParser::LoadFrom(bad, "broken packet", log.Log()), nullptr) << text;
        EXPECT_TRUE(log.Has("broken packet")) << log.All();
    }
}

// ---------------------------------------------------------------- malformed input

TEST(DataParser, MalformedFilesGiveNullAndALogLineNamingTheFile) {
    ::Test::CTempDir dir;
    const std::string goodOds = dir.File("good.ods");
    WriteZip(goodOds, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", kOdsContent}});
    const std::string odsBytes = ::Test::CTempDir::Read(goodOds);

    struct Case {
        const char* file;
        std::string content;
        const char* reason; // a part of the log line
    };
    const Case cases[] = {
        {"unclosed.xml", "<Game><Renderer></Game>", "end tag"},
        {"truncated.xml", "<Game><Renderer>", "Error reading"},
        {"empty.xml", "", "empty"},
        {"two-roots.xml", "<A/><B/>", "more than one root"},
        {"trailing.xml", "<A/>junk", "after the root"},
        {"binary.xml", std::string("<A>\0</A>", 8), "zero byte"},
        {"deep.xml", [] { std::string s; for (int i = 0; i < 100000; ++i) s += "<a>"; return s; }(), "deeper"},
        {"quote.csv", "Name,Score\n\"GeForce,90\n", "unterminated quoted field starting on line 2"},
        {"after-quote.csv", "Name,Score\n\"GeForce\"x,90\n", "after a closing quote on line 2"},
        {"broken.xls", "<Workbook><Worksheet ss:Name=\"A\"><Table>", "Error reading"},
        {"not-a-workbook.xls", "<Table><Row/></Table>", "not a SpreadsheetML workbook"},
        {"bad-index.xls", "<Workbook><Worksheet><Table><Row><Cell ss:Index=\"0\"/></Row></Table></Worksheet></Workbook>",
         "bad cell index"},
        {"truncated.ods", odsBytes.substr(0, odsBytes.size() / 2), "zip"},
        {"not-a-zip.ods", "just text", "zip"},
        {"binary.cfg", std::string("Key\0Value", 9), "zero byte"},
    };
    for (const Case& c : cases) {
        CCapturedLog log;
        const std::string path = dir.Write(c.file, c.content);
        EXPECT_EQ(CDataParser::Load(nullptr, path, 0, log.Log()), nullptr) << c.file;
        EXPECT_TRUE(log.Has(path)) << c.file;
        EXPECT_TRUE(log.Has(c.reason)) << c.file << ": " << (log.Lines().empty() ? "" : log.Lines().back());
    }
}

TEST(DataParser, OdsWithoutContentOrSpreadsheetIsRejected) {
    ::Test::CTempDir dir;
    const std::string noContent = dir.File("no-content.ods");
    WriteZip(noContent, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}});
    const std::string noSheet = dir.File("no-sheet.ods");
    WriteZip(noSheet, {{"content.xml", "<office:document-content><office:body/></office:document-content>"}});
    const std::string tooWide = dir.File("too-wide.ods");
    WriteZip(tooWide, {{"content.xml",
                        "<office:document-content><office:body><office:spreadsheet><table:table>"
                        "<table:table-row><table:table-cell table:number-columns-repeated=\"20000\">"
                        "<text:p>x</text:p></table:table-cell></table:table-row>"
                        "</table:table></office:spreadsheet></office:body></office:document-content>"}});
    for (const auto& [path, reason] : {std::pair{noContent, "no content.xml"}, std::pair{noSheet, "no spreadsheet"},
                                       std::pair{tooWide, "columns"}}) {
        CCapturedLog log;
        EXPECT_EQ(CDataParser::Load(nullptr, path, 0, log.Log()), nullptr) << path;
        EXPECT_TRUE(log.Has(reason)) << path;
    }
}

TEST(DataParser, MissingFileGivesNullWithALogLine) {
    CCapturedLog log;
    EXPECT_EQ(CDataParser::Load(nullptr, "/nonexistent/dir/file.xml", 0, log.Log()), nullptr);
    EXPECT_TRUE(log.Has("/nonexistent/dir/file.xml"));
}

// ---------------------------------------------------------------- writing

namespace {

CDataTree MakeSaveTree() {
    CDataTree tree;
    tree.CreateChild("A", CAny(1));
    CDataTree* b = tree.CreateChild("B");
    b->CreateChild("C", CAny("x<y & \"q\" \\ \xE9"));
    tree.CreateChild("E");
    return tree;
}

} // namespace

TEST(DataParser, XmlWriterLayout) {
    const CDataTree tree = MakeSaveTree();
    std::string text = "stale";
    ASSERT_TRUE(Sdk::WriteDataTreeText(&tree, "", "Root", &text));
    EXPECT_EQ(text,
              "<Root>\n"
              "    <A>1\n"
              "    </A>\n"
              "    <B>\n"
              "        <C>x&#060;y &#038; &#034;q&#034; &#092; &#233;\n"
              "        </C>\n"
              "    </B>\n"
              "    <E/>\n"
              "</Root>\n");

    ASSERT_TRUE(Sdk::WriteDataTreeText(&tree, "PREFIX:", "archive", &text, 0, true));
    EXPECT_EQ(text, "PREFIX:<archive><A>1</A><B><C>x&#060;y &#038; &#034;q&#034; &#092; &#233;</C></B><E/></archive>");

    CDataTree empty;
    ASSERT_TRUE(CDataTree::WriteXml(&empty, "Context", text));
    EXPECT_EQ(text, "<Context/>\n");

    EXPECT_FALSE(Sdk::WriteDataTreeText(nullptr, "", "Root", &text));
    EXPECT_FALSE(Sdk::WriteDataTreeText(&tree, "", "Root", nullptr));
    EXPECT_FALSE(Sdk::WriteDataTreeText(&tree, "", "Root", &text, 9));
}

TEST(DataParser, EscapeXmlText) {
    std::string plain = "plain text";
    EXPECT_FALSE(Sdk::EscapeXmlText(plain));
    EXPECT_EQ(plain, "plain text");

    std::string all = "\"&'<>\\";
    for (int c = 0xE0; c <= 0xEF; ++c) all += static_cast<char>(c);
    all += "\xDF\xF0";
    EXPECT_TRUE(Sdk::EscapeXmlText(all));
    std::string expected = "&#034;&#038;&#039;&#060;&#062;&#092;";
    for (int c = 224; c <= 239; ++c) expected += "&#" + std::to_string(c) + ";";
    expected += "\xDF\xF0"; // bytes outside the table stay
    EXPECT_EQ(all, expected);
}

TEST(DataParser, MarkupEscapingModes) {
    const std::string text = "a&<>\"'\t\r\n\x01\x1F\xE9";
    const struct {
        Sdk::DataFormats::EMarkupEscape mode;
        std::string expected;
    } cases[] = {
        {Sdk::DataFormats::MARKUP_PLAIN, "a&amp;&lt;&gt;&quot;&apos;\t\r\n\x01\x1F\xE9"},
        {Sdk::DataFormats::MARKUP_PORTABLE, "a&amp;&lt;&gt;&quot;&#39;\t&#13;&#10;\xE9"},
    };
    for (const auto& c : cases) {
        std::string out = "prefix:";
        Sdk::DataFormats::AppendEscapedMarkup(out, text, c.mode);
        EXPECT_EQ(out, "prefix:" + c.expected) << c.mode;
    }
}

TEST(DataParser, SaveAndReadBackEveryFormat) {
    ::Test::CTempDir dir;
    Sdk::CFileSystem fs;
    fs.SetBasePath(dir.Str());
    std::filesystem::create_directories(dir.Path() / "data");

    // XML through the file system, read back to the same tree.
    const CDataTree tree = MakeSaveTree();
    ASSERT_TRUE(Sdk::SaveDataFile(&tree, "Hints.xml", &fs, "Hints.xml"));
    EXPECT_EQ(::Test::CTempDir::Read(dir.File("data/Hints.xml")).substr(0, 16), "<Hints.xml>\n    ");
    auto xml = Sdk::LoadDataTree(&fs, "Hints.xml");
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->GetName(), "Hints.xml");
    EXPECT_EQ(xml->GetChildInt("A", 0), 1);
    EXPECT_EQ(xml->GetChildString("B/C", ""), "x<y & \"q\" \\ \xE9");
    EXPECT_EQ(xml->GetChildString("E", "x"), "");

    // cfg: leaf paths and values.
    CDataTree cfg;
    cfg.CreateChild("Port", CAny(8080));
    cfg.GetOrCreateChild("Video", "Width")->GetValue().SetInt32(1024);
    cfg.CreateChild("Flag");
    ASSERT_TRUE(CDataParser::Save(&cfg, "", nullptr, dir.File("Game.cfg")));
    EXPECT_EQ(::Test::CTempDir::Read(dir.File("Game.cfg")), "Port 8080\nVideo/Width 1024\nFlag\n");

    // Sheets: csv takes rows, xls and ods take sheets of rows.
    CDataTree book;
    CDataTree* sheet = book.CreateChild("Races");
    for (int i = 0; i < 3; ++i) {
        CDataTree* row = sheet->CreateChild("Row");
        row->CreateChild("ID", CAny(i + 1));
        row->CreateChild("Name", CAny(i == 1 ? std::string(" two,  \"quoted\"\nlines\t") : "race" + std::to_string(i)));
        if (i != 2) row->CreateChild("On", CAny(i == 0));
    }
    book.CreateChild("Other")->CreateChild("Row")->CreateChild("X", CAny("y"));

    auto checkSheet = [](const CDataTree* s, const char* label) {
        ASSERT_NE(s, nullptr) << label;
        ASSERT_EQ(s->GetChildCount(), 3u) << label;
        EXPECT_EQ(s->GetChild(0)->GetChildString("Name", ""), "race0") << label;
        EXPECT_EQ(s->GetChild(1)->GetChildString("Name", ""), " two,  \"quoted\"\nlines\t") << label;
        EXPECT_EQ(s->GetChild(2)->GetChildInt("ID", 0), 3) << label;
        EXPECT_TRUE(s->GetChild(0)->GetChildBool("On")) << label;
        EXPECT_EQ(s->GetChild(2)->GetChildString("On", "x"), "") << label; // a missing cell reads empty
    };

    ASSERT_TRUE(CDataParser::Save(&book, "", nullptr, dir.File("races.csv"), 0));
    auto csv = CDataParser::Load(nullptr, dir.File("races.csv"));
    ASSERT_NE(csv, nullptr);
    checkSheet(csv.get(), "csv");

    for (const char* name : {"book.xls", "book.ods"}) {
        ASSERT_TRUE(CDataParser::Save(&book, "", nullptr, dir.File(name))) << name;
        auto back = CDataParser::Load(nullptr, dir.File(name));
        ASSERT_NE(back, nullptr) << name;
        ASSERT_EQ(back->GetChildCount(), 2u) << name;
        checkSheet(back->FindChild("Races"), name);
        EXPECT_EQ(back->GetChildString("Other/Row/X", ""), "y") << name;
    }

    // A file that cannot be written.
    CCapturedLog log;
    EXPECT_FALSE(CDataParser::Save(&tree, "Root", nullptr, dir.File("missing-folder/x.xml"), -1, 0, log.Log()));
    EXPECT_TRUE(log.Has("missing-folder/x.xml"));
    EXPECT_FALSE(CDataParser::Save(&book, "", nullptr, dir.File("missing-folder/x.ods"), -1, 0, log.Log()));
    EXPECT_FALSE(CDataParser::Save(nullptr, "Root", nullptr, dir.File("null.xml")));
}

// ---------------------------------------------------------------- configuration-text mode

namespace {

struct CRecordingHandler : CDataParser::IHandler {
    std::vector<std::string> calls;
    void Begin(const std::string& key, void* context) override {
        calls.push_back("Begin " + key + (context ? " ctx" : ""));
    }
    void SetValue(const std::string& value) override { calls.push_back("Value " + value); }
    void End() override { calls.push_back("End"); }
};

} // namespace

TEST(DataParser, ConfigurationTextHandlers) {
    CRecordingHandler width, other;
    CDataParser parser;
    parser.RegisterHandler("Width", &width);
    parser.SetDefaultHandler(&other);
    int context = 0;
    const std::string text = "Width 800\r\nName\tKrunball  Evergild\nwidth 1\n\nLonely\n";
    ASSERT_TRUE(parser.ParseConfigText(text.c_str(), text.size(), &context));
    EXPECT_EQ(width.calls, (std::vector<std::string>{"Begin Width ctx", "Value 800", "End"}));
    EXPECT_EQ(other.calls, (std::vector<std::string>{"Begin Name ctx", "Value Krunball  Evergild", "End",
                                                     "Begin width ctx", "Value 1", "End", "Begin Lonely ctx",
                                                     "Value ", "End"}));

    // Without a default handler, unregistered keys are skipped.
    CDataParser strict;
    CRecordingHandler only;
    strict.RegisterHandler("Width", &only);
    ASSERT_TRUE(strict.ParseConfigText("Height 3\nWidth 4"));
    EXPECT_EQ(only.calls, (std::vector<std::string>{"Begin Width", "Value 4", "End"}));
    EXPECT_FALSE(strict.ParseConfigText(nullptr, 5));
}
