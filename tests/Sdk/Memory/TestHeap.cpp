#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "Sdk/Common/Log.h"
#include "Sdk/Memory/AlignedAlloc.h"
#include "Sdk/Memory/Heap.h"
#include "Sdk/Memory/HeapPool.h"

namespace {

TEST(Heap, KindCodes) {
    struct SCase {
        std::unique_ptr<Sdk::Mem::CHeap> heap;
        uint32_t kind;
        const char* text;
    };
    SCase cases[] = {
        {std::make_unique<Sdk::Mem::CHeap>(), 0x48454150u, "HEAP"},
        {std::make_unique<Sdk::Mem::CHeapLowFragmentation>(), 0x48454150u, "HEAP"},
        {std::make_unique<Sdk::Mem::CHeapDefault>(), 0x48504446u, "HPDF"},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(c.heap->GetKind(), c.kind);
        EXPECT_EQ(Sdk::Mem::KindToText(c.heap->GetKind()), c.text);
    }
}

TEST(Heap, NameKeepsAtMost63Characters) {
    struct SCase {
        std::string name;
        std::string kept;
    };
    const std::string s63(63, 'a');
    SCase cases[] = {{"", ""}, {"KR_EG", "KR_EG"}, {s63, s63}, {s63 + "b", s63}, {std::string(200, 'c'), std::string(63, 'c')}};
    for (const SCase& c : cases) {
        Sdk::Mem::CHeap heap;
        EXPECT_TRUE(heap.Init(c.name.c_str(), 100));
        EXPECT_EQ(heap.GetName(), c.kept);
    }
    Sdk::Mem::CHeap unnamed;
    unnamed.SetName(nullptr);
    EXPECT_STREQ(unnamed.GetName(), "");
}

TEST(Heap, DefaultHeapIsNamedHeapAndIgnoresTheSize) {
    Sdk::Mem::CHeapDefault heap;
    EXPECT_STREQ(heap.GetName(), "Heap");
    EXPECT_TRUE(heap.Init("KR_EG", 0x20000000));
    EXPECT_STREQ(heap.GetName(), "KR_EG");
    EXPECT_EQ(heap.GetSize(), 0u);
    EXPECT_TRUE(heap.Compact());

    Sdk::Mem::CHeapLowFragmentation process;
    EXPECT_TRUE(process.Init("KR_EG", 0x20000000));
    EXPECT_EQ(process.GetSize(), 0x20000000u);
    EXPECT_TRUE(process.Compact());
}

TEST(Heap, BlocksAndTheirCounts) {
    Sdk::Mem::CHeapDefault heap;
    heap.Init("test", 0);
    void* a = heap.Allocate(0);
    void* b = heap.Allocate(32);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    std::memset(b, 0x5A, 32);
    b = heap.Reallocate(b, 4096);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(static_cast<unsigned char*>(b)[31], 0x5A);
    EXPECT_EQ(heap.GetLiveBlockCount(), 2);

    void* c = heap.Reallocate(nullptr, 8); // allocates
    EXPECT_EQ(heap.GetLiveBlockCount(), 3);
    EXPECT_EQ(heap.Reallocate(c, 0), nullptr); // frees
    heap.Free(nullptr);
    heap.Free(a);
    heap.Free(b);
    EXPECT_EQ(heap.GetLiveBlockCount(), 0);
    EXPECT_EQ(heap.GetPeakBlockCount(), 3);
    EXPECT_EQ(heap.GetAllocationCount(), 3u);
    EXPECT_EQ(heap.GetFreeCount(), 3u);
}

TEST(Heap, ReportLine) {
    Sdk::CLogOutputMemory output;
    Sdk::CLog log(&output);
    Sdk::Mem::CHeapDefault heap;
    heap.Init("Game heap", 0);
    void* block = heap.Allocate(10);
    heap.Report(&log);
    heap.Free(block);
    ASSERT_EQ(output.GetLines().size(), 1u);
    EXPECT_EQ(output.GetLines()[0], "Heap \"Game heap\" [HPDF] size 0 : 1 blocks in use (peak 1), 1 allocations, 0 frees");
    heap.Report(nullptr); // a null log writes nothing
}

TEST(AlignedAlloc, Alignments) {
    for (size_t alignment : {size_t(1), size_t(8), size_t(16), size_t(64), size_t(4096)}) {
        void* block = Sdk::AlignedAlloc(100, alignment);
        ASSERT_NE(block, nullptr) << alignment;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignment, 0u) << alignment;
        std::memset(block, 0, 100);
        Sdk::AlignedFree(block);
    }
    void* empty = Sdk::AlignedAlloc(0, 16);
    EXPECT_NE(empty, nullptr);
    Sdk::AlignedFree(empty);
    EXPECT_EQ(Sdk::AlignedAlloc(16, 0), nullptr);
    EXPECT_EQ(Sdk::AlignedAlloc(16, 24), nullptr) << "not a power of two";
    Sdk::AlignedFree(nullptr);
}

TEST(HeapPool, WastedRatio) {
    struct SCase {
        uint32_t used, size;
        int ratio;
    };
    const SCase cases[] = {
        {0, 100, 100}, {50, 100, 50}, {33, 100, 67}, {1, 3, 66}, {2, 3, 33},
        {100, 100, 0}, {0, 0, 0},     {200, 100, 0}, {0xFFFFFFFFu, 0xFFFFFFFFu, 0},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Sdk::CHeapPool::ComputeWastedRatio(c.used, c.size), c.ratio) << c.used << " / " << c.size;
}

TEST(HeapPool, SmallBlocksComeFromPoolsLargeOnesFromTheLibrary) {
    Sdk::CHeapPool heap;
    ASSERT_TRUE(heap.Init("pool", 0));
    EXPECT_EQ(heap.GetWastedRatio(), 0) << "nothing reserved yet";

    void* small = heap.Allocate(10); // 16-byte header + 10 -> the 32-byte class
    void* big = heap.Allocate(10000);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(small) % 16, 0u);
    EXPECT_EQ(heap.GetPool(1).GetUsedCount(), 1u);
    EXPECT_EQ(heap.GetUsedBytes(), 10u);
    EXPECT_EQ(heap.GetPoolBytes(), 32u);
    EXPECT_EQ(heap.GetWastedRatio(), 68); // 100 - 1000 / 32 = 68.75

    std::memcpy(small, "0123456789", 10);
    small = heap.Reallocate(small, 100); // moves to the 128-byte class
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(std::memcmp(small, "0123456789", 10), 0);
    EXPECT_EQ(heap.GetPool(1).GetUsedCount(), 0u);
    EXPECT_EQ(heap.GetPool(3).GetUsedCount(), 1u);
    EXPECT_EQ(heap.GetUsedBytes(), 100u);

    heap.Free(small);
    heap.Free(big);
    EXPECT_EQ(heap.GetLiveBlockCount(), 0);
    EXPECT_EQ(heap.GetUsedBytes(), 0u);
    EXPECT_TRUE(heap.Compact());
    EXPECT_EQ(heap.GetPoolBytes(), 0u);
}

TEST(HeapPool, ReportEndsWithTheWastedRatio) {
    Sdk::CLogOutputMemory output;
    Sdk::CLog log(&output);
    Sdk::CHeapPool heap;
    heap.Init("pool", 0);
    void* block = heap.Allocate(16); // 16 of its 32-byte block hold data; the header is waste
    heap.Report(&log);
    heap.Free(block);
    ASSERT_FALSE(output.GetLines().empty());
    EXPECT_EQ(output.GetLines().back(), "Overall wasted memory ratio : 50 / 100");
}

} // namespace
