#pragma once
// The Lua functions of the data managers. A manager registers its functions
// on the game's current script binding; each function reaches the manager
// through the process-wide instance that the manager sets while it lives
// (the last one made), reads its arguments from the binding (each read takes
// the next argument; a missing one reads as 0 or empty) and returns 1.

#include <cstdint>
#include <string>

struct lua_State;

namespace KR {

using TManagerScriptFunction = int (*)(lua_State*);

// Registers the function on the current binding; nothing without one.
void RegisterManagerScriptFunction(const char* name, TManagerScriptFunction function);
// The next argument as a number truncated toward zero (0 when missing or not a number).
int32_t ManagerScriptIntArg();
// The next argument as text (empty when missing).
std::string ManagerScriptTextArg();
// Pushes the number 1 and answers 1 (the value a manager function returns).
int ManagerScriptDone();

// The process-wide instance of a manager class for its Lua functions: set by
// the constructor, cleared by the destructor of that instance.
template <class T>
class TManagerScriptInstance {
public:
    static T* Get() { return s_pInstance; }
    static void Set(T* instance) { s_pInstance = instance; }
    static void Clear(T* instance) {
        if (s_pInstance == instance) s_pInstance = nullptr;
    }

private:
    static inline T* s_pInstance = nullptr;
};

} // namespace KR
