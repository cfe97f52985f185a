// Pipelines: the file, the evaluation order, per-actor block state,
// evaluation, block activation, recording and restoring.
#include <gtest/gtest.h>

#include "AnimTestBlocks.h"
#include "anim/RecordStream.h"

namespace {

class PipelineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_kFactory.Register("KeyFrame", std::make_unique<AnimTest::CTagController>());
        m_kFactory.Register("IK", std::make_unique<AnimTest::CTagController>());
        m_kFactory.Register("Blend", std::make_unique<AnimTest::CTagController>());
        m_kActor.m_kPose.Resize(3);
    }
    void TearDown() override {
        if (m_kActor.m_pPipeline != nullptr) m_kActor.m_pPipeline->Detach(&m_kActor);
    }
    Anim::CPipeline* Load(const std::string& body, const std::string& name) {
        EXPECT_TRUE(m_kLibrary.LoadText("<pipelines>" + body + "</pipelines>", m_kFactory));
        return m_kLibrary.Find(name);
    }
    bool Activate(Anim::CPipeline* pipeline, int32_t id, int32_t tag) {
        auto* init = AnimTest::CTagInit::Create();
        init->m_iTag = tag;
        return pipeline->ActivateBlock(&m_kActor, id, init, true);
    }
    float BoneX() const { return m_kActor.m_kPose.GetLocal(0).m_kTranslate.x; }
    std::vector<int32_t> Order(const Anim::CPipeline* pipeline) const {
        std::vector<int32_t> ids;
        for (uint32_t i = 0; i < pipeline->GetBlockCount(); ++i) ids.push_back(pipeline->GetBlock(i)->GetId());
        return ids;
    }

    Anim::CControllerFactory m_kFactory;
    Anim::CPipelineLibrary m_kLibrary;
    Anim::CActor m_kActor;
};

} // namespace

TEST_F(PipelineFixture, KeyFrameIntoIKSortsAndEvaluatesInOrder) {
    Anim::CPipeline* pipeline = Load(R"(<pipeline id="P">
        <block type="IK" id="1" input_count="1"/>
        <block type="KeyFrame" id="0" input_count="1"/>
        <link parent="0" child="1" input_index="0"/></pipeline>)",
                                     "P");
    ASSERT_NE(pipeline, nullptr);
    EXPECT_EQ(Order(pipeline), (std::vector<int32_t>{0, 1}));
    ASSERT_EQ(pipeline->GetSources().size(), 1u);
    EXPECT_EQ(pipeline->GetSources()[0]->GetId(), 0);

    m_kLibrary.SetActorPipeline("P", &m_kActor);
    ASSERT_TRUE(Activate(pipeline, 0, 1));
    ASSERT_TRUE(Activate(pipeline, 1, 10));
    // Block 0's source pose is a copy of the actor's pose each frame; the
    // actor's final pose is block 1's result.
    pipeline->Evaluate(&m_kActor);
    EXPECT_EQ(BoneX(), 11.0f);
    pipeline->Evaluate(&m_kActor);
    EXPECT_EQ(BoneX(), 22.0f);
    // An inactive block passes its pose on.
    pipeline->DeactivateBlock(&m_kActor, pipeline->FindBlock(1));
    pipeline->Evaluate(&m_kActor);
    EXPECT_EQ(BoneX(), 23.0f);
}

TEST_F(PipelineFixture, PartlyLinkedBlockIsASourceAndSeesAnEmptySlot) {
    Anim::CPipeline* pipeline = Load(R"(<pipeline id="P">
        <block type="Blend" id="3" input_count="2"/>
        <block type="KeyFrame" id="0" input_count="1"/>
        <link parent="0" child="3" input_index="1"/></pipeline>)",
                                     "P");
    ASSERT_NE(pipeline, nullptr);
    EXPECT_EQ(Order(pipeline), (std::vector<int32_t>{3, 0}));
    EXPECT_EQ(pipeline->GetSources().size(), 2u);
    m_kLibrary.SetActorPipeline("P", &m_kActor);
    ASSERT_TRUE(Activate(pipeline, 3, 5));
    pipeline->Evaluate(&m_kActor);
    auto* data = Anim::CheckedCast<AnimTest::CTagData>(pipeline->FindBlock(3)->GetData(&m_kActor));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_fSecondInput, -1.0f);
}

TEST_F(PipelineFixture, SecondLinkGetsACopy) {
    // 0 feeds 1 (first link) and 2 (second link); 1 and 2 feed 3.
    Anim::CPipeline* pipeline = Load(R"(<pipeline id="P">
        <block type="KeyFrame" id="0" input_count="1"/>
        <block type="IK" id="1" input_count="1"/>
        <block type="IK" id="2" input_count="1"/>
        <block type="Blend" id="3" input_count="2"/>
        <link parent="0" child="1" input_index="0"/>
        <link parent="0" child="2" input_index="0"/>
        <link parent="1" child="3" input_index="0"/>
        <link parent="2" child="3" input_index="1"/></pipeline>)",
                                     "P");
    ASSERT_NE(pipeline, nullptr);
    EXPECT_EQ(Order(pipeline), (std::vector<int32_t>{0, 1, 2, 3}));
    m_kLibrary.SetActorPipeline("P", &m_kActor);
    ASSERT_TRUE(Activate(pipeline, 1, 100));
    ASSERT_TRUE(Activate(pipeline, 3, 1));
    pipeline->Evaluate(&m_kActor);
    // Block 1's change did not reach block 2's copy.
    auto* data = Anim::CheckedCast<AnimTest::CTagData>(pipeline->FindBlock(3)->GetData(&m_kActor));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_fSecondInput, 0.0f);
    EXPECT_EQ(BoneX(), 101.0f);
}

TEST_F(PipelineFixture, UnknownNameGivesTheDefaultPipeline) {
    m_kLibrary.AddDefault(m_kFactory);
    m_kLibrary.SetActorPipeline("NoSuchPipeline", &m_kActor);
    ASSERT_NE(m_kActor.m_pPipeline, nullptr);
    EXPECT_EQ(m_kActor.m_pPipeline->GetName(), "");
    ASSERT_EQ(m_kActor.m_pPipeline->GetBlockCount(), 1u);
    EXPECT_EQ(m_kActor.m_pPipeline->GetBlock(0)->GetTypeName(), "KeyFrame");
    EXPECT_EQ(m_kActor.m_pPipeline->GetBlock(0)->GetId(), 0);
}

TEST_F(PipelineFixture, RefusedAndSkippedElements) {
    ASSERT_TRUE(m_kLibrary.LoadText(R"(<pipelines>
        <pipeline id="Cycle">
          <block type="IK" id="0" input_count="1"/><block type="IK" id="1" input_count="1"/>
          <block type="IK" id="2" input_count="1"/>
          <link parent="1" child="2" input_index="0"/><link parent="2" child="1" input_index="0"/>
          </pipeline>
        <pipeline id="NoInputs"><block type="IK" id="0" input_count="0"/></pipeline>
        <pipeline id="Unknown">
          <block type="Nope" id="0" input_count="1"/><block type="IK" id="1" input_count="1"/>
          <block id="2" input_count="1"/>
          <link parent="0" child="1" input_index="0"/><link parent="9" child="1" input_index="0"/></pipeline>
        <pipeline><block type="IK" id="0" input_count="1"/></pipeline>
        <pipeline id="unknown"><block type="IK" id="0" input_count="1"/></pipeline>
        </pipelines>)",
                                    m_kFactory));
    EXPECT_EQ(m_kLibrary.Find("Cycle"), nullptr);
    EXPECT_EQ(m_kLibrary.Find("NoInputs"), nullptr);
    // Names ignore case; the first of two equal names stays.
    Anim::CPipeline* pipeline = m_kLibrary.Find("UNKNOWN");
    ASSERT_NE(pipeline, nullptr);
    EXPECT_EQ(pipeline->GetBlockCount(), 2u);
    EXPECT_EQ(m_kLibrary.GetCount(), 2u);  // "Unknown" and the default

    // The unknown block cannot be activated and passes its pose through.
    m_kLibrary.SetActorPipeline("Unknown", &m_kActor);
    EXPECT_FALSE(Activate(pipeline, 0, 3));
    EXPECT_TRUE(Activate(pipeline, 1, 4));
    pipeline->Evaluate(&m_kActor);
    EXPECT_EQ(BoneX(), 4.0f);
}

TEST_F(PipelineFixture, MoreThan24BlocksAreRefused) {
    for (int count : {24, 25}) {
        std::string body = "<pipeline id=\"P" + std::to_string(count) + "\">";
        for (int i = 0; i < count; ++i)
            body += "<block type=\"IK\" id=\"" + std::to_string(i) + "\" input_count=\"1\"/>";
        body += "</pipeline>";
        Anim::CPipeline* pipeline = Load(body, "P" + std::to_string(count));
        EXPECT_EQ(pipeline != nullptr, count == 24) << count;
    }
}

TEST_F(PipelineFixture, MalformedFileKeepsTheDefault) {
    EXPECT_FALSE(m_kLibrary.LoadText("<pipelines><pipeline id=\"A\">", m_kFactory));
    EXPECT_FALSE(m_kLibrary.LoadFile("/nonexistent/Pipelines.xml", m_kFactory));
    EXPECT_EQ(m_kLibrary.GetCount(), 1u);
    EXPECT_NE(m_kLibrary.Find(""), nullptr);
}

TEST_F(PipelineFixture, ActivationReleasesTheRecordAndSwitchingStopsBlocks) {
    Anim::CPipeline* pipeline = Load(R"(<pipeline id="P"><block type="IK" id="0" input_count="1"/></pipeline>)", "P");
    m_kLibrary.SetActorPipeline("P", &m_kActor);
    const uint32_t used = Anim::PoolOf<AnimTest::CTagInit>().GetUsedCount();
    EXPECT_FALSE(Activate(pipeline, 42, 1));  // no such block
    EXPECT_FALSE(Activate(pipeline, 0, -1));  // refused by the controller
    EXPECT_FALSE(pipeline->IsBlockActive(&m_kActor, pipeline->FindBlock(0)));
    EXPECT_TRUE(Activate(pipeline, 0, 2));
    EXPECT_TRUE(Activate(pipeline, 0, 3));  // reactivation
    EXPECT_EQ(Anim::PoolOf<AnimTest::CTagInit>().GetUsedCount(), used);
    auto* data = Anim::CheckedCast<AnimTest::CTagData>(pipeline->FindBlock(0)->GetData(&m_kActor));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_iTag, 3);
    EXPECT_EQ(data->m_iActivations, 3);
    // Setting the same pipeline again stops every block.
    m_kLibrary.SetActorPipeline("P", &m_kActor);
    EXPECT_EQ(m_kActor.m_kPipelineState.m_uMask, 0u);
}

TEST_F(PipelineFixture, RecordAndRestore) {
    Anim::CPipeline* pipeline = Load(R"(<pipeline id="P">
        <block type="KeyFrame" id="0" input_count="1"/><block type="IK" id="1" input_count="1"/>
        <link parent="0" child="1" input_index="0"/></pipeline>)",
                                     "P");
    m_kLibrary.SetActorPipeline("P", &m_kActor);
    Activate(pipeline, 0, 2);
    Activate(pipeline, 1, 3);
    pipeline->Update(&m_kActor, 1.0f);

    Anim::CByteStream stream;
    // Mask 3, two records of 8 bytes, the count 19.
    EXPECT_EQ(pipeline->RecordState(&m_kActor, stream), 3u + 16u + 4u);
    EXPECT_EQ(stream.GetBytes()[0], 3u);
    EXPECT_EQ(stream.GetBytes()[19], 19u);

    Anim::CRecordedFrame* a = pipeline->RecordFrame(&m_kActor);
    pipeline->Update(&m_kActor, 2.0f);
    Anim::CRecordedFrame* b = pipeline->RecordFrame(&m_kActor);
    ASSERT_EQ(a->m_kRecords.size(), 2u);
    pipeline->RestoreState(&m_kActor, a, b, 0.5f);
    auto* data = Anim::CheckedCast<AnimTest::CTagData>(pipeline->FindBlock(1)->GetData(&m_kActor));
    EXPECT_FLOAT_EQ(data->m_fTime, 2.0f);

    // A shorter list: only the mask is taken.
    pipeline->DeactivateBlock(&m_kActor, pipeline->FindBlock(1));
    Anim::CRecordedFrame* c = pipeline->RecordFrame(&m_kActor);
    Activate(pipeline, 1, 3);
    data->m_fTime = 9.0f;
    pipeline->RestoreState(&m_kActor, a, c, 0.5f);
    EXPECT_EQ(m_kActor.m_kPipelineState.m_uMask, 1u);
    EXPECT_EQ(data->m_fTime, 9.0f);
    for (Anim::CRecordedFrame* frame : {a, b, c}) pipeline->ReleaseFrame(&m_kActor, frame);
    EXPECT_EQ(Anim::PoolOf<AnimTest::CTagRecord>().GetUsedCount(), 0u);
}
