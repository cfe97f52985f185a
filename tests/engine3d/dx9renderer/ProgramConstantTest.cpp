// GLSL programs' constant tables (uniforms reflected by glslang), their
// constant setters and the program name maps.

#include <gtest/gtest.h>

#include <string>

#include "RendererTestUtil.h"
#include "engine3d/dx9renderer/PrD3DShaderProgram.h"

using namespace RendererTest;

namespace {

const std::string kPrTestVertexText =
    "#version 330\n"
    "uniform mat4 uWorldViewProj;\n"
    "uniform vec4 cAr[3];\n"
    "uniform int uCount;\n"
    "uniform bool uFlag;\n"
    "uniform float uUnused;\n"
    "uniform sampler2D uTexture;\n"
    "in vec3 aPosition;\n"
    "out vec4 vColor;\n"
    "void main() {\n"
    "    vec4 c = cAr[2] * float(uCount) + texture(uTexture, aPosition.xy);\n"
    "    vColor = uFlag ? c : -c;\n"
    "    gl_Position = uWorldViewProj * vec4(aPosition, 1.0);\n"
    "}\n";

} // namespace

TEST(ProgramConstants, UniformsGetRegistersOfTheirClass) {
    PrPointer<PrD3DConstantTable> table = PrD3DConstantTable::Reflect(kPrTestVertexText, false);
    ASSERT_TRUE(table);
    const auto* matrix = table->GetConstantByName("uWorldViewProj");
    const auto* array = table->GetConstantByName("cAr");
    ASSERT_TRUE(matrix && array);
    EXPECT_EQ(matrix->m_uiRegisterCount, 4u);
    EXPECT_EQ(array->m_uiRegisterCount, 3u);
    EXPECT_EQ(array->m_uiElements, 3u);
    // Float registers follow one another; integers and booleans have their own.
    EXPECT_EQ(std::min(matrix->m_uiRegisterIndex, array->m_uiRegisterIndex), 0u);
    EXPECT_EQ(std::max(matrix->m_uiRegisterIndex, array->m_uiRegisterIndex),
              matrix->m_uiRegisterIndex == 0 ? 4u : 3u);
    ASSERT_TRUE(table->GetConstantByName("uCount"));
    EXPECT_EQ(table->GetConstantByName("uCount")->m_eSet, PrD3DConstantTable::SET_INT);
    EXPECT_EQ(table->GetConstantByName("uCount")->m_uiRegisterIndex, 0u);
    ASSERT_TRUE(table->GetConstantByName("uFlag"));
    EXPECT_EQ(table->GetConstantByName("uFlag")->m_eSet, PrD3DConstantTable::SET_BOOL);
    // What the compiler leaves out and samplers take no registers.
    EXPECT_EQ(table->GetConstantByName("uUnused"), nullptr);
    EXPECT_EQ(table->GetConstantByName("uTexture"), nullptr);
    std::string errors;
    EXPECT_EQ(PrD3DConstantTable::Reflect("#version 330\nvoid main() { undefined(); }\n", true, &errors), nullptr);
    EXPECT_FALSE(errors.empty());
}

TEST(ProgramConstants, SettersWriteTheProgramsRegistersOnce) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    PrD3DShaderProgramCreator* glsl = PrD3DShaderProgramCreator::GetCreator("glsl");
    PrPointer<PrD3DShaderProgram> program =
        glsl->CreateVertexShaderFromBuffer(kPrTestVertexText.data(), static_cast<uint32_t>(kPrTestVertexText.size()),
                                           "Lit");
    ASSERT_TRUE(program);
    program->DecRefCount();  // the creator hands out one reference of its own
    EXPECT_EQ(PrD3DShaderProgramFactory::FindVertexProgram("Lit"), program.Get());
    EXPECT_EQ(PrD3DShaderProgramFactory::FindPixelProgram("Lit"), nullptr);
    const uint32_t matrixRegister = program->GetConstantTable()->GetConstantByName("uWorldViewProj")->m_uiRegisterIndex;

    Dev::NullDevice* device = NullDeviceOf(renderer);
    PrDX9ShaderConstantManager* constants = renderer->GetConstantManager();
    constants->Commit();
    device->EnableCallLog(true);
    device->ClearCallLog();
    PrD3DConstantEntry matrix;
    matrix.m_kKey = "uWorldViewProj";
    matrix.m_ucType = PrD3DConstantEntry::TYPE_MATRIX4;
    float rows[16];
    for (int i = 0; i < 16; ++i) rows[i] = static_cast<float>(i);
    EXPECT_TRUE(program->SetShaderConstant(matrix, rows, 0));
    EXPECT_TRUE(matrix.m_bResolved);
    EXPECT_EQ(matrix.m_kVariable, "uWorldViewProj");
    EXPECT_EQ(matrix.m_uiRegisterCount, 4u);
    constants->Commit();
    const auto& log = device->GetCallLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("SetVertexShaderConstantF(" + std::to_string(matrixRegister) + ", ", 0), 0u) << log[0];

    // A variable the compiler dropped, and a refused type.
    PrD3DConstantEntry dropped;
    dropped.m_kKey = "uUnused";
    dropped.m_ucType = PrD3DConstantEntry::TYPE_FLOAT;
    EXPECT_FALSE(program->SetShaderConstant(dropped, rows, 1));
    EXPECT_FALSE(dropped.m_bResolved);
    PrD3DConstantEntry wrong;
    wrong.m_kKey = "cAr";
    wrong.m_ucType = 2;
    EXPECT_FALSE(program->SetShaderConstant(wrong, rows, 1));
    PrD3DConstantEntry flag;
    flag.m_kKey = "uFlag";
    flag.m_ucType = PrD3DConstantEntry::TYPE_BOOL;
    const int32_t on = 1;
    EXPECT_TRUE(program->SetShaderConstant(flag, &on, 1));
    EXPECT_TRUE(constants->IsDirty(PrDX9ShaderConstantManager::VERTEX_BOOL));

    // The name leaves the map with the program.
    program = nullptr;
    EXPECT_EQ(PrD3DShaderProgramFactory::FindVertexProgram("Lit"), nullptr);
}
