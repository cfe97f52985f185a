#include "platform/Headless.h"

#include <cstdlib>

namespace Platform {

static bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

bool IsHeadless() {
    if (IsSet("KRUNBALL_HEADLESS")) return true;
    return !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY");
}

} // namespace Platform
