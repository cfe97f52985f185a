#include "game/Game/Scenario/ActionScript.h"

#include <lua.hpp>

#include <vector>

#include "Sdk/Common/Output.h"
#include "Sdk/Script/ScriptLua.h"
#include "game/App/Game.h"
#include "game/Game/Scenario/Wait.h"

namespace KR::Scenario {

// ------------------------------------------------------------ wait

bool CActionWaitTime::Step(uint32_t frameMs) {
    if (const CGame* game = CGame::GetInstance()) {
        if (game->IsGamePaused() && !game->IsFloatParamOff(2)) return true;
    }
    CountDown(frameMs);
    return true;
}

// ------------------------------------------------------------ script

namespace {

// Globals a scenario chunk does not see while it runs.
const char* const kHiddenScenarioGlobals[] = {"os", "io", "loadfile", "dofile", "require", "package", "debug"};

// Hides those globals for its lifetime and puts them back afterwards.
class CScenarioChunkSandbox {
public:
    explicit CScenarioChunkSandbox(lua_State* state) : m_pState(state) {
        if (m_pState == nullptr) return;
        for (const char* name : kHiddenScenarioGlobals) {
            lua_getfield(m_pState, LUA_GLOBALSINDEX, name);
            m_refs.push_back(luaL_ref(m_pState, LUA_REGISTRYINDEX));
            lua_pushnil(m_pState);
            lua_setfield(m_pState, LUA_GLOBALSINDEX, name);
        }
    }
    ~CScenarioChunkSandbox() {
        if (m_pState == nullptr) return;
        for (size_t i = 0; i < m_refs.size(); ++i) {
            lua_rawgeti(m_pState, LUA_REGISTRYINDEX, m_refs[i]);
            lua_setfield(m_pState, LUA_GLOBALSINDEX, kHiddenScenarioGlobals[i]);
            luaL_unref(m_pState, LUA_REGISTRYINDEX, m_refs[i]);
        }
    }
    CScenarioChunkSandbox(const CScenarioChunkSandbox&) = delete;
    CScenarioChunkSandbox& operator=(const CScenarioChunkSandbox&) = delete;

private:
    lua_State* m_pState;
    std::vector<int> m_refs;
};

} // namespace

bool CActionScriptRun::RunScenarioChunk(const std::string& text, Sdk::CScriptLua* script) {
    if (script == nullptr) script = Sdk::CScriptLua::GetCurrent();
    if (script == nullptr || !script->IsRunning()) {
        SDK_WARNING("ActionScriptRun : no script state to run " + text);
        return false;
    }
    CScenarioChunkSandbox sandbox(script->GetState());
    if (script->DoString(text, true, true)) return true;
    const std::string firstError = script->GetLastError();
    if (script->DoString(text + "()", true, false)) return true;
    SDK_WARNING(firstError);
    return false;
}

bool CActionScriptRun::ReadParamsFrom(const SParamSource& source) {
    std::string script;
    source.Read({"Script"}, {&script});
    m_strScript = script;
    m_bDone = false;
    return true;
}

void CActionScriptRun::Start() {
    RunScenarioChunk(m_strScript);
    m_bDone = true;
}

} // namespace KR::Scenario
