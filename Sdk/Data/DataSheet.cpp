// Spreadsheet data files: csv, Excel's XML workbook (SpreadsheetML) and
// OpenDocument spreadsheets. All three become the same tree shape: rows named
// "Row" whose children are named by the header row.

#include <cstdlib>
#include <cstring>

#include <tinyxml.h>
#include <zip.h>

#include "Sdk/Common/StrFormat.h"
#include "Sdk/Data/DataFormats.h"
#include "Sdk/File/Big/ZipFile.h"
#include "Sdk/Utility/String.h"

namespace Sdk::DataFormats {

namespace {

constexpr size_t kMaxColumns = 16384;
constexpr size_t kMaxRows = 1048576;
constexpr zip_uint64_t kMaxContentSize = 256u * 1024u * 1024u;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsEmptyRow(const std::vector<std::string>& row) {
    for (const std::string& cell : row)
        if (!cell.empty()) return false;
    return true;
}

bool IsNumberTag(int32_t tag) { return tag >= CAny::TAG_INT8 && tag <= CAny::TAG_DOUBLE; }

} // namespace

// ---------------------------------------------------------------- tables and trees

void AddTableRows(CDataTree& parent, const CTable& table) {
    size_t r = 0;
    while (r < table.size() && IsEmptyRow(table[r])) ++r;
    if (r == table.size()) return;
    std::vector<std::string> header;
    for (size_t c = 0; c < table[r].size(); ++c) {
        std::string name = StrTrimCopy(table[r][c], " \t");
        header.push_back(name.empty() ? StrFormat("Column%zu", c + 1) : std::move(name));
    }
    for (++r; r < table.size(); ++r) {
        const std::vector<std::string>& cells = table[r];
        if (IsEmptyRow(cells)) continue;
        CDataTree* row = parent.CreateChild("Row");
        const size_t count = std::max(header.size(), cells.size());
        for (size_t c = 0; c < count; ++c) {
            const std::string& cell = c < cells.size() ? cells[c] : std::string();
            if (c < header.size()) row->CreateChild(header[c], CAny(cell));
            else if (!cell.empty()) row->CreateChild(StrFormat("Column%zu", c + 1), CAny(cell));
        }
    }
}

void BuildSheetTable(const CDataTree& sheet, std::vector<std::string>& header,
                     std::vector<std::vector<CSheetCell>>& rows) {
    header.clear();
    rows.clear();
    // A column is a name and its rank among namesakes within a row.
    std::vector<int> ranks;
    for (const std::unique_ptr<CDataTree>& row : sheet.GetChildren()) {
        std::vector<CSheetCell> cells(header.size());
        for (size_t i = 0; i < row->GetChildCount(); ++i) {
            const CDataTree* cell = row->GetChild(i);
            int rank = 0;
            for (size_t k = 0; k < i; ++k)
                if (row->GetChild(k)->HasName(cell->GetName())) ++rank;
            size_t column = 0;
            while (column < header.size() && !(ranks[column] == rank && DataNameEquals(header[column], cell->GetName())))
                ++column;
            if (column == header.size()) {
                header.push_back(cell->GetName());
                ranks.push_back(rank);
            }
            if (cells.size() <= column) cells.resize(column + 1);
            cells[column].text = cell->GetValueString();
            cells[column].value = &cell->GetValue();
        }
        rows.push_back(std::move(cells));
    }
    for (std::vector<CSheetCell>& cells : rows) cells.resize(header.size());
}

// ---------------------------------------------------------------- csv

namespace {

// The separator of a csv text: the most frequent of "," ";" and tab on its
// first line (outside quotes); "," when none appears.
char DetectSeparator(std::string_view text) {
    size_t counts[3] = {0, 0, 0};
    const char seps[3] = {',', ';', '\t'};
    bool quoted = false;
    for (char c : text) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '\n' || c == '\r') break;
        for (int k = 0; k < 3; ++k)
            if (c == seps[k]) ++counts[k];
    }
    int best = 0;
    for (int k = 1; k < 3; ++k)
        if (counts[k] > counts[best]) best = k;
    return seps[best];
}

void AppendCsvField(std::string& out, const std::string& field, char sep) {
    const bool quote = field.find_first_of(std::string{sep, '"', '\r', '\n'}) != std::string::npos ||
                       (!field.empty() && (IsBlank(field.front()) || IsBlank(field.back())));
    if (!quote) {
        out += field;
        return;
    }
    out += '"';
    for (char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

} // namespace

bool ReadCsvTable(std::string_view text, CTable& table, std::string& error) {
    table.clear();
    text = StrSkipUtf8Bom(text);
    const char sep = DetectSeparator(text);
    std::vector<std::string> record;
    std::string field;
    size_t i = 0;
    const size_t n = text.size();
    int line = 1;
    for (;;) {
        field.clear();
        if (i < n && text[i] == '"') {
            const int startLine = line;
            ++i;
            for (;;) {
                if (i >= n) {
                    error = StrFormat("unterminated quoted field starting on line %d", startLine);
                    return false;
                }
                const char c = text[i++];
                if (c == '"') {
                    if (i < n && text[i] == '"') {
                        field += '"';
                        ++i;
                        continue;
                    }
                    break;
                }
                if (c == '\n') ++line;
                field += c;
            }
            if (i < n && text[i] != sep && text[i] != '\r' && text[i] != '\n') {
                error = StrFormat("unexpected character after a closing quote on line %d", line);
                return false;
            }
        } else {
            while (i < n && text[i] != sep && text[i] != '\r' && text[i] != '\n') field += text[i++];
        }
        record.push_back(field);
        if (i >= n) {
            table.push_back(std::move(record));
            break;
        }
        if (text[i] == sep) {
            ++i;
            continue;
        }
        if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
        ++i;
        ++line;
        table.push_back(std::move(record));
        record.clear();
        if (i >= n) break;
    }
    return true;
}

std::unique_ptr<CDataTree> ReadCsv(std::string_view text, std::string& error) {
    CTable table;
    if (!ReadCsvTable(text, table, error)) return nullptr;
    auto tree = std::make_unique<CDataTree>();
    AddTableRows(*tree, table);
    return tree;
}

void WriteCsv(const CDataTree& sheet, std::string& out) {
    std::vector<std::string> header;
    std::vector<std::vector<CSheetCell>> rows;
    BuildSheetTable(sheet, header, rows);
    if (header.empty()) return;
    for (size_t c = 0; c < header.size(); ++c) {
        if (c) out += ',';
        AppendCsvField(out, header[c], ',');
    }
    out += '\n';
    for (const std::vector<CSheetCell>& cells : rows) {
        for (size_t c = 0; c < cells.size(); ++c) {
            if (c) out += ',';
            AppendCsvField(out, cells[c].text, ',');
        }
        out += '\n';
    }
}

// ---------------------------------------------------------------- shared XML helpers

namespace {

// Every text below an element, in document order.
void GatherText(const TiXmlNode* node, std::string& out) {
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
        if (const TiXmlText* t = child->ToText()) out += t->ValueStr();
        else if (child->ToElement()) GatherText(child, out);
    }
}

// A positive integer attribute (1 when absent); false when it is not one.
bool ReadCount(const TiXmlElement* element, std::string_view name, size_t limit, size_t& out) {
    out = 1;
    const char* text = FindAttribute(element, name);
    if (!text) return true;
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (end == text || v < 1) return false;
    out = static_cast<unsigned long long>(v) > limit ? limit + 1 : static_cast<size_t>(v);
    return true;
}

// Text with whitespace that an XML reader would fold written as references,
// so that it reads back unchanged.
void AppendOfficeText(std::string& out, std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool space = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        if (!space) {
            AppendEscapedMarkup(out, std::string_view(&text[i], 1));
            continue;
        }
        const bool alone = c == ' ' && i > 0 && i + 1 < text.size() && !std::strchr(" \t\r\n", text[i - 1]) &&
                           !std::strchr(" \t\r\n", text[i + 1]);
        if (alone) out += ' ';
        else out += StrFormat("&#%d;", static_cast<int>(static_cast<unsigned char>(c)));
    }
}

} // namespace

// ---------------------------------------------------------------- SpreadsheetML

std::unique_ptr<CDataTree> ReadXls(std::string_view text, std::string& error) {
    TiXmlDocument doc;
    if (!ParseXmlDocument(text, doc, error)) return nullptr;
    const TiXmlElement* root = doc.RootElement();
    if (LocalName(root->Value()) != "Workbook") {
        error = StrFormat("not a SpreadsheetML workbook (root element <%s>)", root->Value());
        return nullptr;
    }
    auto tree = std::make_unique<CDataTree>();
    int sheets = 0;
    for (const TiXmlElement* ws = root->FirstChildElement(); ws; ws = ws->NextSiblingElement()) {
        if (LocalName(ws->Value()) != "Worksheet") continue;
        ++sheets;
        const char* name = FindAttribute(ws, "Name");
        CDataTree* sheet = tree->CreateChild(name ? std::string(name) : StrFormat("Sheet%d", sheets));
        CTable table;
        for (const TiXmlElement* tbl = ws->FirstChildElement(); tbl; tbl = tbl->NextSiblingElement()) {
            if (LocalName(tbl->Value()) != "Table") continue;
            for (const TiXmlElement* row = tbl->FirstChildElement(); row; row = row->NextSiblingElement()) {
                if (LocalName(row->Value()) != "Row") continue;
                if (table.size() >= kMaxRows) {
                    error = StrFormat("worksheet \"%s\" has more than %zu rows", sheet->GetName().c_str(), kMaxRows);
                    return nullptr;
                }
                std::vector<std::string> cells;
                for (const TiXmlElement* cell = row->FirstChildElement(); cell; cell = cell->NextSiblingElement()) {
                    if (LocalName(cell->Value()) != "Cell") continue;
                    size_t index = 0, merge = 0;
                    if (FindAttribute(cell, "Index")) {
                        if (!ReadCount(cell, "Index", kMaxColumns, index) || index > kMaxColumns ||
                            index <= cells.size()) {
                            error = StrFormat("bad cell index \"%s\" in worksheet \"%s\"",
                                              FindAttribute(cell, "Index"), sheet->GetName().c_str());
                            return nullptr;
                        }
                        cells.resize(index - 1);
                    }
                    std::string value;
                    for (const TiXmlElement* data = cell->FirstChildElement(); data; data = data->NextSiblingElement())
                        if (LocalName(data->Value()) == "Data") GatherText(data, value);
                    cells.push_back(std::move(value));
                    if (const char* m = FindAttribute(cell, "MergeAcross")) merge = static_cast<size_t>(std::atoi(m));
                    if (cells.size() + merge > kMaxColumns) {
                        error = StrFormat("worksheet \"%s\" has more than %zu columns", sheet->GetName().c_str(),
                                          kMaxColumns);
                        return nullptr;
                    }
                    cells.resize(cells.size() + merge);
                }
                table.push_back(std::move(cells));
            }
        }
        AddTableRows(*sheet, table);
    }
    return tree;
}

void WriteXls(const std::vector<const CDataTree*>& sheets, std::string& out) {
    out += "<?xml version=\"1.0\"?>\n"
           "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
           " xmlns:o=\"urn:schemas-microsoft-com:office:office\"\n"
           " xmlns:x=\"urn:schemas-microsoft-com:office:excel\"\n"
           " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n";
    for (const CDataTree* sheet : sheets) {
        std::vector<std::string> header;
        std::vector<std::vector<CSheetCell>> rows;
        BuildSheetTable(*sheet, header, rows);
        out += " <Worksheet ss:Name=\"";
        AppendEscapedMarkup(out, sheet->GetName());
        out += "\">\n  <Table>\n";
        auto writeCell = [&](const std::string& text, const CAny* value) {
            if (!value && text.empty()) {
                out += "    <Cell/>\n";
                return;
            }
            const char* type = "String";
            if (value && IsNumberTag(value->GetTag())) type = "Number";
            else if (value && value->GetTag() == CAny::TAG_BOOL) type = "Boolean";
            out += "    <Cell><Data ss:Type=\"";
            out += type;
            out += "\">";
            AppendOfficeText(out, text);
            out += "</Data></Cell>\n";
        };
        if (!header.empty()) {
            out += "   <Row>\n";
            for (const std::string& name : header) writeCell(name, nullptr);
            out += "   </Row>\n";
        }
        for (const std::vector<CSheetCell>& cells : rows) {
            out += "   <Row>\n";
            for (const CSheetCell& cell : cells) writeCell(cell.text, cell.value);
            out += "   </Row>\n";
        }
        out += "  </Table>\n </Worksheet>\n";
    }
    out += "</Workbook>\n";
}

// ---------------------------------------------------------------- OpenDocument

namespace {

// Reads one entry of a zip held in memory.
bool ReadZipEntry(std::string_view data, const char* name, std::string& out, std::string& error) {
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* src = zip_source_buffer_create(data.data(), data.size(), 0, &zerr);
    if (!src) {
        error = StrFormat("cannot read the zip: %s", zip_error_strerror(&zerr));
        zip_error_fini(&zerr);
        return false;
    }
    zip_t* za = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &zerr);
    if (!za) {
        error = StrFormat("not a readable zip: %s", zip_error_strerror(&zerr));
        zip_error_fini(&zerr);
        zip_source_free(src);
        return false;
    }
    zip_error_fini(&zerr);
    bool ok = false;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(za, name, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        error = StrFormat("the zip holds no %s", name);
    } else if (st.size > kMaxContentSize) {
        error = StrFormat("%s is too large (%llu bytes)", name, static_cast<unsigned long long>(st.size));
    } else if (zip_file_t* file = zip_fopen(za, name, 0)) {
        out.resize(static_cast<size_t>(st.size));
        const zip_int64_t got = zip_fread(file, out.data(), st.size);
        if (got < 0 || static_cast<zip_uint64_t>(got) != st.size)
            error = StrFormat("cannot read %s: %s", name, zip_file_strerror(file));
        else
            ok = true;
        zip_fclose(file);
    } else {
        error = StrFormat("cannot open %s: %s", name, zip_strerror(za));
    }
    zip_discard(za); // also frees the source
    return ok;
}

void AppendParagraphText(const TiXmlNode* node, std::string& out) {
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
        if (const TiXmlText* t = child->ToText()) {
            out += t->ValueStr();
            continue;
        }
        const TiXmlElement* e = child->ToElement();
        if (!e) continue;
        const std::string_view local = LocalName(e->Value());
        if (local == "s") {
            size_t count = 1;
            ReadCount(e, "c", 65536, count);
            out.append(count, ' ');
        } else if (local == "tab") {
            out += '\t';
        } else if (local == "line-break") {
            out += '\n';
        } else if (local != "annotation" && local != "note") {
            AppendParagraphText(e, out);
        }
    }
}

std::string OdsCellText(const TiXmlElement* cell) {
    const char* type = FindAttribute(cell, "value-type");
    const char* attr = nullptr;
    if (type) {
        const std::string_view t(type);
        if (t == "float" || t == "percentage" || t == "currency") attr = FindAttribute(cell, "value");
        else if (t == "date") attr = FindAttribute(cell, "date-value");
        else if (t == "time") attr = FindAttribute(cell, "time-value");
        else if (t == "boolean") {
            if (const char* b = FindAttribute(cell, "boolean-value")) return std::strcmp(b, "true") == 0 ? "1" : "0";
        }
    }
    if (attr) return attr;
    std::string text;
    bool first = true;
    for (const TiXmlElement* p = cell->FirstChildElement(); p; p = p->NextSiblingElement()) {
        const std::string_view local = LocalName(p->Value());
        if (local != "p" && local != "h") continue;
        if (!first) text += '\n';
        first = false;
        AppendParagraphText(p, text);
    }
    return text;
}

bool ReadOdsRows(const TiXmlElement* parent, CTable& table, const std::string& sheet, std::string& error) {
    for (const TiXmlElement* e = parent->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const std::string_view local = LocalName(e->Value());
        if (local == "table-rows" || local == "table-header-rows" || local == "table-row-group") {
            if (!ReadOdsRows(e, table, sheet, error)) return false;
            continue;
        }
        if (local != "table-row") continue;
        std::vector<std::string> cells;
        size_t pendingEmpty = 0;
        for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
            const std::string_view cl = LocalName(c->Value());
            if (cl != "table-cell" && cl != "covered-table-cell") continue;
            size_t repeat = 1;
            if (!ReadCount(c, "number-columns-repeated", kMaxColumns, repeat)) {
                error = StrFormat("bad column repeat count in sheet \"%s\"", sheet.c_str());
                return false;
            }
            std::string text = OdsCellText(c);
            if (text.empty()) {
                pendingEmpty += repeat; // trailing empty cells are never stored
                continue;
            }
            if (cells.size() + pendingEmpty + repeat > kMaxColumns) {
                error = StrFormat("sheet \"%s\" has more than %zu columns", sheet.c_str(), kMaxColumns);
                return false;
            }
            cells.resize(cells.size() + pendingEmpty);
            pendingEmpty = 0;
            for (size_t k = 0; k < repeat; ++k) cells.push_back(text);
        }
        if (IsEmptyRow(cells)) continue; // empty rows (often repeated thousands of times) are skipped
        size_t repeat = 1;
        if (!ReadCount(e, "number-rows-repeated", kMaxRows, repeat) || table.size() + repeat > kMaxRows) {
            error = StrFormat("sheet \"%s\" has a bad row repeat count or more than %zu rows", sheet.c_str(), kMaxRows);
            return false;
        }
        for (size_t k = 0; k < repeat; ++k) table.push_back(cells);
    }
    return true;
}

const TiXmlElement* FindChildElement(const TiXmlElement* parent, std::string_view local) {
    for (const TiXmlElement* e = parent->FirstChildElement(); e; e = e->NextSiblingElement())
        if (LocalName(e->Value()) == local) return e;
    return nullptr;
}

void AppendOdsParagraphs(std::string& out, std::string_view text) {
    size_t start = 0;
    for (;;) {
        const size_t nl = text.find('\n', start);
        const std::string_view line = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        out += "<text:p>";
        for (size_t i = 0; i < line.size();) {
            if (line[i] == '\t') {
                out += "<text:tab/>";
                ++i;
                continue;
            }
            if (line[i] != ' ') {
                const size_t j = line.find_first_of(" \t", i);
                const size_t end = j == std::string_view::npos ? line.size() : j;
                AppendEscapedMarkup(out, line.substr(i, end - i));
                i = end;
                continue;
            }
            size_t run = 0;
            while (i + run < line.size() && line[i + run] == ' ') ++run;
            const bool inner = run == 1 && i > 0 && i + 1 < line.size() && line[i + 1] != '\t' && line[i - 1] != '\t';
            if (inner) out += ' ';
            else if (run == 1) out += "<text:s/>";
            else out += StrFormat("<text:s text:c=\"%zu\"/>", run);
            i += run;
        }
        out += "</text:p>";
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
}

std::string BuildOdsContent(const std::vector<const CDataTree*>& sheets) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
        " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
        " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\">\n"
        "<office:body>\n<office:spreadsheet>\n";
    for (const CDataTree* sheet : sheets) {
        std::vector<std::string> header;
        std::vector<std::vector<CSheetCell>> rows;
        BuildSheetTable(*sheet, header, rows);
        out += "<table:table table:name=\"";
        AppendEscapedMarkup(out, sheet->GetName());
        out += "\">\n";
        auto writeCell = [&](const std::string& text, const CAny* value) {
            if (!value && text.empty()) {
                out += "<table:table-cell/>";
                return;
            }
            if (value && IsNumberTag(value->GetTag()) && !text.empty()) {
                out += "<table:table-cell office:value-type=\"float\" office:value=\"";
                AppendEscapedMarkup(out, text);
                out += "\">";
            } else if (value && value->GetTag() == CAny::TAG_BOOL) {
                out += "<table:table-cell office:value-type=\"boolean\" office:boolean-value=\"";
                out += text == "1" ? "true" : "false";
                out += "\">";
            } else {
                out += "<table:table-cell office:value-type=\"string\">";
            }
            AppendOdsParagraphs(out, text);
            out += "</table:table-cell>";
        };
        if (!header.empty()) {
            out += "<table:table-row>";
            for (const std::string& name : header) writeCell(name, nullptr);
            out += "</table:table-row>\n";
        }
        for (const std::vector<CSheetCell>& cells : rows) {
            out += "<table:table-row>";
            for (const CSheetCell& cell : cells) writeCell(cell.text, cell.value);
            out += "</table:table-row>\n";
        }
        out += "</table:table>\n";
    }
    out += "</office:spreadsheet>\n</office:body>\n</office:document-content>\n";
    return out;
}

} // namespace

std::unique_ptr<CDataTree> ReadOds(std::string_view data, std::string& error) {
    std::string content;
    if (!ReadZipEntry(data, "content.xml", content, error)) return nullptr;
    TiXmlDocument doc;
    if (!ParseXmlDocument(content, doc, error)) {
        error = "content.xml: " + error;
        return nullptr;
    }
    const TiXmlElement* root = doc.RootElement();
    const TiXmlElement* body = LocalName(root->Value()) == "document-content" ? FindChildElement(root, "body") : nullptr;
    const TiXmlElement* spreadsheet = body ? FindChildElement(body, "spreadsheet") : nullptr;
    if (!spreadsheet) {
        error = "content.xml holds no spreadsheet";
        return nullptr;
    }
    auto tree = std::make_unique<CDataTree>();
    int sheets = 0;
    for (const TiXmlElement* t = spreadsheet->FirstChildElement(); t; t = t->NextSiblingElement()) {
        if (LocalName(t->Value()) != "table") continue;
        ++sheets;
        const char* name = FindAttribute(t, "name");
        CDataTree* sheet = tree->CreateChild(name ? std::string(name) : StrFormat("Sheet%d", sheets));
        CTable table;
        if (!ReadOdsRows(t, table, sheet->GetName(), error)) return nullptr;
        AddTableRows(*sheet, table);
    }
    return tree;
}

bool WriteOds(const std::vector<const CDataTree*>& sheets, const std::string& path, std::string& error) {
    static const std::string s_mimetype = "application/vnd.oasis.opendocument.spreadsheet";
    static const std::string s_manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\""
        " manifest:version=\"1.2\">\n"
        " <manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\""
        " manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>\n"
        " <manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>\n"
        "</manifest:manifest>\n";
    const std::string content = BuildOdsContent(sheets);

    int code = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za) {
        error = ZipErrorText(code);
        return false;
    }
    // The buffers stay alive until zip_close writes them.
    auto add = [&](const char* name, const std::string& data, bool store) {
        zip_source_t* src = zip_source_buffer(za, data.data(), data.size(), 0);
        if (!src) return false;
        const zip_int64_t index = zip_file_add(za, name, src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(src);
            return false;
        }
        return !store || zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) == 0;
    };
    // The mimetype comes first and uncompressed, as OpenDocument requires.
    if (!add("mimetype", s_mimetype, true) || !add("content.xml", content, false) ||
        !add("META-INF/manifest.xml", s_manifest, false) || zip_close(za) != 0) {
        error = zip_strerror(za);
        zip_discard(za);
        return false;
    }
    return true;
}

} // namespace Sdk::DataFormats
