// Damaged model files: every truncation and every flipped byte of a small
// model must fail cleanly or load a graph that can be used, compared, updated
// and saved again.

#include <gtest/gtest.h>

#include "EngineTestUtil.h"

using namespace EngineTest;

namespace {

// Uses a loaded graph the way the game would.
void Exercise(PrStream& stream) {
    for (uint32_t i = 0; i < stream.GetTopObjectCount(); ++i) {
        PrObject* top = stream.GetTopObjectAt(i);
        if (!top) continue;
        PrDebugStrings strings;
        top->ListDebugStrings(strings);
        // A flipped float may be a NaN, which equals nothing: only the walk matters here.
        (void)top->MatchesObject(top);
        if (auto* av = PrObject::CastTo<PrAVObject>(top)) {
            av->UpdatePropertiesDownward();
            av->UpdateEffects();
            av->Update(0.5f);
            bool selected = false, rigid = true;
            av->SetSelectiveUpdateFlags(selected, false, rigid);
            av->UpdateSelected(1.0f);
            av->GetObjectByName("Q");
            PrTimeController::StartAnimations(av, 0.0f);
        }
        if (auto* geometry = PrObject::CastTo<PrGeometry>(top)) geometry->CalculateNormals();
        PrPointer<PrObject> copy = top->CreateDeepCopy();
        (void)copy;
    }
    std::vector<char> again;
    PrStream save;
    for (uint32_t i = 0; i < stream.GetTopObjectCount(); ++i) save.AddTopObject(stream.GetTopObjectAt(i));
    EXPECT_TRUE(save.SaveBuffer(again));
}

std::vector<char> SmallModel() {
    PrPointer<PrNode> scene = MakeSmallScene();
    return Save({scene});
}

} // namespace

TEST(DamagedFiles, EveryTruncationFailsCleanly) {
    const std::vector<char> model = SmallModel();
    ASSERT_GT(model.size(), 500u);
    for (size_t length = 0; length < model.size(); ++length) {
        std::vector<char> cut(model.begin(), model.begin() + static_cast<long>(length));
        PrStream stream;
        ASSERT_FALSE(Load(stream, cut)) << "length " << length;
        EXPECT_NE(stream.GetErrorCode(), 0u) << "length " << length;
        EXPECT_EQ(stream.GetTopObjectCount(), 0u);
    }
}

TEST(DamagedFiles, EveryFlippedByteFailsCleanlyOrLoadsAUsableGraph) {
    const std::vector<char> model = SmallModel();
    for (uint8_t mask : {0xFF, 0x01, 0x80}) {
        int loaded = 0;
        for (size_t at = 0; at < model.size(); ++at) {
            std::vector<char> damaged(model);
            damaged[at] = static_cast<char>(damaged[at] ^ mask);
            PrStream stream;
            if (Load(stream, damaged)) {
                ++loaded;
                Exercise(stream);
            } else {
                EXPECT_NE(stream.GetErrorCode(), 0u) << "byte " << at;
            }
        }
        // Float and flag bytes change values without breaking the file.
        EXPECT_GT(loaded, 0);
    }
}

TEST(DamagedFiles, FlippedBytesOfTheFullSampleScene) {
    PrPointer<PrNode> scene = MakeSampleScene();
    const std::vector<char> model = Save({scene});
    for (size_t at = 0; at < model.size(); ++at) {
        std::vector<char> damaged(model);
        damaged[at] = static_cast<char>(damaged[at] ^ 0xFF);
        PrStream stream;
        if (Load(stream, damaged)) Exercise(stream);
    }
}
