#pragma once
// Sdk::OpenAutomateStart: the start of the engine kit's benchmark automation.
//
// The game hands it the "openautomate" command-line switch and parameter,
// its restart count and its callbacks: the option lists (every offered
// {name, value} pair, the current pairs, and the setter of pairs), the
// benchmark names, the benchmark runner and the benchmark log.
//
// The graphics vendor's automation plug-in does not exist on this platform.
// In its place the parameter text is read as option assignments
// "Name=Value", separated by ';' (blanks around names and values dropped;
// "Preset=Low"). The offered pairs are written to the benchmark log, the
// assignments are handed to the setter as they stand (the game decides what
// an unknown name or value does), then the current pairs are written to the
// log. Parts without '=' are left alone (a plug-in connection text). No
// benchmark runs and the automation never takes over the run.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Sdk {

using OpenAutomateOptionList = std::vector<std::pair<std::string, std::string>>;

struct SOpenAutomateCallbacks {
    // Appends every {name, value} pair the game offers.
    std::function<void(OpenAutomateOptionList&)> listOptions;
    // Appends the current {name, value} pairs.
    std::function<void(OpenAutomateOptionList&)> getCurrentOptions;
    // Applies the pairs; answers how many it was given.
    std::function<int(const OpenAutomateOptionList&)> setOptions;
    // Appends the names of the game's benchmarks.
    std::function<void(std::vector<std::string>&)> listBenchmarks;
    // Runs one benchmark by name.
    std::function<bool(const std::string&)> runBenchmark;
    // Writes a line to the benchmark log.
    std::function<void(const std::string&)> log;
};

// Does nothing without the switch. Otherwise applies the assignments of the
// parameter text (see above). ran: a benchmark ran; tookOver: the automation
// took over the run (the game then ends its start-up). Both false here.
void OpenAutomateStart(bool enabled, const std::string& parameter, int32_t restartCount, bool& ran, bool& tookOver,
                       const SOpenAutomateCallbacks& callbacks);

// The option assignments of a parameter text, in text order.
OpenAutomateOptionList ParseOpenAutomateAssignments(const std::string& parameter);

} // namespace Sdk
