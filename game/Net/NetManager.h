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
// On top: the lockstep turn pipeline, the game's peer messages (CHAT, PAUS,
// PING, PONG, SKIP, SYNC, NMSG), the network events raised from the kit's
// transport hooks, and file transfers (FILE whole, FILP in parts). Not done
// yet: the script functions.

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
class CFileBase;
class CFileSystem;
class CLog;
class CRandomGenerator;
class CStateMsg;
} // namespace Sdk

namespace KR {

class CNetEvent;
class CNetMessageTree;
class CReplayManager;

// A FILE or FILP message as read (see CNetManager::ParseFileMessage).
struct SNetFileMessage {
    std::string strName;
    uint32_t uRootFlag = 0;
    uint32_t uSize = 0;
    // FILP only.
    uint32_t uIndex = 0;
    uint32_t uCount = 0;
    uint32_t uOffset = 0;
    // FILE: the file's bytes (s of them); FILP: the part's (L).
    std::vector<uint8_t> data;
};

// One file being received in parts: its buffer and which parts are stored.
class CNetFileReception {
public:
    CNetFileReception(std::string name, uint32_t size, uint32_t count)
        : m_buffer(size, 0), m_strName(std::move(name)), m_received(count, false) {}
    const std::string& GetName() const { return m_strName; }
    uint32_t GetSize() const { return static_cast<uint32_t>(m_buffer.size()); }
    uint32_t GetPartCount() const { return static_cast<uint32_t>(m_received.size()); }
    // A part of that index, of a file of that name and size, belongs here.
    bool Matches(const std::string& name, uint32_t size, uint32_t index) const {
        return m_strName == name && GetSize() == size && index < GetPartCount();
    }
    // Copies the part's bytes (false, nothing stored, when they do not fit).
    bool Store(uint32_t index, uint32_t offset, const std::vector<uint8_t>& bytes);
    bool IsComplete() const;
    const std::vector<uint8_t>& GetBuffer() const { return m_buffer; }

private:
    std::vector<uint8_t> m_buffer;
    std::string m_strName;
    std::vector<bool> m_received;
};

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
    static constexpr uint32_t kXmlTag = 0x4E4D5347u;
    static constexpr uint32_t kFileTag = 0x46494C45u;
    static constexpr uint32_t kFilePartTag = 0x46494C50u;
    static constexpr uint32_t kFileHeaderSize = 16;
    static constexpr uint32_t kFilePartHeaderSize = 32;
    // Received files (whole or put together from parts) are at most this
    // large; a bigger claim is dropped with a net log line.
    static constexpr uint32_t kMaxReceivedFileSize = 64u * 1024u * 1024u;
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
    // Frees the file receptions and the pipeline (unless the turn state is
    // kept), then the kit's release.
    void Release() override;
    // Reinitialize with the game's "Net" settings node, the stored host flag,
    // address, name and port, and 2 connections.
    virtual bool Restart();
    // Leaves local mode (the next messages go to the transport); false.
    virtual bool LeaveLocalMode();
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
    // NMSG to the first other player: the holder's tree as XML text.
    bool SendXmlMessage(const CNetMessageTree& message);
    // The first player of the session whose id is not the local one; (0, 0)
    // when there is none.
    Sdk::SNetPlayerId GetFirstOtherPlayer() const;
    // The NMSG, FILE and FILP messages as sent (little-endian words; the name
    // without terminator).
    static std::vector<uint8_t> BuildXmlMessage(const std::string& text);
    static std::vector<uint8_t> BuildFileMessage(const std::string& name, uint32_t rootFlag, const uint8_t* bytes,
                                                 uint32_t size);
    static std::vector<uint8_t> BuildFilePartMessage(const std::string& name, uint32_t rootFlag, uint32_t size,
                                                     uint32_t index, uint32_t count, uint32_t offset,
                                                     const uint8_t* bytes, uint32_t length);
    // Reads a FILE (part false) or FILP message; a short message yields
    // shortened fields (the bytes it lacks stay zero). False when a claimed
    // name or size is beyond what a received file may be.
    static bool ParseFileMessage(const uint8_t* data, uint32_t size, bool part, SNetFileMessage& out);

    // ---- hooks of the kit's transport, each raising its network event
    void OnPingReply(const std::string& address, uint32_t port, uint32_t value) override;
    void OnGameInvite() override;
    void OnHostResponse(const void* data, uint32_t size) override;
    void OnHostQuery() override;
    void OnHostMigrate(int value, int other) override;
    void OnConnectComplete(int result, const std::string& message) override;
    void OnPlayerCreated(const Sdk::SNetPlayerId& id, const Sdk::SNetPlayer& entry, uint32_t value) override;
    void OnPlayerDestroyed(const Sdk::SNetPlayerId& id, const Sdk::SNetPlayer& entry, uint32_t reason,
                           uint32_t other) override;
    void OnAsyncEnumHostsComplete() override;
    void OnConServerConnect(int result, const void* data) override;
    void OnConServerConnectionLost(const void* data) override;
    void OnHostRelayedSession(int result, int value, int other) override;
    void OnJoinRelayedSession(int result, int value, int other) override;

    // ---- file transfer (to the first other player)
    // The two roots a file name is relative to: the user folder and the
    // data folder (the game's).
    void SetFileRoots(Sdk::CFileSystem* userFolder, Sdk::CFileSystem* dataFolder) {
        m_pUserFolder = userFolder;
        m_pDataFolder = dataFolder;
    }
    Sdk::CFileSystem* GetUserFolder() const { return m_pUserFolder; }
    Sdk::CFileSystem* GetDataFolder() const { return m_pDataFolder; }
    // The file's bytes (the memory file's, else the named file inside the
    // root, or at the name itself without a root) in one FILE message; false
    // when there are no bytes to send.
    bool SendFile(const std::string& name, Sdk::CFileSystem* root, Sdk::CFileBase* memoryFile);
    bool SendFileData(const std::string& name, Sdk::CFileSystem* root, const uint8_t* bytes, uint32_t size);
    // The same in FILP parts of at most partSize bytes (a part size of 0 is
    // refused: false).
    bool SendFileInParts(const std::string& name, Sdk::CFileSystem* root, Sdk::CFileBase* memoryFile,
                         uint32_t partSize);
    bool SendFileDataInParts(const std::string& name, Sdk::CFileSystem* root, const uint8_t* bytes, uint32_t size,
                             uint32_t partSize);
    bool OnFileReceived(const uint8_t* data, uint32_t size);
    bool OnFilePartReceived(const uint8_t* data, uint32_t size);
    // Posts KR::CNetEventFile; true.
    bool RaiseFileEvent(const std::string& name, Sdk::CFileSystem* root, Sdk::CFileBase* memoryFile);
    void ReleaseFileReceptions() { m_fileReceptions.clear(); }
    size_t GetFileReceptionCount() const { return m_fileReceptions.size(); }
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

    // The root flag of a file sent from that root: 0 for the data folder.
    uint32_t GetRootFlag(const Sdk::CFileSystem* root) const { return root != nullptr && root == m_pDataFolder ? 0 : 1; }
    // Writes a received file at its name inside the root chosen by the flag;
    // false for a name that leaves the root, or when it cannot be written.
    bool WriteReceivedFile(const std::string& name, uint32_t rootFlag, const uint8_t* bytes, uint32_t size,
                           Sdk::CFileSystem*& root);
    bool OnXmlMessageReceived(const uint8_t* data, uint32_t size);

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
    // A batch from the pool with that header, appended to the received
    // batches (null without pools); the caller adds its records.
    CTurnBatch* NewReceivedBatch(uint32_t senderLow, uint32_t senderHigh, int32_t session, uint32_t turn,
                                 const CNetSyncChecksums& checksums);

    int m_iNetDebugLevel = 0;
    bool m_bLocalMode = true;
    uint32_t m_uTurnExecutionOffset = 0;
    uint32_t m_uTurnDuration = 0;
    uint32_t m_uResendDuration = 0;
    float m_fLossFraction = 0.0f;
    bool m_bKeepTurnState = false;
    uint32_t m_uLocalTurnDuration = kDefaultTurnDuration;
    Sdk::CLog* m_pGameLog = nullptr;
    std::vector<std::unique_ptr<CNetFileReception>> m_fileReceptions;
    Sdk::CFileSystem* m_pUserFolder = nullptr;
    Sdk::CFileSystem* m_pDataFolder = nullptr;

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
    // Counts the lockstep resets, so a turn learns that one of its commands reset it.
    uint32_t m_uResetCount = 0;

private:
    static CNetManager* ms_pInstance;
};

} // namespace KR
