#include "Sdk/Main/OpenAutomate.h"

namespace Sdk {

namespace {

std::string TrimAutomationBlanks(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::string();
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

} // namespace

OpenAutomateOptionList ParseOpenAutomateAssignments(const std::string& parameter) {
    OpenAutomateOptionList pairs;
    size_t start = 0;
    while (start <= parameter.size()) {
        size_t end = parameter.find(';', start);
        if (end == std::string::npos) end = parameter.size();
        const std::string part = parameter.substr(start, end - start);
        const size_t equals = part.find('=');
        if (equals != std::string::npos) {
            std::string name = TrimAutomationBlanks(part.substr(0, equals));
            if (!name.empty()) pairs.emplace_back(std::move(name), TrimAutomationBlanks(part.substr(equals + 1)));
        }
        start = end + 1;
    }
    return pairs;
}

void OpenAutomateStart(bool enabled, const std::string& parameter, int32_t /*restartCount*/, bool& ran, bool& tookOver,
                       const SOpenAutomateCallbacks& callbacks) {
    ran = false;
    tookOver = false;
    if (!enabled) return;
    const auto log = [&](const std::string& line) {
        if (callbacks.log) callbacks.log(line);
    };
    log("OpenAutomate : no automation plug-in, options from the command line only");

    OpenAutomateOptionList offered;
    if (callbacks.listOptions) callbacks.listOptions(offered);
    for (const auto& [name, value] : offered) log("OpenAutomate : offered " + name + "=" + value);

    const OpenAutomateOptionList chosen = ParseOpenAutomateAssignments(parameter);
    for (const auto& [name, value] : chosen) log("OpenAutomate : set " + name + "=" + value);
    if (!chosen.empty() && callbacks.setOptions) callbacks.setOptions(chosen);

    OpenAutomateOptionList current;
    if (callbacks.getCurrentOptions) callbacks.getCurrentOptions(current);
    for (const auto& [name, value] : current) log("OpenAutomate : current " + name + "=" + value);
}

} // namespace Sdk
