// The renderer's shader factory: shaders come from the libraries once and are
// cached under their whole key; program folders keep "/" separators.

#include <gtest/gtest.h>

#include "RendererTestUtil.h"
#include "engine3d/dx9renderer/PrD3DShaderFactory.h"
#include "engine3d/main/PrTriShape.h"

using namespace RendererTest;

namespace {

class CountingLibrary : public PrShaderLibrary {
public:
    CountingLibrary() : PrShaderLibrary("Counting") {}
    int m_iAsked = 0;
    PrShader* GetShader(PrRenderer*, const std::string& name, uint32_t) override {
        ++m_iAsked;
        return name.rfind("Known", 0) == 0 ? new PrD3DDefaultShader : nullptr;
    }
};

std::vector<std::string> g_kShaderReports;
int RecordShaderReport(const char* text, uint32_t code, bool) {
    g_kShaderReports.push_back(std::to_string(code) + " " + text);
    return 0;
}

} // namespace

TEST(ShaderFactory, RetrieveShaderNeedsARendererAndCachesItsFinds) {
    PrD3DShaderFactory* factory = PrD3DShaderFactory::GetShaderFactory();
    ASSERT_EQ(PrShaderFactory::GetInstance(), factory);
    PrPointer<CountingLibrary> library = new CountingLibrary;
    factory->InsertLibrary(library);
    EXPECT_EQ(factory->RetrieveShader("Known", 1, true), nullptr);  // no renderer yet
    EXPECT_EQ(library->m_iAsked, 0);

    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    PrShader* first = factory->RetrieveShader("Known", 1, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(factory->RetrieveShader("Known", 1, true), first);
    EXPECT_EQ(library->m_iAsked, 1);
    EXPECT_EQ(dynamic_cast<PrD3DShader*>(first)->GetRenderer(), renderer.Get());

    // Keys stay whole: names that differ only after 259 characters are two shaders.
    const std::string longName = "Known" + std::string(300, 'x');
    PrShader* a = factory->RetrieveShader(longName + "a", 1, false);
    PrShader* b = factory->RetrieveShader(longName + "b", 1, false);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(PrD3DShaderFactory::MakeKey("Name", 12), "Name12");

    // Attaching by name; an unknown name is reported and refused.
    PrShaderFactory::SetErrorCallback(&RecordShaderReport);
    g_kShaderReports.clear();
    PrPointer<PrTriShape> shape = new PrTriShape;
    EXPECT_TRUE(PrShaderFactory::AttachShader(shape, "Known", 1));
    EXPECT_EQ(shape->GetShader(), first);
    EXPECT_FALSE(PrShaderFactory::AttachShader(shape, "Missing", 2));
    EXPECT_EQ(g_kShaderReports, (std::vector<std::string>{"1 Failed to find shader Missing, Implementation 2\n",
                                                          "256 Cannot find shader Missing, Implementation 2\n"}));
    PrShaderFactory::SetErrorCallback(nullptr);
    factory->RemoveAllLibraries();
}

TEST(ShaderFactory, ProgramFoldersStoreForwardSlashes) {
    PrD3DShaderFactory* factory = PrD3DShaderFactory::GetShaderFactory();
    EXPECT_TRUE(PrShaderFactory::AddProgramDirectory("Data\\Shaders\\DX9\\"));
    EXPECT_TRUE(PrShaderFactory::AddProgramDirectory("Data/Shaders/DX9"));  // the same folder
    uint32_t position = 0;
    const char* first = factory->GetFirstProgramDirectory(position);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first, "Data/Shaders/DX9");
    EXPECT_EQ(factory->GetNextProgramDirectory(position), nullptr);
    EXPECT_TRUE(PrShaderFactory::RemoveProgramDirectory("Data\\Shaders\\DX9"));
    EXPECT_EQ(factory->GetFirstProgramDirectory(position), nullptr);
    EXPECT_STREQ(factory->GetPlatformTag(), "DX9");
    EXPECT_EQ(factory->CreatePixelShaderVersion(3, 0), 0xFFFF0300u);
    EXPECT_EQ(factory->GetMajorVertexShaderVersion(0xFFFE0201u), 2u);
}
