// Skin data and skin instances (records, old files, weights, bounds, software
// skinning, cloning, debugging texts) and the cutting of skinned meshes into
// bone-limited partitions.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "EngineTestUtil.h"
#include "engine3d/main/PrSkin.h"
#include "tools/modelgen/Lineman.h"

using namespace EngineTest;

namespace {

// A triangle mesh owning copies of the given positions and indices.
PrTriShape* MakeMesh(const std::vector<PrPoint3>& positions, const std::vector<uint16_t>& indices) {
    auto* v = new PrPoint3[positions.size()];
    std::copy(positions.begin(), positions.end(), v);
    auto* t = new uint16_t[indices.size()];
    std::copy(indices.begin(), indices.end(), t);
    return new PrTriShape(static_cast<uint16_t>(positions.size()), v, nullptr, nullptr, nullptr, 0, 0,
                          static_cast<uint16_t>(indices.size() / 3), t);
}

PrSkinData* MakeSkin(uint32_t boneCount, const std::vector<Influences>& lists, const PrPoint3* positions) {
    return MakeSkinData(boneCount, lists, positions);
}

// The generated character's humanoid mesh (see tools/modelgen/Lineman.h).
using Humanoid = ModelGen::HumanoidMesh;
Humanoid MakeHumanoid() { return ModelGen::MakeHumanoidMesh(); }

std::vector<std::array<uint16_t, 3>> MeshTriangles(const PrTriBasedGeomData* data) {
    std::vector<std::array<uint16_t, 3>> triangles;
    for (uint16_t t = 0; t < data->GetTriangleCount(); ++t) {
        std::array<uint16_t, 3> tri{};
        data->GetTriangle(t, tri[0], tri[1], tri[2]);
        triangles.push_back(tri);
    }
    return triangles;
}

// Checks what every partitioning must give and answers, per mesh vertex, its
// final bone -> weight map (the same in every partition holding the vertex).
std::vector<std::map<uint16_t, float>> CheckPartitions(const PrSkinPartition& partition, const PrTriBasedGeomData* mesh,
                                                       const std::vector<Influences>& original, uint32_t P,
                                                       uint32_t W, bool wantPalette) {
    std::vector<std::map<uint16_t, float>> finals(mesh->GetVertexCount());
    std::vector<bool> seen(mesh->GetVertexCount(), false);
    std::multiset<std::array<uint16_t, 3>> covered;
    for (const auto& p : partition.GetPartitions()) {
        std::set<uint16_t> used;
        EXPECT_EQ(p.m_usStrips, 0u);
        EXPECT_EQ(p.m_kBones.size(), p.m_usBones);
        EXPECT_GE(p.m_usBones, W);
        EXPECT_LE(p.m_usBones, std::max(P, W));
        EXPECT_EQ(p.m_usBonesPerVertex, P == W ? p.m_usBones : W);
        EXPECT_EQ(p.m_bHasBonePalette, P != W || wantPalette);
        EXPECT_EQ(p.m_kTriangles.size(), 3u * p.m_usTriangles);
        for (uint32_t i = 0; i < p.m_kTriangles.size(); i += 3) {
            std::array<uint16_t, 3> tri{};
            for (int k = 0; k < 3; ++k) tri[k] = p.m_kVertexMap[p.m_kTriangles[i + k]];
            covered.insert(tri);
        }
        for (uint32_t v = 0; v < p.m_usVertices; ++v) {
            const uint16_t vertex = p.m_kVertexMap[v];
            std::map<uint16_t, float> weights;
            float sum = 0;
            for (uint32_t k = 0; k < p.m_usBonesPerVertex; ++k) {
                const uint32_t at = v * p.m_usBonesPerVertex + k;
                const uint32_t slot = P == W ? k : p.m_kBonePalette[at];
                if (P == W && wantPalette) {
                    EXPECT_EQ(p.m_kBonePalette[at], k);
                }
                if (slot >= p.m_usBones) {
                    ADD_FAILURE() << "palette entry " << slot << " beyond the partition's bones";
                    continue;
                }
                const float w = p.m_kWeights[at];
                sum += w;
                if (w > 0) {
                    weights[p.m_kBones[slot]] += w;
                    used.insert(p.m_kBones[slot]);
                }
            }
            EXPECT_NEAR(sum, 1.0f, 1e-5f) << "vertex " << vertex;
            EXPECT_LE(weights.size(), W);
            for (const auto& [bone, w] : weights) {
                const bool had = std::any_of(original[vertex].begin(), original[vertex].end(),
                                             [bone = bone](const auto& e) { return e.first == bone; });
                EXPECT_TRUE(had) << "vertex " << vertex << " gained bone " << bone;
            }
            if (seen[vertex]) {
                EXPECT_EQ(weights.size(), finals[vertex].size());
                for (const auto& [bone, w] : weights) EXPECT_NEAR(finals[vertex][bone], w, 1e-6f);
            }
            seen[vertex] = true;
            finals[vertex] = weights;
        }
        EXPECT_LE(used.size(), P);
    }
    // Every triangle that is not degenerate is in exactly one partition.
    std::multiset<std::array<uint16_t, 3>> expected;
    for (const auto& tri : MeshTriangles(mesh))
        if (!PrSkinPartition::IsDegenerate(tri)) expected.insert(tri);
    EXPECT_EQ(covered, expected);
    return finals;
}

} // namespace

// ---------------------------------------------------------------------------
// Partitioning

TEST(SkinPartitioning, HumanoidFitsTheBoneLimits) {
    const Humanoid h = MakeHumanoid();
    PrPointer<PrTriShape> mesh = MakeMesh(h.positions, h.indices);
    PrPointer<PrSkinData> skin = MakeSkin(Humanoid::BONES, h.lists, h.positions.data());
    struct Case {
        uint32_t P, W;
        bool palette;
    };
    for (const Case c : {Case{4, 4, true}, Case{4, 4, false}, Case{4, 2, false}, Case{6, 3, true}, Case{3, 3, true}}) {
        SCOPED_TRACE(testing::Message() << "P " << c.P << " W " << c.W << " palette " << c.palette);
        PrPointer<PrSkinPartition> partition = new PrSkinPartition;
        ASSERT_TRUE(partition->MakePartitions(mesh->GetShapeData(), skin, c.P, c.W, c.palette));
        EXPECT_GT(partition->GetPartitionCount(), 1u);
        const auto finals = CheckPartitions(*partition, mesh->GetShapeData(), h.lists, c.P, c.W, c.palette);
        // Seam vertices share their first vertex's position and bones: they
        // lose the same bones and end with the same weights.
        for (auto [first, seam] : h.seams) EXPECT_EQ(finals[first], finals[seam]) << "seam " << first;
        // The same input gives the same partitions.
        PrPointer<PrSkinPartition> again = new PrSkinPartition;
        ASSERT_TRUE(again->MakePartitions(mesh->GetShapeData(), skin, c.P, c.W, c.palette));
        EXPECT_TRUE(again->MatchesObject(partition));
    }
}

TEST(SkinPartitioning, StripsArePartitionedByTheirTriangles) {
    // Strips (0 1 2 3) and (1 4 3); each vertex follows its own bone.
    PrPointer<PrTriStrips> strips = MakeStrips("Strips");
    const std::vector<Influences> lists = {{{0, 1}}, {{1, 1}}, {{2, 1}}, {{3, 0.5f}, {0, 0.5f}}, {{4, 1}}};
    PrPointer<PrSkinData> skin = MakeSkin(5, lists, strips->GetModelData()->GetVertices());
    auto* data = static_cast<PrTriBasedGeomData*>(strips->GetModelData());
    PrPointer<PrSkinPartition> partition = new PrSkinPartition;
    ASSERT_TRUE(partition->MakePartitions(data, skin, 3, 3, false));
    EXPECT_EQ(partition->GetPartitionCount(), 3u);
    CheckPartitions(*partition, data, lists, 3, 3, false);
}

TEST(SkinPartitioning, VertexOverTheWeightLimitKeepsItsLargestWeights) {
    // One triangle of four bones (within P = 4); vertex 0 has four weights and W = 2.
    PrPointer<PrTriShape> mesh = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    const std::vector<Influences> lists = {{{0, 0.1f}, {1, 0.5f}, {2, 0.3f}, {3, 0.1f}}, {{1, 1}}, {{1, 2}}};
    PrPointer<PrSkinData> skin = MakeSkin(4, lists, mesh->GetModelData()->GetVertices());
    PrPointer<PrSkinPartition> partition = new PrSkinPartition;
    ASSERT_TRUE(partition->MakePartitions(mesh->GetShapeData(), skin, 4, 2, false));
    ASSERT_EQ(partition->GetPartitionCount(), 1u);
    const auto& p = partition->GetPartitions()[0];
    EXPECT_EQ(p.m_kBones, (std::vector<uint16_t>{1, 2}));
    EXPECT_EQ(p.m_usBonesPerVertex, 2u);
    ASSERT_EQ(p.m_kWeights.size(), 6u);
    EXPECT_NEAR(p.m_kWeights[0], 0.625f, 1e-6f);
    EXPECT_NEAR(p.m_kWeights[1], 0.375f, 1e-6f);
    EXPECT_EQ(p.m_kBonePalette, (std::vector<uint8_t>{0, 1, 0, 0, 0, 0}));
    // Vertices with a single weight are padded with weight 0.
    EXPECT_EQ(p.m_kWeights[2], 1.0f);
    EXPECT_EQ(p.m_kWeights[3], 0.0f);
}

TEST(SkinPartitioning, SameCornerPositionsLoseTheWeakestBoneTogether) {
    // Triangle (0, 1, 2) has three bones and P = 2: bone 2 (largest weight 0.2)
    // is the weakest. Vertex 3 shares vertex 0's position and bones and loses
    // it too, though its own triangle (3, 4, 5) fits; vertex 6 has the same
    // position but other bones and keeps its weights.
    const std::vector<PrPoint3> positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {-1, 0, 0},
                                             {0, -1, 0}, {0, 0, 0}, {2, 0, 0}, {2, 2, 0}};
    PrPointer<PrTriShape> mesh = MakeMesh(positions, {0, 1, 2, 3, 4, 5, 6, 7, 8});
    const std::vector<Influences> lists = {{{0, 0.8f}, {2, 0.2f}}, {{1, 1}}, {{0, 1}}, {{0, 0.8f}, {2, 0.2f}},
                                           {{0, 1}},          {{2, 1}}, {{0, 0.8f}, {1, 0.2f}}, {{0, 1}}, {{1, 1}}};
    PrPointer<PrSkinData> skin = MakeSkin(3, lists, positions.data());
    std::vector<PrSkinPartition::InfluenceList> influences = PrSkinPartition::BuildInfluenceLists(9, skin);
    std::vector<PrSkinPartition::Triangle> triangles = MeshTriangles(mesh->GetShapeData());
    ASSERT_TRUE(PrSkinPartition::LimitTriangleBones(mesh->GetShapeData(), triangles, influences, 2, 4));
    for (const uint16_t vertex : {0, 3}) {
        ASSERT_EQ(influences[vertex].size(), 1u);
        EXPECT_EQ(influences[vertex][0].first, 0u);
        EXPECT_NEAR(influences[vertex][0].second, 1.0f, 1e-6f);
    }
    EXPECT_EQ(influences[6].size(), 2u);
    EXPECT_EQ(influences[1], (PrSkinPartition::InfluenceList{{1, 1.0f}}));

    // A corner whose only bone is the weakest cannot be reduced.
    const std::vector<Influences> stuck = {{{0, 1}}, {{1, 1}}, {{2, 0.1f}}};
    PrPointer<PrTriShape> small = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    PrPointer<PrSkinData> stuckSkin = MakeSkin(3, stuck, small->GetModelData()->GetVertices());
    PrPointer<PrSkinPartition> none = new PrSkinPartition;
    EXPECT_FALSE(none->MakePartitions(small->GetShapeData(), stuckSkin, 2, 2, true));
    EXPECT_EQ(none->GetPartitionCount(), 0u);
    // Limits are byte values.
    EXPECT_FALSE(none->MakePartitions(small->GetShapeData(), stuckSkin, 256, 4, true));
    EXPECT_FALSE(none->MakePartitions(small->GetShapeData(), stuckSkin, 4, 300, true));
    EXPECT_EQ(none->GetPartitionCount(), 0u);
}

TEST(SkinPartitioning, BoneSetsAreCollectedAndMerged) {
    using Sets = std::vector<PrSkinPartition::BoneSet>;
    struct Case {
        uint32_t P;
        Sets in, out;
    };
    const std::vector<Case> cases = {
        // The first pair with the largest overlap merges; then nothing fits.
        {3, {{0, 1}, {1, 2}, {2, 3}}, {{0, 1, 2}, {2, 3}}},
        {4, {{0, 1}, {1, 2}, {2, 3}}, {{0, 1, 2, 3}}},
        // An overlap of 0 still merges.
        {4, {{0, 1}, {5, 6}}, {{0, 1, 5, 6}}},
        // The last set fills the merged-away place; sets inside the union go.
        {3, {{0, 1}, {0, 2}, {1, 2}, {5}}, {{0, 1, 2}, {5}}},
        // The merged set is the last one when a set inside it goes.
        {4, {{7, 8}, {1}, {0, 1, 5}, {0, 1, 6}}, {{7, 8}, {0, 1, 5, 6}}},
        {2, {{0, 1, 2}, {3}}, {{0, 1, 2}, {3}}},
    };
    for (const Case& c : cases) {
        Sets sets = c.in;
        PrSkinPartition::MergeBoneSets(c.P, sets);
        EXPECT_EQ(sets, c.out) << "P " << c.P << ", first set size " << c.in[0].size();
    }

    // Collecting: a set inside a kept one is dropped, kept sets inside a new
    // one are removed (the last kept set taking the place).
    const std::vector<PrSkinPartition::InfluenceList> lists = {{{3, 1}}, {{1, 1}}, {{2, 1}}, {{1, 0.5f}, {3, 0.5f}},
                                                               {{4, 1}}, {{5, 1}}};
    const std::vector<PrSkinPartition::Triangle> triangles = {{0, 1, 3}, {4, 5, 0}, {0, 1, 2}, {1, 3, 3}, {0, 3, 1}};
    EXPECT_EQ(PrSkinPartition::CollectTriangleBoneSets(triangles, lists), (Sets{{3, 4, 5}, {1, 2, 3}}));
}

TEST(SkinPartitioning, TrianglesGoToTheFirstFittingSetAndUnusedSetsGo) {
    // Bones {0,1} -> set 1 (then used again), {2,3} -> set 2; a degenerate
    // triangle and one with bones {0,1,7} get no set; set 0 stays unused.
    std::vector<PrSkinPartition::BoneSet> sets = {{5, 6}, {0, 1}, {2, 3}};
    const std::vector<PrSkinPartition::InfluenceList> meshLists = {{{0, 1}}, {{1, 1}}, {{0, 1}}, {{2, 1}},
                                                             {{3, 1}}, {{2, 1}}, {{7, 1}}};
    const std::vector<PrSkinPartition::Triangle> tris = {{0, 1, 2}, {3, 4, 5}, {0, 0, 1}, {0, 1, 6}, {2, 1, 0}};
    const std::vector<int> assignment = PrSkinPartition::AssignTrianglesToSets(tris, meshLists, sets);
    // Set 0 was never used: the last set took its place with its triangles.
    EXPECT_EQ(sets, (std::vector<PrSkinPartition::BoneSet>{{2, 3}, {0, 1}}));
    EXPECT_EQ(assignment, (std::vector<int>{1, 0, -1, -1, 1}));
}

TEST(SkinPartitioning, PartitionRecordsRoundTripAndOldRecordsHaveNoFlags) {
    const Humanoid h = MakeHumanoid();
    PrPointer<PrTriShape> mesh = MakeMesh(h.positions, h.indices);
    PrPointer<PrSkinData> skin = MakeSkin(Humanoid::BONES, h.lists, h.positions.data());
    PrPointer<PrSkinPartition> partition = new PrSkinPartition;
    ASSERT_TRUE(partition->MakePartitions(mesh->GetShapeData(), skin, 4, 2, false));
    const std::vector<char> bytes = Save({partition});
    PrStream stream;
    ASSERT_TRUE(Load(stream, bytes)) << stream.GetErrorMessage();
    EXPECT_TRUE(stream.GetTopObjectAt(0)->MatchesObject(partition));
    EXPECT_EQ(Save({stream.GetTopObjectAt(0)}), bytes);

    // Before 10.0.1.18 the vertex map, weights and faces have no presence byte.
    for (const uint32_t version : {PrMakeVersion(10, 0, 1, 17), PrMakeVersion(10, 0, 1, 18)}) {
        const bool flags = version >= PrMakeVersion(10, 0, 1, 18);
        Bytes b;
        b.Header(version, 1).U16(1).Str("PrSkinPartition").U16(0).U32(0);
        b.U32(0).U32(1).U16(3).U16(1).U16(1).U16(0).U16(1).U16(4);
        if (flags) b.U8(1);
        b.U16(7).U16(8).U16(9);
        if (flags) b.U8(1);
        b.F32(1).F32(1).F32(1);
        if (flags) b.U8(1);
        b.U16(0).U16(1).U16(2);
        b.U8(1).U8(0).U8(0).U8(0);
        b.U32(1).U32(0);
        PrStream old;
        ASSERT_TRUE(Load(old, b.Get())) << old.GetErrorMessage();
        auto* loaded = PrObject::CastTo<PrSkinPartition>(old.GetTopObjectAt(0));
        ASSERT_NE(loaded, nullptr);
        ASSERT_EQ(loaded->GetPartitionCount(), 1u);
        const auto& p = loaded->GetPartitions()[0];
        EXPECT_EQ(p.m_kBones, (std::vector<uint16_t>{4}));
        EXPECT_EQ(p.m_kVertexMap, (std::vector<uint16_t>{7, 8, 9}));
        EXPECT_EQ(p.m_kWeights, (std::vector<float>{1, 1, 1}));
        EXPECT_EQ(p.m_kTriangles, (std::vector<uint16_t>{0, 1, 2}));
        EXPECT_EQ(p.m_kBonePalette, (std::vector<uint8_t>{0, 0, 0}));
    }
}

// ---------------------------------------------------------------------------
// Skin data

TEST(SkinData, WeightsAreWrittenWhenAnyBoneHasThem) {
    // Presence of each bone's weight list -> presence and counts after a round trip.
    struct Case {
        std::vector<bool> has;
        std::vector<bool> loadedHas;
        std::vector<uint16_t> loadedCounts;
    };
    const std::vector<Case> cases = {
        {{true, true}, {true, true}, {2, 2}},
        {{true, false}, {true, true}, {2, 0}},
        {{false, true}, {true, true}, {0, 2}},
        {{false, false}, {false, false}, {2, 2}},
        {{}, {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<PrSkinData::BoneData> bones(c.has.size());
        for (size_t i = 0; i < bones.size(); ++i) {
            bones[i].m_kSkinToBone.MakeIdentity();
            bones[i].m_kWeights = {{0, 0.25f}, {1, 0.75f}};
            bones[i].m_usVerts = 2;
            bones[i].m_bHasWeights = c.has[i];
            if (!c.has[i]) bones[i].m_kWeights.clear();
        }
        // Rotation elements too small to matter are written (and kept) as 0.
        if (!bones.empty()) bones[0].m_kSkinToBone.m_Rotate.m[0][1] = 1e-9f;
        PrPointer<PrSkinData> data = new PrSkinData;
        data->GetBones() = bones;
        PrStream stream;
        ASSERT_TRUE(Load(stream, Save({data}))) << stream.GetErrorMessage();
        if (!bones.empty()) {
            EXPECT_EQ(data->GetBones()[0].m_kSkinToBone.m_Rotate.m[0][1], 0.0f);
        }
        auto* loaded = PrObject::CastTo<PrSkinData>(stream.GetTopObjectAt(0));
        ASSERT_NE(loaded, nullptr);
        ASSERT_EQ(loaded->GetBoneCount(), c.has.size());
        for (size_t i = 0; i < c.has.size(); ++i) {
            const auto& bone = loaded->GetBones()[i];
            EXPECT_EQ(bone.m_bHasWeights, c.loadedHas[i]) << "bone " << i;
            EXPECT_EQ(bone.m_usVerts, c.loadedCounts[i]) << "bone " << i;
            if (c.has[i]) {
                EXPECT_EQ(bone.m_kWeights, data->GetBones()[i].m_kWeights);
            }
        }
    }
}

TEST(SkinData, OldFilesMoveThePartitionAndDropTheTrailingByte) {
    // 10.1.0.100: the partition hangs off the skin data and moves to the instance.
    Bytes b;
    b.Header(PrMakeVersion(10, 1, 0, 100), 3).U16(3).Str("PrSkinInstance").Str("PrSkinData").Str("PrSkinPartition");
    b.U16(0).U16(1).U16(2).U32(0);
    b.U32(0).U32(1).U32(NONE).U32(0);                                         // instance
    b.U32(0).Identity().F32(0).F32(0).F32(0).F32(1).U32(0).U32(2).U8(1);      // data
    b.U32(0).U32(0);                                                          // partition
    b.U32(1).U32(0);
    PrStream stream;
    ASSERT_TRUE(Load(stream, b.Get())) << stream.GetErrorMessage();
    auto* instance = PrObject::CastTo<PrSkinInstance>(stream.GetTopObjectAt(0));
    ASSERT_NE(instance, nullptr);
    ASSERT_NE(instance->GetSkinData(), nullptr);
    EXPECT_NE(instance->GetSkinPartition(), nullptr);
    EXPECT_EQ(instance->GetSkinData()->GetOldPartition(), nullptr);

    // 4.1.0.9: class names before each record, weights always present, and
    // one extra byte at the end of each skin-data record.
    Bytes old;
    old.Header(PrMakeVersion(4, 1, 0, 9), 2);
    for (int object = 0; object < 2; ++object) {
        old.Str("PrSkinData").Identity().F32(1).F32(2).F32(3).F32(1).U32(1).U32(NONE);
        old.Identity().F32(0).F32(0).F32(0).F32(1).F32(0).F32(0).F32(0).F32(1).U16(1).U16(object).F32(1);
        old.U8(0xAB);
    }
    old.U32(2).U32(0).U32(1);
    PrStream oldStream;
    ASSERT_TRUE(Load(oldStream, old.Get())) << oldStream.GetErrorMessage();
    for (uint16_t object = 0; object < 2; ++object) {
        auto* data = PrObject::CastTo<PrSkinData>(oldStream.GetTopObjectAt(object));
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->GetRootParentToSkin().m_Translate, PrPoint3(1, 2, 3));
        ASSERT_EQ(data->GetBoneCount(), 1u);
        EXPECT_EQ(data->GetBones()[0].m_kWeights, (std::vector<PrSkinData::Weight>{{object, 1.0f}}));
    }
}

TEST(SkinData, WeightsMergeAndFreeAndBoundsFollowTheBones) {
    const std::vector<PrPoint3> positions = {{0, 0, 0}, {2, 0, 0}, {0, 4, 0}, {9, 9, 9}};
    std::vector<PrSkinData::BoneData> bones(2);
    bones[0].m_kSkinToBone.MakeIdentity();
    bones[0].m_kSkinToBone.m_Translate = PrPoint3(10, 0, 0);
    bones[0].m_kWeights = {{1, 0.25f}, {0, 0.5f}, {1, 0.25f}, {1, 0.125f}};
    bones[1].m_kSkinToBone.MakeIdentity();
    bones[1].m_kSkinToBone.m_fScale = 2;
    bones[1].m_kWeights = {{2, 1.0f}, {0, 1.0f}};
    PrTransform identity;
    identity.MakeIdentity();
    PrPointer<PrSkinData> data = new PrSkinData(std::move(bones), identity, positions.data(), 4);
    // Bounds of the named vertices, carried into each bone's space.
    EXPECT_EQ(data->GetBones()[0].m_kBound.m_kCenter, PrPoint3(11, 0, 0));
    EXPECT_EQ(data->GetBones()[0].m_kBound.m_fRadius, 1.0f);
    EXPECT_EQ(data->GetBones()[1].m_kBound.m_kCenter, PrPoint3(0, 4, 0));
    EXPECT_EQ(data->GetBones()[1].m_kBound.m_fRadius, 4.0f);
    EXPECT_EQ(data->GetBones()[0].m_usVerts, 4u);

    data->MergeDuplicateWeights();
    using W = std::vector<PrSkinData::Weight>;
    EXPECT_EQ(data->GetBones()[0].m_kWeights, (W{{0, 0.5f}, {1, 0.625f}}));
    EXPECT_EQ(data->GetBones()[0].m_usVerts, 2u);
    EXPECT_EQ(data->GetBones()[1].m_kWeights, (W{{0, 1.0f}, {2, 1.0f}}));

    data->FreeVertexWeights();
    for (const auto& bone : data->GetBones()) {
        EXPECT_TRUE(bone.m_kWeights.empty());
        EXPECT_EQ(bone.m_usVerts, 2u);
    }
}

// ---------------------------------------------------------------------------
// Skin instance

namespace {

struct Rig {
    PrPointer<PrNode> root;
    PrNode* bones[2] = {};
    PrPointer<PrTriShape> mesh;
    PrPointer<PrSkinInstance> skin;
    PrMatrix3 bendRotation;
};

// A root node holding two bones (the second turned and scaled by 2) and a
// mesh whose three vertices follow both bones half and half.
Rig MakeRig() {
    Rig r;
    r.root = new PrNode;
    r.root->SetName("Root");
    r.root->SetTranslate(PrPoint3(0, 0, 1));
    for (int i = 0; i < 2; ++i) {
        r.bones[i] = new PrNode;
        r.root->AttachChild(r.bones[i]);
    }
    r.bones[0]->SetName("Spine");
    r.bones[1]->SetName("Arm");
    r.bendRotation.MakeRotation(0.5f, 0, 0, 1);
    r.bones[1]->SetRotate(r.bendRotation);
    r.bones[1]->SetScale(2);
    r.mesh = MakeMesh({{1, 0, 0}, {0, 1, 0}, {1, 1, 1}}, {0, 1, 2});
    r.root->AttachChild(r.mesh);
    PrPointer<PrSkinData> data =
        MakeSkin(2, {{{0, 0.5f}, {1, 0.5f}}, {{0, 0.5f}, {1, 0.5f}}, {{0, 0.5f}, {1, 0.5f}}}, nullptr);
    r.skin = new PrSkinInstance(data, r.root, {r.bones[0], r.bones[1]});
    r.mesh->SetSkinInstance(r.skin);
    r.root->Update(0);
    return r;
}

void ExpectNear(const PrPoint3& a, const PrPoint3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

} // namespace

TEST(SkinInstance, DeformBlendsTheBonesAtAnyStride) {
    Rig r = MakeRig();
    const PrPoint3* src = r.mesh->GetModelData()->GetVertices();
    // Normals, then binormals, then tangents.
    const PrPoint3 frames[9] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 0}, {0, 0, 1},
                                {1, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
    PrPoint3 positions[3], normals[3], binormals[3], tangents[3];
    r.skin->Deform(src, frames, 3, positions, normals, binormals, tangents, 12);
    const PrMatrix3& R = r.bendRotation;
    for (int v = 0; v < 3; ++v) {
        ExpectNear(positions[v], src[v] * 0.5f + (R * src[v]) * 1.0f, 1e-5f);
        const PrPoint3 inputs[3] = {frames[v], frames[3 + v], frames[6 + v]};
        const PrPoint3* outputs[3] = {&normals[v], &binormals[v], &tangents[v]};
        for (int k = 0; k < 3; ++k) {
            PrPoint3 expected = inputs[k] * 0.5f + (R * inputs[k]) * 0.5f;
            expected = expected * (1.0f / expected.Length());
            ExpectNear(*outputs[k], expected, 2e-3f);
        }
    }

    // Interleaved destinations, 48 bytes apart, get the same values.
    struct Vertex {
        PrPoint3 position, normal, binormal, tangent;
    } interleaved[3];
    r.skin->Deform(src, frames, 3, &interleaved[0].position, &interleaved[0].normal, &interleaved[0].binormal,
                   &interleaved[0].tangent, sizeof(Vertex));
    for (int v = 0; v < 3; ++v) {
        EXPECT_EQ(interleaved[v].position, positions[v]);
        EXPECT_EQ(interleaved[v].normal, normals[v]);
        EXPECT_EQ(interleaved[v].binormal, binormals[v]);
        EXPECT_EQ(interleaved[v].tangent, tangents[v]);
    }

    // Without tangent destinations only normals are deformed; without a root
    // parent nothing is written.
    PrPoint3 untouched[3] = {{7, 7, 7}, {7, 7, 7}, {7, 7, 7}};
    r.skin->Deform(src, frames, 3, positions, normals, untouched, nullptr, 12);
    EXPECT_EQ(untouched[0], PrPoint3(7, 7, 7));
    r.skin->SetRootParent(nullptr);
    r.skin->Deform(src, frames, 3, untouched, nullptr, nullptr, nullptr, 12);
    EXPECT_EQ(untouched[2], PrPoint3(7, 7, 7));
}

TEST(SkinInstance, ClonesFollowTheClonedBones) {
    Rig r = MakeRig();
    PrPointer<PrNode> outside = new PrNode;
    r.skin->SetBone(1, outside);
    PrPointer<PrSkinPartition> partition = new PrSkinPartition;
    r.skin->SetSkinPartition(partition);

    PrCloneContext context;
    PrPointer<PrObject> copy = r.root->CreateDeepCopy(context);
    auto* copiedMesh = PrObject::CastTo<PrTriShape>(context.FindClone(r.mesh));
    ASSERT_NE(copiedMesh, nullptr);
    PrSkinInstance* clone = copiedMesh->GetSkinInstance();
    ASSERT_NE(clone, nullptr);
    ASSERT_NE(clone, r.skin.Get());
    EXPECT_EQ(clone->GetSkinData(), r.skin->GetSkinData());
    EXPECT_EQ(clone->GetSkinPartition(), partition.Get());
    EXPECT_EQ(clone->GetRootParent(), copy.Get());
    ASSERT_EQ(clone->GetBones().size(), 2u);
    EXPECT_EQ(clone->GetBones()[0], context.FindClone(r.bones[0]));
    EXPECT_EQ(clone->GetBones()[1], outside.Get());  // not cloned: the same bone

    // The mesh cloned alone shares the instance.
    PrPointer<PrObject> alone = r.mesh->CreateDeepCopy();
    EXPECT_EQ(static_cast<PrTriShape*>(alone.Get())->GetSkinInstance(), r.skin.Get());
}

TEST(SkinInstance, DebugStringsListTheBonesSorted) {
    Rig r = MakeRig();
    PrPointer<PrNode> unnamed = new PrNode;
    r.skin->SetBone(1, unnamed);
    auto lines = [&r]() {
        PrDebugStrings strings;
        r.skin->ListDebugStrings(strings);
        const auto header = std::find(strings.begin(), strings.end(), "--- PrSkinInstance ---");
        EXPECT_NE(header, strings.end());
        return std::vector<std::string>(header, strings.end());
    };
    EXPECT_EQ(lines(), (std::vector<std::string>{"--- PrSkinInstance ---", "Root Parent = Root", "Hardware partitions = 0",
                                                 "Bone Count = 2", "    0 = <noname>", "    1 = Spine"}));
    PrPointer<PrSkinPartition> partition = new PrSkinPartition;
    ASSERT_TRUE(partition->MakePartitions(r.mesh->GetShapeData(), r.skin->GetSkinData(), 4, 4, false));
    r.skin->SetSkinPartition(partition);
    r.root->SetName("");
    const auto named = lines();
    EXPECT_EQ(named[1], "Root Parent = NULL");
    EXPECT_EQ(named[2], "Hardware partitions = 1");
}
