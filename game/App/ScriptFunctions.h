#pragma once
// The Lua functions of the game. Every function reads its arguments from the
// current binding (each read takes the next argument), pushes its results
// there and works on the current script host (KR::CGameVariables).
//
// Registered with the host:
//   Pi (a number, 3.14159 in single precision), Log(text), Set(name, text),
//   SetB(name, number), SetI(name, number), SetF(name, number) (an integer,
//   as SetI), SetS(name, text), Get(name) -> text, GetB(name) -> 1 or 0,
//   GetI(name) -> integer, GetF(name) -> float, GetS(name) -> text,
//   Del(name), OpenURL(text), ScriptRunFile(name), ScriptRunFileString(name).
// Registered by the "Scripting" start:
//   SetVersion(a, b, c, d), SetData(path, text), Debug(), IsDebug() -> 1 or 0,
//   IsDebugCompile() -> 0, IsPSPforWin32() -> 1 or 0, Randomize().

#include <cstdint>

namespace Sdk {
class CScriptLua;
}

namespace KR {

// "Pi" and the host's functions, in that order.
void RegisterHostScriptFunctions(Sdk::CScriptLua& script);
// The functions that reach the game object (through the host's hooks).
void RegisterGameScriptFunctions(Sdk::CScriptLua& script);

// A script number truncated toward zero into 32 bits (NaN gives 0, values
// beyond the range give its ends).
int32_t TruncateScriptNumber(double value);

} // namespace KR
