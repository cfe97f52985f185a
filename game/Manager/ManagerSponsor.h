#pragma once
// KR::CManagerSponsor: the sponsor manager. Its current record holds the
// multiplier and base amount of the sponsor being looked at.

#include <cstdint>

#include "game/Manager/ManagerBase.h"

namespace KR {

struct CSponsorRecord {
    uint32_t m_uMultiplier = 0;
    uint32_t m_uBase = 0;
};

class CManagerSponsor : public CManagerBase {
public:
    CManagerSponsor();
    ~CManagerSponsor() override;

    bool Init(const Sdk::CDataTree* node) override;
    void Release() override;

    // ((percent / 100) x multiplier + base), rounded toward zero to whole thousands.
    int32_t ComputeAmount(float percent) const;

    CSponsorRecord& GetCurrentRecord() { return m_current; }
    const CSponsorRecord& GetCurrentRecord() const { return m_current; }

private:
    CSponsorRecord m_current;
};

} // namespace KR
