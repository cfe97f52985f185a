#pragma once
// Reading query results: a prepared statement (CDatabaseStatement) and the
// cursor that owns one (CDatabaseQuery).
//
// Column reads share one rule: a column position outside the result, a
// statement that has ended, and an SQL NULL all read as NULL.

#include <cstdint>
#include <string>
#include <vector>

#include "Sdk/Data/Database.h"

struct sqlite3_stmt;

namespace Sdk {

class CAny;

class CDatabaseStatement {
public:
    CDatabaseStatement(const CDatabaseStatement&) = delete;
    CDatabaseStatement& operator=(const CDatabaseStatement&) = delete;

    // Next row: true while a row is current (the changes counter given at
    // creation then receives the connection's count of changed rows). At the
    // end, or after "Could not step query", the statement is finalised and
    // every later step is false.
    bool Step();
    // Step, then copy columns 0 .. k-1 into the row's values (k: the smaller
    // of the row's size and the column count) with ReadValue; values beyond
    // k stay. A null row only steps.
    bool FetchRow(std::vector<CAny>* row);

    // INTEGER: 32-bit int, FLOAT: double, TEXT: owned text (true); NULL: the
    // int 0 (false); BLOB: the value is left as it was (false).
    bool ReadValue(int column, CAny& value) const;
    // The column as text (true); NULL: the empty text (false). A BLOB gives its bytes.
    bool ReadText(int column, std::string& text) const;
    // The column as int / float (true); NULL: 0 (false).
    bool ReadInt(int column, int32_t& value) const;
    bool ReadInt64(int column, int64_t& value) const;
    bool ReadFloat(int column, float& value) const;
    bool ReadDouble(int column, double& value) const;
    // The column's text; empty for NULL.
    std::string GetColumnText(int column) const;
    std::string GetColumnName(int column) const;
    bool IsColumnNull(int column) const;

    int GetColumnCount() const { return m_iColumnCount; }
    CDatabase* GetDatabase() const { return m_pDatabase; }
    // False once the statement has ended (or its database was closed).
    bool IsActive() const { return m_pStatement != nullptr; }
    // True when a step failed (rather than reaching the end of the rows).
    bool HasFailed() const { return m_bFailed; }

private:
    friend class CDatabase;
    CDatabaseStatement(CDatabase* database, sqlite3_stmt* statement, int* changes);
    ~CDatabaseStatement();
    void Finalize();
    // The column's SQLite type, or NULL for a position outside the current row.
    int GetType(int column) const;

    CDatabase* m_pDatabase = nullptr;
    sqlite3_stmt* m_pStatement = nullptr;
    int* m_piChanges = nullptr;
    int m_iColumnCount = 0;
    bool m_bHasRow = false;
    bool m_bFailed = false;
};

// A cursor over a query: the database and the statement prepared on it (null
// when the query could not be prepared). Closed on destruction.
class CDatabaseQuery {
public:
    CDatabaseQuery() = default;
    CDatabaseQuery(CDatabase* database, const std::string& query, int* changes = nullptr) {
        Open(database, query, changes);
    }
    CDatabaseQuery(CDatabase* database, const std::string& query, const TDatabaseParamList& params) {
        Open(database, query, params);
    }
    ~CDatabaseQuery() { Close(); }
    CDatabaseQuery(const CDatabaseQuery&) = delete;
    CDatabaseQuery& operator=(const CDatabaseQuery&) = delete;

    // Prepares the query (closing a previous one). The statement stays null
    // when the database is null or closed, the text does not compile, or it
    // yields no columns ("Could not create query (" in the log). True when prepared.
    bool Open(CDatabase* database, const std::string& query, int* changes = nullptr);
    // The same with values bound in order to parameters 1, 2, ...
    bool Open(CDatabase* database, const std::string& query, const TDatabaseParamList& params,
              int* changes = nullptr);
    // Finalises the statement through its database; harmless when not open.
    void Close();

    bool IsOpen() const { return m_pStatement != nullptr; }
    CDatabase* GetDatabase() const { return m_pDatabase; }
    CDatabaseStatement* GetStatement() const { return m_pStatement; }

    // False without a statement.
    bool Step() { return m_pStatement && m_pStatement->Step(); }
    bool FetchRow(std::vector<CAny>* row) { return m_pStatement && m_pStatement->FetchRow(row); }
    // Column n of the current row; NULL, a position outside the result or no
    // statement: 0 and false.
    bool GetColumnInt(int column, int32_t& value) const;
    bool GetColumnFloat(int column, float& value) const;
    // Empty for NULL, a position outside the result or no statement.
    std::string GetColumnText(int column) const;

private:
    bool OpenWith(CDatabase* database, const std::string& query, const TDatabaseParamList* params, int* changes);

    CDatabase* m_pDatabase = nullptr;
    CDatabaseStatement* m_pStatement = nullptr;
};

} // namespace Sdk
