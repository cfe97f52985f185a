#pragma once
// The user data's services over a data folder and a user folder, as the
// tests, the fuzz targets and their seeds start it. Header-only (no test
// framework).

#include <string>
#include <vector>

#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileSystem.h"
#include "game/UserData/UserData.h"

namespace Test {

// The options file of a full-screen game, nothing else.
inline constexpr const char* kFullscreenConfig =
    "<Game><Config><Options><Video><Fullscreen>1</Fullscreen></Video></Options></Config></Game>";

// Points the file systems at the folders: the data folder as it is, the
// user folder's "KrunballEvergild" below it.
inline void PointUserDataFolders(Sdk::CFileSystem& data, const std::string& dataRoot, Sdk::CFileSystem& user,
                                 const std::string& userRoot) {
    data.SetBasePath(dataRoot);
    data.SetSubFolder("");
    user.SetBasePath(userRoot);
    user.SetSubFolder("KrunballEvergild");
}

// Services over the file systems with this configuration and one 1024x768
// display mode; callers add the services they need.
inline KR::CUserData::SServices UserDataServices(Sdk::CFileSystem& data, Sdk::CFileSystem& user,
                                                 Sdk::CDataTree* config,
                                                 const std::vector<std::string>* languages) {
    KR::CUserData::SServices services;
    services.pDataFileSystem = &data;
    services.pUserFileSystem = &user;
    services.pGameConfig = config;
    services.options.pLanguages = languages;
    services.options.videoModes = [] { return std::vector<KR::SAdapterModes>{{{{1024, 768, 32, 60, 0}}, {}}}; };
    return services;
}

} // namespace Test
