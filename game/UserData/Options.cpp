#include "game/UserData/Options.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Common/StrFormat.h"
#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileSystem.h"
#include "Sdk/File/FileUtil.h"
#include "Sdk/File/PathName.h"

namespace KR {

namespace {

constexpr const char* kConfigFileName = "Config.xml";

void Warn(Sdk::CLog* log, const std::string& text) {
    SDK_LOG(log).WriteLine(text);
    SDK_WARNING(text);
}

// The whole content's CRC, or false when the file cannot be read.
bool FileCrc(const std::string& path, uint32_t& crc) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto* begin = reinterpret_cast<const uint8_t*>(bytes.data());
    crc = UpdateCrc32(begin, begin + bytes.size(), 0xFFFFFFFFu);
    return true;
}

std::pair<int32_t, int32_t> SdlDesktopSize() {
    const bool started = SDL_WasInit(SDL_INIT_VIDEO) == 0;
    std::pair<int32_t, int32_t> size{1024, 768};
    if (started && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return size;
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) size = {mode.w, mode.h};
    if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return size;
}

std::string PairText(int32_t a, int32_t b) { return Sdk::StrFormat("(%d,%d)", a, b); }

} // namespace

uint32_t UpdateCrc32(const uint8_t* begin, const uint8_t* end, uint32_t crc) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    for (const uint8_t* p = begin; p < end; ++p) crc = table[(crc ^ *p) & 0xFFu] ^ (crc >> 8);
    return crc;
}

COptions::COptions() = default;
COptions::~COptions() = default;

// ------------------------------------------------------------------ start-up

int COptions::ChoosePreset(const Sdk::CDataTree* presetNode, const SHardwareFigures* hw) {
    if (presetNode == nullptr) return kDefaultPresetIndex;
    int index = presetNode->GetChildInt("Default", kDefaultPresetIndex);
    const Sdk::CDataTree* autoconfig = presetNode->FindChild("Autoconfig");
    if (autoconfig == nullptr || hw == nullptr || autoconfig->CountChildren("Config") == 0) return index;
    index = 0;
    for (size_t i = 0; i < autoconfig->GetChildCount(); ++i) {
        const Sdk::CDataTree* entry = autoconfig->GetChild(i);
        if (!entry->HasName("Config")) continue;
        const int preset = entry->GetChildInt("Preset", 0);
        if (preset <= index) continue;
        if (hw->iProcessorCoreCount >= entry->GetChildInt("MinCoreCount", 0) &&
            hw->iProcessorSpeed >= entry->GetChildInt("MinProcessorSpeed", 16) - 16 &&
            hw->iTotalRAM >= entry->GetChildInt("MinTotalRAM", 64) - 64 &&
            hw->iGPUScore >= entry->GetChildInt("MinGPUScore", 0) &&
            hw->iGPUTotalVRamMB >= entry->GetChildInt("MinGPUTotalRAM", 64) - 64) {
            index = preset;
        }
    }
    return index;
}

bool COptions::Init(Sdk::CDataTree* gameNode, Sdk::CLog* log) {
    if (log != nullptr) m_services.pLog = log;
    Sdk::CLogBlock block = SDK_LOG(GetLog()).OpenBlock(std::string("Initialize options system"));
    m_bCreated = false;
    m_pGameNode = gameNode;
    m_pPresetNode = gameNode ? gameNode->FindChild("Config") : nullptr;
    m_pUserTree.reset();
    m_iPresetIndex = kDefaultPresetIndex;
    if (m_pPresetNode != nullptr) {
        m_iPresetIndex = ChoosePreset(m_pPresetNode, m_services.pHardware);
        const int count = static_cast<int>(m_pPresetNode->CountChildren("Options"));
        if (m_iPresetIndex > count - 1) m_iPresetIndex = count - 1;
    }
    // Without presets the index stays usable.
    if (m_iPresetIndex < 0) m_iPresetIndex = 0;
    SDK_LOG(GetLog()).Printf("Selected configuration preset : %d", m_iPresetIndex);

    if (m_services.pUserFileSystem == nullptr) {
        Warn(GetLog(), "Invalid options localize system");
        return false;
    }
    if (m_services.pLanguages == nullptr) {
        Warn(GetLog(), "Invalid options languages system");
        return false;
    }
    bool created = false;
    if (!InitUserConfig(&created)) return false;

    m_pCurrentMode = std::make_unique<C3DVideoMode>();
    m_pCurrentMode->bFullscreen = IsFullscreen();
    if (!FindAvailableVideoModes()) return false;
    if (!SelectVideoModeFromOptions()) return false;
    if (!FillSupportedOptions()) return false;

    WriteStartupNodes();
    if (created) m_bCreated = true;
    if (IsFullscreen() && AreCinematicsEnabled() && !created) SetCinematicsEnabled(false);
    return true;
}

void COptions::WriteStartupNodes() {
    if (m_pGameNode == nullptr) return;
    SetStartupInt({"Renderer", "Gb", "Multisampling"}, GetMultisampling());
    SetStartupInt({"Renderer", "MipMap"}, GetMipMapLevel());
    SetStartupInt({"Renderer", "Shaders"}, GetShaders());
    SetStartupInt({"Renderer", "Shadows"}, GetShadowQuality());
    SetStartupBool({"Renderer", "Grass"}, IsGrassEnabled());
    SetStartupBool({"Renderer", "Glow"}, IsGlowEnabled());
    SetStartupInt({"Renderer", "Anisotropy"}, GetAnisotropy());
    SetStartupBool({"Renderer", "LightIndexing"}, false);
    m_pGameNode->GetOrCreateChild("Gui", "System", "Fonts", "Language")->SetValue(Sdk::CAny(GetDesiredLanguage()));
}

void COptions::SetStartupInt(std::initializer_list<const char*> path, int32_t value) {
    if (m_pGameNode == nullptr) return;
    Sdk::CDataTree* node = m_pGameNode;
    for (const char* name : path) node = node->GetOrCreateChild(name);
    node->SetValue(Sdk::CAny(value));
}

void COptions::SetStartupBool(std::initializer_list<const char*> path, bool value) {
    if (m_pGameNode == nullptr) return;
    Sdk::CDataTree* node = m_pGameNode;
    for (const char* name : path) node = node->GetOrCreateChild(name);
    node->SetValue(Sdk::CAny(value));
}

void COptions::Release() {
    UnregisterScriptCommands();
    m_videoModes.clear();
    Save();
    m_pUserTree.reset();
    m_pCurrentMode.reset();
    m_pPresetNode = nullptr;
    m_pGameNode = nullptr;
}

// ------------------------------------------------------------------ generic access

const Sdk::CDataTree* COptions::FindUserNode(const std::string& key) const {
    if (!m_pUserTree || key.empty()) return nullptr;
    const Sdk::CDataTree* options = m_pUserTree->FindChild("Options");
    return options ? options->FindChild(key) : nullptr;
}

std::string COptions::GetValue(const std::string& key) const {
    if (const Sdk::CDataTree* node = FindUserNode(key)) return node->GetValueString();
    if (m_pPresetNode == nullptr || key.empty()) return std::string();
    const Sdk::CDataTree* preset = m_pPresetNode->FindChild("Options", m_iPresetIndex);
    const Sdk::CDataTree* value = preset ? preset->FindChild(key) : nullptr;
    return value ? value->GetValueString() : std::string();
}

void COptions::SetValue(const std::string& key, const std::string& value) {
    if (Sdk::CDataTree* node = const_cast<Sdk::CDataTree*>(FindUserNode(key))) node->SetValue(Sdk::CAny(value));
}

void COptions::SetBoolValue(const std::string& key, bool value) { SetValue(key, value ? "1" : "0"); }
void COptions::SetIntValue(const std::string& key, int32_t value) { SetValue(key, std::to_string(value)); }
void COptions::SetFloatValue(const std::string& key, float value) { SetValue(key, FormatFloat(value)); }

std::string COptions::FormatFloat(float value) {
    return Sdk::CAny::FormatDouble(static_cast<double>(std::clamp(value, 0.0f, 1.0f)));
}

int COptions::GetInt(const std::string& key) const { return std::atoi(GetValue(key).c_str()); }

float COptions::GetFloatValue(const std::string& key) const {
    return std::clamp(static_cast<float>(std::atof(GetValue(key).c_str())), 0.0f, 1.0f);
}

int32_t COptions::ValidateValue(int32_t value, std::initializer_list<int32_t> allowed) const {
    if (std::find(allowed.begin(), allowed.end(), value) != allowed.end()) return value;
    Warn(GetLog(), "Invalid option !");
    return *allowed.begin();
}

// ------------------------------------------------------------------ keys

#define KR_CHECKED_SET_0_1_2 {0, 1, 2}
#define KR_CHECKED_SET_1_2_4 {1, 2, 4}

int32_t* COptions::GetResolution(int32_t size[2]) const {
    ParseIntPair(GetValue("Video/Resolution"), size);
    return size;
}

void COptions::SetResolution(const int32_t* size, bool* restart) {
    SetValue("Video/Resolution", PairText(size[0], size[1]));
    Flag(restart, true);
    if (m_pCurrentMode) {
        m_pCurrentMode->iWidth = size[0];
        m_pCurrentMode->iHeight = size[1];
    }
}

void COptions::SetFullscreen(bool on, bool* restart) {
    SetBoolValue("Video/Fullscreen", on);
    Flag(restart, true);
    if (m_pCurrentMode) m_pCurrentMode->bFullscreen = on;
    if (on && AreCinematicsEnabled()) SetCinematicsEnabled(false);
}

void COptions::SetFrequency(int32_t hz, bool* restart) {
    SetIntValue("Video/Frequency", hz);
    Flag(restart, true);
    if (m_pCurrentMode) m_pCurrentMode->iFrequency = hz;
}

void COptions::SetAdapter(int32_t adapter, bool* restart) {
    SetIntValue("Video/Adapter", adapter);
    Flag(restart, true);
    if (m_pCurrentMode) m_pCurrentMode->iAdapter = adapter;
}

int32_t COptions::GetShaders() const { return ValidateValue(GetInt("Video/Shaders"), KR_CHECKED_SET_0_1_2); }
void COptions::SetShaders(int32_t value, bool* restart) {
    SetIntValue("Video/Shaders", ValidateValue(value, KR_CHECKED_SET_0_1_2));
    Flag(restart, true);
    SetStartupInt({"Renderer", "Shaders"}, GetShaders());
}

int32_t COptions::GetMultisampling() const {
    return ValidateValue(GetInt("Renderer/Multisampling"), KR_CHECKED_SET_1_2_4);
}
void COptions::SetMultisampling(int32_t value, bool* restart) {
    SetIntValue("Renderer/Multisampling", ValidateValue(value, KR_CHECKED_SET_1_2_4));
    Flag(restart, true);
    SetStartupInt({"Renderer", "Gb", "Multisampling"}, GetMultisampling());
}

int32_t COptions::GetAnisotropy() const { return ValidateValue(GetInt("Renderer/Anisotropy"), KR_CHECKED_SET_1_2_4); }
void COptions::SetAnisotropy(int32_t value, bool* restart) {
    SetIntValue("Renderer/Anisotropy", ValidateValue(value, KR_CHECKED_SET_1_2_4));
    Flag(restart, false);
    const int32_t checked = GetAnisotropy();
    SetStartupInt({"Renderer", "Anisotropy"}, checked);
    if (m_services.rendererAnisotropy) m_services.rendererAnisotropy(checked);
}

int32_t COptions::GetTextureQuality() const {
    return ValidateValue(GetInt("Textures/Quality"), KR_CHECKED_SET_0_1_2);
}
int32_t COptions::GetMipMapLevel() const { return std::clamp(GetTextureQuality(), 0, 2) - 2; }
void COptions::SetTextureQuality(int32_t value, bool* restart) {
    SetIntValue("Textures/Quality", ValidateValue(value, KR_CHECKED_SET_0_1_2));
    Flag(restart, true);
    SetStartupInt({"Renderer", "MipMap"}, GetMipMapLevel());
    if (m_services.rendererMipMapLevel) m_services.rendererMipMapLevel(GetMipMapLevel());
}

int32_t COptions::GetShadowQuality() const { return ValidateValue(GetInt("Shadows/Quality"), KR_CHECKED_SET_0_1_2); }
void COptions::SetShadowQuality(int32_t value, bool* restart) {
    SetIntValue("Shadows/Quality", ValidateValue(value, KR_CHECKED_SET_0_1_2));
    Flag(restart, true);
    SetStartupInt({"Renderer", "Shadows"}, GetShadowQuality());
}

int32_t COptions::GetFieldDetailsLevel() const { return ValidateValue(GetInt("Field/DetailsLevel"), {0, 1}); }
void COptions::SetFieldDetailsLevel(int32_t value, bool* restart) {
    SetIntValue("Field/DetailsLevel", ValidateValue(value, {0, 1}));
    Flag(restart, false);
}

void COptions::SetFieldAnimated(bool on, bool* restart) {
    SetBoolValue("Field/Animated", on);
    Flag(restart, false);
}

void COptions::SetFurEnabled(bool on, bool* restart) {
    SetBoolValue("Fur/Enable", on);
    Flag(restart, true);
}

void COptions::SetGrassEnabled(bool on, bool* restart) {
    SetBoolValue("Grass/Enable", on);
    Flag(restart, true);
    SetStartupBool({"Renderer", "Grass"}, IsGrassEnabled());
}

void COptions::SetGlowEnabled(bool on, bool* restart) {
    SetBoolValue("PostProcess/Glow/Enable", on);
    Flag(restart, true);
    SetStartupBool({"Renderer", "Glow"}, IsGlowEnabled());
}

void COptions::SetCinematicsEnabled(bool on, bool* restart) {
    SetBoolValue("Cinematics/Enable", on);
    Flag(restart, false);
    if (on && IsFullscreen()) SetFullscreen(false, restart);
}

void COptions::SetInstantReplaysEnabled(bool on, bool* restart) {
    SetBoolValue("InstantReplays/Enable", on);
    Flag(restart, false);
}

void COptions::SetBackground3D(bool on, bool* restart) {
    const bool old = IsBackground3D();
    SetBoolValue("Gui/Background3D", on);
    Flag(restart, old && !on);
}

void COptions::SetIngameLogMinAlpha(float value, bool* restart) {
    SetFloatValue("Gui/IngameLogMinAlpha", value);
    Flag(restart, false);
    if (m_services.guiLogMinAlpha) m_services.guiLogMinAlpha(value);
}

void COptions::SetSoundHardware(bool on, bool* restart) {
    SetBoolValue("Sound/Hardware", on);
    Flag(restart, true);
}

void COptions::SetMusicVolume(float value, bool* restart) {
    SetFloatValue("Sound/Volumes/Music", value);
    Flag(restart, false);
    if (m_services.soundVolume) m_services.soundVolume(1, value);
}

void COptions::SetCommentsVolume(float value, bool* restart) {
    SetFloatValue("Sound/Volumes/Comments", value);
    Flag(restart, false);
    if (m_services.soundVolume) m_services.soundVolume(2, value);
}

void COptions::SetFXVolume(float value, bool* restart) {
    SetFloatValue("Sound/Volumes/FX", value);
    Flag(restart, false);
    if (m_services.soundVolume) m_services.soundVolume(0, value);
}

void COptions::SetDesiredLanguage(const std::string& language, bool* restart) {
    SetValue("Language", language);
    Flag(restart, true);
    if (m_pGameNode) {
        m_pGameNode->GetOrCreateChild("Gui", "System", "Fonts", "Language")->SetValue(Sdk::CAny(GetDesiredLanguage()));
    }
}

std::string COptions::GetLanguage() const {
    if (m_services.currentLanguage) {
        const std::string name = m_services.currentLanguage();
        if (!name.empty()) return name;
    }
    return "English";
}

#undef KR_CHECKED_SET_0_1_2
#undef KR_CHECKED_SET_1_2_4

// ------------------------------------------------------------------ options file

std::string COptions::GetConfigFilePath() const {
    if (m_services.pUserFileSystem == nullptr) return std::string();
    return Sdk::CPathName::Normalize(m_services.pUserFileSystem->ResolvePath(kConfigFileName));
}

bool COptions::InitUserConfig(bool* created) {
    Sdk::CLogBlock block = SDK_LOG(GetLog()).OpenBlock(std::string("Initialize user-config"));
    if (m_services.pUserFileSystem == nullptr || m_pPresetNode == nullptr) return false;
    if (m_pUserTree) {
        Save();
        m_pUserTree.reset();
    }
    const std::string path = GetConfigFilePath();
    bool wasCreated = false;
    EnsureConfigFile(path, &wasCreated);
    if (created) *created = wasCreated;
    if (!LoadConfigFile(path)) return false;

    const Sdk::CDataTree* defaults = m_pPresetNode->FindChild("Options", m_iPresetIndex);
    if (defaults == nullptr) defaults = m_pPresetNode->FindDescendant("Options", m_iPresetIndex);
    MergeDefaults(defaults, m_pUserTree->GetOrCreateChild("Options"));

    Sdk::CDataTree* options = m_pUserTree->FindChild("Options");
    if (options == nullptr) {
        Warn(GetLog(), "Invalid configuration file. Missing node : Options");
        return false;
    }
    if (options->FindChild("Video") == nullptr) {
        Warn(GetLog(), "Invalid configuration file. Missing node : Options/Video");
        return false;
    }
    if (wasCreated) {
        Sdk::CDataTree* video = m_pUserTree->FindDescendant("Video");
        C3DVideoMode mode;
        if (mode.Init(video) && !mode.bFullscreen) {
            const auto size = m_services.desktopSize ? m_services.desktopSize() : SdlDesktopSize();
            video->GetOrCreateChild("Resolution")->SetValue(Sdk::CAny(PairText(size.first, size.second)));
        }
    }
    return Save();
}

bool COptions::EnsureConfigFile(const std::string& path, bool* created) const {
    if (created) *created = false;
    if (Sdk::FileExists(path) && Sdk::LoadDataFile(nullptr, path)) return true;
    if (created) *created = true;
    const Sdk::CDataTree empty;
    return WriteConfigFile(&empty, path);
}

bool COptions::LoadConfigFile(const std::string& path) {
    std::unique_ptr<Sdk::CDataTree> tree = Sdk::FileExists(path) ? Sdk::LoadDataFile(nullptr, path) : nullptr;
    if (!tree) {
        Warn(GetLog(), "Could not load configuration file : " + path);
        return false;
    }
    m_pUserTree = std::move(tree);
    return true;
}

bool COptions::Save() const {
    if (!m_pUserTree) return true;
    return WriteConfigFile(m_pUserTree.get(), GetConfigFilePath());
}

bool COptions::WriteConfigFile(const Sdk::CDataTree* tree, const std::string& path) const {
    if (tree == nullptr || path.empty()) return false;
    const std::string temporary = Sdk::CPathName::Normalize(path + ".tmp");
    if (!Sdk::SaveDataFile(tree, kConfigFileName, nullptr, temporary)) {
        Sdk::RemoveFile(temporary);
        Warn(GetLog(), "Could not save configuration file : " + path);
        return false;
    }
    uint32_t oldCrc = 0;
    uint32_t newCrc = 0;
    const bool haveOld = FileCrc(path, oldCrc);
    const bool haveNew = FileCrc(temporary, newCrc);
    if (!haveOld || !haveNew || oldCrc != newCrc) {
        // rename() replaces the old file in one step; it is never removed first,
        // so a failure leaves the previous file whole.
        if (std::rename(temporary.c_str(), path.c_str()) != 0) {
            Sdk::RemoveFile(temporary);
            Warn(GetLog(), "Could not save configuration file : " + path);
            return false;
        }
    } else {
        Sdk::RemoveFile(temporary);
    }
    return true;
}

bool COptions::MergeDefaults(const Sdk::CDataTree* defaults, Sdk::CDataTree* target) {
    if (defaults == nullptr || target == nullptr) return false;
    for (size_t i = 0; i < defaults->GetChildCount(); ++i) {
        const Sdk::CDataTree* child = defaults->GetChild(i);
        Sdk::CDataTree* taken = target->FindChild(child->GetName());
        if (taken == nullptr) {
            taken = target->AddChild(std::make_unique<Sdk::CDataTree>(child->GetName()));
            taken->SetValue(Sdk::CAny(child->GetValueString()));
        }
        MergeDefaults(child, taken);
    }
    return true;
}

// ------------------------------------------------------------------ supported values

void COptions::GetSupportedResolutions(std::vector<std::pair<int32_t, int32_t>>* out) const {
    if (out == nullptr) return;
    out->clear();
    for (const auto& mode : m_videoModes) {
        const std::pair<int32_t, int32_t> size{mode->iWidth, mode->iHeight};
        if (std::find(out->begin(), out->end(), size) == out->end()) out->push_back(size);
    }
}

void COptions::GetSupportedFrequencies(const int32_t resolution[2], std::vector<int32_t>* out) const {
    if (out == nullptr) return;
    out->clear();
    for (const auto& mode : m_videoModes) {
        if (mode->iWidth != resolution[0] || mode->iHeight != resolution[1]) continue;
        if (std::find(out->begin(), out->end(), mode->iFrequency) == out->end()) out->push_back(mode->iFrequency);
    }
}

void COptions::GetSupportedAdapters(std::vector<int32_t>* out) const {
    if (out == nullptr) return;
    out->clear();
    for (const auto& mode : m_videoModes) {
        if (std::find(out->begin(), out->end(), mode->iAdapter) == out->end()) out->push_back(mode->iAdapter);
    }
}

void COptions::GetSampleCountChoices(std::vector<int32_t>* out) {
    if (out) *out = {1, 2, 4};
}
void COptions::GetQualityChoices(std::vector<int32_t>* out) {
    if (out) *out = {0, 1, 2};
}
void COptions::GetDetailLevelChoices(std::vector<int32_t>* out) {
    if (out) *out = {0, 1};
}

void COptions::GetAvailableLanguages(std::vector<std::string>* out) const {
    if (out == nullptr) return;
    out->clear();
    if (m_services.pLanguages) *out = *m_services.pLanguages;
}

bool COptions::FillSupportedOptions() {
    Sdk::CLogBlock block = SDK_LOG(GetLog()).OpenBlock(std::string("Fill user-config supported options"));
    if (!m_pUserTree) return false;
    Sdk::CDataTree* supported = m_pUserTree->GetOrCreateChild("Supported");
    supported->DeleteChildren();
    auto write = [&](const char* key, const std::vector<std::string>& values) {
        Sdk::CDataTree* node = supported->GetOrCreateChild(key);
        SDK_LOG(GetLog()).WriteLine(key);
        for (size_t i = 0; i < values.size(); ++i) {
            node->GetOrCreateChild("Value", static_cast<int>(i))->SetValue(Sdk::CAny(values[i]));
        }
    };
    auto ints = [](const std::vector<int32_t>& list) {
        std::vector<std::string> texts;
        for (int32_t v : list) texts.push_back(std::to_string(v));
        return texts;
    };
    const std::vector<std::string> bools{"1", "0"};
    const std::vector<std::string> range{"(" + FormatFloat(0.0f) + "," + FormatFloat(1.0f) + ")"};

    std::vector<std::string> languages;
    GetAvailableLanguages(&languages);
    write("Language", languages);
    std::vector<std::pair<int32_t, int32_t>> resolutions;
    GetSupportedResolutions(&resolutions);
    std::vector<std::string> texts;
    std::vector<std::string> frequencies;
    for (const auto& size : resolutions) {
        texts.push_back(PairText(size.first, size.second));
        std::vector<int32_t> list;
        const int32_t resolution[2] = {size.first, size.second};
        GetSupportedFrequencies(resolution, &list);
        std::string text = "(";
        for (size_t i = 0; i < list.size(); ++i) text += (i ? "," : "") + std::to_string(list[i]);
        frequencies.push_back(text + ")");
    }
    write("Video/Resolution", texts);
    write("Video/Frequency", frequencies);
    std::vector<int32_t> adapters;
    GetSupportedAdapters(&adapters);
    write("Video/Adapter", ints(adapters));
    write("Renderer/Multisampling", ints({1, 2, 4}));
    write("Renderer/Anisotropy", ints({1, 2, 4}));
    write("Textures/Quality", ints({0, 1, 2}));
    write("Video/Shaders", ints({0, 1, 2}));
    write("Shadows/Quality", ints({0, 1, 2}));
    write("Gui/IngameLogMinAlpha", range);
    write("Sound/Volumes/FX", range);
    write("Sound/Volumes/Music", range);
    write("Sound/Volumes/Comments", range);
    for (const char* key : {"Sound/Hardware", "PostProcess/Glow/Enable", "Cinematics/Enable", "InstantReplays/Enable",
                            "Field/Animated", "Gui/Background3D"}) {
        write(key, bools);
    }
    write("Field/DetailsLevel", ints({0, 1}));
    write("Fur/Enable", bools);
    write("Grass/Enable", bools);
    write("Renderer/NbBackBuffers", ints({1, 2, 3}));
    Save();
    return true;
}

// ------------------------------------------------------------------ video modes

bool COptions::FindAvailableVideoModes() {
    Sdk::CLogBlock block = SDK_LOG(GetLog()).OpenBlock(std::string("Find available video modes"));
    m_videoModes.clear();
    ListVideoModes(&m_videoModes);
    for (const auto& mode : m_videoModes) SDK_LOG(GetLog()).WriteLine(mode->ToString());
    return !m_videoModes.empty();
}

void COptions::ListVideoModes(std::vector<std::unique_ptr<C3DVideoMode>>* list) const {
    if (list == nullptr) return;
    if (m_services.iPlatform == kPlatformHandheld) {
        list->push_back(std::make_unique<C3DVideoMode>(true, 480, 272, 32, 60, 0));
        return;
    }
    const std::vector<SAdapterModes> adapters =
        m_services.videoModes ? m_services.videoModes() : EnumerateSystemVideoModes();
    if (adapters.empty()) return;
    const SVideoLimits limits = SVideoLimits::Read(m_pPresetNode ? m_pPresetNode->FindChild("Limits") : nullptr);
    int adapter = GetAdapter();
    if (adapter < 0 || adapter >= static_cast<int>(adapters.size())) adapter = 0;
    list->clear();
    for (const SDisplayMode& mode : FilterVideoModes(adapters[static_cast<size_t>(adapter)], limits)) {
        list->push_back(std::make_unique<C3DVideoMode>(true, mode.iWidth, mode.iHeight, mode.iDepth, mode.iFrequency,
                                                       adapter));
    }
}

bool COptions::SelectVideoModeFromOptions() {
    if (!m_pUserTree) return false;
    C3DVideoMode requested;
    if (!requested.Init(m_pUserTree->FindDescendant("Video"))) {
        Warn(GetLog(), "Could not initialize video mode from options");
    }
    const C3DVideoMode* closest = FindClosestVideoMode(m_videoModes, requested);
    const C3DVideoMode* used = &requested;
    if (m_services.iPlatform == kPlatformDesktop) {
        if (closest == nullptr) return true;
        used = closest;
    }
    SDK_LOG(GetLog()).WriteLine("Selected video mode : " + used->ToString());
    if (!m_pCurrentMode) m_pCurrentMode = std::make_unique<C3DVideoMode>();
    m_pCurrentMode->iAdapter = used->iAdapter;
    m_pCurrentMode->iWidth = used->iWidth;
    m_pCurrentMode->iHeight = used->iHeight;
    m_pCurrentMode->iDepth = used->iDepth;
    m_pCurrentMode->iFrequency = used->iFrequency;
    return true;
}

} // namespace KR
