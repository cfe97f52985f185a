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

namespace {

PrAVObject* BoneOf(PrTriShape* shape, uint32_t index) { return shape->GetSkinInstance()->GetBones()[index]; }

} // namespace

// A bone scale of 1.02 marks the skin scaled (normals renormalised for its
// draw); 1.005 does not. The per-draw mark is cleared after the draw.
TEST(RendererSkinning, BoneScaleOutsideTheToleranceMarksTheSkinScaled) {
    struct Case {
        float scale;
        bool scaled;
    };
    for (const Case c : {Case{1.02f, true}, Case{1.005f, false}, Case{0.98f, true}}) {
        SCOPED_TRACE(c.scale);
        PrPointer<PrDX9Renderer> renderer = MakeRenderer();
        ASSERT_TRUE(renderer);
        PrTriShape* shape = nullptr;
        PrPointer<PrNode> root = MakeSkinnedStrip(shape, 4);
        BoneOf(shape, 3)->SetScale(c.scale);
        root->Update(0.0f);
        Dev::NullDevice* device = NullDeviceOf(renderer);
        renderer->StartScene();
        renderer->DrawShape(shape);
        EXPECT_EQ(shape->GetSkinInstance()->GetBoneMatrices().m_bScaled, c.scaled);
        EXPECT_EQ(device->GetRenderStateValue(Dev::D3DRS_NORMALIZENORMALS), c.scaled ? 1u : 0u);
        EXPECT_FALSE(renderer->GetRenderState()->GetScaledModel(1));
        renderer->FinishScene();
    }
}

// Bone matrices are computed once a frame; the next frame computes them again.
TEST(RendererSkinning, BoneMatricesFollowTheFrameStamp) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    PrTriShape* shape = nullptr;
    PrPointer<PrNode> root = MakeSkinnedStrip(shape, 4);
    PrSkinInstance* skin = shape->GetSkinInstance();
    const auto& matrices = skin->GetBoneMatrices();
    ASSERT_TRUE(renderer->ComputeBoneMatrices(skin, PrDX9Renderer::BONE_FORM_4X4, false));
    EXPECT_EQ(matrices.m_uiForm, 4u);
    ASSERT_EQ(matrices.m_kMatrices.size(), 8u * 16u);
    EXPECT_FLOAT_EQ(matrices.m_kMatrices[2 * 16 + 12], 0.0f);
    BoneOf(shape, 2)->SetTranslate(PrPoint3(5.0f, 0.0f, 0.0f));
    root->Update(0.0f);
    renderer->ComputeBoneMatrices(skin, PrDX9Renderer::BONE_FORM_4X4, false);
    EXPECT_FLOAT_EQ(matrices.m_kMatrices[2 * 16 + 12], 0.0f);  // same frame: kept
    renderer->StartScene();
    renderer->FinishScene();
    renderer->ComputeBoneMatrices(skin, PrDX9Renderer::BONE_FORM_4X4, false);
    EXPECT_FLOAT_EQ(matrices.m_kMatrices[2 * 16 + 12], 5.0f);
    // Released data is computed again whatever the frame.
    renderer->ReleaseSkinInstanceData(skin);
    EXPECT_EQ(matrices.m_uiCount, 0u);
    EXPECT_EQ(matrices.m_uiForm, 4u);
    renderer->ComputeBoneMatrices(skin, PrDX9Renderer::BONE_FORM_4X4, false);
    EXPECT_EQ(matrices.m_uiCount, 8u);
}

// The 3x4 form holds rows (s R[i][0..2], T[i]); the 4x4 form the device rows.
// With the extra world the bones stay in skin space and the root is kept apart.
TEST(RendererSkinning, BoneMatrixFormsAndTheExtraWorld) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    PrTriShape* shape = nullptr;
    PrPointer<PrNode> root = MakeSkinnedStrip(shape, 4);
    PrSkinInstance* skin = shape->GetSkinInstance();
    PrMatrix3 rotation;
    rotation.MakeZRotation(0.5f);
    BoneOf(shape, 1)->SetRotate(rotation);
    BoneOf(shape, 1)->SetTranslate(PrPoint3(1.0f, 2.0f, 3.0f));
    BoneOf(shape, 1)->SetScale(2.0f);
    root->SetTranslate(PrPoint3(10.0f, 0.0f, 0.0f));
    root->Update(0.0f);
    const PrTransform& world = BoneOf(shape, 1)->GetWorldTransform();
    const auto& matrices = skin->GetBoneMatrices();

    ASSERT_TRUE(renderer->ComputeBoneMatrices(skin, PrDX9Renderer::BONE_FORM_3X4, false));
    EXPECT_EQ(matrices.m_uiForm, 3u);
    ASSERT_EQ(matrices.m_kMatrices.size(), 8u * 12u);
    const float* m = &matrices.m_kMatrices[12];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) EXPECT_FLOAT_EQ(m[i * 4 + j], world.m_Rotate(i, j) * 2.0f);
        EXPECT_FLOAT_EQ(m[i * 4 + 3], (&world.m_Translate.x)[i]);
    }
    EXPECT_TRUE(matrices.m_kRootMatrix.empty());

    // Another form in the same frame is computed at once.
    ASSERT_TRUE(renderer->ComputeBoneMatrices(skin, PrDX9Renderer::BONE_FORM_4X4, false));
    ASSERT_EQ(matrices.m_kMatrices.size(), 8u * 16u);
    const std::vector<float> worldForm(matrices.m_kMatrices.begin() + 16, matrices.m_kMatrices.begin() + 32);
    EXPECT_FLOAT_EQ(worldForm[12], world.m_Translate.x);
    EXPECT_FLOAT_EQ(worldForm[3], 0.0f);
    EXPECT_FLOAT_EQ(worldForm[15], 1.0f);

    renderer->ReleaseSkinInstanceData(skin);
    ASSERT_TRUE(renderer->ComputeBoneMatrices(skin, PrDX9Renderer::BONE_FORM_4X4, true));
    ASSERT_EQ(matrices.m_kRootMatrix.size(), 16u);
    EXPECT_FLOAT_EQ(matrices.m_kRootMatrix[12], 10.0f);  // skin to world: the root's place
    // Bone (skin space) then root gives the world form.
    const float* bone = &matrices.m_kMatrices[16];
    const float* rootM = matrices.m_kRootMatrix.data();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float v = 0.0f;
            for (int k = 0; k < 4; ++k) v += bone[r * 4 + k] * rootM[k * 4 + c];
            EXPECT_NEAR(v, worldForm[r * 4 + c], 1e-4f) << r << "," << c;
        }
}

// Precached hardware-skinned geometry has its partitions packed at the next
// scene start; its draw then makes no buffers. Purging the partitions takes a
// waiting request out of the queue.
TEST(RendererSkinning, PrecachedPartitionsArePackedAtTheSceneStart) {
    auto creates = [](const std::vector<std::string>& log) {
        return std::count_if(log.begin(), log.end(),
                             [](const std::string& l) { return l.rfind("CreateVertexBuffer", 0) == 0; });
    };
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    PrTriShape* shape = nullptr;
    PrPointer<PrNode> root = MakeSkinnedStrip(shape, 4);
    const auto partitions = static_cast<long>(shape->GetSkinInstance()->GetSkinPartition()->GetPartitionCount());
    ASSERT_TRUE(renderer->PrecacheGeometry(shape, 0, nullptr, 0, 0));
    ASSERT_TRUE(renderer->PrecacheGeometry(shape, 0, nullptr, 0, 0));  // queued once
    EXPECT_EQ(renderer->GetPrePackedCount(), 1u);
    Dev::NullDevice* device = NullDeviceOf(renderer);
    device->EnableCallLog(true);
    renderer->StartScene();
    EXPECT_EQ(renderer->GetPrePackedCount(), 0u);
    EXPECT_EQ(creates(device->GetCallLog()), partitions);
    device->ClearCallLog();
    renderer->SetCurrentStates(shape->GetPropertyState(), nullptr);
    renderer->DrawShape(shape);
    renderer->FinishScene();
    EXPECT_EQ(creates(device->GetCallLog()), 0);
    EXPECT_EQ(Draws(device->GetCallLog()), static_cast<size_t>(partitions));
    // Packed already: nothing is queued again.
    ASSERT_TRUE(renderer->PrecacheGeometry(shape, 0, nullptr, 0, 0));
    EXPECT_EQ(renderer->GetPrePackedCount(), 0u);

    PrTriShape* other = nullptr;
    PrPointer<PrNode> otherRoot = MakeSkinnedStrip(other, 4);
    ASSERT_TRUE(renderer->PrecacheGeometry(other, 0, nullptr, 0, 0));
    EXPECT_EQ(renderer->GetPrePackedCount(), 1u);
    renderer->PurgeSkinPartitions(other->GetSkinInstance()->GetSkinPartition());
    EXPECT_EQ(renderer->GetPrePackedCount(), 0u);
}
