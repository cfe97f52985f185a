#include <gtest/gtest.h>

#include <vector>

#include "Sdk/Common/Signal.h"

namespace {

struct SItem {
    int value = 0;
};

TEST(IDList, ListsTakeDistinctNonZeroIds) {
    Sdk::CIDList<SItem> a;
    Sdk::CIDList<SItem> b;
    Sdk::CIDList<int> c;
    EXPECT_NE(a.GetListId(), 0);
    EXPECT_NE(a.GetListId(), b.GetListId());
    EXPECT_NE(b.GetListId(), c.GetListId());
}

TEST(IDList, LookupRules) {
    Sdk::CIDList<SItem> list;
    Sdk::CIDList<SItem> other;
    SItem item;
    const Sdk::ID id = list.Add(&item);
    ASSERT_TRUE(id.IsValid());
    EXPECT_EQ(id.GetStoreId(), list.GetListId());

    struct SCase {
        const char* what;
        Sdk::ID handle;
        bool resolves;
    };
    const SCase cases[] = {
        {"own handle", id, true},
        {"serial 0", Sdk::ID(id.GetStoreId(), id.GetSlot(), 0), false},
        {"other list id", Sdk::ID(other.GetListId(), id.GetSlot(), id.GetSerial()), false},
        {"place outside", Sdk::ID(id.GetStoreId(), 7, id.GetSerial()), false},
        {"other generation", Sdk::ID(id.GetStoreId(), id.GetSlot(), id.GetSerial() + 1), false},
        {"empty handle", Sdk::ID(), false},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(list.Lookup(c.handle) != nullptr, c.resolves) << c.what;
    }
    EXPECT_EQ(list.Add(nullptr), Sdk::ID());
}

TEST(IDList, RemoveMakesHandlesStaleAndFreedPlacesAreReusedLastFirst) {
    Sdk::CIDList<SItem> list;
    SItem items[5];
    Sdk::ID ids[3];
    for (int i = 0; i < 3; ++i) ids[i] = list.Add(&items[i]);

    EXPECT_TRUE(list.Remove(ids[0]));
    EXPECT_TRUE(list.Remove(ids[2]));
    EXPECT_FALSE(list.Remove(ids[2])) << "a stale handle removes nothing";
    EXPECT_EQ(list.Lookup(ids[0]), nullptr);
    EXPECT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(list.GetSize(), 3u);

    // Place 2 was freed last, so it is reused first, with a new generation.
    const Sdk::ID again = list.Add(&items[3]);
    EXPECT_EQ(again.GetSlot(), 2);
    EXPECT_NE(again.GetSerial(), ids[2].GetSerial());
    EXPECT_EQ(list.Lookup(ids[2]), nullptr) << "the old handle of a reused place stays stale";
    EXPECT_EQ(list.Lookup(again), &items[3]);
    EXPECT_EQ(list.Add(&items[4]).GetSlot(), 0);
    EXPECT_EQ(list.GetSize(), 3u);
}

TEST(IDList, NextValidIDWalksOccupiedPlaces) {
    Sdk::CIDList<SItem> list;
    SItem items[4];
    Sdk::ID ids[4];
    for (int i = 0; i < 4; ++i) ids[i] = list.Add(&items[i]);
    list.Remove(ids[0]);
    list.Remove(ids[2]);

    std::vector<SItem*> seen;
    Sdk::ID cursor;
    while (list.NextValidID(cursor)) seen.push_back(list.Lookup(cursor));
    EXPECT_EQ(seen, (std::vector<SItem*>{&items[1], &items[3]}));
    EXPECT_FALSE(cursor.IsValid()) << "the handle is cleared at the end";

    // A handle whose object left still moves on from its place.
    Sdk::ID stale = ids[1];
    list.Remove(ids[1]);
    ASSERT_TRUE(list.NextValidID(stale));
    EXPECT_EQ(list.Lookup(stale), &items[3]);

    Sdk::CIDList<SItem> other;
    Sdk::ID foreign = other.Add(&items[0]);
    EXPECT_FALSE(list.NextValidID(foreign));
    EXPECT_FALSE(foreign.IsValid());
}

TEST(ID, PackedFormAndText) {
    const Sdk::ID id(3, 4, 5);
    EXPECT_EQ(Sdk::ID::FromUInt64(id.ToUInt64()), id);
    EXPECT_EQ(id.ToString(), "3:4:5");
    EXPECT_FALSE(Sdk::ID().IsValid());
}

} // namespace
