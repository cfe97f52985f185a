// The first game systems: working directory, game content, start-up
// configuration and archives, product, languages, the command line and the
// post-init script.
#include <cstdio>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileSystem.h"
#include "Sdk/File/PathName.h"
#include "Sdk/Main/HardwareProfile.h"
#include "Sdk/Memory/MemorySystem.h"
#include "Sdk/Utility/String.h"
#include "game/App/CmdLine.h"
#include "game/App/CmdLineActions.h"
#include "game/App/Game.h"
#include "game/Manager/ManagerContent.h"
#include "game/App/Product.h"
#include "platform/Folders.h"

namespace KR {

// ------------------------------------------------------------ Working directory

bool CGame::InitWorkingDirectory(Sdk::CDataTree* /*node*/) {
    const Sdk::CFileSystem* data = GetFileSystem();
    if (data != nullptr && data->FileExists(data->MakePath(kStartupConfigurationFile))) return true;
    const std::string folder = data != nullptr ? data->GetRootPath() : std::string(".");
    Sdk::Report(__FILE__, __LINE__, Sdk::OUTPUT_ERROR, "Invalid working directory : " + folder + "/.");
    return false;
}

// ------------------------------------------------------------ Game content

bool CGame::InitGameContent(Sdk::CDataTree* /*node*/) {
    Sdk::CLogBlock block(GetLog(), "Init content");
    m_pContentManager = std::make_unique<CManagerContent>();
    const Sdk::CFileSystem* data = GetFileSystem();
    return m_pContentManager->Reinit(data != nullptr ? data->GetRootPath() : std::string(), GetLog());
}

void CGame::ReleaseGameContent() {
    if (!m_pContentManager) return;
    m_pContentManager->Release();
    m_pContentManager.reset();
}

// ------------------------------------------------------------ Data & Big files

bool CGame::InitDataAndBigFiles(Sdk::CDataTree* /*node*/) {
    Sdk::CFileSystem* data = GetFileSystem();
    if (data == nullptr) return false;
    const std::string path = data->MakePath(kStartupConfigurationFile);
    auto load = [&]() {
        m_pConfigTree = Sdk::CDataParser::Load(data, kStartupConfigurationFile, 0, GetLog());
        if (m_pConfigTree) return true;
        Sdk::Report(__FILE__, __LINE__, Sdk::OUTPUT_ERROR, "Could not load configuration file : " + path + " !");
        return false;
    };
    if (!load()) return false;

    if (Sdk::CDataTree* game = GetGameConfigNode()) {
        if (const Sdk::CDataTree* archives = game->FindChild("BigFiles")) {
            const int count = static_cast<int>(archives->CountChildren("Filename"));
            for (int i = 0; i < count; ++i) {
                const Sdk::CDataTree* entry = archives->FindChild("Filename", i);
                if (entry == nullptr) continue;
                // Another ending, a missing file or an archive mounted already is skipped.
                data->MountArchive(data->MakePath(entry->GetValueString()), std::string());
            }
            if (count > 0) {
                // A configuration inside a mounted archive takes effect now.
                m_pConfigTree.reset();
                if (!load()) return false;
            }
        }
    }

    Sdk::CDataTree* game = GetGameConfigNode();
    if (game == nullptr) return false;
    m_iPlatform = PLATFORM_WIN32;
    m_strPlatformName = game->GetChildString("Platform", "Win32");
    if (Sdk::StrEqualNoCase(m_strPlatformName, "Psp")) {
        m_iPlatform = PLATFORM_PSP;
    } else if (Sdk::StrEqualNoCase(m_strPlatformName, "XBox")) {
        m_iPlatform = PLATFORM_XBOX;
    } else {
        m_iPlatform = PLATFORM_WIN32;
        m_strPlatformName = "Win32";
    }
    return true;
}

void CGame::ReleaseDataAndBigFiles() {
    m_pConfigTree.reset();
}

// ------------------------------------------------------------ Product

bool CGame::InitProduct(Sdk::CDataTree* node) {
    m_pProduct = std::make_unique<CProduct>();
    m_pProduct->Init(node, GetFileSystem());

    if (KR::IsHoardEdition()) ShowSpecialEditionSplash();

    // The product language becomes the default of the language option of
    // every preset of the user options.
    if (Sdk::CDataTree* game = GetGameConfigNode()) {
        if (Sdk::CDataTree* config = game->FindChild("Config")) {
            std::vector<Sdk::CDataTree*> presets;
            config->FindChildren("Options", presets);
            for (Sdk::CDataTree* preset : presets) {
                if (Sdk::CDataTree* language = preset->FindChild("Language"))
                    language->SetValue(Sdk::CAny(m_pProduct->GetLanguage(true)));
            }
        }
    }
    return true;
}

void CGame::ReleaseProduct() {
    if (!m_pProduct) return;
    m_pProduct->Reset();
    m_pProduct.reset();
}

// ------------------------------------------------------------ Command-line parse

bool CGame::ParseCommandLine(Sdk::CDataTree* /*node*/) {
    m_pCmdLine = std::make_unique<CCmdLine>(Sdk::CMemorySystem::GetInstance().GetHeapOptionValues());
    const std::string& text = GetCommandLineText();
    m_pCmdLine->ParseStartupText(text, GetLog());

    // Asked for the usage or the version: print it and end here.
    if (m_pCmdLine->IsUsageRequested() || m_pCmdLine->IsVersionRequested()) {
        if (m_pCmdLine->IsUsageRequested()) {
            std::string program = Sdk::CPathName::GetFileName(Platform::GetModuleFileName());
            if (program.empty()) program = "krunball";
            std::printf("%s\n", m_pCmdLine->GetUsageText(program).c_str());
        }
        if (m_pCmdLine->IsVersionRequested()) std::printf("%s %s\n", kProductTitle, kBuildVersion.ToString().c_str());
        m_iExitCode = 0;
        EndStartUpQuietly();
        ExitGameProcess();
    }

    // Started as a screen saver without arguments or for its settings page.
    if (CCmdLine::EndsStartUpAsScreenSaver(Platform::GetModuleFileName(), text)) {
        EndStartUpQuietly();
        return false;
    }
    if (m_pCmdLine->EndsStartUp()) {
        EndStartUpQuietly();
        return false;
    }

    if (m_pCmdLine->NeedsExtendedHardwareProfile()) {
        m_pHardwareProfile = std::make_unique<Sdk::CHardwareProfile>();
        m_pHardwareProfile->Load("Data/Graphics.csv", nullptr, 1);
        m_bMultiCore = m_pHardwareProfile->GetHyperThreading() ||
                       m_pHardwareProfile->GetNbMaxCorePerPhysicalProcessor() > 1;
        WriteHardwareInformation(m_pHardwareProfile.get(), "Extended Hardware information");
    }
    return true;
}

// ------------------------------------------------------------ Command-line exec

bool CGame::ExecCommandLine(Sdk::CDataTree* /*node*/) {
    if (!m_pCmdLine) return true;
    const std::string userFolder = m_pUserFileSystem ? m_pUserFileSystem->MakePath(".") : std::string();

    switch (m_pCmdLine->GetExecAction()) {
    case CCmdLine::EExecAction::EndStartUp:
        EndStartUpQuietly();
        return false;
    case CCmdLine::EExecAction::FirewallTrigger:
        RunFirewallTrigger();
        ResetUserConfiguration(userFolder);
        QuitStartUp();
    case CCmdLine::EExecAction::ResetConfig:
        ResetUserConfiguration(userFolder);
        QuitStartUp();
    case CCmdLine::EExecAction::LowConfig: {
        const auto lookup = [this](const std::string& key, std::string& value) {
            Sdk::CDataTree* game = GetGameConfigNode();
            const Sdk::CDataTree* options = game != nullptr ? game->FindChild("Config/Options") : nullptr;
            const Sdk::CDataTree* entry = options != nullptr ? options->FindChild(key) : nullptr;
            if (entry == nullptr) return false;
            value = entry->GetValueString();
            return true;
        };
        if (!WriteLowConfiguration(userFolder, lookup)) {
            EndStartUpQuietly();
            return false;
        }
        QuitStartUp();
    }
    case CCmdLine::EExecAction::LowMultisampling:
        if (!WriteLowMultisampling(userFolder)) {
            EndStartUpQuietly();
            return false;
        }
        QuitStartUp();
    case CCmdLine::EExecAction::Start:
        break;
    }

    // The normal start: the window exists from here (the renderer sizes it).
    if (!CreateAppWindow(4, 3)) return false;
    if (m_pCmdLine->IsDxDiag()) WriteComputerInformationReport(GetLog());
    if (m_pCmdLine->IsWindow()) SetWindowedOption();
    m_pCmdLine->WriteNetworkSummary(GetLog());
    if (m_pCmdLine->IsConnectLobby()) OnLobbyInvitation(m_pCmdLine->GetLobbyId());
    return true;
}

void CGame::QuitStartUp() {
    EndStartUpQuietly();
    m_iExitCode = 0;
    ExitGameProcess();
}

void CGame::OnLobbyInvitation(uint64_t /*lobbyId*/) {
    // Lobby invitations accepted outside the game are not acted upon.
}

// ------------------------------------------------------------ Post-init script

bool CGame::RunPostInitScript(Sdk::CDataTree* /*node*/) {
    return ::KR::RunPostInitScript(m_pCmdLine.get(), m_pGameVariables.get(), GetLog());
}

} // namespace KR
