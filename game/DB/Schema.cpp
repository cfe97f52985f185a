#include "game/DB/Schema.h"

#include <array>

namespace KR {

namespace {

// One column array per table, each entry naming its descriptor function, so
// that a table column without a descriptor does not compile.
#define KR_DB_TABLE_BEGIN(Table, Count) const SDBColumnSchema s_columns_##Table[Count] = {
#define KR_DB_TABLE_COLUMN(Table, Name, Position, Type) {#Name, Position, Type, &DBColumn_##Name##_##Position},
#define KR_DB_TABLE_END(Table) };
#include "game/DB/SchemaTables.inl"
#undef KR_DB_TABLE_BEGIN
#undef KR_DB_TABLE_COLUMN
#undef KR_DB_TABLE_END

const SDBTableSchema s_tables[DBTABLE_COUNT] = {
#define KR_DB_TABLE_BEGIN(Table, Count) {DBTABLE_##Table, #Table, Count, s_columns_##Table},
#define KR_DB_TABLE_COLUMN(Table, Name, Position, Type)
#define KR_DB_TABLE_END(Table)
#include "game/DB/SchemaTables.inl"
#undef KR_DB_TABLE_BEGIN
#undef KR_DB_TABLE_COLUMN
#undef KR_DB_TABLE_END
};

CDBColumn ColumnAt(EDBTable table, int position) { return s_tables[table].ColumnAt(position); }

} // namespace

CDBColumn SDBTableSchema::ColumnAt(int position) const {
    if (position < 1 || position >= m_iColumnCount) return DBColumn_ID_0();
    const SDBColumnSchema& column = m_pColumns[position];
    return CDBColumn(column.m_szName, column.m_iIndex);
}

int SDBTableSchema::FindColumn(std::string_view name) const {
    for (int i = 0; i < m_iColumnCount; ++i)
        if (name == m_pColumns[i].m_szName) return i;
    return -1;
}

const SDBTableSchema& GetDBTableSchema(EDBTable table) { return s_tables[table]; }

const SDBTableSchema* FindDBTableSchema(std::string_view name) {
    for (const SDBTableSchema& table : s_tables)
        if (name == table.m_szName) return &table;
    return nullptr;
}

const SDBTableSchema* FindDBTableSchemaOrSide(std::string_view name) {
    if (const SDBTableSchema* table = FindDBTableSchema(name)) return table;
    for (std::string_view prefix : {std::string_view("Home_"), std::string_view("Away_")})
        if (name.substr(0, prefix.size()) == prefix) return FindDBTableSchema(name.substr(prefix.size()));
    return nullptr;
}

const std::vector<const SDBTableSchema*>& GetDBSchema() {
    static const std::vector<const SDBTableSchema*> s_all = [] {
        std::vector<const SDBTableSchema*> all;
        for (const SDBTableSchema& table : s_tables) all.push_back(&table);
        return all;
    }();
    return s_all;
}

const std::vector<std::string>& GetDBLanguageColumns() {
    // The text tables hold "ID", "Label", then one column per language.
    static const std::vector<std::string> s_languages = [] {
        std::vector<std::string> languages;
        const SDBTableSchema& strings = s_tables[DBTABLE_Strings_Localized];
        for (int i = 2; i < strings.m_iColumnCount; ++i) languages.emplace_back(strings.m_pColumns[i].m_szName);
        return languages;
    }();
    return s_languages;
}

bool IsDBLanguageColumn(std::string_view name) {
    for (const std::string& language : GetDBLanguageColumns())
        if (name == language) return true;
    return false;
}

bool IsPlainSqlIdentifier(std::string_view name) {
    if (name.empty()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !(digit && i > 0)) return false;
    }
    return true;
}

CDBColumn DBColumnAt_Calendar(int position) { return ColumnAt(DBTABLE_Calendar, position); }
CDBColumn DBColumnAt_Rule_Listing(int position) { return ColumnAt(DBTABLE_Rule_Listing, position); }
CDBColumn DBColumnAt_Player_Listing(int position) { return ColumnAt(DBTABLE_Player_Listing, position); }
CDBColumn DBColumnAt_Statistics_Season_Teams(int position) { return ColumnAt(DBTABLE_Statistics_Season_Teams, position); }
CDBColumn DBColumnAt_Statistics_Teams(int position) { return ColumnAt(DBTABLE_Statistics_Teams, position); }
CDBColumn DBColumnAt_SavedGameInfo(int position) { return ColumnAt(DBTABLE_SavedGameInfo, position); }
CDBColumn DBColumnAt_Statistics_Season_Players(int position) { return ColumnAt(DBTABLE_Statistics_Season_Players, position); }
CDBColumn DBColumnAt_Statistics_Players(int position) { return ColumnAt(DBTABLE_Statistics_Players, position); }
CDBColumn DBColumnAt_Team_Listing(int position) { return ColumnAt(DBTABLE_Team_Listing, position); }
CDBColumn DBColumnAt_Equipment_Listing(int position) { return ColumnAt(DBTABLE_Equipment_Listing, position); }
CDBColumn DBColumnAt_Player_Types(int position) { return ColumnAt(DBTABLE_Player_Types, position); }
CDBColumn DBColumnAt_Team_Rankings(int position) { return ColumnAt(DBTABLE_Team_Rankings, position); }
CDBColumn DBColumnAt_Team_Sponsors(int position) { return ColumnAt(DBTABLE_Team_Sponsors, position); }
CDBColumn DBColumnAt_Strings(int position) { return ColumnAt(DBTABLE_Strings_Localized, position); }

} // namespace KR
