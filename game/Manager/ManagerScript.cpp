#include "game/Manager/ManagerScript.h"

#include "Sdk/Script/ScriptLua.h"
#include "game/App/ScriptFunctions.h"

namespace KR {

void RegisterManagerScriptFunction(const char* name, TManagerScriptFunction function) {
    if (Sdk::CScriptLua* script = Sdk::CScriptLua::GetCurrent()) script->RegisterFunction(name, function);
}

int32_t ManagerScriptIntArg() {
    Sdk::CScriptLua* script = Sdk::CScriptLua::GetCurrent();
    return script ? TruncateScriptNumber(script->GetNumberArg(0)) : 0;
}

std::string ManagerScriptTextArg() {
    Sdk::CScriptLua* script = Sdk::CScriptLua::GetCurrent();
    return script ? script->GetStringArg(0) : std::string();
}

int ManagerScriptDone() {
    if (Sdk::CScriptLua* script = Sdk::CScriptLua::GetCurrent()) script->PushNumber(1.0);
    return 1;
}

} // namespace KR
