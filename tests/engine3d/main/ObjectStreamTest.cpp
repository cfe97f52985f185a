// Model-file stream drivers: steering a load (cancel, pause, progress), the
// class registry and post-load functions, version texts and header limits.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "EngineTestUtil.h"
#include "tests/support/Wait.h"
#include "engine3d/main/PrMainLibrary.h"
#include "engine3d/main/PrTexturePalette.h"

using namespace EngineTest;

namespace {

// A chain of n nodes, each the only child of the one before.
PrNode* MakeChain(int n) {
    auto* root = new PrNode;
    root->SetName("0");
    PrNode* last = root;
    for (int i = 1; i < n; ++i) {
        auto* child = new PrNode;
        child->SetName(std::to_string(i));
        last->AttachChild(child);
        last = child;
    }
    return root;
}

// Records the calls per phase and runs an action at one of them.
class Recorder : public PrStream::ProgressCallback {
public:
    void OnProgress(PrStream& stream, PrStream::LoadPhase phase, uint32_t index, uint32_t count) override {
        ++m_aiCalls[phase];
        m_auiCount[phase] = count;
        if (phase == m_eActPhase && index == m_uiActIndex) stream.SetLoadState(m_uiActState);
    }
    int m_aiCalls[5] = {};
    uint32_t m_auiCount[5] = {};
    PrStream::LoadPhase m_eActPhase = PrStream::PHASE_READ;
    uint32_t m_uiActIndex = NONE;
    uint32_t m_uiActState = PrStream::LOAD_RUNNING;
};

} // namespace

TEST(StreamSteering, ProgressIsToldBeforeEveryObjectOfEveryPass) {
    PrPointer<PrNode> chain = MakeChain(4);
    static int postLoads = 0;
    postLoads = 0;
    auto count = [](PrStream&, PrObject*) { ++postLoads; };
    PrStream::AddPostLoadFunction(count);
    Recorder recorder;
    PrStream stream;
    stream.SetProgressCallback(&recorder);
    const bool ok = Load(stream, Save({chain, nullptr}));
    PrStream::RemovePostLoadFunction(count);
    ASSERT_TRUE(ok) << stream.GetErrorMessage();
    for (PrStream::LoadPhase phase : {PrStream::PHASE_READ, PrStream::PHASE_LINK, PrStream::PHASE_AFTER_LINK}) {
        EXPECT_EQ(recorder.m_aiCalls[phase], 4) << phase;
        EXPECT_EQ(recorder.m_auiCount[phase], 4u) << phase;
    }
    // One call per top-level position, the null one included; functions skip it.
    EXPECT_EQ(recorder.m_aiCalls[PrStream::PHASE_POST_LOAD], 2);
    EXPECT_EQ(postLoads, 1);
}

TEST(StreamSteering, CancelGivesUpAndLeavesTheErrorAlone) {
    PrPointer<PrNode> chain = MakeChain(4);
    const std::vector<char> bytes = Save({chain});
    struct Case {
        PrStream::LoadPhase phase;
        uint32_t index;
        int readCalls, linkCalls, afterLinkCalls;
    };
    // A cancel in the first pass stops before the next object; one asked for
    // during the link passes lets them finish and fails at the end.
    const Case cases[] = {
        {PrStream::PHASE_READ, 1, 2, 0, 0},
        {PrStream::PHASE_LINK, 0, 4, 4, 4},
        {PrStream::PHASE_AFTER_LINK, 2, 4, 4, 4},
    };
    for (const Case& c : cases) {
        Recorder recorder;
        recorder.m_eActPhase = c.phase;
        recorder.m_uiActIndex = c.index;
        recorder.m_uiActState = PrStream::LOAD_CANCEL;
        PrStream stream;
        const uint32_t before = PrRefObject::GetTotalObjectCount();
        stream.SetProgressCallback(&recorder);
        EXPECT_FALSE(Load(stream, bytes)) << c.phase;
        EXPECT_EQ(stream.GetErrorCode(), PrStream::ERR_NONE) << c.phase;
        EXPECT_EQ(stream.GetTopObjectCount(), 0u) << c.phase;
        EXPECT_EQ(recorder.m_aiCalls[PrStream::PHASE_READ], c.readCalls) << c.phase;
        EXPECT_EQ(recorder.m_aiCalls[PrStream::PHASE_LINK], c.linkCalls) << c.phase;
        EXPECT_EQ(recorder.m_aiCalls[PrStream::PHASE_AFTER_LINK], c.afterLinkCalls) << c.phase;
        EXPECT_EQ(stream.GetLoadState(), PrStream::LOAD_RUNNING) << c.phase;
        // Nothing of the cancelled load stays alive, and the stream loads again.
        EXPECT_EQ(PrRefObject::GetTotalObjectCount(), before) << c.phase;
        stream.SetProgressCallback(nullptr);
        EXPECT_TRUE(Load(stream, bytes)) << c.phase;
    }
}

TEST(StreamSteering, PausedLoaderWaitsUntilResumed) {
    PrPointer<PrNode> chain = MakeChain(3);
    const std::vector<char> bytes = Save({chain});
    Recorder recorder;
    recorder.m_eActPhase = PrStream::PHASE_LINK;
    recorder.m_uiActIndex = 1;
    recorder.m_uiActState = PrStream::LOAD_PAUSE;
    PrStream stream;
    stream.SetProgressCallback(&recorder);
    std::atomic<bool> sawPaused{false};
    std::thread resumer([&] {
        // Resumed either way, so a loader that never pauses cannot hang the test.
        sawPaused = ::Test::WaitUntil([&] { return stream.GetLoadState() == PrStream::LOAD_PAUSED; });
        stream.Resume();
    });
    const bool ok = Load(stream, bytes);
    resumer.join();
    EXPECT_TRUE(ok) << stream.GetErrorMessage();
    EXPECT_TRUE(sawPaused);
    EXPECT_EQ(stream.GetTopObjectCount(), 1u);
    EXPECT_EQ(stream.GetLoadState(), PrStream::LOAD_RUNNING);
}

TEST(StreamSteering, CancelWhilePausedInTheFirstPassGivesUp) {
    PrPointer<PrNode> chain = MakeChain(3);
    const std::vector<char> bytes = Save({chain});
    Recorder recorder;
    recorder.m_uiActIndex = 0;
    recorder.m_uiActState = PrStream::LOAD_PAUSE;
    PrStream stream;
    stream.SetProgressCallback(&recorder);
    std::atomic<bool> sawPaused{false};
    std::thread canceller([&] {
        sawPaused = ::Test::WaitUntil([&] { return stream.GetLoadState() == PrStream::LOAD_PAUSED; });
        stream.SetLoadState(PrStream::LOAD_CANCEL);
    });
    EXPECT_FALSE(Load(stream, bytes));
    canceller.join();
    EXPECT_TRUE(sawPaused);
    EXPECT_EQ(recorder.m_aiCalls[PrStream::PHASE_READ], 1);
    EXPECT_EQ(stream.GetTopObjectCount(), 0u);
}

// ---------------------------------------------------------------------------

TEST(StreamRegistry, CreateFunctionsByExactNameAndReplacement) {
    auto makeNode = []() -> PrObject* { return new PrNode; };
    auto makeSwitch = []() -> PrObject* {
        auto* node = new PrNode;
        node->SetName("made");
        return node;
    };
    PrStream::RegisterCreateFunction("PrTestRegistered", makeNode);
    EXPECT_EQ(PrStream::FindCreateFunction("PrTestRegistered"), +makeNode);
    EXPECT_EQ(PrStream::FindCreateFunction("prtestregistered"), nullptr);  // case matters
    PrStream::RegisterCreateFunction("PrTestRegistered", makeSwitch);   // replaces
    EXPECT_EQ(PrStream::FindCreateFunction("PrTestRegistered"), +makeSwitch);
    PrStream::UnregisterCreateFunction("PrTestRegistered");
    EXPECT_EQ(PrStream::FindCreateFunction("PrTestRegistered"), nullptr);

    // An old class name loads as the class that replaced it.
    Bytes b;
    b.Header(0x0A020000, 1).U16(1).Str("PrCollisionSwitch").U16(0).U32(0);
    b.NET("N").AV().U32(0).U32(0);
    b.U32(1).U32(0);
    PrStream stream;
    ASSERT_TRUE(Load(stream, b.Get())) << stream.GetErrorMessage();
    EXPECT_TRUE(stream.GetTopObjectAt(0)->IsExactKindOf(&PrNode::ms_RTTI));
}

TEST(StreamRegistry, PostLoadFunctionSlots) {
    static int calls = 0;
    calls = 0;
    auto first = [](PrStream&, PrObject*) { ++calls; };
    auto second = [](PrStream&, PrObject*) { calls += 10; };
    EXPECT_EQ(PrStream::AddPostLoadFunction(nullptr), -1);
    const int a = PrStream::AddPostLoadFunction(first);
    const int b = PrStream::AddPostLoadFunction(first);  // twice: two slots, runs twice
    EXPECT_NE(a, b);
    PrPointer<PrNode> node = new PrNode;
    const std::vector<char> bytes = Save({node});
    {
        PrStream stream;
        ASSERT_TRUE(Load(stream, bytes));
    }
    EXPECT_EQ(calls, 2);
    PrStream::RemovePostLoadFunction(first);  // frees the first slot holding it
    EXPECT_EQ(PrStream::AddPostLoadFunction(second), a);
    calls = 0;
    {
        PrStream stream;
        ASSERT_TRUE(Load(stream, bytes));
    }
    EXPECT_EQ(calls, 11);
    PrStream::RemovePostLoadFunction(first);
    PrStream::RemovePostLoadFunction(second);
}

// ---------------------------------------------------------------------------

TEST(StreamHeader, VersionTexts) {
    const std::pair<const char*, uint32_t> cases[] = {
        {"10.2.0.0", 0x0A020000}, {"5.0.0.6", 0x05000006}, {"10.1.0.113", 0x0A010071},
        {"4.2", 0x04020000},      {"", 0},                  {"3.3.0.11.7", 0x0303000B},
        // Only the first 15 characters count: the last number is cut to "100".
        {"100.100.100.1000", 0x64646464},
    };
    for (const auto& [text, version] : cases) EXPECT_EQ(PrStream::ParseVersionString(text), version) << text;
    EXPECT_EQ(PrStream::ParseVersionString(nullptr), 0u);
}

TEST(StreamHeader, LimitsOfTheHeaderAndClassTable) {
    // Empty file: no classes, no objects, no top-level objects.
    Bytes empty;
    empty.Header(0x0A020000, 0).U16(0).U32(0).U32(0);
    {
        PrStream stream;
        EXPECT_TRUE(Load(stream, empty.Get())) << stream.GetErrorMessage();
        EXPECT_EQ(stream.GetTopObjectCount(), 0u);
    }
    // ... whose top-level list names an object it does not have.
    Bytes dangling;
    dangling.Header(0x0A020000, 0).U16(0).U32(0).U32(1).U32(0);
    Bytes longName;
    longName.Header(0x0A020000, 1).U16(1).Str(std::string(256, 'A')).U16(0).U32(0);
    Bytes classCount;
    classCount.Header(0x0A020000, 1).U16(40000).Str("PrNode");
    const std::pair<const char*, std::pair<std::vector<char>, uint32_t>> cases[] = {
        {"top-level link beyond the objects", {dangling.Get(), PrStream::ERR_BAD_VALUE}},
        {"class name of 256 bytes", {longName.Get(), PrStream::ERR_BAD_VALUE}},
        {"class count beyond the file", {classCount.Get(), PrStream::ERR_TRUNCATED}},
    };
    for (const auto& [name, expected] : cases) {
        PrStream stream;
        EXPECT_FALSE(Load(stream, expected.first)) << name;
        EXPECT_EQ(stream.GetErrorCode(), expected.second) << name << ": " << stream.GetErrorMessage();
    }

    // A minimum user version refuses older files with code 3.
    Bytes user0;
    user0.Header(0x0A020000, 0, 0).U16(0).U32(0).U32(0);
    PrStream::SetMinimumUserVersion(1);
    PrStream stream;
    const bool ok = Load(stream, user0.Get());
    PrStream::SetMinimumUserVersion(0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(stream.GetErrorCode(), PrStream::ERR_TOO_OLD);
    EXPECT_EQ(stream.GetErrorMessage(), "PMF user defined version is too old.");
    EXPECT_TRUE(Load(stream, user0.Get()));
}

TEST(StreamHeader, HeaderIsThirtySixBytesThenVersionsAndCount) {
    const std::vector<char> bytes = Save({});
    Bytes expected;
    expected.Text("Prism File Format, Version 10.2.0.0\n").U32(0x0A020000).U32(1).U32(0);
    expected.U16(0).U32(0).U32(0);  // no classes, no groups, no top-level objects
    EXPECT_EQ(bytes, expected.Get());
    EXPECT_EQ(std::string(PrStream::HEADER_TEXT).size(), 36u);
}

TEST(StreamHeader, ErrorTexts) {
    Bytes good;
    good.Header(0x0A020000, 0).U16(0).U32(0).U32(0);
    auto patched = [&good](size_t at, uint32_t value) {
        std::vector<char> bytes = good.Get();
        std::memcpy(bytes.data() + at, &value, 4);
        return bytes;
    };
    std::vector<char> notPmf = good.Get();
    notPmf[11] = 'f';  // "file Format" lacks "File Format"
    const std::pair<std::vector<char>, const char*> cases[] = {
        {notPmf, "Not a PMF file"},
        {patched(36, 0x0303000A), "PMF version is too old."},
        {patched(36, 0x0A020001), "Unknown PMF version."},
        {patched(40, 2), "Unknown PMF user defined version."},
        {std::vector<char>(good.Get().begin(), good.Get().end() - 2), "Unexpected end of file."},
    };
    for (const auto& [bytes, text] : cases) {
        PrStream stream;
        EXPECT_FALSE(Load(stream, bytes)) << text;
        EXPECT_EQ(stream.GetErrorMessage(), text);
    }
    // The oldest and newest versions are accepted.
    for (uint32_t version : {0x0303000Bu, 0x0A020000u}) {
        Bytes b;
        b.Header(version, 0);
        if (version >= PrMakeVersion(5, 0, 0, 1)) b.U16(0).U32(0);
        b.U32(0);
        PrStream stream;
        EXPECT_TRUE(Load(stream, b.Get())) << std::hex << version << ": " << stream.GetErrorMessage();
    }
}

TEST(StreamPrimitives, StringLengthBelowOneIsNoString) {
    for (int32_t length : {0, -1, -100}) {
        Bytes b;
        b.Header(0x0A020000, 1).U16(1).Str("PrStringExtraData").U16(0).U32(0);
        b.Str("e").I32(length);  // no bytes follow
        b.U32(1).U32(0);
        PrStream stream;
        ASSERT_TRUE(Load(stream, b.Get())) << length << ": " << stream.GetErrorMessage();
        auto* loaded = PrObject::CastTo<PrStringExtraData>(stream.GetTopObjectAt(0));
        ASSERT_NE(loaded, nullptr);
        EXPECT_TRUE(loaded->GetValue().empty());
        EXPECT_EQ(loaded->GetName(), "e");
    }
}

TEST(StreamPrimitives, TexturePaletteForwarding) {
    PrPointer<PrSourceTexture> texture = new PrSourceTexture;
    PrStream stream;
    EXPECT_EQ(stream.FindTexture("grass.dds"), nullptr);
    stream.AddTexture("grass.dds", texture);
    EXPECT_EQ(stream.FindTexture("grass.dds"), texture.Get());
    stream.SetTexturePalette(nullptr);
    EXPECT_EQ(stream.FindTexture("grass.dds"), nullptr);
    stream.AddTexture("grass.dds", texture);  // no palette: nothing to store in
}

TEST(LibraryStartUp, OldNamesCreateCurrentClasses) {
    const std::pair<const char*, const char*> cases[] = {
        {"PrNode", "PrNode"},
        {"PrCollisionSwitch", "PrNode"},
        {"PrClusterAccumulator", "PrAlphaAccumulator"},
        {"PrAutoNormalParticles", "PrParticles"},
        {"PrAutoNormalParticlesData", "PrParticlesData"},
        {"PrRotatingParticles", "PrParticles"},
        {"PrVertWeightsExtraData", "PrVertWeightsExtraData"},
        {"PrZBufferProperty", "PrZBufferProperty"},
    };
    for (const auto& [name, created] : cases) {
        PrStream::CreateFunction create = PrStream::FindCreateFunction(name);
        ASSERT_NE(create, nullptr) << name;
        PrPointer<PrObject> object = create();
        EXPECT_STREQ(object->GetClassName(), created) << name;
        EXPECT_EQ(object->GetRefCount(), 1u) << name;  // born unreferenced
    }
    // The renderer bookkeeping and abstract bases have no create function.
    for (const char* name : {"PrSCMExtraData", "PrObject", "PrObjectNET", "PrTimeController"})
        EXPECT_EQ(PrStream::FindCreateFunction(name), nullptr) << name;
}

namespace {
std::vector<std::string> g_kLibraryCalls;
void TestLibraryInit() {
    // Runs after the core: its classes are registered.
    g_kLibraryCalls.push_back(PrStream::FindCreateFunction("PrNode") ? "init after core" : "init before core");
}
void TestLibraryShutDown() {
    g_kLibraryCalls.push_back(PrStream::FindCreateFunction("PrNode") ? "shutdown before core" : "shutdown after core");
}
} // namespace

TEST(LibraryStartUp, LibrariesRunAroundTheCoreAndShutDownEmptiesTheRegistries) {
    const int count = PrAddLibrary(&TestLibraryInit, &TestLibraryShutDown);
    EXPECT_EQ(PrAddLibrary(&TestLibraryInit, &TestLibraryShutDown), count);  // a pair is added once
    auto postLoad = [](PrStream&, PrObject*) {};
    PrStream::AddPostLoadFunction(postLoad);

    PrLibrariesShutDown();
    EXPECT_EQ(PrStream::FindCreateFunction("PrNode"), nullptr);
    EXPECT_EQ(PrStream::FindCreateFunction("PrTestController"), nullptr);
    // The post-load functions went with the registries: the first slot is free.
    EXPECT_EQ(PrStream::AddPostLoadFunction(postLoad), 0);
    PrStream::RemovePostLoadFunction(postLoad);

    PrLibrariesStartUp();
    PrStream::RegisterCreateFunction("PrTestController", &PrTestController::CreateObject);
    EXPECT_EQ(g_kLibraryCalls, (std::vector<std::string>{"shutdown before core", "init after core"}));
    EXPECT_NE(PrStream::FindCreateFunction("PrNode"), nullptr);
    PrPointer<PrNode> node = new PrNode;
    PrStream stream;
    EXPECT_TRUE(Load(stream, Save({node})));
}
