#include "game/Manager/ManagerSponsor.h"

#include <cmath>

namespace KR {

CManagerSponsor::CManagerSponsor() = default;
CManagerSponsor::~CManagerSponsor() = default;

bool CManagerSponsor::Init(const Sdk::CDataTree* /*node*/) { return true; }
void CManagerSponsor::Release() { m_current = CSponsorRecord(); }

int32_t CManagerSponsor::ComputeAmount(float percent) const {
    const float ratio = percent / 100.0f;
    const double amount = static_cast<double>(ratio) * m_current.m_uMultiplier + m_current.m_uBase;
    return static_cast<int32_t>(std::trunc(amount / 1000.0)) * 1000;
}

} // namespace KR
