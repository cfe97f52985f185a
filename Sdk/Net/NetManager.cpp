#include "Sdk/Net/NetManager.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <random>

#include "Sdk/Common/ByteOrder.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Net/ENet/Transport.h"

SDK_IMPLEMENT_CLASS(Sdk::CNetEvent, "CNetEvent")
SDK_IMPLEMENT_CLASS(Sdk::CNetEventConnectComplete, "CNetEventConnectComplete", &Sdk::CNetEvent::GetClassDesc())
SDK_IMPLEMENT_CLASS(Sdk::CNetEventHostResponse, "CNetEventHostResponse", &Sdk::CNetEvent::GetClassDesc())
SDK_IMPLEMENT_CLASS(Sdk::CNetEventAsyncEnumHostsComplete, "CNetEventAsyncEnumHostsComplete",
                    &Sdk::CNetEvent::GetClassDesc())
SDK_IMPLEMENT_CLASS(Sdk::CNetManager, "CNetManager")

namespace Sdk {

namespace {

// Session handshake message ids (behind the transport's reliable channel).
constexpr uint8_t kMsgJoinRequest = 64; // u32 protocol, name (length byte + text)
constexpr uint8_t kMsgJoinAccept = 65;  // your id (2 x u32), host id (2 x u32), host name
constexpr uint8_t kMsgJoinRefuse = 66;  // reason byte
constexpr uint32_t kJoinProtocol = 0x4B524E31u;

enum ERefuse : uint8_t {
    REFUSE_NOT_HOSTING = 1,
    REFUSE_FULL = 2,
    REFUSE_BAD_REQUEST = 3,
    REFUSE_PROTOCOL = 4,
};

const char* RefuseText(uint8_t reason) {
    switch (reason) {
    case REFUSE_NOT_HOSTING: return "Connection refused (not hosting)";
    case REFUSE_FULL: return "Connection refused (session full)";
    case REFUSE_BAD_REQUEST: return "Connection refused (bad join request)";
    case REFUSE_PROTOCOL: return "Connection refused (other protocol)";
    default: return "Connection refused";
    }
}

// Offline datagram kinds (host queries and pings).
constexpr uint8_t kOfflineHostQuery = 1;    // u32 token
constexpr uint8_t kOfflineHostResponse = 2; // u32 token, u32 size, block
constexpr uint8_t kOfflinePing = 3;         // u32 stamp
constexpr uint8_t kOfflinePong = 4;         // u32 stamp, u32 size, ping-response data

// Relay server operations (behind byte 127).
constexpr uint8_t kRelayHost = 1;
constexpr uint8_t kRelayJoin = 2;

constexpr uint32_t kBroadcastWord = 0xFFFFFFFFu;

void PutName(std::vector<uint8_t>& out, const std::string& name) {
    size_t n = std::min<size_t>(name.size(), 255);
    out.push_back(static_cast<uint8_t>(n));
    out.insert(out.end(), name.begin(), name.begin() + static_cast<std::ptrdiff_t>(n));
}

// Bounds-checked reading of a received message.
class CReader {
public:
    CReader(const uint8_t* data, size_t size) : m_pData(data), m_uSize(size) {}
    bool U8(uint8_t& v) {
        if (m_uSize - m_uPos < 1) return Fail();
        v = m_pData[m_uPos++];
        return true;
    }
    bool U32(uint32_t& v) {
        if (m_uSize - m_uPos < 4) return Fail();
        v = ReadLE32(m_pData + m_uPos);
        m_uPos += 4;
        return true;
    }
    bool Bytes(size_t n, const uint8_t*& out) {
        if (m_uSize - m_uPos < n) return Fail();
        out = m_pData + m_uPos;
        m_uPos += n;
        return true;
    }
    bool Name(std::string& out) {
        uint8_t n = 0;
        const uint8_t* p = nullptr;
        if (!U8(n) || !Bytes(n, p)) return Fail();
        out.assign(reinterpret_cast<const char*>(p), n);
        return true;
    }
    size_t Remaining() const { return m_uSize - m_uPos; }
    bool AtEnd() const { return m_uPos == m_uSize; }

private:
    bool Fail() {
        m_uPos = m_uSize;
        return false;
    }
    const uint8_t* m_pData;
    size_t m_uSize;
    size_t m_uPos = 0;
};

double SecondsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

} // namespace

// ---------------------------------------------------------------------------
// Addresses

bool NetAddressFromString(const std::string& text, CNetAddress& out) {
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (text.empty() || !isDigit(text.front()) || !isDigit(text.back())) return false;
    return out.FromString(text);
}

uint32_t NetAddressToWord(const CNetAddress& address) { return htonl(address.ToUInt32()); }

CNetAddress NetAddressFromWord(uint32_t word) { return CNetAddress::FromUInt32(ntohl(word)); }

// ---------------------------------------------------------------------------
// Batch message

uint64_t CNetBatchMessage::ComputeSize(uint32_t headerSize, uint32_t itemSize, uint32_t maxCount) {
    uint64_t sum = kFrontSize + static_cast<uint64_t>(headerSize) + static_cast<uint64_t>(itemSize) * maxCount;
    uint64_t total = sum + (4 - sum % 4);
    return total > kMaxSize ? 0 : total;
}

bool CNetBatchMessage::Layout(uint32_t headerSize, uint32_t itemSize, uint32_t maxCount, uint32_t kind) {
    m_header.clear();
    m_message.clear();
    m_header.shrink_to_fit();
    m_message.shrink_to_fit();
    m_uHeaderSize = m_uItemSize = m_uMaxCount = m_uCount = 0;
    m_uKind = kind;
    if (headerSize == 0 && itemSize == 0 && maxCount == 0) return true;
    uint64_t size = ComputeSize(headerSize, itemSize, maxCount);
    if (size == 0 || maxCount > kMaxItemCount) return false;
    m_uHeaderSize = headerSize;
    m_uItemSize = itemSize;
    m_uMaxCount = maxCount;
    m_header.assign(headerSize, 0);
    m_message.assign(static_cast<size_t>(size), 0);
    return true;
}

void CNetBatchMessage::SetHeader(const void* header) {
    if (header && m_uHeaderSize) std::memcpy(m_header.data(), header, m_uHeaderSize);
}

void CNetBatchMessage::Clear() {
    std::fill(m_message.begin(), m_message.end(), 0);
    m_uCount = 0;
}

bool CNetBatchMessage::AddItem(const void* item) {
    if (!item || m_message.empty() || m_uCount >= m_uMaxCount) return false;
    size_t offset = kFrontSize + m_uHeaderSize + static_cast<size_t>(m_uCount) * m_uItemSize;
    if (m_uItemSize) std::memcpy(m_message.data() + offset, item, m_uItemSize);
    ++m_uCount;
    return true;
}

bool CNetBatchMessage::Send(CNetManager& manager) {
    if (m_message.empty()) return false;
    uint8_t* p = m_message.data();
    WriteLE32(p + 0, kMagic);
    WriteLE32(p + 4, m_uKind);
    WriteLE32(p + 8, m_uCount);
    WriteLE32(p + 12, m_uItemSize);
    WriteLE32(p + 16, m_uHeaderSize);
    if (m_uHeaderSize) std::memcpy(p + kFrontSize, m_header.data(), m_uHeaderSize);
    m_uCount = 0;
    return manager.SendToAll(m_message.data(), static_cast<uint32_t>(m_message.size()));
}

CNetBatchMessage::EParse CNetBatchMessage::Parse(const void* data, uint32_t size, SView& out, std::string* reason) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    if (!p || size < 4 || ReadLE32(p) != kMagic) return NOT_BATCH;
    auto malformed = [&](const char* why) {
        if (reason) *reason = why;
        return MALFORMED;
    };
    if (size < kFrontSize) return malformed("shorter than its front fields");
    uint32_t kind = ReadLE32(p + 4);
    uint32_t count = ReadLE32(p + 8);
    uint32_t itemSize = ReadLE32(p + 12);
    uint32_t headerSize = ReadLE32(p + 16);
    if (headerSize > size - kFrontSize) return malformed("header beyond the end of the message");
    if (count > 0 && itemSize == 0) return malformed("items of size 0");
    if (count > kMaxItemCount) return malformed("more items than a batch may hold");
    uint64_t need = kFrontSize + static_cast<uint64_t>(headerSize) + static_cast<uint64_t>(count) * itemSize;
    if (need > size) return malformed("items beyond the end of the message");

    out.uKind = kind;
    out.uHeaderSize = headerSize;
    out.uItemSize = itemSize;
    out.pHeader = p + kFrontSize;
    out.items.clear();
    out.items.reserve(count);
    const uint8_t* item = p + kFrontSize + headerSize;
    for (uint32_t i = 0; i < count; ++i, item += itemSize) out.items.push_back({item, itemSize});
    return PARSED;
}

// ---------------------------------------------------------------------------
// Manager: life cycle

CNetManager::CNetManager() = default;

CNetManager::~CNetManager() { ShutdownTransport(); }

CLog* CNetManager::DiagLog() const { return m_pLog ? m_pLog : CLog::GetCurrent(); }

void CNetManager::ShutdownTransport() {
    if (m_pTransport) {
        m_pTransport->Destroy();
        m_pTransport.reset();
    }
    m_peers.clear();
    m_enum = SEnumeration();
    m_pinged.clear();
    m_querySources.clear();
    ++m_uGeneration;
}

void CNetManager::ResetMembers() {
    m_players.clear();
    m_address = kNetAddressLoopback;
    m_strName.clear();
    m_bHost = false;
    m_bSessionActive = false;
    m_bHosting = false;
    m_iPort = 0;
    m_iDefaultSendClass = 0;
    m_enumSettings = SNetHostEnumSettings();
    m_pLog = nullptr;
    m_localPlayerId = kNetPlayerAll;
    m_iMaxConnections = 1;
    m_pHostInfo = nullptr;
    m_uHostInfoSize = 0;
    m_pingResponse.clear();
    m_bUseRelay = false;
    m_serverAddress = kNetAddressNone;
    m_uServerPort = 0;
    m_batch.Layout(0, 0, 0, 0);
}

bool CNetManager::InitTransport(CLog* log, bool host, const CNetAddress& address, const std::string& name,
                                const SNetHostEnumSettings* enumSettings, int port, int defaultSendClass,
                                int maxConnections) {
    ShutdownTransport();
    m_pLog = log;
    SDK_LOG(m_pLog).WriteLine("Initializing Net Manager");

    m_bHost = host;
    m_address = address;
    m_strName = name;
    if (enumSettings) m_enumSettings = *enumSettings;
    m_iDefaultSendClass = defaultSendClass;
    m_iMaxConnections = maxConnections <= 0 ? 1 : maxConnections;
    m_bSessionActive = false;
    m_bHosting = false;
    m_players.clear();
    m_localPlayerId = kNetPlayerAll;
    m_iPort = port;

    bool bind = host || m_iPortAllocation == 1;
    auto transport = std::make_unique<ENet::CTransport>();
    // Room for the players, the callers of one address still introducing
    // themselves (or being refused) and the relay server.
    size_t slots = static_cast<size_t>(m_iMaxConnections) + kMaxCallersPerAddress + 1;
    if (port < 0 || port > 65535 || !transport->Create(bind ? static_cast<uint16_t>(port) : 0, slots)) {
        SDK_LOG(m_pLog).WriteLine("Net Manager initialization error");
        return false;
    }
    m_pTransport = std::move(transport);
    if (bind && port == 0) m_iPort = m_pTransport->GetBoundPort();
    return true;
}

void CNetManager::Release() {
    ShutdownTransport();
    ResetMembers();
}

bool CNetManager::IsAvailable() const { return m_pTransport != nullptr; }

uint16_t CNetManager::GetLocalPort() const { return m_pTransport ? m_pTransport->GetBoundPort() : 0; }

bool CNetManager::GetLocalAddress(CNetAddress& out) const {
    out = kNetAddressNone;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool loopback = false;
    bool found = false;
    for (ifaddrs* it = list; it; it = it->ifa_next) {
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET || !(it->ifa_flags & IFF_UP)) continue;
        const sockaddr_in* in = reinterpret_cast<const sockaddr_in*>(it->ifa_addr);
        if (it->ifa_flags & IFF_LOOPBACK) {
            loopback = true;
            continue;
        }
        out = NetAddressFromWord(in->sin_addr.s_addr);
        found = true;
        break;
    }
    freeifaddrs(list);
    if (!found && loopback) out = kNetAddressLoopback;
    return out != kNetAddressNone;
}

// ---------------------------------------------------------------------------
// Hosting and joining

bool CNetManager::Connect() {
    SDK_LOG(m_pLog).Printf("%16.16s : Connection", m_strName.c_str());
    bool ok = m_bHost ? StartHosting() : JoinHost();
    m_bSessionActive = ok;
    return ok;
}

bool CNetManager::ConnectTo(const CNetAddress& address, uint16_t port) {
    if (m_bHost) return false;
    m_address = address;
    m_iPort = port;
    bool ok = JoinHost();
    m_bSessionActive = ok;
    return ok;
}

bool CNetManager::StartHosting() {
    if (!m_pTransport) return false;
    if (m_bHosting) return true;
    for (const auto& [peer, record] : m_peers)
        if (record.eKind == SPeer::OUTGOING) return false; // joining another host
    m_bHosting = true;
    CNetAddress local;
    GetLocalAddress(local);
    m_localPlayerId = SNetPlayerId(NetAddressToWord(local), m_pTransport->GetBoundPort());
    SNetPlayer entry{m_strName, m_localPlayerId};
    OnPlayerCreated(entry.id, entry, 1);
    return true;
}

bool CNetManager::JoinHost() {
    if (m_iPort <= 0 || m_iPort > 65535) return false;
    return JoinAddress(m_address, static_cast<uint16_t>(m_iPort));
}

bool CNetManager::JoinAddress(const CNetAddress& address, uint16_t port) {
    if (m_bHosting || !m_pTransport) return false;
    for (const auto& [peer, record] : m_peers)
        if (record.eKind == SPeer::OUTGOING) return false; // one host at a time
    return CallPeer(address, port, SPeer::OUTGOING);
}

bool CNetManager::CallPeer(const CNetAddress& address, uint16_t port, SPeer::EKind kind) {
    const ENet::TPeer peer = m_pTransport->Connect(ENet::SEndpoint{NetAddressToWord(address), port}, m_uWorkTimeout);
    if (peer == ENet::kNoPeer) return false;
    SPeer& record = m_peers[peer];
    record = SPeer();
    record.eKind = kind;
    record.eState = SPeer::CONNECTING;
    record.since = TClock::now();
    m_pTransport->Flush();
    return true;
}

// ---------------------------------------------------------------------------
// Sending and receiving

bool CNetManager::SendToAll(const void* data, uint32_t size) {
    if (!m_bSessionActive) return false;
    return Send(data, size, kNetPlayerAll, m_iDefaultSendClass);
}

bool CNetManager::Send(const void* data, uint32_t size, const SNetPlayerId& target, int /*sendClass*/) {
    if (!data || size == 0) return false;
    if (target.IsAll()) {
        uint32_t generation = m_uGeneration;
        OnReceive(data, size, m_localPlayerId);
        if (!Alive(generation) || !m_pTransport) return true;
        bool ok = true;
        for (const auto& [peer, record] : m_peers) {
            if (record.eKind != SPeer::SERVER && record.eState == SPeer::JOINED)
                ok = m_pTransport->Send(peer, kMessageIdData, data, size) && ok;
        }
        m_pTransport->Flush();
        return ok;
    }
    if (!m_localPlayerId.IsAll() && target == m_localPlayerId) {
        OnReceive(data, size, m_localPlayerId);
        return true;
    }
    uint32_t peer = FindPeerOfPlayer(target);
    if (peer == ENet::kNoPeer || !m_pTransport) return false;
    bool ok = m_pTransport->Send(peer, kMessageIdData, data, size);
    m_pTransport->Flush();
    return ok;
}

bool CNetManager::OnReceive(const void* data, uint32_t size, const SNetPlayerId& sender) {
    CNetBatchMessage::SView view;
    std::string reason;
    switch (CNetBatchMessage::Parse(data, size, view, &reason)) {
    case CNetBatchMessage::NOT_BATCH:
        return false;
    case CNetBatchMessage::MALFORMED:
        SDK_LOG(DiagLog()).Printf("Net: dropped a malformed batch message from %08X:%08X (%u bytes): %s",
                                  sender.uLow, sender.uHigh, size, reason.c_str());
        return true;
    case CNetBatchMessage::PARSED:
        break;
    }
    if (!OnAcceptBatchHeader(view.uKind, sender, view.pHeader, view.uHeaderSize)) return false;
    // The list is built once; refused items leave it in place.
    std::vector<SNetBatchItem>& items = view.items;
    items.erase(std::remove_if(items.begin(), items.end(),
                               [&](const SNetBatchItem& item) {
                                   return !OnAcceptBatchItem(view.uKind, sender, item.pData, item.uSize);
                               }),
                items.end());
    return OnBatchReceived(view.uKind, sender.uLow, sender.uHigh, view.pHeader, view.uHeaderSize, items);
}

const SNetPlayer& CNetManager::FindPlayer(const SNetPlayerId& id) const {
    static const SNetPlayer s_unknown{"<unknown player>", kNetPlayerAll};
    for (const SNetPlayer& player : m_players)
        if (player.id == id) return player;
    return s_unknown;
}

// ---------------------------------------------------------------------------
// Default hooks

void CNetManager::PostKitEvent(const CNetEvent& event) {
    if (m_eventHandler) m_eventHandler(event);
}

void CNetManager::OnPingReply(const std::string& address, uint32_t port, uint32_t value) {
    SDK_LOG(m_pLog).Printf("Ping Reply from : %s - %u -%u", address.c_str(), port, value);
}

void CNetManager::OnHostResponse(const void* data, uint32_t size) {
    PostKitEvent(CNetEventHostResponse(data, size, m_responderAddress, m_uResponderPort));
}

void CNetManager::OnHostMigrate(int value, int /*other*/) {
    SDK_LOG(m_pLog).Printf("%16.16s : Host changed (%d)", m_strName.c_str(), value);
}

void CNetManager::OnConnectComplete(int result, const std::string& message) {
    SDK_LOG(m_pLog).Printf("Accepted connection ? %d - Message : %s", result, message.c_str());
    PostKitEvent(CNetEventConnectComplete(result, message));
}

void CNetManager::OnPlayerCreated(const SNetPlayerId& id, const SNetPlayer& entry, uint32_t /*value*/) {
    for (SNetPlayer& player : m_players) {
        if (player.id == id) {
            player.strName = entry.strName;
            return;
        }
    }
    m_players.push_back(SNetPlayer{entry.strName, id});
}

void CNetManager::OnPlayerDestroyed(const SNetPlayerId& id, const SNetPlayer& /*entry*/, uint32_t /*reason*/,
                                    uint32_t /*other*/) {
    m_players.erase(std::remove_if(m_players.begin(), m_players.end(),
                                   [&](const SNetPlayer& player) { return player.id == id; }),
                    m_players.end());
}

void CNetManager::OnAsyncEnumHostsComplete() { PostKitEvent(CNetEventAsyncEnumHostsComplete()); }

// ---------------------------------------------------------------------------
// Per-frame pump

bool CNetManager::Update() {
    if (!m_pTransport) return true;
    uint32_t generation = m_uGeneration;
    std::vector<ENet::SEvent> events;
    m_pTransport->Service(events);
    for (ENet::SEvent& event : events) {
        Dispatch(event);
        if (!Alive(generation)) return true;
    }
    CheckHandshakeTimeouts();
    if (!Alive(generation)) return true;
    UpdateEnumeration();
    if (!Alive(generation)) return true;
    m_pTransport->Flush();
    return true;
}

void CNetManager::Dispatch(ENet::SEvent& event) {
    switch (event.eType) {
    case ENet::SEvent::CONNECT: OnTransportConnect(event); break;
    case ENet::SEvent::DISCONNECT: OnTransportDisconnect(event); break;
    case ENet::SEvent::RECEIVE: OnTransportReceive(event); break;
    case ENet::SEvent::OFFLINE: OnOfflineMessage(event); break;
    }
}

CNetManager::SPeer* CNetManager::FindPeer(uint32_t peer) {
    auto it = m_peers.find(peer);
    return it == m_peers.end() ? nullptr : &it->second;
}

uint32_t CNetManager::FindPeerOfPlayer(const SNetPlayerId& id) const {
    for (const auto& [peer, record] : m_peers)
        if (record.eKind != SPeer::SERVER && record.eState == SPeer::JOINED && record.player.id == id) return peer;
    return ENet::kNoPeer;
}

size_t CNetManager::CountJoinedPeers() const {
    size_t count = 0;
    for (const auto& [peer, record] : m_peers)
        if (record.eKind == SPeer::INCOMING && record.eState == SPeer::JOINED) ++count;
    return count;
}

void CNetManager::OnTransportConnect(ENet::SEvent& event) {
    SPeer* record = FindPeer(event.uPeer);
    if (!record) {
        // A machine calling in: it must introduce itself before it counts,
        // and one address may hold only a few such calls at a time.
        size_t calling = 0;
        for (const auto& [peer, other] : m_peers)
            if (other.eKind == SPeer::INCOMING && other.eState == SPeer::HANDSHAKE &&
                other.uAddress == event.endpoint.uHost)
                ++calling;
        if (calling >= kMaxCallersPerAddress) {
            SDK_LOG(DiagLog()).Printf("Net: refused a calling machine: too many calls from %s",
                                      NetAddressFromWord(event.endpoint.uHost).ToString().c_str());
            m_pTransport->DisconnectNow(event.uPeer);
            return;
        }
        SPeer& incoming = m_peers[event.uPeer];
        incoming.eKind = SPeer::INCOMING;
        incoming.eState = SPeer::HANDSHAKE;
        incoming.since = TClock::now();
        incoming.uAddress = event.endpoint.uHost;
        m_pTransport->SetTimeout(event.uPeer, m_uWorkTimeout);
        return;
    }
    if (record->eKind == SPeer::SERVER) {
        record->eState = SPeer::JOINED;
        OnConServerConnect(1, nullptr);
        return;
    }
    if (record->eKind == SPeer::OUTGOING && record->eState == SPeer::CONNECTING) {
        record->eState = SPeer::HANDSHAKE;
        record->since = TClock::now();
        std::vector<uint8_t> body;
        AppendLE32(body, kJoinProtocol);
        PutName(body, m_strName);
        m_pTransport->Send(event.uPeer, kMsgJoinRequest, body.data(), body.size());
    }
}

void CNetManager::OnTransportDisconnect(ENet::SEvent& event) {
    auto it = m_peers.find(event.uPeer);
    if (it == m_peers.end()) return;
    SPeer record = it->second;
    m_peers.erase(it);
    switch (record.eKind) {
    case SPeer::SERVER:
        if (record.eState == SPeer::JOINED)
            OnConServerConnectionLost(nullptr);
        else
            OnConServerConnect(0, nullptr);
        return;
    case SPeer::OUTGOING:
        if (record.eState != SPeer::JOINED) {
            m_bSessionActive = false;
            OnConnectComplete(0, "Connection failed");
            return;
        }
        OnPlayerDestroyed(record.player.id, record.player, 0, 0);
        return;
    case SPeer::INCOMING:
        if (record.eState == SPeer::JOINED) OnPlayerDestroyed(record.player.id, record.player, 0, 0);
        return;
    }
}

void CNetManager::OnTransportReceive(ENet::SEvent& event) {
    SPeer* record = FindPeer(event.uPeer);
    if (!record) {
        SDK_LOG(DiagLog()).Printf("Net: dropped a message of an unknown connection (%zu bytes)", event.data.size());
        return;
    }
    if (event.data.empty()) {
        SDK_LOG(DiagLog()).WriteLine("Net: dropped an empty message");
        return;
    }
    uint8_t id = event.data[0];
    const uint8_t* body = event.data.data() + 1;
    size_t size = event.data.size() - 1;

    if (record->eKind == SPeer::SERVER) {
        if (id == kMessageIdRelay)
            OnRelayMessage(body, size);
        else
            SDK_LOG(DiagLog()).Printf("Net: dropped a message of the relay server with id %u", id);
        return;
    }
    switch (id) {
    case kMessageIdData:
        if (record->eState != SPeer::JOINED) {
            SDK_LOG(DiagLog()).WriteLine("Net: dropped a message of a machine that has not joined");
        } else if (size == 0) {
            SDK_LOG(DiagLog()).WriteLine("Net: dropped an empty message");
        } else if (size >= 12 && ReadLE32(body) == CNetBatchMessage::kMagic &&
                   ReadLE32(body + 8) > CNetBatchMessage::kMaxItemCount) {
            DropPeer(event.uPeer, "a batch message with more items than a batch may hold");
        } else {
            SNetPlayerId sender = record->player.id;
            try {
                OnReceive(body, static_cast<uint32_t>(size), sender);
            } catch (const std::bad_alloc&) {
                DropPeer(event.uPeer, "a message that could not be handled (out of memory)");
            }
        }
        return;
    case kMsgJoinRequest:
        if (record->eKind == SPeer::INCOMING && record->eState == SPeer::HANDSHAKE) {
            OnJoinRequest(event.uPeer, *record, body, size);
            return;
        }
        break;
    case kMsgJoinAccept:
        if (record->eKind == SPeer::OUTGOING && record->eState == SPeer::HANDSHAKE) {
            OnJoinAccept(event.uPeer, *record, body, size);
            return;
        }
        break;
    case kMsgJoinRefuse:
        if (record->eKind == SPeer::OUTGOING && record->eState == SPeer::HANDSHAKE) {
            OnJoinRefuse(event.uPeer, *record, body, size);
            return;
        }
        break;
    default:
        SDK_LOG(DiagLog()).Printf("Net: dropped a message with the unknown id %u (%zu bytes)", id, size);
        return;
    }
    SDK_LOG(DiagLog()).Printf("Net: dropped an unexpected session message %u", id);
}

void CNetManager::RefuseJoin(uint32_t peer, uint8_t reason, const char* why) {
    SDK_LOG(DiagLog()).Printf("Net: refused a joining machine: %s", why);
    m_pTransport->Send(peer, kMsgJoinRefuse, &reason, 1);
    m_pTransport->Disconnect(peer);
    m_peers.erase(peer);
}

void CNetManager::DropPeer(uint32_t peer, const char* why) {
    if (!FindPeer(peer)) return;
    ENet::SEvent gone;
    gone.eType = ENet::SEvent::DISCONNECT;
    gone.uPeer = peer;
    gone.endpoint = m_pTransport->GetPeerEndpoint(peer);
    SDK_LOG(DiagLog()).Printf("Net: dropped the machine %s:%u: it sent %s",
                              NetAddressFromWord(gone.endpoint.uHost).ToString().c_str(), gone.endpoint.uPort, why);
    m_pTransport->DisconnectNow(peer);
    OnTransportDisconnect(gone);
}

// A joining player's name: not empty, no control characters, and not the
// name (in any case) of a player already in the session, the host included.
bool CNetManager::IsAcceptableName(const std::string& name) const {
    if (name.empty()) return false;
    for (char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return false;
    }
    const auto lower = [](std::string text) {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return text;
    };
    const std::string wanted = lower(name);
    for (const SNetPlayer& player : m_players)
        if (lower(player.strName) == wanted) return false;
    return true;
}

void CNetManager::OnJoinRequest(uint32_t peer, SPeer& record, const uint8_t* data, size_t size) {
    CReader reader(data, size);
    uint32_t protocol = 0;
    std::string name;
    if (!reader.U32(protocol) || !reader.Name(name) || !reader.AtEnd())
        return RefuseJoin(peer, REFUSE_BAD_REQUEST, "malformed join request");
    if (protocol != kJoinProtocol) return RefuseJoin(peer, REFUSE_PROTOCOL, "other protocol");
    if (!IsAcceptableName(name))
        return RefuseJoin(peer, REFUSE_BAD_REQUEST, "empty, unprintable or already used player name");
    if (!m_bHosting) return RefuseJoin(peer, REFUSE_NOT_HOSTING, "not hosting");
    if (CountJoinedPeers() >= static_cast<size_t>(m_iMaxConnections))
        return RefuseJoin(peer, REFUSE_FULL, "session full");

    ENet::SEndpoint endpoint = m_pTransport->GetPeerEndpoint(peer);
    SNetPlayerId id(endpoint.uHost, endpoint.uPort);
    if (id.IsAll() || id == m_localPlayerId || FindPeerOfPlayer(id) != ENet::kNoPeer)
        return RefuseJoin(peer, REFUSE_BAD_REQUEST, "player id already in use");

    record.eState = SPeer::JOINED;
    record.player = SNetPlayer{name, id};
    std::vector<uint8_t> body;
    AppendLE32(body, id.uLow);
    AppendLE32(body, id.uHigh);
    AppendLE32(body, m_localPlayerId.uLow);
    AppendLE32(body, m_localPlayerId.uHigh);
    PutName(body, m_strName);
    m_pTransport->Send(peer, kMsgJoinAccept, body.data(), body.size());
    m_pTransport->Flush();

    SNetPlayer entry = record.player;
    OnPlayerCreated(entry.id, entry, 0);
}

void CNetManager::OnJoinAccept(uint32_t peer, SPeer& record, const uint8_t* data, size_t size) {
    CReader reader(data, size);
    SNetPlayerId own, host;
    std::string hostName;
    bool ok = reader.U32(own.uLow) && reader.U32(own.uHigh) && reader.U32(host.uLow) && reader.U32(host.uHigh) &&
              reader.Name(hostName) && reader.AtEnd();
    if (!ok || own.IsAll() || host.IsAll() || own == host) {
        SDK_LOG(DiagLog()).WriteLine("Net: dropped a malformed join answer");
        m_pTransport->DisconnectNow(peer);
        m_peers.erase(peer);
        m_bSessionActive = false;
        OnConnectComplete(0, "Connection failed");
        return;
    }
    record.eState = SPeer::JOINED;
    record.player = SNetPlayer{hostName, host};
    m_localPlayerId = own;

    uint32_t generation = m_uGeneration;
    SNetPlayer local{m_strName, own};
    OnPlayerCreated(own, local, 1);
    if (!Alive(generation)) return;
    SNetPlayer hostEntry{hostName, host};
    OnPlayerCreated(host, hostEntry, 0);
    if (!Alive(generation)) return;
    OnConnectComplete(1, "Connection accepted");
}

void CNetManager::OnJoinRefuse(uint32_t peer, SPeer& /*record*/, const uint8_t* data, size_t size) {
    CReader reader(data, size);
    uint8_t reason = 0;
    if (!reader.U8(reason) || !reader.AtEnd()) {
        SDK_LOG(DiagLog()).WriteLine("Net: malformed refusal of a join");
        reason = 0;
    }
    m_pTransport->DisconnectNow(peer);
    m_peers.erase(peer);
    m_bSessionActive = false;
    OnConnectComplete(0, RefuseText(reason));
}

void CNetManager::CheckHandshakeTimeouts() {
    std::vector<std::pair<uint32_t, SPeer::EKind>> late;
    for (const auto& [peer, record] : m_peers) {
        const uint32_t limit =
            record.eKind == SPeer::INCOMING ? std::min(m_uWorkTimeout, m_uHandshakeTimeout) : m_uWorkTimeout;
        if (record.eState == SPeer::HANDSHAKE && record.eKind != SPeer::SERVER &&
            SecondsSince(record.since) * 1000.0 >= static_cast<double>(limit))
            late.push_back({peer, record.eKind});
    }
    uint32_t generation = m_uGeneration;
    for (auto [peer, kind] : late) {
        if (!Alive(generation)) return;
        m_pTransport->DisconnectNow(peer);
        m_peers.erase(peer);
        if (kind == SPeer::OUTGOING) {
            m_bSessionActive = false;
            OnConnectComplete(0, "Connection timed out");
        } else {
            SDK_LOG(DiagLog()).WriteLine("Net: a calling machine never introduced itself");
        }
    }
}

// ---------------------------------------------------------------------------
// Offline messages: host queries and pings

void CNetManager::OnOfflineMessage(ENet::SEvent& event) {
    CReader reader(event.data.data(), event.data.size());
    uint8_t kind = 0;
    uint32_t value = 0;
    if (!reader.U8(kind) || !reader.U32(value)) {
        SDK_LOG(DiagLog()).Printf("Net: dropped a truncated offline message (%zu bytes)", event.data.size());
        return;
    }
    ENet::SEndpoint from = event.endpoint;

    switch (kind) {
    case kOfflineHostQuery: {
        if (!reader.AtEnd()) break;
        if (!m_bHosting || !m_pHostInfo) return;
        if (!MayAnswerQuery(from.uHost)) return;
        uint32_t generation = m_uGeneration;
        OnHostQuery();
        if (!Alive(generation) || !m_bHosting || !m_pHostInfo) return;
        std::vector<uint8_t> answer;
        answer.push_back(kOfflineHostResponse);
        AppendLE32(answer, value);
        AppendLE32(answer, m_uHostInfoSize);
        const uint8_t* block = static_cast<const uint8_t*>(m_pHostInfo);
        answer.insert(answer.end(), block, block + m_uHostInfoSize);
        m_pTransport->SendOffline(from, answer.data(), answer.size());
        return;
    }
    case kOfflineHostResponse: {
        uint32_t size = 0;
        const uint8_t* block = nullptr;
        if (!reader.U32(size) || !reader.Bytes(size, block) || !reader.AtEnd()) break;
        if (!m_enum.bRunning || m_bHosting || value != m_enum.uToken || !IsQueriedMachine(from))
            return; // not asked for
        m_responderAddress = NetAddressFromWord(from.uHost);
        m_uResponderPort = from.uPort;
        OnHostResponse(block, size);
        return;
    }
    case kOfflinePing: {
        if (!reader.AtEnd()) break;
        std::vector<uint8_t> answer;
        answer.push_back(kOfflinePong);
        AppendLE32(answer, value);
        AppendLE32(answer, static_cast<uint32_t>(m_pingResponse.size()));
        answer.insert(answer.end(), m_pingResponse.begin(), m_pingResponse.end());
        m_pTransport->SendOffline(from, answer.data(), answer.size());
        return;
    }
    case kOfflinePong: {
        uint32_t size = 0;
        const uint8_t* data = nullptr;
        if (!reader.U32(size) || !reader.Bytes(size, data) || !reader.AtEnd()) break;
        auto key = std::make_pair(from.uHost, from.uPort);
        if (std::find(m_pinged.begin(), m_pinged.end(), key) == m_pinged.end()) return; // not pinged
        uint32_t answer = size >= 4 ? ReadLE32(data) : 0;
        OnPingReply(NetAddressFromWord(from.uHost).ToString(), from.uPort, answer);
        return;
    }
    default:
        SDK_LOG(DiagLog()).Printf("Net: dropped an offline message of the unknown kind %u", kind);
        return;
    }
    SDK_LOG(DiagLog()).Printf("Net: dropped a malformed offline message of kind %u (%zu bytes)", kind,
                              event.data.size());
}

// Answers to host queries are bounded per source address and second, so a
// flood of queries (or of forged sources) costs little and amplifies nothing.
bool CNetManager::MayAnswerQuery(uint32_t addressWord) {
    constexpr size_t kMaxSources = 256;
    const TClock::time_point now = TClock::now();
    const auto expired = [&](const SQuerySource& source) { return now - source.windowStart >= std::chrono::seconds(1); };
    auto it = std::find_if(m_querySources.begin(), m_querySources.end(),
                           [&](const SQuerySource& source) { return source.uAddress == addressWord; });
    if (it == m_querySources.end()) {
        if (m_querySources.size() >= kMaxSources)
            m_querySources.erase(std::remove_if(m_querySources.begin(), m_querySources.end(), expired),
                                 m_querySources.end());
        if (m_querySources.size() >= kMaxSources) return false;
        m_querySources.push_back(SQuerySource{addressWord, now, 0});
        it = m_querySources.end() - 1;
    } else if (expired(*it)) {
        it->windowStart = now;
        it->iAnswered = 0;
    }
    if (it->iAnswered >= kQueryAnswersPerSecond) return false;
    ++it->iAnswered;
    return true;
}

// An answer comes from a machine queried directly, or from the session port
// of any machine when the search was broadcast.
bool CNetManager::IsQueriedMachine(const ENet::SEndpoint& from) const {
    for (const auto& [word, port] : m_enum.targets)
        if (port == from.uPort && (word == from.uHost || word == kBroadcastWord)) return true;
    return false;
}

bool CNetManager::Ping(const CNetAddress& address, uint16_t port) {
    if (m_pLog) SDK_LOG(m_pLog).Printf("Pinging :%s", address.ToString().c_str());
    if (!m_pTransport) return false;
    std::vector<uint8_t> message;
    message.push_back(kOfflinePing);
    AppendLE32(message, static_cast<uint32_t>(
                        std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now().time_since_epoch()).count()));
    auto key = std::make_pair(NetAddressToWord(address), port);
    if (std::find(m_pinged.begin(), m_pinged.end(), key) == m_pinged.end()) m_pinged.push_back(key);
    return m_pTransport->SendOffline(ENet::SEndpoint{key.first, port}, message.data(), message.size());
}

bool CNetManager::SetPingResponse(const void* data, uint32_t size) {
    if (!data || size == 0) {
        m_pingResponse.clear();
        return true;
    }
    if (size > kMaxPingResponseSize) {
        SDK_LOG(DiagLog()).Printf("Net: ping response of %u bytes refused (at most %u)", size, kMaxPingResponseSize);
        return false;
    }
    const uint8_t* p = static_cast<const uint8_t*>(data);
    m_pingResponse.assign(p, p + size);
    return true;
}

bool CNetManager::SetHostInfo(const void* data, uint32_t size) {
    if (!data || size == 0) {
        m_pHostInfo = nullptr;
        m_uHostInfoSize = 0;
        return true;
    }
    bool connecting = false;
    for (const auto& [peer, record] : m_peers)
        if (record.eKind == SPeer::OUTGOING) connecting = true;
    if (m_bHosting || m_bSessionActive || connecting) return false;
    if (size > kMaxHostInfoSize) {
        SDK_LOG(DiagLog()).Printf("Net: host info of %u bytes refused (at most %u)", size, kMaxHostInfoSize);
        return false;
    }
    m_pHostInfo = data;
    m_uHostInfoSize = size;
    return true;
}

// ---------------------------------------------------------------------------
// Host enumeration

bool CNetManager::SendQuery(uint32_t addressWord, uint16_t port) {
    std::vector<uint8_t> message;
    message.push_back(kOfflineHostQuery);
    AppendLE32(message, m_enum.uToken);
    return m_pTransport->SendOffline(ENet::SEndpoint{addressWord, port}, message.data(), message.size());
}

void CNetManager::SendQueries() {
    for (const auto& [word, port] : m_enum.targets) SendQuery(word, port);
    ++m_enum.iSent;
    m_enum.lastSend = TClock::now();
}

bool CNetManager::BeginEnumeration(uint32_t addressWord, uint16_t port) {
    if (!m_pTransport) return false;
    auto target = std::make_pair(addressWord, port);
    if (m_enum.bRunning) {
        if (std::find(m_enum.targets.begin(), m_enum.targets.end(), target) != m_enum.targets.end()) return true;
        m_enum.targets.push_back(target);
        return SendQuery(addressWord, port);
    }
    m_enum = SEnumeration();
    m_enum.bRunning = true;
    // An unpredictable token: a machine that was not asked cannot answer.
    std::random_device entropy;
    m_enum.uToken = static_cast<uint32_t>(entropy());
    m_enum.iCount = m_enumSettings.iCount > 0 ? m_enumSettings.iCount : 3;
    m_enum.dInterval = m_enumSettings.iInterval > 0 ? m_enumSettings.iInterval : 1;
    m_enum.dTimeout = m_enumSettings.iTimeout > 0 ? m_enumSettings.iTimeout : 10;
    m_enum.start = TClock::now();
    m_enum.targets.push_back(target);
    m_enum.iSent = 1;
    m_enum.lastSend = m_enum.start;
    return SendQuery(addressWord, port);
}

bool CNetManager::StartHostEnumeration() {
    if (!m_pTransport || m_iPort <= 0 || m_iPort > 65535) return false;
    if (m_enum.bRunning) return true;
    m_pTransport->EnableBroadcast();
    BeginEnumeration(kBroadcastWord, static_cast<uint16_t>(m_iPort));
    return true;
}

bool CNetManager::QueryHostByName(const std::string& address, uint16_t port) {
    CNetAddress parsed;
    if (!NetAddressFromString(address, parsed)) {
        SDK_LOG(DiagLog()).Printf("Net: cannot query the host \"%s\": not an IPv4 address", address.c_str());
        return false;
    }
    return QueryHostByAddress(parsed, port);
}

bool CNetManager::QueryHostByAddress(const CNetAddress& address, uint16_t port) {
    return BeginEnumeration(NetAddressToWord(address), port);
}

void CNetManager::StopHostEnumeration() { m_enum = SEnumeration(); }

void CNetManager::UpdateEnumeration() {
    if (!m_enum.bRunning) return;
    if (SecondsSince(m_enum.start) >= m_enum.dTimeout) {
        m_enum = SEnumeration();
        OnAsyncEnumHostsComplete();
        return;
    }
    if (m_enum.iSent < m_enum.iCount && SecondsSince(m_enum.lastSend) >= m_enum.dInterval) SendQueries();
}

// ---------------------------------------------------------------------------
// Relay server

void CNetManager::SetServerAddress(const CNetAddress& address, uint16_t port) {
    m_serverAddress = address;
    m_uServerPort = port;
}

bool CNetManager::ConnectToServer() {
    if (!m_bUseRelay || m_serverAddress == kNetAddressNone || m_uServerPort == 0) {
        SDK_LOG(m_pLog).WriteLine("Invalid call to ConnectivityServerConnect");
        return false;
    }
    if (!m_pTransport) return false;
    for (const auto& [peer, record] : m_peers)
        if (record.eKind == SPeer::SERVER) return true; // already connected or connecting
    return CallPeer(m_serverAddress, m_uServerPort, SPeer::SERVER);
}

void CNetManager::DisconnectFromServer() {
    for (auto it = m_peers.begin(); it != m_peers.end(); ++it) {
        if (it->second.eKind == SPeer::SERVER) {
            m_pTransport->Disconnect(it->first);
            m_peers.erase(it);
            return;
        }
    }
}

bool CNetManager::IsConnectedToServer() const {
    for (const auto& [peer, record] : m_peers)
        if (record.eKind == SPeer::SERVER) return record.eState == SPeer::JOINED;
    return false;
}

bool CNetManager::SendToServer(const void* data, uint32_t size) {
    if (!data || size == 0 || !m_pTransport) return false;
    for (const auto& [peer, record] : m_peers) {
        if (record.eKind == SPeer::SERVER && record.eState == SPeer::JOINED) {
            const uint8_t* p = static_cast<const uint8_t*>(data);
            bool ok = m_pTransport->Send(peer, p[0], p + 1, size - 1);
            m_pTransport->Flush();
            return ok;
        }
    }
    return false;
}

bool CNetManager::HostRelayedSession(const std::string& name, uint32_t players) {
    std::vector<uint8_t> message{kMessageIdRelay, kRelayHost};
    PutName(message, name);
    AppendLE32(message, players);
    return IsConnectedToServer() && SendToServer(message.data(), static_cast<uint32_t>(message.size()));
}

bool CNetManager::JoinRelayedSession(const std::string& name) {
    std::vector<uint8_t> message{kMessageIdRelay, kRelayJoin};
    PutName(message, name);
    return IsConnectedToServer() && SendToServer(message.data(), static_cast<uint32_t>(message.size()));
}

void CNetManager::OnRelayMessage(const uint8_t* data, size_t size) {
    CReader reader(data, size);
    uint8_t operation = 0, success = 0;
    if (!reader.U8(operation) || !reader.U8(success) || !reader.AtEnd() ||
        (operation != kRelayHost && operation != kRelayJoin)) {
        SDK_LOG(DiagLog()).Printf("Net: dropped a malformed relay server message (%zu bytes)", size);
        return;
    }
    int result = success ? 1 : 0;
    if (operation == kRelayHost)
        OnHostRelayedSession(result, 0, 0);
    else
        OnJoinRelayedSession(result, 0, 0);
}

} // namespace Sdk
