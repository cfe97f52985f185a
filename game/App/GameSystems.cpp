// The game systems: their registration, initialisation, per-frame update,
// fixed step and release, and the start-up reports.
#include "game/App/Game.h"
#include "game/App/GameLog.h"

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Main/HardwareProfile.h"
#include "Sdk/Main/SystemReport.h"
#include "Sdk/Script/ScriptLua.h"
#include "Sdk/Utility/String.h"
#include "Sdk/Utility/Time.h"
#include "game/App/Product.h"

namespace KR {

void CGame::RegisterSystems() {
    using G = CGame;
    const auto add = [this](const char* name, SGameSystem::InitFn init, const char* node, SGameSystem::ReleaseFn release,
                            SGameSystem::FrameFn update, SGameSystem::FrameFn step, bool drop) {
        SGameSystem system;
        system.strName = name;
        system.pfnInit = init;
        system.strNode = node;
        system.pfnRelease = release;
        system.pfnUpdate = update;
        system.pfnStep = step;
        system.bDropConfig = drop;
        m_systems.push_back(std::move(system));
    };
    const SGameSystem::FrameFn none = &G::UpdateNothing;
    const SGameSystem::ReleaseFn noRelease = &G::ReleaseNothing;

    add("Working directory", &G::InitWorkingDirectory, "", noRelease, none, none, false);
    add("Game content", &G::InitGameContent, "", &G::ReleaseGameContent, none, none, false);
    add("Data & Big files", &G::InitDataAndBigFiles, "", &G::ReleaseDataAndBigFiles, none, none, false);
    add("Product", &G::InitProduct, "Product", &G::ReleaseProduct, none, none, true);
    add("Languages", &G::InitLanguages, "Languages", &G::ReleaseLanguages, none, none, true);
    add("Command-line parse", &G::ParseCommandLine, "", noRelease, none, none, true);
    add("UserData", &G::InitUserData, "UserData", &G::ReleaseUserData, &G::UpdateUserData, none, false);
    add("Command-line exec", &G::ExecCommandLine, "", noRelease, none, none, true);
    add("Window properties", &G::InitWindow, "WindowProperties", &G::ReleaseWindow, none, none, true);
    add("Random generators", &G::InitRandomGenerators, "Random", &G::ReleaseRandomGenerators, none, none, true);
    add("Process properties", &G::InitProcess, "Process", noRelease, none, none, true);
    add("Scripting", &G::InitScripting, "Script", &G::ReleaseScripting, none, none, true);
    add("Database", &G::InitDatabase, "DB", &G::ReleaseDatabase, none, none, true);
    add("Localization", &G::InitLocalization, "Localize", &G::ReleaseLocalization, none, none, true);
    add("Inputs", &G::InitInputs, "Inputs", &G::ReleaseInputs, &G::UpdateInputs, &G::StepInputs, true);
    add("Sound", &G::InitSound, "Sound", &G::ReleaseSound, &G::UpdateSound, none, false);
    add("Renderer", &G::InitRenderer, "Renderer", &G::ReleaseRenderer, &G::UpdateRenderer, none, false);
    add("Gui", &G::InitGui, "Gui", &G::ReleaseGui, &G::UpdateGui, none, false);
    add("Manager", &G::InitManager, "Manager", &G::ReleaseManager, &G::UpdateManager, &G::StepManager, true);
    add("Net", &G::InitNet, "Net", &G::ReleaseNet, &G::UpdateNet, &G::StepNet, false);
    add("Game-Center", &G::InitGameCenter, "GameCenter", &G::ReleaseGameCenter, &G::UpdateGameCenter,
        &G::StepGameCenter, false);
    add("Actors", &G::InitActors, "Actors", &G::ReleaseActors, &G::UpdateActors, &G::StepActors, false);
    add("Post-init script", &G::RunPostInitScript, "PostInitScript", noRelease, none, none, true);
    add("Timing", &G::InitTiming, "Timing", &G::ReleaseTiming, none, none, true);
}

bool CGame::RegisterAndInitSystems() {
    m_uSystemsStartMs = Sdk::CSystemTime().GetTime(1000);
    OpenSplash(kSplashImage);

    bool ok = true;
    {
        Sdk::CLogBlock block(GetLog(), "Initialize game systems");
        GameEntry(GetLog(), 629).WriteLine("Register game systems");
        RegisterSystems();
        GameEntry(GetLog(), 661).WriteLine("Initialize game systems");
        for (const SGameSystem& system : m_systems) {
            if (!InitSystem(system)) {
                ok = false;
                break;
            }
        }
        // The splash stays up at least five seconds (only a splash that is
        // seen: without a window there is nothing to wait for).
        if (ok && IsSplashShown()) {
            while (Sdk::CSystemTime().GetTime(1000) - m_uSystemsStartMs < kMinimumSplashMs) Sdk::SleepMs(10);
        }
        CloseSplash();
    }
    return ok;
}

bool CGame::InitSystem(const SGameSystem& system) {
    Sdk::CDataTree* node = nullptr;
    Sdk::CDataTree* game = GetGameConfigNode();
    if (game != nullptr && !system.strNode.empty()) node = game->FindChild(system.strNode);

    Sdk::CLog* log = GetLog();
    GameEntry(log, 904).BeginBlock("Init " + system.strName);
    const bool ok = system.pfnInit != nullptr && (this->*system.pfnInit)(node);
    log = GetLog(); // the system may have changed the log's state, never the log itself
    if (!ok) {
        GameEntry(log, 911).EndBlock("Init " + system.strName + " FAILED !");
        return false;
    }
    if (system.bDropConfig && node != nullptr) {
        if (Sdk::CDataTree* tree = GetGameConfigNode()) tree->RemoveChild(system.strNode, 0);
    }
    GameEntry(log, 924).EndBlock("Init " + system.strName + " : Ok");
    return true;
}

bool CGame::UpdateSystems(uint32_t frameMs) {
    if (m_systems.empty()) return false;
    for (const SGameSystem& system : m_systems) {
        if (system.pfnUpdate == nullptr) continue;
        if (!(this->*system.pfnUpdate)(frameMs)) {
            GameEntry(GetLog(), 967).WriteLine("Update system failed : " + system.strName);
            return false;
        }
    }
    return true;
}

bool CGame::StepSystems(uint32_t stepMs) {
    if (m_systems.empty()) return false;
    for (const SGameSystem& system : m_systems) {
        if (system.pfnStep == nullptr) continue;
        if (!(this->*system.pfnStep)(stepMs)) {
            GameEntry(GetLog(), 994).WriteLine("Step system failed : " + system.strName);
            return false;
        }
    }
    return true;
}

void CGame::ReleaseSystem(const SGameSystem& system) {
    if (system.pfnRelease == nullptr) return;
    GameEntry(GetLog(), 943).WriteLine("Release system : " + system.strName);
    (this->*system.pfnRelease)();
}

void CGame::ReleaseSystems() {
    if (!IsRestartRequested()) {
        // The user's data is saved and closed; the process end does the rest.
        GameEntry(GetLog(), 745).WriteLine("Release system : User-Data");
        ReleaseUserData();
        GameEntry(GetLog(), 751).WriteLine("Exit");
        ExitGameProcess();
    }
    while (!m_systems.empty()) {
        ReleaseSystem(m_systems.back());
        m_systems.pop_back();
    }
}

// ------------------------------------------------------------ reports

void CGame::WriteHardwareInformation(const Sdk::CHardwareProfile* profile, const std::string& title) {
    Sdk::CLog* log = GetLog();
    if (profile == nullptr || log == nullptr) return;
    Sdk::CLogBlock block(log, title);
    const Sdk::CHardwareProfile& p = *profile;
    SDK_LOG(log).WriteLine("ProcessorDesc                 : " + p.GetProcessorDesc());
    SDK_LOG(log).Printf("ProcessorCoreCount            : %u", p.GetProcessorCoreCount());
    SDK_LOG(log).Printf("ProcessorSpeed                : %u", p.GetProcessorSpeed());
    SDK_LOG(log).Printf("NbMaxCorePerPhysicalProcessor : %d", p.GetNbMaxCorePerPhysicalProcessor());
    SDK_LOG(log).Printf("HyperThreading                : %d", p.GetHyperThreading() ? 1 : 0);
    SDK_LOG(log).Printf("TotalRAM                      : %u", p.GetTotalRAM());
    SDK_LOG(log).WriteLine("DirectXVersion                : " + p.GetDirectXVersion());
    SDK_LOG(log).WriteLine("GPUDriverName                 : " + p.GetGPUDriverName());
    SDK_LOG(log).WriteLine("GPUName                       : " + p.GetGPUName());
    SDK_LOG(log).WriteLine("GPUManufacturer               : " + p.GetGPUManufacturer());
    SDK_LOG(log).WriteLine("GPUDriverDate                 : " + p.GetGPUDriverDate());
    SDK_LOG(log).Printf("GPUTotalVRamMB                : %u", p.GetGPUTotalVRamMB());
    SDK_LOG(log).Printf("GPUSupportedPS                : %d", p.GetGPUSupportedPS());
    SDK_LOG(log).Printf("GPUSupportedVS                : %d", p.GetGPUSupportedVS());
    SDK_LOG(log).Printf("GPUNbMaxUnits                 : %d", p.GetGPUNbMaxUnits());
    SDK_LOG(log).Printf("GPUScore                      : %d", p.GetGPUScore());
    SDK_LOG(log).Printf("SystemMajorVersion            : %d", p.GetSystemMajorVersion());
    SDK_LOG(log).Printf("SystemMinorVersion            : %d", p.GetSystemMinorVersion());
}

std::vector<int> CGame::GetComputerInformationSections() {
    const std::string text = CGameVariables::GetValue("ComputerInfoReport").GetAsString();
    if (text.empty()) return {0};
    std::vector<std::string> items;
    size_t pos = 0;
    ParseParenthesisedTextList(text, pos, items);
    std::vector<int> sections;
    for (std::string item : items) {
        Sdk::StrTrimLeft(item, " \t");
        Sdk::StrTrimRight(item, " \t");
        const int section = Sdk::CSystemReport::FindSection(item);
        if (section >= 0) sections.push_back(section);
    }
    return sections;
}

bool CGame::WriteComputerInformationReport(Sdk::CLog* log) {
    return Sdk::CSystemReport::Write(log, GetComputerInformationSections(), m_pHardwareProfile.get());
}

bool CGame::RunBenchmark(const std::string& name) {
    if (!m_pGameVariables) return false;
    Sdk::CScriptLua::RunText("Benchmark(\"" + name + "\")");
    return true;
}

void CGame::BenchmarkLog(const std::string& text) {
    GameEntry(GetLog(), 360).WriteLine(text);
}

} // namespace KR
