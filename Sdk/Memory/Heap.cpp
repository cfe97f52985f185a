#include "Sdk/Memory/Heap.h"

#include <cstdlib>
#include <cstring>
#include <malloc.h>

#include "Sdk/Common/Log.h"

namespace Sdk::Mem {

std::string KindToText(uint32_t kind) {
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i) {
        char c = static_cast<char>((kind >> (24 - 8 * i)) & 0xFF);
        text[i] = (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return text;
}

CHeap::CHeap() {
    SetName("Heap");
}

CHeap::~CHeap() = default;

void CHeap::SetName(const char* name) {
    std::memset(m_szName, 0, sizeof(m_szName));
    if (name) std::strncpy(m_szName, name, NAME_SIZE - 1);
}

bool CHeap::Init(const char* name, size_t size) {
    SetName(name);
    m_uSize = size;
    m_bInitialized = true;
    return true;
}

void CHeap::Release() {
    m_bInitialized = false;
}

void CHeap::CountAllocation() {
    m_uAllocations.fetch_add(1, std::memory_order_relaxed);
    int64_t live = m_iLive.fetch_add(1, std::memory_order_relaxed) + 1;
    int64_t peak = m_iPeak.load(std::memory_order_relaxed);
    while (live > peak && !m_iPeak.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
}

void CHeap::CountFree() {
    m_uFrees.fetch_add(1, std::memory_order_relaxed);
    m_iLive.fetch_sub(1, std::memory_order_relaxed);
}

void* CHeap::Allocate(size_t size) {
    void* block = std::malloc(size ? size : 1);
    if (block) CountAllocation();
    return block;
}

void* CHeap::Reallocate(void* block, size_t size) {
    if (!block) return Allocate(size);
    if (size == 0) {
        Free(block);
        return nullptr;
    }
    return std::realloc(block, size); // on failure the old block stays valid
}

void CHeap::Free(void* block) {
    if (!block) return;
    std::free(block);
    CountFree();
}

bool CHeap::Compact() {
    return true;
}

void CHeap::Report(CLog* log) const {
    SDK_LOG(log).Printf("Heap \"%s\" [%s] size %zu : %lld blocks in use (peak %lld), %llu allocations, %llu frees",
                        m_szName, KindToText(GetKind()).c_str(), m_uSize,
                        static_cast<long long>(GetLiveBlockCount()), static_cast<long long>(GetPeakBlockCount()),
                        static_cast<unsigned long long>(GetAllocationCount()),
                        static_cast<unsigned long long>(GetFreeCount()));
}

CHeapDefault::CHeapDefault() = default;

bool CHeapDefault::Init(const char* name, size_t /*size*/) {
    SetName(name);
    m_uSize = 0;
    m_bInitialized = true;
    return true;
}

bool CHeapLowFragmentation::Init(const char* name, size_t size) {
    return CHeap::Init(name, size);
}

bool CHeapLowFragmentation::Compact() {
    ::malloc_trim(0);
    return true;
}

} // namespace Sdk::Mem
