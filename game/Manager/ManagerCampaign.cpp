#include "game/Manager/ManagerCampaign.h"

#include "Sdk/Data/DataTree.h"
#include "game/DB/DatabaseSet.h"
#include "game/DB/Schema.h"
#include "game/Manager/ManagerRows.h"

namespace KR {

namespace {
const char* const kCampaignRequiredKeys[] = {"NbPeriods"};
}

CManagerCampaign::CManagerCampaign() = default;
CManagerCampaign::~CManagerCampaign() = default;

bool CManagerCampaign::HasRequiredKeys(const Sdk::CDataTree* node) {
    if (!node) return false;
    for (const char* key : kCampaignRequiredKeys)
        if (!node->HasChild(key)) return false;
    return true;
}

bool CManagerCampaign::Init(const Sdk::CDataTree* node) {
    if (!node || !HasRequiredKeys(node)) return false;
    m_uiNbPeriods = static_cast<uint8_t>(node->GetChildUInt("NbPeriods", 0));
    m_iContractDurationMultiplier = node->GetChildInt("ContractDurationMultiplier", 0);
    const Sdk::CDataTree* newCampaign = node->FindChild("NewCampaign");
    if (!newCampaign) return false;

    m_vecPrestigeRanges.clear();
    const size_t count = newCampaign->CountChildren("TeamPrestige");
    for (size_t i = 0; i < count; ++i) {
        const Sdk::CDataTree* entry = newCampaign->FindChild("TeamPrestige", static_cast<int>(i));
        if (!entry) break;
        CPrestigeRange range;
        // A missing pair reads (0, 0).
        const auto value = entry->GetChildIntPair("RangeValue");
        const auto prestige = entry->GetChildIntPair("RangePrestige");
        range.iValueMin = value.first;
        range.iValueMax = value.second;
        range.iPrestigeMin = prestige.first;
        range.iPrestigeMax = prestige.second;
        m_vecPrestigeRanges.push_back(range);
    }

    m_bSimulatingChampionships = false;
    m_bCampaignMode = false;
    m_mapCampaignRules.clear();

    const CDatabaseSet* set = GetServices().m_pDatabaseSet;
    CDatabase* main = set ? set->GetMain() : nullptr;
    if (!KR_CHECK_LOADED(main)) return false;
    Sdk::CDatabaseQuery query(main, " SELECT  *  FROM  " + DBTable_Campaign_Rule_Listing());
    if (!query.IsOpen()) {
        KR_WARN_QUERY_FAILED(DBTable_Campaign_Rule_Listing());
        return false;
    }
    CDBRow row(DBColumnCount_Campaign_Rule_Listing);
    while (CQuery::FetchRow(query, &row)) {
        const std::string name = row.GetValueAsString(DBColumn_strName_4().GetIndex());
        m_mapCampaignRules[name] = std::make_unique<CDBRow>(row);
        row = CDBRow(DBColumnCount_Campaign_Rule_Listing);
    }
    return true;
}

void CManagerCampaign::Release() { m_mapCampaignRules.clear(); }

bool CManagerCampaign::GetCampaignRule(const std::string& name, CDBRow* row) const {
    if (!KR_CHECK_OUTPUT(row)) return false;
    const auto found = m_mapCampaignRules.find(name);
    if (found == m_mapCampaignRules.end()) return false;
    *row = *found->second;
    return true;
}

} // namespace KR
