#include "Sdk/Common/Output.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/StrFormat.h"

namespace Sdk {

COutput* COutput::s_pInstance = nullptr;

const char* GetOutputLevelName(int level) {
    if (level >= OUTPUT_ERROR) return "Error";
    if (level >= OUTPUT_ASSERT) return "Assert";
    if (level >= OUTPUT_WARNING) return "Warning";
    if (level >= OUTPUT_MESSAGE) return "Message";
    return "";
}

std::string GetSourceName(const char* file) {
    std::string name = file ? file : "";
    const size_t slash = name.find_last_of("/\\");
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.resize(dot);
    return name;
}

COutput::COutput() {
    if (s_pInstance == nullptr) s_pInstance = this;
}

COutput::~COutput() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

COutput& COutput::SetLocation(const char* file, int line) {
    m_strFile = GetSourceName(file);
    m_iLine = line;
    return *this;
}

bool COutput::Output(const std::string& text) {
    ShowMessage(FormatMessage(text));
    return LastHook();
}

std::string COutput::FormatMessage(const std::string& text) {
    char head[64];
    std::snprintf(head, sizeof head, "(%d) : %s : ", m_iLine, GetOutputLevelName(m_iLevel));
    std::string out = m_strFile + head + text;
    if (m_iLevel >= OUTPUT_ERROR && !GetLastSystemError().empty())
        out += "\nLast system error : " + GetLastSystemError();
    return out;
}

void COutput::ShowMessage(const std::string& formatted) {
    CLog* log = m_pLog ? m_pLog : CLog::GetCurrent();
    if (log) {
        CLogStream entry = log->OpenEntry(m_strFile.c_str(), m_iLine);
        entry.WriteLine(formatted);
    } else {
        std::fprintf(stderr, "%s\n", formatted.c_str());
    }
}

// ------------------------------------------------------------ last system error

static std::mutex s_errorMutex;
static std::string s_lastSystemError;

void SetLastSystemError(const std::string& text) {
    std::lock_guard<std::mutex> lock(s_errorMutex);
    s_lastSystemError = text;
}

void ClearLastSystemError() { SetLastSystemError(std::string()); }

const std::string& GetLastSystemError() { return s_lastSystemError; }

std::string RecordLastSystemError() {
    const int code = errno;
    std::string text = code ? std::strerror(code) : std::string();
    SetLastSystemError(text);
    return text;
}

// ------------------------------------------------------------ reporting

void Report(const char* file, int line, int level, const std::string& text) {
    COutput* output = COutput::GetInstanceIfCreated();
    if (!output) return;
    output->SetLocation(file, line);
    output->SetLevel(level);
    output->Output(text);
    output->AfterMessage();
}

void ReportF(const char* file, int line, int level, const char* format, ...) {
    if (!COutput::GetInstanceIfCreated()) return;
    va_list args;
    va_start(args, format);
    std::string text = StrFormatV(format, args);
    va_end(args);
    Report(file, line, level, text);
}

} // namespace Sdk
