#pragma once
// The UDP transport under the LAN net manager, over ENet: one socket that
// carries the reliable, ordered peer connections and, beside them, small
// connectionless ("offline") datagrams for host queries and pings. Offline
// datagrams start with a marker that ENet's own packets never carry, so both
// share the game port.
//
// Nothing here calls back into the caller: Service() gathers the events of
// the socket into a list, which the caller then handles at its own pace (it
// may even destroy the transport while doing so).

#include <cstddef>
#include <cstdint>
#include <vector>

struct _ENetHost;

namespace Sdk::ENet {

// An IPv4 endpoint. The address word holds the four address bytes in their
// wire order (first byte lowest in memory), as socket addresses hold them.
struct SEndpoint {
    uint32_t uHost = 0;
    uint16_t uPort = 0;
    bool operator==(const SEndpoint&) const = default;
};

// The connection slot of a peer; valid until its disconnect event.
using TPeer = uint32_t;
constexpr TPeer kNoPeer = 0xFFFFFFFFu;

struct SEvent {
    enum EType {
        CONNECT,    // a connection (incoming or started by Connect) is up
        DISCONNECT, // a connection ended, timed out or never came up
        RECEIVE,    // a message of a connected peer
        OFFLINE,    // a connectionless datagram (marker removed)
    };
    EType eType = RECEIVE;
    TPeer uPeer = kNoPeer;
    SEndpoint endpoint;
    std::vector<uint8_t> data;
};

class CTransport {
public:
    // Largest payload of an offline datagram (marker excluded).
    static constexpr size_t kMaxOfflineSize = 1400;
    // Largest message in either direction, prefix byte included: a 16 MiB
    // message (the largest batch lay-out or file the game sends) and its
    // prefix. A peer's larger message is never assembled (ENet's own limit,
    // 32 MiB, would let one peer cost that much memory per message).
    static constexpr size_t kMaxPacketSize = 16u * 1024u * 1024u + 1u;

    CTransport() = default;
    ~CTransport();
    CTransport(const CTransport&) = delete;
    CTransport& operator=(const CTransport&) = delete;

    // Opens the socket on every interface at the port (0: the system chooses)
    // with room for the given number of connections. False when the socket
    // cannot be opened (for example the port is taken).
    bool Create(uint16_t port, size_t maxPeers);
    // Closes every connection at once (the peers are told) and the socket.
    void Destroy();
    bool IsCreated() const { return m_pHost != nullptr; }
    // The port the socket is bound to.
    uint16_t GetBoundPort() const { return m_uBoundPort; }

    // Starts a connection; the outcome is a CONNECT or DISCONNECT event.
    TPeer Connect(const SEndpoint& endpoint, uint32_t timeoutMs);
    // Sets how long a silent peer is kept before it counts as lost.
    void SetTimeout(TPeer peer, uint32_t timeoutMs);
    // Queues a reliable, ordered message on channel 0: the prefix byte, then
    // the data. False when the peer is not connected.
    bool Send(TPeer peer, uint8_t prefix, const void* data, size_t size);
    // Ends a connection once its queued messages are out.
    void Disconnect(TPeer peer);
    // Ends a connection at once.
    void DisconnectNow(TPeer peer);
    SEndpoint GetPeerEndpoint(TPeer peer) const;

    // Sends a connectionless datagram (size at most kMaxOfflineSize).
    bool SendOffline(const SEndpoint& endpoint, const void* data, size_t size);
    // Lets the socket send broadcasts.
    void EnableBroadcast();

    // Sends what is queued, reads the socket and appends every event, in order.
    void Service(std::vector<SEvent>& out);
    // Sends what is queued.
    void Flush();

private:
    _ENetHost* m_pHost = nullptr;
    uint16_t m_uBoundPort = 0;
};

} // namespace Sdk::ENet
