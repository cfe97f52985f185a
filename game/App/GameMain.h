#pragma once
// The program's start: the memory managers first, then the game object on
// this function's stack, run until it ends, and the closing memory report.

#include <string>

namespace KR {

// The command-line text of the arguments (the program name left out), each
// argument that holds a blank, a tab or nothing written between double quotes.
std::string BuildCommandLineText(int argc, const char* const* argv);

// Creates the memory managers, builds KR::CGame and runs it with the text.
// Returns 0 (a normal end leaves the process from inside the run).
int GameMain(const std::string& commandLine);

} // namespace KR
