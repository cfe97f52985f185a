#pragma once
// KR::COptions: the user's option set, kept as texts in a data tree that
// mirrors the user's options file "Config.xml".
//
// Option keys are slash-separated paths below "Options" ("Video/Resolution",
// "Language" ...). GetValue looks in the user tree first, then in the
// selected configuration preset (children "Options" of the start-up
// configuration's "Game"/"Config" node). Setters store the text and take an
// optional restart flag that they always set. Checked keys accept only their
// set of values; another value is logged "Invalid option !" and replaced by
// the set's first value.
//
// The file is written to "Config.xml.tmp" first and replaces "Config.xml"
// only when the content changed (CRC-32), so a failed write never damages the
// previous file and an unchanged save leaves it untouched. A file that does not
// parse is logged ("Could not load configuration file : ") and rewritten from
// the preset's defaults.
//
// Init: preset choice (from the hardware figures when "Autoconfig" entries
// exist), the options file, the video modes and the current mode, the
// "Supported" section, then the start-up nodes below "Game" ("Renderer",
// "Gui/System/Fonts/Language") that the renderer and GUI read at start.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Sdk/Common/NonCopyable.h"
#include "game/UserData/VideoMode.h"

namespace Sdk {
class CDataTree;
class CFileSystem;
class CScriptLua;
class CLog;
} // namespace Sdk

namespace KR {

// CRC-32 (reflected, polynomial 0xEDB88320) continued from start, without
// final inversion.
uint32_t UpdateCrc32(const uint8_t* begin, const uint8_t* end, uint32_t start);

// The machine's figures that choose the configuration preset.
struct SHardwareFigures {
    int32_t iProcessorCoreCount = 0;
    int32_t iProcessorSpeed = 0;
    int32_t iTotalRAM = 0;
    int32_t iGPUScore = 0;
    int32_t iGPUTotalVRamMB = 0;
};

class COptions : public Sdk::CNonCopyable {
public:
    static constexpr int kDefaultPresetIndex = 2;
    static constexpr int kPlatformDesktop = 2;
    static constexpr int kPlatformHandheld = 8;

    // What the options reach of the game. Every member may be empty.
    struct SServices {
        Sdk::CFileSystem* pUserFileSystem = nullptr;
        Sdk::CLog* pLog = nullptr;
        const SHardwareFigures* pHardware = nullptr;
        // The game's language list; null when the game has no languages system.
        const std::vector<std::string>* pLanguages = nullptr;
        int iPlatform = kPlatformDesktop;
        // The machine's video modes (default: SDL2).
        VideoModeSource videoModes;
        // The desktop size in pixels (default: the first SDL display, else 1024 x 768).
        std::function<std::pair<int32_t, int32_t>()> desktopSize;
        // The game's current language; empty when there is no localisation service.
        std::function<std::string()> currentLanguage;
        // Live consumers; each is skipped when empty.
        std::function<void(int group, float volume)> soundVolume;
        std::function<void(int anisotropy)> rendererAnisotropy;
        std::function<void(int mipMapLevel)> rendererMipMapLevel;
        std::function<void(float alpha)> guiLogMinAlpha;
    };

    COptions();
    virtual ~COptions();

    void SetServices(const SServices& services) { m_services = services; }
    const SServices& GetServices() const { return m_services; }

    // gameNode: the start-up configuration's "Game" node; the start-up nodes
    // are written below it. The log, when given, replaces the services' log.
    virtual bool Init(Sdk::CDataTree* gameNode, Sdk::CLog* log = nullptr);
    // Saves the file, then frees the tree and the video modes.
    virtual void Release();

    // Registers the 23 "OptionsSetDesired..." script commands (OptionsScript.cpp)
    // and makes them act on this option set; a null binding only does the
    // latter. Each reads its one argument as text (a string, or a number's
    // text form; anything else is "") and calls its setter with no restart
    // flag. Release stops them acting on this set.
    void RegisterScriptCommands(Sdk::CScriptLua* script);
    void UnregisterScriptCommands();

    // ---------------------------------------------------------------- generic access
    std::string GetValue(const std::string& key) const;
    void SetValue(const std::string& key, const std::string& value);
    void SetBoolValue(const std::string& key, bool value);
    void SetIntValue(const std::string& key, int32_t value);
    void SetFloatValue(const std::string& key, float value);
    int GetInt(const std::string& key) const;
    bool GetBool(const std::string& key) const { return GetInt(key) != 0; }
    float GetFloatValue(const std::string& key) const;
    // value when it is one of allowed, else "Invalid option !" and allowed[0].
    int32_t ValidateValue(int32_t value, std::initializer_list<int32_t> allowed) const;
    static std::string FormatFloat(float value);

    // ---------------------------------------------------------------- keys
    int32_t* GetResolution(int32_t size[2]) const;
    void SetResolution(const int32_t* size, bool* restart = nullptr);
    bool IsFullscreen() const { return GetBool("Video/Fullscreen"); }
    void SetFullscreen(bool on, bool* restart = nullptr);
    int32_t GetFrequency() const { return GetInt("Video/Frequency"); }
    void SetFrequency(int32_t hz, bool* restart = nullptr);
    int32_t GetAdapter() const { return GetInt("Video/Adapter"); }
    void SetAdapter(int32_t adapter, bool* restart = nullptr);
    int32_t GetShaders() const;
    void SetShaders(int32_t value, bool* restart = nullptr);
    int32_t GetMultisampling() const;
    void SetMultisampling(int32_t value, bool* restart = nullptr);
    int32_t GetAnisotropy() const;
    void SetAnisotropy(int32_t value, bool* restart = nullptr);
    int32_t GetTextureQuality() const;
    void SetTextureQuality(int32_t value, bool* restart = nullptr);
    int32_t GetMipMapLevel() const;
    int32_t GetShadowQuality() const;
    void SetShadowQuality(int32_t value, bool* restart = nullptr);
    int32_t GetFieldDetailsLevel() const;
    void SetFieldDetailsLevel(int32_t value, bool* restart = nullptr);
    bool IsFieldAnimated() const { return GetBool("Field/Animated"); }
    void SetFieldAnimated(bool on, bool* restart = nullptr);
    bool IsFurEnabled() const { return GetBool("Fur/Enable"); }
    void SetFurEnabled(bool on, bool* restart = nullptr);
    bool IsGrassEnabled() const { return GetBool("Grass/Enable"); }
    void SetGrassEnabled(bool on, bool* restart = nullptr);
    bool IsGlowEnabled() const { return GetBool("PostProcess/Glow/Enable"); }
    void SetGlowEnabled(bool on, bool* restart = nullptr);
    bool AreCinematicsEnabled() const { return GetBool("Cinematics/Enable"); }
    void SetCinematicsEnabled(bool on, bool* restart = nullptr);
    bool AreInstantReplaysEnabled() const { return GetBool("InstantReplays/Enable"); }
    void SetInstantReplaysEnabled(bool on, bool* restart = nullptr);
    bool IsBackground3D() const { return GetBool("Gui/Background3D"); }
    void SetBackground3D(bool on, bool* restart = nullptr);
    float GetIngameLogMinAlpha() const { return GetFloatValue("Gui/IngameLogMinAlpha"); }
    void SetIngameLogMinAlpha(float value, bool* restart = nullptr);
    bool IsSoundHardware() const { return GetBool("Sound/Hardware"); }
    void SetSoundHardware(bool on, bool* restart = nullptr);
    float GetMusicVolume() const { return GetFloatValue("Sound/Volumes/Music"); }
    void SetMusicVolume(float value, bool* restart = nullptr);
    float GetCommentsVolume() const { return GetFloatValue("Sound/Volumes/Comments"); }
    void SetCommentsVolume(float value, bool* restart = nullptr);
    float GetFXVolume() const { return GetFloatValue("Sound/Volumes/FX"); }
    void SetFXVolume(float value, bool* restart = nullptr);
    std::string GetDesiredLanguage() const { return GetValue("Language"); }
    void SetDesiredLanguage(const std::string& language, bool* restart = nullptr);
    // The game's current language (not the option); "English" without one.
    std::string GetLanguage() const;

    // ---------------------------------------------------------------- options file
    bool InitUserConfig(bool* created = nullptr);
    bool EnsureConfigFile(const std::string& path, bool* created = nullptr) const;
    bool LoadConfigFile(const std::string& path);
    bool Save() const;
    bool WriteConfigFile(const Sdk::CDataTree* tree, const std::string& path) const;
    static bool MergeDefaults(const Sdk::CDataTree* defaults, Sdk::CDataTree* target);
    std::string GetConfigFilePath() const;

    // ---------------------------------------------------------------- supported values
    bool FillSupportedOptions();
    void GetSupportedResolutions(std::vector<std::pair<int32_t, int32_t>>* out) const;
    void GetSupportedFrequencies(const int32_t resolution[2], std::vector<int32_t>* out) const;
    void GetSupportedAdapters(std::vector<int32_t>* out) const;
    static void GetSampleCountChoices(std::vector<int32_t>* out);
    static void GetQualityChoices(std::vector<int32_t>* out);
    static void GetDetailLevelChoices(std::vector<int32_t>* out);
    void GetAvailableLanguages(std::vector<std::string>* out) const;

    // ---------------------------------------------------------------- video modes
    bool FindAvailableVideoModes();
    void ListVideoModes(std::vector<std::unique_ptr<C3DVideoMode>>* list) const;
    bool SelectVideoModeFromOptions();
    C3DVideoMode* GetCurrentVideoMode() const { return m_pCurrentMode.get(); }
    int32_t* GetCurrentModeSize() const { return &m_pCurrentMode->iWidth; }
    const std::vector<std::unique_ptr<C3DVideoMode>>& GetVideoModes() const { return m_videoModes; }

    // ---------------------------------------------------------------- state
    const Sdk::CDataTree* GetPresetNode() const { return m_pPresetNode; }
    int GetPresetIndex() const { return m_iPresetIndex; }
    const Sdk::CDataTree* GetUserTree() const { return m_pUserTree.get(); }
    bool WasCreated() const { return m_bCreated; }
    // The preset index the hardware figures choose (Default when no entry applies).
    static int ChoosePreset(const Sdk::CDataTree* presetNode, const SHardwareFigures* hardware);

private:
    Sdk::CLog* GetLog() const { return m_services.pLog; }
    const Sdk::CDataTree* FindUserNode(const std::string& key) const;
    void WriteStartupNodes();
    void SetStartupInt(std::initializer_list<const char*> path, int32_t value);
    void SetStartupBool(std::initializer_list<const char*> path, bool value);
    static void Flag(bool* restart, bool value) {
        if (restart) *restart = value;
    }

    SServices m_services;
    std::unique_ptr<C3DVideoMode> m_pCurrentMode;
    Sdk::CDataTree* m_pGameNode = nullptr;
    const Sdk::CDataTree* m_pPresetNode = nullptr;
    std::unique_ptr<Sdk::CDataTree> m_pUserTree;
    std::vector<std::unique_ptr<C3DVideoMode>> m_videoModes;
    bool m_bCreated = false;
    int m_iPresetIndex = kDefaultPresetIndex;
};

} // namespace KR
