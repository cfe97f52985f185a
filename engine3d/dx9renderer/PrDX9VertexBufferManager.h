#pragma once
// The device record of a packed drawable (PrGeometryDeviceData) and the two
// buffer services over it: PrDX9VertexBufferManager writes vertices into
// device vertex buffers through a staging copy and works out fixed-function
// layouts; PrDX9IndexBufferManager makes and fills 16-bit index buffers and
// keeps the shared point-quad and line-list index buffers.

#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "engine3d/main/PrGeometry.h"
#include "engine3d/main/PrRefObject.h"
#include "engine3d/main/PrSkin.h"
#include "platform/Device/Device.h"

class PrD3DGeometryGroup;
class PrScreenPolygon;
struct PrVBChip;

// Where one drawable's vertices and indices lie on the device. A record hangs
// off its drawable: the renderer data of a geometry data, or the record slot
// (GetSlot) of a skin partition, screen texture or screen polygon.
class PrGeometryDeviceData : public PrRefObject {
public:
    enum : uint32_t {
        HAS_NBT = 0x200000, HAS_COLORS = 0x400000, HAS_NORMALS = 0x800000, TEXTURE_SET_SHIFT = 24,
        TEXTURE_SET_MASK = 0x3F000000,
    };

    PrGeometryDeviceData() = default;
    // A record still in its group gives its buffer space back.
    ~PrGeometryDeviceData() override;

    uint32_t GetStreamCount() const { return static_cast<uint32_t>(m_kStrides.size()); }
    // Shrinking lets the group release the chips of the streams that go; new
    // streams start without a chip and stride 0.
    void SetStreamCount(uint32_t count);
    uint32_t GetStride(uint32_t stream) const { return stream < m_kStrides.size() ? m_kStrides[stream] : 0; }
    PrVBChip* GetChip(uint32_t stream) const { return stream < m_kChips.size() ? m_kChips[stream] : nullptr; }
    // At least one stream, each with a chip that has a vertex buffer.
    bool IsPacked() const;
    uint32_t GetTextureSetCount() const { return (m_uiContentFlags & TEXTURE_SET_MASK) >> TEXTURE_SET_SHIFT; }

    // The record slot of an object that has no renderer-data slot of its own
    // (skin partitions, screen textures and polygons); null when empty.
    static PrGeometryDeviceData* GetSlot(const void* object);
    // Puts the record (one reference) into the object's slot; null empties it.
    static void SetSlot(const void* object, PrGeometryDeviceData* record);
    // The record of a geometry data (its renderer data), or null.
    static PrGeometryDeviceData* Of(const PrGeometryData* data);

    uint32_t m_uiContentFlags = 0;
    PrD3DGeometryGroup* m_pkGroup = nullptr;
    uint32_t m_uiFVF = 0;
    Dev::VertexDeclaration* m_pkDeclaration = nullptr;  // not counted
    bool m_bSoftwareVertexProcessing = false;
    uint32_t m_uiActiveVertexCount = 0;
    uint32_t m_uiVertexCount = 0;
    std::vector<uint32_t> m_kStrides;
    std::vector<PrVBChip*> m_kChips;  // owned by the group
    uint32_t m_uiIndexCount = 0;
    uint32_t m_uiIndexBufferSize = 0;
    Dev::Ref<Dev::IndexBuffer> m_spIndexBuffer;
    uint32_t m_uiBaseVertexIndex = 0;
    uint32_t m_uiPrimitiveType = Dev::D3DPT_TRIANGLELIST;
    uint32_t m_uiPrimitiveCount = 0;
    uint32_t m_uiMaxPrimitiveCount = 0;
    uint32_t m_uiStripCount = 0;
    const uint16_t* m_pusStripLengths = nullptr;  // not owned
    const uint16_t* m_pusIndexList = nullptr;     // not owned
};

class PrDX9VertexBufferManager : public PrRefObject {
public:
    // Pack-mask bits of geometry and partitions.
    enum : uint32_t { PACK_POSITIONS = 1, PACK_NORMALS = 2, PACK_COLORS = 4, PACK_TEXTURES = 8, PACK_ALL = 0xFF };

    struct FixedLayout {
        uint32_t m_uiFVF = 0;
        uint32_t m_uiStride = 0;
        uint32_t m_uiPositionOffset = 0;
        uint32_t m_uiBlendWeightOffset = 12;
        uint32_t m_uiNormalOffset = 0;
        uint32_t m_uiColorOffset = 0;
        uint32_t m_uiTextureOffset = 0;
        uint32_t m_uiTextureSets = 0;
    };

    explicit PrDX9VertexBufferManager(Dev::Device* device);
    ~PrDX9VertexBufferManager() override;

    Dev::Device* GetDevice() const { return m_spDevice.Get(); }
    uint32_t GetFrameCounter() const { return m_uiFrameCounter; }
    void IncrementFrameCounter() { ++m_uiFrameCounter; }

    // A writable copy of the buffer region (null when the device refuses the
    // lock); the region receives it at UnlockBuffer. Every lock level has a
    // staging buffer of its own, so a lock taken while another is held (by the
    // same thread) writes apart from it.
    void* LockBuffer(Dev::VertexBuffer* buffer, uint32_t offset, uint32_t size, uint32_t lockFlags);
    // Copies the staging bytes of the buffer's (innermost) lock back; false
    // when the device's unlock fails or the buffer is not locked here.
    bool UnlockBuffer(Dev::VertexBuffer* buffer);
    uint32_t GetLockDepth() const { return m_uiLockDepth; }
    uint32_t GetStagingCapacity(uint32_t level = 0) const {
        return level < m_kStaging.size() ? static_cast<uint32_t>(m_kStaging[level].size()) : 0;
    }

    static void CopyStrided(void* destination, const void* source, uint32_t destinationStride, uint32_t elementSize,
                            uint32_t count);
    // The record's group releases the stream's chip and allocates a new one.
    static bool ReserveStreamSpace(PrGeometryDeviceData* record, uint32_t stream);
    // partition: with bones per vertex, positions carry three blend weights.
    static FixedLayout ComputeFixedLayout(const PrGeometryData* data, const PrSkinPartition::Partition* partition);

    // The fills write into destination when given (the caller holds the lock);
    // else they keep the chip when it still fits or reserve a new one (then
    // packing everything), lock, write and unlock. Null on failure.
    PrVBChip* FillGeometryBuffer(PrGeometryData* data, PrSkinInstance* skin, uint32_t packMask, PrVBChip* chip,
                                 void* destination);
    PrVBChip* FillPartitionBuffer(PrGeometryData* data, PrSkinInstance* skin,
                                  const PrSkinPartition::Partition* partition, uint32_t packMask, PrVBChip* chip,
                                  void* destination);
    // Screen textures: positions are x, y pairs; mask bit 0 positions, 1
    // texture coordinates, 2 colours.
    PrVBChip* FillScreenTextureBuffer(PrGeometryDeviceData* record, uint32_t vertexCount, const float* positions,
                                      const PrColorA* colors, const PrPoint2* textures, uint32_t packMask,
                                      PrVBChip* chip, void* destination);
    // Screen polygons: mask bit 0 positions, 1 colours, 2 texture coordinates.
    PrVBChip* FillScreenPolygonBuffer(PrScreenPolygon* polygon, float depthBase, float depthScale, uint32_t packMask,
                                      PrVBChip* chip, void* destination);
    // Nothing of the manager's own lives in the default pool.
    void ReleaseDeviceResources() {}

    // The chip to write a stream into: the given one while its buffer still
    // fits (not for data rewritten every frame), else a newly reserved one,
    // and then the mask becomes everything. The record learns the vertex
    // count first. Null when no chip can be had.
    PrVBChip* ChooseChip(PrGeometryDeviceData* record, uint32_t stream, PrVBChip* chip, bool everyFrame,
                         uint32_t vertices, uint32_t stride, uint32_t& packMask);

private:
    // Records the layout in the record; where to write: the destination, else
    // the (chosen or reserved) chip, locked. Null on failure.
    uint8_t* BeginFill(PrGeometryDeviceData* record, uint32_t fvf, uint32_t stride, uint32_t vertices, bool everyFrame,
                       PrVBChip*& chip, uint32_t& packMask, void* destination);
    static void AddScreenVertexParts(bool colors, bool textures, uint32_t& fvf, uint32_t& stride,
                                     uint32_t& colorOffset, uint32_t& textureOffset);

    struct LockLevel {
        Dev::VertexBuffer* m_pkBuffer = nullptr;
        void* m_pvLocked = nullptr;
        uint32_t m_uiSize = 0;
    };

    Dev::Ref<Dev::Device> m_spDevice;
    uint32_t m_uiFrameCounter = 0;
    std::vector<std::vector<uint8_t>> m_kStaging;  // one per lock level
    std::vector<LockLevel> m_kLocks;
    std::recursive_mutex m_kLockGuard;
    std::thread::id m_kLockOwner;
    uint32_t m_uiLockDepth = 0;
};

class PrDX9IndexBufferManager : public PrRefObject {
public:
    explicit PrDX9IndexBufferManager(Dev::Device* device);
    ~PrDX9IndexBufferManager() override;

    Dev::IndexBuffer* CreateIndexBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool,
                                        Dev::BufferDesc* description);
    // A buffer holding the indices (one reference for the caller; the old
    // buffer when it still fits, with no reference added). The old buffer is
    // not released here.
    Dev::IndexBuffer* PackBuffer(const uint16_t* indices, uint32_t indexCount, uint32_t maxIndexCount,
                                 Dev::IndexBuffer* oldBuffer, uint32_t* sizeOut, uint32_t pool, uint32_t usage);
    // Points drawn as quads: six indices per point over vertices 4i..4i+3.
    Dev::IndexBuffer* ResizeTempPointConnectivity(uint32_t pointCount, bool refill, uint32_t usage, uint32_t pool);
    // A polyline's connected pairs as a line list (flag n-1 closes the loop).
    Dev::IndexBuffer* ResizeTempLineConnectivity(uint32_t vertexCount, const uint8_t* flags, uint32_t* indexCount,
                                                 uint32_t usage, uint32_t pool);
    void ReleaseDeviceResources();

    Dev::IndexBuffer* GetPointBuffer() const { return m_spPoints.Get(); }
    Dev::IndexBuffer* GetLineBuffer() const { return m_spLines.Get(); }

private:
    static bool Fits(Dev::IndexBuffer* buffer, uint32_t usage, uint32_t pool, uint32_t bytes);

    Dev::Ref<Dev::Device> m_spDevice;
    Dev::Ref<Dev::IndexBuffer> m_spPoints;
    uint32_t m_uiPointBytes = 0;
    Dev::Ref<Dev::IndexBuffer> m_spLines;
    uint32_t m_uiLineBytes = 0;
};
