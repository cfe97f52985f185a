#include "Sdk/Script/ScriptLua.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "Sdk/Common/Log.h"
#include "Sdk/File/FileSystem.h"
#include "Sdk/File/FileUtil.h"

namespace Sdk {

CScriptLua* CScriptLua::s_pCurrent = nullptr;

namespace {

// The message on top of the stack after a failed load or call.
std::string TopMessage(lua_State* state) {
    size_t length = 0;
    const char* text = lua_tolstring(state, -1, &length);
    if (text == nullptr) return "(error object is not a string)";
    return std::string(text, length);
}

// Opens only the libraries the game's scripts use: base, table, string,
// math, and the time functions of os. Scripts come from the user folder and
// from other machines, so nothing that runs programs, touches files or loads
// native code (io, package, debug, os.execute, os.remove ...) is reachable.
void OpenScriptLibraries(lua_State* state) {
    static const lua_CFunction kOpeners[] = {&luaopen_base, &luaopen_table, &luaopen_string, &luaopen_math,
                                              &luaopen_os};
    for (lua_CFunction opener : kOpeners) {
        lua_pushcfunction(state, opener);
        lua_call(state, 0, 0);
    }
    static const char* const kOsKept[] = {"clock", "date", "difftime", "time"};
    lua_getglobal(state, "os");
    lua_newtable(state);
    for (const char* name : kOsKept) {
        lua_getfield(state, -2, name);
        lua_setfield(state, -2, name);
    }
    lua_setglobal(state, "os");
    lua_pop(state, 1);
}

} // namespace

CScriptLua::CScriptLua() {
    m_pState = lua_newstate(&CScriptLua::Allocate, this);
    if (m_pState != nullptr) {
        lua_atpanic(m_pState, &CScriptLua::Panic);
        OpenScriptLibraries(m_pState);
    }
    s_pCurrent = this;
}

CScriptLua::~CScriptLua() {
    Stop();
    if (s_pCurrent == this) s_pCurrent = nullptr;
}

CScriptLua* CScriptLua::GetCurrent() { return s_pCurrent; }

void CScriptLua::Stop() {
    if (m_pState != nullptr) lua_close(m_pState);
    m_pState = nullptr;
    m_pCallState = nullptr;
}

// --------------------------------------------------------------- Lua plumbing

void* CScriptLua::Allocate(void* self, void* block, size_t oldSize, size_t newSize) {
    CScriptLua* script = static_cast<CScriptLua*>(self);
    if (newSize == 0) {
        std::free(block);
        script->m_uMemoryUsed -= oldSize;
        return nullptr;
    }
    if (newSize > oldSize && script->m_uMemoryLimit != 0 &&
        script->m_uMemoryUsed - oldSize + newSize > script->m_uMemoryLimit)
        return nullptr;
    void* grown = std::realloc(block, newSize);
    if (grown == nullptr) {
        // Lua expects shrinking never to fail: the old block still serves.
        return newSize <= oldSize ? block : nullptr;
    }
    script->m_uMemoryUsed = script->m_uMemoryUsed - oldSize + newSize;
    return grown;
}

int CScriptLua::Panic(lua_State* state) {
    const std::string message = TopMessage(state);
    SDK_LOG_CURRENT().WriteLine("Lua panic : " + message);
    std::fprintf(stderr, "Lua panic : %s\n", message.c_str());
    return 0;
}

// Calls the registered function (upvalue 1) for the binding (upvalue 2).
// Nothing with a destructor lives in this frame when lua_error unwinds it.
int CScriptLua::CallNative(lua_State* state) {
    const lua_CFunction function = lua_tocfunction(state, lua_upvalueindex(1));
    CScriptLua* script = static_cast<CScriptLua*>(lua_touserdata(state, lua_upvalueindex(2)));
    lua_State* const previous = script->m_pCallState;
    script->m_pCallState = state;
    int results = 0;
    bool failed = false;
    char message[256] = "";
    try {
        results = function(state);
    } catch (const std::exception& e) {
        failed = true;
        std::snprintf(message, sizeof message, "native function failed: %s", e.what());
    } catch (...) {
        failed = true;
        std::snprintf(message, sizeof message, "native function failed");
    }
    script->m_pCallState = previous;
    if (failed) {
        lua_pushstring(state, message);
        return lua_error(state);
    }
    // A function may report more results than it pushed: Lua would then read
    // below the call's own stack.
    const int top = lua_gettop(state);
    if (results < 0) results = 0;
    if (results > top) results = top;
    return results;
}

// ------------------------------------------------------------------ registering

namespace {

// A global to set in protected mode (a memory error must not end the process).
struct SGlobal {
    const char* name;
    lua_CFunction function; // null: a number
    void* binding;
    lua_CFunction guard;
    double number;
};

int SetGlobal(lua_State* state) {
    const SGlobal* global = static_cast<const SGlobal*>(lua_touserdata(state, 1));
    if (global->function != nullptr) {
        lua_pushcfunction(state, global->function);
        lua_pushlightuserdata(state, global->binding);
        lua_pushcclosure(state, global->guard, 2);
    } else {
        lua_pushnumber(state, global->number);
    }
    lua_setglobal(state, global->name);
    return 0;
}

} // namespace

bool CScriptLua::RegisterFunction(const std::string& name, lua_CFunction function) {
    if (function == nullptr) return true;
    m_functionNames.insert(name);
    if (m_pState == nullptr) return true;
    SGlobal global{name.c_str(), function, this, &CScriptLua::CallNative, 0.0};
    if (lua_cpcall(m_pState, &SetGlobal, &global) != 0) {
        ReportError(LUA_ERRMEM, TopMessage(m_pState));
        lua_pop(m_pState, 1);
    }
    return true;
}

bool CScriptLua::RegisterNumber(const std::string& name, double value) {
    if (m_pState == nullptr) return false;
    SGlobal global{name.c_str(), nullptr, nullptr, nullptr, value};
    if (lua_cpcall(m_pState, &SetGlobal, &global) != 0) {
        ReportError(LUA_ERRMEM, TopMessage(m_pState));
        lua_pop(m_pState, 1);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------- running

const char* CScriptLua::GetErrorText(int status) {
    switch (status) {
    case 0: return "";
    case LUA_ERRRUN: return "Error while running the chunk";
    case LUA_ERRFILE: return "Error opening the file";
    case LUA_ERRSYNTAX: return "Syntax error during pre-compilation";
    case LUA_ERRMEM: return "Memory allocation error";
    case LUA_ERRERR: return "Error while running _ERRORMESSAGE";
    default: return "Error while running the chunk";
    }
}

void CScriptLua::ReportError(int status, const std::string& message) {
    m_strLastErrorKind = GetErrorText(status);
    m_strLastErrorMessage = message;
    m_strLastError = m_strLastErrorKind + " : " + message;
    SDK_LOG(m_pLog ? m_pLog : CLog::GetCurrent()).WriteLine("Lua error : " + m_strLastError);
}

bool CScriptLua::Run(const std::string& text, const std::string& chunkName, bool restoreStack, bool report) {
    lua_State* const state = ActiveState();
    if (state == nullptr) return false;
    lua_State* const savedCall = m_pCallState;
    const int top = lua_gettop(state);
    int status = luaL_loadbuffer(state, text.data(), text.size(), chunkName.c_str());
    if (status == 0) status = lua_pcall(state, 0, LUA_MULTRET, 0);
    // A native function left by a Lua error did not get to restore this.
    m_pCallState = savedCall;
    if (status != 0) {
        const std::string message = TopMessage(state);
        lua_pop(state, 1);
        if (report) ReportError(status, message);
    }
    if (restoreStack) lua_settop(state, top);
    return status == 0;
}

bool CScriptLua::DoString(const std::string& text, bool restoreStack, bool report) {
    return Run(text, text, restoreStack, report);
}

bool CScriptLua::RunText(const std::string& text, bool restoreStack, bool report) {
    CScriptLua* script = GetCurrent();
    return script != nullptr && script->DoString(text, restoreStack, report);
}

bool CScriptLua::RunFile(const std::string& path) {
    if (m_pState == nullptr) return false;
    std::string text;
    const bool read = m_pFileSystem ? m_pFileSystem->ReadFile(path, text) : ReadWholeFile(path, text);
    if (!read) {
        ReportError(LUA_ERRFILE, "cannot open " + path);
        return false;
    }
    // A first line starting with "#" (an interpreter line) is skipped; its
    // line break stays so that line numbers hold.
    if (!text.empty() && text[0] == '#') {
        const size_t end = text.find('\n');
        text.erase(0, end == std::string::npos ? text.size() : end);
    }
    return Run(text, "@" + path, true, true);
}

// -------------------------------------------------------------------- arguments

int CScriptLua::GetArgCount() const {
    lua_State* const state = ActiveState();
    return state ? lua_gettop(state) : 0;
}

double CScriptLua::GetNumberArg(int index) {
    lua_State* const state = ActiveState();
    if (state == nullptr || index < 0 || index >= lua_gettop(state)) return 0.0;
    const int position = index + 1;
    const double value = lua_isnumber(state, position) ? lua_tonumber(state, position) : 0.0;
    lua_remove(state, position);
    return value;
}

std::string CScriptLua::GetStringArg(int index) {
    lua_State* const state = ActiveState();
    if (state == nullptr || index < 0 || index >= lua_gettop(state)) return std::string();
    const int position = index + 1;
    const char* text = nullptr;
    size_t length = 0;
    const int type = lua_type(state, position);
    if (type == LUA_TSTRING || type == LUA_TNUMBER) text = lua_tolstring(state, position, &length);
    std::string value = text ? std::string(text, length) : std::string();
    lua_remove(state, position);
    return value;
}

void CScriptLua::PushNumber(double value) {
    lua_State* const state = ActiveState();
    if (state == nullptr || !lua_checkstack(state, 1)) return;
    lua_pushnumber(state, value);
}

void CScriptLua::PushString(const char* text, size_t length) {
    lua_State* const state = ActiveState();
    if (state == nullptr || !lua_checkstack(state, 1)) return;
    if (text == nullptr) {
        lua_pushlstring(state, "", 0);
        return;
    }
    lua_pushlstring(state, text, length);
}

// ------------------------------------------------------------------------ names

std::string CScriptLua::FindFunctionNameByPrefix(const std::string& text) const {
    const auto it = m_functionNames.lower_bound(text);
    if (it != m_functionNames.end() && it->compare(0, text.size(), text) == 0) return *it;
    return text;
}

std::string CScriptLua::NextFunctionName(const std::string& text) const {
    if (m_functionNames.empty()) return text;
    auto it = m_functionNames.find(text);
    if (it == m_functionNames.end()) return *m_functionNames.begin();
    ++it;
    return it == m_functionNames.end() ? *m_functionNames.begin() : *it;
}

} // namespace Sdk
