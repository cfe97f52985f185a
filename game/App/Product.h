#pragma once
// The product: its names, its description (code name, game-centre
// identifier, languages, tags) and the two settings values kept under
// "Software\Zelwright\<code name>\": "Language" and "GameDir".
//
// Sources of the description, later ones winning:
//   - the built-in defaults (code name "KrunballEvergild", identifier 16);
//   - the start-up configuration's "Product" node ("Codename",
//     "GameCenterID"), then its child "KR_EG" (the same two keys);
//   - the product file "3d/Textures/CubeMap/Product.pmf" of the data folder
//     (an XML document despite its extension): "Languages" and "Tags";
//   - the autorun file "Autorun/Data/Autorun.xml" of the working folder:
//     its "Product/Private" value replaces the code name.

#include <cstdint>
#include <string>
#include <vector>

#include "Sdk/Common/Version.h"

namespace Sdk {
class CDataTree;
class CFileSystem;
} // namespace Sdk

namespace Platform {
class CRegistry;
}

namespace KR {

// The product's names: the title shown to the player and the internal name
// that starts every log.
inline constexpr const char* kProductTitle = "Krunball Evergild";
inline constexpr const char* kProductInternalName = "KrunballEvergild";
inline constexpr const char* kLogBaseName = "KR_EG";

// Files of the product.
inline constexpr const char* kStartupConfigurationFile = "KrunballEvergild.xml";
inline constexpr const char* kProductFile = "3d/Textures/CubeMap/Product.pmf";
inline constexpr const char* kAutorunFile = "Autorun/Data/Autorun.xml";
inline constexpr const char* kSplashImage = "Data/SplashEvergild.bmp";
inline constexpr const char* kHoardSplashImage = "Data/SplashHoard.bmp";

// The rules version of this build.
inline constexpr Sdk::CVersion kBuildVersion(2, 0, 1, 8);

const char* GetProductTitle();
// "English": the language used when nothing else is known.
std::string GetDefaultLanguage();

// Where the product's settings values are kept (null: the user's settings
// folder). Tests point it at a folder of their own. Not owned.
void SetProductRegistry(Platform::CRegistry* registry);

class CProduct {
public:
    static constexpr uint32_t kDefaultGameCenterId = 16;
    static constexpr const char* kDefaultCodename = "KrunballEvergild";

    CProduct();
    ~CProduct();
    CProduct(const CProduct&) = delete;
    CProduct& operator=(const CProduct&) = delete;

    // Every field back to its default (the rules version stays).
    void Reset();
    // Reset, then the configuration node (may be null), the product file of
    // the data folder (null: the working folder's "Data" folder) and the
    // autorun file; duplicate languages are removed last (the last
    // occurrence of a name stays, in its place). Always true.
    bool Init(const Sdk::CDataTree* node, const Sdk::CFileSystem* dataFolder = nullptr);

    // The settings value "Language" with its first letter upper-cased;
    // empty when absent.
    std::string ReadLanguage() const;
    // Writes the settings value "Language" with its first letter
    // lower-cased. True whether or not the write succeeded.
    bool WriteLanguage(const std::string& language) const;
    // The settings value "GameDir"; empty when absent.
    std::string ReadGameDir() const;

    // The product language: the stored language, else "English"; with
    // validate, a language that is not among the product's becomes the
    // first of the product's languages ("English" when it has none).
    std::string GetLanguage(bool validate) const;
    // Copies the languages into the list; true.
    bool GetLanguages(std::vector<std::string>& list) const;

    const std::vector<std::string>& GetLanguageList() const { return m_languages; }
    const std::vector<std::string>& GetTags() const { return m_tags; }
    bool HasTag(const std::string& tag) const;
    const Sdk::CVersion& GetRulesVersion() const { return *m_pRulesVersion; }
    uint32_t GetGameCenterId() const { return m_uGameCenterId; }
    const std::string& GetCodename() const { return m_strCodename; }
    // "Software\Zelwright\" + code name + "\" + value name.
    std::string GetValuePath(const std::string& valueName) const;

    // Applies a product description document (the product file's content).
    void ReadProductDescription(const Sdk::CDataTree& root);
    // Erases earlier occurrences of repeated languages.
    void RemoveDuplicateLanguages();

private:
    std::vector<std::string> m_tags;
    std::vector<std::string> m_languages;
    const Sdk::CVersion* m_pRulesVersion;
    uint32_t m_uGameCenterId = kDefaultGameCenterId;
    std::string m_strCodename = kDefaultCodename;
};

// Whether the special (Hoard) edition's assets are used: the four edition
// files must be on disk in the data folder, and either the game variable
// "VersionHoard" is true or the product carries the tag "Hoard".
bool IsHoardEdition();
// The same test on explicit objects (null: the part is absent).
bool IsHoardEdition(const Sdk::CFileSystem* dataFolder, const CProduct* product, bool gameVariablesExist);

} // namespace KR
