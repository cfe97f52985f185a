// Stand-in of the match-team export until it lands: nothing is exported, so
// a set-up written into a database other than the current save keeps only
// the team records (the export replaces this file).

#include "game/Manager/ManagerMatch.h"

namespace KR {

bool CManagerMatch::ExportMatchTeamTables(int /*side*/, CDatabase* /*destination*/) { return false; }

} // namespace KR
