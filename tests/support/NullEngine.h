#pragma once
// The 3D engine on the null drawing device, for tests of the graphics layer
// and the game renderer: the engine libraries start once per test program
// (and stay up until it exits), and renderers are made on the null device.

#include <cstdint>

#include "engine3d/dx9renderer/PrDX9Renderer.h"

namespace Test {

// Starts the engine libraries (core and animation) on the null device (once).
void StartNullEngine();
// A windowed renderer on the null device, with the given highest shader
// versions (0: the null device's own, 3.0); null on failure (a test failure).
PrDX9Renderer* MakeNullRenderer(uint32_t maxVertexShader = 0, uint32_t maxPixelShader = 0);

} // namespace Test
