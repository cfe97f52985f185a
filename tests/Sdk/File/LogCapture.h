#pragma once
// Collects the lines written to a log; while it lives it is also the kit's
// current log, so lines of the free file functions land in it too.

#include <string>
#include <vector>

#include "Sdk/Common/Log.h"

namespace Test {

class CLogCapture {
public:
    CLogCapture() : m_log(&m_output), m_pPrevious(Sdk::CLog::GetCurrent()) { Sdk::CLog::SetCurrent(&m_log); }
    ~CLogCapture() { Sdk::CLog::SetCurrent(m_pPrevious); }
    CLogCapture(const CLogCapture&) = delete;
    CLogCapture& operator=(const CLogCapture&) = delete;

    Sdk::CLog* Log() { return &m_log; }
    const std::vector<std::string>& Lines() const { return m_output.GetLines(); }
    void Clear() { m_output.Clear(); }
    // True when some line contains the text.
    bool Has(const std::string& text) const {
        for (const std::string& line : Lines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    std::string All() const {
        std::string out;
        for (const std::string& line : Lines()) out += line + "\n";
        return out;
    }

private:
    Sdk::CLogOutputMemory m_output;
    Sdk::CLog m_log;
    Sdk::CLog* m_pPrevious;
};

} // namespace Test
