#pragma once
// KR::CShellFolders: the user's well-known folders.
//
// The documents folder is where the game keeps the user's files (below it,
// the folder "KrunballEvergild"): $KRUNBALL_USER_DIR when it names an
// existing folder, else the user's data folder ($XDG_DATA_HOME, else
// ~/.local/share) when it exists, else the given default. The local
// application data folder is the user's cache folder ($XDG_CACHE_HOME, else
// ~/.cache) when it exists, else the default. Both are normalised paths
// without a trailing "/".

#include <string>

namespace KR {

class CShellFolders {
public:
    // The window the folders are asked for (kept for the callers; unused).
    explicit CShellFolders(void* ownerWindow = nullptr) : m_pOwnerWindow(ownerWindow) {}

    std::string GetDocumentsFolder(const std::string& defaultPath) const;
    std::string GetLocalAppDataFolder(const std::string& defaultPath) const;

    void* GetOwnerWindow() const { return m_pOwnerWindow; }

private:
    void* m_pOwnerWindow;
};

} // namespace KR
