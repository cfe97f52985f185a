#include "Sdk/Net/ENet/Transport.h"

#include <enet/enet.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace Sdk::ENet {

namespace {

// Marker of offline datagrams. Read as an ENet header, the first two bytes
// name peer 0xFFE with no flags, beyond every peer count used here, so ENet
// itself would drop such a datagram: the two kinds cannot be confused.
constexpr uint8_t kOfflineMarker[6] = {0x0F, 0xFE, 'K', 'R', 'N', 'T'};

// The event list of the transport being serviced on this thread (ENet's
// intercept callback carries no user pointer).
thread_local std::vector<SEvent>* t_pCollect = nullptr;

int InterceptOffline(ENetHost* host, ENetEvent* /*event*/) {
    const uint8_t* data = host->receivedData;
    size_t size = host->receivedDataLength;
    if (!data || size < sizeof(kOfflineMarker) || std::memcmp(data, kOfflineMarker, sizeof(kOfflineMarker)) != 0)
        return 0; // ENet's own
    if (t_pCollect) {
        SEvent ev;
        ev.eType = SEvent::OFFLINE;
        ev.endpoint.uHost = host->receivedAddress.host;
        ev.endpoint.uPort = host->receivedAddress.port;
        ev.data.assign(data + sizeof(kOfflineMarker), data + size);
        t_pCollect->push_back(std::move(ev));
    }
    return 1;
}

bool InitializeLibrary() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        ok = enet_initialize() == 0;
        if (ok) std::atexit(enet_deinitialize);
    });
    return ok;
}

} // namespace

CTransport::~CTransport() { Destroy(); }

bool CTransport::Create(uint16_t port, size_t maxPeers) {
    Destroy();
    if (!InitializeLibrary()) return false;
    if (maxPeers == 0) maxPeers = 1;
    ENetAddress address;
    address.host = ENET_HOST_ANY;
    address.port = port;
    m_pHost = enet_host_create(&address, maxPeers, 1, 0, 0);
    if (!m_pHost) return false;
    m_pHost->intercept = InterceptOffline;
    m_pHost->maximumPacketSize = kMaxPacketSize;
    ENetAddress bound;
    m_uBoundPort = enet_socket_get_address(m_pHost->socket, &bound) == 0 ? bound.port : port;
    return true;
}

void CTransport::Destroy() {
    if (!m_pHost) return;
    for (size_t i = 0; i < m_pHost->peerCount; ++i) {
        ENetPeer* peer = &m_pHost->peers[i];
        if (peer->state != ENET_PEER_STATE_DISCONNECTED) enet_peer_disconnect_now(peer, 0);
    }
    enet_host_flush(m_pHost);
    enet_host_destroy(m_pHost);
    m_pHost = nullptr;
    m_uBoundPort = 0;
}

namespace {
ENetPeer* PeerAt(ENetHost* host, TPeer peer) {
    if (!host || peer >= host->peerCount) return nullptr;
    return &host->peers[peer];
}
} // namespace

TPeer CTransport::Connect(const SEndpoint& endpoint, uint32_t timeoutMs) {
    if (!m_pHost) return kNoPeer;
    ENetAddress address;
    address.host = endpoint.uHost;
    address.port = endpoint.uPort;
    ENetPeer* peer = enet_host_connect(m_pHost, &address, 1, 0);
    if (!peer) return kNoPeer;
    TPeer id = static_cast<TPeer>(peer - m_pHost->peers);
    SetTimeout(id, timeoutMs);
    return id;
}

void CTransport::SetTimeout(TPeer id, uint32_t timeoutMs) {
    ENetPeer* peer = PeerAt(m_pHost, id);
    if (!peer) return;
    constexpr uint32_t kMinimum = ENET_PEER_TIMEOUT_MINIMUM;
    if (timeoutMs == 0) timeoutMs = ENET_PEER_TIMEOUT_MAXIMUM;
    enet_peer_timeout(peer, ENET_PEER_TIMEOUT_LIMIT, std::min(timeoutMs, kMinimum), timeoutMs);
}

bool CTransport::Send(TPeer id, uint8_t prefix, const void* data, size_t size) {
    ENetPeer* peer = PeerAt(m_pHost, id);
    if (!peer || peer->state != ENET_PEER_STATE_CONNECTED) return false;
    ENetPacket* packet = enet_packet_create(nullptr, size + 1, ENET_PACKET_FLAG_RELIABLE);
    if (!packet) return false;
    packet->data[0] = prefix;
    if (size) std::memcpy(packet->data + 1, data, size);
    if (enet_peer_send(peer, 0, packet) != 0) {
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

void CTransport::Disconnect(TPeer id) {
    if (ENetPeer* peer = PeerAt(m_pHost, id)) enet_peer_disconnect_later(peer, 0);
}

void CTransport::DisconnectNow(TPeer id) {
    if (ENetPeer* peer = PeerAt(m_pHost, id)) enet_peer_disconnect_now(peer, 0);
}

SEndpoint CTransport::GetPeerEndpoint(TPeer id) const {
    SEndpoint endpoint;
    if (ENetPeer* peer = PeerAt(m_pHost, id)) {
        endpoint.uHost = peer->address.host;
        endpoint.uPort = peer->address.port;
    }
    return endpoint;
}

bool CTransport::SendOffline(const SEndpoint& endpoint, const void* data, size_t size) {
    if (!m_pHost || size > kMaxOfflineSize) return false;
    uint8_t buffer[sizeof(kOfflineMarker) + kMaxOfflineSize];
    std::memcpy(buffer, kOfflineMarker, sizeof(kOfflineMarker));
    if (size) std::memcpy(buffer + sizeof(kOfflineMarker), data, size);
    ENetAddress address;
    address.host = endpoint.uHost;
    address.port = endpoint.uPort;
    ENetBuffer chunk;
    chunk.data = buffer;
    chunk.dataLength = sizeof(kOfflineMarker) + size;
    return enet_socket_send(m_pHost->socket, &address, &chunk, 1) > 0;
}

void CTransport::EnableBroadcast() {
    if (m_pHost) enet_socket_set_option(m_pHost->socket, ENET_SOCKOPT_BROADCAST, 1);
}

void CTransport::Service(std::vector<SEvent>& out) {
    if (!m_pHost) return;
    std::vector<SEvent>* previous = t_pCollect;
    t_pCollect = &out;
    ENetEvent event;
    while (enet_host_service(m_pHost, &event, 0) > 0) {
        SEvent ev;
        ev.uPeer = static_cast<TPeer>(event.peer - m_pHost->peers);
        ev.endpoint.uHost = event.peer->address.host;
        ev.endpoint.uPort = event.peer->address.port;
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            ev.eType = SEvent::CONNECT;
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            ev.eType = SEvent::DISCONNECT;
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            ev.eType = SEvent::RECEIVE;
            ev.data.assign(event.packet->data, event.packet->data + event.packet->dataLength);
            enet_packet_destroy(event.packet);
            break;
        default:
            continue;
        }
        out.push_back(std::move(ev));
    }
    t_pCollect = previous;
}

void CTransport::Flush() {
    if (m_pHost) enet_host_flush(m_pHost);
}

} // namespace Sdk::ENet
