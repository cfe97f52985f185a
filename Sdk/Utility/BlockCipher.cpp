#include "Sdk/Utility/BlockCipher.h"

#include <utility>

#include "Sdk/Common/ByteOrder.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Utility/BlowfishTables.h"

namespace Sdk {

// ---------------------------------------------------------------------------
// Blowfish

CBlowfish::CBlowfish() {
    for (size_t i = 0; i < 18; ++i) m_p[i] = BlowfishTables::kInitialP[i];
    for (size_t k = 0; k < 4; ++k) {
        for (size_t i = 0; i < 256; ++i) m_s[k][i] = BlowfishTables::kInitialS[k][i];
    }
}

uint32_t CBlowfish::F(uint32_t x) const {
    const uint32_t a = m_s[0][x >> 24];
    const uint32_t b = m_s[1][(x >> 16) & 0xFF];
    const uint32_t c = m_s[2][(x >> 8) & 0xFF];
    const uint32_t d = m_s[3][x & 0xFF];
    return ((a + b) ^ c) + d;
}

void CBlowfish::EncipherHalves(uint32_t& left, uint32_t& right) const {
    uint32_t l = left, r = right;
    for (size_t i = 0; i < 16; ++i) {
        l ^= m_p[i];
        r ^= F(l);
        std::swap(l, r);
    }
    std::swap(l, r);
    r ^= m_p[16];
    l ^= m_p[17];
    left = l;
    right = r;
}

void CBlowfish::DecipherHalves(uint32_t& left, uint32_t& right) const {
    uint32_t l = left, r = right;
    for (size_t i = 17; i > 1; --i) {
        l ^= m_p[i];
        r ^= F(l);
        std::swap(l, r);
    }
    std::swap(l, r);
    r ^= m_p[1];
    l ^= m_p[0];
    left = l;
    right = r;
}

void CBlowfish::EncipherBlock(uint8_t* block) const {
    uint32_t l = ReadBE32(block), r = ReadBE32(block + 4);
    EncipherHalves(l, r);
    WriteBE32(block, l);
    WriteBE32(block + 4, r);
}

void CBlowfish::DecipherBlock(uint8_t* block) const {
    uint32_t l = ReadBE32(block), r = ReadBE32(block + 4);
    DecipherHalves(l, r);
    WriteBE32(block, l);
    WriteBE32(block + 4, r);
}

bool CBlowfish::SetKey(const void* key, size_t size) {
    *this = CBlowfish();
    if (!key || size == 0 || size > kMaxKeyBytes) return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(key);

    // The key, repeated as often as needed, is folded into the P-array.
    size_t k = 0;
    for (size_t i = 0; i < 18; ++i) {
        uint32_t word = 0;
        for (int j = 0; j < 4; ++j) {
            word = (word << 8) | bytes[k];
            k = (k + 1) % size;
        }
        m_p[i] ^= word;
    }
    // Then the all-zero block is enciphered again and again, each result
    // replacing the next two entries of the P-array and then of the S-boxes.
    uint32_t l = 0, r = 0;
    for (size_t i = 0; i < 18; i += 2) {
        EncipherHalves(l, r);
        m_p[i] = l;
        m_p[i + 1] = r;
    }
    for (size_t s = 0; s < 4; ++s) {
        for (size_t i = 0; i < 256; i += 2) {
            EncipherHalves(l, r);
            m_s[s][i] = l;
            m_s[s][i + 1] = r;
        }
    }
    m_bHasKey = true;
    return true;
}

// ---------------------------------------------------------------------------
// Block format

bool CBlockCipher::SetKey(std::string_view key) { return m_cipher.SetKey(key.data(), key.size()); }

bool CBlockCipher::Encipher(std::string_view plain, std::string& block) const {
    block.clear();
    if (!m_cipher.HasKey()) {
        SDK_LOG_CURRENT().WriteLine("Block cipher : no key set");
        return false;
    }
    if (plain.size() > 0xFFFFFFF0u) {
        SDK_LOG_CURRENT().WriteLine("Block cipher : data too long");
        return false;
    }
    const size_t padded = (plain.size() + 7) / 8 * 8;
    block.reserve(kHeaderSize + padded);
    AppendLE32(block, kMark);
    AppendLE32(block, static_cast<uint32_t>(plain.size()));
    block.append(plain);
    block.append(padded - plain.size(), '\0');
    uint8_t* data = reinterpret_cast<uint8_t*>(block.data()) + kHeaderSize;
    for (size_t offset = 0; offset < padded; offset += 8) m_cipher.EncipherBlock(data + offset);
    return true;
}

bool CBlockCipher::Decipher(std::string_view block, std::string& plain) const {
    plain.clear();
    if (!m_cipher.HasKey()) {
        SDK_LOG_CURRENT().WriteLine("Block cipher : no key set");
        return false;
    }
    if (block.size() < kHeaderSize || (block.size() - kHeaderSize) % 8 != 0) {
        SDK_LOG_CURRENT().Printf("Block cipher : bad block size %zu", block.size());
        return false;
    }
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(block.data());
    const uint32_t length = ReadLE32(bytes + 4);
    const size_t dataSize = block.size() - kHeaderSize;
    if (length > dataSize) {
        SDK_LOG_CURRENT().Printf("Block cipher : length %u beyond the %zu data bytes", length, dataSize);
        return false;
    }
    std::string data(block.substr(kHeaderSize));
    uint8_t* p = reinterpret_cast<uint8_t*>(data.data());
    for (size_t offset = 0; offset < dataSize; offset += 8) m_cipher.DecipherBlock(p + offset);
    data.resize(length);
    plain = std::move(data);
    return true;
}

} // namespace Sdk
