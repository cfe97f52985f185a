#pragma once
// Shared set-up of the database tests: a database whose log lines and
// warnings land in one memory output.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/Database.h"
#include "Sdk/Data/DatabaseQuery.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace Test {

class DatabaseTest : public ::testing::Test {
protected:
    DatabaseTest() {
        m_reporter.SetLog(&m_log);
        m_db.SetLog(&m_log);
    }
    ~DatabaseTest() override {
        if (m_db.IsOpen()) m_db.Close();
    }

    const std::vector<std::string>& Lines() const { return m_capture.Lines(); }
    void ClearLines() { m_capture.Clear(); }
    // Lines holding the text.
    int Count(const std::string& text) const { return m_capture.Count(text); }
    bool Logged(const std::string& text) const { return m_capture.Has(text); }
    std::string Dump() const { return m_capture.All(); }

    // Opens a fresh file database in the temporary folder.
    void OpenFresh(const std::string& name = "test.db") {
        ASSERT_TRUE(m_db.Open(m_dir.File(name))) << Dump();
    }
    void Exec(const std::string& sql) { ASSERT_TRUE(m_db.ExecuteDML(sql)) << sql << "\n" << Dump(); }

    // The first column of the first row, as text ("" when there is none).
    std::string Scalar(const std::string& sql) {
        Sdk::CDatabaseQuery query(&m_db, sql);
        if (!query.Step()) return std::string();
        return query.GetColumnText(0);
    }

    CTempDir m_dir;
    CLogCapture m_capture{CLogCapture::kNotCurrent};
    Sdk::CLog& m_log = *m_capture.Log();
    Sdk::COutput m_reporter;
    Sdk::CDatabase m_db;
};

} // namespace Test
