#pragma once
// The renderer's start-up pass over the user's own data (RendererUserData.cpp):
// the logos the player dropped into the "Logos" folder become DXT3 textures
// in the cache (a character logo 64 texels wide and a pitch logo 128 wide),
// cached logos whose source is gone are deleted, and stray files lying
// directly in a skin folder of the cache (one holding "Set_00") are removed.
//
// The logos are converted in-process (no command processor, so no file name
// can become a command). Each conversion appends its line to "Logos.log".

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Sdk {
class CLog;
}

namespace KR {

class CUserDataProcessor {
public:
    static constexpr uint32_t kCharacterLogoSize = 64;
    static constexpr uint32_t kPitchLogoSize = 128;

    struct SSettings {
        // The user's "Logos" and "Cache" folders (full paths; missing: nothing to do).
        std::string strLogosFolder;
        std::string strCacheFolder;
        // The cached targets of a source image (full paths).
        std::function<std::string(const std::string& source)> characterTarget;
        std::function<std::string(const std::string& source)> pitchTarget;
        // The folders of the two kinds of cached logos.
        std::string strCharacterFolder;
        std::string strPitchFolder;
        // The data file "RegenLogos" (full path; empty or missing: no lower bound).
        std::string strRegenMarker;
        // "Logos.log" in the user's documents folder (empty: no conversion log).
        std::string strConversionLog;
        Sdk::CLog* pLog = nullptr;
    };

    explicit CUserDataProcessor(SSettings settings) : m_kSettings(std::move(settings)) {}

    void ProcessLogos();
    void ProcessSkins();

    // The folder's entries, depth first through an explicit stack of folders;
    // sub-folders whose names begin with "." are never entered. Entries of
    // one folder in name order. skinFolders: a folder holding "Set_00" is a
    // skin folder; its sub-folders are not entered and only the files lying
    // directly in it are collected; other folders' files are left out.
    static std::vector<std::string> Walk(const std::string& folder, bool skinFolders);

    // Scales the image file to `size` texels wide (the height in proportion),
    // adds its mip maps and writes a DXT3 DDS file. False (nothing written)
    // when the image cannot be read or the file cannot be written.
    static bool ConvertToDXT3(const std::string& source, const std::string& target, uint32_t size,
                              uint32_t* sourceWidth = nullptr);

private:
    void LogLine(const std::string& line) const;

    SSettings m_kSettings;
};

} // namespace KR
