#include "Sdk/Utility/BoundedStringList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::string> Lines(const Sdk::CBoundedStringList& list) { return {list.begin(), list.end()}; }

TEST(BoundedStringList, DefaultKeepsEverything) {
    Sdk::CBoundedStringList list;
    EXPECT_EQ(list.GetMaximum(), SIZE_MAX);
    for (int i = 0; i < 1000; ++i) list.Add(std::to_string(i));
    EXPECT_EQ(list.Size(), 1000u);
    EXPECT_EQ(list.Front(), "0");
}

TEST(BoundedStringList, AddDropsOldestOverTheMaximum) {
    Sdk::CBoundedStringList list;
    list.SetMaximum(3);
    list.Add("a").Add(std::string("b")).Add("c").Add("d").Add(std::string("e"));
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"c", "d", "e"}));
}

TEST(BoundedStringList, SetMaximumTrimsFromTheFront) {
    struct Case {
        size_t maximum;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {5, {"a", "b", "c", "d"}},
        {4, {"a", "b", "c", "d"}},
        {2, {"c", "d"}},
        {0, {}},
        // A maximum of "-1" converts to all ones: no limit.
        {static_cast<size_t>(-1), {"a", "b", "c", "d"}},
    };
    for (const Case& c : cases) {
        Sdk::CBoundedStringList list;
        for (const char* text : {"a", "b", "c", "d"}) list.Add(text);
        list.SetMaximum(c.maximum);
        EXPECT_EQ(Lines(list), c.expected) << "maximum " << c.maximum;
    }
}

TEST(BoundedStringList, ZeroMaximumKeepsNothingAndNullAddsNothing) {
    Sdk::CBoundedStringList list;
    list.Add(static_cast<const char*>(nullptr));
    EXPECT_TRUE(list.Empty());
    list.SetMaximum(0);
    list.Add("x");
    EXPECT_TRUE(list.Empty());
}

TEST(BoundedStringList, JoinEndsEveryLine) {
    Sdk::CBoundedStringList list;
    list.Add("a").Add("b");
    EXPECT_EQ(list.Join(), "a\nb\n");
    EXPECT_EQ(list.Join(","), "a,b,");
}

} // namespace
