#include "Sdk/Memory/HeapPool.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "Sdk/Common/Log.h"

namespace Sdk {

namespace {

constexpr uint32_t kLargeClass = 0xFFFFFFFFu;

// Before every block: its size class and the size asked for.
struct alignas(16) SPoolHeader {
    uint32_t uClass;
    uint32_t uPad;
    uint64_t uSize;
};

uint32_t ClassFor(size_t total) {
    for (uint32_t i = 0; i < CHeapPool::CLASS_SIZES.size(); ++i)
        if (total <= CHeapPool::CLASS_SIZES[i]) return i;
    return kLargeClass;
}

uint32_t Clamp32(uint64_t value) {
    return value > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                        : static_cast<uint32_t>(value);
}

} // namespace

CHeapPool::CHeapPool() {
    SetName("Heap pool");
    for (size_t i = 0; i < CLASS_SIZES.size(); ++i) m_pools[i] = std::make_unique<Pool::CPool>(CLASS_SIZES[i]);
}

CHeapPool::~CHeapPool() = default;

void CHeapPool::Release() {
    for (auto& pool : m_pools) pool->ReleaseAll();
    CHeap::Release();
}

void* CHeapPool::Allocate(size_t size) {
    if (size > std::numeric_limits<size_t>::max() - sizeof(SPoolHeader)) return nullptr;
    size_t total = sizeof(SPoolHeader) + size;
    uint32_t sizeClass = ClassFor(total);
    void* raw = sizeClass == kLargeClass ? std::malloc(total) : m_pools[sizeClass]->Alloc();
    if (!raw) return nullptr;
    auto* header = static_cast<SPoolHeader*>(raw);
    header->uClass = sizeClass;
    header->uPad = 0;
    header->uSize = size;
    if (sizeClass != kLargeClass) m_uUsedBytes += size;
    CountAllocation();
    return header + 1;
}

void* CHeapPool::Reallocate(void* block, size_t size) {
    if (!block) return Allocate(size);
    if (size == 0) {
        Free(block);
        return nullptr;
    }
    const SPoolHeader* header = static_cast<const SPoolHeader*>(block) - 1;
    if (header->uSize >= size && ClassFor(sizeof(SPoolHeader) + size) == header->uClass) {
        auto* changed = static_cast<SPoolHeader*>(block) - 1;
        if (changed->uClass != kLargeClass) m_uUsedBytes -= changed->uSize - size;
        changed->uSize = size;
        return block;
    }
    void* moved = Allocate(size);
    if (!moved) return nullptr;
    std::memcpy(moved, block, static_cast<size_t>(std::min<uint64_t>(header->uSize, size)));
    Free(block);
    return moved;
}

void CHeapPool::Free(void* block) {
    if (!block) return;
    auto* header = static_cast<SPoolHeader*>(block) - 1;
    if (header->uClass == kLargeClass) {
        std::free(header);
    } else if (header->uClass < m_pools.size()) {
        m_uUsedBytes -= header->uSize;
        m_pools[header->uClass]->Free(header);
    } else {
        return; // not a block of this heap
    }
    CountFree();
}

bool CHeapPool::Compact() {
    for (auto& pool : m_pools) pool->ReleaseAll();
    return true;
}

uint32_t CHeapPool::GetPoolBytes() const {
    uint64_t bytes = 0;
    for (const auto& pool : m_pools) bytes += static_cast<uint64_t>(pool->GetTotalCount()) * pool->GetBlockSize();
    return Clamp32(bytes);
}

uint32_t CHeapPool::GetUsedBytes() const {
    return Clamp32(m_uUsedBytes);
}

uint8_t CHeapPool::GetWastedRatio() const {
    return ComputeWastedRatio(GetUsedBytes(), GetPoolBytes());
}

uint8_t CHeapPool::ComputeWastedRatio(uint32_t used, uint32_t size) {
    if (size == 0) return 0;
    double wasted = 100.0 - static_cast<double>(used) * 100.0 / static_cast<double>(size);
    if (wasted <= 0.0) return 0;
    return static_cast<uint8_t>(wasted); // truncated toward zero, at most 100
}

void CHeapPool::Report(CLog* log) const {
    CHeap::Report(log);
    for (const auto& pool : m_pools)
        SDK_LOG(log).Printf("Pool %u bytes : %u / %u blocks used", pool->GetBlockSize(), pool->GetUsedCount(),
                            pool->GetTotalCount());
    SDK_LOG(log).Printf("Overall wasted memory ratio : %d / 100", static_cast<int>(GetWastedRatio()));
}

} // namespace Sdk
