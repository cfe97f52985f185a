#include "game/Localize/Localize.h"

#include <algorithm>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/Database.h"
#include "Sdk/Data/DatabaseQuery.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Utility/String.h"
#include "game/DB/Schema.h"
#include "game/Localize/LocalizeTexts.h"

namespace KR {

namespace {

CLocalize* s_pCurrentLocalize = nullptr;

const char* const kTableNames[CLocalize::TABLE_COUNT] = {"Strings_Localized", "Strings_Formatted"};

// Source lines the service's reports carry, so that they read the same in
// every build.
constexpr int kLineNullDatabase = 641;
constexpr int kLineMissingContext = 908;

// Clauses joined with one space: "SELECT " + columns, "FROM " + table,
// "WHERE " + condition, "LIMIT " + count (empty parts are left out).
std::string BuildSelect(const std::string& columns, const std::string& table, const std::string& condition,
                        int limit) {
    std::string text = "SELECT " + columns;
    text += " FROM " + table;
    if (!condition.empty()) text += " WHERE " + condition;
    if (limit > 0) text += " LIMIT " + std::to_string(limit);
    return text;
}

// Runs a one-value statement: the first column of the first row as text.
bool RunTextQuery(Sdk::CDatabase* database, const std::string& statement, std::string* out) {
    Sdk::CDatabaseQuery query(database, statement);
    if (!query.Step()) return false;
    *out = query.GetColumnText(0);
    return true;
}

} // namespace

SDK_IMPLEMENT_CLASS(KR::CLocalize, "CLocalize")

// ---------------------------------------------------------------- descriptors

CLocalizeTable::CLocalizeTable(std::string tableName)
    : m_strTableName(std::move(tableName)),
      m_idColumn(DBColumn_ID_0()),
      m_labelColumn(DBColumn_Label_1()),
      m_languageColumn(DBColumn_English_3()) {}

CLocalizelanguages::CLocalizelanguages(const std::vector<std::string>* productLanguages) {
    const bool keepAll = productLanguages == nullptr || productLanguages->empty();
    for (int position = 0; position <= 10; ++position) {
        const CDBColumn column = DBColumnAt_Strings(position);
        if (column.GetName() == "ID" || column.GetName() == "Label") continue;
        if (!keepAll &&
            std::find(productLanguages->begin(), productLanguages->end(), column.GetName()) == productLanguages->end())
            continue;
        auto language = std::make_unique<CLocalizeLanguage>();
        language->m_strName = column.GetName();
        language->m_iColumn = column.GetIndex();
        m_languages.push_back(std::move(language));
    }
}

CLocalizelanguages::~CLocalizelanguages() = default;

const CLocalizeLanguage* CLocalizelanguages::GetAt(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return m_languages[static_cast<size_t>(index)].get();
}

// ---------------------------------------------------------------- service

CLocalize::CLocalize() = default;
CLocalize::~CLocalize() {
    if (s_pCurrentLocalize == this) s_pCurrentLocalize = nullptr;
}

CLocalize* CLocalize::GetCurrent() { return s_pCurrentLocalize; }

CLocalize* CLocalize::SetCurrent(CLocalize* service) {
    CLocalize* previous = s_pCurrentLocalize;
    s_pCurrentLocalize = service;
    return previous;
}

bool CLocalize::Init(CLocalizelanguages* languages, const std::string& language, Sdk::CDatabase* database,
                     Sdk::CLog* log, const Sdk::CDataTree* config, bool preloadNow) {
    if (!languages || !database) return false;
    m_pLog = log;
    m_pLanguages = languages;
    for (int table = 0; table < TABLE_COUNT; ++table)
        m_apTables[table] = std::make_unique<CLocalizeTable>(kTableNames[table]);

    m_bPreload = false;
    if (config && config->HasChild("Preload")) m_bPreload = config->FindChild("Preload")->GetValue().GetBool();

    SetLanguage(language, database);

    if (m_bPreload && preloadNow)
        Preload(database);
    else
        m_pDatabase = database;
    return true;
}

void CLocalize::Release() {
    ClearCache();
    for (auto& table : m_apTables) table.reset();
    m_bPreload = false;
    m_pLanguages = nullptr;
    m_pDatabase = nullptr;
    m_pLog = nullptr;
}

bool CLocalize::SetLanguage(const std::string& name, Sdk::CDatabase* database) {
    if (!database) {
        Sdk::Report(__FILE__, kLineNullDatabase, Sdk::OUTPUT_WARNING, "Cannot set language: invalid NULL input DB");
        return false;
    }
    if (!m_pLanguages) return false;
    int index = -1;
    for (int i = 0; i < m_pLanguages->GetCount(); ++i) {
        if (Sdk::StrEqualNoCase(m_pLanguages->GetAt(i)->GetName(), name)) {
            index = i;
            break;
        }
    }
    if (index < 0) return false;

    // The name matched one of the language columns, so it is a plain column
    // name whatever its letter case.
    const int column = m_pLanguages->GetAt(index)->GetColumn();
    for (auto& table : m_apTables)
        if (table) table->m_languageColumn = CDBColumn(name, column);
    m_iCurrentLanguage = index;

    ClearCache();
    if (m_bPreload) Preload(database);
    return true;
}

bool CLocalize::SetLanguage(const std::string& name) { return SetLanguage(name, m_pDatabase); }

const CLocalizeLanguage* CLocalize::GetCurrentLanguage() const {
    if (!m_pLanguages || m_pLanguages->GetCount() == 0) return nullptr;
    if (m_iCurrentLanguage < 0) {
        for (int i = 0; i < m_pLanguages->GetCount(); ++i)
            if (Sdk::StrEqualNoCase(m_pLanguages->GetAt(i)->GetName(), "English")) return m_pLanguages->GetAt(i);
        return m_pLanguages->GetAt(0);
    }
    if (const CLocalizeLanguage* language = m_pLanguages->GetAt(m_iCurrentLanguage)) return language;
    return m_pLanguages->GetAt(0);
}

const CLocalizeTable* CLocalize::GetTable(int table) const {
    if (table < 0 || table >= TABLE_COUNT) return nullptr;
    return m_apTables[table].get();
}

// ---------------------------------------------------------------- lookups

bool CLocalize::GetText(const uint32_t& id, std::string& out) const { return FindById(TABLE_LOCALIZED, id, out); }

bool CLocalize::GetFormatText(const uint32_t& id, std::string& out) const {
    return FindById(TABLE_FORMATTED, id, out);
}

bool CLocalize::GetTextByLabel(const std::string& label, std::string& out) const {
    return FindByLabel(TABLE_LOCALIZED, label, out);
}

bool CLocalize::GetFormatTextByLabel(const std::string& label, std::string& out) const {
    return FindByLabel(TABLE_FORMATTED, label, out);
}

bool CLocalize::ResolveLabel(std::string* text) const {
    if (!text) return false;
    // The label is read before the text is written, so one string can be both.
    if (FindByLabel(TABLE_LOCALIZED, *text, *text)) return true;
    return FindByLabel(TABLE_FORMATTED, *text, *text);
}

bool CLocalize::IsPreloaded(int table) const {
    return table >= 0 && table < TABLE_COUNT && !m_textCache[table].empty();
}

bool CLocalize::FindById(int table, uint32_t id, std::string& out) const {
    if (table < 0 || table >= TABLE_COUNT) return false;
    const auto& cache = m_textCache[table];
    if (cache.empty()) return QueryById(m_apTables[table].get(), id, &out);
    const auto found = cache.find(id);
    if (found == cache.end()) return false;
    out = found->second;
    return true;
}

bool CLocalize::FindByLabel(int table, const std::string& label, std::string& out) const {
    if (label.empty()) return true;
    if (table < 0 || table >= TABLE_COUNT) return false;
    const auto& cache = m_textCache[table];
    if (cache.empty()) return QueryByLabel(m_apTables[table].get(), label, &out);
    const auto id = m_labelIndex[table].find(label);
    if (id == m_labelIndex[table].end()) return false;
    const auto found = cache.find(id->second);
    if (found == cache.end()) return false;
    out = found->second;
    return true;
}

std::string CLocalize::BuildQueryById(const CLocalizeTable& descriptor, uint32_t id) {
    const std::string condition =
        "(" + descriptor.m_idColumn.GetName() + " = " + std::to_string(static_cast<int32_t>(id)) + ")";
    return BuildSelect(descriptor.m_languageColumn.GetName(), descriptor.m_strTableName, condition, 1);
}

std::string CLocalize::BuildQueryByLabel(const CLocalizeTable& descriptor, const std::string& label) {
    const std::string condition =
        "(" + descriptor.m_labelColumn.GetName() + " = " + Sdk::CDatabase::QuoteText(label) + ")";
    return BuildSelect(descriptor.m_languageColumn.GetName(), descriptor.m_strTableName, condition, 1);
}

std::string CLocalize::BuildPreloadQuery(const CLocalizeTable& descriptor) {
    const std::string columns = descriptor.m_idColumn.GetName() + ", " + descriptor.m_languageColumn.GetName() +
                                ", " + descriptor.m_labelColumn.GetName();
    return BuildSelect(columns, descriptor.m_strTableName, std::string(), 0);
}

bool CLocalize::QueryById(const CLocalizeTable* descriptor, uint32_t id, std::string* out) const {
    if (!out || !descriptor || !m_pDatabase) return false;
    return RunTextQuery(m_pDatabase, BuildQueryById(*descriptor, id), out);
}

bool CLocalize::QueryByLabel(const CLocalizeTable* descriptor, const std::string& label, std::string* out) const {
    if (!out || !descriptor || !m_pDatabase) return false;
    return RunTextQuery(m_pDatabase, BuildQueryByLabel(*descriptor, label), out);
}

// ---------------------------------------------------------------- preloading

bool CLocalize::Preload(Sdk::CDatabase* database) {
    PreloadTable(TABLE_LOCALIZED, database);
    PreloadTable(TABLE_FORMATTED, database);
    return true;
}

bool CLocalize::PreloadTable(int table, Sdk::CDatabase* database) {
    if (table < 0 || table >= TABLE_COUNT || !m_apTables[table] || !database) return true;
    Sdk::CDatabaseQuery query(database, BuildPreloadQuery(*m_apTables[table]));
    auto& labels = m_labelIndex[table];
    auto& texts = m_textCache[table];
    while (query.Step()) {
        int32_t id = 0;
        query.GetColumnInt(0, id);
        const uint32_t key = static_cast<uint32_t>(id);
        labels[query.GetColumnText(2)] = key;
        texts[key] = query.GetColumnText(1);
    }
    return true;
}

void CLocalize::ClearCache() {
    for (int table = 0; table < TABLE_COUNT; ++table) {
        m_labelIndex[table].clear();
        m_textCache[table].clear();
    }
}

// ---------------------------------------------------------------- reports

void CLocalize::ReportMissingContext(const std::string& text) const {
    if (!m_pLog || !m_fnIsDebug || !m_fnIsDebug()) return;
    Sdk::OpenLogEntry(m_pLog, __FILE__, kLineMissingContext).WriteLine("Missing context : " + text);
}

bool CLocalize::GetErrorText(const Sdk::CDataTree* message, std::string* out, const std::string& defaultText) const {
    if (!out) return false;
    const Sdk::CDataTree* callResult = message ? message->FindChild("CallResult") : nullptr;
    auto value = [](const Sdk::CDataTree* node, const char* name) {
        return node ? node->GetChildString(name, std::string()) : std::string();
    };

    std::string label = value(message, "ErrLabel");
    if (label.empty()) label = value(callResult, "ErrLabel");

    if (!label.empty()) {
        Sdk::StrToUpper(label);
        const std::string candidates[] = {label, kLabelPrefix_LobbyMessage + label, kLabelPrefix_KestrelError + label,
                                          kLabelPrefix_ServerError + label};
        for (const std::string& candidate : candidates) {
            for (int table = 0; table < TABLE_COUNT && out->empty(); ++table) FindByLabel(table, candidate, *out);
        }
    }
    if (out->empty()) *out = value(message, "Message");
    if (out->empty()) *out = value(callResult, "Message");
    if (out->empty() && !label.empty()) *out = "Error: " + label;
    if (out->empty()) *out = defaultText;
    return true;
}

bool GetLocalizedErrorText(const Sdk::CDataTree* message, std::string* out) {
    CLocalize* service = CLocalize::GetCurrent();
    if (!service) return false;
    return service->GetErrorText(message, out, "Unknown error");
}

// ---------------------------------------------------------------- fixed texts

const std::vector<uint32_t>& GetFixedTextIds() {
    static const std::vector<uint32_t> ids = {kTextId_DigitGroupSeparator, kTextId_DayPartMorning,
                                              kTextId_DayPartAfternoon};
    return ids;
}

const std::vector<uint32_t>& GetFixedFormatIds() {
    static const std::vector<uint32_t> ids = {kFormatId_Number,      kFormatId_Date,      kFormatId_Duration,
                                              kFormatId_DurationAlt, kFormatId_TimeOfDay, kFormatId_DateTime};
    return ids;
}

std::string GetLanguageLabel(const std::string& language) {
    std::string upper = language;
    Sdk::StrToUpper(upper);
    return "LANGUAGE_" + upper;
}

const std::vector<std::string>& GetLanguageLabels() {
    static const std::vector<std::string> labels = [] {
        std::vector<std::string> all;
        for (const std::string& language : GetDBLanguageColumns()) all.push_back(GetLanguageLabel(language));
        return all;
    }();
    return labels;
}

} // namespace KR
