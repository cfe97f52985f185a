#pragma once
// Sdk::CProcessPriority: the priority class of the whole process.
//
// Classes map to nice values of every thread of the process:
//   0 realtime -20, 1 high -10, 2 normal 0, 3 idle 19.
// Raising the priority (a lower nice value than the current one) needs
// privileges; without them the change is refused and nothing changes.

#include <string>
#include <vector>

namespace Sdk {

class CProcessPriority {
public:
    enum EClass : int {
        PRIORITY_REALTIME = 0,
        PRIORITY_HIGH = 1,
        PRIORITY_NORMAL = 2,
        PRIORITY_IDLE = 3,
    };

    // Sets the class. False for a class outside 0..3 or when the system
    // refuses (the process keeps its priority then).
    static bool Set(int priorityClass);
    // The class in effect (the nearest class to the current nice value);
    // -1 when it cannot be read.
    static int Get();
    // Text lines describing a class ("Priority class : NORMAL", "Nice value : 0").
    static std::vector<std::string> Describe(int priorityClass);

    // "REALTIME", "HIGH", "NORMAL", "IDLE"; "UNDEFINED" for anything else.
    static const char* GetClassName(int priorityClass);
    // The nice value of a class (0 for an unknown class).
    static int GetNiceValue(int priorityClass);
    // The class nearest to a nice value.
    static int ClassFromNice(int nice);
};

} // namespace Sdk
