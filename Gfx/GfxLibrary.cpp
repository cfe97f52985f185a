// The graphics library's version tag, so the library is never empty.
#include "Gfx/GfxLibrary.h"

namespace Gfx {
const char* LibraryName() { return "Gfx"; }
} // namespace Gfx
