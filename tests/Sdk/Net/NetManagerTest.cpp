// The manager's members, addresses and the batch message, without a peer.
#include <gtest/gtest.h>

#include "tests/Sdk/Net/NetTestSupport.h"

using namespace NetTest;
using Sdk::CNetAddress;
using Sdk::CNetBatchMessage;
using Sdk::kNetAddressLoopback;
using Sdk::kNetPlayerAll;
using Sdk::SNetPlayerId;

namespace {

void ExpectIdleMembers(const Sdk::CNetManager& m) {
    EXPECT_EQ(m.GetAddress(), kNetAddressLoopback);
    EXPECT_FALSE(m.IsHost());
    EXPECT_FALSE(m.IsHosting());
    EXPECT_FALSE(m.GetSessionFlag());
    EXPECT_FALSE(m.IsAvailable());
    EXPECT_EQ(m.GetName(), "");
    EXPECT_EQ(m.GetPort(), 0);
    EXPECT_EQ(m.GetDefaultSendClass(), 0);
    EXPECT_TRUE(m.GetPlayers().empty());
    EXPECT_EQ(m.GetLocalPlayerId(), kNetPlayerAll);
    EXPECT_EQ(m.GetHostEnumSettings().iCount, 3);
    EXPECT_EQ(m.GetHostEnumSettings().iInterval, 1);
    EXPECT_EQ(m.GetHostEnumSettings().iTimeout, 10);
    EXPECT_EQ(m.GetHostInfo(), nullptr);
    EXPECT_EQ(m.GetLog(), nullptr);
}

TEST(NetManagerMembers, ConstructionInitialisationAndRelease) {
    CRecordingManager m;
    ExpectIdleMembers(m);
    EXPECT_EQ(m.GetWorkTimeout(), 60000u);
    EXPECT_EQ(m.GetPortAllocation(), 1);
    EXPECT_EQ(m.FindPlayer(SNetPlayerId(1, 2)).strName, "<unknown player>");

    CMemoryLog log;
    Sdk::SNetHostEnumSettings settings{5, 2, 7};
    ASSERT_TRUE(m.InitTransport(log.Log(), true, kNetAddressLoopback, "Host", &settings, 0, 18, 0));
    EXPECT_TRUE(log.Has("Initializing Net Manager"));
    EXPECT_FALSE(log.Has("Net Manager initialization error"));
    EXPECT_TRUE(m.IsAvailable());
    EXPECT_TRUE(m.IsHost());
    EXPECT_EQ(m.GetMaxConnections(), 1); // 0 counts as 1
    EXPECT_EQ(m.GetDefaultSendClass(), 18);
    EXPECT_NE(m.GetPort(), 0); // port 0: the bound port becomes the session port
    EXPECT_EQ(m.GetPort(), m.GetLocalPort());
    EXPECT_EQ(m.GetHostEnumSettings().iCount, 5);
    EXPECT_EQ(m.GetHostEnumSettings().iTimeout, 7);

    m.SetWorkTimeout(1234);
    m.SetPortAllocation(0);
    m.Release();
    ExpectIdleMembers(m);
    // Transport settings of the caller survive a release.
    EXPECT_EQ(m.GetWorkTimeout(), 1234u);
    EXPECT_EQ(m.GetPortAllocation(), 0);
}

TEST(NetManagerMembers, PortBindingFollowsHostFlagAndPortAllocation) {
    CMemoryLog log;
    CRecordingManager first;
    ASSERT_TRUE(first.InitTransport(log.Log(), true, kNetAddressLoopback, "A", nullptr, 0, 18, 2));
    int taken = first.GetPort();

    struct SCase {
        bool host;
        int allocation;
        bool ok;
    };
    const SCase cases[] = {
        {true, 0, false},  // a host always binds the port
        {false, 1, false}, // allocation 1: a joining machine binds it too
        {false, 0, true},  // otherwise the system chooses
    };
    for (const SCase& c : cases) {
        CMemoryLog caseLog;
        CRecordingManager m;
        m.SetPortAllocation(c.allocation);
        EXPECT_EQ(m.InitTransport(caseLog.Log(), c.host, kNetAddressLoopback, "B", nullptr, taken, 18, 2), c.ok)
            << c.host << " " << c.allocation;
        EXPECT_EQ(caseLog.Has("Net Manager initialization error"), !c.ok);
        if (c.ok) {
            EXPECT_EQ(m.GetPort(), taken); // the session port stays the one to join
            EXPECT_NE(m.GetLocalPort(), taken);
        }
    }

    CMemoryLog badLog;
    CRecordingManager bad;
    EXPECT_FALSE(bad.InitTransport(badLog.Log(), true, kNetAddressLoopback, "C", nullptr, 70000, 18, 2));
    EXPECT_TRUE(badLog.Has("Net Manager initialization error"));
}

TEST(NetManagerMembers, CallsThatNeedASessionOrATransport) {
    CMemoryLog log;
    CRecordingManager m;
    uint8_t byte = 7;
    EXPECT_FALSE(m.SendToAll(&byte, 1)); // no session
    EXPECT_FALSE(m.Connect());
    EXPECT_FALSE(m.QueryHostAt(kNetAddressLoopback, 1));
    EXPECT_FALSE(m.StartHostEnumeration());

    ASSERT_TRUE(m.InitTransport(log.Log(), true, kNetAddressLoopback, "Host", nullptr, 0, 18, 2));
    EXPECT_FALSE(m.ConnectTo(kNetAddressLoopback, 1)); // the host does not join
    EXPECT_FALSE(m.QueryHost("127.0.0.x", 1));
    EXPECT_TRUE(log.Has("not an IPv4 address"));

    // Hosting creates the local player and gives it an id.
    ASSERT_TRUE(m.Connect());
    EXPECT_TRUE(log.Has(std::string(12, ' ') + "Host : Connection"));
    EXPECT_TRUE(m.IsHosting());
    EXPECT_TRUE(m.GetSessionFlag());
    ASSERT_EQ(m.GetPlayerCount(), 1u);
    EXPECT_EQ(m.GetPlayers()[0].strName, "Host");
    EXPECT_FALSE(m.GetLocalPlayerId().IsAll());
    EXPECT_EQ(m.GetLocalPlayerId().uHigh, m.GetLocalPort());
    EXPECT_EQ(m.FindPlayer(m.GetLocalPlayerId()).strName, "Host");
    EXPECT_FALSE(m.JoinAddress(kNetAddressLoopback, 1)); // refused while hosting
}

TEST(NetManagerMembers, HostInfoIsRefusedOnceAGameIsOpen) {
    CRecordingManager m;
    uint8_t block[160] = {1, 2, 3};
    EXPECT_TRUE(m.SetHostInfo(block, sizeof block));
    EXPECT_EQ(m.GetHostInfo(), block); // kept, not copied
    EXPECT_EQ(m.GetHostInfoSize(), 160u);
    std::vector<uint8_t> huge(Sdk::CNetManager::kMaxHostInfoSize + 1);
    EXPECT_FALSE(m.SetHostInfo(huge.data(), static_cast<uint32_t>(huge.size())));

    ASSERT_TRUE(m.InitTransport(nullptr, true, kNetAddressLoopback, "Host", nullptr, 0, 18, 2));
    ASSERT_TRUE(m.Connect());
    EXPECT_FALSE(m.SetHostInfo(block, 10)); // a game is open
    EXPECT_TRUE(m.SetHostContext(nullptr, 0)); // clearing is always allowed
    EXPECT_EQ(m.GetHostInfo(), nullptr);
}

TEST(NetManagerMembers, RelayNeedsRelayUseAndAnAddress) {
    CMemoryLog log;
    CRecordingManager m;
    ASSERT_TRUE(m.InitTransport(log.Log(), false, kNetAddressLoopback, "C", nullptr, 0, 18, 10));
    EXPECT_FALSE(m.ConnectToServer()); // relay off
    m.SetUseRelay(true);
    EXPECT_FALSE(m.ConnectToServer()); // no address
    m.SetServerAddress(kNetAddressLoopback, 0);
    EXPECT_FALSE(m.ConnectToServer()); // no port
    const int count = log.Count("Invalid call to ConnectivityServerConnect");
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(m.HostRelayedSession("KR-1", 2)); // not connected
    EXPECT_FALSE(m.IsConnectedToServer());
}

TEST(NetAddress, TextForms) {
    struct SCase {
        const char* text;
        bool ok;
        CNetAddress address;
    };
    const SCase cases[] = {
        {"127.0.0.1", true, {127, 0, 0, 1}},  {"0.0.0.0", true, {0, 0, 0, 0}},
        {"255.255.255.255", true, {255, 255, 255, 255}},
        {"256.0.0.1", false, {}},             {"1.2.3", false, {}},
        {"1.2.3.4.5", false, {}},             {"1..2.3", false, {}},
        {" 1.2.3.4", false, {}},              {"1.2.3.4x", false, {}},
        {"0001.2.3.4", false, {}},            {"", false, {}},
    };
    for (const SCase& c : cases) {
        CNetAddress out{9, 9, 9, 9};
        EXPECT_EQ(Sdk::NetAddressFromString(c.text, out), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(out, c.address) << c.text;
            EXPECT_EQ(out.ToString(), c.text);
        }
    }
    // The word keeps the bytes in wire order.
    uint32_t word = Sdk::NetAddressToWord({127, 0, 0, 1});
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&word);
    EXPECT_EQ(bytes[0], 127);
    EXPECT_EQ(bytes[3], 1);
    EXPECT_EQ(Sdk::NetAddressFromWord(word), kNetAddressLoopback);

    CRecordingManager m;
    CNetAddress local;
    bool usable = m.GetLocalAddress(local);
    EXPECT_EQ(usable, local != Sdk::kNetAddressNone);
}

TEST(NetBatchMessage, LayoutRoundsUpToTheNextMultipleOfFour) {
    struct SCase {
        uint32_t header, item, count;
        uint64_t size;
    };
    const SCase cases[] = {
        {48, 16, 3, 120}, // 116 is a multiple of 4: 4 more
        {48, 16, 0, 72},  // the lockstep's empty turn
        {1, 0, 0, 24},    // 21 -> 24
        {2, 1, 1, 24},    // 23 -> 24
        {3, 0, 0, 24},    // 23 -> 24
        {0, 5, 1, 28},    // 25 -> 28
    };
    for (const SCase& c : cases) {
        CNetBatchMessage batch;
        ASSERT_TRUE(batch.Layout(c.header, c.item, c.count, 666));
        EXPECT_EQ(batch.GetBuffer().size(), c.size) << c.header << "/" << c.item << "/" << c.count;
        EXPECT_EQ(CNetBatchMessage::ComputeSize(c.header, c.item, c.count), c.size);
    }
    CNetBatchMessage batch;
    ASSERT_TRUE(batch.Layout(4, 4, 2, 1));
    EXPECT_TRUE(batch.Layout(0, 0, 0, 0)); // releases
    EXPECT_TRUE(batch.GetBuffer().empty());
    EXPECT_FALSE(batch.Layout(16, 0x10000, 0x10000, 1)); // far too large
    EXPECT_TRUE(batch.GetBuffer().empty());
}

TEST(NetBatchMessage, ItemsUpToTheMaximumThenSentToAllIncludingTheSender) {
    CRecordingManager m;
    CNetBatchMessage& batch = m.GetBatchMessage();
    ASSERT_TRUE(batch.Layout(8, 4, 2, 666));
    uint8_t header[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    batch.SetHeader(header);
    batch.Clear();
    uint32_t a = 0x11111111, b = 0x22222222, c = 0x33333333;
    EXPECT_TRUE(batch.AddItem(&a));
    EXPECT_TRUE(batch.AddItem(&b));
    EXPECT_FALSE(batch.AddItem(&c)); // full
    EXPECT_EQ(batch.GetCount(), 2u);

    EXPECT_FALSE(batch.Send(m)); // no session: nothing is sent
    EXPECT_TRUE(m.batches.empty());

    // A session without peers still delivers to this machine.
    ASSERT_TRUE(batch.Layout(8, 4, 2, 666));
    batch.SetHeader(header);
    batch.Clear();
    batch.AddItem(&a);
    m.SetSessionFlag(true);
    EXPECT_TRUE(batch.Send(m));
    EXPECT_EQ(batch.GetCount(), 0u);
    ASSERT_EQ(m.batches.size(), 1u);
    const auto& got = m.batches[0];
    EXPECT_EQ(got.kind, 666u);
    EXPECT_EQ(got.sender, kNetPlayerAll); // no session id yet
    EXPECT_EQ(got.header, ToBytes(header, 8));
    ASSERT_EQ(got.items.size(), 1u);
    EXPECT_EQ(got.items[0], ToBytes(&a, 4));
    EXPECT_TRUE(m.received.empty());

    // The front fields, little-endian.
    const auto& buffer = batch.GetBuffer();
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 20),
              (Bytes{0x48, 0x43, 0x54, 0x42, 0x9A, 0x02, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 8, 0, 0, 0}));
}

Bytes Front(uint32_t magic, uint32_t kind, uint32_t count, uint32_t itemSize, uint32_t headerSize) {
    Bytes out;
    for (uint32_t v : {magic, kind, count, itemSize, headerSize})
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return out;
}

TEST(NetBatchMessage, ParseRejectsFieldsThatDoNotFitTheBytes) {
    const uint32_t magic = CNetBatchMessage::kMagic;
    struct SCase {
        const char* name;
        Bytes bytes;
        CNetBatchMessage::EParse result;
    };
    auto padded = [](Bytes b, size_t extra) {
        b.resize(b.size() + extra, 0);
        return b;
    };
    auto cut = [](Bytes b, size_t size) {
        b.resize(size);
        return b;
    };
    const SCase cases[] = {
        {"short non-batch", {1, 2, 3}, CNetBatchMessage::NOT_BATCH},
        {"other tag", padded(Front(0x43484154, 1, 0, 0, 0), 4), CNetBatchMessage::NOT_BATCH},
        {"magic alone", Bytes{0x48, 0x43, 0x54, 0x42}, CNetBatchMessage::MALFORMED},
        {"front cut", cut(Front(magic, 1, 0, 0, 0), 19),
         CNetBatchMessage::MALFORMED},
        {"header too long", padded(Front(magic, 1, 0, 0, 48), 47), CNetBatchMessage::MALFORMED},
        {"items cut", padded(Front(magic, 1, 3, 16, 4), 4 + 47), CNetBatchMessage::MALFORMED},
        {"huge count", padded(Front(magic, 1, 0x40000000, 16, 0), 64), CNetBatchMessage::MALFORMED},
        {"count times size wraps 32 bits", padded(Front(magic, 1, 0x10000, 0x10000, 0), 64),
         CNetBatchMessage::MALFORMED},
        {"items of size 0", padded(Front(magic, 1, 5, 0, 0), 4), CNetBatchMessage::MALFORMED},
        {"exact fit", padded(Front(magic, 1, 3, 16, 4), 4 + 48), CNetBatchMessage::PARSED},
        {"with padding", padded(Front(magic, 1, 3, 16, 4), 4 + 48 + 4), CNetBatchMessage::PARSED},
        {"empty batch", Front(magic, 1, 0, 0, 0), CNetBatchMessage::PARSED},
    };
    for (const SCase& c : cases) {
        CNetBatchMessage::SView view;
        std::string reason;
        EXPECT_EQ(CNetBatchMessage::Parse(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), view, &reason),
                  c.result)
            << c.name;
        if (c.result == CNetBatchMessage::MALFORMED) {
            EXPECT_FALSE(reason.empty()) << c.name;
        }
    }

    // A malformed batch reaching a manager is taken (not passed on) with a log line.
    CMemoryLog log;
    CRecordingManager m;
    m.SetLog(log.Log());
    Bytes bad = padded(Front(magic, 1, 1000, 16, 0), 20);
    EXPECT_TRUE(m.OnReceive(bad.data(), static_cast<uint32_t>(bad.size()), SNetPlayerId(1, 2)));
    EXPECT_TRUE(m.batches.empty());
    EXPECT_TRUE(m.received.empty());
    EXPECT_TRUE(log.Has("dropped a malformed batch message")) << log.All();
}

} // namespace
