// Vertex-buffer sub-allocation and shader-constant commits on the null device.

#include <gtest/gtest.h>

#include "RendererTestUtil.h"
#include "engine3d/dx9renderer/PrVBSet.h"

using namespace RendererTest;

TEST(VertexBufferSets, BlocksAreCutBestFitFromTheBottomUp) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    auto set = PrVBSet::Create(65536, renderer->GetD3DDevice(), 0x112, 0);
    ASSERT_TRUE(set);
    // 2 x 40000: the second does not fit the first block's 25536 bytes.
    PrVBChip* a = set->Allocate(40000, false);
    PrVBChip* b = set->Allocate(40000, false);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(set->GetBlockCount(), 2u);
    EXPECT_NE(a->m_pkBlock, b->m_pkBlock);
    EXPECT_EQ(a->m_pkBlock->m_uiSize, 65536u);
    // A small request takes the block with the least sufficient space.
    PrVBChip* c = set->Allocate(1000, false);
    EXPECT_EQ(c->m_pkBlock, a->m_pkBlock);
    EXPECT_EQ(c->m_uiOffset, 40000u);
    // 70000 bytes: one block of exactly that size.
    PrVBChip* big = set->Allocate(70000, false);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->m_pkBlock->m_uiSize, 70000u);
    EXPECT_EQ(set->GetBlockCount(), 3u);

    // Freeing the lower chip, then the higher one, lowers the top to zero and
    // gives the block back.
    const uint32_t blockA = a->m_pkBlock->m_uiIndex;
    PrVBBlock* blockOfA = a->m_pkBlock;
    set->ReleaseChip(blockA, a->m_uiIndex);
    EXPECT_EQ(blockOfA->m_uiTop, 41000u);
    set->ReleaseChip(blockA, c->m_uiIndex);
    EXPECT_EQ(set->GetBlock(blockA), nullptr);
    EXPECT_EQ(set->GetBlockCount(), 2u);

    // A block left with exactly 128 bytes stays off the free list.
    auto tight = PrVBSet::Create(1128, renderer->GetD3DDevice(), 0x002, 0);
    ASSERT_TRUE(tight->Allocate(1000, false));
    EXPECT_TRUE(tight->GetFreeList().empty());
}

TEST(VertexBufferSets, DynamicRingAppendsThenWraps) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    EXPECT_EQ(PrVBDynamicSet::RoundSize(2050), 2080u);
    EXPECT_EQ(PrVBDynamicSet::RoundSize(2048), 2048u);
    PrVBDynamicSet ring(2048, renderer->GetD3DDevice(), 0x112);
    uint32_t offset = 0, flags = 0;
    ASSERT_TRUE(ring.Allocate(1000, false, false, offset, flags));
    EXPECT_EQ(offset, 0u);
    EXPECT_EQ(flags, uint32_t{Dev::D3DLOCK_DISCARD});
    ring.Allocate(1000, false, false, offset, flags);
    EXPECT_EQ(offset, 1000u);
    EXPECT_EQ(flags, uint32_t{Dev::D3DLOCK_NOOVERWRITE});
    ring.Allocate(1000, false, false, offset, flags);
    EXPECT_EQ(offset, 0u);
    EXPECT_EQ(flags, uint32_t{Dev::D3DLOCK_DISCARD});
    ring.Allocate(3000, false, false, offset, flags);
    EXPECT_EQ(ring.GetCapacity(), 3024u);
    EXPECT_EQ(offset, 0u);
}

TEST(ShaderConstants, DirtyRangesGoUpOncePerCommit) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    Dev::NullDevice* device = NullDeviceOf(renderer);
    PrDX9ShaderConstantManager* constants = renderer->GetConstantManager();
    ASSERT_NE(constants, nullptr);
    EXPECT_EQ(constants->GetRegisterCount(PrDX9ShaderConstantManager::VERTEX_FLOAT), 256u);
    EXPECT_EQ(constants->GetRegisterCount(PrDX9ShaderConstantManager::PIXEL_FLOAT), 224u);
    device->EnableCallLog(true);
    const float values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_TRUE(constants->SetVertexConstantsF(2, values, 2));
    EXPECT_TRUE(constants->SetVertexConstantsF(10, values, 1));
    EXPECT_FALSE(constants->SetPixelConstantsF(224, values, 1));  // beyond the registers: refused
    const int32_t on = 1;
    EXPECT_TRUE(constants->SetPixelConstantsB(3, &on, 1));
    constants->Commit();
    EXPECT_EQ(device->GetCallLog(),
              (std::vector<std::string>{"SetVertexShaderConstantF(2, 9)", "SetPixelShaderConstantB(3, 1)"}));
    device->ClearCallLog();
    constants->Commit();  // nothing written: nothing sent
    EXPECT_TRUE(device->GetCallLog().empty());
}
