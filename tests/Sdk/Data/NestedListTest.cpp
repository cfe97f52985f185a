#include <gtest/gtest.h>

#include <cstring>

#include "Sdk/Common/Any.h"
#include "Sdk/Common/ListParse.h"

using Items = std::vector<std::string>;

TEST(NestedList, ParseTable) {
    struct Case {
        const char* text;
        size_t startPos;
        bool result;
        Items items;    // expected items when the list is parsed
        size_t endPos;  // expected position afterwards
    };
    const Case cases[] = {
        {"(a,b(x,y),e)", 0, true, {"a", "b(x,y)", "e"}, 12},
        {"((1,2),(3,4))", 0, true, {"(1,2)", "(3,4)"}, 13},
        {"((1, 2))", 0, true, {"(1, 2)"}, 8},
        {" (x , y)", 0, true, {"x ", " y"}, 8},         // no trimming
        {"(1,2", 0, true, {"1", "2"}, 4},                // never closed: up to the end
        {"(1,2,)", 0, true, {"1", "2", ""}, 6},          // a trailing comma makes an empty item
        {"(1,,2)", 0, true, {"1", "", "2"}, 6},
        {"(1)(2)", 3, true, {"2"}, 6},                   // the first list at or after the position
        {"prefix (a) suffix", 0, true, {"a"}, 10},
    };
    for (const Case& c : cases) {
        Items out{"stale"};
        size_t pos = c.startPos;
        EXPECT_EQ(Sdk::ParseNestedList(c.text, pos, out), c.result) << c.text;
        EXPECT_EQ(out, c.items) << c.text;
        EXPECT_EQ(pos, c.endPos) << c.text;
    }
}

TEST(NestedList, EmptyAndMissingLists) {
    Items out{"kept"};
    size_t pos = 0;
    EXPECT_TRUE(Sdk::ParseNestedList("()", pos, out)); // the empty list adds nothing but moves on
    EXPECT_EQ(out, Items{"kept"});
    EXPECT_EQ(pos, 2u);
    pos = 0;
    EXPECT_FALSE(Sdk::ParseNestedList("abc", pos, out));
    EXPECT_EQ(out, Items{"kept"});
    pos = 10; // past the end
    EXPECT_FALSE(Sdk::ParseNestedList("(1)", pos, out));
    EXPECT_FALSE(Sdk::ParseNestedList(static_cast<const char*>(nullptr), pos, out));
    // The string forms parse from the start.
    EXPECT_TRUE(Sdk::ParseNestedList(std::string("(4,2,6,6)"), out));
    EXPECT_EQ(out, (Items{"4", "2", "6", "6"}));
}

TEST(NestedList, SubLists) {
    std::vector<Items> lists;
    size_t pos = 0;
    const char* text = "((1,2),(a,(b,c)),(),skipped) tail";
    ASSERT_TRUE(Sdk::ParseNestedListItems(text, pos, lists));
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(lists[0], (Items{"1", "2"}));
    EXPECT_EQ(lists[1], (Items{"a", "(b,c)"}));
    EXPECT_TRUE(lists[2].empty());
    EXPECT_EQ(std::string(text + pos), " tail");

    pos = 0;
    EXPECT_FALSE(Sdk::ParseNestedListItems("((1,2),(3", pos, lists)); // never closed

    // Into: the k-th sub-list replaces the k-th element; too few elements fail.
    std::vector<Items> into(2, Items{"old"});
    pos = 0;
    EXPECT_TRUE(Sdk::ParseNestedListInto("((x),(y,z))", pos, into));
    EXPECT_EQ(into[0], Items{"x"});
    EXPECT_EQ(into[1], (Items{"y", "z"}));
    std::vector<Items> small(1);
    pos = 0;
    EXPECT_FALSE(Sdk::ParseNestedListInto("((x),(y))", pos, small));
}

TEST(NestedList, TopLevelSeparator) {
    const char* text = "a(b,c),d";
    EXPECT_EQ(Sdk::FindTopLevelSeparator(text, 0, std::strlen(text)), 6u);
    EXPECT_EQ(Sdk::FindTopLevelSeparator(text, 0, 5), std::string::npos); // group not closed in range
    EXPECT_EQ(Sdk::FindTopLevelSeparator(text, 7, 7), std::string::npos);
    EXPECT_EQ(Sdk::FindTopLevelSeparator(text, 3, std::strlen(text)), 3u); // starting inside the group
}

TEST(NumberList, FlatListsOfNumbers) {
    std::vector<int32_t> out{9};
    size_t pos = 0;
    EXPECT_TRUE(Sdk::ParseList("(4,2,6,6)", pos, out));  // appended
    EXPECT_EQ(out, (std::vector<int32_t>{9, 4, 2, 6, 6}));
    EXPECT_EQ(pos, 9u);
    out.clear();
    pos = 0;
    EXPECT_TRUE(Sdk::ParseList("()(1,,2)( 7 , 8 )(1,2", pos, out));  // "()" moves on
    EXPECT_EQ(pos, 2u);
    EXPECT_TRUE(Sdk::ParseList("()(1,,2)( 7 , 8 )(1,2", pos, out));
    EXPECT_TRUE(Sdk::ParseList("()(1,,2)( 7 , 8 )(1,2", pos, out));
    EXPECT_TRUE(Sdk::ParseList("()(1,,2)( 7 , 8 )(1,2", pos, out));
    EXPECT_EQ(out, (std::vector<int32_t>{1, 0, 2, 7, 8, 1, 2}));
    EXPECT_FALSE(Sdk::ParseList("()(1,,2)( 7 , 8 )(1,2", pos, out));
    EXPECT_FALSE(Sdk::ParseList("12", pos = 0, out));

    std::list<int32_t> linked;
    EXPECT_TRUE(Sdk::FromStringValue(Sdk::CAny("(3,4)"), linked));
    EXPECT_EQ(linked, (std::list<int32_t>{3, 4}));
    EXPECT_FALSE(Sdk::FromStringValue(Sdk::CAny(int32_t(5)), linked));
    // The float form never writes past its array.
    float values[3] = {0, 0, 0};
    size_t written = 0;
    EXPECT_TRUE(Sdk::FromString("(1.5,2,3,4,5)", values, 3, &written));
    EXPECT_EQ(written, 3u);
    EXPECT_FLOAT_EQ(values[0], 1.5f);
    EXPECT_EQ(Sdk::CAny("(4,2,6,6)").GetAsIntVector(), (std::vector<int32_t>{4, 2, 6, 6}));
}

