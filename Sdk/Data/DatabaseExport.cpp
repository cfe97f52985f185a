// Database dumps: HTML pages (one per table, with the style sheet "db.css")
// and SpreadsheetML workbooks ("db.xls" for the whole database, "<table>.xls"
// for one table).
//
// Return rules:
// - a format other than EXPORT_HTML or EXPORT_EXCEL: false;
// - ExportTable: false when the folder cannot be created, the table cannot be
//   read (no connection, no such table, a damaged file) or its file cannot be
//   written;
// - ExportDatabase, HTML: true (pages that fail are logged and skipped);
// - ExportDatabase, Excel: false only when the folder or "db.xls" cannot be
//   created; a table that cannot be read is logged and left out.
// Without a connection the whole-database forms find no table.

#include <sqlite3.h>

#include <filesystem>
#include <sstream>
#include <system_error>

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataFormats.h"
#include "Sdk/Data/Database.h"
#include "Sdk/File/FileUtil.h"

namespace Sdk {

namespace {

const char kStyleSheetName[] = "db.css";
const char kWorkbookName[] = "db.xls";

const char kStyleSheet[] =
    "body { font-family: Verdana, Arial, sans-serif; font-size: 10pt; }\n"
    "table { border-collapse: collapse; }\n"
    "th, td { border: 1px solid #A0A0A0; padding: 2px 6px; }\n"
    ".row_title { background-color: #404060; color: #FFFFFF; font-weight: bold; }\n"
    ".row_light { background-color: #FFFFFF; }\n"
    ".row_dark { background-color: #E0E0F0; }\n"
    ".Null { color: #A0A0A0; font-style: italic; }\n";

const char kWorkbookHead[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<?mso-application progid=\"Excel.Sheet\"?>\n"
    "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
    " xmlns:o=\"urn:schemas-microsoft-com:office:office\"\n"
    " xmlns:x=\"urn:schemas-microsoft-com:office:excel\"\n"
    " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
    " xmlns:html=\"http://www.w3.org/TR/REC-html40\">\n"
    " <Styles>\n"
    "  <Style ss:ID=\"row_title\"><Font ss:Bold=\"1\"/></Style>\n"
    " </Styles>\n";
const char kWorkbookTail[] = "</Workbook>\n";

// One cell of a result row.
struct SCell {
    int iType = SQLITE_NULL;
    std::string strText;
};

// Text for the pages and workbooks: one form that HTML and XML both read.
std::string EscapeMarkup(const std::string& text) {
    std::string out;
    DataFormats::AppendEscapedMarkup(out, text, DataFormats::MARKUP_PORTABLE);
    return out;
}

// A table name as a file name: path separators cannot lead out of the folder.
std::string FileNameOf(const std::string& table) {
    std::string name = table;
    for (char& c : name)
        if (c == '/' || c == '\\' || c == '\0') c = '_';
    return name;
}

std::string Join(const std::string& folder, const std::string& name) {
    return (std::filesystem::path(folder) / name).string();
}

// Reads a table row by row: column names first, then each row's cells.
class CTableReader {
public:
    CTableReader(const CDatabase& database, const std::string& table) : m_database(database), m_strTable(table) {
        sqlite3* handle = database.GetHandle();
        if (!handle) {
            database.ReportError("Could not read table (" + table + ") : database not open");
            return;
        }
        const std::string query = "SELECT * FROM " + CDatabase::QuoteIdentifier(table);
        if (sqlite3_prepare_v2(handle, query.c_str(), -1, &m_pStatement, nullptr) != SQLITE_OK || !m_pStatement) {
            database.ReportError("Could not read table (" + table + ")");
            sqlite3_finalize(m_pStatement);
            m_pStatement = nullptr;
            return;
        }
        const int count = sqlite3_column_count(m_pStatement);
        for (int i = 0; i < count; ++i) {
            const char* name = sqlite3_column_name(m_pStatement, i);
            m_columns.push_back(name ? name : "");
        }
    }
    ~CTableReader() { sqlite3_finalize(m_pStatement); }
    CTableReader(const CTableReader&) = delete;
    CTableReader& operator=(const CTableReader&) = delete;

    bool IsOpen() const { return m_pStatement != nullptr; }
    const std::vector<std::string>& GetColumns() const { return m_columns; }
    bool HasFailed() const { return m_bFailed; }

    // The next row into cells; false at the end or on a failure (HasFailed).
    bool Next(std::vector<SCell>& cells) {
        if (!m_pStatement || m_bDone) return false;
        const int rc = sqlite3_step(m_pStatement);
        if (rc != SQLITE_ROW) {
            m_bDone = true;
            if (rc != SQLITE_DONE) {
                m_bFailed = true;
                m_database.ReportError("Could not read table (" + m_strTable + ")");
            }
            return false;
        }
        cells.resize(m_columns.size());
        for (size_t i = 0; i < m_columns.size(); ++i) {
            const int column = static_cast<int>(i);
            SCell& cell = cells[i];
            cell.iType = sqlite3_column_type(m_pStatement, column);
            if (cell.iType == SQLITE_BLOB) {
                cell.strText = "(BLOB, " + std::to_string(sqlite3_column_bytes(m_pStatement, column)) + " bytes)";
            } else if (cell.iType == SQLITE_NULL) {
                cell.strText.clear();
            } else {
                const unsigned char* text = sqlite3_column_text(m_pStatement, column);
                cell.strText.assign(text ? reinterpret_cast<const char*>(text) : "",
                                    static_cast<size_t>(sqlite3_column_bytes(m_pStatement, column)));
            }
        }
        return true;
    }

private:
    const CDatabase& m_database;
    std::string m_strTable;
    sqlite3_stmt* m_pStatement = nullptr;
    std::vector<std::string> m_columns;
    bool m_bDone = false;
    bool m_bFailed = false;
};

bool MakeFolder(const CDatabase& database, const std::string& folder) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return true;
    std::filesystem::create_directories(folder, ec);
    if (std::filesystem::is_directory(folder, ec)) return true;
    database.ReportError("Could not create folder (" + folder + ")");
    return false;
}

bool WriteFile(const CDatabase& database, const std::string& path, const std::string& content) {
    if (!WriteWholeFile(path, content)) {
        database.ReportError("Could not write file (" + path + ")");
        return false;
    }
    return true;
}

// "db.css" is written when missing or empty; a sheet of one's own stays.
void WriteStyleSheet(const CDatabase& database, const std::string& folder) {
    const std::string path = Join(folder, kStyleSheetName);
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) > 0 && !ec) return;
    WriteFile(database, path, kStyleSheet);
}

// The HTML page of a table: false when the table cannot be read.
bool BuildPage(const CDatabase& database, const std::string& table, std::string& page) {
    CTableReader reader(database, table);
    if (!reader.IsOpen()) return false;
    const std::string title = EscapeMarkup(table);
    std::ostringstream out;
    out << "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" << title << "</title>\n"
        << "<link rel=\"stylesheet\" type=\"text/css\" href=\"" << kStyleSheetName << "\">\n"
        << "</head>\n<body>\n<table>\n<tr class=\"row_title\">";
    for (const std::string& column : reader.GetColumns()) out << "<th>" << EscapeMarkup(column) << "</th>";
    out << "</tr>\n";
    std::vector<SCell> cells;
    for (size_t row = 0; reader.Next(cells); ++row) {
        out << "<tr class=\"" << (row % 2 == 0 ? "row_light" : "row_dark") << "\">";
        for (const SCell& cell : cells) {
            if (cell.iType == SQLITE_NULL) out << "<td class=\"Null\">Null</td>";
            else out << "<td>" << EscapeMarkup(cell.strText) << "</td>";
        }
        out << "</tr>\n";
    }
    if (reader.HasFailed()) return false;
    out << "</table>\n</body>\n</html>\n";
    page = out.str();
    return true;
}

bool ExportPage(const CDatabase& database, const std::string& folder, const std::string& table) {
    std::string page;
    if (!BuildPage(database, table, page)) return false;
    return WriteFile(database, Join(folder, FileNameOf(table) + ".html"), page);
}

// One worksheet of a workbook: false when the table cannot be read.
bool BuildWorksheet(const CDatabase& database, const std::string& table, std::string& sheet) {
    CTableReader reader(database, table);
    if (!reader.IsOpen()) return false;
    std::ostringstream out;
    out << " <Worksheet ss:Name=\"" << EscapeMarkup(table) << "\">\n  <Table>\n   <Row ss:StyleID=\"row_title\">\n";
    for (const std::string& column : reader.GetColumns())
        out << "    <Cell><Data ss:Type=\"String\">" << EscapeMarkup(column) << "</Data></Cell>\n";
    out << "   </Row>\n";
    std::vector<SCell> cells;
    while (reader.Next(cells)) {
        out << "   <Row>\n";
        for (const SCell& cell : cells) {
            if (cell.iType == SQLITE_NULL) {
                out << "    <Cell/>\n";
                continue;
            }
            const bool number = cell.iType == SQLITE_INTEGER || cell.iType == SQLITE_FLOAT;
            out << "    <Cell><Data ss:Type=\"" << (number ? "Number" : "String") << "\">"
                << EscapeMarkup(cell.strText) << "</Data></Cell>\n";
        }
        out << "   </Row>\n";
    }
    if (reader.HasFailed()) return false;
    out << "  </Table>\n </Worksheet>\n";
    sheet = out.str();
    return true;
}

// Tables and views of the main schema, in name order.
std::vector<std::string> ListTables(const CDatabase& database) {
    std::vector<std::string> names;
    sqlite3* handle = database.GetHandle();
    if (!handle) return names;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(handle, "SELECT name FROM sqlite_master WHERE type IN ('table','view') ORDER BY name", -1,
                           &stmt, nullptr) != SQLITE_OK) {
        database.ReportError("Could not list tables");
        sqlite3_finalize(stmt);
        return names;
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(stmt, 0);
        names.emplace_back(name ? reinterpret_cast<const char*>(name) : "");
    }
    if (rc != SQLITE_DONE) database.ReportError("Could not list tables");
    sqlite3_finalize(stmt);
    return names;
}

} // namespace

bool CDatabase::ExportTable(int format, const std::string& folder, const std::string& table) const {
    if (format != EXPORT_HTML && format != EXPORT_EXCEL) return false;
    if (!MakeFolder(*this, folder)) return false;
    if (format == EXPORT_HTML) {
        WriteStyleSheet(*this, folder);
        return ExportPage(*this, folder, table);
    }
    std::string sheet;
    if (!BuildWorksheet(*this, table, sheet)) return false;
    return WriteFile(*this, Join(folder, FileNameOf(table) + ".xls"), kWorkbookHead + sheet + kWorkbookTail);
}

bool CDatabase::ExportDatabase(int format, const std::string& folder) const {
    if (format != EXPORT_HTML && format != EXPORT_EXCEL) return false;
    const bool folderMade = MakeFolder(*this, folder);
    if (format == EXPORT_HTML) {
        if (!folderMade) return true;
        WriteStyleSheet(*this, folder);
        for (const std::string& table : ListTables(*this)) ExportPage(*this, folder, table);
        return true;
    }
    if (!folderMade) return false;
    std::string workbook = kWorkbookHead;
    for (const std::string& table : ListTables(*this)) {
        std::string sheet;
        if (BuildWorksheet(*this, table, sheet)) workbook += sheet;
    }
    workbook += kWorkbookTail;
    return WriteFile(*this, Join(folder, kWorkbookName), workbook);
}

} // namespace Sdk
