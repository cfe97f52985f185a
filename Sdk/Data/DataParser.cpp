#include "Sdk/Data/DataParser.h"

#include <cstring>
#include <istream>
#include <sstream>

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataFormats.h"
#include "Sdk/File/FileSystem.h"
#include "Sdk/File/FileUtil.h"
#include "Sdk/File/PathName.h"
#include "Sdk/Utility/String.h"

namespace Sdk {

namespace {

CLog* PickLog(CLog* log, const CFileSystem* fs) {
    if (log) return log;
    if (fs && fs->GetLog()) return fs->GetLog();
    return CLog::GetCurrent();
}

void LogParseFailure(CLog* log, const std::string& source, const std::string& error) {
    SDK_LOG(log).WriteLine("Could not parse data file " + source + " : " + error);
}

// Calls fn with each line of the text, without its line end (LF or CR LF).
template <class Fn>
void ForEachLine(std::string_view text, Fn&& fn) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        fn(line);
    }
}

// A configuration line: the key up to the first blank or tab, the value
// after the blanks and tabs that follow it (empty when none).
void SplitConfigLine(std::string_view line, std::string_view& key, std::string_view& value) {
    const size_t keyEnd = line.find_first_of(" \t");
    key = line.substr(0, keyEnd);
    value = std::string_view();
    if (keyEnd == std::string_view::npos) return;
    const size_t valueStart = line.find_first_not_of(" \t", keyEnd);
    if (valueStart != std::string_view::npos) value = line.substr(valueStart);
}

} // namespace

// ---------------------------------------------------------------- formats

CDataParser::EFormat CDataParser::GetFormatFromPath(std::string_view path) {
    const std::string ext = CPathName::GetExtension(path);
    if (StrEqualNoCase(ext, ".cfg")) return FORMAT_CFG;
    if (StrEqualNoCase(ext, ".csv")) return FORMAT_CSV;
    if (StrEqualNoCase(ext, ".xls")) return FORMAT_XLS;
    if (StrEqualNoCase(ext, ".ods")) return FORMAT_ODS;
    return FORMAT_XML; // "xml", "vcproj" and everything else
}

CDataParser::EFormat CDataParser::DetectFormat(std::string_view text) {
    if (text.size() >= 4 && text.substr(0, 4) == std::string_view("PK\x03\x04", 4)) return FORMAT_ODS;
    std::string_view t = StrSkipUtf8Bom(text);
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\r' || t.front() == '\n'))
        t.remove_prefix(1);
    if (!t.empty() && t.front() == '<') {
        const std::string_view head = t.substr(0, 4096);
        if (head.find("urn:schemas-microsoft-com:office:spreadsheet") != std::string_view::npos ||
            head.find("<Workbook") != std::string_view::npos || head.find(":Workbook") != std::string_view::npos)
            return FORMAT_XLS;
        return FORMAT_XML;
    }
    // A csv line has a separator inside its first word; a cfg line is a word,
    // blanks, then a value that may hold anything.
    const std::string_view line = t.substr(0, t.find_first_of("\r\n"));
    if (!line.empty() && line.front() == '"') return FORMAT_CSV;
    const size_t blank = line.find_first_of(" \t");
    const size_t sep = line.find_first_of(",;");
    if (sep != std::string_view::npos && (blank == std::string_view::npos || sep < blank)) return FORMAT_CSV;
    return FORMAT_CFG;
}

// ---------------------------------------------------------------- reading

std::unique_ptr<CDataTree> CDataParser::ParseTextAs(std::string_view text, EFormat format,
                                                    const std::string& sourceName, CLog* log) {
    std::string error;
    std::unique_ptr<CDataTree> tree;
    switch (format) {
    case FORMAT_CFG: tree = DataFormats::ReadCfg(text, error); break;
    case FORMAT_CSV: tree = DataFormats::ReadCsv(text, error); break;
    case FORMAT_XLS: tree = DataFormats::ReadXls(text, error); break;
    case FORMAT_ODS: tree = DataFormats::ReadOds(text, error); break;
    case FORMAT_XML: tree = DataFormats::ReadXml(text, error); break;
    default: error = "unknown data format"; break;
    }
    if (!tree) LogParseFailure(PickLog(log, nullptr), sourceName, error);
    return tree;
}

bool CDataParser::ParseCsvRows(std::string_view text, std::vector<std::vector<std::string>>& rows,
                               const std::string& sourceName, CLog* log) {
    std::string error;
    if (DataFormats::ReadCsvTable(text, rows, error)) return true;
    rows.clear();
    LogParseFailure(PickLog(log, nullptr), sourceName, error);
    return false;
}

std::unique_ptr<CDataTree> CDataParser::ParseText(std::string_view text, CLog* log) {
    return ParseTextAs(text, DetectFormat(text), "(text)", log);
}

std::unique_ptr<CDataTree> CDataParser::Load(const CFileSystem* fs, const std::string& path, uint32_t /*flags*/,
                                             CLog* log) {
    CLog* target = PickLog(log, fs);
    std::string data;
    if (fs) {
        if (!fs->ReadFile(path, data)) {
            // The file system reports its own failures to its log.
            if (!fs->GetLog()) SDK_LOG(target).WriteLine("Could not read data file " + path);
            return nullptr;
        }
    } else if (!ReadWholeFile(path, data)) {
        SDK_LOG(target).WriteLine("Could not read data file " + path);
        return nullptr;
    }
    return ParseTextAs(data, GetFormatFromPath(path), path, target);
}

std::unique_ptr<CDataTree> CDataParser::LoadFrom(std::FILE* file, const std::string& sourceName, CLog* log) {
    CLog* target = PickLog(log, nullptr);
    if (!file) {
        SDK_LOG(target).WriteLine("Could not read data file " + sourceName);
        return nullptr;
    }
    std::string data;
    if (!ReadWholeFile(file, data)) {
        SDK_LOG(target).WriteLine("Could not read data file " + sourceName);
        return nullptr;
    }
    return ParseTextAs(data, FORMAT_XML, sourceName, target);
}

std::unique_ptr<CDataTree> CDataParser::LoadFrom(std::istream& in, const std::string& sourceName, CLog* log) {
    std::ostringstream ss;
    ss << in.rdbuf();
    return ParseTextAs(ss.str(), FORMAT_XML, sourceName, log);
}

// ---------------------------------------------------------------- writing

std::string CDataParser::ResolvePath(const CFileSystem* fs, const std::string& path) {
    if (!fs || (!path.empty() && path[0] == '/')) return path;
    return fs->MakePath(path);
}

bool CDataParser::Save(const CDataTree* tree, const std::string& rootName, const CFileSystem* fs,
                       const std::string& path, int sheetIndex, uint32_t /*flags*/, CLog* log) {
    CLog* target = PickLog(log, fs);
    if (!tree) return false;
    const std::string file = ResolvePath(fs, path);
    const EFormat format = GetFormatFromPath(path);

    std::vector<const CDataTree*> sheets;
    if (format == FORMAT_XLS || format == FORMAT_ODS) {
        if (sheetIndex >= 0) {
            if (const CDataTree* sheet = tree->GetChild(static_cast<size_t>(sheetIndex))) sheets.push_back(sheet);
        } else {
            for (const std::unique_ptr<CDataTree>& sheet : tree->GetChildren()) sheets.push_back(sheet.get());
        }
    }

    std::string text;
    switch (format) {
    case FORMAT_CFG: DataFormats::WriteCfg(*tree, text); break;
    case FORMAT_CSV: {
        const CDataTree* sheet = sheetIndex >= 0 ? tree->GetChild(static_cast<size_t>(sheetIndex)) : tree;
        if (sheet) DataFormats::WriteCsv(*sheet, text);
        break;
    }
    case FORMAT_XLS: DataFormats::WriteXls(sheets, text); break;
    case FORMAT_ODS: {
        std::string error;
        if (DataFormats::WriteOds(sheets, file, error)) return true;
        SDK_LOG(target).WriteLine("Could not write data file " + file + " : " + error);
        return false;
    }
    default: DataFormats::WriteXml(*tree, rootName, false, text); break;
    }
    if (!WriteWholeFile(file, text)) {
        SDK_LOG(target).WriteLine("Could not write data file " + file);
        return false;
    }
    return true;
}

bool CDataParser::SaveFile(const CDataTree* tree, const std::string& path, const CFileSystem* fs) {
    return Save(tree, tree ? tree->GetName() : std::string(), fs, path);
}

// ---------------------------------------------------------------- configuration-text mode

void CDataParser::RegisterHandler(const std::string& key, IHandler* handler) {
    if (handler) m_handlers[key] = handler;
    else m_handlers.erase(key);
}

bool CDataParser::ParseConfigText(const char* text, size_t length, void* context) const {
    if (!text) return false;
    ForEachLine(std::string_view(text, length), [&](std::string_view line) {
        std::string_view key, value;
        SplitConfigLine(line, key, value);
        if (key.empty()) return;
        IHandler* handler = m_pDefaultHandler;
        if (auto it = m_handlers.find(key); it != m_handlers.end()) handler = it->second;
        if (!handler) return;
        handler->Begin(std::string(key), context);
        handler->SetValue(std::string(value));
        handler->End();
    });
    return true;
}

// ---------------------------------------------------------------- cfg files

namespace DataFormats {

std::unique_ptr<CDataTree> ReadCfg(std::string_view text, std::string& error) {
    if (text.find('\0') != std::string_view::npos) {
        error = "the text holds a zero byte (not a configuration text)";
        return nullptr;
    }
    text = StrSkipUtf8Bom(text);
    auto tree = std::make_unique<CDataTree>();
    ForEachLine(text, [&](std::string_view line) {
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#') return;
        std::string_view key, value;
        SplitConfigLine(line.substr(first), key, value);
        // "a/b/c": a and b are found (first namesake) or created, c is appended.
        const size_t slash = key.rfind('/');
        CDataTree* parent = slash == std::string_view::npos ? tree.get() : tree->FindOrCreateChildPath(key.substr(0, slash));
        parent->CreateChild(std::string(key.substr(slash == std::string_view::npos ? 0 : slash + 1)),
                            CAny(std::string(value)));
    });
    return tree;
}

namespace {

void WriteCfgNode(const CDataTree& node, const std::string& prefix, std::string& out) {
    for (const std::unique_ptr<CDataTree>& child : node.GetChildren()) {
        const std::string path = prefix.empty() ? child->GetName() : prefix + "/" + child->GetName();
        const std::string value = child->GetValueString();
        if (!child->HasChildren() || !value.empty()) {
            out += path;
            if (!value.empty()) {
                out += ' ';
                out += value;
            }
            out += '\n';
        }
        WriteCfgNode(*child, path, out);
    }
}

} // namespace

void WriteCfg(const CDataTree& tree, std::string& out) {
    WriteCfgNode(tree, std::string(), out);
}

} // namespace DataFormats

// ---------------------------------------------------------------- free functions

std::unique_ptr<CDataTree> LoadDataFile(const CFileSystem* fs, const std::string& path, uint32_t flags) {
    return CDataParser::Load(fs, path, flags);
}

std::unique_ptr<CDataTree> LoadDataTree(const CFileSystem* fs, const std::string& path, uint32_t flags) {
    return CDataParser::Load(fs, path, flags);
}

bool SaveDataFile(const CDataTree* tree, const std::string& rootName, const CFileSystem* fs, const std::string& path,
                  int sheetIndex, uint32_t flags) {
    return CDataParser::Save(tree, rootName, fs, path, sheetIndex, flags);
}

bool SaveDataTree(const CDataTree* tree, const std::string& rootName, const CFileSystem* fs, const std::string& path,
                  int sheetIndex, uint32_t flags) {
    return CDataParser::Save(tree, rootName, fs, path, sheetIndex, flags);
}

bool SaveDataTreeFile(const CDataTree* tree, const std::string& rootName, const CFileSystem* fs,
                      const std::string& path, int sheetIndex, uint32_t flags) {
    return CDataParser::Save(tree, rootName, fs, path, sheetIndex, flags);
}

std::unique_ptr<CDataTree> ParseDataTreeText(std::string_view text, CLog* log) {
    return CDataParser::ParseTextAs(text, CDataParser::FORMAT_XML, "(text)", log);
}

bool WriteDataTreeText(const CDataTree* tree, const std::string& prefix, const std::string& rootName,
                       std::string* out, int form, bool compact) {
    if (!tree || !out) return false;
    std::string text = prefix;
    switch (form) {
    case CDataParser::FORMAT_XML: DataFormats::WriteXml(*tree, rootName, compact, text); break;
    case CDataParser::FORMAT_CFG: DataFormats::WriteCfg(*tree, text); break;
    case CDataParser::FORMAT_CSV: DataFormats::WriteCsv(*tree, text); break;
    case CDataParser::FORMAT_XLS: {
        std::vector<const CDataTree*> sheets;
        for (const std::unique_ptr<CDataTree>& sheet : tree->GetChildren()) sheets.push_back(sheet.get());
        DataFormats::WriteXls(sheets, text);
        break;
    }
    default: return false;
    }
    out->swap(text);
    return true;
}

// ---------------------------------------------------------------- CDataTree text forms

std::unique_ptr<CDataTree> CDataTree::ParseText(std::string_view text, uint32_t /*flags*/) {
    return ParseDataTreeText(text);
}

bool CDataTree::WriteXml(const CDataTree* tree, const std::string& rootName, std::string& out) {
    return WriteDataTreeText(tree, std::string(), rootName, &out, CDataParser::FORMAT_XML, false);
}

bool CDataTree::WriteText(const CDataTree* tree, const std::string& prefix, const std::string& rootName,
                          std::string* out) {
    return WriteDataTreeText(tree, prefix, rootName, out, CDataParser::FORMAT_XML, false);
}

bool CDataTree::SaveToFile(const CDataTree* node, const std::string& rootName, const std::string& path) {
    return CDataParser::Save(node, rootName, nullptr, path);
}

} // namespace Sdk
