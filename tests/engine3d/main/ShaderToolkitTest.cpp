// The shader toolkit: binding a scene's shader names through the factory,
// the failure report, stripping and re-attaching, and shader error routing.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "EngineTestUtil.h"
#include "Sdk/Common/Output.h"
#include "engine3d/main/PrShaderToolkit.h"

using namespace EngineTest;

namespace {

// A shader that a factory made (not a placeholder).
class BoundShader : public PrShader {
public:
    using PrShader::PrShader;
};

// Binds the names it knows; others fail with the missing-shader report.
class BindingFactory : public PrShaderFactory {
public:
    std::set<std::string> m_kKnown;
    std::vector<std::string> m_kFolders;

    const char* GetPlatformTag() const override { return "GL"; }

protected:
    bool DoAttachShader(PrGeometry* geometry, const std::string& name, uint32_t implementation) override {
        if (!m_kKnown.count(name)) {
            ReportError(256, false, "Cannot find shader %s, Implementation %d\n", name.c_str(),
                        static_cast<int>(implementation));
            return false;
        }
        geometry->SetShader(new BoundShader(name, implementation));
        return true;
    }
    bool DoDetachShader(PrGeometry* geometry) override {
        geometry->SetShader(nullptr);
        return true;
    }
    bool DoAddProgramDirectory(const std::string& path) override {
        m_kFolders.push_back(path);
        return true;
    }
};

// Keeps the warnings written to the program's output.
class CapturedOutput : public Sdk::COutput {
public:
    bool Output(const std::string& text) override {
        if (GetLevel() == Sdk::OUTPUT_WARNING) m_kWarnings.push_back(text);
        return false;
    }
    std::vector<std::string> m_kWarnings;
};

struct Shown {
    std::string text, caption;
};
std::vector<Shown> g_kShown;

int Capture(const char* text, const char* caption, uint32_t) {
    g_kShown.push_back({text, caption});
    return 0;
}

// A node with three shaded quads (two naming "Missing") under a sub-node and
// one quad without a shader.
PrNode* ShadedScene() {
    auto* root = new PrNode;
    auto* sub = new PrNode;
    root->AttachChild(sub);
    const char* names[] = {"Glow", "Missing", "Missing"};
    for (const char* name : names) {
        PrTriShape* quad = MakeQuad(name);
        quad->SetShader(new PrShader(name, 1));
        sub->AttachChild(quad);
    }
    root->AttachChild(MakeQuad("plain"));
    return root;
}

std::vector<PrGeometry*> ShadedGeometry(PrNode* node) {
    std::vector<PrGeometry*> out;
    for (uint32_t i = 0; i < node->GetArrayCount(); ++i) {
        PrAVObject* child = node->GetAt(i);
        if (auto* n = PrObject::CastTo<PrNode>(child)) {
            auto more = ShadedGeometry(n);
            out.insert(out.end(), more.begin(), more.end());
        } else if (auto* g = PrObject::CastTo<PrGeometry>(child); g && g->GetShader()) {
            out.push_back(g);
        }
    }
    return out;
}

class ShaderToolkitTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_kShown.clear();
        PrShaderToolkit::SetMessageFunction(Capture);
    }
    void TearDown() override {
        PrShaderToolkit::Destroy();
        PrShaderToolkit::SetMessageFunction(nullptr);
    }
};

} // namespace

TEST_F(ShaderToolkitTest, CheckSceneReportsEachFailedNameOnce) {
    PrPointer<BindingFactory> factory = new BindingFactory;
    factory->m_kKnown = {"Glow"};
    PrShaderToolkit* toolkit = PrShaderToolkit::Get();
    EXPECT_EQ(PrShaderToolkit::Get(), toolkit);
    PrPointer<PrNode> scene = ShadedScene();
    PrRecordingRenderer renderer;

    EXPECT_FALSE(toolkit->CheckScene(nullptr, &renderer));
    EXPECT_FALSE(toolkit->CheckScene(scene, nullptr));
    {
        // The failure report is written to the log.
        CapturedOutput output;
        ASSERT_EQ(Sdk::COutput::GetInstanceIfCreated(), &output);
        EXPECT_FALSE(toolkit->CheckScene(scene, &renderer));
        ASSERT_EQ(output.m_kWarnings.size(), 1u);
        EXPECT_EQ(output.m_kWarnings[0], toolkit->GetLastReport());
    }
    EXPECT_EQ(toolkit->GetLastReport(),
              "The following shaders failed to load:\nMissing\n\nPossible Problems:\nPlease verify that these "
              "shaders can be found in the directory specified by your PRISM_SHADER_ENVIRONMENT_PATH\nThis shader "
              "potentially uses Pixel/Vertex shaders that your video card cannot run.\n\nFixed function pipeline "
              "will be used instead!\n");
    // With a renderer the factory's missing-shader errors are shown.
    ASSERT_EQ(g_kShown.size(), 2u);
    EXPECT_EQ(g_kShown[0].caption, "Shader Error");
    EXPECT_EQ(g_kShown[0].text, "Cannot find shader Missing, Implementation 1\n");

    // Failures go to the head of the list, each name once.
    std::list<std::string> failures{"Earlier"};
    toolkit->AttachSceneShaders(scene, failures);
    EXPECT_EQ(failures, (std::list<std::string>{"Missing", "Earlier"}));

    // Once every name binds, the check passes.
    factory->m_kKnown.insert("Missing");
    EXPECT_TRUE(toolkit->CheckScene(scene, &renderer));
    EXPECT_EQ(toolkit->GetLastReport(), "");
    for (PrGeometry* g : ShadedGeometry(scene)) EXPECT_NE(dynamic_cast<BoundShader*>(g->GetShader()), nullptr);
}

TEST_F(ShaderToolkitTest, StripKeepsNamesForALaterAttach) {
    PrPointer<BindingFactory> factory = new BindingFactory;
    factory->m_kKnown = {"Glow", "Missing"};
    PrShaderToolkit* toolkit = PrShaderToolkit::Get();
    PrPointer<PrNode> scene = ShadedScene();
    std::list<std::string> failures;
    toolkit->AttachSceneShaders(scene, failures);
    EXPECT_TRUE(failures.empty());

    EXPECT_FALSE(toolkit->StripSceneShaders(nullptr, true));
    ASSERT_TRUE(toolkit->StripSceneShaders(scene, true));
    std::vector<PrGeometry*> shaded = ShadedGeometry(scene);
    ASSERT_EQ(shaded.size(), 3u);
    for (PrGeometry* g : shaded) {
        EXPECT_EQ(g->GetShader()->GetRTTI(), &PrShader::ms_RTTI);  // a plain record again
        EXPECT_EQ(g->GetShader()->GetImplementation(), 1u);
    }
    EXPECT_EQ(shaded[0]->GetShader()->GetName(), "Glow");
    toolkit->AttachSceneShaders(scene, failures);
    EXPECT_TRUE(failures.empty());
    for (PrGeometry* g : ShadedGeometry(scene)) EXPECT_NE(dynamic_cast<BoundShader*>(g->GetShader()), nullptr);

    // Without keeping names the shaders are simply removed.
    ASSERT_TRUE(toolkit->StripSceneShaders(scene, false));
    EXPECT_TRUE(ShadedGeometry(scene).empty());
}

TEST_F(ShaderToolkitTest, ErrorsAndProgramDirectory) {
    // A missing shader before any renderer exists shows nothing; other codes do.
    ASSERT_EQ(PrRenderer::GetRenderer(), nullptr);
    EXPECT_EQ(PrShaderToolkit::ReportShaderError("Cannot find shader X", 256, false), 0);
    EXPECT_TRUE(g_kShown.empty());
    EXPECT_EQ(PrShaderToolkit::ReportShaderError("Initialize on X failed\n", 1, false), 0);
    ASSERT_EQ(g_kShown.size(), 1u);
    EXPECT_EQ(g_kShown[0].caption, "Shader Error");

    // Without a factory the toolkit binds nothing: every shaded name fails.
    PrShaderToolkit* toolkit = PrShaderToolkit::Get();
    PrPointer<PrNode> scene = ShadedScene();
    std::list<std::string> failures;
    toolkit->AttachSceneShaders(scene, failures);
    EXPECT_EQ(failures, (std::list<std::string>{"Missing", "Glow"}));
    PrShaderToolkit::Destroy();

    // A toolkit made while a factory is active becomes its error callback.
    PrPointer<BindingFactory> factory = new BindingFactory;
    toolkit = PrShaderToolkit::Get();
    g_kShown.clear();
    EXPECT_EQ(PrShaderFactory::ReportError(1, false, "SetupGeometry on %s failed\n", "Glow"), 0);
    ASSERT_EQ(g_kShown.size(), 1u);
    EXPECT_EQ(g_kShown[0].text, "SetupGeometry on Glow failed\n");

    // The program folder is handed over only with the flag on.
    toolkit->SetShaderDirectory("Data/Shaders");
    toolkit->SetProgramDirectory();
    EXPECT_TRUE(factory->m_kFolders.empty());
    toolkit->SetSetProgramDirectoryFlag(true);
    toolkit->SetProgramDirectory();
    toolkit->SetUseRendererSubdirectory(true);
    toolkit->SetProgramDirectory();
    EXPECT_EQ(factory->m_kFolders, (std::vector<std::string>{"Data/Shaders", "Data/Shaders/GL"}));

    // The default message function writes "<caption>: <text>" to the log.
    PrShaderToolkit::SetMessageFunction(nullptr);
    {
        CapturedOutput output;
        ASSERT_EQ(Sdk::COutput::GetInstanceIfCreated(), &output);
        PrShaderToolkit::ReportShaderError("Initialize on Glow failed\n", 1, false);
        ASSERT_EQ(output.m_kWarnings.size(), 1u);
        EXPECT_EQ(output.m_kWarnings[0], "Shader Error: Initialize on Glow failed\n");
    }

    toolkit->AddLibraryName("Materials");
    toolkit->AddShaderName("Glow");
    toolkit->AddShaderName("Glow");
    EXPECT_EQ(toolkit->GetLibraryNameCount(), 1u);
    EXPECT_EQ(toolkit->GetShaderNameCount(), 1u);
    toolkit->Clear();
    EXPECT_EQ(toolkit->GetLibraryNameCount() + toolkit->GetShaderNameCount(), 0u);
}
