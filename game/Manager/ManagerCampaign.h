#pragma once
// KR::CManagerCampaign: the campaign manager. Init reads the "Campaign" node
// ("NbPeriods" required, "ContractDurationMultiplier", the "NewCampaign"
// node (required) with its "TeamPrestige" ranges) and keeps the rows of the
// main database's "Campaign_Rule_Listing" by their "strName".

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/DB/DBRow.h"
#include "game/Manager/ManagerBase.h"

namespace KR {

// Starting prestige of a new campaign's team by its value ("TeamPrestige").
struct CPrestigeRange {
    int32_t iValueMin = 0;     // "RangeValue"
    int32_t iValueMax = 0;
    int32_t iPrestigeMin = 0;  // "RangePrestige"
    int32_t iPrestigeMax = 0;
};

class CManagerCampaign : public CManagerBase {
public:
    CManagerCampaign();
    ~CManagerCampaign() override;

    // Fails without a node, without "NbPeriods" or "NewCampaign", or when
    // "Campaign_Rule_Listing" cannot be read from the main database
    // ("Query FAILED on TABLE Campaign_Rule_Listing").
    bool Init(const Sdk::CDataTree* node) override;
    // Empties the campaign rules.
    void Release() override;

    // The node has a child for every required key ("NbPeriods").
    static bool HasRequiredKeys(const Sdk::CDataTree* node);

    uint8_t GetNbPeriods() const { return m_uiNbPeriods; }
    int32_t GetContractDurationMultiplier() const { return m_iContractDurationMultiplier; }
    const std::vector<CPrestigeRange>& GetPrestigeRanges() const { return m_vecPrestigeRanges; }
    bool IsSimulatingChampionships() const { return m_bSimulatingChampionships; }
    bool IsCampaignMode() const { return m_bCampaignMode; }
    // Sponsors are processed within the campaign (cleared at construction and at each new cycle).
    bool AreSponsorsAllowed() const { return m_bSponsorsAllowed; }
    void SetSponsorsAllowed(bool on) { m_bSponsorsAllowed = on; }
    void SetCampaignMode(bool on) { m_bCampaignMode = on; }
    size_t GetNbCampaignRules() const { return m_mapCampaignRules.size(); }

    // The stored rule of that "strName" (exact, case-sensitive) into *row.
    // Null output: a warning and false; an unknown name: false.
    bool GetCampaignRule(const std::string& name, CDBRow* row) const;

private:
    bool m_bSimulatingChampionships = false;
    uint8_t m_uiNbPeriods = 0;
    bool m_bCampaignMode = false;
    bool m_bSponsorsAllowed = false;
    std::vector<CPrestigeRange> m_vecPrestigeRanges;
    std::map<std::string, std::unique_ptr<CDBRow>> m_mapCampaignRules;
    int32_t m_iContractDurationMultiplier = 0;
};

} // namespace KR
