#pragma once
// Readers and writers of the data-file formats, used by Sdk::CDataParser.
// Readers return null and describe the fault in error.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Sdk/Data/DataTree.h"

class TiXmlDocument;
class TiXmlElement;

namespace Sdk::DataFormats {

// ---------------------------------------------------------------- XML
// Parses an XML document with TinyXML; null (error set) on a syntax error, a
// missing root, a second root, text after the root, a zero byte or nesting
// deeper than kMaxXmlDepth.
bool ParseXmlDocument(std::string_view text, TiXmlDocument& doc, std::string& error);
constexpr int kMaxXmlDepth = 512;
// The root element as a tree (name, text, attributes then child elements as children).
std::unique_ptr<CDataTree> ReadXml(std::string_view text, std::string& error);
void WriteXml(const CDataTree& tree, const std::string& rootName, bool compact, std::string& out);
// The name of an element or attribute without its namespace prefix.
std::string_view LocalName(const char* name);
// The value of the attribute of that local name (any prefix), or null.
const char* FindAttribute(const TiXmlElement* element, std::string_view localName);
// Markup escaping: & < > " ' are written as references.
enum EMarkupEscape : int {
    // "'" as "&apos;"; every other byte as it is (for writers that handle
    // white space themselves, such as the office formats).
    MARKUP_PLAIN = 0,
    // Also readable as HTML and safe in attribute values: "'" as "&#39;", CR
    // and LF as "&#13;" and "&#10;", and the control bytes XML cannot hold
    // (below 0x20 except tab) dropped.
    MARKUP_PORTABLE = 1,
};
void AppendEscapedMarkup(std::string& out, std::string_view text, EMarkupEscape mode = MARKUP_PLAIN);

// ---------------------------------------------------------------- cfg
std::unique_ptr<CDataTree> ReadCfg(std::string_view text, std::string& error);
void WriteCfg(const CDataTree& tree, std::string& out);

// ---------------------------------------------------------------- sheets
// A table read from a spreadsheet: rows of cell texts.
using CTable = std::vector<std::vector<std::string>>;
// Adds the rows of a table under parent: the first non-empty row names the
// columns, each later non-empty row becomes a child "Row" with one child per
// column (named by the header, valued by the cell).
void AddTableRows(CDataTree& parent, const CTable& table);
// The header and cell values of a sheet node, the inverse of AddTableRows:
// the columns are the names met in the rows, in first-met order.
struct CSheetCell {
    std::string text;
    const CAny* value = nullptr; // null for a missing cell
};
void BuildSheetTable(const CDataTree& sheet, std::vector<std::string>& header,
                     std::vector<std::vector<CSheetCell>>& rows);

// Every record of a csv text (empty ones included) as cell texts, nothing named.
bool ReadCsvTable(std::string_view text, CTable& table, std::string& error);
std::unique_ptr<CDataTree> ReadCsv(std::string_view text, std::string& error);
void WriteCsv(const CDataTree& sheet, std::string& out);
std::unique_ptr<CDataTree> ReadXls(std::string_view text, std::string& error);
void WriteXls(const std::vector<const CDataTree*>& sheets, std::string& out);
std::unique_ptr<CDataTree> ReadOds(std::string_view data, std::string& error);
bool WriteOds(const std::vector<const CDataTree*>& sheets, const std::string& path, std::string& error);

} // namespace Sdk::DataFormats
