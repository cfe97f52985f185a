// libFuzzer entry for what the LAN manager reads off the wire. The first byte
// of an input picks the receiver, the rest is the received message:
//   0  a players' message (batch messages among them) handed to OnReceive;
//   1  a connectionless datagram reaching a hosting manager that has a
//      host-information block (host queries, pings, answers);
//   2  a connectionless datagram reaching a manager searching for hosts
//      (host answers carrying a host-information block, ping answers).
// The managers run real transports on 127.0.0.1 but are never pumped: the
// datagrams are handed to their event handling as the transport would. A
// message may be dropped; it must never read or write out of bounds, leak
// or crash.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Sdk/Common/Log.h"
#include "Sdk/Net/ENet/Transport.h"
#include "Sdk/Net/NetManager.h"

namespace Sdk {

class CNetManagerFuzzHook {
public:
    static void Receive(CNetManager& manager, ENet::SEvent& event) { manager.Dispatch(event); }
};

} // namespace Sdk

namespace {

// A manager whose batch hooks read every byte they are given.
class CFuzzNetManager : public Sdk::CNetManager {
public:
    bool OnAcceptBatchHeader(uint32_t kind, const Sdk::SNetPlayerId&, const uint8_t* header, uint32_t size) override {
        return Touch(header, size) != kind;
    }
    bool OnAcceptBatchItem(uint32_t, const Sdk::SNetPlayerId&, const uint8_t* item, uint32_t size) override {
        return (Touch(item, size) & 1u) == 0;
    }
    bool OnBatchReceived(uint32_t, uint32_t, uint32_t, const uint8_t* header, uint32_t headerSize,
                         const std::vector<Sdk::SNetBatchItem>& items) override {
        uint32_t sum = Touch(header, headerSize);
        for (const Sdk::SNetBatchItem& item : items) sum += Touch(item.pData, item.uSize);
        return sum != 0;
    }
    void OnHostResponse(const void* data, uint32_t size) override {
        Touch(static_cast<const uint8_t*>(data), size);
        CNetManager::OnHostResponse(data, size);
    }

private:
    static uint32_t Touch(const uint8_t* data, uint32_t size) {
        uint32_t sum = 0;
        for (uint32_t i = 0; i < size; ++i) sum = sum * 31u + data[i];
        return sum;
    }
};

struct SFuzzNet {
    CFuzzNetManager host;
    CFuzzNetManager seeker;
    uint8_t hostInfo[64] = {};
    Sdk::ENet::SEndpoint hostEndpoint;
    Sdk::ENet::SEndpoint seekerEndpoint;

    SFuzzNet() {
        for (size_t i = 0; i < sizeof hostInfo; ++i) hostInfo[i] = static_cast<uint8_t>(i);
        const uint8_t pong[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        bool ok = host.InitTransport(nullptr, true, Sdk::kNetAddressLoopback, "Host", nullptr, 0, 18, 4) &&
                  host.SetHostInfo(hostInfo, sizeof hostInfo) && host.Connect() &&
                  host.SetPingResponse(pong, sizeof pong) &&
                  seeker.InitTransport(nullptr, false, Sdk::kNetAddressLoopback, "Seeker", nullptr, 0, 18, 4);
        hostEndpoint = {Sdk::NetAddressToWord(Sdk::kNetAddressLoopback), host.GetLocalPort()};
        seekerEndpoint = {Sdk::NetAddressToWord(Sdk::kNetAddressLoopback), seeker.GetLocalPort()};
        ok = ok && seeker.QueryHostAt(Sdk::kNetAddressLoopback, host.GetLocalPort()) &&
             seeker.Ping(Sdk::kNetAddressLoopback, host.GetLocalPort());
        if (!ok) __builtin_trap();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SFuzzNet* s_net = [] {
        Sdk::CLog::SetCurrent(nullptr);
        return new SFuzzNet;
    }();
    if (size < 1 || size > 65536) return 0;
    const uint8_t* body = data + 1;
    const uint32_t length = static_cast<uint32_t>(size - 1);
    switch (data[0] % 3) {
    case 0: {
        Sdk::CNetBatchMessage::SView view;
        std::string reason;
        Sdk::CNetBatchMessage::Parse(body, length, view, &reason);
        s_net->host.OnReceive(body, length, Sdk::SNetPlayerId(0x0100007Fu, 4000));
        break;
    }
    case 1:
    case 2: {
        Sdk::ENet::SEvent event;
        event.eType = Sdk::ENet::SEvent::OFFLINE;
        const bool toHost = data[0] % 3 == 1;
        event.endpoint = toHost ? s_net->seekerEndpoint : s_net->hostEndpoint;
        event.data.assign(body, body + length);
        Sdk::CNetManagerFuzzHook::Receive(toHost ? s_net->host : s_net->seeker, event);
        break;
    }
    }
    return 0;
}
