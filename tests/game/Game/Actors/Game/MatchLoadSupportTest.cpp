// The match load's support functions: the pre-cache list over scene nodes,
// animated objects joining the load's animation set, the one-line helpers.

#include "game/Game/Actors/Game/MatchLoadSupport.h"

#include <gtest/gtest.h>

#include <string>

#include "anim/Manager.h"
#include "engine3d/main/PrNode.h"
#include "game/Game/ScenarioMatch/ScenarioMatchBuilder.h"
#include "game/Gfx/AnimManager.h"
#include "game/Gfx/Character3D.h"
#include "tests/support/LogCapture.h"

namespace {

// A node with the given number of child slots, each a named node, and the
// given slots left empty.
PrPointer<PrNode> PreCacheTestNode(uint32_t slots, std::initializer_list<uint32_t> empty = {}) {
    PrPointer<PrNode> root = new PrNode;
    for (uint32_t i = 0; i < slots; ++i) {
        PrNode* child = new PrNode;
        child->SetName("Child" + std::to_string(i));
        root->AttachChild(child);
    }
    for (uint32_t i : empty) root->DetachChildAt(i);
    return root;
}

} // namespace

TEST(PreCacheList, AddChildrenNamesEachChildByPositionAndCount) {
    PrPointer<PrNode> root = PreCacheTestNode(3);
    KR::CPreCacheList list;
    list.AddChildren("Stadium", root);
    ASSERT_EQ(list.GetCount(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(list.GetName(i), "Stadium " + std::to_string(i) + ":/3");
        EXPECT_EQ(list.GetNode(i), root->GetAt(i));
    }

    // Empty slots and objects that are no node add nothing; nor does a null node.
    PrPointer<PrNode> holes = PreCacheTestNode(4, {1, 2});
    KR::CPreCacheList sparse;
    sparse.AddChildren("Crowd", holes);
    ASSERT_EQ(sparse.GetCount(), 2u);
    EXPECT_EQ(sparse.GetName(1), "Crowd 3:/4");
    PrPointer<PrAVObject> leaf = new PrAVObject;
    sparse.AddChildren("Leaf", leaf);
    sparse.AddChildren("None", nullptr);
    sparse.Add("None", nullptr);
    EXPECT_EQ(sparse.GetCount(), 2u);
    EXPECT_EQ(sparse.GetNode(7), nullptr);
}

TEST(PreCacheList, ShowOnlyLeavesOneNodeDrawableAndLogsIt) {
    PrPointer<PrNode> root = PreCacheTestNode(3);
    root->GetAt(2)->SetName("");
    KR::CPreCacheList list;
    list.AddChildren("Pitch", root);
    ::Test::CLogCapture log(::Test::CLogCapture::kNotCurrent);

    list.HideAll();
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(list.GetNode(i)->GetAppCulled());
    list.ShowOnly(1, log.Log());
    EXPECT_TRUE(list.GetNode(0)->GetAppCulled());
    EXPECT_FALSE(list.GetNode(1)->GetAppCulled());
    EXPECT_TRUE(list.GetNode(2)->GetAppCulled());
    EXPECT_TRUE(log.Has("**** PreCache 1/3: Child1:Pitch 1:/3")) << log.All();

    // A node without a name is logged by the entry's name alone.
    list.ShowOnly(2, log.Log());
    EXPECT_TRUE(log.Has("**** PreCache nodes 2/3: Pitch 2:/3")) << log.All();
    EXPECT_FALSE(list.GetNode(2)->GetAppCulled());
    EXPECT_TRUE(list.GetNode(1)->GetAppCulled());

    // Past the end: every node is culled and nothing is read out of range.
    log.Clear();
    list.ShowOnly(3, log.Log());
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(list.GetNode(i)->GetAppCulled());
    EXPECT_TRUE(log.Lines().empty());

    list.ShowAll();
    for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(list.GetNode(i)->GetAppCulled());

    // Remove takes the first entry of the node only.
    PrAVObject* middle = list.GetNode(1);
    list.Add("Again", middle);
    EXPECT_TRUE(list.Remove(middle));
    ASSERT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(list.GetName(2), "Again");
    EXPECT_TRUE(list.Remove(middle));
    EXPECT_FALSE(list.Remove(middle));
    EXPECT_EQ(list.GetCount(), 2u);
}

TEST(AnimatedObjectSet, BehaviourFilesReplaceModelEndingsExactly) {
    const std::pair<const char*, const char*> cases[] = {
        {"3d/Characters/Orc/Lineman.kfm", "3d/Characters/Orc/Lineman.xml"},
        {"Cheerleader.motion", "Cheerleader.xml"},
        {"Ogre.KFM", "Ogre.KFM"},
        {"Elf.Motion", "Elf.Motion"},
        {"a.kfm/b.kfm", "a.xml/b.xml"},
        {"Referee.pmf", "Referee.pmf"},
    };
    for (const auto& [model, behaviour] : cases) EXPECT_EQ(KR::BehaviorFileOf(model), behaviour) << model;
}

TEST(AnimatedObjectSet, RegisteredObjectsReachTheAnimationManager) {
    KR::CAnimatedObjectSet set;
    KR::CCharacter3D character;
    character.SetFileName("3d/Characters/Orc/Lineman.kfm");
    Gfx::CObject ball;
    EXPECT_FALSE(KR::RegisterAnimatedObject(nullptr, &ball, "Ball.kfm"));
    EXPECT_FALSE(KR::RegisterAnimatedObject(&set, static_cast<Gfx::CObject*>(nullptr), "Ball.kfm"));
    EXPECT_FALSE(KR::RegisterAnimatedObject(&set, static_cast<KR::CActorCharacter*>(nullptr)));
    ASSERT_TRUE(KR::RegisterAnimatedObject(&set, &character));
    ASSERT_TRUE(KR::RegisterAnimatedObject(&set, &ball, "3d/Objects/Ball.motion"));
    ASSERT_EQ(set.GetCount(), 2u);

    const KR::SAnimatedObjectEntry& first = set.GetEntries()[0];
    EXPECT_EQ(first.m_strSetName, "Default");
    EXPECT_EQ(first.m_strBehaviorFile, "3d/Characters/Orc/Lineman.xml");
    EXPECT_EQ(first.m_pController, nullptr);
    EXPECT_EQ(first.m_uiSequenceCount, 0u) << "no controller, no sequences";
    EXPECT_EQ(set.GetEntries()[1].m_strBehaviorFile, "3d/Objects/Ball.xml");

    // Handed to the animation manager, each object gets its entry id.
    Anim::CManagerParams params;
    params.m_bPhysicsThreaded = false;
    params.m_strBehaviorsFile = std::string(KRUNBALL_DATA_DIR) + "/3d/Behaviors.xml";
    set.AppendTo(params);
    ASSERT_EQ(params.m_kActors.size(), 2u);
    EXPECT_EQ(params.m_kActors[1].m_strMotionFile, "3d/Objects/Ball.xml");
    KR::CAnimManager manager;
    ASSERT_TRUE(manager.Init(params));
    EXPECT_GE(character.m_iSlot, 0);
    EXPECT_GE(ball.m_iSlot, 0);
    EXPECT_NE(character.m_iSlot, ball.m_iSlot);
    manager.Release();
}

TEST(MatchLoadHelpers, LogLinesPathsAndRelease) {
    ::Test::CLogCapture log(::Test::CLogCapture::kNotCurrent);
    KR::LogLineFloats(log.Log(), "glow : (%02.02f,%02.02f,%02.02f,%02.02f) %02.02f %02.02f", 0.5f, 0.5f, 0.5f, 0.0f,
                      1.0f, 2.25f);
    KR::LogLineInts(log.Log(), "PreCache step %d of %d", 3, 7);
    KR::LogLineInts(nullptr, "nothing %d %d", 1, 2);
    KR::LogLineInts(log.Log(), nullptr, 1, 2);
    EXPECT_TRUE(log.Has("glow : (0.50,0.50,0.50,0.00) 1.00 2.25")) << log.All();
    EXPECT_TRUE(log.Has("PreCache step 3 of 7"));
    EXPECT_EQ(log.Lines().size(), 2u);

    EXPECT_EQ(KR::JoinWithFolderOf("Scenario/Tutorial/Intro.xml", "Outro.xml"), "Scenario/Tutorial/Outro.xml");
    EXPECT_EQ(KR::JoinWithFolderOf("Intro.xml", "Outro.xml"), "Outro.xml");

    auto* builder = new KR::ScenarioMatch::CBuilder;
    KR::ReleaseScenarioBuilder(builder);
    EXPECT_EQ(builder, nullptr);
    KR::ReleaseScenarioBuilder(builder);

    int value = 4;
    const char* text = "Lineman";
    const KR::SNamedPointer<int> named = KR::MakeNamedPointer(&value, text);
    EXPECT_EQ(named.m_pPointer, &value);
    EXPECT_EQ(named.m_strName, "Lineman");
    EXPECT_NE(named.m_strName.c_str(), text) << "the text is copied";
}
