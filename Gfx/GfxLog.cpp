#include "Gfx/GfxLog.h"

#include <atomic>

namespace Gfx {

namespace {
std::atomic<LogFormatHook> g_pfnGfxLogFormat{nullptr};
std::atomic<LogHook> g_pfnGfxLog{nullptr};
} // namespace

void SetLogHooks(LogFormatHook formatHook, LogHook plainHook) {
    g_pfnGfxLogFormat = formatHook;
    g_pfnGfxLog = plainHook;
}

LogFormatHook GetLogFormatHook() { return g_pfnGfxLogFormat; }
LogHook GetLogHook() { return g_pfnGfxLog; }

void LogFormat(const char* format, ...) {
    LogFormatHook hook = g_pfnGfxLogFormat;
    if (hook == nullptr || format == nullptr) return;
    va_list args;
    va_start(args, format);
    hook(format, args);
    va_end(args);
}

void Log(const char* text) {
    LogHook hook = g_pfnGfxLog;
    if (hook && text) hook(text);
}

} // namespace Gfx
