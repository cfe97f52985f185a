#include "Sdk/Script/ScriptLua.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "Sdk/Common/Log.h"
#include "Sdk/File/FileSystem.h"
#include "tests/support/TempDir.h"

namespace {

using Sdk::CScriptLua;

// What the native test functions saw.
std::vector<std::string> g_seen;

std::string Seen() {
    std::string out;
    for (const std::string& item : g_seen) out += (out.empty() ? "" : ",") + item;
    return out;
}

// Capture(...): every argument as text, read at index 0 until none is left.
int Capture(lua_State*) {
    CScriptLua* script = CScriptLua::GetCurrent();
    while (script->GetArgCount() > 0) g_seen.push_back(script->GetStringArg(0));
    return 0;
}

// Numbers(...): every argument as a number (printed with %g).
int Numbers(lua_State*) {
    CScriptLua* script = CScriptLua::GetCurrent();
    while (script->GetArgCount() > 0) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", script->GetNumberArg(0));
        g_seen.push_back(text);
    }
    return 0;
}

// Add(a, b) -> a + b
int Add(lua_State*) {
    CScriptLua* script = CScriptLua::GetCurrent();
    const double a = script->GetNumberArg(0);
    const double b = script->GetNumberArg(0);
    script->PushNumber(a + b);
    return 1;
}

// Greet(name) -> "Hello " .. name, pushed with its length.
int Greet(lua_State*) {
    CScriptLua* script = CScriptLua::GetCurrent();
    const std::string text = "Hello " + script->GetStringArg(0);
    script->PushString(text);
    return 1;
}

int One(lua_State*) {
    CScriptLua::GetCurrent()->PushNumber(1);
    return 1;
}
int Two(lua_State*) {
    CScriptLua::GetCurrent()->PushNumber(2);
    return 1;
}

// Reports one result without pushing any (as many game callbacks do).
int ClaimsOneResult(lua_State*) { return 1; }
int ClaimsManyResults(lua_State*) { return 1000; }

int Throws(lua_State*) { throw std::runtime_error("thrown from C++"); }

int RaisesLuaError(lua_State* state) { return luaL_error(state, "raised by %s", "native"); }

// RunNested(text): runs the text on the current binding, like a script
// function that runs a file, then reads its next argument.
int RunNested(lua_State*) {
    CScriptLua* script = CScriptLua::GetCurrent();
    const std::string text = script->GetStringArg(0);
    const bool ok = CScriptLua::RunText(text);
    g_seen.push_back(ok ? "ran" : "failed");
    g_seen.push_back(script->GetStringArg(0));
    return 0;
}

class ScriptLuaTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_seen.clear();
        script.SetLog(&log);
        script.RegisterFunction("Capture", &Capture);
        script.RegisterFunction("Numbers", &Numbers);
    }

    Sdk::CLogOutputMemory output;
    Sdk::CLog log{&output};
    CScriptLua script;
};

// ---------------------------------------------------------------- current binding

TEST(ScriptLuaCurrent, LastCreatedUntilDestroyed) {
    EXPECT_EQ(CScriptLua::GetCurrent(), nullptr);
    EXPECT_FALSE(CScriptLua::RunText("x = 1"));
    {
        CScriptLua first;
        EXPECT_EQ(CScriptLua::GetCurrent(), &first);
        {
            CScriptLua second;
            EXPECT_EQ(CScriptLua::GetCurrent(), &second);
        }
        EXPECT_EQ(CScriptLua::GetCurrent(), nullptr);
    }
    CScriptLua* leaked = new CScriptLua;
    CScriptLua other;
    delete leaked; // not current: leaves the current binding alone
    EXPECT_EQ(CScriptLua::GetCurrent(), &other);
}

// ------------------------------------------------------------------- round trips

TEST_F(ScriptLuaTest, RegisteredFunctionsRoundTrip) {
    script.RegisterFunction("Add", &Add);
    script.RegisterFunction("Greet", &Greet);
    ASSERT_TRUE(script.DoString("Capture(Add(2, 3), Greet('Krun'), Add('4', '0.5'))"));
    EXPECT_EQ(Seen(), "5,Hello Krun,4.5");

    EXPECT_TRUE(script.RegisterNumber("Pi", 3.14159f));
    ASSERT_TRUE(script.DoString("Numbers(Pi)"));
    EXPECT_EQ(g_seen.back(), "3.14159");
}

TEST_F(ScriptLuaTest, ArgumentReadsRemoveTheArgument) {
    ASSERT_TRUE(script.DoString("Numbers(1, '2.5', 'x', true, nil, {}, '0x10', 7)"));
    EXPECT_EQ(Seen(), "1,2.5,0,0,0,0,16,7");
    g_seen.clear();
    ASSERT_TRUE(script.DoString("Capture('a', 12, 1.5, true, nil, {}, 'tail')"));
    EXPECT_EQ(Seen(), "a,12,1.5,,,,tail");
}

int ReadsByIndex(lua_State*) {
    CScriptLua* script = CScriptLua::GetCurrent();
    g_seen.push_back(std::to_string(script->GetArgCount()));
    g_seen.push_back(script->GetStringArg(1)); // the second: removed
    g_seen.push_back(std::to_string(script->GetArgCount()));
    g_seen.push_back(script->GetStringArg(1)); // now the third
    g_seen.push_back(script->GetStringArg(5)); // past the end: empty, nothing removed
    g_seen.push_back(std::to_string(script->GetNumberArg(-1)));
    g_seen.push_back(std::to_string(script->GetArgCount()));
    g_seen.push_back(script->GetStringArg(0));
    return 0;
}

TEST_F(ScriptLuaTest, IndexedReadsAndReadsPastTheEnd) {
    script.RegisterFunction("ReadsByIndex", &ReadsByIndex);
    ASSERT_TRUE(script.DoString("ReadsByIndex('a', 'b', 'c')"));
    EXPECT_EQ(Seen(), "3,b,2,c,,0.000000,1,a");
}

TEST_F(ScriptLuaTest, PushStringKeepsItsLength) {
    script.RegisterFunction("Binary", [](lua_State*) {
        CScriptLua::GetCurrent()->PushString("a\0b", 3);
        CScriptLua::GetCurrent()->PushString(nullptr, 5);
        return 2;
    });
    ASSERT_TRUE(script.DoString("local s, e = Binary() Numbers(#s, #e, s:byte(3))"));
    EXPECT_EQ(Seen(), "3,0,98");
}

TEST_F(ScriptLuaTest, RegisteringAgainReplacesTheGlobal) {
    EXPECT_TRUE(script.RegisterFunction("Value", &One));
    EXPECT_TRUE(script.RegisterFunction("Value", &Two));
    ASSERT_TRUE(script.DoString("Numbers(Value())"));
    EXPECT_EQ(Seen(), "2");
    EXPECT_EQ(script.GetFunctionNames().count("Value"), 1u);
}

TEST_F(ScriptLuaTest, ResultCountsBeyondWhatWasPushedAreSafe) {
    script.RegisterFunction("ClaimsOneResult", &ClaimsOneResult);
    script.RegisterFunction("ClaimsManyResults", &ClaimsManyResults);
    ASSERT_TRUE(script.DoString("Capture(ClaimsOneResult()) Capture(ClaimsManyResults(1, 2))"));
    EXPECT_EQ(Seen(), "1,2");
}

TEST_F(ScriptLuaTest, NestedRunsFromANativeFunction) {
    script.RegisterFunction("RunNested", &RunNested);
    ASSERT_TRUE(script.DoString("RunNested('Capture(\"inner\")', 'after')"));
    EXPECT_EQ(Seen(), "inner,ran,after");
    g_seen.clear();
    ASSERT_TRUE(script.DoString("RunNested('error(\"x\")', 'after')"));
    EXPECT_EQ(Seen(), "failed,after");
}

// ------------------------------------------------------------------------ stack

TEST_F(ScriptLuaTest, RestoreStackPutsTheTopBack) {
    lua_State* state = script.GetState();
    const int top = lua_gettop(state);
    ASSERT_TRUE(script.DoString("return 1, 2", true));
    EXPECT_EQ(lua_gettop(state), top);
    ASSERT_TRUE(script.DoString("return 1, 2", false));
    EXPECT_EQ(lua_gettop(state), top + 2);
    lua_settop(state, top);
    EXPECT_FALSE(script.DoString("error('x')", false));
    EXPECT_EQ(lua_gettop(state), top);
}

// ----------------------------------------------------------------------- errors

// Scripts get base, table, string, math and the time functions of os;
// nothing that runs programs, opens files or loads native code.
TEST_F(ScriptLuaTest, OnlyTheSafeLibrariesAreOpen) {
    ::Test::CTempDir dir;
    const std::string marker = dir.File("ran");
    EXPECT_FALSE(CScriptLua::RunText("os.execute('touch " + marker + "')"));
    EXPECT_FALSE(std::filesystem::exists(marker));
    ASSERT_TRUE(CScriptLua::RunText(
        "Capture(type(io), type(package), type(require), type(debug), type(os.execute), type(io and io.popen),"
        " type(os.remove), type(os.getenv), type(os.exit))"));
    EXPECT_EQ(Seen(), "nil,nil,nil,nil,nil,nil,nil,nil,nil");
    g_seen.clear();
    ASSERT_TRUE(CScriptLua::RunText(
        "Capture(type(os.time()), type(os.clock()), type(os.date('%Y')), os.difftime(5, 2), string.rep('a', 2),"
        " table.concat({1, 2}, '-'), math.floor(2.5), tostring(pcall))"));
    EXPECT_EQ(Seen().substr(0, 29), "number,number,string,3,aa,1-2");
}

TEST(ScriptLuaErrorText, EveryStatusHasItsText) {
    struct Case {
        int status;
        const char* text;
    };
    for (const Case& c : {Case{0, ""}, Case{LUA_ERRRUN, "Error while running the chunk"},
                          Case{LUA_ERRFILE, "Error opening the file"},
                          Case{LUA_ERRSYNTAX, "Syntax error during pre-compilation"},
                          Case{LUA_ERRMEM, "Memory allocation error"},
                          Case{LUA_ERRERR, "Error while running _ERRORMESSAGE"}})
        EXPECT_STREQ(CScriptLua::GetErrorText(c.status), c.text) << c.status;
}

TEST_F(ScriptLuaTest, FailuresAreLoggedAndFalse) {
    script.RegisterFunction("Throws", &Throws);
    script.RegisterFunction("RaisesLuaError", &RaisesLuaError);
    struct Case {
        const char* chunk;
        const char* kind;
        const char* inMessage;
    };
    const Case cases[] = {
        {"x = = 1", "Syntax error during pre-compilation", "'='"},
        {"PreInit()", "Error while running the chunk", "PreInit"},
        {"error('boom')", "Error while running the chunk", "boom"},
        {"error({})", "Error while running the chunk", "not a string"},
        {"Throws()", "Error while running the chunk", "thrown from C++"},
        {"RaisesLuaError()", "Error while running the chunk", "raised by native"},
        {"local function f() return f() + 1 end f()", "Error while running the chunk", "stack overflow"},
    };
    for (const Case& c : cases) {
        output.Clear();
        EXPECT_FALSE(script.DoString(c.chunk)) << c.chunk;
        EXPECT_EQ(script.GetLastErrorKind(), c.kind) << c.chunk;
        EXPECT_NE(script.GetLastErrorMessage().find(c.inMessage), std::string::npos)
            << c.chunk << ": " << script.GetLastErrorMessage();
        EXPECT_EQ(script.GetLastError(), script.GetLastErrorKind() + " : " + script.GetLastErrorMessage());
        ASSERT_EQ(output.GetLines().size(), 1u) << c.chunk;
        EXPECT_NE(output.GetLines()[0].find(script.GetLastError()), std::string::npos);
    }
    // The chunk is named by its own text.
    EXPECT_FALSE(script.DoString("error('here')"));
    EXPECT_NE(script.GetLastErrorMessage().find("[string \"error('here')\"]:1:"), std::string::npos);
    // The state is still usable.
    EXPECT_TRUE(script.DoString("Capture('alive')"));
    EXPECT_EQ(g_seen.back(), "alive");
}

TEST_F(ScriptLuaTest, WithoutReportNothingIsKeptOrLogged) {
    EXPECT_FALSE(script.DoString("error('first')"));
    const std::string kept = script.GetLastError();
    output.Clear();
    EXPECT_FALSE(script.RunString("error('second')", true, false));
    EXPECT_EQ(script.GetLastError(), kept);
    EXPECT_TRUE(output.GetLines().empty());
}

TEST_F(ScriptLuaTest, MemoryLimitFailsTheChunkNotTheProcess) {
    script.SetMemoryLimit(script.GetMemoryUsed() + 256 * 1024);
    EXPECT_FALSE(script.DoString("local t = {} for i = 1, 1e8 do t[i] = tostring(i) end"));
    EXPECT_EQ(script.GetLastErrorKind(), "Memory allocation error");
    script.SetMemoryLimit(0);
    EXPECT_TRUE(script.DoString("Capture('recovered')"));
    EXPECT_EQ(g_seen.back(), "recovered");
}

TEST_F(ScriptLuaTest, StoppedBindingRunsNothing) {
    script.Stop();
    EXPECT_FALSE(script.IsRunning());
    EXPECT_FALSE(script.DoString("x = 1"));
    EXPECT_FALSE(script.RunFile("any.lua"));
    EXPECT_TRUE(script.RegisterFunction("Later", &One));
    EXPECT_FALSE(script.RegisterNumber("Pi", 3.0));
    EXPECT_EQ(script.GetNumberArg(0), 0.0);
    EXPECT_EQ(script.GetStringArg(0), "");
    script.PushNumber(1); // nothing to push on: ignored
    EXPECT_EQ(script.FindFunctionNameByPrefix("La"), "Later");
}

// ------------------------------------------------------------------------ files

TEST_F(ScriptLuaTest, RunFileThroughTheFileSystem) {
    ::Test::CTempDir dir;
    dir.Write("Scripts/Init.lua", "#!/usr/bin/lua\nCapture('from file system')\n");
    dir.Write("Scripts/Broken.lua", "\n\nerror('line three')\n");
    Sdk::CFileSystem files;
    files.SetBasePath(dir.Str());
    files.SetSubFolder("Scripts");
    script.SetFileSystem(&files);

    EXPECT_TRUE(script.RunFile("Init.lua"));
    EXPECT_EQ(Seen(), "from file system");

    EXPECT_FALSE(script.RunFile("Broken.lua"));
    EXPECT_EQ(script.GetLastErrorKind(), "Error while running the chunk");
    EXPECT_NE(script.GetLastErrorMessage().find("Broken.lua:3: line three"), std::string::npos)
        << script.GetLastErrorMessage();

    EXPECT_FALSE(script.RunFile("Missing.lua"));
    EXPECT_EQ(script.GetLastErrorKind(), "Error opening the file");
    EXPECT_NE(script.GetLastErrorMessage().find("Missing.lua"), std::string::npos);
}

TEST_F(ScriptLuaTest, RunFileWithoutAFileSystemUsesThePath) {
    ::Test::CTempDir dir;
    const std::string path = dir.Write("plain.lua", "Capture('plain')");
    EXPECT_TRUE(script.RunFile(path));
    EXPECT_EQ(Seen(), "plain");
    EXPECT_FALSE(script.RunFile(dir.File("absent.lua")));
    EXPECT_EQ(script.GetLastErrorKind(), "Error opening the file");
}

// ------------------------------------------------------------------------ names

TEST_F(ScriptLuaTest, NameLookups) {
    for (const char* name : {"MgrCoachLoad", "GuiConsoleShow", "MgrChampSetMatch", "Add"})
        script.RegisterFunction(name, &One);
    // Registered: Add, Capture, GuiConsoleShow, MgrChampSetMatch, MgrCoachLoad, Numbers
    struct Case {
        const char* text;
        const char* byPrefix;
        const char* next;
    };
    const Case cases[] = {
        {"Mgr", "MgrChampSetMatch", "Add"},
        {"MgrCo", "MgrCoachLoad", "Add"},
        {"mgr", "mgr", "Add"}, // case-sensitive
        {"", "Add", "Add"},
        {"Add", "Add", "Capture"},
        {"MgrCoachLoad", "MgrCoachLoad", "Numbers"},
        {"Numbers", "Numbers", "Add"}, // wraps round
        {"Zz", "Zz", "Add"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(script.FindFunctionNameByPrefix(c.text), c.byPrefix) << c.text;
        EXPECT_EQ(script.NextFunctionName(c.text), c.next) << c.text;
    }
}

TEST(ScriptLuaNames, EmptyListGivesTheTextBack) {
    CScriptLua script;
    EXPECT_EQ(script.FindFunctionNameByPrefix("Gui"), "Gui");
    EXPECT_EQ(script.NextFunctionName("Gui"), "Gui");
}

} // namespace
