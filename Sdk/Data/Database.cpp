#include "Sdk/Data/Database.h"

#include <sqlite3.h>

#include "Sdk/Common/Any.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Common/StrFormat.h"
#include "Sdk/Data/DBTable.h"
#include "Sdk/Data/DatabaseQuery.h"
#include "Sdk/Utility/Time.h"

namespace Sdk {

SDK_IMPLEMENT_CLASS(CDatabase, "CDatabase")

namespace {

// Longest wait of Close while SQLite answers busy.
constexpr int kCloseBusyLimitMs = 400;
constexpr int kCloseBusyStepMs = 20;

bool IsBusy(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

std::string QuoteWith(const std::string& text, char quote) {
    std::string out;
    out.reserve(text.size() + 2);
    out += quote;
    for (char c : text) {
        out += c;
        if (c == quote) out += quote;
    }
    out += quote;
    return out;
}

// "VACUUM;" run once, its result ignored (a step of the busy retries).
void RunVacuum(sqlite3* handle) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(handle, "VACUUM;", -1, &stmt, nullptr) == SQLITE_OK && stmt) sqlite3_step(stmt);
    sqlite3_finalize(stmt);
}

TDatabaseParamList ToParams(const TDatabaseBlobList* blobs) {
    TDatabaseParamList params;
    if (!blobs) return params;
    params.reserve(blobs->size());
    for (const SDatabaseBlob& blob : *blobs) params.push_back(CDatabaseParam::Blob(blob.m_pData, blob.m_uSize));
    return params;
}

} // namespace

// ------------------------------------------------------------ parameters

CDatabaseParam::CDatabaseParam(const CAny& value) {
    switch (value.GetTag()) {
    case CAny::TAG_FLOAT:
    case CAny::TAG_DOUBLE:
        m_eKind = KIND_DOUBLE;
        m_dValue = value.GetDouble();
        break;
    case CAny::TAG_STRING:
        m_eKind = KIND_TEXT;
        m_strText = value.GetText() ? value.GetText() : "";
        break;
    case CAny::TAG_UINT64: {
        uint64_t v = 0;
        value.GetUInt64(v);
        m_eKind = KIND_INT;
        m_iValue = static_cast<int64_t>(v);
        break;
    }
    default:
        m_eKind = KIND_INT;
        m_iValue = value.GetInt64();
        break;
    }
}

CDatabaseParam CDatabaseParam::Blob(const void* data, uint32_t size) {
    CDatabaseParam param;
    param.m_eKind = KIND_BLOB;
    param.m_pBlob = data;
    param.m_uBlobSize = size;
    return param;
}

// ------------------------------------------------------------ life cycle

CDatabase::CDatabase() = default;

CDatabase::~CDatabase() {
    if (m_pHandle) {
        SDK_WARNING("Database wasn't released");
        Close();
    }
    // Statements still held by queries outlive the database: they are
    // finalised already and free themselves without it.
    for (CDatabaseStatement* statement : m_statements) statement->m_pDatabase = nullptr;
}

bool CDatabase::Init() {
    m_pLog = nullptr;
    m_iTableCount = 0;
    return true;
}

void CDatabase::Release() {
    if (m_pHandle) {
        SDK_WARNING("Database wasn't closed");
        Close();
    }
    m_iTableCount = 0;
    m_pLog = nullptr;
}

void CDatabase::ReportError(const std::string& what) const {
    CLog* log = m_pLog ? m_pLog : CLog::GetCurrent();
    if (!log) return;
    std::string line = what;
    if (m_pHandle) line += StrFormat(" : %s (%d)", sqlite3_errmsg(m_pHandle), sqlite3_extended_errcode(m_pHandle));
    SDK_LOG(log).WriteLine(line);
}

bool CDatabase::Open(const std::string& path, const SDatabaseOpenSettings* settings, EOpenMode mode) {
    if (m_pHandle) Close();

    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (mode == OPEN_READ_WRITE) flags = SQLITE_OPEN_READWRITE;
    if (mode == OPEN_READ_ONLY) flags = SQLITE_OPEN_READONLY;

    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &handle, flags, nullptr);
    if (!handle) {
        ReportError("Could not open database (" + path + ")");
        return false;
    }
    m_pHandle = handle;
    if (rc != SQLITE_OK) {
        ReportError("Cannot open database (" + path + ")");
        CloseHandle();
        return false;
    }

    // SQLite reads the file lazily: read the schema now so that a file that
    // is not a database (or is damaged at its start) fails here. A busy file
    // is a database all the same.
    sqlite3_stmt* probe = nullptr;
    int probeRc = sqlite3_prepare_v2(m_pHandle, "SELECT count(*) FROM sqlite_master", -1, &probe, nullptr);
    if (probeRc == SQLITE_OK) {
        probeRc = sqlite3_step(probe);
        if (probeRc == SQLITE_ROW || probeRc == SQLITE_DONE) probeRc = SQLITE_OK;
    }
    sqlite3_finalize(probe);
    if (probeRc != SQLITE_OK && !IsBusy(probeRc)) {
        ReportError("Cannot open database (" + path + ")");
        CloseHandle();
        return false;
    }

    m_strPath = path;
    if (settings) {
        const std::pair<const char*, int32_t> pragmas[] = {
            {"auto_vacuum", settings->m_iAutoVacuum}, {"default_cache_size", settings->m_iDefaultCacheSize},
            {"cache_size", settings->m_iCacheSize},   {"page_size", settings->m_iPageSize},
            {"temp_store", settings->m_iTempStore},   {"synchronous", settings->m_iSynchronous},
        };
        for (const auto& [name, value] : pragmas) {
            if (value == -1) continue;
            ExecuteDML("PRAGMA " + StrFormat("%s = %d", name, value));
        }
    }
    return true;
}

void CDatabase::FinalizeStatements() {
    for (CDatabaseStatement* statement : m_statements) statement->Finalize();
}

void CDatabase::CloseHandle() {
    if (!m_pHandle) return;
    // Closes once the last statement prepared outside the wrapper is finalised.
    sqlite3_close_v2(m_pHandle);
    m_pHandle = nullptr;
}

bool CDatabase::CheckTables() const {
    if (m_iTableCount <= 0) return true;
    SDK_WARNING("Tables created by this manager have not been destroyed (at least by this manager)");
    return false;
}

bool CDatabase::CheckQueries() const {
    if (m_statements.empty()) return true;
    SDK_WARNING("Queries created by this manager have not been destroyed (at least by this manager)");
    return false;
}

bool CDatabase::Close() {
    CheckTables();
    CheckQueries();
    if (!m_pHandle) {
        m_strPath.clear();
        return true;
    }
    // Statements left open would keep the connection busy; they end here and
    // their owners only free them later.
    FinalizeStatements();

    int waited = 0;
    int wait = 0;
    int rc = sqlite3_close(m_pHandle);
    while (IsBusy(rc)) {
        if (waited >= kCloseBusyLimitMs) {
            SDK_WARNING("Could not close DB connection (open transactions ?)");
            break;
        }
        if (wait > 0) SleepMs(static_cast<uint32_t>(wait));
        waited += wait;
        wait += kCloseBusyStepMs;
        RunVacuum(m_pHandle);
        rc = sqlite3_close(m_pHandle);
    }
    if (rc == SQLITE_OK) m_pHandle = nullptr;
    else CloseHandle();
    m_strPath.clear();
    return true;
}

// ------------------------------------------------------------ statements

void CDatabase::SetBusyRetry(int attempts, int stepMs) {
    m_iBusyAttempts = attempts < 1 ? 1 : attempts;
    m_iBusyStepMs = stepMs < 0 ? 0 : stepMs;
}

int CDatabase::Prepare(const std::string& text, const TDatabaseParamList* params, sqlite3_stmt** out) const {
    *out = nullptr;
    if (!m_pHandle) return SQLITE_MISUSE;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(m_pHandle, text.c_str(), static_cast<int>(text.size() + 1), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return rc;
    }
    if (!stmt) return SQLITE_MISUSE;  // empty text or only a comment
    if (params) {
        int index = 1;
        for (const CDatabaseParam& param : *params) {
            switch (param.GetKind()) {
            case CDatabaseParam::KIND_NULL: rc = sqlite3_bind_null(stmt, index); break;
            case CDatabaseParam::KIND_INT: rc = sqlite3_bind_int64(stmt, index, param.GetInt()); break;
            case CDatabaseParam::KIND_DOUBLE: rc = sqlite3_bind_double(stmt, index, param.GetDouble()); break;
            case CDatabaseParam::KIND_TEXT:
                rc = sqlite3_bind_text64(stmt, index, param.GetText().data(), param.GetText().size(),
                                         SQLITE_TRANSIENT, SQLITE_UTF8);
                break;
            case CDatabaseParam::KIND_BLOB:
                rc = param.GetBlobData()
                         ? sqlite3_bind_blob64(stmt, index, param.GetBlobData(), param.GetBlobSize(), SQLITE_TRANSIENT)
                         : sqlite3_bind_zeroblob(stmt, index, static_cast<int>(param.GetBlobSize()));
                break;
            }
            if (rc != SQLITE_OK) {
                sqlite3_finalize(stmt);
                return rc;
            }
            ++index;
        }
    }
    *out = stmt;
    return SQLITE_OK;
}

bool CDatabase::ExecuteDML(const std::string& statement, int* changes, const TDatabaseBlobList* blobs) {
    return Execute(statement, changes, ToParams(blobs));
}

bool CDatabase::ExecuteDML(const std::string& statement, const TDatabaseParamList& params, int* changes) {
    return Execute(statement, changes, params);
}

bool CDatabase::Execute(const std::string& statement, int* changes, const TDatabaseParamList& params) {
    if (m_pHandle) {
        int wait = 0;
        for (int attempt = 0; attempt < m_iBusyAttempts; ++attempt) {
            if (attempt > 0) {
                if (wait > 0) SleepMs(static_cast<uint32_t>(wait));
                wait += m_iBusyStepMs;
                RunVacuum(m_pHandle);
            }
            sqlite3_stmt* stmt = nullptr;
            int rc = Prepare(statement, &params, &stmt);
            if (rc != SQLITE_OK) {
                ReportError("Could not prepare DML (" + statement + ")");
                if (IsBusy(rc)) continue;
                break;
            }
            // A statement that would change data and hand back rows is
            // refused before it runs, so that a refusal changes nothing.
            const bool refuse = sqlite3_column_count(stmt) > 0 && !sqlite3_stmt_readonly(stmt);
            const int64_t totalBefore = sqlite3_total_changes64(m_pHandle);
            rc = refuse ? SQLITE_ROW : sqlite3_step(stmt);
            if (rc == SQLITE_DONE) {
                if (changes) {
                    // Statements that change no row leave the connection's
                    // count as it was: report 0 for them.
                    *changes = sqlite3_total_changes64(m_pHandle) != totalBefore ? sqlite3_changes(m_pHandle) : 0;
                }
                sqlite3_finalize(stmt);
                return true;
            }
            if (rc == SQLITE_ROW) {
                sqlite3_finalize(stmt);
                SDK_WARNING("Seems like a query would be more appropriate");
                break;
            }
            ReportError("Could not execute DML (" + statement + ")");
            sqlite3_finalize(stmt);
            if (!IsBusy(rc)) break;
        }
    } else {
        ReportError("Could not execute DML (" + statement + ")");
    }
    SDK_WARNING("Could not execute DML " + statement);
    return false;
}

CDatabaseStatement* CDatabase::CreateStatement(const std::string& query, int* changes,
                                               const TDatabaseParamList* params) {
    sqlite3_stmt* stmt = nullptr;
    if (!m_pHandle || Prepare(query, params, &stmt) != SQLITE_OK || sqlite3_column_count(stmt) <= 0) {
        ReportError("Could not create query (" + query + ")");
        sqlite3_finalize(stmt);
        return nullptr;
    }
    CDatabaseStatement* statement = new CDatabaseStatement(this, stmt, changes);
    m_statements.insert(statement);
    return statement;
}

void CDatabase::FreeStatement(CDatabaseStatement*& statement) {
    if (!statement) return;
    if (statement->m_pDatabase) statement->m_pDatabase->m_statements.erase(statement);
    delete statement;  // finalises
    statement = nullptr;
}

CDBTable* CDatabase::LoadTable(const std::string& table) {
    return SelectTable("SELECT * FROM " + QuoteIdentifier(table));
}

CDBTable* CDatabase::SelectTable(const std::string& query, const TDatabaseParamList* params) {
    CDatabaseStatement* statement = CreateStatement(query, nullptr, params);
    if (!statement) return nullptr;
    CDBTable* table = new CDBTable();
    const bool read = table->Read(*statement);
    ReleaseStatement(statement);
    if (!read) {
        delete table;
        return nullptr;
    }
    ++m_iTableCount;
    return table;
}

void CDatabase::ReleaseTable(CDBTable*& table) {
    if (!table) return;
    delete table;
    table = nullptr;
    if (m_iTableCount > 0) --m_iTableCount;
}

bool CDatabase::TableExists(const std::string& table) const {
    return TableExists(table, std::string());
}

bool CDatabase::TableExists(const std::string& table, const std::string& schema) const {
    if (!m_pHandle) return false;
    std::string probe = "SELECT * FROM ";
    if (!schema.empty()) probe += QuoteIdentifier(schema) + ".";
    probe += QuoteIdentifier(table) + " LIMIT 1";
    sqlite3_stmt* stmt = nullptr;
    if (Prepare(probe, nullptr, &stmt) != SQLITE_OK) return false;
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

// ------------------------------------------------------------ helpers

int64_t CDatabase::GetLastInsertId() const {
    return m_pHandle ? sqlite3_last_insert_rowid(m_pHandle) : 0;
}

bool CDatabase::Vacuum() { return ExecuteDML("VACUUM;"); }

bool CDatabase::BeginTransaction() { return ExecuteDML("BEGIN TRANSACTION"); }
bool CDatabase::CommitTransaction() { return ExecuteDML("COMMIT TRANSACTION"); }
bool CDatabase::RollbackTransaction() { return ExecuteDML("ROLLBACK TRANSACTION"); }

bool CDatabase::IsInTransaction() const {
    return m_pHandle && sqlite3_get_autocommit(m_pHandle) == 0;
}

bool CDatabase::AttachDatabase(const std::string& path, const std::string& alias) {
    return ExecuteDML("ATTACH DATABASE " + QuoteText(path) + " AS " + QuoteIdentifier(alias));
}

bool CDatabase::DetachDatabase(const std::string& alias) {
    return ExecuteDML("DETACH DATABASE " + QuoteIdentifier(alias));
}

std::string CDatabase::QuoteText(const std::string& text) { return QuoteWith(text, '\''); }
std::string CDatabase::QuoteIdentifier(const std::string& name) { return QuoteWith(name, '"'); }

} // namespace Sdk
