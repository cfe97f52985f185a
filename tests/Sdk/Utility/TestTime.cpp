#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ctime>

#include "Sdk/Utility/Time.h"
#include "tests/support/Clock.h"

namespace {

TEST(SplitMilliseconds, Parts) {
    struct SCase {
        uint32_t ms;
        uint32_t milli, sec, min, hours;
    };
    const SCase cases[] = {
        {0, 0, 0, 0, 0},
        {999, 999, 0, 0, 0},
        {1000, 0, 1, 0, 0},
        {61001, 1, 1, 1, 0},
        {3599999, 999, 59, 59, 0},
        {90061001, 1, 1, 1, 1}, // 25 h 1 min 1 s 1 ms: hours wrap at 24
        {0xFFFFFFFFu, 295, 47, 2, 17},
    };
    for (const SCase& c : cases) {
        uint32_t milli = 9, sec = 9, min = 9, hours = 9;
        Sdk::SplitMilliseconds(c.ms, &milli, &sec, &min, &hours);
        EXPECT_EQ(milli, c.milli) << c.ms;
        EXPECT_EQ(sec, c.sec) << c.ms;
        EXPECT_EQ(min, c.min) << c.ms;
        EXPECT_EQ(hours, c.hours) << c.ms;
    }
    int seconds = -1, hours = -1;
    Sdk::SplitMilliseconds(3723004u, static_cast<int*>(nullptr), &seconds, nullptr, &hours);
    EXPECT_EQ(seconds, 3);
    EXPECT_EQ(hours, 1);
}

TEST(SystemTime, LocalDateAndTimeWithOptionalOutputs) {
    Sdk::CSystemTime clock;
    int year = 0, month = 0, day = 0, hour = -1, minute = -1, second = -1;
    const auto window = ::Test::AroundTheClock(
        [&] { EXPECT_TRUE(clock.GetLocalDateTime(&year, &month, &day, &hour, &minute, &second)); });
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    EXPECT_TRUE(::Test::StampedWithin(text, "%Y-%m-%d %H:%M:%S", window));

    int onlyMinute = -1;
    EXPECT_TRUE(clock.GetLocalTime(nullptr, nullptr, nullptr, nullptr, &onlyMinute, nullptr));
    EXPECT_GE(onlyMinute, 0);
    int dateYear = 0;
    EXPECT_TRUE(clock.GetDate(&dateYear, &month, &day));
    EXPECT_GE(dateYear, year);
}

TEST(SystemTime, UnitsOfTheSteadyClock) {
    Sdk::CSystemTime clock;
    EXPECT_EQ(clock.GetTime(0), 0u);
    uint64_t seconds = clock.GetTime(1);
    uint64_t ms = clock.GetTime(1000);
    uint64_t us = clock.GetTime(1000000);
    EXPECT_GE(ms / 1000, seconds);
    EXPECT_GE(us / 1000, ms);
    EXPECT_LE(clock.GetTime(1000), Sdk::CSystemTime().GetTime(1000));

    int64_t hundredths = Sdk::GetHighResolutionTime(100);
    int64_t milli = Sdk::GetHighResolutionTime(1000);
    EXPECT_GE(milli / 10, hundredths);
    EXPECT_EQ(Sdk::GetHighResolutionTime(0), 0);
}

TEST(SystemTime, SleepLastsAtLeastItsMilliseconds) {
    uint32_t start = Sdk::GetTimeMs();
    Sdk::SleepMs(5);
    EXPECT_GE(static_cast<uint32_t>(Sdk::GetTimeMs() - start), 5u);
    Sdk::SleepMs(0);
}

TEST(CustomTimeSource, StepsAreTakenInOrderAndTheLastOneKeepsThePace) {
    Sdk::CCustomTimeSource source;
    ASSERT_TRUE(source.Init());
    EXPECT_EQ(source.Advance(), 0.0) << "without steps the time stands still";
    source.AppendFrameStep(0.020);
    source.AppendFrameStep(0.030);
    EXPECT_DOUBLE_EQ(source.GetNextStep(), 0.020);
    // Each step is used once; when the queue runs dry the last one repeats.
    const double expected[] = {0.020, 0.050, 0.080, 0.110};
    for (double time : expected) {
        EXPECT_DOUBLE_EQ(source.Advance(), time);
        EXPECT_DOUBLE_EQ(source.GetTime(), time);
    }
    EXPECT_EQ(source.GetStepCount(), 0u);
    EXPECT_DOUBLE_EQ(source.GetNextStep(), 0.030);

    source.Reset();
    EXPECT_EQ(source.GetTime(), 0.0);
    EXPECT_EQ(source.GetStepCount(), 0u);
    EXPECT_EQ(source.Advance(), 0.0) << "a reset forgets the last step too";
    source.AppendFrameStep(-1.0);
    source.AppendFrameStep(std::nan(""));
    EXPECT_EQ(source.Advance(), 0.0) << "a negative step counts as 0";
    EXPECT_EQ(source.Advance(), 0.0) << "so does NaN";

    source.Release();
    EXPECT_FALSE(source.IsInitialized());
    EXPECT_TRUE(source.Init());
}

TEST(CustomTimeSource, OneStepAppendedPerFrameKeepsTheQueueShort) {
    // The game primes the source with two steps and appends one per frame.
    Sdk::CCustomTimeSource source;
    ASSERT_TRUE(source.Init());
    source.AppendFrameStep(0.020);
    source.AppendFrameStep(0.020);
    for (int frame = 1; frame <= 1000; ++frame) {
        source.Advance();
        source.AppendFrameStep(frame == 500 ? 0.040 : 0.020);
        ASSERT_EQ(source.GetStepCount(), 2u);
    }
    // 1000 frames: 999 steps of 20 ms and the one 40 ms step taken at frame 502.
    EXPECT_NEAR(source.GetTime(), 999 * 0.020 + 0.040, 1e-9);
}

} // namespace
