// Skinned geometry draws partition by partition with device vertex blending.

#include <gtest/gtest.h>

#include <algorithm>

#include "RendererTestUtil.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrSkin.h"
#include "engine3d/main/PrTriShape.h"

using namespace RendererTest;

namespace {

// Eight separate quads, quad i moved entirely by bone i.
PrPointer<PrNode> MakeSkinnedStrip(PrTriShape*& shape, uint32_t bonesPerPartition) {
    const uint16_t quads = 8;
    auto* v = new PrPoint3[quads * 4];
    auto* n = new PrPoint3[quads * 4];
    auto* tri = new uint16_t[quads * 6];
    std::vector<PrSkinData::BoneData> bones(quads);
    for (uint16_t q = 0; q < quads; ++q) {
        const float x = static_cast<float>(q);
        const PrPoint3 corners[4] = {{x, 0, 0}, {x + 1, 0, 0}, {x + 1, 1, 0}, {x, 1, 0}};
        for (uint16_t c = 0; c < 4; ++c) {
            v[q * 4 + c] = corners[c];
            n[q * 4 + c] = PrPoint3(0, 0, 1);
            bones[q].m_kWeights.push_back({static_cast<uint16_t>(q * 4 + c), 1.0f});
        }
        const uint16_t base = static_cast<uint16_t>(q * 4);
        const uint16_t t[6] = {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2), base,
                               static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)};
        std::copy(t, t + 6, tri + q * 6);
    }
    for (auto& bone : bones) bone.m_kSkinToBone.MakeIdentity();
    shape = new PrTriShape(quads * 4, v, n, nullptr, nullptr, 0, 0, quads * 2, tri);
    PrPointer<PrNode> root = new PrNode;
    std::vector<PrAVObject*> boneNodes;
    for (uint16_t q = 0; q < quads; ++q) {
        auto* bone = new PrNode;
        root->AttachChild(bone);
        boneNodes.push_back(bone);
    }
    root->AttachChild(shape);
    PrTransform identity;
    identity.MakeIdentity();
    auto* skinData = new PrSkinData(std::move(bones), identity, shape->GetModelData()->GetVertices(), quads * 4);
    auto* instance = new PrSkinInstance(skinData, root, boneNodes);
    auto* partition = new PrSkinPartition;
    partition->MakePartitions(shape->GetShapeData(), skinData, bonesPerPartition, 4, true);
    instance->SetSkinPartition(partition);
    shape->SetSkinInstance(instance);
    root->Update(0.0f);
    root->UpdatePropertiesDownward();
    return root;
}

size_t Draws(const std::vector<std::string>& log) {
    return static_cast<size_t>(std::count_if(log.begin(), log.end(), [](const std::string& line) {
        return line.rfind("DrawIndexedPrimitive", 0) == 0;
    }));
}

} // namespace

TEST(RendererSkinning, FourBonePartitionsDrawOncePerPartition) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    PrTriShape* shape = nullptr;
    PrPointer<PrNode> root = MakeSkinnedStrip(shape, 4);
    const uint32_t partitions = shape->GetSkinInstance()->GetSkinPartition()->GetPartitionCount();
    ASSERT_GE(partitions, 2u);
    Dev::NullDevice* device = NullDeviceOf(renderer);
    device->EnableCallLog(true);
    renderer->StartScene();
    renderer->SetCurrentStates(shape->GetPropertyState(), nullptr);
    renderer->DrawShape(shape);
    renderer->FinishScene();
    const auto& log = device->GetCallLog();
    EXPECT_EQ(Draws(log), partitions);
    EXPECT_NE(std::find(log.begin(), log.end(), "SetRenderState(151, 0x3)"), log.end());  // three weights
    EXPECT_NE(std::find(log.begin(), log.end(), "SetFVF(0x101C)"), log.end());  // XYZB4, UBYTE4 indices, normal
    // Blending is switched off again after the draw.
    EXPECT_EQ(device->GetRenderStateValue(Dev::D3DRS_VERTEXBLEND), 0u);
    EXPECT_EQ(shape->GetSkinInstance()->GetBoneMatrices().m_uiCount, 8u);
    // The mesh keeps its vertex arrays.
    EXPECT_NE(shape->GetModelData()->GetVertices(), nullptr);
}

TEST(RendererSkinning, PartitionsWithTooManyBonesAreSkippedByTheDefaultShader) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    PrTriShape* shape = nullptr;
    PrPointer<PrNode> root = MakeSkinnedStrip(shape, 8);  // one partition of 8 bones
    ASSERT_EQ(shape->GetSkinInstance()->GetSkinPartition()->GetPartitionCount(), 1u);
    Dev::NullDevice* device = NullDeviceOf(renderer);
    device->EnableCallLog(true);
    renderer->StartScene();
    renderer->DrawShape(shape);
    renderer->FinishScene();
    EXPECT_EQ(Draws(device->GetCallLog()), 0u);
}
