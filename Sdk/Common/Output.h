#pragma once
// The process-wide message output: every warning, error and assertion of the
// program is reported through it ("%s(%d) : %s : %s").

#include <string>

namespace Sdk {

class CLog;

enum EOutputLevel : int {
    OUTPUT_MESSAGE = 0x000F,
    OUTPUT_WARNING = 0x00F0,
    OUTPUT_ASSERT = 0x0F00,
    OUTPUT_ERROR = 0xF000,
};

// "Error", "Assert", "Warning", "Message" by band (or "" below a message).
const char* GetOutputLevelName(int level);
// A source path as written in entries: no folder prefix of the build, no extension.
std::string GetSourceName(const char* file);

class COutput {
public:
    COutput();
    virtual ~COutput();
    COutput(const COutput&) = delete;
    COutput& operator=(const COutput&) = delete;

    static COutput* GetInstanceIfCreated() { return s_pInstance; }

    virtual COutput& SetLevel(int level) { m_iLevel = level; return *this; }
    virtual COutput& SetLocation(const char* file, int line);
    virtual void SetLog(CLog* log) { m_pLog = log; }
    // Formats the text, shows it and returns the result of the last hook.
    virtual bool Output(const std::string& text);
    virtual void AfterMessage() {}
    virtual std::string FormatMessage(const std::string& text);
    virtual void ShowMessage(const std::string& formatted);
    virtual bool LastHook() { return false; }

    int GetLevel() const { return m_iLevel; }
    const std::string& GetFile() const { return m_strFile; }
    int GetLine() const { return m_iLine; }
    CLog* GetLog() const { return m_pLog; }

protected:
    int m_iLevel = OUTPUT_MESSAGE;
    std::string m_strFile;
    int m_iLine = 0;
    CLog* m_pLog = nullptr;

private:
    static COutput* s_pInstance;
};

// COutput with the application log it writes to.
class CAppOutput : public COutput {
public:
    void SetAppLog(CLog* log) { SetLog(log); }
    CLog* GetAppLog() const { return GetLog(); }
};

// The last system error text that error entries append ("Last system error : ").
void SetLastSystemError(const std::string& text);
void ClearLastSystemError();
const std::string& GetLastSystemError();
// strerror of errno, recorded as the last system error, and returned.
std::string RecordLastSystemError();

// Reports through the output when it exists: SetLocation, SetLevel, Output, AfterMessage.
void Report(const char* file, int line, int level, const std::string& text);
void ReportF(const char* file, int line, int level, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// Fires at most once per call site; does nothing in this build.
inline void AssertHook(const char* /*condition*/, const char* /*message*/) {}

} // namespace Sdk

#define SDK_WARNING(text) ::Sdk::Report(__FILE__, __LINE__, ::Sdk::OUTPUT_WARNING, (text))
#define SDK_ERROR(text) ::Sdk::Report(__FILE__, __LINE__, ::Sdk::OUTPUT_ERROR, (text))
#define SDK_MESSAGE(text) ::Sdk::Report(__FILE__, __LINE__, ::Sdk::OUTPUT_MESSAGE, (text))
#define SDK_WARNINGF(...) ::Sdk::ReportF(__FILE__, __LINE__, ::Sdk::OUTPUT_WARNING, __VA_ARGS__)
#define SDK_ERRORF(...) ::Sdk::ReportF(__FILE__, __LINE__, ::Sdk::OUTPUT_ERROR, __VA_ARGS__)
