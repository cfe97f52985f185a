#include "game/GameCenter/GameCenter.h"

#include "Sdk/Common/Log.h"

namespace KR {

CGameCenter::CGameCenter() = default;
CGameCenter::~CGameCenter() = default;

bool CGameCenter::Init(const Sdk::CDataTree* netNode, const CLocalizeLanguage* language, Sdk::CLog* log) {
    m_pNetNode = netNode;
    m_pLanguage = language;
    m_pLog = log;
    m_bInitialized = true;
    SDK_LOG(m_pLog).WriteLine("Game center : offline (no lobby server)");
    return true;
}

void CGameCenter::Release() {
    m_bInitialized = false;
    m_pNetNode = nullptr;
    m_pLanguage = nullptr;
    m_pLog = nullptr;
}

bool CGameCenter::Update(float /*frameTime*/) { return true; }

bool CGameCenter::Step(float /*frameTime*/) { return true; }

void CGameCenter::SendNatProbe(const std::string& /*station*/, uint32_t /*value1*/, uint32_t /*value2*/,
                               uint32_t /*value3*/) {}

} // namespace KR
