#pragma once

namespace Platform {

// True when there is no display to draw on (no DISPLAY and no WAYLAND_DISPLAY),
// or when KRUNBALL_HEADLESS is set: the window stays hidden, the renderer is
// the null device and sound is silent.
bool IsHeadless();

} // namespace Platform
