// The object loader: model and actor caches with clones and pristine
// masters, the texture search path, KFM tools, bad files.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Gfx/Object.h"
#include "Gfx/ObjectLoader.h"
#include "Gfx/Renderer.h"
#include "Gfx/SceneVisitors.h"
#include "Sdk/Common/Output.h"
#include "engine3d/animation/PrActorManager.h"
#include "engine3d/main/PrBinaryStream.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrStream.h"
#include "engine3d/main/PrTexturingProperty.h"
#include "engine3d/main/PrTriShape.h"
#include "tests/support/LogCapture.h"
#include "tests/support/NullEngine.h"
#include "tests/support/TempDir.h"

namespace {

const std::string kLinemanKfm = std::string(KRUNBALL_DATA_DIR) + "/3d/Skin/Team/Orc/Lineman/Lineman.kfm";

PrTriShape* MakeTriangle(const char* name) {
    auto* shape = new PrTriShape(3, new PrPoint3[3]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, nullptr, nullptr, nullptr, 0,
                                 0, 1, new uint16_t[3]{0, 1, 2});
    shape->SetName(name);
    return shape;
}

// A node "Root" with one triangle "Shape"; with a texture name, the shape
// uses that (external) texture file.
bool WriteModel(const std::string& path, const char* textureFile = nullptr) {
    PrPointer<PrNode> root = new PrNode;
    root->SetName("Root");
    PrTriShape* shape = MakeTriangle("Shape");
    if (textureFile) {
        auto* texture = new PrSourceTexture;
        texture->SetFileName(textureFile);
        auto* texturing = new PrTexturingProperty;
        texturing->SetBaseTexture(texture);
        shape->AttachProperty(texturing);
    }
    root->AttachChild(shape);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    PrStream stream;
    stream.AddTopObject(root);
    return stream.SaveFile(path.c_str());
}

// Captures warnings of the kit's message output.
struct CWarnings {
    ::Test::CLogCapture capture;
    Sdk::COutput output;
};

class GfxObjectLoader : public ::testing::Test {
protected:
    void SetUp() override {
        ::Test::StartNullEngine();
        m_kLoader.Init(1);
    }
    ::Test::CTempDir m_kDir;
    Gfx::CObjectLoader m_kLoader{nullptr, nullptr};
};

TEST_F(GfxObjectLoader, CloneSharedLoadsGiveClonesOfOneMasterThatStaysCached) {
    const std::string file = m_kDir.File("m/model.pmf");
    ASSERT_TRUE(WriteModel(file));
    PrPointer<PrNode> a = m_kLoader.LoadPMF(file, false, true);
    PrPointer<PrNode> b = m_kLoader.LoadPMF(file, false, true);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.Get(), b.Get());
    ASSERT_EQ(m_kLoader.GetModelCache().size(), 1u);
    const auto& entry = m_kLoader.GetModelCache().begin()->second;
    ASSERT_TRUE(entry.m_spMaster);
    EXPECT_NE(entry.m_spMaster.Get(), static_cast<PrRefObject*>(a.Get()));
    EXPECT_NE(entry.m_spMaster.Get(), static_cast<PrRefObject*>(b.Get()));
    EXPECT_EQ(entry.m_kInstances.size(), 2u);
    EXPECT_EQ(a->GetName(), "Root");  // copy mode 1 keeps names

    m_kLoader.ReleaseNode(a);
    m_kLoader.ReleaseNode(b);
    EXPECT_FALSE(a);
    ASSERT_EQ(m_kLoader.GetModelCache().size(), 1u);
    EXPECT_TRUE(m_kLoader.GetModelCache().begin()->second.m_spMaster);
    EXPECT_TRUE(m_kLoader.GetModelCache().begin()->second.m_kInstances.empty());
}

TEST_F(GfxObjectLoader, PrivateLoadsCloneFromAPristineCopyNotTheFirstCallersModel) {
    const std::string file = m_kDir.File("m/model.pmf");
    ASSERT_TRUE(WriteModel(file));
    PrPointer<PrNode> first = m_kLoader.LoadPMF(file, false, false);
    ASSERT_TRUE(first);
    // The first caller changes its model.
    first->AttachChild(MakeTriangle("Added"));
    first->SetName("Changed");

    PrPointer<PrNode> second = m_kLoader.LoadPMF(file, false, false);
    ASSERT_TRUE(second);
    EXPECT_NE(first.Get(), second.Get());
    EXPECT_EQ(second->GetName(), "Root");
    EXPECT_EQ(second->GetObjectByName("Added"), nullptr);
    EXPECT_NE(second->GetObjectByName("Shape"), nullptr);

    // The private copy leaves with the last instance.
    m_kLoader.ReleaseNode(first);
    EXPECT_EQ(m_kLoader.GetModelCache().size(), 1u);
    m_kLoader.ReleaseNode(second);
    EXPECT_TRUE(m_kLoader.GetModelCache().empty());
}

TEST_F(GfxObjectLoader, TextureSearchTriesFourDdsNamesThenFourWithTheOwnExtension) {
    Gfx::CObjectTexturePrSearchPath path("Data/3d/Skin/model.pmf", {"Textures", "../Textures"}, {}, {}, false);
    path.SetTarget("grass.tga");
    path.Reset();
    std::vector<std::string> tried;
    std::string candidate;
    while (path.GetNextSearchPath(candidate) && tried.size() < 20) tried.push_back(candidate);
    const std::vector<std::string> expected = {
        "Data/3d/Skin/Textures/grass.dds", "Data/3d/Textures/grass.dds", "grass.dds", "Data/3d/Skin/grass.dds",
        "Data/3d/Skin/Textures/grass.tga", "Data/3d/Textures/grass.tga", "grass.tga", "Data/3d/Skin/grass.tga"};
    EXPECT_EQ(tried, expected);

    // Given folders first, and a rename of the base name.
    Gfx::CObjectTexturePrSearchPath renamed("M/model.pmf", {"Textures"}, {"Shared"}, {{"GRASS", "snow"}}, true);
    renamed.SetTarget("grass.tga");
    renamed.Reset();
    tried.clear();
    while (renamed.GetNextSearchPath(candidate) && tried.size() < 20) tried.push_back(candidate);
    ASSERT_EQ(tried.size(), 8u);
    EXPECT_EQ(tried[0], "Shared/snow.dds");
    EXPECT_EQ(tried[1], "M/Textures/snow.dds");
    EXPECT_EQ(tried[4], "Shared/snow.tga");
}

// Records the texture files the engine looks for while a model loads.
std::vector<std::string>& TriedTextures() {
    static std::vector<std::string> tried;
    return tried;
}
bool RecordTextureAccess(const char* name, uint32_t /*mode*/) {
    const std::string text = name ? name : "";
    if (text.find("grass") != std::string::npos) {
        TriedTextures().push_back(text);
        return false;
    }
    return std::filesystem::exists(text);
}

TEST_F(GfxObjectLoader, ModelTexturesAreSearchedThroughTheLoadScope) {
    const std::string file = m_kDir.File("m/model.pmf");
    ASSERT_TRUE(WriteModel(file, "grass.tga"));
    TriedTextures().clear();
    PrSetFileAccessFunc(&RecordTextureAccess);
    Gfx::CObjectInit init(file.c_str());
    init.AddTextureFolder(m_kDir.File("shared"));
    init.SetLoadFoldersFirst(true);
    PrPointer<PrNode> node;
    {
        Gfx::CObjectLoadScope scope(&m_kLoader, init);
        EXPECT_TRUE(m_kLoader.GetLoadFoldersFirst());
        node = m_kLoader.LoadPMF(file, false, true);
    }
    PrSetFileAccessFunc(nullptr);
    ASSERT_TRUE(node);
    ASSERT_EQ(TriedTextures().size(), 10u);
    EXPECT_EQ(TriedTextures()[0], m_kDir.File("shared") + "/grass.dds");
    EXPECT_EQ(TriedTextures()[1], m_kDir.File("m") + "/Textures/grass.dds");
    EXPECT_EQ(TriedTextures()[5], m_kDir.File("shared") + "/grass.tga");
    // The scope's settings end with it.
    EXPECT_FALSE(m_kLoader.GetLoadFoldersFirst());
    EXPECT_TRUE(m_kLoader.GetLoadFolders().empty());
}

TEST_F(GfxObjectLoader, MissingAndCorruptModelsFailWithALineNamingTheFile) {
    CWarnings warnings;
    EXPECT_FALSE(m_kLoader.LoadPMF(m_kDir.File("none.pmf"), false, true));
    EXPECT_TRUE(warnings.capture.Has("none.pmf"));
    const std::string corrupt = m_kDir.Write("bad.pmf", "Prism File Format, Version 10.2.0.0\ngarbage");
    EXPECT_FALSE(m_kLoader.LoadPMF(corrupt, false, true));
    EXPECT_TRUE(warnings.capture.Has("bad.pmf"));
    EXPECT_TRUE(m_kLoader.GetModelCache().empty());
    EXPECT_FALSE(m_kLoader.LoadPMF("", false, true));
}

TEST_F(GfxObjectLoader, ActorKeysCarryTheVariantAndIgnoreTheCaseOfTheExtension) {
    EXPECT_EQ(Gfx::CObjectLoader::ActorKey("a.kfm", ""), "a_.kfm");
    EXPECT_EQ(Gfx::CObjectLoader::ActorKey("Dir/A.KFM", "Red"), "Dir/A_Red.KFM");
    EXPECT_EQ(Gfx::CObjectLoader::ActorKey("a.kf", "x"), "a.kf");
}

TEST_F(GfxObjectLoader, SkinPartitionsTakeBonesByVertexShaderVersion) {
    struct Case {
        uint32_t version;
        uint32_t bones;
    };
    for (const Case& c : {Case{0xFFFE0100u, 4}, Case{0xFFFE0101u, 20}, Case{0xFFFE0200u, 60}, Case{0xFFFE0300u, 60}})
        EXPECT_EQ(Gfx::CObjectLoader::BonesPerPartition(c.version), c.bones) << std::hex << c.version;
    Gfx::CObjectPostLoadingOptimizeSkinning visitor;
    EXPECT_EQ(visitor.BonesFor(true, 0xFFFE0300u, false), 4u);  // no renderer
    EXPECT_EQ(visitor.BonesFor(false, 0xFFFE0300u, true), 4u);  // no shader
}

TEST_F(GfxObjectLoader, KfmToolsKeepFileNamesAndFindTheirModel) {
    PrPointer<Gfx::CObjectKFMTool> tool = Gfx::CreateKFMTool(kLinemanKfm, "");
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->GetModelPath(), "Lineman.pmf");
    EXPECT_EQ(tool->GetBasePath(), std::string(KRUNBALL_DATA_DIR) + "/3d/Skin/Team/Orc/Lineman/");
    for (uint32_t code : tool->GetSequenceCodes())
        EXPECT_EQ(tool->GetSequence(code)->m_kFilename.find('/'), std::string::npos);
    PrPointer<Gfx::CObjectKFMTool> other =
        Gfx::CreateKFMTool(kLinemanKfm, std::string(KRUNBALL_DATA_DIR) + "/3d/Skin/Team/Orc/Other.pmf");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->GetModelPath(), "../Other.pmf");
    EXPECT_FALSE(Gfx::CreateKFMTool(m_kDir.File("none.kfm"), ""));
}

TEST_F(GfxObjectLoader, CloneSharedActorsShareOneMasterAndStartWithoutASequence) {
    PrPointer<Gfx::CObjectKFMTool> tool = Gfx::CreateKFMTool(kLinemanKfm, "");
    ASSERT_TRUE(tool);
    PrPointer<PrActorManager> a = m_kLoader.LoadActor(kLinemanKfm, tool, false, true, false, true, "");
    PrPointer<PrActorManager> b = m_kLoader.LoadActor(kLinemanKfm, tool, false, true, false, true, "");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.Get(), b.Get());
    ASSERT_TRUE(a->GetModelRoot() && b->GetModelRoot());
    EXPECT_NE(a->GetModelRoot(), b->GetModelRoot());
    EXPECT_NE(a->GetModelRoot()->GetObjectByName("Bip01"), nullptr);
    EXPECT_EQ(b->GetTargetID(), PrActorManager::NO_SEQUENCE);
    ASSERT_EQ(m_kLoader.GetActorCache().size(), 1u);
    EXPECT_EQ(m_kLoader.GetActorCache().begin()->first, Gfx::CObjectLoader::ActorKey(kLinemanKfm, ""));
    EXPECT_EQ(m_kLoader.GetActorCache().begin()->second.m_kInstances.size(), 2u);
    // A variant is another entry.
    PrPointer<PrActorManager> c = m_kLoader.LoadActor(kLinemanKfm, tool, false, true, false, true, "Red");
    EXPECT_TRUE(c);
    EXPECT_EQ(m_kLoader.GetActorCache().size(), 2u);
    m_kLoader.ReleaseActor(a);
    m_kLoader.ReleaseActor(b);
    m_kLoader.ReleaseActor(c);
    EXPECT_EQ(m_kLoader.GetActorCache().size(), 2u);  // masters stay
    m_kLoader.Release();
    EXPECT_TRUE(m_kLoader.GetActorCache().empty());
}

TEST_F(GfxObjectLoader, ReleaseKeepsTexturesAndInitPutsTheDefaultFoldersBack) {
    EXPECT_EQ(m_kLoader.GetModelFolders(), (std::vector<std::string>{"Textures", "../Textures"}));
    m_kLoader.ClearSearchSettings();
    EXPECT_TRUE(m_kLoader.GetModelFolders().empty());
    m_kLoader.Release();
    m_kLoader.Init(1);
    EXPECT_EQ(m_kLoader.GetModelFolders(), (std::vector<std::string>{"Textures", "../Textures"}));
    EXPECT_FALSE(m_kLoader.LoadTexture(""));
}

} // namespace
