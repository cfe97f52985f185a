// The user's own scripts, the cache cleaner and the hints of KR::CUserData.

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Sdk/Common/Any.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/PathName.h"
#include "game/UserData/UserData.h"

namespace KR {

namespace {

namespace fs = std::filesystem;

struct SScriptFunction {
    std::string strName;
    std::vector<std::string> lines;
};

struct SScriptDesc {
    std::string strName;
    std::vector<SScriptFunction> functions;
    std::vector<std::string> markers;
};

std::string LogLine(const std::string& text) { return "Log(\"" + text + "\")"; }

const std::vector<SScriptDesc>& GetUserScripts() {
    static const std::vector<SScriptDesc> s_scripts = {
        {"Init",
         {{"PreInit", {"BasePreInit()", "", LogLine("User pre-initialization script")}},
          {"PostInit", {LogLine("User post-initialization script"), "", "BasePostInit()"}}},
         {"function PreInit()", "function PostInit()", "BasePreInit", "BasePostInit"}},
        {"Shutdown",
         {{"Release", {LogLine("User shutdown script"), "", "BaseRelease()"}}},
         {"function Release()", "BaseRelease"}},
    };
    return s_scripts;
}

std::string ScriptText(const SScriptDesc& script) {
    std::string text = "\n";
    for (const SScriptFunction& function : script.functions) {
        text += "function " + function.strName + "()\n\n";
        for (const std::string& line : function.lines) text += "    " + line + "\n";
        text += "\nend\n\n";
    }
    return text;
}

// True when every marker occurs within one line of the file.
bool HasAllMarkers(const std::string& path, const std::vector<std::string>& markers) {
    std::ifstream in(path);
    if (!in) return false;
    std::vector<bool> found(markers.size(), false);
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() > 2048) line.resize(2048);
        for (size_t i = 0; i < markers.size(); ++i) found[i] = found[i] || line.find(markers[i]) != std::string::npos;
        if (std::find(found.begin(), found.end(), false) == found.end()) return true;
    }
    return false;
}

// The folders the cache cleaner removes, relative to the cache folder: the
// top folder of each cached data folder.
const char* const kCachedFolders[] = {"3d/Skin/Team", "3d/Skin/BigGuy", "3d/Skin/AllStar", "3d/Skin/Cheerleader",
                                      "DB"};

const char* const kHintsFile = "Hints.xml";

} // namespace

bool CUserData::CreateUserScripts() const {
    SDK_LOG(GetLog()).WriteLine("Create user scripts");
    for (const SScriptDesc& script : GetUserScripts()) {
        const std::string path = Sdk::CPathName::Join(m_strScripts, script.strName + ".lua");
        std::error_code error;
        if (fs::exists(path, error)) {
            if (HasAllMarkers(path, script.markers)) continue;
            // A script the game cannot use is replaced, unless it cannot be removed.
            if (!fs::remove(path, error) || error) continue;
        }
        std::ofstream out(path, std::ios::trunc);
        if (out) out << ScriptText(script);
    }
    return true;
}

std::string CUserData::GetCacheCleanerText() {
    std::string text = "#!/bin/sh\n"
                       "# Krunball cache cleaner\n"
                       "cd \"$(dirname \"$0\")\" || exit 1\n\n";
    for (const char* folder : kCachedFolders) text += "rm -rf \"" + Sdk::CPathName::GetTopComponent(folder) + "\"\n";
    return text + "\n";
}

bool CUserData::CreateUserBatchFiles() const {
    SDK_LOG(GetLog()).WriteLine("Create user batch files");
    const std::string path = Sdk::CPathName::Join(m_strCache, kCacheCleanerName);
    std::error_code error;
    if (fs::exists(path, error)) return true;
    {
        std::ofstream out(path, std::ios::trunc);
        if (!out) return true;
        out << GetCacheCleanerText();
    }
    chmod(path.c_str(), 0755);
    return true;
}

void CUserData::LoadHints() {
    SDK_LOG(GetLog()).WriteLine("Load hints");
    const std::string path = std::string("Cache/") + kHintsFile;
    m_pHints = Sdk::LoadDataFile(m_services.pUserFileSystem, path);
    if (m_pHints) return;
    m_pHints = std::make_unique<Sdk::CDataTree>();
    SaveHints();
}

bool CUserData::IsHintEnabled(const std::string& name) const {
    const Sdk::CDataTree* node = m_pHints ? m_pHints->FindChild(name) : nullptr;
    if (node == nullptr) return true;
    bool value = false;
    node->GetValue().GetBool(value);
    return value;
}

void CUserData::SetHint(const std::string& name, bool enabled) {
    if (!m_pHints) return;
    if (Sdk::CDataTree* node = m_pHints->GetOrCreateChild(name)) node->SetValue(Sdk::CAny(enabled));
}

bool CUserData::SaveHints() const {
    if (!m_pHints || m_services.pUserFileSystem == nullptr) return true;
    return Sdk::SaveDataFile(m_pHints.get(), kHintsFile, m_services.pUserFileSystem,
                             std::string("Cache/") + kHintsFile);
}

} // namespace KR
