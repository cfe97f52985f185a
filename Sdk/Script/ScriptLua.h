#pragma once
// The Lua binding: one Lua 5.1 state shared by the start-up scripts, script
// tasks, the story and the console. Native functions are registered as Lua
// globals; while one runs, it reads its arguments through the binding
// (each read removes the argument, so reading index 0 again gives the next
// one) and pushes its results.
//
// Native functions must not keep objects with destructors alive across a
// Lua error: the Lua library is C, so an error unwinds with longjmp. The
// binding calls every registered function through a guard that turns a C++
// exception into a Lua error after the function's own objects are gone, and
// every chunk runs in protected mode: a script error is logged and reported
// as false, never a crash.

#include <cstddef>
#include <set>
#include <string>

#include <lua.hpp>

namespace Sdk {

class CFileSystem;
class CLog;

class CScriptLua {
public:
    // Opens a state with the standard libraries and makes this the current binding.
    CScriptLua();
    // Stops; the current binding becomes none when it was this one.
    virtual ~CScriptLua();
    CScriptLua(const CScriptLua&) = delete;
    CScriptLua& operator=(const CScriptLua&) = delete;

    // The last binding created (null before the first and once it is gone).
    static CScriptLua* GetCurrent();

    // Files of RunFile are read through this file system (null: plain paths).
    void SetFileSystem(CFileSystem* fileSystem) { m_pFileSystem = fileSystem; }
    CFileSystem* GetFileSystem() const { return m_pFileSystem; }
    // Errors are written to this log (null: the current log).
    void SetLog(CLog* log) { m_pLog = log; }
    CLog* GetLog() const { return m_pLog; }

    // The main state; null once stopped.
    lua_State* GetState() const { return m_pState; }
    bool IsRunning() const { return m_pState != nullptr; }

    // Makes the function the Lua global of that name (registering a name
    // again replaces the global) and records the name. Always true.
    bool RegisterFunction(const std::string& name, lua_CFunction function);
    // Sets a global number. False once stopped.
    bool RegisterNumber(const std::string& name, double value);

    // Runs a Lua file (read through the file system when there is one).
    // Errors are reported (see DoString); the stack is put back.
    bool RunFile(const std::string& path);

    // Runs the text as a chunk named by the text itself. False without a
    // state or when loading or running fails. restoreStack puts the stack
    // top back afterwards (otherwise the chunk's results stay). With report,
    // a failure keeps its error text and is logged.
    bool DoString(const std::string& text, bool restoreStack = true, bool report = true);
    bool RunString(const std::string& text, bool restoreStack = true, bool report = true) {
        return DoString(text, restoreStack, report);
    }
    // Runs the text on the current binding; false when there is none.
    static bool RunText(const std::string& text, bool restoreStack = true, bool report = true);

    // The last reported error: the failure kind's text + " : " + Lua's message.
    const std::string& GetLastError() const { return m_strLastError; }
    // The failure kind's text alone ("Error while running the chunk" ...).
    const std::string& GetLastErrorKind() const { return m_strLastErrorKind; }
    // Lua's own message of the last reported error.
    const std::string& GetLastErrorMessage() const { return m_strLastErrorMessage; }
    // The text of a Lua status: run, file, syntax, memory and error-handler
    // failures; empty for success.
    static const char* GetErrorText(int status);

    // Arguments of the native call being served (the main state's stack
    // outside a call). Index 0 is the first argument still on the stack.
    int GetArgCount() const;
    // The argument as a number (0 when it is neither a number nor a numeric
    // text), removed from the stack. 0 and nothing removed past the last one.
    double GetNumberArg(int index);
    // The argument as text (a string, or a number's text form; otherwise
    // empty), removed from the stack. Empty past the last one.
    std::string GetStringArg(int index);
    void PushNumber(double value);
    void PushString(const char* text, size_t length);
    void PushString(const std::string& text) { PushString(text.data(), text.size()); }

    // Closes the state. Later runs fail; registrations only record names.
    void Stop();

    // Registered names, sorted.
    const std::set<std::string>& GetFunctionNames() const { return m_functionNames; }
    // The first registered name that begins with the text (case-sensitive),
    // or the text itself.
    std::string FindFunctionNameByPrefix(const std::string& text) const;
    // The registered name after the one equal to the text (the first after
    // the last); the first name when none is equal; the text when nothing
    // is registered.
    std::string NextFunctionName(const std::string& text) const;

    // Bytes the state may allocate (0: no limit); an allocation beyond it
    // fails as a memory error of the script.
    void SetMemoryLimit(size_t bytes) { m_uMemoryLimit = bytes; }
    size_t GetMemoryLimit() const { return m_uMemoryLimit; }
    size_t GetMemoryUsed() const { return m_uMemoryUsed; }

private:
    static void* Allocate(void* self, void* block, size_t oldSize, size_t newSize);
    static int CallNative(lua_State* state);
    static int Panic(lua_State* state);

    lua_State* ActiveState() const { return m_pCallState ? m_pCallState : m_pState; }
    bool Run(const std::string& text, const std::string& chunkName, bool restoreStack, bool report);
    void ReportError(int status, const std::string& message);

    lua_State* m_pState = nullptr;
    lua_State* m_pCallState = nullptr;
    CFileSystem* m_pFileSystem = nullptr;
    CLog* m_pLog = nullptr;
    std::set<std::string> m_functionNames;
    std::string m_strLastError;
    std::string m_strLastErrorKind;
    std::string m_strLastErrorMessage;
    size_t m_uMemoryLimit = 0;
    size_t m_uMemoryUsed = 0;

    static CScriptLua* s_pCurrent;
};

} // namespace Sdk
