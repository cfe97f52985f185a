#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <map>

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Serialize/ArchiveData.h"

using Sdk::CArchive;
using Sdk::CArchiveData;
using Sdk::CArchiveTxt;
using Sdk::CDataTree;

namespace {

// Keeps the texts unchanged under their names and records section calls.
class CMapArchive : public CArchive {
public:
    bool SerializeText(const std::string& name, std::string& value) override {
        if (m_bStoring) {
            texts[name] = value;
            return true;
        }
        auto it = texts.find(name);
        if (it == texts.end()) return false;
        value = it->second;
        return true;
    }
    bool BeginSection(const std::string& name) override {
        calls.push_back("Begin " + name);
        return CArchive::BeginSection(name);
    }
    bool EndSection(const std::string& name) override {
        calls.push_back("End " + name);
        return CArchive::EndSection(name);
    }
    std::map<std::string, std::string> texts;
    std::vector<std::string> calls;
};

struct CValues {
    double d = 0;
    float f = 0;
    uint64_t u64 = 0;
    uint32_t u32 = 0;
    uint16_t u16 = 0;
    uint8_t u8 = 0;
    int64_t s64 = 0;
    int64_t s64min = 0;
    int32_t s32 = 0;
    int16_t s16 = 0;
    int8_t s8 = 0;
    bool b = false;
    std::string text;

    bool Serialize(CArchive& a) {
        bool ok = true;
        ok &= a.Serialize("d", d);
        ok &= a.Serialize("f", f);
        ok &= a.Serialize("u64", u64);
        ok &= a.Serialize("u32", u32);
        ok &= a.Serialize("u16", u16);
        ok &= a.Serialize("u8", u8);
        ok &= a.Serialize("s64", s64);
        ok &= a.Serialize("s64min", s64min);
        ok &= a.Serialize("s32", s32);
        ok &= a.Serialize("s16", s16);
        ok &= a.Serialize("s8", s8);
        ok &= a.Serialize("b", b);
        ok &= a.Serialize("text", text);
        return ok;
    }
};

CValues Extremes() {
    CValues v;
    v.d = -1.0 / 3.0;
    v.f = 0.1f;
    v.u64 = UINT64_MAX;
    v.u32 = UINT32_MAX;
    v.u16 = UINT16_MAX;
    v.u8 = UINT8_MAX;
    v.s64 = INT64_MAX;
    v.s64min = INT64_MIN;
    v.s32 = INT32_MIN;
    v.s16 = INT16_MIN;
    v.s8 = INT8_MIN;
    v.b = true;
    v.text = "a text";
    return v;
}

void ExpectSame(const CValues& a, const CValues& b) {
    EXPECT_EQ(a.d, b.d);
    EXPECT_EQ(a.f, b.f);
    EXPECT_EQ(a.u64, b.u64);
    EXPECT_EQ(a.u32, b.u32);
    EXPECT_EQ(a.u16, b.u16);
    EXPECT_EQ(a.u8, b.u8);
    EXPECT_EQ(a.s64, b.s64);
    EXPECT_EQ(a.s64min, b.s64min);
    EXPECT_EQ(a.s32, b.s32);
    EXPECT_EQ(a.s16, b.s16);
    EXPECT_EQ(a.s8, b.s8);
    EXPECT_EQ(a.b, b.b);
    EXPECT_EQ(a.text, b.text);
}

} // namespace

TEST(Archive, EveryTypeRoundTripsThroughItsText) {
    CMapArchive archive;
    archive.m_bStoring = true;
    CValues saved = Extremes();
    ASSERT_TRUE(saved.Serialize(archive));
    EXPECT_EQ(archive.texts["u32"], "-1"); // the 32 bits as a signed decimal
    EXPECT_EQ(archive.texts["u64"], "18446744073709551615");
    EXPECT_EQ(archive.texts["s8"], "-128");
    EXPECT_EQ(archive.texts["b"], "1");

    archive.m_bStoring = false;
    CValues loaded;
    ASSERT_TRUE(loaded.Serialize(archive));
    ExpectSame(saved, loaded);
}

TEST(Archive, FloatingPointTexts) {
    struct Case {
        double value;
        const char* text; // null: exponent notation expected
    };
    const Case cases[] = {{12.0, "12."}, {0.5, "0.5"}, {0.05, nullptr}, {1e33, nullptr}};
    for (const Case& c : cases) {
        CMapArchive archive;
        archive.m_bStoring = true;
        double v = c.value;
        archive.Serialize("v", v);
        const std::string& text = archive.texts["v"];
        if (c.text) EXPECT_EQ(text, c.text);
        else EXPECT_NE(text.find('e'), std::string::npos) << text;
        archive.m_bStoring = false;
        double back = 0;
        ASSERT_TRUE(archive.Serialize("v", back));
        EXPECT_EQ(back, c.value);
    }
}

TEST(Archive, LoadingKeepsTheValueWhenTheNameIsMissingAndReadsNumbersLeniently) {
    CMapArchive archive;
    archive.texts = {{"five", "5"}, {"letters", "abc"}, {"number", "  42xyz"}};
    bool b = false;
    int32_t i = 7;
    EXPECT_FALSE(archive.Serialize("absent", i));
    EXPECT_EQ(i, 7);
    EXPECT_TRUE(archive.Serialize("five", b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(archive.Serialize("letters", b));
    EXPECT_FALSE(b);
    EXPECT_TRUE(archive.Serialize("number", i));
    EXPECT_EQ(i, 42);
    uint8_t small = 0;
    archive.texts["big"] = "300";
    EXPECT_TRUE(archive.SerializeUInt8("big", small));
    EXPECT_EQ(small, 44); // truncated to the type
}

TEST(Archive, SectionsAreClosedOnEveryWayOut) {
    CMapArchive archive;
    auto serialise = [](CArchive* a, bool leaveEarly) {
        Sdk::CArchiveSection section(a, "MatchState");
        if (leaveEarly) return false;
        int32_t turn = 3;
        return a->Serialize("uiTurn", turn);
    };
    serialise(&archive, true);
    serialise(&archive, false);
    EXPECT_EQ(archive.calls,
              (std::vector<std::string>{"Begin MatchState", "End MatchState", "Begin MatchState", "End MatchState"}));
    EXPECT_FALSE(serialise(nullptr, true)); // no archive: nothing is called
}

TEST(Archive, NullSafeAndVectorHelpers) {
    uint8_t u8 = 1;
    uint32_t u32 = 2;
    bool b = true;
    EXPECT_FALSE(Sdk::SerializeNullSafe(nullptr, "x", u8));
    EXPECT_FALSE(Sdk::SerializeNullSafe(nullptr, "x", u32));
    EXPECT_FALSE(Sdk::SerializeNullSafe(nullptr, "x", b));

    CMapArchive archive;
    archive.m_bStoring = true;
    EXPECT_TRUE(Sdk::SerializeNullSafe<uint8_t>(&archive, "u8", u8));
    EXPECT_TRUE(Sdk::SerializeNullSafe<bool>(&archive, "b", b));
    std::vector<int32_t> values{5, -6, 7};
    EXPECT_TRUE(Sdk::SerializeVector(&archive, "List", values));
    EXPECT_EQ(archive.texts["size"], "3");
    EXPECT_EQ(archive.texts["_2"], "7");
    EXPECT_EQ(archive.calls, (std::vector<std::string>{"Begin List", "End List"}));

    archive.m_bStoring = false;
    std::vector<int32_t> loaded{1};
    EXPECT_TRUE(Sdk::SerializeVector(&archive, "List", loaded));
    EXPECT_EQ(loaded, values);

    archive.texts["size"] = "0";
    EXPECT_TRUE(Sdk::SerializeVector(&archive, "List", loaded));
    EXPECT_TRUE(loaded.empty());

    archive.texts["size"] = "4000000000"; // a corrupt count fails at the first missing element
    EXPECT_FALSE(Sdk::SerializeVector(&archive, "List", loaded));
}

// ---------------------------------------------------------------- text archive

TEST(ArchiveTxt, ValuesAreLinesOfTheStream) {
    Sdk::CArchiveMemoryStream stream;
    Sdk::CLogOutputMemory output;
    Sdk::CLog log(&output);
    CArchiveTxt archive;
    archive.m_pLog = &log;
    EXPECT_FALSE(archive.SetStream(nullptr));
    int32_t i = 0;
    EXPECT_TRUE(archive.Serialize("i", i)); // no stream: nothing moves, and it succeeds
    ASSERT_TRUE(archive.SetStream(&stream));

    archive.m_bStoring = true;
    CValues saved = Extremes();
    saved.text = "word";
    ASSERT_TRUE(saved.Serialize(archive));
    EXPECT_EQ(stream.GetText().substr(0, 3), "-0.");
    EXPECT_EQ(stream.GetText().find("\n4294967295\n"), std::string::npos); // unsigned 32 is stored signed
    EXPECT_NE(stream.GetText().find("\n-1\n"), std::string::npos);
    EXPECT_EQ(output.GetLines().back(), "text = word");

    Sdk::CArchiveMemoryStream input(stream.GetText());
    CArchiveTxt reader;
    reader.SetStream(&input);
    CValues loaded;
    ASSERT_TRUE(loaded.Serialize(reader));
    ExpectSame(saved, loaded);
    EXPECT_FALSE(reader.Serialize("past-the-end", i)); // nothing left: not held
}

TEST(ArchiveTxt, LoadingStopsAtABlank) {
    Sdk::CArchiveMemoryStream input("12 34\r\n");
    CArchiveTxt reader;
    reader.SetStream(&input);
    int32_t a = 0, b = 0;
    EXPECT_TRUE(reader.Serialize("a", a));
    EXPECT_TRUE(reader.Serialize("b", b));
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, 34);
}

// ---------------------------------------------------------------- data archive

namespace {

struct CPlayer {
    bool played = false;
    int32_t state = 0;
    float position[2] = {0, 0};
};

void SerializeMatch(CArchive* a, uint32_t& turn, std::vector<CPlayer>& players, std::string& label) {
    a->Prepare();
    Sdk::CArchiveSection section(a, "MatchState");
    a->Serialize("uiTurn", turn);
    a->Serialize("Label", label);
    Sdk::CArchiveSection home(a, "TeamHome");
    for (size_t i = 0; i < players.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "C%02zu", i);
        Sdk::CArchiveSection player(a, name);
        a->Serialize("bPlayedThisDrive", players[i].played);
        a->Serialize("eState", players[i].state);
        a->Serialize("Ball/X", players[i].position[0]);
    }
}

} // namespace

TEST(ArchiveData, SectionsBecomeNodesAndTheTreeRoundTripsAsText) {
    CDataTree root;
    CArchiveData writer;
    writer.m_bStoring = true;
    ASSERT_TRUE(writer.PushNode(&root));
    uint32_t turn = 4294967295u;
    std::vector<CPlayer> players{{true, 3, {1.5f, 0}}, {false, -2, {0.1f, 0}}};
    std::string label = "say \"hi\" <now> & \\ \xE9t\xE9";
    SerializeMatch(&writer, turn, players, label);
    EXPECT_EQ(writer.GetNodeDepth(), 1u); // every section was closed
    EXPECT_EQ(writer.GetRootNode(), &root);

    EXPECT_EQ(root.GetChildString("MatchState/uiTurn", ""), "-1");
    EXPECT_EQ(root.GetChildString("MatchState/TeamHome/C01/eState", ""), "-2");
    EXPECT_EQ(root.GetChildString("MatchState/TeamHome/C00/Ball/X", ""), "1.5");

    std::string text;
    ASSERT_TRUE(Sdk::WriteDataTreeText(&root, "", "archive", &text, 0, true));
    EXPECT_EQ(text.find('"'), std::string::npos); // safe inside a double-quoted SQL text
    EXPECT_EQ(text.rfind("<archive><MatchState><uiTurn>-1</uiTurn>", 0), 0u);

    auto loadedTree = Sdk::ParseDataTreeText(text);
    ASSERT_NE(loadedTree, nullptr);
    CArchiveData reader;
    reader.PushNode(loadedTree.get());
    uint32_t turnBack = 0;
    std::vector<CPlayer> back(2);
    std::string labelBack;
    SerializeMatch(&reader, turnBack, back, labelBack);
    EXPECT_EQ(turnBack, turn);
    EXPECT_EQ(labelBack, label);
    EXPECT_TRUE(back[0].played);
    EXPECT_EQ(back[1].state, -2);
    EXPECT_FLOAT_EQ(back[0].position[0], 1.5f);
    EXPECT_EQ(back[1].position[0], 0.1f); // 32 digits bring the same float back
}

TEST(ArchiveData, MissingSectionsAndNodes) {
    auto tree = Sdk::ParseDataTreeText("<archive><After>5</After><uiRandomSeed>9</uiRandomSeed></archive>");
    ASSERT_NE(tree, nullptr);
    CArchiveData reader;
    reader.PushNode(tree.get());

    int32_t inside = 1, after = 0;
    EXPECT_FALSE(reader.BeginSection("Absent"));
    EXPECT_FALSE(reader.Serialize("After", inside)); // inside an absent section everything fails
    EXPECT_EQ(inside, 1);
    EXPECT_TRUE(reader.EndSection("Absent"));
    EXPECT_TRUE(reader.Serialize("after", after)); // names compare without case
    EXPECT_EQ(after, 5);
    EXPECT_FALSE(reader.Serialize("Missing", after));
    EXPECT_EQ(after, 5);

    // Storing the same name twice at one level overwrites the first node.
    CDataTree root;
    CArchiveData writer;
    writer.m_bStoring = true;
    writer.PushNode(&root);
    int32_t v = 1;
    writer.Serialize("Value", v);
    v = 2;
    writer.Serialize("Value", v);
    EXPECT_EQ(root.GetChildCount(), 1u);
    EXPECT_EQ(root.GetChildInt("Value", 0), 2);

    // Without any node, a section pushes nothing usable: values inside fail.
    CArchiveData empty;
    empty.m_bStoring = true;
    EXPECT_TRUE(empty.Serialize("free", v)); // an empty stack behaves as the text archive without a stream
    EXPECT_FALSE(empty.BeginSection("Block"));
    EXPECT_FALSE(empty.Serialize("x", v));
    empty.EndSection("Block");
    EXPECT_EQ(empty.GetNodeDepth(), 0u);
}

TEST(ArchiveData, StoringAlsoFeedsTheStreamWhenOneIsSet) {
    CDataTree root;
    Sdk::CArchiveMemoryStream stream;
    CArchiveData writer;
    writer.m_bStoring = true;
    writer.SetStream(&stream);
    writer.PushNode(&root);
    int32_t v = 12;
    ASSERT_TRUE(writer.Serialize("v", v));
    EXPECT_EQ(stream.GetText(), "12\n");
    EXPECT_EQ(root.GetChildInt("v", 0), 12);
}

// ---------------------------------------------------------------- descriptors and the derivation hook

namespace {

// The shape of an archive bound to a store: it pushes its root and writes the tree's text itself.
class CArchiveStored : public CArchiveData {
public:
    bool Open(CDataTree* root) {
        ClearNodes();
        PushNode(root);
        return root != nullptr;
    }
    bool Commit(std::string& out) const {
        return GetRootNode() && Sdk::WriteDataTreeText(GetRootNode(), "", "archive", &out, 0, true);
    }
};

} // namespace

TEST(ArchiveData, DescriptorsAndDerivation) {
    EXPECT_EQ(CArchive::GetClassDesc().GetName(), "CArchive");
    EXPECT_EQ(CArchive::GetClassDesc().GetBase(0), nullptr);
    EXPECT_EQ(CArchiveTxt::GetClassDesc().GetName(), "CArchiveTxt");
    EXPECT_EQ(CArchiveTxt::GetClassDesc().GetBase(0), &CArchive::GetClassDesc());
    EXPECT_EQ(CArchiveData::GetClassDesc().GetName(), "CArchiveData");
    EXPECT_EQ(CArchiveData::GetClassDesc().GetBase(0), &CArchiveTxt::GetClassDesc());

    CArchiveStored stored;
    CArchive* base = &stored;
    EXPECT_TRUE(Sdk::IsKindOf<CArchiveData>(base));
    EXPECT_TRUE(Sdk::IsKindOf<CArchive>(base));
    CArchiveTxt txt;
    EXPECT_FALSE(Sdk::IsKindOf<CArchiveData>(static_cast<CArchive*>(&txt)));
    EXPECT_EQ(Sdk::DynamicCast<CArchiveData>(static_cast<CArchive*>(&txt)), nullptr);

    CDataTree root;
    ASSERT_TRUE(stored.Open(&root));
    stored.m_bStoring = true;
    uint32_t seed = 77;
    {
        Sdk::CArchiveSection section(&stored, "Random");
        Sdk::SerializeNullSafe(base, "uiRandomSeed", seed);
    }
    std::string text;
    ASSERT_TRUE(stored.Commit(text));
    EXPECT_EQ(text, "<archive><Random><uiRandomSeed>77</uiRandomSeed></Random></archive>");
}

TEST(Archive, TraceLogShowsSectionsAndValues) {
    Sdk::CLogOutputMemory output;
    Sdk::CLog log(&output);
    CDataTree root;
    CArchiveData archive;
    archive.m_pLog = &log;
    archive.m_bStoring = true;
    archive.PushNode(&root);
    {
        Sdk::CArchiveSection section(&archive, "Ball");
        int32_t x = 3;
        archive.Serialize("BallPosX", x);
    }
    EXPECT_EQ(output.GetLines(), (std::vector<std::string>{"Begin Ball", "  BallPosX = 3", "End Ball"}));
}
