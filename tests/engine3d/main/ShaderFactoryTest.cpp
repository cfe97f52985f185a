// The shader factory's process-wide operations and the geometry group
// manager's singleton: both answer false/null without an active instance.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "EngineTestUtil.h"
#include "engine3d/main/PrGeometryGroupManager.h"

using namespace EngineTest;

namespace {

class CacheFactory : public PrShaderFactory {
public:
    std::map<std::string, PrPointer<PrShader>> m_kCache;
    std::set<std::string> m_kFolders;
    int m_iLibrariesCleared = 0;

protected:
    bool DoAttachShader(PrGeometry*, const std::string&, uint32_t) override { return false; }
    bool DoDetachShader(PrGeometry* geometry) override {
        geometry->SetShader(nullptr);
        return true;
    }

public:
    PrShader* FindShader(const std::string& name, uint32_t implementation) override {
        auto it = m_kCache.find(name + std::to_string(implementation));
        return it == m_kCache.end() ? nullptr : it->second.Get();
    }
    void InsertShader(PrShader* shader, uint32_t implementation) override {
        m_kCache[shader->GetName() + std::to_string(implementation)] = shader;
    }
    void RemoveAllShaders() override { m_kCache.clear(); }
    void RemoveAllLibraries() override {
        PrShaderFactory::RemoveAllLibraries();
        ++m_iLibrariesCleared;
    }

protected:
    bool DoAddProgramDirectory(const std::string& path) override { return m_kFolders.insert(path).second; }
    bool DoRemoveProgramDirectory(const std::string& path) override { return m_kFolders.erase(path) != 0; }
};

class RefusingShader : public PrShader {
public:
    using PrShader::PrShader;
    bool SetupGeometry(PrGeometry*) override { return false; }
};

} // namespace

TEST(ShaderFactory, StaticOperations) {
    PrPointer<PrTriShape> quad = MakeQuad("q");
    PrPointer<PrShader> loose = new PrShader;
    // Without a factory everything answers false and nothing happens.
    EXPECT_FALSE(PrShaderFactory::AttachShader(quad, loose.Get()));
    EXPECT_FALSE(PrShaderFactory::AddProgramDirectory("Shaders"));
    EXPECT_EQ(PrShaderFactory::LookUpLibrary("Materials"), nullptr);
    PrShaderFactory::ClearShaderCache();
    PrShaderFactory::UnregisterAllLibraries();
    EXPECT_EQ(PrShaderFactory::ReportError(1, true, "x"), 0);

    PrPointer<CacheFactory> factory = new CacheFactory;
    EXPECT_FALSE(PrShaderFactory::AttachShader(quad, static_cast<PrShader*>(nullptr)));
    EXPECT_FALSE(PrShaderFactory::AttachShader(nullptr, loose.Get()));
    ASSERT_TRUE(PrShaderFactory::AttachShader(quad, loose.Get()));
    EXPECT_EQ(quad->GetShader(), loose.Get());
    EXPECT_EQ(loose->GetName().rfind("PrD3DShader", 0), 0u);
    // Another object under a cached name is refused; the cached one is accepted again.
    PrPointer<PrShader> twin = new PrShader(loose->GetName(), 0);
    EXPECT_FALSE(PrShaderFactory::AttachShader(quad, twin.Get()));
    EXPECT_TRUE(PrShaderFactory::AttachShader(quad, loose.Get()));
    PrPointer<PrShader> refusing = new RefusingShader("Glow", 1);
    EXPECT_FALSE(PrShaderFactory::AttachShader(quad, refusing.Get()));
    EXPECT_EQ(quad->GetShader(), loose.Get());

    EXPECT_TRUE(PrShaderFactory::AddProgramDirectory("Shaders"));
    EXPECT_FALSE(PrShaderFactory::AddProgramDirectory("Shaders"));
    EXPECT_TRUE(PrShaderFactory::RemoveProgramDirectory("Shaders"));
    EXPECT_FALSE(PrShaderFactory::RemoveProgramDirectory("Shaders"));
    PrShaderFactory::ClearShaderCache();
    EXPECT_TRUE(factory->m_kCache.empty());
    // Libraries: one per name, replaced in place.
    EXPECT_FALSE(PrShaderFactory::ReplaceLibrary(nullptr));
    PrPointer<PrShaderLibrary> first = new PrShaderLibrary("Materials");
    PrPointer<PrShaderLibrary> second = new PrShaderLibrary("Materials");
    EXPECT_TRUE(PrShaderFactory::ReplaceLibrary(first));
    EXPECT_EQ(PrShaderFactory::LookUpLibrary("Materials"), first.Get());
    EXPECT_TRUE(PrShaderFactory::ReplaceLibrary(second));
    EXPECT_EQ(PrShaderFactory::LookUpLibrary("Materials"), second.Get());
    EXPECT_EQ(first->GetRefCount(), 1u);  // only the test holds the old one
    EXPECT_EQ(PrShaderFactory::LookUpLibrary("Other"), nullptr);
    PrShaderFactory::UnregisterAllLibraries();
    EXPECT_EQ(factory->m_iLibrariesCleared, 1);
    EXPECT_EQ(PrShaderFactory::LookUpLibrary("Materials"), nullptr);
    EXPECT_TRUE(PrShaderFactory::DetachShader(quad));
    EXPECT_EQ(quad->GetShader(), nullptr);
    factory = nullptr;
    EXPECT_EQ(PrShaderFactory::GetInstance(), nullptr);
}

TEST(GeometryGroupManager, SingletonAndBaseAnswers) {
    EXPECT_EQ(PrGeometryGroupManager::GetManager(), nullptr);
    {
        PrGeometryGroupManager manager;
        EXPECT_EQ(PrGeometryGroupManager::GetManager(), &manager);
        EXPECT_EQ(manager.NewGroup(PrGeometryGroupManager::STATIC, 1024), nullptr);
        EXPECT_FALSE(manager.DeleteGroup(nullptr));
        EXPECT_TRUE(manager.GroupIsEmpty(nullptr));
        EXPECT_FALSE(manager.JoinGroup(nullptr, nullptr, PrGeometryGroupManager::GEOMETRY_DATA, 0));
        EXPECT_FALSE(manager.LeaveGroup(nullptr, PrGeometryGroupManager::SKIN_PARTITION));
        EXPECT_FALSE(manager.MakeBuffers());
    }
    EXPECT_EQ(PrGeometryGroupManager::GetManager(), nullptr);
}

namespace {

std::string g_kLastError;

int KeepError(const char* text, uint32_t code, bool recoverable) {
    g_kLastError = text;
    return static_cast<int>(code) + (recoverable ? 1000 : 0);
}

} // namespace

TEST(ShaderFactory, LibraryRegistryAndErrors) {
    PrPointer<CacheFactory> factory = new CacheFactory;
    // Libraries are walked once each, in the name map's order.
    const char* names[] = {"Materials", "Effects", "Water"};
    std::vector<PrPointer<PrShaderLibrary>> libraries;
    for (const char* name : names) {
        libraries.emplace_back(new PrShaderLibrary(name));
        factory->InsertLibrary(libraries.back());
    }
    factory->InsertLibrary(nullptr);
    std::set<std::string> walked;
    for (PrShaderLibrary* l = factory->GetFirstLibrary(); l; l = factory->GetNextLibrary()) walked.insert(l->GetName());
    EXPECT_EQ(walked, (std::set<std::string>{"Materials", "Effects", "Water"}));
    EXPECT_EQ(factory->GetNextLibrary(), nullptr);
    EXPECT_EQ(libraries[0]->GetShader(nullptr, "Glow", 0), nullptr);

    // A library someone else still holds stays registered.
    PrPointer<PrShaderLibrary> extra = libraries[1];
    factory->RemoveLibrary("Effects");
    EXPECT_EQ(factory->FindLibrary("Effects"), libraries[1].Get());
    extra = nullptr;
    factory->RemoveLibrary("Effects");
    EXPECT_EQ(factory->FindLibrary("Effects"), nullptr);
    factory->RemoveLibrary("Unknown");

    // A library holds its description.
    PrPointer<PrShaderLibraryDesc> desc = new PrShaderLibraryDesc;
    EXPECT_FALSE(desc->AddShaderDesc(nullptr));
    EXPECT_TRUE(desc->AddShaderDesc(new PrShaderDesc));
    libraries[0]->SetLibraryDesc(desc);
    EXPECT_EQ(libraries[0]->GetLibraryDesc(), desc.Get());

    // Errors reach the callback whole, with the code and the recoverable flag.
    EXPECT_EQ(PrShaderFactory::ReportError(1, false, "no callback"), 0);
    ASSERT_TRUE(PrShaderFactory::SetErrorCallback(KeepError));
    const std::string longName(3000, 'x');
    EXPECT_EQ(PrShaderFactory::ReportError(256, true, "Cannot find shader %s, Implementation %d\n", longName.c_str(), 3),
              1256);
    EXPECT_EQ(g_kLastError, "Cannot find shader " + longName + ", Implementation 3\n");

    // Destroying the active factory empties its registry and clears the instance.
    PrShaderLibrary* water = libraries[2];
    factory = nullptr;
    EXPECT_EQ(PrShaderFactory::GetInstance(), nullptr);
    EXPECT_EQ(water->GetRefCount(), 1u);
    EXPECT_FALSE(PrShaderFactory::SetErrorCallback(KeepError));
}
