#include "game/Manager/ManagerRanking.h"

namespace KR {

CManagerRanking::CManagerRanking() = default;
CManagerRanking::~CManagerRanking() = default;

bool CManagerRanking::Init(const Sdk::CDataTree* /*node*/) { return true; }
void CManagerRanking::Release() {}

} // namespace KR
