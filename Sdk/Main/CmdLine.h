#pragma once
// The command-line parser. Options are registered in order (the parser does
// not own them); the text is cut into tokens and each token is either a
// switch ("/name", "-name", "+name"), an argument file ("@file") or a
// parameter that fills the next value option after the option matched last.

#include <cstdint>
#include <string>
#include <vector>

#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Main/CmdLineArg.h"

namespace Sdk {

class CBoundedStringList;
class CLog;

class CCmdLine {
    SDK_DECLARE_ROOT_CLASS(CCmdLine)
public:
    // Behaviour level of the parser: below 20080325 every match, switch or
    // parameter, becomes the name matched last.
    static constexpr uint32_t kCompatibilityLevel = 20080301;
    // Argument files may name further argument files up to this depth.
    static constexpr int kMaxArgumentFileDepth = 16;

    CCmdLine();
    virtual ~CCmdLine();
    CCmdLine(const CCmdLine&) = delete;
    CCmdLine& operator=(const CCmdLine&) = delete;

    // Appends an option (not owned). False for null or an option already added.
    virtual bool AddArgument(CCmdLineArg* argument);
    // Initialises the option with its name and description and, when that
    // succeeds, adds it.
    virtual bool RegisterArgument(CCmdLineArg* argument, const std::string& name, const std::string& description);

    // The usage text: "Usage : " + program (+ " [@argfile]") + each option's
    // syntax ("/" before switches), then "@argfile : Read arguments from a
    // file" when argument files are on, then each option's help lines.
    virtual void Usage(CBoundedStringList& lines, const std::string& program) const;
    // The usage lines, each followed by a line break.
    std::string GetUsageText(const std::string& program) const;

    // Parses the tokens, then checks that every option has a value. False on
    // the first error (kept as the error text); warnings do not fail.
    virtual bool Parse(const std::vector<std::string>& tokens);
    // Cuts the text into tokens (see Tokenize) and parses them; skipFirst
    // drops the first token (the program path). The flags are kept for
    // callers; none is defined.
    virtual bool ParseText(const std::string& text, uint32_t flags = 0, bool skipFirst = false);
    // The same for a program's argument vector.
    virtual bool ParseArgv(int count, const char* const* values, uint32_t flags = 0, bool skipFirst = true);
    // Reads the file's text and parses its tokens in place of the "@file"
    // token. A file that cannot be read is an error.
    virtual bool ReadArgumentFile(const std::string& name);

    // False when the usage switch is set or an error was recorded.
    virtual bool Validate() const;
    virtual void ClearError();
    // The error texts (at most one per parse) and warning texts, joined by
    // line breaks; empty when there are none.
    virtual std::string GetError() const;
    virtual std::string GetWarning() const;
    const std::vector<std::string>& GetErrors() const { return m_errors; }
    const std::vector<std::string>& GetWarnings() const { return m_warnings; }

    // Splits at blanks, tabs, carriage returns and line feeds outside double
    // quotes; a double quote toggles quoting and is dropped; no empty tokens.
    static std::vector<std::string> Tokenize(const std::string& text);

    void EnableArgumentFiles(bool on) { m_bArgumentFiles = on; }
    bool AreArgumentFilesEnabled() const { return m_bArgumentFiles; }
    // The switch that asks for the usage text (Validate fails when it is set).
    void SetUsageArgument(const CCmdLineArg* argument) { m_pUsageArgument = argument; }
    const CCmdLineArg* GetUsageArgument() const { return m_pUsageArgument; }

    const std::vector<CCmdLineArg*>& GetArguments() const { return m_arguments; }
    // The first option with that first name (exact), or null.
    CCmdLineArg* FindArgument(const std::string& name) const;
    const std::string& GetLastMatchedName() const { return m_strLastMatched; }
    uint32_t GetCompatibilityLevel() const { return kCompatibilityLevel; }

    // Errors and warnings are also written to this log (null: the current log).
    void SetLog(CLog* log) { m_pLog = log; }

    // Switch options are those whose descriptor is or derives from "CCmdLineArgFlag".
    static bool IsSwitch(const CCmdLineArg* argument);

protected:
    // The token loop without the final check (argument files parse through it).
    bool ParseTokens(const std::vector<std::string>& tokens);
    bool ParseSwitch(const std::string& token);
    bool ParseParameter(const std::string& token);
    // The option that takes the next parameter, or null.
    CCmdLineArg* FindParameterTarget(CCmdLineArg** firstTaking) const;
    void AddError(const std::string& text);
    void AddWarning(const std::string& text);

    std::vector<CCmdLineArg*> m_arguments;
    std::vector<std::string> m_errors;
    std::vector<std::string> m_warnings;
    std::string m_strLastMatched;
    const CCmdLineArg* m_pUsageArgument = nullptr;
    bool m_bArgumentFiles = false;
    int m_iArgumentFileDepth = 0;
    CLog* m_pLog = nullptr;
};

// The parser with the kit's standard options, registered before any other:
// switch "?" (aliases "h", "help") "Show usage", switch "v" (alias "version")
// "Show version", restricted value "heap" "Select memory system heap" with the
// default "heap_default" and the memory system's heap names as its allowed
// values. Argument files are on.
class CCmdLineStd : public CCmdLine {
    SDK_DECLARE_CLASS(CCmdLineStd)
public:
    // An empty list of heap names allows only "heap_default".
    explicit CCmdLineStd(const std::vector<std::string>& heapNames = {});
    ~CCmdLineStd() override;

    CCmdLineArgFlag& GetUsageSwitch() { return m_usage; }
    CCmdLineArgFlag& GetVersionSwitch() { return m_version; }
    CCmdLineArgValueRestricted& GetHeapArgument() { return m_heap; }
    bool IsUsageRequested() const { return m_usage.IsSet(); }
    bool IsVersionRequested() const { return m_version.IsSet(); }
    const std::string& GetHeapName() const { return m_heap.GetValue(); }

protected:
    CCmdLineArgFlag m_usage;
    CCmdLineArgFlag m_version;
    CCmdLineArgValueRestricted m_heap;
};

} // namespace Sdk
