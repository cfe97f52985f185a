#pragma once
// Fixed-size block pools. Blocks come from chunks that the pool keeps until it
// dies; a free block holds the address of the next free block.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace Sdk::Pool {

// How many blocks the next chunk of a pool holds.
class CPoolGrowth {
public:
    virtual ~CPoolGrowth() = default;
    // Blocks of the chunk made when the pool is initialised (0: none).
    virtual uint32_t InitialChunkSize() const = 0;
    // Blocks of the chunk made when the free list is empty with used blocks out.
    virtual uint32_t NextChunkSize(uint32_t used) const = 0;
};

// The pool grows to factor times its size: the next chunk holds
// used x (factor - 1) blocks, one when nothing is used (never fewer than one).
class CPoolGrowthMultiple : public CPoolGrowth {
public:
    CPoolGrowthMultiple(uint32_t initial, uint32_t factor) : m_uInitial(initial), m_uFactor(factor) {}
    uint32_t InitialChunkSize() const override { return m_uInitial; }
    uint32_t NextChunkSize(uint32_t used) const override;
    uint32_t GetFactor() const { return m_uFactor; }

private:
    uint32_t m_uInitial;
    uint32_t m_uFactor;
};

// Each growth doubles the pool.
class CPoolGrowthDouble : public CPoolGrowthMultiple {
public:
    explicit CPoolGrowthDouble(uint32_t initial = 0) : CPoolGrowthMultiple(initial, 2) {}
};

class CPool {
public:
    // growth null: doubling from nothing.
    explicit CPool(uint32_t blockSize, std::unique_ptr<CPoolGrowth> growth = nullptr);
    // Release (blocks still out keep their chunks), then the chunk list goes.
    ~CPool();
    CPool(const CPool&) = delete;
    CPool& operator=(const CPool&) = delete;

    // Sets the block size (raised to the size of a pointer when smaller),
    // releases the earlier chunks (see Release), clears the free list and the
    // counts, then adds the initial chunk.
    void Init(uint32_t blockSize);
    // Adds a chunk of n blocks, trying fewer down to one while memory is short.
    // False for n of 0 or less or when not even one block could be had.
    bool AddChunk(int64_t n);
    // A block (growing the pool when the free list is empty); null when the
    // pool cannot grow.
    void* Alloc();
    // Gives a block back and returns it; null (nothing done) when no block is out.
    void* Free(void* block);
    // Frees every chunk when no block is out; false (nothing changed) otherwise.
    bool ReleaseAll();
    // ReleaseAll; when blocks are still out, only the chunk list goes and the
    // chunks stay allocated, so those blocks remain valid.
    void Release();

    // Whether the address is a block of one of the pool's chunks.
    bool Owns(const void* block) const;

    uint32_t GetBlockSize() const { return m_uBlockSize; }
    uint32_t GetUsedCount() const { return m_uUsed; }
    uint32_t GetTotalCount() const { return m_uTotal; }
    uint32_t GetFreeCount() const { return m_uTotal - m_uUsed; }
    size_t GetChunkCount() const { return m_chunks.size(); }
    const CPoolGrowth& GetGrowth() const { return *m_pGrowth; }

    // Objects in blocks (the block size must hold T).
    template <class T, class... Args>
    T* New(Args&&... args);
    template <class T>
    void Delete(T* object);

private:
    struct SChunk {
        char* pData;
        uint32_t uCount;
    };
    void ThreadBlocks(char* data, uint32_t count);

    uint32_t m_uBlockSize = 0;
    std::vector<SChunk> m_chunks;
    void* m_pFree = nullptr;
    std::unique_ptr<CPoolGrowth> m_pGrowth;
    uint32_t m_uUsed = 0;
    uint32_t m_uTotal = 0;
};

template <class T, class... Args>
T* CPool::New(Args&&... args) {
    static_assert(alignof(T) <= 16, "pool blocks are aligned to 16 bytes at most");
    if (sizeof(T) > m_uBlockSize) return nullptr;
    void* block = Alloc();
    if (!block) return nullptr;
    try {
        return new (block) T(std::forward<Args>(args)...);
    } catch (...) {
        Free(block);
        throw;
    }
}

template <class T>
void CPool::Delete(T* object) {
    if (!object) return;
    object->~T();
    Free(object);
}

} // namespace Sdk::Pool
