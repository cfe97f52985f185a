// The frame clock: maximum delta with and without carry, averaging window,
// frame-rate filter, time sources and the tick signal.

#include <gtest/gtest.h>

#include <vector>

#include "Sdk/Main/FrameClock.h"
#include "Sdk/Utility/Time.h"

namespace {

// A clock driven by a list of readings (seconds).
struct SScriptedClock {
    Sdk::CFrameClock clock;
    double now = 0.0;

    SScriptedClock() { clock.SetTimeSource([this] { return now; }); }
    // Advances the source by each duration and ticks; returns the frame times.
    std::vector<double> Run(const std::vector<double>& durations) {
        std::vector<double> out;
        for (double d : durations) {
            now += d;
            clock.Tick();
            out.push_back(clock.GetFrameTime());
        }
        return out;
    }
};

void ExpectTimes(const std::vector<double>& actual, const std::vector<double>& expected, const char* what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-9) << what << " frame " << i;
}

TEST(FrameClock, MaxDeltaTable) {
    struct SCase {
        const char* what;
        double max;
        bool carry;
        std::vector<double> durations;
        std::vector<double> expected;
    } cases[] = {
        {"no maximum", 0.0, false, {0.5, 0.02}, {0.5, 0.02}},
        {"negative is no maximum", -1.0, true, {0.5}, {0.5}},
        {"excess dropped", 0.1, false, {0.35, 0.02, 0.1}, {0.1, 0.02, 0.1}},
        {"excess carried", 0.1, true, {0.35, 0.02, 0.02, 0.02, 0.02}, {0.1, 0.1, 0.1, 0.1, 0.03}},
        {"carry with short frames", 0.1, true, {0.12, 0.01, 0.01}, {0.1, 0.03, 0.01}},
    };
    for (const SCase& c : cases) {
        SScriptedClock s;
        s.clock.SetMaxDelta(c.max, c.carry);
        ExpectTimes(s.Run(c.durations), c.expected, c.what);
    }
}

TEST(FrameClock, ResetDropsTheCarriedExcessAndMeasuresFromNow) {
    SScriptedClock s;
    s.clock.SetMaxDelta(0.1, true);
    s.Run({1.0});
    EXPECT_NEAR(s.clock.GetCarriedTime(), 0.9, 1e-9);
    s.now += 5.0; // time passing before the reset is not counted
    s.clock.Reset();
    EXPECT_EQ(s.clock.GetCarriedTime(), 0.0);
    ExpectTimes(s.Run({0.02}), {0.02}, "after reset");
    // Turning the carry off drops what was kept.
    s.Run({0.5});
    s.clock.SetMaxDelta(0.1, false);
    EXPECT_EQ(s.clock.GetCarriedTime(), 0.0);
}

TEST(FrameClock, AveragingWindow) {
    SScriptedClock s;
    s.clock.SetAverageWindow(0);
    EXPECT_EQ(s.clock.GetAverageWindow(), 1);
    s.clock.SetAverageWindow(3);
    ExpectTimes(s.Run({0.03, 0.06, 0.09, 0.12}), {0.03, 0.045, 0.06, 0.09}, "window of 3");
    s.clock.SetAverageWindow(1);
    ExpectTimes(s.Run({0.01}), {0.01}, "window of 1");
}

TEST(FrameClock, FrameRateFilterKeepsExactlyItsSize) {
    struct SCase {
        int size;
        int expectedSize;
    } sizes[] = {{-3, 1}, {0, 1}, {1, 1}, {2, 2}, {8, 8}};
    for (const SCase& c : sizes) {
        Sdk::CFrameClock clock;
        clock.SetFrameRateFilter(1, 0.05); // one duration of the defaults is kept
        clock.SetFrameRateFilter(c.size, 0.05);
        EXPECT_EQ(clock.GetFrameRateFilterSize(), c.expectedSize) << c.size;
        EXPECT_NEAR(clock.GetFrameRateFilterSum(), 1.0 / 60.0 + 0.05 * (c.expectedSize - 1), 1e-9) << c.size;
    }

    SScriptedClock s;
    s.clock.SetFrameRateFilter(1, 0.1);
    s.clock.SetFrameRateFilter(4, 0.1);
    s.Run({0.02, 0.02});
    EXPECT_NEAR(s.clock.GetFrameRateFilterSum(), 0.24, 1e-9); // 0.1, 0.1, 0.02, 0.02
    EXPECT_NEAR(s.clock.GetFramesPerSecond(), 4 / 0.24, 1e-9);
    s.clock.SetFrameRateFilter(2, 1.0); // the oldest go
    EXPECT_NEAR(s.clock.GetFrameRateFilterSum(), 0.04, 1e-9);
    s.clock.SetFrameRateFilter(3, 0.5); // a default one comes in
    EXPECT_NEAR(s.clock.GetFrameRateFilterSum(), 0.54, 1e-9);
    // The filter measures real frames: a bounded frame still counts whole.
    s.clock.SetMaxDelta(0.1, false);
    s.Run({1.0});
    EXPECT_NEAR(s.clock.GetFrameRateFilterSum(), 1.52, 1e-9); // 0.02, 0.5, 1.0
}

TEST(FrameClock, TickSignalGetsTheFrameTimeAndAnyFailureFailsTheTick) {
    SScriptedClock s;
    std::vector<float> seen;
    bool answer = true;
    Sdk::CFrameClock::TickSlot first;
    first.SetFunction([&](float t) {
        seen.push_back(t);
        return answer;
    });
    int secondCalls = 0;
    Sdk::CFrameClock::TickSlot second;
    second.SetFunction([&](float) {
        ++secondCalls;
        return true;
    });
    ASSERT_TRUE(s.clock.GetTickSignal().Connect(&first));
    ASSERT_TRUE(s.clock.GetTickSignal().Connect(&second));
    s.now += 0.25;
    EXPECT_TRUE(s.clock.Tick());
    answer = false;
    s.now += 0.5;
    EXPECT_FALSE(s.clock.Tick());
    EXPECT_EQ(secondCalls, 2) << "a failing slot does not stop the others";
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f}));
    EXPECT_EQ(s.clock.GetFrameCount(), 2u);
}

TEST(FrameClock, TimeSources) {
    Sdk::CFrameClock clock;
    // A custom source moves on by its step at each tick.
    Sdk::CCustomTimeSource custom;
    ASSERT_TRUE(custom.Init());
    custom.AppendFrameStep(0.02);
    custom.AppendFrameStep(0.04);
    clock.SetTimeSource(&custom);
    EXPECT_TRUE(clock.HasCustomTimeSource());
    clock.Tick();
    EXPECT_NEAR(clock.GetFrameTime(), 0.02, 1e-9);
    clock.Tick();
    EXPECT_NEAR(clock.GetFrameTime(), 0.04, 1e-9);
    EXPECT_NEAR(clock.GetTime(), 0.06, 1e-9) << "reading the time does not move the source";
    EXPECT_NEAR(clock.GetTime(), 0.06, 1e-9);

    // Null restores the system clock: frames are short and never negative.
    clock.SetTimeSource(nullptr);
    EXPECT_FALSE(clock.HasCustomTimeSource());
    clock.Tick();
    EXPECT_GE(clock.GetFrameTime(), 0.0);
    EXPECT_LT(clock.GetFrameTime(), 1.0);

    // A source that goes back gives an empty frame.
    double now = 10.0;
    clock.SetTimeSource([&now] { return now; });
    now = 4.0;
    clock.Tick();
    EXPECT_EQ(clock.GetFrameTime(), 0.0);
}

} // namespace
