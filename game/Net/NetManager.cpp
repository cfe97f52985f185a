#include "game/Net/NetManager.h"

#include <algorithm>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "game/App/GameVariables.h"
#include "game/Net/NetCommandManager.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CNetManager, "CNetManager", &Sdk::CNetManager::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CNetCommandManager, "CNetCommandManager", &KR::CNetManager::GetClassDesc())

CNetManager* CNetManager::ms_pInstance = nullptr;

CNetManager::CNetManager() {
    ms_pInstance = this;
    ResetState();
}

CNetManager::~CNetManager() {
    if (ms_pInstance == this) ms_pInstance = nullptr;
}

void CNetManager::ResetState() {
    m_fLossFraction = 0.0f;
    m_bLocalMode = true;
    m_uTurnExecutionOffset = 0;
    m_uTurnDuration = 0;
    m_uResendDuration = 0;
    m_iNetDebugLevel = 0;
    m_bKeepTurnState = false;
}

bool CNetManager::Init(const Sdk::CDataTree* node, bool host, const Sdk::CNetAddress& address,
                       const std::string& name, int port, int maxConnections) {
    Release();
    const bool variables = CGameVariables::GetInstance() != nullptr;

    if (port == -1) {
        port = kDefaultPort;
        if (node != nullptr) {
            port = node->GetChildInt("Port", kDefaultPort);
            SetWorkTimeout(node->GetChildUInt("NetWorkTimeout", kDefaultWorkTimeout));
        }
        if (variables) port = CGameVariables::GetInt("NetPort", port);
    }

    m_iNetDebugLevel = 0;
    if (variables) m_iNetDebugLevel = CGameVariables::GetInt("NetDebugLevel", 0);
    Sdk::CLog* kitLog = m_iNetDebugLevel >= 1 ? m_pGameLog : nullptr;

    SetPortAllocation(1);
    if (variables) SetPortAllocation(CGameVariables::GetInt("PortAllocation", 1));

    bool started = false;
    for (int attempt = 0; attempt < kAttempts && !started; ++attempt) {
        started = InitTransport(kitLog, host, address, name, nullptr, port, kDefaultSendClass, maxConnections);
        if (!started && GetPortAllocation() == 1) port += kPortStep;
    }
    if (!started) {
        SDK_WARNING("Could not initialize network");
        return false;
    }

    if (variables) {
        const int ping = CGameVariables::GetInt("NetAddPing", 0);
        if (ping > 0) AddPing(static_cast<uint32_t>(ping));
    }

    if (!m_bKeepTurnState) {
        m_bLocalMode = false;
        m_uTurnExecutionOffset = kDefaultTurnExecutionOffset;
        m_uTurnDuration = kDefaultTurnDuration;
        m_uResendDuration = kDefaultResendDuration;
    }
    if (node != nullptr) {
        m_uTurnExecutionOffset = node->GetChildUInt("TurnExecutionOffset", m_uTurnExecutionOffset);
        m_uTurnDuration = node->GetChildUInt("TurnDuration", m_uTurnDuration);
        m_uResendDuration = node->GetChildUInt("ResendDuration", m_uResendDuration);
    }
    return true;
}

bool CNetManager::Reinitialize(const Sdk::CDataTree* node, bool host, const Sdk::CNetAddress& address,
                               const std::string& name, int port, int maxConnections) {
    const int debugLevel = m_iNetDebugLevel;
    const uint32_t turnDuration = m_uTurnDuration;
    const uint32_t resendDuration = m_uResendDuration;
    const uint32_t offset = m_uTurnExecutionOffset;
    Release();
    if (!Init(node, host, address, name, port, maxConnections)) return false;
    m_iNetDebugLevel = debugLevel;
    if (node == nullptr) {
        m_uTurnDuration = turnDuration;
        m_uResendDuration = resendDuration;
        m_uTurnExecutionOffset = offset;
    }
    return true;
}

bool CNetManager::InitLocal(const Sdk::CDataTree* node) {
    (void)Init(node, false, Sdk::kNetAddressNone, std::string(), -1, 0);
    m_bLocalMode = true;
    m_uTurnDuration = m_uLocalTurnDuration;
    SetSessionFlag(true);
    return true;
}

bool CNetManager::Step(float /*frameTime*/) { return true; }

void CNetManager::Release() {
    if (!m_bKeepTurnState) ResetState();
    Sdk::CNetManager::Release();
}

bool CNetManager::SetTurnSettings(uint32_t turnDuration, uint32_t resendDuration, uint32_t lossPercent) {
    m_uTurnDuration = std::clamp<uint32_t>(turnDuration, 50, 800);
    m_uResendDuration = resendDuration;
    m_fLossFraction = std::clamp(static_cast<float>(lossPercent) * 0.01f, 0.0f, 1.0f);
    return true;
}

int32_t CNetManager::GetCommandLatency() const {
    return static_cast<int32_t>((m_uTurnExecutionOffset + 1) * m_uTurnDuration);
}

CNetCommandManager::CNetCommandManager() = default;
CNetCommandManager::~CNetCommandManager() = default;

bool CNetCommandManager::ExecuteCommand(const CNetCommand* record, uint8_t /*deferred*/) {
    return record != nullptr && false;
}

} // namespace KR
