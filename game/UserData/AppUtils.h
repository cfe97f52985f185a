#pragma once
// Small application helpers shared by the menus and the database layer.

#include <string>
#include <vector>

namespace KR {

// Splits a command line into the program and its arguments: blanks separate
// words, double quotes group a word (the quotes themselves are dropped). No
// shell is involved.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

// Starts the command line (at most 1023 characters; a longer one is refused
// with a warning). Without wait: true, even when it could not be started
// (callers never learn of a failed start). With wait: waits for its end; true
// when its exit status could be read. The minimise flag has no window to act on
// here.
bool RunProcess(const std::string& commandLine, bool minimise, bool wait);

// Opens an http or https address with the desktop's handler; any other
// address is refused (false, with a warning). The browser name "berkelium"
// used to select a bundled browser program; it is not shipped, so that name
// (and the kiosk flag) goes to the same handler.
bool OpenUrl(const std::string& url, const std::string& browser, bool kiosk);

// UTF-8 and wide text; an empty text or invalid input gives "".
std::string ToUtf8(const std::wstring& text);
std::wstring FromUtf8(const std::string& text);

} // namespace KR
