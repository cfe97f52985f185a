// Raw bytes against a hosting manager (all on 127.0.0.1): whatever arrives is
// length-checked, and what does not fit is dropped with a log line.
#include <gtest/gtest.h>

#include "tests/Sdk/Net/NetTestSupport.h"

using namespace NetTest;
using Sdk::kNetAddressLoopback;

namespace {

// The marker in front of every offline datagram.
const Bytes kOffline = {0x0F, 0xFE, 'K', 'R', 'N', 'T'};

Bytes Offline(const Bytes& body) {
    Bytes out = kOffline;
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

class NetWire : public ::testing::Test {
protected:
    CMemoryLog hostLog;
    CRecordingManager host;
    uint16_t port = 0;
    CRawEndpoint raw;

    void SetUp() override {
        ASSERT_TRUE(raw.Ok());
        ASSERT_TRUE(host.InitTransport(hostLog.Log(), true, kNetAddressLoopback, "Host", nullptr, 0, 18, 2));
        ASSERT_TRUE(host.Connect());
        port = static_cast<uint16_t>(host.GetPort());
    }
    bool Pump(const std::function<bool()>& done) {
        return PumpUntil({&host}, done, [&] { raw.Service(); });
    }
    size_t LogLines() const { return hostLog.Lines().size(); }
};

TEST_F(NetWire, SessionMessagesThatDoNotFitAreDropped) {
    ENetPeer* peer = raw.Connect(port);
    ASSERT_NE(peer, nullptr);
    ASSERT_TRUE(Pump([&] { return raw.connects == 1; }));

    struct SCase {
        const char* name;
        Bytes bytes;
        const char* logged;
    };
    const SCase cases[] = {
        {"data before joining", {80, 'h', 'i'}, "has not joined"},
        {"empty message", {}, "dropped an empty message"},
        {"unknown id", {200, 1, 2, 3}, "unknown id 200"},
        {"join answer to the host", {65, 1, 2, 3, 4}, "unexpected session message 65"},
    };
    for (const SCase& c : cases) {
        size_t before = LogLines();
        raw.Send(peer, c.bytes);
        ASSERT_TRUE(Pump([&] { return LogLines() > before; })) << c.name;
        EXPECT_TRUE(hostLog.Has(c.logged)) << c.name << "\n" << hostLog.All();
    }
    EXPECT_TRUE(host.received.empty());
    EXPECT_EQ(host.GetPlayerCount(), 1u);

    // A join request whose name runs past the end: refused, then cut off.
    raw.Send(peer, Bytes{64, 0x31, 0x4E, 0x52, 0x4B, 10, 'a', 'b'});
    ASSERT_TRUE(Pump([&] { return raw.disconnects == 1; }));
    ASSERT_FALSE(raw.received.empty());
    EXPECT_EQ(raw.received.back(), (Bytes{66, 3})); // bad join request
    EXPECT_TRUE(hostLog.Has("malformed join request"));
    EXPECT_EQ(host.GetPlayerCount(), 1u);
}

TEST_F(NetWire, AWellFormedRawJoinIsAccepted) {
    // The handshake as a foreign implementation would speak it.
    ENetPeer* peer = raw.Connect(port);
    ASSERT_TRUE(Pump([&] { return raw.connects == 1; }));
    raw.Send(peer, Bytes{64, 0x31, 0x4E, 0x52, 0x4B, 3, 'R', 'a', 'w'});
    ASSERT_TRUE(Pump([&] { return host.GetPlayerCount() == 2 && !raw.received.empty(); }));
    const Bytes& answer = raw.received[0];
    ASSERT_EQ(answer.size(), 1u + 16u + 1u + 4u);
    EXPECT_EQ(answer[0], 65);
    EXPECT_EQ(answer[17], 4); // "Host"
    EXPECT_EQ(host.events.back(), "created:Raw");

    // Data now reaches OnReceive; the kit takes nothing it does not know.
    raw.Send(peer, Bytes{80, 'C', 'H', 'A', 'T'});
    ASSERT_TRUE(Pump([&] { return host.received.size() == 1; }));
    EXPECT_EQ(host.received[0].data, ToBytes("CHAT"));
    EXPECT_EQ(host.received[0].sender, host.createdIds.back());
}

TEST_F(NetWire, OfflineDatagramsThatDoNotFitAreDropped) {
    struct SCase {
        const char* name;
        Bytes bytes;
        const char* logged;
    };
    const SCase cases[] = {
        {"marker only", Offline({}), "truncated offline message"},
        {"kind without token", Offline({1, 0, 0}), "truncated offline message"},
        {"query with a tail", Offline({1, 1, 0, 0, 0, 9}), "malformed offline message of kind 1"},
        {"answer larger than its bytes", Offline({2, 1, 0, 0, 0, 100, 0, 0, 0, 1, 2}),
         "malformed offline message of kind 2"},
        {"answer size wraps", Offline({2, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1}),
         "malformed offline message of kind 2"},
        {"pong cut", Offline({4, 0, 0, 0, 0, 8, 0}), "malformed offline message of kind 4"},
        {"unknown kind", Offline({9, 0, 0, 0, 0}), "unknown kind 9"},
    };
    for (const SCase& c : cases) {
        size_t before = LogLines();
        raw.SendDatagram(port, c.bytes);
        ASSERT_TRUE(Pump([&] { return LogLines() > before; })) << c.name;
        EXPECT_TRUE(hostLog.Has(c.logged)) << c.name << "\n" << hostLog.All();
    }
    // Answers nobody asked for are ignored without a word.
    size_t before = LogLines();
    raw.SendDatagram(port, Offline({2, 7, 0, 0, 0, 1, 0, 0, 0, 'x'}));
    raw.SendDatagram(port, Offline({4, 7, 0, 0, 0, 0, 0, 0, 0}));
    PumpFor({&host}, 100);
    EXPECT_EQ(LogLines(), before);
    EXPECT_TRUE(host.hostResponses.empty());
    EXPECT_TRUE(host.pingReplies.empty());

    // The host still answers a sound ping.
    raw.SendDatagram(port, Offline({3, 5, 0, 0, 0}));
    PumpFor({&host}, 100, [&] { raw.Service(); });
    EXPECT_EQ(host.GetPlayerCount(), 1u);
}

TEST(NetRelay, ConnectsHostsAndJoinsThroughTheServer) {
    CRawEndpoint server; // a stand-in relay server on 127.0.0.1
    ASSERT_TRUE(server.Ok());
    CMemoryLog log;
    CRecordingManager m;
    ASSERT_TRUE(m.InitTransport(log.Log(), true, kNetAddressLoopback, "Coach", nullptr, 0, 18, 10));
    m.SetUseRelay(true);
    m.SetServerAddress(kNetAddressLoopback, server.Port());
    ASSERT_TRUE(m.ConnectToServer());
    auto pump = [&](const std::function<bool()>& done) { return PumpUntil({&m}, done, [&] { server.Service(); }); };
    ASSERT_TRUE(pump([&] { return !m.serverConnects.empty(); }));
    EXPECT_EQ(m.serverConnects[0], 1);
    EXPECT_TRUE(m.IsConnectedToServer());

    ASSERT_TRUE(m.HostRelayedSession("KR-4711", 2));
    ASSERT_TRUE(pump([&] { return server.received.size() == 1; }));
    EXPECT_EQ(server.received[0], (Bytes{127, 1, 7, 'K', 'R', '-', '4', '7', '1', '1', 2, 0, 0, 0}));
    server.Send(server.lastPeer, Bytes{127, 1, 1});
    ASSERT_TRUE(pump([&] { return !m.hostedRelays.empty(); }));
    EXPECT_EQ(m.hostedRelays[0], 1);

    ASSERT_TRUE(m.JoinRelayedSession("KR-4711"));
    ASSERT_TRUE(pump([&] { return server.received.size() == 2; }));
    EXPECT_EQ(server.received[1], (Bytes{127, 2, 7, 'K', 'R', '-', '4', '7', '1', '1'}));
    server.Send(server.lastPeer, Bytes{127, 2, 0});
    ASSERT_TRUE(pump([&] { return !m.joinedRelays.empty(); }));
    EXPECT_EQ(m.joinedRelays[0], 0);

    // A server message that does not fit is dropped with a log line.
    server.Send(server.lastPeer, Bytes{127, 9});
    ASSERT_TRUE(pump([&] { return log.Has("malformed relay server message"); }));
    EXPECT_EQ(m.hostedRelays.size(), 1u);

    m.DisconnectFromServer();
    EXPECT_FALSE(m.IsConnectedToServer());
    ASSERT_TRUE(pump([&] { return server.disconnects == 1; }));
}

} // namespace
