#include "Sdk/Memory/Pool.h"

#include <cstring>
#include <limits>

#include "Sdk/Common/Output.h"
#include "Sdk/Memory/AlignedAlloc.h"

namespace Sdk::Pool {

namespace {

constexpr size_t kChunkAlignment = 16;

void* ReadLink(const void* block) {
    void* next;
    std::memcpy(&next, block, sizeof(next)); // blocks of odd sizes are not pointer-aligned
    return next;
}

void WriteLink(void* block, void* next) {
    std::memcpy(block, &next, sizeof(next));
}

} // namespace

uint32_t CPoolGrowthMultiple::NextChunkSize(uint32_t used) const {
    if (used == 0) return 1;
    uint64_t next = static_cast<uint64_t>(used) * (m_uFactor > 1 ? m_uFactor - 1 : 0);
    if (next == 0) return 1;
    return next > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                       : static_cast<uint32_t>(next);
}

CPool::CPool(uint32_t blockSize, std::unique_ptr<CPoolGrowth> growth)
    : m_pGrowth(growth ? std::move(growth) : std::make_unique<CPoolGrowthDouble>()) {
    Init(blockSize);
}

CPool::~CPool() {
    Release();
}

void CPool::Init(uint32_t blockSize) {
    // Chunks of an earlier Init: freed when no block is out, else left to the
    // blocks still out (their later Free is refused, as nothing is counted).
    if (!m_chunks.empty()) Release();
    if (blockSize < sizeof(void*)) {
        AssertHook("uiSize >= sizeof(CFreeBlock*)",
                   "Placement new linked list requires sizeof(T) to be greater or equal sizeof(pointer)");
        blockSize = sizeof(void*);
    }
    m_uBlockSize = blockSize;
    m_pFree = nullptr;
    m_uUsed = 0;
    m_uTotal = 0;
    AddChunk(m_pGrowth->InitialChunkSize());
}

bool CPool::AddChunk(int64_t n) {
    if (n <= 0) return false;
    uint64_t maxBlocks = std::numeric_limits<uint32_t>::max() - m_uTotal;
    if (static_cast<uint64_t>(n) > maxBlocks) n = static_cast<int64_t>(maxBlocks);
    // Never ask for more bytes than an allocation can describe.
    uint64_t maxBySize = std::numeric_limits<size_t>::max() / m_uBlockSize;
    if (static_cast<uint64_t>(n) > maxBySize) n = static_cast<int64_t>(maxBySize);
    for (; n >= 1; --n) {
        void* data = AlignedAlloc(static_cast<size_t>(n) * m_uBlockSize, kChunkAlignment);
        if (!data) continue;
        m_chunks.push_back({static_cast<char*>(data), static_cast<uint32_t>(n)});
        m_uTotal += static_cast<uint32_t>(n);
        ThreadBlocks(static_cast<char*>(data), static_cast<uint32_t>(n));
        return true;
    }
    return false;
}

void CPool::ThreadBlocks(char* data, uint32_t count) {
    // The chunk's blocks go in front of the free list, first block first.
    for (uint32_t i = count; i-- > 0;) {
        char* block = data + static_cast<size_t>(i) * m_uBlockSize;
        WriteLink(block, m_pFree);
        m_pFree = block;
    }
}

void* CPool::Alloc() {
    if (!m_pFree && !AddChunk(m_pGrowth->NextChunkSize(m_uUsed))) return nullptr;
    void* block = m_pFree;
    m_pFree = ReadLink(block);
    ++m_uUsed;
    return block;
}

void* CPool::Free(void* block) {
    if (!block) return nullptr;
    if (m_uUsed == 0) {
        AssertHook("m_uiNbBlocksUsed == 0", "This memory chunk wasn't allocated by this pool !");
        return nullptr;
    }
    --m_uUsed;
    WriteLink(block, m_pFree);
    m_pFree = block;
    return block;
}

bool CPool::ReleaseAll() {
    if (m_chunks.empty()) return true;
    if (m_uUsed > 0) return false;
    for (const SChunk& chunk : m_chunks) AlignedFree(chunk.pData);
    m_chunks.clear();
    m_pFree = nullptr;
    m_uTotal = 0;
    m_uUsed = 0;
    return true;
}

void CPool::Release() {
    if (ReleaseAll()) return;
    AssertHook("m_uiNbBlocksUsed == 0", "Memory pool chunks are still in use !");
    // The blocks still out must stay valid: their chunks are left allocated.
    m_chunks.clear();
    m_chunks.shrink_to_fit();
    m_pFree = nullptr;
    m_uTotal = 0;
    m_uUsed = 0;
}

bool CPool::Owns(const void* block) const {
    const char* address = static_cast<const char*>(block);
    for (const SChunk& chunk : m_chunks) {
        size_t bytes = static_cast<size_t>(chunk.uCount) * m_uBlockSize;
        if (address >= chunk.pData && address < chunk.pData + bytes)
            return static_cast<size_t>(address - chunk.pData) % m_uBlockSize == 0;
    }
    return false;
}

} // namespace Sdk::Pool
