#include "engine3d/dx9renderer/PrVBSet.h"

#include <algorithm>

using namespace Dev;

PrVBChip* PrVBBlock::AllocateChip(uint32_t size) {
    if (m_uiFreeAtEnd < size) return nullptr;
    auto chip = std::make_unique<PrVBChip>();
    chip->m_pkBlock = this;
    chip->m_pkVB = m_spVB.Get();
    chip->m_uiOffset = m_uiTop;
    chip->m_uiSize = size;
    m_uiTop += size;
    m_uiFreeAtEnd -= size;
    m_uiFreeTotal -= size;
    auto slot = std::find(m_kChips.begin(), m_kChips.end(), nullptr);
    if (slot == m_kChips.end()) slot = m_kChips.insert(m_kChips.end(), nullptr);
    chip->m_uiIndex = static_cast<uint32_t>(slot - m_kChips.begin());
    *slot = std::move(chip);
    return slot->get();
}

uint32_t PrVBBlock::FreeChip(uint32_t index) {
    if (index >= m_kChips.size() || !m_kChips[index]) return 0;
    const PrVBChip& chip = *m_kChips[index];
    if (chip.m_uiOffset + chip.m_uiSize == m_uiTop) {
        uint32_t top = 0;
        for (const auto& other : m_kChips)
            if (other && other.get() != &chip) top = std::max(top, other->m_uiOffset + other->m_uiSize);
        m_uiTop = top;
    }
    const uint32_t size = chip.m_uiSize;
    m_uiFreeTotal += size;
    m_uiFreeAtEnd = m_uiSize - m_uiTop;
    m_kChips[index].reset();
    return size;
}

std::unique_ptr<PrVBSet> PrVBSet::Create(uint32_t blockSize, Device* device, uint32_t key, uint32_t setFlags) {
    if (!device) return nullptr;
    auto set = std::make_unique<PrVBSet>();
    set->m_uiKey = key;
    set->m_uiFlags = setFlags;
    set->m_uiBlockSize = blockSize ? blockSize : DEFAULT_BLOCK_SIZE;
    set->m_spDevice = Ref<Device>::Share(device);
    set->m_uiUsage = (setFlags & SOFTWARE_PROCESSING) ? (D3DUSAGE_WRITEONLY | D3DUSAGE_SOFTWAREPROCESSING)
                                                       : uint32_t{D3DUSAGE_WRITEONLY};
    return set;
}

uint32_t PrVBSet::GetBlockCount() const {
    return static_cast<uint32_t>(std::count_if(m_kBlocks.begin(), m_kBlocks.end(), [](const auto& b) { return b != nullptr; }));
}

PrVBBlock* PrVBSet::NewBlock(uint32_t size) {
    const uint32_t length = std::max(size, m_uiBlockSize);
    Ref<VertexBuffer> buffer;
    if (Failed(m_spDevice->CreateVertexBuffer(length, m_uiUsage, m_uiKey, m_uiPool, buffer.Put()))) return nullptr;
    auto block = std::make_unique<PrVBBlock>();
    block->m_pkSet = this;
    block->m_spVB = buffer;
    block->m_uiSize = block->m_uiFreeAtEnd = block->m_uiFreeTotal = length;
    auto slot = std::find(m_kBlocks.begin(), m_kBlocks.end(), nullptr);
    if (slot == m_kBlocks.end()) slot = m_kBlocks.insert(m_kBlocks.end(), nullptr);
    block->m_uiIndex = static_cast<uint32_t>(slot - m_kBlocks.begin());
    *slot = std::move(block);
    return slot->get();
}

void PrVBSet::InsertFree(PrVBBlock* block) {
    auto at = std::find_if(m_kFreeList.begin(), m_kFreeList.end(),
                           [block](const PrVBBlock* b) { return b->m_uiFreeAtEnd > block->m_uiFreeAtEnd; });
    m_kFreeList.insert(at, block);
}

PrVBChip* PrVBSet::Allocate(uint32_t size, bool separateBlock) {
    PrVBBlock* block = nullptr;
    if (!separateBlock) {
        auto it = std::find_if(m_kFreeList.begin(), m_kFreeList.end(),
                               [size](const PrVBBlock* b) { return b->m_uiFreeAtEnd >= size; });
        if (it != m_kFreeList.end()) {
            block = *it;
            m_kFreeList.erase(it);
        }
    }
    if (!block) block = NewBlock(size);
    if (!block) return nullptr;
    PrVBChip* chip = block->AllocateChip(size);
    if (block->m_uiFreeAtEnd > FREE_LIST_THRESHOLD) InsertFree(block);
    return chip;
}

void PrVBSet::ReleaseChip(uint32_t blockIndex, uint32_t chipIndex) {
    PrVBBlock* block = GetBlock(blockIndex);
    if (!block) return;
    const uint32_t before = block->m_uiFreeAtEnd;
    block->FreeChip(chipIndex);
    if (block->m_uiFreeAtEnd == before) return;
    m_kFreeList.remove(block);
    if (block->m_uiFreeTotal == block->m_uiSize) {
        m_kBlocks[blockIndex].reset();
        return;
    }
    InsertFree(block);
}

PrVBDynamicSet::PrVBDynamicSet(uint32_t capacity, Device* device, uint32_t fvf)
    : m_uiFVF(fvf), m_uiCapacity(RoundSize(capacity)), m_spDevice(Ref<Device>::Share(device)) {}

VertexBuffer* PrVBDynamicSet::Allocate(uint32_t size, bool discard, bool softwareProcessing, uint32_t& offset,
                                       uint32_t& lockFlags) {
    if (m_uiCapacity < size) {
        m_spVB.Reset();
        m_uiCapacity = RoundSize(size);
    }
    if (!m_spVB && m_spDevice) {
        const uint32_t usage = D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY | (softwareProcessing ? D3DUSAGE_SOFTWAREPROCESSING : 0u);
        if (Succeeded(m_spDevice->CreateVertexBuffer(m_uiCapacity, usage, m_uiFVF, D3DPOOL_DEFAULT, m_spVB.Put())))
            m_uiNext = 0;
        else
            m_spVB.Reset();
    }
    if (discard || m_uiCapacity - m_uiNext < size) {
        offset = 0;
        m_uiNext = size;
    } else {
        offset = m_uiNext;
        m_uiNext += size;
    }
    lockFlags = offset == 0 ? uint32_t{D3DLOCK_DISCARD} : uint32_t{D3DLOCK_NOOVERWRITE};
    return m_spVB.Get();
}
