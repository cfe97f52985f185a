#include "engine3d/dx9renderer/PrD3DGeometryGroupManager.h"

#include <algorithm>

#include "engine3d/dx9renderer/PrDX9Renderer.h"
#include "engine3d/main/PrScreenGeometry.h"
#include "engine3d/main/PrTriShape.h"

using namespace Dev;

// ---------------------------------------------------------------------------
// Common group behaviour

PrD3DGeometryGroup::~PrD3DGeometryGroup() {
    // Records that outlive their group keep no chip of it.
    for (PrGeometryDeviceData* record : m_kRecords) {
        record->m_pkGroup = nullptr;
        std::fill(record->m_kChips.begin(), record->m_kChips.end(), nullptr);
    }
}

uint32_t PrD3DGeometryGroup::FormatKey(const PrGeometryDeviceData* record, uint32_t stream) {
    return record->m_uiFVF ? record->m_uiFVF : (record->GetStride(stream) | 0x80000000u);
}

PrGeometryDeviceData* PrD3DGeometryGroup::NewRecord(uint32_t primitiveType, uint32_t contentFlags) {
    auto* record = new PrDX9GeometryRecord;
    record->m_uiPrimitiveType = primitiveType;
    record->m_uiContentFlags = contentFlags;
    record->m_pkGroup = this;
    m_kRecords.insert(record);
    ++m_uiObjectCount;
    return record;
}

void PrD3DGeometryGroup::RemoveRecord(PrGeometryDeviceData* record) {
    if (!record || record->m_pkGroup != this) return;
    --m_uiObjectCount;
    m_kRecords.erase(record);
    for (uint32_t s = 0; s < record->GetStreamCount(); ++s) ReleaseChip(record, s);
    record->m_pkGroup = nullptr;
    record->m_spIndexBuffer.Reset();
    std::fill(record->m_kChips.begin(), record->m_kChips.end(), nullptr);
}

void PrD3DGeometryGroup::DropRecord(const void* slotObject, PrGeometryDeviceData* record) {
    if (!record) return;
    RemoveRecord(record);
    PrGeometryDeviceData::SetSlot(slotObject, nullptr);
}

void PrD3DGeometryGroup::AddScreenTexture(PrScreenTexture* texture) {
    if (!texture || PrGeometryDeviceData::GetSlot(texture)) return;
    PrGeometryDeviceData::SetSlot(texture, NewRecord(D3DPT_TRIANGLELIST, 0x1400000));
}

void PrD3DGeometryGroup::AddScreenPolygon(PrScreenPolygon* polygon) {
    if (!polygon || PrGeometryDeviceData::GetSlot(polygon)) return;
    PrGeometryDeviceData::SetSlot(polygon,
                                  NewRecord(D3DPT_TRIANGLEFAN, polygon->GetTextures() ? 0x1400000u : 0x400000u));
}

void PrD3DGeometryGroup::AddGeometry(PrGeometryData* data, PrSkinInstance* skin,
                                     const PrSkinPartition::Partition* partition) {
    (void)skin;
    if (!data) return;
    uint32_t flags = 0;
    if (data->GetColors()) flags |= PrGeometryDeviceData::HAS_COLORS;
    if (data->GetNormals()) {
        flags |= PrGeometryDeviceData::HAS_NORMALS;
        if (data->GetNormalBinormalTangent()) flags |= PrGeometryDeviceData::HAS_NBT;
    }
    uint32_t sets = data->GetTextureSets();
    if (CapsTextureSets()) {
        const uint32_t stages = PrDX9Renderer::GetTextureBlendStages();
        sets = std::min(sets, stages ? stages : 8u);
    }
    flags |= (sets << PrGeometryDeviceData::TEXTURE_SET_SHIFT) & PrGeometryDeviceData::TEXTURE_SET_MASK;
    if (partition) {
        if (PrGeometryDeviceData::GetSlot(partition)) return;
        const bool strips = partition->m_usStrips != 0;
        PrGeometryDeviceData::SetSlot(partition, NewRecord(strips ? D3DPT_TRIANGLESTRIP : D3DPT_TRIANGLELIST, flags));
        return;
    }
    if (data->GetRendererData()) return;
    const uint32_t type = PrObject::CastTo<PrTriStripsData>(data) ? D3DPT_TRIANGLESTRIP : D3DPT_TRIANGLELIST;
    data->SetRendererData(NewRecord(type, flags));
}

void PrD3DGeometryGroup::RemoveScreenTexture(PrScreenTexture* texture) {
    DropRecord(texture, PrGeometryDeviceData::GetSlot(texture));
}

void PrD3DGeometryGroup::RemoveScreenPolygon(PrScreenPolygon* polygon) {
    DropRecord(polygon, PrGeometryDeviceData::GetSlot(polygon));
}

void PrD3DGeometryGroup::RemovePartition(const PrSkinPartition::Partition* partition) {
    DropRecord(partition, PrGeometryDeviceData::GetSlot(partition));
}

void PrD3DGeometryGroup::RemoveGeometry(PrGeometryData* data) {
    PrGeometryDeviceData* record = PrGeometryDeviceData::Of(data);
    if (!record) return;
    RemoveRecord(record);
    data->SetRendererData(nullptr);
}

// ---------------------------------------------------------------------------
// Static group

PrStaticGeometryGroup::~PrStaticGeometryGroup() { Purge(); }

void PrStaticGeometryGroup::Purge() {
    // Chips of the sets go with them: records still holding one lose it.
    for (PrGeometryDeviceData* record : m_kRecords)
        std::fill(record->m_kChips.begin(), record->m_kChips.end(), nullptr);
    m_kSets.clear();
}

PrVBSet* PrStaticGeometryGroup::GetSet(uint32_t key) const {
    auto it = m_kSets.find(key);
    return it == m_kSets.end() ? nullptr : it->second.get();
}

PrVBChip* PrStaticGeometryGroup::AllocateChip(PrGeometryDeviceData* record, uint32_t stream) {
    if (!record || !m_spDevice) return nullptr;
    const uint32_t stride = record->GetStride(stream);
    uint32_t key = FormatKey(record, stream);
    if (!record->m_uiFVF && record->m_bSoftwareVertexProcessing) key |= 0x40000000u;
    std::unique_ptr<PrVBSet>& set = m_kSets[key];
    if (!set) {
        set = PrVBSet::Create(PrVBSet::DEFAULT_BLOCK_SIZE, m_spDevice.Get(), key,
                              record->m_bSoftwareVertexProcessing ? uint32_t{PrVBSet::SOFTWARE_PROCESSING} : 0u);
        if (!set) {
            m_kSets.erase(key);
            return nullptr;
        }
    }
    PrVBChip* chip = set->Allocate(stride * record->m_uiVertexCount, record->GetStreamCount() > 1);
    if (chip && stride) record->m_uiBaseVertexIndex = chip->m_uiOffset / stride;
    return chip;
}

void PrStaticGeometryGroup::ReleaseChip(PrGeometryDeviceData* record, uint32_t stream) {
    if (!record || stream >= record->GetStreamCount()) return;
    PrVBChip* chip = record->m_kChips[stream];
    record->m_kChips[stream] = nullptr;
    if (chip && chip->m_pkVB && chip->m_pkBlock && chip->m_pkBlock->m_pkSet)
        chip->m_pkBlock->m_pkSet->ReleaseChip(chip->m_pkBlock->m_uiIndex, chip->m_uiIndex);
}

// ---------------------------------------------------------------------------
// Unshared group

PrUnsharedGeometryGroup::~PrUnsharedGeometryGroup() {
    for (PrGeometryDeviceData* record : m_kRecords)
        for (uint32_t s = 0; s < record->GetStreamCount(); ++s) ReleaseChip(record, s);
}

PrVBChip* PrUnsharedGeometryGroup::AllocateChip(PrGeometryDeviceData* record, uint32_t stream) {
    if (!record || !m_spDevice) return nullptr;
    const uint32_t bytes = record->m_uiVertexCount * record->GetStride(stream);
    const uint32_t usage =
        record->m_bSoftwareVertexProcessing ? (D3DUSAGE_WRITEONLY | D3DUSAGE_SOFTWAREPROCESSING) : D3DUSAGE_WRITEONLY;
    auto* chip = new PrVBChip;
    chip->m_uiSize = bytes;
    VertexBuffer* buffer = nullptr;
    if (!Failed(m_spDevice->CreateVertexBuffer(bytes, usage, record->m_uiFVF, D3DPOOL_MANAGED, &buffer)))
        chip->m_pkVB = buffer;  // the chip's only reference
    record->m_uiBaseVertexIndex = 0;
    return chip;
}

void PrUnsharedGeometryGroup::ReleaseChip(PrGeometryDeviceData* record, uint32_t stream) {
    if (!record || stream >= record->GetStreamCount()) return;
    PrVBChip* chip = record->m_kChips[stream];
    record->m_kChips[stream] = nullptr;
    if (!chip) return;
    if (chip->m_pkVB) chip->m_pkVB->Release();
    delete chip;
}

// ---------------------------------------------------------------------------
// Dynamic group

PrDynamicGeometryGroup::~PrDynamicGeometryGroup() {
    for (PrGeometryDeviceData* record : m_kRecords)
        std::fill(record->m_kChips.begin(), record->m_kChips.end(), nullptr);
}

void PrDynamicGeometryGroup::AddScreenTexture(PrScreenTexture* texture) {
    PrD3DGeometryGroup::AddScreenTexture(texture);
    if (texture) texture->SetChangeFlags(PrScreenTexture::EVERYTHING_CHANGED);
}

void PrDynamicGeometryGroup::AddScreenPolygon(PrScreenPolygon* polygon) {
    if (!polygon || PrGeometryDeviceData::GetSlot(polygon)) return;
    PrGeometryDeviceData::SetSlot(polygon, NewRecord(D3DPT_TRIANGLEFAN, 0x1400000));
    polygon->SetChangeFlags(PrScreenPolygon::CHANGED_POSITIONS | PrScreenPolygon::CHANGED_COLORS |
                            PrScreenPolygon::CHANGED_TEXTURES);
}

void PrDynamicGeometryGroup::AddGeometry(PrGeometryData* data, PrSkinInstance* skin,
                                         const PrSkinPartition::Partition* partition) {
    if (!data) return;
    data->SetConsistency(PrGeometryData::VOLATILE);
    PrD3DGeometryGroup::AddGeometry(data, skin, partition);
    data->MarkAsChanged(0x0FFF);
}

PrVBChip* PrDynamicGeometryGroup::AllocateChip(PrGeometryDeviceData* record, uint32_t stream) {
    if (!record || !m_spDevice) return nullptr;
    const uint32_t stride = record->GetStride(stream);
    const uint32_t bytes = record->m_uiVertexCount * stride;
    uint32_t offset = 0, lockFlags = 0;
    if (record->GetStreamCount() < 2) {
        const uint32_t key = FormatKey(record, stream);
        std::unique_ptr<PrVBDynamicSet>& ring = m_kRings[key];
        if (!ring) ring = std::make_unique<PrVBDynamicSet>(RING_CAPACITY, m_spDevice.Get(), record->m_uiFVF);
        VertexBuffer* buffer = ring->Allocate(bytes, false, record->m_bSoftwareVertexProcessing, offset, lockFlags);
        std::unique_ptr<PrVBChip>& chip = m_kChips[key];
        if (!chip) chip = std::make_unique<PrVBChip>();
        chip->m_pkVB = buffer;
        chip->m_uiOffset = offset;
        chip->m_uiSize = bytes;
        chip->m_uiLockFlags = lockFlags;
        record->m_uiBaseVertexIndex = stride ? offset / stride : 0;
        return chip.get();
    }
    if (m_kStreamRings.size() < record->GetStreamCount()) {
        m_kStreamRings.resize(record->GetStreamCount());
        m_kStreamChips.resize(record->GetStreamCount());
    }
    if (m_uiNextSlot >= m_kStreamRings.size()) m_uiNextSlot = 0;
    std::unique_ptr<PrVBDynamicSet>& ring = m_kStreamRings[m_uiNextSlot];
    if (!ring) ring = std::make_unique<PrVBDynamicSet>(RING_CAPACITY, m_spDevice.Get(), 0);
    VertexBuffer* buffer = ring->Allocate(bytes, true, record->m_bSoftwareVertexProcessing, offset, lockFlags);
    std::unique_ptr<PrVBChip>& chip = m_kStreamChips[m_uiNextSlot];
    if (!chip) chip = std::make_unique<PrVBChip>();
    chip->m_pkVB = buffer;
    chip->m_uiOffset = offset;
    chip->m_uiSize = bytes;
    chip->m_uiLockFlags = lockFlags;
    record->m_uiBaseVertexIndex = 0;
    ++m_uiNextSlot;
    return chip.get();
}

void PrDynamicGeometryGroup::ReleaseChip(PrGeometryDeviceData* record, uint32_t stream) {
    if (record && stream < record->GetStreamCount()) record->m_kChips[stream] = nullptr;
}

void PrDynamicGeometryGroup::Purge() {
    m_kRings.clear();
    for (auto& [key, chip] : m_kChips) chip->m_pkVB = nullptr;
    m_kStreamRings.clear();
    m_kStreamRings.resize(m_kStreamChips.size());
    for (auto& chip : m_kStreamChips)
        if (chip) chip->m_pkVB = nullptr;
}

// ---------------------------------------------------------------------------
// Manager

PrD3DGeometryGroupManager::PrD3DGeometryGroupManager(Device* device, PrDX9VertexBufferManager* vertexBuffers)
    : m_spDevice(Ref<Device>::Share(device)), m_pkVertexBuffers(vertexBuffers) {}

PrD3DGeometryGroupManager::~PrD3DGeometryGroupManager() {
    for (PrD3DGeometryGroup* group : m_kGroups) delete group;
    m_kGroups.clear();
}

void PrD3DGeometryGroupManager::Adopt(PrD3DGeometryGroup* group) {
    if (std::find(m_kGroups.begin(), m_kGroups.end(), group) != m_kGroups.end()) return;
    m_kGroups.push_back(group);
    group->SetDevice(m_spDevice.Get());
}

PrD3DGeometryGroup* PrD3DGeometryGroupManager::CreateGroup(uint32_t kind) {
    PrD3DGeometryGroup* group = nullptr;
    switch (kind) {
    case STATIC:
        group = new PrStaticGeometryGroup;
        break;
    case UNSHARED:
        if (!m_pkUnshared) m_pkUnshared = new PrUnsharedGeometryGroup;
        group = m_pkUnshared;
        break;
    case DYNAMIC:
        if (!m_pkDynamic) m_pkDynamic = new PrDynamicGeometryGroup;
        group = m_pkDynamic;
        break;
    default:
        return nullptr;
    }
    Adopt(group);
    return group;
}

bool PrD3DGeometryGroupManager::DestroyGroup(PrD3DGeometryGroup* group) {
    if (!group || group->GetObjectCount() != 0) return false;
    auto it = std::find(m_kGroups.begin(), m_kGroups.end(), group);
    if (it == m_kGroups.end()) return false;
    *it = m_kGroups.back();
    m_kGroups.pop_back();
    if (group == m_pkUnshared) m_pkUnshared = nullptr;
    if (group == m_pkDynamic) m_pkDynamic = nullptr;
    delete group;
    return true;
}

bool PrD3DGeometryGroupManager::IsGroupEmpty(const PrD3DGeometryGroup* group) const {
    return group && group->GetObjectCount() == 0;
}

bool PrD3DGeometryGroupManager::AddScreenTexture(PrD3DGeometryGroup* group, PrScreenTexture* texture) {
    if (!group || !texture || PrGeometryDeviceData::GetSlot(texture)) return false;
    group->AddScreenTexture(texture);
    return true;
}

bool PrD3DGeometryGroupManager::AddScreenPolygon(PrD3DGeometryGroup* group, PrScreenPolygon* polygon) {
    if (!group || !polygon || PrGeometryDeviceData::GetSlot(polygon)) return false;
    group->AddScreenPolygon(polygon);
    return true;
}

bool PrD3DGeometryGroupManager::AddGeometry(PrD3DGeometryGroup* group, PrGeometryData* data, PrSkinInstance* skin,
                                            bool flag) {
    (void)flag;
    if (!group || !data) return false;
    PrSkinPartition* partitions = skin ? skin->GetSkinPartition() : nullptr;
    if (partitions && m_bHardwareSkinning) {
        const auto& list = partitions->GetPartitions();
        if (list.empty() || PrGeometryDeviceData::GetSlot(&list[0])) return false;
        for (const PrSkinPartition::Partition& p : list) group->AddGeometry(data, skin, &p);
        return true;
    }
    if (data->GetRendererData()) return false;
    group->AddGeometry(data, skin, nullptr);
    return true;
}

template <class T>
bool PrD3DGeometryGroupManager::RemoveScreenObject(T* object, void (PrD3DGeometryGroup::*remove)(T*)) {
    PrGeometryDeviceData* record = PrGeometryDeviceData::GetSlot(object);
    if (!record) return false;
    PrD3DGeometryGroup* group = record->m_pkGroup;
    if (!group) {
        PrGeometryDeviceData::SetSlot(object, nullptr);
        return true;
    }
    (group->*remove)(object);
    if (!group->GetObjectCount()) group->Purge();
    return true;
}

bool PrD3DGeometryGroupManager::RemoveScreenTexture(PrScreenTexture* texture) {
    return RemoveScreenObject(texture, &PrD3DGeometryGroup::RemoveScreenTexture);
}

bool PrD3DGeometryGroupManager::RemoveScreenPolygon(PrScreenPolygon* polygon) {
    return RemoveScreenObject(polygon, &PrD3DGeometryGroup::RemoveScreenPolygon);
}

bool PrD3DGeometryGroupManager::RemoveGeometry(PrGeometryData* data, PrSkinInstance* skin) {
    PrSkinPartition* partitions = skin ? skin->GetSkinPartition() : nullptr;
    if (partitions) {
        const auto& list = partitions->GetPartitions();
        if (list.empty()) return true;
        PrGeometryDeviceData* first = PrGeometryDeviceData::GetSlot(&list[0]);
        PrD3DGeometryGroup* noted = first ? first->m_pkGroup : nullptr;
        bool removed = false;
        for (const PrSkinPartition::Partition& p : list) {
            PrGeometryDeviceData* record = PrGeometryDeviceData::GetSlot(&p);
            if (!record) continue;
            if (record->m_pkGroup)
                record->m_pkGroup->RemovePartition(&p);
            else
                PrGeometryDeviceData::SetSlot(&p, nullptr);
            removed = true;
        }
        if (removed && noted && !noted->GetObjectCount()) noted->Purge();
        return removed;
    }
    PrGeometryDeviceData* record = PrGeometryDeviceData::Of(data);
    if (!record) return false;
    PrD3DGeometryGroup* group = record->m_pkGroup;
    if (!group) {
        data->SetRendererData(nullptr);
        return true;
    }
    group->RemoveGeometry(data);
    if (!group->GetObjectCount()) group->Purge();
    return true;
}

void PrD3DGeometryGroupManager::PurgeDynamic() {
    if (m_pkDynamic) m_pkDynamic->Purge();
}

PrGeometryGroup* PrD3DGeometryGroupManager::NewGroup(GroupKind kind, uint32_t size) {
    (void)size;
    return CreateGroup(kind);
}

bool PrD3DGeometryGroupManager::DeleteGroup(PrGeometryGroup* group) {
    return DestroyGroup(dynamic_cast<PrD3DGeometryGroup*>(group));
}

bool PrD3DGeometryGroupManager::GroupIsEmpty(PrGeometryGroup* group) const {
    return IsGroupEmpty(dynamic_cast<PrD3DGeometryGroup*>(group));
}

bool PrD3DGeometryGroupManager::JoinGroup(PrGeometryGroup* group, PrRefObject* record, RecordKind kind,
                                          uint32_t flags) {
    auto* data = dynamic_cast<PrGeometryData*>(record);
    if (kind != GEOMETRY_DATA || !data) return false;
    return AddGeometry(dynamic_cast<PrD3DGeometryGroup*>(group), data, nullptr, flags != 0);
}

bool PrD3DGeometryGroupManager::LeaveGroup(PrRefObject* record, RecordKind kind) {
    auto* data = dynamic_cast<PrGeometryData*>(record);
    return kind == GEOMETRY_DATA && data && RemoveGeometry(data, nullptr);
}
