#include "game/DB/Query.h"

#include "Sdk/Common/Any.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DatabaseQuery.h"
#include "game/DB/Database.h"

namespace KR {

namespace {

const char* const kDatabaseNotLoaded = "Database not loaded";
const char* const kNullOutput = "Trying to use a null pointer as output";

bool IsLoaded(const CDatabase* database) { return database && database->m_bOpen; }

std::string Literal(const std::string& text) { return Sdk::CDatabase::QuoteText(text); }

// The schema table a statement may name, or null after "Unknown table ".
const SDBTableSchema* CheckTable(const std::string& table) {
    const SDBTableSchema* schema = FindDBTableSchemaOrSide(table);
    if (!schema) SDK_WARNING("Unknown table " + table);
    return schema;
}

// The descriptor names the column of that table at its position.
bool CheckColumn(const SDBTableSchema& schema, const CDBColumn& column) {
    if (column.m_iIndex >= 0 && column.m_iIndex < schema.m_iColumnCount &&
        column.m_strName == schema.m_pColumns[column.m_iIndex].m_szName)
        return true;
    SDK_WARNING("Unknown column " + column.m_strName);
    return false;
}

bool CheckTableAndColumn(const std::string& table, const CDBColumn& column) {
    const SDBTableSchema* schema = CheckTable(table);
    return schema && CheckColumn(*schema, column);
}

bool RunChange(CDatabase* database, const std::string& statement, const char* failure) {
    if (database->ExecuteDML(statement)) return true;
    SDK_WARNING(failure);
    return false;
}

bool UpdateText(const std::string& table, CDatabase* database, const CDBColumn& column, int32_t id,
                const std::string& valueText) {
    if (!IsLoaded(database)) {
        SDK_WARNING(kDatabaseNotLoaded);
        return false;
    }
    if (!CheckTableAndColumn(table, column)) return false;
    return RunChange(database, CQuery::BuildUpdate(table, column, id, valueText), "UPDATE query failed");
}

} // namespace

// ------------------------------------------------------------------ text forms

std::string ToText(uint8_t value) { return std::to_string(static_cast<unsigned>(value)); }
std::string ToText(int32_t value) { return std::to_string(value); }
std::string ToText(CRowId value) { return std::to_string(value.m_iValue); }
std::string ToText(float value) {
    Sdk::CAny any;
    any.SetFloat(value);
    return any.GetAsString();
}
std::string ToText(bool value) { return value ? "1" : "0"; }
std::string ToText(const char* value) { return value ? value : ""; }

// ------------------------------------------------------------- statement texts

std::string CQuery::BuildDeleteAll(const std::string& table) { return " DELETE  FROM " + table; }

std::string CQuery::BuildDelete(const std::string& table, const CDBColumn& column, int32_t value) {
    return " DELETE  FROM " + table + " WHERE " + column.m_strName + " =  " + ToText(value) + " ";
}

std::string CQuery::BuildSelectById(const std::string& table, int32_t id) {
    return " SELECT  *  FROM " + table + " WHERE " + DBColumn_ID_0().m_strName + " =  " + ToText(id) + " ";
}

std::string CQuery::BuildSelectColumnById(const std::string& table, const CDBColumn& column, int32_t id) {
    return " SELECT " + column.m_strName + " FROM " + table + " WHERE " + DBColumn_ID_0().m_strName + " =  " +
           ToText(id) + " ";
}

std::string CQuery::BuildUpdate(const std::string& table, const CDBColumn& column, int32_t id,
                                const std::string& valueText) {
    return " UPDATE " + table + " SET " + column.m_strName + " =  " + valueText + "  WHERE " +
           DBColumn_ID_0().m_strName + " =  " + ToText(id) + " ";
}

std::string CQuery::BuildInsert(const std::string& table, const CDBRow& row, bool firstValueNull) {
    std::string values;
    for (size_t i = 0; i < row.size(); ++i) {
        if (i > 0) values += ",";
        if (i == 0 && firstValueNull)
            values += "NULL";
        else
            values += " " + Literal(row[i].GetAsString()) + " ";
    }
    return " INSERT  INTO " + table + " VALUES  " + "(" + " " + values + " " + ")" + " ";
}

std::string CQuery::BuildUpdateRow(EDBTable table, const CDBRow& row, const CDBColumn& key, CQueryContext& context) {
    const SDBTableSchema& schema = GetDBTableSchema(table);
    context.m_strAssignments.clear();
    bool first = true;
    for (int p = 0; p < schema.m_iColumnCount; ++p) {
        const CDBColumn column = schema.ColumnAt(p);
        if (column.m_iIndex == key.m_iIndex) continue;
        if (!first) context.m_strAssignments += " , ";
        first = false;
        const std::string value = row.HasPosition(p) ? row[static_cast<size_t>(p)].GetAsString() : std::string();
        context.m_strAssignments += " " + column.m_strName + " " + " = " + " " + Literal(value) + " ";
    }
    const std::string keyValue =
        row.HasPosition(key.m_iIndex) ? row[static_cast<size_t>(key.m_iIndex)].GetAsString() : std::string();
    return std::string(" UPDATE  main  .  ") + schema.m_szName + "  SET " + context.m_strAssignments + " WHERE " +
           key.m_strName + " =  " + Literal(keyValue) + " ";
}

// ------------------------------------------------------------------ operations

bool CQuery::DeleteAll(const std::string& table, CDatabase* database) {
    if (!IsLoaded(database)) {
        SDK_WARNING(kDatabaseNotLoaded);
        return false;
    }
    if (!CheckTable(table)) return false;
    return RunChange(database, BuildDeleteAll(table), "DELETE query failed");
}

bool CQuery::Delete(const std::string& table, CDatabase* database, const CDBColumn& column, int32_t value) {
    if (!IsLoaded(database)) {
        SDK_WARNING(kDatabaseNotLoaded);
        return false;
    }
    if (!CheckTableAndColumn(table, column)) return false;
    return RunChange(database, BuildDelete(table, column, value), "DELETE query failed");
}

bool CQuery::SelectById(const std::string& table, CDatabase* database, int32_t id, CDBRow* row) {
    if (!row) {
        SDK_WARNING(kNullOutput);
        return false;
    }
    if (!IsLoaded(database)) {
        SDK_WARNING(kDatabaseNotLoaded);
        return false;
    }
    if (!CheckTable(table)) return false;
    Sdk::CDatabaseQuery cursor(database, BuildSelectById(table, id));
    if (!cursor.IsOpen()) {
        SDK_WARNING("SELECT query failed");
        return false;
    }
    return FetchRow(cursor, row);
}

bool CQuery::SelectColumnById(const std::string& table, CDatabase* database, const CDBColumn& column, int32_t id,
                              Sdk::CAny* value) {
    if (!value) {
        SDK_WARNING(kNullOutput);
        return false;
    }
    if (!IsLoaded(database)) {
        SDK_WARNING(kDatabaseNotLoaded);
        return false;
    }
    if (!CheckTableAndColumn(table, column)) return false;
    Sdk::CDatabaseQuery cursor(database, BuildSelectColumnById(table, column, id));
    if (cursor.IsOpen() && cursor.Step()) {
        cursor.GetStatement()->ReadValue(0, *value);
        return true;
    }
    SDK_WARNING("SELECT query failed");
    value->SetInt32(0);
    return false;
}

namespace {

// SelectColumnById into a typed output, converted from the read value.
template <class T, class Convert>
bool SelectTypedById(const std::string& table, CDatabase* database, const CDBColumn& column, int32_t id, T* value,
                     Convert convert) {
    if (!value) {
        SDK_WARNING(kNullOutput);
        return false;
    }
    Sdk::CAny read;
    if (!CQuery::SelectColumnById(table, database, column, id, &read)) return false;
    *value = convert(read);
    return true;
}

} // namespace

bool CQuery::SelectIntById(const std::string& table, CDatabase* database, const CDBColumn& column, int32_t id,
                           int32_t* value) {
    return SelectTypedById(table, database, column, id, value, [](const Sdk::CAny& v) { return v.GetInt32(); });
}

bool CQuery::SelectFloatById(const std::string& table, CDatabase* database, const CDBColumn& column, int32_t id,
                             float* value) {
    return SelectTypedById(table, database, column, id, value, [](const Sdk::CAny& v) { return v.GetFloat(); });
}

bool CQuery::SelectStringById(const std::string& table, CDatabase* database, const CDBColumn& column, int32_t id,
                              std::string* value) {
    return SelectTypedById(table, database, column, id, value, [](const Sdk::CAny& v) { return v.GetAsString(); });
}

bool CQuery::Update(const std::string& table, CDatabase* database, const CDBColumn& column, int32_t id,
                    const std::string& value) {
    return UpdateText(table, database, column, id, Literal(value));
}

bool CQuery::Update(const std::string& table, CDatabase* database, const CDBColumn& column, int32_t id,
                    const char* value) {
    return Update(table, database, column, id, std::string(value ? value : ""));
}

bool CQuery::Update(const std::string& table, CDatabase* database, const CDBColumn& column, int32_t id,
                    const uint8_t& value) {
    return UpdateText(table, database, column, id, ToText(value));
}

bool CQuery::Update(const std::string& table, CDatabase* database, const CDBColumn& column, int32_t id,
                    const int32_t& value) {
    return UpdateText(table, database, column, id, ToText(value));
}

bool CQuery::Update(const std::string& table, CDatabase* database, const CDBColumn& column, int32_t id,
                    const float& value) {
    return UpdateText(table, database, column, id, ToText(value));
}

bool CQuery::Update(const std::string& table, CDatabase* database, const CDBColumn& column, int32_t id,
                    const CRowId& value) {
    return UpdateText(table, database, column, id, ToText(value));
}

bool CQuery::Insert(const std::string& table, CDatabase* database, const CDBRow& row, CQueryContext& /*context*/,
                    bool firstValueNull, int32_t* newId) {
    if (!IsLoaded(database)) {
        SDK_WARNING(kDatabaseNotLoaded);
        return false;
    }
    if (!CheckTable(table)) return false;
    if (!RunChange(database, BuildInsert(table, row, firstValueNull), "INSERT query failed")) return false;
    if (newId) *newId = static_cast<int32_t>(database->GetLastInsertId());
    return true;
}

bool CQuery::InsertRow(const std::string& table, CDatabase* database, const CDBRow& row, bool firstValueNull,
                       int32_t* newId) {
    CQueryContext context;
    return Insert(table, database, row, context, firstValueNull, newId);
}

bool CQuery::UpdateRow(EDBTable table, CDatabase* database, const CDBRow& row, const CDBColumn& key,
                       CQueryContext& context) {
    if (!IsLoaded(database)) {
        SDK_WARNING(kDatabaseNotLoaded);
        return false;
    }
    const SDBTableSchema& schema = GetDBTableSchema(table);
    if (!CheckColumn(schema, key)) return false;
    if (row.size() < static_cast<size_t>(schema.m_iColumnCount)) {
        SDK_WARNING("UPDATE query failed");
        return false;
    }
    return RunChange(database, BuildUpdateRow(table, row, key, context), "UPDATE query failed");
}

bool CQuery::Step(Sdk::CDatabaseQuery& cursor) { return cursor.Step(); }

bool CQuery::FetchRow(Sdk::CDatabaseQuery& cursor, CDBRow* row) {
    if (!cursor.IsOpen()) return false;
    return cursor.GetStatement()->FetchRow(row);
}

// ---------------------------------------------------------- localised names

std::string BuildLocalizeNamesStatement(const std::string& listingTable, const std::string& namesTable,
                                        const std::string& language) {
    const std::string id = DBColumn_ID_0().m_strName;
    const std::string name = listingTable == DBTable_Player_Listing() ? DBColumn_strName_2().m_strName
                                                                      : DBColumn_strName_1().m_strName;
    return " UPDATE  " + listingTable + "  SET  " + name + "  =  " + "(" + "  SELECT " + language + " FROM  " +
           namesTable + "  WHERE  " + namesTable + "." + id + "  =  " + listingTable + "." + id + "  " + ")" + " ";
}

namespace {

bool LocalizeNames(CDatabase* database, const std::string& listing, const std::string& names,
                   const std::string& language, bool namesOptional) {
    if (!IsLoaded(database)) return false;
    if (namesOptional && !database->TableExists(names)) return true;
    // The language becomes a column name of the statement: only the language columns pass.
    if (!IsDBLanguageColumn(language)) return false;
    return database->ExecuteDML(BuildLocalizeNamesStatement(listing, names, language));
}

} // namespace

bool LocalizePlayerNames(CDatabase* mainDatabase, const std::string& language) {
    return LocalizeNames(mainDatabase, DBTable_Player_Listing(), DBTable_Player_Listing_Names(), language, false);
}

bool LocalizeTeamNames(CDatabase* mainDatabase, const std::string& language) {
    return LocalizeNames(mainDatabase, DBTable_Team_Listing(), DBTable_Team_Listing_Names(), language, true);
}

} // namespace KR
