#pragma once
// Bone level of detail: on a character's bone root, the bones animated and
// the skins drawn at each level. Level 0 animates every bone; at a coarser
// level the bones marked below it are left alone and lighter skins (their
// weights moved to an active ancestor bone) are drawn. Built from markers
// in the model: "PrBoneLOD#BoneRoot#", "PrBoneLOD#Bone#<level>" and
// "PrBoneLOD#Skin#<min>#<max>#".

#include <map>
#include <set>
#include <vector>

#include "engine3d/main/PrSkin.h"
#include "engine3d/main/PrTimeController.h"

class PrGeometry;
class PrNode;

class PrBoneLODController : public PrTimeController {
    PrDeclareRTTI(PrBoneLODController)
public:
    struct SkinInfo {
        PrGeometry* m_pkSkinGeom = nullptr;
        PrPointer<PrSkinInstance> m_spSkinInst;
    };
    using SkinMap = std::map<PrGeometry*, std::set<int32_t>>;
    using BoneLevels = std::map<PrAVObject*, int32_t>;

    PrBoneLODController() = default;
    ~PrBoneLODController() override;

    // Switches bones and skins; false for no levels, the current level or
    // one outside -1 .. levels - 1.
    bool SetLOD(int32_t level);
    int32_t GetLOD() const { return m_iLOD; }
    uint32_t GetNumberOfBoneLODs() const { return m_uiNumLODs; }
    const std::vector<std::vector<PrNode*>>& GetBoneSets() const { return m_kBoneSets; }
    const std::vector<std::vector<SkinInfo>>& GetSkinSets() const { return m_kSkinSets; }
    const std::vector<PrGeometry*>& GetShapeGroup() const { return m_kShapeGroup; }

    void Update(float) override {}
    bool AcceptsTarget(const PrObjectNET* target) const override;

    // One controller per marked bone root below the scene; false (with a
    // report through the message hook) when any cannot be built.
    static bool ProcessScene(PrAVObject* root);
    bool InitFromScene(PrNode* boneRoot, SkinMap& skins);
    bool BuildSkinLevels(SkinMap& skins, const BoneLevels& levels);
    PrSkinInstance* BuildSkinForLevel(PrGeometry* geometry, int32_t level, const SkinMap& skins,
                                      const BoneLevels& levels);
    void ClearLevels();

    static void FindBoneRoots(PrAVObject* object, std::vector<PrNode*>& roots);
    static void CollectBoneLevels(PrAVObject* object, BoneLevels& levels, std::set<int32_t>& used);
    static void CollectSkinGeometry(PrAVObject* object, std::vector<PrGeometry*>& geometry);
    static void ScanSkins(PrAVObject* object, SkinMap& skins, PrNode* boneRoot);
    void GetSkinData(std::vector<PrGeometry*>& geometry, std::vector<PrSkinInstance*>& skins) const;
    void RemoveSkinGeometry(PrGeometry* geometry);

    PrObject* CreateClone(PrCloneContext& context) override;
    void FixUpClone(PrCloneContext& context) override;
    void AfterLink(PrStream& stream) override;
    PrDeclareStreamable(PrBoneLODController)
    static PrObject* CreateObject();

    static constexpr const char* ERROR_CAPTION = "Bone LOD Creation Error";

private:
    int32_t m_iLOD = -1;
    uint32_t m_uiNumLODs = 0;
    std::vector<std::vector<PrNode*>> m_kBoneSets;
    std::vector<std::vector<SkinInfo>> m_kSkinSets;
    std::vector<PrGeometry*> m_kShapeGroup;
    std::vector<uint32_t> m_kLoadCounts;  // set sizes read, for linking
};

// The first bone-LOD controller found depth first below the object.
PrBoneLODController* PrFindBoneLODController(PrAVObject* object);
