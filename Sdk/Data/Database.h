#pragma once
// Sdk::CDatabase: the kit's wrapper of one SQLite connection.
//
// Statements are texts that callers build; values that come from outside the
// program (names typed by a player, files, the network) belong in bound
// parameters (CDatabaseParam) or, when a text must be spliced in, in
// QuoteText. Table names that the wrapper puts into its own statements are
// always quoted as identifiers.
//
// Failures are written to the database's log (or the current log when the
// database has none) and come back as false or null; warnings go through the
// message output.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "Sdk/Common/ClassDesc.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Sdk {

class CAny;
class CLog;
class CDatabaseStatement;
class CDBTable;

// Pragmas applied by Open, in this order; -1 leaves SQLite's own value.
struct SDatabaseOpenSettings {
    int32_t m_iAutoVacuum = -1;
    int32_t m_iDefaultCacheSize = -1;
    int32_t m_iCacheSize = -1;
    int32_t m_iPageSize = -1;
    int32_t m_iTempStore = -1;
    int32_t m_iSynchronous = -1;
};

// One blob bound to a statement parameter: the bytes are read during the call.
struct SDatabaseBlob {
    const void* m_pData = nullptr;
    uint32_t m_uSize = 0;
};
using TDatabaseBlobList = std::vector<SDatabaseBlob>;

// One value bound to a statement parameter (?, ?NNN, :name ... in order).
// Texts are copied; blob bytes are only referenced and must outlive the call.
class CDatabaseParam {
public:
    enum EKind { KIND_NULL, KIND_INT, KIND_DOUBLE, KIND_TEXT, KIND_BLOB };

    CDatabaseParam() = default;  // NULL
    CDatabaseParam(std::nullptr_t) {}
    CDatabaseParam(int32_t value) : m_eKind(KIND_INT), m_iValue(value) {}
    CDatabaseParam(uint32_t value) : m_eKind(KIND_INT), m_iValue(value) {}
    CDatabaseParam(int64_t value) : m_eKind(KIND_INT), m_iValue(value) {}
    CDatabaseParam(double value) : m_eKind(KIND_DOUBLE), m_dValue(value) {}
    CDatabaseParam(const char* text) : m_eKind(text ? KIND_TEXT : KIND_NULL), m_strText(text ? text : "") {}
    CDatabaseParam(std::string text) : m_eKind(KIND_TEXT), m_strText(std::move(text)) {}
    // Integers (every integer tag and bool), floats, doubles and texts by the value's tag.
    explicit CDatabaseParam(const CAny& value);

    static CDatabaseParam Blob(const void* data, uint32_t size);

    EKind GetKind() const { return m_eKind; }
    int64_t GetInt() const { return m_iValue; }
    double GetDouble() const { return m_dValue; }
    const std::string& GetText() const { return m_strText; }
    const void* GetBlobData() const { return m_pBlob; }
    uint32_t GetBlobSize() const { return m_uBlobSize; }

private:
    EKind m_eKind = KIND_NULL;
    int64_t m_iValue = 0;
    double m_dValue = 0.0;
    std::string m_strText;
    const void* m_pBlob = nullptr;
    uint32_t m_uBlobSize = 0;
};
using TDatabaseParamList = std::vector<CDatabaseParam>;

class CDatabase {
    SDK_DECLARE_ROOT_CLASS(CDatabase)
public:
    enum EOpenMode {
        OPEN_CREATE,      // read and write; the file is created when missing
        OPEN_READ_WRITE,  // read and write; the file must exist
        OPEN_READ_ONLY,   // read only; the file must exist
    };
    enum EExportFormat { EXPORT_HTML = 0, EXPORT_EXCEL = 1 };

    CDatabase();
    virtual ~CDatabase();
    CDatabase(const CDatabase&) = delete;
    CDatabase& operator=(const CDatabase&) = delete;

    // Forgets the log and resets the count of live tables; an open connection stays open.
    virtual bool Init();
    // Closes a connection still open ("Database wasn't closed"), resets the
    // bookkeeping and forgets the log.
    virtual void Release();

    void SetLog(CLog* log) { m_pLog = log; }
    CLog* GetLog() const { return m_pLog; }

    // Opens the file (":memory:" for a private in-memory database) and
    // applies the settings' pragmas. A database that is already open is closed
    // first. A file that SQLite cannot read as a database fails here.
    bool Open(const std::string& path, const SDatabaseOpenSettings* settings = nullptr,
              EOpenMode mode = OPEN_CREATE);
    // Closes the connection; true, also when it was not open. Statements still
    // open through this database are finalised (their queries see no more rows).
    bool Close();
    bool IsOpen() const { return m_pHandle != nullptr; }
    const std::string& GetPath() const { return m_strPath; }
    sqlite3* GetHandle() const { return m_pHandle; }

    // Runs one statement that changes data (or the schema, or the connection).
    // changes receives the rows it inserted, updated or deleted (0 for any
    // other statement). blobs are bound in order to parameters 1, 2, ...
    // A busy database is retried (see SetBusyRetry); any other failure is not.
    // A statement that yields rows is refused: queries go through CDatabaseQuery.
    bool ExecuteDML(const std::string& statement, int* changes = nullptr,
                    const TDatabaseBlobList* blobs = nullptr);
    // The same with values bound in order to parameters 1, 2, ...
    bool ExecuteDML(const std::string& statement, const TDatabaseParamList& params,
                    int* changes = nullptr);

    // Busy retries of ExecuteDML: attempts in all, and the growth of the wait
    // before each retry (0 ms, then step, 2 x step ...). Default 20 and 20 ms.
    void SetBusyRetry(int attempts, int stepMs);

    // A prepared statement that yields rows, counted as a live query of this
    // database, or null ("Could not create query (" in the log).
    CDatabaseStatement* CreateStatement(const std::string& query, int* changes = nullptr,
                                        const TDatabaseParamList* params = nullptr);
    // Finalises and frees the statement, and clears the pointer. A statement
    // whose database is gone is freed all the same.
    void ReleaseStatement(CDatabaseStatement*& statement) { FreeStatement(statement); }
    static void FreeStatement(CDatabaseStatement*& statement);

    // The whole result of "SELECT * FROM" the table, or of a query, as text
    // cells; null when it cannot be read. Counted as a live table until ReleaseTable.
    CDBTable* LoadTable(const std::string& table);
    CDBTable* SelectTable(const std::string& query, const TDatabaseParamList* params = nullptr);
    void ReleaseTable(CDBTable*& table);

    // True when a one-row probe of the table (or view) runs. With a schema the
    // table is looked up in that attached database ("main", "temp", an alias).
    bool TableExists(const std::string& table) const;
    bool TableExists(const std::string& table, const std::string& schema) const;

    // Writes the tables as HTML pages or as a SpreadsheetML workbook into the
    // folder (created when missing). See DatabaseExport.cpp for the return rules.
    bool ExportDatabase(int format, const std::string& folder) const;
    bool ExportTable(int format, const std::string& folder, const std::string& table) const;

    // Row id of the last row inserted through this connection (0 when closed).
    int64_t GetLastInsertId() const;
    bool Vacuum();

    // "BEGIN TRANSACTION", "COMMIT TRANSACTION", "ROLLBACK TRANSACTION".
    bool BeginTransaction();
    bool CommitTransaction();
    bool RollbackTransaction();
    bool IsInTransaction() const;

    // Attaches the file under the alias / detaches the alias.
    bool AttachDatabase(const std::string& path, const std::string& alias);
    bool DetachDatabase(const std::string& alias);

    // Live objects created by this database.
    int GetTableCount() const { return m_iTableCount; }
    int GetQueryCount() const { return static_cast<int>(m_statements.size()); }
    // Warn when tables / queries are still alive; true when none are.
    bool CheckTables() const;
    bool CheckQueries() const;

    // 'text' with every single quote doubled: an SQL text literal.
    static std::string QuoteText(const std::string& text);
    // "name" with every double quote doubled: an SQL identifier.
    static std::string QuoteIdentifier(const std::string& name);

    // Internal: a log line for a failed SQLite call, with SQLite's message.
    void ReportError(const std::string& what) const;

private:
    friend class CDatabaseStatement;

    bool Execute(const std::string& statement, int* changes, const TDatabaseParamList& params);
    // Prepares the text and binds the values: SQLite's result code (the
    // statement is null unless it is SQLITE_OK).
    int Prepare(const std::string& text, const TDatabaseParamList* params, sqlite3_stmt** out) const;
    void FinalizeStatements();
    void CloseHandle();

    CLog* m_pLog = nullptr;
    sqlite3* m_pHandle = nullptr;
    std::string m_strPath;
    int m_iTableCount = 0;
    std::unordered_set<CDatabaseStatement*> m_statements;
    int m_iBusyAttempts = 20;
    int m_iBusyStepMs = 20;
};

} // namespace Sdk
