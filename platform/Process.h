#pragma once
// Starting other programs.

#include <string>
#include <vector>

namespace Platform {

// Starts program with the arguments args (the program itself is the first
// entry of its argument vector; no shell is involved, so no text is ever
// interpreted). A program name without '/' is searched in PATH. The child
// gets /dev/null as standard input, no other descriptor of the game than
// standard output and error, default signal handling and an empty
// signal mask; a child that is not waited for also gets a session of its own,
// so that a terminal interrupt aimed at the game does not reach it.
//
// wait false: returns as soon as the program runs; it is reaped in the
//   background when it ends (no zombie remains). True when it started.
// wait true: waits for its end. True when it started and its exit status was
//   read; exitCodeOut (when given) receives the exit code, or 128 + the signal
//   number when a signal ended it.
// False with a text in errorOut (when given) when the program cannot be
// started, e.g. it does not exist or is not executable.
bool SpawnProcess(const std::string& program, const std::vector<std::string>& args, bool wait,
                  std::string* errorOut = nullptr, int* exitCodeOut = nullptr);

} // namespace Platform
