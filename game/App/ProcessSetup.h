#pragma once
// The "Process properties" game system: the process priority class.
//
// The priority text is the command line's "process_priority", replaced by
// the node's "PRIORITY" when present; "REALTIME", "HIGH", "NORMAL", "IDLE"
// (any case) select classes 0-3, any other text leaves the priority alone.
// InitProcessProperties makes the log current, opens the block "Process",
// sets the class, reads it back and logs its description. Always true.

#include <string>

namespace Sdk {
class CDataTree;
class CLog;
} // namespace Sdk

namespace KR {

// The class to set (0-3), or -1 for none.
int SelectProcessPriority(const Sdk::CDataTree* node, const std::string& cmdLinePriority);

bool InitProcessProperties(const Sdk::CDataTree* node, const std::string& cmdLinePriority, Sdk::CLog* log);

} // namespace KR
