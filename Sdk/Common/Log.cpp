#include "Sdk/Common/Log.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "Sdk/Common/Output.h"
#include "Sdk/Common/StrFormat.h"

namespace Sdk {

SDK_IMPLEMENT_CLASS(CLogOutput, "CLogOutput")
SDK_IMPLEMENT_CLASS(CLogOutputConsole, "CLogOutputConsole", &CLogOutput::GetClassDesc())
SDK_IMPLEMENT_CLASS(CLogOutputFile, "CLogOutputFile", &CLogOutput::GetClassDesc())
SDK_IMPLEMENT_CLASS(CLogOutputTrace, "CLogOutputTrace", &CLogOutput::GetClassDesc())
SDK_IMPLEMENT_CLASS(CLogOutputNetwork, "CLogOutputNetwork", &CLogOutput::GetClassDesc())
SDK_IMPLEMENT_CLASS(CLogOutputMemory, "CLogOutputMemory", &CLogOutput::GetClassDesc())
SDK_IMPLEMENT_CLASS(CAppLogOutput, "CAppLogOutput", &CLogOutput::GetClassDesc())
SDK_IMPLEMENT_CLASS(CLog, "CLog")
SDK_IMPLEMENT_CLASS(CAppLog, "CAppLog", &CLog::GetClassDesc())

// ------------------------------------------------------------ outputs

std::string CLogOutputConsole::CutLine(const std::string& line, int width) {
    if (width < 1) return line;
    const size_t keep = static_cast<size_t>(width - 1);
    if (line.size() <= keep) return line;
    std::string cut = line.substr(0, keep);
    cut += line.back();
    return cut;
}

void CLogOutputConsole::WriteLine(const std::string& line) {
    if (!m_bEnabled) return;
    const std::string shown = CutLine(line, m_iWidth);
    std::fwrite(shown.data(), 1, shown.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

CLogOutputFile::~CLogOutputFile() {
    if (m_pFile) std::fclose(m_pFile);
}

void CLogOutputFile::SetKeepOpen(bool keep) {
    m_bKeepOpen = keep;
    if (!keep && m_pFile) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
}

std::string CLogOutputFile::GetFileName(int part) const {
    if (m_strBase.empty()) return std::string();
    return StrFormat("%s%03d.log", m_strBase.c_str(), part);
}

void CLogOutputFile::WriteLine(const std::string& line) {
    if (m_strBase.empty()) return;
    if (m_uLinesPerFile > 0 && m_uLines >= m_uLinesPerFile) {
        ++m_iPart;
        m_uLines = 0;
        if (m_pFile) {
            std::fclose(m_pFile);
            m_pFile = nullptr;
        }
    }
    std::FILE* file = m_pFile;
    if (!file) file = std::fopen(GetFileName(m_iPart).c_str(), "ab");
    if (!file) return;
    std::fwrite(line.data(), 1, line.size(), file);
    std::fputc('\n', file);
    ++m_uLines;
    if (m_bKeepOpen) {
        std::fflush(file);
        m_pFile = file;
    } else {
        std::fclose(file);
    }
}

void CLogOutputTrace::WriteLine(const std::string& line) {
    static const bool enabled = std::getenv("KRUNBALL_TRACE") != nullptr;
    if (enabled) std::fprintf(stderr, "%s\n", line.c_str());
}

void CLogOutputMemory::WriteLine(const std::string& line) {
    m_lines.push_back(line);
    if (m_lines.size() > m_uMax) m_lines.erase(m_lines.begin(), m_lines.begin() + static_cast<long>(m_lines.size() - m_uMax));
}

void CAppLogOutput::WriteLine(const std::string& line) {
    std::string text;
    if (m_uFlags & FORMAT_TIME) {
        const auto now = std::chrono::system_clock::now();
        const std::time_t t = std::chrono::system_clock::to_time_t(now);
        const long ms = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              now.time_since_epoch()).count() % 1000);
        std::tm tm{};
        localtime_r(&t, &tm);
        text += StrFormat("%02d:%02d:%02d.%03ld ", tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
    }
    if ((m_uFlags & FORMAT_FILE_LINE) && !m_strFile.empty())
        text += StrFormat("%s(%d) : ", GetSourceName(m_strFile.c_str()).c_str(), m_iLine);
    text += line;
    m_console.WriteLine(text);
    if (m_bFile) m_file.WriteLine(text);
    m_trace.WriteLine(text);
    m_network.WriteLine(text);
    m_memory.WriteLine(text);
}

// ------------------------------------------------------------ log

static std::atomic<CLog*> s_currentLog{nullptr};

CLog* CLog::SetCurrent(CLog* log) {
    s_currentLog.store(log);
    return log;
}

CLog* CLog::GetCurrent() { return s_currentLog.load(); }

CLog::~CLog() {
    CLog* self = this;
    s_currentLog.compare_exchange_strong(self, nullptr);
}

CLogStream CLog::OpenEntry(const char* file, int line) {
    if (m_pLock) m_pLock->Lock();
    if (m_bLocationPreset) {
        m_bLocationPreset = false;
    } else {
        m_strFile = file ? file : "";
        m_iLine = line;
        if (m_pOutput) m_pOutput->SetLocation(file, line);
    }
    return CLogStream(this);
}

CLogStream CLog::OpenEntryAt(const char* file, int line) {
    if (m_pLock) m_pLock->Lock();
    m_strFile = file ? file : "";
    m_iLine = line;
    if (m_pOutput) m_pOutput->SetLocation(file, line);
    m_bLocationPreset = true;
    return CLogStream(this);
}

void CLog::EndEntry() {
    if (m_pLock) m_pLock->Unlock();
}

void CLog::WriteRaw(const std::string& text) {
    if (!m_pOutput) return;
    if (m_iIndent <= 0) {
        m_pOutput->WriteLine(text);
        return;
    }
    m_pOutput->WriteLine(std::string(static_cast<size_t>(m_iIndent) * 2, ' ') + text);
}

void CLog::WriteSeparator() {
    WriteRaw(std::string(80, '_'));
}

void CLog::Indent(int delta) {
    m_iIndent += delta;
    if (m_iIndent < 0) m_iIndent = 0;
}

CAppLog::CAppLog() : m_pAppOutput(std::make_unique<CAppLogOutput>()) {
    m_pOutput = m_pAppOutput.get();
}

CAppLog::~CAppLog() {
    m_pOutput = nullptr;
}

// ------------------------------------------------------------ stream

CLogStream& CLogStream::operator=(CLogStream&& other) noexcept {
    if (this != &other) {
        Release();
        m_pLog = other.m_pLog;
        other.m_pLog = nullptr;
    }
    return *this;
}

void CLogStream::Release() {
    if (m_pLog) {
        CLog* log = m_pLog;
        m_pLog = nullptr;
        log->EndEntry();
    }
}

CLogStream& CLogStream::WriteLine(const std::string& text) {
    if (m_pLog) m_pLog->WriteRaw(text);
    return *this;
}

CLogStream& CLogStream::Printf(const char* format, ...) {
    if (!m_pLog) return *this;
    va_list args;
    va_start(args, format);
    std::string text = StrFormatV(format, args);
    va_end(args);
    return WriteLine(text);
}

CLogStream& CLogStream::BeginBlock(const std::string& title) {
    if (!m_pLog) return *this;
    m_pLog->WriteRaw("Begin " + title);
    m_pLog->Indent(1);
    return *this;
}

CLogStream& CLogStream::EndBlock(const std::string& title) {
    if (!m_pLog) return *this;
    m_pLog->Indent(-1);
    m_pLog->WriteRaw("End " + title);
    return *this;
}

// The printf-style blocks stand out: an empty line before and after.
CLogStream& CLogStream::SpacedBlock(bool begin, const char* format, va_list args) {
    if (!m_pLog) return *this;
    const std::string title = StrFormatV(format, args);
    m_pLog->WriteRaw("");
    if (begin) BeginBlock(title);
    else EndBlock(title);
    m_pLog->WriteRaw("");
    return *this;
}

CLogStream& CLogStream::BeginBlockF(const char* format, ...) {
    va_list args;
    va_start(args, format);
    SpacedBlock(true, format, args);
    va_end(args);
    return *this;
}

CLogStream& CLogStream::EndBlockF(const char* format, ...) {
    va_list args;
    va_start(args, format);
    SpacedBlock(false, format, args);
    va_end(args);
    return *this;
}

CLogBlock CLogStream::OpenBlock(const std::string& title) {
    return CLogBlock(m_pLog, title);
}

// The title buffer starts at 16 bytes and doubles until the text fits.
static std::string FormatTitle(const char* format, auto... values) {
    std::string buffer(16, '\0');
    for (;;) {
        const int n = std::snprintf(buffer.data(), buffer.size(), format, values...);
        if (n < 0) return std::string();
        if (static_cast<size_t>(n) < buffer.size()) {
            buffer.resize(static_cast<size_t>(n));
            return buffer;
        }
        buffer.assign(buffer.size() * 2, '\0');
    }
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
CLogBlock CLogStream::OpenBlock(const char* format, int value) {
    return CLogBlock(m_pLog, FormatTitle(format, value));
}
CLogBlock CLogStream::OpenBlock(const char* format, int value1, int value2) {
    return CLogBlock(m_pLog, FormatTitle(format, value1, value2));
}
CLogBlock CLogStream::OpenBlock(const char* format, int value, const void* pointer) {
    return CLogBlock(m_pLog, FormatTitle(format, value, pointer));
}
#pragma GCC diagnostic pop

// ------------------------------------------------------------ block

CLogBlock::CLogBlock(CLog* log, std::string title) : m_pLog(log), m_strTitle(std::move(title)) {
    if (!m_pLog) return;
    m_strFile = m_pLog->GetEntryFile();
    m_iLine = m_pLog->GetEntryLine();
    m_pLog->WriteRaw("Begin " + m_strTitle);
    m_pLog->Indent(1);
}

CLogBlock::CLogBlock(CLogBlock&& other) noexcept
    : m_pLog(other.m_pLog), m_strTitle(std::move(other.m_strTitle)),
      m_strFile(std::move(other.m_strFile)), m_iLine(other.m_iLine) {
    other.m_pLog = nullptr;
}

CLogBlock::~CLogBlock() {
    if (!m_pLog) return;
    CLogStream entry = m_pLog->OpenEntry(m_strFile.c_str(), m_iLine);
    m_pLog->Indent(-1);
    m_pLog->WriteRaw("End " + m_strTitle);
}

} // namespace Sdk
