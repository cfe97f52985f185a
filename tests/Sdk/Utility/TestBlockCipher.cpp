#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Sdk/Utility/BlockCipher.h"

namespace {

std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoul(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

std::string ToHex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

struct Vector {
    const char* key;
    const char* plain;
    const char* cipher;
};

// Published Blowfish test vectors (8-byte keys, then the variable-length key
// series over one plain block).
const Vector kVectors[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
    {"F0", "FEDCBA9876543210", "F9AD597C49DB005E"},
    {"F0E1D2", "FEDCBA9876543210", "E9C2B70A1BC65CF3"},
    {"F0E1D2C3B4", "FEDCBA9876543210", "B39E44481BDB1E6E"},
    {"F0E1D2C3B4A5968778695A4B3C2D1E0F", "FEDCBA9876543210", "93142887EE3BE15C"},
    {"F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677", "FEDCBA9876543210", "05044B62FA52D080"},
};

TEST(Blowfish, PublishedVectors) {
    for (const Vector& v : kVectors) {
        SCOPED_TRACE(v.key);
        const std::string key = FromHex(v.key);
        Sdk::CBlowfish cipher;
        ASSERT_TRUE(cipher.SetKey(key.data(), key.size()));
        std::string block = FromHex(v.plain);
        cipher.EncipherBlock(reinterpret_cast<uint8_t*>(block.data()));
        EXPECT_EQ(ToHex(block), v.cipher);
        cipher.DecipherBlock(reinterpret_cast<uint8_t*>(block.data()));
        EXPECT_EQ(ToHex(block), v.plain);
    }
}

TEST(Blowfish, RejectsEmptyAndOverlongKeys) {
    Sdk::CBlowfish cipher;
    EXPECT_FALSE(cipher.SetKey("", 0));
    EXPECT_FALSE(cipher.SetKey(nullptr, 8));
    const std::string longKey(57, 'k');
    EXPECT_FALSE(cipher.SetKey(longKey.data(), longKey.size()));
    EXPECT_FALSE(cipher.HasKey());
    EXPECT_TRUE(cipher.SetKey(longKey.data(), 56));
    EXPECT_TRUE(cipher.HasKey());
    EXPECT_FALSE(cipher.SetKey("", 0));  // a refused key leaves no key behind
    EXPECT_FALSE(cipher.HasKey());
}

TEST(BlockCipher, BlockLayout) {
    // Header: mark 44594 and length 11, both little-endian; then the password
    // padded with zeros to 16 bytes and enciphered block by block.
    Sdk::CBlockCipher cipher;
    ASSERT_TRUE(cipher.SetKey("KrunballTestKey!"));
    std::string block;
    ASSERT_TRUE(cipher.Encipher("password123", block));
    EXPECT_EQ(ToHex(block), "32AE00000B000000FA3A46B800533708EB16A7667E4B3F13");

    std::string plain;
    ASSERT_TRUE(cipher.Decipher(block, plain));
    EXPECT_EQ(plain, "password123");
}

TEST(BlockCipher, RoundTripsEveryPaddingLength) {
    Sdk::CBlockCipher cipher;
    ASSERT_TRUE(cipher.SetKey(std::string("\x00\x01\x02\xFF key", 8)));
    for (size_t n = 0; n <= 17; ++n) {
        std::string text;
        for (size_t i = 0; i < n; ++i) text += static_cast<char>(i * 37);
        std::string block, back;
        ASSERT_TRUE(cipher.Encipher(text, block));
        EXPECT_EQ(block.size(), 8 + (n + 7) / 8 * 8) << n;
        ASSERT_TRUE(cipher.Decipher(block, back));
        EXPECT_EQ(back, text) << n;
    }
}

TEST(BlockCipher, RefusesBadBlocks) {
    Sdk::CBlockCipher cipher;
    std::string block, plain = "stale";
    EXPECT_FALSE(cipher.Encipher("x", block));  // no key yet
    EXPECT_FALSE(cipher.Decipher(std::string(16, '\0'), plain));
    EXPECT_TRUE(plain.empty());

    ASSERT_TRUE(cipher.SetKey("another key"));
    ASSERT_TRUE(cipher.Encipher("twelve bytes", block));  // 8 + 16 bytes
    const struct {
        const char* what;
        std::string block;
    } cases[] = {
        {"empty", ""},
        {"header cut", block.substr(0, 7)},
        {"partial data block", block.substr(0, 20)},
        {"length beyond data", block.substr(0, 4) + std::string("\x11\x00\x00\x00", 4) + block.substr(8)},
        {"huge length", block.substr(0, 4) + std::string("\xFF\xFF\xFF\xFF", 4) + block.substr(8)},
    };
    for (const auto& c : cases) {
        plain = "stale";
        EXPECT_FALSE(cipher.Decipher(c.block, plain)) << c.what;
        EXPECT_TRUE(plain.empty()) << c.what;
    }

    // The mark is not checked, and a shorter length keeps fewer bytes.
    std::string other = block;
    other[0] = 'X';
    other[4] = 5;
    ASSERT_TRUE(cipher.Decipher(other, plain));
    EXPECT_EQ(plain, "twelv");

    // Another key reads other bytes, never more than the length.
    Sdk::CBlockCipher wrong;
    ASSERT_TRUE(wrong.SetKey("wrong key"));
    ASSERT_TRUE(wrong.Decipher(block, plain));
    EXPECT_EQ(plain.size(), 12u);
    EXPECT_NE(plain, "twelve bytes");
}

} // namespace
