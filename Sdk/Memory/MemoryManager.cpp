#include "Sdk/Memory/MemoryManager.h"

#include <cstdio>

#include "Sdk/Common/Log.h"
#include "Sdk/Memory/MemorySystem.h"

namespace Sdk::Mem {

CMemoryManager::CMemoryManager(std::string name, size_t poolSize)
    : m_strName(std::move(name)), m_uPoolSize(poolSize) {}

CMemoryManager::~CMemoryManager() = default;

CMemorySystem& CMemoryManager::GetSystem() const {
    return m_pSystem ? *m_pSystem : CMemorySystem::GetInstance();
}

void CMemoryManager::Counted(int64_t blocks, int64_t bytes) {
    m_iLiveBlocks.fetch_add(blocks);
    int64_t live = m_iLiveBytes.fetch_add(bytes) + bytes;
    int64_t peak = m_iPeakBytes.load();
    while (live > peak && !m_iPeakBytes.compare_exchange_weak(peak, live)) {
    }
    if (bytes > 0 && m_uPoolSize != 0 && live > static_cast<int64_t>(m_uPoolSize)) m_bPoolSizeReached = true;
}

void* CMemoryManager::Allocate(size_t size) {
    void* block = GetSystem().Allocate(size);
    if (!block) return nullptr;
    m_uAllocations.fetch_add(1);
    Counted(1, static_cast<int64_t>(size));
    return block;
}

void* CMemoryManager::Reallocate(void* block, size_t size) {
    if (!block) return Allocate(size);
    size_t oldSize = CMemorySystem::GetBlockSize(block);
    void* moved = GetSystem().Reallocate(block, size);
    if (size == 0) {
        Counted(-1, -static_cast<int64_t>(oldSize));
        return nullptr;
    }
    if (!moved) return nullptr; // the old block is still held
    Counted(0, static_cast<int64_t>(size) - static_cast<int64_t>(oldSize));
    return moved;
}

void CMemoryManager::Free(void* block) {
    if (!block) return;
    size_t size = CMemorySystem::GetBlockSize(block);
    GetSystem().Free(block);
    Counted(-1, -static_cast<int64_t>(size));
}

void CMemoryManager::Report(CLog* log) const {
    SDK_LOG(log).Printf("Manager \"%s\" : %lld blocks, %lld bytes in use (peak %lld), %llu allocations, pool size %zu",
                        m_strName.c_str(), static_cast<long long>(GetLiveBlockCount()),
                        static_cast<long long>(GetLiveBytes()), static_cast<long long>(GetPeakBytes()),
                        static_cast<unsigned long long>(GetAllocationCount()), m_uPoolSize);
}

bool CMemoryManager::CheckAtExit(CLog* log) const {
    bool clean = true;
    auto complain = [&](const char* text) {
        clean = false;
        if (log) SDK_LOG(log).Printf("%s : %s", m_strName.c_str(), text);
        else std::fprintf(stderr, "%s : %s\n", m_strName.c_str(), text);
    };
    if (GetLiveBlockCount() > 0) complain("Memory leak(s) !");
    if (IsPoolSizeReached()) complain("Pool size reached !");
    return clean;
}

} // namespace Sdk::Mem
