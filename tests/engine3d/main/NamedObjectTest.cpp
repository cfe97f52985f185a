// Named objects: the extra-data list and controller chain of PrObjectNET,
// the extra-data kinds' records, the controller base's clone and records,
// and the debug lines of the object bases.

#include <gtest/gtest.h>

#include "EngineTestUtil.h"

using namespace EngineTest;

namespace {

// Sequence of extra-data names of an object.
std::vector<std::string> Names(const PrObjectNET& object) {
    std::vector<std::string> names;
    for (uint32_t i = 0; i < object.GetExtraDataSize(); ++i) names.push_back(object.GetExtraDataAt(i)->GetName());
    return names;
}

} // namespace

TEST(NamedObjects, ExtraDataInsertionRemovalAndLookup) {
    PrPointer<PrNode> node = new PrNode;
    for (const char* name : {"b", "a", "c"}) ASSERT_TRUE(node->AddExtraData(name, new PrIntegerExtraData));
    EXPECT_EQ(Names(*node), (std::vector<std::string>{"a", "b", "c"}));
    // Bytes compare as unsigned: a byte above 127 sorts after every letter,
    // and a prefix sorts first.
    node->AddExtraData("\xC3\xA9", new PrIntegerExtraData);
    node->AddExtraData("ab", new PrIntegerExtraData);
    EXPECT_EQ(Names(*node), (std::vector<std::string>{"a", "ab", "b", "c", "\xC3\xA9"}));

    // A refused duplicate that nobody else holds is deleted by the call.
    const uint32_t before = PrRefObject::GetTotalObjectCount();
    EXPECT_FALSE(node->AddExtraData("b", new PrIntegerExtraData));
    EXPECT_EQ(PrRefObject::GetTotalObjectCount(), before);
    // An item already named otherwise is refused; null name or item too.
    PrPointer<PrExtraData> named = new PrIntegerExtraData;
    named->SetName("x");
    EXPECT_FALSE(node->AddExtraData("y", named));
    EXPECT_FALSE(node->AddExtraData("", named));
    EXPECT_FALSE(node->AddExtraData(nullptr));
    EXPECT_TRUE(node->AddExtraData("x", named));

    EXPECT_TRUE(node->RemoveExtraData("b"));
    EXPECT_FALSE(node->RemoveExtraData("b"));
    EXPECT_FALSE(node->RemoveExtraData(""));
    EXPECT_FALSE(node->RemoveExtraDataAt(node->GetExtraDataSize()));
    EXPECT_TRUE(node->RemoveExtraDataAt(0));
    EXPECT_EQ(Names(*node), (std::vector<std::string>{"ab", "c", "x", "\xC3\xA9"}));
    EXPECT_EQ(node->GetExtraData("x"), named.Get());
    EXPECT_EQ(node->GetExtraData(""), nullptr);
    node->RemoveAllExtraData();
    EXPECT_EQ(node->GetExtraDataSize(), 0u);
    EXPECT_EQ(node->GetExtraDataCapacity(), 0u);
    EXPECT_EQ(named->GetRefCount(), 1u);
    EXPECT_FALSE(node->SetExtraDataSize(0));
}

TEST(NamedObjects, ControllerChain) {
    PrPointer<PrNode> node = new PrNode;
    PrPointer<PrTestController> a = new PrTestController, b = new PrTestController;
    node->PrependController(a);
    node->PrependController(b);  // the head
    EXPECT_EQ(node->GetControllers(), b.Get());
    EXPECT_EQ(b->GetNext(), a.Get());
    EXPECT_EQ(node->FindControllerOfRtti(&PrTimeController::ms_RTTI), b.Get());
    EXPECT_EQ(node->FindControllerOfRtti(&PrNode::ms_RTTI), nullptr);
    // Unlinking keeps the controller alive for the caller.
    auto* only = new PrTestController;
    node->PrependController(only);
    PrPointer<PrTestController> hold = only;
    node->RemoveController(only);
    EXPECT_EQ(only->GetRefCount(), 1u);
    EXPECT_EQ(only->GetNext(), nullptr);
    EXPECT_EQ(node->GetControllers(), b.Get());
    node->RemoveController(a);  // inside the chain
    EXPECT_EQ(b->GetNext(), nullptr);
    EXPECT_EQ(a->GetRefCount(), 1u);

    // SetTarget to a target whose chain already holds the controller.
    PrPointer<PrNode> other = new PrNode;
    other->PrependController(a);
    const uint32_t refs = a->GetRefCount();
    a->SetTarget(other);
    EXPECT_EQ(other->GetControllers(), a.Get());
    EXPECT_EQ(a->GetNext(), nullptr);
    EXPECT_EQ(a->GetRefCount(), refs);
}

TEST(NamedObjects, ControllerCloneFollowsTheClonedTarget) {
    PrPointer<PrNode> root = new PrNode;
    auto* child = new PrNode;
    root->AttachChild(child);
    auto* first = new PrTestController;
    auto* second = new PrTestController;
    first->SetTarget(child);
    second->SetTarget(child);
    first->SetCycleType(PrTimeController::LOOP);
    first->SetFrequency(2.0f);
    // A controller on the child that drives the (uncopied) root.
    auto* outward = new PrTestController;
    child->AppendController(outward);
    outward->SetTarget(root);  // now also the head of the root's chain

    PrPointer<PrObject> copy = child->CreateDeepCopy();
    auto* clone = PrObject::CastTo<PrNode>(copy.Get());
    ASSERT_NE(clone, nullptr);
    PrTimeController* c1 = clone->GetControllers();
    ASSERT_NE(c1, nullptr);
    ASSERT_NE(c1->GetNext(), nullptr);
    ASSERT_NE(c1->GetNext()->GetNext(), nullptr);
    EXPECT_NE(c1, first);
    EXPECT_EQ(c1->GetTarget(), clone);
    EXPECT_EQ(c1->GetNext()->GetTarget(), clone);
    EXPECT_EQ(c1->GetNext()->GetNext()->GetTarget(), nullptr);  // its target was not copied
    EXPECT_TRUE(c1->MatchesObject(first));
    EXPECT_EQ(c1->GetFrequency(), 2.0f);
}

TEST(NamedObjects, StreamedNamedObjectGolden) {
    // A node with a controller and three extra data: only the streamable ones
    // are written; the renderer's bookkeeping and the vertex weights are not.
    PrPointer<PrNode> node = new PrNode;
    node->SetName("N");
    node->AddExtraData("i", new PrIntegersExtraData);
    node->AddExtraData(new PrVertWeightsExtraData);
    node->AddExtraData(PrSCMExtraData::DEFAULT_NAME, new PrSCMExtraData(PrSCMExtraData::DEFAULT_NAME, 2, 2));
    auto* s = new PrStringsExtraData({"a", "", "c"});
    node->AddExtraData("s", s);
    auto* controller = new PrTestController;
    controller->SetTarget(node);
    EXPECT_EQ(node->GetExtraDataSize(), 4u);

    Bytes b;
    b.Header(0x0A020000, 4);
    b.U16(4).Str("PrNode").Str("PrIntegersExtraData").Str("PrStringsExtraData").Str("PrTestController");
    b.U16(0).U16(1).U16(2).U16(3).U32(0);
    b.Str("N").U32(2).U32(1).U32(2).U32(3).AV().U32(0).U32(0);
    b.Str("i").U32(0);                                      // count 0 and nothing else
    b.Str("s").U32(3).Str("a").U32(0).Str("c");             // an empty text is length 0
    b.U32(NONE).U16(12).F32(1).F32(0).F32(FLT_MAX).F32(-FLT_MAX).U32(0);
    b.U32(1).U32(0);
    const std::vector<char> bytes = Save({node});
    EXPECT_EQ(bytes, b.Get());

    PrStream stream;
    ASSERT_TRUE(Load(stream, bytes)) << stream.GetErrorMessage();
    auto* loaded = PrObject::CastTo<PrNode>(stream.GetTopObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Names(*loaded), (std::vector<std::string>{"i", "s"}));
    EXPECT_EQ(static_cast<PrStringsExtraData*>(loaded->GetExtraData("s"))->GetArray(),
              (std::vector<std::string>{"a", "", "c"}));
    ASSERT_NE(loaded->GetControllers(), nullptr);
    EXPECT_EQ(loaded->GetControllers()->GetTarget(), loaded);

    // The bookkeeping item is not copied into a clone either.
    PrPointer<PrObject> copy = node->CreateDeepCopy();
    EXPECT_EQ(static_cast<PrNode*>(copy.Get())->GetExtraData(PrSCMExtraData::DEFAULT_NAME), nullptr);
    EXPECT_NE(static_cast<PrNode*>(copy.Get())->GetExtraData("s"), nullptr);
}

TEST(NamedObjects, OldChainOfThreeItemsGetsSortedGeneratedNames) {
    // 4.2.2.0: a node whose one extra-data link heads a chain of three items.
    Bytes b;
    b.Header(PrMakeVersion(4, 2, 2, 0), 4);
    b.Str("PrNode").Str("N").U32(1).U32(NONE);
    b.U16(0x0010).F32(0).F32(0).F32(0).Identity().F32(1).F32(0).F32(0).F32(0).U32(0).U8(0);
    b.U32(0).U32(0);
    b.Str("PrIntegerExtraData").U32(2).U32(0).I32(7);
    b.Str("PrStringExtraData").U32(3).U32(0).Str("s");
    b.Str("PrFloatExtraData").U32(NONE).U32(0).F32(1.5f);
    b.U32(1).U32(0);
    PrStream stream;
    ASSERT_TRUE(Load(stream, b.Get())) << stream.GetErrorMessage();
    auto* node = PrObject::CastTo<PrNode>(stream.GetTopObjectAt(0));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(Names(*node), (std::vector<std::string>{"PrFloatED002", "PrIntegerED000", "PrStringED001"}));
    EXPECT_EQ(static_cast<PrIntegerExtraData*>(node->GetExtraData("PrIntegerED000"))->GetValue(), 7);
    for (uint32_t i = 0; i < node->GetExtraDataSize(); ++i)
        EXPECT_EQ(node->GetExtraDataAt(i)->GetOldChainNext(), nullptr);
}

TEST(NamedObjects, ExtraDataKindsCompareValuesAndClone) {
    struct Case {
        const char* name;
        PrPointer<PrExtraData> a, same, different;
    };
    auto named = [](PrExtraData* e, const char* n) {
        e->SetName(n);
        return e;
    };
    const Case cases[] = {
        {"binary", new PrBinaryExtraData({1, 2}), new PrBinaryExtraData({1, 2}), new PrBinaryExtraData({1})},
        {"boolean", new PrBooleanExtraData(true), new PrBooleanExtraData(true), new PrBooleanExtraData(false)},
        {"colour", new PrColorExtraData({1, 0, 0, 1}), new PrColorExtraData({1, 0, 0, 1}),
         new PrColorExtraData({1, 0, 0, 0.5f})},
        {"floats", new PrFloatsExtraData({1, 2}), new PrFloatsExtraData({1, 2}), new PrFloatsExtraData(std::vector<float>{})},
        {"integer", new PrIntegerExtraData(3), new PrIntegerExtraData(3), new PrIntegerExtraData(4)},
        {"string", new PrStringExtraData("t"), new PrStringExtraData("t"), new PrStringExtraData("")},
        // Kinds compare their values, not their names.
        {"names ignored", named(new PrIntegerExtraData(1), "p"), named(new PrIntegerExtraData(1), "q"),
         new PrFloatExtraData(1)},
        // The plain item compares class and name.
        {"plain", named(new PrExtraData, "p"), named(new PrExtraData, "p"), named(new PrExtraData, "q")},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.a->MatchesObject(c.same)) << c.name;
        EXPECT_FALSE(c.a->MatchesObject(c.different)) << c.name;
        EXPECT_FALSE(c.a->MatchesObject(nullptr)) << c.name;
        PrCloneContext context;  // default: copies get no name, but extra data keep theirs
        PrPointer<PrObject> copy = c.a->CreateClone(context);
        EXPECT_TRUE(copy->MatchesObject(c.a)) << c.name;
        EXPECT_EQ(static_cast<PrExtraData*>(copy.Get())->GetName(), c.a->GetName()) << c.name;
        EXPECT_EQ(context.FindClone(c.a), copy.Get()) << c.name;
    }
    // A plain item (and the renderer's bookkeeping) is shared, not copied.
    PrPointer<PrExtraData> plain = new PrExtraData("p");
    PrCloneContext context;
    EXPECT_EQ(plain->CreateClone(context), plain.Get());
}

TEST(NamedObjects, DebugLines) {
    PrPointer<PrNode> node = new PrNode;
    node->SetName("N");
    node->AddExtraData("v", new PrFloatExtraData(0.5f));
    PrDebugStrings lines;
    node->ListDebugStrings(lines);
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0], "--- PrObject ---");
    EXPECT_EQ(lines[1].rfind("this = ", 0), 0u);
    EXPECT_EQ(lines[2], "m_uiRefCount = 1");
    EXPECT_EQ(lines[3], "--- PrObjectNET ---");
    EXPECT_EQ(lines[4], "m_pcName = N");
    // The extra data begin with their own heading, without the object lines.
    EXPECT_EQ(lines[5], "--- PrExtraData ---");
    EXPECT_EQ(lines[6], "m_pcName = v");
    EXPECT_EQ(lines[7], "--- PrFloatExtraData ---");
    EXPECT_EQ(lines[8], "m_fValue = 0.5");

    PrPointer<PrTestController> controller = new PrTestController;
    controller->SetPlayBackwards(true);
    lines.clear();
    controller->ListDebugStrings(lines);
    const PrDebugStrings expected = {"--- PrTimeController ---", "m_fFrequency = 1", "m_fPhase = 0",
                                     "m_fLoKeyTime = 3.40282e+38", "m_fHiKeyTime = -3.40282e+38",
                                     "m_fStartTime = -3.40282e+38", "m_fLastTime = -3.40282e+38"};
    ASSERT_GE(lines.size(), 12u);
    EXPECT_EQ(PrDebugStrings(lines.begin(), lines.begin() + 7), expected);
    EXPECT_EQ(lines[8], "anim type = APP_TIME");
    EXPECT_EQ(lines[9], "cycle type = CLAMP");
    EXPECT_EQ(lines[10], "Active = true");
    EXPECT_EQ(lines[11], "Play Backwards = true");

    static const char* const names[] = {"LOOP", "REVERSE", "CLAMP"};
    EXPECT_EQ(PrDebugEnum("x", 3, names, 3), "");
    struct NameCase {
        const char *a, *b;
        int expected;
    };
    for (const NameCase& c : {NameCase{nullptr, "a", 1}, NameCase{"a", nullptr, -1}, NameCase{"a", "b", -1},
                              NameCase{"b", "a", 1}, NameCase{"a", "a", 0}, NameCase{"\xC3", "z", 1}})
        EXPECT_EQ(PrCompareNames(c.a, c.b), c.expected) << (c.a ? c.a : "null") << " " << (c.b ? c.b : "null");
}

TEST(NamedObjects, StartAnimationsReachesPropertiesAndChildren) {
    PrPointer<PrNode> root = new PrNode;
    auto* child = new PrNode;
    root->AttachChild(child);
    auto* property = new PrAlphaProperty;
    child->AttachProperty(property);
    std::vector<PrTestController*> controllers;
    for (PrObjectNET* target : std::initializer_list<PrObjectNET*>{root, child, property}) {
        auto* c = new PrTestController;
        c->SetAnimType(PrTimeController::APP_INIT);
        c->SetTarget(target);
        c->Stop();
        controllers.push_back(c);
    }
    PrTimeController::StartAnimations(root, 5.0f);
    for (PrTestController* c : controllers) {
        EXPECT_TRUE(c->GetActive());
        c->SetBeginKeyTime(0);
        c->SetEndKeyTime(10);
        EXPECT_FLOAT_EQ(c->ComputeScaledTime(7.0f), 0.0f);  // counts from the start
        EXPECT_FLOAT_EQ(c->ComputeScaledTime(8.0f), 1.0f);
    }
}
