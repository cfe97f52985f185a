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

// Lua functions that call a handler of the instance: without an argument,
// with the next argument as text, or as an integer.
template <class T, int (T::*Handler)()>
int ManagerScriptCall(lua_State*) {
    if (T* instance = TManagerScriptInstance<T>::Get()) (instance->*Handler)();
    return ManagerScriptDone();
}

template <class T, int (T::*Handler)(const std::string&)>
int ManagerScriptCallText(lua_State*) {
    const std::string argument = ManagerScriptTextArg();
    if (T* instance = TManagerScriptInstance<T>::Get()) (instance->*Handler)(argument);
    return ManagerScriptDone();
}

template <class T, int (T::*Handler)(int32_t)>
int ManagerScriptCallInt(lua_State*) {
    const int32_t argument = ManagerScriptIntArg();
    if (T* instance = TManagerScriptInstance<T>::Get()) (instance->*Handler)(argument);
    return ManagerScriptDone();
}

} // namespace KR
