#pragma once
// The OpenGL 3.3 core backend of the drawing-device layer: programmable draws
// only (GLSL 330 vertex and pixel programs; no fixed-function emulation yet).
//
// Conventions, kept here once so programs and callers keep the numbers of the
// device interface:
// - Every image (textures, render targets, the back buffer) keeps the
//   interface's row order, top row first: vertex programs get y negated on
//   the way out, and the back buffer is flipped when presented.
// - Clip depth 0..1: vertex programs get z' = 2z - w appended.
// - Pixel centres as the interface's rasteriser puts them: vertex programs
//   are moved half a pixel right and down, so the renderer's -0.5 offsets give
//   exact texel alignment.
// - Registers: the device keeps float, integer and boolean register files per
//   stage and uploads them into the program's uniforms as laid out by
//   ReflectGlsl (GlslReflection.h); matrices take one column a register.
// - Samplers: each program's sampler uniforms take units 0, 1, ... in the
//   order its text declares them (GlslSamplerUnits); units 16-19 are the
//   vertex samplers (257-260) of SetTexture and SetSamplerState.
// - Vertex inputs: fixed locations per usage (GLAttributeLocation); programs
//   name their inputs as GLAttributeName gives, or set layout locations.
// - Alpha test applies to pixel programs with a vec4 output.

#include <cstdint>
#include <string>

#include "platform/Device/Device.h"

namespace Dev {

// A factory of the OpenGL backend, or null (with a log line) when no display
// or OpenGL 3.3 core context can be made here.
Factory* CreateGLFactory();

// The attribute location of a declaration usage and index, or -1 when the
// backend has none for it.
int GLAttributeLocation(uint32_t usage, uint32_t index);
// The input name of a location ("POSITION0", "TEXCOORD3", ...), or null.
const char* GLAttributeName(int location);

} // namespace Dev
