#pragma once
// The graphics library's message hooks: a formatted-message hook and a
// plain-message hook, which the game's renderer points at the game log.
// Without hooks messages are dropped.

#include <cstdarg>

namespace Gfx {

using LogFormatHook = void (*)(const char* format, va_list args);
using LogHook = int (*)(const char* text);

void SetLogHooks(LogFormatHook formatHook, LogHook plainHook);
LogFormatHook GetLogFormatHook();
LogHook GetLogHook();

// Sends a message through the hooks.
void LogFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* text);

} // namespace Gfx
