#include "game/Net/NetCommandManager.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "Sdk/Data/DataTree.h"

namespace {

using KR::CNetCommandManager;

// A UDP socket bound to 127.0.0.1 (port 0: the system's choice).
class CUdpSocket {
public:
    explicit CUdpSocket(uint16_t port = 0) {
        m_fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) Close();
    }
    ~CUdpSocket() { Close(); }
    bool IsBound() const { return m_fd >= 0; }
    uint16_t GetPort() const {
        sockaddr_in address{};
        socklen_t size = sizeof(address);
        if (m_fd < 0 || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) return 0;
        return ntohs(address.sin_port);
    }
    void Close() {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

uint16_t FreePort() {
    CUdpSocket probe;
    return probe.GetPort();
}

std::unique_ptr<Sdk::CDataTree> NetNode(int port) {
    return Sdk::CDataTree::ParseText("<Net><Port>" + std::to_string(port) +
                                     "</Port><TurnDuration>200</TurnDuration></Net>");
}

TEST(NetCommandManager, HostStartsOnTheConfiguredPortOfTheLoopback) {
    const uint16_t port = FreePort();
    ASSERT_NE(port, 0);
    std::unique_ptr<Sdk::CDataTree> node = NetNode(port);
    CNetCommandManager net;
    EXPECT_EQ(KR::CNetManager::GetInstance(), &net);
    ASSERT_TRUE(net.InitHostOrJoin(node.get(), true, Sdk::kNetAddressLoopback, "Host", -1, 2));
    EXPECT_TRUE(net.IsAvailable());
    EXPECT_EQ(net.GetLocalPort(), port);
    EXPECT_FALSE(net.IsLocalMode());
    EXPECT_EQ(net.GetTurnExecutionOffset(), 2u);
    EXPECT_EQ(net.GetTurnDuration(), 200u) << "the node's value";
    EXPECT_EQ(net.GetResendDuration(), 1000u);
    EXPECT_EQ(net.GetCommandLatency(), 600);
    EXPECT_TRUE(net.Connect());
    EXPECT_TRUE(net.IsHosting());
    EXPECT_TRUE(net.Update());
    EXPECT_TRUE(net.Step(50.0f));
    net.Release();
    EXPECT_FALSE(net.IsAvailable());
    EXPECT_TRUE(net.IsLocalMode());
}

TEST(NetCommandManager, AnExplicitPortWinsOverTheSettings) {
    const uint16_t port = FreePort();
    std::unique_ptr<Sdk::CDataTree> node = NetNode(1);
    CNetCommandManager net;
    ASSERT_TRUE(net.InitHostOrJoin(node.get(), true, Sdk::kNetAddressLoopback, "Host", port, 2));
    EXPECT_EQ(net.GetLocalPort(), port);
    net.Release();
}

TEST(NetCommandManager, ATakenPortMovesTheTransportTenPortsUp) {
    // Find a port P with P + 10 free as well, then keep P taken.
    uint16_t port = 0;
    std::unique_ptr<CUdpSocket> taken;
    for (int attempt = 0; attempt < 20 && port == 0; ++attempt) {
        auto candidate = std::make_unique<CUdpSocket>();
        const uint16_t p = candidate->GetPort();
        if (p == 0 || p > 65500) continue;
        if (CUdpSocket(static_cast<uint16_t>(p + 10)).IsBound()) {
            port = p;
            taken = std::move(candidate);
        }
    }
    ASSERT_NE(port, 0);
    std::unique_ptr<Sdk::CDataTree> node = NetNode(port);
    CNetCommandManager net;
    ASSERT_TRUE(net.InitHostOrJoin(node.get(), true, Sdk::kNetAddressLoopback, "Host", -1, 2));
    EXPECT_EQ(net.GetLocalPort(), port + 10);
    net.Release();
}

TEST(NetCommandManager, PlainInitIsALocalSession) {
    std::unique_ptr<Sdk::CDataTree> node = NetNode(FreePort());
    CNetCommandManager net;
    net.SetLocalTurnDuration(50);
    EXPECT_TRUE(net.InitPlain(node.get()));
    EXPECT_TRUE(net.IsLocalMode());
    EXPECT_TRUE(net.GetSessionFlag());
    EXPECT_EQ(net.GetTurnDuration(), 50u);
    net.Release();
}

TEST(NetCommandManager, TurnSettingsAreClamped) {
    struct SCase {
        uint32_t turn, resend, loss;
        uint32_t expectedTurn;
        float expectedLoss;
    };
    for (const SCase& c : {SCase{20, 0, 150, 50, 1.0f}, SCase{1000, 500, 5, 800, 0.05f},
                           SCase{0xFFFFFFF0u, 7, 0, 800, 0.0f}, SCase{100, 1000, 50, 100, 0.5f}}) {
        CNetCommandManager net;
        EXPECT_TRUE(net.SetTurnSettings(c.turn, c.resend, c.loss));
        EXPECT_EQ(net.GetTurnDuration(), c.expectedTurn) << c.turn;
        EXPECT_EQ(net.GetResendDuration(), c.resend);
        EXPECT_FLOAT_EQ(net.GetLossFraction(), c.expectedLoss) << c.loss;
    }
}

TEST(NetCommandManager, ReinitializeWithoutSettingsKeepsTheTurnSettingsAndDebugLevel) {
    CNetCommandManager net;
    net.SetTurnSettings(300, 700, 0);
    net.SetNetDebugLevel(3);
    ASSERT_TRUE(net.Reinitialize(nullptr, true, Sdk::kNetAddressLoopback, "Host", FreePort(), 2));
    EXPECT_EQ(net.GetTurnDuration(), 300u);
    EXPECT_EQ(net.GetResendDuration(), 700u);
    EXPECT_EQ(net.GetNetDebugLevel(), 3);

    std::unique_ptr<Sdk::CDataTree> node = Sdk::CDataTree::ParseText("<Net/>");
    ASSERT_TRUE(net.Reinitialize(node.get(), true, Sdk::kNetAddressLoopback, "Host", FreePort(), 2));
    EXPECT_EQ(net.GetTurnDuration(), 100u);
    EXPECT_EQ(net.GetResendDuration(), 1000u);
    EXPECT_EQ(net.GetNetDebugLevel(), 3);
    net.Release();
}

} // namespace
