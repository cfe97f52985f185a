#pragma once
// The game's command-line options over the kit's parser.
//
// The kit registers its standard options first ("?", "v", "heap"); the game's
// follow in a fixed order, which decides where plain parameters go: a
// parameter fills the first free value option after the option matched last.
// A switch and a value option of the same name registered one after the
// other ("port" / "port") form a switch with a parameter: "-port 1234".
// Every value option has a default, so only a restricted value outside its
// list ("process_priority") makes the parse fail. Unknown switches are kept
// as warnings; "@file" tokens are accepted and ignored.
//
// The table is read by the game systems; the accessors below give the values
// in the form those systems use.

#include <cstdint>
#include <string>
#include <vector>

#include "Sdk/Main/CmdLine.h"
#include "Sdk/Main/CmdLineArg.h"

namespace Sdk {
class CLog;
}

namespace KR {

// Process priority names: "REALTIME" 0, "HIGH" 1, "NORMAL" 2, "IDLE" 3,
// compared without case; any other text gives -1 (priority left unchanged)
// and false.
bool GetProcessPriorityLevel(const std::string& text, int& level);

class CCmdLine : public Sdk::CCmdLineStd {
    SDK_DECLARE_CLASS(CCmdLine)
public:
    // What "Command-line exec" does, the first matching case deciding.
    enum class EExecAction {
        Start,            // the normal start
        EndStartUp,       // "c" or "p": the start-up ends without any work
        FirewallTrigger,  // network start and stop, user configuration reset, quit
        ResetConfig,      // user configuration reset, quit
        LowConfig,        // low-configuration preset into the user file, quit
        LowMultisampling, // multisampling 1 into the user file, quit
    };

    static constexpr uint32_t kDefaultPort = 19282;

    // The kit's standard options (heap names of the memory system), then the
    // game's 49 options with their aliases, allowed values and defaults.
    explicit CCmdLine(const std::vector<std::string>& heapNames = {});
    ~CCmdLine() override;

    // Argument files are accepted and nothing is read from them.
    bool ReadArgumentFile(const std::string& name) override;

    // Whether the text begins with the program path: a ".exe" found (without
    // case) with no blank before it.
    static bool StartsWithProgramPath(const std::string& text);
    // "Command-line parse" steps: logs "Command line : " + text, parses the
    // text (the program path skipped when it leads), logs "Invalid command
    // line !" when the parse fails or the usage is asked for, then
    // "Parsed !". True when the command line is valid; the start goes on
    // either way.
    bool ParseStartupText(const std::string& text, Sdk::CLog* log);
    // A program started as a screen saver (a ".scr" module) ends the start-up
    // when its text is empty or contains "/c:".
    static bool EndsStartUpAsScreenSaver(const std::string& modulePath, const std::string& text);

    // "c" or "p": the start-up ends at "Command-line parse".
    bool EndsStartUp() const { return m_screenSaverConfig.IsSet() || m_screenSaverPreview.IsSet(); }
    // Any of "dxdiag_hardwareinfo", "firewall_trigger", "reset_config",
    // "low_config", "low_multisampling": the extended hardware profile is built.
    bool NeedsExtendedHardwareProfile() const;
    EExecAction GetExecAction() const;
    // "s", "skip_videos" or "openautomate" (a restart skips them as well).
    bool AsksToSkipVideos() const;

    // Writes the block "Net command-line" when "host" or "join" is set and
    // the log exists; true when written.
    bool WriteNetworkSummary(Sdk::CLog* log) const;

    // ------------------------------------------------------------ switches
    bool IsSqlDb() const { return m_sqlDb.IsSet(); }
    bool IsDumpMainDb() const { return m_dumpMainDb.IsSet(); }
    bool IsDumpUserDb() const { return m_dumpUserDb.IsSet(); }
    bool IsDebug() const { return m_debug.IsSet(); }
    bool IsFirewallTrigger() const { return m_firewallTrigger.IsSet(); }
    bool IsResetConfig() const { return m_resetConfig.IsSet(); }
    bool IsLowConfig() const { return m_lowConfig.IsSet(); }
    bool IsLowMultisampling() const { return m_lowMultisampling.IsSet(); }
    bool IsDxDiagHardwareInfo() const { return m_dxdiagHardwareInfo.IsSet(); }
    bool IsScreenSaver() const { return m_screenSaver.IsSet(); }
    bool IsScreenSaverConfig() const { return m_screenSaverConfig.IsSet(); }
    bool IsScreenSaverPreview() const { return m_screenSaverPreview.IsSet(); }
    bool IsNvPerf() const { return m_nvPerf.IsSet(); }
    bool IsDxDiag() const { return m_dxdiag.IsSet(); }
    bool IsWindow() const { return m_window.IsSet(); }
    bool IsSkipVideos() const { return m_skipVideos.IsSet(); }
    bool IsScript() const { return m_script.IsSet(); }
    bool IsReplay() const { return m_replay.IsSet(); }
    bool IsHost() const { return m_host.IsSet(); }
    bool IsJoin() const { return m_joinSwitch.IsSet(); }
    bool IsLadder() const { return m_ladder.IsSet(); }
    bool IsOpenAutomate() const { return m_openAutomateSwitch.IsSet(); }
    bool IsDlcDetect() const { return m_dlcDetect.IsSet(); }
    bool IsConnectLobby() const { return m_connectLobby.IsSet(); }

    // ------------------------------------------------------------ values
    // "gamma": above 0 it replaces the configured gamma.
    float GetGamma() const { return m_gamma.GetValue(); }
    // "process_priority" as given, and as a level (-1: leave it unchanged).
    const std::string& GetProcessPriority() const { return m_processPriority.GetValue(); }
    int GetProcessPriorityLevel() const;
    // "script_func", and the chunk the post-init script runs: name + "()".
    const std::string& GetScriptFunction() const { return m_scriptFunc.GetValue(); }
    std::string GetScriptChunk() const { return m_scriptFunc.GetValue() + "()"; }
    const std::string& GetReplayFilename() const { return m_replayFilename.GetValue(); }
    // The "openautomate" parameter handed to the benchmark automation.
    const std::string& GetOpenAutomateParam() const { return m_openAutomate.GetValue(); }
    // The lobby identifier of "connect_lobby".
    uint64_t GetLobbyId() const { return m_lobbyId.GetValue(); }

    // Switch-with-parameter values: the value when the switch is set, else
    // empty text or 0.
    std::string GetJoinAddress() const { return m_joinSwitch.IsSet() ? m_join.GetValue() : std::string(); }
    std::string GetGameName() const { return m_nameSwitch.IsSet() ? m_name.GetValue() : std::string(); }
    std::string GetLogin() const { return m_loginSwitch.IsSet() ? m_login.GetValue() : std::string(); }
    std::string GetKey() const { return m_keySwitch.IsSet() ? m_key.GetValue() : std::string(); }
    uint32_t GetMaxPlayers() const { return m_maxPlayersSwitch.IsSet() ? m_maxPlayers.GetValue() : 0; }
    uint32_t GetMinPlayers() const { return m_minPlayersSwitch.IsSet() ? m_minPlayers.GetValue() : 0; }
    uint32_t GetNumPlayers() const { return m_numPlayersSwitch.IsSet() ? m_numPlayers.GetValue() : 0; }
    uint32_t GetRaceType() const { return m_raceTypeSwitch.IsSet() ? m_raceType.GetValue() : 0; }
    uint32_t GetRaceId() const { return m_raceIdSwitch.IsSet() ? m_raceId.GetValue() : 0; }
    // The port given to the network layer: the value when "port" is given,
    // otherwise -1 (the network layer's own default).
    int32_t GetNetworkPort() const;
    // The name the network manager is given: the login when "login" is
    // given, otherwise "Host" or "Client".
    std::string GetNetworkLocalName() const;

    // The option objects, for readers that need more than the above.
    const Sdk::CCmdLineArgValueRestricted& GetProcessPriorityArgument() const { return m_processPriority; }
    const Sdk::CCmdLineArgUInt& GetPortArgument() const { return m_port; }

private:
    // Declared in this order; registered in the table's order.
    Sdk::CCmdLineArgFlag m_debug;
    Sdk::CCmdLineArgFlag m_firewallTrigger;
    Sdk::CCmdLineArgFlag m_resetConfig;
    Sdk::CCmdLineArgFlag m_lowConfig;
    Sdk::CCmdLineArgFlag m_lowMultisampling;
    Sdk::CCmdLineArgFlag m_dxdiagHardwareInfo;
    Sdk::CCmdLineArgFlag m_screenSaver;        // "s"
    Sdk::CCmdLineArgFlag m_screenSaverConfig;  // "c" ("a")
    Sdk::CCmdLineArgFlag m_screenSaverPreview; // "p" ("l")
    Sdk::CCmdLineArgFlag m_dumpMainDb;
    Sdk::CCmdLineArgFlag m_dumpUserDb;
    Sdk::CCmdLineArgFlag m_sqlDb;
    Sdk::CCmdLineArgFlag m_nvPerf;
    Sdk::CCmdLineArgValueRestricted m_processPriority;
    Sdk::CCmdLineArgFloat m_gamma;
    Sdk::CCmdLineArgFlag m_dxdiag;
    Sdk::CCmdLineArgFlag m_window;
    Sdk::CCmdLineArgFlag m_skipVideos;
    Sdk::CCmdLineArgFlag m_script;
    Sdk::CCmdLineArgString m_scriptFunc;
    Sdk::CCmdLineArgFlag m_replay;
    Sdk::CCmdLineArgString m_replayFilename;
    Sdk::CCmdLineArgFlag m_host;
    Sdk::CCmdLineArgFlag m_joinSwitch;
    Sdk::CCmdLineArgString m_join;
    Sdk::CCmdLineArgFlag m_loginSwitch;
    Sdk::CCmdLineArgString m_login;
    Sdk::CCmdLineArgFlag m_nameSwitch;
    Sdk::CCmdLineArgString m_name;
    Sdk::CCmdLineArgFlag m_maxPlayersSwitch;
    Sdk::CCmdLineArgUInt m_maxPlayers;
    Sdk::CCmdLineArgFlag m_minPlayersSwitch;
    Sdk::CCmdLineArgUInt m_minPlayers;
    Sdk::CCmdLineArgFlag m_numPlayersSwitch;
    Sdk::CCmdLineArgUInt m_numPlayers;
    Sdk::CCmdLineArgFlag m_keySwitch;
    Sdk::CCmdLineArgString m_key;
    Sdk::CCmdLineArgFlag m_portSwitch;
    Sdk::CCmdLineArgUInt m_port;
    Sdk::CCmdLineArgFlag m_raceTypeSwitch;
    Sdk::CCmdLineArgUInt m_raceType;
    Sdk::CCmdLineArgFlag m_raceIdSwitch;
    Sdk::CCmdLineArgUInt m_raceId;
    Sdk::CCmdLineArgFlag m_ladder;
    Sdk::CCmdLineArgFlag m_openAutomateSwitch;
    Sdk::CCmdLineArgString m_openAutomate;
    Sdk::CCmdLineArgFlag m_connectLobby;
    Sdk::CCmdLineArgUInt64 m_lobbyId;
    Sdk::CCmdLineArgFlag m_dlcDetect;
};

} // namespace KR
