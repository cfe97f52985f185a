#pragma once
// The graphics library (render pipeline, materials, graphics layer).

namespace Gfx {
const char* LibraryName();
} // namespace Gfx
