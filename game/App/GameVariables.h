#pragma once
// Game variables and the script host.
//
// The game variables are one process-wide map from name (case-sensitive,
// byte order) to a tagged value. The map exists on its own, so reads work at
// any time (before the script host exists they give the defaults). Setting a
// variable goes through the script host, which emits its change signal.
//
// The script host `KR::CGameVariables` owns the game's Lua binding and the
// change signal. It runs the start-up script groups ("Init", "Shutdown"),
// the Lua texts "PreInit()", "PostInit()" and "Release()", and registers the
// game's Lua functions (see ScriptFunctions.h). Calls that reach the game
// object or systems built after it go through the hooks of SHooks, which the
// game object sets; a hook left empty means that part of the game is absent.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Sdk/Common/Any.h"
#include "Sdk/Common/Signal.h"
#include "Sdk/Common/Version.h"

namespace Sdk {
class CFileSystem;
class CLog;
class CScriptLua;
} // namespace Sdk

namespace KR {

class CCmdLine;

// ------------------------------------------------------------ parenthesised lists

// "(" + items joined with "," + ")"; an empty list gives "()".
std::string BuildParenthesisedList(const std::vector<std::string>& items);
std::string BuildParenthesisedList(const std::vector<int32_t>& items);
// The same into an out text; always true.
bool BuildParenthesisedList(const std::vector<std::string>& items, std::string& out);

// Reads the list that starts at the first "(" at or after pos into
// consecutive integers of out (Sdk::ParseList, the one reader of number
// lists: leading-number items; in a list of groups each group gives its first
// integer). At most count integers are written; further items are read and
// dropped. pos is moved after the closing ")" (the end of the text when the
// list is not closed). False when there is no "(" (pos and out unchanged);
// "()" gives no integers and is true. written (optional) receives the number
// of integers stored.
bool ParseParenthesisedList(const std::string& text, size_t& pos, int32_t* out, size_t count,
                            size_t* written = nullptr);
// The same from position 0 into a vector (cleared first when a list is found).
bool ParseParenthesisedList(const std::string& text, std::vector<int32_t>& out);
// The twin that keeps every top-level item as its text, unconverted.
bool ParseParenthesisedTextList(const std::string& text, size_t& pos, std::vector<std::string>& out);

// ---------------------------------------------------------------- script host

class CGameVariables {
public:
    using ChangeSignal = Sdk::CSignal2<void, const std::string&, const Sdk::CAny&, Sdk::CSignalConnectionSmart>;
    using ChangeSlot = Sdk::CSlot2<void, const std::string&, const Sdk::CAny&, Sdk::CSignalConnectionSmart>;
    using Map = std::map<std::string, Sdk::CAny>;

    // What the host asks of the game object and of the systems around it.
    struct SHooks {
        // Lua "OpenURL": hands the text (a URL or a file) to the desktop.
        // Empty: the desktop's opener ("xdg-open") is started.
        std::function<void(const std::string&)> openUrl;
        // Lua "SetVersion": the game's latest (rules) version becomes this.
        std::function<void(const Sdk::CVersion&)> setLatestVersion;
        // Lua "SetData": finds or creates the node at the slash-separated path
        // below the start-up configuration's "Game" node and sets its value.
        // Does nothing when the configuration or its "Game" node is missing.
        std::function<void(const std::string& path, const std::string& text)> setConfigData;
        // Whether the game object exists (Lua "Debug" does nothing without it).
        std::function<bool()> gameExists;
        // The game's own debug flag (Lua "IsDebug", besides the command line's "debug").
        std::function<bool()> isGameDebug;
        // Whether the game runs as the handheld-style platform variant (flag 8).
        std::function<bool()> isPspForWin32;
        // Lua "Randomize": re-seeds the game's unsynchronised random
        // generator from the clock, when the game and the generator exist.
        std::function<void()> randomize;
        // Start step: the user data prepares itself for scripts.
        std::function<void()> prepareUserDataForScripts;
        // Start step: the special-edition splash ("Data/SplashHoard.bmp",
        // colour key 0, 255, 0) replaces the splash unless it shows already.
        std::function<void()> showSpecialEditionSplash;
        // Start step: the benchmark automation starts (the game sets its
        // benchmark flag when it ran). False when the automation took over
        // the run, which ends the start.
        std::function<bool()> startBenchmarkAutomation;
    };

    // Creates the Lua binding (it becomes the current binding) and the change
    // signal, gives the binding the user file system and registers "Pi" and
    // the host's own Lua functions.
    explicit CGameVariables(Sdk::CFileSystem* userFileSystem = nullptr,
                            Sdk::CFileSystem* installFileSystem = nullptr);
    ~CGameVariables();
    CGameVariables(const CGameVariables&) = delete;
    CGameVariables& operator=(const CGameVariables&) = delete;

    // The host created last (null when none exists).
    static CGameVariables* GetInstance() { return s_pInstance; }

    // ------------------------------------------------------------ variables
    // Inserts or replaces the value (copied), then emits the change signal.
    void Set(const std::string& name, const Sdk::CAny& value);
    // Erases the name when present; no signal.
    static void Remove(const std::string& name);
    // The stored value, or the default.
    static const Sdk::CAny& Find(const std::string& name, const Sdk::CAny& defaultValue);
    // The stored value, or a process-wide value holding the empty text.
    static const Sdk::CAny& GetValue(const std::string& name);
    static bool Exists(const std::string& name);
    // Find with the default, converted by the tagged value's getters.
    static bool GetBool(const std::string& name, bool defaultValue);
    static int32_t GetInt(const std::string& name, int32_t defaultValue);
    static float GetFloat(const std::string& name, float defaultValue);
    static std::string GetString(const std::string& name, const std::string& defaultValue);
    static std::string& GetString(const std::string& name, std::string& out, const std::string& defaultValue);
    // Empties the map (at the end of scripting).
    static void ClearAll();
    static const Map& GetMap();

    ChangeSignal& GetChangeSignal() { return *m_pChangeSignal; }

    // ------------------------------------------------------------ scripts
    Sdk::CScriptLua* GetScript() const { return m_pScript.get(); }
    SHooks& GetHooks() { return m_hooks; }
    const SHooks& GetHooks() const { return m_hooks; }

    // The game log: receives "Log" lines, "Run script : " lines and script
    // errors, the binding's own error reports included (null: the host
    // writes nothing and the binding reports to the kit's current log).
    void SetLog(Sdk::CLog* log);
    Sdk::CLog* GetLog() const { return m_pLog; }
    // The command line read by "IsDebug" and by the start ("ScreenSaver").
    void SetCmdLine(const CCmdLine* cmdLine) { m_pCmdLine = cmdLine; }
    const CCmdLine* GetCmdLine() const { return m_pCmdLine; }
    // The installation (data-folder) file system and the user file system.
    void SetInstallFileSystem(Sdk::CFileSystem* fileSystem) { m_pInstallFileSystem = fileSystem; }
    Sdk::CFileSystem* GetInstallFileSystem() const { return m_pInstallFileSystem; }
    void SetUserFileSystem(Sdk::CFileSystem* fileSystem);
    Sdk::CFileSystem* GetUserFileSystem() const { return m_pUserFileSystem; }

    // Runs group + ".lua" from the installation's "Scripts" folder, then from
    // the user's "Scripts" folder; a missing file is skipped and a failing
    // one does not stop the next. Only when both file systems are set.
    void RunGroup(const std::string& group);
    // RunGroup("Init"), then "PreInit()" on the current binding.
    void PreInit();
    // RunGroup("Shutdown"), then "Release()" on the current binding.
    void Shutdown();
    // Reads the file line by line (each line ended by "\n") and runs the
    // text on the current binding. Logs "Run script : " + path first and the
    // binding's error text on failure. False when the file cannot be read
    // or the script fails.
    bool RunScriptFileAsText(const std::string& path);
    // The first registered function name that begins with the text, and the
    // registered name after the given one; the text itself when there is none.
    std::string CompleteScriptName(const std::string& text) const;
    std::string NextScriptName(const std::string& text) const;

    // ------------------------------------------------------------ start and end
    // The "Scripting" start once the host exists and the game listens to the
    // change signal: registers the game's Lua functions, lets the user data
    // prepare itself, sets "ScreenSaver" (command line "s") and
    // "VersionHoard" (special edition), runs PreInit, shows the
    // special-edition splash, starts the benchmark automation, makes the
    // "MemAllocTest" allocation and applies the log switches to the game
    // log. False when the benchmark automation took over the run.
    bool Start(bool specialEdition);
    // The "Scripting" end before the host is deleted: Shutdown, stop the
    // binding and empty the variable map.
    void Stop();

    // "NoLog" removes the log's output; "LogFileLine" and "LogTime" set the
    // application log's file-and-line and time prefixes.
    static void ApplyLogSwitches(Sdk::CLog* log);
    // The benchmark names offered to the benchmark automation: the items of
    // the variable "Benchmarks" (default "()").
    static std::vector<std::string> GetBenchmarkNames();

private:
    std::unique_ptr<Sdk::CScriptLua> m_pScript;
    std::unique_ptr<ChangeSignal> m_pChangeSignal;
    SHooks m_hooks;
    Sdk::CLog* m_pLog = nullptr;
    const CCmdLine* m_pCmdLine = nullptr;
    Sdk::CFileSystem* m_pInstallFileSystem = nullptr;
    Sdk::CFileSystem* m_pUserFileSystem = nullptr;

    static CGameVariables* s_pInstance;
};

// Runs the Lua text "PostInit()" on the current binding.
bool PostInit();

} // namespace KR
