// The behaviour library: exclusive and free behaviours, the behaviours file,
// block references.
#include <gtest/gtest.h>

#include "AnimTestBlocks.h"
#include "anim/Activate.h"
#include "anim/DiagnosticChannel.h"

namespace {

class CWarningListener : public Anim::CDiagnosticListener {
public:
    void OnMessage(const std::string& text) override { m_kMessages.push_back(text); }
    std::vector<std::string> m_kMessages;
};

class BehaviorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        AnimTest::CallLog() = {};
        for (const char* name : {"CKeyFrameBehavior", "CLogBehavior"})
            m_kLibrary.RegisterClass(name, [] { return std::make_unique<AnimTest::CLogBehavior>(); });
        EXPECT_TRUE(m_kLibrary.LoadText(R"(<behaviors>
            <behavior type="CLogBehavior" id="A"/>
            <behavior type="CLogBehavior" id="B" exclusive="1"><KeyFrameBlockId>3</KeyFrameBlockId></behavior>
            <behavior type="CLogBehavior" id="FreeA" exclusive="0"/>
            <behavior type="CLogBehavior" id="FreeB" exclusive="0"/>
            <behavior type="CLogBehavior" id="Default" exclusive="0"/>
            <behavior type="CLogBehavior" id="a" exclusive="0"/>
            <behavior type="CNoSuchBehavior" id="C"/>
            <behavior id="NoType"/>
            </behaviors>)"));
    }
    void TearDown() override { m_kLibrary.DeactivateAll(&m_kActor, nullptr); }
    void Activate(const std::string& name, int32_t value) {
        auto* record = AnimTest::CLogActivate::Create();
        record->m_iValue = value;
        m_kLibrary.Activate(name, &m_kActor, nullptr, record);
    }
    std::vector<std::string>& Calls() { return AnimTest::CallLog().m_kCalls; }

    Anim::CBehaviorLibrary m_kLibrary;
    Anim::CActor m_kActor;
};

} // namespace

TEST_F(BehaviorFixture, FileAndBuiltInDefault) {
    // "Default", "A", "B", "FreeA", "FreeB"; the second "a", the unknown
    // class and the element without type are skipped.
    EXPECT_EQ(m_kLibrary.GetCount(), 5u);
    Anim::IBehavior* fallback = m_kLibrary.Find("default");
    ASSERT_NE(fallback, nullptr);
    EXPECT_TRUE(fallback->IsExclusive());
    EXPECT_EQ(static_cast<AnimTest::CLogInit*>(fallback->GetInit())->m_iKeyFrameBlockId, 0);
    EXPECT_EQ(static_cast<AnimTest::CLogInit*>(m_kLibrary.Find("A")->GetInit())->m_iKeyFrameBlockId, 7);
    EXPECT_EQ(static_cast<AnimTest::CLogInit*>(m_kLibrary.Find("B")->GetInit())->m_iKeyFrameBlockId, 3);
    EXPECT_FALSE(m_kLibrary.Find("FreeA")->IsExclusive());
    EXPECT_EQ(m_kLibrary.Find("C"), nullptr);
}

TEST_F(BehaviorFixture, MalformedFileKeepsTheDefaults) {
    Anim::CBehaviorLibrary library;
    library.RegisterClass("CKeyFrameBehavior", [] { return std::make_unique<AnimTest::CLogBehavior>(); });
    EXPECT_FALSE(library.LoadText("<behaviors><behavior type="));
    EXPECT_FALSE(library.LoadText("<pipelines/>"));
    EXPECT_FALSE(library.LoadFile("/nonexistent/Behaviors.xml"));
    EXPECT_EQ(library.GetCount(), 1u);
    EXPECT_NE(library.Find("Default"), nullptr);
}

TEST_F(BehaviorFixture, ExclusiveReplacementAndReactivation) {
    Activate("A", 1);
    Activate("A", 2);
    Activate("B", 3);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"activate 1", "reactivate 2", "deactivate 2", "activate 3"}));
    EXPECT_FALSE(m_kLibrary.IsActive("A", &m_kActor));
    EXPECT_TRUE(m_kLibrary.IsActive("b", &m_kActor));
    auto* data = Anim::CheckedCast<AnimTest::CLogData>(m_kActor.m_kBehaviors.m_pExclusiveData);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_iActivations, 1);

    // Deactivating an exclusive behaviour that is not the current one does
    // nothing; after B ends its name stays but it is not active.
    m_kLibrary.Deactivate("A", &m_kActor, nullptr);
    EXPECT_TRUE(m_kLibrary.IsActive("B", &m_kActor));
    m_kLibrary.Deactivate("B", &m_kActor, nullptr);
    EXPECT_EQ(m_kActor.m_kBehaviors.m_strExclusiveName, "B");
    EXPECT_FALSE(m_kLibrary.IsActive("B", &m_kActor));
}

TEST_F(BehaviorFixture, RefusedLetGoIgnoresTheActivation) {
    CWarningListener listener;
    Anim::GetDiagnosticChannel().AddListener(&listener);
    Activate("A", 1);
    AnimTest::CallLog().m_bLetGo = false;
    Activate("B", 2);
    Anim::GetDiagnosticChannel().RemoveListener(&listener);
    AnimTest::CallLog().m_bLetGo = true;
    EXPECT_TRUE(m_kLibrary.IsActive("A", &m_kActor));
    EXPECT_FALSE(m_kLibrary.IsActive("B", &m_kActor));
    ASSERT_EQ(listener.m_kMessages.size(), 1u);
    EXPECT_EQ(listener.m_kMessages[0],
              "Warning: Could not desactivate the current behavior, activate command is ignored");
}

TEST_F(BehaviorFixture, FreeBehaviorsRunSideBySide) {
    Activate("FreeA", 1);
    Activate("FreeB", 2);
    Activate("A", 3);
    EXPECT_TRUE(m_kLibrary.IsActive("FreeA", &m_kActor));
    EXPECT_TRUE(m_kLibrary.IsActive("FreeB", &m_kActor));
    EXPECT_TRUE(m_kLibrary.IsActive("A", &m_kActor));
    m_kLibrary.Deactivate("FreeA", &m_kActor, nullptr);
    EXPECT_FALSE(m_kLibrary.IsActive("FreeA", &m_kActor));
    EXPECT_TRUE(m_kLibrary.IsActive("FreeB", &m_kActor));
    m_kLibrary.DeactivateAll(&m_kActor, nullptr);
    EXPECT_FALSE(m_kLibrary.IsActive("FreeB", &m_kActor));
    EXPECT_FALSE(m_kLibrary.IsActive("A", &m_kActor));
}

TEST_F(BehaviorFixture, EveryActivationRecordIsConsumed) {
    const uint32_t used = Anim::PoolOf<AnimTest::CLogActivate>().GetUsedCount();
    Activate("NoSuchBehavior", 1);
    Activate("A", 2);
    // A record of another class: the behaviour runs with no data.
    m_kLibrary.Activate("FreeA", &m_kActor, nullptr, Anim::MakeIdleActivate(false, nullptr));
    EXPECT_TRUE(m_kLibrary.IsActive("FreeA", &m_kActor));
    EXPECT_EQ(m_kActor.m_kBehaviors.m_kFree["FreeA"].m_pData, nullptr);
    EXPECT_EQ(Anim::PoolOf<AnimTest::CLogActivate>().GetUsedCount(), used);
    EXPECT_EQ(Anim::PoolOf<Anim::CIdleBehaviorActivate>().GetUsedCount(), 0u);
}

TEST(AnimBlockRefs, ResolveByIdThenByTypeInOrder) {
    Anim::CControllerFactory factory;
    factory.Register("IK", std::make_unique<AnimTest::CTagController>());
    factory.Register("Blend", std::make_unique<AnimTest::COtherController>());
    Anim::CPipelineLibrary library;
    ASSERT_TRUE(library.LoadText(R"(<pipelines><pipeline id="P">
        <block type="IK" id="0" input_count="1"/><block type="Blend" id="1" input_count="1"/>
        <block type="IK" id="2" input_count="1"/><block type="IK" id="3" input_count="1"/>
        <link parent="0" child="1" input_index="0"/></pipeline></pipelines>)",
                                 factory));
    const Anim::CPipeline* pipeline = library.Find("P");
    ASSERT_NE(pipeline, nullptr);
    Anim::CBlockRefList refs;
    Anim::CBlockCell* first = refs.Add("IK1", &AnimTest::CTagController::ms_kType);
    Anim::CBlockCell* second = refs.Add("IK2", &AnimTest::CTagController::ms_kType);
    Anim::CBlockCell* blend = refs.Add("Blend", &AnimTest::COtherController::ms_kType);
    Anim::CBlockCell* missing = refs.Add("Other", &AnimTest::CTagInit::ms_kType);
    refs.SetBlockId("IK2", 2);
    refs.Resolve(pipeline);
    // Evaluation order is 0, 2, 3, 1: IK2 takes block 2 by id, IK1 the first
    // free IK block, 0.
    ASSERT_NE(first->m_pBlock, nullptr);
    EXPECT_EQ(first->m_pBlock->GetId(), 0);
    EXPECT_EQ(second->m_pBlock->GetId(), 2);
    EXPECT_EQ(blend->m_pBlock->GetId(), 1);
    EXPECT_EQ(missing->m_pBlock, nullptr);
    // A block id of another type does not bind by id.
    refs.SetBlockId("IK2", 1);
    refs.Resolve(pipeline);
    EXPECT_EQ(second->m_pBlock->GetId(), 2);
    refs.Resolve(nullptr);
    EXPECT_EQ(first->m_pBlock, nullptr);
}

TEST(AnimContentFiles, PipelinesAndBehaviorsParse) {
    // The shipped files: every id bound to its class; the classes that are
    // not registered are skipped, the built-ins stay.
    const std::string folder = std::string(KRUNBALL_SOURCE_DIR) + "/content/Data/3D/";  // spelled as the game does
    Anim::CControllerFactory factory;
    Anim::CPipelineLibrary pipelines;
    EXPECT_TRUE(pipelines.LoadFile(folder + "Pipelines.xml", factory));
    EXPECT_NE(pipelines.Find(""), nullptr);

    Anim::CBehaviorLibrary behaviors;
    for (const char* name : {"CKeyFrameBehavior", "CIdleBehavior", "CMographBehavior", "CMoCatchBehavior",
                             "CMoThrowBehavior", "CFallBehavior"})
        behaviors.RegisterClass(name, [] { return std::make_unique<AnimTest::CLogBehavior>(); });
    EXPECT_TRUE(behaviors.LoadFile(folder + "Behaviors.xml"));
    for (const char* id : {"Default", "Idle", "Mograph", "Catch", "Pass", "HandOff", "Fall"})
        EXPECT_NE(behaviors.Find(id), nullptr) << id;
    EXPECT_FALSE(behaviors.Find("Mograph")->IsExclusive());
    EXPECT_TRUE(behaviors.Find("Fall")->IsExclusive());
    EXPECT_EQ(behaviors.GetCount(), 7u);
}
