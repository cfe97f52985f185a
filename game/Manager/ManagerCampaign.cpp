#include "game/Manager/ManagerCampaign.h"

#include "Sdk/Data/DataTree.h"

namespace KR {

namespace {
const char* const kRequiredKeys[] = {"NbPeriods"};
}

CManagerCampaign::CManagerCampaign() = default;
CManagerCampaign::~CManagerCampaign() = default;

bool CManagerCampaign::HasRequiredKeys(const Sdk::CDataTree* node) {
    if (!node) return false;
    for (const char* key : kRequiredKeys)
        if (!node->HasChild(key)) return false;
    return true;
}

bool CManagerCampaign::Init(const Sdk::CDataTree* node) {
    if (!node || !HasRequiredKeys(node)) return false;
    m_iNbPeriods = node->GetChildInt("NbPeriods", 0);
    m_fContractDurationMultiplier = node->GetChildFloat("ContractDurationMultiplier", 0.0f);
    const Sdk::CDataTree* newCampaign = node->FindChild("NewCampaign");
    m_pNewCampaign = newCampaign ? newCampaign->Clone() : nullptr;
    return true;
}

void CManagerCampaign::Release() { m_pNewCampaign.reset(); }

} // namespace KR
