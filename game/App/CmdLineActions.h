#pragma once
// What the command line makes the start-up do beyond reading options: the
// one-shot actions on the user folder, the post-init script step, and the
// quality presets offered to the benchmark automation.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Sdk {
class CLog;
}

namespace KR {

class CCmdLine;
class CGameVariables;
class COptions;

// ------------------------------------------------------------ one-shot actions

// The user configuration reset: deletes "Config.xml" and
// "KrunballEvergild.xml" from the user folder (nothing without one).
void ResetUserConfiguration(const std::string& userFolder);

// A value of the start-up configuration's first "Config/Options" preset
// under "Game", by key ("Video/Resolution" ...); false when it is missing.
using StartupOptionLookup = std::function<bool(const std::string& key, std::string& value)>;

// "low_config": in the user folder's "KrunballEvergild.xml", under
// "Options", sets Video/Resolution "(1024,768)", Video/Frequency 60,
// Video/Shaders 1, Renderer/MultiSampling 1, Renderer/Anisotropy 1,
// Shadows/Quality 1 and Textures/Quality 1 where those nodes exist, then
// copies over each of these keys that the start-up configuration holds, and
// writes the file back. A missing or unreadable file is left alone. False
// (and nothing done) without a user folder; true otherwise, after which the
// process quits.
bool WriteLowConfiguration(const std::string& userFolder, const StartupOptionLookup& startupOption);
// "low_multisampling": sets Options/Renderer/MultiSampling to 1 in the user
// folder's "KrunballEvergild.xml" when the node exists. Same results.
bool WriteLowMultisampling(const std::string& userFolder);

// ------------------------------------------------------------ post-init script

// The "Post-init script" step: "PostInit()" when the host exists; with
// "script", logs "Command line script function : " + name + "()" and runs
// it (logging the script error when it fails); with "replay", logs
// "Replay : " + file and sets "GuiReplay" (true) and "Replay" (the file).
// Always true: a failing script does not stop the start-up.
bool RunPostInitScript(const CCmdLine* cmdLine, CGameVariables* host, Sdk::CLog* log);

// ------------------------------------------------------------ benchmark presets

// {name, value} pairs exchanged with the benchmark automation.
using BenchmarkOptionList = std::vector<std::pair<std::string, std::string>>;

// How the presets reach the user options (set by the game once its options
// exist): read a level ("Video/Shaders") and set one ("Video/Shaders",
// "Renderer/Multisampling", "Renderer/Anisotropy", "Field/DetailsLevel",
// "Field/Animated", "Fur/Enable", "Grass/Enable", "Shadows/Quality",
// "Textures/Quality").
struct SBenchmarkOptionAccess {
    std::function<int(const std::string& key)> getLevel;
    std::function<void(const std::string& key, int level)> setLevel;
};
void SetBenchmarkOptionAccess(SBenchmarkOptionAccess access);
// The access through the user options' getter and setters (Video/Shaders
// read by GetShaders; each key set by its own setter). options answers the
// option set of the moment; without one nothing is set and the level is -1.
SBenchmarkOptionAccess MakeBenchmarkOptionAccess(std::function<COptions*()> options);

// Appends ("Preset", "Low"), ("Preset", "Medium"), ("Preset", "High").
void ListBenchmarkPresets(BenchmarkOptionList& list);
// Appends ("Preset", level): "Low", "Medium" or "High" for the shader level
// 0, 1 or 2, "High" for any other.
void GetBenchmarkPreset(BenchmarkOptionList& list);
// Applies the preset of every pair named exactly "Preset" ("Low", "Medium",
// anything else "High"); returns the number of pairs.
int ApplyBenchmarkPresets(const BenchmarkOptionList& list);

} // namespace KR
