#include "game/Net/NetManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Utility/Random.h"
#include "Sdk/Utility/Time.h"
#include "game/App/Game.h"
#include "game/App/GameVariables.h"
#include "game/Game/Replay/ReplayManager.h"
#include "game/Net/NetCommandManager.h"
#include "game/Net/NetEvent.h"
#include "game/Net/NetGameDescription.h"
#include "game/Net/NetMessageTree.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CNetManager, "CNetManager", &Sdk::CNetManager::GetClassDesc())

CNetManager* CNetManager::ms_pInstance = nullptr;

// ------------------------------------------------------------ wire header

void STurnHeader::Write(uint8_t* out) const {
    auto put = [&out](size_t at, uint32_t value) {
        for (size_t i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
    };
    put(0, uSenderLow);
    put(4, uSenderHigh);
    put(8, static_cast<uint32_t>(iSession));
    put(12, uTurn);
    for (size_t i = 0; i < CNetSyncChecksums::kCount; ++i) put(16 + 4 * i, static_cast<uint32_t>(checksums.aiValues[i]));
    put(44, 0);
}

STurnHeader STurnHeader::Read(const uint8_t* in) {
    auto get = [in](size_t at) {
        uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(in[at + i]) << (8 * i);
        return value;
    };
    STurnHeader header;
    header.uSenderLow = get(0);
    header.uSenderHigh = get(4);
    header.iSession = static_cast<int32_t>(get(8));
    header.uTurn = get(12);
    for (size_t i = 0; i < CNetSyncChecksums::kCount; ++i)
        header.checksums.aiValues[i] = static_cast<int32_t>(get(16 + 4 * i));
    return header;
}

// ------------------------------------------------------------ set-up

CNetManager::CNetManager() {
    ms_pInstance = this;
    ResetState();
}

CNetManager::~CNetManager() {
    if (ms_pInstance == this) ms_pInstance = nullptr;
    DestroyPipeline();
}

void CNetManager::ResetState() {
    ResetPipelineCounters();
    m_fLossFraction = 0.0f;
    m_bLockstep = false;
    m_bLocalMode = true;
    m_uTurnDuration = 0;
    m_uResendDuration = 0;
    m_iCachedItemCount = -1;
    m_uTurnExecutionOffset = 0;
    m_iNetDebugLevel = 0;
    m_bKeepTurnState = false;
}

void CNetManager::ReadDebugSettings() {
    const bool variables = CGameVariables::GetInstance() != nullptr;
    m_iNetDebugLevel = 0;
    if (variables) m_iNetDebugLevel = CGameVariables::GetInt("NetDebugLevel", 0);
    SetPortAllocation(1);
    if (variables) SetPortAllocation(CGameVariables::GetInt("PortAllocation", 1));
}

void CNetManager::ResetPipelineCounters() {
    m_uOldestStoredTurn = 0;
    m_iSession = -1;
    m_iPreviousSession = -1;
    m_uCurrentTurn = 0;
    m_bStoredThisStep = false;
    m_uTurnAccumulator = 0;
    m_uResendAccumulator = 0;
    m_uSessionElapsed = 0;
}

void CNetManager::SetUpPipeline(const Sdk::CDataTree* node) {
    m_iCachedItemCount = -1;
    if (!m_bKeepTurnState) {
        m_bLocalMode = false;
        DestroyPipeline();
        m_pRecordPool = std::make_unique<Sdk::Pool::CPool>(static_cast<uint32_t>(sizeof(CNetCommand)),
                                                           std::make_unique<Sdk::Pool::CPoolGrowthDouble>());
        // Warm the record pool: take and return the first records.
        std::vector<CNetCommand*> warm;
        for (uint32_t i = 0; i < kInitialRecords; ++i) warm.push_back(TakeRecord());
        for (CNetCommand* record : warm) GiveRecord(record);
        for (uint32_t i = 0; i < kInitialLists; ++i) m_freeLists.push_back(new CCommandList());
        for (uint32_t i = 0; i < kInitialBatches; ++i) m_freeBatches.push_back(new CTurnBatch());
        ResetPipelineCounters();
        m_uTurnExecutionOffset = kDefaultTurnExecutionOffset;
        m_uTurnDuration = kDefaultTurnDuration;
        m_uResendDuration = kDefaultResendDuration;
        m_pCurrentList = TakeList();
    }
    if (node != nullptr) {
        m_uTurnExecutionOffset = node->GetChildUInt("TurnExecutionOffset", m_uTurnExecutionOffset);
        m_uTurnDuration = node->GetChildUInt("TurnDuration", m_uTurnDuration);
        m_uResendDuration = node->GetChildUInt("ResendDuration", m_uResendDuration);
    }
}

void CNetManager::DestroyPipeline() {
    ClearStoredCommandLists();
    ClearReceivedBatches();
    if (m_pCurrentList != nullptr) {
        RecycleCommandList(m_pCurrentList);
        GiveList(m_pCurrentList);
        m_pCurrentList = nullptr;
    }
    for (CCommandList* list : m_freeLists) delete list;
    m_freeLists.clear();
    for (CTurnBatch* batch : m_freeBatches) delete batch;
    m_freeBatches.clear();
    m_pRecordPool.reset();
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

    ReadDebugSettings();
    Sdk::CLog* kitLog = m_iNetDebugLevel >= 1 ? m_pGameLog : nullptr;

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
    SetUpPipeline(node);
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
    // A lone machine needs no socket: nothing is bound, so a taken port or a
    // machine without network changes nothing.
    Release();
    if (node != nullptr) SetWorkTimeout(node->GetChildUInt("NetWorkTimeout", kDefaultWorkTimeout));
    ReadDebugSettings();
    SetUpPipeline(node);
    m_bLocalMode = true;
    m_uTurnDuration = m_uLocalTurnDuration;
    SetSessionFlag(true);
    return true;
}

bool CNetManager::Step(float /*frameTime*/) { return true; }

void CNetManager::Release() {
    ReleaseFileReceptions();
    if (!m_bKeepTurnState) {
        DestroyPipeline();
        SetHostInfo(nullptr, 0);
        ResetState();
    }
    Sdk::CNetManager::Release();
}

bool CNetManager::Restart() {
    const CGame* game = CGame::GetInstance();
    const Sdk::CDataTree* config = game != nullptr ? game->GetGameConfigNode() : nullptr;
    const Sdk::CDataTree* node = config != nullptr ? config->FindChild("Net") : nullptr;
    // Copies: the release inside clears the stored values.
    const bool host = IsHost();
    const Sdk::CNetAddress address = GetAddress();
    const std::string name = GetName();
    const int port = GetPort();
    return Reinitialize(node, host, address, name, port, 2);
}

bool CNetManager::LeaveLocalMode() {
    m_bLocalMode = false;
    return false;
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

// ------------------------------------------------------------ pools

CNetCommand* CNetManager::TakeRecord() {
    if (!m_pRecordPool) return nullptr;
    return m_pRecordPool->New<CNetCommand>();
}

void CNetManager::GiveRecord(CNetCommand* record) {
    if (record != nullptr && m_pRecordPool) m_pRecordPool->Delete(record);
}

CCommandList* CNetManager::TakeList() {
    if (m_freeLists.empty()) return new CCommandList();
    CCommandList* list = m_freeLists.back();
    m_freeLists.pop_back();
    list->clear();
    return list;
}

void CNetManager::GiveList(CCommandList* list) {
    if (list == nullptr) return;
    list->clear();
    m_freeLists.push_back(list);
}

CTurnBatch* CNetManager::TakeBatch() {
    if (m_freeBatches.empty()) return new CTurnBatch();
    CTurnBatch* batch = m_freeBatches.back();
    m_freeBatches.pop_back();
    batch->commands.clear();
    return batch;
}

void CNetManager::GiveBatch(CTurnBatch* batch) {
    if (batch == nullptr) return;
    RecycleCommandList(&batch->commands);
    m_freeBatches.push_back(batch);
}

void CNetManager::RecycleCommandList(CCommandList* list) {
    if (list == nullptr) return;
    for (CNetCommand* record : *list) GiveRecord(record);
    list->clear();
}

// ------------------------------------------------------------ log

std::string CNetManager::TurnPrefix() const {
    char text[48];
    std::snprintf(text, sizeof(text), "Net(T %04d:%02d): ", static_cast<int>(m_uCurrentTurn), m_iSession);
    return text;
}

// ------------------------------------------------------------ sending and receiving

bool CNetManager::Send(const void* data, uint32_t size, const Sdk::SNetPlayerId& target, int sendClass) {
    if (m_bLocalMode) {
        if (data == nullptr || size == 0) return false;
        // Only this machine exists: a message for another player goes nowhere
        // (it must never come back to its own sender).
        if (!target.IsAll() && !(target == GetLocalPlayerId())) return false;
        return OnReceive(data, size, Sdk::kNetPlayerAll);
    }
    return Sdk::CNetManager::Send(data, size, target, sendClass);
}

bool CNetManager::StartHosting() {
    if (m_bLocalMode) {
        SetSessionFlag(true);
        return true;
    }
    return Sdk::CNetManager::StartHosting();
}

bool CNetManager::JoinHost() {
    if (m_bLocalMode) {
        SetSessionFlag(true);
        return true;
    }
    return Sdk::CNetManager::JoinHost();
}

bool CNetManager::OnReceive(const void* data, uint32_t size, const Sdk::SNetPlayerId& sender) {
    if (Sdk::CNetManager::OnReceive(data, size, sender)) return true;
    if (data == nullptr || size < 4) return false;
    // Fields a short message lacks read as zero.
    uint8_t message[kChatSize] = {};
    std::memcpy(message, data, std::min<uint32_t>(size, kChatSize));
    switch (ReadWord(message)) {
    case kChatTag: {
        message[kChatSize - 1] = 0; // the text ends within its field
        std::string name;
        for (const Sdk::SNetPlayer& player : GetPlayers())
            if (player.id == sender) {
                name = player.strName;
                break;
            }
        PostNetEvent(CNetEventChat(name, reinterpret_cast<const char*>(message + 4)));
        return true;
    }
    case kPauseTag:
        PostNetEvent(CNetEventPause(static_cast<int32_t>(ReadWord(message + 8)), message[4] != 0, message[12] != 0));
        return true;
    case kPingTag: {
        uint8_t pong[8] = {};
        WriteWord(pong, kPongTag);
        std::memcpy(pong + 4, message + 4, 4);
        Send(pong, sizeof(pong), sender, kGameSendClass);
        return true;
    }
    case kPongTag:
        PostNetEvent(CNetEventPongReceived(sender.uLow, sender.uHigh,
                                           static_cast<int32_t>(Sdk::GetTimeMs() - ReadWord(message + 4))));
        return true;
    case kXmlTag: OnXmlMessageReceived(static_cast<const uint8_t*>(data), size); return false;
    case kFileTag: OnFileReceived(static_cast<const uint8_t*>(data), size); return false;
    case kFilePartTag: OnFilePartReceived(static_cast<const uint8_t*>(data), size); return false;
    case kSyncTag:
        if (size < kSyncSize) {
            SDK_LOG(GetNetLog()).Printf("Net: dropped a short SYNC message (%u bytes)", size);
            return true;
        }
        return ReceiveSync(sender, message[4] != 0, static_cast<int32_t>(ReadWord(message + 8)));
    default: return false;
    }
}

bool CNetManager::SendChat(const std::string& text) {
    std::vector<uint8_t> message(kChatSize, 0);
    WriteWord(message.data(), kChatTag);
    std::memcpy(message.data() + 4, text.data(), std::min<size_t>(text.size(), kChatTextSize - 1));
    return Send(message.data(), kChatSize, Sdk::kNetPlayerAll, kGameSendClass);
}

bool CNetManager::SendPause(int32_t team, uint8_t pause, uint8_t show) {
    uint8_t message[16] = {};
    WriteWord(message, kPauseTag);
    message[4] = pause;
    WriteWord(message + 8, static_cast<uint32_t>(team));
    message[12] = show;
    return Send(message, sizeof(message), Sdk::kNetPlayerAll, kGameSendClass);
}

bool CNetManager::SendPing() {
    uint8_t message[8] = {};
    WriteWord(message, kPingTag);
    WriteWord(message + 4, Sdk::GetTimeMs());
    return Send(message, sizeof(message), Sdk::kNetPlayerAll, kGameSendClass);
}

bool CNetManager::SendSkip(int32_t team) {
    uint8_t message[8] = {};
    WriteWord(message, kSkipTag);
    WriteWord(message + 4, static_cast<uint32_t>(team));
    return Send(message, sizeof(message), Sdk::kNetPlayerAll, kGameSendClass);
}

Sdk::SNetPlayerId CNetManager::GetFirstOtherPlayer() const {
    for (const Sdk::SNetPlayer& player : GetPlayers())
        if (!(player.id == GetLocalPlayerId())) return player.id;
    return Sdk::SNetPlayerId{0, 0};
}

std::vector<uint8_t> CNetManager::BuildXmlMessage(const std::string& text) {
    std::vector<uint8_t> message(4 + text.size());
    WriteWord(message.data(), kXmlTag);
    std::memcpy(message.data() + 4, text.data(), text.size());
    return message;
}

bool CNetManager::SendXmlMessage(const CNetMessageTree& message) {
    std::string text;
    if (!message.WriteText(text)) return false;
    const std::vector<uint8_t> bytes = BuildXmlMessage(text);
    return Send(bytes.data(), static_cast<uint32_t>(bytes.size()), GetFirstOtherPlayer(), kGameSendClass);
}

bool CNetManager::OnXmlMessageReceived(const uint8_t* data, uint32_t size) {
    if (data == nullptr || size < 4) return false;
    CNetMessageTree message;
    if (!message.ReadText(std::string_view(reinterpret_cast<const char*>(data + 4), size - 4)))
        SDK_LOG(GetNetLog()).Printf("Net: a received XML message did not parse (%u bytes)", size);
    // Delivered even when the text did not parse: the receivers see an empty tree.
    PostNetEvent(CNetEventNetMsg(&message));
    return true;
}

// ------------------------------------------------------------ transport hooks

void CNetManager::OnPingReply(const std::string& address, uint32_t port, uint32_t value) {
    Sdk::CNetManager::OnPingReply(address, port, value);
    Sdk::CNetAddress parsed = Sdk::kNetAddressNone;
    Sdk::NetAddressFromString(address, parsed);
    PostNetEvent(CNetEventPingSessionReply(parsed, port, value));
}

void CNetManager::OnGameInvite() { PostNetEvent(CNetEventGameInvite()); }

void CNetManager::OnHostResponse(const void* data, uint32_t size) {
    Sdk::CNetManager::OnHostResponse(data, size);
    CNetGameDescription description;
    if (!description.Read(data, size)) {
        SDK_LOG(GetNetLog()).Printf("Net: a host answered with a %u-byte game description", size);
        PostNetEvent(CNetEventHostResponse(nullptr, size));
        return;
    }
    PostNetEvent(CNetEventHostResponse(&description, size));
}

void CNetManager::OnHostQuery() { PostNetEvent(CNetEventHostQuery()); }

void CNetManager::OnHostMigrate(int value, int other) {
    Sdk::CNetManager::OnHostMigrate(value, other);
    PostNetEvent(CNetEventHostMigrate());
}

void CNetManager::OnConnectComplete(int result, const std::string& message) {
    Sdk::CNetManager::OnConnectComplete(result, message);
    PostNetEvent(CNetEventConnectComplete(result != 0, message));
}

void CNetManager::OnPlayerCreated(const Sdk::SNetPlayerId& id, const Sdk::SNetPlayer& entry, uint32_t value) {
    Sdk::CNetManager::OnPlayerCreated(id, entry, value);
    PostNetEvent(CNetEventCreatePlayer(entry.strName, id.uLow, id.uHigh));
}

void CNetManager::OnPlayerDestroyed(const Sdk::SNetPlayerId& id, const Sdk::SNetPlayer& entry, uint32_t reason,
                                    uint32_t other) {
    // The entry may be the list's own: keep what the event needs first.
    const std::string name = entry.strName;
    Sdk::CNetManager::OnPlayerDestroyed(id, entry, reason, other);
    PostNetEvent(CNetEventDestroyPlayer(name, id.uLow, id.uHigh));
}

void CNetManager::OnAsyncEnumHostsComplete() {
    Sdk::CNetManager::OnAsyncEnumHostsComplete();
    PostNetEvent(CNetEventAsyncEnumHostsComplete());
}

void CNetManager::OnConServerConnect(int result, const void* /*data*/) {
    PostNetEvent(CNetEventConServerConnect(result != 0, std::string()));
}

void CNetManager::OnConServerConnectionLost(const void* /*data*/) {
    PostNetEvent(CNetEventConServerConnectionLost(std::string()));
}

void CNetManager::OnHostRelayedSession(int result, int /*value*/, int /*other*/) {
    PostNetEvent(CNetEventHostRelayedSession(result != 0, std::string(), std::string()));
}

void CNetManager::OnJoinRelayedSession(int result, int /*value*/, int /*other*/) {
    PostNetEvent(CNetEventJoinRelayedSession(result != 0, std::string(), std::string()));
}

bool CNetManager::OnBatchReceived(uint32_t kind, uint32_t senderLow, uint32_t senderHigh, const uint8_t* header,
                                  uint32_t headerSize, const std::vector<Sdk::SNetBatchItem>& items) {
    if (kind != kBatchKind) return false;
    if (m_fLossFraction > 0.0f) {
        Sdk::CRandomGenerator* random = GetAsyncRandom();
        if (random != nullptr && m_fLossFraction > static_cast<float>(random->Next() / 4294967295.0)) return true;
    }
    if (header == nullptr || headerSize < STurnHeader::kSize) {
        SDK_LOG(GetNetLog()).Printf("Net: dropped a turn batch with a %u-byte header", headerSize);
        return true;
    }
    const STurnHeader read = STurnHeader::Read(header);
    if (read.iSession != m_iSession) {
        if (IsNetLogged(NET_DEBUG_TURNS))
            SDK_LOG(GetNetLog()).Printf("drop packet from previous session packet:%04d:%02d current:%04d:%02d",
                                        static_cast<int>(read.uTurn), read.iSession,
                                        static_cast<int>(m_uCurrentTurn), m_iSession);
        return false;
    }
    if (read.uSenderLow != senderLow || read.uSenderHigh != senderHigh || read.uTurn < m_uCurrentTurn) return false;
    // Only a window of future turns is held, so a peer cannot make this
    // machine store batches without end.
    if (read.uTurn > m_uCurrentTurn + m_uTurnExecutionOffset + kFutureTurnWindow) {
        SDK_LOG(GetNetLog()).Printf("Net: dropped a turn batch for turn %u, too far ahead of turn %u",
                                    read.uTurn, m_uCurrentTurn);
        return true;
    }
    for (const CTurnBatch* stored : m_receivedBatches) {
        if (stored->uTurn == read.uTurn && stored->uSenderLow == senderLow && stored->uSenderHigh == senderHigh &&
            stored->iSession == read.iSession)
            return true; // a re-send
    }
    for (const Sdk::SNetBatchItem& item : items) {
        if (item.uSize != CNetCommand::kSize || item.pData == nullptr ||
            CNetCommand::Read(item.pData).GetType() < 0 || CNetCommand::Read(item.pData).GetType() > kMaxCommandType) {
            SDK_LOG(GetNetLog()).Printf("Net: dropped a malformed turn batch from player %04u (turn %u)", senderLow,
                                        read.uTurn);
            return true;
        }
    }
    CTurnBatch* batch = NewReceivedBatch(read.uSenderLow, read.uSenderHigh, read.iSession, read.uTurn, read.checksums);
    if (batch == nullptr) return true;
    for (const Sdk::SNetBatchItem& item : items) {
        CNetCommand* record = TakeRecord();
        if (record == nullptr) break;
        *record = CNetCommand::Read(item.pData);
        batch->commands.push_back(record);
    }
    if (IsNetLogged(NET_DEBUG_BATCH_MSG))
        SDK_LOG(GetNetLog()).Printf("%sRecv turn %04d From player %04d (NbCmd: %04d)", TurnPrefix().c_str(),
                                    static_cast<int>(batch->uTurn), static_cast<int>(senderLow),
                                    static_cast<int>(batch->commands.size()));
    return true;
}

// ------------------------------------------------------------ turn pipeline

CNetCommand* CNetManager::MakeCommand(int32_t type) {
    if (CReplayManager* replay = GetReplayManager(); replay != nullptr && replay->IsPlayback()) {
        if (type != 59) return nullptr;
        replay->SetEndRequested(true);
    }
    if (IsNetLogged(NET_DEBUG_CMDS))
        SDK_LOG(GetNetLog()).Printf("%sCmd.Make(%04d)", TurnPrefix().c_str(), type);
    if (m_pCurrentList == nullptr) return nullptr;
    CNetCommand* record = TakeRecord();
    if (record == nullptr) return nullptr;
    record->SetType(type);
    m_pCurrentList->push_back(record);
    return record;
}

bool CNetManager::UpdateTurnClock(uint32_t step, bool& mayStep) {
    mayStep = true;
    if (m_bKeepTurnState) {
        mayStep = false;
        return true;
    }
    if (!m_bLockstep) return true;
    m_uSessionElapsed += step;
    m_uTurnAccumulator += step;
    if (m_uTurnAccumulator <= m_uTurnDuration) return true;

    const uint32_t n = m_uCurrentTurn;
    m_uResendAccumulator += step;
    if (m_uResendDuration != 0 && m_uResendAccumulator >= m_uResendDuration) {
        m_uResendAccumulator %= m_uResendDuration;
        if (n > m_uTurnExecutionOffset)
            for (uint32_t t = n - 1; t <= n + m_uTurnExecutionOffset - 1; ++t) SendTurn(t);
    }
    if (!m_bStoredThisStep) {
        BackupPendingList(n + m_uTurnExecutionOffset);
        SendTurn(n + m_uTurnExecutionOffset);
        m_bStoredThisStep = true;
    }
    const bool received = ReceivedFromAll(n + 1);
    if (received && IsNetLogged(NET_DEBUG_FUNCTIONS))
        SDK_LOG(GetNetLog()).Printf("%sTurn %04d ReceivedFromAll", TurnPrefix().c_str(), static_cast<int>(n + 1));
    const bool go = received || (GetSessionFlag() && m_bLocalMode);
    const CReplayManager* replay = GetReplayManager();
    if ((replay != nullptr && replay->IsLive() && !received) || !go) {
        mayStep = false;
        m_uSessionElapsed -= step;
        m_uTurnAccumulator -= step;
        return true;
    }
    const uint32_t resets = m_uResetCount;
    ProcessTurn(n + 1);
    if (m_uResetCount != resets) return true; // a command reset the lockstep
    if (n >= 1) ReleaseStoredTurnsUpTo(n - 1);
    if (m_uTurnDuration != 0) m_uTurnAccumulator %= m_uTurnDuration;
    if (m_uResendDuration != 0) m_uResendAccumulator %= m_uResendDuration;
    m_uCurrentTurn = n + 1;
    m_bStoredThisStep = false;
    return true;
}

void CNetManager::BackupPendingList(uint32_t turn) {
    if (IsNetLogged(NET_DEBUG_FUNCTIONS)) SDK_LOG(GetNetLog()).Printf("%sBackupPendingList", TurnPrefix().c_str());
    if (m_pCurrentList == nullptr) return;
    FilterPendingCommands(*m_pCurrentList);
    if (m_pendingTurns.empty()) m_uOldestStoredTurn = turn;
    if (turn < m_uOldestStoredTurn) return;
    while (m_uOldestStoredTurn + m_pendingTurns.size() <= turn) {
        CPendingTurn slot;
        slot.header.uTurn = m_uOldestStoredTurn + static_cast<uint32_t>(m_pendingTurns.size());
        m_pendingTurns.push_back(slot);
    }
    CPendingTurn& slot = m_pendingTurns[turn - m_uOldestStoredTurn];
    if (slot.pCommands != nullptr) return;
    slot.pCommands = m_pCurrentList;
    slot.header.uSenderLow = GetLocalPlayerId().uLow;
    slot.header.uSenderHigh = GetLocalPlayerId().uHigh;
    slot.header.iSession = m_iSession;
    slot.header.uTurn = turn;
    slot.header.checksums = ComputeSyncChecksums();
    m_pCurrentList = TakeList();
}

void CNetManager::SendTurn(uint32_t turn) {
    const CReplayManager* replay = GetReplayManager();
    if (replay != nullptr && replay->IsLive() && turn >= m_uTurnExecutionOffset && replay->GetLastTurnRead() != 0 &&
        turn > replay->GetLastTurnRead())
        return;
    if (turn < m_uOldestStoredTurn || turn >= m_uOldestStoredTurn + m_pendingTurns.size()) return;
    const CPendingTurn& slot = m_pendingTurns[turn - m_uOldestStoredTurn];
    if (slot.pCommands == nullptr) return;
    if (IsNetLogged(NET_DEBUG_TURNS))
        SDK_LOG(GetNetLog()).Printf("%s%s turn %04d:%02d", TurnPrefix().c_str(),
                                    turn == m_uCurrentTurn + m_uTurnExecutionOffset ? "Send" : "Re-Send",
                                    static_cast<int>(slot.header.uTurn), slot.header.iSession);
    Sdk::CNetBatchMessage& message = GetBatchMessage();
    const auto count = static_cast<int32_t>(slot.pCommands->size());
    if (count != m_iCachedItemCount) {
        if (!message.Layout(STurnHeader::kSize, CNetCommand::kSize, static_cast<uint32_t>(count), kBatchKind)) return;
        m_iCachedItemCount = count;
    }
    uint8_t header[STurnHeader::kSize];
    slot.header.Write(header);
    message.SetHeader(header);
    message.Clear();
    uint8_t item[CNetCommand::kSize];
    for (const CNetCommand* record : *slot.pCommands) {
        record->Write(item);
        message.AddItem(item);
    }
    message.Send(*this);
}

CTurnBatch* CNetManager::NewReceivedBatch(uint32_t senderLow, uint32_t senderHigh, int32_t session, uint32_t turn,
                                          const CNetSyncChecksums& checksums) {
    if (!m_pRecordPool) return nullptr;
    CTurnBatch* batch = TakeBatch();
    batch->uSenderLow = senderLow;
    batch->uSenderHigh = senderHigh;
    batch->iSession = session;
    batch->uTurn = turn;
    batch->checksums = checksums;
    m_receivedBatches.push_back(batch);
    return batch;
}

void CNetManager::AddReceivedBatch(const CTurnBatchData& data) {
    CTurnBatch* batch = NewReceivedBatch(data.uSenderLow, data.uSenderHigh, data.iSession, data.uTurn, data.checksums);
    if (batch == nullptr) return;
    for (const CNetCommand& command : data.commands) {
        CNetCommand* record = TakeRecord();
        if (record == nullptr) break;
        *record = command;
        batch->commands.push_back(record);
    }
}

bool CNetManager::ReceivedFromAll(uint32_t turn) const {
    if (turn < m_uTurnExecutionOffset) return true;
    const size_t players = GetPlayerCount();
    if (players == 0) {
        // No session players (local mode): the turn is complete, unless a
        // live replay has not reached it yet.
        const CReplayManager* replay = GetReplayManager();
        return !(replay != nullptr && replay->IsLive() && replay->GetLastTurnRead() != 0 &&
                 turn > replay->GetLastTurnRead());
    }
    std::vector<uint64_t> senders;
    for (const CTurnBatch* batch : m_receivedBatches) {
        if (batch->uTurn != turn) continue;
        const uint64_t id = batch->GetSenderId();
        if (std::find(senders.begin(), senders.end(), id) == senders.end()) senders.push_back(id);
        if (senders.size() >= players) return true;
    }
    return false;
}

void CNetManager::ProcessTurn(uint32_t turn) {
    if (IsNetLogged(NET_DEBUG_TURNS))
        SDK_LOG(GetNetLog()).Printf("%sProcessing Turn %04d", TurnPrefix().c_str(), static_cast<int>(turn));
    // The batches of this turn and earlier ones leave the received list (the
    // later ones stay, in arrival order) and are walked by ascending sender id.
    std::vector<CTurnBatch*> due;
    size_t kept = 0;
    for (CTurnBatch* batch : m_receivedBatches) {
        if (batch->uTurn <= turn) due.push_back(batch);
        else m_receivedBatches[kept++] = batch;
    }
    m_receivedBatches.resize(kept);
    std::stable_sort(due.begin(), due.end(),
                     [](const CTurnBatch* a, const CTurnBatch* b) { return a->GetSenderId() < b->GetSenderId(); });

    CNetSyncChecksums local;
    const uint64_t localId = GetLocalPlayerId().ToUInt64();
    for (const CTurnBatch* batch : due)
        if (batch->uTurn == turn && batch->GetSenderId() == localId && batch->iSession == m_iSession) {
            local = batch->checksums;
            break;
        }
    CReplayManager* replay = GetReplayManager();
    const bool record = replay == nullptr || !replay->IsPlayback();
    const bool write = replay != nullptr && replay->IsRecording();
    const uint32_t resets = m_uResetCount;

    for (size_t index = 0; index < due.size(); ++index) {
        CTurnBatch* batch = due[index];
        if (batch->uTurn == turn) {
            if (record && !(batch->checksums == local)) {
                ReportSyncFailure(turn, local, batch->checksums);
                RaiseSyncFailure();
            }
            if (write && !batch->commands.empty()) replay->WriteTurn(*batch);
            for (const CNetCommand* command : batch->commands) {
                if (IsNetLogged(NET_DEBUG_TURNS))
                    SDK_LOG(GetNetLog()).Printf("%sTurn %04d contain command %02d", TurnPrefix().c_str(),
                                                static_cast<int>(turn), command->GetType());
                ExecuteCommand(command, 0);
                if (m_uResetCount != resets) {
                    // A command reset the lockstep: the turn ends here.
                    for (size_t rest = index; rest < due.size(); ++rest) GiveBatch(due[rest]);
                    return;
                }
            }
        }
        GiveBatch(batch);
    }
}

void CNetManager::ReleaseStoredTurn(uint32_t turn) {
    if (turn < m_uOldestStoredTurn || turn >= m_uOldestStoredTurn + m_pendingTurns.size()) return;
    CPendingTurn& slot = m_pendingTurns[turn - m_uOldestStoredTurn];
    if (slot.pCommands != nullptr) {
        RecycleCommandList(slot.pCommands);
        GiveList(slot.pCommands);
        slot.pCommands = nullptr;
    }
    if (turn == m_uOldestStoredTurn) {
        m_pendingTurns.pop_front();
        ++m_uOldestStoredTurn;
    }
}

void CNetManager::ReleaseStoredTurnsUpTo(uint32_t turn) {
    while (!m_pendingTurns.empty() && m_uOldestStoredTurn <= turn) ReleaseStoredTurn(m_uOldestStoredTurn);
}

void CNetManager::ClearStoredCommandLists() {
    if (IsNetLogged(NET_DEBUG_INFO) && !m_pendingTurns.empty())
        SDK_LOG(GetNetLog()).Printf("Net: T(%04d) : ClearStoredCommandLists(%02d)", static_cast<int>(m_uCurrentTurn),
                                    static_cast<int>(m_uOldestStoredTurn));
    while (!m_pendingTurns.empty()) ReleaseStoredTurn(m_uOldestStoredTurn);
}

void CNetManager::ClearReceivedBatches() {
    for (CTurnBatch* batch : m_receivedBatches) GiveBatch(batch);
    m_receivedBatches.clear();
}

uint32_t CNetManager::GetLastReceivedTurn() const {
    uint32_t last = 0;
    for (const CTurnBatch* batch : m_receivedBatches) last = std::max(last, batch->uTurn);
    return last;
}

// ------------------------------------------------------------ lockstep switch

bool CNetManager::ChangeSync(bool on, int32_t session) {
    if (IsNetLogged(NET_DEBUG_INFO))
        SDK_LOG(GetNetLog()).Printf("Net(T %04d:%02d): Change sync to %i", static_cast<int>(m_uCurrentTurn), session,
                                    on ? 1 : 0);
    if (on && m_bLockstep) {
        m_iPreviousSession = m_iSession;
    } else {
        ClearStoredCommandLists();
        ClearReceivedBatches();
        RecycleCommandList(m_pCurrentList);
        ++m_uResetCount;
        m_iPreviousSession = -1;
        m_iSession = session;
        m_uSessionElapsed = 0;
        m_uCurrentTurn = 0;
        m_bStoredThisStep = false;
        m_uTurnAccumulator = 0;
        m_uResendAccumulator = 0;
    }
    m_bLockstep = on;
    return on;
}

bool CNetManager::SendSync(bool on, int32_t session) {
    if (IsNetLogged(NET_DEBUG_INFO))
        SDK_LOG(GetNetLog()).Printf("Net(%02d): SendSync: %d)", m_iSession, on ? 1 : 0);
    uint8_t message[kSyncSize] = {};
    WriteWord(message, kSyncTag);
    message[4] = on ? 1 : 0;
    WriteWord(message + 8, static_cast<uint32_t>(session));
    return Send(message, kSyncSize, Sdk::kNetPlayerAll, kGameSendClass);
}

bool CNetManager::ReceiveSync(const Sdk::SNetPlayerId& sender, bool on, int32_t session) {
    if (IsNetLogged(NET_DEBUG_INFO))
        SDK_LOG(GetNetLog()).Printf("Net: ReceiveSync:%d PlayerId:%d)", on ? 1 : 0, static_cast<int>(sender.uLow));
    ChangeSync(on, session);
    PostNetEvent(CNetEventSync(on, session));
    return true;
}

void CNetManager::RaiseSyncFailure() {
    PostNetEvent(CNetEventNetworkSyncFailure());
}

// ------------------------------------------------------------ command-layer defaults

bool CNetManager::PostNetEvent(const CNetEvent& /*event*/) { return false; }

CNetSyncChecksums CNetManager::ComputeSyncChecksums() {
    CNetSyncChecksums sums;
    sums.aiValues.fill(666);
    return sums;
}

void CNetManager::ReportSyncFailure(uint32_t /*turn*/, const CNetSyncChecksums& /*local*/,
                                    const CNetSyncChecksums& /*distant*/) {}

bool CNetManager::ExecuteCommand(const CNetCommand* /*record*/, uint8_t /*deferred*/) { return true; }

void CNetManager::FilterPendingCommands(CCommandList& /*list*/) {}

} // namespace KR
