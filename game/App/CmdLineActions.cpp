#include "game/App/CmdLineActions.h"

#include <tinyxml.h>

#include "Sdk/Common/Any.h"
#include "Sdk/Common/Log.h"
#include "Sdk/File/FileUtil.h"
#include "Sdk/File/PathName.h"
#include "Sdk/Script/ScriptLua.h"
#include "Sdk/Utility/String.h"
#include "game/App/CmdLine.h"
#include "game/App/GameVariables.h"
#include "game/UserData/Options.h"

namespace KR {

namespace {

const char* const kUserConfigFile = "KrunballEvergild.xml";
const char* const kUserOptionsFile = "Config.xml";

// ------------------------------------------------------------ user file edits
// The user file is a data-tree document: the root element's children are the
// tree's top nodes, names compare without case and a node's value is its text.

TiXmlElement* FindChildNoCase(TiXmlElement* parent, const std::string& name) {
    if (parent == nullptr) return nullptr;
    for (TiXmlElement* child = parent->FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
        if (Sdk::StrEqualNoCase(child->ValueStr(), name)) return child;
    }
    return nullptr;
}

// The node at a slash-separated path below the parent, or null.
TiXmlElement* FindPath(TiXmlElement* parent, const std::string& path) {
    size_t start = 0;
    while (parent != nullptr && start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        parent = FindChildNoCase(parent, path.substr(start, end - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parent;
}

// Replaces the node's text, keeping its child nodes.
void SetText(TiXmlElement* element, const std::string& text) {
    for (TiXmlNode* child = element->FirstChild(); child != nullptr;) {
        TiXmlNode* next = child->NextSibling();
        if (child->ToText() != nullptr) element->RemoveChild(child);
        child = next;
    }
    if (text.empty()) return;
    TiXmlText value(text);
    if (TiXmlNode* first = element->FirstChild())
        element->InsertBeforeChild(first, value);
    else
        element->InsertEndChild(value);
}

struct SUserFile {
    std::string path;
    TiXmlDocument document;
    TiXmlElement* options = nullptr;

    // False when the file is missing or is not a readable document.
    bool Load(const std::string& folder) {
        path = Sdk::CPathName::Join(folder, kUserConfigFile);
        if (!Sdk::FileExists(path) || !document.LoadFile(path.c_str())) return false;
        options = FindChildNoCase(document.RootElement(), "Options");
        return document.RootElement() != nullptr;
    }
    // Sets the option when its node exists.
    void SetOption(const std::string& key, const std::string& value) {
        if (TiXmlElement* node = FindPath(options, key)) SetText(node, value);
    }
    bool HasOption(const std::string& key) const { return FindPath(options, key) != nullptr; }
    void Save() {
        if (!document.SaveFile(path.c_str()))
            SDK_LOG_CURRENT().WriteLine("Could not write " + path);
    }
};

struct SLowConfigValue {
    const char* key;
    const char* value;
};

// The low-configuration preset, in this order.
const SLowConfigValue kLowConfig[] = {
    {"Video/Resolution", "(1024,768)"},  {"Video/Frequency", "60"},    {"Video/Shaders", "1"},
    {"Renderer/MultiSampling", "1"},     {"Renderer/Anisotropy", "1"}, {"Shadows/Quality", "1"},
    {"Textures/Quality", "1"},
};

// ------------------------------------------------------------ benchmark presets

struct SPresetRow {
    const char* key;
    int levels[3]; // Low, Medium, High
};

const SPresetRow kPresets[] = {
    {"Video/Shaders", {0, 1, 2}},      {"Renderer/Multisampling", {1, 2, 4}}, {"Renderer/Anisotropy", {1, 2, 4}},
    {"Field/DetailsLevel", {0, 1, 1}}, {"Field/Animated", {1, 1, 1}},         {"Fur/Enable", {0, 1, 1}},
    {"Grass/Enable", {0, 1, 1}},       {"Shadows/Quality", {0, 1, 2}},        {"Textures/Quality", {0, 1, 2}},
};

const char* const kQualityPresetNames[] = {"Low", "Medium", "High"};

SBenchmarkOptionAccess& BenchmarkAccess() {
    static SBenchmarkOptionAccess s_access;
    return s_access;
}

} // namespace

// ------------------------------------------------------------ one-shot actions

void ResetUserConfiguration(const std::string& userFolder) {
    if (userFolder.empty()) return;
    Sdk::RemovePath(Sdk::CPathName::Join(userFolder, kUserOptionsFile));
    Sdk::RemovePath(Sdk::CPathName::Join(userFolder, kUserConfigFile));
}

bool WriteLowConfiguration(const std::string& userFolder, const StartupOptionLookup& startupOption) {
    if (userFolder.empty()) return false;
    SUserFile file;
    if (!file.Load(userFolder)) return true;
    for (const SLowConfigValue& entry : kLowConfig) file.SetOption(entry.key, entry.value);
    if (startupOption) {
        for (const SLowConfigValue& entry : kLowConfig) {
            std::string value;
            if (file.HasOption(entry.key) && startupOption(entry.key, value)) file.SetOption(entry.key, value);
        }
    }
    file.Save();
    return true;
}

bool WriteLowMultisampling(const std::string& userFolder) {
    if (userFolder.empty()) return false;
    SUserFile file;
    if (!file.Load(userFolder)) return true;
    file.SetOption("Renderer/MultiSampling", "1");
    file.Save();
    return true;
}

// ------------------------------------------------------------ post-init script

bool RunPostInitScript(const CCmdLine* cmdLine, CGameVariables* host, Sdk::CLog* log) {
    if (host != nullptr) PostInit();
    if (cmdLine == nullptr) return true;

    if (cmdLine->IsScript()) {
        const std::string chunk = cmdLine->GetScriptChunk();
        SDK_LOG(log).WriteLine("Command line script function : " + chunk);
        if (!Sdk::CScriptLua::RunText(chunk)) {
            const Sdk::CScriptLua* script = Sdk::CScriptLua::GetCurrent();
            SDK_LOG(log).WriteLine(script != nullptr ? script->GetLastError() : "No script binding");
        }
    }

    if (cmdLine->IsReplay()) {
        const std::string& file = cmdLine->GetReplayFilename();
        SDK_LOG(log).WriteLine("Replay : " + file);
        if (host != nullptr) {
            host->Set("GuiReplay", Sdk::CAny(true));
            host->Set("Replay", Sdk::CAny(file));
        }
    }
    return true;
}

// ------------------------------------------------------------ benchmark presets

void SetBenchmarkOptionAccess(SBenchmarkOptionAccess access) { BenchmarkAccess() = std::move(access); }

SBenchmarkOptionAccess MakeBenchmarkOptionAccess(std::function<COptions*()> options) {
    SBenchmarkOptionAccess access;
    access.getLevel = [options](const std::string& key) {
        COptions* set = options ? options() : nullptr;
        if (set == nullptr) return -1;
        return key == "Video/Shaders" ? set->GetShaders() : set->GetInt(key);
    };
    access.setLevel = [options](const std::string& key, int level) {
        COptions* set = options ? options() : nullptr;
        if (set == nullptr) return;
        if (key == "Video/Shaders") set->SetShaders(level);
        else if (key == "Renderer/Multisampling") set->SetMultisampling(level);
        else if (key == "Renderer/Anisotropy") set->SetAnisotropy(level);
        else if (key == "Field/DetailsLevel") set->SetFieldDetailsLevel(level);
        else if (key == "Field/Animated") set->SetFieldAnimated(level != 0);
        else if (key == "Fur/Enable") set->SetFurEnabled(level != 0);
        else if (key == "Grass/Enable") set->SetGrassEnabled(level != 0);
        else if (key == "Shadows/Quality") set->SetShadowQuality(level);
        else if (key == "Textures/Quality") set->SetTextureQuality(level);
    };
    return access;
}

void ListBenchmarkPresets(BenchmarkOptionList& list) {
    for (const char* name : kQualityPresetNames) list.emplace_back("Preset", name);
}

void GetBenchmarkPreset(BenchmarkOptionList& list) {
    const SBenchmarkOptionAccess& access = BenchmarkAccess();
    const int shaders = access.getLevel ? access.getLevel("Video/Shaders") : -1;
    const char* level = shaders == 0 ? "Low" : shaders == 1 ? "Medium" : "High";
    list.emplace_back("Preset", level);
}

int ApplyBenchmarkPresets(const BenchmarkOptionList& list) {
    const SBenchmarkOptionAccess& access = BenchmarkAccess();
    for (const auto& [name, value] : list) {
        if (name != "Preset") continue;
        const int column = value == "Low" ? 0 : value == "Medium" ? 1 : 2;
        if (!access.setLevel) continue;
        for (const SPresetRow& row : kPresets) access.setLevel(row.key, row.levels[column]);
    }
    return static_cast<int>(list.size());
}

} // namespace KR
