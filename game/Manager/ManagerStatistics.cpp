#include "game/Manager/ManagerStatistics.h"

namespace KR {

CManagerStatistics::CManagerStatistics() = default;
CManagerStatistics::~CManagerStatistics() = default;

bool CManagerStatistics::Init(const Sdk::CDataTree* /*node*/) { return true; }
void CManagerStatistics::Release() {}

} // namespace KR
