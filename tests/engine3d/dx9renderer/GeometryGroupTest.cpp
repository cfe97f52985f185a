// Vertex and index buffer managers and geometry groups on the null device.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "RendererTestUtil.h"
#include "engine3d/dx9renderer/PrD3DGeometryGroupManager.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrScreenGeometry.h"
#include "engine3d/main/PrSkin.h"
#include "engine3d/main/PrTriShape.h"

using namespace RendererTest;

namespace {

// A quad of four vertices with the arrays asked for.
PrPointer<PrTriShapeData> MakeQuadData(bool normals, bool colors, uint16_t textureSets) {
    auto* v = new PrPoint3[4]{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 2}};
    PrPoint3* n = normals ? new PrPoint3[4]{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}} : nullptr;
    PrColorA* c = nullptr;
    if (colors) c = new PrColorA[4]{{1, 0.5f, 0, 1}, {0, 0, 0, 1}, {1, 1, 1, 1}, {0, 0, 1, 0}};
    PrPoint2* t = nullptr;
    if (textureSets) {
        t = new PrPoint2[4u * textureSets];
        for (uint32_t i = 0; i < 4u * textureSets; ++i) t[i] = PrPoint2(static_cast<float>(i), 0.5f);
    }
    auto* tri = new uint16_t[6]{0, 1, 2, 0, 2, 3};
    return new PrTriShapeData(4, v, n, c, t, textureSets, 0, 2, tri);
}

struct GroupFixture : ::testing::Test {
    void SetUp() override {
        renderer = MakeRenderer();
        ASSERT_TRUE(renderer);
        vertexBuffers = new PrDX9VertexBufferManager(renderer->GetD3DDevice());
        manager = std::make_unique<PrD3DGeometryGroupManager>(renderer->GetD3DDevice(), vertexBuffers);
    }
    // Adds the data to the group and packs it with the fixed layout.
    PrGeometryDeviceData* AddAndFill(PrD3DGeometryGroup* group, PrGeometryData* data) {
        EXPECT_TRUE(manager->AddGeometry(group, data, nullptr, false));
        PrGeometryDeviceData* record = PrGeometryDeviceData::Of(data);
        if (!record) return nullptr;
        record->SetStreamCount(1);
        record->m_uiVertexCount = data->GetVertexCount();
        record->m_kStrides[0] = PrDX9VertexBufferManager::ComputeFixedLayout(data, nullptr).m_uiStride;
        EXPECT_TRUE(vertexBuffers->FillGeometryBuffer(data, nullptr, PrDX9VertexBufferManager::PACK_ALL, nullptr,
                                                      nullptr));
        return record;
    }
    // The bytes of a chip's region.
    std::vector<uint8_t> Bytes(const PrVBChip* chip) {
        void* p = nullptr;
        std::vector<uint8_t> out;
        if (!chip || !chip->m_pkVB || Dev::Failed(chip->m_pkVB->Lock(chip->m_uiOffset, chip->m_uiSize, &p, 0)))
            return out;
        out.assign(static_cast<uint8_t*>(p), static_cast<uint8_t*>(p) + chip->m_uiSize);
        chip->m_pkVB->Unlock();
        return out;
    }

    PrPointer<PrDX9Renderer> renderer;
    PrPointer<PrDX9VertexBufferManager> vertexBuffers;
    std::unique_ptr<PrD3DGeometryGroupManager> manager;
};

template <class T>
T At(const std::vector<uint8_t>& bytes, size_t offset) {
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

std::vector<uint16_t> IndicesOf(Dev::IndexBuffer* buffer, uint32_t count) {
    void* p = nullptr;
    std::vector<uint16_t> out(count);
    if (Dev::Failed(buffer->Lock(0, count * 2, &p, 0))) return {};
    std::memcpy(out.data(), p, count * 2);
    buffer->Unlock();
    return out;
}

} // namespace

TEST_F(GroupFixture, FixedLayoutsFollowTheArraysOfTheData) {
    PrPointer<PrTriShapeData> full = MakeQuadData(true, true, 2);
    auto layout = PrDX9VertexBufferManager::ComputeFixedLayout(full, nullptr);
    EXPECT_EQ(layout.m_uiFVF, 0x252u);
    EXPECT_EQ(layout.m_uiStride, 44u);
    EXPECT_EQ(layout.m_uiNormalOffset, 12u);
    EXPECT_EQ(layout.m_uiColorOffset, 24u);
    EXPECT_EQ(layout.m_uiTextureOffset, 28u);
    // No texture coordinates: one set is reserved all the same.
    PrPointer<PrTriShapeData> bare = MakeQuadData(false, false, 0);
    layout = PrDX9VertexBufferManager::ComputeFixedLayout(bare, nullptr);
    EXPECT_EQ(layout.m_uiFVF, uint32_t{Dev::D3DFVF_XYZ | Dev::D3DFVF_TEX(1)});
    EXPECT_EQ(layout.m_uiStride, 20u);
    // Four bones per vertex: three weights after the position.
    PrSkinPartition::Partition partition;
    partition.m_usBonesPerVertex = 4;
    layout = PrDX9VertexBufferManager::ComputeFixedLayout(bare, &partition);
    EXPECT_EQ(layout.m_uiFVF & Dev::D3DFVF_POSITION_MASK, uint32_t{Dev::D3DFVF_XYZB3});
    EXPECT_EQ(layout.m_uiBlendWeightOffset, 12u);
    EXPECT_EQ(layout.m_uiStride, 32u);
}

TEST_F(GroupFixture, StagingLocksKeepOrSkipTheOldBytesAndNestedLocksWriteApart) {
    Dev::Ref<Dev::VertexBuffer> a, b;
    Dev::Device* device = renderer->GetD3DDevice();
    ASSERT_FALSE(Dev::Failed(device->CreateVertexBuffer(16, 0, 0, Dev::D3DPOOL_MANAGED, a.Put())));
    ASSERT_FALSE(Dev::Failed(device->CreateVertexBuffer(16, 0, 0, Dev::D3DPOOL_MANAGED, b.Put())));
    auto* p = static_cast<uint8_t*>(vertexBuffers->LockBuffer(a.Get(), 0, 16, 0));
    ASSERT_TRUE(p);
    std::memset(p, 0x11, 16);
    ASSERT_TRUE(vertexBuffers->UnlockBuffer(a.Get()));
    // A plain lock reads the region back: a partial rewrite keeps the rest.
    p = static_cast<uint8_t*>(vertexBuffers->LockBuffer(a.Get(), 0, 16, 0));
    EXPECT_EQ(p[15], 0x11);
    p[0] = 0x22;
    // A lock taken while the first is held gets its own staging bytes.
    auto* q = static_cast<uint8_t*>(vertexBuffers->LockBuffer(b.Get(), 0, 16, Dev::D3DLOCK_DISCARD));
    ASSERT_TRUE(q);
    EXPECT_NE(p, q);
    EXPECT_EQ(vertexBuffers->GetLockDepth(), 2u);
    std::memset(q, 0x33, 16);
    ASSERT_TRUE(vertexBuffers->UnlockBuffer(b.Get()));
    ASSERT_TRUE(vertexBuffers->UnlockBuffer(a.Get()));
    EXPECT_EQ(vertexBuffers->GetLockDepth(), 0u);
    PrVBChip chipA, chipB;
    chipA.m_pkVB = a.Get();
    chipA.m_uiSize = 16;
    chipB.m_pkVB = b.Get();
    chipB.m_uiSize = 16;
    const auto bytesA = Bytes(&chipA);
    const auto bytesB = Bytes(&chipB);
    EXPECT_EQ(bytesA[0], 0x22);
    EXPECT_EQ(bytesA[1], 0x11);
    EXPECT_EQ(bytesB[0], 0x33);
    // A discard lock does not copy the old contents into the staging bytes.
    std::memset(vertexBuffers->LockBuffer(b.Get(), 0, 16, 0), 0, 16);
    vertexBuffers->UnlockBuffer(b.Get());
    p = static_cast<uint8_t*>(vertexBuffers->LockBuffer(a.Get(), 0, 16, Dev::D3DLOCK_DISCARD));
    EXPECT_EQ(p[1], 0x00);  // the staging bytes of the last lock, not the buffer's 0x11
    vertexBuffers->UnlockBuffer(a.Get());
    EXPECT_FALSE(vertexBuffers->UnlockBuffer(a.Get()));  // not locked
}

TEST_F(GroupFixture, GeometryFillsTheFixedLayoutOfItsRecord) {
    PrD3DGeometryGroup* unshared = manager->CreateGroup(PrGeometryGroupManager::UNSHARED);
    PrPointer<PrTriShapeData> data = MakeQuadData(true, true, 2);
    PrGeometryDeviceData* record = AddAndFill(unshared, data);
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->IsPacked());
    EXPECT_EQ(record->m_uiFVF, 0x252u);
    EXPECT_EQ(record->m_uiPrimitiveType, uint32_t{Dev::D3DPT_TRIANGLELIST});
    EXPECT_EQ(record->m_uiContentFlags, 0x400000u | 0x800000u | (2u << 24));
    const auto bytes = Bytes(record->GetChip(0));
    ASSERT_EQ(bytes.size(), 4u * 44u);
    EXPECT_EQ(At<float>(bytes, 44 * 3 + 8), 2.0f);                 // z of vertex 3
    EXPECT_EQ(At<float>(bytes, 12 + 8), 1.0f);                     // normal z
    EXPECT_EQ(At<uint32_t>(bytes, 24), 0xFFFF8000u);               // (1, 0.5, 0, 1): green 128
    EXPECT_EQ(At<float>(bytes, 44 + 28 + 8), 5.0f);                // set 1 of vertex 1
    // The arrays stay with the data after the upload.
    EXPECT_NE(data->GetVertices(), nullptr);
    // Adding it again is refused; removing it drops the record.
    EXPECT_FALSE(manager->AddGeometry(unshared, data, nullptr, false));
    EXPECT_EQ(unshared->GetObjectCount(), 1u);
    EXPECT_TRUE(manager->RemoveGeometry(data, nullptr));
    EXPECT_EQ(data->GetRendererData(), nullptr);
    EXPECT_EQ(unshared->GetObjectCount(), 0u);
    EXPECT_FALSE(manager->RemoveGeometry(data, nullptr));
}

TEST_F(GroupFixture, ScreenObjectsPackTheirOwnVertexForms) {
    PrD3DGeometryGroup* unshared = manager->CreateGroup(PrGeometryGroupManager::UNSHARED);
    PrPointer<PrScreenTexture> texture = new PrScreenTexture;
    ASSERT_TRUE(manager->AddScreenTexture(unshared, texture));
    EXPECT_FALSE(manager->AddScreenTexture(unshared, texture));
    PrGeometryDeviceData* record = PrGeometryDeviceData::GetSlot(texture);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->m_uiContentFlags, 0x1400000u);
    record->SetStreamCount(1);
    record->m_uiVertexCount = 1;
    record->m_kStrides[0] = 28;
    const float xy[2] = {5, 6};
    const PrColorA white(1, 1, 1, 1);
    const PrPoint2 uv(0.25f, 0.75f);
    PrVBChip* chip = vertexBuffers->FillScreenTextureBuffer(record, 1, xy, &white, &uv, 7, nullptr, nullptr);
    ASSERT_TRUE(chip);
    EXPECT_EQ(record->m_uiFVF, uint32_t{Dev::D3DFVF_XYZRHW | Dev::D3DFVF_DIFFUSE | Dev::D3DFVF_TEX(1)});
    auto bytes = Bytes(chip);
    EXPECT_EQ(At<float>(bytes, 8), 0.0f);
    EXPECT_EQ(At<float>(bytes, 12), 1.0f);
    EXPECT_EQ(At<uint32_t>(bytes, 16), 0xFFFFFFFFu);
    EXPECT_EQ(At<float>(bytes, 24), 0.75f);

    const PrPoint3 corners[3] = {{2, 3, 0}, {1, 1, 1}, {0, 1, 0}};
    PrPointer<PrScreenPolygon> polygon = new PrScreenPolygon(3, corners, nullptr, nullptr);
    ASSERT_TRUE(manager->AddScreenPolygon(unshared, polygon));
    record = PrGeometryDeviceData::GetSlot(polygon);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->m_uiPrimitiveType, uint32_t{Dev::D3DPT_TRIANGLEFAN});
    EXPECT_EQ(record->m_uiContentFlags, 0x400000u);
    record->SetStreamCount(1);
    record->m_uiVertexCount = 3;
    record->m_kStrides[0] = 12;
    chip = vertexBuffers->FillScreenPolygonBuffer(polygon, 1.0f, 0.5f, 7, nullptr, nullptr);
    ASSERT_TRUE(chip);
    bytes = Bytes(chip);
    EXPECT_EQ(At<float>(bytes, 0), 2.0f);   // z 0, depth base 1: (x, y, 1)
    EXPECT_EQ(At<float>(bytes, 8), 1.0f);
    EXPECT_EQ(At<float>(bytes, 12), 1.5f);  // z 1: w 1.5, (1.5, 1.5, 1.5)
    EXPECT_TRUE(manager->RemoveScreenPolygon(polygon));
    EXPECT_FALSE(manager->RemoveScreenPolygon(polygon));
    EXPECT_TRUE(manager->RemoveScreenTexture(texture));
    EXPECT_EQ(unshared->GetObjectCount(), 0u);
}

TEST_F(GroupFixture, IndexBuffersAndTheSharedConnectivityBuffers) {
    PrPointer<PrDX9IndexBufferManager> indices = new PrDX9IndexBufferManager(renderer->GetD3DDevice());
    Dev::IndexBuffer* points = indices->ResizeTempPointConnectivity(3, false, 0, Dev::D3DPOOL_MANAGED);
    ASSERT_TRUE(points);
    Dev::BufferDesc desc;
    points->GetDesc(&desc);
    EXPECT_EQ(desc.Size, 36u);
    EXPECT_EQ(IndicesOf(points, 18),
              (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, 8, 9, 10, 8, 10, 11}));
    EXPECT_EQ(indices->ResizeTempPointConnectivity(3, false, 0, Dev::D3DPOOL_MANAGED), points);

    const uint8_t flags[4] = {1, 0, 1, 1};
    uint32_t count = 0;
    Dev::IndexBuffer* lines = indices->ResizeTempLineConnectivity(4, flags, &count, 0, Dev::D3DPOOL_MANAGED);
    ASSERT_TRUE(lines);
    EXPECT_EQ(count, 6u);
    lines->GetDesc(&desc);
    EXPECT_EQ(desc.Size, 20u);
    EXPECT_EQ(IndicesOf(lines, 6), (std::vector<uint16_t>{0, 1, 2, 3, 3, 0}));

    // A buffer for no indices is made but not written; one that still fits is reused.
    uint32_t size = 0;
    const uint16_t list[3] = {2, 1, 0};
    Dev::Ref<Dev::IndexBuffer> packed = Dev::Ref<Dev::IndexBuffer>::Adopt(
        indices->PackBuffer(list, 0, 6, nullptr, &size, Dev::D3DPOOL_MANAGED, 0));
    ASSERT_TRUE(packed);
    EXPECT_EQ(size, 12u);
    EXPECT_EQ(indices->PackBuffer(list, 3, 6, packed.Get(), &size, Dev::D3DPOOL_MANAGED, 0), packed.Get());
    EXPECT_EQ(IndicesOf(packed.Get(), 3), (std::vector<uint16_t>{2, 1, 0}));
    EXPECT_EQ(indices->PackBuffer(nullptr, 3, 6, nullptr, &size, Dev::D3DPOOL_MANAGED, 0), nullptr);

    indices->ReleaseDeviceResources();
    EXPECT_EQ(indices->GetPointBuffer(), nullptr);
    EXPECT_EQ(indices->GetLineBuffer(), nullptr);
}

TEST_F(GroupFixture, GroupsAreMadeOnceOrManyAndOnlyEmptyOnesAreDestroyed) {
    PrD3DGeometryGroup* unshared = manager->CreateGroup(1);
    EXPECT_EQ(manager->CreateGroup(1), unshared);
    PrD3DGeometryGroup* first = manager->CreateGroup(0);
    PrD3DGeometryGroup* second = manager->CreateGroup(0);
    EXPECT_NE(first, second);
    EXPECT_EQ(manager->CreateGroup(3), nullptr);
    EXPECT_EQ(manager->GetGroupCount(), 3u);
    PrPointer<PrTriShapeData> data = MakeQuadData(false, false, 0);
    AddAndFill(first, data);
    EXPECT_FALSE(manager->DestroyGroup(first));
    EXPECT_TRUE(manager->DestroyGroup(second));
    EXPECT_FALSE(manager->DestroyGroup(nullptr));
    EXPECT_EQ(manager->GetGroupCount(), 2u);
    // Strips data gets strips; lines data a list.
    auto* v = new PrPoint3[3]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    PrPointer<PrTriStripsData> strips =
        new PrTriStripsData(3, v, nullptr, nullptr, nullptr, 0, 0, 1, 1, new uint16_t[1]{3}, new uint16_t[3]{0, 1, 2});
    ASSERT_TRUE(manager->AddGeometry(first, strips, nullptr, false));
    EXPECT_EQ(PrGeometryDeviceData::Of(strips)->m_uiPrimitiveType, uint32_t{Dev::D3DPT_TRIANGLESTRIP});
    PrPointer<PrLinesData> lines =
        new PrLinesData(2, new PrPoint3[2]{{0, 0, 0}, {1, 0, 0}}, nullptr, nullptr, 0, 0, nullptr);
    ASSERT_TRUE(manager->AddGeometry(first, lines, nullptr, false));
    EXPECT_EQ(PrGeometryDeviceData::Of(lines)->m_uiPrimitiveType, uint32_t{Dev::D3DPT_TRIANGLELIST});
    EXPECT_EQ(first->GetObjectCount(), 3u);
}

TEST_F(GroupFixture, StaticGroupSharesBlocksAndLetsThemGoWithItsLastObject) {
    auto* group = static_cast<PrStaticGeometryGroup*>(manager->CreateGroup(0));
    PrPointer<PrTriShapeData> a = MakeQuadData(true, false, 1);
    PrPointer<PrTriShapeData> b = MakeQuadData(true, false, 1);
    PrGeometryDeviceData* ra = AddAndFill(group, a);
    PrGeometryDeviceData* rb = AddAndFill(group, b);
    ASSERT_TRUE(ra && rb);
    EXPECT_EQ(group->GetSetCount(), 1u);
    EXPECT_EQ(ra->GetChip(0)->m_pkVB, rb->GetChip(0)->m_pkVB);
    EXPECT_EQ(rb->m_uiBaseVertexIndex, 4u);  // the second quad follows the first
    // Refilling with an unchanged size keeps the chip.
    PrVBChip* chip = rb->GetChip(0);
    EXPECT_EQ(vertexBuffers->FillGeometryBuffer(b, nullptr, 1, chip, nullptr), chip);
    EXPECT_TRUE(manager->RemoveGeometry(a, nullptr));
    EXPECT_EQ(group->GetSetCount(), 1u);
    EXPECT_TRUE(manager->RemoveGeometry(b, nullptr));
    EXPECT_EQ(group->GetSetCount(), 0u);
    EXPECT_TRUE(manager->DestroyGroup(group));
}

TEST_F(GroupFixture, DynamicGroupRewritesDataEveryFrameFromSharedRings) {
    PrD3DGeometryGroup* dynamic = manager->CreateGroup(2);
    ASSERT_TRUE(dynamic->IsDynamic());
    PrPointer<PrTriShapeData> a = MakeQuadData(false, true, 1);
    PrPointer<PrTriShapeData> b = MakeQuadData(false, true, 1);
    PrGeometryDeviceData* ra = AddAndFill(dynamic, a);
    EXPECT_EQ(a->GetDirtyFlags() & 0xF000, 0x8000);
    PrGeometryDeviceData* rb = AddAndFill(dynamic, b);
    ASSERT_TRUE(ra && rb);
    // One chip record per vertex format; it describes the latest region.
    EXPECT_EQ(ra->GetChip(0), rb->GetChip(0));
    EXPECT_EQ(rb->GetChip(0)->m_uiOffset, 4u * 24u);
    EXPECT_EQ(rb->m_uiBaseVertexIndex, 4u);
    // A purge (before a reset) leaves the records unpacked.
    manager->PurgeDynamic();
    EXPECT_FALSE(rb->IsPacked());
    EXPECT_TRUE(vertexBuffers->FillGeometryBuffer(b, nullptr, 0, rb->GetChip(0), nullptr));
    EXPECT_TRUE(rb->IsPacked());
    EXPECT_EQ(rb->m_uiBaseVertexIndex, 0u);
}

TEST_F(GroupFixture, HardwareSkinningGivesEveryPartitionARecord) {
    manager->SetHardwareSkinning(true);
    PrD3DGeometryGroup* unshared = manager->CreateGroup(1);
    PrPointer<PrTriShapeData> data = MakeQuadData(true, false, 1);
    PrPointer<PrSkinInstance> skin = new PrSkinInstance;
    PrPointer<PrSkinPartition> partitions = new PrSkinPartition;
    skin->SetSkinPartition(partitions);
    // Three partitions, the middle one in strips.
    auto& list = const_cast<std::vector<PrSkinPartition::Partition>&>(partitions->GetPartitions());
    list.resize(3);
    list[1].m_usStrips = 1;
    for (auto& p : list) {
        p.m_usVertices = 2;
        p.m_usBonesPerVertex = 4;
        p.m_bHasVertexMap = true;
        p.m_kVertexMap = {3, 1};
        p.m_kWeights = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.25f, 0.25f, 0.0f};
    }
    ASSERT_TRUE(manager->AddGeometry(unshared, data, skin, false));
    EXPECT_FALSE(manager->AddGeometry(unshared, data, skin, false));
    EXPECT_EQ(unshared->GetObjectCount(), 3u);
    EXPECT_EQ(PrGeometryDeviceData::GetSlot(&list[1])->m_uiPrimitiveType, uint32_t{Dev::D3DPT_TRIANGLESTRIP});
    PrGeometryDeviceData* record = PrGeometryDeviceData::GetSlot(&list[0]);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->m_uiPrimitiveType, uint32_t{Dev::D3DPT_TRIANGLELIST});
    record->SetStreamCount(1);
    record->m_uiVertexCount = 2;
    record->m_kStrides[0] = 44;
    PrVBChip* chip = vertexBuffers->FillPartitionBuffer(data, skin, &list[0], 0xFF, nullptr, nullptr);
    ASSERT_TRUE(chip);
    const auto bytes = Bytes(chip);
    const uint32_t stride = 12 + 12 + 12 + 8;
    ASSERT_EQ(bytes.size(), 2u * stride);
    EXPECT_EQ(At<float>(bytes, 8), 2.0f);            // vertex 0 is data vertex 3
    EXPECT_EQ(At<float>(bytes, 12 + 8), 0.3f);       // three of four weights
    EXPECT_EQ(At<float>(bytes, stride + 12), 0.5f);  // second vertex's first weight
    EXPECT_TRUE(manager->RemoveGeometry(data, skin));
    EXPECT_EQ(unshared->GetObjectCount(), 0u);
    EXPECT_EQ(PrGeometryDeviceData::GetSlot(&list[0]), nullptr);
}

TEST_F(GroupFixture, RecordsOutlivingTheirGroupKeepNoChip) {
    PrD3DGeometryGroup* unshared = manager->CreateGroup(1);
    PrPointer<PrTriShapeData> data = MakeQuadData(false, false, 0);
    PrGeometryDeviceData* record = AddAndFill(unshared, data);
    ASSERT_TRUE(record && record->IsPacked());
    manager.reset();
    EXPECT_EQ(record->m_pkGroup, nullptr);
    EXPECT_FALSE(record->IsPacked());
    data = nullptr;  // the record goes with its data, touching no group
}

TEST(RendererGeometryGroups, DrawnDataJoinsTheUnsharedOrTheDynamicGroup) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    PrD3DGeometryGroupManager* groups = renderer->GetGeometryGroupManager();
    ASSERT_TRUE(groups);
    PrD3DGeometryGroup* unshared = groups->CreateGroup(1);
    PrD3DGeometryGroup* dynamic = groups->CreateGroup(2);
    EXPECT_EQ(groups->GetGroupCount(), 2u);  // both made with the renderer

    PrPointer<PrTriShapeData> still = MakeQuadData(true, true, 1);
    PrDX9GeometryRecord* record = renderer->PackGeometry(still);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->m_pkGroup, unshared);
    EXPECT_TRUE(record->IsPacked());
    EXPECT_TRUE(record->m_spIB);
    EXPECT_EQ(record->m_uiIndexCount, 6u);
    EXPECT_EQ(renderer->PackGeometry(still), record);  // unchanged: nothing repacked

    PrPointer<PrTriShapeData> moving = MakeQuadData(false, false, 1);
    moving->SetConsistency(PrGeometryData::VOLATILE);
    PrDX9GeometryRecord* ring = renderer->PackGeometry(moving);
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->m_pkGroup, dynamic);
    const uint32_t first = ring->m_uiBaseVertex;
    moving->MarkAsChanged(PrGeometryData::VERTEX_MASK);
    ASSERT_EQ(renderer->PackGeometry(moving), ring);
    EXPECT_EQ(ring->m_uiBaseVertex, first + 4);  // the next region of the ring

    renderer->PurgeGeometryData(still);
    EXPECT_EQ(still->GetRendererData(), nullptr);
    EXPECT_EQ(unshared->GetObjectCount(), 0u);
    EXPECT_NE(still->GetVertices(), nullptr);  // the arrays stay with the data
}

TEST(RendererGeometryGroups, PrecachedGeometryIsWrittenAtTheNextSceneStart) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    auto makeShape = [] {
        auto* v = new PrPoint3[3]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        return PrPointer<PrTriShape>(new PrTriShape(3, v, nullptr, nullptr, nullptr, 0, 0, 1, new uint16_t[3]{0, 1, 2}));
    };
    PrPointer<PrTriShape> a = makeShape();
    PrPointer<PrTriShape> b = makeShape();
    PrPointer<PrTriShape> moving = makeShape();
    moving->GetModelData()->SetConsistency(PrGeometryData::VOLATILE);
    ASSERT_TRUE(renderer->PrecacheGeometry(a, 0, nullptr, 0, 0));
    ASSERT_TRUE(renderer->PrecacheGeometry(b, 0, nullptr, 0, 0));
    EXPECT_TRUE(renderer->PrecacheGeometry(moving, 0, nullptr, 0, 0));  // never precached
    EXPECT_EQ(renderer->GetPrePackedCount(), 2u);
    PrPointer<PrLinesData> lineData =
        new PrLinesData(2, new PrPoint3[2]{{0, 0, 0}, {1, 0, 0}}, nullptr, nullptr, 0, 0, nullptr);
    PrPointer<PrLines> lines = new PrLines(lineData);
    EXPECT_FALSE(renderer->PrecacheGeometry(lines, 0, nullptr, 0, 0));

    // A purged geometry leaves the queue; the other is written at the scene start.
    renderer->PurgeGeometryData(b->GetModelData());
    EXPECT_EQ(renderer->GetPrePackedCount(), 1u);
    renderer->StartScene();
    renderer->FinishScene();
    EXPECT_EQ(renderer->GetPrePackedCount(), 0u);
    auto* record = dynamic_cast<PrDX9GeometryRecord*>(a->GetModelData()->GetRendererData());
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->IsPacked());
    EXPECT_TRUE(record->m_spIB);
    EXPECT_EQ(b->GetModelData()->GetRendererData(), nullptr);
}

TEST(RendererGeometryGroups, SkinnedGeometryWithoutPartitionsIsSkinnedOnceAFrame) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    auto* v = new PrPoint3[3]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    PrPointer<PrTriShape> shape = new PrTriShape(3, v, nullptr, nullptr, nullptr, 0, 0, 1, new uint16_t[3]{0, 1, 2});
    PrPointer<PrNode> root = new PrNode;
    auto* bone = new PrNode;
    bone->SetTranslate(PrPoint3(0, 0, 5));
    root->AttachChild(bone);
    root->AttachChild(shape);
    std::vector<PrSkinData::BoneData> bones(1);
    bones[0].m_kSkinToBone.MakeIdentity();
    for (uint16_t i = 0; i < 3; ++i) bones[0].m_kWeights.push_back({i, 1.0f});
    PrTransform identity;
    identity.MakeIdentity();
    auto* skinData = new PrSkinData(std::move(bones), identity, shape->GetModelData()->GetVertices(), 3);
    shape->SetSkinInstance(new PrSkinInstance(skinData, root, {bone}));
    root->Update(0.0f);
    root->UpdatePropertiesDownward();
    ASSERT_FALSE(renderer->UseHardwareSkinning(shape));

    renderer->StartScene();
    renderer->DrawShape(shape);
    auto* record = dynamic_cast<PrDX9GeometryRecord*>(shape->GetModelData()->GetRendererData());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->m_pkGroup, renderer->GetGeometryGroupManager()->CreateGroup(2));  // the rings
    const uint32_t base = record->m_uiBaseVertex;
    renderer->DrawShape(shape);
    EXPECT_EQ(record->m_uiBaseVertex, base);  // not skinned again in the frame
    renderer->FinishScene();
    PrVBChip* chip = record->GetChip(0);
    ASSERT_TRUE(chip && chip->m_pkVB);
    void* p = nullptr;
    ASSERT_FALSE(Dev::Failed(chip->m_pkVB->Lock(chip->m_uiOffset, chip->m_uiSize, &p, 0)));
    float z = 0;
    std::memcpy(&z, static_cast<uint8_t*>(p) + 8, 4);
    chip->m_pkVB->Unlock();
    EXPECT_FLOAT_EQ(z, 5.0f);  // moved with its bone
    EXPECT_EQ(shape->GetModelData()->GetVertices()[0].z, 0.0f);  // the data keeps its own positions
}

// Precached static data is complete after the scene start (indices and the
// draw view) and may then give up its arrays by its keep flags, but only when
// the renderer is asked to: by default every array stays.
TEST(RendererGeometryGroups, PrecachedStaticDataGivesUpArraysByItsKeepFlagsWhenAsked) {
    struct Case {
        bool release;
        uint8_t keep;
        bool positions, normals, colors, textures, indices;
    };
    const Case cases[] = {
        {false, 0x00, true, true, true, true, true},     // the default: everything stays
        {true, 0x11, true, true, false, false, true},    // positions and indices kept; normals without 0x40 stay
        {true, 0x40, false, false, false, false, false}, // nothing kept
        {true, 0x0E, false, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.keep) + (c.release ? 1000 : 0));
        PrPointer<PrDX9Renderer> renderer = MakeRenderer();
        ASSERT_TRUE(renderer);
        renderer->SetReleaseStaticArrays(c.release);
        PrPointer<PrTriShape> shape = new PrTriShape(MakeQuadData(true, true, 1));
        PrTriShapeData* data = shape->GetShapeData();
        data->SetConsistency(PrGeometryData::STATIC);
        data->SetKeepFlags(c.keep);
        ASSERT_TRUE(renderer->PrecacheGeometry(shape, 0, nullptr, 0, 0));
        Dev::NullDevice* device = NullDeviceOf(renderer);
        device->EnableCallLog(true);
        renderer->StartScene();
        auto* record = dynamic_cast<PrDX9GeometryRecord*>(data->GetRendererData());
        ASSERT_TRUE(record);
        EXPECT_TRUE(record->m_spVB);
        EXPECT_TRUE(record->m_spIB);
        EXPECT_EQ(data->GetVertices() != nullptr, c.positions);
        EXPECT_EQ(data->GetNormals() != nullptr, c.normals);
        EXPECT_EQ(data->GetColors() != nullptr, c.colors);
        EXPECT_EQ(data->GetTextures() != nullptr, c.textures);
        EXPECT_EQ(data->GetTriList() != nullptr, c.indices);
        EXPECT_EQ(data->GetVertexCount(), 4u);
        // Still drawn from the device record, without writing the vertices again.
        const size_t locksBefore = static_cast<size_t>(std::count_if(
            device->GetCallLog().begin(), device->GetCallLog().end(),
            [](const std::string& l) { return l.find("Lock") != std::string::npos; }));
        shape->UpdatePropertiesDownward();
        renderer->SetCurrentStates(shape->GetPropertyState(), nullptr);
        renderer->DrawShape(shape);
        renderer->FinishScene();
        const auto& log = device->GetCallLog();
        EXPECT_EQ(std::count_if(log.begin(), log.end(),
                                [](const std::string& l) { return l.rfind("DrawIndexedPrimitive", 0) == 0; }),
                  1);
        EXPECT_EQ(static_cast<size_t>(std::count_if(log.begin(), log.end(), [](const std::string& l) {
                      return l.find("Lock") != std::string::npos;
                  })),
                  locksBefore);
    }
}
