#include "game/App/Product.h"

#include <algorithm>
#include <cctype>

#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileDisk.h"
#include "Sdk/File/FileSystem.h"
#include "Sdk/File/FileUtil.h"
#include "Sdk/File/PathName.h"
#include "Sdk/Utility/String.h"
#include "game/App/GameVariables.h"
#include "game/Game/Match/RulesVersion.h"
#include "platform/Registry.h"

namespace KR {

namespace {

Platform::CRegistry* s_pRegistry = nullptr;

Platform::CRegistry& Registry() {
    if (s_pRegistry != nullptr) return *s_pRegistry;
    static Platform::CRegistry s_default;
    return s_default;
}

// The four files of the special edition, in the data folder.
const char* const kHoardFiles[] = {
    "SplashHoard.bmp",
    "Gui/Imagesets/KRBackgroundMainMenuHoard.dds",
    "Gui/Imagesets/KRBackgroundMainMenuHoard.imageset",
    "Gui/Layouts/MainMenu/MainMenuBackgroundHoard.layout",
};

std::string WithFirstLetter(std::string text, bool upper) {
    if (!text.empty()) {
        const unsigned char c = static_cast<unsigned char>(text[0]);
        text[0] = static_cast<char>(upper ? std::toupper(c) : std::tolower(c));
    }
    return text;
}

std::string Trimmed(std::string text) {
    Sdk::StrTrimLeft(text, " \t\r\n");
    Sdk::StrTrimRight(text, " \t\r\n");
    return text;
}

// The names of the children whose value reads as true, in document order.
std::vector<std::string> TrueChildNames(const Sdk::CDataTree& node) {
    std::vector<std::string> names;
    for (const auto& child : node.GetChildren())
        if (child->GetValue().GetBool()) names.push_back(child->GetName());
    return names;
}

// The whole content of a disk file, or false.
bool ReadDiskFile(const std::string& path, std::string& out) {
    Sdk::CFileDisk file;
    if (!file.Open(path, Sdk::CFileDisk::MODE_READ)) return false;
    out.clear();
    char buffer[4096];
    for (;;) {
        const uint32_t n = file.Read(buffer, sizeof buffer);
        if (n == 0) break;
        out.append(buffer, n);
    }
    file.Close();
    return true;
}

} // namespace

const char* GetProductTitle() { return kProductTitle; }

std::string GetDefaultLanguage() { return "English"; }

void SetProductRegistry(Platform::CRegistry* registry) { s_pRegistry = registry; }

// ------------------------------------------------------------ CProduct

// The game's rules version (the free function: inside the class the plain
// name is the member getter, which would read the pointer being set).
CProduct::CProduct() : m_pRulesVersion(&KR::GetRulesVersion()) {}

CProduct::~CProduct() = default;

void CProduct::Reset() {
    m_tags.clear();
    m_languages.clear();
    m_pRulesVersion = &KR::GetRulesVersion();
    m_uGameCenterId = kDefaultGameCenterId;
    m_strCodename = kDefaultCodename;
}

bool CProduct::Init(const Sdk::CDataTree* node, const Sdk::CFileSystem* dataFolder) {
    Reset();

    auto readKeys = [this](const Sdk::CDataTree& from) {
        if (const Sdk::CDataTree* codename = from.FindChild("Codename")) m_strCodename = codename->GetValueString();
        if (const Sdk::CDataTree* id = from.FindChild("GameCenterID")) m_uGameCenterId = id->GetValueUInt32();
    };
    if (node != nullptr) {
        readKeys(*node);
        if (const Sdk::CDataTree* own = node->FindChild("KR_EG")) readKeys(*own);
    }

    // The product file: by its path in the data folder, else joined below "Data".
    const std::string resolved = dataFolder != nullptr ? dataFolder->MakePath(kProductFile)
                                                       : Sdk::CPathName::Join("Data", kProductFile);
    std::string content;
    if (ReadDiskFile(resolved, content) || ReadDiskFile(Sdk::CPathName::Join("Data", resolved), content)) {
        if (auto root = Sdk::CDataParser::ParseTextAs(content, Sdk::CDataParser::FORMAT_XML, resolved))
            ReadProductDescription(*root);
    }

    // The autorun file names the product privately.
    if (Sdk::FileExists(kAutorunFile)) {
        if (auto autorun = Sdk::CDataParser::Load(nullptr, kAutorunFile)) {
            if (const Sdk::CDataTree* name = autorun->FindChild("Product/Private"))
                m_strCodename = name->GetValueString();
        }
    }

    RemoveDuplicateLanguages();
    return true;
}

void CProduct::ReadProductDescription(const Sdk::CDataTree& root) {
    if (const Sdk::CDataTree* languages = root.FindChild("Languages")) {
        if (languages->HasChildren()) {
            m_languages = TrueChildNames(*languages);
        } else {
            std::vector<std::string> items;
            languages->GetValue().ToList(items);
            m_languages.clear();
            for (std::string& item : items) m_languages.push_back(Trimmed(item));
        }
    }
    if (const Sdk::CDataTree* tags = root.FindChild("Tags")) m_tags = TrueChildNames(*tags);
}

void CProduct::RemoveDuplicateLanguages() {
    // The earlier occurrence of a repeated name goes, so each name keeps its
    // last place.
    for (;;) {
        bool removed = false;
        for (size_t i = 0; i < m_languages.size() && !removed; ++i) {
            if (std::find(m_languages.begin() + static_cast<std::ptrdiff_t>(i) + 1, m_languages.end(),
                          m_languages[i]) != m_languages.end()) {
                m_languages.erase(m_languages.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
            }
        }
        if (!removed) return;
    }
}

std::string CProduct::GetValuePath(const std::string& valueName) const {
    return "Software\\Zelwright\\" + m_strCodename + "\\" + valueName;
}

std::string CProduct::ReadLanguage() const {
    std::string value;
    if (!Registry().Read(GetValuePath("Language"), value)) return std::string();
    return WithFirstLetter(value, true);
}

bool CProduct::WriteLanguage(const std::string& language) const {
    Registry().Write(GetValuePath("Language"), WithFirstLetter(language, false));
    return true;
}

std::string CProduct::ReadGameDir() const {
    std::string value;
    if (!Registry().Read(GetValuePath("GameDir"), value)) return std::string();
    return value;
}

std::string CProduct::GetLanguage(bool validate) const {
    std::string result = GetDefaultLanguage();
    const std::string stored = ReadLanguage();
    if (!stored.empty()) result = stored;
    if (validate && std::find(m_languages.begin(), m_languages.end(), result) == m_languages.end()) {
        result = m_languages.empty() ? GetDefaultLanguage() : m_languages.front();
    }
    return result;
}

bool CProduct::GetLanguages(std::vector<std::string>& list) const {
    list = m_languages;
    return true;
}

bool CProduct::HasTag(const std::string& tag) const {
    return std::any_of(m_tags.begin(), m_tags.end(),
                       [&](const std::string& t) { return Sdk::StrEqualNoCase(t, tag); });
}

// ------------------------------------------------------------ edition

bool IsHoardEdition(const Sdk::CFileSystem* dataFolder, const CProduct* product, bool gameVariablesExist) {
    if (dataFolder == nullptr) return false;
    for (const char* file : kHoardFiles) {
        // A plain disk test: archives are not consulted.
        if (!Sdk::FileExists(dataFolder->MakePath(file))) return false;
    }
    if (gameVariablesExist && CGameVariables::GetBool("VersionHoard", false)) return true;
    return product != nullptr && product->HasTag("Hoard");
}

} // namespace KR
