#pragma once
// Opening web addresses in the user's browser.

#include <functional>
#include <string>
#include <vector>

namespace Platform {

// Starts a program without waiting for it: (program, arguments, error text
// out) -> started. The default is Platform::SpawnProcess.
using Launcher = std::function<bool(const std::string& program, const std::vector<std::string>& args,
                                    std::string* errorOut)>;

// True for an address OpenUrl accepts: "http://" or "https://" (the scheme in
// any case) followed by a host, with no blank or control character anywhere.
bool IsOpenableUrl(const std::string& url);

// Opens a web address with the desktop's handler ("xdg-open <url>"), without
// waiting for the browser. Anything but an http or https address (files,
// "javascript:", other schemes, an empty text) is refused: false with a text
// in errorOut. False too when the handler cannot be started.
bool OpenUrl(const std::string& url, std::string& errorOut);

// The same, starting the handler through the given launcher.
bool OpenUrl(const std::string& url, std::string& errorOut, const Launcher& launcher);

// Replaces the launcher that OpenUrl(url, errorOut) uses, process-wide, and
// returns the previous one; an empty launcher restores the default. Lets tests
// of callers see what would be opened without starting a browser.
Launcher SetUrlLauncher(Launcher launcher);

} // namespace Platform
