#pragma once
// The mouse pointer's position on the desktop.

namespace Platform {

// Desktop coordinates of the mouse pointer. True when SDL video is running and
// gave a position; otherwise x and y are 0 and the result is false.
bool GetCursorPosition(int& x, int& y);

} // namespace Platform
