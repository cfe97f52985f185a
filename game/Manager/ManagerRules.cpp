#include "game/Manager/ManagerRules.h"

#include "Sdk/Data/DataTree.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CManagerRules, "CManagerRules")

CManagerRules::CManagerRules() = default;
CManagerRules::~CManagerRules() = default;

bool CManagerRules::Init(const Sdk::CDataTree* node) {
    m_pConfig = std::make_unique<CRulesConfig>();
    if (node) {
        auto cap = [node](const char* key) { return static_cast<uint8_t>(node->GetChildUInt(key, 0)); };
        m_pConfig->m_uMaxBalms = cap("MaxBalms");
        m_pConfig->m_uMaxRerolls = cap("MaxRerolls");
        m_pConfig->m_uMaxPopularity = cap("MaxPopularity");
        m_pConfig->m_uMaxPomPom = cap("MaxPomPom");
        m_pConfig->m_uMaxExperienceLevel = cap("MaxExperienceLevel");
    }
    return true;
}

void CManagerRules::Release() { m_pConfig.reset(); }

uint8_t CManagerRules::GetBalms() const { return m_pConfig ? m_pConfig->m_uMaxBalms : 0; }
uint8_t CManagerRules::GetRerolls() const { return m_pConfig ? m_pConfig->m_uMaxRerolls : 0; }
uint8_t CManagerRules::GetPopularity() const { return m_pConfig ? m_pConfig->m_uMaxPopularity : 0; }
uint8_t CManagerRules::GetPomPom() const { return m_pConfig ? m_pConfig->m_uMaxPomPom : 0; }
uint8_t CManagerRules::GetExperience() const { return m_pConfig ? m_pConfig->m_uMaxExperienceLevel : 0; }
uint8_t CManagerRules::GetRuleFlag() const { return m_pConfig ? m_pConfig->m_uRuleFlag : 0; }

void CManagerRules::SetRuleFlag(uint8_t flag) {
    if (m_pConfig) m_pConfig->m_uRuleFlag = flag;
}

} // namespace KR
