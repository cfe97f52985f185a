#pragma once
// Sdk::Gb::C3DRenderer: the kit's 3D renderer over the engine's renderer.
// Not built yet; the game renderer's start-up grows it.

namespace Sdk::Gb {
class C3DRenderer;
} // namespace Sdk::Gb
