#pragma once
// KR::CNetGameDescription: the LAN game description, the 160 bytes a host
// hands to the kit as its host-info block and every querying machine
// receives unchanged. Wire layout (little-endian numbers, texts
// zero-terminated in 33-byte fields):
//
//   0 state (2 after a reset)   4 kind        8 race       12 field
//  16 option A                 20 real time  24 option B  28 rules
//  32 team                     36 player name (33)        69 game name (33)
// 102 IPv4 address (4)        106 reserved (2)           108 port
// 112 password flag           113 password (33)          146 reserved (6)
// 152 version (4 bytes, most significant first)          156 created flag
// 157 reserved (3)
//
// Reserved bytes are written as zeros and ignored when read.

#include <array>
#include <cstdint>
#include <string>

#include "Sdk/Common/Byte4.h"
#include "Sdk/Common/Version.h"

namespace KR {

// Copies the first n characters of the text into a buffer of n + 1 bytes and
// terminates it right behind them.
void CopyStringToBuffer(const std::string& text, char* buffer, size_t n);

class CNetGameDescription {
public:
    static constexpr uint32_t kSize = 160;
    static constexpr size_t kTextLength = 32;
    // The nine numbers at offsets 0 to 32.
    enum ENumber : size_t {
        NUMBER_STATE = 0,
        NUMBER_KIND = 1,
        NUMBER_RACE = 2,
        NUMBER_FIELD = 3,
        NUMBER_OPTION_A = 4,
        NUMBER_REAL_TIME = 5,
        NUMBER_OPTION_B = 6,
        NUMBER_RULES = 7,
        NUMBER_TEAM = 8,
        NUMBER_COUNT = 9,
    };

    CNetGameDescription() { Reset(); }
    CNetGameDescription(const CNetGameDescription& other) { CopyFrom(other); }
    CNetGameDescription& operator=(const CNetGameDescription& other) {
        if (this != &other) CopyFrom(other);
        return *this;
    }

    // State 2, the other numbers 0, empty texts, address 127.0.0.1, port 0,
    // flags false, version 0.0.0.0.
    void Reset();
    void CopyFrom(const CNetGameDescription& other);
    // Every field but the reserved bytes; texts compared exactly.
    bool operator==(const CNetGameDescription& other) const;
    bool operator!=(const CNetGameDescription& other) const { return !(*this == other); }

    int32_t GetNumber(ENumber which) const { return which < NUMBER_COUNT ? m_aiNumbers[which] : 0; }
    void SetNumber(ENumber which, int32_t value) {
        if (which < NUMBER_COUNT) m_aiNumbers[which] = value;
    }
    void SetPlayerName(const std::string& text) { CopyStringToBuffer(text, m_szPlayerName, kTextLength); }
    void SetGameName(const std::string& text) { CopyStringToBuffer(text, m_szGameName, kTextLength); }
    // A non-empty text sets the password flag; an empty one clears flag and password.
    void SetPassword(const std::string& text);
    std::string GetPlayerName() const { return m_szPlayerName; }
    std::string GetGameName() const { return m_szGameName; }
    std::string GetPassword() const { return m_szPassword; }
    bool IsPasswordRequired() const { return m_bPassword; }
    const Sdk::CNetAddress& GetAddress() const { return m_address; }
    void SetAddress(const Sdk::CNetAddress& address) { m_address = address; }
    int32_t GetPort() const { return m_iPort; }
    void SetPort(int32_t port) { m_iPort = port; }
    const Sdk::CVersion& GetVersion() const { return m_version; }
    void SetVersion(const Sdk::CVersion& version) { m_version = version; }
    bool IsCreated() const { return m_bCreated; }
    void SetCreated(bool created) { m_bCreated = created; }

    // The 160 wire bytes.
    void Write(uint8_t* out) const;
    std::array<uint8_t, kSize> ToBytes() const;
    // Reads a received block; false (the description unchanged) when it is
    // shorter than 160 bytes.
    bool Read(const void* data, uint32_t size);

private:
    int32_t m_aiNumbers[NUMBER_COUNT] = {};
    char m_szPlayerName[kTextLength + 1] = {};
    char m_szGameName[kTextLength + 1] = {};
    Sdk::CNetAddress m_address{127, 0, 0, 1};
    int32_t m_iPort = 0;
    bool m_bPassword = false;
    char m_szPassword[kTextLength + 1] = {};
    Sdk::CVersion m_version;
    bool m_bCreated = false;
};

} // namespace KR
