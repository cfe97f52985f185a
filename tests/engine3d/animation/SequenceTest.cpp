// Controller sequences bound to a controller manager: binding, the state
// machine of activation, ease and transitions, and the manager's switches.

#include <gtest/gtest.h>

#include "AnimationTestUtil.h"

using namespace AnimTest;

namespace {

struct Scene {
    PrPointer<PrNode> root;
    PrControllerManager* manager = nullptr;
    PrControllerSequence* slide = nullptr;  // A slides 0..2 in x over 1 s
    PrControllerSequence* back = nullptr;   // A slides 0..-4 over 2 s
    PrAVObject* a = nullptr;
};

Scene MakeScene() {
    Scene s;
    s.root = MakeChainScene();
    s.a = s.root->GetObjectByName("A");
    s.manager = new PrControllerManager(s.root, false);
    s.slide = MakeSequence("Slide", 0, 1, {{"A", SlideInterpolator(0, 1, 2)}});
    s.back = MakeSequence("Back", 0, 2, {{"A", SlideInterpolator(0, 2, -4)}, {"B", SlideInterpolator(0, 2, 1)}});
    EXPECT_TRUE(s.manager->AddSequence(s.slide));
    EXPECT_TRUE(s.manager->AddSequence(s.back));
    return s;
}

float XAt(Scene& s, float t) {
    s.root->Update(t);
    return s.a->GetTranslate().x;
}

} // namespace

TEST(ControllerSequence, SequencesShareOneMultiTargetControllerOnTheRoot) {
    Scene s = MakeScene();
    int multi = 0;
    for (PrTimeController* c = s.root->GetControllers(); c; c = c->GetNext())
        multi += c->IsKindOf(&PrMultiTargetTransformController::ms_RTTI) ? 1 : 0;
    EXPECT_EQ(multi, 1);
    // The manager runs first, the multi-target controller right behind it.
    EXPECT_EQ(s.root->GetControllers(), s.manager);
    EXPECT_TRUE(s.manager->GetNext()->IsKindOf(&PrMultiTargetTransformController::ms_RTTI));
    EXPECT_EQ(s.slide->GetAccumRootName(), "Root");
    EXPECT_EQ(s.manager->GetSequenceByName("Back"), s.back);
    // A sequence naming no object of the scene binds nothing and is refused.
    PrPointer<PrControllerSequence> stray = MakeSequence("Stray", 0, 1, {{"Nowhere", SlideInterpolator(0, 1, 1)}});
    EXPECT_FALSE(s.manager->AddSequence(stray));
    EXPECT_EQ(stray->GetOwner(), nullptr);
    // An owned sequence is not added twice.
    EXPECT_FALSE(s.manager->AddSequence(s.slide));
}

TEST(ControllerSequence, PlaysFromItsBeginWhateverTheStartTime) {
    Scene s = MakeScene();
    ASSERT_TRUE(s.slide->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    EXPECT_NEAR(XAt(s, 10.0f), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(s.slide->GetOffset(), -10.0f);
    EXPECT_NEAR(XAt(s, 10.25f), 0.5f, 1e-5f);
    EXPECT_NEAR(XAt(s, 11.5f), 1.0f, 1e-5f);  // looped
    // An inactive manager does not advance its sequences.
    s.manager->SetActive(false);
    EXPECT_NEAR(XAt(s, 11.75f), 1.0f, 1e-5f);
    // The manager's target is fixed.
    s.manager->SetTarget(nullptr);
    EXPECT_EQ(s.manager->GetTarget(), s.root.Get());
}

TEST(ControllerSequence, EaseInOfDurationDPlaysAtT0PlusD) {
    Scene s = MakeScene();
    ASSERT_TRUE(s.slide->Activate(0, true, 1.0f, 0.5f, nullptr, false));
    EXPECT_FALSE(s.slide->Activate(0, true, 1.0f, 0.5f, nullptr, false));  // already active
    s.root->Update(3.0f);
    EXPECT_EQ(s.slide->GetState(), PrControllerSequence::STATE_EASE_IN);
    s.root->Update(3.25f);
    EXPECT_EQ(s.slide->GetState(), PrControllerSequence::STATE_EASE_IN);
    s.root->Update(3.5f);
    EXPECT_EQ(s.slide->GetState(), PrControllerSequence::STATE_PLAYING);
    // Ease out ends in the inactive state and frees the blend slots.
    ASSERT_TRUE(s.slide->Deactivate(0.25f, false));
    s.root->Update(3.6f);
    EXPECT_EQ(s.slide->GetState(), PrControllerSequence::STATE_EASE_OUT);
    s.root->Update(3.9f);
    EXPECT_EQ(s.slide->GetState(), PrControllerSequence::STATE_INACTIVE);
    for (uint32_t i = 0; i < s.slide->GetArraySize(); ++i) {
        if (PrBlendInterpolator* blend = s.slide->GetEntry(i).m_pkBlendInterp) {
            EXPECT_EQ(blend->GetInterpCount(), 0u);
        }
    }
}

TEST(ControllerSequence, CrossFadeToAnActiveDestinationIsRefused) {
    Scene s = MakeScene();
    ASSERT_TRUE(s.slide->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    ASSERT_TRUE(s.back->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    EXPECT_FALSE(s.manager->CrossFade(s.slide, s.back, 0.5f, 0, true, 1.0f, nullptr));
    EXPECT_EQ(s.slide->GetState(), PrControllerSequence::STATE_PLAYING);
    ASSERT_TRUE(s.back->Deactivate(0.0f, false));
    EXPECT_TRUE(s.manager->CrossFade(s.slide, s.back, 0.5f, 0, true, 1.0f, nullptr));
    EXPECT_EQ(s.slide->GetState(), PrControllerSequence::STATE_TRANSITION_OUT);
    EXPECT_EQ(s.back->GetState(), PrControllerSequence::STATE_TRANSITION_IN);
    // Halfway through, A is halfway between the two clips' positions.
    s.root->Update(1.0f);
    s.root->Update(1.25f);
    const float a = 0.5f, b = -0.5f;  // Slide at 0.25 s, Back at 0.25 s
    EXPECT_NEAR(s.a->GetTranslate().x, 0.5f * a + 0.5f * b, 1e-4f);
    s.root->Update(1.6f);
    EXPECT_EQ(s.slide->GetState(), PrControllerSequence::STATE_INACTIVE);
    EXPECT_EQ(s.back->GetState(), PrControllerSequence::STATE_PLAYING);
}

TEST(ControllerSequence, BlendHoldsTheDestinationFrameThenContinuesFromIt) {
    Scene s = MakeScene();
    ASSERT_TRUE(s.slide->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    s.root->Update(0.0f);
    s.root->Update(0.5f);
    // Blend into Back at its 1.0 s frame over 0.5 s.
    ASSERT_TRUE(s.slide->StartBlend(s.back, 0.5f, 1.0f, 0, 1.0f, 1.0f, nullptr));
    s.root->Update(0.6f);
    s.root->Update(0.9f);
    EXPECT_NEAR(s.back->GetLastScaledTime(), 1.0f, 1e-5f);
    s.root->Update(1.2f);
    EXPECT_EQ(s.back->GetState(), PrControllerSequence::STATE_PLAYING);
    s.root->Update(1.4f);
    EXPECT_NEAR(s.back->GetLastScaledTime(), 1.2f, 1e-4f);
    EXPECT_NEAR(s.a->GetTranslate().x, -2.4f, 1e-4f);
}

TEST(ControllerSequence, NextTextKeyTimeWrapsALoopingClip) {
    Scene s = MakeScene();
    ASSERT_TRUE(s.back->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    s.root->Update(10.0f);
    s.root->Update(10.5f);
    EXPECT_NEAR(s.back->GetNextTextKeyTime("end", 10.5f), 12.0f, 1e-4f);
    EXPECT_NEAR(s.back->GetNextTextKeyTime("start", 10.5f), 12.0f, 1e-4f);
    EXPECT_EQ(s.back->GetNextTextKeyTime("missing", 10.5f), -FLT_MAX);
}
