// Bone level of detail built from markers on the generated character (its
// skin's root parent is the model root "Lineman", the bone root here): bone
// sets per level, reduced skins, switching, and the reports of bad markers.

#include <gtest/gtest.h>

#include <string>

#include "AnimationTestUtil.h"
#include "engine3d/animation/PrBoneLODController.h"
#include "engine3d/main/PrBinaryStream.h"
#include "engine3d/main/PrExtraData.h"
#include "engine3d/main/PrTriShape.h"

using namespace AnimTest;

namespace {

std::vector<std::string> g_kBoneLODReports;
int RecordBoneLODReport(const char* text, const char* caption, unsigned int) {
    g_kBoneLODReports.push_back(std::string(caption) + ": " + text);
    return 0;
}

PrPointer<PrAVObject> LoadLinemanModel() {
    PrPointer<PrKFMTool> tool = new PrKFMTool;
    EXPECT_EQ(tool->ReadFile(LinemanKFMPath().c_str()), PrKFMTool::KFM_OK);
    std::string kfm = LinemanKFMPath();
    tool->SetBasePath(kfm.substr(0, kfm.find_last_of('/') + 1));
    PrStream stream;
    EXPECT_TRUE(stream.LoadFile(tool->GetFullModelPath().c_str()));
    return stream.GetTopObjectCount() ? PrObject::CastTo<PrAVObject>(stream.GetTopObjectAt(0)) : nullptr;
}

void Mark(PrAVObject* root, const char* name, const std::string& marker) {
    PrAVObject* object = root->GetObjectByName(name);
    ASSERT_NE(object, nullptr) << name;
    object->AddExtraData(new PrStringExtraData(marker));
}

PrGeometry* SkinnedGeometry(PrAVObject* root) {
    std::vector<PrGeometry*> all;
    PrBoneLODController::CollectSkinGeometry(root, all);
    for (PrGeometry* g : all)
        if (g->GetSkinInstance()) return g;
    return nullptr;
}

} // namespace

TEST(BoneLOD, LevelsFromMarkersSwitchBonesAndSkins) {
    PrPointer<PrAVObject> root = LoadLinemanModel();
    ASSERT_TRUE(root);
    PrGeometry* skinned = SkinnedGeometry(root);
    ASSERT_NE(skinned, nullptr);
    PrPointer<PrSkinInstance> original = skinned->GetSkinInstance();
    Mark(root, "Lineman", "PrBoneLOD#BoneRoot#");
    Mark(root, "Bip01 L Hand", "PrBoneLOD#Bone#0");
    Mark(root, "Bip01 R Hand", "PrBoneLOD#Bone#0");
    Mark(root, "Bip01 L Foot", "PrBoneLOD#Bone#1");
    Mark(root, "Bip01 Head", "PrBoneLOD#Bone#2");
    Mark(root, "Bip01 Head", "PrBoneLOD#Bone#0");  // only the first marker of a node counts
    skinned->AddExtraData(new PrStringExtraData("PrBoneLOD#Skin#0#2#"));

    ASSERT_TRUE(PrBoneLODController::ProcessScene(root));
    PrBoneLODController* lod = PrFindBoneLODController(root);
    ASSERT_NE(lod, nullptr);
    EXPECT_EQ(lod->GetTarget(), root.Get());  // the skin's root parent lies at the bone root
    EXPECT_EQ(lod->GetNumberOfBoneLODs(), 3u);
    EXPECT_EQ(lod->GetLOD(), 0);
    EXPECT_EQ(lod->GetBoneSets()[0].size(), 2u);
    EXPECT_EQ(lod->GetBoneSets()[2].size(), 1u);
    // The exact skin marker and the bone-root marker are consumed.
    uint32_t strings = 0;
    for (uint32_t i = 0; i < skinned->GetExtraDataSize(); ++i)
        strings += PrObject::CastTo<PrStringExtraData>(skinned->GetExtraDataAt(i)) != nullptr;
    EXPECT_EQ(strings, 0u);
    EXPECT_EQ(root->GetExtraDataSize(), 0u);

    // Level 1 drops the hands: the reduced skin has two bones fewer, its
    // weights still sum to the original's.
    ASSERT_TRUE(lod->SetLOD(1));
    EXPECT_FALSE(lod->SetLOD(1));
    EXPECT_FALSE(lod->SetLOD(3));
    PrAVObject* hand = root->GetObjectByName("Bip01 L Hand");
    PrAVObject* foot = root->GetObjectByName("Bip01 L Foot");
    PrAVObject* head = root->GetObjectByName("Bip01 Head");
    EXPECT_FALSE(hand->GetFlags() & PrAVObject::SELECTIVE_UPDATE_MASK);
    EXPECT_TRUE(foot->GetFlags() & PrAVObject::SELECTIVE_UPDATE_MASK);
    EXPECT_TRUE(head->GetFlags() & PrAVObject::SELECTIVE_UPDATE_MASK);
    PrSkinInstance* reduced = skinned->GetSkinInstance();
    ASSERT_NE(reduced, original.Get());
    EXPECT_EQ(reduced->GetBones().size() + 2, original->GetBones().size());
    auto total = [](const PrSkinInstance* skin) {
        double sum = 0;
        for (const auto& b : skin->GetSkinData()->GetBones())
            for (const auto& w : b.m_kWeights) sum += w.m_fWeight;
        return sum;
    };
    EXPECT_NEAR(total(reduced), total(original), 1e-3);
    EXPECT_TRUE(skinned->GetFlags() & PrAVObject::SELECTIVE_UPDATE_MASK);

    // -1 clears every bone and geometry and installs no skin.
    ASSERT_TRUE(lod->SetLOD(-1));
    EXPECT_FALSE(head->GetFlags() & PrAVObject::SELECTIVE_UPDATE_MASK);
    EXPECT_FALSE(skinned->GetFlags() & PrAVObject::SELECTIVE_UPDATE_MASK);
    EXPECT_EQ(skinned->GetSkinInstance(), reduced);

    // Saved and loaded, the controller keeps its sets and level.
    lod->SetLOD(2);
    const std::vector<char> bytes = SaveObjects({root});
    PrStream in;
    ASSERT_TRUE(LoadBytes(in, bytes)) << in.GetErrorMessage();
    PrBoneLODController* loaded = PrFindBoneLODController(PrObject::CastTo<PrAVObject>(in.GetTopObjectAt(0)));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->MatchesObject(lod));
    EXPECT_EQ(loaded->GetLOD(), 2);
    EXPECT_TRUE(SaveObjects({in.GetTopObjectAt(0)}) == bytes);
    // A copy of the model has its own controller on its own bones.
    PrCloneContext context;
    context.m_eCopyType = PrCloneContext::COPY_EXACT;
    PrPointer<PrObject> copy = root->CreateDeepCopy(context);
    PrBoneLODController* copied = PrFindBoneLODController(static_cast<PrAVObject*>(copy.Get()));
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied, lod);
    EXPECT_EQ(copied->GetLOD(), 2);
    EXPECT_EQ(copied->GetBoneSets()[0][0]->GetName(), lod->GetBoneSets()[0][0]->GetName());
    EXPECT_NE(copied->GetBoneSets()[0][0], lod->GetBoneSets()[0][0]);
}

TEST(BoneLOD, BadMarkersAreReportedAndBuildNothing) {
    g_kBoneLODReports.clear();
    PrSetMessageBoxFunc(&RecordBoneLODReport);
    {
        // No skin marker at all.
        PrPointer<PrAVObject> root = LoadLinemanModel();
        ASSERT_TRUE(root);
        Mark(root, "Lineman", "PrBoneLOD#BoneRoot#");
        Mark(root, "Bip01 L Hand", "PrBoneLOD#Bone#1");
        EXPECT_FALSE(PrBoneLODController::ProcessScene(root));
        EXPECT_EQ(PrFindBoneLODController(root), nullptr);
    }
    {
        // The pelvis drops out at level 2 with nothing active above it.
        PrPointer<PrAVObject> root = LoadLinemanModel();
        ASSERT_TRUE(root);
        Mark(root, "Lineman", "PrBoneLOD#BoneRoot#");
        Mark(root, "Bip01", "PrBoneLOD#Bone#1");
        Mark(root, "Bip01 Pelvis", "PrBoneLOD#Bone#1");
        Mark(root, "Bip01 Head", "PrBoneLOD#Bone#2");
        PrGeometry* skinned = SkinnedGeometry(root);
        ASSERT_NE(skinned, nullptr);
        skinned->AddExtraData(new PrStringExtraData("PrBoneLOD#Skin#0#2"));  // no final '#': the record stays
        EXPECT_FALSE(PrBoneLODController::ProcessScene(root));
        EXPECT_EQ(PrFindBoneLODController(root), nullptr);
        EXPECT_EQ(skinned->GetExtraDataSize(), 1u);
    }
    PrSetMessageBoxFunc(nullptr);
    ASSERT_EQ(g_kBoneLODReports.size(), 2u);
    EXPECT_EQ(g_kBoneLODReports[0].rfind("Bone LOD Creation Error: No skin geometry has been defined", 0), 0u);
    EXPECT_NE(g_kBoneLODReports[1].find("is not active at Bone LOD 2. It must have a bone above it"), std::string::npos);
}
