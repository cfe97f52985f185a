#pragma once
// KR::CManagerCampaign: the campaign manager. Its configuration node must
// hold every required key ("NbPeriods").

#include <cstdint>
#include <memory>

#include "game/Manager/ManagerBase.h"

namespace KR {

class CManagerCampaign : public CManagerBase {
public:
    CManagerCampaign();
    ~CManagerCampaign() override;

    // Fails without a node or when a required key is missing; then reads
    // "NbPeriods", "ContractDurationMultiplier" and keeps a copy of the child
    // "NewCampaign" (when present).
    bool Init(const Sdk::CDataTree* node) override;
    void Release() override;

    // The node has a child for every required key.
    static bool HasRequiredKeys(const Sdk::CDataTree* node);

    int32_t GetNbPeriods() const { return m_iNbPeriods; }
    float GetContractDurationMultiplier() const { return m_fContractDurationMultiplier; }
    const Sdk::CDataTree* GetNewCampaign() const { return m_pNewCampaign.get(); }

private:
    int32_t m_iNbPeriods = 0;
    float m_fContractDurationMultiplier = 0.0f;
    std::unique_ptr<Sdk::CDataTree> m_pNewCampaign;
};

} // namespace KR
