#include "game/Net/NetGameDescription.h"

#include <algorithm>
#include <cstring>

namespace KR {

namespace {

constexpr size_t kDescPlayerName = 36;
constexpr size_t kDescGameName = 69;
constexpr size_t kDescAddress = 102;
constexpr size_t kDescPort = 108;
constexpr size_t kDescPasswordFlag = 112;
constexpr size_t kDescPassword = 113;
constexpr size_t kDescVersion = 152;
constexpr size_t kDescCreated = 156;
constexpr size_t kDescTextField = CNetGameDescription::kTextLength + 1;

void PutDescWord(uint8_t* out, size_t at, int32_t value) {
    const auto word = static_cast<uint32_t>(value);
    for (size_t i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(word >> (8 * i));
}

int32_t GetDescWord(const uint8_t* in, size_t at) {
    uint32_t word = 0;
    for (size_t i = 0; i < 4; ++i) word |= static_cast<uint32_t>(in[at + i]) << (8 * i);
    return static_cast<int32_t>(word);
}

// A received text field: at most 32 characters, whatever its last byte holds.
void ReadDescText(const uint8_t* in, size_t at, char* field) {
    std::memcpy(field, in + at, CNetGameDescription::kTextLength);
    field[CNetGameDescription::kTextLength] = '\0';
}

} // namespace

void CopyStringToBuffer(const std::string& text, char* buffer, size_t n) {
    if (buffer == nullptr) return;
    const size_t length = std::min(text.size(), n);
    std::memcpy(buffer, text.data(), length);
    std::memset(buffer + length, 0, n + 1 - length);
}

void CNetGameDescription::Reset() {
    for (int32_t& number : m_aiNumbers) number = 0;
    m_aiNumbers[NUMBER_STATE] = 2;
    CopyStringToBuffer(std::string(), m_szPlayerName, kTextLength);
    CopyStringToBuffer(std::string(), m_szGameName, kTextLength);
    CopyStringToBuffer(std::string(), m_szPassword, kTextLength);
    m_address = Sdk::CNetAddress(127, 0, 0, 1);
    m_iPort = 0;
    m_bPassword = false;
    m_bCreated = false;
    m_version = Sdk::CVersion();
}

void CNetGameDescription::CopyFrom(const CNetGameDescription& other) {
    std::memcpy(m_aiNumbers, other.m_aiNumbers, sizeof(m_aiNumbers));
    m_address = other.m_address;
    m_iPort = other.m_iPort;
    m_bPassword = other.m_bPassword;
    m_bCreated = other.m_bCreated;
    SetPlayerName(other.GetPlayerName());
    SetGameName(other.GetGameName());
    CopyStringToBuffer(other.GetPassword(), m_szPassword, kTextLength);
    m_version.Parse(other.m_version.ToString());
}

bool CNetGameDescription::operator==(const CNetGameDescription& other) const {
    return std::memcmp(m_aiNumbers, other.m_aiNumbers, sizeof(m_aiNumbers)) == 0 &&
           std::strcmp(m_szPlayerName, other.m_szPlayerName) == 0 &&
           std::strcmp(m_szGameName, other.m_szGameName) == 0 && m_address == other.m_address &&
           m_iPort == other.m_iPort && m_bPassword == other.m_bPassword &&
           std::strcmp(m_szPassword, other.m_szPassword) == 0 && m_version == other.m_version &&
           m_bCreated == other.m_bCreated;
}

void CNetGameDescription::SetPassword(const std::string& text) {
    m_bPassword = !text.empty();
    CopyStringToBuffer(text, m_szPassword, kTextLength);
}

void CNetGameDescription::Write(uint8_t* out) const {
    std::memset(out, 0, kSize);
    for (size_t i = 0; i < NUMBER_COUNT; ++i) PutDescWord(out, 4 * i, m_aiNumbers[i]);
    std::memcpy(out + kDescPlayerName, m_szPlayerName, kDescTextField);
    std::memcpy(out + kDescGameName, m_szGameName, kDescTextField);
    for (int i = 0; i < 4; ++i) out[kDescAddress + static_cast<size_t>(i)] = m_address.Get(i);
    PutDescWord(out, kDescPort, m_iPort);
    out[kDescPasswordFlag] = m_bPassword ? 1 : 0;
    std::memcpy(out + kDescPassword, m_szPassword, kDescTextField);
    out[kDescVersion] = m_version.GetMajor();
    out[kDescVersion + 1] = m_version.GetMinor();
    out[kDescVersion + 2] = m_version.GetBuild();
    out[kDescVersion + 3] = m_version.GetRevision();
    out[kDescCreated] = m_bCreated ? 1 : 0;
}

std::array<uint8_t, CNetGameDescription::kSize> CNetGameDescription::ToBytes() const {
    std::array<uint8_t, kSize> bytes{};
    Write(bytes.data());
    return bytes;
}

bool CNetGameDescription::Read(const void* data, uint32_t size) {
    if (data == nullptr || size < kSize) return false;
    const auto* in = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < NUMBER_COUNT; ++i) m_aiNumbers[i] = GetDescWord(in, 4 * i);
    ReadDescText(in, kDescPlayerName, m_szPlayerName);
    ReadDescText(in, kDescGameName, m_szGameName);
    m_address = Sdk::CNetAddress(in[kDescAddress], in[kDescAddress + 1], in[kDescAddress + 2], in[kDescAddress + 3]);
    m_iPort = GetDescWord(in, kDescPort);
    m_bPassword = in[kDescPasswordFlag] != 0;
    ReadDescText(in, kDescPassword, m_szPassword);
    m_version = Sdk::CVersion(in[kDescVersion], in[kDescVersion + 1], in[kDescVersion + 2], in[kDescVersion + 3]);
    m_bCreated = in[kDescCreated] != 0;
    return true;
}

} // namespace KR
