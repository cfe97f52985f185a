#pragma once
// KR::CLocalize: the game's text service. Every text the game shows lives in
// one of two tables of the main content database and is fetched in the
// language chosen at start-up, by numeric id or by label:
//   table 0, "Strings_Localized": plain texts;
//   table 1, "Strings_Formatted": format texts with "$NAME" placeholders,
//   filled from a KR::CLocalizeArgs list (LocalizeArgs.h).
// Both tables have the columns "ID", "Label" and one text column per
// language (French, English, Italian, German, Russian, Spanish, Czech,
// Hungarian, Polish at positions 2 to 10).
//
// Without preloading every lookup runs one statement on the main database.
// With the configuration key "Preload" both tables of the current language
// are read into memory at each language selection, and lookups are then
// answered from memory only (a text missing there is missing, even when the
// database has it). A table that read no row counts as not preloaded.
//
// A failed lookup leaves the output text unchanged.
//
// There is one service. The game object creates it, makes it current
// (SetCurrent) and releases it; code that has no other way to reach it (the
// argument list's number and duration forms, the lobby error texts) uses the
// current one.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Common/NonCopyable.h"
#include "game/DB/DBColumn.h"

namespace Sdk {
class CDatabase;
class CDataTree;
class CLog;
}

namespace KR {

class CLocalizeArgs;

// The descriptor of one text table: its name and the three columns read.
class CLocalizeTable {
public:
    explicit CLocalizeTable(std::string tableName);

    std::string m_strTableName;
    CDBColumn m_idColumn;        // "ID", 0
    CDBColumn m_labelColumn;     // "Label", 1
    CDBColumn m_languageColumn;  // the current language; "English", 3 when made
};

// One language the product offers: its name, spelled as its text column, and
// the column's position (2 to 10).
struct CLocalizeLanguage {
    std::string m_strName;
    int m_iColumn = 0;

    const std::string& GetName() const { return m_strName; }
    int GetColumn() const { return m_iColumn; }
};

// The languages the product offers, in text-column order. Built from the
// product's language names: a column is kept when the product names it
// (exact spelling); a product that names none (or no product) keeps all nine.
// The position of an entry is the language index of KR::CLocalize.
class CLocalizelanguages : public Sdk::CNonCopyable {
public:
    // productLanguages: the product's language names, or null without a product.
    explicit CLocalizelanguages(const std::vector<std::string>* productLanguages = nullptr);
    virtual ~CLocalizelanguages();

    int GetCount() const { return static_cast<int>(m_languages.size()); }
    // The entry at an index, or null.
    const CLocalizeLanguage* GetAt(int index) const;

    std::vector<std::unique_ptr<CLocalizeLanguage>> m_languages;
};

// A date as the callers hand it to FormatDate.
struct CLocalizeDate {
    int32_t m_iYear = 0;
    int32_t m_iMonth = 0;
    int32_t m_iDay = 0;
    int32_t m_iHour = 0;
    int32_t m_iMinute = 0;
    int32_t m_iSecond = 0;
};

class CLocalize : public Sdk::CNonCopyable {
    SDK_DECLARE_ROOT_CLASS(CLocalize)
public:
    enum ETable { TABLE_LOCALIZED = 0, TABLE_FORMATTED = 1, TABLE_COUNT = 2 };

    CLocalize();
    virtual ~CLocalize();

    // Binds the service: keeps the language list and the log, makes both
    // table descriptors (English), reads "Preload" from the configuration node
    // (may be null), and selects the language (a failure leaves the tables on
    // English with no language selected). Then, when "Preload" is set and
    // preloadNow too, the tables are read once more and the database is not
    // kept; otherwise it is kept for later lookups. False, with nothing bound,
    // when the language list or the database is null.
    virtual bool Init(CLocalizelanguages* languages, const std::string& language, Sdk::CDatabase* database,
                      Sdk::CLog* log, const Sdk::CDataTree* config, bool preloadNow);
    // Empties the caches, deletes the descriptors, clears the preload flag and
    // forgets language list, database and log. The language index stays.
    virtual void Release();

    // Selects the first language of the list whose name equals the given one
    // ignoring case; both tables then read the column of that name as the
    // caller spelled it. Empties the caches, and reads them again when
    // preloading. A null database warns "Cannot set language: invalid NULL
    // input DB"; an unknown name fails silently; either way nothing changes.
    bool SetLanguage(const std::string& name, Sdk::CDatabase* database);
    // The same with the database kept by Init.
    bool SetLanguage(const std::string& name);
    // The current language; before any selection the "English" entry, or the
    // first when English is not offered; the first entry for an index beyond
    // the list. Null when the list is missing or empty.
    const CLocalizeLanguage* GetCurrentLanguage() const;
    int GetCurrentLanguageIndex() const { return m_iCurrentLanguage; }

    // Texts of table 0 / raw format texts of table 1, by id or by label.
    bool GetText(const uint32_t& id, std::string& out) const;
    bool GetFormatText(const uint32_t& id, std::string& out) const;
    bool GetTextByLabel(const std::string& label, std::string& out) const;
    bool GetFormatTextByLabel(const std::string& label, std::string& out) const;
    // Replaces a label by its text in place: table 0, then table 1. False for a
    // null pointer or a label found in neither (the text is then unchanged).
    // An empty text counts as found.
    bool ResolveLabel(std::string* text) const;

    // Lookup in a table (0 or 1): from memory when the table is preloaded,
    // else one statement. An empty label is found at once, out unchanged.
    bool FindById(int table, uint32_t id, std::string& out) const;
    bool FindByLabel(int table, const std::string& label, std::string& out) const;
    // One statement on the kept database: the text of the current language
    // (NULL reads as the empty text). False without descriptor, output or
    // database, or when no row comes back.
    bool QueryById(const CLocalizeTable* descriptor, uint32_t id, std::string* out) const;
    bool QueryByLabel(const CLocalizeTable* descriptor, const std::string& label, std::string* out) const;

    // Reads both tables of the current language into memory; always true.
    bool Preload(Sdk::CDatabase* database);
    bool PreloadTable(int table, Sdk::CDatabase* database);
    void ClearCache();
    bool IsPreloaded(int table) const;
    bool GetPreloadFlag() const { return m_bPreload; }

    // Writes "Missing context : " + text to the log when the game runs in
    // debug mode (see SetDebugQuery) and Init was given a log.
    void ReportMissingContext(const std::string& text) const;
    // How the service learns whether the game runs in debug mode (none: never).
    void SetDebugQuery(std::function<bool()> isDebug) { m_fnIsDebug = std::move(isDebug); }

    // The text to show for a lobby or back-end answer: the texts of its error
    // label (as it is, then "LOBBY_MESSAGE_", "GUI_GC_KESTREL_ERROR_" and
    // "GUI_GC_SERVER_ERROR_" + label, each in table 0 then 1), then its
    // message, then "Error: " + label, then the default text; each step only
    // while the output is still empty. False only for a null output.
    bool GetErrorText(const Sdk::CDataTree* message, std::string* out, const std::string& defaultText) const;

    // ---- formatted texts (LocalizeFormat.cpp)

    // The format text filled with the arguments. Without arguments the raw
    // format text is delivered, "Missing context" is reported and the result
    // is false. A missing text: false, out unchanged.
    bool GetFormattedText(const uint32_t& id, std::string& out, const CLocalizeArgs* args) const;
    bool GetFormattedTextByLabel(const std::string& label, std::string& out, const CLocalizeArgs* args) const;
    // The whole part of the value, digits grouped by three with text 2 as the
    // separator (a space when it is missing or empty), placed in format text 1
    // ($PRICE). Values below 0.1 or from 1e32 in magnitude keep their exponent
    // form. False, out unchanged, when format text 1 is missing.
    bool FormatNumber(const double& value, std::string& out) const;
    // Format text 2 ($YEAR $MONTH $DAY), or 529 with $HOUR $MIN $SEC.
    bool FormatDate(const CLocalizeDate& date, bool withTime, std::string& out) const;
    // Format text 3 (first variant) or 4 with $MINUTES $SECONDS $CENTS of the
    // absolute value (whole hours are not shown); "-" in front for a negative
    // duration. Always true.
    bool FormatDuration(const int& milliseconds, std::string& out, bool firstVariant) const;
    // Format text 5 with $HOURS_24, $HOURS_12 (0 to 11), $MINUTES and
    // $DAY_PART (text 3 before noon, 4 from noon). An hour or minute of -1
    // takes the current local time for both.
    bool FormatTime(int hour, int minute, std::string& out) const;

    // Statement texts of the lookups (for tests and logs).
    static std::string BuildQueryById(const CLocalizeTable& descriptor, uint32_t id);
    static std::string BuildQueryByLabel(const CLocalizeTable& descriptor, const std::string& label);
    static std::string BuildPreloadQuery(const CLocalizeTable& descriptor);

    const CLocalizeTable* GetTable(int table) const;
    Sdk::CDatabase* GetDatabase() const { return m_pDatabase; }
    CLocalizelanguages* GetLanguages() const { return m_pLanguages; }

    // The game's service, or null.
    static CLocalize* GetCurrent();
    // Makes a service current (null: none); returns the previous one.
    static CLocalize* SetCurrent(CLocalize* service);

private:
    bool m_bPreload = false;
    Sdk::CDatabase* m_pDatabase = nullptr;
    Sdk::CLog* m_pLog = nullptr;
    CLocalizelanguages* m_pLanguages = nullptr;
    int m_iCurrentLanguage = -1;
    std::unique_ptr<CLocalizeTable> m_apTables[TABLE_COUNT];
    std::map<std::string, uint32_t> m_labelIndex[TABLE_COUNT];
    std::map<uint32_t, std::string> m_textCache[TABLE_COUNT];
    std::function<bool()> m_fnIsDebug;
};

// The lobby error text through the current service with the default
// "Unknown error"; false when there is no service.
bool GetLocalizedErrorText(const Sdk::CDataTree* message, std::string* out);

} // namespace KR
