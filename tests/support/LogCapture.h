#pragma once
// Collects the lines written to a log. Unless made with `kNotCurrent` it is
// also the kit's current log while it lives, so lines of the free functions
// land in it too.

#include <string>
#include <vector>

#include "Sdk/Common/Log.h"

namespace Test {

class CLogCapture {
public:
    enum ECurrent { kCurrent, kNotCurrent };

    explicit CLogCapture(ECurrent current = kCurrent) : m_log(&m_output), m_bCurrent(current == kCurrent) {
        if (m_bCurrent) m_pPrevious = Sdk::CLog::SetCurrent(&m_log);
    }
    ~CLogCapture() {
        if (m_bCurrent) Sdk::CLog::SetCurrent(m_pPrevious);
    }
    CLogCapture(const CLogCapture&) = delete;
    CLogCapture& operator=(const CLogCapture&) = delete;

    Sdk::CLog* Log() { return &m_log; }
    Sdk::CLogOutputMemory& Output() { return m_output; }
    const std::vector<std::string>& Lines() const { return m_output.GetLines(); }
    void Clear() { m_output.Clear(); }
    // Lines containing the text.
    int Count(const std::string& text) const {
        int count = 0;
        for (const std::string& line : Lines())
            if (line.find(text) != std::string::npos) ++count;
        return count;
    }
    // True when some line contains the text.
    bool Has(const std::string& text) const { return Count(text) > 0; }
    // True when some line is exactly the text.
    bool HasLine(const std::string& text) const {
        for (const std::string& line : Lines())
            if (line == text) return true;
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
    bool m_bCurrent;
    Sdk::CLog* m_pPrevious = nullptr;
};

} // namespace Test
