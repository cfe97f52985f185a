#pragma once
// Names of the logo, trophy and menu pictures the user data looks up.
//
// A logo's base name is its file name without folder and extension, without
// a leading "Logo_" and a trailing "_Player" (Human_01, Orc_09, Dragons); a
// base name "<race>_<rest>" belongs to that race. Character (kit) logos are
// "Logo_<base>_Player.dds", pitch logos "Logo_<base>.dds"; trophies
// "Trophy_<base>.dds". Leading and trailing parts compare without case.

#include <string>
#include <vector>

namespace KR {

// "" for a pitch logo, "_Player" for a character logo.
std::string GetLogoOwnerSuffix(bool pitch);
// "Pitch" or "Character".
std::string GetLogoKindFolder(bool pitch);
// The file name (no extension) of a logo: "Logo_" in front and the owner
// suffix at the end, each unless already there.
std::string MakeLogoName(const std::string& path, bool pitch);
std::string GetLogoBaseName(const std::string& name);
std::string MakeTrophyName(const std::string& path, const std::string& suffix);
std::string GetTrophyBaseName(const std::string& name);
std::string GetImageExtension();
// The race keys that logo names may begin with, in their test order.
const std::vector<std::string>& GetLogoRaceKeys();
// Orders base names for a race: first the race's own and the race-less ones,
// then those whose prefix is no race key; other races' logos are left out.
// No duplicates (without case). True.
bool FilterLogosByRace(std::vector<std::string>& out, const std::vector<std::string>& names,
                       const std::string& race);

} // namespace KR
