// The product description, its settings values and the special edition.
#include <gtest/gtest.h>

#include <filesystem>

#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileSystem.h"
#include "game/App/GameVariables.h"
#include "game/App/Product.h"
#include "game/Game/Match/RulesVersion.h"
#include "platform/Registry.h"
#include "tests/support/TempDir.h"

namespace {

class ProductTest : public ::testing::Test {
protected:
    ::Test::CTempDir m_dir;
    Platform::CRegistry m_registry{m_dir.File("settings")};
    Sdk::CFileSystem m_data;

    // The product reads the autorun file of the working folder: each test
    // works in its own folder, so a build folder's shipped autorun file
    // does not reach it.
    std::filesystem::path m_previousFolder = std::filesystem::current_path();

    void SetUp() override {
        std::filesystem::current_path(m_dir.Path());
        KR::SetProductRegistry(&m_registry);
        m_data.SetBasePath(m_dir.Str());
        m_data.SetSubFolder("Data");
    }
    void TearDown() override {
        KR::SetProductRegistry(nullptr);
        std::filesystem::current_path(m_previousFolder);
    }

    void WriteProductFile(const std::string& xml) { m_dir.Write("Data/3d/Textures/CubeMap/Product.pmf", xml); }
    std::string Stored(const std::string& valuePath) {
        std::string value;
        m_registry.Read(valuePath, value);
        return value;
    }
};

TEST_F(ProductTest, LanguagesAndTagsOfTheProductFile) {
    struct SCase {
        const char* xml;
        std::vector<std::string> languages;
        std::vector<std::string> tags;
    };
    const SCase cases[] = {
        {"<Product><Languages><English>1</English><French>0</French><German>1</German></Languages>"
         "<Tags><Hoard>1</Hoard><Beta>0</Beta></Tags></Product>",
         {"English", "German"},
         {"Hoard"}},
        // A childless node lists the names; the last occurrence of a name stays.
        {"<Product><Languages>(English, French, English)</Languages></Product>", {"French", "English"}, {}},
        {"<Product/>", {}, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.xml);
        WriteProductFile(c.xml);
        KR::CProduct product;
        ASSERT_TRUE(product.Init(nullptr, &m_data));
        EXPECT_EQ(product.GetLanguageList(), c.languages);
        EXPECT_EQ(product.GetTags(), c.tags);
    }
}

TEST_F(ProductTest, CodeNameAndIdentifierFromTheConfigurationAndTheAutorunFile) {
    auto node = Sdk::ParseDataTreeText("<Product><Codename>X0</Codename><GameCenterID>21</GameCenterID>"
                                       "<KR_EG><Codename>X</Codename></KR_EG></Product>");
    KR::CProduct product;
    product.Init(node.get(), &m_data);
    EXPECT_EQ(product.GetCodename(), "X");
    EXPECT_EQ(product.GetGameCenterId(), 21u);
    EXPECT_EQ(product.GetValuePath("Language"), "Software\\Zelwright\\X\\Language");

    // The autorun file of the working folder names the product privately.
    m_dir.Write("Autorun/Data/Autorun.xml", "<Root><Product><Private>Y</Private></Product></Root>");
    product.Init(node.get(), &m_data);
    EXPECT_EQ(product.GetCodename(), "Y");

    product.Reset();
    EXPECT_EQ(product.GetCodename(), "KrunballEvergild");
    EXPECT_EQ(product.GetGameCenterId(), 16u);
}

TEST_F(ProductTest, TheStoredLanguageAndItsValidation) {
    WriteProductFile("<Product><Languages>(English,French)</Languages></Product>");
    KR::CProduct product;
    product.Init(nullptr, &m_data);
    const std::string path = "Software\\Zelwright\\KrunballEvergild\\Language";

    EXPECT_EQ(product.ReadLanguage(), "");
    EXPECT_EQ(product.GetLanguage(true), "English");

    ASSERT_TRUE(m_registry.Write(path, "french"));
    EXPECT_EQ(product.ReadLanguage(), "French");
    EXPECT_EQ(product.GetLanguage(true), "French");

    ASSERT_TRUE(m_registry.Write(path, "klingon"));
    EXPECT_EQ(product.GetLanguage(false), "Klingon");
    EXPECT_EQ(product.GetLanguage(true), "English");

    EXPECT_TRUE(product.WriteLanguage("German"));
    EXPECT_EQ(Stored(path), "german");
    EXPECT_EQ(product.ReadGameDir(), "");
    ASSERT_TRUE(m_registry.Write("Software\\Zelwright\\KrunballEvergild\\GameDir", "/opt/kr"));
    EXPECT_EQ(product.ReadGameDir(), "/opt/kr");

    // Without English among them, the first language of the product.
    WriteProductFile("<Product><Languages>(German,Spanish)</Languages></Product>");
    product.Init(nullptr, &m_data);
    ASSERT_TRUE(m_registry.Write(path, ""));
    EXPECT_EQ(product.GetLanguage(true), "German");
}

TEST_F(ProductTest, TheSpecialEditionNeedsItsFourFilesAndATagOrTheVariable) {
    const char* files[] = {"Data/SplashHoard.bmp", "Data/Gui/Imagesets/KRBackgroundMainMenuHoard.dds",
                           "Data/Gui/Imagesets/KRBackgroundMainMenuHoard.imageset",
                           "Data/Gui/Layouts/MainMenu/MainMenuBackgroundHoard.layout"};
    for (const char* file : files) m_dir.Write(file, "x");

    KR::CProduct plain;
    plain.Init(nullptr, &m_data);
    EXPECT_FALSE(KR::IsHoardEdition(&m_data, &plain, false));

    WriteProductFile("<Product><Tags><hoard>1</hoard></Tags></Product>");
    KR::CProduct tagged;
    tagged.Init(nullptr, &m_data);
    EXPECT_TRUE(KR::IsHoardEdition(&m_data, &tagged, false));

    {
        KR::CGameVariables host;
        host.Set("VersionHoard", Sdk::CAny(true));
        EXPECT_TRUE(KR::IsHoardEdition(&m_data, &plain, true));
        EXPECT_FALSE(KR::IsHoardEdition(&m_data, &plain, false)) << "the variable counts only with a host";
        KR::CGameVariables::ClearAll();
    }

    std::filesystem::remove(m_dir.File(files[2]));
    EXPECT_FALSE(KR::IsHoardEdition(&m_data, &tagged, false));
    EXPECT_FALSE(KR::IsHoardEdition(nullptr, &tagged, false));
}

TEST_F(ProductTest, TheRulesVersionIsTheGamesOwn) {
    // Found by the sanitizer run: the constructor and Reset took the member
    // getter for the game's function and read the pointer they were setting.
    KR::CProduct product;
    EXPECT_EQ(&product.GetRulesVersion(), &KR::GetRulesVersion());
    product.Reset();
    EXPECT_EQ(&product.GetRulesVersion(), &KR::GetRulesVersion());
}

} // namespace
