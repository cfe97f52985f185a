#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "Sdk/Common/Any.h"

using Sdk::CAny;

TEST(Any, NewValueIsInt32Zero) {
    CAny v;
    EXPECT_EQ(v.GetTag(), CAny::TAG_INT32);
    EXPECT_EQ(v.GetInt32(), 0);
}

TEST(Any, ConstructorsPickTags) {
    CAny s(std::string("12"));
    EXPECT_EQ(s.GetTag(), CAny::TAG_STRING);
    EXPECT_EQ(s.GetInt32(), 12);
    CAny b(true);
    EXPECT_EQ(b.GetTag(), CAny::TAG_BOOL);
    EXPECT_EQ(b.GetInt32(), 1);
}

TEST(Any, TextBufferGrowsOnlyWhenNeeded) {
    CAny v;
    v.SetText("abc");
    EXPECT_EQ(v.GetTextCapacity(), 4u);
    v.SetText("xy");
    EXPECT_EQ(v.GetTextCapacity(), 4u);
    EXPECT_EQ(v.GetText()[2], '\0');
    EXPECT_EQ(v.GetText()[3], '\0');
    v.SetText("abcdef");
    EXPECT_EQ(v.GetTextCapacity(), 7u);
    EXPECT_STREQ(v.GetText(), "abcdef");
    v.SetText(nullptr);
    EXPECT_STREQ(v.GetText(), "");
    // Setting a value from its own text is safe.
    v.SetText("self");
    v.SetText(v.GetText());
    EXPECT_STREQ(v.GetText(), "self");
}

TEST(Any, AssignCopiesTextIntoSeparateBuffer) {
    CAny a("hello");
    CAny b;
    b.Assign(a);
    a.SetText("world");
    EXPECT_EQ(b.GetAsString(), "hello");
    b.Assign(b);
    EXPECT_EQ(b.GetAsString(), "hello");
    b.SetInt32(5);
    EXPECT_EQ(b.GetTag(), CAny::TAG_INT32);
    CAny moved(std::move(a));
    EXPECT_EQ(moved.GetAsString(), "world");
}

struct ToStringCase {
    const char* name;
    CAny value;
    const char* text;
};

static CAny Make(auto setter) {
    CAny v;
    setter(v);
    return v;
}

TEST(Any, TextForms) {
    const ToStringCase cases[] = {
        {"int8", Make([](CAny& v) { v.SetInt8(-5); }), "-5"},
        {"uint8", Make([](CAny& v) { v.SetUInt8(200); }), "200"},
        {"int16", Make([](CAny& v) { v.SetInt16(-300); }), "-300"},
        {"uint32 high bit", Make([](CAny& v) { v.SetUInt32(4294967295u); }), "-1"},
        {"uint32 2^31", Make([](CAny& v) { v.SetUInt32(2147483648u); }), "-2147483648"},
        {"int64", Make([](CAny& v) { v.SetInt64(-9000000000LL); }), "-9000000000"},
        {"uint64 max", Make([](CAny& v) { v.SetUInt64(UINT64_MAX); }), "18446744073709551615"},
        {"float 1", Make([](CAny& v) { v.SetFloat(1.0f); }), "1."},
        {"double 100", Make([](CAny& v) { v.SetDouble(100.0); }), "100."},
        {"double 0.5", Make([](CAny& v) { v.SetDouble(0.5); }), "0.5"},
        {"float 0.25", Make([](CAny& v) { v.SetFloat(0.25f); }), "0.25"},
        {"double 12", Make([](CAny& v) { v.SetDouble(12.0); }), "12."},
        {"double 0", Make([](CAny& v) { v.SetDouble(0.0); }), "0."},
        {"double small", Make([](CAny& v) { v.SetDouble(0.0625 / 4); }), "1.5625e-02"},
        {"double huge", Make([](CAny& v) { v.SetDouble(1e40); }), "1.0000000000000000303786028427004e+40"},
        {"double power of two", Make([](CAny& v) { v.SetDouble(0.0009765625); }), "9.765625e-04"},
        {"bool", Make([](CAny& v) { v.SetBool(true); }), "1"},
        {"text", Make([](CAny& v) { v.SetText("abc"); }), "abc"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.GetAsString(), c.text) << c.name;
}

TEST(Any, ConversionsGoThroughTheTextForm) {
    CAny v;
    v.SetDouble(3.7);
    EXPECT_EQ(v.GetInt32(), 3);
    v.SetDouble(-2.5);
    EXPECT_EQ(v.GetInt32(), -2);
    v.SetFloat(0.5f);
    EXPECT_FALSE(v.GetBool());
    v.SetInt32(2);
    EXPECT_TRUE(v.GetBool());
    v.SetBool(true);
    EXPECT_FLOAT_EQ(v.GetFloat(), 1.0f);

    uint8_t u8 = 0;
    v.SetInt32(300);
    v.GetUInt8(u8);
    EXPECT_EQ(u8, 44);

    uint32_t u32 = 0;
    v.SetInt32(-1);
    v.GetUInt32(u32);
    EXPECT_EQ(u32, 4294967295u);

    v.SetUInt32(3000000000u);
    EXPECT_EQ(v.GetInt64(), -1294967296LL); // through the signed text form
    v.SetText("3000000000");
    v.GetUInt32(u32);
    EXPECT_EQ(u32, 3000000000u);

    v.SetText("12abc");
    EXPECT_EQ(v.GetInt32(), 12);
    EXPECT_TRUE(v.GetBool());
    EXPECT_FLOAT_EQ(v.GetFloat(), 12.0f);
    v.SetText("abc");
    EXPECT_EQ(v.GetInt32(), 0);
    EXPECT_FALSE(v.GetBool());
    v.SetText("true"); // only numbers are true
    EXPECT_FALSE(v.GetBool());
    v.SetText("1.5e2");
    EXPECT_FLOAT_EQ(v.GetFloat(), 150.0f);
    v.SetText("0x10");
    EXPECT_DOUBLE_EQ(v.GetDouble(), 0.0);
    v.SetText("  -7");
    EXPECT_EQ(v.GetInt32(), -7);
}

TEST(Any, FloatsRoundTripThroughText) {
    for (double d : {0.1, 1.0 / 3.0, 123456.789, -1e-7, 6.02214076e23, 1e31, 1e32}) {
        CAny v;
        v.SetDouble(d);
        CAny t(v.GetAsString());
        EXPECT_DOUBLE_EQ(t.GetDouble(), d) << v.GetAsString();
    }
}

TEST(Any, Pairs) {
    struct { const char* text; int a, b; } ints[] = {
        {"(640,480)", 640, 480}, {"3,4", 3, 4}, {"7", 7, 7}, {"(5)", 5, 0}, {"", 0, 0}, {"(3,", 3, 0},
    };
    for (const auto& c : ints) {
        const auto p = CAny(c.text).GetIntPair();
        EXPECT_EQ(p.first, c.a) << c.text;
        EXPECT_EQ(p.second, c.b) << c.text;
    }
    CAny nine(9);
    EXPECT_EQ(nine.GetIntPair(), std::make_pair(9, 9));
    CAny quarter;
    quarter.SetFloat(0.25f);
    EXPECT_EQ(quarter.GetFloatPair(), std::make_pair(0.25f, 0.25f));
    EXPECT_EQ(CAny("1.5, 2.5").GetFloatPair(), std::make_pair(1.5f, 2.5f));
}

TEST(Any, Lists) {
    std::vector<std::string> items;
    CAny("(a,b(x,y), c)").ToList(items);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1], "b(x,y)");
    EXPECT_EQ(items[2], " c");

    std::vector<int32_t> ints{42};
    CAny("no list").GetIntList(ints);
    EXPECT_EQ(ints, std::vector<int32_t>{42});
    CAny("(1,2,3)").GetIntList(ints);
    EXPECT_EQ(ints, (std::vector<int32_t>{1, 2, 3}));
}

TEST(Any, UnsignedSixtyFourBitReads) {
    struct SCase {
        const char* name;
        CAny value;
        uint64_t expected;
    };
    const SCase cases[] = {
        {"uint32 max keeps its number", Make([](CAny& v) { v.SetUInt32(4294967295u); }), 4294967295ull},
        {"uint32 2^31", Make([](CAny& v) { v.SetUInt32(2147483648u); }), 2147483648ull},
        {"uint64 max copied", Make([](CAny& v) { v.SetUInt64(UINT64_MAX); }), UINT64_MAX},
        {"text above int64", Make([](CAny& v) { v.SetText("18446744073709551615"); }), UINT64_MAX},
        {"text -1 wraps", Make([](CAny& v) { v.SetText("-1"); }), UINT64_MAX},
        {"int32 -1 through text", Make([](CAny& v) { v.SetInt32(-1); }), UINT64_MAX},
        {"double", Make([](CAny& v) { v.SetDouble(12.9); }), 12ull},
        {"no number", Make([](CAny& v) { v.SetText("abc"); }), 0ull},
    };
    for (const SCase& c : cases) {
        uint64_t out = 7;
        c.value.GetUInt64(out);
        EXPECT_EQ(out, c.expected) << c.name;
    }
}
