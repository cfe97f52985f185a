// The "Scripting" game system and the game's reactions to game variables.
#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Main/OpenAutomate.h"
#include "Sdk/Script/ScriptLua.h"
#include "Sdk/Utility/String.h"
#include "game/UserData/UserData.h"
#include "game/App/CmdLine.h"
#include "game/App/CmdLineActions.h"
#include "game/App/Game.h"
#include "game/App/GameLog.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/App/Product.h"
#include "platform/Shell.h"

namespace KR {

void CGame::SetScriptHooks(CGameVariables& host) {
    CGameVariables::SHooks& hooks = host.GetHooks();
    hooks.openUrl = [this](const std::string& url) {
        std::string error;
        if (!Platform::OpenUrl(url, error)) SDK_LOG(GetLog()).WriteLine("OpenURL : " + error);
    };
    hooks.setLatestVersion = [](const Sdk::CVersion& version) { GetLatestVersion() = version; };
    hooks.setConfigData = [this](const std::string& path, const std::string& text) {
        Sdk::CDataTree* game = GetGameConfigNode();
        if (game == nullptr) return;
        if (Sdk::CDataTree* node = game->FindOrCreateChildPath(path)) node->SetValue(Sdk::CAny(text));
    };
    hooks.gameExists = []() { return CGame::GetInstance() != nullptr; };
    hooks.isGameDebug = [this]() { return m_bDebug; };
    hooks.isPspForWin32 = [this]() { return IsPlatform(PLATFORM_PSP); };
    hooks.randomize = [this]() {
        if (m_pAsyncRandom) m_pAsyncRandom->Seed(Sdk::CRandomGenerator::CLOCK_SEED, 0);
    };
    hooks.prepareUserDataForScripts = [this]() { PrepareUserDataForScripts(); };
    hooks.showSpecialEditionSplash = [this]() { ShowSpecialEditionSplash(); };
    hooks.startBenchmarkAutomation = [this]() { return StartBenchmarkAutomation(); };
}

bool CGame::StartBenchmarkAutomation() {
    // The quality presets reach the user options of the moment.
    SetBenchmarkOptionAccess(MakeBenchmarkOptionAccess(
        [this]() { return m_pUserData ? m_pUserData->GetOptions() : nullptr; }));

    Sdk::SOpenAutomateCallbacks callbacks;
    callbacks.listOptions = &ListBenchmarkPresets;
    callbacks.getCurrentOptions = &GetBenchmarkPreset;
    callbacks.setOptions = &ApplyBenchmarkPresets;
    callbacks.listBenchmarks = [](std::vector<std::string>& names) {
        for (std::string& name : CGameVariables::GetBenchmarkNames()) names.push_back(std::move(name));
    };
    callbacks.runBenchmark = [this](const std::string& name) { return RunBenchmark(name); };
    callbacks.log = [this](const std::string& text) { BenchmarkLog(text); };

    bool ran = false;
    bool tookOver = false;
    const bool enabled = m_pCmdLine && m_pCmdLine->IsOpenAutomate();
    Sdk::OpenAutomateStart(enabled, enabled ? m_pCmdLine->GetOpenAutomateParam() : std::string(), GetRestartCount(),
                           ran, tookOver, callbacks);
    if (ran) m_bBenchmark = true;
    return !tookOver;
}

bool CGame::InitScripting(Sdk::CDataTree* /*node*/) {
    m_pGameVariables = std::make_unique<CGameVariables>(m_pUserFileSystem.get(), GetFileSystem());
    m_pGameVariables->SetLog(GetLog());
    m_pGameVariables->SetCmdLine(m_pCmdLine.get());
    SetScriptHooks(*m_pGameVariables);

    m_pVariableSlot = std::make_unique<CGameVariables::ChangeSlot>();
    m_pVariableSlot->Bind<&CGame::OnGameVariableChanged>(this);
    m_pGameVariables->GetChangeSignal().Connect(m_pVariableSlot.get());

    // The option commands ("OptionsSetDesired...") of the user data.
    if (m_pUserData) m_pUserData->RegisterScriptCommands(m_pGameVariables->GetScript());
    return m_pGameVariables->Start(KR::IsHoardEdition());
}

void CGame::ReleaseScripting() {
    SetBenchmarkOptionAccess({});
    if (!m_pGameVariables) {
        m_pVariableSlot.reset();
        return;
    }
    m_pVariableSlot.reset(); // disconnects the game from the change signal
    m_pGameVariables->Stop();
    m_pGameVariables.reset();
}

void CGame::OnGameVariableChanged(const std::string& name, const Sdk::CAny& value) {
    if (Sdk::StrEqualNoCase(name, "Debug")) {
        m_bDebug = value.GetBool();
        if (m_bDebug) {
            CreateDebugActor();
            EnableNamedContext("Debug");
        } else {
            DisableNamedContext("Debug");
        }
    } else if (Sdk::StrEqualNoCase(name, "Version")) {
        // The version of the running game: the latest version and the rules
        // in force both follow it.
        Sdk::CVersion version;
        version.Parse(value.GetAsString());
        GetLatestVersion() = version;
        GetRulesVersion() = version;
    } else if (Sdk::StrEqualNoCase(name, "Threading")) {
        m_bMultiCore = value.GetBool();
    } else if (Sdk::StrEqualNoCase(name, "DebugRandom")) {
        SetDebugRandom(value.GetInt32() != 0);
    } else if (Sdk::StrEqualNoCase(name, "WizardRace")) {
        ReloadWizards();
    }
    ForwardGameVariable(name, value);
}

} // namespace KR
