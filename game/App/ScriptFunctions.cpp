#include "game/App/ScriptFunctions.h"

#include <cmath>
#include <limits>
#include <string>

#include "Sdk/Common/Log.h"
#include "Sdk/File/FileSystem.h"
#include "Sdk/Script/ScriptLua.h"
#include "Sdk/Utility/String.h"
#include "game/App/CmdLine.h"
#include "game/App/GameVariables.h"
#include "platform/Shell.h"

namespace KR {

int32_t TruncateScriptNumber(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value); // toward zero
}

namespace {

Sdk::CScriptLua* Script() { return Sdk::CScriptLua::GetCurrent(); }
CGameVariables* Host() { return CGameVariables::GetInstance(); }

// Argument reads that work (and give 0 or "") without a binding.
std::string TextArg() {
    Sdk::CScriptLua* script = Script();
    return script != nullptr ? script->GetStringArg(0) : std::string();
}

double NumberArg() {
    Sdk::CScriptLua* script = Script();
    return script != nullptr ? script->GetNumberArg(0) : 0.0;
}

int PushNumber(double value) {
    if (Sdk::CScriptLua* script = Script()) script->PushNumber(value);
    return 1;
}

int PushText(const std::string& text) {
    if (Sdk::CScriptLua* script = Script()) script->PushString(text);
    return 1;
}

void SetVariable(const std::string& name, const Sdk::CAny& value) {
    if (CGameVariables* host = Host()) host->Set(name, value);
}

// Opens a web address with the desktop's opener; anything but an http or
// https address is refused with a log line.
void OpenWithDesktop(const std::string& text) {
    std::string error;
    if (!Platform::OpenUrl(text, error)) SDK_LOG(Host() != nullptr ? Host()->GetLog() : nullptr).WriteLine(error);
}

// The file name with ".lua" (unless it ends so already, in any case),
// resolved in the user file system, then in the installation's.
template <class Runner>
void RunScriptCandidates(const std::string& argument, Runner run) {
    CGameVariables* host = Host();
    if (host == nullptr) return;
    std::string name = argument;
    if (!Sdk::StrEndsWithNoCase(name, ".lua")) name += ".lua";
    Sdk::CFileSystem* const fileSystems[] = {host->GetUserFileSystem(), host->GetInstallFileSystem()};
    for (Sdk::CFileSystem* fileSystem : fileSystems) {
        if (fileSystem == nullptr) continue;
        if (run(*host, *fileSystem, fileSystem->MakePath(name))) return;
    }
}

// ------------------------------------------------------------ host functions

int LuaLog(lua_State*) {
    const std::string text = TextArg();
    if (CGameVariables* host = Host()) SDK_LOG(host->GetLog()).WriteLine(text);
    return 0;
}

int LuaSet(lua_State*) {
    const std::string name = TextArg();
    const std::string text = TextArg();
    SetVariable(name, Sdk::CAny(text));
    return 0;
}

int LuaSetB(lua_State*) {
    const std::string name = TextArg();
    const double number = NumberArg();
    SetVariable(name, Sdk::CAny(TruncateScriptNumber(number) != 0));
    return 0;
}

// "SetI" and "SetF": both store a 32-bit integer.
int LuaSetI(lua_State*) {
    const std::string name = TextArg();
    const double number = NumberArg();
    SetVariable(name, Sdk::CAny(TruncateScriptNumber(number)));
    return 0;
}

// "Get" and "GetS".
int LuaGet(lua_State*) { return PushText(CGameVariables::GetValue(TextArg()).GetAsString()); }

int LuaGetB(lua_State*) { return PushNumber(CGameVariables::GetValue(TextArg()).GetBool() ? 1.0 : 0.0); }

int LuaGetI(lua_State*) { return PushNumber(CGameVariables::GetValue(TextArg()).GetInt32()); }

int LuaGetF(lua_State*) { return PushNumber(CGameVariables::GetValue(TextArg()).GetFloat()); }

int LuaDel(lua_State*) {
    CGameVariables::Remove(TextArg());
    return 0;
}

int LuaOpenURL(lua_State*) {
    const std::string text = TextArg();
    CGameVariables* host = Host();
    if (host != nullptr && host->GetHooks().openUrl)
        host->GetHooks().openUrl(text);
    else
        OpenWithDesktop(text);
    return 0;
}

int LuaScriptRunFile(lua_State*) {
    RunScriptCandidates(TextArg(), [](CGameVariables& host, Sdk::CFileSystem& fileSystem, const std::string& path) {
        if (!fileSystem.FileExists(path)) return false;
        // The binding reads the file through the file system that found it.
        Sdk::CScriptLua* script = host.GetScript();
        Sdk::CFileSystem* const previous = script->GetFileSystem();
        script->SetFileSystem(&fileSystem);
        const bool ok = script->RunFile(path);
        script->SetFileSystem(previous);
        return ok;
    });
    return 0;
}

int LuaScriptRunFileString(lua_State*) {
    RunScriptCandidates(TextArg(), [](CGameVariables& host, Sdk::CFileSystem&, const std::string& path) {
        return host.RunScriptFileAsText(path);
    });
    return 0;
}

// ------------------------------------------------------------ game functions

int LuaSetVersion(lua_State*) {
    int parts[4];
    for (int& part : parts) part = TruncateScriptNumber(NumberArg());
    CGameVariables* host = Host();
    if (host != nullptr && host->GetHooks().setLatestVersion)
        host->GetHooks().setLatestVersion(Sdk::CVersion(parts[0], parts[1], parts[2], parts[3]));
    return 0;
}

int LuaSetData(lua_State*) {
    const std::string path = TextArg();
    const std::string text = TextArg();
    CGameVariables* host = Host();
    if (host != nullptr && host->GetHooks().setConfigData) host->GetHooks().setConfigData(path, text);
    return 0;
}

int LuaDebug(lua_State*) {
    CGameVariables* host = Host();
    if (host != nullptr && host->GetHooks().gameExists && host->GetHooks().gameExists())
        host->Set("Debug", Sdk::CAny(int32_t{1}));
    return 0;
}

int LuaIsDebug(lua_State*) {
    bool debug = false;
    if (CGameVariables* host = Host()) {
        const CCmdLine* cmdLine = host->GetCmdLine();
        debug = (cmdLine != nullptr && cmdLine->IsDebug()) ||
                (host->GetHooks().isGameDebug && host->GetHooks().isGameDebug());
    }
    return PushNumber(debug ? 1.0 : 0.0);
}

int LuaIsDebugCompile(lua_State*) { return PushNumber(0.0); }

int LuaIsPSPforWin32(lua_State*) {
    CGameVariables* host = Host();
    const bool psp = host != nullptr && host->GetHooks().isPspForWin32 && host->GetHooks().isPspForWin32();
    return PushNumber(psp ? 1.0 : 0.0);
}

int LuaRandomize(lua_State*) {
    CGameVariables* host = Host();
    if (host != nullptr && host->GetHooks().randomize) host->GetHooks().randomize();
    return 0;
}

} // namespace

void RegisterHostScriptFunctions(Sdk::CScriptLua& script) {
    script.RegisterNumber("Pi", static_cast<double>(3.14159f));
    script.RegisterFunction("Log", &LuaLog);
    script.RegisterFunction("Set", &LuaSet);
    script.RegisterFunction("SetB", &LuaSetB);
    script.RegisterFunction("SetI", &LuaSetI);
    script.RegisterFunction("SetF", &LuaSetI);
    script.RegisterFunction("SetS", &LuaSet);
    script.RegisterFunction("Get", &LuaGet);
    script.RegisterFunction("GetB", &LuaGetB);
    script.RegisterFunction("GetI", &LuaGetI);
    script.RegisterFunction("GetF", &LuaGetF);
    script.RegisterFunction("GetS", &LuaGet);
    script.RegisterFunction("Del", &LuaDel);
    script.RegisterFunction("OpenURL", &LuaOpenURL);
    script.RegisterFunction("ScriptRunFile", &LuaScriptRunFile);
    script.RegisterFunction("ScriptRunFileString", &LuaScriptRunFileString);
}

void RegisterGameScriptFunctions(Sdk::CScriptLua& script) {
    script.RegisterFunction("SetVersion", &LuaSetVersion);
    script.RegisterFunction("SetData", &LuaSetData);
    script.RegisterFunction("Debug", &LuaDebug);
    script.RegisterFunction("IsDebug", &LuaIsDebug);
    script.RegisterFunction("IsDebugCompile", &LuaIsDebugCompile);
    script.RegisterFunction("IsPSPforWin32", &LuaIsPSPforWin32);
    script.RegisterFunction("Randomize", &LuaRandomize);
}

} // namespace KR
