#pragma once
// Integers in byte buffers, independent of the machine's own byte order:
// little-endian for the archive and wire formats, big-endian for the cipher
// blocks. Readers take at least 2 or 4 readable bytes.

#include <cstdint>

namespace Sdk {

constexpr uint16_t ReadLE16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

constexpr uint32_t ReadLE32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

constexpr uint32_t ReadBE32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

constexpr void WriteLE32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

constexpr void WriteBE32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * (3 - i)));
}

// Appends to a byte container (std::string, std::vector<uint8_t> ...).
template <class TBytes>
void AppendLE16(TBytes& out, uint16_t v) {
    for (int i = 0; i < 2; ++i) out.push_back(static_cast<typename TBytes::value_type>((v >> (8 * i)) & 0xFF));
}

template <class TBytes>
void AppendLE32(TBytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<typename TBytes::value_type>((v >> (8 * i)) & 0xFF));
}

} // namespace Sdk
