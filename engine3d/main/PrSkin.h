#pragma once
// Skinning: PrSkinData (the bind pose: one transform, bound and weight list per
// bone, shared between copies of a mesh), PrSkinInstance (the bone objects that
// drive one mesh, and its root parent) and PrSkinPartition (the mesh cut into
// pieces that each use few enough bones to be drawn with one bone palette).

#include <array>
#include <memory>
#include <vector>

#include "engine3d/main/PrAVObject.h"

class PrSkinPartition;
class PrTriBasedGeomData;

class PrSkinData : public PrObject {
    PrDeclareRTTI(PrSkinData)
public:
    struct Weight {
        uint16_t m_usVertex = 0;
        float m_fWeight = 0.0f;
        bool operator==(const Weight&) const = default;
    };
    struct BoneData {
        PrTransform m_kSkinToBone;
        PrBound m_kBound;
        // Present or not; an absent list keeps its count.
        bool m_bHasWeights = true;
        std::vector<Weight> m_kWeights;
        uint16_t m_usVerts = 0;
    };

    PrSkinData();
    // Bone bounds are computed from the positions of the vertices each bone weighs.
    PrSkinData(std::vector<BoneData> bones, const PrTransform& rootParentToSkin, const PrPoint3* positions,
               uint32_t vertexCount);
    ~PrSkinData() override;

    uint32_t GetBoneCount() const { return static_cast<uint32_t>(m_kBones.size()); }
    const std::vector<BoneData>& GetBones() const { return m_kBones; }
    std::vector<BoneData>& GetBones() { return m_kBones; }
    const PrTransform& GetRootParentToSkin() const { return m_kRootParentToSkin; }
    void ComputeBoneBounds(const PrPoint3* positions, uint32_t vertexCount);
    // One weight per vertex and bone (duplicates summed), sorted by vertex.
    void MergeDuplicateWeights();
    void FreeVertexWeights();
    PrSkinPartition* GetOldPartition() const;
    void TakeOldPartition(PrPointer<PrSkinPartition>& out);

    // Shared, not copied: a clone is the data itself.
    PrObject* CreateClone(PrCloneContext& context) override;
    PrDeclareStreamable(PrSkinData)
    static PrObject* CreateObject();

private:
    PrPointer<PrObject> m_spOldPartition;
    PrTransform m_kRootParentToSkin;
    std::vector<BoneData> m_kBones;
};

class PrSkinPartition : public PrObject {
    PrDeclareRTTI(PrSkinPartition)
public:
    // The (bone index, weight) pairs that move one mesh vertex.
    using InfluenceList = std::vector<std::pair<uint16_t, float>>;
    // Bone indices, ascending, each once.
    using BoneSet = std::vector<uint16_t>;
    // The three vertex indices of a mesh triangle; a triangle whose indices
    // are not all different is degenerate and belongs to no partition.
    using Triangle = std::array<uint16_t, 3>;
    static bool IsDegenerate(const Triangle& t) { return t[0] == t[1] || t[1] == t[2] || t[0] == t[2]; }

    struct Partition {
        uint16_t m_usVertices = 0, m_usTriangles = 0, m_usBones = 0, m_usStrips = 0, m_usBonesPerVertex = 0;
        std::vector<uint16_t> m_kBones;
        bool m_bHasVertexMap = false;
        std::vector<uint16_t> m_kVertexMap;
        bool m_bHasWeights = false;
        std::vector<float> m_kWeights;
        std::vector<uint16_t> m_kStripLengths;
        bool m_bHasTriangles = false;
        std::vector<uint16_t> m_kTriangles;
        bool m_bHasBonePalette = false;
        std::vector<uint8_t> m_kBonePalette;
        bool operator==(const Partition&) const = default;
        uint32_t GetIndexCount() const;

        // Builds the partition from its triangles (mesh vertex indices) and
        // bone set: vertices numbered in order of first appearance, bones
        // padded with bone 0 up to weightsPerVertex. With palettePerVertex each
        // vertex keeps its own weights and their bones' positions in the
        // partition; otherwise each vertex has one weight per partition bone
        // (and, when a palette is wanted, the palette 0, 1, 2, ...).
        void Fill(const std::vector<Triangle>& triangles, const BoneSet& set, const std::vector<InfluenceList>& lists,
                  bool palettePerVertex, bool wantPalette, uint32_t weightsPerVertex);
    };

    PrSkinPartition() = default;
    ~PrSkinPartition() override;

    const std::vector<Partition>& GetPartitions() const { return m_kPartitions; }
    uint32_t GetPartitionCount() const { return static_cast<uint32_t>(m_kPartitions.size()); }

    // Cuts a triangle mesh into partitions of at most bonesPerPartition bones,
    // each vertex keeping at most weightsPerVertex weights (both 0-255).
    // False (and no partitions) when a vertex would lose all its weights or a
    // limit is out of range.
    bool MakePartitions(const PrTriBasedGeomData* mesh, const PrSkinData* skin, uint32_t bonesPerPartition,
                        uint32_t weightsPerVertex, bool wantPalette);

    // The steps of MakePartitions.
    // Per vertex, the skin's weights gathered bone by bone, each list scaled to sum 1.
    static std::vector<InfluenceList> BuildInfluenceLists(uint16_t vertexCount, const PrSkinData* skin);
    // Bone -> the largest weight any of the three vertices gives it.
    static void FillTriangleBoneTable(InfluenceList& table, uint16_t a, uint16_t b, uint16_t c,
                                      const std::vector<InfluenceList>& lists);
    // Drops the weakest bones of every triangle over bonesPerPartition (from
    // its corners and every vertex sharing a corner's position and bone list),
    // then cuts every list to its weightsPerVertex largest weights. False when
    // a vertex loses its last weight.
    static bool LimitTriangleBones(const PrTriBasedGeomData* mesh, const std::vector<Triangle>& triangles,
                                   std::vector<InfluenceList>& lists, uint32_t bonesPerPartition,
                                   uint32_t weightsPerVertex);
    // The bone sets of the triangles, none contained in another.
    static std::vector<BoneSet> CollectTriangleBoneSets(const std::vector<Triangle>& triangles,
                                                        const std::vector<InfluenceList>& lists);
    // Merges the pair of sets with the largest overlap whose union fits
    // bonesPerPartition until no pair fits.
    static void MergeBoneSets(uint32_t bonesPerPartition, std::vector<BoneSet>& sets);
    // The set of each triangle (-1: none); sets no triangle uses are removed.
    static std::vector<int> AssignTrianglesToSets(const std::vector<Triangle>& triangles,
                                                  const std::vector<InfluenceList>& lists, std::vector<BoneSet>& sets);

    PrObject* CreateClone(PrCloneContext& context) override;
    void LoadBinary(PrStream& stream) override;
    void StoreBinary(PrStream& stream) override;
    bool MatchesObject(const PrObject* other) const override;
    void ListDebugStrings(PrDebugStrings& strings) const override;
    static PrObject* CreateObject();

private:
    std::vector<Partition> m_kPartitions;
};

class PrSkinInstance : public PrObject {
    PrDeclareRTTI(PrSkinInstance)
public:
    PrSkinInstance() = default;
    PrSkinInstance(PrSkinData* data, PrAVObject* rootParent, std::vector<PrAVObject*> bones);
    ~PrSkinInstance() override;

    PrSkinData* GetSkinData() const { return m_spSkinData; }
    void SetSkinData(PrSkinData* data) { m_spSkinData = data; }
    PrSkinPartition* GetSkinPartition() const { return m_spSkinPartition; }
    void SetSkinPartition(PrSkinPartition* partition) { m_spSkinPartition = partition; }
    PrAVObject* GetRootParent() const { return m_pkRootParent; }
    void SetRootParent(PrAVObject* root) { m_pkRootParent = root; }
    const std::vector<PrAVObject*>& GetBones() const { return m_kBones; }
    void SetBone(uint32_t index, PrAVObject* bone);

    // Bone matrices kept for the renderer: computed at most once per frame
    // (the frame stamp), one per bone in the given form (4: 4x4, 3: 3x4),
    // and the root matrix when the renderer keeps it apart.
    struct BoneMatrices {
        int32_t m_iFrameStamp = -1;
        uint32_t m_uiCount = 0;
        uint32_t m_uiForm = 0;
        std::vector<float> m_kMatrices;
        std::vector<float> m_kRootMatrix;
        // The root or a bone lies outside the scales [0.99, 1.01] (normals
        // need renormalising after blending).
        bool m_bScaled = false;
    };
    BoneMatrices& GetBoneMatrices() { return m_kBoneMatrices; }
    const BoneMatrices& GetBoneMatrices() const { return m_kBoneMatrices; }
    // Frees both matrix arrays; the count becomes 0 and the form 4, and the
    // next computation runs whatever the frame.
    void ReleaseBoneMatrices();

    // Software skinning: writes the deformed positions (and normals, binormals
    // and tangents when both their source and destination are given) to the
    // destinations, stride bytes apart. Nothing happens without a root parent.
    void Deform(const PrPoint3* positions, const PrPoint3* normals, uint32_t count, PrPoint3* dstPositions,
                PrPoint3* dstNormals, PrPoint3* dstBinormals, PrPoint3* dstTangents, uint32_t stride) const;

    PrObject* CreateClone(PrCloneContext& context) override;
    PrDeclareStreamable(PrSkinInstance)
    void AfterLink(PrStream& stream) override;
    static PrObject* CreateObject();

private:
    PrPointer<PrSkinData> m_spSkinData;
    PrPointer<PrSkinPartition> m_spSkinPartition;
    PrAVObject* m_pkRootParent = nullptr;
    std::vector<PrAVObject*> m_kBones;
    BoneMatrices m_kBoneMatrices;
};
