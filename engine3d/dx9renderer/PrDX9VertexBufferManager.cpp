#include "engine3d/dx9renderer/PrDX9VertexBufferManager.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "engine3d/dx9renderer/PrD3DGeometryGroupManager.h"
#include "engine3d/dx9renderer/PrDX9Renderer.h"
#include "engine3d/dx9renderer/PrVBSet.h"
#include "engine3d/main/PrScreenGeometry.h"

using namespace Dev;

namespace {

struct PrDX9RecordSlots {
    std::mutex m_kGuard;
    std::unordered_map<const void*, PrPointer<PrGeometryDeviceData>> m_kSlots;
};

PrDX9RecordSlots& PrDX9Slots() {
    static PrDX9RecordSlots slots;
    return slots;
}

// The engine-wide texture blend stage limit (8 before any renderer exists).
uint32_t PrDX9TextureSetLimit() {
    const uint32_t stages = PrDX9Renderer::GetTextureBlendStages();
    return stages ? stages : 8;
}

} // namespace

// ---------------------------------------------------------------------------
// Device record

PrGeometryDeviceData::~PrGeometryDeviceData() {
    if (m_pkGroup) m_pkGroup->RemoveRecord(this);
}

void PrGeometryDeviceData::SetStreamCount(uint32_t count) {
    if (count < m_kChips.size() && m_pkGroup)
        for (uint32_t s = count; s < m_kChips.size(); ++s) m_pkGroup->ReleaseChip(this, s);
    m_kStrides.resize(count, 0);
    m_kChips.resize(count, nullptr);
}

bool PrGeometryDeviceData::IsPacked() const {
    if (m_kChips.empty()) return false;
    return std::all_of(m_kChips.begin(), m_kChips.end(), [](const PrVBChip* c) { return c && c->m_pkVB; });
}

PrGeometryDeviceData* PrGeometryDeviceData::GetSlot(const void* object) {
    PrDX9RecordSlots& slots = PrDX9Slots();
    std::lock_guard<std::mutex> guard(slots.m_kGuard);
    auto it = slots.m_kSlots.find(object);
    return it == slots.m_kSlots.end() ? nullptr : it->second.Get();
}

void PrGeometryDeviceData::SetSlot(const void* object, PrGeometryDeviceData* record) {
    PrPointer<PrGeometryDeviceData> old;  // released outside the guard
    PrDX9RecordSlots& slots = PrDX9Slots();
    std::lock_guard<std::mutex> guard(slots.m_kGuard);
    auto it = slots.m_kSlots.find(object);
    if (it != slots.m_kSlots.end()) {
        old = it->second;
        slots.m_kSlots.erase(it);
    }
    if (record) slots.m_kSlots.emplace(object, record);
}

PrGeometryDeviceData* PrGeometryDeviceData::Of(const PrGeometryData* data) {
    return data ? dynamic_cast<PrGeometryDeviceData*>(data->GetRendererData()) : nullptr;
}

// ---------------------------------------------------------------------------
// Vertex buffers

PrDX9VertexBufferManager::PrDX9VertexBufferManager(Device* device) : m_spDevice(Ref<Device>::Share(device)) {}

PrDX9VertexBufferManager::~PrDX9VertexBufferManager() = default;

void* PrDX9VertexBufferManager::LockBuffer(VertexBuffer* buffer, uint32_t offset, uint32_t size, uint32_t lockFlags) {
    if (!buffer) return nullptr;
    void* locked = nullptr;
    if (Failed(buffer->Lock(offset, size, &locked, lockFlags)) || !locked) return nullptr;
    m_kLockGuard.lock();
    m_kLockOwner = std::this_thread::get_id();
    const uint32_t level = m_uiLockDepth++;
    if (m_kStaging.size() <= level) m_kStaging.resize(level + 1);
    std::vector<uint8_t>& staging = m_kStaging[level];
    if (staging.size() < size) {
        staging.clear();
        staging.shrink_to_fit();
        staging.resize(size);
    }
    m_kLocks.push_back({buffer, locked, size});
    // A partial rewrite keeps the rest of the region.
    if (!(lockFlags & (D3DLOCK_DISCARD | D3DLOCK_NOOVERWRITE))) std::memcpy(staging.data(), locked, size);
    return staging.data();
}

bool PrDX9VertexBufferManager::UnlockBuffer(VertexBuffer* buffer) {
    if (!m_uiLockDepth) return false;
    auto it = std::find_if(m_kLocks.rbegin(), m_kLocks.rend(),
                           [buffer](const LockLevel& l) { return l.m_pkBuffer == buffer; });
    if (it == m_kLocks.rend()) return false;
    const size_t level = static_cast<size_t>(m_kLocks.rend() - it) - 1;
    std::memcpy(it->m_pvLocked, m_kStaging[level].data(), it->m_uiSize);
    // A level taken out of the middle of the stack: the levels above it move
    // down one, each with its own staging bytes.
    const bool top = level + 1 == m_kLocks.size();
    m_kLocks.erase(m_kLocks.begin() + static_cast<std::ptrdiff_t>(level));
    if (!top) {
        auto moved = std::move(m_kStaging[level]);
        m_kStaging.erase(m_kStaging.begin() + static_cast<std::ptrdiff_t>(level));
        m_kStaging.push_back(std::move(moved));
    }
    if (--m_uiLockDepth == 0) m_kLockOwner = std::thread::id();
    m_kLockGuard.unlock();
    return !Failed(buffer->Unlock());
}

void PrDX9VertexBufferManager::CopyStrided(void* destination, const void* source, uint32_t destinationStride,
                                           uint32_t elementSize, uint32_t count) {
    auto* out = static_cast<uint8_t*>(destination);
    const auto* in = static_cast<const uint8_t*>(source);
    for (uint32_t i = 0; i < count; ++i, out += destinationStride, in += elementSize) std::memcpy(out, in, elementSize);
}

bool PrDX9VertexBufferManager::ReserveStreamSpace(PrGeometryDeviceData* record, uint32_t stream) {
    if (!record || !record->m_pkGroup) return false;
    record->m_pkGroup->ReleaseChip(record, stream);
    PrVBChip* chip = record->m_pkGroup->AllocateChip(record, stream);
    if (!chip) return false;
    if (stream < record->GetStreamCount()) record->m_kChips[stream] = chip;
    return true;
}

PrDX9VertexBufferManager::FixedLayout PrDX9VertexBufferManager::ComputeFixedLayout(
    const PrGeometryData* data, const PrSkinPartition::Partition* partition) {
    FixedLayout layout;
    layout.m_uiStride = 12;
    if (partition && partition->m_usBonesPerVertex) {
        layout.m_uiFVF = D3DFVF_XYZB3;
        layout.m_uiStride += 12;
    } else {
        layout.m_uiFVF = D3DFVF_XYZ;
    }
    if (data && data->GetNormals()) {
        layout.m_uiFVF |= D3DFVF_NORMAL;
        layout.m_uiNormalOffset = layout.m_uiStride;
        layout.m_uiStride += 12;
    }
    if (data && data->GetColors()) {
        layout.m_uiFVF |= D3DFVF_DIFFUSE;
        layout.m_uiColorOffset = layout.m_uiStride;
        layout.m_uiStride += 4;
    }
    const uint32_t sets = data ? data->GetTextureSets() : 0;
    layout.m_uiTextureSets = sets ? std::min(sets, PrDX9TextureSetLimit()) : 1;
    layout.m_uiFVF |= D3DFVF_TEX(layout.m_uiTextureSets);
    layout.m_uiTextureOffset = layout.m_uiStride;
    layout.m_uiStride += 8 * layout.m_uiTextureSets;
    return layout;
}

PrVBChip* PrDX9VertexBufferManager::ChooseChip(PrGeometryDeviceData* record, uint32_t stream, PrVBChip* chip,
                                               bool everyFrame, uint32_t vertices, uint32_t stride,
                                               uint32_t& packMask) {
    if (record->GetStreamCount() <= stream) record->SetStreamCount(stream + 1);
    record->m_kStrides[stream] = stride;
    record->m_uiActiveVertexCount = vertices;
    if (chip && chip->m_pkVB && !everyFrame && record->m_uiVertexCount >= vertices) {
        BufferDesc desc;
        if (!Failed(chip->m_pkVB->GetDesc(&desc)) && desc.Format == D3DFMT_VERTEXDATA &&
            (!record->m_uiFVF || desc.FVF == record->m_uiFVF) && desc.Size >= stride * vertices)
            return chip;
    }
    record->m_uiVertexCount = vertices;
    if (!ReserveStreamSpace(record, stream)) return nullptr;
    packMask = PACK_ALL;
    return record->GetChip(stream);
}

uint8_t* PrDX9VertexBufferManager::BeginFill(PrGeometryDeviceData* record, uint32_t fvf, uint32_t stride,
                                             uint32_t vertices, bool everyFrame, PrVBChip*& chip, uint32_t& packMask,
                                             void* destination) {
    if (record) {
        record->m_pkDeclaration = nullptr;
        record->m_uiFVF = fvf;
        if (record->GetStreamCount()) record->m_kStrides[0] = stride;
    }
    if (destination) return static_cast<uint8_t*>(destination);
    if (!record) return nullptr;
    chip = ChooseChip(record, 0, chip, everyFrame, vertices, stride, packMask);
    if (!chip) return nullptr;
    return static_cast<uint8_t*>(LockBuffer(chip->m_pkVB, chip->m_uiOffset, chip->m_uiSize, chip->m_uiLockFlags));
}

PrVBChip* PrDX9VertexBufferManager::FillGeometryBuffer(PrGeometryData* data, PrSkinInstance* skin, uint32_t packMask,
                                                       PrVBChip* chip, void* destination) {
    if (!data) return nullptr;
    const uint32_t vertices = data->GetActiveVertexCount();
    if (!vertices) return chip;
    const FixedLayout layout = ComputeFixedLayout(data, nullptr);
    uint8_t* out = BeginFill(PrGeometryDeviceData::Of(data), layout.m_uiFVF, layout.m_uiStride, vertices,
                             data->GetConsistency() == PrGeometryData::VOLATILE, chip, packMask, destination);
    if (!out) return nullptr;
    const uint32_t stride = layout.m_uiStride;
    const PrPoint3* normals = data->GetNormals();
    if (!skin) {
        if ((packMask & PACK_POSITIONS) && data->GetVertices())
            CopyStrided(out + layout.m_uiPositionOffset, data->GetVertices(), stride, 12, vertices);
        if ((packMask & PACK_NORMALS) && normals) CopyStrided(out + layout.m_uiNormalOffset, normals, stride, 12, vertices);
    } else if (packMask & PACK_POSITIONS) {
        skin->Deform(data->GetVertices(), normals, vertices,
                     reinterpret_cast<PrPoint3*>(out + layout.m_uiPositionOffset),
                     normals ? reinterpret_cast<PrPoint3*>(out + layout.m_uiNormalOffset) : nullptr, nullptr, nullptr,
                     stride);
    }
    if ((packMask & PACK_COLORS) && data->GetColors()) {
        const PrColorA* colors = data->GetColors();
        for (uint32_t v = 0; v < vertices; ++v) {
            const uint32_t packed = PrDX9PackD3DColor(colors[v]);
            std::memcpy(out + layout.m_uiColorOffset + v * stride, &packed, 4);
        }
    }
    if (packMask & PACK_TEXTURES) {
        const uint32_t sets = std::min<uint32_t>(data->GetTextureSets(), layout.m_uiTextureSets);
        for (uint32_t s = 0; s < sets; ++s)
            CopyStrided(out + layout.m_uiTextureOffset + 8 * s, data->GetTextureSet(static_cast<uint16_t>(s)), stride, 8,
                        vertices);
    }
    if (!destination && !UnlockBuffer(chip->m_pkVB)) return nullptr;
    return chip;
}

PrVBChip* PrDX9VertexBufferManager::FillPartitionBuffer(PrGeometryData* data, PrSkinInstance* skin,
                                                        const PrSkinPartition::Partition* partition,
                                                        uint32_t packMask, PrVBChip* chip, void* destination) {
    (void)skin;
    if (!data || !partition) return nullptr;
    const uint32_t vertices = partition->m_usVertices;
    if (!vertices) return chip;
    const FixedLayout layout = ComputeFixedLayout(data, partition);
    uint8_t* out = BeginFill(PrGeometryDeviceData::GetSlot(partition), layout.m_uiFVF, layout.m_uiStride, vertices,
                             data->GetConsistency() == PrGeometryData::VOLATILE, chip, packMask, destination);
    if (!out) return nullptr;
    const uint32_t stride = layout.m_uiStride;
    const uint32_t dataVertices = data->GetVertexCount();
    // The data vertex of each partition vertex (a bad map entry reads vertex 0).
    auto source = [&](uint32_t v) -> uint32_t {
        const uint32_t mapped =
            partition->m_bHasVertexMap && v < partition->m_kVertexMap.size() ? partition->m_kVertexMap[v] : v;
        return mapped < dataVertices ? mapped : 0;
    };
    if ((packMask & PACK_POSITIONS) && data->GetVertices()) {
        for (uint32_t v = 0; v < vertices; ++v)
            std::memcpy(out + layout.m_uiPositionOffset + v * stride, &data->GetVertices()[source(v)], 12);
        const uint32_t n = partition->m_usBonesPerVertex;
        // n - 1 weights, and the last one as well for one and three bones (the
        // fourth of four is implied).
        const uint32_t stored = (n == 1 || n == 3) ? n : (n ? n - 1 : 0);
        for (uint32_t v = 0; v < vertices && n; ++v)
            for (uint32_t w = 0; w < std::min(stored, 3u); ++w) {
                const size_t at = static_cast<size_t>(v) * n + w;
                const float weight = at < partition->m_kWeights.size() ? partition->m_kWeights[at] : 0.0f;
                std::memcpy(out + layout.m_uiBlendWeightOffset + v * stride + 4 * w, &weight, 4);
            }
    }
    if ((packMask & PACK_NORMALS) && data->GetNormals())
        for (uint32_t v = 0; v < vertices; ++v)
            std::memcpy(out + layout.m_uiNormalOffset + v * stride, &data->GetNormals()[source(v)], 12);
    if ((packMask & PACK_COLORS) && data->GetColors())
        for (uint32_t v = 0; v < vertices; ++v) {
            const uint32_t packed = PrDX9PackD3DColor(data->GetColors()[source(v)]);
            std::memcpy(out + layout.m_uiColorOffset + v * stride, &packed, 4);
        }
    if (packMask & PACK_TEXTURES) {
        const uint32_t sets = std::min<uint32_t>(data->GetTextureSets(), layout.m_uiTextureSets);
        for (uint32_t s = 0; s < sets; ++s) {
            const PrPoint2* set = data->GetTextureSet(static_cast<uint16_t>(s));
            for (uint32_t v = 0; v < vertices; ++v)
                std::memcpy(out + layout.m_uiTextureOffset + 8 * s + v * stride, &set[source(v)], 8);
        }
    }
    if (!destination && !UnlockBuffer(chip->m_pkVB)) return nullptr;
    return chip;
}

// Colours and one texture set after the position of a screen vertex.
void PrDX9VertexBufferManager::AddScreenVertexParts(bool colors, bool textures, uint32_t& fvf, uint32_t& stride,
                                                    uint32_t& colorOffset, uint32_t& textureOffset) {
    if (colors) {
        fvf |= D3DFVF_DIFFUSE;
        colorOffset = stride;
        stride += 4;
    }
    if (textures) {
        fvf |= D3DFVF_TEX(1);
        textureOffset = stride;
        stride += 8;
    }
}

PrVBChip* PrDX9VertexBufferManager::FillScreenTextureBuffer(PrGeometryDeviceData* record, uint32_t vertexCount,
                                                            const float* positions, const PrColorA* colors,
                                                            const PrPoint2* textures, uint32_t packMask,
                                                            PrVBChip* chip, void* destination) {
    if (!vertexCount || !positions) return chip;
    uint32_t fvf = D3DFVF_XYZRHW, stride = 16, colorOffset = 0, textureOffset = 0;
    AddScreenVertexParts(colors != nullptr, textures != nullptr, fvf, stride, colorOffset, textureOffset);
    uint8_t* out = BeginFill(record, fvf, stride, vertexCount, false, chip, packMask, destination);
    if (!out) return nullptr;
    for (uint32_t v = 0; v < vertexCount; ++v) {
        uint8_t* vertex = out + v * stride;
        if (packMask & 1) {
            const float xyzw[4] = {positions[2 * v], positions[2 * v + 1], 0.0f, 1.0f};
            std::memcpy(vertex, xyzw, 16);
        }
        if ((packMask & 4) && colors) {
            const uint32_t packed = PrDX9PackD3DColor(colors[v]);
            std::memcpy(vertex + colorOffset, &packed, 4);
        }
        if ((packMask & 2) && textures) std::memcpy(vertex + textureOffset, &textures[v], 8);
    }
    if (!destination && !UnlockBuffer(chip->m_pkVB)) return nullptr;
    return chip;
}

PrVBChip* PrDX9VertexBufferManager::FillScreenPolygonBuffer(PrScreenPolygon* polygon, float depthBase,
                                                            float depthScale, uint32_t packMask, PrVBChip* chip,
                                                            void* destination) {
    if (!polygon) return nullptr;
    const uint32_t vertexCount = polygon->GetVertexCount();
    const PrPoint3* positions = polygon->GetVertices();
    if (!vertexCount || !positions) return chip;
    const PrColorA* colors = polygon->GetColors();
    const PrPoint2* textures = polygon->GetTextures();
    uint32_t fvf = D3DFVF_XYZ, stride = 12, colorOffset = 0, textureOffset = 0;
    AddScreenVertexParts(colors != nullptr, textures != nullptr, fvf, stride, colorOffset, textureOffset);
    uint8_t* out = BeginFill(PrGeometryDeviceData::GetSlot(polygon), fvf, stride, vertexCount, false, chip, packMask,
                             destination);
    if (!out) return nullptr;
    for (uint32_t v = 0; v < vertexCount; ++v) {
        uint8_t* vertex = out + v * stride;
        if (packMask & 1) {
            const float w = depthBase + depthScale * positions[v].z;
            const float xyz[3] = {positions[v].x * w, positions[v].y * w, w};
            std::memcpy(vertex, xyz, 12);
        }
        if ((packMask & 2) && colors) {
            const uint32_t packed = PrDX9PackD3DColor(colors[v]);
            std::memcpy(vertex + colorOffset, &packed, 4);
        }
        if ((packMask & 4) && textures) std::memcpy(vertex + textureOffset, &textures[v], 8);
    }
    if (!destination && !UnlockBuffer(chip->m_pkVB)) return nullptr;
    return chip;
}

// ---------------------------------------------------------------------------
// Index buffers

PrDX9IndexBufferManager::PrDX9IndexBufferManager(Device* device) : m_spDevice(Ref<Device>::Share(device)) {}

PrDX9IndexBufferManager::~PrDX9IndexBufferManager() {
    if (m_spDevice) m_spDevice->SetIndices(nullptr);
}

bool PrDX9IndexBufferManager::Fits(IndexBuffer* buffer, uint32_t usage, uint32_t pool, uint32_t bytes) {
    BufferDesc desc;
    return buffer && !Failed(buffer->GetDesc(&desc)) && desc.Format == D3DFMT_INDEX16 &&
           desc.Type == D3DRTYPE_INDEXBUFFER && desc.Usage == usage && desc.Pool == pool && desc.Size >= bytes;
}

IndexBuffer* PrDX9IndexBufferManager::CreateIndexBuffer(uint32_t length, uint32_t usage, uint32_t format,
                                                        uint32_t pool, BufferDesc* description) {
    IndexBuffer* buffer = nullptr;
    if (!m_spDevice || Failed(m_spDevice->CreateIndexBuffer(length, usage, format, pool, &buffer))) return nullptr;
    if (description) buffer->GetDesc(description);
    return buffer;
}

IndexBuffer* PrDX9IndexBufferManager::PackBuffer(const uint16_t* indices, uint32_t indexCount, uint32_t maxIndexCount,
                                                 IndexBuffer* oldBuffer, uint32_t* sizeOut, uint32_t pool,
                                                 uint32_t usage) {
    if (!m_spDevice || !indices) return nullptr;
    const uint32_t bytes = maxIndexCount * 2;
    IndexBuffer* buffer = oldBuffer;
    bool made = false;
    if (!Fits(oldBuffer, usage, pool, bytes)) {
        buffer = CreateIndexBuffer(bytes, usage, D3DFMT_INDEX16, pool, nullptr);
        if (!buffer) return nullptr;
        made = true;
        if (sizeOut) *sizeOut = bytes;
    }
    if (!indexCount) return buffer;
    void* locked = nullptr;
    if (Failed(buffer->Lock(0, indexCount * 2, &locked, 0)) || !locked) {
        buffer->Unlock();
        if (made) buffer->Release();
        return nullptr;
    }
    std::memcpy(locked, indices, indexCount * 2);
    buffer->Unlock();
    return buffer;
}

IndexBuffer* PrDX9IndexBufferManager::ResizeTempPointConnectivity(uint32_t pointCount, bool refill, uint32_t usage,
                                                                  uint32_t pool) {
    if (!m_spDevice || !pointCount) return nullptr;
    const uint32_t bytes = pointCount * 12;
    if (Fits(m_spPoints.Get(), usage, pool, bytes)) {
        if (!refill) return m_spPoints.Get();
    } else {
        m_spPoints.Reset();
        m_uiPointBytes = 0;
        m_spPoints = Ref<IndexBuffer>::Adopt(CreateIndexBuffer(bytes, usage, D3DFMT_INDEX16, pool, nullptr));
        if (!m_spPoints) return nullptr;
    }
    void* locked = nullptr;
    if (Failed(m_spPoints->Lock(0, bytes, &locked, 0)) || !locked) {
        m_spPoints->Unlock();
        m_spPoints.Reset();
        m_uiPointBytes = 0;
        return nullptr;
    }
    auto* out = static_cast<uint16_t*>(locked);
    for (uint32_t i = 0; i < pointCount; ++i) {
        const auto b = static_cast<uint16_t>(4 * i);
        const uint16_t quad[6] = {b, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 2), b,
                                  static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 3)};
        std::memcpy(out + 6 * i, quad, sizeof(quad));
    }
    m_spPoints->Unlock();
    m_uiPointBytes = bytes;
    return m_spPoints.Get();
}

IndexBuffer* PrDX9IndexBufferManager::ResizeTempLineConnectivity(uint32_t vertexCount, const uint8_t* flags,
                                                                 uint32_t* indexCount, uint32_t usage, uint32_t pool) {
    if (!m_spDevice || !vertexCount || !flags) return nullptr;
    const uint32_t bytes = vertexCount * 4 + 4;
    if (!Fits(m_spLines.Get(), usage, pool, bytes)) {
        m_spLines.Reset();
        m_uiLineBytes = 0;
        m_spLines = Ref<IndexBuffer>::Adopt(CreateIndexBuffer(bytes, usage, D3DFMT_INDEX16, pool, nullptr));
        if (!m_spLines) return nullptr;
    }
    uint32_t count = 0;
    void* locked = nullptr;
    if (Failed(m_spLines->Lock(0, bytes, &locked, 0)) || !locked) {
        m_spLines->Unlock();
        m_spLines.Reset();
        m_uiLineBytes = 0;
        if (indexCount) *indexCount = 0;
        return nullptr;
    }
    auto* out = static_cast<uint16_t*>(locked);
    for (uint32_t i = 0; i + 1 < vertexCount; ++i)
        if (flags[i]) {
            out[count++] = static_cast<uint16_t>(i);
            out[count++] = static_cast<uint16_t>(i + 1);
        }
    if (flags[vertexCount - 1]) {
        out[count++] = static_cast<uint16_t>(vertexCount - 1);
        out[count++] = 0;
    }
    m_spLines->Unlock();
    if (indexCount) *indexCount = count;
    m_uiLineBytes = bytes;
    return m_spLines.Get();
}

void PrDX9IndexBufferManager::ReleaseDeviceResources() {
    m_spPoints.Reset();
    m_uiPointBytes = 0;
    m_spLines.Reset();
    m_uiLineBytes = 0;
}
