#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Sdk/Common/ByteOrder.h"

namespace {

TEST(ByteOrder, ReadsAndWritesEachOrder) {
    const uint8_t bytes[4] = {0x01, 0x82, 0x03, 0xF4};
    EXPECT_EQ(Sdk::ReadLE16(bytes), 0x8201u);
    EXPECT_EQ(Sdk::ReadLE32(bytes), 0xF4038201u);
    EXPECT_EQ(Sdk::ReadBE32(bytes), 0x018203F4u);

    uint8_t out[4] = {};
    Sdk::WriteLE32(out, 0xF4038201u);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), std::vector<uint8_t>(bytes, bytes + 4));
    Sdk::WriteBE32(out, 0x018203F4u);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), std::vector<uint8_t>(bytes, bytes + 4));

    // Appending works on text and byte containers alike.
    std::string text;
    Sdk::AppendLE16(text, 0x8201u);
    Sdk::AppendLE32(text, 0xF4038201u);
    EXPECT_EQ(text, std::string("\x01\x82\x01\x82\x03\xF4", 6));
    std::vector<uint8_t> vec;
    Sdk::AppendLE32(vec, 0xF4038201u);
    EXPECT_EQ(vec, std::vector<uint8_t>(bytes, bytes + 4));
}

} // namespace
