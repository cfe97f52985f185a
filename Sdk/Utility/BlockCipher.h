#pragma once
// The Blowfish block cipher (64-bit blocks, each block's two 32-bit halves
// read big-endian, keys of 1 to 56 bytes) and the kit's enciphered block
// format built on it:
//
//   offset 0: mark 44594, unsigned 32-bit little-endian
//   offset 4: n, the plain length in bytes, unsigned 32-bit little-endian
//   offset 8: the n plain bytes padded with zero bytes to a multiple of 8,
//             enciphered with Blowfish in ECB mode.
//
// There is no built-in key: the caller supplies it (from a setting).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Sdk {

class CBlowfish {
public:
    static constexpr size_t kMaxKeyBytes = 56;

    CBlowfish();
    // Runs the key schedule. False (and no key) for an empty key or one
    // longer than 56 bytes.
    bool SetKey(const void* key, size_t size);
    bool HasKey() const { return m_bHasKey; }

    void EncipherHalves(uint32_t& left, uint32_t& right) const;
    void DecipherHalves(uint32_t& left, uint32_t& right) const;
    // One 8-byte block in place (halves big-endian).
    void EncipherBlock(uint8_t* block) const;
    void DecipherBlock(uint8_t* block) const;

private:
    uint32_t F(uint32_t x) const;

    std::array<uint32_t, 18> m_p{};
    std::array<std::array<uint32_t, 256>, 4> m_s{};
    bool m_bHasKey = false;
};

// The enciphered block format above. Bytes are carried in std::string.
class CBlockCipher {
public:
    static constexpr uint32_t kMark = 44594;
    static constexpr size_t kHeaderSize = 8;

    // False for an empty key or one longer than 56 bytes.
    bool SetKey(std::string_view key);
    bool HasKey() const { return m_cipher.HasKey(); }

    // Builds the block of `plain`. False without a key, or for data too long
    // for the 32-bit length field.
    bool Encipher(std::string_view plain, std::string& block) const;
    // Reads a block back: deciphers the data and keeps the first n bytes (the
    // mark is not checked). False, with a log line and `plain` emptied, without
    // a key, for a block shorter than the header, data that is not a whole
    // number of 8-byte blocks, or a length beyond the data.
    bool Decipher(std::string_view block, std::string& plain) const;

private:
    CBlowfish m_cipher;
};

} // namespace Sdk
