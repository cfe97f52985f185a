// Old-style sequences: conversion into controller sequences, files loaded
// through the keyframe manager.

#include <gtest/gtest.h>

#include "AnimationTestUtil.h"
#include "engine3d/animation/PrKeyframeManager.h"
#include "tests/support/TempDir.h"

using namespace AnimTest;

namespace {

PrSequence* OldSlide(PrTimeController::CycleType cycle) {
    auto* sequence = new PrSequence("OldSlide");
    auto* a = new PrTransformController(SlideInterpolator(0, 2, 4));
    a->SetCycleType(cycle);
    a->SetFrequency(2.0f);
    a->SetBeginKeyTime(0.0f);
    a->SetEndKeyTime(2.0f);
    sequence->Add("A", a);
    sequence->Add("", new PrTransformController(SlideInterpolator(0, 1, 1)));  // no target name: skipped
    sequence->Add("B", nullptr);                                               // no controller: skipped
    sequence->SetTextKeys(new PrTextKeyExtraData({{0.0f, "start"}, {2.0f, "end"}}));
    return sequence;
}

} // namespace

TEST(OldSequences, ConvertIntoControllerSequencesThatPlay) {
    PrPointer<PrSequence> old = OldSlide(PrTimeController::REVERSE);
    PrPointer<PrControllerSequence> converted = PrConvertOldSequence(old);
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->GetName(), "OldSlide");
    EXPECT_EQ(converted->GetCycleType(), PrControllerSequence::CYCLE_LOOP);  // reverse becomes loop
    EXPECT_FLOAT_EQ(converted->GetFrequency(), 2.0f);
    EXPECT_FLOAT_EQ(converted->GetEndKeyTime(), 2.0f);
    EXPECT_EQ(converted->GetTextKeys(), old->GetTextKeys());
    EXPECT_EQ(converted->GetAccumRootName(), "");
    PrPointer<PrSequence> clamped = OldSlide(PrTimeController::CLAMP);
    EXPECT_EQ(PrPointer<PrControllerSequence>(PrConvertOldSequence(clamped))->GetCycleType(),
              PrControllerSequence::CYCLE_CLAMP);

    PrPointer<PrNode> root = MakeChainScene();
    PrPointer<PrControllerManager> manager = new PrControllerManager(root, false);
    ASSERT_TRUE(manager->AddSequence(converted));
    ASSERT_TRUE(converted->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    for (float t : {0.0f, 0.25f, 0.5f}) {
        manager->Update(t);
        root->Update(t);
    }
    // Frequency 2: half a second covers one second of the clip.
    EXPECT_NEAR(root->GetObjectByName("A")->GetTranslate().x, 2.0f, 1e-4f);
}

TEST(OldSequences, KeyframeManagerLoadsSequenceFiles) {
    ::Test::CTempDir dir;
    PrPointer<PrSequence> old = OldSlide(PrTimeController::LOOP);
    {
        PrStream out;
        out.AddTopObject(old);
        ASSERT_TRUE(out.SaveFile(dir.File("Old.kf").c_str()));
    }
    PrPointer<PrKeyframeManager> keyframes = new PrKeyframeManager;
    EXPECT_FALSE(keyframes->AddSequenceFromFile(dir.File("Missing.kf").c_str(), nullptr, 0));
    EXPECT_FALSE(keyframes->AddSequenceFromFile(dir.File("Old.kf").c_str(), nullptr, 1));  // no object there
    ASSERT_TRUE(keyframes->AddSequenceFromFile(dir.File("Old.kf").c_str(), "Renamed", 0));
    PrSequence* loaded = keyframes->GetSequence("Renamed");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetCount(), 3u);
    EXPECT_EQ(loaded->GetTargetName(0), "A");
    EXPECT_NE(loaded->GetController(0), nullptr);
    EXPECT_EQ(loaded->GetController(2), nullptr);

    // A saved manager names the file; loading it loads the sequence again.
    PrPointer<PrNode> root = MakeChainScene();
    keyframes->SetTarget(root);
    const std::vector<char> bytes = SaveObjects({root});
    PrStream in;
    ASSERT_TRUE(LoadBytes(in, bytes)) << in.GetErrorMessage();
    auto* again = PrObject::CastTo<PrKeyframeManager>(PrObject::CastTo<PrNode>(in.GetTopObjectAt(0))->GetControllers());
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->GetSequence("Renamed"), nullptr);
    EXPECT_TRUE(again->GetSequence("Renamed")->MatchesObject(loaded));
    EXPECT_TRUE(SaveObjects({in.GetTopObjectAt(0)}) == bytes);
}
