#include <gtest/gtest.h>

#include "game/Gfx/GlowManager.h"

using KR::CGlowManager;
using KR::SGlowSet;

namespace {

SGlowSet MakeGlowSet(float v) {
    SGlowSet set;
    for (int i = 0; i < SGlowSet::kCount; ++i) set[i] = v;
    return set;
}

void ExpectGlowSet(const SGlowSet& actual, const SGlowSet& expected, const char* what) {
    for (int i = 0; i < SGlowSet::kCount; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << what << " [" << i << "]";
}

} // namespace

TEST(GlowManager, DefaultsAndTransitions) {
    CGlowManager glow;
    ASSERT_TRUE(glow.Init());
    SGlowSet current;
    glow.GetCurrentGlowSet(current);
    ExpectGlowSet(current, SGlowSet(), "default");
    glow.AverageGlows();
    ExpectGlowSet(glow.GetOutputGlow(), SGlowSet(), "no pulses: output is the current set");

    // Duration 0 (or below) takes the set at once; UpdateTransition then does nothing.
    glow.StartTransition(MakeGlowSet(2.0f), -1.0f);
    glow.GetCurrentGlowSet(current);
    ExpectGlowSet(current, MakeGlowSet(2.0f), "immediate");
    glow.UpdateTransition(500);
    glow.GetCurrentGlowSet(current);
    ExpectGlowSet(current, MakeGlowSet(2.0f), "nothing to do");

    // Half-way, then RestoreBaseGlow from wherever it stands.
    glow.SetBaseGlow(MakeGlowSet(0.0f));
    glow.StartTransition(MakeGlowSet(4.0f), 1.0f);
    glow.UpdateTransition(500);
    glow.GetCurrentGlowSet(current);
    ExpectGlowSet(current, MakeGlowSet(3.0f), "half-way 2 -> 4");
    glow.RestoreBaseGlow(1.0f);
    glow.UpdateTransition(250);
    glow.GetCurrentGlowSet(current);
    ExpectGlowSet(current, MakeGlowSet(2.25f), "quarter-way 3 -> 0");
    glow.UpdateTransition(750);
    glow.GetCurrentGlowSet(current);
    ExpectGlowSet(current, MakeGlowSet(0.0f), "base reached after one second");

    float threshold[4] = {};
    float width = 0, strength = 0;
    EXPECT_TRUE(glow.GetCurrentGlow(threshold, nullptr, &strength));
    EXPECT_EQ(width, 0.0f);
    EXPECT_EQ(threshold[0], 0.0f);
}

TEST(GlowManager, PulsesFadeInHoldFadeOutAndAverage) {
    CGlowManager glow;
    glow.Init();
    glow.StartTransition(MakeGlowSet(0.0f), 0.0f);
    glow.AverageGlows();

    // Fade-in 0: the pulse's set in full at once.
    const int32_t first = glow.AddGlow(MakeGlowSet(3.0f), 0.0f, 1.0f, 1.0f);
    const int32_t second = glow.AddGlow(MakeGlowSet(1.0f), 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(second, first + 1);
    ASSERT_NE(glow.FindGlow(first), nullptr);
    ExpectGlowSet(glow.FindGlow(first)->m_kCurrent, MakeGlowSet(3.0f), "fade-in 0");
    ExpectGlowSet(glow.FindGlow(second)->m_kCurrent, MakeGlowSet(0.0f), "starts at the output set");

    glow.UpdateGlows(500);  // second: age 0.5 of 1 -> half-way toward 1
    ExpectGlowSet(glow.FindGlow(second)->m_kCurrent, MakeGlowSet(0.5f), "fading in");
    glow.AverageGlows();
    ExpectGlowSet(glow.GetOutputGlow(), MakeGlowSet((0.0f + 3.0f + 0.5f) / 3.0f), "average of current and pulses");

    // The second goes at age 1 = fade-in + hold + fade-out.
    glow.UpdateGlows(500);
    EXPECT_EQ(glow.FindGlow(second), nullptr);
    ASSERT_NE(glow.FindGlow(first), nullptr);
    // The first fades out toward the current set: at age 1.5, w = 0.5.
    glow.UpdateGlows(500);
    ExpectGlowSet(glow.FindGlow(first)->m_kCurrent, MakeGlowSet(1.5f), "fading out");
    glow.UpdateGlows(500);
    EXPECT_EQ(glow.FindGlow(first), nullptr);
    EXPECT_EQ(glow.GetGlowCount(), 0u);

    glow.AddGlow(MakeGlowSet(1.0f), 2.0f, 3600.0f, 2.0f);
    glow.Release();
    EXPECT_EQ(glow.GetGlowCount(), 0u);
}
