#include "engine3d/dx9renderer/PrD3DConstantTable.h"

#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>

#include <mutex>

namespace {

std::mutex& PrD3DGlslangGuard() {
    static std::mutex guard;
    return guard;
}
bool g_bPrD3DGlslangStarted = false;

// Registers of one element of a uniform of the GL type, and its set; 0 for
// types without registers (samplers, images).
uint32_t PrD3DRegistersOf(uint32_t glType, PrD3DConstantTable::RegisterSet& set) {
    set = PrD3DConstantTable::SET_FLOAT;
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
        set = PrD3DConstantTable::SET_INT;
        return 1;
    case 0x8B56: case 0x8B57: case 0x8B58: case 0x8B59:  // bool, bvec2-4
        set = PrD3DConstantTable::SET_BOOL;
        return 1;
    default:
        return 0;
    }
}

} // namespace

PrD3DConstantTable* PrD3DConstantTable::Reflect(const std::string& source, bool pixel, std::string* errors) {
    std::lock_guard<std::mutex> guard(PrD3DGlslangGuard());
    if (!g_bPrD3DGlslangStarted) g_bPrD3DGlslangStarted = glslang::InitializeProcess();
    const EShLanguage stage = pixel ? EShLangFragment : EShLangVertex;
    glslang::TShader shader(stage);
    const char* text = source.c_str();
    const int length = static_cast<int>(source.size());
    shader.setStringsWithLengths(&text, &length, 1);
    // Texts without a version line are taken as GLSL 3.30, the drawing
    // backend's language.
    if (!shader.parse(GetDefaultResources(), 330, false, EShMsgDefault)) {
        if (errors) *errors = shader.getInfoLog();
        return nullptr;
    }
    glslang::TProgram program;
    program.addShader(&shader);
    if (!program.link(EShMsgDefault) || !program.buildReflection()) {
        if (errors) *errors = program.getInfoLog();
        return nullptr;
    }
    auto* table = new PrD3DConstantTable;
    uint32_t next[3] = {0, 0, 0};
    for (int i = 0; i < program.getNumUniformVariables(); ++i) {
        const glslang::TObjectReflection& uniform = program.getUniform(i);
        Constant c;
        c.m_kName = uniform.name;
        if (c.m_kName.size() > 3 && c.m_kName.compare(c.m_kName.size() - 3, 3, "[0]") == 0)
            c.m_kName.resize(c.m_kName.size() - 3);
        c.m_uiGLType = static_cast<uint32_t>(uniform.glDefineType);
        const uint32_t perElement = PrD3DRegistersOf(c.m_uiGLType, c.m_eSet);
        if (!perElement || c.m_kName.empty() || c.m_kName.find('.') != std::string::npos) continue;
        c.m_uiElements = uniform.size > 0 ? static_cast<uint32_t>(uniform.size) : 1;
        c.m_uiRegisterCount = perElement * c.m_uiElements;
        c.m_uiRegisterIndex = next[c.m_eSet];
        next[c.m_eSet] += c.m_uiRegisterCount;
        table->m_kConstants.push_back(std::move(c));
    }
    return table;
}

void PrD3DConstantTable::ShutDown() {
    std::lock_guard<std::mutex> guard(PrD3DGlslangGuard());
    if (!g_bPrD3DGlslangStarted) return;
    glslang::FinalizeProcess();
    g_bPrD3DGlslangStarted = false;
}

const PrD3DConstantTable::Constant* PrD3DConstantTable::GetConstantByName(const std::string& name) const {
    for (const Constant& c : m_kConstants)
        if (c.m_kName == name) return &c;
    return nullptr;
}
