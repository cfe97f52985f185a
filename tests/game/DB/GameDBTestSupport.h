#pragma once
// Shared set-up of the game database tests: log lines and warnings land in
// one memory output, and main databases are made from content/db/schema.sql.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DatabaseQuery.h"
#include "game/DB/Database.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace Test {

inline std::string SchemaSqlPath() { return KRUNBALL_SOURCE_DIR "/content/db/schema.sql"; }

// Runs every statement of a script on the database's connection.
inline bool RunScript(Sdk::CDatabase& db, const std::string& sql, std::string* error = nullptr) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db.GetHandle(), sql.c_str(), nullptr, nullptr, &message);
    if (error) *error = message ? message : "";
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

class GameDBTest : public ::testing::Test {
protected:
    GameDBTest() { m_reporter.SetLog(&m_log); }

    const std::vector<std::string>& Lines() const { return m_capture.Lines(); }
    void ClearLines() { m_capture.Clear(); }
    // Lines holding the text.
    int Count(const std::string& text) const { return m_capture.Count(text); }
    bool Logged(const std::string& text) const { return m_capture.Has(text); }
    // Warnings of the message output (not the log lines of the layer itself).
    int Warnings() const { return Count(": Warning : "); }
    std::string Dump() const { return m_capture.All(); }

    // A database file holding the whole schema (and the extra script).
    std::string MakeMainFile(const std::string& name = "Main.db", const std::string& extra = std::string()) {
        const std::string path = m_dir.File(name);
        Sdk::CDatabase db;
        EXPECT_TRUE(db.Open(path)) << Dump();
        std::string error;
        EXPECT_TRUE(RunScript(db, "BEGIN;" + CTempDir::Read(SchemaSqlPath()) + extra + "COMMIT;", &error)) << error;
        db.Close();
        return path;
    }

    // The first column of the first row of a query, as text ("" when none).
    static std::string Scalar(Sdk::CDatabase& db, const std::string& sql) {
        Sdk::CDatabaseQuery query(&db, sql);
        if (!query.Step()) return std::string();
        return query.GetColumnText(0);
    }
    static int Rows(Sdk::CDatabase& db, const std::string& table) {
        return std::atoi(Scalar(db, "SELECT count(*) FROM " + table).c_str());
    }
    // Names of the tables of the connection's own file, sorted.
    static std::vector<std::string> Tables(Sdk::CDatabase& db) {
        std::vector<std::string> names;
        Sdk::CDatabaseQuery query(&db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
        while (query.Step()) names.push_back(query.GetColumnText(0));
        return names;
    }

    CTempDir m_dir;
    CLogCapture m_capture; // the current log while the test runs
    Sdk::CLog& m_log = *m_capture.Log();
    Sdk::COutput m_reporter;
};

} // namespace Test
