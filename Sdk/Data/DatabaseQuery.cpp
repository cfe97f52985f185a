#include "Sdk/Data/DatabaseQuery.h"

#include <sqlite3.h>

#include <algorithm>

#include "Sdk/Common/Any.h"
#include "Sdk/Common/Log.h"

namespace Sdk {

// ------------------------------------------------------------ statement

CDatabaseStatement::CDatabaseStatement(CDatabase* database, sqlite3_stmt* statement, int* changes)
    : m_pDatabase(database), m_pStatement(statement), m_piChanges(changes),
      m_iColumnCount(statement ? sqlite3_column_count(statement) : 0) {}

CDatabaseStatement::~CDatabaseStatement() { Finalize(); }

void CDatabaseStatement::Finalize() {
    if (m_pStatement) sqlite3_finalize(m_pStatement);
    m_pStatement = nullptr;
    m_bHasRow = false;
}

bool CDatabaseStatement::Step() {
    if (!m_pStatement) return false;
    const int rc = sqlite3_step(m_pStatement);
    if (rc == SQLITE_ROW) {
        m_bHasRow = true;
        if (m_piChanges) *m_piChanges = sqlite3_changes(sqlite3_db_handle(m_pStatement));
        return true;
    }
    if (rc != SQLITE_DONE) {
        m_bFailed = true;
        if (m_pDatabase) m_pDatabase->ReportError("Could not step query");
    }
    Finalize();
    return false;
}

bool CDatabaseStatement::FetchRow(std::vector<CAny>* row) {
    if (!Step()) return false;
    if (row) {
        const size_t count = std::min(row->size(), static_cast<size_t>(m_iColumnCount));
        for (size_t i = 0; i < count; ++i) ReadValue(static_cast<int>(i), (*row)[i]);
    }
    return true;
}

int CDatabaseStatement::GetType(int column) const {
    if (!m_pStatement || !m_bHasRow || column < 0 || column >= m_iColumnCount) return SQLITE_NULL;
    return sqlite3_column_type(m_pStatement, column);
}

bool CDatabaseStatement::IsColumnNull(int column) const { return GetType(column) == SQLITE_NULL; }

bool CDatabaseStatement::ReadValue(int column, CAny& value) const {
    switch (GetType(column)) {
    case SQLITE_INTEGER:
        value.SetInt32(sqlite3_column_int(m_pStatement, column));
        return true;
    case SQLITE_FLOAT:
        value.SetDouble(sqlite3_column_double(m_pStatement, column));
        return true;
    case SQLITE_TEXT:
        value.SetString(std::string(reinterpret_cast<const char*>(sqlite3_column_text(m_pStatement, column)),
                                    static_cast<size_t>(sqlite3_column_bytes(m_pStatement, column))));
        return true;
    case SQLITE_BLOB:
        return false;
    default:
        value.SetInt32(0);
        return false;
    }
}

bool CDatabaseStatement::ReadText(int column, std::string& text) const {
    if (GetType(column) == SQLITE_NULL) {
        text.clear();
        return false;
    }
    const unsigned char* chars = sqlite3_column_text(m_pStatement, column);
    const int bytes = sqlite3_column_bytes(m_pStatement, column);
    if (chars) text.assign(reinterpret_cast<const char*>(chars), static_cast<size_t>(bytes));
    else text.clear();
    return true;
}

std::string CDatabaseStatement::GetColumnText(int column) const {
    std::string text;
    ReadText(column, text);
    return text;
}

std::string CDatabaseStatement::GetColumnName(int column) const {
    if (!m_pStatement || column < 0 || column >= m_iColumnCount) return std::string();
    const char* name = sqlite3_column_name(m_pStatement, column);
    return name ? name : "";
}

bool CDatabaseStatement::ReadInt(int column, int32_t& value) const {
    if (GetType(column) == SQLITE_NULL) {
        value = 0;
        return false;
    }
    value = sqlite3_column_int(m_pStatement, column);
    return true;
}

bool CDatabaseStatement::ReadInt64(int column, int64_t& value) const {
    if (GetType(column) == SQLITE_NULL) {
        value = 0;
        return false;
    }
    value = sqlite3_column_int64(m_pStatement, column);
    return true;
}

bool CDatabaseStatement::ReadFloat(int column, float& value) const {
    double d = 0.0;
    const bool read = ReadDouble(column, d);
    value = static_cast<float>(d);
    return read;
}

bool CDatabaseStatement::ReadDouble(int column, double& value) const {
    if (GetType(column) == SQLITE_NULL) {
        value = 0.0;
        return false;
    }
    value = sqlite3_column_double(m_pStatement, column);
    return true;
}

// ------------------------------------------------------------ query

bool CDatabaseQuery::Open(CDatabase* database, const std::string& query, int* changes) {
    return OpenWith(database, query, nullptr, changes);
}

bool CDatabaseQuery::Open(CDatabase* database, const std::string& query, const TDatabaseParamList& params,
                          int* changes) {
    return OpenWith(database, query, &params, changes);
}

bool CDatabaseQuery::OpenWith(CDatabase* database, const std::string& query, const TDatabaseParamList* params,
                              int* changes) {
    Close();
    m_pDatabase = database;
    if (!database) {
        SDK_LOG_CURRENT().WriteLine("Could not create query (" + query + ")");
        return false;
    }
    m_pStatement = database->CreateStatement(query, changes, params);
    return m_pStatement != nullptr;
}

void CDatabaseQuery::Close() {
    CDatabase::FreeStatement(m_pStatement);
    m_pDatabase = nullptr;
}

bool CDatabaseQuery::GetColumnInt(int column, int32_t& value) const {
    if (!m_pStatement) {
        value = 0;
        return false;
    }
    return m_pStatement->ReadInt(column, value);
}

bool CDatabaseQuery::GetColumnFloat(int column, float& value) const {
    if (!m_pStatement) {
        value = 0.0f;
        return false;
    }
    return m_pStatement->ReadFloat(column, value);
}

std::string CDatabaseQuery::GetColumnText(int column) const {
    return m_pStatement ? m_pStatement->GetColumnText(column) : std::string();
}

} // namespace Sdk
