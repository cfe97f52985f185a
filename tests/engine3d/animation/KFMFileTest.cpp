// KFM files: headers and versions, the text and binary forms, chains and
// their loops, shared default transitions, paths, and damaged files.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "AnimationTestUtil.h"

namespace {

// Binary form builder (little-endian; strings are i32 length + bytes).
class KFMBytes {
public:
    explicit KFMBytes(const std::string& header) : m_k(header + "\n") {}
    KFMBytes& I32(int32_t v) { m_k.append(reinterpret_cast<const char*>(&v), 4); return *this; }
    KFMBytes& F32(float v) { m_k.append(reinterpret_cast<const char*>(&v), 4); return *this; }
    KFMBytes& Str(const std::string& s) { I32(static_cast<int32_t>(s.size())); m_k += s; return *this; }
    const std::string& Get() const { return m_k; }

private:
    std::string m_k;
};

// A 1.2.4 binary file: two sequences, 0 -> 1 a blend with one pair, 1 -> 0
// the default non-sync transition, and one group.
KFMBytes BinaryFile(const std::string& header = ";Prism KFM File Version 1.2.4b") {
    KFMBytes b(header);
    b.Str("Model.pmf").Str("Bip01");
    b.I32(4).I32(5).F32(0.3f).F32(0.4f);
    b.I32(2);
    b.I32(0).Str("Idle").Str("Idle.kf").I32(0).I32(1);
    b.I32(1).I32(0).F32(0.5f).I32(1).Str("end").Str("start").I32(0);
    b.I32(1).Str("Run").Str("Run.kf").I32(2).I32(1);
    b.I32(0).I32(5);
    b.I32(1).I32(7).Str("Upper").I32(1).I32(1).I32(3).F32(1.0f).F32(0.1f).F32(0.2f).I32(-2);
    return b;
}

uint32_t Read(PrKFMTool& tool, const std::string& bytes, const char* path = "Data/Team/Actor.kfm") {
    return tool.ReadBuffer(bytes.data(), bytes.size(), path);
}

const char* const kTextFile =
    ";Prism KFM File Version 1.1\n"
    "; comment\n"
    "\n"
    "MODEL#Lineman.pmf#Bip01#\n"
    "ANIMATION#EVENTCODE 0#Idle#Idle.kf#INDEX 0#\n"
    "\tTRANSITION#EVENTCODE 1#TYPE BLEND#DURATION 0.25#INTERMEDIATEANIMS 0#TEXTKEYPAIRS 1#NULL#start#\n"
    "\tTRANSITION#EVENTCODE 2#TYPE BLEND#DURATION 0.25#INTERMEDIATEANIMS 1#1#TEXTKEYPAIRS 0#\n"
    "ANIMATION#EVENTCODE 1#Run#Run.kf#INDEX 1#\n"
    "\tTRANSITION#EVENTCODE 0#TYPE MORPH#DURATION 0.5#INTERMEDIATEANIMS 0#TEXTKEYPAIRS 0#\n"
    "\tTRANSITION#EVENTCODE 2#TYPE BLEND#DURATION 0.2#INTERMEDIATEANIMS 0#TEXTKEYPAIRS 1#end#NULL#\n"
    "ANIMATION#EVENTCODE 2#Fall#Fall.kf#INDEX 0#\n"
    "LAYERGROUP#GROUPID 3#Upper#LAYERS 2#0#5#1#2#\n"
    "END_KFM_FILE\n";

} // namespace

TEST(KFMFile, BinaryFormIsReadFromTheMarkedHeader) {
    PrPointer<PrKFMTool> tool = new PrKFMTool;
    ASSERT_EQ(Read(*tool, BinaryFile().Get()), PrKFMTool::KFM_OK);
    EXPECT_EQ(tool->GetModelRootName(), "Bip01");
    EXPECT_EQ(tool->GetFullModelPath(), "Data/Team/Model.pmf");
    EXPECT_EQ(tool->GetFullKFFilename(1), "Data/Team/Run.kf");
    EXPECT_EQ(tool->GetSequence(1)->m_uiAnimIndex, 2u);
    const PrKFMTool::Transition* blend = tool->GetTransition(0, 1);
    ASSERT_NE(blend, nullptr);
    EXPECT_EQ(blend->m_eType, PrKFMTool::TYPE_BLEND);
    ASSERT_EQ(blend->m_kBlendPairs.size(), 1u);
    EXPECT_EQ(blend->m_kBlendPairs[0].m_kStartKey, "end");
    // Type 5 shares the default non-sync transition (read as type 5 with 0.4 s).
    EXPECT_EQ(tool->GetTransition(1, 0), tool->GetDefaultNonSyncTransition());
    EXPECT_FLOAT_EQ(tool->GetDefaultNonSyncTransition()->m_fDuration, 0.4f);
    ASSERT_NE(tool->GetGroup(7), nullptr);
    EXPECT_EQ(tool->GetGroup(7)->m_kMembers[0].m_iPriority, 3);
}

TEST(KFMFile, HeadersAndVersionsGiveTheirCodes) {
    struct Case {
        std::string header;
        uint32_t code;
    };
    for (const Case& c : {Case{";Prism KFM File Version 1.2.4", PrKFMTool::KFM_ERR_FILE_FORMAT},
                          Case{";Prism KFM File Version 1.2.5b", PrKFMTool::KFM_ERR_FILE_VERSION},
                          Case{";Prism KFM File Version 1.2.5", PrKFMTool::KFM_ERR_FILE_VERSION},
                          Case{";Some Other File 1.2.4b", PrKFMTool::KFM_ERR_FILE_VERSION},
                          Case{";ZiZovedev Version 6.0", PrKFMTool::KFM_ERR_FILE_VERSION}}) {
        SCOPED_TRACE(c.header);
        PrPointer<PrKFMTool> tool = new PrKFMTool;
        EXPECT_EQ(Read(*tool, BinaryFile(c.header).Get()), c.code);
    }
    PrPointer<PrKFMTool> tool = new PrKFMTool;
    EXPECT_EQ(tool->ReadFile("/nonexistent/folder/None.kfm"), PrKFMTool::KFM_ERR_FILE_OPEN);
    EXPECT_EQ(PrKFMTool::PackVersion("1.2.4"), 0x01020400u);
}

TEST(KFMFile, TextFormDescribesSequencesTransitionsChainsAndGroups) {
    PrPointer<PrKFMTool> tool = new PrKFMTool;
    ASSERT_EQ(Read(*tool, kTextFile, "C:\\Game\\Actor.kfm"), PrKFMTool::KFM_OK);
    EXPECT_EQ(tool->GetBasePath(), "C:\\Game\\");
    EXPECT_EQ(tool->GetSequenceCodes(), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(tool->GetTransition(1, 0)->m_eType, PrKFMTool::TYPE_MORPH);
    EXPECT_FLOAT_EQ(tool->GetTransition(1, 0)->m_fDuration, 0.5f);
    const PrKFMTool::Transition* chain = tool->GetTransition(0, 2);
    ASSERT_EQ(chain->m_eType, PrKFMTool::TYPE_CHAIN);
    ASSERT_EQ(chain->m_kChain.size(), 1u);
    // The step's onward blend waits for "end": the step lasts 0 (the blend waits).
    EXPECT_EQ(chain->m_kChain[0].m_fDuration, 0.0f);
    EXPECT_EQ(tool->GetTransition(0, 1)->m_kBlendPairs[0].m_kStartKey, "");
    EXPECT_EQ(tool->GetGroup(3)->m_kMembers.size(), 2u);
    bool exists = true;
    EXPECT_EQ(tool->HasTransition(2, 0, exists), PrKFMTool::KFM_OK);
    EXPECT_FALSE(exists);
    EXPECT_EQ(tool->HasTransition(9, 0, exists), PrKFMTool::KFM_ERR_SEQUENCE_ID);

    // A transition type other than BLEND or MORPH is malformed.
    std::string bad = kTextFile;
    bad.replace(bad.find("TYPE MORPH"), 10, "TYPE SPIN ");
    PrPointer<PrKFMTool> other = new PrKFMTool;
    EXPECT_EQ(Read(*other, bad), PrKFMTool::KFM_ERR_FILE_FORMAT);
}

TEST(KFMFile, ASelfLoopingChainIsRefusedAndItsStepDropped) {
    PrPointer<PrKFMTool> tool = new PrKFMTool;
    tool->AddSequence(0, "A", "A.kf", 0);
    tool->AddSequence(1, "B", "B.kf", 0);
    ASSERT_EQ(tool->SetTransition(0, 1, PrKFMTool::TYPE_CHAIN, 0.2f), PrKFMTool::KFM_OK);
    // A step into B through the chain itself expands without end.
    EXPECT_EQ(tool->AddChainStep(0, 1, 1, -1.0f), PrKFMTool::KFM_ERR_CHAIN_LOOP);
    EXPECT_TRUE(tool->GetTransition(0, 1)->m_kChain.empty());
    EXPECT_EQ(tool->AddChainStep(0, 1, 0, -1.0f), PrKFMTool::KFM_OK);
    EXPECT_EQ(tool->AddChainStep(1, 0, 0, -1.0f), PrKFMTool::KFM_ERR_TRANSITION);
    EXPECT_EQ(tool->AddChainStep(7, 0, 0, -1.0f), PrKFMTool::KFM_ERR_SEQUENCE_ID);
    EXPECT_EQ(tool->AddBlendPair(0, 1, "a", "b"), PrKFMTool::KFM_ERR_TRANSITION_TYPE);
    tool->SetTransition(1, 0, PrKFMTool::TYPE_BLEND, 0.2f);
    EXPECT_EQ(tool->AddBlendPair(1, 0, nullptr, nullptr), PrKFMTool::KFM_ERR_NO_KEYS);
    EXPECT_EQ(tool->AddGroupMember(4, 0, 0, 1, 0, 0, PrKFMTool::NO_SEQUENCE), PrKFMTool::KFM_ERR_GROUP_ID);
}

TEST(KFMFile, PathsSplitAtEitherSlashAndALeadingSlashIsAbsolute) {
    PrPointer<PrKFMTool> tool = new PrKFMTool;
    ASSERT_EQ(Read(*tool, kTextFile, "/data/3d/Skin/Actor.kfm"), PrKFMTool::KFM_OK);
    EXPECT_EQ(tool->GetBasePath(), "/data/3d/Skin/");
    EXPECT_EQ(tool->GetFullModelPath(), "/data/3d/Skin/Lineman.pmf");
    EXPECT_EQ(tool->JoinToBase("/abs/X.kf"), "/abs/X.kf");
    EXPECT_EQ(tool->JoinToBase("D:\\X.kf"), "D:\\X.kf");
    EXPECT_EQ(tool->JoinToBase("\\\\server\\X.kf"), "\\\\server\\X.kf");
    PrPointer<PrKFMTool> bare = new PrKFMTool;
    ASSERT_EQ(Read(*bare, kTextFile, "Actor.kfm"), PrKFMTool::KFM_OK);
    EXPECT_EQ(bare->GetFullModelPath(), "");
}

TEST(KFMFile, TruncatedAndCorruptFilesNeverReadPastTheirBuffer) {
    const std::string full = BinaryFile().Get();
    const size_t header = full.find('\n') + 1;
    for (size_t n = header; n < full.size(); ++n) {
        PrPointer<PrKFMTool> tool = new PrKFMTool;
        // Copied so that a read past the end is caught by the address checker.
        const std::vector<char> cut(full.begin(), full.begin() + static_cast<long>(n));
        EXPECT_EQ(tool->ReadBuffer(cut.data(), cut.size(), "x.kfm"), PrKFMTool::KFM_ERR_FILE_FORMAT) << n;
    }
    // Huge counts and lengths.
    std::string huge = full;
    const int32_t big = 0x7FFFFFF0;
    std::memcpy(huge.data() + header, &big, 4);  // the model path length
    PrPointer<PrKFMTool> tool = new PrKFMTool;
    EXPECT_EQ(Read(*tool, huge), PrKFMTool::KFM_ERR_FILE_FORMAT);
    // Text lines longer than 255 characters come back in pieces.
    std::string text = ";Prism KFM File Version 1.1\nMODEL#" + std::string(300, 'x') + "#Bip01#\n";
    PrPointer<PrKFMTool> longLine = new PrKFMTool;
    EXPECT_EQ(Read(*longLine, text), PrKFMTool::KFM_ERR_FILE_FORMAT);
}
