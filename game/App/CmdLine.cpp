#include "game/App/CmdLine.h"

#include "Sdk/Common/Log.h"
#include "Sdk/File/PathName.h"
#include "Sdk/Utility/String.h"

namespace KR {

SDK_IMPLEMENT_CLASS(CCmdLine, "CCmdLine", &Sdk::CCmdLineStd::GetClassDesc())

bool GetProcessPriorityLevel(const std::string& text, int& level) {
    static const char* const kNames[] = {"REALTIME", "HIGH", "NORMAL", "IDLE"};
    for (int i = 0; i < 4; ++i) {
        if (Sdk::StrEqualNoCase(text, kNames[i])) {
            level = i;
            return true;
        }
    }
    level = -1;
    return false;
}

CCmdLine::CCmdLine(const std::vector<std::string>& heapNames) : Sdk::CCmdLineStd(heapNames) {
    RegisterArgument(&m_sqlDb, "sqldb", "Force DB loading from SQL file");
    RegisterArgument(&m_dumpMainDb, "dump_main_db", "Dump main database and quit");
    RegisterArgument(&m_dumpUserDb, "dump_user_db", "Dump user database and quit");
    RegisterArgument(&m_debug, "debug", "Turn on debugging facilities");
    RegisterArgument(&m_firewallTrigger, "firewall_trigger", "trigger firewall");
    RegisterArgument(&m_resetConfig, "reset_config", "reset config");
    RegisterArgument(&m_lowConfig, "low_config", "low config");
    RegisterArgument(&m_lowMultisampling, "low_multisampling", "low multisampling");
    RegisterArgument(&m_dxdiagHardwareInfo, "dxdiag_hardwareinfo", "dxdiag hardware-info");
    RegisterArgument(&m_screenSaver, "s", "Launch screen-saver");
    RegisterArgument(&m_screenSaverConfig, "c", "Launch screen-saver config");
    RegisterArgument(&m_screenSaverPreview, "p", "Launch screen-saver preview");
    RegisterArgument(&m_gamma, "gamma", "Select gamma");
    RegisterArgument(&m_nvPerf, "nvperf", "Run with NVPerfHUD");
    RegisterArgument(&m_dxdiag, "dxdiag", "Log DX-Diag");
    RegisterArgument(&m_window, "window", "Windowed application");
    RegisterArgument(&m_skipVideos, "skip_videos", "Skip videos");
    RegisterArgument(&m_processPriority, "process_priority", "Select process priority");
    RegisterArgument(&m_script, "script", "script function");
    RegisterArgument(&m_scriptFunc, "script_func", "script function");
    RegisterArgument(&m_replay, "replay", "replay file");
    RegisterArgument(&m_replayFilename, "replay_filename", "replay file");
    RegisterArgument(&m_host, "host", "Hosting flag");
    RegisterArgument(&m_joinSwitch, "join", "Join game");
    RegisterArgument(&m_join, "join", "host IP");
    RegisterArgument(&m_nameSwitch, "name", "Game name");
    RegisterArgument(&m_name, "name", "name");
    RegisterArgument(&m_loginSwitch, "login", "Game center login");
    RegisterArgument(&m_login, "login", "login");
    RegisterArgument(&m_maxPlayersSwitch, "max_players", "Max number of players");
    RegisterArgument(&m_maxPlayers, "max_players", "number");
    RegisterArgument(&m_minPlayersSwitch, "min_players", "Min number of players");
    RegisterArgument(&m_minPlayers, "min_players", "number");
    RegisterArgument(&m_numPlayersSwitch, "num_players", "Number of players");
    RegisterArgument(&m_numPlayers, "num_players", "number");
    RegisterArgument(&m_portSwitch, "port", "Specify port");
    RegisterArgument(&m_port, "port", "port");
    RegisterArgument(&m_keySwitch, "key", "Specify key");
    RegisterArgument(&m_key, "key", "key");
    RegisterArgument(&m_raceTypeSwitch, "race_type", "race type");
    RegisterArgument(&m_raceType, "race_type", "type");
    RegisterArgument(&m_raceIdSwitch, "race_id", "race id");
    RegisterArgument(&m_raceId, "race_id", "id");
    RegisterArgument(&m_ladder, "ladder", "Is it a ladder ?");
    RegisterArgument(&m_openAutomateSwitch, "openautomate", "NVidia OpenAutomate");
    RegisterArgument(&m_openAutomate, "openautomate", "NVidia OpenAutomate param");
    RegisterArgument(&m_dlcDetect, "dlc_detect", "Detect DLC");
    RegisterArgument(&m_connectLobby, "connect_lobby", "Steam invite accepted");
    // The blank in the name keeps it from ever matching a switch: the
    // identifier only arrives as the parameter after "connect_lobby".
    RegisterArgument(&m_lobbyId, "steam_connect_lobby_id id", "Steam Lobby ID");

    m_screenSaverConfig.AddName("a");
    m_screenSaverPreview.AddName("l");
    m_skipVideos.AddName("skipvideos");

    for (const char* priority : {"UNDEFINED", "REALTIME", "HIGH", "NORMAL", "IDLE"})
        m_processPriority.AddAllowedValue(priority, "");

    m_gamma.SetDefault(0.0f);
    m_processPriority.SetDefault("NORMAL");
    m_scriptFunc.SetDefault("");
    m_replayFilename.SetDefault("");
    m_join.SetDefault("");
    m_name.SetDefault("");
    m_login.SetDefault("");
    m_maxPlayers.SetDefault(0);
    m_minPlayers.SetDefault(0);
    m_numPlayers.SetDefault(0);
    m_port.SetDefault(kDefaultPort);
    m_key.SetDefault("");
    m_raceType.SetDefault(0);
    m_raceId.SetDefault(0);
    m_openAutomate.SetDefault("");
    m_lobbyId.SetDefault(0);
}

CCmdLine::~CCmdLine() = default;

bool CCmdLine::ReadArgumentFile(const std::string& /*name*/) { return true; }

bool CCmdLine::StartsWithProgramPath(const std::string& text) {
    const size_t exe = Sdk::StrFindNoCase(text, ".exe");
    if (exe == std::string::npos) return false;
    const size_t blank = text.find(' ');
    return blank == std::string::npos || exe <= blank;
}

bool CCmdLine::ParseStartupText(const std::string& text, Sdk::CLog* log) {
    SDK_LOG(log).WriteLine("Command line : " + text);
    const bool parsed = ParseText(text, 0, StartsWithProgramPath(text));
    const bool valid = parsed && Validate();
    if (!valid) SDK_LOG(log).WriteLine("Invalid command line !");
    SDK_LOG(log).WriteLine("Parsed !");
    return valid;
}

bool CCmdLine::EndsStartUpAsScreenSaver(const std::string& modulePath, const std::string& text) {
    if (!Sdk::StrEqualNoCase(Sdk::CPathName::GetExtension(modulePath), ".scr")) return false;
    return text.empty() || text.find("/c:") != std::string::npos;
}

bool CCmdLine::NeedsExtendedHardwareProfile() const {
    return m_dxdiagHardwareInfo.IsSet() || m_firewallTrigger.IsSet() || m_resetConfig.IsSet() ||
           m_lowConfig.IsSet() || m_lowMultisampling.IsSet();
}

CCmdLine::EExecAction CCmdLine::GetExecAction() const {
    if (EndsStartUp()) return EExecAction::EndStartUp;
    if (m_firewallTrigger.IsSet()) return EExecAction::FirewallTrigger;
    if (m_resetConfig.IsSet()) return EExecAction::ResetConfig;
    if (m_lowConfig.IsSet()) return EExecAction::LowConfig;
    if (m_lowMultisampling.IsSet()) return EExecAction::LowMultisampling;
    return EExecAction::Start;
}

bool CCmdLine::AsksToSkipVideos() const {
    return m_screenSaver.IsSet() || m_skipVideos.IsSet() || m_openAutomateSwitch.IsSet();
}

int CCmdLine::GetProcessPriorityLevel() const {
    int level = -1;
    KR::GetProcessPriorityLevel(m_processPriority.GetValue(), level);
    return level;
}

int32_t CCmdLine::GetNetworkPort() const {
    return m_portSwitch.IsSet() ? static_cast<int32_t>(m_port.GetValue()) : -1;
}

std::string CCmdLine::GetNetworkLocalName() const {
    if (m_loginSwitch.IsSet()) return m_login.GetValue();
    return m_host.IsSet() ? "Host" : "Client";
}

bool CCmdLine::WriteNetworkSummary(Sdk::CLog* log) const {
    if (log == nullptr || !(m_host.IsSet() || m_joinSwitch.IsSet())) return false;
    Sdk::CLogStream stream = SDK_LOG(log);
    Sdk::CLogBlock block = stream.OpenBlock("Net command-line");
    const int port = m_portSwitch.IsSet() ? static_cast<int>(m_port.GetValue()) : 0;
    stream.Printf("Host           : %d", m_host.IsSet() ? 1 : 0);
    stream.Printf("Join           : %s", GetJoinAddress().c_str());
    stream.Printf("Name           : %s", GetGameName().c_str());
    stream.Printf("Login          : %s", GetLogin().c_str());
    stream.Printf("Key            : %s", GetKey().c_str());
    stream.Printf("Port           : %d", port);
    stream.Printf("Nb players min : %d", static_cast<int>(GetMinPlayers()));
    stream.Printf("Nb players max : %d", static_cast<int>(GetMaxPlayers()));
    stream.Printf("Nb players     : %d", static_cast<int>(GetNumPlayers()));
    stream.Printf("Ladder         : %d", m_ladder.IsSet() ? 1 : 0);
    return true;
}

} // namespace KR
