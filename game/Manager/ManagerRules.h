#pragma once
// KR::CManagerRules: the rule-set manager. It holds the configured bounds of
// the competition editors; the option getters read the first bytes of that
// record (balms, re-rolls, popularity, cheerleaders, experience level) and
// the byte by which the menus choose between the real-time match duration
// and the turn-based turn duration.

#include <cstdint>
#include <memory>

#include "Sdk/Common/ClassDesc.h"
#include "game/Manager/ManagerBase.h"

namespace KR {

// The configured bounds of a rule set (node "Rule").
struct CRulesConfig {
    uint8_t m_uMaxBalms = 0;            // "MaxBalms"
    uint8_t m_uMaxRerolls = 0;          // "MaxRerolls"
    uint8_t m_uMaxPopularity = 0;       // "MaxPopularity"
    uint8_t m_uMaxPomPom = 0;           // "MaxPomPom" (cheerleaders)
    uint8_t m_uMaxExperienceLevel = 0;  // "MaxExperienceLevel"
    uint8_t m_uRuleFlag = 0;            // turn-based (non-zero) or real-time durations
};

class CManagerRules : public CManagerBase {
    SDK_DECLARE_ROOT_CLASS(CManagerRules)
public:
    CManagerRules();
    ~CManagerRules() override;

    // Makes the record and reads the five caps from the node (a missing key
    // or node gives 0). True.
    bool Init(const Sdk::CDataTree* node) override;
    // Frees the record; a second call does nothing.
    void Release() override;

    // The record's bytes; 0 without a record.
    uint8_t GetBalms() const;
    uint8_t GetRerolls() const;
    uint8_t GetPopularity() const;
    uint8_t GetPomPom() const;
    uint8_t GetExperience() const;
    uint8_t GetRuleFlag() const;
    void SetRuleFlag(uint8_t flag);

    const CRulesConfig* GetConfig() const { return m_pConfig.get(); }

private:
    std::unique_ptr<CRulesConfig> m_pConfig;
};

} // namespace KR
