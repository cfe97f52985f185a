#pragma once
// Sdk::CDataParser: reads data files into Sdk::CDataTree and writes trees back.
//
// Formats, chosen by the file's extension (compared without case):
//   0 XML   "xml", "vcproj" and any extension not listed below. The returned
//           root is the document element: its name, its text as value, and
//           its attributes followed by its child elements as children.
//   1 cfg   lines "key value" (blank or tab between key and value).
//   2 csv   comma- (or semicolon-) separated values with a header line.
//   3 xls   Excel's XML workbook (SpreadsheetML).
//   4 ods   OpenDocument spreadsheet (a zip holding content.xml).
// Every reader returns a new tree owned by the caller, or null (with a log
// line naming the file) when the file is missing or does not parse.
// See docs/engine-kit.md (data trees) for the exact tree shapes.

#include <cstdint>
#include <cstdio>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Sdk/Data/DataTree.h"

namespace Sdk {

class CFileSystem;
class CLog;

class CDataParser {
public:
    enum EFormat : int {
        FORMAT_XML = 0,
        FORMAT_CFG = 1,
        FORMAT_CSV = 2,
        FORMAT_XLS = 3,
        FORMAT_ODS = 4,
    };

    // ---------------------------------------------------------------- formats
    // The format of a path by its extension (XML when unlisted).
    static EFormat GetFormatFromPath(std::string_view path);
    // Guesses the format of a text held in memory: a zip is ods, a SpreadsheetML
    // workbook xls, any other markup XML; otherwise csv when the first line's
    // first word holds a "," or ";", else cfg.
    static EFormat DetectFormat(std::string_view text);

    // ---------------------------------------------------------------- reading
    // Reads the file through the file system (or the plain path when fs is
    // null) and parses it by its extension. Log lines go to log, else to the
    // file system's log, else to the current log. flags are reserved (0).
    static std::unique_ptr<CDataTree> Load(const CFileSystem* fs, const std::string& path, uint32_t flags = 0,
                                           CLog* log = nullptr);
    static std::unique_ptr<CDataTree> LoadFile(const CFileSystem* fs, const std::string& path, uint32_t flags = 0,
                                               CLog* log = nullptr) {
        return Load(fs, path, flags, log);
    }
    static std::unique_ptr<CDataTree> ParseFile(const CFileSystem* fs, const std::string& path, uint32_t flags = 0,
                                                CLog* log = nullptr) {
        return Load(fs, path, flags, log);
    }
    // Parses the rest of an already opened file as XML (sourceName names it in log lines).
    static std::unique_ptr<CDataTree> LoadFrom(std::FILE* file, const std::string& sourceName = "(open file)",
                                               CLog* log = nullptr);
    static std::unique_ptr<CDataTree> LoadFrom(std::istream& in, const std::string& sourceName = "(stream)",
                                               CLog* log = nullptr);

    // Parses a text held in memory, in the detected format or the given one.
    static std::unique_ptr<CDataTree> ParseText(std::string_view text, CLog* log = nullptr);
    static std::unique_ptr<CDataTree> ParseText(const char* text, size_t length, CLog* log = nullptr) {
        return ParseText(std::string_view(text ? text : "", text ? length : 0), log);
    }
    static std::unique_ptr<CDataTree> ParseTextAs(std::string_view text, EFormat format,
                                                  const std::string& sourceName = "(text)", CLog* log = nullptr);
    // Reads a csv text as plain rows of cell texts, for the callers that read
    // a table of their own: the csv reader's separator and quoting rules, but
    // every record is a row (the header line first, an empty line gives one
    // empty cell) and nothing is named. False, with the readers' log line,
    // when the text does not parse.
    static bool ParseCsvRows(std::string_view text, std::vector<std::vector<std::string>>& rows,
                             const std::string& sourceName = "(text)", CLog* log = nullptr);

    // ---------------------------------------------------------------- writing
    // Writes the tree to the path (through the file system's roots when fs is
    // given) in the format of its extension, creating or truncating the file.
    // XML: one root element named rootName (see WriteDataTreeText). csv: the
    // root's children are the rows, or, with sheetIndex >= 0, those of the
    // root's child at that position. xls, ods: the root's children are the
    // sheets (only the sheetIndex-th when >= 0). False for a null tree or when
    // the file cannot be written. flags are reserved (0).
    static bool Save(const CDataTree* tree, const std::string& rootName, const CFileSystem* fs,
                     const std::string& path, int sheetIndex = -1, uint32_t flags = 0, CLog* log = nullptr);
    static bool SaveFile(const CDataTree* tree, const std::string& rootName, const CFileSystem* fs,
                         const std::string& path, int sheetIndex = -1, uint32_t flags = 0) {
        return Save(tree, rootName, fs, path, sheetIndex, flags);
    }
    // The form without a root name: the tree's own name names the root element.
    static bool SaveFile(const CDataTree* tree, const std::string& path, const CFileSystem* fs);

    // The path a file system gives a name (absolute paths unchanged); the plain
    // name without a file system.
    static std::string ResolvePath(const CFileSystem* fs, const std::string& path);

    // ---------------------------------------------------------------- configuration-text mode
    // Lines of key, blank or tab, value (ends CR LF or LF). Each value goes to
    // the handler registered for its key, or to the default handler, as
    // Begin(key, context), SetValue(value), End(). Handlers are not owned.
    class IHandler {
    public:
        virtual ~IHandler() = default;
        virtual void Begin(const std::string& key, void* context) = 0;
        virtual void SetValue(const std::string& value) = 0;
        virtual void End() = 0;
    };

    CDataParser() = default;
    CDataParser(const CDataParser&) = delete;
    CDataParser& operator=(const CDataParser&) = delete;

    void SetDefaultHandler(IHandler* handler) { m_pDefaultHandler = handler; }
    // Keys compare exactly; a later registration replaces an earlier one; null unregisters.
    void RegisterHandler(const std::string& key, IHandler* handler);
    // Parses the text; false for a null text. Keys without a handler are skipped.
    bool ParseConfigText(const char* text, size_t length, void* context = nullptr) const;
    bool ParseConfigText(std::string_view text, void* context = nullptr) const {
        return ParseConfigText(text.data(), text.size(), context);
    }

private:
    std::map<std::string, IHandler*, std::less<>> m_handlers;
    IHandler* m_pDefaultHandler = nullptr;
};

// ---------------------------------------------------------------- free functions

// The data-file reader under the names its callers use.
std::unique_ptr<CDataTree> LoadDataFile(const CFileSystem* fs, const std::string& path, uint32_t flags = 0);
std::unique_ptr<CDataTree> LoadDataTree(const CFileSystem* fs, const std::string& path, uint32_t flags = 0);
// The data-file writer (CDataParser::Save).
bool SaveDataFile(const CDataTree* tree, const std::string& rootName, const CFileSystem* fs, const std::string& path,
                  int sheetIndex = -1, uint32_t flags = 0);
bool SaveDataTree(const CDataTree* tree, const std::string& rootName, const CFileSystem* fs, const std::string& path,
                  int sheetIndex = -1, uint32_t flags = 0);
bool SaveDataTreeFile(const CDataTree* tree, const std::string& rootName, const CFileSystem* fs,
                      const std::string& path, int sheetIndex = -1, uint32_t flags = 0);

// A new tree from XML text (the root is the document element); null when the
// text does not parse.
std::unique_ptr<CDataTree> ParseDataTreeText(std::string_view text, CLog* log = nullptr);

// Sets *out to prefix + the tree in a format (0 XML, 1 cfg, 2 csv, 3 xls).
// XML: the root element named rootName holds the tree root's value and one
// element per child, each holding its value and its own children; four
// blanks of indentation per level and "\n" after each line (none of either
// when compact); "<name/>" for a node without value and children; values
// escaped with EscapeXmlText; no declaration and no attributes. False for a
// null tree or output, or an unknown form.
bool WriteDataTreeText(const CDataTree* tree, const std::string& prefix, const std::string& rootName,
                       std::string* out, int form = 0, bool compact = false);

// Replaces each of 22 bytes by a numeric character reference: " & ' < > \ by
// &#034; &#038; &#039; &#060; &#062; &#092; and the bytes 0xE0 to 0xEF by
// &#224; to &#239;. True when something was replaced (the text is changed in
// place only then).
bool EscapeXmlText(std::string& text);

} // namespace Sdk
