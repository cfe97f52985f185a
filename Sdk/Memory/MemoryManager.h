#pragma once
// A memory manager: a named client of the memory system that counts what it
// holds, so the closing report can tell leaks ("Memory leak(s) !") and an
// overrun of its pool size ("Pool size reached !").

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Sdk {
class CLog;
class CMemorySystem;
}

namespace Sdk::Mem {

class CMemoryManager {
public:
    // poolSize: the bytes the manager is meant to hold at most (0: no limit).
    explicit CMemoryManager(std::string name, size_t poolSize = 0);
    virtual ~CMemoryManager();
    CMemoryManager(const CMemoryManager&) = delete;
    CMemoryManager& operator=(const CMemoryManager&) = delete;

    const std::string& GetName() const { return m_strName; }
    // The system the blocks come from (null: the process's memory system).
    void SetSystem(CMemorySystem* system) { m_pSystem = system; }
    CMemorySystem& GetSystem() const;

    // Blocks from the memory system's current heap. Going over the pool size
    // still allocates but is remembered for the closing check.
    virtual void* Allocate(size_t size);
    virtual void* Reallocate(void* block, size_t size);
    virtual void Free(void* block);

    size_t GetPoolSize() const { return m_uPoolSize; }
    void SetPoolSize(size_t bytes) { m_uPoolSize = bytes; }
    bool IsPoolSizeReached() const { return m_bPoolSizeReached.load(); }

    int64_t GetLiveBlockCount() const { return m_iLiveBlocks.load(); }
    int64_t GetLiveBytes() const { return m_iLiveBytes.load(); }
    int64_t GetPeakBytes() const { return m_iPeakBytes.load(); }
    uint64_t GetAllocationCount() const { return m_uAllocations.load(); }

    // Statistics line of the manager.
    virtual void Report(CLog* log) const;
    // The exit check: "Memory leak(s) !" when blocks are still held, "Pool
    // size reached !" when the pool size was ever exceeded. Written to the log,
    // or to standard error without one. True when neither happened.
    virtual bool CheckAtExit(CLog* log) const;

private:
    void Counted(int64_t blocks, int64_t bytes);

    std::string m_strName;
    size_t m_uPoolSize;
    CMemorySystem* m_pSystem = nullptr;
    std::atomic<bool> m_bPoolSizeReached{false};
    std::atomic<int64_t> m_iLiveBlocks{0};
    std::atomic<int64_t> m_iLiveBytes{0};
    std::atomic<int64_t> m_iPeakBytes{0};
    std::atomic<uint64_t> m_uAllocations{0};
};

} // namespace Sdk::Mem
