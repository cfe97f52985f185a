#pragma once
// The kit's LAN network manager: one UDP transport (Sdk/Net/ENet) carrying a
// session of players, hosting and joining, host enumeration and pings, raw
// message sending and receiving, and the batch message. The game's network
// manager derives from it and overrides the hooks.
//
// Everything happens on the caller's thread: Update() pumps the transport and
// calls the hooks and OnReceive from there. A hook may release or
// re-initialise the manager; the pump then stops for that frame.
//
// Session shape: a host accepts joining machines; every machine talks to the
// host. The host hands out the player ids: a player's id is the IPv4 address
// word and the port of its machine as the host sees it (the host's own id uses
// this machine's address and its bound port), so every machine names every
// player alike. A joining machine knows itself and the host.
//
// Wire (reliable, ordered, channel 0): byte 80 + message for the players'
// messages; bytes 64..66 for the join handshake; byte 127 for the relay
// server. Every message read from the wire is length-checked; a malformed one
// is dropped with a log line.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Sdk/Common/Byte4.h"
#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Common/NonCopyable.h"

namespace Sdk {

class CLog;
class CNetManager;

namespace ENet {
class CTransport;
struct SEvent;
struct SEndpoint;
} // namespace ENet

// Addresses are Sdk::CNetAddress (Sdk/Common/Byte4.h); ToString gives "a.b.c.d".
constexpr CNetAddress kNetAddressLoopback(127, 0, 0, 1);
constexpr CNetAddress kNetAddressNone(0, 0, 0, 0);

// Strict dotted decimal: four numbers 0..255 and nothing around them (no
// blanks or parentheses, which CNetAddress::FromString would take); false
// otherwise, out unchanged.
bool NetAddressFromString(const std::string& text, CNetAddress& out);
// The address bytes as one 32-bit word in wire order (first byte at the
// lowest address in memory), as the transport's endpoints hold it.
uint32_t NetAddressToWord(const CNetAddress& address);
CNetAddress NetAddressFromWord(uint32_t word);

// A player id: two 32-bit words (address word, port word). Both all ones means
// "no id yet" and, as a send target, "every player".
struct SNetPlayerId {
    uint32_t uLow = 0xFFFFFFFFu;
    uint32_t uHigh = 0xFFFFFFFFu;

    constexpr SNetPlayerId() = default;
    constexpr SNetPlayerId(uint32_t low, uint32_t high) : uLow(low), uHigh(high) {}
    bool operator==(const SNetPlayerId&) const = default;
    bool IsAll() const { return uLow == 0xFFFFFFFFu && uHigh == 0xFFFFFFFFu; }
    uint64_t ToUInt64() const { return (static_cast<uint64_t>(uHigh) << 32) | uLow; }
};
constexpr SNetPlayerId kNetPlayerAll(0xFFFFFFFFu, 0xFFFFFFFFu);

struct SNetPlayer {
    std::string strName;
    SNetPlayerId id;
};

// Host-enumeration settings: the number of queries, the seconds between them
// and the seconds after which the search ends.
struct SNetHostEnumSettings {
    int iCount = 3;
    int iInterval = 1;
    int iTimeout = 10;
};

// ---------------------------------------------------------------------------
// Kit-side network events, handed to the manager's event handler by the
// default hooks (the game's manager overrides the hooks and raises its own).

class CNetEvent : public CNonCopyable {
    SDK_DECLARE_ROOT_CLASS(CNetEvent)
public:
    virtual ~CNetEvent() = default;
};

// A connection attempt ended: result 1 accepted, 0 failed or refused.
class CNetEventConnectComplete : public CNetEvent {
    SDK_DECLARE_CLASS(CNetEventConnectComplete)
public:
    CNetEventConnectComplete(int result, std::string message) : m_iResult(result), m_strMessage(std::move(message)) {}
    int GetResult() const { return m_iResult; }
    const std::string& GetMessage() const { return m_strMessage; }

private:
    int m_iResult;
    std::string m_strMessage;
};

// A host answered a host query with its host-info block (valid during delivery).
class CNetEventHostResponse : public CNetEvent {
    SDK_DECLARE_CLASS(CNetEventHostResponse)
public:
    CNetEventHostResponse(const void* data, uint32_t size, const CNetAddress& address, uint16_t port)
        : m_pData(data), m_uSize(size), m_address(address), m_uPort(port) {}
    const void* GetData() const { return m_pData; }
    uint32_t GetSize() const { return m_uSize; }
    const CNetAddress& GetAddress() const { return m_address; }
    uint16_t GetPort() const { return m_uPort; }

private:
    const void* m_pData;
    uint32_t m_uSize;
    CNetAddress m_address;
    uint16_t m_uPort;
};

// A host enumeration ended.
class CNetEventAsyncEnumHostsComplete : public CNetEvent {
    SDK_DECLARE_CLASS(CNetEventAsyncEnumHostsComplete)
};

// ---------------------------------------------------------------------------
// Batch message: a header and up to a maximum count of fixed-size items, sent
// to every player in one message:
//   0 magic 0x42544348 | 4 kind | 8 item count | 12 item size | 16 header size
//   | 20 header | items | 1-4 bytes of padding up to a multiple of 4
// (32-bit numbers, little-endian).

struct SNetBatchItem {
    const uint8_t* pData = nullptr;
    uint32_t uSize = 0;
};

class CNetBatchMessage {
public:
    static constexpr uint32_t kMagic = 0x42544348u;
    static constexpr uint32_t kFrontSize = 20;
    // Largest message a lay-out accepts.
    static constexpr uint64_t kMaxSize = 16u * 1024u * 1024u;
    // Most items a lay-out or a received batch may hold.
    static constexpr uint32_t kMaxItemCount = 65536;

    // Allocates the header buffer and a message buffer of 20 + header size +
    // max count x item size bytes, rounded up to the next multiple of 4 (4
    // more bytes when the sum already is one). All three sizes zero only
    // releases the buffers. False (buffers released) when the message would
    // be larger than kMaxSize or hold more than kMaxItemCount items.
    bool Layout(uint32_t headerSize, uint32_t itemSize, uint32_t maxCount, uint32_t kind);
    // Copies header-size bytes into the header buffer.
    void SetHeader(const void* header);
    // Zeroes the message and the item count.
    void Clear();
    // Copies one item behind the others; false once the maximum count is reached.
    bool AddItem(const void* item);
    // Writes the front fields and the header, resets the item count and sends
    // the whole buffer to all players through SendToAll (nothing while the
    // session is not active).
    bool Send(CNetManager& manager);

    uint32_t GetKind() const { return m_uKind; }
    uint32_t GetCount() const { return m_uCount; }
    uint32_t GetMaxCount() const { return m_uMaxCount; }
    uint32_t GetHeaderSize() const { return m_uHeaderSize; }
    uint32_t GetItemSize() const { return m_uItemSize; }
    const std::vector<uint8_t>& GetBuffer() const { return m_message; }

    // The message buffer size for a lay-out (0 when too large).
    static uint64_t ComputeSize(uint32_t headerSize, uint32_t itemSize, uint32_t maxCount);

    enum EParse { NOT_BATCH, MALFORMED, PARSED };
    struct SView {
        uint32_t uKind = 0;
        uint32_t uHeaderSize = 0;
        uint32_t uItemSize = 0;
        const uint8_t* pHeader = nullptr;
        std::vector<SNetBatchItem> items;
    };
    // Reads a received message. NOT_BATCH when it does not start with the
    // magic; MALFORMED (with the reason) when its fields do not fit its bytes
    // or it claims more than kMaxItemCount items.
    static EParse Parse(const void* data, uint32_t size, SView& out, std::string* reason = nullptr);

private:
    uint32_t m_uHeaderSize = 0;
    uint32_t m_uItemSize = 0;
    uint32_t m_uMaxCount = 0;
    uint32_t m_uKind = 0;
    uint32_t m_uCount = 0;
    std::vector<uint8_t> m_header;
    std::vector<uint8_t> m_message;
};

// ---------------------------------------------------------------------------

class CNetManager : public CNonCopyable {
    SDK_DECLARE_ROOT_CLASS(CNetManager)
public:
    static constexpr uint8_t kMessageIdData = 80;
    static constexpr uint8_t kMessageIdRelay = 127;
    static constexpr uint32_t kDefaultWorkTimeout = 60000;
    // How long a calling machine may take to introduce itself (the work
    // timeout when that is shorter), and how many calling machines of one
    // address may be introducing themselves at a time.
    static constexpr uint32_t kDefaultHandshakeTimeout = 5000;
    static constexpr size_t kMaxCallersPerAddress = 2;
    // Host queries answered per second and source address.
    static constexpr int kQueryAnswersPerSecond = 8;
    // Largest host-info block and offline-ping answer that fit one datagram.
    static constexpr uint32_t kMaxHostInfoSize = 1200;
    static constexpr uint32_t kMaxPingResponseSize = 400;

    CNetManager();
    virtual ~CNetManager();

    // Starts the transport: the socket is bound to the port when hosting or
    // when the port allocation is 1, else to a port the system chooses. A
    // maximum of 0 connections counts as 1. Logs "Initializing Net Manager"
    // and, on failure, "Net Manager initialization error".
    virtual bool InitTransport(CLog* log, bool host, const CNetAddress& address, const std::string& name,
                               const SNetHostEnumSettings* enumSettings, int port, int defaultSendClass,
                               int maxConnections);
    // Shuts the transport down and resets the session members.
    virtual void Release();
    // The per-frame pump: received messages and transport events are handled here.
    virtual bool Update();

    // Joins the given address and port (refused while this machine is the
    // host); the result becomes the session-active flag; the outcome arrives
    // through OnConnectComplete.
    virtual bool ConnectTo(const CNetAddress& address, uint16_t port);
    // Hosts (host flag) or joins the stored address; the result becomes the
    // session-active flag. Logs "%16.16s : Connection".
    virtual bool Connect();
    bool Start() { return Connect(); }
    // Sends a ping to a machine; its answer arrives through OnPingReply.
    virtual bool Ping(const CNetAddress& address, uint16_t port);
    // Logs "Ping Reply from : %s - %u -%u" (address, port, the first 32 bits
    // of the answering machine's ping-response data).
    virtual void OnPingReply(const std::string& address, uint32_t port, uint32_t value);
    // The data this machine returns to pings (copied; at most kMaxPingResponseSize bytes).
    virtual bool SetPingResponse(const void* data, uint32_t size);
    virtual bool StartLockstep() { return true; }
    virtual bool StopLockstep() { return true; }

    // This machine's IPv4 address: the first network interface that is up,
    // else 127.0.0.1, else 0.0.0.0. True unless it is 0.0.0.0.
    virtual bool GetLocalAddress(CNetAddress& out) const;
    // The port the socket is bound to (0 without a transport).
    virtual uint16_t GetLocalPort() const;
    virtual void SetWorkTimeout(uint32_t ms) { m_uWorkTimeout = ms; }
    virtual uint32_t GetWorkTimeout() const { return m_uWorkTimeout; }
    void SetHandshakeTimeout(uint32_t ms) { m_uHandshakeTimeout = ms; }
    uint32_t GetHandshakeTimeout() const { return m_uHandshakeTimeout; }
    virtual const std::string& GetName() const { return m_strName; }
    // The session port: the one hosted on, or the one joined.
    virtual int GetPort() const { return m_iPort; }
    virtual const CNetAddress& GetAddress() const { return m_address; }
    virtual void SetPort(int port) { m_iPort = port; }
    virtual void SetAddress(const CNetAddress& address) { m_address = address; }
    virtual void SetHosting(bool hosting) { m_bHosting = hosting; }
    virtual bool IsHosting() const { return m_bHosting; }
    // The transport is running.
    virtual bool IsAvailable() const;
    virtual bool GetSessionFlag() const { return m_bSessionActive; }
    virtual void SetSessionFlag(bool active) { m_bSessionActive = active; }

    // Searches the local network: queries broadcast on the session port, as
    // often and as long as the enumeration settings say. Answers arrive
    // through OnHostResponse, the end through OnAsyncEnumHostsComplete. A
    // call while a search runs starts no second one. False without a transport.
    virtual bool StartHostEnumeration();
    bool StartHostsEnumeration() { return StartHostEnumeration(); }
    // The block returned to host queries while this machine hosts. The block
    // is not copied: it must stay alive while it is set, and changes to it
    // show in later answers. Refused (false) while hosting, in a session or
    // connecting; (null, 0) always clears it.
    virtual bool SetHostInfo(const void* data, uint32_t size);
    bool SetHostContext(const void* data, uint32_t size) { return SetHostInfo(data, size); }
    virtual const void* GetHostInfo() const { return m_pHostInfo; }
    virtual uint32_t GetHostInfoSize() const { return m_uHostInfoSize; }
    // NAT probe request (nothing to do on a LAN).
    virtual void SendNatProbe(const std::string& /*station*/, uint32_t, uint32_t, uint32_t) {}

    // Connectivity (relay) server.
    virtual void SetServerAddress(const CNetAddress& address, uint16_t port);
    virtual void SetUseRelay(bool use) { m_bUseRelay = use; }
    virtual bool GetUseRelay() const { return m_bUseRelay; }
    // Connects to the relay server when relay use is on and its address is
    // set; otherwise logs "Invalid call to ConnectivityServerConnect". The
    // outcome arrives through OnConServerConnect.
    virtual bool ConnectToServer();
    virtual void DisconnectFromServer();
    virtual bool IsConnectedToServer() const;
    // Sends a raw message to the relay server.
    virtual bool SendToServer(const void* data, uint32_t size);
    // Asks the relay server to open a relayed game: byte 127, operation 1,
    // the name (a length byte and at most 255 characters) and the player
    // count (32 bits). The answer arrives through OnHostRelayedSession.
    virtual bool HostRelayedSession(const std::string& name, uint32_t players);
    // Byte 127, operation 2, the name; the answer arrives through OnJoinRelayedSession.
    virtual bool JoinRelayedSession(const std::string& name);
    // Has no effect.
    virtual void AddPing(uint32_t /*ms*/) {}
    virtual void OnGameInvite() {}

    // Hosting: sets the hosting flag and creates the local player.
    virtual bool StartHosting();
    // Joins an address and port (false while hosting or without a transport).
    virtual bool JoinAddress(const CNetAddress& address, uint16_t port);
    // Joins the stored address and port.
    virtual bool JoinHost();
    // Sends to every player with the default send class, only while the session is active.
    virtual bool SendToAll(const void* data, uint32_t size);
    // Sends a message. Target all (both words all ones): first this machine's
    // OnReceive with the local player id as sender, then every other player.
    // Target = the local player: OnReceive only. Any other target: that
    // player only (false when unknown). Every message travels reliable and
    // ordered on channel 0; the send class is kept for the callers.
    virtual bool Send(const void* data, uint32_t size, const SNetPlayerId& target, int sendClass);
    bool Send(const void* data, uint32_t size, const SNetPlayerId& target) {
        return Send(data, size, target, m_iDefaultSendClass);
    }
    // Every message of the session. The kit's part handles batch messages
    // (true when it took the message).
    virtual bool OnReceive(const void* data, uint32_t size, const SNetPlayerId& sender);

    // Transport hooks.
    virtual void OnHostResponse(const void* data, uint32_t size);
    virtual void OnHostQuery() {}
    virtual void OnHostMigrate(int value, int other);
    virtual void OnConnectComplete(int result, const std::string& message);
    // Adds the player to the list (value: 1 for the local player).
    virtual void OnPlayerCreated(const SNetPlayerId& id, const SNetPlayer& entry, uint32_t value);
    // Removes the player from the list (the two values are 0 from the transport).
    virtual void OnPlayerDestroyed(const SNetPlayerId& id, const SNetPlayer& entry, uint32_t reason, uint32_t other);
    virtual void OnAsyncEnumHostsComplete();
    virtual bool OnAcceptBatchHeader(uint32_t /*kind*/, const SNetPlayerId& /*sender*/, const uint8_t* /*header*/,
                                     uint32_t /*size*/) {
        return true;
    }
    virtual bool OnAcceptBatchItem(uint32_t /*kind*/, const SNetPlayerId& /*sender*/, const uint8_t* /*item*/,
                                   uint32_t /*size*/) {
        return true;
    }
    // A batch message arrived; the answer is the receive's answer.
    virtual bool OnBatchReceived(uint32_t /*kind*/, uint32_t /*senderLow*/, uint32_t /*senderHigh*/,
                                 const uint8_t* /*header*/, uint32_t /*headerSize*/,
                                 const std::vector<SNetBatchItem>& /*items*/) {
        return false;
    }
    virtual void OnConServerConnect(int /*result*/, const void* /*data*/) {}
    virtual void OnConServerConnectionLost(const void* /*data*/) {}
    virtual void OnHostRelayedSession(int /*result*/, int /*value*/, int /*other*/) {}
    virtual void OnJoinRelayedSession(int /*result*/, int /*value*/, int /*other*/) {}
    // The player of that id, or a shared entry named "<unknown player>".
    virtual const SNetPlayer& FindPlayer(const SNetPlayerId& id) const;

    // Host enumeration sent to one machine (the settings as for a search);
    // true when the query was sent.
    virtual bool QueryHostByName(const std::string& address, uint16_t port);
    virtual bool QueryHostByAddress(const CNetAddress& address, uint16_t port);
    bool QueryHost(const std::string& address, uint16_t port) { return QueryHostByName(address, port); }
    bool QueryHostAt(const CNetAddress& address, uint16_t port) { return QueryHostByAddress(address, port); }
    // Stops a running search (no end hook).
    virtual void StopHostEnumeration();
    // Settings of the next search; 0 or less means the default (3 queries,
    // 1 s apart, ending after 10 s).
    virtual void SetHostEnumCount(int count) { m_enumSettings.iCount = count; }
    virtual void SetHostEnumInterval(int seconds) { m_enumSettings.iInterval = seconds; }
    virtual void SetHostEnumTimeout(int seconds) { m_enumSettings.iTimeout = seconds; }
    const SNetHostEnumSettings& GetHostEnumSettings() const { return m_enumSettings; }
    bool IsEnumeratingHosts() const { return m_enum.bRunning; }

    // Members.
    virtual bool IsHost() const { return m_bHost; }
    CLog* GetLog() const { return m_pLog; }
    void SetLog(CLog* log) { m_pLog = log; }
    const std::vector<SNetPlayer>& GetPlayers() const { return m_players; }
    size_t GetPlayerCount() const { return m_players.size(); }
    const SNetPlayerId& GetLocalPlayerId() const { return m_localPlayerId; }
    int GetDefaultSendClass() const { return m_iDefaultSendClass; }
    int GetPortAllocation() const { return m_iPortAllocation; }
    void SetPortAllocation(int allocation) { m_iPortAllocation = allocation; }
    int GetMaxConnections() const { return m_iMaxConnections; }
    CNetBatchMessage& GetBatchMessage() { return m_batch; }

    // Where the default hooks send the kit's events (none: dropped).
    void SetEventHandler(std::function<void(const CNetEvent&)> handler) { m_eventHandler = std::move(handler); }

protected:
    virtual void PostKitEvent(const CNetEvent& event);

    CLog* m_pLog = nullptr;
    bool m_bHost = false;
    std::string m_strName;
    CNetAddress m_address = kNetAddressLoopback;
    bool m_bSessionActive = false;
    std::vector<SNetPlayer> m_players;
    int m_iDefaultSendClass = 0;
    int m_iPort = 0;
    uint32_t m_uWorkTimeout = kDefaultWorkTimeout;
    bool m_bHosting = false;
    int m_iPortAllocation = 1;
    SNetPlayerId m_localPlayerId;
    SNetHostEnumSettings m_enumSettings;

private:
    // Test hook: the fuzz target of received bytes (tools/fuzz/fuzz_net.cpp)
    // hands transport events to Dispatch through it; the game never uses it.
    friend class CNetManagerFuzzHook;

    using TClock = std::chrono::steady_clock;

    struct SPeer {
        enum EKind { INCOMING, OUTGOING, SERVER };
        enum EState { CONNECTING, HANDSHAKE, JOINED };
        EKind eKind = INCOMING;
        EState eState = CONNECTING;
        SNetPlayer player;
        TClock::time_point since;
        uint32_t uAddress = 0; // address word of the machine
    };

    struct SQuerySource {
        uint32_t uAddress = 0;
        TClock::time_point windowStart;
        int iAnswered = 0;
    };

    struct SEnumeration {
        bool bRunning = false;
        uint32_t uToken = 0;
        int iCount = 0;
        double dInterval = 0.0;
        double dTimeout = 0.0;
        int iSent = 0;
        TClock::time_point start;
        TClock::time_point lastSend;
        std::vector<std::pair<uint32_t, uint16_t>> targets; // address word, port
    };

    void ShutdownTransport();
    void ResetMembers();
    void Dispatch(ENet::SEvent& event);
    void OnTransportConnect(ENet::SEvent& event);
    void OnTransportDisconnect(ENet::SEvent& event);
    void OnTransportReceive(ENet::SEvent& event);
    void OnOfflineMessage(ENet::SEvent& event);
    void OnJoinRequest(uint32_t peer, SPeer& record, const uint8_t* data, size_t size);
    void OnJoinAccept(uint32_t peer, SPeer& record, const uint8_t* data, size_t size);
    void OnJoinRefuse(uint32_t peer, SPeer& record, const uint8_t* data, size_t size);
    void OnRelayMessage(const uint8_t* data, size_t size);
    void RefuseJoin(uint32_t peer, uint8_t reason, const char* why);
    // Cuts a joined or calling machine off at once, as if it had left.
    void DropPeer(uint32_t peer, const char* why);
    bool IsAcceptableName(const std::string& name) const;
    bool MayAnswerQuery(uint32_t addressWord);
    bool IsQueriedMachine(const ENet::SEndpoint& from) const;
    void CheckHandshakeTimeouts();
    void UpdateEnumeration();
    bool BeginEnumeration(uint32_t addressWord, uint16_t port);
    // Calls a machine and records the peer as `kind`, connecting.
    bool CallPeer(const CNetAddress& address, uint16_t port, SPeer::EKind kind);
    bool SendQuery(uint32_t addressWord, uint16_t port);
    void SendQueries();
    SPeer* FindPeer(uint32_t peer);
    uint32_t FindPeerOfPlayer(const SNetPlayerId& id) const;
    size_t CountJoinedPeers() const;
    bool Alive(uint32_t generation) const { return generation == m_uGeneration; }
    CLog* DiagLog() const;

    int m_iMaxConnections = 1;
    const void* m_pHostInfo = nullptr;
    uint32_t m_uHostInfoSize = 0;
    std::vector<uint8_t> m_pingResponse;
    std::vector<std::pair<uint32_t, uint16_t>> m_pinged; // machines pinged since the start
    bool m_bUseRelay = false;
    CNetAddress m_serverAddress = kNetAddressNone;
    uint16_t m_uServerPort = 0;
    CNetAddress m_responderAddress = kNetAddressNone; // the host whose answer is being handled
    uint16_t m_uResponderPort = 0;

    std::unique_ptr<ENet::CTransport> m_pTransport;
    uint32_t m_uGeneration = 0; // changes whenever the transport goes away
    std::map<uint32_t, SPeer> m_peers;
    SEnumeration m_enum;
    std::vector<SQuerySource> m_querySources;
    uint32_t m_uHandshakeTimeout = kDefaultHandshakeTimeout;
    CNetBatchMessage m_batch;
    std::function<void(const CNetEvent&)> m_eventHandler;
};

} // namespace Sdk

// The name under which the game's network manager derives from the LAN manager.
namespace Sdk::Win32::RakNet {
using CNetManager = ::Sdk::CNetManager;
} // namespace Sdk::Win32::RakNet
