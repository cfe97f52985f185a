// Hostile traffic against a hosting manager, from raw ENet endpoints on
// 127.0.0.1 (few connections, every wait bounded): oversized batches, silent
// callers, bad player names and forged host-query answers.
#include <gtest/gtest.h>

#include "Sdk/Common/ByteOrder.h"
#include "Sdk/Net/ENet/Transport.h"
#include "tests/Sdk/Net/NetTestSupport.h"

using namespace NetTest;
using Sdk::kNetAddressLoopback;

namespace {

const Bytes kOfflineMarker = {0x0F, 0xFE, 'K', 'R', 'N', 'T'};

Bytes JoinRequest(const std::string& name) {
    Bytes out = {64, 0x31, 0x4E, 0x52, 0x4B, static_cast<uint8_t>(name.size())};
    out.insert(out.end(), name.begin(), name.end());
    return out;
}

class NetSafety : public ::testing::Test {
protected:
    CMemoryLog hostLog;
    CRecordingManager host;
    uint8_t hostInfo[16] = "KRUNBALL-GAME-1";
    uint16_t port = 0;
    CRawEndpoint raw;

    void SetUp() override {
        ASSERT_TRUE(raw.Ok());
        ASSERT_TRUE(host.InitTransport(hostLog.Log(), true, kNetAddressLoopback, "Host", nullptr, 0, 18, 2));
        port = static_cast<uint16_t>(host.GetPort());
        ASSERT_TRUE(host.SetHostInfo(hostInfo, sizeof hostInfo));
        ASSERT_TRUE(host.Connect());
    }
    bool Pump(const std::function<bool()>& done, int timeoutMs = 5000) {
        return PumpUntil({&host}, done, [&] { raw.Service(); }, timeoutMs);
    }
    // Connects a raw peer and sends its join request; true once it is answered.
    ENetPeer* Join(const std::string& name) {
        ENetPeer* peer = nullptr;
        // Late copies of the host's disconnect of the peer refused just before
        // can end a new connect that took the same slot on this side (ENet's
        // session check does not apply while connecting): wait a little
        // longer each time and connect again.
        for (int attempt = 0; attempt < 5 && !peer; ++attempt) {
            if (attempt) PumpFor({&host}, 100 << attempt, [&] { raw.Service(); });
            const int connects = raw.connects;
            ENetPeer* trying = raw.Connect(port);
            if (!trying) return nullptr;
            if (!Pump([&] { return raw.connects > connects || trying->state == ENET_PEER_STATE_DISCONNECTED; }))
                return nullptr;
            if (raw.connects > connects) peer = trying;
        }
        if (!peer) return nullptr;
        const size_t answers = raw.received.size();
        raw.Send(peer, JoinRequest(name));
        if (!Pump([&] { return raw.received.size() > answers; })) return nullptr;
        return peer;
    }
};

// A batch claiming more items than a batch may hold costs the host nothing:
// the sender is cut off with a log line, and no item list is built.
TEST_F(NetSafety, BatchWithTooManyItemsDropsItsSender) {
    ENetPeer* peer = Join("Raw");
    ASSERT_NE(peer, nullptr);
    ASSERT_EQ(raw.received.back()[0], 65);  // accepted
    ASSERT_EQ(host.GetPlayerCount(), 2u);

    const uint32_t count = Sdk::CNetBatchMessage::kMaxItemCount + 1;
    Bytes batch(1 + 20 + count + 3, 0);
    batch[0] = 80;
    Sdk::WriteLE32(&batch[1], Sdk::CNetBatchMessage::kMagic);
    Sdk::WriteLE32(&batch[5], 666);
    Sdk::WriteLE32(&batch[9], count);
    Sdk::WriteLE32(&batch[13], 1);
    raw.Send(peer, batch);
    ASSERT_TRUE(Pump([&] { return raw.disconnects == 1; })) << hostLog.All();
    EXPECT_TRUE(host.batches.empty());
    EXPECT_TRUE(host.received.empty());
    EXPECT_EQ(host.GetPlayerCount(), 1u);
    EXPECT_EQ(host.events.back(), "destroyed:Raw");
    EXPECT_TRUE(hostLog.Has("Net: dropped the machine 127.0.0.1:")) << hostLog.All();

    // A lay-out of that many items is refused on the sending side too.
    Sdk::CNetBatchMessage message;
    EXPECT_FALSE(message.Layout(0, 1, count, 666));
    EXPECT_TRUE(message.Layout(0, 1, count - 1, 666));
}

// The transport never assembles a message above its limit (ENet's default
// would take 32 MiB per message from one peer).
TEST_F(NetSafety, MessagesAboveTheTransportLimitAreNeverAssembled) {
    ENetPeer* peer = Join("Raw");
    ASSERT_NE(peer, nullptr);
    Bytes huge(Sdk::ENet::CTransport::kMaxPacketSize + 1, 0);
    huge[0] = 80;
    raw.Send(peer, huge);
    raw.Send(peer, Bytes{80, 'h', 'i'});
    PumpFor({&host}, 3000, [&] { raw.Service(); });
    EXPECT_TRUE(host.received.empty());
}

// Callers that never introduce themselves: one address holds at most two
// calls at a time, and those end after the short handshake deadline, so a
// real player can still join.
TEST_F(NetSafety, SilentCallersCannotLockPlayersOut) {
    host.SetHandshakeTimeout(300);
    std::vector<ENetPeer*> silent;
    for (int i = 0; i < host.GetMaxConnections() + 2; ++i) silent.push_back(raw.Connect(port));
    // Beyond two calls from this address, the host hangs up at once.
    ASSERT_TRUE(Pump([&] { return raw.disconnects >= 2; }, 2000)) << hostLog.All();
    EXPECT_TRUE(hostLog.Has("too many calls from 127.0.0.1"));
    // The two it kept end at the deadline.
    ASSERT_TRUE(Pump([&] { return raw.disconnects == host.GetMaxConnections() + 2; }, 3000)) << hostLog.All();
    EXPECT_TRUE(hostLog.Has("never introduced itself"));

    CMemoryLog clientLog;
    CRecordingManager client;
    client.SetPortAllocation(0);
    ASSERT_TRUE(client.InitTransport(clientLog.Log(), false, kNetAddressLoopback, "Client", nullptr, port, 18, 2));
    ASSERT_TRUE(client.Connect());
    ASSERT_TRUE(PumpUntil({&host, &client}, [&] { return !client.connectResults.empty(); }));
    EXPECT_EQ(client.connectResults[0], 1) << clientLog.All();
    EXPECT_EQ(host.GetPlayerCount(), 2u);
}

// Empty names, names with control characters and names of players already in
// the session (in any case) are refused as bad join requests.
TEST_F(NetSafety, BadPlayerNamesAreRefused) {
    ENetPeer* first = Join("Raw");
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(raw.received.back()[0], 65);
    for (const std::string& name : {std::string(), std::string("Bad\nName"), std::string("\x7F"),
                                   std::string("Host"), std::string("host"), std::string("RAW")}) {
        const int disconnects = raw.disconnects;
        ASSERT_NE(Join(name), nullptr) << name;
        EXPECT_EQ(raw.received.back(), (Bytes{66, 3})) << name;
        ASSERT_TRUE(Pump([&] { return raw.disconnects > disconnects; })) << name;
    }
    EXPECT_EQ(host.GetPlayerCount(), 2u);
    EXPECT_TRUE(hostLog.Has("already used player name"));
}

// Host queries are answered a bounded number of times per second and source.
TEST_F(NetSafety, HostQueriesAreAnsweredAtABoundedRate) {
    Bytes query = kOfflineMarker;
    query.insert(query.end(), {1, 7, 0, 0, 0});
    for (int i = 0; i < 40; ++i) raw.SendDatagram(port, query);
    PumpFor({&host}, 300);
    EXPECT_GT(host.hostQueries, 0);
    EXPECT_LE(host.hostQueries, Sdk::CNetManager::kQueryAnswersPerSecond);
}

// A directed query takes its answer only from the machine queried, with a
// token nobody can guess.
TEST(NetQuery, DirectedAnswersComeOnlyFromTheMachineQueried) {
    CRawEndpoint queried, other;
    ASSERT_TRUE(queried.Ok() && other.Ok());
    queried.CaptureDatagrams();
    CMemoryLog seekerLog;
    CRecordingManager seeker;
    seeker.SetPortAllocation(0);
    ASSERT_TRUE(seeker.InitTransport(seekerLog.Log(), false, kNetAddressLoopback, "Seeker", nullptr, 1, 18, 2));
    ASSERT_TRUE(seeker.QueryHostAt(kNetAddressLoopback, queried.Port()));
    ASSERT_TRUE(PumpUntil({&seeker}, [&] { return !queried.datagrams.empty(); }, [&] { queried.Service(); }));
    const Bytes& query = queried.datagrams[0];
    ASSERT_EQ(query.size(), 6u + 5u);
    const uint32_t token = Sdk::ReadLE32(&query[7]);

    Bytes answer = kOfflineMarker;
    answer.push_back(2);
    Sdk::AppendLE32(answer, token);
    Sdk::AppendLE32(answer, 4);
    answer.insert(answer.end(), {'F', 'A', 'K', 'E'});
    other.SendDatagram(seeker.GetLocalPort(), answer);
    PumpFor({&seeker}, 200);
    EXPECT_TRUE(seeker.hostResponses.empty());

    answer.resize(answer.size() - 4);
    answer.insert(answer.end(), {'R', 'E', 'A', 'L'});
    queried.SendDatagram(seeker.GetLocalPort(), answer);
    ASSERT_TRUE(PumpUntil({&seeker}, [&] { return !seeker.hostResponses.empty(); }));
    EXPECT_EQ(seeker.hostResponses[0], ToBytes("REAL"));

    // A new search draws a new token.
    seeker.StopHostEnumeration();
    ASSERT_TRUE(seeker.QueryHostAt(kNetAddressLoopback, queried.Port()));
    ASSERT_TRUE(PumpUntil({&seeker}, [&] { return queried.datagrams.size() >= 2; }, [&] { queried.Service(); }));
    EXPECT_NE(Sdk::ReadLE32(&queried.datagrams.back()[7]), token);
    EXPECT_NE(token, 1u);
}

} // namespace
