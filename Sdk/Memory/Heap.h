#pragma once
// Heaps of the memory system. Every heap is named (at most 63 characters),
// reports a four-character kind code and counts its blocks. The kit's heaps
// all draw from the run-time library allocator.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Sdk {
class CLog;
}

namespace Sdk::Mem {

// The lock the memory system takes around allocations (re-entrant).
class CLock {
public:
    virtual ~CLock() = default;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
};

// Four-character code from its letters, the first in the most significant byte.
constexpr uint32_t MakeKind(char a, char b, char c, char d) {
    return (uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) | (uint32_t(uint8_t(c)) << 8) |
           uint32_t(uint8_t(d));
}
// "HEAP" for 0x48454150.
std::string KindToText(uint32_t kind);

class CHeap {
public:
    static constexpr uint32_t KIND = MakeKind('H', 'E', 'A', 'P'); // 0x48454150
    static constexpr size_t NAME_SIZE = 64;                         // 63 characters + end

    CHeap();
    virtual ~CHeap();
    CHeap(const CHeap&) = delete;
    CHeap& operator=(const CHeap&) = delete;

    // Names the heap and records its size; true when the heap is usable.
    virtual bool Init(const char* name, size_t size);
    // Undoes Init; the heap may be initialised again.
    virtual void Release();

    // Blocks of the heap. Allocate(0) gives a distinct block; Reallocate(null, n)
    // allocates; Reallocate(p, 0) frees and gives null; Free(null) does nothing.
    virtual void* Allocate(size_t size);
    virtual void* Reallocate(void* block, size_t size);
    virtual void Free(void* block);

    // Gives unused memory back where the heap can; true when done.
    virtual bool Compact();
    virtual uint32_t GetKind() const { return KIND; }
    // A point of the program where the heap may verify itself.
    virtual void Checkpoint() {}
    // One line: name, kind, size and block counts.
    virtual void Report(CLog* log) const;

    const char* GetName() const { return m_szName; }
    // Stores at most 63 characters (null: empty).
    void SetName(const char* name);
    size_t GetSize() const { return m_uSize; }
    bool IsInitialized() const { return m_bInitialized; }

    int64_t GetLiveBlockCount() const { return m_iLive.load(std::memory_order_relaxed); }
    int64_t GetPeakBlockCount() const { return m_iPeak.load(std::memory_order_relaxed); }
    uint64_t GetAllocationCount() const { return m_uAllocations.load(std::memory_order_relaxed); }
    uint64_t GetFreeCount() const { return m_uFrees.load(std::memory_order_relaxed); }

protected:
    // Bookkeeping for heaps that implement their own Allocate / Free.
    void CountAllocation();
    void CountFree();

    char m_szName[NAME_SIZE] = {};
    size_t m_uSize = 0;
    bool m_bInitialized = false;

private:
    std::atomic<int64_t> m_iLive{0};
    std::atomic<int64_t> m_iPeak{0};
    std::atomic<uint64_t> m_uAllocations{0};
    std::atomic<uint64_t> m_uFrees{0};
};

// The run-time library heap: named "Heap" when made; Init stores the name,
// ignores the size and always succeeds; Compact does nothing.
class CHeapDefault : public CHeap {
public:
    static constexpr uint32_t KIND = MakeKind('H', 'P', 'D', 'F'); // 0x48504446

    CHeapDefault();
    bool Init(const char* name, size_t size) override;
    bool Compact() override { return true; }
    uint32_t GetKind() const override { return KIND; }
};

// The process heap in its low-fragmentation mode. The C library allocator of
// this system needs no mode switch, so Init succeeds; Compact returns the
// free memory at the top of the heap and unused pages to the system.
class CHeapLowFragmentation : public CHeap {
public:
    bool Init(const char* name, size_t size) override;
    bool Compact() override;
};

} // namespace Sdk::Mem
