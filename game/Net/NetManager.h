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
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Sdk/Memory/Pool.h"
#include "Sdk/Net/NetManager.h"
#include "game/Net/TurnBatch.h"

namespace Sdk {
class CDataTree;
class CLog;
class CRandomGenerator;
class CStateMsg;
} // namespace Sdk

namespace KR {

class CNetEvent;
class CReplayManager;

// Net debug levels: a line of a level is written while the level is reached.
enum ENetDebugLevel : int {
    NET_DEBUG_DISABLED = 0,
    NET_DEBUG_INFO = 1,
    NET_DEBUG_CMDS = 2,
    NET_DEBUG_DETAILED_CMDS = 3,
    NET_DEBUG_TURNS = 4,
    NET_DEBUG_BATCH_MSG = 5,
    NET_DEBUG_FUNCTIONS = 6,
};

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
    static constexpr uint32_t kBatchKind = 666;
    static constexpr uint32_t kSyncTag = 0x53594E43u; // "CNYS"
    static constexpr uint32_t kSyncSize = 12;
    // Peer message tags (the bytes appear reversed on the wire).
    static constexpr uint32_t kChatTag = 0x43484154u;
    static constexpr uint32_t kPauseTag = 0x50415553u;
    static constexpr uint32_t kPingTag = 0x50494E47u;
    static constexpr uint32_t kPongTag = 0x504F4E47u;
    static constexpr uint32_t kSkipTag = 0x534B4950u;
    static constexpr uint32_t kChatSize = 1028;
    static constexpr uint32_t kChatTextSize = 1024;
    static constexpr int kGameSendClass = 10;
    static constexpr int32_t kMaxCommandType = 104;
    // Batches are held for turns at most this far ahead of the current one.
    static constexpr uint32_t kFutureTurnWindow = 1000;
    static constexpr uint32_t kInitialRecords = 8;
    static constexpr uint32_t kInitialLists = 8;
    static constexpr uint32_t kInitialBatches = 64;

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
    // A lone machine: Release, the settings and game variables as Init reads
    // them and the turn pipeline's set-up, but no transport (no port is
    // bound); then local mode, the local turn duration and an active session.
    // True.
    virtual bool InitLocal(const Sdk::CDataTree* node);
    // Nothing to do per step; true.
    virtual bool Step(float frameTime);
    // Frees the pipeline (unless the turn state is kept), then the kit's release.
    void Release() override;
    // The idle values of the game-level members.
    void ResetState();

    // ---- sending and receiving
    // Local mode: a message for all players (or for this machine) goes
    // straight to OnReceive with the all-ones sender; one for another player
    // is dropped (false). Otherwise the kit's send.
    bool Send(const void* data, uint32_t size, const Sdk::SNetPlayerId& target, int sendClass) override;
    using Sdk::CNetManager::Send;
    // The kit's messages (turn batches) first, then the game's by tag: CHAT,
    // PAUS, PING, PONG and SYNC.
    bool OnReceive(const void* data, uint32_t size, const Sdk::SNetPlayerId& sender) override;

    // ---- peer messages (all to every player, this one included)
    // A text of 1024 characters or more is cut to 1023.
    bool SendChat(const std::string& text);
    bool SendPause(int32_t team, uint8_t pause, uint8_t show);
    bool SendPing();
    bool SendSkip(int32_t team);
    bool OnBatchReceived(uint32_t kind, uint32_t senderLow, uint32_t senderHigh, const uint8_t* header,
                         uint32_t headerSize, const std::vector<Sdk::SNetBatchItem>& items) override;
    // Local mode: hosting and joining only make the session active.
    bool StartHosting() override;
    bool JoinHost() override;

    // ---- turn pipeline
    // A zeroed record of that type appended to the current list; null during
    // replay playback (type 59 excepted: it raises the replay's end request)
    // or without pools.
    CNetCommand* MakeCommand(int32_t type);
    // The turn clock, before each fixed step: mayStep false holds the step.
    // Always true.
    bool UpdateTurnClock(uint32_t step, bool& mayStep);
    void BackupPendingList(uint32_t turn);
    void SendTurn(uint32_t turn);
    // Copies a batch built elsewhere (a replay's) into the received batches.
    void AddReceivedBatch(const CTurnBatchData& batch);
    bool ReceivedFromAll(uint32_t turn) const;
    void ProcessTurn(uint32_t turn);
    void ReleaseStoredTurn(uint32_t turn);
    void ReleaseStoredTurnsUpTo(uint32_t turn);
    void ClearStoredCommandLists();
    void ClearReceivedBatches();
    // Returns a list's records to the pool and empties it (null ignored).
    void RecycleCommandList(CCommandList* list);
    // The highest turn among the received batches, 0 when none.
    uint32_t GetLastReceivedTurn() const;
    // The simulation step is held: the lockstep runs and the current turn is
    // not above the offset yet.
    bool IsHoldingSimulation() const { return m_bLockstep && m_uCurrentTurn <= m_uTurnExecutionOffset; }

    // ---- lockstep switch
    bool ChangeSync(bool on, int32_t session);
    bool SendSync(bool on, int32_t session);
    bool ReceiveSync(const Sdk::SNetPlayerId& sender, bool on, int32_t session);
    bool IsLockstepRunning() const { return m_bLockstep; }
    int32_t GetSessionNumber() const { return m_iSession; }
    int32_t GetPreviousSessionNumber() const { return m_iPreviousSession; }
    uint32_t GetCurrentTurn() const { return m_uCurrentTurn; }
    uint32_t GetSessionElapsed() const { return m_uSessionElapsed; }
    uint32_t GetOldestStoredTurn() const { return m_uOldestStoredTurn; }
    size_t GetStoredTurnCount() const { return m_pendingTurns.size(); }
    const std::vector<CTurnBatch*>& GetReceivedBatches() const { return m_receivedBatches; }
    const CCommandList* GetCurrentCommandList() const { return m_pCurrentList; }
    // The pools exist (the pipeline is set up).
    bool HasPools() const { return m_pRecordPool != nullptr; }
    uint32_t GetRecordPoolTotal() const { return m_pRecordPool ? m_pRecordPool->GetTotalCount() : 0; }
    size_t GetFreeListCount() const { return m_freeLists.size(); }
    size_t GetFreeBatchCount() const { return m_freeBatches.size(); }

    // ---- what the command layer supplies
    // Delivers a network event to the game; false when nobody took it.
    virtual bool PostNetEvent(const CNetEvent& event);
    // The log of every net line (the game's log).
    virtual Sdk::CLog* GetNetLog() const { return m_pGameLog; }
    // The unsynchronised random source (null: no simulated loss).
    virtual Sdk::CRandomGenerator* GetAsyncRandom() const { return nullptr; }
    virtual CNetSyncChecksums ComputeSyncChecksums();
    virtual void ReportSyncFailure(uint32_t turn, const CNetSyncChecksums& local, const CNetSyncChecksums& distant);
    virtual bool ExecuteCommand(const CNetCommand* record, uint8_t deferred);
    // Keeps only the last move (type 24) of each character; the removed
    // records go back to the pool.
    virtual void FilterPendingCommands(CCommandList& list);
    // The replay manager whose mode, live flag and last turn the pipeline
    // reads (null: none).
    virtual CReplayManager* GetReplayManager() const { return nullptr; }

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
    uint32_t GetLocalTurnDuration() const { return m_uLocalTurnDuration; }

protected:
    // The "Net(T %04d:%02d): " prefix with the current turn and session.
    std::string TurnPrefix() const;
    // The line is written at that level.
    bool IsNetLogged(int level) const { return m_iNetDebugLevel >= level; }
    // Posts KR::CNetEventNetworkSyncFailure.
    void RaiseSyncFailure();
    // A message tag and its little-endian words.
    static uint32_t ReadWord(const uint8_t* bytes) {
        return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
               (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    }
    static void WriteWord(uint8_t* bytes, uint32_t value) {
        for (size_t i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    }

    // Settings and game variables as Init reads them (port resolution aside).
    void ReadDebugSettings();
    // Creates the pools and puts the pipeline in its start values (unless
    // the turn state is kept), then reads the node's turn settings.
    void SetUpPipeline(const Sdk::CDataTree* node);
    void DestroyPipeline();
    CNetCommand* TakeRecord();
    void GiveRecord(CNetCommand* record);
    CCommandList* TakeList();
    void GiveList(CCommandList* list);
    CTurnBatch* TakeBatch();
    void GiveBatch(CTurnBatch* batch);
    void ResetPipelineCounters();

    int m_iNetDebugLevel = 0;
    bool m_bLocalMode = true;
    uint32_t m_uTurnExecutionOffset = 0;
    uint32_t m_uTurnDuration = 0;
    uint32_t m_uResendDuration = 0;
    float m_fLossFraction = 0.0f;
    bool m_bKeepTurnState = false;
    uint32_t m_uLocalTurnDuration = kDefaultTurnDuration;
    Sdk::CLog* m_pGameLog = nullptr;

    // Turn pipeline.
    bool m_bLockstep = false;
    std::unique_ptr<Sdk::Pool::CPool> m_pRecordPool;
    std::vector<CCommandList*> m_freeLists;
    std::vector<CTurnBatch*> m_freeBatches;
    std::vector<CTurnBatch*> m_receivedBatches;
    int32_t m_iCachedItemCount = -1;
    std::deque<CPendingTurn> m_pendingTurns;
    CCommandList* m_pCurrentList = nullptr;
    uint32_t m_uOldestStoredTurn = 0;
    uint32_t m_uSessionElapsed = 0;
    int32_t m_iSession = -1;
    int32_t m_iPreviousSession = -1;
    uint32_t m_uCurrentTurn = 0;
    bool m_bStoredThisStep = false;
    uint32_t m_uTurnAccumulator = 0;
    uint32_t m_uResendAccumulator = 0;

private:
    static CNetManager* ms_pInstance;
};

} // namespace KR
