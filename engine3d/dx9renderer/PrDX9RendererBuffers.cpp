// The renderer's buffer services: vertex- and index-buffer managers and the
// geometry groups, made with the device and kept until the renderer goes, and
// the shaders in a device reset.

#include "engine3d/dx9renderer/PrD3DGeometryGroupManager.h"
#include "engine3d/dx9renderer/PrD3DShaderFactory.h"
#include "engine3d/dx9renderer/PrDX9Renderer.h"

#include <algorithm>

#include "engine3d/dx9renderer/PrVBSet.h"
#include "engine3d/main/PrSkin.h"
#include "engine3d/main/PrTriShape.h"

void PrDX9Renderer::CreateBufferManagers() {
    m_spVBManager = new PrDX9VertexBufferManager(m_spDevice.Get());
    m_spIBManager = new PrDX9IndexBufferManager(m_spDevice.Get());
    m_pkGeometryGroups = std::make_unique<PrD3DGeometryGroupManager>(m_spDevice.Get(), m_spVBManager);
    m_pkGeometryGroups->SetHardwareSkinning((m_uiFlags & PR_CAPS_HARDWARESKINNING) != 0);
    m_pkGeometryGroups->CreateGroup(PrGeometryGroupManager::UNSHARED);
    m_pkGeometryGroups->CreateGroup(PrGeometryGroupManager::DYNAMIC);
}

void PrDX9Renderer::ReleaseBufferManagers() {
    // Records still hanging off geometry lose their groups' chips here.
    m_pkGeometryGroups.reset();
    m_spIBManager = nullptr;
    m_spVBManager = nullptr;
}

void PrDX9Renderer::ReleaseDefaultPoolBuffers() {
    if (PrD3DShaderFactory* factory = PrD3DShaderFactory::GetExisting(); factory && factory->GetRenderer() == this)
        factory->NotifyDeviceLost();
    if (m_pkGeometryGroups) m_pkGeometryGroups->PurgeDynamic();
    if (m_spIBManager) m_spIBManager->ReleaseDeviceResources();
    if (m_spVBManager) m_spVBManager->ReleaseDeviceResources();
}

void PrDX9Renderer::RestoreShaders() {
    if (PrD3DShaderFactory* factory = PrD3DShaderFactory::GetExisting(); factory && factory->GetRenderer() == this)
        factory->RestoreShaders();
    if (m_spDefaultShader) m_spDefaultShader->Initialize(this);
}

// ---------------------------------------------------------------------------
// Precaching

bool PrDX9Renderer::PrecacheGeometry(PrGeometry* geometry, uint32_t option, const void* descriptor, uint32_t flag1,
                                     uint32_t flag2) {
    (void)option;
    if (!PrObject::CastTo<PrTriBasedGeom>(geometry) || !m_pkGeometryGroups) return false;
    PrGeometryData* data = geometry->GetModelData();
    if (!data) return false;
    const bool hardwareSkinning = UseHardwareSkinning(geometry);
    if (geometry->GetSkinInstance() && !hardwareSkinning) data->SetConsistency(PrGeometryData::VOLATILE);
    if (data->GetConsistency() == PrGeometryData::VOLATILE) return true;
    std::lock_guard<std::recursive_mutex> guard(GetRendererDataLock());
    if (hardwareSkinning) return PrePackPartitions(data, geometry->GetSkinInstance()->GetSkinPartition(), descriptor,
                                                   flag1, flag2);
    if (!data->GetRendererData())
        m_pkGeometryGroups->AddGeometry(m_pkGeometryGroups->CreateGroup(PrGeometryGroupManager::UNSHARED), data,
                                        nullptr, false);
    PrGeometryDeviceData* record = PrGeometryDeviceData::Of(data);
    if (!record) return false;
    if (record->IsPacked()) return true;
    // One stream in the fixed-function layout, its space reserved now.
    const PrDX9VertexBufferManager::FixedLayout layout = PrDX9VertexBufferManager::ComputeFixedLayout(data, nullptr);
    record->SetStreamCount(1);
    record->m_uiFVF = layout.m_uiFVF;
    record->m_pkDeclaration = nullptr;
    record->m_kStrides[0] = layout.m_uiStride;
    record->m_uiVertexCount = record->m_uiActiveVertexCount = data->GetActiveVertexCount();
    if (!record->m_uiVertexCount || !PrDX9VertexBufferManager::ReserveStreamSpace(record, 0)) return false;
    PrVBChip* chip = record->GetChip(0);
    PrePackObject object{data, descriptor, flag1, flag2, record, 0, nullptr};
    m_kPrePack[chip ? static_cast<const void*>(chip->m_pkBlock) : nullptr].push_back(object);
    return true;
}

bool PrDX9Renderer::PrePackPartitions(PrGeometryData* data, PrSkinPartition* partitions, const void* descriptor,
                                      uint32_t flag1, uint32_t flag2) {
    // Already packed (the first partition has its buffers) or already queued.
    if (m_kPartitionRecords.count({partitions, 0})) return true;
    for (const auto& [block, chain] : m_kPrePack)
        for (const PrePackObject& o : chain)
            if (o.m_spPartitions == partitions) return true;
    // A partition that can never be packed refuses the request.
    for (const PrSkinPartition::Partition& p : partitions->GetPartitions())
        if (!p.m_usVertices || !p.m_bHasTriangles || p.m_kTriangles.empty()) return false;
    m_kPrePack[nullptr].push_back(PrePackObject{data, descriptor, flag1, flag2, nullptr, 0, partitions});
    return true;
}

void PrDX9Renderer::UnlinkPrePackedPartitions(const PrObject* partitions) {
    std::lock_guard<std::recursive_mutex> guard(GetRendererDataLock());
    for (auto it = m_kPrePack.begin(); it != m_kPrePack.end();) {
        auto& chain = it->second;
        chain.erase(std::remove_if(chain.begin(), chain.end(),
                                   [partitions](const PrePackObject& o) {
                                       return o.m_spPartitions && o.m_spPartitions.Get() == partitions;
                                   }),
                    chain.end());
        it = chain.empty() ? m_kPrePack.erase(it) : std::next(it);
    }
}

uint32_t PrDX9Renderer::GetPrePackedCount() const {
    size_t n = 0;
    for (const auto& [block, chain] : m_kPrePack) n += chain.size();
    return static_cast<uint32_t>(n);
}

void PrDX9Renderer::UnlinkPrePacked(const PrGeometryData* data) {
    std::lock_guard<std::recursive_mutex> guard(GetRendererDataLock());
    for (auto it = m_kPrePack.begin(); it != m_kPrePack.end();) {
        auto& chain = it->second;
        chain.erase(std::remove_if(chain.begin(), chain.end(),
                                   [data](const PrePackObject& o) { return o.m_spData.Get() == data; }),
                    chain.end());
        it = chain.empty() ? m_kPrePack.erase(it) : std::next(it);
    }
}

void PrDX9Renderer::PackPrePackedObjects() {
    std::lock_guard<std::recursive_mutex> guard(GetRendererDataLock());
    if (m_kPrePack.empty() || !m_spVBManager) return;
    auto pending = std::move(m_kPrePack);
    m_kPrePack.clear();
    for (auto& [block, chain] : pending) {
        // Objects whose record lost its chip meanwhile are packed at their draw.
        chain.erase(std::remove_if(chain.begin(), chain.end(),
                                   [](const PrePackObject& o) {
                                       if (o.m_spPartitions) return false;
                                       return PrGeometryDeviceData::Of(o.m_spData) != o.m_pkRecord ||
                                              !o.m_pkRecord->GetChip(o.m_uiStream);
                                   }),
                    chain.end());
        if (chain.empty()) continue;
        if (!block) {
            // Buffers of their own: each is packed alone.
            for (PrePackObject& o : chain) {
                if (!o.m_spPartitions) {
                    PackGeometry(o.m_spData);
                    continue;
                }
                // A partition that cannot be packed now is tried again at its draw.
                for (uint32_t i = 0; i < o.m_spPartitions->GetPartitionCount(); ++i)
                    PackPartition(o.m_spData, o.m_spPartitions, i);
            }
            continue;
        }
        // One lock over the range the chain's chips cover.
        uint32_t low = UINT32_MAX, high = 0;
        for (const PrePackObject& o : chain) {
            const PrVBChip* chip = o.m_pkRecord->GetChip(o.m_uiStream);
            low = std::min(low, chip->m_uiOffset);
            high = std::max(high, chip->m_uiOffset + chip->m_uiSize);
        }
        const PrVBChip* last = chain.back().m_pkRecord->GetChip(chain.back().m_uiStream);
        auto* bytes = static_cast<uint8_t*>(m_spVBManager->LockBuffer(last->m_pkVB, low, high - low, last->m_uiLockFlags));
        if (!bytes) continue;
        for (PrePackObject& o : chain) {
            PrVBChip* chip = o.m_pkRecord->GetChip(o.m_uiStream);
            m_spVBManager->FillGeometryBuffer(o.m_spData, nullptr, PrDX9VertexBufferManager::PACK_ALL, chip,
                                              bytes + (chip->m_uiOffset - low));
        }
        m_spVBManager->UnlockBuffer(last->m_pkVB);
        // Indices and the view the draws read: the record is complete now.
        for (PrePackObject& o : chain) {
            auto* tri = PrObject::CastTo<PrTriBasedGeomData>(o.m_spData.Get());
            auto* record = dynamic_cast<PrDX9GeometryRecord*>(o.m_pkRecord);
            if (o.m_uiStream == 0 && tri && record) CompleteGeometryRecord(tri, record);
        }
    }
    // Static data written now may give up its arrays.
    for (auto& [block, chain] : pending)
        for (PrePackObject& o : chain)
            if (o.m_uiStream == 0 && o.m_spData->GetConsistency() == PrGeometryData::STATIC) {
                o.m_spData->ClearChanged();
                ReleaseStaticArrays(nullptr, o.m_spData, nullptr, nullptr);
            }
}

void PrDX9Renderer::ReleaseStaticArrays(PrGeometry* geometry, PrGeometryData* data, PrSkinInstance* skin,
                                        PrSkinPartition* partition) {
    (void)geometry;
    (void)partition;
    if (!m_bReleaseStaticArrays || !data || data->GetConsistency() != PrGeometryData::STATIC) return;
    auto* record = dynamic_cast<PrDX9GeometryRecord*>(data->GetRendererData());
    if (!record || !record->IsPacked() || !record->m_spVB || !record->m_spIB) return;
    const uint8_t keep = data->GetKeepFlags();
    const bool keepNormals = (keep & 0x02) || !(keep & 0x40);
    // Handing an array back unchanged keeps it; null gives it up.
    data->ReplaceData(data->GetVertexCount(), (keep & 0x01) ? data->GetVertices() : nullptr,
                      keepNormals ? data->GetNormals() : nullptr, (keep & 0x04) ? data->GetColors() : nullptr,
                      (keep & 0x08) ? data->GetTextures() : nullptr, (keep & 0x08) ? data->GetTextureSets() : 0,
                      keepNormals ? data->GetNormalBinormalTangent() : 0);
    if (skin) {
        if (!(keep & 0x20))
            if (PrSkinData* skinData = skin->GetSkinData()) skinData->FreeVertexWeights();
    } else if (!(keep & 0x10)) {
        if (auto* list = PrObject::CastTo<PrTriShapeData>(data))
            list->ReplaceTriangles(list->GetTriangleCount(), nullptr);
        else if (auto* strips = PrObject::CastTo<PrTriStripsData>(data))
            strips->ReplaceStrips(strips->GetStripCount(), nullptr, nullptr);
        // The record no longer points at the data's index arrays.
        record->m_pusIndexList = nullptr;
        record->m_pusStripLengths = nullptr;
    }
}
