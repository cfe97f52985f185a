#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Sdk/Common/Byte4.h"

namespace {

TEST(Byte4, DefaultIsLoopbackAndTextForms) {
    const Sdk::CByte4 address;
    EXPECT_EQ(address.ToString(), "127.0.0.1");
    EXPECT_EQ(address.ToStringInParentheses(), "(127.0.0.1)");
    EXPECT_EQ(address.ToUInt32(), 0x7F000001u);
    EXPECT_EQ(Sdk::CNetAddress(), Sdk::CByte4(127, 0, 0, 1));
    EXPECT_EQ(Sdk::CByte4(255, 255, 0, 10).ToString(), "255.255.0.10");
}

TEST(Byte4, SetCopyCompare) {
    Sdk::CByte4 a;
    a.Set(192, 168, 0, 1);
    Sdk::CByte4 b;
    EXPECT_NE(a, b);
    b.Copy(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(b[0], 192);
    EXPECT_EQ(b.Get(3), 1);
    EXPECT_EQ(b.Get(4), 0);

    const struct {
        Sdk::CByte4 a, b;
        bool less;
    } cases[] = {
        {Sdk::CByte4(10, 0, 0, 1), Sdk::CByte4(10, 0, 0, 2), true},
        {Sdk::CByte4(10, 0, 0, 2), Sdk::CByte4(10, 0, 0, 1), false},
        {Sdk::CByte4(9, 255, 255, 255), Sdk::CByte4(10, 0, 0, 0), true},  // first byte decides
        {Sdk::CByte4(127, 0, 0, 1), Sdk::CByte4(200, 0, 0, 1), true},     // unsigned bytes
        {Sdk::CByte4(1, 2, 3, 4), Sdk::CByte4(1, 2, 3, 4), false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.a.Less(c.b), c.less) << c.a.ToString() << " < " << c.b.ToString();

    std::map<Sdk::CByte4, int> games;
    games[Sdk::CByte4(200, 0, 0, 1)] = 2;
    games[Sdk::CByte4(10, 0, 0, 1)] = 1;
    EXPECT_EQ(games.begin()->second, 1);
    EXPECT_EQ(Sdk::CByte4::FromUInt32(0xC0A80001u), Sdk::CByte4(192, 168, 0, 1));
}

TEST(Byte4, FromString) {
    const struct {
        const char* text;
        bool ok;
        const char* expected;
    } cases[] = {
        {"192.168.0.1", true, "192.168.0.1"},
        {"  10.0.0.255 \n", true, "10.0.0.255"},
        {"(127.0.0.1)", true, "127.0.0.1"},
        {"0.0.0.0", true, "0.0.0.0"},
        {"001.002.003.004", true, "1.2.3.4"},
        {"256.0.0.1", false, nullptr},
        {"1.2.3", false, nullptr},
        {"1.2.3.4.5", false, nullptr},
        {"1..3.4", false, nullptr},
        {"1.2.3.4x", false, nullptr},
        {"-1.2.3.4", false, nullptr},
        {"0001.2.3.4", false, nullptr},
        {"1. 2.3.4", false, nullptr},
        {"localhost", false, nullptr},
        {"", false, nullptr},
    };
    for (const auto& c : cases) {
        Sdk::CByte4 address(9, 9, 9, 9);
        EXPECT_EQ(address.FromString(c.text), c.ok) << c.text;
        EXPECT_EQ(address.ToString(), c.ok ? c.expected : "9.9.9.9") << c.text;
    }
}

} // namespace
