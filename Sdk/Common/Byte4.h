#pragma once
// Sdk::CByte4: a record of four bytes, first byte most significant. The kit
// uses it for IPv4 addresses (Sdk::CNetAddress); the default is the loopback
// address 127.0.0.1.

#include <cstdint>
#include <string>
#include <string_view>

namespace Sdk {

class CByte4 {
public:
    constexpr CByte4() = default;
    constexpr CByte4(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) : m_bytes{b0, b1, b2, b3} {}

    constexpr void Set(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
        m_bytes[0] = b0;
        m_bytes[1] = b1;
        m_bytes[2] = b2;
        m_bytes[3] = b3;
    }
    constexpr void Copy(const CByte4& other) { *this = other; }

    // Byte i (0..3, first is most significant); 0 for any other index.
    constexpr uint8_t Get(int i) const { return (i >= 0 && i < 4) ? m_bytes[i] : 0; }
    constexpr uint8_t operator[](int i) const { return Get(i); }

    // The four bytes as one number, first byte in the high bits.
    constexpr uint32_t ToUInt32() const {
        return (static_cast<uint32_t>(m_bytes[0]) << 24) | (static_cast<uint32_t>(m_bytes[1]) << 16) |
               (static_cast<uint32_t>(m_bytes[2]) << 8) | static_cast<uint32_t>(m_bytes[3]);
    }
    static constexpr CByte4 FromUInt32(uint32_t value) {
        return CByte4(static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                      static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value));
    }

    // Ordered by the first byte, then the second, third and fourth (unsigned).
    constexpr bool Less(const CByte4& other) const { return ToUInt32() < other.ToUInt32(); }
    constexpr bool operator<(const CByte4& other) const { return Less(other); }
    constexpr bool operator==(const CByte4& other) const { return ToUInt32() == other.ToUInt32(); }
    constexpr bool operator!=(const CByte4& other) const { return !(*this == other); }

    // Dotted decimal text: "127.0.0.1".
    std::string ToString() const;
    // The dotted text in parentheses: "(127.0.0.1)".
    std::string ToStringInParentheses() const;

    // Reads dotted decimal text ("192.168.0.1", blanks around it and one pair
    // of enclosing parentheses allowed). Exactly four parts of 1 to 3 digits,
    // each at most 255. False, with the record unchanged, for anything else.
    bool FromString(std::string_view text);

private:
    uint8_t m_bytes[4] = {127, 0, 0, 1};
};

// The kit's network address (an IPv4 address).
using CNetAddress = CByte4;

} // namespace Sdk
