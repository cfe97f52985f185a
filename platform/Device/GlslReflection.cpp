#include "platform/Device/GlslReflection.h"

#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>

#include <algorithm>
#include <mutex>
#include <sstream>

namespace Dev {

namespace {

std::mutex& GlslCompilerGuard() {
    static std::mutex guard;
    return guard;
}
bool g_bGlslCompilerStarted = false;

// Registers of one element of a uniform of the GL type, and its set; 0 (set
// NONE) for types without registers (samplers, images).
uint32_t GlslRegistersOf(uint32_t glType, GlslRegisterSet& set) {
    set = GLSL_SET_FLOAT;
    switch (glType) {
    case 0x1406: case 0x8B50: case 0x8B51: case 0x8B52:  // float, vec2-4
        return 1;
    case 0x8B5A: case 0x8B65: case 0x8B66:  // mat2, mat2x3, mat2x4
        return 2;
    case 0x8B5B: case 0x8B67: case 0x8B68:  // mat3, mat3x2, mat3x4
        return 3;
    case 0x8B5C: case 0x8B69: case 0x8B6A:  // mat4, mat4x2, mat4x3
        return 4;
    case 0x1404: case 0x8B53: case 0x8B54: case 0x8B55:  // int, ivec2-4
    case 0x1405: case 0x8DC6: case 0x8DC7: case 0x8DC8:  // uint, uvec2-4
        set = GLSL_SET_INT;
        return 1;
    case 0x8B56: case 0x8B57: case 0x8B58: case 0x8B59:  // bool, bvec2-4
        set = GLSL_SET_BOOL;
        return 1;
    default:
        set = GLSL_SET_NONE;
        return 0;
    }
}

bool GlslIsSamplerType(uint32_t glType) {
    switch (glType) {
    case 0x8B5D: case 0x8B5E: case 0x8B5F: case 0x8B60:  // sampler1D, 2D, 3D, Cube
    case 0x8B61: case 0x8B62: case 0x8B63: case 0x8B64:  // shadow samplers, 2DRect
    case 0x8DC0: case 0x8DC1: case 0x8DC4: case 0x8DC5:  // arrays and array shadows, cube shadow
        return true;
    default:
        return false;
    }
}

std::string GlslStripArraySuffix(std::string name) {
    if (name.size() > 3 && name.compare(name.size() - 3, 3, "[0]") == 0) name.resize(name.size() - 3);
    return name;
}

} // namespace

bool GlslUniform::IsSampler() const { return GlslIsSamplerType(GLType); }

const GlslUniform* GlslReflection::Find(const std::string& name) const {
    for (const GlslUniform& u : Uniforms)
        if (u.Name == name) return &u;
    return nullptr;
}

bool ReflectGlsl(const std::string& source, bool pixel, GlslReflection* reflection, std::string* errors) {
    std::lock_guard<std::mutex> guard(GlslCompilerGuard());
    if (!g_bGlslCompilerStarted) g_bGlslCompilerStarted = glslang::InitializeProcess();
    const EShLanguage stage = pixel ? EShLangFragment : EShLangVertex;
    glslang::TShader shader(stage);
    const char* text = source.c_str();
    const int length = static_cast<int>(source.size());
    shader.setStringsWithLengths(&text, &length, 1);
    // Texts without a version line are taken as GLSL 3.30, the drawing
    // backend's language.
    if (!shader.parse(GetDefaultResources(), 330, false, EShMsgDefault)) {
        if (errors) *errors = shader.getInfoLog();
        return false;
    }
    glslang::TProgram program;
    program.addShader(&shader);
    if (!program.link(EShMsgDefault) || !program.buildReflection()) {
        if (errors) *errors = program.getInfoLog();
        return false;
    }
    if (!reflection) return true;
    reflection->Uniforms.clear();
    reflection->Inputs.clear();
    uint32_t next[3] = {0, 0, 0};
    std::vector<GlslUniform> samplers;
    for (int i = 0; i < program.getNumUniformVariables(); ++i) {
        const glslang::TObjectReflection& uniform = program.getUniform(i);
        GlslUniform u;
        u.Name = GlslStripArraySuffix(uniform.name);
        u.GLType = static_cast<uint32_t>(uniform.glDefineType);
        u.Elements = uniform.size > 0 ? static_cast<uint32_t>(uniform.size) : 1;
        if (u.Name.empty() || u.Name.find('.') != std::string::npos) continue;
        if (GlslIsSamplerType(u.GLType)) {
            u.Set = GLSL_SET_NONE;
            samplers.push_back(std::move(u));
            continue;
        }
        const uint32_t perElement = GlslRegistersOf(u.GLType, u.Set);
        if (!perElement) continue;
        u.Count = perElement * u.Elements;
        u.Register = next[u.Set];
        next[u.Set] += u.Count;
        reflection->Uniforms.push_back(std::move(u));
    }
    for (GlslUniform& s : samplers) reflection->Uniforms.push_back(std::move(s));
    if (!pixel) {
        for (int i = 0; i < program.getNumPipeInputs(); ++i) {
            const glslang::TObjectReflection& input = program.getPipeInput(i);
            if (input.name.empty() || input.name.compare(0, 3, "gl_") == 0) continue;
            reflection->Inputs.push_back({input.name, static_cast<uint32_t>(input.glDefineType)});
        }
    }
    return true;
}

std::vector<std::string> GlslSamplerUnits(const std::string& source) {
    // Lines "uniform sampler<kind> <name>;" (blanks free, precision words allowed).
    std::vector<std::string> names;
    std::istringstream lines(source);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word;
        if (!(words >> word) || word != "uniform") continue;
        while (words >> word && (word == "lowp" || word == "mediump" || word == "highp")) {}
        if (word.compare(0, 7, "sampler") != 0 && word.compare(0, 8, "isampler") != 0 &&
            word.compare(0, 8, "usampler") != 0)
            continue;
        std::string name;
        if (!(words >> name)) continue;
        while (!name.empty() && (name.back() == ';' || name.back() == ' ')) name.pop_back();
        const size_t bracket = name.find('[');
        if (bracket != std::string::npos) name.resize(bracket);
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

void ShutDownGlslReflection() {
    std::lock_guard<std::mutex> guard(GlslCompilerGuard());
    if (!g_bGlslCompilerStarted) return;
    glslang::FinalizeProcess();
    g_bGlslCompilerStarted = false;
}

} // namespace Dev
