#pragma once
// KR::CNetManager: the game's network manager over the kit's LAN manager.
//
// Init starts the transport from the "Net" settings: the port (node key
// "Port", then the game variable "NetPort", 16962 by default) unless a port
// is given, three attempts on successive ports (+10 each while the game
// variable "PortAllocation" is 1), the work timeout ("NetWorkTimeout") and
// the lockstep turn settings ("TurnExecutionOffset", "TurnDuration",
// "ResendDuration"). InitLocal starts it the same way for a machine that
// plays alone and switches local mode on.
//
// Not done yet: the lockstep turn pipeline (record, list and batch pools,
// pending turns, re-sends), the game's peer messages and network events,
// file transfers and the script functions. The turn settings are read and
// kept for them.

#include <cstdint>
#include <string>

#include "Sdk/Net/NetManager.h"

namespace Sdk {
class CDataTree;
class CLog;
} // namespace Sdk

namespace KR {

class CNetManager : public Sdk::Win32::RakNet::CNetManager {
    SDK_DECLARE_CLASS(CNetManager)
public:
    static constexpr int kDefaultPort = 16962;
    static constexpr int kPortStep = 10;
    static constexpr int kAttempts = 3;
    static constexpr int kDefaultSendClass = 18;
    static constexpr uint32_t kDefaultTurnExecutionOffset = 2;
    static constexpr uint32_t kDefaultTurnDuration = 100;
    static constexpr uint32_t kDefaultResendDuration = 1000;

    CNetManager();
    ~CNetManager() override;

    // The manager created last (null when none exists).
    static CNetManager* GetInstance() { return ms_pInstance; }

    // Releases, then starts the transport (see above); port -1 takes the
    // port from the settings. A maximum of 0 connections counts as 1. False,
    // with the warning "Could not initialize network", after three failed
    // attempts.
    virtual bool Init(const Sdk::CDataTree* node, bool host, const Sdk::CNetAddress& address,
                      const std::string& name, int port, int maxConnections);
    // Release and Init, keeping the net debug level and, without a node,
    // the previous turn settings.
    bool Reinitialize(const Sdk::CDataTree* node, bool host, const Sdk::CNetAddress& address,
                      const std::string& name, int port, int maxConnections);
    // Init as a lone machine (no host, address 0.0.0.0, no name, the
    // settings' port, no connection) whatever its result, then local mode,
    // the local turn duration and an active session. True.
    virtual bool InitLocal(const Sdk::CDataTree* node);
    // Nothing to do per step; true.
    virtual bool Step(float frameTime);
    void Release() override;
    // The idle values of the game-level members.
    void ResetState();

    // Turn duration clamped to 50..800 ms, re-send duration as given, loss
    // percentage as a fraction clamped to 0..1. True.
    bool SetTurnSettings(uint32_t turnDuration, uint32_t resendDuration, uint32_t lossPercent);
    // (TurnExecutionOffset + 1) x TurnDuration.
    int32_t GetCommandLatency() const;

    bool IsLocalMode() const { return m_bLocalMode; }
    int GetNetDebugLevel() const { return m_iNetDebugLevel; }
    void SetNetDebugLevel(int level) { m_iNetDebugLevel = level; }
    uint32_t GetTurnExecutionOffset() const { return m_uTurnExecutionOffset; }
    uint32_t GetTurnDuration() const { return m_uTurnDuration; }
    uint32_t GetResendDuration() const { return m_uResendDuration; }
    float GetLossFraction() const { return m_fLossFraction; }
    bool GetKeepTurnState() const { return m_bKeepTurnState; }
    void SetKeepTurnState(bool keep) { m_bKeepTurnState = keep; }

    // The game's log, handed to the kit when the net debug level is at least 1.
    void SetGameLog(Sdk::CLog* log) { m_pGameLog = log; }
    Sdk::CLog* GetGameLog() const { return m_pGameLog; }
    // The turn duration of a local session (the game's local turn duration).
    void SetLocalTurnDuration(uint32_t ms) { m_uLocalTurnDuration = ms; }

protected:
    int m_iNetDebugLevel = 0;
    bool m_bLocalMode = true;
    uint32_t m_uTurnExecutionOffset = 0;
    uint32_t m_uTurnDuration = 0;
    uint32_t m_uResendDuration = 0;
    float m_fLossFraction = 0.0f;
    bool m_bKeepTurnState = false;
    uint32_t m_uLocalTurnDuration = kDefaultTurnDuration;
    Sdk::CLog* m_pGameLog = nullptr;

private:
    static CNetManager* ms_pInstance;
};

} // namespace KR
