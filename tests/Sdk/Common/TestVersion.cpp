#include <gtest/gtest.h>

#include <string>

#include "Sdk/Common/Version.h"

namespace {

TEST(Version, ParseForms) {
    const struct {
        const char* text;
        const char* expected;
        bool four;
    } cases[] = {
        {"2.0.1.8", "2.0.1.8", true},
        {"2,0,1,8", "2.0.1.8", true},
        {"[2.0.1.8]", "2.0.1.8", true},
        {"(2.0.1.8)", "2.0.1.8", true},
        {"[(2.0.1.8)]", "2.0.1.8", true},
        {" 1. 2 .3.4", "1.2.3.4", true},       // items read as atoi
        {"1.2.3", "0.0.0.0", false},           // fewer than four items
        {"1.2.3.4.5", "1.2.3.4", true},        // extra items ignored
        {"1.2.300.4", "1.2.44.4", true},       // truncated to 8 bits
        {"-1.0.0.0", "255.0.0.0", true},
        {"a.b.c.d", "0.0.0.0", true},
        {"99999999999.0.0.1", "255.0.0.1", true},  // held at the int limit
        {"", "0.0.0.0", false},
    };
    for (const auto& c : cases) {
        Sdk::CVersion version(9, 9, 9, 9);
        EXPECT_EQ(version.Parse(c.text), c.four) << c.text;
        EXPECT_EQ(version.ToString(), c.expected) << c.text;
    }
}

TEST(Version, NestedParenthesesStayInsideAnItem) {
    // "1.(2.3).4.5" -> items "1", "(2,3)", "4", "5": the second reads as 0.
    Sdk::CVersion version;
    EXPECT_TRUE(version.Parse("1.(2.3).4.5"));
    EXPECT_EQ(version.ToString(), "1.0.4.5");
    // An unclosed parenthesis gives no list at all.
    EXPECT_FALSE(version.Parse("1.(2.3.4.5"));
    EXPECT_EQ(version.ToString(), "0.0.0.0");
}

TEST(Version, ComparesAsUnsignedKey) {
    const Sdk::CVersion latest(2, 0, 1, 8);
    const struct {
        Sdk::CVersion other;
        bool greater, greaterEqual, less, lessEqual;
    } cases[] = {
        {Sdk::CVersion(1, 0, 1, 7), true, true, false, false},
        {Sdk::CVersion(2, 0, 1, 8), false, true, false, true},
        {Sdk::CVersion(2, 0, 1, 9), false, false, true, true},
        {Sdk::CVersion(1, 255, 255, 255), true, true, false, false},
        {Sdk::CVersion(200, 0, 0, 0), false, false, true, true},  // above 2.0.1.8 unsigned
        {Sdk::CVersion(128, 0, 0, 0), false, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.other.ToString());
        EXPECT_EQ(latest > c.other, c.greater);
        EXPECT_EQ(latest >= c.other, c.greaterEqual);
        EXPECT_EQ(latest < c.other, c.less);
        EXPECT_EQ(latest <= c.other, c.lessEqual);
        EXPECT_EQ(latest == c.other, c.greaterEqual && c.lessEqual);
        EXPECT_EQ(latest != c.other, !(c.greaterEqual && c.lessEqual));
    }
    EXPECT_EQ(Sdk::CVersion(200, 0, 0, 0).GetKey(), 0xC8000000u);
}

TEST(Version, SetCopyAndText) {
    Sdk::CVersion version;
    EXPECT_EQ(version.ToString(), "0.0.0.0");
    version.Set(1, 2, 258, 255);
    EXPECT_EQ(version.ToString(), "1.2.2.255");
    const Sdk::CVersion copy(version);
    EXPECT_EQ(copy, version);
    EXPECT_EQ(copy.GetMajor(), 1);
    EXPECT_EQ(copy.GetMinor(), 2);
    EXPECT_EQ(copy.GetBuild(), 2);
    EXPECT_EQ(copy.GetRevision(), 255);
    Sdk::CVersion parsed;
    parsed.Parse(Sdk::CVersion(255, 254, 0, 7).ToString());
    EXPECT_EQ(parsed, Sdk::CVersion(255, 254, 0, 7));
}

} // namespace
