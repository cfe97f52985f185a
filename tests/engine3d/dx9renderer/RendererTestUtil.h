#pragma once
// Shared set-up of the renderer tests: the engine libraries start once per
// program, and every renderer runs on the null device.

#include <string>

#include "engine3d/dx9renderer/PrDX9Renderer.h"
#include "platform/Device/NullDevice.h"

namespace RendererTest {

// A windowed renderer on the null device (null on failure, with a test failure).
PrDX9Renderer* MakeRenderer(uint32_t width = 1024, uint32_t height = 768, uint32_t useFlags = 0);
Dev::NullDevice* NullDeviceOf(PrDX9Renderer* renderer);
// Starts the device runtime again, so that a changed null profile takes effect.
void RestartRuntime();

} // namespace RendererTest
