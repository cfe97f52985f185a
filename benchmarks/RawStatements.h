#pragma once
// The raw side of the championship benchmarks: prepared SQLite statements
// (finalised with the set), one step of a statement, and the positions of a
// group written from one ordered read of its ranking IDs.

#include <sqlite3.h>

#include <string>
#include <vector>

namespace Bench {

class CRawStatements {
public:
    explicit CRawStatements(sqlite3* database) : m_pDatabase(database) {}
    virtual ~CRawStatements() {
        for (sqlite3_stmt* statement : m_vecStatements) sqlite3_finalize(statement);
    }
    CRawStatements(const CRawStatements&) = delete;
    CRawStatements& operator=(const CRawStatements&) = delete;

protected:
    // A prepared statement (null, and every later Prepare a failure, when it cannot be prepared).
    sqlite3_stmt* Prepare(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        m_bPrepared = m_bPrepared && sqlite3_prepare_v2(m_pDatabase, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK;
        if (statement) m_vecStatements.push_back(statement);
        return statement;
    }
    static bool Run(sqlite3_stmt* statement) {
        const bool ok = sqlite3_step(statement) == SQLITE_DONE;
        sqlite3_reset(statement);
        return ok;
    }
    bool Execute(const char* sql) { return sqlite3_exec(m_pDatabase, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    // Positions 1 .. n to the IDs the order statement reads.
    static bool Rerank(sqlite3_stmt* order, sqlite3_stmt* position) {
        std::vector<int> ids;
        while (sqlite3_step(order) == SQLITE_ROW) ids.push_back(sqlite3_column_int(order, 0));
        sqlite3_reset(order);
        for (size_t i = 0; i < ids.size(); ++i) {
            sqlite3_bind_int(position, 1, static_cast<int>(i + 1));
            sqlite3_bind_int(position, 2, ids[i]);
            if (!Run(position)) return false;
        }
        return true;
    }

    sqlite3* m_pDatabase = nullptr;
    bool m_bPrepared = true;

private:
    std::vector<sqlite3_stmt*> m_vecStatements;
};

} // namespace Bench
