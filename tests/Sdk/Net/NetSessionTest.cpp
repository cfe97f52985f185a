// Two managers in one session over 127.0.0.1.
#include <gtest/gtest.h>

#include <memory>

#include "tests/Sdk/Net/NetTestSupport.h"

using namespace NetTest;
using Sdk::kNetAddressLoopback;
using Sdk::kNetPlayerAll;
using Sdk::SNetPlayerId;

namespace {

class NetSession : public ::testing::Test {
protected:
    CMemoryLog hostLog, clientLog;
    CRecordingManager host, client;
    uint8_t hostInfo[16] = "KRUNBALL-GAME-1";
    uint16_t port = 0;

    void SetUp() override {
        ASSERT_TRUE(host.InitTransport(hostLog.Log(), true, kNetAddressLoopback, "Host", nullptr, 0, 18, 2));
        port = static_cast<uint16_t>(host.GetPort());
        ASSERT_TRUE(host.SetHostInfo(hostInfo, sizeof hostInfo));
        ASSERT_TRUE(host.Connect());
        client.SetPortAllocation(0); // both on one machine: the client takes a system port
        ASSERT_TRUE(client.InitTransport(clientLog.Log(), false, kNetAddressLoopback, "Client", nullptr, port, 18, 2));
        ASSERT_TRUE(client.Connect());
        ASSERT_TRUE(PumpUntil({&host, &client},
                              [&] { return !client.connectResults.empty() && host.GetPlayerCount() == 2; }))
            << hostLog.All() << clientLog.All();
    }

    bool Pump(const std::function<bool()>& done) { return PumpUntil({&host, &client}, done); }
};

TEST_F(NetSession, JoiningCreatesEveryPlayerOnBothSidesWithTheSameIds) {
    EXPECT_EQ(host.events, (std::vector<std::string>{"created:Host", "created:Client"}));
    // The joining machine learns its own id first, then the host, then the outcome.
    EXPECT_EQ(client.events,
              (std::vector<std::string>{"created:Client", "created:Host", "connect:1:Connection accepted"}));
    EXPECT_TRUE(clientLog.Has("Accepted connection ? 1 - Message : Connection accepted"));
    EXPECT_TRUE(clientLog.Has(std::string(10, ' ') + "Client : Connection"));
    EXPECT_TRUE(client.GetSessionFlag());
    EXPECT_FALSE(client.IsHosting());

    // Both machines name each player alike.
    ASSERT_EQ(client.GetPlayerCount(), 2u);
    EXPECT_EQ(host.createdIds[0], host.GetLocalPlayerId());
    EXPECT_EQ(client.createdIds[0], client.GetLocalPlayerId());
    EXPECT_EQ(host.createdIds[1], client.GetLocalPlayerId());
    EXPECT_EQ(client.createdIds[1], host.GetLocalPlayerId());
    EXPECT_EQ(client.FindPlayer(host.GetLocalPlayerId()).strName, "Host");
    EXPECT_EQ(host.FindPlayer(client.GetLocalPlayerId()).strName, "Client");
    // A player id is the address word and the port the host sees.
    EXPECT_EQ(client.GetLocalPlayerId().uLow, Sdk::NetAddressToWord(kNetAddressLoopback));
    EXPECT_EQ(client.GetLocalPlayerId().uHigh, client.GetLocalPort());
}

TEST_F(NetSession, MessagesTravelBothWaysInOrderWithTheirSender) {
    const SNetPlayerId hostId = host.GetLocalPlayerId();
    const SNetPlayerId clientId = client.GetLocalPlayerId();
    for (int i = 0; i < 40; ++i) {
        std::string text = "to host " + std::to_string(i);
        ASSERT_TRUE(client.Send(text.data(), static_cast<uint32_t>(text.size()), hostId, 10));
        text = "to client " + std::to_string(i);
        ASSERT_TRUE(host.Send(text.data(), static_cast<uint32_t>(text.size()), clientId, 10));
    }
    ASSERT_TRUE(Pump([&] { return host.received.size() == 40 && client.received.size() == 40; }));
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(host.received[static_cast<size_t>(i)].data, ToBytes("to host " + std::to_string(i)));
        EXPECT_EQ(host.received[static_cast<size_t>(i)].sender, clientId);
        EXPECT_EQ(client.received[static_cast<size_t>(i)].data, ToBytes("to client " + std::to_string(i)));
        EXPECT_EQ(client.received[static_cast<size_t>(i)].sender, hostId);
    }

    // To oneself: delivered at once, nothing on the wire.
    uint8_t byte = 1;
    EXPECT_TRUE(client.Send(&byte, 1, clientId, 10));
    ASSERT_EQ(client.received.size(), 41u);
    EXPECT_EQ(client.received.back().sender, clientId);
    // Unknown player, empty message.
    EXPECT_FALSE(host.Send(&byte, 1, SNetPlayerId(1, 2), 10));
    EXPECT_FALSE(host.Send(&byte, 0, clientId, 10));
    PumpFor({&host, &client}, 50);
    EXPECT_EQ(host.received.size(), 40u);
}

TEST_F(NetSession, SendToAllDeliversLocallyFirstThenToThePeers) {
    std::string text = "everyone";
    ASSERT_TRUE(host.SendToAll(text.data(), static_cast<uint32_t>(text.size())));
    // The sender has it before any update, as the local player.
    ASSERT_EQ(host.received.size(), 1u);
    EXPECT_EQ(host.received[0].sender, host.GetLocalPlayerId());
    EXPECT_TRUE(client.received.empty());
    ASSERT_TRUE(Pump([&] { return client.received.size() == 1; }));
    EXPECT_EQ(client.received[0].data, ToBytes(text));
    EXPECT_EQ(client.received[0].sender, host.GetLocalPlayerId());

    // The same from the joining side, through Send with the all-players target.
    ASSERT_TRUE(client.Send(text.data(), static_cast<uint32_t>(text.size()), kNetPlayerAll, 10));
    ASSERT_EQ(client.received.size(), 2u);
    EXPECT_EQ(client.received[1].sender, client.GetLocalPlayerId());
    ASSERT_TRUE(Pump([&] { return host.received.size() == 2; }));
    EXPECT_EQ(host.received[1].sender, client.GetLocalPlayerId());

    // Without an active session SendToAll sends nothing at all.
    host.SetSessionFlag(false);
    EXPECT_FALSE(host.SendToAll(text.data(), static_cast<uint32_t>(text.size())));
    EXPECT_EQ(host.received.size(), 2u);
}

TEST_F(NetSession, BatchMessagesReachEveryPlayer) {
    Sdk::CNetBatchMessage& batch = host.GetBatchMessage();
    ASSERT_TRUE(batch.Layout(48, 16, 3, 666));
    uint8_t header[48];
    for (int i = 0; i < 48; ++i) header[i] = static_cast<uint8_t>(i);
    batch.SetHeader(header);
    batch.Clear();
    uint8_t items[3][16];
    for (int n = 0; n < 3; ++n) {
        for (int i = 0; i < 16; ++i) items[n][i] = static_cast<uint8_t>(100 + n * 16 + i);
        ASSERT_TRUE(batch.AddItem(items[n]));
    }
    ASSERT_TRUE(batch.Send(host));
    ASSERT_EQ(host.batches.size(), 1u); // local delivery first
    ASSERT_TRUE(Pump([&] { return client.batches.size() == 1; }));
    for (const auto* m : {&host, &client}) {
        const auto& got = m->batches[0];
        EXPECT_EQ(got.kind, 666u);
        EXPECT_EQ(got.sender, host.GetLocalPlayerId());
        EXPECT_EQ(got.header, ToBytes(header, 48));
        ASSERT_EQ(got.items.size(), 3u);
        for (int n = 0; n < 3; ++n) EXPECT_EQ(got.items[static_cast<size_t>(n)], ToBytes(items[n], 16));
    }
    EXPECT_TRUE(client.received.empty()); // the kit took it
}

TEST_F(NetSession, MalformedBatchFromAPeerIsDroppedWithALogLine) {
    // The magic and a count of 1000 items in 40 bytes.
    Bytes bad = {0x48, 0x43, 0x54, 0x42, 1, 0, 0, 0, 0xE8, 0x03, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0};
    bad.resize(40, 0);
    ASSERT_TRUE(client.Send(bad.data(), static_cast<uint32_t>(bad.size()), host.GetLocalPlayerId(), 10));
    std::string after = "still alive";
    ASSERT_TRUE(client.Send(after.data(), static_cast<uint32_t>(after.size()), host.GetLocalPlayerId(), 10));
    ASSERT_TRUE(Pump([&] { return host.received.size() == 1; }));
    EXPECT_EQ(host.received[0].data, ToBytes(after));
    EXPECT_TRUE(host.batches.empty());
    EXPECT_TRUE(hostLog.Has("dropped a malformed batch message")) << hostLog.All();
}

TEST_F(NetSession, LeavingJoinerIsDestroyedOnTheHost) {
    client.Release();
    ASSERT_TRUE(Pump([&] { return host.GetPlayerCount() == 1; }));
    EXPECT_EQ(host.events.back(), "destroyed:Client");
    EXPECT_EQ(host.GetPlayers()[0].strName, "Host");
    // The host goes on hosting and takes the next joiner.
    CRecordingManager next;
    next.SetPortAllocation(0);
    ASSERT_TRUE(next.InitTransport(nullptr, false, kNetAddressLoopback, "Next", nullptr, port, 18, 2));
    ASSERT_TRUE(next.Connect());
    ASSERT_TRUE(PumpUntil({&host, &next}, [&] { return host.GetPlayerCount() == 2 && !next.connectResults.empty(); }));
    EXPECT_EQ(next.connectResults[0], 1);
}

TEST_F(NetSession, LeavingHostIsDestroyedOnTheJoiner) {
    host.Release();
    ASSERT_TRUE(PumpUntil({&client}, [&] { return client.GetPlayerCount() == 1; }));
    EXPECT_EQ(client.events.back(), "destroyed:Host");
    EXPECT_EQ(client.GetPlayers()[0].strName, "Client");
}

TEST_F(NetSession, DirectedHostQueryReturnsTheLiveHostBlock) {
    CMemoryLog seekerLog;
    CRecordingManager seeker;
    seeker.SetPortAllocation(0);
    std::vector<std::string> kitEvents;
    seeker.SetEventHandler([&](const Sdk::CNetEvent& event) { kitEvents.push_back(event.GetType().GetName()); });
    ASSERT_TRUE(seeker.InitTransport(seekerLog.Log(), false, kNetAddressLoopback, "Seeker", nullptr, port, 18, 2));
    seeker.SetHostEnumTimeout(1);
    ASSERT_TRUE(seeker.QueryHostAt(kNetAddressLoopback, port));
    EXPECT_TRUE(seeker.IsEnumeratingHosts());
    ASSERT_TRUE(PumpUntil({&host, &seeker}, [&] { return !seeker.hostResponses.empty(); }));
    EXPECT_EQ(seeker.hostResponses[0], ToBytes(hostInfo, sizeof hostInfo));
    EXPECT_GE(host.hostQueries, 1);

    // The host keeps the block itself: a change shows in the next answer.
    hostInfo[0] = 'X';
    seeker.StopHostEnumeration();
    seeker.hostResponses.clear();
    ASSERT_TRUE(seeker.QueryHost("127.0.0.1", port));
    ASSERT_TRUE(PumpUntil({&host, &seeker}, [&] { return !seeker.hostResponses.empty(); }));
    EXPECT_EQ(seeker.hostResponses[0][0], 'X');

    // The search ends after its timeout (1 s here).
    ASSERT_TRUE(PumpUntil({&host, &seeker}, [&] { return seeker.enumCompletions == 1; }));
    EXPECT_FALSE(seeker.IsEnumeratingHosts());
    ASSERT_GE(kitEvents.size(), 2u);
    EXPECT_EQ(kitEvents.front(), "CNetEventHostResponse");
    EXPECT_EQ(kitEvents.back(), "CNetEventAsyncEnumHostsComplete");

    // A host without a block does not answer; neither does one that is not hosting.
    ASSERT_TRUE(host.SetHostInfo(nullptr, 0));
    seeker.hostResponses.clear();
    ASSERT_TRUE(seeker.QueryHostAt(kNetAddressLoopback, port));
    ASSERT_TRUE(seeker.QueryHostAt(kNetAddressLoopback, client.GetLocalPort()));
    PumpFor({&host, &client, &seeker}, 200);
    EXPECT_TRUE(seeker.hostResponses.empty());
}

TEST_F(NetSession, PingIsAnsweredWithThePingResponseData) {
    uint8_t gameId[4] = {0x67, 0x12, 0, 0}; // 4711
    ASSERT_TRUE(host.SetPingResponse(gameId, 4));
    ASSERT_TRUE(client.Ping(kNetAddressLoopback, port));
    EXPECT_TRUE(clientLog.Has("Pinging :127.0.0.1"));
    ASSERT_TRUE(Pump([&] { return !client.pingReplies.empty(); }));
    EXPECT_EQ(client.pingReplies[0], "127.0.0.1:" + std::to_string(port) + ":4711");
    EXPECT_TRUE(clientLog.Has("Ping Reply from : 127.0.0.1 - " + std::to_string(port) + " -4711"));
    // Without response data the value is 0.
    ASSERT_TRUE(host.Ping(kNetAddressLoopback, client.GetLocalPort()));
    ASSERT_TRUE(Pump([&] { return !host.pingReplies.empty(); }));
    EXPECT_EQ(host.pingReplies[0], "127.0.0.1:" + std::to_string(client.GetLocalPort()) + ":0");
}

TEST(NetJoin, RefusalsEndTheAttempt) {
    CMemoryLog log;
    CRecordingManager host, first, second, notHost, caller;
    ASSERT_TRUE(host.InitTransport(log.Log(), true, kNetAddressLoopback, "Host", nullptr, 0, 18, 1));
    ASSERT_TRUE(host.Connect());
    uint16_t port = static_cast<uint16_t>(host.GetPort());
    for (auto* m : {&first, &second, &notHost, &caller}) m->SetPortAllocation(0);
    ASSERT_TRUE(first.InitTransport(nullptr, false, kNetAddressLoopback, "First", nullptr, port, 18, 1));
    ASSERT_TRUE(second.InitTransport(nullptr, false, kNetAddressLoopback, "Second", nullptr, port, 18, 1));
    ASSERT_TRUE(first.Connect());
    ASSERT_TRUE(PumpUntil({&host, &first}, [&] { return !first.connectResults.empty(); }));
    EXPECT_EQ(first.connectResults[0], 1);

    // One connection allowed: the second is refused.
    ASSERT_TRUE(second.Connect());
    ASSERT_TRUE(PumpUntil({&host, &first, &second}, [&] { return !second.connectResults.empty(); }));
    EXPECT_EQ(second.events.back(), "connect:0:Connection refused (session full)");
    EXPECT_FALSE(second.GetSessionFlag());
    EXPECT_EQ(host.GetPlayerCount(), 2u);
    EXPECT_TRUE(second.GetPlayers().empty());

    // A machine that is not hosting refuses callers.
    ASSERT_TRUE(notHost.InitTransport(nullptr, false, kNetAddressLoopback, "Idle", nullptr, 1, 18, 2));
    ASSERT_TRUE(caller.ConnectTo(kNetAddressLoopback, notHost.GetLocalPort()) == false); // no transport yet
    ASSERT_TRUE(caller.InitTransport(nullptr, false, kNetAddressLoopback, "Caller", nullptr, 1, 18, 2));
    ASSERT_TRUE(caller.ConnectTo(kNetAddressLoopback, notHost.GetLocalPort()));
    EXPECT_EQ(caller.GetPort(), notHost.GetLocalPort());
    ASSERT_TRUE(PumpUntil({&notHost, &caller}, [&] { return !caller.connectResults.empty(); }));
    EXPECT_EQ(caller.events.back(), "connect:0:Connection refused (not hosting)");
    EXPECT_TRUE(notHost.GetPlayers().empty());
}

TEST(NetJoin, AHookMayReleaseTheManagerDuringUpdate) {
    CRecordingManager host, client;
    ASSERT_TRUE(host.InitTransport(nullptr, true, kNetAddressLoopback, "Host", nullptr, 0, 18, 2));
    ASSERT_TRUE(host.Connect());
    client.SetPortAllocation(0);
    ASSERT_TRUE(client.InitTransport(nullptr, false, kNetAddressLoopback, "Client", nullptr, host.GetPort(), 18, 2));
    client.onConnectComplete = [&] { client.Release(); };
    ASSERT_TRUE(client.Connect());
    // Queue more traffic for the client behind the join answer.
    ASSERT_TRUE(PumpUntil({&host, &client}, [&] { return !client.connectResults.empty(); }));
    EXPECT_FALSE(client.IsAvailable());
    EXPECT_TRUE(client.GetPlayers().empty());
    ASSERT_TRUE(PumpUntil({&host, &client}, [&] { return host.GetPlayerCount() == 1; }));
}

} // namespace
