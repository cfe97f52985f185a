#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Sdk/Memory/AlignedAlloc.h"
#include "Sdk/Memory/Pool.h"

namespace {

using Sdk::Pool::CPool;

TEST(PoolGrowth, NextChunkSizes) {
    struct SCase {
        uint32_t factor, used, next;
    };
    const SCase cases[] = {
        {2, 0, 1}, {2, 1, 1}, {2, 5, 5}, {2, 0x80000000u, 0x80000000u},
        {3, 4, 8}, {3, 0xFFFFFFFFu, 0xFFFFFFFFu}, // capped, not wrapped
        {1, 9, 1}, {0, 9, 1},                     // a factor that cannot grow still adds one block
    };
    for (const SCase& c : cases) {
        Sdk::Pool::CPoolGrowthMultiple growth(0, c.factor);
        EXPECT_EQ(growth.NextChunkSize(c.used), c.next) << c.factor << " x " << c.used;
    }
    Sdk::Pool::CPoolGrowthDouble doubling;
    EXPECT_EQ(doubling.InitialChunkSize(), 0u);
    EXPECT_EQ(doubling.GetFactor(), 2u);
}

TEST(Pool, GrowsByDoublingAndHandsOutDistinctBlocks) {
    CPool pool(24);
    EXPECT_EQ(pool.GetTotalCount(), 0u);
    EXPECT_EQ(pool.GetChunkCount(), 0u);

    // Totals after each Alloc: 1 (chunk of 1), 2 (+1), 4 (+2), 4, 8 (+4) ...
    const uint32_t totals[] = {1, 2, 4, 4, 8, 8, 8, 8, 16};
    std::set<void*> blocks;
    for (uint32_t expected : totals) {
        void* block = pool.Alloc();
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(pool.Owns(block));
        std::memset(block, 0xAB, 24); // the whole block is ours
        blocks.insert(block);
        EXPECT_EQ(pool.GetTotalCount(), expected);
    }
    EXPECT_EQ(blocks.size(), 9u);
    EXPECT_EQ(pool.GetUsedCount(), 9u);
    EXPECT_EQ(pool.GetChunkCount(), 5u);
    for (void* block : blocks) EXPECT_EQ(pool.Free(block), block);
    EXPECT_EQ(pool.GetUsedCount(), 0u);
    EXPECT_TRUE(pool.ReleaseAll());
    EXPECT_EQ(pool.GetTotalCount(), 0u);
}

TEST(Pool, FreedBlockIsTheNextOneHandedOut) {
    CPool pool(16, std::make_unique<Sdk::Pool::CPoolGrowthDouble>(4));
    EXPECT_EQ(pool.GetTotalCount(), 4u) << "initial chunk";
    void* a = pool.Alloc();
    void* b = pool.Alloc();
    EXPECT_EQ(pool.Free(a), a);
    EXPECT_EQ(pool.Alloc(), a);
    pool.Free(a);
    pool.Free(b);
}

TEST(Pool, SmallBlockSizeIsRaisedToAPointer) {
    for (uint32_t size : {0u, 1u, 4u, 7u}) {
        CPool pool(size);
        EXPECT_EQ(pool.GetBlockSize(), sizeof(void*)) << size;
        void* a = pool.Alloc();
        void* b = pool.Alloc();
        pool.Free(a);
        pool.Free(b);
        EXPECT_EQ(pool.Alloc(), b);
        EXPECT_EQ(pool.Alloc(), a);
        pool.Free(a);
        pool.Free(b);
    }
    CPool odd(13); // blocks not aligned to pointers still link correctly
    std::vector<void*> blocks;
    for (int i = 0; i < 20; ++i) blocks.push_back(odd.Alloc());
    for (void* block : blocks) odd.Free(block);
    for (void*& block : blocks) {
        block = odd.Alloc();
        EXPECT_TRUE(odd.Owns(block));
    }
    EXPECT_EQ(odd.GetTotalCount(), 32u);
    EXPECT_FALSE(odd.Owns(static_cast<char*>(blocks[0]) + 1));
    for (void* block : blocks) odd.Free(block);
}

TEST(Pool, RefusedOperations) {
    CPool pool(32);
    EXPECT_FALSE(pool.AddChunk(0));
    EXPECT_FALSE(pool.AddChunk(-3));
    int outside = 0;
    EXPECT_EQ(pool.Free(&outside), nullptr) << "no block is out";
    EXPECT_EQ(pool.Free(nullptr), nullptr);
    EXPECT_TRUE(pool.ReleaseAll()) << "no chunk at all";

    void* block = pool.Alloc();
    EXPECT_FALSE(pool.ReleaseAll()) << "a block is out";
    EXPECT_EQ(pool.GetTotalCount(), 1u);
    pool.Free(block);
    EXPECT_TRUE(pool.ReleaseAll());
}

TEST(Pool, ReleaseLeavesBlocksStillOutValid) {
    CPool pool(sizeof(std::string));
    std::string* text = pool.New<std::string>("still here after the pool let go of its chunks");
    ASSERT_NE(text, nullptr);
    pool.Release();
    EXPECT_EQ(pool.GetTotalCount(), 0u);
    EXPECT_EQ(*text, "still here after the pool let go of its chunks");
    EXPECT_EQ(pool.Free(text), nullptr) << "nothing is counted as out any more";
    text->~basic_string();
    Sdk::AlignedFree(text); // the abandoned one-block chunk starts at the block
    // The pool works again afterwards.
    void* block = pool.Alloc();
    EXPECT_NE(block, nullptr);
    pool.Free(block);
}

TEST(Pool, ObjectsInBlocks) {
    struct SNode {
        int x, y;
        double cost;
    };
    CPool pool(sizeof(SNode));
    std::vector<SNode*> nodes;
    for (int i = 0; i < 100; ++i) nodes.push_back(pool.New<SNode>(SNode{i, -i, i * 0.5}));
    for (int i = 0; i < 100; ++i) EXPECT_EQ(nodes[i]->y, -i);
    for (SNode* node : nodes) pool.Delete(node);
    EXPECT_EQ(pool.GetUsedCount(), 0u);
    EXPECT_EQ(pool.GetTotalCount(), 128u);

    CPool tooSmall(4);
    EXPECT_EQ(tooSmall.New<SNode>(), nullptr);
}

TEST(Pool, InitAgainStartsOver) {
    CPool pool(8);
    pool.Free(pool.Alloc());
    pool.Init(64);
    EXPECT_EQ(pool.GetBlockSize(), 64u);
    EXPECT_EQ(pool.GetTotalCount(), 0u);
    EXPECT_EQ(pool.GetChunkCount(), 0u);
    void* block = pool.Alloc();
    std::memset(block, 1, 64);
    pool.Free(block);
}

} // namespace
