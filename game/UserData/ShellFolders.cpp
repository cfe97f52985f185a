#include "game/UserData/ShellFolders.h"

#include <cstdlib>

#include "Sdk/File/FileUtil.h"
#include "Sdk/File/PathName.h"
#include "platform/Folders.h"

namespace KR {

namespace {

// A complete, existing folder in normal form, else the default.
std::string CheckedFolder(const std::string& folder, const std::string& defaultPath) {
    if (folder.empty()) return defaultPath;
    const std::string normal = Sdk::CPathName::Normalize(folder);
    if (!Sdk::CPathName::IsComplete(normal) || !Sdk::IsDirectory(normal)) return defaultPath;
    return normal;
}

} // namespace

std::string CShellFolders::GetDocumentsFolder(const std::string& defaultPath) const {
    const std::string folder = Platform::GetDocumentsFolder(std::string());
    return CheckedFolder(folder, defaultPath);
}

std::string CShellFolders::GetLocalAppDataFolder(const std::string& defaultPath) const {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    std::string folder;
    if (cache != nullptr && cache[0] == '/') {
        folder = cache;
    } else {
        const std::string home = Platform::GetHomeFolder();
        if (!home.empty()) folder = home + "/.cache";
    }
    return CheckedFolder(folder, defaultPath);
}

} // namespace KR
