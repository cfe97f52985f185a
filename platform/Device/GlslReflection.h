#pragma once
// Reflection of a GLSL text without a drawing context (glslang): the live
// uniforms with their register ranges in the device's register model, the
// samplers, and the vertex program's inputs. The effect layer, the engine's
// constant tables and the OpenGL backend all read programs through it, so a
// program's registers are the same whichever of them asks.

#include <cstdint>
#include <string>
#include <vector>

namespace Dev {

enum GlslRegisterSet : uint32_t { GLSL_SET_FLOAT = 0, GLSL_SET_INT = 1, GLSL_SET_BOOL = 2, GLSL_SET_NONE = 3 };

struct GlslUniform {
    std::string Name;           // array uniforms without their "[0]"
    uint32_t GLType = 0;        // the GL type number (GL_FLOAT_VEC4 = 0x8B52 ...)
    uint32_t Elements = 1;      // array size
    GlslRegisterSet Set = GLSL_SET_NONE;  // NONE for samplers
    uint32_t Register = 0;      // first register in its set
    uint32_t Count = 0;         // registers (all elements)
    bool IsSampler() const;
};

struct GlslInput {
    std::string Name;
    uint32_t GLType = 0;
};

struct GlslReflection {
    // Uniforms with registers first, in the order the reflection lists them;
    // registers follow that order per set (floats, vec2-4: 1 per element;
    // matN and matNxM: N; int/uint vectors: integer registers; bool vectors:
    // boolean registers). Samplers take no registers.
    std::vector<GlslUniform> Uniforms;
    std::vector<GlslInput> Inputs;  // vertex stage only
    const GlslUniform* Find(const std::string& name) const;
};

// Compiles one stage ("#version" line optional: 330 when missing) and
// reflects it. False with the compiler's messages in errors when the text
// does not compile or link.
bool ReflectGlsl(const std::string& source, bool pixel, GlslReflection* reflection, std::string* errors);
// The sampler uniforms a program text declares, in the order it declares
// them: a program's samplers take texture units 0, 1, ... in that order (the
// effect layer declares a pass's samplers in unit order in both stages, the
// ones the pass reads first). A backend binds each name to its index.
std::vector<std::string> GlslSamplerUnits(const std::string& source);

// Releases the compiler's process-wide state (reflection starts it again).
void ShutDownGlslReflection();

} // namespace Dev
