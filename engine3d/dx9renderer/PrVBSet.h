#pragma once
// Vertex-buffer sub-allocation: many small geometries share a few large
// managed vertex buffers. A PrVBSet holds the blocks (buffers) of one vertex
// format and cuts chips (regions) from the bottom of a block up, taking the
// block with the least sufficient space at its end; a PrVBDynamicSet is one
// dynamic buffer used as a ring for data rewritten every frame.

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "platform/Device/Device.h"

class PrVBBlock;

struct PrVBChip {
    uint32_t m_uiIndex = 0;
    PrVBBlock* m_pkBlock = nullptr;
    Dev::VertexBuffer* m_pkVB = nullptr;  // not counted
    uint32_t m_uiOffset = 0;
    uint32_t m_uiLockFlags = 0;
    uint32_t m_uiSize = 0;
};

class PrVBSet;

class PrVBBlock {
public:
    PrVBSet* m_pkSet = nullptr;
    uint32_t m_uiIndex = 0;
    Dev::Ref<Dev::VertexBuffer> m_spVB;
    uint32_t m_uiSize = 0;
    uint32_t m_uiTop = 0;
    uint32_t m_uiFreeAtEnd = 0;
    uint32_t m_uiFreeTotal = 0;
    std::vector<std::unique_ptr<PrVBChip>> m_kChips;  // freed slots are null and reused first

    // A chip of that size from the top of the block; null when it does not fit.
    PrVBChip* AllocateChip(uint32_t size);
    // Bytes freed (0 for an empty slot).
    uint32_t FreeChip(uint32_t index);
};

class PrVBSet {
public:
    enum : uint32_t { SOFTWARE_PROCESSING = 0x80000000u, DEFAULT_BLOCK_SIZE = 65536, FREE_LIST_THRESHOLD = 128 };

    static std::unique_ptr<PrVBSet> Create(uint32_t blockSize, Dev::Device* device, uint32_t key, uint32_t setFlags);

    // A chip of that size; a separate block is made when asked for (data with
    // more than one stream). Null when no buffer can be made.
    PrVBChip* Allocate(uint32_t size, bool separateBlock);
    void ReleaseChip(uint32_t blockIndex, uint32_t chipIndex);

    uint32_t GetBlockCount() const;
    PrVBBlock* GetBlock(uint32_t index) const { return index < m_kBlocks.size() ? m_kBlocks[index].get() : nullptr; }
    const std::list<PrVBBlock*>& GetFreeList() const { return m_kFreeList; }

private:
    PrVBBlock* NewBlock(uint32_t size);
    void InsertFree(PrVBBlock* block);

    uint32_t m_uiKey = 0;
    uint32_t m_uiFlags = 0;
    uint32_t m_uiBlockSize = DEFAULT_BLOCK_SIZE;
    Dev::Ref<Dev::Device> m_spDevice;
    uint32_t m_uiUsage = Dev::D3DUSAGE_WRITEONLY;
    uint32_t m_uiPool = Dev::D3DPOOL_MANAGED;
    std::vector<std::unique_ptr<PrVBBlock>> m_kBlocks;
    std::list<PrVBBlock*> m_kFreeList;  // ascending free space at the end
};

class PrVBDynamicSet {
public:
    PrVBDynamicSet(uint32_t capacity, Dev::Device* device, uint32_t fvf);
    // The ring buffer (null when it cannot be made) with the region's offset
    // and lock flags.
    Dev::VertexBuffer* Allocate(uint32_t size, bool discard, bool softwareProcessing, uint32_t& offset,
                                uint32_t& lockFlags);
    uint32_t GetCapacity() const { return m_uiCapacity; }
    void Release() { m_spVB.Reset(); }
    // Sizes that are not multiples of 16 are rounded down to one, plus 32.
    static uint32_t RoundSize(uint32_t size) { return size % 16 == 0 ? size : size / 16 * 16 + 32; }

private:
    uint32_t m_uiFVF;
    uint32_t m_uiCapacity;
    Dev::Ref<Dev::Device> m_spDevice;
    Dev::Ref<Dev::VertexBuffer> m_spVB;
    uint32_t m_uiNext = 0;
};
