#pragma once
// "ActionScriptRun": runs its "Script" text as a Lua chunk in the game's
// script state; when that fails, the text followed by "()" (so a bare global
// function name is called); when both fail, one warning with the first
// error. Finished as soon as it has started.
//
// Scenario files may come from the user's folder, so their chunks run with
// the file, process and loader libraries hidden (os, io, loadfile, dofile,
// and require, package and debug, through which those could be reached
// again); the globals are put back after the run.

#include <string>

#include "game/Game/Scenario/Task.h"

namespace Sdk {
class CScriptLua;
}

namespace KR::Scenario {

class CActionScriptRun : public CAction {
public:
    bool ReadParamsFrom(const SParamSource& source) override;
    void Start() override;
    void Stop() override { m_bDone = false; }
    bool IsDone() const override { return m_bDone; }

    const std::string& GetScript() const { return m_strScript; }

    // Runs the text as a scenario chunk in that state (the current binding
    // when null). False when both attempts failed.
    static bool RunScenarioChunk(const std::string& text, Sdk::CScriptLua* script = nullptr);

private:
    std::string m_strScript;
    bool m_bDone = false;
};

} // namespace KR::Scenario
