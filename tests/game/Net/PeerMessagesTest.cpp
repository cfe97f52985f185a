// The peer messages that go to one other player (NMSG, FILE, FILP), the LAN
// game description and the events of the transport hooks. A sender that
// keeps what it sends stands for the transport: its bytes are handed to a
// second manager's receive, so every format is checked by a round trip.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileBase.h"
#include "Sdk/File/FileSystem.h"
#include "game/Net/NetCommandManager.h"
#include "game/Net/NetEvent.h"
#include "game/Net/NetGameDescription.h"
#include "game/Net/NetMessageTree.h"
#include "tests/game/Net/NetTestMatch.h"
#include "tests/support/TempDir.h"

namespace {

using KR::CNetManager;

constexpr Sdk::SNetPlayerId kPeerId(0x0100007Fu, 0x00004243u);

// A manager whose network sends are kept instead of reaching a transport.
class CWireNet : public KR::CNetCommandManager {
public:
    struct SSent {
        std::vector<uint8_t> bytes;
        Sdk::SNetPlayerId target;
    };
    bool Send(const void* data, uint32_t size, const Sdk::SNetPlayerId& target, int sendClass) override {
        if (IsLocalMode()) return KR::CNetCommandManager::Send(data, size, target, sendClass);
        const auto* bytes = static_cast<const uint8_t*>(data);
        m_sent.push_back({std::vector<uint8_t>(bytes, bytes + size), target});
        return true;
    }
    // A session with this machine and one peer.
    void JoinPeer() {
        LeaveLocalMode();
        OnPlayerCreated(GetLocalPlayerId(), Sdk::SNetPlayer{"Me", GetLocalPlayerId()}, 1);
        OnPlayerCreated(kPeerId, Sdk::SNetPlayer{"Peer", kPeerId}, 0);
    }
    bool Deliver(const SSent& sent) {
        return OnReceive(sent.bytes.data(), static_cast<uint32_t>(sent.bytes.size()), kPeerId);
    }
    std::vector<SSent> m_sent;
};

uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    return value;
}

class PeerMessages : public ::testing::Test {
protected:
    void SetUp() override {
        m_dataFs.SetBasePath(m_data.Str());
        m_dataFs.SetSubFolder("");
        m_userFs.SetBasePath(m_user.Str());
        m_userFs.SetSubFolder("");
        for (CWireNet* net : {&m_sender, &m_receiver}) {
            net->SetGameLog(m_log.Get());
            ASSERT_TRUE(net->InitLocal(nullptr));
        }
        m_receiver.SetFileRoots(&m_userFs, &m_dataFs);
        m_sender.SetFileRoots(&m_userFs, &m_dataFs);
        m_match.m_pWatcher->m_onMessage = [this](const Sdk::CStateMsg& msg) { Keep(msg); };
    }
    void TearDown() override {
        m_sender.Release();
        m_receiver.Release();
    }
    void Keep(const Sdk::CStateMsg& msg) {
        if (const auto* net = Sdk::DynamicCast<KR::CNetEventNetMsg>(&msg)) {
            const Sdk::CDataTree* tree = net->GetMessage() != nullptr ? net->GetMessage()->GetTree() : nullptr;
            std::string text;
            if (tree != nullptr) Sdk::CDataTree::WriteXml(tree, tree->GetName(), text);
            m_xml.push_back(tree != nullptr && !tree->GetName().empty() ? text : std::string());
        } else if (const auto* file = Sdk::DynamicCast<KR::CNetEventFile>(&msg)) {
            std::string bytes;
            if (const Sdk::CFileBase* memory = file->GetMemoryFile())
                bytes.assign(reinterpret_cast<const char*>(memory->GetBuffer()), memory->GetSize());
            m_files.push_back({file->GetName(), file->GetFolder(), bytes});
        } else if (const auto* part = Sdk::DynamicCast<KR::CNetEventFilePart>(&msg)) {
            m_parts.emplace_back(part->GetIndex(), part->GetCount());
        }
    }
    struct SFile {
        std::string name;
        Sdk::CFileSystem* folder;
        std::string memory;
    };

    NetTest::CTestMatch m_match;
    NetTest::CMemoryLog m_log;
    ::Test::CTempDir m_data;
    ::Test::CTempDir m_user;
    Sdk::CFileSystem m_dataFs;
    Sdk::CFileSystem m_userFs;
    CWireNet m_sender;
    CWireNet m_receiver;
    std::vector<std::string> m_xml;
    std::vector<SFile> m_files;
    std::vector<std::pair<uint32_t, uint32_t>> m_parts;
};

TEST_F(PeerMessages, InLocalModeTheOneToOneMessagesNeverComeBack) {
    KR::CNetMessageTree message("Hello");
    EXPECT_FALSE(m_sender.SendXmlMessage(message));
    const uint8_t bytes[3] = {1, 2, 3};
    EXPECT_FALSE(m_sender.SendFileData("a.txt", nullptr, bytes, 3));
    EXPECT_TRUE(m_sender.SendFileDataInParts("a.txt", nullptr, bytes, 3, 2));
    EXPECT_TRUE(m_xml.empty());
    EXPECT_TRUE(m_files.empty());
    EXPECT_TRUE(m_parts.empty());
    EXPECT_FALSE(std::filesystem::exists(m_user.File("a.txt")));
}

TEST_F(PeerMessages, AnXmlMessageArrivesAsTheTreeThatWasSent) {
    m_sender.JoinPeer();
    KR::CNetMessageTree message("Order");
    message.GetTree()->AddChild(std::make_unique<Sdk::CDataTree>("Team", Sdk::CAny(std::string("Orcs"))));
    message.GetTree()->AddChild(std::make_unique<Sdk::CDataTree>("Turn", Sdk::CAny(std::string("12"))));
    ASSERT_TRUE(m_sender.SendXmlMessage(message));
    ASSERT_EQ(m_sender.m_sent.size(), 1u);
    const CWireNet::SSent& sent = m_sender.m_sent[0];
    EXPECT_EQ(sent.target, kPeerId) << "the first other player";
    // The tag's bytes, then the text without terminator.
    ASSERT_GE(sent.bytes.size(), 4u);
    EXPECT_EQ(std::vector<uint8_t>(sent.bytes.begin(), sent.bytes.begin() + 4),
              (std::vector<uint8_t>{0x47, 0x53, 0x4D, 0x4E}));
    std::string text;
    message.WriteText(text);
    EXPECT_EQ(std::string(sent.bytes.begin() + 4, sent.bytes.end()), text);
    EXPECT_NE(text.find("<Order>"), std::string::npos);

    EXPECT_FALSE(m_receiver.Deliver(sent)) << "handled, but not reported as a handled message";
    ASSERT_EQ(m_xml.size(), 1u);
    EXPECT_EQ(m_xml[0], text);

    // Text that does not parse still raises the event, with an empty tree.
    const std::vector<uint8_t> broken = CNetManager::BuildXmlMessage("<A><B></A>");
    m_receiver.OnReceive(broken.data(), static_cast<uint32_t>(broken.size()), kPeerId);
    ASSERT_EQ(m_xml.size(), 2u);
    EXPECT_EQ(m_xml[1], "");
    EXPECT_EQ(m_log.Count("did not parse"), 1u);
}

TEST_F(PeerMessages, AWholeFileIsWrittenUnderTheReceiversFolder) {
    m_sender.JoinPeer();
    const std::string content = "Krunball!";
    const auto* bytes = reinterpret_cast<const uint8_t*>(content.data());
    ASSERT_TRUE(m_sender.SendFileData("Teams/Orcs.xml", &m_userFs, bytes, 9));
    ASSERT_TRUE(m_sender.SendFileData("Data.bin", &m_dataFs, bytes, 4));
    ASSERT_EQ(m_sender.m_sent.size(), 2u);
    const std::vector<uint8_t>& file = m_sender.m_sent[0].bytes;
    // tag, name length, name, root flag, size, bytes: 16 + n + s.
    ASSERT_EQ(file.size(), 16u + 14u + 9u);
    EXPECT_EQ(WordAt(file, 0), CNetManager::kFileTag);
    EXPECT_EQ(WordAt(file, 4), 14u);
    EXPECT_EQ(std::string(file.begin() + 8, file.begin() + 22), "Teams/Orcs.xml");
    EXPECT_EQ(WordAt(file, 22), 1u) << "not the data folder";
    EXPECT_EQ(WordAt(file, 26), 9u);
    EXPECT_EQ(std::string(file.begin() + 30, file.end()), content);
    EXPECT_EQ(WordAt(m_sender.m_sent[1].bytes, 16), 0u) << "the data folder";

    std::filesystem::create_directories(m_user.Path() / "Teams");
    for (const CWireNet::SSent& sent : m_sender.m_sent) m_receiver.Deliver(sent);
    EXPECT_EQ(::Test::CTempDir::Read(m_user.File("Teams/Orcs.xml")), content);
    EXPECT_EQ(::Test::CTempDir::Read(m_data.File("Data.bin")), "Krun");
    ASSERT_EQ(m_files.size(), 2u);
    EXPECT_EQ(m_files[0].name, "Teams/Orcs.xml");
    EXPECT_EQ(m_files[0].folder, &m_userFs);
    EXPECT_EQ(m_files[1].folder, &m_dataFs);

    // No name: the bytes come in memory and nothing is written.
    m_sender.m_sent.clear();
    ASSERT_TRUE(m_sender.SendFileData("", nullptr, bytes, 5));
    m_receiver.Deliver(m_sender.m_sent[0]);
    ASSERT_EQ(m_files.size(), 3u);
    EXPECT_EQ(m_files[2].memory, "Krunb");
    EXPECT_EQ(m_files[2].folder, nullptr);
}

TEST_F(PeerMessages, FilesAreReadFromTheirFolderOrFromMemory) {
    m_sender.JoinPeer();
    m_data.Write("Rules/Cup.xml", "<Cup/>");
    ASSERT_TRUE(m_sender.SendFile("Rules/Cup.xml", &m_dataFs, nullptr));
    const std::string bytes = "in memory";
    Sdk::CFileBase memory(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ASSERT_TRUE(m_sender.SendFileInParts("Note.txt", &m_userFs, &memory, 4));
    EXPECT_FALSE(m_sender.SendFile("Missing.xml", &m_dataFs, nullptr)) << "nothing to send";
    EXPECT_FALSE(m_sender.SendFileInParts("Missing.xml", nullptr, nullptr, 4));
    ASSERT_EQ(m_sender.m_sent.size(), 4u) << "one whole file and three parts";

    std::filesystem::create_directories(m_data.Path() / "Rules");
    for (const CWireNet::SSent& sent : m_sender.m_sent) m_receiver.Deliver(sent);
    EXPECT_EQ(::Test::CTempDir::Read(m_data.File("Rules/Cup.xml")), "<Cup/>");
    EXPECT_EQ(::Test::CTempDir::Read(m_user.File("Note.txt")), bytes);
    EXPECT_EQ(m_files.size(), 2u);
}

TEST_F(PeerMessages, ReceivedNamesStayInsideTheirFolder) {
    const uint8_t bytes[2] = {'h', 'i'};
    for (const std::string name : {"../outside.txt", "a/../../outside.txt", "/tmp/krunball-outside.txt"}) {
        const std::vector<uint8_t> message = CNetManager::BuildFileMessage(name, 1, bytes, 2);
        EXPECT_FALSE(m_receiver.OnFileReceived(message.data(), static_cast<uint32_t>(message.size()))) << name;
    }
    EXPECT_TRUE(m_files.empty());
    EXPECT_FALSE(std::filesystem::exists(m_user.Path().parent_path() / "outside.txt"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/krunball-outside.txt"));
    EXPECT_EQ(m_log.Count("outside its folder"), 3u);
}

TEST_F(PeerMessages, AFileInPartsIsPutTogetherInAnyOrder) {
    m_sender.JoinPeer();
    std::vector<uint8_t> content(2500);
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<uint8_t>(i * 7);
    ASSERT_TRUE(m_sender.SendFileDataInParts("Big.bin", nullptr, content.data(), 2500, 1024));
    ASSERT_EQ(m_sender.m_sent.size(), 3u);
    const uint32_t lengths[3] = {1024, 1024, 452};
    for (uint32_t i = 0; i < 3; ++i) {
        const std::vector<uint8_t>& part = m_sender.m_sent[i].bytes;
        ASSERT_EQ(part.size(), 32u + 7u + lengths[i]);
        EXPECT_EQ(WordAt(part, 0), CNetManager::kFilePartTag);
        EXPECT_EQ(WordAt(part, 4), 7u);
        EXPECT_EQ(WordAt(part, 15), 1u);
        EXPECT_EQ(WordAt(part, 19), 2500u);
        EXPECT_EQ(WordAt(part, 23), i);
        EXPECT_EQ(WordAt(part, 27), 3u);
        EXPECT_EQ(WordAt(part, 31), 1024u * i);
        EXPECT_EQ(WordAt(part, 35), lengths[i]);
        EXPECT_EQ(part[39], content[1024 * i]);
    }
    for (const size_t index : {2u, 0u, 1u}) {
        EXPECT_TRUE(m_files.empty());
        m_receiver.Deliver(m_sender.m_sent[index]);
    }
    EXPECT_EQ(m_parts, (std::vector<std::pair<uint32_t, uint32_t>>{{2, 3}, {0, 3}, {1, 3}}));
    ASSERT_EQ(m_files.size(), 1u);
    EXPECT_EQ(m_files[0].name, "Big.bin");
    const std::string written = ::Test::CTempDir::Read(m_user.File("Big.bin"));
    EXPECT_EQ(written, std::string(content.begin(), content.end()));
    EXPECT_EQ(m_receiver.GetFileReceptionCount(), 1u) << "kept until the release";
    m_receiver.Release();
    EXPECT_EQ(m_receiver.GetFileReceptionCount(), 0u);

    // An empty file sends nothing; a part size of 0 is refused.
    m_sender.m_sent.clear();
    EXPECT_TRUE(m_sender.SendFileDataInParts("Empty.bin", nullptr, content.data(), 0, 1024));
    EXPECT_FALSE(m_sender.SendFileDataInParts("Zero.bin", nullptr, content.data(), 10, 0));
    EXPECT_TRUE(m_sender.m_sent.empty());
}

TEST_F(PeerMessages, MalformedFileMessagesAreDropped) {
    const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // A part that does not fit its file, an index past the count, a size
    // beyond what a received file may be, a name longer than the message.
    const std::vector<std::vector<uint8_t>> parts = {
        CNetManager::BuildFilePartMessage("x", 1, 8, 0, 2, 6, bytes, 4),
        CNetManager::BuildFilePartMessage("x", 1, 8, 2, 2, 0, bytes, 4),
        CNetManager::BuildFilePartMessage("x", 1, 0xFFFFFFF0u, 0, 2, 0, bytes, 4),
    };
    for (const std::vector<uint8_t>& part : parts)
        EXPECT_FALSE(m_receiver.OnFilePartReceived(part.data(), static_cast<uint32_t>(part.size())));
    std::vector<uint8_t> longName = CNetManager::BuildFileMessage("name", 1, bytes, 8);
    longName[4] = 0xFF;
    EXPECT_FALSE(m_receiver.OnFileReceived(longName.data(), static_cast<uint32_t>(longName.size())));
    // A short message reads as far as it goes: the file's bytes it lacks are zeros.
    std::vector<uint8_t> shortFile = CNetManager::BuildFileMessage("s.bin", 1, bytes, 8);
    shortFile.resize(shortFile.size() - 3);
    EXPECT_TRUE(m_receiver.OnFileReceived(shortFile.data(), static_cast<uint32_t>(shortFile.size())));
    EXPECT_EQ(::Test::CTempDir::Read(m_user.File("s.bin")), std::string("\x01\x02\x03\x04\x05\0\0\0", 8));
    EXPECT_TRUE(m_parts.empty());
    EXPECT_EQ(m_files.size(), 1u);
}

TEST(NetGameDescription, TheWireBytesAreItsFields) {
    KR::CNetGameDescription description;
    description.SetNumber(KR::CNetGameDescription::NUMBER_RACE, 7);
    description.SetNumber(KR::CNetGameDescription::NUMBER_REAL_TIME, 1);
    description.SetNumber(KR::CNetGameDescription::NUMBER_TEAM, -2);
    description.SetPlayerName("Coach");
    description.SetGameName(std::string(40, 'g'));
    description.SetPassword("secret");
    description.SetAddress(Sdk::CNetAddress(192, 168, 1, 20));
    description.SetPort(16962);
    description.SetVersion(Sdk::CVersion(2, 0, 1, 8));
    description.SetCreated(true);
    const auto bytes = description.ToBytes();
    ASSERT_EQ(bytes.size(), 160u);
    const std::vector<uint8_t> wire(bytes.begin(), bytes.end());
    EXPECT_EQ(WordAt(wire, 0), 2u) << "the state after a reset";
    EXPECT_EQ(WordAt(wire, 8), 7u);
    EXPECT_EQ(WordAt(wire, 20), 1u);
    EXPECT_EQ(WordAt(wire, 32), 0xFFFFFFFEu);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(wire.data() + 36)), "Coach");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(wire.data() + 69)), std::string(32, 'g'));
    EXPECT_EQ(std::vector<uint8_t>(wire.begin() + 102, wire.begin() + 106), (std::vector<uint8_t>{192, 168, 1, 20}));
    EXPECT_EQ(WordAt(wire, 108), 16962u);
    EXPECT_EQ(wire[112], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(wire.data() + 113)), "secret");
    EXPECT_EQ(std::vector<uint8_t>(wire.begin() + 152, wire.begin() + 156), (std::vector<uint8_t>{2, 0, 1, 8}));
    EXPECT_EQ(wire[156], 1);
    for (const size_t reserved : {106u, 107u, 146u, 147u, 148u, 149u, 150u, 151u, 157u, 158u, 159u})
        EXPECT_EQ(wire[reserved], 0) << reserved;

    KR::CNetGameDescription read;
    ASSERT_TRUE(read.Read(wire.data(), 160));
    EXPECT_TRUE(read == description);
    EXPECT_EQ(read.ToBytes(), bytes);
    EXPECT_FALSE(read.Read(wire.data(), 159)) << "a short block";

    // Reserved bytes carry nothing; texts compare with their case.
    std::vector<uint8_t> noisy = wire;
    noisy[106] = 0x55;
    noisy[150] = 0x66;
    ASSERT_TRUE(read.Read(noisy.data(), 160));
    EXPECT_TRUE(read == description);
    read.SetGameName(std::string(32, 'G'));
    EXPECT_FALSE(read == description);
    read.CopyFrom(description);
    EXPECT_TRUE(read == description);

    description.SetPassword("");
    EXPECT_FALSE(description.IsPasswordRequired());
    EXPECT_EQ(description.GetPassword(), "");
    description.Reset();
    EXPECT_EQ(description.GetNumber(KR::CNetGameDescription::NUMBER_STATE), 2);
    EXPECT_EQ(description.GetAddress(), Sdk::CNetAddress(127, 0, 0, 1));
    EXPECT_EQ(description.GetVersion(), Sdk::CVersion());
}

TEST_F(PeerMessages, TransportHooksRaiseTheirEvents) {
    // The command manager's description exists once the session is set up.
    ASSERT_NE(m_receiver.GetGameDescription(), nullptr);
    KR::CNetGameDescription host;
    host.SetGameName("Friday league");
    host.SetPort(16972);
    const auto bytes = host.ToBytes();
    std::vector<std::string> hosts;
    m_match.m_pWatcher->m_onMessage = [&hosts](const Sdk::CStateMsg& msg) {
        if (const auto* response = Sdk::DynamicCast<KR::CNetEventHostResponse>(&msg))
            hosts.push_back(response->GetDescription() != nullptr ? response->GetDescription()->GetGameName() : "-");
    };
    m_receiver.OnHostResponse(bytes.data(), 160);
    m_receiver.OnHostResponse(bytes.data(), 20);
    EXPECT_EQ(hosts, (std::vector<std::string>{"Friday league", "-"}));

    m_receiver.OnPlayerCreated(kPeerId, Sdk::SNetPlayer{"Peer", kPeerId}, 0);
    EXPECT_EQ(m_receiver.GetFirstOtherPlayer(), kPeerId);
    m_receiver.OnPlayerDestroyed(kPeerId, m_receiver.GetPlayers()[0], 0, 0);
    EXPECT_EQ(m_receiver.GetFirstOtherPlayer(), Sdk::SNetPlayerId(0, 0));
    m_receiver.OnConnectComplete(1, "Connection accepted");
    m_receiver.OnGameInvite();
    m_receiver.OnHostQuery();
    m_receiver.OnAsyncEnumHostsComplete();
    for (const char* name : {"CNetEventCreatePlayer", "CNetEventDestroyPlayer", "CNetEventConnectComplete",
                             "CNetEventGameInvite", "CNetEventHostQuery",
                             "CNetEventAsyncEnumHostsComplete"})
        EXPECT_EQ(m_match.m_pWatcher->Count(name), 1u) << name;
}

TEST(NetManagerModes, LeavingLocalModeStopsTheLoopBackAndRestartKeepsTheSession) {
    NetTest::CTestMatch match;
    KR::CNetCommandManager net;
    ASSERT_TRUE(net.InitLocal(nullptr));
    EXPECT_TRUE(net.SendChat("here"));
    EXPECT_EQ(match.m_pWatcher->Count("CNetEventChat"), 1u);
    EXPECT_FALSE(net.LeaveLocalMode());
    EXPECT_FALSE(net.IsLocalMode());
    // Now the kit sends: to all players it still delivers here first; to
    // one player it needs a transport.
    EXPECT_TRUE(net.SendChat("still here"));
    EXPECT_EQ(match.m_pWatcher->Count("CNetEventChat"), 2u);
    const uint8_t pong[8] = {0x47, 0x4E, 0x4F, 0x50};
    EXPECT_FALSE(net.Send(pong, 8, kPeerId, CNetManager::kGameSendClass));
    net.Release();

    // A restart starts the transport again on the stored port and keeps the
    // turn settings (there is no game settings node here).
    ASSERT_TRUE(net.Reinitialize(nullptr, true, Sdk::kNetAddressLoopback, "Host", 0, 2));
    const int port = net.GetPort();
    net.SetTurnSettings(400, 900, 0);
    net.SetNetDebugLevel(4);
    ASSERT_TRUE(net.Restart());
    EXPECT_TRUE(net.IsHost());
    EXPECT_EQ(net.GetName(), "Host");
    EXPECT_EQ(net.GetPort(), port);
    EXPECT_EQ(net.GetTurnDuration(), 400u);
    EXPECT_EQ(net.GetResendDuration(), 900u);
    EXPECT_EQ(net.GetNetDebugLevel(), 4);
    net.Release();
}

} // namespace
