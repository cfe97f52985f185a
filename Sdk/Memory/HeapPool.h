#pragma once
// A heap that serves small blocks from fixed-size pools (one per size class)
// and larger ones from the C library. Not locked by itself: use it through
// the memory system (which takes its lock) or from one thread.

#include <array>
#include <cstdint>
#include <memory>

#include "Sdk/Memory/Heap.h"
#include "Sdk/Memory/Pool.h"

namespace Sdk {

class CHeapPool : public Mem::CHeap {
public:
    // Block sizes of the pools; a larger request goes to the C library.
    static constexpr std::array<uint32_t, 6> CLASS_SIZES = {16, 32, 64, 128, 256, 512};

    CHeapPool();
    ~CHeapPool() override;

    void Release() override;
    void* Allocate(size_t size) override;
    void* Reallocate(void* block, size_t size) override;
    void Free(void* block) override;
    // Frees the chunks of every pool that has no block out.
    bool Compact() override;
    // The heap line, one line per pool, then "Overall wasted memory ratio : %d / 100".
    void Report(CLog* log) const override;

    // Bytes of the pools' chunks, and bytes of those handed out as asked for.
    uint32_t GetPoolBytes() const;
    uint32_t GetUsedBytes() const;
    // Percentage of the pools' bytes not holding what callers asked for.
    uint8_t GetWastedRatio() const;
    // 100 - used x 100 / size, in floating point, truncated; 0 for an empty
    // size and when more is used than the size.
    static uint8_t ComputeWastedRatio(uint32_t used, uint32_t size);

    const Pool::CPool& GetPool(size_t index) const { return *m_pools[index]; }

private:
    std::array<std::unique_ptr<Pool::CPool>, CLASS_SIZES.size()> m_pools;
    uint64_t m_uUsedBytes = 0;
};

} // namespace Sdk
