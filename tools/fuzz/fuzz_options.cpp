// libFuzzer entry for the user's options file "Config.xml" and the hints file
// "Cache/Hints.xml". An input is split at its first zero byte: the options
// file, then the hints file. Both are written into a scratch user folder and
// read by the user data's own start (the option set's Init, the hints
// loader); every option and hint is then read and the files are written back
// by Release. A file may be refused (and replaced by defaults); it must never
// read or write out of bounds, leak or crash.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileSystem.h"
#include "game/UserData/Options.h"
#include "game/UserData/UserData.h"

namespace {

// A preset set in the shape of the start-up configuration's "Game" node.
const char kFuzzPresets[] =
    "<Game><Config><Default>1</Default>"
    "<Autoconfig><Preset>0</Preset><RAM>(0,512)</RAM></Autoconfig>"
    "<Options><Language>English</Language><Video><Resolution>(1024,768)</Resolution><Fullscreen>0</Fullscreen>"
    "<Frequency>60</Frequency><Adapter>0</Adapter><Shaders>0</Shaders></Video>"
    "<Renderer><Multisampling>1</Multisampling><Anisotropy>1</Anisotropy></Renderer>"
    "<Textures><Quality>0</Quality></Textures><Shadows><Quality>0</Quality></Shadows>"
    "<Gui><Background3D>0</Background3D><IngameLogMinAlpha>0.3</IngameLogMinAlpha></Gui>"
    "<Sound><Hardware>0</Hardware><Volumes><Music>0.7</Music><Comments>0.8</Comments><FX>0.8</FX></Volumes></Sound>"
    "</Options>"
    "<Options><Language>English</Language><Video><Resolution>(1280,720)</Resolution><Fullscreen>1</Fullscreen>"
    "</Video></Options></Config></Game>";

void ReadEveryOption(const KR::COptions& options) {
    int32_t size[2] = {0, 0};
    options.GetResolution(size);
    (void)options.IsFullscreen();
    (void)options.GetFrequency();
    (void)options.GetAdapter();
    (void)options.GetShaders();
    (void)options.GetMultisampling();
    (void)options.GetAnisotropy();
    (void)options.GetTextureQuality();
    (void)options.GetMipMapLevel();
    (void)options.GetShadowQuality();
    (void)options.GetFieldDetailsLevel();
    (void)options.IsFieldAnimated();
    (void)options.IsGlowEnabled();
    (void)options.GetIngameLogMinAlpha();
    (void)options.GetMusicVolume();
    (void)options.GetCommentsVolume();
    (void)options.GetFXVolume();
    (void)options.GetDesiredLanguage();
    (void)options.GetLanguage();
    std::vector<std::pair<int32_t, int32_t>> resolutions;
    options.GetSupportedResolutions(&resolutions);
    std::vector<int32_t> frequencies;
    options.GetSupportedFrequencies(size, &frequencies);
    std::vector<std::string> languages;
    options.GetAvailableLanguages(&languages);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string scratch = [] {
        Sdk::CLog::SetCurrent(nullptr);
        const char* folder = std::getenv("KRUNBALL_FUZZ_SCRATCH");
        std::string root(folder && *folder ? folder : "/tmp");
        setenv("KRUNBALL_USER_DIR", (root + "/user").c_str(), 1);
        return root;
    }();
    static const std::vector<std::string> languages{"English", "French"};

    size_t split = 0;
    while (split < size && data[split] != 0) ++split;
    const std::string config(reinterpret_cast<const char*>(data), split);
    const std::string hints = split < size ? std::string(reinterpret_cast<const char*>(data) + split + 1, size - split - 1)
                                           : std::string();

    Sdk::CFileSystem dataFiles;
    dataFiles.SetBasePath(scratch + "/data");
    dataFiles.SetSubFolder("");
    dataFiles.SetLogEnabled(false);
    Sdk::CFileSystem userFiles;
    userFiles.SetBasePath(scratch + "/user");
    userFiles.SetSubFolder("KrunballEvergild");
    userFiles.SetLogEnabled(false);
    std::unique_ptr<Sdk::CDataTree> game = Sdk::CDataParser::ParseText(kFuzzPresets);

    KR::CUserData userData;
    KR::CUserData::SServices services;
    services.pDataFileSystem = &dataFiles;
    services.pUserFileSystem = &userFiles;
    services.pGameConfig = game.get();
    services.options.pLanguages = &languages;
    services.options.videoModes = [] {
        return std::vector<KR::SAdapterModes>{{{{1024, 768, 32, 60, 0}, {1280, 720, 32, 60, 0}}, {}}};
    };
    services.options.desktopSize = [] { return std::pair<int32_t, int32_t>(1280, 720); };
    userData.SetServices(services);
    // The folders exist after the first input; the files are laid down before
    // every start.
    static bool s_folders = false;
    if (!s_folders) {
        userData.Init(nullptr);
        userData.Release();
        s_folders = true;
    }
    {
        std::ofstream out(userFiles.ResolvePath("Config.xml"), std::ios::binary | std::ios::trunc);
        out << config;
    }
    {
        std::ofstream out(userFiles.ResolvePath("Cache/Hints.xml"), std::ios::binary | std::ios::trunc);
        out << hints;
    }
    userData.Init(nullptr);
    if (const KR::COptions* options = userData.GetOptions()) ReadEveryOption(*options);
    for (const char* hint : {"Welcome", "Options", "Match", ""}) (void)userData.IsHintEnabled(hint);
    if (std::unique_ptr<Sdk::CDataTree> tree = Sdk::CDataParser::ParseText(hints)) {
        size_t count = 0;
        for (const auto& child : tree->GetChildren()) {
            if (++count > 64) break;
            (void)userData.IsHintEnabled(child->GetName());
            userData.SetHint(child->GetName(), false);
        }
    }
    userData.Release();
    return 0;
}
