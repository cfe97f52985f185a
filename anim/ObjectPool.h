#pragma once
// Anim::CObjectPool: the per-class free list of the animation system's small
// records. Blocks come from chunks that grow by doubling (as many blocks as
// are in use, one when none is) and are never returned while the pool lives;
// a free block's first word links to the next free block. Every operation of
// one pool runs under that pool's own lock.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

namespace Anim {

class CObjectPool {
public:
    explicit CObjectPool(size_t blockSize);
    ~CObjectPool();
    CObjectPool(const CObjectPool&) = delete;
    CObjectPool& operator=(const CObjectPool&) = delete;

    // A free block (raw memory), or null when the pool cannot grow.
    void* Allocate();
    // Puts the block back (the caller has run the destructor).
    void Free(void* block);

    size_t GetBlockSize() const { return m_uBlockSize; }
    uint32_t GetUsedCount() const;
    uint32_t GetTotalCount() const;
    size_t GetChunkCount() const;

    // Test hook: the next growth fails while set (as a failed allocation).
    static void SetFailGrowthForTest(bool fail);

private:
    bool GrowLocked();

    mutable std::mutex m_kLock;
    size_t m_uBlockSize;
    std::vector<void*> m_kChunks;
    void* m_pFree = nullptr;
    uint32_t m_uUsed = 0;
    uint32_t m_uTotal = 0;
};

// The pool of one record class (a process-wide object per class). It lives
// to the end of the process, so that records released by other objects'
// destructors at exit still find it.
template <class T>
CObjectPool& PoolOf() {
    static CObjectPool* const pool = new CObjectPool(sizeof(T));
    return *pool;
}

// Takes a block of T's pool and constructs T there; null when the pool
// cannot grow.
template <class T>
T* PoolNew() {
    void* block = PoolOf<T>().Allocate();
    return block != nullptr ? new (block) T : nullptr;
}

// Destroys the record in place and gives the block back to T's pool.
template <class T>
void PoolDelete(T* record) {
    if (record == nullptr) return;
    record->~T();
    PoolOf<T>().Free(record);
}

} // namespace Anim
