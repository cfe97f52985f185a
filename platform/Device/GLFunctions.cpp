#include "platform/Device/GLFunctions.h"

#include <SDL.h>

namespace Dev {

bool GLFunctions::Load() {
    bool complete = true;
#define DEV_GL_LOAD(name)                                                                \
    name = reinterpret_cast<decltype(name)>(SDL_GL_GetProcAddress(#name));                \
    complete = complete && name != nullptr;
    DEV_GL_FUNCTIONS(DEV_GL_LOAD)
#undef DEV_GL_LOAD
    return complete;
}

} // namespace Dev
