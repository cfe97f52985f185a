#include "platform/Device/GlslReflection.h"

#include <gtest/gtest.h>

namespace {

TEST(GlslReflection, RegistersFollowTheReflectionPerSetAndSamplersTakeNone) {
    const std::string text =
        "#version 330 core\n"
        "uniform mat4 WorldViewProj;\n"
        "uniform vec4 Colors[3];\n"
        "uniform int Mode;\n"
        "uniform bool UseFog;\n"
        "uniform float Unused;\n"
        "uniform sampler2D BaseSampler;\n"
        "in vec4 POSITION;\n"
        "in vec2 TEXCOORD0;\n"
        "in vec3 NORMAL;\n"
        "out vec4 vColor;\n"
        "void main() {\n"
        "  vec4 c = Colors[0] + Colors[2] + texture(BaseSampler, TEXCOORD0);\n"
        "  if (UseFog) c *= float(Mode);\n"
        "  vColor = c;\n"
        "  gl_Position = WorldViewProj * POSITION;\n"
        "}\n";
    Dev::GlslReflection r;
    std::string errors;
    ASSERT_TRUE(Dev::ReflectGlsl(text, false, &r, &errors)) << errors;
    const Dev::GlslUniform* wvp = r.Find("WorldViewProj");
    const Dev::GlslUniform* colors = r.Find("Colors");
    ASSERT_TRUE(wvp && colors);
    EXPECT_EQ(wvp->Count, 4u);
    EXPECT_EQ(colors->Count, 3u);
    EXPECT_EQ(colors->Elements, 3u);
    EXPECT_NE(wvp->Register, colors->Register);
    ASSERT_TRUE(r.Find("Mode"));
    EXPECT_EQ(r.Find("Mode")->Set, Dev::GLSL_SET_INT);
    EXPECT_EQ(r.Find("Mode")->Register, 0u);
    ASSERT_TRUE(r.Find("UseFog"));
    EXPECT_EQ(r.Find("UseFog")->Set, Dev::GLSL_SET_BOOL);
    EXPECT_EQ(r.Find("Unused"), nullptr);
    ASSERT_TRUE(r.Find("BaseSampler"));
    EXPECT_TRUE(r.Find("BaseSampler")->IsSampler());
    EXPECT_EQ(r.Find("BaseSampler")->Count, 0u);
    // Only the live inputs, NORMAL is never read.
    ASSERT_EQ(r.Inputs.size(), 2u);
}

TEST(GlslReflection, ABrokenTextGivesTheCompilerMessages) {
    Dev::GlslReflection r;
    std::string errors;
    EXPECT_FALSE(Dev::ReflectGlsl("#version 330 core\nvoid main() { undefinedThing = 1; }\n", true, &r, &errors));
    EXPECT_NE(errors.find("undefinedThing"), std::string::npos) << errors;
}

} // namespace
