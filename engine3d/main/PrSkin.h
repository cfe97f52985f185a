#pragma once
// Skinning: PrSkinData (the bind pose: one transform, bound and weight list per
// bone, shared between copies of a mesh), PrSkinInstance (the bone objects that
// drive one mesh, and its root parent) and PrSkinPartition (the mesh cut into
// pieces that each use few enough bones to be drawn with one bone palette).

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

    void LoadBinary(PrStream& stream) override;
    void LinkObject(PrStream& stream) override;
    bool RegisterStreamables(PrStream& stream) override;
    void StoreBinary(PrStream& stream) override;
    bool MatchesObject(const PrObject* other) const override;
    void ListDebugStrings(PrDebugStrings& strings) const override;
    static PrObject* CreateObject();

private:
    PrPointer<PrObject> m_spOldPartition;
    PrTransform m_kRootParentToSkin;
    std::vector<BoneData> m_kBones;
};

class PrSkinPartition : public PrObject {
    PrDeclareRTTI(PrSkinPartition)
public:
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
    };

    PrSkinPartition() = default;
    ~PrSkinPartition() override;

    const std::vector<Partition>& GetPartitions() const { return m_kPartitions; }
    uint32_t GetPartitionCount() const { return static_cast<uint32_t>(m_kPartitions.size()); }

    // Cuts a triangle mesh into partitions of at most bonesPerPartition bones,
    // each vertex keeping at most weightsPerVertex weights. False (and no
    // partitions) when a vertex would lose all its weights.
    bool MakePartitions(const PrTriBasedGeomData* mesh, const PrSkinData* skin, uint32_t bonesPerPartition,
                        uint32_t weightsPerVertex, bool wantPalette);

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

    // Software skinning: writes the deformed positions (and normals, binormals
    // and tangents when both their source and destination are given) to the
    // destinations, stride bytes apart. Nothing happens without a root parent.
    void Deform(const PrPoint3* positions, const PrPoint3* normals, uint32_t count, PrPoint3* dstPositions,
                PrPoint3* dstNormals, PrPoint3* dstBinormals, PrPoint3* dstTangents, uint32_t stride) const;

    PrObject* CreateClone(PrCloneContext& context) override;
    void LoadBinary(PrStream& stream) override;
    void LinkObject(PrStream& stream) override;
    void AfterLink(PrStream& stream) override;
    bool RegisterStreamables(PrStream& stream) override;
    void StoreBinary(PrStream& stream) override;
    bool MatchesObject(const PrObject* other) const override;
    void ListDebugStrings(PrDebugStrings& strings) const override;
    static PrObject* CreateObject();

private:
    PrPointer<PrSkinData> m_spSkinData;
    PrPointer<PrSkinPartition> m_spSkinPartition;
    PrAVObject* m_pkRootParent = nullptr;
    std::vector<PrAVObject*> m_kBones;
    int32_t m_iRendererWord = -1;
};
