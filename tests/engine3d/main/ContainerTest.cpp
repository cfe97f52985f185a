// Engine containers: the array with holes under its operation names, and the
// chained string map's iteration.

#include <gtest/gtest.h>

#include "engine3d/main/PrContainers.h"
#include "engine3d/main/PrNode.h"

TEST(Containers, ArrayGrowthAndHoles) {
    PrTArray<PrNode*> big(0, 1024);
    PrNode n[4];
    EXPECT_EQ(big.GetAllocatedSize(), 0u);
    EXPECT_EQ(big.Append(&n[0]), 0u);
    EXPECT_EQ(big.GetAllocatedSize(), 1024u);  // the first append takes a whole step

    PrTArray<PrNode*> a(0, 1);
    for (PrNode& node : n) a.Append(&node);
    EXPECT_EQ(a.GetAllocatedSize(), 4u);  // one slot per append
    EXPECT_EQ(a.ClearAt(1), &n[1]);
    EXPECT_EQ(a.ClearAt(1), nullptr);  // already empty
    EXPECT_EQ(a.GetSize(), 4u);
    EXPECT_EQ(a.GetEffectiveSize(), 3u);
    EXPECT_EQ(a.GetAt(2), &n[2]);  // elements never move
    EXPECT_EQ(a.GetAt(9), nullptr);
    EXPECT_EQ(a.FillFirstHole(nullptr), -1);
    EXPECT_EQ(a.FillFirstHole(&n[1]), 1);
    EXPECT_EQ(a.GetEffectiveSize(), 4u);
    // Clearing the last slot lowers the used size; holes below stay.
    a.ClearAt(2);
    a.ClearAt(3);
    EXPECT_EQ(a.GetSize(), 3u);
    EXPECT_EQ(a.GetEffectiveSize(), 2u);
    a.RemoveAllFrom(1);
    EXPECT_EQ(a.GetSize(), 1u);
    EXPECT_EQ(a.GetEffectiveSize(), 1u);
    a.RemoveAll();
    EXPECT_EQ(a.GetSize(), 0u);
    EXPECT_EQ(a.GetAllocatedSize(), 4u);  // the allocation stays
    a.Reallocate(0);
    EXPECT_EQ(a.GetAllocatedSize(), 0u);
    EXPECT_EQ(a.Append(&n[3]), 0u);
}

TEST(Containers, ArrayOfPointersHoldsReferences) {
    PrPointer<PrNode> kept[3] = {new PrNode, new PrNode, new PrNode};
    PrTArray<PrPointer<PrNode>> a(3, 1);
    for (auto& node : kept) a.Append(node);
    for (auto& node : kept) EXPECT_EQ(node->GetRefCount(), 2u);
    a.SetAt(0, kept[1]);  // overwriting releases the old element
    EXPECT_EQ(kept[0]->GetRefCount(), 1u);
    EXPECT_EQ(kept[1]->GetRefCount(), 3u);
    a.Reallocate(1);  // slots from 1 on are released
    EXPECT_EQ(kept[1]->GetRefCount(), 2u);
    EXPECT_EQ(kept[2]->GetRefCount(), 1u);
    EXPECT_EQ(a.GetSize(), 1u);
    PrPointer<PrNode> taken = a.ClearAt(0);  // handed over with its reference
    EXPECT_EQ(kept[1]->GetRefCount(), 2u);
    EXPECT_EQ(a.GetEffectiveSize(), 0u);
}

TEST(Containers, StringMapIterationByPosition) {
    PrTStringPointerMap<int> map(37);
    auto walk = [&map] {
        std::vector<std::pair<std::string, int>> out;
        std::string key;
        int value = 0;
        for (auto pos = map.FirstPosition(); pos;) {
            map.GetNext(pos, key, value);
            out.emplace_back(key, value);
        }
        return out;
    };
    EXPECT_TRUE(walk().empty());
    // "%" is 37: bucket 0. "a" and "<" share bucket 23, "b" is 24.
    map.SetAt("b", 1);
    map.SetAt("a", 2);
    map.SetAt("<", 3);
    map.SetAt("%", 4);
    using Items = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(walk(), (Items{{"%", 4}, {"<", 3}, {"a", 2}, {"b", 1}}));
    map.SetAt("a", 5);  // replaced in place: same order
    EXPECT_EQ(walk(), (Items{{"%", 4}, {"<", 3}, {"a", 5}, {"b", 1}}));
    EXPECT_TRUE(map.Erase("<"));
    EXPECT_FALSE(map.Erase("<"));
    EXPECT_EQ(map.GetCount(), 3u);
    EXPECT_EQ(walk(), (Items{{"%", 4}, {"a", 5}, {"b", 1}}));
    // Keys are copied: the caller's text may go away.
    {
        std::string temporary = "PrNode";
        map.SetAt(temporary, 6);
    }
    int value = 0;
    EXPECT_TRUE(map.GetAt("PrNode", value));
    EXPECT_EQ(value, 6);
    EXPECT_EQ(map.BucketOf("PrNode"), PrStringHash("PrNode") % 37);
    map.RemoveAll();
    EXPECT_EQ(map.GetCount(), 0u);
    EXPECT_FALSE(map.FirstPosition());
}
