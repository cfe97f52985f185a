#include "game/UserData/UserImages.h"
#include "Sdk/Utility/String.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "Sdk/Common/StrFormat.h"
#include "Sdk/File/FileSystem.h"
#include "Sdk/File/FileUtil.h"
#include "Sdk/File/PathName.h"
#include "game/UserData/UserData.h"

namespace KR {

namespace {

namespace fs = std::filesystem;

const char* const kLogosData = "3d/Textures/Logos/";
const char* const kLogosCache = "3d/Textures/Logos";
const char* const kTrophiesData = "3d/Textures/Trophy/";
const char* const kDefaultCharacterLogo = "3d/Textures/Logos/Logo_Human_01_Player";
const char* const kDefaultPitchLogo = "3d/Textures/Logos/Logo_Human_01";

bool StartsNoCase(const std::string& text, const std::string& part) {
    return text.size() >= part.size() && Sdk::StrLowerCopy(text.substr(0, part.size())) == Sdk::StrLowerCopy(part);
}

bool EndsNoCase(const std::string& text, const std::string& part) {
    return text.size() >= part.size() && Sdk::StrLowerCopy(text.substr(text.size() - part.size())) == Sdk::StrLowerCopy(part);
}

// File name of a normalised path without its extension.
std::string BaseName(const std::string& path) {
    std::string name = Sdk::CPathName::GetFileName(Sdk::CPathName::Normalize(path));
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

void AddUnique(std::vector<std::string>& list, const std::string& name) {
    const std::string lower = Sdk::StrLowerCopy(name);
    if (std::none_of(list.begin(), list.end(), [&](const std::string& n) { return Sdk::StrLowerCopy(n) == lower; }))
        list.push_back(name);
}

bool IsRaceKey(const std::string& prefix) {
    const auto& keys = GetLogoRaceKeys();
    return std::any_of(keys.begin(), keys.end(), [&](const std::string& key) { return Sdk::StrLowerCopy(key) == Sdk::StrLowerCopy(prefix); });
}

// Base names of a folder's entries (hidden entries skipped), in name order.
std::vector<std::string> ListFolder(const std::string& folder, std::string (*base)(const std::string&)) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string file = entry.path().filename().string();
        if (!file.empty() && file[0] != '.') names.push_back(file);
    }
    std::sort(names.begin(), names.end());
    for (std::string& name : names) name = base(BaseName(name));
    return names;
}

std::string Exists(const std::string& path) { return Sdk::FileExists(path) ? path : std::string(); }

} // namespace

std::string GetLogoOwnerSuffix(bool pitch) { return pitch ? std::string() : std::string("_Player"); }
std::string GetLogoKindFolder(bool pitch) { return pitch ? "Pitch" : "Character"; }
std::string GetImageExtension() { return ".dds"; }

std::string MakeLogoName(const std::string& path, bool pitch) {
    std::string name = BaseName(path);
    if (!StartsNoCase(name, "Logo_")) name = "Logo_" + name;
    const std::string suffix = GetLogoOwnerSuffix(pitch);
    if (!suffix.empty() && !EndsNoCase(name, suffix)) name += suffix;
    return name;
}

std::string GetLogoBaseName(const std::string& name) {
    std::string base = name;
    if (StartsNoCase(base, "Logo_")) base.erase(0, 5);
    if (EndsNoCase(base, "_Player")) base.resize(base.size() - 7);
    return base;
}

std::string MakeTrophyName(const std::string& path, const std::string& suffix) {
    return "Trophy_" + BaseName(path) + suffix;
}

std::string GetTrophyBaseName(const std::string& name) {
    return StartsNoCase(name, "Trophy_") ? name.substr(7) : name;
}

const std::vector<std::string>& GetLogoRaceKeys() {
    static const std::vector<std::string> s_keys = {
        "Amazon", "Chaos", "ChaosDwarf", "DarkElf", "Dwarf", "Elf", "Goblin", "Halfling", "HighElf", "Human", "Tombara",
        "Gorvath", "Lizardman", "Necromantic", "Norse", "Morbrax", "Ogre", "Orc", "Verminar", "Undead", "Underworld",
        "Vampire", "WoodElf"};
    return s_keys;
}

bool FilterLogosByRace(std::vector<std::string>& out, const std::vector<std::string>& names, const std::string& race) {
    out.clear();
    for (int pass = 0; pass < 2; ++pass) {
        for (const std::string& name : names) {
            const size_t cut = name.find('_');
            if (cut == std::string::npos) {
                AddUnique(out, name);
            } else if (IsRaceKey(name.substr(0, cut))) {
                if (pass == 0 && Sdk::StrLowerCopy(name.substr(0, cut)) == Sdk::StrLowerCopy(race)) AddUnique(out, name);
            } else if (pass == 1) {
                AddUnique(out, name);
            }
        }
    }
    return true;
}

// ------------------------------------------------------------------ CUserData

std::string CUserData::ResolveData(const std::string& path) const {
    return Sdk::CPathName::Normalize(m_services.pDataFileSystem ? m_services.pDataFileSystem->ResolvePath(path) : path);
}

std::string CUserData::GetCharacterLogosFolder() const {
    return Sdk::CPathName::Join(Sdk::CPathName::Join(m_strCache, kLogosCache), GetLogoKindFolder(false));
}

std::string CUserData::GetPitchLogosFolder() const {
    return Sdk::CPathName::Join(Sdk::CPathName::Join(m_strCache, kLogosCache), GetLogoKindFolder(true));
}

std::string CUserData::GetCachedLogoPath(const std::string& path, bool pitch) const {
    const std::string base = GetLogoBaseName(BaseName(path));
    return Sdk::CPathName::Join(pitch ? GetPitchLogosFolder() : GetCharacterLogosFolder(),
                                MakeLogoName(base, pitch) + GetImageExtension());
}

std::string CUserData::GetDefaultCharacterLogo() const { return ResolveData(kDefaultCharacterLogo + GetImageExtension()); }
std::string CUserData::GetDefaultPitchLogo() const { return ResolveData(kDefaultPitchLogo + GetImageExtension()); }
std::string CUserData::GetDefaultTrophyImage() const {
    return ResolveData(std::string(kTrophiesData) + "Trophy_01" + GetImageExtension());
}
std::string CUserData::GetDefaultRacePicto() const { return ResolveData("3d/Textures/Pictos/Picto_Human.dds"); }
std::string CUserData::GetDefaultLoadingImage() const { return ResolveData("Gui/Imagesets/Loading/KRLoading_Human.dds"); }
std::string CUserData::GetDefaultTitleImage() const { return ResolveData("Gui/Imagesets/Title/KRTitle_English.dds"); }

std::string CUserData::FindLogo(const std::string& name, bool pitch) const {
    std::string found = Exists(GetCachedLogoPath(name, pitch));
    if (found.empty()) found = Exists(ResolveData(kLogosData + MakeLogoName(name, pitch) + GetImageExtension()));
    const std::string fallback = pitch ? GetDefaultPitchLogo() : GetDefaultCharacterLogo();
    if (found.empty()) found = Exists(GetCachedLogoPath(BaseName(fallback), pitch));
    return found.empty() ? fallback : found;
}

std::string CUserData::FindCharacterLogo(const std::string& name) const { return FindLogo(name, false); }
std::string CUserData::FindPitchLogo(const std::string& name) const { return FindLogo(name, true); }

std::string CUserData::FindTrophyImage(const std::string& name) const {
    const std::string found = Exists(ResolveData(kTrophiesData + MakeTrophyName(name, "") + GetImageExtension()));
    return found.empty() ? GetDefaultTrophyImage() : found;
}

std::string CUserData::FindRacePicto(const std::string& race) const {
    const std::string found = Exists(ResolveData("3d/Textures/Pictos/Picto_" + race + GetImageExtension()));
    return found.empty() ? GetDefaultRacePicto() : found;
}

std::string CUserData::FindLoadingImage(const std::string& name) const {
    const std::string found = Exists(ResolveData("Gui/Imagesets/Loading/KRLoading_" + name + GetImageExtension()));
    return found.empty() ? GetDefaultLoadingImage() : found;
}

std::string CUserData::FindTitleImage(const std::string& name) const {
    const std::string found = Exists(ResolveData("Gui/Imagesets/Title/KRTitle_" + name + GetImageExtension()));
    return found.empty() ? GetDefaultTitleImage() : found;
}

std::string CUserData::GetStadiumTexture(int stadium) const {
    return ResolveData(Sdk::StrFormat("3d/Textures/Stadiums/Stadium_%d%s", stadium, GetImageExtension().c_str()));
}

bool CUserData::ListRaceLogos(std::vector<std::string>& out, const std::string& race) const {
    std::vector<std::string> names = ListFolder(GetCharacterLogosFolder(), GetLogoBaseName);
    for (const std::string& name : ListFolder(ResolveData(kLogosCache), GetLogoBaseName)) names.push_back(name);
    return FilterLogosByRace(out, names, race);
}

bool CUserData::ListAllLogos(std::vector<std::string>& out) const {
    out.clear();
    for (const std::string& name : ListFolder(GetCharacterLogosFolder(), GetLogoBaseName)) AddUnique(out, name);
    for (const std::string& name : ListFolder(ResolveData(kLogosCache), GetLogoBaseName)) AddUnique(out, name);
    return true;
}

bool CUserData::ListTrophies(std::vector<std::string>& out) const {
    out.clear();
    for (const std::string& name : ListFolder(ResolveData("3d/Textures/Trophy"), GetTrophyBaseName)) AddUnique(out, name);
    return true;
}

std::string CUserData::GetCacheTwinPath(const std::string& path) const {
    // The twin of a relative path lies below the cache; a path that climbs
    // out of it ("..") has no twin (empty).
    auto twin = [this](const std::string& relative) {
        for (size_t at = 0; at <= relative.size();) {
            size_t end = relative.find_first_of("/\\", at);
            if (end == std::string::npos) end = relative.size();
            if (relative.compare(at, end - at, "..") == 0 && end - at == 2) return std::string();
            at = end + 1;
        }
        return Sdk::CPathName::Join(m_strCache, relative);
    };
    const std::string normal = Sdk::CPathName::Normalize(path);
    if (normal.empty() || normal[0] != '/') return twin(normal);
    // An absolute path finds its twin only below the user's or the data
    // folder; any other has none.
    for (const Sdk::CFileSystem* fileSystem : {m_services.pUserFileSystem, m_services.pDataFileSystem}) {
        if (fileSystem == nullptr) continue;
        const std::string root = Sdk::CPathName::Normalize(fileSystem->ResolvePath("."));
        if (root.empty() || root[0] != '/') continue;
        const std::string prefix = root.back() == '/' ? root : root + "/";
        if (normal.compare(0, prefix.size(), prefix) == 0) return twin(normal.substr(prefix.size()));
    }
    return std::string();
}

} // namespace KR
