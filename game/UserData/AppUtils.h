#pragma once
// Small application helpers shared by the menus and the database layer.

#include <cstdint>
#include <string>
#include <vector>

class PrCamera;
class PrDX9RenderTarget;

namespace KR {

class C3DVideoMode;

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

// The camera's frustum widened or narrowed to the aspect ratio (width /
// height): keepHorizontal 1 keeps right (left = -right, top and bottom from
// it), any other value keeps top (bottom = -top, left and right from it).
// Near, far and the projection kind stay; the near plane is raised as the
// frustum setter does. False for a null camera.
bool SetCameraAspect(PrCamera* camera, float aspect, int32_t keepHorizontal);
// The aspect a camera drawing into the target (null: the screen) needs: the
// target's ratio (4/3 for a height of 0; the mode's without a target), and
// on a full-screen mode with the desktop ratio applying, the target's share
// of the mode's ratio times the desktop's (4/3 for a desktop width of 0).
// The mode's ratio is 4/3 without a mode or with a height of 0.
float ComputeScreenAspect(const C3DVideoMode* mode, const PrDX9RenderTarget* target, bool desktopRatio,
                          int32_t desktopWidth, int32_t desktopHeight);
// SetCameraAspect with the aspect of the options' current video mode, the
// target and the desktop (the game's renderer stands for the renderer actor
// that makes the desktop ratio apply).
void FitCameraToScreen(PrCamera* camera, const PrDX9RenderTarget* target, int32_t keepHorizontal);

} // namespace KR
