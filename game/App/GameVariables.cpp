#include "game/App/GameVariables.h"

#include <cstdlib>

#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Common/ListParse.h"
#include "Sdk/Common/Log.h"
#include "Sdk/File/FileSystem.h"
#include "Sdk/File/PathName.h"
#include "Sdk/Script/ScriptLua.h"
#include "game/App/CmdLine.h"
#include "game/App/ScriptFunctions.h"

namespace KR {

namespace {

// The map lives from its first use to the end of the process, independent of
// any host, so variables can be read at any time.
CGameVariables::Map& Store() {
    static CGameVariables::Map s_map;
    return s_map;
}

// The raw top-level items of the list whose "(" is at open, and the position
// just after its ")" (the end of the text when the list is not closed).
std::vector<std::string> ReadItems(const std::string& text, size_t open, size_t& after) {
    size_t close = open + 1;
    int depth = 1;
    while (close < text.size()) {
        if (text[close] == '(') ++depth;
        else if (text[close] == ')' && --depth == 0) break;
        ++close;
    }
    std::vector<std::string> items;
    if (close > open + 1) {
        size_t start = open + 1;
        for (;;) {
            const size_t sep = Sdk::FindTopLevelSeparator(text.c_str(), start, close);
            if (sep == std::string::npos || sep >= close) {
                items.push_back(text.substr(start, close - start));
                break;
            }
            items.push_back(text.substr(start, sep - start));
            start = sep + 1;
        }
    }
    after = close < text.size() ? close + 1 : text.size();
    return items;
}

} // namespace

// ------------------------------------------------------------ parenthesised lists

std::string BuildParenthesisedList(const std::vector<std::string>& items) {
    std::string out = "(";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ",";
        out += items[i];
    }
    out += ")";
    return out;
}

std::string BuildParenthesisedList(const std::vector<int32_t>& items) {
    std::vector<std::string> texts;
    texts.reserve(items.size());
    for (const int32_t item : items) texts.push_back(std::to_string(item));
    return BuildParenthesisedList(texts);
}

bool BuildParenthesisedList(const std::vector<std::string>& items, std::string& out) {
    out = BuildParenthesisedList(items);
    return true;
}

bool ParseParenthesisedList(const std::string& text, size_t& pos, int32_t* out, size_t count, size_t* written) {
    return Sdk::ParseList(text.c_str(), pos, out, count, written);
}

bool ParseParenthesisedList(const std::string& text, std::vector<int32_t>& out) {
    std::vector<int32_t> values;
    if (!Sdk::FromString(text, values)) return false;
    out = std::move(values);
    return true;
}

bool ParseParenthesisedTextList(const std::string& text, size_t& pos, std::vector<std::string>& out) {
    const size_t open = pos < text.size() ? text.find('(', pos) : std::string::npos;
    if (open == std::string::npos) return false;
    size_t after = open;
    out = ReadItems(text, open, after);
    pos = after;
    return true;
}

// ---------------------------------------------------------------- script host

CGameVariables* CGameVariables::s_pInstance = nullptr;

CGameVariables::CGameVariables(Sdk::CFileSystem* userFileSystem, Sdk::CFileSystem* installFileSystem)
    : m_pScript(std::make_unique<Sdk::CScriptLua>()),
      m_pChangeSignal(std::make_unique<ChangeSignal>()),
      m_pInstallFileSystem(installFileSystem) {
    s_pInstance = this;
    SetUserFileSystem(userFileSystem);
    RegisterHostScriptFunctions(*m_pScript);
}

CGameVariables::~CGameVariables() {
    if (s_pInstance == this) s_pInstance = nullptr;
    m_pChangeSignal.reset();
    m_pScript.reset();
}

void CGameVariables::SetLog(Sdk::CLog* log) {
    m_pLog = log;
    m_pScript->SetLog(log);
}

void CGameVariables::SetUserFileSystem(Sdk::CFileSystem* fileSystem) {
    m_pUserFileSystem = fileSystem;
    m_pScript->SetFileSystem(fileSystem);
}

// ------------------------------------------------------------------ variables

void CGameVariables::Set(const std::string& name, const Sdk::CAny& value) {
    // Copies first: the value may be a stored one, and a slot may remove or
    // replace the variable while the signal runs.
    const std::string key = name;
    const Sdk::CAny copy = value;
    Store()[key] = copy;
    m_pChangeSignal->Emit(key, copy);
}

void CGameVariables::Remove(const std::string& name) { Store().erase(name); }

const Sdk::CAny& CGameVariables::Find(const std::string& name, const Sdk::CAny& defaultValue) {
    const Map& map = Store();
    const auto it = map.find(name);
    return it == map.end() ? defaultValue : it->second;
}

const Sdk::CAny& CGameVariables::GetValue(const std::string& name) {
    static const Sdk::CAny s_empty{std::string()};
    return Find(name, s_empty);
}

bool CGameVariables::Exists(const std::string& name) { return Store().count(name) != 0; }

bool CGameVariables::GetBool(const std::string& name, bool defaultValue) {
    return Find(name, Sdk::CAny(defaultValue)).GetBool();
}

int32_t CGameVariables::GetInt(const std::string& name, int32_t defaultValue) {
    return Find(name, Sdk::CAny(defaultValue)).GetInt32();
}

float CGameVariables::GetFloat(const std::string& name, float defaultValue) {
    Sdk::CAny fallback;
    fallback.SetFloat(defaultValue);
    return Find(name, fallback).GetFloat();
}

std::string CGameVariables::GetString(const std::string& name, const std::string& defaultValue) {
    return Find(name, Sdk::CAny(defaultValue)).GetAsString();
}

std::string& CGameVariables::GetString(const std::string& name, std::string& out, const std::string& defaultValue) {
    out = GetString(name, defaultValue);
    return out;
}

void CGameVariables::ClearAll() { Store().clear(); }

const CGameVariables::Map& CGameVariables::GetMap() { return Store(); }

// ------------------------------------------------------------------ scripts

void CGameVariables::RunGroup(const std::string& group) {
    if (m_pInstallFileSystem == nullptr || m_pUserFileSystem == nullptr) return;
    const std::string file = group + ".lua";
    const std::string folders[] = {m_pInstallFileSystem->ResolveFolder("Scripts"),
                                   m_pUserFileSystem->ResolveFolder("Scripts")};
    for (const std::string& folder : folders) RunScriptFileAsText(Sdk::CPathName::Join(folder, file));
}

void CGameVariables::PreInit() {
    RunGroup("Init");
    Sdk::CScriptLua::RunText("PreInit()");
}

void CGameVariables::Shutdown() {
    RunGroup("Shutdown");
    Sdk::CScriptLua::RunText("Release()");
}

bool CGameVariables::RunScriptFileAsText(const std::string& path) {
    SDK_LOG(m_pLog).WriteLine("Run script : " + path);
    // The path is complete; any file system reads it (archives included).
    Sdk::CFileSystem plain;
    Sdk::CFileSystem* fileSystem = m_pInstallFileSystem != nullptr ? m_pInstallFileSystem
                                   : m_pUserFileSystem != nullptr  ? m_pUserFileSystem
                                                                   : &plain;
    // The existence test keeps a missing file quiet.
    if (!fileSystem->FileExists(path)) return false;
    std::string data;
    if (!fileSystem->ReadFile(path, data) || data.size() > 0x7FFFFFFFu) return false;

    // Line by line, each line ended by "\n" (a carriage return before it goes).
    std::string text;
    text.reserve(data.size() + 1);
    size_t start = 0;
    while (start < data.size()) {
        size_t end = data.find('\n', start);
        const size_t next = end == std::string::npos ? data.size() : end + 1;
        if (end == std::string::npos) end = data.size();
        if (end > start && data[end - 1] == '\r') --end;
        text.append(data, start, end - start);
        text += "\n";
        start = next;
    }

    if (Sdk::CScriptLua::RunText(text)) return true;
    if (const Sdk::CScriptLua* script = Sdk::CScriptLua::GetCurrent())
        SDK_LOG(m_pLog).WriteLine(script->GetLastError());
    return false;
}

std::string CGameVariables::CompleteScriptName(const std::string& text) const {
    return m_pScript->FindFunctionNameByPrefix(text);
}

std::string CGameVariables::NextScriptName(const std::string& text) const {
    return m_pScript->NextFunctionName(text);
}

// ------------------------------------------------------------ start and end

bool CGameVariables::Start(bool specialEdition) {
    RegisterGameScriptFunctions(*m_pScript);
    if (m_hooks.prepareUserDataForScripts) m_hooks.prepareUserDataForScripts();
    if (m_pCmdLine != nullptr && m_pCmdLine->IsScreenSaver()) Set("ScreenSaver", Sdk::CAny(true));
    if (specialEdition) Set("VersionHoard", Sdk::CAny(true));
    PreInit();
    if (specialEdition && m_hooks.showSpecialEditionSplash) m_hooks.showSpecialEditionSplash();
    if (m_hooks.startBenchmarkAutomation && !m_hooks.startBenchmarkAutomation()) return false;

    // A memory test: the bytes are allocated once and kept to the end.
    const int32_t testBytes = GetInt("MemAllocTest", 0);
    if (testBytes > 0) {
        static std::vector<void*> s_kept;
        if (void* block = std::malloc(static_cast<size_t>(testBytes))) s_kept.push_back(block);
    }

    ApplyLogSwitches(m_pLog);
    return true;
}

void CGameVariables::Stop() {
    Shutdown();
    m_pScript->Stop();
    ClearAll();
}

void CGameVariables::ApplyLogSwitches(Sdk::CLog* log) {
    if (log == nullptr) return;
    if (GetBool("NoLog", false)) log->SetOutput(nullptr);
    if (Sdk::CAppLog* appLog = Sdk::DynamicCast<Sdk::CAppLog>(log)) {
        Sdk::CAppLogOutput* output = appLog->GetAppLogOutput();
        output->SetFormatFlag(Sdk::CAppLogOutput::FORMAT_FILE_LINE, GetBool("LogFileLine", false));
        output->SetFormatFlag(Sdk::CAppLogOutput::FORMAT_TIME, GetBool("LogTime", false));
    }
}

std::vector<std::string> CGameVariables::GetBenchmarkNames() {
    std::vector<std::string> names;
    size_t pos = 0;
    ParseParenthesisedTextList(GetString("Benchmarks", "()"), pos, names);
    return names;
}

bool PostInit() { return Sdk::CScriptLua::RunText("PostInit()"); }

} // namespace KR
