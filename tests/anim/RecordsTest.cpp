// Parameter records: type records, pools, XML and binary forms, makers.
#include <gtest/gtest.h>
#include <tinyxml.h>
#include <unistd.h>

#include <filesystem>

#include "anim/Activate.h"
#include "anim/ControllerInit.h"
#include "anim/Interfaces.h"

namespace {

class CRecordsNoopCallback : public Anim::ICallbackInterface {
public:
    void Call() override {}
};

uint32_t RecordsWrittenSize(const Anim::IParamRecord& record) {
    Anim::CByteStream stream;
    const uint32_t written = record.WriteBinary(stream);
    EXPECT_EQ(written, stream.GetBytes().size());
    EXPECT_EQ(written, record.GetBinarySize());
    return written;
}

} // namespace

TEST(AnimRecords, BinarySizes) {
    struct Case {
        Anim::IParamRecord* record;
        uint32_t size;
    };
    auto* mocatch = Anim::MakeMoCatchActivate(nullptr, nullptr, nullptr);
    mocatch->m_strBodyStartNode.clear();
    mocatch->m_strRightArmStartNode.clear();
    mocatch->m_strLeftArmStartNode.clear();
    const Case cases[] = {
        {Anim::MakeTrajectoryPhysicInit(1, 2, 3, 4, 5), 20},
        {Anim::MakeKeyFrameInit(3, 1, true, 0.25f, nullptr, 0), 18},
        {Anim::MakeBlendInit(0.5f, true, 1, nullptr), 37},
        {Anim::MakeIKInit(nullptr, {"A", "B"}, {1, 2, 3}, true, 4, 0.5f), 39},
        {Anim::MakeMoThrowActivate(nullptr, nullptr, true), 13},
        {Anim::MakeFallActivate(12, 1, 2, 3, 4, 5), 28},
        {Anim::MakeIdleActivate(true, nullptr), 1},
        {Anim::MakeKeyFrameActivate(5, 1, true, 0.25f, nullptr, 0), 17},
        {Anim::CLookAtBehaviorActivate::Create(), 25},
        {Anim::MakePhysicInit("Bip01", 0, 0, 1, 0, 0, 0), 25 + 5},
        {Anim::CPhysicBehaviorActivate::Create(), 25 + 5},
        {mocatch, 4},
        {Anim::MakeMographActivate(nullptr, -1), 5 + 9},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.record, nullptr);
        EXPECT_EQ(RecordsWrittenSize(*c.record), c.size) << c.record->GetTypeName();
        c.record->Release();
    }
}

TEST(AnimRecords, MakersAndDefaults) {
    auto* fall = Anim::MakeFallActivate(12, 1, 2, 3, 4, 5);
    EXPECT_EQ(fall->m_fTotalDuration, 6.0f);
    EXPECT_EQ(fall->m_iFallSequenceId, 12);
    fall->Release();
    auto* fallDefaults = Anim::CFallBehaviorActivate::Create();
    EXPECT_EQ(fallDefaults->m_iFallSequenceId, 36);
    EXPECT_EQ(fallDefaults->m_fAngularVelocity, 5000.0f);
    EXPECT_EQ(fallDefaults->m_fHauteur, 180.0f);
    EXPECT_EQ(fallDefaults->m_fSpeed, 18.0f);
    fallDefaults->Release();

    auto* none = Anim::MakeMographActivate(nullptr, -1);
    auto* jump = Anim::MakeMographActivate("Wait_02", 5);
    EXPECT_FALSE(none->m_bJumpToFrame);
    EXPECT_EQ(none->m_strAnnotation, "Breathing");
    EXPECT_TRUE(jump->m_bJumpToFrame);
    EXPECT_EQ(jump->m_strAnnotation, "Wait_02");
    EXPECT_TRUE(jump->m_kFrames.empty());
    none->Release();
    jump->Release();

    auto* keyFrame = Anim::MakeKeyFrameInit(3, 1, true, 0.25f, nullptr, 0);
    EXPECT_FALSE(keyFrame->m_bForceLoop);
    keyFrame->Release();
}

TEST(AnimRecords, CheckedCastIsExact) {
    auto* init = Anim::MakeKeyFrameInit(3, 1, true, 0.25f, nullptr, 0);
    auto* activate = Anim::MakeKeyFrameActivate(3, 1, true, 0.25f, nullptr, 0);
    EXPECT_EQ(Anim::CheckedCast<Anim::CKeyFrameControllerInit>(init), init);
    // A sibling with the same fields is another class; so is the base.
    EXPECT_EQ(Anim::CheckedCast<Anim::CKeyFrameControllerInit>(activate), nullptr);
    EXPECT_EQ(Anim::CheckedCast<Anim::IControllerInit>(init), nullptr);
    EXPECT_EQ(Anim::CheckedCast<Anim::CKeyFrameControllerInit>(static_cast<Anim::CRTTIObject*>(nullptr)), nullptr);
    EXPECT_STREQ(init->GetTypeName(), "CKeyFrameControllerInit");
    init->Release();
    activate->Release();
}

TEST(AnimRecords, XmlEncoding) {
    TiXmlDocument document;
    document.Parse(R"(<r><Impulse Y="2.5"/><Transform><Rotate Z="0.5"/></Transform>
        <StartNodeName></StartNodeName><EndEffectorOffset X="1"/><ApplyOnce>7</ApplyOnce>
        <PoseSequenceId>12abc</PoseSequenceId><TimeInPoseSequence>0.75</TimeInPoseSequence></r>)");
    ASSERT_FALSE(document.Error());
    const TiXmlElement* root = document.RootElement();

    auto* physic = Anim::CPhysicControllerInit::Create();
    physic->ReadParams(root);
    // The vector element is overwritten whole; the empty string keeps its value.
    EXPECT_EQ(physic->m_kImpulse, PrPoint3(0, 2.5f, 0));
    EXPECT_EQ(physic->m_strStartNodeName, "Bip01");
    physic->Release();

    auto* blend = Anim::CBlendControllerInit::Create();
    blend->m_kTransform.m_kTranslate = {1, 2, 3};
    blend->ReadParams(root);
    EXPECT_EQ(blend->m_kTransform.m_kRotate, PrQuaternion(1, 0, 0, 0.5f));
    EXPECT_EQ(blend->m_kTransform.m_kTranslate, PrPoint3(1, 2, 3));
    blend->Release();

    auto* ik = Anim::MakeIKInit(nullptr, {"Bip01 R Clavicle", "Bip01 R Hand"}, {5, 0, 0}, true, 0, 0);
    ik->ReadParams(root);
    EXPECT_EQ(ik->m_kEndEffectorOffset, PrPoint3(1, 0, 0));
    EXPECT_TRUE(ik->m_bApplyOnce);
    EXPECT_EQ(ik->m_iPoseSequenceId, 12);
    EXPECT_EQ(ik->m_fTimeInPoseSequence, 0.75f);
    EXPECT_EQ(ik->m_strChainStart, "Bip01 R Clavicle");
    EXPECT_EQ(ik->m_strChainEndEffector, "Bip01 R Hand");
    ik->Release();
}

TEST(AnimRecords, XmlRoundTripKeepsFloatsAndSixDecimals) {
    auto* source = Anim::MakeKeyFrameInit(7, 0.1f, false, 1.0f / 3.0f, nullptr, 1e-30f);
    auto* throwRecord = Anim::MakeMoThrowActivate(nullptr, nullptr, false);
    throwRecord->m_kBallSpeed = {1.0f / 3.0f, -2.5f, 1234.5678f};
    TiXmlElement element("r");
    source->WriteParams(&element);
    source->WriteParams(&element);  // replaces, does not add
    throwRecord->WriteParams(&element);
    int count = 0;
    for (const TiXmlElement* child = element.FirstChildElement("Speed"); child;
         child = child->NextSiblingElement("Speed"))
        ++count;
    EXPECT_EQ(count, 1);
    EXPECT_STREQ(element.FirstChildElement("SetAnim")->GetText(), "0");
    EXPECT_STREQ(element.FirstChildElement("BallSpeed")->Attribute("X"), "0.333333");

    auto* copy = Anim::CKeyFrameControllerInit::Create();
    auto* throwCopy = Anim::CMoThrowBehaviorActivate::Create();
    copy->ReadParams(&element);
    throwCopy->ReadParams(&element);
    EXPECT_EQ(copy->m_iTargetID, 7);
    EXPECT_EQ(copy->m_fSpeed, 0.1f);
    EXPECT_EQ(copy->m_fTransitionTime, 1.0f / 3.0f);
    EXPECT_EQ(copy->m_fTimeOffset, 1e-30f);
    EXPECT_FALSE(copy->m_bSetAnim);
    EXPECT_EQ(throwCopy->m_kBallSpeed.x, 0.333333f);
    EXPECT_FALSE(throwCopy->m_bUseIK);
    for (Anim::IParamRecord* record : std::initializer_list<Anim::IParamRecord*>{source, throwRecord, copy, throwCopy})
        record->Release();
}

TEST(AnimRecords, CloneKeepsReferencesAndTheFormsDoNot) {
    CRecordsNoopCallback callback;
    auto* source = Anim::MakeKeyFrameInit(9, 2, true, 0.5f, &callback, 0.25f);
    auto* clone = Anim::CheckedCast<Anim::CKeyFrameControllerInit>(source->Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, source);
    EXPECT_EQ(clone->m_pEndCallback, &callback);
    EXPECT_EQ(clone->m_iTargetID, 9);

    Anim::CByteStream stream;
    source->WriteBinary(stream);
    auto* fromBinary = Anim::CKeyFrameControllerInit::Create();
    EXPECT_TRUE(fromBinary->ReadBinaryComplete(stream));
    EXPECT_EQ(fromBinary->m_pEndCallback, nullptr);
    EXPECT_EQ(fromBinary->m_iTargetID, 9);
    EXPECT_EQ(fromBinary->m_fSpeed, 2.0f);
    EXPECT_EQ(fromBinary->m_fTransitionTime, 0.5f);
    EXPECT_EQ(fromBinary->m_fTimeOffset, 0.25f);

    TiXmlElement element("r");
    source->WriteParams(&element);
    auto* fromXml = Anim::CKeyFrameControllerInit::Create();
    fromXml->ReadParams(&element);
    EXPECT_EQ(fromXml->m_pEndCallback, nullptr);
    for (Anim::IParamRecord* record : std::initializer_list<Anim::IParamRecord*>{source, clone, fromBinary, fromXml})
        record->Release();
}

TEST(AnimRecords, BinaryStringsAndShortRecords) {
    auto* source = Anim::MakeMoCatchActivate(nullptr, nullptr, nullptr);
    source->m_strBodyStartNode = std::string(250, 'x');
    source->m_strLeftArmStartNode.clear();
    source->m_bUseIK = false;
    Anim::CByteStream stream;
    EXPECT_EQ(source->WriteBinary(stream), 251u + 17u + 1u + 1u);

    // A string longer than 199 characters stops there; the rest is skipped.
    auto* copy = Anim::CMoCatchBehaviorActivate::Create();
    EXPECT_EQ(copy->ReadBinary(stream), 270u);
    EXPECT_EQ(copy->m_strBodyStartNode, std::string(199, 'x'));
    EXPECT_EQ(copy->m_strRightArmStartNode, "Bip01 R Clavicle");
    EXPECT_EQ(copy->m_strLeftArmStartNode, "");
    EXPECT_FALSE(copy->m_bUseIK);

    // A record cut anywhere reads false.
    auto* fall = Anim::MakeFallActivate(40, 1, 2, 3, 4, 5);
    Anim::CByteStream full;
    fall->WriteBinary(full);
    for (size_t cut : {size_t(0), size_t(3), size_t(24), size_t(27)}) {
        std::vector<uint8_t> bytes(full.GetBytes().begin(), full.GetBytes().begin() + cut);
        Anim::CByteStream shortStream(bytes);
        auto* target = Anim::CFallBehaviorActivate::Create();
        EXPECT_FALSE(target->ReadBinaryComplete(shortStream)) << cut;
        target->Release();
    }
    Anim::CByteStream whole(full.GetBytes());
    auto* target = Anim::CFallBehaviorActivate::Create();
    EXPECT_TRUE(target->ReadBinaryComplete(whole));
    EXPECT_EQ(target->m_iFallSequenceId, 40);
    EXPECT_EQ(full.GetBytes()[24], 40u);  // little-endian int after six floats
    Anim::CByteStream unterminated(std::vector<uint8_t>{'a', 'b'});
    EXPECT_FALSE(copy->ReadBinaryComplete(unterminated));
    for (Anim::IParamRecord* record : std::initializer_list<Anim::IParamRecord*>{source, copy, fall, target})
        record->Release();
}

TEST(AnimRecords, PoolReusesReleasedBlocksFirst) {
    Anim::CObjectPool& pool = Anim::PoolOf<Anim::CIdleBehaviorActivate>();
    std::vector<Anim::CIdleBehaviorActivate*> records;
    for (int i = 0; i < 8; ++i) records.push_back(Anim::MakeIdleActivate(false, nullptr));
    const size_t chunks = pool.GetChunkCount();
    const uint32_t total = pool.GetTotalCount();
    std::vector<void*> released;
    for (int i : {5, 0, 7, 2}) {
        released.push_back(records[i]);
        records[i]->Release();
    }
    std::vector<void*> again;
    for (int i = 0; i < 4; ++i) {
        auto* record = Anim::MakeIdleActivate(true, nullptr);
        again.push_back(record);
        records[std::vector<int>{5, 0, 7, 2}[i]] = record;
    }
    EXPECT_EQ(pool.GetChunkCount(), chunks);
    EXPECT_EQ(pool.GetTotalCount(), total);
    // Last released, first handed out.
    EXPECT_EQ(again, std::vector<void*>(released.rbegin(), released.rend()));
    for (auto* record : records) record->Release();
    EXPECT_EQ(pool.GetUsedCount(), 0u);

    // A pool that cannot grow makes the maker answer null.
    Anim::CObjectPool::SetFailGrowthForTest(true);
    std::vector<Anim::CFallBehaviorActivate*> falls;
    Anim::CFallBehaviorActivate* fall = nullptr;
    while ((fall = Anim::MakeFallActivate(36, 0, 0, 0, 0, 0)) != nullptr && falls.size() < 10000) falls.push_back(fall);
    Anim::CObjectPool::SetFailGrowthForTest(false);
    EXPECT_EQ(fall, nullptr);
    for (auto* record : falls) record->Release();
}

TEST(AnimRecords, FileStreamsAndCaseBlindPaths) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("anim_records_" + std::to_string(::getpid()));
    fs::create_directories(root / "Data" / "3d");
    const std::string path = (root / "Data" / "3d" / "Behaviors.xml").string();
    {
        std::unique_ptr<Anim::IRecordStream> out = Anim::CFileStream::Open(path, Anim::CFileStream::kWrite, 4);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out->Write("<behaviors/>", 12), 12u);
    }
    const std::string spelled = (root / "Data" / "3D" / "behaviors.XML").string();
    EXPECT_EQ(Anim::FindPathNoCase(spelled), path);
    EXPECT_EQ(Anim::FindPathNoCase((root / "Data" / "3D" / "Nope.xml").string()), "");
    std::unique_ptr<Anim::IRecordStream> in = Anim::CFileStream::Open(spelled, Anim::CFileStream::kRead, 5);
    ASSERT_NE(in, nullptr);
    // ReadAll reads block by block and ends with one zero byte.
    std::vector<char> all = static_cast<Anim::CFileStream*>(in.get())->ReadAll();
    ASSERT_EQ(all.size(), 13u);
    EXPECT_EQ(std::string(all.data()), "<behaviors/>");
    std::string text;
    EXPECT_TRUE(Anim::ReadWholeFile(spelled, 32768, text));
    EXPECT_EQ(text, "<behaviors/>");
    EXPECT_EQ(Anim::CFileStream::Open((root / "missing").string(), Anim::CFileStream::kRead, 8), nullptr);
    fs::remove_all(root);
}
