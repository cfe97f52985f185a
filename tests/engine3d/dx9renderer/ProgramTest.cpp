// Shader program creators: GLSL texts become device programs; the Direct3D
// program kinds are refused with their reports.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "RendererTestUtil.h"
#include "engine3d/dx9renderer/PrD3DShaderProgram.h"

using namespace RendererTest;

namespace {

std::vector<std::string> g_kProgramReports;
int RecordProgramReport(const char* text, uint32_t, bool) {
    g_kProgramReports.push_back(text);
    return 0;
}

} // namespace

TEST(ShaderPrograms, GlslTextsBecomeDeviceProgramsOthersAreRefused) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    PrShaderFactory::SetErrorCallback(&RecordProgramReport);
    g_kProgramReports.clear();

    PrD3DShaderProgramCreator* glsl = PrD3DShaderProgramCreator::GetCreator("GLSL");
    ASSERT_NE(glsl, nullptr);
    const std::string text = "#version 330\nvoid main() {}\n";
    PrPointer<PrD3DShaderProgram> program = glsl->CreateVertexShaderFromBuffer(text.data(), text.size(), "Plain");
    ASSERT_TRUE(program);
    program->DecRefCount();  // the creator's reference
    ASSERT_NE(program->GetDeviceShader(), nullptr);
    EXPECT_EQ(program->GetDeviceShader()->GetSource(), text);  // kept for the effect layer
    EXPECT_FALSE(program->GetDeviceShader()->IsPixelShader());

    // A program file found in a program folder.
    const std::string folder = ::testing::TempDir() + "programs";
    std::remove((folder + "/Flat.glsl").c_str());
    ASSERT_TRUE(PrShaderFactory::AddProgramDirectory(folder));
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/Flat.glsl") << text;
    PrPointer<PrD3DShaderProgram> fromFile = glsl->CreatePixelShaderFromFile("Flat.glsl", "Flat");
    ASSERT_TRUE(fromFile);
    fromFile->DecRefCount();
    EXPECT_TRUE(fromFile->GetDeviceShader()->IsPixelShader());

    // A missing file: its reports and null.
    g_kProgramReports.clear();
    EXPECT_EQ(glsl->CreateVertexShaderFromFile("Missing.glsl", "Missing"), nullptr);
    ASSERT_FALSE(g_kProgramReports.empty());
    EXPECT_EQ(g_kProgramReports.back(), "Failed to find shader program file Missing.glsl\n");

    // The Direct3D kinds are not supported.
    g_kProgramReports.clear();
    const char code[] = "vs_2_0";
    EXPECT_EQ(PrD3DShaderProgramCreator::GetCreator("vsh")->CreateVertexShaderFromBuffer(code, 6, "A"), nullptr);
    EXPECT_EQ(PrD3DShaderProgramCreator::GetCreator("hlsl")->CreatePixelShaderFromBuffer(code, 6, "B"), nullptr);
    EXPECT_EQ(PrD3DShaderProgramCreator::GetCreator("pso")->CreatePixelShaderFromBuffer(nullptr, 0, "C"), nullptr);
    EXPECT_EQ(g_kProgramReports,
              (std::vector<std::string>{"Failed to assemble shader from memory\nError: not supported\n",
                                        "Failed to assemble shader main from memory\nError: not supported\n",
                                        "Invalid shader buffer\n"}));

    // Extensions are lower-cased; one with a dot is refused.
    EXPECT_FALSE(PrD3DShaderProgramCreator::RegisterCreator("a.b", glsl));
    EXPECT_TRUE(PrD3DShaderProgramCreator::RegisterCreator("MYGL", glsl));
    EXPECT_EQ(PrD3DShaderProgramCreator::GetCreator("mygl"), glsl);
    PrD3DShaderProgramCreator::UnregisterCreator(glsl);
    EXPECT_EQ(PrD3DShaderProgramCreator::GetCreator("glsl"), nullptr);
    PrD3DShaderProgramCreator::RegisterCreator("glsl", glsl);
    PrShaderFactory::RemoveProgramDirectory(folder);
    PrShaderFactory::SetErrorCallback(nullptr);
}

TEST(ShaderPrograms, IncludedFilesJoinTheProgramText) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    PrShaderFactory::SetErrorCallback(&RecordProgramReport);
    const std::string folder = ::testing::TempDir() + "includes";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/Common.glslh") << "#include \"Inner.glslh\"\nfloat Half(float v) { return v * 0.5; }";
    std::ofstream(folder + "/Inner.glslh") << "const float kOne = 1.0;\n";
    ASSERT_TRUE(PrShaderFactory::AddProgramDirectory(folder));

    // The handler: the whole file with a line feed appended; 1 for a file found nowhere.
    PrD3DShaderProgramInclude include;
    char* data = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(include.Open(0, "Inner.glslh", nullptr, data, size), 0u);
    EXPECT_EQ(std::string(data, size), "const float kOne = 1.0;\n\n");
    EXPECT_EQ(include.Close(data), 0u);
    EXPECT_EQ(include.Open(0, "Nowhere.glslh", nullptr, data, size), 1u);
    EXPECT_EQ(data, nullptr);

    PrD3DShaderProgramCreator* glsl = PrD3DShaderProgramCreator::GetCreator("glsl");
    ASSERT_NE(glsl, nullptr);
    const std::string text = "#version 330\n  #  include <Common.glslh>\nvoid main() {}\n";
    PrPointer<PrD3DShaderProgram> program =
        glsl->CreateVertexShaderFromBuffer(text.data(), static_cast<uint32_t>(text.size()), "Included");
    ASSERT_TRUE(program);
    program->DecRefCount();
    EXPECT_EQ(program->GetSource(), "#version 330\nconst float kOne = 1.0;\n\nfloat Half(float v) { return v * 0.5; }\n"
                                    "void main() {}\n");

    // A missing include: its report and no program.
    g_kProgramReports.clear();
    const std::string missing = "#include \"Missing.glslh\"\nvoid main() {}\n";
    EXPECT_EQ(glsl->CreatePixelShaderFromBuffer(missing.data(), static_cast<uint32_t>(missing.size()), "Lost"),
              nullptr);
    ASSERT_FALSE(g_kProgramReports.empty());
    EXPECT_EQ(g_kProgramReports.back(), "Failed to find shader program file Missing.glslh\n");
    PrShaderFactory::RemoveProgramDirectory(folder);
    PrShaderFactory::SetErrorCallback(nullptr);
}

TEST(ShaderPrograms, PathUtilitiesSplitDriveFolderNameAndExtension) {
    std::string drive, directory, name, extension;
    EXPECT_TRUE(PrD3DPathUtilities::SplitPath("C:\\Shaders\\Water.fx", &drive, &directory, &name, &extension));
    EXPECT_EQ(drive, "C:");
    EXPECT_EQ(directory, "/Shaders/");
    EXPECT_EQ(name, "Water");
    EXPECT_EQ(extension, ".fx");
    PrD3DPathUtilities::SplitPath("plain", &drive, &directory, &name, &extension);
    EXPECT_EQ(drive + directory + extension, "");
    EXPECT_EQ(name, "plain");

    char title[6];
    EXPECT_TRUE(PrD3DPathUtilities::GetFileTitle("fx/Water.fx", title, sizeof(title)));
    EXPECT_STREQ(title, "Water");
    EXPECT_FALSE(PrD3DPathUtilities::GetFileTitle("fx/Waterfall.fx", title, sizeof(title)));
    EXPECT_TRUE(PrD3DPathUtilities::GetFileTitleBounded("fx/Waterfall.fx", title, sizeof(title)));
    EXPECT_STREQ(title, "Water");
}
