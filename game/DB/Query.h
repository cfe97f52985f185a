#pragma once
// KR::CQuery: the statement builder of the data managers. Each operation
// builds one statement from literal fragments, the table-name constant and
// column descriptors of the schema (Schema.h), runs it on a game database
// and reports a failure with a warning and false.
//
// Text values enter statements only as SQL text literals (single quotes, each
// inner quote doubled, Sdk::CDatabase::QuoteText); numbers as plain decimal
// text. Table and column names are checked against the schema before they
// reach a statement: a table of the schema (or its "Home_"/"Away_" copy in a
// match database) and, for descriptors, the column of that table at the
// descriptor's position. Anything else is refused ("Unknown table " /
// "Unknown column " + name) and runs nothing.
//
// Reports are warnings: "Database not loaded", "Trying to use a null pointer
// as output", "DELETE query failed", "SELECT query failed", "UPDATE query
// failed", "INSERT query failed". A failed data-changing statement has
// already been reported by the kit with its text.

#include <cstdint>
#include <string>

#include "game/DB/DBColumn.h"
#include "game/DB/DBRow.h"
#include "game/DB/Schema.h"

namespace Sdk {
class CAny;
class CDatabaseQuery;
}

namespace KR {

class CDatabase;

// Work buffers of an insert or a row update; the row update builds its
// assignment list in the third. Callers that insert many rows in a loop may
// keep one context for the whole loop.
struct CQueryContext {
    std::string m_strText1;
    std::string m_strText2;
    std::string m_strAssignments;
};

// The type in which managers hold the "ID" of a row.
struct CRowId {
    int32_t m_iValue = 0;
    CRowId() = default;
    explicit CRowId(int32_t value) : m_iValue(value) {}
};

// Text forms of values put into statements and messages.
std::string ToText(uint8_t value);  // 0 .. 255
std::string ToText(int32_t value);  // signed decimal
std::string ToText(CRowId value);   // signed decimal
std::string ToText(float value);    // the tagged value's float text: enough digits to keep the float exact
std::string ToText(bool value);     // "0" or "1"
std::string ToText(const char* value);  // the text itself (null: empty)

class CQuery {
public:
    // " DELETE  FROM " table
    static bool DeleteAll(const std::string& table, CDatabase* database);
    // " DELETE  FROM " table " WHERE " column " =  " value " "
    static bool Delete(const std::string& table, CDatabase* database, const CDBColumn& column, int32_t value);

    // " SELECT  *  FROM " table " WHERE ID =  " id " ": the row read into the
    // first (smaller of its size and the result's column count) values of
    // the caller's row. False without a report when no row has that ID (the
    // row is untouched).
    static bool SelectById(const std::string& table, CDatabase* database, int32_t id, CDBRow* row);
    // " SELECT " column " FROM " table " WHERE ID =  " id " ": the value of
    // the column; on failure "SELECT query failed" and the value is the int 0.
    static bool SelectColumnById(const std::string& table, CDatabase* database, const CDBColumn& column, int32_t id,
                                 Sdk::CAny* value);
    // SelectColumnById converted; the output is left alone on failure.
    static bool SelectIntById(const std::string& table, CDatabase* database, const CDBColumn& column, int32_t id,
                              int32_t* value);
    static bool SelectFloatById(const std::string& table, CDatabase* database, const CDBColumn& column, int32_t id,
                                float* value);
    static bool SelectStringById(const std::string& table, CDatabase* database, const CDBColumn& column, int32_t id,
                                 std::string* value);

    // " UPDATE " table " SET " column " =  " value "  WHERE ID =  " id " ".
    // The text value as a text literal; numbers as their text forms (ToText).
    static bool Update(const std::string& table, CDatabase* database, const CDBColumn& column, int32_t id,
                       const std::string& value);
    static bool Update(const std::string& table, CDatabase* database, const CDBColumn& column, int32_t id,
                       const char* value);
    static bool Update(const std::string& table, CDatabase* database, const CDBColumn& column, int32_t id,
                       const uint8_t& value);
    static bool Update(const std::string& table, CDatabase* database, const CDBColumn& column, int32_t id,
                       const int32_t& value);
    static bool Update(const std::string& table, CDatabase* database, const CDBColumn& column, int32_t id,
                       const float& value);
    static bool Update(const std::string& table, CDatabase* database, const CDBColumn& column, int32_t id,
                       const CRowId& value);

    // " INSERT  INTO " table " VALUES  ( " values " ) ": every value of the row
    // as a text literal, in position order, " v " entries joined by ",";
    // with firstValueNull the first entry is NULL so that the database
    // chooses the new "ID", which newId (may be null) then receives.
    static bool Insert(const std::string& table, CDatabase* database, const CDBRow& row, CQueryContext& context,
                       bool firstValueNull, int32_t* newId);
    // Insert with a fresh context.
    static bool InsertRow(const std::string& table, CDatabase* database, const CDBRow& row, bool firstValueNull,
                          int32_t* newId);

    // Writes every column of the row except the key column to the stored row
    // whose key equals the row's key value:
    // " UPDATE  main  .  " table "  SET " assignments " WHERE " key " =  " key value " ".
    // The row holds at least the table's column count of values. A key
    // matching no row succeeds and changes nothing.
    static bool UpdateRow(EDBTable table, CDatabase* database, const CDBRow& row, const CDBColumn& key,
                          CQueryContext& context);
    template <EDBTable TTable>
    static bool UpdateRow(CDatabase* database, const CDBRow& row, const CDBColumn& key, CQueryContext& context) {
        return UpdateRow(TTable, database, row, key, context);
    }
    // UpdateRow with a fresh context; the table name is not used (the
    // statement names the instance's own table).
    template <EDBTable TTable>
    static bool UpdateTableRow(const std::string& /*table*/, CDatabase* database, const CDBRow& row,
                               const CDBColumn& key) {
        CQueryContext context;
        return UpdateRow(TTable, database, row, key, context);
    }

    // The cursor's next row; false without a statement or at the end.
    static bool Step(Sdk::CDatabaseQuery& cursor);
    // Steps and copies the new row into the caller's row (see SelectById);
    // false without a statement or at the end.
    static bool FetchRow(Sdk::CDatabaseQuery& cursor, CDBRow* row);

    // Statement texts, as the operations build them (for tests and logs).
    static std::string BuildDeleteAll(const std::string& table);
    static std::string BuildDelete(const std::string& table, const CDBColumn& column, int32_t value);
    static std::string BuildSelectById(const std::string& table, int32_t id);
    static std::string BuildSelectColumnById(const std::string& table, const CDBColumn& column, int32_t id);
    static std::string BuildUpdate(const std::string& table, const CDBColumn& column, int32_t id,
                                   const std::string& valueText);
    static std::string BuildInsert(const std::string& table, const CDBRow& row, bool firstValueNull);
    static std::string BuildUpdateRow(EDBTable table, const CDBRow& row, const CDBColumn& key,
                                      CQueryContext& context);
};

// The names of the predefined players and teams in the language chosen: one
// UPDATE each that sets "strName" of "Player_Listing" / "Team_Listing" from
// the language column of "Player_Listing_Names" / "Team_Listing_Names" with
// the same "ID". The language must be one of the language columns (any other
// name runs nothing and gives false). False when the database is missing or
// not open or the statement fails. The team form is true and does nothing
// when the main database has no "Team_Listing_Names".
bool LocalizePlayerNames(CDatabase* mainDatabase, const std::string& language);
bool LocalizeTeamNames(CDatabase* mainDatabase, const std::string& language);
// The statement text of either (listing "Player_Listing" or "Team_Listing").
std::string BuildLocalizeNamesStatement(const std::string& listingTable, const std::string& namesTable,
                                        const std::string& language);

} // namespace KR
