#pragma once
// KR::CNetEvent: the network events, state messages built on the raiser's
// stack and handed to the game through the command manager's PostNetEvent
// (delivered synchronously to the whole actor tree). Handlers test the class.
// Strings are owned by the event; pointers are borrowed for the delivery.

#include <cstdint>
#include <string>
#include <vector>

#include "Sdk/App/StateMachine/StateMsg.h"
#include "Sdk/Common/Byte4.h"

namespace Sdk {
class CFileBase;
class CFileSystem;
} // namespace Sdk

namespace KR {

class CNetGameDescription;
class CNetMessageTree;

class CNetEvent : public Sdk::CStateMsg {
    SDK_DECLARE_CLASS(CNetEvent)
public:
    CNetEvent() = default;
    ~CNetEvent() override;
};

#define KR_DECLARE_NET_EVENT(Class) \
    class Class : public CNetEvent { \
        SDK_DECLARE_CLASS(Class)     \
    public:                          \
        Class() = default;           \
        ~Class() override;

KR_DECLARE_NET_EVENT(CNetEventHostResponse)
    CNetEventHostResponse(const CNetGameDescription* description, uint32_t value)
        : m_pDescription(description), m_uValue(value) {}
    const CNetGameDescription* GetDescription() const { return m_pDescription; }
    uint32_t GetValue() const { return m_uValue; }
private:
    const CNetGameDescription* m_pDescription = nullptr;
    uint32_t m_uValue = 0;
};

KR_DECLARE_NET_EVENT(CNetEventHostQuery)
};
KR_DECLARE_NET_EVENT(CNetEventHostMigrate)
};

// A player joined (CreatePlayer) or left (DestroyPlayer) the session.
#define KR_NET_EVENT_PLAYER_BODY(Class)                                                   \
    Class(std::string name, uint32_t low, uint32_t high)                                  \
        : m_strName(std::move(name)), m_uLow(low), m_uHigh(high) {}                       \
    const std::string& GetName() const { return m_strName; }                              \
    uint64_t GetPlayerId() const { return (static_cast<uint64_t>(m_uHigh) << 32) | m_uLow; } \
private:                                                                                  \
    std::string m_strName;                                                                \
    uint32_t m_uLow = 0;                                                                  \
    uint32_t m_uHigh = 0;                                                                 \
    };

KR_DECLARE_NET_EVENT(CNetEventCreatePlayer)
KR_NET_EVENT_PLAYER_BODY(CNetEventCreatePlayer)
KR_DECLARE_NET_EVENT(CNetEventDestroyPlayer)
KR_NET_EVENT_PLAYER_BODY(CNetEventDestroyPlayer)

// A result and a text (connection, connectivity server).
#define KR_NET_EVENT_RESULT_BODY(Class)                                                      \
    Class(bool result, std::string text) : m_bResult(result), m_strText(std::move(text)) {} \
    bool GetResult() const { return m_bResult; }                                             \
    const std::string& GetText() const { return m_strText; }                                 \
private:                                                                                     \
    bool m_bResult = false;                                                                  \
    std::string m_strText;                                                                   \
    };

KR_DECLARE_NET_EVENT(CNetEventConnectComplete)
KR_NET_EVENT_RESULT_BODY(CNetEventConnectComplete)
KR_DECLARE_NET_EVENT(CNetEventAsyncEnumHostsComplete)
};
KR_DECLARE_NET_EVENT(CNetEventGameInvite)
};

KR_DECLARE_NET_EVENT(CNetEventChat)
    CNetEventChat(std::string sender, std::string message)
        : m_strSender(std::move(sender)), m_strMessage(std::move(message)) {}
    const std::string& GetSender() const { return m_strSender; }
    const std::string& GetMessage() const { return m_strMessage; }
private:
    std::string m_strSender;
    std::string m_strMessage;
};

KR_DECLARE_NET_EVENT(CNetEventFile)
    CNetEventFile(std::string name, Sdk::CFileSystem* folder, Sdk::CFileBase* memoryFile)
        : m_strName(std::move(name)), m_pFolder(folder), m_pMemoryFile(memoryFile) {}
    const std::string& GetName() const { return m_strName; }
    Sdk::CFileSystem* GetFolder() const { return m_pFolder; }
    Sdk::CFileBase* GetMemoryFile() const { return m_pMemoryFile; }
private:
    std::string m_strName;
    Sdk::CFileSystem* m_pFolder = nullptr;
    Sdk::CFileBase* m_pMemoryFile = nullptr;
};

KR_DECLARE_NET_EVENT(CNetEventFilePart)
    CNetEventFilePart(std::string name, uint32_t index, uint32_t count)
        : m_strName(std::move(name)), m_uIndex(index), m_uCount(count) {}
    const std::string& GetName() const { return m_strName; }
    uint32_t GetIndex() const { return m_uIndex; }
    uint32_t GetCount() const { return m_uCount; }
private:
    std::string m_strName;
    uint32_t m_uIndex = 0;
    uint32_t m_uCount = 0;
};

KR_DECLARE_NET_EVENT(CNetEventSync)
    CNetEventSync(bool on, int32_t session) : m_bOn(on), m_iSession(session) {}
    bool IsOn() const { return m_bOn; }
    int32_t GetSession() const { return m_iSession; }
private:
    bool m_bOn = false;
    int32_t m_iSession = -1;
};

KR_DECLARE_NET_EVENT(CNetEventNetworkSyncFailure)
};

KR_DECLARE_NET_EVENT(CNetEventPongReceived)
    CNetEventPongReceived(uint32_t low, uint32_t high, int32_t roundTrip)
        : m_uLow(low), m_uHigh(high), m_iRoundTrip(roundTrip) {}
    uint64_t GetPeerId() const { return (static_cast<uint64_t>(m_uHigh) << 32) | m_uLow; }
    int32_t GetRoundTrip() const { return m_iRoundTrip; }
private:
    uint32_t m_uLow = 0;
    uint32_t m_uHigh = 0;
    int32_t m_iRoundTrip = 0;
};

KR_DECLARE_NET_EVENT(CNetEventPingSessionReply)
    CNetEventPingSessionReply(const Sdk::CNetAddress& address, uint32_t a, uint32_t b)
        : m_address(address), m_uA(a), m_uB(b) {}
    const Sdk::CNetAddress& GetAddress() const { return m_address; }
    uint32_t GetValueA() const { return m_uA; }
    uint32_t GetValueB() const { return m_uB; }
private:
    Sdk::CNetAddress m_address;
    uint32_t m_uA = 0;
    uint32_t m_uB = 0;
};

KR_DECLARE_NET_EVENT(CNetEventConServerConnect)
KR_NET_EVENT_RESULT_BODY(CNetEventConServerConnect)

KR_DECLARE_NET_EVENT(CNetEventConServerConnectionLost)
    explicit CNetEventConServerConnectionLost(std::string text) : m_strText(std::move(text)) {}
    const std::string& GetText() const { return m_strText; }
private:
    std::string m_strText;
};

// Relayed session set-up: a result and two texts.
#define KR_NET_EVENT_RELAY_BODY(Class)                                                    \
    Class(bool result, std::string first, std::string second)                             \
        : m_bResult(result), m_strFirst(std::move(first)), m_strSecond(std::move(second)) {} \
    bool GetResult() const { return m_bResult; }                                          \
    const std::string& GetFirst() const { return m_strFirst; }                            \
    const std::string& GetSecond() const { return m_strSecond; }                          \
private:                                                                                  \
    bool m_bResult = false;                                                               \
    std::string m_strFirst;                                                               \
    std::string m_strSecond;                                                              \
    };

KR_DECLARE_NET_EVENT(CNetEventHostRelayedSession)
KR_NET_EVENT_RELAY_BODY(CNetEventHostRelayedSession)
KR_DECLARE_NET_EVENT(CNetEventJoinRelayedSession)
KR_NET_EVENT_RELAY_BODY(CNetEventJoinRelayedSession)

KR_DECLARE_NET_EVENT(CNetEventPause)
    CNetEventPause(int32_t team, bool pause, bool show) : m_iTeam(team), m_bPause(pause), m_bShow(show) {}
    int32_t GetTeam() const { return m_iTeam; }
    bool IsPause() const { return m_bPause; }
    bool IsShow() const { return m_bShow; }
private:
    int32_t m_iTeam = 0;
    bool m_bPause = false;
    bool m_bShow = false;
};

KR_DECLARE_NET_EVENT(CNetEventNetMsg)
    explicit CNetEventNetMsg(const CNetMessageTree* message) : m_pMessage(message) {}
    const CNetMessageTree* GetMessage() const { return m_pMessage; }
private:
    const CNetMessageTree* m_pMessage = nullptr;
};

KR_DECLARE_NET_EVENT(CNetEventRacesList)
    CNetEventRacesList(uint32_t low, uint32_t high, std::vector<int32_t> races)
        : m_uValue((static_cast<uint64_t>(high) << 32) | low), m_races(std::move(races)) {}
    uint64_t GetValue() const { return m_uValue; }
    const std::vector<int32_t>& GetRaces() const { return m_races; }
private:
    uint64_t m_uValue = 0;
    std::vector<int32_t> m_races;
};

// Posted by the player teams when the player goes on after a sync failure.
KR_DECLARE_NET_EVENT(CNetEventNetworkSyncFailureResume)
};

#undef KR_NET_EVENT_PLAYER_BODY
#undef KR_NET_EVENT_RESULT_BODY
#undef KR_NET_EVENT_RELAY_BODY
#undef KR_DECLARE_NET_EVENT

} // namespace KR
