#pragma once
// Logs: a log writes lines through its output (console, numbered files ...),
// indented by "Begin "/"End " blocks. An entry is opened for a source file and
// line and lasts as long as the stream handle that OpenEntry returns.

#include <cstdarg>
#include <cstdio>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Sdk/Common/ClassDesc.h"

namespace Sdk {

class CLog;

// A lock taken around each log entry (null: no locking). Must be re-entrant.
class CLogLock {
public:
    virtual ~CLogLock() = default;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
};

// Where a log's lines go.
class CLogOutput {
    SDK_DECLARE_ROOT_CLASS(CLogOutput)
public:
    virtual ~CLogOutput() = default;
    // The location of the entry being written (for the file:line prefix).
    virtual void SetLocation(const char* file, int line) { m_strFile = file ? file : ""; m_iLine = line; }
    // Writes one line (without its line break).
    virtual void WriteLine(const std::string& line) = 0;

protected:
    std::string m_strFile;
    int m_iLine = 0;
};

// Standard output, flushed after every line; long lines are cut to the width.
class CLogOutputConsole : public CLogOutput {
    SDK_DECLARE_CLASS(CLogOutputConsole)
public:
    void WriteLine(const std::string& line) override;
    void SetLineWidth(int width) { m_iWidth = width; }
    int GetLineWidth() const { return m_iWidth; }
    void SetEnabled(bool on) { m_bEnabled = on; }
    // The line as the console shows it: at most width-1 characters kept,
    // plus the last character of a longer line.
    static std::string CutLine(const std::string& line, int width);

private:
    int m_iWidth = 80;
    bool m_bEnabled = true;
};

// Numbered log files "%s%03d.log": each part holds at most the lines-per-file count.
class CLogOutputFile : public CLogOutput {
    SDK_DECLARE_CLASS(CLogOutputFile)
public:
    ~CLogOutputFile() override;
    void WriteLine(const std::string& line) override;
    void SetBaseName(const std::string& base) { m_strBase = base; }
    const std::string& GetBaseName() const { return m_strBase; }
    void SetLinesPerFile(uint32_t lines) { m_uLinesPerFile = lines; }
    uint32_t GetLinesPerFile() const { return m_uLinesPerFile; }
    void SetKeepOpen(bool keep);
    // The file name of a part; empty without a base name.
    std::string GetFileName(int part) const;
    int GetCurrentPart() const { return m_iPart; }

private:
    std::string m_strBase = "report";
    uint32_t m_uLinesPerFile = 10000;
    uint32_t m_uLines = 0;
    int m_iPart = 0;
    bool m_bKeepOpen = false;
    std::FILE* m_pFile = nullptr;
};

// The debugger trace of the original; nothing listens here, so it keeps quiet
// unless KRUNBALL_TRACE is set, then it writes to standard error.
class CLogOutputTrace : public CLogOutput {
    SDK_DECLARE_CLASS(CLogOutputTrace)
public:
    void WriteLine(const std::string& line) override;
};

// A network log output; its address setter does nothing in this build.
class CLogOutputNetwork : public CLogOutput {
    SDK_DECLARE_CLASS(CLogOutputNetwork)
public:
    void SetAddress(const std::string& /*address*/, int /*port*/) {}
    void WriteLine(const std::string&) override {}
};

// Keeps the last lines in memory (for the console view and for tests).
class CLogOutputMemory : public CLogOutput {
    SDK_DECLARE_CLASS(CLogOutputMemory)
public:
    void WriteLine(const std::string& line) override;
    void SetMaxLines(size_t max) { m_uMax = max; }
    const std::vector<std::string>& GetLines() const { return m_lines; }
    void Clear() { m_lines.clear(); }

private:
    std::vector<std::string> m_lines;
    size_t m_uMax = 1000;
};

// The application log's output: an entry formatter (flag bit 0 prefixes file
// and line, bit 1 the time) over console, file, trace, network and memory outputs.
class CAppLogOutput : public CLogOutput {
    SDK_DECLARE_CLASS(CAppLogOutput)
public:
    enum : uint32_t { FORMAT_FILE_LINE = 1, FORMAT_TIME = 2 };
    void WriteLine(const std::string& line) override;
    void SetFormatFlags(uint32_t flags) { m_uFlags = flags; }
    uint32_t GetFormatFlags() const { return m_uFlags; }
    void SetFormatFlag(uint32_t flag, bool on) { m_uFlags = on ? (m_uFlags | flag) : (m_uFlags & ~flag); }

    CLogOutputConsole& GetConsole() { return m_console; }
    CLogOutputFile* GetFile() { return &m_file; }
    CLogOutputTrace& GetTrace() { return m_trace; }
    CLogOutputNetwork& GetNetwork() { return m_network; }
    CLogOutputMemory& GetMemory() { return m_memory; }
    void SetFileEnabled(bool on) { m_bFile = on; }
    void SetConsoleEnabled(bool on) { m_console.SetEnabled(on); }

private:
    uint32_t m_uFlags = 0;
    bool m_bFile = true;
    CLogOutputConsole m_console;
    CLogOutputFile m_file;
    CLogOutputTrace m_trace;
    CLogOutputNetwork m_network;
    CLogOutputMemory m_memory;
};

class CLogBlock;

// The stream of an open entry. Releasing it ends the entry and frees the lock.
class CLogStream {
public:
    CLogStream() = default;
    explicit CLogStream(CLog* log) : m_pLog(log) {}
    CLogStream(CLogStream&& other) noexcept : m_pLog(other.m_pLog) { other.m_pLog = nullptr; }
    CLogStream& operator=(CLogStream&& other) noexcept;
    CLogStream(const CLogStream&) = delete;
    CLogStream& operator=(const CLogStream&) = delete;
    ~CLogStream() { Release(); }

    void Release();
    CLog* GetLog() const { return m_pLog; }
    explicit operator bool() const { return m_pLog != nullptr; }

    CLogStream& WriteLine(const std::string& text);
    CLogStream& Write(const std::string& text) { return WriteLine(text); }
    CLogStream& Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    CLogStream& BeginBlock(const std::string& title);
    CLogStream& EndBlock(const std::string& title);
    CLogStream& BeginBlockF(const char* format, ...) __attribute__((format(printf, 2, 3)));
    CLogStream& EndBlockF(const char* format, ...) __attribute__((format(printf, 2, 3)));
    CLogBlock OpenBlock(const std::string& title);
    CLogBlock OpenBlock(const char* format, int value);
    CLogBlock OpenBlock(const char* format, int value1, int value2);
    CLogBlock OpenBlock(const char* format, int value, const void* pointer);

private:
    CLogStream& SpacedBlock(bool begin, const char* format, va_list args);

    CLog* m_pLog = nullptr;
};
using CLogEntry = CLogStream;

// A scoped block: "Begin " + title now, "End " + title when it goes.
class CLogBlock {
public:
    CLogBlock() = default;
    CLogBlock(CLog* log, std::string title);
    CLogBlock(CLogBlock&& other) noexcept;
    CLogBlock& operator=(CLogBlock&&) = delete;
    CLogBlock(const CLogBlock&) = delete;
    ~CLogBlock();

private:
    CLog* m_pLog = nullptr;
    std::string m_strTitle;
    std::string m_strFile;
    int m_iLine = 0;
};

class CLog {
    SDK_DECLARE_ROOT_CLASS(CLog)
public:
    explicit CLog(CLogOutput* output = nullptr) : m_pOutput(output) {}
    virtual ~CLog();
    CLog(const CLog&) = delete;
    CLog& operator=(const CLog&) = delete;

    virtual CLogOutput* GetOutput() const { return m_pOutput; }
    // Null makes the log silent. The log does not own the output.
    virtual void SetOutput(CLogOutput* output) { m_pOutput = output; }
    virtual void SetOption(int option) { m_iOption = option; }
    virtual CLogStream OpenEntry(const char* file, int line);
    virtual CLogStream OpenEntryAt(const char* file, int line);

    void SetLock(CLogLock* lock) { m_pLock = lock; }
    CLogLock* GetLock() const { return m_pLock; }

    // Writes one line at the current indentation (no entry needed).
    void WriteRaw(const std::string& text);
    void WriteSeparator();
    void Indent(int delta);
    int GetIndent() const { return m_iIndent; }
    const std::string& GetEntryFile() const { return m_strFile; }
    int GetEntryLine() const { return m_iLine; }

    // Internal: called by the stream when the entry ends.
    void EndEntry();

    // The process-wide current log (target of kit-internal writes).
    static CLog* SetCurrent(CLog* log);
    static CLog* GetCurrent();

protected:
    CLogOutput* m_pOutput = nullptr;
    int m_iOption = 0;
    CLogLock* m_pLock = nullptr;
    bool m_bLocationPreset = false;
    int m_iIndent = 0;
    std::string m_strFile;
    int m_iLine = 0;
};

// The application log: owns its CAppLogOutput.
class CAppLog : public CLog {
    SDK_DECLARE_CLASS(CAppLog)
public:
    CAppLog();
    ~CAppLog() override;
    CAppLogOutput* GetAppLogOutput() const { return m_pAppOutput.get(); }

private:
    std::unique_ptr<CAppLogOutput> m_pAppOutput;
};

} // namespace Sdk

// Opens an entry of a log (which may be null: then nothing is written).
#define SDK_LOG(log) ::Sdk::OpenLogEntry((log), __FILE__, __LINE__)
// Opens an entry of the current log.
#define SDK_LOG_CURRENT() ::Sdk::OpenLogEntry(::Sdk::CLog::GetCurrent(), __FILE__, __LINE__)

namespace Sdk {
inline CLogStream OpenLogEntry(CLog* log, const char* file, int line) {
    return log ? log->OpenEntry(file, line) : CLogStream();
}
} // namespace Sdk
