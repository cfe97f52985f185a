// The "OptionsSetDesired..." script commands: each reads its one argument as
// text, converts it and hands it to the option setter, with no restart flag.

#include <cstdio>
#include <cstdlib>
#include <string>

#include <lua.hpp>

#include "Sdk/Script/ScriptLua.h"
#include "game/UserData/Options.h"

namespace KR {

namespace {

// The option set the commands reach; the one that registered them last.
COptions* s_pScriptOptions = nullptr;

// Argument 1 as text: a string, or a number's text form; anything else "".
std::string ArgText(lua_State* state) {
    std::string text;
    const int type = lua_type(state, 1);
    if (type == LUA_TSTRING || type == LUA_TNUMBER) {
        size_t length = 0;
        const char* chars = lua_tolstring(state, 1, &length);
        if (chars) text.assign(chars, length);
    }
    if (lua_gettop(state) >= 1) lua_remove(state, 1);
    return text;
}

int32_t ArgInt(lua_State* state) { return std::atoi(ArgText(state).c_str()); }
bool ArgBool(lua_State* state) { return ArgInt(state) != 0; }
float ArgFloat(lua_State* state) { return static_cast<float>(std::atof(ArgText(state).c_str())); }

template <void (COptions::*Setter)(int32_t, bool*)>
int IntCommand(lua_State* state) {
    const int32_t value = ArgInt(state);
    if (s_pScriptOptions) (s_pScriptOptions->*Setter)(value, nullptr);
    return 0;
}

template <void (COptions::*Setter)(bool, bool*)>
int BoolCommand(lua_State* state) {
    const bool value = ArgBool(state);
    if (s_pScriptOptions) (s_pScriptOptions->*Setter)(value, nullptr);
    return 0;
}

template <void (COptions::*Setter)(float, bool*)>
int FloatCommand(lua_State* state) {
    const float value = ArgFloat(state);
    if (s_pScriptOptions) (s_pScriptOptions->*Setter)(value, nullptr);
    return 0;
}

int LanguageCommand(lua_State* state) {
    const std::string value = ArgText(state);
    if (s_pScriptOptions) s_pScriptOptions->SetDesiredLanguage(value, nullptr);
    return 0;
}

// "(width,height)"; a text that is no such pair changes nothing.
int ResolutionCommand(lua_State* state) {
    const std::string value = ArgText(state);
    int32_t size[2] = {0, 0};
    if (std::sscanf(value.c_str(), " (%d ,%d )", &size[0], &size[1]) == 2 && s_pScriptOptions)
        s_pScriptOptions->SetResolution(size, nullptr);
    return 0;
}

struct SCommand {
    const char* name;
    lua_CFunction function;
};

const SCommand kCommands[] = {
    {"OptionsSetDesiredFrequency", IntCommand<&COptions::SetFrequency>},
    {"OptionsSetDesiredAdapter", IntCommand<&COptions::SetAdapter>},
    {"OptionsSetDesiredLanguageDBColName", LanguageCommand},
    {"OptionsSetDesiredFieldAnimatedMode", BoolCommand<&COptions::SetFieldAnimated>},
    {"OptionsSetDesiredGuiBackground3D", BoolCommand<&COptions::SetBackground3D>},
    {"OptionsSetDesiredFieldDetailsLevel", IntCommand<&COptions::SetFieldDetailsLevel>},
    {"OptionsSetDesiredCinematicsMode", BoolCommand<&COptions::SetCinematicsEnabled>},
    {"OptionsSetDesiredIngameLogMinAlpha", FloatCommand<&COptions::SetIngameLogMinAlpha>},
    {"OptionsSetDesiredSoundVolumeMusic", FloatCommand<&COptions::SetMusicVolume>},
    {"OptionsSetDesiredSoundVolumeComments", FloatCommand<&COptions::SetCommentsVolume>},
    {"OptionsSetDesiredSoundVolumeFX", FloatCommand<&COptions::SetFXVolume>},
    {"OptionsSetDesiredSoundHardwareMode", BoolCommand<&COptions::SetSoundHardware>},
    {"OptionsSetDesiredShaderMode", IntCommand<&COptions::SetShaders>},
    {"OptionsSetDesiredTextureMode", IntCommand<&COptions::SetTextureQuality>},
    {"OptionsSetDesiredShadowMode", IntCommand<&COptions::SetShadowQuality>},
    {"OptionsSetDesiredMultisampling", IntCommand<&COptions::SetMultisampling>},
    {"OptionsSetDesiredFurMode", BoolCommand<&COptions::SetFurEnabled>},
    {"OptionsSetDesiredGrassMode", BoolCommand<&COptions::SetGrassEnabled>},
    {"OptionsSetDesiredPostProcessGlowMode", BoolCommand<&COptions::SetGlowEnabled>},
    {"OptionsSetDesiredAnisotropy", IntCommand<&COptions::SetAnisotropy>},
    {"OptionsSetDesiredResolution", ResolutionCommand},
    {"OptionsSetDesiredFullscreen", BoolCommand<&COptions::SetFullscreen>},
    {"OptionsSetDesiredInstantReplaysMode", BoolCommand<&COptions::SetInstantReplaysEnabled>},
};

} // namespace

void COptions::RegisterScriptCommands(Sdk::CScriptLua* script) {
    s_pScriptOptions = this;
    if (script == nullptr) return;
    for (const SCommand& command : kCommands) script->RegisterFunction(command.name, command.function);
}

void COptions::UnregisterScriptCommands() {
    if (s_pScriptOptions == this) s_pScriptOptions = nullptr;
}

} // namespace KR
