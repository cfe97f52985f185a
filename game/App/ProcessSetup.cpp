#include "game/App/ProcessSetup.h"

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Main/ProcessPriority.h"
#include "game/App/CmdLine.h"

namespace KR {

int SelectProcessPriority(const Sdk::CDataTree* node, const std::string& cmdLinePriority) {
    std::string text = cmdLinePriority;
    if (node != nullptr) {
        if (const Sdk::CDataTree* priority = node->FindChild("PRIORITY")) text = priority->GetValueString();
    }
    int level = -1;
    if (!GetProcessPriorityLevel(text, level)) return -1;
    return level;
}

bool InitProcessProperties(const Sdk::CDataTree* node, const std::string& cmdLinePriority, Sdk::CLog* log) {
    if (log != nullptr) Sdk::CLog::SetCurrent(log);
    Sdk::CLogBlock block = SDK_LOG(log).OpenBlock(std::string("Process"));
    const int level = SelectProcessPriority(node, cmdLinePriority);
    if (level < 0) return true;
    if (!Sdk::CProcessPriority::Set(level)) {
        SDK_LOG(log).Printf("Process priority %s refused", Sdk::CProcessPriority::GetClassName(level));
    }
    for (const std::string& line : Sdk::CProcessPriority::Describe(Sdk::CProcessPriority::Get())) {
        SDK_LOG(log).WriteLine(line);
    }
    return true;
}

} // namespace KR
