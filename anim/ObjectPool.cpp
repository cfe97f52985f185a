#include "anim/ObjectPool.h"

#include <cstdlib>

namespace Anim {

namespace {
bool g_bAnimPoolFailGrowth = false;
constexpr size_t kAnimPoolAlign = alignof(std::max_align_t);
} // namespace

void CObjectPool::SetFailGrowthForTest(bool fail) { g_bAnimPoolFailGrowth = fail; }

CObjectPool::CObjectPool(size_t blockSize) {
    if (blockSize < sizeof(void*)) blockSize = sizeof(void*);
    // Blocks stay aligned for any record.
    m_uBlockSize = (blockSize + kAnimPoolAlign - 1) / kAnimPoolAlign * kAnimPoolAlign;
}

CObjectPool::~CObjectPool() {
    for (void* chunk : m_kChunks) std::free(chunk);
}

bool CObjectPool::GrowLocked() {
    uint32_t count = m_uUsed > 0 ? m_uUsed : 1;
    void* chunk = nullptr;
    while (chunk == nullptr && count >= 1) {
        if (!g_bAnimPoolFailGrowth) chunk = std::aligned_alloc(kAnimPoolAlign, count * m_uBlockSize);
        if (chunk == nullptr) {
            if (count < 2) return false;
            --count;
        }
    }
    m_kChunks.push_back(chunk);
    // Threaded in address order onto the list: the lowest address comes last.
    auto* bytes = static_cast<unsigned char*>(chunk);
    for (uint32_t i = 0; i < count; ++i) {
        void* block = bytes + static_cast<size_t>(i) * m_uBlockSize;
        *static_cast<void**>(block) = m_pFree;
        m_pFree = block;
    }
    m_uTotal += count;
    return true;
}

void* CObjectPool::Allocate() {
    std::lock_guard<std::mutex> lock(m_kLock);
    if (m_pFree == nullptr && !GrowLocked()) return nullptr;
    void* block = m_pFree;
    m_pFree = *static_cast<void**>(block);
    ++m_uUsed;
    return block;
}

void CObjectPool::Free(void* block) {
    if (block == nullptr) return;
    std::lock_guard<std::mutex> lock(m_kLock);
    if (m_uUsed == 0) return;
    *static_cast<void**>(block) = m_pFree;
    m_pFree = block;
    --m_uUsed;
}

uint32_t CObjectPool::GetUsedCount() const {
    std::lock_guard<std::mutex> lock(m_kLock);
    return m_uUsed;
}

uint32_t CObjectPool::GetTotalCount() const {
    std::lock_guard<std::mutex> lock(m_kLock);
    return m_uTotal;
}

size_t CObjectPool::GetChunkCount() const {
    std::lock_guard<std::mutex> lock(m_kLock);
    return m_kChunks.size();
}

} // namespace Anim
