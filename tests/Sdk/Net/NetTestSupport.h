#pragma once
// Helpers of the network tests: a manager that records its hooks, a pump with
// a deadline, and a bare ENet endpoint on 127.0.0.1 for speaking raw bytes.

#include <enet/enet.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Sdk/Common/Log.h"
#include "tests/support/LogCapture.h"
#include "Sdk/Net/NetManager.h"

namespace NetTest {

using Bytes = std::vector<uint8_t>;

inline Bytes ToBytes(const void* data, size_t size) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    return Bytes(p, p + size);
}
inline Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A manager that records what reaches it.
class CRecordingManager : public Sdk::CNetManager {
public:
    struct SReceived {
        Bytes data;
        Sdk::SNetPlayerId sender;
    };
    struct SBatch {
        uint32_t kind = 0;
        Sdk::SNetPlayerId sender;
        Bytes header;
        std::vector<Bytes> items;
    };

    std::vector<std::string> events;             // "created:Name", "destroyed:Name", "connect:1:text" ...
    std::vector<Sdk::SNetPlayerId> createdIds;   // in creation order
    std::vector<SReceived> received;             // messages the kit did not take
    std::vector<SBatch> batches;
    std::vector<Bytes> hostResponses;
    std::vector<int> connectResults;
    int hostQueries = 0;
    int enumCompletions = 0;
    std::vector<std::string> pingReplies;        // "address:port:value"
    std::vector<int> serverConnects, hostedRelays, joinedRelays;
    std::function<void()> onConnectComplete;     // runs after the hook (may release)

    bool OnReceive(const void* data, uint32_t size, const Sdk::SNetPlayerId& sender) override {
        if (CNetManager::OnReceive(data, size, sender)) return true;
        received.push_back({ToBytes(data, size), sender});
        return true;
    }
    bool OnBatchReceived(uint32_t kind, uint32_t low, uint32_t high, const uint8_t* header, uint32_t headerSize,
                         const std::vector<Sdk::SNetBatchItem>& items) override {
        SBatch batch;
        batch.kind = kind;
        batch.sender = Sdk::SNetPlayerId(low, high);
        batch.header = ToBytes(header, headerSize);
        for (const auto& item : items) batch.items.push_back(ToBytes(item.pData, item.uSize));
        batches.push_back(batch);
        return true;
    }
    void OnPlayerCreated(const Sdk::SNetPlayerId& id, const Sdk::SNetPlayer& entry, uint32_t value) override {
        CNetManager::OnPlayerCreated(id, entry, value);
        events.push_back("created:" + entry.strName);
        createdIds.push_back(id);
    }
    void OnPlayerDestroyed(const Sdk::SNetPlayerId& id, const Sdk::SNetPlayer& entry, uint32_t a,
                           uint32_t b) override {
        CNetManager::OnPlayerDestroyed(id, entry, a, b);
        events.push_back("destroyed:" + entry.strName);
    }
    void OnConnectComplete(int result, const std::string& message) override {
        CNetManager::OnConnectComplete(result, message);
        events.push_back("connect:" + std::to_string(result) + ":" + message);
        connectResults.push_back(result);
        if (onConnectComplete) onConnectComplete();
    }
    void OnHostResponse(const void* data, uint32_t size) override {
        CNetManager::OnHostResponse(data, size);
        hostResponses.push_back(ToBytes(data, size));
    }
    void OnHostQuery() override { ++hostQueries; }
    void OnAsyncEnumHostsComplete() override {
        CNetManager::OnAsyncEnumHostsComplete();
        ++enumCompletions;
    }
    void OnPingReply(const std::string& address, uint32_t port, uint32_t value) override {
        CNetManager::OnPingReply(address, port, value);
        pingReplies.push_back(address + ":" + std::to_string(port) + ":" + std::to_string(value));
    }
    void OnConServerConnect(int result, const void*) override { serverConnects.push_back(result); }
    void OnHostRelayedSession(int result, int, int) override { hostedRelays.push_back(result); }
    void OnJoinRelayedSession(int result, int, int) override { joinedRelays.push_back(result); }
};

// A log that keeps its lines (handed to the managers, not made current).
struct CMemoryLog : ::Test::CLogCapture {
    CMemoryLog() : CLogCapture(kNotCurrent) {}
};

// Updates the managers (and runs `extra`) until `done` holds or 5 s pass.
inline bool PumpUntil(std::initializer_list<Sdk::CNetManager*> managers, const std::function<bool()>& done,
                      const std::function<void()>& extra = {}, int timeoutMs = 5000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        for (Sdk::CNetManager* m : managers) m->Update();
        if (extra) extra();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Updates the managers for a while (to let stray traffic arrive).
inline void PumpFor(std::initializer_list<Sdk::CNetManager*> managers, int ms,
                    const std::function<void()>& extra = {}) {
    PumpUntil(managers, [] { return false; }, extra, ms);
}

// A bare ENet endpoint bound to 127.0.0.1 (a raw peer or a stand-in server).
class CRawEndpoint {
public:
    CRawEndpoint() {
        enet_initialize();
        ENetAddress address;
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = 0;
        m_pHost = enet_host_create(&address, 4, 1, 0, 0);
        ENetAddress bound;
        if (m_pHost && enet_socket_get_address(m_pHost->socket, &bound) == 0) m_uPort = bound.port;
    }
    ~CRawEndpoint() {
        auto& owners = Owners();
        for (size_t i = 0; i < owners.size(); ++i)
            if (owners[i].second == this) owners.erase(owners.begin() + static_cast<std::ptrdiff_t>(i--));
        if (m_pHost) enet_host_destroy(m_pHost);
    }
    CRawEndpoint(const CRawEndpoint&) = delete;
    CRawEndpoint& operator=(const CRawEndpoint&) = delete;

    bool Ok() const { return m_pHost != nullptr; }
    // From now on, datagrams beside ENet's protocol (host queries and
    // answers, pings) land in `datagrams` instead of being dropped.
    void CaptureDatagrams() {
        if (!m_pHost) return;
        m_pHost->intercept = &CRawEndpoint::Intercept;
        Owners().push_back({m_pHost, this});
    }
    uint16_t Port() const { return m_uPort; }

    ENetPeer* Connect(uint16_t port) {
        ENetAddress address;
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = port;
        return enet_host_connect(m_pHost, &address, 1, 0);
    }
    void Send(ENetPeer* peer, const Bytes& bytes) {
        enet_peer_send(peer, 0, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(m_pHost);
    }
    // A datagram beside ENet's protocol.
    void SendDatagram(uint16_t port, const Bytes& bytes) {
        ENetAddress address;
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = port;
        ENetBuffer buffer;
        buffer.data = const_cast<uint8_t*>(bytes.data());
        buffer.dataLength = bytes.size();
        enet_socket_send(m_pHost->socket, &address, &buffer, 1);
    }
    void Service() {
        ENetEvent event;
        while (enet_host_service(m_pHost, &event, 0) > 0) {
            switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                ++connects;
                lastPeer = event.peer;
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                ++disconnects;
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                received.push_back(ToBytes(event.packet->data, event.packet->dataLength));
                lastPeer = event.peer;
                enet_packet_destroy(event.packet);
                break;
            default:
                break;
            }
        }
    }

    int connects = 0;
    int disconnects = 0;
    std::vector<Bytes> datagrams;
    ENetPeer* lastPeer = nullptr;
    std::vector<Bytes> received;

private:
    static std::vector<std::pair<ENetHost*, CRawEndpoint*>>& Owners() {
        static std::vector<std::pair<ENetHost*, CRawEndpoint*>> owners;
        return owners;
    }
    static int Intercept(ENetHost* host, ENetEvent*) {
        for (const auto& [owner, endpoint] : Owners()) {
            if (owner != host) continue;
            const uint8_t* data = host->receivedData;
            if (data && host->receivedDataLength >= 6 && data[0] == 0x0F && data[1] == 0xFE) {
                endpoint->datagrams.push_back(Bytes(data, data + host->receivedDataLength));
                return 1;
            }
        }
        return 0;
    }

    ENetHost* m_pHost = nullptr;
    uint16_t m_uPort = 0;
};

} // namespace NetTest
