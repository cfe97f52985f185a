// GLSL programs' constant tables (uniforms reflected by glslang), their
// constant setters and the program name maps.

#include <gtest/gtest.h>

#include <string>

#include "RendererTestUtil.h"
#include "engine3d/dx9renderer/PrD3DShader.h"
#include "engine3d/dx9renderer/PrD3DShaderConstants.h"
#include "engine3d/dx9renderer/PrD3DShaderFactory.h"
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

TEST(ProgramConstants, GlobalConstantsAndPredefinedNames) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();  // the shader factory exists
    ASSERT_TRUE(renderer);
    const float value[4] = {1, 2, 3, 4};
    ASSERT_TRUE(PrD3DGlobalConstants::AddGlobalConstant("gWind", 7, 16, value));
    EXPECT_TRUE(PrD3DGlobalConstants::AddGlobalConstant("gWind", 7, 16, value));
    EXPECT_FALSE(PrD3DGlobalConstants::AddGlobalConstant("gWind", 8, 16, value));
    const float wider[8] = {5, 6, 7, 8, 9, 10, 11, 12};
    EXPECT_TRUE(PrD3DGlobalConstants::SetGlobalConstant("gWind", 32, wider));
    uint32_t size = 0;
    const void* data = nullptr;
    ASSERT_TRUE(PrD3DGlobalConstants::GetGlobalConstant("gWind", size, data));
    EXPECT_EQ(size, 32u);
    EXPECT_EQ(static_cast<const float*>(data)[7], 12.0f);
    EXPECT_TRUE(PrD3DGlobalConstants::ReleaseGlobalConstant("gWind"));
    EXPECT_NE(PrD3DGlobalConstants::FindGlobalConstant("gWind"), nullptr);  // added twice
    EXPECT_TRUE(PrD3DGlobalConstants::ReleaseGlobalConstant("gWind"));
    EXPECT_EQ(PrD3DGlobalConstants::FindGlobalConstant("gWind"), nullptr);
    EXPECT_FALSE(PrD3DGlobalConstants::ReleaseGlobalConstant("gWind"));

    struct Case {
        const char* name;
        bool found;
        uint32_t id, index;
    };
    const Case cases[] = {
        {"WORLDVIEWPROJ", true, 11, 99},        {"worldviewprojection", true, 11, 99},
        {"time_sin_cos_tan", true, 86, 99},     {"LightPosWS_1", true, 69, 1},
        {"BoneMatrix3_12", false, 0, 99},       {"InvTexTransformGlowTranspose", true, 56, 99},
        {"TexTransformShader", true, 65, 99},   {"Specular", true, 75, 99},
    };
    for (const Case& c : cases) {
        uint32_t id = 0, index = 99;
        EXPECT_EQ(PrD3DGlobalConstants::LookUpPredefinedMapping(c.name, id, index), c.found) << c.name;
        if (!c.found) continue;
        EXPECT_EQ(id, c.id) << c.name;
        EXPECT_EQ(index, c.index) << c.name;
    }
}

TEST(ProgramConstants, ShadersGetTheirProgramsBackAfterAReset) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    PrD3DShaderProgramCreator* glsl = PrD3DShaderProgramCreator::GetCreator("glsl");
    PrPointer<PrD3DShaderProgram> program = glsl->CreateVertexShaderFromBuffer(
        kPrTestVertexText.data(), static_cast<uint32_t>(kPrTestVertexText.size()), "Restored");
    ASSERT_TRUE(program);
    program->DecRefCount();
    PrPointer<PrD3DShader> shader = new PrD3DShader;
    shader->SetName("ProgramShader");
    ASSERT_TRUE(shader->Initialize(renderer));
    PrD3DHandle<PrD3DPass> pass(PrD3DPass::Create());
    pass->Release();
    pass->SetVertexProgram(program);
    shader->AppendPass(pass.Get());
    EXPECT_TRUE(shader->AnyPassUsesVertexShader());
    EXPECT_FALSE(shader->AllPassesUsePixelShaders());
    PrD3DShaderFactory::GetShaderFactory()->InsertShader(shader, 0);

    shader->DestroyRendererData();
    EXPECT_FALSE(shader->IsInitialized());
    EXPECT_EQ(program->GetDeviceShader(), nullptr);
    // A scripted loss and reset: the shader is bound again with its program.
    NullDeviceOf(renderer)->ScriptCooperativeLevel({Dev::D3DERR_DEVICENOTRESET});
    renderer->StartScene();
    renderer->FinishScene();
    EXPECT_EQ(renderer->GetResetCounter(), 1u);
    EXPECT_TRUE(shader->IsInitialized());
    EXPECT_NE(program->GetDeviceShader(), nullptr);
    PrD3DShaderFactory::GetShaderFactory()->RemoveShader("ProgramShader", 0);
}
